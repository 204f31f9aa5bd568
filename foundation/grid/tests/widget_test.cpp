// The grid driven as a user drives it: clicks, typing, Tab, arrows, Enter,
// Escape, the wheel and dragging a column border, on the offscreen platform.

#include "LattixTestGrid.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>

#include <kernix/DTooltip.h>

#include <gtest/gtest.h>

namespace {

class GridWidget : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid = std::make_unique<TestGrid>(3);
        grid->RowSetSize(17);
        grid->RowSetHeadSize(24, 1);
        grid->ColSetHeadSize(40, 1);
        grid->resize(420, 300);
        grid->Fill(100);
        grid->Load();
        grid->show();
        QApplication::setActiveWindow(grid.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    }
    void TearDown() override { grid.reset(); }

    QWidget* view() { return grid->viewport(); }
    QPoint CellPoint(int row, int col) { return grid->CellGetPosition(row, col, 0, 0).center(); }
    QPlainTextEdit* Editor() { return dynamic_cast<QPlainTextEdit*>(grid->GetCurrentEdit()); }
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : grid.get();
        QTest::keyClick(target, static_cast<Qt::Key>(key), mods);
    }

    std::unique_ptr<TestGrid> grid;
};

} // namespace

TEST_F(GridWidget, CreatedGridNamesItsRows)
{
    EXPECT_EQ(grid->RowGetType(), QStringLiteral("Record"));
    EXPECT_FALSE(grid->IsStateLock());
}

TEST_F(GridWidget, ClickMovesTheFocusAndOpensTheEditor)
{
    QTest::mouseClick(view(), Qt::LeftButton, {}, CellPoint(3, 1));
    EXPECT_EQ(grid->RowGetFocus(), 3);
    EXPECT_EQ(grid->ColGetFocus(), 1);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_TRUE(Editor()->isVisible());
    EXPECT_EQ(Editor()->toPlainText(), QStringLiteral("r3c2"));
    EXPECT_EQ(Editor()->geometry().left(), grid->ColGetStart(1));
}

TEST_F(GridWidget, TypingAndTabSaveTheCellAndTheRow)
{
    QTest::mouseClick(view(), Qt::LeftButton, {}, CellPoint(2, 0));
    ASSERT_NE(Editor(), nullptr);
    Editor()->selectAll();
    QTest::keyClicks(Editor(), QStringLiteral("Nuovo"));
    EXPECT_TRUE(grid->RowGetState(2, LattixCore::stateModified));
    Key(Qt::Key_Tab);
    EXPECT_EQ(grid->ColGetFocus(), 1);
    EXPECT_EQ(grid->RowGetFocus(), 2);
    EXPECT_EQ(grid->table[1][0], QStringLiteral("r2c1")); // the row is saved when left
    Key(Qt::Key_Down);
    EXPECT_EQ(grid->RowGetFocus(), 3);
    EXPECT_EQ(grid->table[1][0], QStringLiteral("Nuovo"));
    EXPECT_FALSE(grid->RowGetState(2, LattixCore::stateModified));
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(grid->ColGetFocus(), 0);
    Key(Qt::Key_Up);
    EXPECT_EQ(grid->RowGetFocus(), 2);
}

TEST_F(GridWidget, ArrowsAndPagesMoveTheFocusRow)
{
    QTest::mouseClick(view(), Qt::LeftButton, {}, CellPoint(1, 0));
    Key(Qt::Key_Up);
    EXPECT_EQ(grid->RowGetFocus(), 1);
    Key(Qt::Key_PageDown);
    EXPECT_GT(grid->RowGetFocus(), 10);
    EXPECT_TRUE(grid->RowIsAllVisible(grid->RowGetFocus()));
    Key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(grid->RowGetFocus(), grid->RowLast());
    EXPECT_TRUE(grid->RowIsVisible(grid->RowLast()));
    Key(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(grid->RowGetFocus(), 1);
    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid->ColGetFocus(), 2);
    Key(Qt::Key_Tab);
    EXPECT_EQ(grid->RowGetFocus(), 2);
    EXPECT_EQ(grid->ColGetFocus(), 0);
}

