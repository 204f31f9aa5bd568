#include "LattixTestGrid.h"

#include <QElapsedTimer>

#include <kernix/DProgress.h>

#include <gtest/gtest.h>

namespace {

// A grid with rows 17 high under a 24-pixel head strip, 200 pixels tall.
struct RowGrid
{
    Lattix grid;
    explicit RowGrid(int height = 200)
    {
        grid.RowSetSize(17);
        grid.RowSetHeadSize(24, 1);
        grid.ColAdd(1, QStringLiteral("A"), 50, 0);
        // The row metrics over the whole height, without the status line.
        grid.ResetAttrib(LattixCore::attribStatus);
        grid.EventOnSize(300, height);
    }
};

} // namespace

TEST(Rows, RowsThatFitAndRowsBottom)
{
    RowGrid g;
    EXPECT_EQ(g.grid.RowsThatFit(), 10);
    g.grid.RowResetAttrib(LattixCore::rowAppend);
    g.grid.RowSetRange(1, 4);
    EXPECT_EQ(g.grid.RowGetVisible(), 4);
    EXPECT_EQ(g.grid.RowGetBottom(), 24 + 4 * 18);
    g.grid.RowSetRange(1, 40);
    EXPECT_EQ(g.grid.RowGetVisible(), 10);
    EXPECT_EQ(g.grid.RowGetBottom(), 200);
}

TEST(Rows, FindByHeight)
{
    RowGrid g;
    g.grid.RowSetRange(1, 40);
    EXPECT_EQ(g.grid.RowFind(24), LattixCore::NoIndex);
    EXPECT_EQ(g.grid.RowFind(25), 1);
    EXPECT_EQ(g.grid.RowFind(24 + 18), 2);
    EXPECT_EQ(g.grid.RowGetStart(3), 24 + 2 * 18);
    EXPECT_EQ(g.grid.RowGetFinish(3), 24 + 2 * 18 + 17);
}

TEST(Rows, AppendRowAndSelectionAcrossRanges)
{
    RowGrid g;
    g.grid.RowSetRange(1, 10);
    g.grid.RowSelect(LattixCore::selectRows, 8, 8, 0);
    EXPECT_EQ(g.grid.RowGetSelectedCount(), 1);
    g.grid.RowSetRange(1, 5);
    EXPECT_EQ(g.grid.RowLast(), 6);
    EXPECT_TRUE(g.grid.RowGetState(6, LattixCore::stateAppend));
    EXPECT_EQ(g.grid.RowGetSelectedCount(), 0);
}

TEST(Rows, MakingRowsEntirelyVisible)
{
    RowGrid g;
    g.grid.RowResetAttrib(LattixCore::rowAppend);
    g.grid.RowSetRange(1, 100);
    g.grid.RowSetAllVisible(30);
    EXPECT_TRUE(g.grid.RowIsAllVisible(30));
    EXPECT_FALSE(g.grid.RowIsAllVisible(31));
    g.grid.RowSetAllVisible(5);
    EXPECT_EQ(g.grid.RowGetFirstVisible(), 5);
}

TEST(Rows, RunsOfStates)
{
    RowGrid g;
    g.grid.RowResetAttrib(LattixCore::rowAppend);
    g.grid.RowSetRange(1, 5);
    g.grid.RowSetState(2, LattixCore::stateSelected);
    g.grid.RowSetState(3, LattixCore::stateSelected);
    g.grid.RowSetState(5, LattixCore::stateSelected);
    int first = 0;
    int last = 0;
    g.grid.RowStateRangeInit(first, last);
    ASSERT_TRUE(g.grid.RowStateRange(LattixCore::stateSelected, first, last));
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 3);
    ASSERT_TRUE(g.grid.RowStateRange(LattixCore::stateSelected, first, last));
    EXPECT_EQ(first, 5);
    EXPECT_EQ(last, 5);
    EXPECT_FALSE(g.grid.RowStateRange(LattixCore::stateSelected, first, last));
}

TEST(Rows, ReadOnlyRemovesAndRestoresTheAppendRow)
{
    RowGrid g;
    g.grid.RowSetRange(1, 5);
    EXPECT_EQ(g.grid.RowLast(), 6);
    g.grid.SetReadOnly(true);
    EXPECT_EQ(g.grid.RowLast(), 5);
    g.grid.SetReadOnly(false);
    EXPECT_EQ(g.grid.RowLast(), 6);
    g.grid.SetReadOnly(false);
    EXPECT_EQ(g.grid.RowLast(), 6);
    EXPECT_TRUE(g.grid.RowGetState(6, LattixCore::stateAppend));
}

