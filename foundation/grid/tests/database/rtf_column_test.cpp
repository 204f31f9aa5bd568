// Rich-text columns bound to a recordset: the RTF and its plain text read and
// written together, the RTF of a frame column read late, the field types and
// sizes checked at binding. On SQLite and on PostgreSQL.

#include "TabexTestDatabase.h"

#include <lattix/DGRtfEditData.h>
#include <lattix/LattixClipboard.h>
#include <lattix/LattixDataRtfColumn.h>
#include <lattix/LattixDbList.h>
#include <lattix/LattixDbRtfColumn.h>

#include <scriba/ScribaDocument.h>
#include <scriba/ScribaView.h>

#include <tabex/TabexSchema.h>

#include <kernix/DEdit.h>
#include <kernix/DException.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

using F = TabexFieldDef;

const F kNote[] = {
    {"Id", F::typeLong, 0, F::flagIdentity, nullptr, nullptr, 0, 0},
    {"IdArchivio", F::typeLong, 0, 0, nullptr, nullptr, 0, 0},
    {"IdParent", F::typeLong, 0, 0, nullptr, nullptr, 0, 0},
    {"InsOrder", F::typeLong, 0, 0, nullptr, nullptr, 0, 0},
    {"Nota", F::typeLongBinary, 0, F::flagNullable, nullptr, nullptr, 0, 0},
    {"NotaTesto", F::typeText, 12, F::flagNullable, nullptr, nullptr, 0, 0},
    {"NotaMemo", F::typeMemo, 0, F::flagNullable, nullptr, nullptr, 0, 0},
    {nullptr, F::typeNone, 0, 0, nullptr, nullptr, 0, 0},
};
const TabexIndexDef kNoteIndexes[] = {
    {0, "PrimaryKey", 1, 1, 0, 0, {{"Id", 0}}},
    {0, nullptr, 0, 0, 0, 0, {}},
};

struct Riga
{
};

const QByteArray kRtf("{\\rtf1\\ansi {\\b Prima} nota}");

// Late reads that fail a given number of times before they reach the row.
template <typename Column> class FailingColumn : public Column
{
public:
    int failures = 0;
    int moves = 0;
    using Column::Column;

protected:
    int dbMoveRow(LattixData& data) override
    {
        ++moves;
        if (failures > 0) {
            --failures;
            DThrowGenericException(QStringLiteral("Lettura non riuscita"));
        }
        return Column::dbMoveRow(data);
    }
};

class NoteGrid : public LattixDbList<Riga>
{
public:
    FailingColumn<LattixDbListRtfColumn<Riga>>* note
        = new FailingColumn<LattixDbListRtfColumn<Riga>>(
            QStringLiteral("Nota"), QStringLiteral("NotaTesto"));
    NoteGrid(bool inPlace)
    {
        note->SetEditInPlace(inPlace);
        ColAddBound(1, note, QStringLiteral("Nota"), 200);
    }
};

class NoteTree : public LattixDbTree<Riga>
{
public:
    FailingColumn<LattixDbTreeRtfColumn<Riga>>* note
        = new FailingColumn<LattixDbTreeRtfColumn<Riga>>(
            QStringLiteral("Nota"), QStringLiteral("NotaTesto"));
    NoteTree()
    {
        note->SetEditInPlace(false);
        ColAddBound(1, note, QStringLiteral("Nota"), 200);
    }
};

// Runs step on the modal dialog once it shows; gives up after about a second.
void WhenDialogShows(std::function<void(QDialog*)> step, int tries = 100)
{
    QTimer::singleShot(10, [step, tries] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog)
            step(dialog);
        else if (tries > 0)
            WhenDialogShows(step, tries - 1);
    });
}

