// The drop-down list and tree of a text cell: placement on the screen, filling
// by the column, choosing a line and the tree's levels.

#include "LattixTestGrid.h"

#include <lattix/LattixPopup.h>

#include <kernix/DEdit.h>
#include <kernix/DMenu.h>

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

TEST(Popup, PlacedUnderOrAboveTheEditorAndKeptOnTheScreen)
{
    const QRect screen(0, 0, 1000, 800);
    const struct
    {
        QRect editor;
        QSize size;
        QRect expected;
    } cases[] = {
        {QRect(100, 100, 200, 20), QSize(200, 150), QRect(100, 121, 200, 150)},
        {QRect(100, 700, 200, 20), QSize(200, 150), QRect(100, 549, 200, 150)},
        {QRect(900, 100, 200, 20), QSize(200, 150), QRect(800, 121, 200, 150)},
        {QRect(10, 100, 200, 20), QSize(1200, 150), QRect(0, 121, 1200, 150)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LattixPopupPlace(c.editor, c.size, screen), c.expected) << c.editor.y();
}

TEST(Popup, TreeLevelsFollowTheTabs)
{
    LattixPopupTreeBox tree;
    ASSERT_TRUE(tree.Load({QStringLiteral("Opere"), QStringLiteral("\tScavi\r\nnota"),
                              QStringLiteral("\t\tA mano"), QStringLiteral("Impianti")},
        2));
    ASSERT_EQ(tree.topLevelItemCount(), 2);
    QTreeWidgetItem* scavi = tree.topLevelItem(0)->child(0);
    ASSERT_NE(scavi, nullptr);
    EXPECT_EQ(scavi->text(0), QStringLiteral("Scavi"));
    EXPECT_EQ(scavi->child(0)->text(0), QStringLiteral("A mano"));
    EXPECT_EQ(tree.currentItem(), scavi->child(0));
    EXPECT_EQ(scavi->child(0)->data(0, Qt::UserRole).toInt(), 2);
    LattixPopupTreeBox deep;
    EXPECT_FALSE(deep.Load({QStringLiteral("a"), QStringLiteral("\t\tb")}, -1));
}

namespace {
class ListGrid : public TestGrid
{
public:
    long answer = 0;
    int chosen = -1;
    long OnEditEvent(unsigned code, unsigned a, long b) override
    {
        if (code == LattixEditEventListFill) {
            auto* list = reinterpret_cast<LattixPopupListBox*>(b);
            list->addItems(
                {QStringLiteral("Calcestruzzo"), QStringLiteral("Ferro"), QStringLiteral("Legno")});
            return 0;
        }
        if (code == LattixEditEventListChoose) {
            chosen = int(a);
            if (answer)
                reinterpret_cast<LattixPopupListBox*>(b)->SetEditText(QStringLiteral("proprio"));
            return answer;
        }
        return TestGrid::OnEditEvent(code, a, b);
    }
};
} // namespace

TEST(Popup, ChoosingALineFillsTheEditorUnlessTheColumnDid)
{
    for (long answer : {0L, 1L}) {
        ListGrid grid;
        grid.answer = answer;
        grid.resize(400, 240);
        grid.Fill(3);
        grid.Load(LattixCore::rowEdit);
        grid.show();
        QApplication::setActiveWindow(&grid);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        QTest::mouseClick(
            grid.viewport(), Qt::LeftButton, {}, grid.CellGetPosition(1, 1, 0, 0).center());
        DGCtrlEdit* editor = DGCtrlEdit::Get(&grid);
        ASSERT_TRUE(grid.IsEdit());
        editor->setPlainText(QStringLiteral("fe"));
        auto* list = new LattixPopupListBox;
        ASSERT_TRUE(list->Create(editor));
        EXPECT_FALSE(grid.IsEdit());
        EXPECT_EQ(editor->GetDropDown(), list);
        EXPECT_EQ(list->count(), 3);
        EXPECT_EQ(list->currentRow(), 1); // the first line that begins with "fe"
        list->setCurrentRow(2);
        EXPECT_EQ(grid.chosen, 2);
        EXPECT_EQ(editor->GetText(), answer ? QStringLiteral("proprio") : QStringLiteral("Legno"));
        EXPECT_EQ(editor->GetDropDown(), nullptr);
        EXPECT_TRUE(grid.IsEdit());
        grid.UndoEdit();
    }
}

TEST(Popup, TheEditWatchClosesTheListWhenTheFocusLeaves)
{
    ListGrid grid;
    grid.resize(400, 240);
    grid.Fill(3);
    grid.Load(LattixCore::rowEdit);
    grid.show();
    QApplication::setActiveWindow(&grid);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QTest::mouseClick(
        grid.viewport(), Qt::LeftButton, {}, grid.CellGetPosition(1, 1, 0, 0).center());
    DGCtrlEdit* editor = DGCtrlEdit::Get(&grid);
    ASSERT_TRUE(grid.IsEdit());
    editor->setPlainText(QStringLiteral("fe"));
    QPointer<LattixPopupListBox> list = new LattixPopupListBox;
    ASSERT_TRUE(list->Create(editor));
    EXPECT_EQ(EDITGetActive(), list.data());
    // The user moves elsewhere: the list closes, the move is allowed and the
    // editor is open again with its text as it was.
    QWidget elsewhere;
    EXPECT_EQ(EDITValidate(&elsewhere, 0), 1);
    QApplication::processEvents();
    EXPECT_TRUE(list.isNull() || !list->isVisible());
    EXPECT_EQ(EDITGetActive(), nullptr);
    EXPECT_EQ(editor->GetDropDown(), nullptr);
    EXPECT_TRUE(grid.IsEdit());
    EXPECT_EQ(editor->GetText(), QStringLiteral("fe"));
    EXPECT_EQ(grid.chosen, -1);
    grid.UndoEdit();
}

namespace {
class TreeGrid : public ListGrid
{
public:
    long OnEditEvent(unsigned code, unsigned a, long b) override
    {
        if (code == LattixEditEventTreeFill) {
            reinterpret_cast<LattixPopupTreeBox*>(b)->Load(
                {QStringLiteral("Opere"), QStringLiteral("\tScavi")}, 0);
            return 0;
        }
        return ListGrid::OnEditEvent(code, a, b);
    }
};
} // namespace

TEST(Popup, AnyCommandClosesTheTree)
{
    TreeGrid grid;
    grid.resize(400, 240);
    grid.Fill(3);
    grid.Load(LattixCore::rowEdit);
    grid.show();
    QApplication::setActiveWindow(&grid);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QTest::mouseClick(
        grid.viewport(), Qt::LeftButton, {}, grid.CellGetPosition(1, 1, 0, 0).center());
    DGCtrlEdit* editor = DGCtrlEdit::Get(&grid);
    ASSERT_TRUE(grid.IsEdit());
    editor->setPlainText(QStringLiteral("testo"));
    const std::function<QEvent*()> commands[] = {
        [] { return new DMenuCommandEvent(57634); },
        [] { return new DCreateControlEvent(nullptr, 57637); },
    };
    for (const auto& command : commands) {
        QPointer<LattixPopupTreeBox> tree = new LattixPopupTreeBox;
        ASSERT_TRUE(tree->Create(editor));
        EXPECT_FALSE(grid.IsEdit());
        std::unique_ptr<QEvent> event(command());
        QApplication::sendEvent(tree.data(), event.get());
        QApplication::processEvents();
        EXPECT_TRUE(tree.isNull() || !tree->isVisible());
        EXPECT_EQ(editor->GetDropDown(), nullptr);
        EXPECT_TRUE(grid.IsEdit());
        EXPECT_EQ(editor->GetText(), QStringLiteral("testo"));
    }
    grid.UndoEdit();
}

TEST(Popup, AClickBelowTheTreesItemsClosesIt)
{
    TreeGrid grid;
    grid.resize(400, 240);
    grid.Fill(3);
    grid.Load(LattixCore::rowEdit);
    grid.show();
    QApplication::setActiveWindow(&grid);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QTest::mouseClick(
        grid.viewport(), Qt::LeftButton, {}, grid.CellGetPosition(1, 1, 0, 0).center());
    DGCtrlEdit* editor = DGCtrlEdit::Get(&grid);
    ASSERT_TRUE(grid.IsEdit());
    QPointer<LattixPopupTreeBox> tree = new LattixPopupTreeBox;
    ASSERT_TRUE(tree->Create(editor));
    // On an item's label: nothing closes before the choice.
    QTreeWidgetItem* opere = tree->topLevelItem(0);
    const QRect label = tree->visualItemRect(opere);
    QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, label.center());
    EXPECT_TRUE(!tree.isNull() && tree->isVisible());
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, label.center());
    QApplication::processEvents();
    EXPECT_TRUE(tree.isNull() || !tree->isVisible()) << "the label chose";
    EXPECT_EQ(editor->GetDropDown(), nullptr);

    tree = new LattixPopupTreeBox;
    ASSERT_TRUE(tree->Create(editor));
    const QPoint below(5, tree->viewport()->height() - 3);
    ASSERT_EQ(tree->itemAt(below), nullptr);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, below);
    QApplication::processEvents();
    EXPECT_TRUE(tree.isNull() || !tree->isVisible());
    EXPECT_EQ(editor->GetDropDown(), nullptr);
    EXPECT_TRUE(grid.IsEdit());
    grid.UndoEdit();
}
