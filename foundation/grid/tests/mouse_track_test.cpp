// Mouse gestures that last beyond the press: the column and head menus that
// open on the release, and a click into an open editor.

#include "LattixTestGrid.h"

#include <lattix/LattixMouseTrack.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Counts the menus that open and closes each at once, so that no test waits
// on a menu's own loop. It stops looking after about a second.
struct MenuWatch
{
    int shown = 0;
    bool done = false;
};

void CloseMenus(std::shared_ptr<MenuWatch> watch, int tries = 100)
{
    QTimer::singleShot(10, [watch, tries] {
        if (watch->done)
            return;
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            ++watch->shown;
            menu->close();
            return;
        }
        if (tries > 0)
            CloseMenus(watch, tries - 1);
    });
}

class ClickGrid : public TestGrid
{
public:
    int doubleClicks = 0;
    int answer = 1;
    int OnCellLDblClick(int row, int col) override
    {
        ++doubleClicks;
        return answer ? answer : TestGrid::OnCellLDblClick(row, col);
    }
};

class MouseTrack : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid = std::make_unique<ClickGrid>();
        grid->RowSetSize(17);
        grid->resize(420, 300);
        grid->Fill(10);
        grid->Load();
        grid->show();
        QApplication::setActiveWindow(grid.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
        // Activation is delivered later; on a loaded machine it may come after the
        // first gesture, which then finds the grid without the window's focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(grid.get()));
    }
    void TearDown() override { grid.reset(); }

    QWidget* view() { return grid->viewport(); }
    QPoint ColHead(int col) { return {grid->ColGetStart(col) + 20, grid->RowGetHeadSize() / 2}; }
    QPlainTextEdit* Editor() { return dynamic_cast<QPlainTextEdit*>(grid->GetCurrentEdit()); }

    std::unique_ptr<ClickGrid> grid;
};

} // namespace

TEST_F(MouseTrack, ColumnAndHeadMenusOpenOnTheRelease)
{
    struct Case
    {
        const char* name;
        QPoint press;
        QPoint release;
        int menus;
    };
    const QPoint head(5, 5);
    const Case cases[] = {
        {"column, released on it", ColHead(1), ColHead(1) + QPoint(5, 2), 1},
        {"column, released on another", ColHead(1), ColHead(2), 0},
        {"column, released on a cell", ColHead(1), grid->CellGetPosition(3, 1, 0, 0).center(), 0},
        {"head, released on it", head, head, 1},
        {"head, released anywhere", head, ColHead(2), 1},
    };
    for (const Case& c : cases) {
        QTest::mousePress(view(), Qt::RightButton, {}, c.press);
        EXPECT_NE(grid->GetMouseTrack(), nullptr) << c.name;
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << c.name << ": no menu on the press";
        auto watch = std::make_shared<MenuWatch>();
        CloseMenus(watch);
        QTest::mouseRelease(view(), Qt::RightButton, {}, c.release);
        EXPECT_EQ(grid->GetMouseTrack(), nullptr) << c.name;
        // A menu that is not there cannot be counted late: give the watch its time.
        if (!c.menus)
            QTest::qWait(30);
        watch->done = true;
        EXPECT_EQ(watch->shown, c.menus) << c.name;
        EXPECT_TRUE(grid->HasWindowFocus()) << c.name;
    }
}

TEST_F(MouseTrack, EscapeAndCtrlBreakEndAGestureGoingDownOrUp)
{
    struct Case
    {
        const char* name;
        int key;
        Qt::KeyboardModifiers mods;
        bool release;
    };
    const Case cases[] = {
        {"Escape down", Qt::Key_Escape, {}, false},
        {"Escape up", Qt::Key_Escape, {}, true},
        {"Ctrl+Break", Qt::Key_Pause, Qt::ControlModifier, false},
        {"Cancel up", Qt::Key_Cancel, {}, true},
    };
    for (const Case& c : cases) {
        QTest::mousePress(view(), Qt::RightButton, {}, ColHead(1));
        ASSERT_NE(grid->GetMouseTrack(), nullptr) << c.name;
        QKeyEvent key(c.release ? QEvent::KeyRelease : QEvent::KeyPress, c.key, c.mods);
        QApplication::sendEvent(grid.get(), &key);
        EXPECT_EQ(grid->GetMouseTrack(), nullptr) << c.name;
        QTest::mouseRelease(view(), Qt::RightButton, {}, QPoint(5, grid->RowGetStart(3) + 8));
    }
}

