// Bound yes/no, byte, colour, percentage and date-time columns: what the
// record holds is shown, what the row is given is written back, and a new row
// takes the defaults of its fields. On SQLite and on PostgreSQL.

#include "TabexTestDatabase.h"

#include <lattix/LattixDbColumn.h>
#include <lattix/LattixDbList.h>

#include <tabex/TabexColumn.h>
#include <tabex/TabexSchema.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

namespace {

using F = TabexFieldDef;

const F kColonne[] = {
    {"Id", F::typeLong, 0, F::flagIdentity, nullptr, nullptr, 0, 0},
    {"IdArchivio", F::typeLong, 0, 0, nullptr, nullptr, 0, 0},
    {"InsOrder", F::typeLong, 0, 0, nullptr, nullptr, 0, 0},
    {"Fatto", F::typeBool, 0, F::flagNullable, nullptr, nullptr, 0, 0},
    {"Livello", F::typeByte, 0, F::flagNullable, nullptr, nullptr, 0, 0},
    {"Colore", F::typeLong, 0, F::flagNullable, nullptr, nullptr, 0, 0},
    {"Quota", F::typeDouble, 0, F::flagNullable, nullptr, nullptr, 0, 0},
    {"Quando", F::typeDate, 0, F::flagNullable, nullptr, nullptr, 0, 0},
    {"FormatoQuando", F::typeText, 20, F::flagNullable, nullptr, nullptr, 0, 0},
    {nullptr, F::typeNone, 0, 0, nullptr, nullptr, 0, 0},
};
const TabexIndexDef kColonneIndexes[] = {
    {0, "PrimaryKey", 1, 1, 0, 0, {{"Id", 0}}},
    {0, nullptr, 0, 0, 0, 0, {}},
};

struct Riga
{
};

class ColonneGrid : public LattixDbList<Riga>
{
public:
    LattixDbBoolColumn* done = new LattixDbBoolColumn(QStringLiteral("Fatto"));
    LattixDbByteColumn* level = new LattixDbByteColumn(QStringLiteral("Livello"));
    LattixDbColorColumn* colour = new LattixDbColorColumn(QStringLiteral("Colore"));
    LattixDbPercentColumn* share = new LattixDbPercentColumn(QStringLiteral("Quota"));
    LattixDbOleDateTimeColumn* when = new LattixDbOleDateTimeColumn(QStringLiteral("Quando"));
    LattixDbOleDateTimeFormatColumn* whenFormatted = new LattixDbOleDateTimeFormatColumn(
        QStringLiteral("Quando"), QStringLiteral("FormatoQuando"));
    ColonneGrid()
    {
        ColAddBound(1, level, QStringLiteral("Livello"), 80);
        ColAddBound(2, done, QStringLiteral("Fatto"), 60);
        ColAddBound(3, colour, QStringLiteral("Colore"), 60);
        ColAddBound(4, share, QStringLiteral("Quota"), 60);
        ColAddBound(5, when, QStringLiteral("Quando"), 90);
        ColAddBound(6, whenFormatted, QStringLiteral("Quando"), 90);
    }
};

class BoundColumnsTest : public TabexBackendTest
{
protected:
    void SetUp() override
    {
        TabexBackendTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_db.CheckSchema(QStringLiteral("Colonne"), kColonne, kColonneIndexes);
        m_db.Execute(QStringLiteral("INSERT INTO [Colonne] ([Id], [IdArchivio], [InsOrder], "
                                    "[Fatto], [Livello], [Colore], [Quota], [Quando], "
                                    "[FormatoQuando]) VALUES (1, 1, 1, ?, ?, ?, ?, ?, ?)"),
            {true, 200, 0x00FF8040, 0.25, QDateTime(QDate(2024, 3, 5), QTime(10, 30)),
                QStringLiteral("%d/%m/%Y %H:%M")});
        m_db.Execute(QStringLiteral("INSERT INTO [Colonne] ([Id], [IdArchivio], [InsOrder]) "
                                    "VALUES (2, 1, 2)"));
        m_db.SyncIdentity(QStringLiteral("Colonne"), QStringLiteral("Id"));
        rs.SetDatabase(&m_db);
        rs.SetOpenTable(QStringLiteral("Colonne"));
        rs.SetList(QStringLiteral("Id"), QStringLiteral("InsOrder"), QStringLiteral("IdArchivio"));
        rs.Open(1);
        grid = std::make_unique<ColonneGrid>();
        grid->resize(600, 200);
        grid->show();
        QApplication::setActiveWindow(grid.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
        ASSERT_EQ(grid->LoadRecordset(&rs, 0x40F), 1);
    }
    void TearDown() override
    {
        grid.reset();
        rs.Close();
        TabexBackendTest::TearDown();
    }
    QVariantList Stored(long id)
    {
        QVariantList values;
        m_db.Lookup(values,
            {QStringLiteral("Fatto"), QStringLiteral("Livello"), QStringLiteral("Colore"),
                QStringLiteral("Quota"), QStringLiteral("Quando")},
            QStringLiteral("Colonne"), QStringLiteral("[Id]=?"), {qlonglong(id)});
        return values;
    }
    // Writes the row's record by leaving the row.
    bool Save(int row)
    {
        grid->MoveFocus(row, 0, 1, 1, 0);
        grid->RowSetModify(row, 1);
        return grid->MoveFocus(LattixCore::NoIndex, LattixCore::NoIndex, 1, 1, 0);
    }

    template <typename T> static T* Data(LattixCore& grid, int col)
    {
        return dynamic_cast<T*>(grid.ColGet(col)->GetData());
    }

    TabexListRecordset<Riga> rs;
    std::unique_ptr<ColonneGrid> grid;
};

} // namespace

TEST_P(BoundColumnsTest, RecordsAreShownAsTheDatabaseHoldsThem)
{
    void* full = grid->RecordGet(1);
    void* empty = grid->RecordGet(2);
    ASSERT_TRUE(full && empty);
    EXPECT_EQ(grid->done->GetValue(full), 1);
    EXPECT_EQ(grid->level->GetValue(full), 200);
    EXPECT_EQ(grid->colour->GetValue(full), 0x00FF8040UL);
    EXPECT_DOUBLE_EQ(grid->share->GetValue(full), 0.25);
    EXPECT_EQ(
        grid->when->GetValue(full).ToQDateTime(), DDateTimeMake(QDate(2024, 3, 5), QTime(10, 30)));
    EXPECT_EQ(grid->whenFormatted->GetFormat(full), QStringLiteral("%d/%m/%Y %H:%M"));
    for (LattixDataColumn* column : std::initializer_list<LattixDataColumn*> {
             grid->done, grid->level, grid->colour, grid->share, grid->when}) {
        EXPECT_FALSE(column->IsNull(full));
        EXPECT_TRUE(column->IsNull(empty));
        EXPECT_FALSE(column->IsModified(full));
    }
    EXPECT_EQ(grid->colour->GetValue(empty), 0xFFFFFFFFUL) << "a null colour is no colour";
}

TEST_P(BoundColumnsTest, ValuesGivenToARowAreWrittenBack)
{
    void* record = grid->RecordGet(2);
    ASSERT_NE(record, nullptr);
    grid->done->SetValue(record, 1);
    grid->level->SetValue(record, 255);
    // No colour given as a value travels as -1, never beyond the field.
    grid->colour->SetValue(record, 0xFFFFFFFFUL);
    grid->when->SetValue(record, CDate::FromQDateTime(QDateTime(QDate(2025, 1, 2), QTime(8, 0))));
    ASSERT_TRUE(Save(2)) << grid->GetLastEditError().toStdString();
    QVariantList stored = Stored(2);
    ASSERT_EQ(stored.size(), 5);
    EXPECT_TRUE(stored[0].toBool());
    EXPECT_EQ(stored[1].toInt(), 255);
    EXPECT_EQ(stored[2].toLongLong(), -1);
    EXPECT_TRUE(stored[3].isNull()) << "the percentage was not touched";
    EXPECT_EQ(stored[4].toDateTime(), QDateTime(QDate(2025, 1, 2), QTime(8, 0)));
    grid->RowReload(false);
    record = grid->RecordGet(2);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(grid->colour->GetValue(record), 0xFFFFFFFFUL);
    EXPECT_FALSE(grid->colour->IsNull(record));

    // Nulls go back as nulls.
    grid->done->SetNull(record);
    grid->level->SetNull(record);
    grid->colour->SetNull(record);
    ASSERT_TRUE(Save(2));
    stored = Stored(2);
    EXPECT_TRUE(stored[0].isNull());
    EXPECT_TRUE(stored[1].isNull());
    EXPECT_TRUE(stored[2].isNull());
}

TEST_P(BoundColumnsTest, ATypedByteOutsideItsRangeIsRefused)
{
    const struct
    {
        const char* typed;
        bool taken;
        int stored;
    } cases[] = {{"300", false, 200}, {"-1", false, 200}, {"17", true, 17}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        grid->EditError(QString());
        QTest::mouseClick(
            grid->viewport(), Qt::LeftButton, {}, grid->CellGetPosition(1, 0, 0, 0).center());
        auto* editor = dynamic_cast<QPlainTextEdit*>(grid->GetCurrentEdit());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromUtf8(c.typed));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        const bool left = grid->MoveFocus(LattixCore::NoIndex, LattixCore::NoIndex, 1, 1, 0);
        if (!left) {
            grid->UndoEdit();
            grid->MoveFocus(LattixCore::NoIndex, LattixCore::NoIndex, 1, 1, 0);
        }
        EXPECT_EQ(grid->GetLastEditError().isEmpty(), c.taken);
        EXPECT_EQ(Stored(1)[1].toInt(), c.stored);
    }
}

