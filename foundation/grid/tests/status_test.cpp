// The status line: the count text, its layout and hit testing, the filter and
// sort areas and its painting at the foot of the grid.

#include "LattixTestGrid.h"

#include <lattix/LattixMouseTrack.h>
#include <lattix/LattixOrderState.h>

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {
struct StatusGrid
{
    TestGrid grid {2};
    StatusGrid(int rows, unsigned rowAttrib)
    {
        grid.SetAttrib(LattixCore::attribStatus);
        grid.RowSetType(QStringLiteral("Voce"));
        grid.resize(520, 240);
        grid.Fill(rows);
        grid.Load(rowAttrib);
        grid.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }
};
} // namespace

TEST(Status, CountLeavesOutTheAppendRow)
{
    StatusGrid withAppend(100, LattixCore::rowAppend | LattixCore::rowEdit);
    ASSERT_EQ(withAppend.grid.RowLast() - withAppend.grid.RowFirst() + 1, 101);
    withAppend.grid.MoveFocus(12, 1, 1, 1, 0);
    EXPECT_EQ(withAppend.grid.StatusNumberText(), QStringLiteral(" 12 di 100"));

    StatusGrid plain(101, 0);
    plain.grid.MoveFocus(12, 1, 1, 1, 0);
    EXPECT_EQ(plain.grid.StatusNumberText(), QStringLiteral(" 12 di 101"));
    EXPECT_EQ(plain.grid.RowPaintWindowThumb(40), QStringLiteral("Voce:  40 di 101"));
}

TEST(Status, LayoutAndHitTestFollowTheButtons)
{
    StatusGrid g(5, 0);
    LattixCore& core = g.grid;
    const int s = LattixCore::StatusHeight();
    const int b = LattixCore::StatusButtonSize();
    EXPECT_EQ(b, s - 4);
    EXPECT_EQ(core.StatusGetHeight(), s);
    const QRect status = core.StatusPosition();
    EXPECT_EQ(status.top() + s, g.grid.viewport()->height());
    const QRect first = core.StatusButtonGetPosition(LattixCore::statusFirst);
    const QRect prev = core.StatusButtonGetPosition(LattixCore::statusPrev);
    const QRect number = core.StatusNumberGetPosition();
    const QRect next = core.StatusButtonGetPosition(LattixCore::statusNext);
    EXPECT_EQ(prev.left(), first.left() + b + 2);
    EXPECT_EQ(number.left(), prev.right() + 1 + 2);
    EXPECT_EQ(next.left(), number.right() + 1 + 2);
    EXPECT_EQ(first.top(), status.top() + 3);

    const struct
    {
        QPoint point;
        int zone;
        unsigned command;
    } cases[] = {
        {first.center(), LattixCore::zoneStatusButton, LattixCore::statusFirst},
        {next.center(), LattixCore::zoneStatusButton, LattixCore::statusNext},
        {core.StatusButtonGetPosition(LattixCore::statusNew).center(), LattixCore::zoneStatusButton,
            LattixCore::statusNew},
        {QPoint(core.StatusFilterGetPosition().center().x(), first.center().y()),
            LattixCore::zoneStatusFilter, 0},
        {QPoint(first.center().x(), status.top() + 1), 0, 0},
    };
    for (const auto& c : cases) {
        LattixCore::HitTest_t hit;
        core.HitTest(c.point, hit);
        EXPECT_EQ(hit.zone, c.zone) << c.point.x() << "," << c.point.y();
        EXPECT_EQ(hit.command, c.command);
    }
    // No sortable column: no sort area, and nothing there to hit.
    EXPECT_EQ(core.StatusOrderWidth(), 0);
    LattixCore::HitTest_t hit;
    core.HitTest(QPoint(core.StatusFilterGetPosition().right() + 5, first.center().y()), hit);
    EXPECT_EQ(hit.zone, 0);
    core.StatusEnable(0);
    EXPECT_EQ(core.StatusGetHeight(), s);
}

TEST(Status, FilterChangesTextAndWidth)
{
    StatusGrid g(5, 0);
    EXPECT_EQ(g.grid.StatusFilterText(), QStringLiteral("Nessun filtro"));
    const int before = g.grid.StatusFilterWidth();
    // The text, the mark and its gap, and 6 pixels of margin.
    EXPECT_EQ(before,
        QFontMetrics(LattixCore::StatusFont()).horizontalAdvance(QStringLiteral("Nessun filtro"))
            + 14 + 2 + 6);
    g.grid.RowSetFilter(1, QStringLiteral("Codice = 3"));
    EXPECT_EQ(g.grid.StatusFilterText(), QStringLiteral("Filtrato"));
    EXPECT_NE(g.grid.StatusFilterWidth(), before);
    g.grid.RowSetFilter(0);
    EXPECT_EQ(g.grid.StatusFilterText(), QStringLiteral("Nessun filtro"));
    EXPECT_EQ(g.grid.StatusFilterWidth(), before);
    // A column that filters turns the flag on by itself, and off again.
    g.grid.ColGet(0)->ModifyState(LattixColumn::stateFiltered, 0);
    EXPECT_EQ(g.grid.RowGetFilter(), 1);
    EXPECT_EQ(g.grid.StatusFilterText(), QStringLiteral("Filtrato"));
    g.grid.ColGet(0)->ModifyState(0, LattixColumn::stateFiltered);
    EXPECT_EQ(g.grid.RowGetFilter(), 0);
    EXPECT_EQ(g.grid.StatusFilterWidth(), before);
}