TEST_F(MouseTrack, EscapeDropsAPressedMenu)
{
    QTest::mousePress(view(), Qt::RightButton, {}, ColHead(1));
    ASSERT_NE(dynamic_cast<LattixMenuCol*>(grid->GetMouseTrack()), nullptr);
    QTest::keyClick(grid.get(), Qt::Key_Escape);
    EXPECT_EQ(grid->GetMouseTrack(), nullptr);
    auto watch = std::make_shared<MenuWatch>();
    CloseMenus(watch, 3);
    QTest::mouseRelease(view(), Qt::RightButton, {}, ColHead(1));
    QTest::qWait(50);
    watch->done = true;
    EXPECT_EQ(watch->shown, 0);
}

TEST_F(MouseTrack, APressThatOpensTheEditorGoesOnIntoIt)
{
    const QRect cell = grid->CellGetPosition(3, 1, 0, 0);
    const QPoint left(cell.left() + 2, cell.center().y());
    QTest::mousePress(view(), Qt::LeftButton, {}, left);
    ASSERT_NE(Editor(), nullptr);
    auto* track = dynamic_cast<LattixEditCell*>(grid->GetMouseTrack());
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->GetFlags(),
        unsigned(
            LattixEditCell::flagCaptured | LattixEditCell::flagDown | LattixEditCell::flagTimer));
    EXPECT_EQ(Editor()->textCursor().position(), 0) << "the caret went where the user clicked";
    EXPECT_FALSE(Editor()->textCursor().hasSelection());
    // The release waits for the double-click time.
    QTest::mouseRelease(view(), Qt::LeftButton, {}, left);
    ASSERT_EQ(grid->GetMouseTrack(), track);
    EXPECT_EQ(
        track->GetFlags(), unsigned(LattixEditCell::flagCaptured | LattixEditCell::flagTimer));
    EXPECT_TRUE(track->OnTimer(LattixEditCell::timerClick));
    EXPECT_EQ(grid->GetMouseTrack(), nullptr);
    EXPECT_EQ(grid->doubleClicks, 0);
    EXPECT_EQ(Editor()->toPlainText(), QStringLiteral("r3c2"));
}

TEST_F(MouseTrack, ASecondClickIntoTheEditorIsOneDoubleClick)
{
    const QPoint point = grid->CellGetPosition(4, 0, 0, 0).center();
    for (const int answer : {1, 0}) {
        grid->answer = answer;
        grid->doubleClicks = 0;
        grid->MoveFocus(LattixCore::NoIndex, LattixCore::NoIndex, 1, 1, 0);
        QTest::mousePress(view(), Qt::LeftButton, {}, point);
        QTest::mouseRelease(view(), Qt::LeftButton, {}, point);
        ASSERT_NE(dynamic_cast<LattixEditCell*>(grid->GetMouseTrack()), nullptr) << answer;
        QTest::mousePress(view(), Qt::LeftButton, {}, point);
        ASSERT_NE(grid->GetMouseTrack(), nullptr) << "a press on the focus cell keeps the track";
        QTest::mouseDClick(view(), Qt::LeftButton, {}, point);
        EXPECT_EQ(grid->doubleClicks, 1) << answer;
        EXPECT_EQ(grid->GetMouseTrack(), nullptr) << answer;
        ASSERT_NE(Editor(), nullptr) << answer;
        if (!answer) {
            EXPECT_TRUE(Editor()->textCursor().hasSelection())
                << "the editor took the double click";
        }
    }
}

TEST_F(MouseTrack, APressElsewhereEndsTheEditorsClick)
{
    const QPoint first = grid->CellGetPosition(2, 0, 0, 0).center();
    QTest::mousePress(view(), Qt::LeftButton, {}, first);
    QTest::mouseRelease(view(), Qt::LeftButton, {}, first);
    ASSERT_NE(dynamic_cast<LattixEditCell*>(grid->GetMouseTrack()), nullptr);
    const QPoint other = grid->CellGetPosition(5, 1, 0, 0).center();
    QTest::mouseClick(view(), Qt::LeftButton, {}, other);
    EXPECT_EQ(grid->RowGetFocus(), 5);
    EXPECT_EQ(grid->ColGetFocus(), 1);
    EXPECT_EQ(grid->doubleClicks, 0);
}

