// Dragging out of a grid and dropping into it: rows leave as an offer written
// only when the target reads it, a copy waiting on the clipboard keeps its rows,
// the open editor takes dropped text, and the grid scrolls by itself while
// something is held over its edges.

#include "LattixTestGrid.h"

#include <lattix/LattixMouseTrack.h>
#include <lattix/LattixOleDataSource.h>
#include <lattix/LattixOleDropTarget.h>

#include <kernix/DDataSource.h>

#include <QClipboard>
#include <QDrag>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs no real drag: the test reads what the drag carries and answers with the
// action of the drop.
class DragGrid : public TestGrid
{
public:
    Qt::DropAction answer = Qt::CopyAction;
    Qt::DropActions allowed;
    bool offer = false;
    QString text;

    DragGrid()
        : TestGrid(2)
    {
    }
    int RowDragDrop(QMimeData* data, Qt::DropActions actions) override
    {
        const std::unique_ptr<QMimeData> owned(data);
        allowed = actions;
        offer = dynamic_cast<LattixOleDataSource*>(data) != nullptr;
        text = data->text();
        return answer;
    }
};

} // namespace

TEST(Drag, RowsLeaveAsAnOfferAndMoveOnlyWhereRowsMayGo)
{
    for (const bool removable : {false, true}) {
        DragGrid grid;
        grid.Fill(4);
        grid.Load(LattixCore::rowDragDrop | LattixCore::rowSelect
            | (removable ? LattixCore::rowRemove : 0u));
        // A copy of row 1 waits on the clipboard.
        ASSERT_TRUE(grid.RowDataSave(1, 1, 0));
        grid.RowSelect(LattixCore::selectRows, 2, 3, 0);
        grid.RowDragBegin(QPoint(), Qt::LeftButton);
        EXPECT_TRUE(grid.offer);
        EXPECT_EQ(grid.allowed, Qt::CopyAction);
        EXPECT_EQ(grid.text, QStringLiteral("r2c1\tr2c2\r\nr3c1\tr3c2"));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("r1c1\tr1c2"));

        grid.answer = Qt::MoveAction;
        grid.RowDragBegin(QPoint(), Qt::RightButton);
        EXPECT_EQ(grid.allowed, Qt::CopyAction | Qt::MoveAction);
        EXPECT_EQ(grid.RowLast(), removable ? 2 : 4) << removable;
    }
}

TEST(Drag, TheOpenEditorTakesDroppedText)
{
    TestGrid grid(2);
    grid.resize(400, 240);
    grid.Fill(3);
    grid.Load(LattixCore::rowEdit);
    grid.show();
    QApplication::setActiveWindow(&grid);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QTest::mouseClick(
        grid.viewport(), Qt::LeftButton, {}, grid.CellGetPosition(1, 1, 0, 0).center());
    ASSERT_TRUE(grid.IsEdit());
    DGCtrlEdit* editor = DGCtrlEdit::Get(&grid);
    editor->selectAll();
    grid.SetEditModify(0);

    QMimeData text;
    text.setText(QStringLiteral("prima riga\r\nseconda"));
    QWidget* target = editor->viewport();
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &text, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &text, Qt::LeftButton, {});
    QApplication::sendEvent(target, &move);
    QDropEvent drop(at, Qt::CopyAction, &text, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
    // One line in a single-line cell, and the row is modified.
    EXPECT_TRUE(editor->GetText().contains(QStringLiteral("prima riga")));
    EXPECT_FALSE(editor->GetText().contains(QStringLiteral("seconda")));
    EXPECT_EQ(grid.IsEditModify(), 1);
    grid.UndoEdit();
}