TEST(Status, PaintedWithTheThemeAtTheFoot)
{
    StatusGrid g(5, 0);
    g.grid.RowSetFilter(1);
    const QImage image = g.grid.RenderImage();
    const LattixTheme* theme = g.grid.GetTheme();
    const QRect status = g.grid.StatusPosition();
    EXPECT_EQ(image.pixelColor(2, status.top()), QColor(theme->clrStatusBarShadow));
    const QRect number = g.grid.StatusNumberGetPosition();
    EXPECT_EQ(
        image.pixelColor(number.left(), number.top()), QColor(theme->clrStatusBarBorderNumber));
    // The separator after the new-row button.
    const int separator = g.grid.StatusButtonGetPosition(LattixCore::statusNew).right() + 3;
    EXPECT_EQ(image.pixelColor(separator, status.bottom() - 1), QColor(theme->clrStatusBarShadow));

    TestGrid hidden(2);
    hidden.ResetAttrib(LattixCore::attribStatus);
    hidden.resize(300, 200);
    hidden.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&hidden));
    EXPECT_EQ(hidden.StatusGetHeight(), 0);
}

TEST(Status, TooltipsOfTheButtonsAndAreas)
{
    StatusGrid g(5, 0);
    LattixCore& core = g.grid;
    const struct
    {
        unsigned id;
        const char* text;
    } buttons[] = {
        {LattixCore::statusFirst, "Prima riga"},
        {LattixCore::statusPrev, "Riga precedente"},
        {LattixCore::statusNext, "Riga successiva"},
        {LattixCore::statusLast, "Ultima riga"},
        {LattixCore::statusNew, "Nuova riga"},
    };
    QString text;
    QRect rect;
    for (const auto& b : buttons) {
        const QRect button = core.StatusButtonGetPosition(b.id);
        ASSERT_TRUE(core.EventOnToolTip(button.center(), text, rect)) << b.id;
        EXPECT_EQ(text, QString::fromUtf8(b.text));
        EXPECT_EQ(rect, button);
    }

    const int bandY = core.StatusButtonGetPosition(LattixCore::statusFirst).center().y();
    const QPoint filter(core.StatusFilterGetPosition().center().x(), bandY);
    ASSERT_TRUE(core.EventOnToolTip(filter, text, rect));
    EXPECT_EQ(text, QStringLiteral("Nessun filtro corrente"));
    core.RowSetFilter(1, QStringLiteral("Codice = 3"));
    ASSERT_TRUE(core.EventOnToolTip(filter, text, rect));
    EXPECT_EQ(text, QStringLiteral("Filtro attivato:\r\nCodice = 3"));

    // The sort area lists the keys, the direction in brackets where it has a name.
    LattixOrderState order;
    core.ColSetAllSortable(&order);
    core.StatusOrderCalcolate();
    ASSERT_GT(core.StatusOrderWidth(), 0);
    const auto orderTip = [&] {
        const QPoint at(core.StatusOrderGetPosition().center().x(), bandY);
        EXPECT_TRUE(core.EventOnToolTip(at, text, rect));
        return text;
    };
    EXPECT_EQ(orderTip(), QStringLiteral("Nessun ordinamento corrente"));
    core.OrderSetCanInsert(true);
    core.OrderReset();
    EXPECT_EQ(orderTip(), QStringLiteral("Ordinamento per inserimento"));
    order.RemoveAll();
    // Each new key goes first.
    core.OrderSetInsertDesc();
    core.ColSetOrderAsc(1);
    core.ColSetOrderDesc(2);
    EXPECT_EQ(orderTip(),
        QStringLiteral("Ordinamento per:\r\nColonna 2 [Discendente], Colonna 1, "
                       "Inserimento [Discendente]"));
}

namespace {
struct ThumbGrid : TestGrid
{
    ThumbGrid()
        : TestGrid(2)
    {
    }
    using LattixCore::ThumbTooltip;
};
} // namespace

