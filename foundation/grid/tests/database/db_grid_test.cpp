// The plain database grid and its column family on SQLite and PostgreSQL:
// columns named after their fields bind when the grid loads and write back
// what the rows hold, numbers without a format field follow the column's
// format, combo lists come from queries and trees, and the walker visits the
// selected rows.

#include "RowsFixture.h"

#include <lattix/LattixDBGrid.h>

#include <tabex/TabexListRecordset.h>
#include <tabex/TabexSchema.h>

#include <kernix/DDate.h>

#include <QApplication>
#include <QTest>

#include <memory>

namespace {

using F = TabexFieldDef;
const F kColonne[] = {
    {"Id", F::typeLong, 0, F::flagIdentity, nullptr, nullptr, 0, 0},
    {"IdArchivio", F::typeLong, 0, 0, nullptr, nullptr, 0, 0},
    {"InsOrder", F::typeLong, 0, 0, nullptr, nullptr, 0, 0},
    {"Testo", F::typeText, 40, F::flagNullable, nullptr, nullptr, 0, 0},
    {"Intero", F::typeLong, 0, F::flagNullable, nullptr, nullptr, 0, 0},
    {"Numero", F::typeDouble, 0, F::flagNullable, nullptr, nullptr, 0, 0},
    {"Prezzo", F::typeDouble, 0, F::flagNullable, nullptr, nullptr, 0, 0},
    {"FormatoPrezzo", F::typeText, 12, F::flagNullable, nullptr, nullptr, 0, 0},
    {"Data", F::typeDate, 0, F::flagNullable, nullptr, nullptr, 0, 0},
    {"FormatoData", F::typeText, 20, F::flagNullable, nullptr, nullptr, 0, 0},
    {"Flag", F::typeBool, 0, F::flagNullable, nullptr, nullptr, 0, 0},
    {"Piccolo", F::typeByte, 0, F::flagNullable, nullptr, nullptr, 0, 0},
    {"Colore", F::typeLong, 0, F::flagNullable, nullptr, nullptr, 0, 0},
    {"Formula", F::typeText, 100, F::flagNullable, nullptr, nullptr, 0, 0},
    {"Valore", F::typeDouble, 0, F::flagNullable, nullptr, nullptr, 0, 0},
    {"Nota", F::typeLongBinary, 0, F::flagNullable, nullptr, nullptr, 0, 0},
    {"NotaTesto", F::typeMemo, 0, F::flagNullable, nullptr, nullptr, 0, 0},
    {"IdNodo", F::typeLong, 0, F::flagNullable, nullptr, nullptr, 0, 0},
    {nullptr, F::typeNone, 0, 0, nullptr, nullptr, 0, 0},
};
const TabexIndexDef kColonneIndexes[] = {
    {0, "PrimaryKey", 1, 1, 0, 0, {{"Id", 0}}},
    {0, nullptr, 0, 0, 0, 0, {}},
};

struct Riga
{
};

// A module grid of the family, as a module writes it.
class ColonneGrid : public LattixDB
{
public:
    LattixDBTextColumn* text = new LattixDBTextColumn;
    LattixDBLongColumn* whole = new LattixDBLongColumn;
    LattixDBDoubleColumn* number = new LattixDBDoubleColumn;
    LattixDBDoubleFormatColumn* price = new LattixDBDoubleFormatColumn;
    LattixDBDateColumn* date = new LattixDBDateColumn;
    LattixDBDateFormatColumn* dated = new LattixDBDateFormatColumn;
    LattixDBBoolColumn* flag = new LattixDBBoolColumn;
    LattixDBByteColumn* small = new LattixDBByteColumn;
    LattixDBColorColumn* colour = new LattixDBColorColumn;
    LattixDBRtfColumn* note = new LattixDBRtfColumn;
    LattixDBParserColumn* formula = new LattixDBParserColumn;
    LattixDBComboColumn* node = new LattixDBComboColumn;

