#include "LattixTestGrid.h"

#include <lattix/LattixOrderDialog.h>
#include <lattix/LattixOrderState.h>

#include <QListWidget>

#include <kernix/DState.h>

#include <gtest/gtest.h>

namespace {

using Keys = std::vector<LattixOrderState::OrderItem_t>;

Keys KeysOf(const LattixOrderState& state)
{
    Keys keys;
    for (int i = 0; i < state.Count(); ++i)
        keys.push_back(state[i]);
    return keys;
}

// A grid of two text columns over the given rows, with its own order state.
struct SortGrid
{
    LattixOrderState order;
    TestGrid grid {2};
    explicit SortGrid(const std::vector<QStringList>& rows)
    {
        grid.ColSetAllSortable(&order);
        LattixDataRow* after = nullptr;
        for (const QStringList& cells : rows) {
            grid.table.push_back(cells);
            after = grid.DataRowAdd(after, nullptr);
            after->SetId(static_cast<long>(grid.table.size()) - 1);
        }
        grid.Load();
    }
    QStringList Column(int col)
    {
        QStringList texts;
        for (int r = 1; r <= grid.DataRowVisibleCount(); ++r)
            if (grid.DataRowGet(r))
                texts << grid.Text(r, col);
        return texts;
    }
};

} // namespace

TEST(OrderState, AddPutsTheNewKeyFirstAndZeroRemoves)
{
    LattixOrderState state;
    state.Add(7, 1);
    state.Add(9, -1);
    EXPECT_EQ(KeysOf(state), (Keys {{9, -1}, {7, 1}}));
    EXPECT_TRUE(state.IsChanged());
    state.Add(7, 0);
    EXPECT_EQ(KeysOf(state), (Keys {{9, -1}}));
    state.Add(9, 1);
    EXPECT_EQ(KeysOf(state), (Keys {{9, 1}}));
}

TEST(OrderState, TextForm)
{
    LattixOrderState state;
    state.Add(5, 1);
    state.Add(7, -1);
    const QString text = state.ToText();
    EXPECT_EQ(text,
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"iso-8859-1\" ?>\r\n"
            "<order><column id=\"7\" type=\"-1\"/><column id=\"5\" type=\"1\"/></order>"));
    DState saved;
    state.Save(saved);
    EXPECT_FALSE(state.IsChanged());
    LattixOrderState loaded;
    EXPECT_EQ(loaded.Load(saved), 1);
    EXPECT_EQ(KeysOf(loaded), (Keys {{7, -1}, {5, 1}}));
}

TEST(OrderState, LoadSkipsEmptyKeysAndRefusesBadText)
{
    struct Case
    {
        const char* text;
        int result;
        Keys keys;
    };
    const Case cases[] = {
        {"<order><column id=\"3\" type=\"0\"/><column id=\"4\"/><column id=\"2\" "
         "type=\"-1\"/></order>",
            1, {{2, -1}}},
        {"<order><column id=\"0\" type=\"1\"/></order>", 1, {{0, 1}}},
        {"<order>", 0, {}},
        {"", 0, {}},
    };
    for (const Case& c : cases) {
        LattixOrderState state;
        state.Add(9, 1);
        const int result = state.FromText(QString::fromUtf8(c.text));
        EXPECT_EQ(result, c.result) << c.text;
        EXPECT_EQ(KeysOf(state), c.keys) << c.text;
    }
}

TEST(OrderState, LoadWithAGridDropsKeysOfMissingColumns)
{
    TestGrid grid(2);
    LattixOrderState state;
    state.FromText(
        QStringLiteral("<order><column id=\"2\" type=\"1\"/><column id=\"8\" type=\"1\"/>"
                       "<column id=\"0\" type=\"-1\"/></order>"),
        &grid);
    EXPECT_EQ(KeysOf(state), (Keys {{2, 1}, {0, -1}}));
}

TEST(Sort, KeysAndOrderSetRules)
{
    SortGrid g({});
    g.grid.OrderSetInsert(1);
    EXPECT_EQ(g.order.Count(), 0) << "a grid that cannot order by insertion ignores it";
    g.grid.OrderSetCanInsert(true);
    g.grid.OrderSetInsertAsc();
    EXPECT_EQ(g.grid.OrderIsSet(), 0);
    g.grid.OrderSetInsertDesc();
    EXPECT_EQ(g.grid.OrderIsSet(), 1);
    g.grid.ColSetOrder(7, 1);
    EXPECT_EQ(g.grid.ColGetOrder(7), 0) << "no column 7";
    g.grid.ColSetOrderDesc(2);
    EXPECT_TRUE(g.grid.ColIsOrderDesc(2));
    g.grid.OrderReset();
    EXPECT_EQ(KeysOf(g.order), (Keys {{0, 1}}));
    EXPECT_EQ(
        g.grid.ColGetOrderName(LattixCore::NoIndex, -1, false), QStringLiteral("Discendente"));
}