TEST(Rows, ColoursByParityAndFocus)
{
    RowGrid g;
    g.grid.RowSetRange(0, 5);
    const LattixTheme* theme = g.grid.GetTheme();
    EXPECT_EQ(g.grid.CellGetBkColor(0, 0), theme->clrCelleRowOdd.rgb());
    EXPECT_EQ(g.grid.CellGetBkColor(1, 0), theme->clrCellRowEven.rgb());
    g.grid.MoveFocus(1, 0, 1, 1, 0);
    EXPECT_EQ(g.grid.CellGetBkColor(1, 0), theme->clrCellRowFocused.rgb());
    g.grid.SetReadOnly(true);
    EXPECT_EQ(g.grid.CellGetTextColor(1, 0), g.grid.CellGetTextDisabledColor(1));
}

TEST(Rows, CellStepping)
{
    Lattix grid;
    grid.ColAdd(1, QString(), 50, 0);
    grid.ColAdd(2, QString(), -50, 0);
    grid.ColAdd(3, QString(), 50, 0);
    grid.RowResetAttrib(LattixCore::rowAppend);
    grid.EventOnSize(400, 200);
    grid.RowSetRange(1, 3);
    int row = 1;
    int col = 0;
    grid.CellNext(row, col, 1);
    EXPECT_EQ(col, 2); // hidden column skipped
    grid.CellNext(row, col, 1);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(col, 0);
    row = 3;
    col = 2;
    grid.CellNext(row, col, 1);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(col, 2);
    grid.CellPrevious(row, col, 10);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 0);
}

namespace {

// A grid that notes what its removal progress showed before it went.
struct ProgressGrid : TestGrid
{
    int range = -1;
    int position = -1;
    QString status;
    bool cancelAfterFirst = false;
    int statusChanges = 0;

    void OnRowRemoveProgressStepIt(int count) override
    {
        TestGrid::OnRowRemoveProgressStepIt(count);
        if (GetRowRemoveProgress()->GetStatus() != status)
            ++statusChanges;
        status = GetRowRemoveProgress()->GetStatus();
    }
    void OnRowRemoveProgressDestroy() override
    {
        range = GetRowRemoveProgress()->GetRangeUpper();
        position = GetRowRemoveProgress()->GetPos();
        TestGrid::OnRowRemoveProgressDestroy();
    }
};

} // namespace

TEST(RowRemoval, SelectedRunsGoWithTheirProgress)
{
    ProgressGrid grid;
    grid.Fill(8);
    grid.Load();
    grid.RowSelect(LattixCore::selectRows, 2, 3, 0);
    grid.RowSelect(LattixCore::selectToggle, 6, 6, 0);
    grid.RowRemoveSelected();
    QStringList left;
    for (int r = 1; r <= 5; ++r)
        left << grid.Text(r, 0);
    EXPECT_EQ(left, (QStringList {"r1c1", "r4c1", "r5c1", "r7c1", "r8c1"}));
    EXPECT_EQ(grid.RowLast(), 6) << "five rows and the append row";
    // The range starts as 0..1 (a progress never has an empty range) and grows by
    // the three rows; the status counts against the rows.
    EXPECT_EQ(grid.range, 4);
    EXPECT_EQ(grid.position, 3);
    EXPECT_EQ(grid.status, QStringLiteral("Rimozione dell'elemento 3 di 3"));
    EXPECT_EQ(grid.GetRowRemoveProgress(), nullptr);
}

// The progress text is written at most every few milliseconds (and for the
// last row), not once per row removed.
TEST(RowRemoval, TheProgressTextFollowsTheClockNotEachRow)
{
    ProgressGrid grid;
    grid.Fill(500);
    grid.Load();
    grid.RowSelect(LattixCore::selectRows, 1, 500, 0);
    QElapsedTimer clock;
    clock.start();
    grid.RowRemoveSelected();
    const qint64 elapsed = clock.elapsed();
    EXPECT_EQ(grid.RowLast(), 1) << "the append row only";
    EXPECT_EQ(grid.status, QStringLiteral("Rimozione dell'elemento 500 di 500"));
    EXPECT_LE(grid.statusChanges, 2 + elapsed / 10) << elapsed << " ms";
}