    ColonneGrid()
    {
        text->dbSetColumn(QStringLiteral("Testo"), 0);
        whole->dbSetColumn(QStringLiteral("Intero"), 0);
        number->SetDBColumn(QStringLiteral("Numero"));
        number->SetFormat(QStringLiteral("0.00"));
        price->SetDBColumn(QStringLiteral("Prezzo"), QStringLiteral("FormatoPrezzo"));
        price->SetMaxFormatSize(12);
        date->SetDBColumn(QStringLiteral("Data"));
        date->SetFormat(QStringLiteral("dd/MM/yyyy"));
        dated->SetDBColumn(QStringLiteral("Data"), QStringLiteral("FormatoData"));
        flag->dbSetColumn(QStringLiteral("Flag"), 0);
        small->dbSetColumn(QStringLiteral("Piccolo"), 0);
        colour->dbSetColumn(QStringLiteral("Colore"), 0);
        note->SetDBColumn(QStringLiteral("Nota"), QStringLiteral("NotaTesto"));
        formula->SetDBColumn(QStringLiteral("Formula"), QStringLiteral("Valore"), QString(), 0);
        node->dbSetColumn(QStringLiteral("IdNodo"), 0);
        int id = 0;
        for (LattixDataColumn* c : std::initializer_list<LattixDataColumn*> {text, whole, number,
                 price, date, dated, flag, small, colour, note, formula, node}) {
            ++id;
            ColAddBound(id, c, QString::number(id), 60);
        }
    }
};

class DbGridTest : public RowsTest
{
protected:
    void SetUp() override
    {
        RowsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_db.CheckSchema(QStringLiteral("Colonne"), kColonne, kColonneIndexes);
        m_db.Execute(
            QStringLiteral(
                "INSERT INTO [Colonne] ([Id], [IdArchivio], [InsOrder], [Testo], [Intero], "
                "[Numero], [Prezzo], [FormatoPrezzo], [Flag], [Piccolo], [Colore], [Formula], "
                "[Valore], [IdNodo]) VALUES (1, 1, 1, 'Scavo', 7, 2.5, 3.25, '0.000', ?, 200, "
                "65280, '2*3', 6, 2)"),
            {true});
        m_db.SyncIdentity(QStringLiteral("Colonne"), QStringLiteral("Id"));
        rs.SetDatabase(&m_db);
        rs.SetOpenTable(QStringLiteral("Colonne"));
        rs.SetList(QStringLiteral("Id"), QStringLiteral("InsOrder"), QStringLiteral("IdArchivio"));
        rs.Open(1);
    }
    void TearDown() override
    {
        rs.Close();
        RowsTest::TearDown();
    }
    TabexListRecordset<Riga> rs;
};

} // namespace

TEST_P(DbGridTest, ColumnsBindTheirFieldsByNameAndWriteBack)
{
    ColonneGrid grid;
    grid.resize(800, 200);
    grid.show();
    QApplication::setActiveWindow(&grid);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    ASSERT_TRUE(grid.dbLoad(&rs, 0x40F));
    for (LattixDataColumn* c : std::initializer_list<LattixDataColumn*> {grid.text, grid.whole,
             grid.number, grid.price, grid.date, grid.dated, grid.flag, grid.small, grid.colour,
             grid.note, grid.formula, grid.node})
        EXPECT_TRUE(c->dbIsBind()) << c->dbGetField().toStdString();
    void* record = grid.RecordGet(1);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(grid.text->GetValue(record), "Scavo");
    EXPECT_EQ(grid.whole->GetValue(record), 7);
    EXPECT_EQ(grid.flag->GetValue(record), 1);
    EXPECT_EQ(grid.small->GetValue(record), 200);
    EXPECT_EQ(grid.colour->GetValue(record), 0xFF00ul);
    EXPECT_DOUBLE_EQ(grid.formula->GetValue(record), 6);
    EXPECT_EQ(grid.formula->GetFormula(record, 0), "2*3");
    EXPECT_TRUE(grid.date->IsNull(record));
    // No format field: the row keeps none and the column's format applies; the
    // format column reads its row's format.
    EXPECT_DOUBLE_EQ(grid.number->GetValue(record), 2.5);
    EXPECT_EQ(grid.number->GetFormat(record), QString());
    EXPECT_EQ(grid.number->GetFormat(), "0.00");
    EXPECT_EQ(grid.price->GetFormat(record), "0.000");
    EXPECT_EQ(grid.price->GetMaxFormatSize(), 12);
    EXPECT_EQ(grid.date->GetFormat(), "dd/MM/yyyy");
    // The row's new values go to their fields.
    // (The focus stays off the cells changed here: an open editor writes its own text.)
    grid.MoveFocus(1, 1, 1, 1, 0);
    record = grid.RecordGet(1);
    grid.text->SetValue(record, QStringLiteral("Rinterro"));
    grid.flag->SetValue(record, 0);
    grid.small->SetValue(record, 12);
    grid.colour->SetValue(record, 0xFFul);
    grid.RowSetModify(1, 1);
    ASSERT_TRUE(grid.MoveFocus(LattixCore::NoIndex, LattixCore::NoIndex, 1, 1, 0));
    QVariantList stored;
    m_db.Lookup(stored,
        {QStringLiteral("Testo"), QStringLiteral("Flag"), QStringLiteral("Piccolo"),
            QStringLiteral("Colore"), QStringLiteral("Intero")},
        QStringLiteral("Colonne"), QStringLiteral("[Id]=1"));
    ASSERT_EQ(stored.size(), 5);
    EXPECT_EQ(stored[0].toString(), "Rinterro");
    EXPECT_FALSE(stored[1].toBool());
    EXPECT_EQ(stored[2].toInt(), 12);
    EXPECT_EQ(stored[3].toLongLong(), 0xFF);
    EXPECT_EQ(stored[4].toLongLong(), 7);
}

