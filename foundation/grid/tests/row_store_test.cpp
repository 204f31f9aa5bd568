#include "LattixTestGrid.h"

#include <kernix/DSinkServer.h>

#include <gtest/gtest.h>

namespace {

class StoreGrid : public LattixCore
{
public:
    QSet<LattixDataRow*> refuse;
    QSet<LattixDataRow*> filteredOut;
    int OnDataRowDeleteData(LattixDataRow* row) override { return !refuse.contains(row); }
    int OnDataRowLoadFilter(LattixDataRow* row) override { return !filteredOut.contains(row); }
};

} // namespace

TEST(RowStore, DeletingTheLastRootMakesItsSiblingTheLast)
{
    StoreGrid grid;
    LattixDataRow* a = grid.DataRowAdd(nullptr, nullptr);
    LattixDataRow* b = grid.DataRowAdd(a, nullptr);
    EXPECT_EQ(grid.DataRowGetLast(), b);
    EXPECT_EQ(grid.DataRowDelete(b), 1);
    EXPECT_EQ(grid.DataRowGetLast(), a);
    EXPECT_EQ(grid.DataRowGetFirst(), a);
    EXPECT_EQ(grid.DataRowDelete(nullptr), 0);
}

TEST(RowStore, RefusedChildDeleteStopsInPlace)
{
    StoreGrid grid;
    LattixDataRow* root = grid.DataRowAdd(nullptr, nullptr);
    LattixDataRow* c1 = grid.DataRowAdd(nullptr, root);
    LattixDataRow* c2 = grid.DataRowAdd(c1, nullptr);
    LattixDataRow* c3 = grid.DataRowAdd(c2, nullptr);
    grid.refuse.insert(c2);
    EXPECT_EQ(grid.DataRowDelete(root), 0);
    EXPECT_EQ(root->GetFirstChildren(), c2); // c1 went, c2 refused, c3 stays
    EXPECT_EQ(c2->GetNext(), c3);
}

TEST(RowStore, LoadHonoursTheFilterAndAddsTheAppendEntry)
{
    StoreGrid grid;
    LattixDataRow* a = grid.DataRowAdd(nullptr, nullptr);
    LattixDataRow* b = grid.DataRowAdd(a, nullptr);
    grid.DataRowAdd(nullptr, b); // a child of b: hidden with b
    grid.DataRowAdd(b, nullptr);
    b->SetExpanded();
    grid.filteredOut.insert(b);
    grid.DataRowLoad(LattixCore::rowAppend | LattixCore::rowEdit, 0);
    EXPECT_EQ(grid.RowFirst(), 1);
    EXPECT_EQ(grid.RowLast(), 3); // two rows and the append row
    EXPECT_EQ(grid.DataRowVisibleCount(), 3);
    EXPECT_EQ(grid.DataRowGet(1), a);
    EXPECT_EQ(grid.DataRowGet(3), nullptr);
    EXPECT_EQ(grid.DataRowGetRow(b), LattixCore::NoIndex);
}

TEST(RowStore, ExpandedRowsShowTheirChildren)
{
    StoreGrid grid;
    LattixDataRow* a = grid.DataRowAdd(nullptr, nullptr);
    LattixDataRow* child = grid.DataRowAdd(nullptr, a);
    grid.DataRowLoad(0, 0);
    EXPECT_EQ(grid.DataRowGetRow(child), LattixCore::NoIndex); // collapsed
    a->SetExpanded();
    grid.DataRowLoad(0, 0);
    EXPECT_EQ(grid.DataRowGetRow(child), 2);
    LattixDataRow* after = nullptr;
    LattixDataRow* parent = nullptr;
    grid.DataRowGetInsertPosition(2, after, parent); // pushing the child down
    EXPECT_EQ(parent, a);
    EXPECT_EQ(after, nullptr);
}

TEST(RowStore, DataAreaFollowsTheRow)
{
    StoreGrid grid;
    grid.DataRowSetDataSize(24);
    std::vector<LattixDataRow*> rows;
    for (int i = 0; i < 25; ++i) {
        rows.push_back(grid.DataRowAdd(rows.empty() ? nullptr : rows.back(), nullptr));
        std::memset(rows.back()->GetData(), i, 24);
        rows.back()->SetId(i);
    }
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(rows[i]->GetId(), i);
        EXPECT_EQ(rows[i]->GetData()[23], i);
    }
    EXPECT_TRUE(LattixDataRow().IsNull());
}

// A row whose record fails to load while the rows are laid out leaves the view;
// its row in the store and the data behind it stay.
TEST(RowRecords, FailedLoadDropsTheRowFromTheViewOnly)
{
    TestGrid grid;
    grid.resize(400, 300);
    grid.Fill(20);
    grid.failingIds.insert(2); // the third row
    grid.Load();
    grid.show();
    EXPECT_EQ(grid.deletes, 0);
    EXPECT_EQ(grid.removes, 0);
    EXPECT_EQ(grid.table.size(), 20u);
    EXPECT_EQ(grid.RowLast(), 20); // 19 rows and the append row
    EXPECT_EQ(grid.Text(3, 0), QStringLiteral("r4c1"));
    int stored = 0;
    for (LattixDataRow* row = grid.DataRowGetFirst(); row; row = row->GetNext())
        ++stored;
    EXPECT_EQ(stored, 20);
    // A reload shows it again once it loads.
    grid.failingIds.clear();
    grid.Load();
    EXPECT_EQ(grid.RowLast(), 21);
    EXPECT_EQ(grid.Text(3, 0), QStringLiteral("r3c1"));
}

