// Reference columns over the database, on SQLite and on PostgreSQL: lists read
// from SQL with bound values, from queries and from rows in memory; a bound
// reference column reading and writing its integer field; change notices that
// reload the list and the rows; the drop-down boxes of the bound column.

#include "RowsFixture.h"

#include <lattix/LattixDataReferenceColumn.h>
#include <lattix/LattixDbList.h>
#include <lattix/LattixEdit.h>
#include <lattix/LattixPopup.h>

#include <tabex/TabexRecordsetBase.h>
#include <tabex/TabexSchema.h>

#include <kernix/DException.h>
#include <kernix/DSinkServer.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

namespace {

struct Voce
{
};

constexpr unsigned kEditFlags = 0x40F;

const TabexFieldDef kCategorie[] = {
    {"Id", TabexFieldDef::typeLong, 0, TabexFieldDef::flagIdentity, nullptr, nullptr, 0, 0},
    {"Codice", TabexFieldDef::typeText, 10, 0, nullptr, nullptr, 0, 0},
    {"Descrizione", TabexFieldDef::typeText, 50, 0, nullptr, nullptr, 0, 0},
    {"Nota", TabexFieldDef::typeText, 50, TabexFieldDef::flagNullable, nullptr, nullptr, 0, 0},
    {nullptr, TabexFieldDef::typeNone, 0, 0, nullptr, nullptr, 0, 0},
};
const TabexIndexDef kCategorieIndexes[] = {
    {0, "PrimaryKey", 1, 1, 0, 0, {{"Id", 0}}},
    {0, nullptr, 0, 0, 0, 0, {}},
};

const QString kCategorieSql
    = QStringLiteral("SELECT [Id], [Codice], [Descrizione] FROM [Categorie] WHERE [Descrizione]<>? "
                     "ORDER BY [Codice]");

// A module's column: its list is the categories of the database it is given.
class CategoryColumn : public LattixDataReferenceColumn
{
public:
    QList<long> hints;
    TabexDatabase* seen = nullptr;
    void OnLoad(TabexDatabase* database, long hint) override
    {
        hints << hint;
        seen = database;
        if (database)
            Load(database, kCategorieSql, QStringLiteral("Id"), QStringLiteral("Codice"),
                QStringLiteral("Descrizione"), {QStringLiteral("-")});
    }
};

class ReferenceDbTest : public RowsTest
{
protected:
    void SetUp() override
    {
        RowsTest::SetUp();
        if (IsSkipped())
            return;
        m_db.CheckSchema(QStringLiteral("Categorie"), kCategorie, kCategorieIndexes);
        m_db.Execute(QStringLiteral("INSERT INTO [Categorie] ([Id], [Codice], [Descrizione], "
                                    "[Nota]) VALUES (10, 'C1', 'Muri', 'in pietra'), "
                                    "(20, 'C2', 'L''Aquila', NULL), (30, 'C3', 'Solai', 'x')"));
    }
    QStringList Texts(const LattixDataReferenceColumn& column)
    {
        QStringList texts;
        for (const auto& item : column.GetItems())
            texts << QStringLiteral("%1:%2:%3").arg(item.id).arg(item.GetText()).arg(item.level);
        return texts;
    }
    template <typename Grid> void Show(Grid& grid)
    {
        grid.resize(400, 300);
        grid.show();
        QApplication::setActiveWindow(&grid);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }
    // Opens the editor of a cell; null when none opened.
    DGCtrlEdit* Edit(LattixCore& grid, int row, int col)
    {
        QTest::mouseClick(
            grid.GetWnd(), Qt::LeftButton, {}, grid.CellGetPosition(row, col, 0, 0).center());
        if (!grid.GetCurrentEdit())
            grid.BeginEdit(0, 0);
        return dynamic_cast<DGCtrlEdit*>(grid.GetCurrentEdit());
    }
    void OpenList(TabexListRecordset<Voce>& rs)
    {
        rs.SetDatabase(&m_db);
        rs.SetOpenTable(QStringLiteral("Nodi"));
        rs.SetList(QStringLiteral("Id"), QStringLiteral("InsOrder"), QStringLiteral("IdArchivio"));
        rs.Open(1);
    }
};

class ReferenceGrid : public LattixDbList<Voce>
{
public:
    CategoryColumn* ref = new CategoryColumn;
    ReferenceGrid()
    {
        ColAddBound(1, new LattixDbTextColumn(QStringLiteral("Nome")), QStringLiteral("Nome"), 120);
        ref->dbSetColumn(QStringLiteral("IdParent"), 0);
        ColAddBound(2, ref, QStringLiteral("Categoria"), 200);
    }
};

} // namespace