TEST_F(GridWidget, RefusedValueKeepsTheEditorAndTheFocus)
{
    QTest::mouseClick(view(), Qt::LeftButton, {}, CellPoint(4, 2));
    ASSERT_NE(Editor(), nullptr);
    Editor()->selectAll();
    QTest::keyClicks(Editor(), QStringLiteral("rifiuta"));
    Key(Qt::Key_Down);
    EXPECT_EQ(grid->RowGetFocus(), 4);
    EXPECT_EQ(grid->GetLastEditError(), QStringLiteral("Valore non ammesso"));
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->toPlainText(), QStringLiteral("rifiuta"));
    Editor()->selectAll();
    QTest::keyClicks(Editor(), QStringLiteral("va bene"));
    Key(Qt::Key_Down);
    EXPECT_EQ(grid->RowGetFocus(), 5);
    EXPECT_EQ(grid->table[3][2], QStringLiteral("va bene"));
}

TEST_F(GridWidget, EnterEndsAndStartsTheEdit)
{
    QTest::mouseClick(view(), Qt::LeftButton, {}, CellPoint(2, 1));
    ASSERT_NE(Editor(), nullptr);
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->GetCurrentEdit(), nullptr);
    Key(Qt::Key_Return);
    EXPECT_NE(grid->GetCurrentEdit(), nullptr);
    Key(Qt::Key_Escape);
    EXPECT_EQ(grid->GetCurrentEdit(), nullptr);
    // A plain key on the focus cell opens the editor and reaches it.
    QTest::keyClicks(grid.get(), QStringLiteral("x"));
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->toPlainText(), QStringLiteral("x"));
}

TEST_F(GridWidget, FillingTheAppendRowAddsARow)
{
    const int append = grid->RowLast();
    grid->RowSetAllVisible(append);
    QTest::mouseClick(view(), Qt::LeftButton, {}, CellPoint(append, 0));
    ASSERT_NE(Editor(), nullptr);
    QTest::keyClicks(Editor(), QStringLiteral("Nuova riga"));
    EXPECT_EQ(grid->RowLast(), append + 1); // a provisional append row follows
    Key(Qt::Key_Down);
    EXPECT_EQ(grid->table.size(), 101u);
    EXPECT_EQ(grid->table.back()[0], QStringLiteral("Nuova riga"));
    int appendRows = 0;
    for (int row = grid->RowFirst(); row <= grid->RowLast(); ++row)
        appendRows += grid->RowGetState(row, LattixCore::stateAppend) ? 1 : 0;
    EXPECT_EQ(appendRows, 1);
    EXPECT_TRUE(grid->RowGetState(grid->RowLast(), LattixCore::stateAppend));
}

TEST_F(GridWidget, WheelScrollsLinesPerNotch)
{
    const int first = grid->RowGetFirstVisible();
    grid->EventOnMouseWheel(-120, 3);
    EXPECT_EQ(grid->RowGetFirstVisible(), first + 3);
    grid->EventOnMouseWheel(-60, 3);
    EXPECT_EQ(grid->RowGetFirstVisible(), first + 4);
    grid->EventOnMouseWheel(-30, 3);
    EXPECT_EQ(grid->RowGetFirstVisible(), first + 4);
    const int page = grid->RowGetFirstVisible();
    grid->EventOnMouseWheel(-1, -1);
    EXPECT_EQ(grid->RowGetFirstVisible(), grid->RowPgDown(page));
    grid->RowSetFirstVisible(grid->RowFirst(), 0);
    grid->EventOnMouseWheel(120, 3);
    EXPECT_EQ(grid->RowGetFirstVisible(), grid->RowFirst()); // nothing above the first row
    // A real wheel event takes the system's lines per notch.
    QWheelEvent wheel(QPointF(100, 100), grid->viewport()->mapToGlobal(QPointF(100, 100)), QPoint(),
        QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid->viewport(), &wheel);
    EXPECT_EQ(grid->RowGetFirstVisible(), grid->RowFirst() + QApplication::wheelScrollLines());
}