TEST(Drag, HoldingOverTheEdgesScrolls)
{
    TestGrid grid(4);
    grid.SetAttrib(LattixCore::attribStatus);
    grid.resize(400, 240);
    grid.Fill(100);
    grid.Load(0);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.RowSetFirstVisible(10, 1);
    ASSERT_EQ(grid.RowGetFirstVisible(), 10);
    // Over the column heads beside the row heads: one row up.
    grid.DragResetScrollTick();
    EXPECT_EQ(grid.DragAutoScroll(QPoint(2, 2)), 1);
    EXPECT_EQ(grid.RowGetFirstVisible(), 9);
    // Over the status line beside the row heads: one row down.
    const int statusY = grid.StatusPosition().top() + 2;
    grid.DragResetScrollTick();
    EXPECT_EQ(grid.DragAutoScroll(QPoint(2, statusY)), 1);
    EXPECT_EQ(grid.RowGetFirstVisible(), 10);
    // Over the cells: nothing.
    grid.DragResetScrollTick();
    EXPECT_EQ(grid.DragAutoScroll(grid.CellGetPosition(12, 1, 0, 0).center()), 0);

    // The horizontal bar's band: left half one column left, right half right.
    for (int c = 0; c < 4; ++c)
        grid.ColSetSize(c, 200);
    ASSERT_EQ(grid.GetScrollFlags() & 2, 2);
    const int left = grid.StatusAreasRight();
    const int right = grid.GetPosition().width();
    grid.DragResetScrollTick();
    EXPECT_EQ(grid.DragAutoScroll(QPoint(right - 2, statusY)), 1);
    EXPECT_EQ(grid.ColGetFirstVisible(), 1);
    grid.DragResetScrollTick();
    EXPECT_EQ(grid.DragAutoScroll(QPoint(left + 1, statusY)), 1);
    EXPECT_EQ(grid.ColGetFirstVisible(), 0);

    // Without the status line nothing below the rows scrolls down.
    grid.ResetAttrib(LattixCore::attribStatus);
    grid.EventOnSize(-1, -1);
    grid.DragResetScrollTick();
    EXPECT_EQ(grid.DragAutoScroll(QPoint(2, grid.GetPosition().bottom() + 1)), 0);
}

TEST(Drag, OwnRowsGoNeitherBelowTheRowsNorOntoTheFocusCell)
{
    TestGrid grid(2);
    grid.resize(400, 300);
    grid.Fill(3);
    grid.Load(LattixCore::rowDragDrop | LattixCore::rowSelect | LattixCore::rowInsert);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    ASSERT_TRUE(grid.MoveFocus(2, 0, 1, 1, 0));
    grid.RowSelect(LattixCore::selectRows, 1, 1, 0);
    const std::unique_ptr<QMimeData> rows(grid.RowDataCreate(1, 1, 0));
    const QPoint below(grid.ColGetStart(0) + 5, grid.RowGetFinish(3) + 20);
    const QPoint focusCell = grid.CellGetPosition(2, 0, 0, 0).center();
    const QPoint otherCell = grid.CellGetPosition(3, 1, 0, 0).center();
    // From another grid the rows may go anywhere.
    EXPECT_EQ(grid.GetDropTarget()->OnDragOver(nullptr, rows.get(), 0, below), 1);
    EXPECT_EQ(grid.GetDropTarget()->OnDragOver(nullptr, rows.get(), 0, focusCell), 1);
    grid.SetDragSource(true);
    EXPECT_EQ(grid.GetDropTarget()->OnDragOver(nullptr, rows.get(), 0, below), 0);
    EXPECT_EQ(grid.GetDropTarget()->OnDragOver(nullptr, rows.get(), 0, focusCell), 0);
    EXPECT_EQ(grid.GetDropTarget()->OnDragOver(
                  nullptr, rows.get(), 0, grid.CellGetPosition(1, 1, 0, 0).center()),
        0);
    EXPECT_EQ(grid.GetDropTarget()->OnDragOver(nullptr, rows.get(), 0, otherCell), 1);
    grid.SetDragSource(false);
}

TEST(Drag, TheEditorsPasteTakesGridRowsAsRows)
{
    TestGrid grid(2);
    grid.resize(400, 240);
    grid.Fill(3);
    grid.Load(LattixCore::rowEdit | LattixCore::rowInsert | LattixCore::rowCopy);
    grid.show();
    QApplication::setActiveWindow(&grid);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const int last = grid.RowLast();

    // Only text: the editor pastes it itself.
    QGuiApplication::clipboard()->setText(QStringLiteral("testo"));
    QTest::mouseClick(
        grid.viewport(), Qt::LeftButton, {}, grid.CellGetPosition(2, 0, 0, 0).center());
    ASSERT_TRUE(grid.IsEdit());
    EXPECT_EQ(grid.CellPaste(), 0);
    DGCtrlEdit* editor = DGCtrlEdit::Get(&grid);
    editor->selectAll();
    EXPECT_EQ(editor->EditCommand(LattixCore::cmdPaste), 1);
    EXPECT_EQ(editor->GetText(), QStringLiteral("testo"));
    EXPECT_EQ(grid.RowLast(), last);
    grid.UndoEdit();

    // Rows of a grid: in as rows at the focus row.
    ASSERT_TRUE(grid.RowDataSave(1, 1, 0));
    QTest::mouseClick(
        grid.viewport(), Qt::LeftButton, {}, grid.CellGetPosition(2, 0, 0, 0).center());
    ASSERT_TRUE(grid.IsEdit());
    EXPECT_EQ(DGCtrlEdit::Get(&grid)->EditCommand(LattixCore::cmdPaste), 1);
    EXPECT_EQ(grid.RowLast(), last + 1);
    EXPECT_EQ(grid.Text(2, 0), QStringLiteral("r1c1"));
    EXPECT_EQ(grid.RowGetFocus(), 2);
}