TEST_P(ReferenceDbTest, ListsComeFromSqlWithBoundValuesFromQueriesAndFromRowsInMemory)
{
    LattixDataReferenceColumn column;
    column.SetNull(QStringLiteral("(nessuna)"));
    // The quoted text is a bound value: it never becomes part of the SQL.
    column.Load(&m_db, kCategorieSql, QStringLiteral("Id"), QStringLiteral("Codice"),
        QStringLiteral("Descrizione"), {QStringLiteral("L'Aquila")});
    EXPECT_EQ(Texts(column), QStringList({"0:(nessuna):0", "10:C1 - Muri:0", "30:C3 - Solai:0"}));
    // A query that cannot run leaves the null entry alone.
    column.Load(&m_db, QStringLiteral("SELECT [Id] FROM [Assente]"), QStringLiteral("Id"),
        QStringLiteral("Codice"), QStringLiteral("Descrizione"));
    EXPECT_EQ(Texts(column), QStringList({"0:(nessuna):0"}));

    column.SetNull(QString());
    TabexRecordsetBase query;
    query.Open(&m_db,
        QStringLiteral(
            "SELECT [Id], [Codice], [Descrizione], [Nota] FROM [Categorie] ORDER BY [Id]"),
        0);
    query.MoveLast();
    column.Load(&query, QStringLiteral("Id"), QString(), QStringLiteral("Descrizione"),
        QStringLiteral("Nota"));
    EXPECT_EQ(Texts(column),
        QStringList({"10:Muri - in pietra:0", "20:L'Aquila - :0", "30:Solai - x:0"}));
    // A field that is not there: nothing read, nothing raised.
    column.Load(&query, QStringLiteral("Id"), QStringLiteral("Manca"), QStringLiteral("Nota"));
    EXPECT_TRUE(column.GetItems().isEmpty());

    LattixDbReferenceColumn bound(QStringLiteral("IdParent"));
    bound.Load(&query, QStringLiteral("Id"), QStringLiteral("Codice"),
        QStringLiteral("Descrizione"), QStringLiteral("Nota"));
    ASSERT_EQ(bound.GetItems().size(), 3);
    EXPECT_EQ(bound.GetText(10), "C1 - Muri - in pietra");
    bound.Load(&m_db, kCategorieSql, QStringLiteral("Id"), QStringLiteral("Codice"),
        QStringLiteral("Descrizione"), {QStringLiteral("Muri")});
    EXPECT_EQ(bound.GetText(20), "C2 - L'Aquila");
    EXPECT_EQ(bound.FindItemData(10), -1);
    EXPECT_THROW(bound.Load(&m_db, QStringLiteral("SELECT [Id] FROM [Assente]"),
                     QStringLiteral("Id"), QStringLiteral("Codice"), QStringLiteral("Descrizione")),
        DException);

    // Rows in memory, in tree order; levels only in tree view mode.
    FillTree();
    TabexRecordset tree;
    OpenTree(tree);
    column.Load(&tree, QStringLiteral("Id"), QString(), QStringLiteral("Nome"));
    EXPECT_EQ(Texts(column), QStringList({"1:P:0", "2:Q:0", "4:R:0", "3:S:0", "5:T:0"}));
    column.SetViewComboTree();
    column.Load(&tree, QStringLiteral("Id"), QString(), QStringLiteral("Nome"));
    EXPECT_EQ(Texts(column), QStringList({"1:P:0", "2:Q:1", "4:R:2", "3:S:1", "5:T:0"}));
}

TEST_P(ReferenceDbTest, ABoundColumnReadsAndWritesTheIdOfItsIntegerField)
{
    Fill({{1, 10, 1, "A"}, {2, 0, 51, "B"}});
    TabexListRecordset<Voce> rs;
    OpenList(rs);
    ReferenceGrid grid;
    Show(grid);
    ASSERT_EQ(grid.LoadRecordset(&rs, kEditFlags), 1);
    // Binding loaded the list from the grid's database.
    EXPECT_EQ(grid.ref->seen, &m_db);
    ASSERT_FALSE(grid.ref->hints.isEmpty());
    EXPECT_EQ(grid.ref->hints.front(), 0);
    ASSERT_EQ(grid.ref->GetItems().size(), 3);
    void* first = grid.RecordGet(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(grid.ref->GetValue(first), 10);
    EXPECT_EQ(grid.ref->GetValueText(first), "C1 - Muri");
    EXPECT_EQ(grid.ref->GetValueText(grid.RecordGet(2)), "");

    DGCtrlEdit* editor = Edit(grid, 2, 1);
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("C3"));
    ASSERT_TRUE(grid.MoveFocus(LattixCore::NoIndex, LattixCore::NoIndex, 1, 1, 0))
        << grid.GetLastEditError().toStdString();
    EXPECT_EQ(Parent(2), 30);

    // A text field is refused by name.
    grid.ref->dbSetColumn(QStringLiteral("Nome"), 0);
    try {
        grid.ref->dbBind();
        ADD_FAILURE() << "a text field was bound";
    } catch (const DException& error) {
        EXPECT_EQ(
            error.GetErrorMessage(), "DATABASE - Colonna 'Nome' di tipo diverso da quella definita")
            << error.GetErrorMessage().toStdString();
    }
    EXPECT_FALSE(grid.ref->dbIsBind());
    grid.ref->dbSetColumn(QStringLiteral("IdParent"), 0);
    EXPECT_TRUE(grid.ref->dbBind());
}

