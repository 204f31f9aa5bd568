// The reference column of a module grid over its own rows: a typed code sets
// the referenced id and shows its text; a code not in the list empties a
// nullable cell and is refused by any other, the row left as it was.

#include <lattix/DGCtrlCombo.h>
#include <lattix/Lattix.h>
#include <lattix/LattixDataReferenceColumn.h>
#include <lattix/LattixEdit.h>
#include <lattix/LattixOrderState.h>
#include <lattix/LattixPopup.h>

#include <kernix/DExist.h>
#include <kernix/DVariant.h>
#include <kernix/Kernix.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class ReferenceGrid : public Lattix
{
public:
    LattixDataReferenceColumn unit;
    std::vector<long> ids {10, 20};

    ReferenceGrid()
    {
        unit.Add(10, QStringLiteral("MC"), QStringLiteral("Metri cubi"), 0);
        unit.Add(20, QStringLiteral("KG"), QStringLiteral("Chilogrammi"), 0);
        unit.Add(30, QStringLiteral("NR"), QString(), 0);
        ColAdd(1, &unit, QStringLiteral("Unità"), 160);
        RowSetSize(17);
        resize(300, 200);
        LattixDataRow* after = nullptr;
        for (int r = 0; r < 2; ++r) {
            after = DataRowAdd(after, nullptr);
            after->SetId(r);
        }
        DataRowLoad(rowEdit | rowAppend, 1);
    }

    int OnRecordLoad(LattixDataRow* dataRow, int, void* record) override
    {
        if (!dataRow || !record || dataRow->IsNull())
            return 1;
        const long id = ids[dataRow->GetId()];
        id ? unit.SetValue(record, id) : unit.SetNull(record);
        return 1;
    }
    int OnRecordSave(LattixDataRow* dataRow, int, void* record) override
    {
        if (!dataRow || !record)
            return 1;
        if (dataRow->IsNull()) {
            ids.emplace_back();
            dataRow->SetId(static_cast<long>(ids.size()) - 1);
        }
        ids[dataRow->GetId()] = unit.GetValue(record);
        return 1;
    }
};

class ModuleReferenceCells : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid = std::make_unique<ReferenceGrid>();
        grid->show();
        QApplication::setActiveWindow(grid.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    }
    void TearDown() override { grid.reset(); }

    QPlainTextEdit* Editor() { return dynamic_cast<QPlainTextEdit*>(grid->GetCurrentEdit()); }
    // Clicks into the cell of a grid row.
    void Click(int row)
    {
        QTest::mouseClick(
            grid->viewport(), Qt::LeftButton, {}, grid->CellGetPosition(row, 0, 0, 0).center());
    }
    bool Leave() { return grid->MoveFocus(LattixCore::NoIndex, LattixCore::NoIndex, 1, 1, 0); }
    // The ids of the rows from the first.
    std::vector<long> RowIds()
    {
        std::vector<long> ids;
        for (int row = grid->RowFirst(); row <= grid->RowLast(); ++row)
            if (void* record = grid->RecordGet(row); record && !grid->RowIsAppend(row))
                ids.push_back(grid->unit.GetValue(record));
        return ids;
    }
    // Types the code into the cell of the grid row (row 1 shows the first
    // stored row) and leaves it downwards; true when the cell took it.
    bool Type(int row, const QString& text)
    {
        QTest::mouseClick(
            grid->viewport(), Qt::LeftButton, {}, grid->CellGetPosition(row, 0, 0, 0).center());
        if (!Editor()) {
            ADD_FAILURE() << "no editor";
            return false;
        }
        Editor()->selectAll();
        if (text.isEmpty())
            QTest::keyClick(Editor(), Qt::Key_Delete);
        else
            QTest::keyClicks(Editor(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        const bool left = grid->RowGetFocus() != row;
        if (!left) {
            grid->UndoEdit();
            grid->MoveFocus(LattixCore::NoIndex, LattixCore::NoIndex, 1, 1, 0);
        }
        return left;
    }

    std::unique_ptr<ReferenceGrid> grid;
};

} // namespace