TEST(Sort, TwoKeysCaseInsensitiveNullsFirst)
{
    SortGrid g({{"b", "1"}, {"A", "2"}, {"", "5"}, {"a", "3"}, {"B", "0"}});
    g.grid.ColSetOrderDesc(2);
    g.grid.ColSetOrderAsc(1); // primary key
    g.grid.Sort();
    EXPECT_EQ(g.Column(0), (QStringList {"", "a", "A", "b", "B"}));
    EXPECT_EQ(g.Column(1), (QStringList {"5", "3", "2", "1", "0"}));
    EXPECT_EQ(
        g.grid.ColGet(0)->GetState() & LattixColumn::stateOrderAsc, LattixColumn::stateOrderAsc);
    EXPECT_EQ(
        g.grid.ColGet(1)->GetState() & LattixColumn::stateOrderDesc, LattixColumn::stateOrderDesc);

    g.grid.ColSetOrderDesc(1);
    g.grid.ColSetOrder(2, 0);
    g.grid.Sort();
    EXPECT_EQ(g.Column(1), (QStringList {"1", "0", "3", "2", "5"})) << "ties keep their order";
    EXPECT_EQ(g.grid.ColGet(1)->GetState() & LattixColumn::stateOrderDesc, 0u);
}

TEST(Sort, SortingAgainMovesNothing)
{
    SortGrid g({{"x", "1"}, {"y", "2"}, {"x", "3"}, {"y", "4"}, {"x", "5"}});
    g.grid.ColSetOrderAsc(1);
    g.grid.Sort();
    const QStringList once = g.Column(1);
    EXPECT_EQ(once, (QStringList {"1", "3", "5", "2", "4"}));
    g.grid.Sort();
    EXPECT_EQ(g.Column(1), once);
}

TEST(Sort, KeysOfRemovedColumnsAreDroppedAndInsertOrderTakesOver)
{
    SortGrid g({{"b", "1"}, {"a", "2"}});
    g.grid.OrderSetCanInsert(true);
    g.order.Add(9, 1);
    g.order.Add(8, -1);
    g.grid.Sort();
    EXPECT_EQ(KeysOf(g.order), (Keys {{0, 1}}));
}

TEST(Sort, SelectionAndFocusFollowTheirRows)
{
    SortGrid g({{"c", "1"}, {"a", "2"}, {"b", "3"}});
    g.grid.EventOnSize(400, 300);
    ASSERT_TRUE(g.grid.MoveFocus(2, 0, 0, 0, 0));
    g.grid.RowSelect(LattixCore::selectRows, 1, 1, 0);
    ASSERT_TRUE(g.grid.RowIsSelected(1));
    g.grid.ColSetOrderAsc(1);
    g.grid.Sort();
    EXPECT_EQ(g.Column(0), (QStringList {"a", "b", "c"}));
    EXPECT_TRUE(g.grid.RowIsSelected(3));
    EXPECT_FALSE(g.grid.RowIsSelected(1));
    EXPECT_EQ(g.grid.RowGetFocus(), 1);
}

TEST(Sort, OrderCanCommandRefusesWhileSorted)
{
    SortGrid g(std::vector<QStringList> {{"a", "1"}});
    EXPECT_EQ(g.grid.OrderCanCommand(), 1);
}

namespace {

// A column whose sort values are the variants of a table (by the row's id), so
// that the kinds a key mixes can be chosen.
class VariantColumn : public LattixDataColumn
{
public:
    std::vector<QVariant> values;
    void DataExchange(LattixData& data) override
    {
        if (data.GetType() != LattixData::typeOrderValue)
            return;
        if (const LattixDataRow* row = data.GetGrid()->DataRowGet(data.GetRow()))
            data.SetOrderValue(values[row->GetId()]);
    }
    void ConstructRecord(void*) override { }
    void DestructRecord(void*) override { }
    int GetRecordSize() override { return 0; }
    void NewRecord(void*) override { }
};

class VariantGrid : public Lattix
{
public:
    VariantColumn first;
    VariantColumn second;
    LattixOrderState order;
    bool reverse = false;