TEST(Drag, TheEditorDragsItsSelectionThroughTheGrid)
{
    TestGrid grid(2);
    grid.resize(400, 240);
    grid.Fill(3);
    grid.Load(LattixCore::rowEdit);
    grid.show();
    QApplication::setActiveWindow(&grid);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QTest::mouseClick(
        grid.viewport(), Qt::LeftButton, {}, grid.CellGetPosition(1, 0, 0, 0).center());
    ASSERT_TRUE(grid.IsEdit());
    DGCtrlEdit* editor = DGCtrlEdit::Get(&grid);
    editor->setPlainText(QStringLiteral("alfa beta"));
    grid.SetEditModify(0);

    struct
    {
        int calls = 0;
        QString text;
        Qt::DropActions allowed;
        bool gridWasSource = false;
    } seen;
    Qt::DropAction answer = Qt::CopyAction;
    DDataSource::SetDragHandler([&](QDrag* drag, Qt::DropActions allowed) {
        ++seen.calls;
        seen.text = drag->mimeData()->text();
        seen.allowed = allowed;
        seen.gridWasSource = grid.IsDragSource();
        return answer;
    });
    const auto select = [&](int from, int to) {
        QTextCursor cursor(editor->document());
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
    };
    // A copy leaves the text as it is.
    select(5, 9);
    EXPECT_EQ(editor->DoDragDrop(Qt::CopyAction), int(Qt::CopyAction));
    EXPECT_EQ(seen.text, QStringLiteral("beta"));
    EXPECT_TRUE(seen.gridWasSource);
    EXPECT_EQ(editor->GetText(), QStringLiteral("alfa beta"));
    // A move takes it out of the cell.
    answer = Qt::MoveAction;
    select(5, 9);
    EXPECT_EQ(editor->DoDragDrop(Qt::CopyAction | Qt::MoveAction), int(Qt::MoveAction));
    EXPECT_EQ(editor->GetText(), QStringLiteral("alfa "));
    EXPECT_EQ(grid.IsEditModify(), 1);

    // By the mouse: the right button pressed inside the selection offers a move.
    answer = Qt::CopyAction;
    select(0, 4);
    const QRect first = editor->cursorRect(QTextCursor(editor->document()));
    QWidget* area = editor->viewport();
    const QPoint inside(first.left() + 6, first.center().y());
    QTest::mousePress(area, Qt::RightButton, {}, inside);
    QTest::mouseMove(area, inside + QPoint(QApplication::startDragDistance() + 8, 0));
    EXPECT_EQ(seen.calls, 3);
    EXPECT_EQ(seen.text, QStringLiteral("alfa"));
    EXPECT_EQ(seen.allowed, Qt::CopyAction | Qt::MoveAction);
    QTest::mouseRelease(area, Qt::RightButton, {}, inside);
    DDataSource::SetDragHandler(nullptr);
    grid.UndoEdit();
}

TEST(Drag, TheRightButtonDragsARowAndMayMoveIt)
{
    DragGrid grid;
    grid.resize(400, 240);
    grid.Fill(4);
    grid.Load(LattixCore::rowDragDrop | LattixCore::rowSelect | LattixCore::rowRemove);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.answer = Qt::MoveAction;
    QWidget* window = grid.viewport();
    const QPoint head(grid.ColGetHeadSize() / 2, grid.CellGetPosition(2, 0, 0, 0).center().y());
    QTest::mousePress(window, Qt::RightButton, {}, head);
    ASSERT_NE(dynamic_cast<LattixMenuRow*>(grid.GetMouseTrack()), nullptr);
    QTest::mouseMove(window, head + QPoint(0, QApplication::startDragDistance() + 6));
    EXPECT_EQ(grid.allowed, Qt::CopyAction | Qt::MoveAction);
    EXPECT_EQ(grid.text, QStringLiteral("r2c1\tr2c2"));
    EXPECT_EQ(grid.RowLast(), 3) << "the moved row left the grid";
    EXPECT_EQ(grid.Text(2, 0), QStringLiteral("r3c1"));
    QTest::mouseRelease(window, Qt::RightButton, {}, head);
}