class RtfColumnTest : public TabexBackendTest
{
protected:
    void SetUp() override
    {
        TabexBackendTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_db.CheckSchema(QStringLiteral("Note"), kNote, kNoteIndexes);
        for (int id : {1, 2})
            m_db.Execute(
                QStringLiteral("INSERT INTO [Note] ([Id], [IdArchivio], [IdParent], "
                               "[InsOrder], [Nota], [NotaTesto]) VALUES (?, 1, 0, ?, ?, ?)"),
                {id, id, kRtf, QStringLiteral("Prima nota")});
        m_db.SyncIdentity(QStringLiteral("Note"), QStringLiteral("Id"));
    }
    void OpenList(TabexListRecordset<Riga>& rs)
    {
        rs.SetDatabase(&m_db);
        rs.SetOpenTable(QStringLiteral("Note"));
        rs.SetList(QStringLiteral("Id"), QStringLiteral("InsOrder"), QStringLiteral("IdArchivio"));
        rs.Open(1);
    }
    QVariantList Stored(long id)
    {
        QVariantList stored;
        m_db.Lookup(stored, {QStringLiteral("Nota"), QStringLiteral("NotaTesto")},
            QStringLiteral("Note"), QStringLiteral("[Id]=%1").arg(id));
        return stored;
    }
    // A request of the kind on the row's record; the record stays loaded.
    static void Request(LattixCore& grid, LattixData::Type_e kind, int row, void* record)
    {
        LattixData data(&grid, kind, row, 0, record);
        LattixClipboardArchive archive;
        if (kind == LattixData::typeClipboardWrite)
            data.SetClipboard(&archive, LattixData::clipBinary);
        grid.DataExchange(data);
    }
};

} // namespace

TEST_P(RtfColumnTest, AFrameColumnReadsTheRtfOfACellOnlyWhenFirstNeeded)
{
    TabexListRecordset<Riga> rs;
    OpenList(rs);
    NoteGrid grid(false);
    grid.LoadRecordset(&rs, 0x40F);
    TabexColumn* rtf = rs.GetColumn(QStringLiteral("Nota"));
    ASSERT_NE(rtf, nullptr);
    rtf->SetLoadOnUse();
    grid.RowReload(false);

    void* record = nullptr;
    ASSERT_TRUE(grid.DataLoad(2, &record, 0));
    const auto notLoaded = LattixDataColumn::stateNotLoaded;
    EXPECT_TRUE(grid.note->GetState(record) & notLoaded);
    EXPECT_TRUE(grid.note->GetValue(record).IsEmpty()) << "the row load reads no RTF";
    EXPECT_EQ(grid.note->GetViewText(record), QStringLiteral("Prima nota"));
    EXPECT_FALSE(grid.note->IsNull(record)) << "the plain text shows";

    Request(grid, LattixData::typeTooltipText, 2, record);
    EXPECT_TRUE(grid.note->GetState(record) & notLoaded) << "painting and tooltips never read it";
    EXPECT_EQ(grid.note->moves, 0);

    Request(grid, LattixData::typeClipboardWrite, 2, record);
    EXPECT_FALSE(grid.note->GetState(record) & notLoaded);
    EXPECT_EQ(grid.note->GetValue(record).ToByteArray(), kRtf);
    Request(grid, LattixData::typeClipboardWrite, 2, record);
    EXPECT_EQ(grid.note->moves, 1) << "read once";
    grid.DataSave(2, &record, 0, 1);
}

