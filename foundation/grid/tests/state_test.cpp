// The grid's saved layout: the text form, loading it into a new grid, the
// defaults of missing keys and the per-user autosave.

#include "LattixTestGrid.h"

#include <lattix/LattixPropExchange.h>

#include <kernix/DState.h>

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A grid with a fixed font height, so that the stored sizes are known.
struct StateGrid : TestGrid
{
    StateGrid()
        : TestGrid(3)
    {
        SetGridFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    }
};

QString Text(LattixCore& grid)
{
    DState state;
    grid.StateSave(state);
    return state.GetText();
}

} // namespace

TEST(GridState, TextFormHoldsTheLayout)
{
    StateGrid grid;
    grid.SetGridFontHeight(16); // the sizes below are relative to this height
    grid.RowSetSize(20);
    grid.RowSetHeadSize(24, 0);
    grid.ColSetHeadSize(32, 0);
    grid.ColSetSize(1, 120);
    grid.ColHide(2);
    grid.ColFromId(1)->SetTitle(QStringLiteral("Nome & \"cognome\""));
    const QString text = Text(grid);
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\" ?>\r\n<LattixState>")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<rows size=\"113\" attrib=\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("<heads rowsize=\"150\" colsize=\"200\"/>")));
    EXPECT_TRUE(text.contains(
        QStringLiteral("<column id=\"1\" index=\"0\" size=\"80\" "
                       "title=\"Nome &amp;amp; &amp;quot;cognome&amp;quot;\" hideview=\"1\"/>")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<column id=\"2\" index=\"1\" size=\"120\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("<column id=\"3\" index=\"2\" size=\"-80\"")));
    // The state keeps the text with its terminating zero.
    EXPECT_TRUE(text.endsWith(QStringLiteral("</LattixState>") + QChar(0)));
}

TEST(GridState, SavedStateRestoredIntoANewGrid)
{
    DState state;
    int rowSize = 0;
    {
        StateGrid grid;
        grid.resize(400, 300);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        grid.RowSetSize(grid.RowGetSize() + 6);
        rowSize = grid.RowGetSize();
        grid.ColSetSize(0, 140);
        grid.ColHide(1);
        grid.OnColMove(2, 0); // column 3 first
        grid.ColFromId(3)->SetTitle(QStringLiteral("Terza & \"più\""));
        grid.StateSave(state);
    }
    StateGrid restored;
    restored.resize(400, 300);
    restored.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&restored));
    ASSERT_EQ(restored.StateLoad(state), 1);
    EXPECT_NEAR(restored.RowGetSize(), rowSize, 1);
    EXPECT_EQ(restored.ColGet(0)->GetId(), 3);
    EXPECT_EQ(restored.ColGet(0)->GetTitle(), QStringLiteral("Terza & \"più\""));
    EXPECT_EQ(restored.ColGetSize(restored.ColFindId(1)), 140);
    EXPECT_LT(restored.ColGetSize(restored.ColFindId(2)), 0) << "still hidden";
    EXPECT_EQ(restored.ColGetHidden(), 1);
    EXPECT_EQ(Text(restored), state.GetText()) << "saving again gives the same text";
}

TEST(GridState, MissingKeysTakeTheirDefaults)
{
    struct Case
    {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"not XML", "<LattixState"},
        {"another root", "<other><rows size=\"300\"/></other>"},
        {"no sections", "<LattixState/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateGrid grid;
        grid.RowSetDefaultAttrib(LattixCore::rowNumbers);
        grid.RowSetAttrib(LattixCore::rowNumbers);
        grid.ColSetSize(0, 150);
        DState state;
        state.SetText(QString::fromUtf8(c.text));
        grid.StateLoad(state);
        EXPECT_FALSE(grid.RowHasAttrib(LattixCore::rowNumbers)) << "row numbers off by default";
        EXPECT_EQ(grid.ColGetSize(0), 150) << "a column the state does not name keeps its width";
        EXPECT_EQ(grid.ColGet(0)->GetId(), 1);
    }
}

TEST(GridState, ColumnsOfTheStateAreMatchedById)
{
    StateGrid grid;
    DState state;
    state.SetText(QStringLiteral("<LattixState><columns><column id=\"9\" index=\"0\" size=\"50\"/>"
                                 "<column id=\"2\" index=\"5\" size=\"61\" title=\"Due\"/>"
                                 "<column id=\"3\" index=\"0\"/></columns>"
                                 "<rows attrib=\"4294967295\"/></LattixState>"));
    ASSERT_EQ(grid.StateLoad(state), 1);
    EXPECT_EQ(grid.ColGet(0)->GetId(), 3) << "moved to the front";
    EXPECT_EQ(grid.ColGetSize(0), 0) << "no size: width 0";
    EXPECT_EQ(grid.ColGet(0)->GetTitle(), QString()) << "no title: empty";
    EXPECT_EQ(grid.ColGetSize(grid.ColFindId(2)), 61);
    EXPECT_EQ(grid.RowGetAttrib() & ~grid.RowGetDefaultAttrib(), 0u)
        << "a state never grants what the defaults lack";
}

TEST(GridState, AutosaveKeepsTheLayoutForTheNextGrid)
{
    {
        StateGrid grid;
        grid.AutosaveState(QStringLiteral("Prova"), 3);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        grid.ColSetSize(0, 133);
        ASSERT_TRUE(grid.IsStateChange());
    }
    StateGrid next;
    next.AutosaveState(QStringLiteral("Prova"), 3);
    next.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&next));
    EXPECT_EQ(next.ColGetSize(0), 133);
    StateGrid otherVersion;
    otherVersion.AutosaveState(QStringLiteral("Prova"), 4);
    otherVersion.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&otherVersion));
    EXPECT_NE(otherVersion.ColGetSize(0), 133);
}