TEST_F(MouseTrack, RowHeadsSelectFromTheAnchor)
{
    auto head = [this](int row) { return QPoint(5, grid->RowGetStart(row) + 8); };
    auto selected = [this] {
        QList<int> rows;
        for (int r = grid->RowFirst(); r <= grid->RowLast(); ++r)
            if (grid->RowIsSelected(r))
                rows << r;
        return rows;
    };
    grid->RowSetAttrib(LattixCore::rowSelect);
    grid->RowResetAttrib(LattixCore::rowDragDrop);

    // Shift with nothing selected: the row alone, and it becomes the anchor.
    QTest::mouseClick(view(), Qt::LeftButton, Qt::ShiftModifier, head(4));
    EXPECT_EQ(selected(), (QList<int> {4}));
    QTest::mouseClick(view(), Qt::LeftButton, Qt::ShiftModifier, head(6));
    EXPECT_EQ(selected(), (QList<int> {4, 5, 6}));
    QTest::mouseClick(view(), Qt::LeftButton, Qt::ControlModifier, head(9));
    EXPECT_EQ(selected(), (QList<int> {4, 5, 6, 9}));

    // Shift with rows selected but no anchor: the row turns, the others stay.
    grid->Load();
    grid->RowSetAttrib(LattixCore::rowSelect);
    grid->RowSelect(LattixCore::selectRange, 2, 3, 1);
    QTest::mouseClick(view(), Qt::LeftButton, Qt::ShiftModifier, head(7));
    EXPECT_EQ(selected(), (QList<int> {2, 3, 7}));

    // Dragging across the anchor: the span follows the pointer (rows that may
    // not be dragged).
    QTest::mousePress(view(), Qt::LeftButton, {}, head(5));
    auto* track = dynamic_cast<LattixSelectRow*>(grid->GetMouseTrack());
    ASSERT_NE(track, nullptr);
    QTest::mouseMove(view(), head(8));
    ASSERT_EQ(grid->GetMouseTrack(), track);
    EXPECT_EQ(selected(), (QList<int> {5, 6, 7, 8}));
    QTest::mouseMove(view(), head(3));
    EXPECT_EQ(selected(), (QList<int> {3, 4, 5})) << "a jump across the anchor";
    // Held above the rows: they scroll back one at a time, each taken.
    grid->RowSetFirstVisible(3, 1);
    QTest::mouseMove(view(), QPoint(5, 2));
    EXPECT_TRUE(track->OnTimer(LattixSelectRow::timerScroll));
    EXPECT_EQ(grid->RowGetFirstVisible(), 2);
    EXPECT_EQ(selected(), (QList<int> {2, 3, 4, 5}));
    EXPECT_FALSE(track->OnTimer(LattixEditCell::timerClick)) << "not its timer";
    QTest::mouseRelease(view(), Qt::LeftButton, {}, QPoint(5, 2));
    EXPECT_EQ(grid->GetMouseTrack(), nullptr);
}

namespace {

// A grid whose first column answers the cell menu request, with the record
// the request carries.
class CellMenuGrid : public ClickGrid
{
public:
    std::vector<QString> asked;
    void DataExchange(LattixData& data) override
    {
        if (data.GetType() == LattixData::typeCellMenu) {
            const QString* value = data.GetRecord()
                ? columns[size_t(data.GetColumn())]->Value(data.GetRecord())
                : nullptr;
            asked.push_back(value ? *value : QStringLiteral("(nessun record)"));
            return;
        }
        ClickGrid::DataExchange(data);
    }
};

} // namespace

TEST(MouseTrackCell, TheCellMenuIsAskedOnTheReleaseOverTheSameCell)
{
    CellMenuGrid grid;
    grid.resize(420, 300);
    grid.Fill(6);
    grid.Load();
    grid.show();
    QApplication::setActiveWindow(&grid);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // An editor that waits for an explicit start keeps the cells closed.
    const std::vector<LattixCore::Accel> saved = LattixCore::GetAccelerator();
    std::vector<LattixCore::Accel> table = saved;
    table.push_back({0x03, 0x25, LattixCore::cmdPrevCell});
    LattixCore::SetAccelerator(table);
    const QPoint cell = grid.CellGetPosition(3, 1, 0, 0).center();
    QTest::mousePress(grid.viewport(), Qt::RightButton, {}, cell);
    ASSERT_EQ(grid.GetCurrentEdit(), nullptr);
    ASSERT_NE(dynamic_cast<LattixMenuCell*>(grid.GetMouseTrack()), nullptr);
    QTest::mouseRelease(grid.viewport(), Qt::RightButton, {}, cell);
    EXPECT_EQ(grid.asked, std::vector<QString> {QStringLiteral("r3c2")});
    QTest::mousePress(grid.viewport(), Qt::RightButton, {}, cell);
    QTest::mouseRelease(
        grid.viewport(), Qt::RightButton, {}, grid.CellGetPosition(4, 1, 0, 0).center());
    EXPECT_EQ(grid.asked.size(), 1u) << "released over another cell";
    EXPECT_EQ(grid.GetMouseTrack(), nullptr);
    LattixCore::KeyInit();
}

TEST_F(MouseTrack, ARightClickThatOpensTheEditorShowsTheEditorsMenu)
{
    const QPoint cell = grid->CellGetPosition(3, 1, 0, 0).center();
    QTest::mousePress(view(), Qt::RightButton, {}, cell);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(grid->GetMouseTrack(), nullptr);
    auto watch = std::make_shared<MenuWatch>();
    CloseMenus(watch);
    QTest::mouseRelease(view(), Qt::RightButton, {}, cell);
    QTest::qWait(30);
    watch->done = true;
    EXPECT_EQ(watch->shown, 1);
    EXPECT_NE(Editor(), nullptr) << "the editor stays open";
}