// A touchpad or a fine wheel sends many small steps: they add up to lines.
TEST_F(GridWidget, SmallWheelStepsAddUpToLines)
{
    struct Case
    {
        std::vector<int> deltas;
        int moved; // rows down
    };
    const Case cases[] = {
        {std::vector<int>(12, -10), 3},
        {std::vector<int>(8, -15), 3},
        {{-30, -30, -30, -30, -30, -30}, 4},
        {{-30, 30, -30, 30}, 0},
        {{-39, -39, -39, -3}, 3},
    };
    for (const Case& c : cases) {
        grid->RowSetFirstVisible(grid->RowFirst() + 10, 0);
        grid->EventOnMouseWheel(-120, -1);
        grid->RowSetFirstVisible(grid->RowFirst() + 10, 0);
        const int first = grid->RowGetFirstVisible();
        for (const int delta : c.deltas)
            grid->EventOnMouseWheel(delta, 3);
        EXPECT_EQ(grid->RowGetFirstVisible() - first, c.moved) << c.deltas.size();
    }
    // The same through the window, with the system's lines per notch.
    grid->RowSetFirstVisible(grid->RowFirst(), 0);
    for (int i = 0; i < 12; ++i) {
        QWheelEvent wheel(QPointF(100, 100), grid->viewport()->mapToGlobal(QPointF(100, 100)),
            QPoint(0, -3), QPoint(0, -10), Qt::NoButton, Qt::NoModifier, Qt::ScrollUpdate, false);
        QApplication::sendEvent(grid->viewport(), &wheel);
    }
    EXPECT_EQ(grid->RowGetFirstVisible(), grid->RowFirst() + QApplication::wheelScrollLines());
}

TEST_F(GridWidget, DraggingAColumnBorderResizesTheColumn)
{
    const int border = grid->ColGetFinish(0);
    const QPoint start(border, 10);
    LattixCore::HitTest_t hit;
    grid->HitTest(start, hit);
    ASSERT_EQ(hit.zone, LattixCore::zoneColBorder);
    ASSERT_EQ(hit.column, 0);
    QTest::mousePress(view(), Qt::LeftButton, {}, start);
    QMouseEvent move(QEvent::MouseMove, QPointF(border + 30, 10),
        view()->mapToGlobal(QPointF(border + 30, 10)), Qt::NoButton, Qt::LeftButton,
        Qt::NoModifier);
    QApplication::sendEvent(view(), &move);
    QTest::mouseRelease(view(), Qt::LeftButton, {}, QPoint(border + 30, 10));
    EXPECT_EQ(grid->ColGetSize(0), 110);
    EXPECT_EQ(grid->ColGetStart(1), grid->ColGetStart(0) + 111);
    EXPECT_EQ(grid->GetMouseTrack(), nullptr);
}

TEST_F(GridWidget, RowHeadsSelectRows)
{
    const QPoint head(20, grid->RowGetStart(3) + 8);
    QTest::mouseClick(view(), Qt::LeftButton, {}, head);
    EXPECT_TRUE(grid->RowIsSelected(3));
    EXPECT_TRUE(grid->IsFocusNull());
    QTest::mouseClick(
        view(), Qt::LeftButton, Qt::ShiftModifier, QPoint(20, grid->RowGetStart(6) + 8));
    EXPECT_EQ(grid->RowGetSelectedCount(), 4);
    QTest::mouseClick(
        view(), Qt::LeftButton, Qt::ControlModifier, QPoint(20, grid->RowGetStart(4) + 8));
    EXPECT_EQ(grid->RowGetSelectedCount(), 3);
    QTest::mouseClick(view(), Qt::LeftButton, {}, CellPoint(8, 0));
    EXPECT_EQ(grid->RowGetSelectedCount(), 0); // moving into a cell clears the selection
}

TEST_F(GridWidget, HitTestZones)
{
    struct Case
    {
        QPoint point;
        int zone;
    };
    const int head = grid->RowGetHeadSize();
    const int rowHead = grid->ColGetHeadSize();
    const int r2 = grid->RowGetStart(2);
    const int c1 = grid->ColGetStart(1);
    const Case cases[] = {
        {{5, 5}, LattixCore::zoneHead},
        {{5, head}, LattixCore::zoneHeadRowBorder},
        {{rowHead - 1, head}, LattixCore::zoneHeadColBorder},
        {{5, grid->RowGetStart(1) + 2}, LattixCore::zoneHeadRowBorder},
        {{5, r2 + 8}, LattixCore::zoneRowHead},
        {{5, grid->RowGetFinish(2) - 1}, LattixCore::zoneRowBorder},
        {{5, r2 + 1}, LattixCore::zoneRowBorder},
        {{c1 + 20, 10}, LattixCore::zoneColHeadPassive},
        {{c1 + 1, 10}, LattixCore::zoneColBorder},
        {{c1 + 20, r2 + 8}, LattixCore::zoneCell},
        {{grid->ColGetEnd() + 5, r2 + 8}, LattixCore::zoneNone},
    };
    for (const Case& c : cases) {
        LattixCore::HitTest_t hit;
        grid->HitTest(c.point, hit);
        EXPECT_EQ(hit.zone, c.zone) << c.point.x() << "," << c.point.y();
    }
    LattixCore::HitTest_t hit;
    grid->HitTest({c1 + 1, 10}, hit);
    EXPECT_EQ(hit.column, 0); // the border of the column before
    grid->HitTest({5, r2 + 1}, hit);
    EXPECT_EQ(hit.row, 1); // the lower border of the row above
}