TEST_P(DbGridTest, ComboListsComeFromQueriesAndTrees)
{
    FillTree();
    LattixDBComboColumn combo;
    combo.Load(&m_db,
        QStringLiteral("SELECT [Id], [Nome] FROM [Nodi] WHERE [IdParent]=? ORDER BY [Id]"),
        QStringLiteral("Id"), QStringLiteral("Nome"), nullptr, {qlonglong(1)});
    EXPECT_EQ(combo.GetNames(), (QStringList {"Q", "S"}));
    EXPECT_EQ(combo.GetIds(), (QList<long> {2, 3}));
    EXPECT_EQ(combo.GetLevels(), (QList<int> {0, 0}));
    // A text that cannot run loads nothing.
    combo.Load(&m_db, QStringLiteral("SELECT [Nessuna] FROM [Nodi]"), QStringLiteral("Id"),
        QStringLiteral("Nome"));
    EXPECT_TRUE(combo.GetNames().isEmpty());
    // A tree without SetTree: every entry at level 0, in tree order.
    TabexRecordset tree;
    OpenTree(tree);
    combo.LoadTree(&tree, QStringLiteral("Nome"), QString());
    EXPECT_EQ(combo.GetNames(), (QStringList {"P", "Q", "R", "S", "T"}));
    EXPECT_EQ(combo.GetIds(), (QList<long> {1, 2, 4, 3, 5}));
    EXPECT_EQ(combo.GetLevels(), (QList<int> {0, 0, 0, 0, 0}));
    combo.SetTree();
    combo.LoadTree(&tree, QStringLiteral("Nome"), QStringLiteral("Id"));
    EXPECT_EQ(
        combo.GetNames(), (QStringList {"P - 1", "  Q - 2", "    R - 4", "  S - 3", "T - 5"}));
    EXPECT_EQ(combo.GetLevels(), (QList<int> {0, 1, 2, 1, 0}));
}

TEST_P(DbGridTest, TheWalkerVisitsTheSelectedRowsOrTheGivenRow)
{
    m_db.Execute(QStringLiteral("INSERT INTO [Colonne] ([Id], [IdArchivio], [InsOrder], "
                                "[Testo]) VALUES (2, 1, 2, 'B'), (3, 1, 3, 'C'), (4, 1, 4, 'D')"));
    rs.Requery();
    LattixDB grid;
    grid.ColAddBound(1, new LattixDBTextColumn(QStringLiteral("Testo")), QStringLiteral("T"), 60);
    ASSERT_TRUE(grid.dbLoad(&rs, 0));
    grid.RowSelect(LattixCore::selectRange, 2, 2, 0);
    grid.RowSelect(LattixCore::selectRange, 4, 4, 0);
    const auto walk = [&](int row) {
        QList<long> ids;
        for (LattixDBSelectedForEach it(&grid, row); it.next();) {
            ids << it.GetId();
            EXPECT_FALSE(it.GetBookmark().IsNull());
            it.MoveRecordset();
            EXPECT_EQ(rs.GetIdValue(), it.GetId());
        }
        return ids;
    };
    EXPECT_EQ(walk(-1), (QList<long> {2, 4}));
    EXPECT_EQ(walk(3), (QList<long> {3}));
    EXPECT_EQ(walk(LattixCore::NoIndex), QList<long>());
    // The view of the family is the same grid in the view look.
    LattixDBView view;
    EXPECT_EQ(view.objectName(), "LattixView");
    EXPECT_FALSE(view.dbIsUsed());
}

TABEX_BACKENDS(DbGridTest);