TEST_P(RtfColumnTest, TheUserEditsALateReadRichTextInTheFrameAndTheRowIsStored)
{
    TabexListRecordset<Riga> rs;
    OpenList(rs);
    NoteGrid grid(false);
    grid.resize(400, 200);
    grid.show();
    QApplication::setActiveWindow(&grid);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.LoadRecordset(&rs, 0x40F);
    grid.note->GetRtfColumn()->SetLoadOnUse();
    grid.RowReload(false);

    QTest::mouseClick(
        grid.viewport(), Qt::LeftButton, {}, grid.CellGetPosition(2, 0, 0, 0).center());
    auto* editor = dynamic_cast<DGCtrlRtfEdit*>(grid.GetCurrentEdit());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(grid.note->moves, 1) << "opening the cell reads its RTF";
    QString shown;
    WhenDialogShows([&shown](QDialog* frame) {
        auto* view = frame->findChild<ScribaView*>(QStringLiteral("ScribaFrameView"));
        ASSERT_NE(view, nullptr);
        shown = view->toPlainText();
        QTest::keyClicks(view, QStringLiteral("Nuova "));
        auto* ok = frame->findChild<QPushButton*>(QStringLiteral("ScribaFrameOk"));
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    QTest::keyClick(editor, Qt::Key_F2);
    EXPECT_EQ(shown, QStringLiteral("Prima nota"));
    ASSERT_TRUE(grid.MoveFocus(1, 0, 1, 1, 0)) << grid.GetLastEditError().toStdString();
    const QVariantList stored = Stored(2);
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[1].toString(), QStringLiteral("Nuova Prima ")) << "cut to the field";
    const QByteArray bytes = stored[0].toByteArray();
    DByteBuffer value;
    value.SetData(bytes.constData(), unsigned(bytes.size()));
    ScribaDocument document;
    ASSERT_EQ(document.Load(value), 1);
    QString text;
    document.WriteText(text);
    EXPECT_EQ(text, QStringLiteral("Nuova Prima nota"));
    EXPECT_TRUE(document.GetRtf().contains("\\b")) << "the formatting stays";
    EXPECT_EQ(Stored(1)[1].toString(), QStringLiteral("Prima nota")) << "the other row stays";
}

TEST_P(RtfColumnTest, InPlaceColumnsReadTheRtfWithTheRow)
{
    TabexListRecordset<Riga> rs;
    OpenList(rs);
    NoteGrid grid(true);
    grid.LoadRecordset(&rs, 0x40F);
    void* record = nullptr;
    ASSERT_TRUE(grid.DataLoad(1, &record, 0));
    EXPECT_EQ(grid.note->GetValue(record).ToByteArray(), kRtf);
    QString text;
    grid.note->GetDocument(record).WriteText(text);
    EXPECT_EQ(text, QStringLiteral("Prima nota"));
    Request(grid, LattixData::typeClipboardWrite, 1, record);
    EXPECT_EQ(grid.note->moves, 0) << "no late read in place";
    grid.DataSave(1, &record, 0, 1);
}

TEST_P(RtfColumnTest, LateReadFailuresAreSilentInAListShownInATreeAndTriedAgain)
{
    TabexListRecordset<Riga> rs;
    OpenList(rs);
    NoteGrid grid(false);
    grid.LoadRecordset(&rs, 0x40F);
    grid.note->GetRtfColumn()->SetLoadOnUse();
    grid.RowReload(false);
    void* record = nullptr;
    ASSERT_TRUE(grid.DataLoad(1, &record, 0));
    grid.note->failures = 1;
    bool shown = false;
    WhenDialogShows(
        [&shown](QDialog* dialog) {
            shown = true;
            dialog->reject();
        },
        2);
    Request(grid, LattixData::typeEditBegin, 1, record);
    QTest::qWait(60);
    EXPECT_FALSE(shown);
    EXPECT_TRUE(grid.note->GetState(record) & LattixDataColumn::stateNotLoaded);
    Request(grid, LattixData::typeClipboardWrite, 1, record);
    EXPECT_FALSE(grid.note->GetState(record) & LattixDataColumn::stateNotLoaded);
    EXPECT_EQ(grid.note->GetValue(record).ToByteArray(), kRtf);
    grid.DataSave(1, &record, 0, 1);

    TabexTreeRecordset<Riga> tree;
    tree.SetDatabase(&m_db);
    tree.SetOpenTable(QStringLiteral("Note"));
    tree.SetTree(QStringLiteral("Id"), QStringLiteral("IdParent"), QStringLiteral("InsOrder"),
        QStringLiteral("IdArchivio"));
    tree.Open(1);
    NoteTree treeGrid;
    treeGrid.LoadRecordset(&tree, 0x40F);
    treeGrid.note->GetRtfColumn()->SetLoadOnUse();
    treeGrid.RowReload(false);
    ASSERT_TRUE(treeGrid.DataLoad(1, &record, 0));
    treeGrid.note->failures = 1;
    shown = false;
    WhenDialogShows([&shown](QDialog* dialog) {
        shown = true;
        dialog->reject();
    });
    Request(treeGrid, LattixData::typeClipboardWrite, 1, record);
    EXPECT_TRUE(shown) << "the tree shows the error";
    EXPECT_TRUE(treeGrid.note->GetState(record) & LattixDataColumn::stateNotLoaded);
    Request(treeGrid, LattixData::typeClipboardWrite, 1, record);
    EXPECT_EQ(treeGrid.note->GetValue(record).ToByteArray(), kRtf);
    treeGrid.DataSave(1, &record, 0, 1);
}

TEST_P(RtfColumnTest, SavesWriteBothFieldsCutToTheTextFieldAndKeepTheModifiedMark)
{
    TabexListRecordset<Riga> rs;
    OpenList(rs);
    NoteGrid grid(false);
    grid.LoadRecordset(&rs, 0x40F);
    EXPECT_EQ(grid.note->GetStyle().limit, 12u) << "the text field's size";

    ScribaDocument document;
    ASSERT_TRUE(document.SetRtf("{\\rtf1 {\\i Una nota molto lunga}}"));
    DByteBuffer value;
    document.Save(value);
    ASSERT_TRUE(grid.MoveFocus(1, 0, 1, 1, 0));
    void* record = grid.RecordGet(1);
    ASSERT_NE(record, nullptr);
    grid.note->SetValue(record, value);
    grid.note->SetViewText(record, QStringLiteral("Una nota molto lunga"));
    grid.RowSetModify(1, 1);
    ASSERT_TRUE(grid.MoveFocus(2, 0, 1, 1, 0)) << grid.GetLastEditError().toStdString();
    QVariantList stored = Stored(1);
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[1].toString(), QStringLiteral("Una nota mol"));
    const QByteArray bytes = stored[0].toByteArray();
    DByteBuffer storedValue;
    storedValue.SetData(bytes.constData(), unsigned(bytes.size()));
    ScribaDocument read;
    ASSERT_EQ(read.Load(storedValue), 1);
    EXPECT_TRUE(read.GetRtf().contains("\\i"));

    // A null row writes null to both fields.
    record = grid.RecordGet(2);
    ASSERT_NE(record, nullptr);
    grid.note->SetNull(record);
    EXPECT_TRUE(grid.note->IsNull(record));
    grid.RowSetModify(2, 1);
    ASSERT_TRUE(grid.MoveFocus(1, 0, 1, 1, 0));
    stored = Stored(2);
    ASSERT_EQ(stored.size(), 2);
    EXPECT_TRUE(stored[0].isNull());
    EXPECT_TRUE(stored[1].isNull());

    // A row whose rich text did not change writes nothing of it.
    m_db.Execute(QStringLiteral("UPDATE [Note] SET [NotaTesto]=? WHERE [Id]=1"), {"altrove"});
    grid.RowReload(false);
    ASSERT_TRUE(grid.MoveFocus(1, 0, 1, 1, 0));
    record = grid.RecordGet(1);
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(grid.note->GetState(record) & LattixDataColumn::stateModified);
    grid.note->SaveRecord(record);
    EXPECT_EQ(Stored(1)[1].toString(), QStringLiteral("altrove"));
    grid.note->SetViewText(record, QStringLiteral("nuovo"));
    grid.note->SaveRecord(record);
    EXPECT_TRUE(grid.note->GetState(record) & LattixDataColumn::stateModified)
        << "a save leaves the mark: the next save writes again";
}