TEST_F(GridWidget, EmptyGridHasNoCellZones)
{
    TestGrid empty(2);
    empty.resize(300, 200);
    empty.RowResetAttrib(LattixCore::rowAppend);
    empty.show();
    for (int y = empty.RowGetHeadSize() + 1; y < 150; y += 20) {
        LattixCore::HitTest_t hit;
        empty.HitTest({150, y}, hit);
        EXPECT_EQ(hit.zone, LattixCore::zoneNone);
    }
}

TEST_F(GridWidget, DoubleClickOpensAnEditorThatWaitsForAKey)
{
    // Binding the plain Left arrow makes the text editor wait for an explicit
    // start: moving in does not open it, a double click does.
    const std::vector<LattixCore::Accel> saved = LattixCore::GetAccelerator();
    std::vector<LattixCore::Accel> table = saved;
    table.push_back({0x03, 0x25, LattixCore::cmdPrevCell});
    LattixCore::SetAccelerator(table);
    QTest::mouseClick(view(), Qt::LeftButton, {}, CellPoint(5, 1));
    EXPECT_EQ(grid->GetCurrentEdit(), nullptr);
    QTest::mouseDClick(view(), Qt::LeftButton, {}, CellPoint(5, 1));
    EXPECT_NE(grid->GetCurrentEdit(), nullptr);
    LattixCore::KeyInit();
}

TEST_F(GridWidget, TooltipsOfCellsAndHeads)
{
    grid->table[0][0] = QStringLiteral("Un testo piuttosto lungo");
    grid->RowReload(false);
    QString text;
    QRect rect;
    EXPECT_TRUE(grid->EventOnToolTip(CellPoint(1, 0), text, rect));
    EXPECT_EQ(text, QStringLiteral("Un testo piuttosto lungo"));
    EXPECT_FALSE(grid->EventOnToolTip(CellPoint(1, 1), text, rect));
    grid->ColFromId(2)->SetTitle(QStringLiteral("Q.tà\tQuantità ordinata"));
    EXPECT_TRUE(grid->EventOnToolTip(QPoint(grid->ColGetStart(1) + 20, 10), text, rect));
    EXPECT_EQ(text, QStringLiteral("Quantità ordinata"));
}

namespace {

class ConfirmGrid : public TestGrid
{
public:
    bool answer = true;
    int asked = 0;
    int OnRowRemoveConfirm() override
    {
        ++asked;
        return answer;
    }
};

} // namespace

TEST(GridCommands, DeletingRowsIsTheUsersCommandAndIsConfirmed)
{
    ConfirmGrid grid;
    grid.resize(420, 300);
    grid.Fill(10);
    grid.Load();
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(5, grid.RowGetStart(2) + 8));
    QTest::mouseClick(
        grid.viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(5, grid.RowGetStart(4) + 8));
    ASSERT_EQ(grid.RowGetSelectedCount(), 3);
    grid.answer = false;
    grid.EventOnCommand(LattixCore::cmdDeleteRow);
    EXPECT_EQ(grid.asked, 1);
    EXPECT_EQ(grid.deletes, 0);
    EXPECT_EQ(grid.RowLast(), 11);
    grid.answer = true;
    grid.EventOnCommand(LattixCore::cmdDeleteRow);
    EXPECT_EQ(grid.deletes, 3);
    EXPECT_EQ(grid.RowLast(), 8);
    EXPECT_EQ(grid.Text(2, 0), QStringLiteral("r5c1"));
}