TEST_F(MouseTrack, ABorderMovesOnlyALineUntilTheRelease)
{
    const int width = grid->ColGetSize(0);
    const int border = grid->ColGetFinish(0);
    auto move = [this](QPoint to) {
        QMouseEvent event(QEvent::MouseMove, QPointF(to), view()->mapToGlobal(QPointF(to)),
            Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view(), &event);
    };
    for (const bool escape : {true, false}) {
        QTest::mousePress(view(), Qt::LeftButton, {}, QPoint(border, 10));
        auto* track = dynamic_cast<LattixResizeCol*>(grid->GetMouseTrack());
        ASSERT_NE(track, nullptr);
        EXPECT_EQ(track->GetLine(), LattixResize::NoLine) << "no line before the first move";
        move(QPoint(border + 25, 10));
        EXPECT_EQ(track->GetLine(), border + 25);
        EXPECT_EQ(grid->ColGetSize(0), width) << "the size waits for the release";
        // Far to the left: the column keeps 3 pixels.
        move(QPoint(0, 10));
        EXPECT_EQ(track->GetLine(), grid->ColGetStart(0) + 3);
        if (escape) {
            QTest::keyClick(grid.get(), Qt::Key_Escape);
            EXPECT_EQ(grid->GetMouseTrack(), nullptr);
            QTest::mouseRelease(view(), Qt::LeftButton, {}, QPoint(0, 10));
            EXPECT_EQ(grid->ColGetSize(0), width) << "Escape keeps the size";
        } else {
            QTest::mouseRelease(view(), Qt::LeftButton, {}, QPoint(0, 10));
            EXPECT_EQ(grid->ColGetSize(0), 3);
        }
    }
}

TEST_F(MouseTrack, ACellClickWaitsTheDoubleClickTimeWithoutAnEditor)
{
    grid->Load(0);
    const QPoint point = grid->CellGetPosition(3, 0, 0, 0).center();
    const QPoint other = grid->CellGetPosition(6, 1, 0, 0).center();
    auto dragTrack = [this] { return dynamic_cast<LattixDragCell*>(grid->GetMouseTrack()); };

    // A single click ends once the double-click time is over.
    QTest::mouseClick(view(), Qt::LeftButton, {}, point);
    ASSERT_NE(dragTrack(), nullptr);
    EXPECT_TRUE(dragTrack()->IsReleased());
    EXPECT_TRUE(dragTrack()->IsTimerRunning());
    EXPECT_FALSE(dragTrack()->OnTimer(1)) << "not its timer";
    EXPECT_TRUE(dragTrack()->OnTimer(LattixDragCell::timerClick));
    EXPECT_EQ(grid->GetMouseTrack(), nullptr);
    EXPECT_FALSE(grid->IsEdit());

    // Held down past that time, it ends with the release.
    QTest::mousePress(view(), Qt::LeftButton, {}, point);
    ASSERT_NE(dragTrack(), nullptr);
    EXPECT_TRUE(dragTrack()->OnTimer(LattixDragCell::timerClick));
    ASSERT_NE(dragTrack(), nullptr);
    QTest::mouseRelease(view(), Qt::LeftButton, {}, point);
    EXPECT_EQ(grid->GetMouseTrack(), nullptr);

    // A second click on the cell is one double click.
    QTest::mouseClick(view(), Qt::LeftButton, {}, point);
    QTest::mousePress(view(), Qt::LeftButton, {}, point);
    ASSERT_NE(dragTrack(), nullptr) << "a press on the focus cell keeps the track";
    QTest::mouseDClick(view(), Qt::LeftButton, {}, point);
    EXPECT_EQ(grid->doubleClicks, 1);
    EXPECT_EQ(grid->GetMouseTrack(), nullptr);
    QTest::mouseRelease(view(), Qt::LeftButton, {}, point);

    // A click elsewhere ends the wait and is a click of its own.
    QTest::mouseClick(view(), Qt::LeftButton, {}, point);
    auto* first = dragTrack();
    ASSERT_NE(first, nullptr);
    QTest::mouseClick(view(), Qt::LeftButton, {}, other);
    EXPECT_EQ(grid->RowGetFocus(), 6);
    EXPECT_EQ(grid->ColGetFocus(), 1);
    ASSERT_NE(dragTrack(), nullptr);
    // A double click that lands on another cell calls no hook.
    QTest::mouseDClick(view(), Qt::LeftButton, {}, point);
    EXPECT_EQ(grid->doubleClicks, 1);
    EXPECT_EQ(grid->GetMouseTrack(), nullptr);
}