    VariantGrid(std::vector<QVariant> a, std::vector<QVariant> b)
    {
        first.values = std::move(a);
        second.values = std::move(b);
        ColAdd(1, &first, QStringLiteral("A"), 50);
        ColAdd(2, &second, QStringLiteral("B"), 50);
        ColSetAllSortable(&order);
        LattixDataRow* after = nullptr;
        for (size_t r = 0; r < first.values.size(); ++r) {
            after = DataRowAdd(after, nullptr);
            after->SetId(static_cast<long>(r));
        }
        DataRowLoad(rowEdit, 0);
    }
    std::vector<long> Ids()
    {
        std::vector<long> ids;
        for (int r = 1; r <= DataRowVisibleCount(); ++r)
            if (LattixDataRow* row = DataRowGet(r))
                ids.push_back(row->GetId());
        return ids;
    }
    // A module comparison: the engine's, turned round.
    int OnSortCompare(LattixDataRow* a, LattixDataRow* b, SortCache* cache) override
    {
        const int r = Lattix::OnSortCompare(a, b, cache);
        return reverse ? -r : r;
    }
};

} // namespace

TEST(Sort, KindsLongTextsAndDirections)
{
    const QVariant null;
    struct Case
    {
        const char* name;
        std::vector<QVariant> a;
        std::vector<QVariant> b;
        int dirA;
        int dirB;
        std::vector<long> ids;
    };
    const Case cases[] = {
        {"texts sharing a long prefix", {"abcdY", "ABCDx", "abcd", "abc"}, {1, 1, 1, 1}, 1, 0,
            {3, 2, 1, 0}},
        {"numbers descending, nulls last", {5, null, -7, 12}, {0, 0, 0, 0}, -1, 0, {3, 0, 2, 1}},
        {"mixed kinds keep the variant order", {QString("b"), 3, null, 2.5, QString("a")},
            {0, 0, 0, 0, 0}, 1, 0, {2, 1, 3, 4, 0}},
        {"second key decides ties", {1, 2, 1, 2}, {QString("y"), QString("x"), QString("x"), null},
            1, -1, {0, 2, 1, 3}},
        {"unsigned beyond 31 bits", {QVariant(quint32(4000000000u)), 7, -1}, {0, 0, 0}, 1, 0,
            {2, 1, 0}},
    };
    for (const Case& c : cases) {
        VariantGrid grid(c.a, c.b);
        if (c.dirB)
            grid.ColSetOrder(2, c.dirB);
        grid.ColSetOrder(1, c.dirA);
        grid.Sort();
        EXPECT_EQ(grid.Ids(), c.ids) << c.name;
        // The module path (a comparison of the module's own) gives the same order.
        VariantGrid custom(c.a, c.b);
        if (c.dirB)
            custom.ColSetOrder(2, c.dirB);
        custom.ColSetOrder(1, c.dirA);
        custom.reverse = true;
        custom.Sort();
        std::vector<long> reversed = c.ids;
        // Turned round, ties (none in these cases) would keep their order.
        std::reverse(reversed.begin(), reversed.end());
        EXPECT_EQ(custom.Ids(), reversed) << c.name;
    }
}

TEST(OrderDialog, ComposesTheKeysAndSorts)
{
    SortGrid g({{"b", "1"}, {"a", "2"}, {"a", "1"}});
    g.grid.OrderSetCanInsert(true);
    g.grid.ColSetOrderAsc(1);
    g.grid.ColSetOrderDesc(2);
    LattixOrderDialog dialog(&g.grid, nullptr);
    QStringList set;
    for (int i = 0; i < dialog.GetSet()->count(); ++i)
        set << dialog.GetSet()->item(i)->text();
    EXPECT_EQ(set, (QStringList {"Colonna 2 [Discendente]", "Colonna 1"}));
    ASSERT_EQ(dialog.GetSettable()->count(), 1);
    EXPECT_EQ(dialog.GetSettable()->item(0)->text(), QStringLiteral("Inserimento"));
    // Column 1 first, descending; column 2 back to the settable ones.
    dialog.GetSet()->setCurrentRow(1);
    dialog.MoveSetUp();
    dialog.ChooseDirection(-1);
    dialog.GetSet()->setCurrentRow(1);
    dialog.MoveUp();
    dialog.accept();
    EXPECT_EQ(KeysOf(g.order), (Keys {{1, -1}}));
    EXPECT_EQ(g.Column(0), (QStringList {"b", "a", "a"}));
}