TEST(GridCommands, LeavingTheGridSavesTheRowOrKeepsTheFocus)
{
    QWidget window;
    auto* grid = new TestGrid(2, &window);
    auto* other = new QPlainTextEdit(&window);
    grid->setGeometry(0, 0, 400, 250);
    other->setGeometry(0, 260, 400, 30);
    grid->Fill(5);
    grid->Load();
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::mouseClick(
        grid->viewport(), Qt::LeftButton, {}, grid->CellGetPosition(2, 0, 0, 0).center());
    auto* editor = dynamic_cast<QPlainTextEdit*>(grid->GetCurrentEdit());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("rifiuta"));
    other->setFocus();
    EXPECT_EQ(grid->RowGetFocus(), 2); // refused: the focus stays in the grid
    EXPECT_TRUE(editor->hasFocus());
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("salvato"));
    other->setFocus();
    EXPECT_TRUE(grid->IsFocusNull());
    EXPECT_EQ(grid->table[1][0], QStringLiteral("salvato"));
}

TEST(GridLibrary, StartsWithItsStringsAndKeys)
{
    EXPECT_TRUE(LattixCore::Init());
    EXPECT_EQ(LattixCore::GetAccelerator().size(), LattixCore::KeyDefaultTable().size());
    LattixCore::Uninit();
}

TEST_F(GridWidget, ScrollBarsMoveRowsAndColumns)
{
    QScrollBar* bar = grid->GetVScrollBar();
    EXPECT_TRUE(bar->isVisible());
    const int first = grid->RowGetFirstVisible();
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(grid->RowGetFirstVisible(), grid->RowPgDown(first));
    EXPECT_EQ(bar->value(), grid->RowGetFirstVisible());
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(grid->RowGetFirstVisible(), grid->RowPgDown(first) - 1);
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(grid->RowGetFirstVisible(), grid->RowFirst());
    // Wide columns scroll one column per step.
    for (int c = 0; c < 3; ++c)
        grid->ColSetSize(c, 200);
    QScrollBar* hbar = grid->GetHScrollBar();
    EXPECT_GT(hbar->maximum(), hbar->minimum());
    hbar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(grid->ColGetFirstVisible(), 1);
    EXPECT_EQ(grid->ColGetStart(1), grid->ColGetHeadSize());
}

TEST_F(GridWidget, HotTrackingAndCursors)
{
    LattixCore::s_bRollover = true;
    const QPoint rowHead(10, grid->RowGetStart(4) + 8);
    QTest::mouseMove(view(), rowHead);
    EXPECT_EQ(grid->GetHotKind(), LattixCore::zoneRowHeadPassive);
    EXPECT_EQ(grid->GetHotRow(), 4);
    QTest::mouseMove(view(), CellPoint(5, 1));
    EXPECT_EQ(grid->GetHotKind(), LattixCore::zoneCell);
    EXPECT_EQ(grid->GetHotColumn(), 1);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view(), &leave);
    EXPECT_EQ(grid->GetHotKind(), 0);

    struct Case
    {
        QPoint point;
        bool set;
        Qt::CursorShape shape;
    };
    const Case cases[] = {
        {rowHead, true, LattixCore::GetCursor(LattixCore::cursorRowHead)},
        {{grid->ColGetFinish(0), 10}, true, LattixCore::GetCursor(LattixCore::cursorResizeCol)},
        {{10, grid->RowGetFinish(2) - 1}, true, LattixCore::GetCursor(LattixCore::cursorResizeRow)},
        {{grid->ColGetStart(1) + 20, 10}, true, LattixCore::GetCursor(LattixCore::cursorColHead)},
        {CellPoint(3, 0), false, Qt::ArrowCursor},
    };
    for (const Case& c : cases) {
        Qt::CursorShape shape = Qt::ArrowCursor;
        EXPECT_EQ(grid->EventOnSetCursor(c.point, shape), c.set);
        if (c.set) {
            EXPECT_EQ(shape, c.shape);
        }
    }
}

TEST_F(GridWidget, SizeFollowsTheWindow)
{
    grid->resize(420, 500);
    QApplication::processEvents();
    EXPECT_EQ(grid->GetPosition().height(), grid->viewport()->height() - grid->StatusGetHeight());
    EXPECT_EQ(grid->RowGetVisible(), grid->RowsThatFit());
    grid->EventOnSize(-1, -1);
    // The vertical bar takes its width from the cells while it shows.
    ASSERT_TRUE(grid->GetVScrollBar()->isVisible());
    EXPECT_EQ(grid->GetScrollFlags() & 1, 1);
    EXPECT_EQ(grid->GetPosition().width(), grid->viewport()->width() - LattixCore::ScrollWidth());
    EXPECT_EQ(grid->GetVScrollBar()->geometry(),
        QRect(grid->GetPosition().width(), 0, LattixCore::ScrollWidth(),
            grid->viewport()->height() - grid->StatusGetHeight()));
}