TEST_P(RtfColumnTest, BindingChecksTheFieldTypesAndTakesTheTextSize)
{
    TabexListRecordset<Riga> rs;
    OpenList(rs);
    NoteGrid grid(false);
    grid.LoadRecordset(&rs, 0x40F);
    struct Case
    {
        const char* rtf;
        const char* text;
        bool binds;
        unsigned limit;
    };
    const Case cases[] = {
        {"Nota", "NotaTesto", true, 12},
        {"Nota", "NotaMemo", true, 0xFFFFFFFF},
        {"Nota", "Manca", false, 0},
        {"Nota", "Id", false, 0},
        {"NotaTesto", "NotaMemo", false, 0},
    };
    int id = 10;
    for (const Case& c : cases) {
        auto* column = new LattixDataRtfColumn;
        column->dbSetColumn(QLatin1String(c.rtf), QLatin1String(c.text));
        grid.ColAdd(id++, column, QStringLiteral("Prova"), 50);
        column->SetAutoDelete();
        if (c.binds) {
            EXPECT_EQ(column->dbBind(), 205) << c.text;
            EXPECT_EQ(column->dbIsBind(), 1);
            EXPECT_EQ(column->GetStyle().limit, c.limit) << c.text;
        } else {
            EXPECT_THROW(column->dbBind(), DException) << c.rtf << " " << c.text;
            EXPECT_EQ(column->dbIsBind(), 0);
        }
    }
}

TABEX_BACKENDS(RtfColumnTest);
