// Row filters over the filter items of the columns, and the row data link hooks.

#include "LattixTestGrid.h"

#include <kernix/DDockingPaneManagerLayout.h>
#include <kernix/DStringBuffer.h>

#include <QAction>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// An item that keeps the rows whose cell of its column starts with its text.
class PrefixItem : public DFilterItemBase
{
public:
    QString prefix;
    QString title;
    int resets = 0;
    int IsApplied() override { return prefix.isEmpty() ? 0 : 1; }
    void GetTooltip(DStringBuffer& text) override
    {
        text += title + QStringLiteral(": ") + prefix + QStringLiteral("\n");
    }
    void OnFilterReset() override
    {
        prefix.clear();
        ++resets;
    }
};

class FilterGrid : public TestGrid
{
public:
    PrefixItem first;
    PrefixItem second;
    FilterGrid()
        : TestGrid(2)
    {
        first.title = QStringLiteral("Colonna 1");
        second.title = QStringLiteral("Colonna 2");
        table = {{"aa", "x1"}, {"ab", "y2"}, {"ba", "x3"}};
        LattixDataRow* after = nullptr;
        for (size_t r = 0; r < table.size(); ++r) {
            after = DataRowAdd(after, nullptr);
            after->SetId(static_cast<long>(r));
        }
        Load(rowEdit);
    }
    int OnDataRowLoadFilter(LattixDataRow* row) override
    {
        const QStringList& cells = table[row->GetId()];
        return cells[0].startsWith(first.prefix) && cells[1].startsWith(second.prefix);
    }
    int Rows() const { return RowLast() - RowFirst() + 1; }
};

} // namespace

TEST(RowFilter, WithoutItemsTheFlagStaysAndTheRowsAreLoadedAgain)
{
    FilterGrid grid;
    grid.RowSetFilter(1, QStringLiteral("prima"));
    EXPECT_EQ(grid.RowFilterUpdate(), 1);
    EXPECT_EQ(grid.RowGetFilter(), 1);
    EXPECT_EQ(grid.RowGetFilterTooltip(), QStringLiteral("prima"));
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.RowIsFiltered(), 0);
}

TEST(RowFilter, AppliedItemsMarkTheirHeadsAndJoinTheirTooltipsInColumnOrder)
{
    FilterGrid grid;
    grid.ColGet(0)->SetFilterItem(&grid.first);
    grid.ColGet(1)->SetFilterItem(&grid.second);
    grid.second.prefix = QStringLiteral("x");
    grid.first.prefix = QStringLiteral("a");
    EXPECT_EQ(grid.RowFilterUpdate(), 1);
    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_EQ(grid.Text(grid.RowFirst(), 0), QStringLiteral("aa"));
    EXPECT_EQ(grid.RowGetFilter(), 1);
    EXPECT_EQ(grid.RowGetFilterTooltip(), QStringLiteral("Colonna 1: a\nColonna 2: x\n"));
    EXPECT_NE(grid.ColGet(0)->GetState() & LattixColumn::stateFiltered, 0u);
    EXPECT_NE(grid.ColGet(1)->GetState() & LattixColumn::stateFiltered, 0u);

    // An item no longer applied loses its mark at the next update.
    grid.first.prefix.clear();
    EXPECT_EQ(grid.RowFilterUpdate(), 1);
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.ColGet(0)->GetState() & LattixColumn::stateFiltered, 0u);
    EXPECT_EQ(grid.RowGetFilterTooltip(), QStringLiteral("Colonna 2: x\n"));
}

TEST(RowFilter, ResetClearsEveryItemAndAsksThePane)
{
    FilterGrid grid;
    grid.ColGet(0)->SetFilterItem(&grid.first);
    grid.first.prefix = QStringLiteral("b");
    grid.RowFilterUpdate();
    EXPECT_EQ(grid.RowCanFilterReset(), 0) << "no pane bound";
    EXPECT_EQ(grid.RowCanFilterUpdate(), 0);
    EXPECT_EQ(grid.RowFilterReset(), 0);
    EXPECT_EQ(grid.first.resets, 1);

    QWidget pane;
    int paneResets = 0;
    auto* reset = new QAction(QStringLiteral("Annulla filtro"), &pane);
    reset->setData(49133u);
    QObject::connect(reset, &QAction::triggered, [&paneResets] { ++paneResets; });
    grid.RowFilterSetView(&pane);
    grid.first.prefix = QStringLiteral("b");
    grid.RowFilterUpdate();
    EXPECT_EQ(grid.RowCanFilterUpdate(), 1);
    EXPECT_EQ(grid.RowCanFilterReset(), 1);
    EXPECT_EQ(grid.RowFilterReset(), 1);
    EXPECT_EQ(paneResets, 1);
    EXPECT_EQ(grid.first.resets, 2);
    EXPECT_EQ(grid.RowIsFiltered(), 0);
}

TEST(RowDataLink, AGridTakesNoLinksUnlessItSaysSo)
{
    struct Linking : FilterGrid
    {
        int links = 0;
        int RowCanDataLink(LattixRowDataLink& link) override { return link.sourceRow >= 1; }
        int RowDataLink(LattixRowDataLink&) override { return ++links; }
    };
    FilterGrid plain;
    LattixRowDataLink link {&plain, 1, &plain, 2};
    EXPECT_EQ(plain.DoRowDataLink(link, 0), 0);
    EXPECT_EQ(plain.DoRowDataLink(link, 1), 0);
    Linking linking;
    EXPECT_EQ(linking.DoRowDataLink(link, 0), 1);
    EXPECT_EQ(linking.links, 0) << "a test links nothing";
    EXPECT_EQ(linking.DoRowDataLink(link, 1), 1);
    EXPECT_EQ(linking.links, 1);
    link.sourceRow = 0;
    EXPECT_EQ(linking.DoRowDataLink(link, 1), 0);
}