TEST_F(GridWidget, RefusedRowSaveKeepsTheFocusAndLeavesNoRowBehind)
{
    const int append = grid->RowLast();
    grid->RowSetAllVisible(append);
    QTest::mouseClick(view(), Qt::LeftButton, {}, CellPoint(append, 0));
    ASSERT_NE(Editor(), nullptr);
    QTest::keyClicks(Editor(), QStringLiteral("nuova"));
    int stored = 0;
    for (LattixDataRow* row = grid->DataRowGetFirst(); row; row = row->GetNext())
        ++stored;
    grid->refuseSave = true;
    Key(Qt::Key_Down);
    EXPECT_EQ(grid->RowGetFocus(), append);
    int after = 0;
    for (LattixDataRow* row = grid->DataRowGetFirst(); row; row = row->GetNext())
        ++after;
    EXPECT_EQ(after, stored);
    EXPECT_EQ(grid->table.size(), 100u);
    grid->refuseSave = false;
    grid->refuseKillRow = true; // a module that keeps the focus on its row
    Key(Qt::Key_Down);
    EXPECT_EQ(grid->RowGetFocus(), append);
    EXPECT_EQ(grid->table.size(), 100u);
    grid->refuseKillRow = false;
    Key(Qt::Key_Down);
    EXPECT_EQ(grid->RowGetFocus(), append + 1);
    EXPECT_EQ(grid->table.size(), 101u);
}

TEST_F(GridWidget, DraggingAColumnHeadMovesTheColumn)
{
    auto ids = [&] {
        QList<int> list;
        for (int c = 0; c < grid->ColCount(); ++c)
            list << grid->ColGet(c)->GetId();
        return list;
    };
    auto head = [&](int col) {
        return QPoint(
            grid->ColGetStart(col) + grid->ColGetSize(col) / 2, grid->RowGetHeadSize() / 2);
    };
    // Onto the third column: before it.
    QTest::mousePress(view(), Qt::LeftButton, {}, head(0));
    QTest::mouseMove(view(), head(2));
    QTest::mouseRelease(view(), Qt::LeftButton, {}, head(2));
    EXPECT_EQ(ids(), (QList<int> {2, 1, 3}));
    EXPECT_TRUE(grid->IsStateChange());
    // Past the last column: at the end.
    const QPoint beyond(grid->ColGetFinish(2) + 10, grid->RowGetHeadSize() / 2);
    QTest::mousePress(view(), Qt::LeftButton, {}, head(0));
    QTest::mouseMove(view(), beyond);
    QTest::mouseRelease(view(), Qt::LeftButton, {}, beyond);
    EXPECT_EQ(ids(), (QList<int> {1, 3, 2}));
    // Escape gives the move up.
    QTest::mousePress(view(), Qt::LeftButton, {}, head(2));
    QTest::mouseMove(view(), head(0));
    QTest::keyClick(grid.get(), Qt::Key_Escape);
    QTest::mouseRelease(view(), Qt::LeftButton, {}, head(0));
    EXPECT_EQ(ids(), (QList<int> {1, 3, 2}));
}

TEST_F(GridWidget, DraggedThumbShowsTheRowItPointsTo)
{
    grid->EventOnVScroll(LattixCore::SB_THUMBTRACK, 40);
    EXPECT_EQ(grid->GetThumbTooltip(), QStringLiteral("Record:  40 di 100"));
    ASSERT_TRUE(DTooltipIsVisible()) << "the foundation's tracking tooltip";
    EXPECT_EQ(grid->RowGetFirstVisible(), 40);
    grid->EventOnVScroll(LattixCore::SB_THUMBTRACK, grid->RowLast());
    EXPECT_EQ(grid->GetThumbTooltip(), QStringLiteral("Nuovo Record")) << "the append row";
    grid->EventOnVScroll(LattixCore::SB_ENDSCROLL, 0);
    EXPECT_EQ(grid->GetThumbTooltip(), QString());
    EXPECT_FALSE(DTooltipIsVisible());
    grid->EventOnHScroll(LattixCore::SB_THUMBTRACK, 1);
    EXPECT_EQ(grid->GetThumbTooltip(), QStringLiteral("Colonna 2"))
        << "position 0 is the first column";
    grid->EventOnHScroll(LattixCore::SB_THUMBPOSITION, 1);
    EXPECT_EQ(grid->GetThumbTooltip(), QString());
}