TEST(RowRecords, RecordWindowCoversTheLaidOutRows)
{
    TestGrid grid;
    grid.resize(400, 300);
    grid.Fill(5000);
    grid.Load();
    grid.show();
    const int first = grid.RowGetFirstVisible();
    EXPECT_NE(grid.RecordGet(first), nullptr);
    EXPECT_EQ(grid.RecordGet(first + grid.RowGetVisible() + 5), nullptr);
    grid.RowSetFirstVisible(4000, 1);
    EXPECT_NE(grid.RecordGet(4000), nullptr);
    EXPECT_EQ(*grid.columns[0]->Value(grid.RecordGet(4001)), QStringLiteral("r4001c1"));
    EXPECT_EQ(grid.RecordGet(first), nullptr);
    EXPECT_EQ(grid.RecordGetWindowSize(), 1024);
}

TEST(RowRecords, RemovingRowsDeletesTheirDataOnlyByCommand)
{
    TestGrid grid;
    grid.resize(400, 300);
    grid.Fill(10);
    grid.Load();
    grid.show();
    grid.RowSelect(LattixCore::selectRows, 2, 3, 0);
    EXPECT_EQ(grid.RowRemove(2, 2, 1), 2);
    EXPECT_EQ(grid.deletes, 2);
    EXPECT_EQ(grid.removes, 2);
    EXPECT_EQ(grid.RowLast(), 9);
    EXPECT_EQ(grid.Text(2, 0), QStringLiteral("r4c1"));
    EXPECT_EQ(grid.RowGetSelectedCount(), 0);
}

namespace {

// A grid whose rows keep an int of their own, edited through the exchange
// buffers (no row records).
class BufferGrid : public Lattix
{
public:
    BufferGrid()
    {
        ColAdd(1, QStringLiteral("Valore"), 80);
        DataRowSetDataSize(sizeof(int));
        DataExchangeUseDataRow();
        LattixDataRow* after = nullptr;
        for (int i = 0; i < 5; ++i) {
            after = DataRowAdd(after, nullptr);
            *reinterpret_cast<int*>(after->GetData()) = 10 * (i + 1);
        }
        DataRowLoad(rowRemove | rowInsert | rowAppend | rowEdit, 0);
    }
};

} // namespace

TEST(ExchangeBuffers, FocusRowIsEditedInItsBufferAndSavedWhenLeft)
{
    BufferGrid grid;
    grid.resize(300, 200);
    grid.show();
    EXPECT_EQ(grid.DataExchangeGetSize(), static_cast<int>(sizeof(int)));
    EXPECT_TRUE(grid.DataExchangeIsUsed());
    EXPECT_EQ(*reinterpret_cast<int*>(grid.DataExchangeGet(4)), 40); // the row's own data
    EXPECT_EQ(grid.DataExchangeGet(grid.RowLast()), nullptr); // the append row has none
    ASSERT_TRUE(grid.MoveFocus(2, 0, 1, 1, 0));
    unsigned char* buffer = grid.DataExchangeGet(2);
    ASSERT_NE(buffer, nullptr);
    EXPECT_NE(buffer, grid.DataRowGet(2)->GetData()); // a copy
    *reinterpret_cast<int*>(buffer) = 99;
    grid.RowSetModify(2, 1);
    EXPECT_EQ(*reinterpret_cast<int*>(grid.DataRowGet(2)->GetData()), 20);
    ASSERT_TRUE(grid.MoveFocus(3, 0, 1, 1, 0));
    EXPECT_EQ(*reinterpret_cast<int*>(grid.DataRowGet(2)->GetData()), 99);
    EXPECT_FALSE(grid.RowGetState(2, LattixCore::stateModified));
}

TEST(RowStore, ANoticeLaysTheStoreOutAgainKeepingTheFocus)
{
    TestGrid grid;
    DSinkServer server;
    server.SinkAddClient(&grid);
    // Without a row store a notice changes nothing.
    const int empty = grid.RowLast();
    server.SinkAdvise(0);
    server.SinkAdviseItemAdd(1);
    EXPECT_EQ(grid.RowLast(), empty);

    grid.Fill(3);
    grid.Load(LattixCore::rowEdit | LattixCore::rowCut);
    ASSERT_EQ(grid.RowLast(), 3);
    ASSERT_TRUE(grid.MoveFocus(2, 1, 1, 1, 0));
    // A record added to the store elsewhere shows after any notice, item or not.
    grid.Fill(1);
    EXPECT_EQ(grid.RowLast(), 3);
    for (const bool item : {false, true}) {
        if (item) {
            grid.Fill(1);
            server.SinkAdviseItemEdit(4);
        } else {
            server.SinkAdvise(0);
        }
        EXPECT_EQ(grid.RowLast(), item ? 5 : 4);
        EXPECT_EQ(grid.Text(grid.RowLast(), 0), item ? "r5c1" : "r4c1");
        EXPECT_EQ(grid.RowGetFocus(), 2);
        EXPECT_EQ(grid.ColGetFocus(), 1);
        EXPECT_TRUE(grid.RowHasAttrib(LattixCore::rowEdit | LattixCore::rowCut));
    }
    server.SinkRemoveClient(&grid);
}