TEST(ReferenceList, TextsCodesAndLevels)
{
    LattixDataReferenceColumn column;
    column.Add(1, QStringLiteral("A1"), QStringLiteral("Scavi"), 0);
    column.Add(2, QStringLiteral("B2"), QString(), 0);
    column.Add(3, QString(), QStringLiteral("Solo testo"), 0);
    column.Add(4, QStringLiteral("\t\tRamo"), 0);
    EXPECT_EQ(column.GetText(1), QStringLiteral("A1 - Scavi"));
    EXPECT_EQ(column.GetText(2), QStringLiteral("B2"));
    EXPECT_EQ(column.GetText(3), QStringLiteral("Solo testo"));
    EXPECT_EQ(column.GetText(0), QString());
    EXPECT_EQ(column.GetText(99), QString());
    EXPECT_EQ(column.GetText(-1), QStringLiteral("[Multi]"));
    EXPECT_EQ(column.GetItems().at(3).level, 2);
    EXPECT_EQ(column.GetItems().at(3).text, QStringLiteral("Ramo"));
    EXPECT_EQ(column.FindId(QStringLiteral("a1")), 0);
    EXPECT_TRUE(column.FindCodice(QStringLiteral("a1")));
    EXPECT_EQ(column.FindId(QStringLiteral("A1")), 1);
}

TEST_F(ModuleReferenceCells, TypedCodeSetsTheReferencedRow)
{
    ASSERT_TRUE(Type(2, QStringLiteral("NR")));
    EXPECT_EQ(grid->ids[1], 30);
    void* record = grid->RecordGet(2);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(grid->unit.GetValueText(record), QStringLiteral("NR"));
    EXPECT_EQ(grid->unit.GetValueText(grid->RecordGet(1)), QStringLiteral("MC - Metri cubi"));
}

TEST_F(ModuleReferenceCells, UnknownCodeIsRefusedByANonNullableColumn)
{
    grid->unit.ResetNullable();
    for (const char* typed : {"XX", "mc", ""}) {
        SCOPED_TRACE(typed);
        grid->EditError(QString());
        EXPECT_FALSE(Type(1, QString::fromUtf8(typed)));
        EXPECT_EQ(grid->GetLastEditError(), QStringLiteral("Non può essere nullo."));
        EXPECT_EQ(grid->ids[0], 10);
    }
}

TEST_F(ModuleReferenceCells, UnknownCodeEmptiesANullableCell)
{
    grid->unit.SetNullable();
    ASSERT_TRUE(Type(1, QStringLiteral("XX")));
    EXPECT_EQ(grid->ids[0], 0);
}

TEST_F(ModuleReferenceCells, SortKeysPutEmptyCellsFirstAndFollowTheOrder)
{
    LattixOrderState state;
    grid->ColSetAllSortable(&state);
    void* record = grid->RecordGet(1);
    ASSERT_NE(record, nullptr);
    const struct
    {
        long id;
        int order;
        const char* key;
    } cases[] = {
        {0, 1, "0"},
        {-1, 1, "2"},
        {10, 0, "1"},
        {10, 1, "1MC - Metri cubi"},
        {10, -1, "1MC - Metri cubi"},
        {30, -1, "1NR - "},
        {10, 2, "1Metri cubi - MC"},
        {30, -2, "1 - NR"},
        {99, 1, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        grid->unit.SetValue(record, c.id);
        grid->ColSetOrder(1, c.order);
        DVariant order;
        LattixData sort(grid.get(), LattixData::typeOrderValue, 1, 0, record);
        sort.SetOrderTarget(&order);
        grid->DataExchange(sort);
        QString key;
        order.GetValue(key);
        EXPECT_EQ(key, QString::fromUtf8(c.key));
    }
}

TEST_F(ModuleReferenceCells, WithoutCodeInputTheComboBoxChoosesAndANullEntryEmptiesTheRow)
{
    grid->unit.SetNoCodeInput();
    Click(1);
    auto* combo = dynamic_cast<DGCtrlCombo*>(grid->GetCurrentEdit());
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(2), QStringLiteral("NR"));
    EXPECT_EQ(combo->GetCurSel(), 0);
    combo->setCurrentIndex(2);
    ASSERT_TRUE(Leave()) << grid->GetLastEditError().toStdString();
    EXPECT_EQ(grid->ids[0], 30);

    // With the null entry first, an empty row shows it and choosing it empties
    // the row.
    grid->unit.Reset();
    grid->unit.Add(0, QStringLiteral("(nessuna)"), 0);
    grid->unit.Add(10, QStringLiteral("MC"), QStringLiteral("Metri cubi"), 0);
    grid->unit.Add(30, QStringLiteral("NR"), QString(), 0);
    grid->ids[1] = 0;
    grid->RowReload(false);
    Click(2);
    combo = dynamic_cast<DGCtrlCombo*>(grid->GetCurrentEdit());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetCurSel(), 0);
    EXPECT_EQ(combo->currentText(), QStringLiteral("(nessuna)"));
    ASSERT_TRUE(Leave());
    Click(1);
    combo = dynamic_cast<DGCtrlCombo*>(grid->GetCurrentEdit());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetCurSel(), 2);
    combo->setCurrentIndex(0);
    ASSERT_TRUE(Leave());
    EXPECT_EQ(grid->ids[0], 0);
}