TEST_P(ReferenceDbTest, AChangeNoticeReloadsTheListAndTheRowsTexts)
{
    Fill({{1, 10, 1, "A"}});
    TabexListRecordset<Voce> rs;
    OpenList(rs);
    ReferenceGrid grid;
    Show(grid);
    ASSERT_EQ(grid.LoadRecordset(&rs, kEditFlags), 1);
    DSinkServer server;
    server.SinkAddClient(grid.ref);
    grid.ref->hints.clear();
    m_db.Execute(QStringLiteral("UPDATE [Categorie] SET [Descrizione]=? WHERE [Id]=?"),
        {QStringLiteral("Murature"), 10});
    server.SinkAdvise(7);
    server.SinkAdviseItemEdit(10);
    EXPECT_EQ(grid.ref->hints, QList<long>({7, 0}));
    void* record = grid.RecordGet(1);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(grid.ref->GetValueText(record), "C1 - Murature");
    server.SinkRemoveClient(grid.ref);
}

TEST_P(ReferenceDbTest, TheBoundColumnsDropDownsPutThePickedCodeInTheEditor)
{
    Fill({{1, 0, 1, "A"}});
    TabexListRecordset<Voce> rs;
    OpenList(rs);
    for (const bool tree : {true, false}) {
        SCOPED_TRACE(tree);
        class PickGrid : public LattixDbList<Voce>
        {
        public:
            LattixDbReferenceColumn* ref = new LattixDbReferenceColumn(QStringLiteral("IdParent"));
            PickGrid() { ColAddBound(1, ref, QStringLiteral("Categoria"), 200); }
        } grid;
        grid.ref->Add(10, QStringLiteral("C1"), QStringLiteral("Muri"));
        grid.ref->Add(11, QStringLiteral("C11"), QStringLiteral("A secco"), 1);
        grid.ref->Add(20, QStringLiteral("C2"), QStringLiteral("Solai"));
        tree ? grid.ref->SetViewComboTree() : grid.ref->SetViewComboList();
        Show(grid);
        ASSERT_EQ(grid.LoadRecordset(&rs, kEditFlags), 1);
        DGCtrlEdit* editor = Edit(grid, 1, 0);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->EditButtonGet(), LattixCore::buttonDropDown);
        editor->EditButtonEvent();
        if (tree) {
            auto* box = dynamic_cast<LattixPopupTreeBox*>(editor->GetDropDown());
            ASSERT_NE(box, nullptr);
            ASSERT_EQ(box->topLevelItemCount(), 2);
            QTreeWidgetItem* child = box->topLevelItem(0)->child(0);
            ASSERT_NE(child, nullptr);
            EXPECT_EQ(child->text(0), "C11 - A secco");
            box->Apply(child);
        } else {
            auto* box = dynamic_cast<LattixPopupListBox*>(editor->GetDropDown());
            ASSERT_NE(box, nullptr);
            ASSERT_EQ(box->count(), 3);
            EXPECT_EQ(box->item(1)->text(), "C11 - A secco");
            box->setCurrentRow(1);
        }
        EXPECT_EQ(editor->GetText(), "C11");
        ASSERT_TRUE(grid.MoveFocus(LattixCore::NoIndex, LattixCore::NoIndex, 1, 1, 0))
            << grid.GetLastEditError().toStdString();
        EXPECT_EQ(Parent(1), 11);
        void* record = grid.RecordGet(1);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(grid.ref->GetValueText(record), "C11 - A secco");
        EXPECT_EQ(grid.ref->GetTextID(record), 11);
        // A new list makes the row's text anew.
        grid.ref->Reset();
        grid.ref->Add(11, QStringLiteral("C11"), QStringLiteral("Pietra"));
        grid.ref->SetText(record, 11);
        EXPECT_EQ(grid.ref->GetValueText(record), "C11 - Pietra");
        EXPECT_EQ(grid.ref->GetText(-1), "[Multi]");
        m_db.Execute(QStringLiteral("UPDATE [Nodi] SET [IdParent]=0"));
        rs.Requery();
    }
}

TABEX_BACKENDS(ReferenceDbTest);