TEST(Status, HorizontalBarSitsBesideTheStatusAreas)
{
    StatusGrid g(5, 0);
    LattixCore& core = g.grid;
    QWidget* window = g.grid.viewport();
    core.ColSetSize(0, 400);
    core.ColSetSize(1, 400);
    QScrollBar* bar = core.GetHScrollBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(core.GetScrollFlags() & 2, 2);
    // Five rows fit: no vertical bar, the horizontal one runs to the window's edge.
    EXPECT_EQ(core.GetScrollFlags() & 1, 0);
    EXPECT_FALSE(core.GetVScrollBar()->isVisible());
    // No sortable column: the bar starts right after the filter area.
    EXPECT_EQ(core.StatusOrderWidth(), 0);
    EXPECT_EQ(bar->geometry(),
        QRect(QPoint(core.StatusFilterGetPosition().right() + 2,
                  window->height() - LattixCore::ScrollHeight()),
            QPoint(window->width() - 1, window->height() - 1)));
    EXPECT_EQ(core.GetPosition().height(), window->height() - core.StatusGetHeight());

    // A filter changes the area's width and the bar moves with it.
    const int before = bar->x();
    core.RowSetFilter(1);
    EXPECT_NE(bar->x(), before);
    EXPECT_EQ(bar->x(), core.StatusFilterGetPosition().right() + 2);
    // With sortable columns the sort area comes first.
    LattixOrderState order;
    core.ColSetAllSortable(&order);
    core.Sort();
    ASSERT_GT(core.StatusOrderWidth(), 0);
    EXPECT_EQ(bar->x(), core.StatusOrderGetPosition().right() + 2);
    EXPECT_EQ(bar->x(), core.StatusAreasRight() + 1);

    // The bar's positions count the scrolling columns; the last never goes first.
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 0);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(core.ColGetFirstVisible(), 1);
}

TEST(Status, VerticalBarOnlyWhenTheRowsDoNotFit)
{
    ThumbGrid grid;
    grid.SetAttrib(LattixCore::attribStatus);
    grid.resize(300, 240);
    grid.Fill(3);
    grid.Load(0);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QScrollBar* bar = grid.GetVScrollBar();
    EXPECT_FALSE(bar->isVisible());
    // While the thumb's tooltip shows the bar stays, fitting or not.
    grid.ThumbTooltip(QStringLiteral("Voce:  1 di 3"), QPoint(0, 0));
    grid.RowSetScroll();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(grid.GetPosition().width(), grid.viewport()->width() - LattixCore::ScrollWidth());
    grid.ThumbTooltip(QString(), QPoint());
    grid.RowSetScroll();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(grid.GetPosition().width(), grid.viewport()->width());

    grid.Fill(100);
    grid.Load(0);
    ASSERT_TRUE(bar->isVisible());
    // A click on the bar scrolls and leaves the focus cell where it was.
    QApplication::setActiveWindow(&grid);
    grid.setFocus();
    ASSERT_TRUE(grid.MoveFocus(2, 0, 1, 1, 0));
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 30));
    EXPECT_GT(grid.RowGetFirstVisible(), 1);
    EXPECT_EQ(grid.RowGetFocus(), 2);
    EXPECT_FALSE(bar->hasFocus());
    const int page
        = (grid.GetPosition().height() - grid.RowGetHeadSize()) / (grid.RowGetSize() + 1);
    EXPECT_EQ(bar->minimum(), grid.RowFirst());
    EXPECT_EQ(bar->maximum(), grid.RowLast());
    EXPECT_EQ(bar->pageStep(), page);
    EXPECT_EQ(bar->geometry(),
        QRect(grid.viewport()->width() - LattixCore::ScrollWidth(), 0, LattixCore::ScrollWidth(),
            grid.viewport()->height() - grid.StatusGetHeight()));
}

TEST(Status, WithoutTheLineTheBarTakesTheWholeWidth)
{
    TestGrid grid(2);
    grid.ResetAttrib(LattixCore::attribStatus);
    grid.resize(300, 200);
    grid.Fill(3);
    grid.Load(0);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.ColSetSize(0, 400);
    EXPECT_EQ(grid.StatusGetHeight(), 0);
    EXPECT_EQ(grid.StatusAreasRight(), 0);
    QScrollBar* bar = grid.GetHScrollBar();
    ASSERT_TRUE(bar->isVisible());
    const int v = (grid.GetScrollFlags() & 1) ? LattixCore::ScrollWidth() : 0;
    EXPECT_EQ(bar->geometry(),
        QRect(0, grid.viewport()->height() - LattixCore::ScrollHeight(),
            grid.viewport()->width() - v, LattixCore::ScrollHeight()));
    EXPECT_EQ(grid.GetPosition().height(), grid.viewport()->height() - LattixCore::ScrollHeight());
    grid.ColSetSize(0, 60);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(grid.GetPosition().height(), grid.viewport()->height());
}