TEST_F(ModuleReferenceCells, TheTreeBoxOffersTheLevelsAndKeepsAPickWithoutCode)
{
    grid->unit.Reset();
    grid->unit.Add(10, QStringLiteral("OP"), QStringLiteral("Opere"), 0);
    grid->unit.Add(20, QStringLiteral("\tScavi a mano"));
    grid->unit.Add(30, QStringLiteral("IM"), QStringLiteral("Impianti"), 0);
    grid->unit.SetViewComboTree();
    grid->RowReload(false);
    Click(1);
    auto* editor = dynamic_cast<DGCtrlEdit*>(grid->GetCurrentEdit());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetText(), QStringLiteral("OP"));
    EXPECT_EQ(editor->EditButtonGet(), LattixCore::buttonDropDown);
    editor->EditButtonEvent();
    auto* tree = dynamic_cast<LattixPopupTreeBox*>(editor->GetDropDown());
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    QTreeWidgetItem* scavi = tree->topLevelItem(0)->child(0);
    ASSERT_NE(scavi, nullptr);
    EXPECT_EQ(scavi->text(0), QStringLiteral("Scavi a mano"));
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0));
    tree->Apply(scavi);
    EXPECT_EQ(editor->GetText(), QString());
    ASSERT_TRUE(Leave()) << grid->GetLastEditError().toStdString();
    EXPECT_EQ(grid->ids[0], 20);
    EXPECT_EQ(grid->unit.GetValueText(grid->RecordGet(1)), QStringLiteral("Scavi a mano"));

    // A code typed after the pick wins.
    Click(1);
    editor = dynamic_cast<DGCtrlEdit*>(grid->GetCurrentEdit());
    ASSERT_NE(editor, nullptr);
    editor->EditButtonEvent();
    tree = dynamic_cast<LattixPopupTreeBox*>(editor->GetDropDown());
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->currentItem(), scavi = tree->topLevelItem(0)->child(0));
    tree->Apply(tree->topLevelItem(0));
    EXPECT_EQ(editor->GetText(), QStringLiteral("OP"));
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("IM"));
    ASSERT_TRUE(Leave());
    EXPECT_EQ(grid->ids[0], 30);
}

TEST_F(ModuleReferenceCells, TheListBoxPutsThePickedCodeInTheEditor)
{
    grid->unit.SetViewComboList();
    Click(2);
    auto* editor = dynamic_cast<DGCtrlEdit*>(grid->GetCurrentEdit());
    ASSERT_NE(editor, nullptr);
    editor->EditButtonEvent();
    auto* list = dynamic_cast<LattixPopupListBox*>(editor->GetDropDown());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("MC - Metri cubi"));
    list->setCurrentRow(2);
    EXPECT_EQ(editor->GetText(), QStringLiteral("NR"));
    ASSERT_TRUE(Leave());
    EXPECT_EQ(grid->ids[1], 30);
}