TEST_P(BoundColumnsTest, NewRowsTakeTheDefaultsOfTheirFields)
{
    void* record = grid->RecordGet(2);
    ASSERT_NE(record, nullptr);
    auto* level = dynamic_cast<TabexByteColumn*>(grid->level->GetBoundColumn());
    auto* colour = dynamic_cast<TabexLongColumn*>(grid->colour->GetBoundColumn());
    ASSERT_TRUE(level && colour);
    level->SetDefaultValue(7);
    colour->SetDefaultValue(-1);
    grid->level->NewRecord(record);
    grid->colour->NewRecord(record);
    grid->done->NewRecord(record);
    EXPECT_EQ(grid->level->GetValue(record), 7);
    EXPECT_EQ(grid->level->GetState(record), LattixDataColumn::stateModified);
    EXPECT_EQ(grid->colour->GetValue(record), 0xFFFFFFFFUL);
    EXPECT_TRUE(grid->colour->IsModified(record));
    // Without a field default the column's own applies.
    EXPECT_EQ(grid->done->GetValue(record), 0);
    EXPECT_TRUE(grid->done->IsNull(record));
}

TABEX_BACKENDS(BoundColumnsTest);

TEST_P(BoundColumnsTest, AGridGivenARecordsetLoadsItAndLetsItGo)
{
    class AddedGrid : public LattixDbGridBase
    {
    public:
        int select = 0;
        AddedGrid()
        {
            ColBoolAdd(1, QStringLiteral("Fatto"), QStringLiteral("Fatto"), 50);
            ColByteAdd(2, QStringLiteral("Livello"), QStringLiteral("Livello"), 50);
            ColColorAdd(3, QStringLiteral("Colore"), QStringLiteral("Colore"), 50);
        }
        int dbLoadSelect(TabexRecordset*) override { return select; }
    };
    grid.reset();
    AddedGrid added;
    added.resize(300, 150);
    added.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&added));
    ASSERT_EQ(added.dbSetRecordset(&rs, false), 1);
    ASSERT_EQ(added.dbLoad(0x40Fu, false), 1);
    EXPECT_EQ(added.RowLast(), 3) << "two records and the append row";
    void* record = added.RecordGet(1);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(Data<LattixDbBoolColumn>(added, 0)->GetValue(record), 1);
    EXPECT_EQ(Data<LattixDbByteColumn>(added, 1)->GetValue(record), 200);
    EXPECT_EQ(Data<LattixDbColorColumn>(added, 2)->GetValue(record), 0x00FF8040UL);
    EXPECT_EQ(added.dbGetRow(rs.GetBookmark(2), 0), 2);
    EXPECT_EQ(added.dbGetRowRecord(2L), 2);

    // An edit that cannot be saved keeps the rows and their recordset.
    QTest::mouseClick(
        added.viewport(), Qt::LeftButton, {}, added.CellGetPosition(1, 1, 0, 0).center());
    auto* editor = dynamic_cast<QPlainTextEdit*>(added.GetCurrentEdit());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("300"));
    EXPECT_EQ(added.dbSetRecordset(nullptr, false), 0);
    EXPECT_EQ(added.GetRecordset(), &rs);
    EXPECT_EQ(added.RowLast(), 3);
    added.UndoEdit();

    // A grid that asks for the records marked selected shows only those.
    rs.SetSelected(rs.GetBookmark(2));
    added.select = 1;
    ASSERT_EQ(added.dbLoad(0x40Fu, false), 1);
    EXPECT_TRUE(added.dbIsSelectMode());
    EXPECT_EQ(added.RowLast(), 2);
    EXPECT_EQ(added.dbGetId(1), 2);

    ASSERT_EQ(added.dbUnload(), 1);
    EXPECT_FALSE(added.dbIsSelectMode());
    EXPECT_EQ(Data<LattixDbBoolColumn>(added, 0)->GetBoundColumn(), nullptr);
    EXPECT_TRUE(added.RowIsNull(1));
}