TEST(Status, ButtonsAndAreasActWhenLetGoOverThem)
{
    StatusGrid g(5, 0);
    Lattix& grid = g.grid;
    LattixCore& core = g.grid;
    QWidget* window = grid.viewport();
    ASSERT_TRUE(core.MoveFocus(3, 0, 1, 1, 0));
    const QPoint first = core.StatusButtonGetPosition(LattixCore::statusFirst).center();
    QTest::mousePress(window, Qt::LeftButton, {}, first);
    auto* track = dynamic_cast<LattixMouseStatusButton*>(core.GetMouseTrack());
    ASSERT_NE(track, nullptr);
    EXPECT_TRUE(track->IsHot());
    QTest::mouseRelease(window, Qt::LeftButton, {}, first);
    EXPECT_EQ(core.GetMouseTrack(), nullptr);
    EXPECT_EQ(core.RowGetFocus(), 1);
    const QPoint next = core.StatusButtonGetPosition(LattixCore::statusNext).center();
    QTest::mouseClick(window, Qt::LeftButton, {}, next);
    EXPECT_EQ(core.RowGetFocus(), 2);
    // Let go elsewhere: nothing.
    QTest::mousePress(window, Qt::LeftButton, {}, next);
    QTest::mouseMove(window, QPoint(next.x(), 5));
    EXPECT_FALSE(static_cast<LattixMouseStatusArea*>(core.GetMouseTrack())->IsHot());
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(next.x(), 5));
    EXPECT_EQ(core.RowGetFocus(), 2);

    // The filter area cancels the filter through the filter pane's command.
    QWidget pane;
    QAction reset(&pane);
    reset.setData(LattixCore::cmdFilterReset);
    pane.addAction(&reset);
    int resets = 0;
    QObject::connect(&reset, &QAction::triggered, [&] { ++resets; });
    core.RowFilterSetView(&pane);
    const int bandY = core.StatusButtonGetPosition(LattixCore::statusFirst).center().y();
    QTest::mouseClick(
        window, Qt::LeftButton, {}, QPoint(core.StatusFilterGetPosition().center().x(), bandY));
    EXPECT_EQ(resets, 0) << "no filter set: the area does nothing";
    core.RowSetFilter(1, QStringLiteral("Codice = 3"));
    QTest::mouseClick(
        window, Qt::LeftButton, {}, QPoint(core.StatusFilterGetPosition().center().x(), bandY));
    EXPECT_EQ(resets, 1);
    core.RowFilterSetView(nullptr);

    // The sort area goes back to the order without keys.
    LattixOrderState order;
    core.ColSetAllSortable(&order);
    core.OrderSetCanInsert(true);
    core.ColSetOrderDesc(1);
    core.Sort();
    ASSERT_TRUE(core.OrderIsSet());
    EXPECT_EQ(g.grid.Text(1, 0), QStringLiteral("r5c1"));
    QTest::mouseClick(
        window, Qt::LeftButton, {}, QPoint(core.StatusOrderGetPosition().center().x(), bandY));
    EXPECT_FALSE(core.OrderIsSet());
    EXPECT_EQ(g.grid.Text(1, 0), QStringLiteral("r1c1"));
}

TEST(Status, TheCellButtonActsWhenLetGoOverIt)
{
    struct ButtonGrid : TestGrid
    {
        int presses = 0;
        ButtonGrid()
            : TestGrid(2)
        {
        }
        int ButtonGetType() override { return buttonPush; }
        long OnEditEvent(unsigned code, unsigned a, long b) override
        {
            if (code == 2)
                ++presses;
            return TestGrid::OnEditEvent(code, a, b);
        }
    } grid;
    grid.resize(400, 200);
    grid.Fill(3);
    grid.Load(0);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    ASSERT_TRUE(grid.MoveFocus(2, 0, 1, 1, 0));
    const QRect button = grid.ButtonGetPosition(grid.CellGetPosition(2, 0, 1, 0));
    QWidget* window = grid.viewport();
    QTest::mousePress(window, Qt::LeftButton, {}, button.center());
    EXPECT_EQ(grid.ButtonGetState(), 3);
    EXPECT_EQ(grid.presses, 0) << "nothing before the release";
    QTest::mouseMove(window, QPoint(5, 5));
    EXPECT_EQ(grid.ButtonGetState(), 2);
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(grid.ButtonGetState(), 0);
    EXPECT_EQ(grid.presses, 0);
    QTest::mouseClick(window, Qt::LeftButton, {}, button.center());
    EXPECT_EQ(grid.presses, 1);
    EXPECT_EQ(grid.ButtonGetState(), 0);
}