TEST_F(ModuleReferenceCells, WithTheFoundationsCodeInputOffTheCellOnlyShowsItsText)
{
    InputCodeSetState(0);
    Click(1);
    EXPECT_EQ(Editor(), nullptr);
    // A tree column still offers its box; the editor takes no keys.
    ASSERT_TRUE(Leave());
    grid->unit.SetViewComboTree();
    Click(2);
    auto* editor = dynamic_cast<DGCtrlEdit*>(grid->GetCurrentEdit());
    InputCodeSetState(1);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isReadOnly());
    QTest::keyClicks(editor, QStringLiteral("NR"));
    EXPECT_EQ(editor->GetText(), QStringLiteral("KG"));
    InputCodeSetState(0);
    editor->EditButtonEvent();
    auto* tree = dynamic_cast<LattixPopupTreeBox*>(editor->GetDropDown());
    ASSERT_NE(tree, nullptr);
    tree->Apply(tree->topLevelItem(2));
    ASSERT_TRUE(Leave()) << grid->GetLastEditError().toStdString();
    InputCodeSetState(1);
    EXPECT_EQ(grid->ids[1], 30);
}

TEST_F(ModuleReferenceCells, TheHeadMenuSortsByCodeOrByText)
{
    LattixOrderState state;
    grid->ColSetAllSortable(&state);
    grid->ids = {30, 10};
    grid->RowReload(false);
    auto commands = [&] {
        QMenu menu;
        grid->OnColTrackMenuLoad(menu, 0);
        QStringList items;
        for (QAction* action : menu.actions())
            if (action->data().isValid())
                items << QString::number(action->data().toUInt()) + u' ' + action->text();
        return items.mid(0, 4);
    };
    EXPECT_EQ(commands(),
        QStringList(
            {"49138 Ordina per codice dalla A alla Z", "49139 Ordina per codice dalla Z alla A",
                "15075 Ordina per testo dalla A alla Z", "15076 Ordina per testo dalla Z alla A"}));
    const struct
    {
        unsigned command;
        std::vector<long> ids;
    } cases[] = {
        {15075, {30, 10}}, // "" before "Metri cubi"
        {49138, {10, 30}}, // "MC" before "NR"
        {15076, {10, 30}},
        {49139, {30, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_TRUE(grid->OnColCommand(c.command, 0));
        EXPECT_EQ(RowIds(), c.ids);
        LattixCmdState check;
        ASSERT_TRUE(grid->OnColCanCommand(c.command, 0, check));
        EXPECT_TRUE(check.enabled);
        EXPECT_TRUE(check.checked);
    }
    // A list of texts alone keeps the grid's own items.
    grid->unit.Reset();
    grid->unit.Add(1, QStringLiteral("Solo testo"));
    EXPECT_EQ(commands().mid(0, 2),
        QStringList({"49138 Ordina dalla A alla Z", "49139 Ordina dalla Z alla A"}));
}

TEST_F(ModuleReferenceCells, NewRowsTakeTheDefaultOfASingleId)
{
    ReferenceGrid& grid = *this->grid;
    void* record = grid.RecordGet(1);
    ASSERT_NE(record, nullptr);
    grid.unit.NewRecord(record);
    EXPECT_TRUE(grid.unit.IsNull(record));
    DExist one;
    one.Set(20);
    grid.unit.SetDefault(one);
    grid.unit.NewRecord(record);
    EXPECT_EQ(grid.unit.GetValue(record), 20);
    EXPECT_EQ(grid.unit.GetValueText(record), QStringLiteral("KG - Chilogrammi"));
    EXPECT_TRUE(grid.unit.IsModified(record));
    one.Set(10);
    grid.unit.SetDefault(one);
    grid.unit.NewRecord(record);
    EXPECT_EQ(grid.unit.GetValue(record), 0);
    EXPECT_TRUE(grid.unit.IsNull(record));
}
