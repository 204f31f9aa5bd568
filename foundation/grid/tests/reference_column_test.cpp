// The reference column of a module grid over its own rows: a typed code sets
// the referenced id and shows its text; a code not in the list empties a
// nullable cell and is refused by any other, the row left as it was.

#include <lattix/Lattix.h>
#include <lattix/LattixDataReferenceColumn.h>
#include <lattix/LattixOrderState.h>

#include <kernix/DVariant.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class ReferenceGrid : public Lattix
{
public:
    LattixDataReferenceColumn unit;
    std::vector<long> ids {10, 20};

    ReferenceGrid()
    {
        unit.Add(10, QStringLiteral("MC"), QStringLiteral("Metri cubi"), 0);
        unit.Add(20, QStringLiteral("KG"), QStringLiteral("Chilogrammi"), 0);
        unit.Add(30, QStringLiteral("NR"), QString(), 0);
        ColAdd(1, &unit, QStringLiteral("Unità"), 160);
        RowSetSize(17);
        resize(300, 200);
        LattixDataRow* after = nullptr;
        for (int r = 0; r < 2; ++r) {
            after = DataRowAdd(after, nullptr);
            after->SetId(r);
        }
        DataRowLoad(rowEdit | rowAppend, 1);
    }

    int OnRecordLoad(LattixDataRow* dataRow, int, void* record) override
    {
        if (!dataRow || !record || dataRow->IsNull())
            return 1;
        const long id = ids[dataRow->GetId()];
        id ? unit.SetValue(record, id) : unit.SetNull(record);
        return 1;
    }
    int OnRecordSave(LattixDataRow* dataRow, int, void* record) override
    {
        if (!dataRow || !record)
            return 1;
        if (dataRow->IsNull()) {
            ids.emplace_back();
            dataRow->SetId(static_cast<long>(ids.size()) - 1);
        }
        ids[dataRow->GetId()] = unit.GetValue(record);
        return 1;
    }
};

class ModuleReferenceCells : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid = std::make_unique<ReferenceGrid>();
        grid->show();
        QApplication::setActiveWindow(grid.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    }
    void TearDown() override { grid.reset(); }

    QPlainTextEdit* Editor() { return dynamic_cast<QPlainTextEdit*>(grid->GetCurrentEdit()); }
    // Types the code into the cell of the grid row (row 1 shows the first
    // stored row) and leaves it downwards; true when the cell took it.
    bool Type(int row, const QString& text)
    {
        QTest::mouseClick(
            grid->viewport(), Qt::LeftButton, {}, grid->CellGetPosition(row, 0, 0, 0).center());
        if (!Editor()) {
            ADD_FAILURE() << "no editor";
            return false;
        }
        Editor()->selectAll();
        if (text.isEmpty())
            QTest::keyClick(Editor(), Qt::Key_Delete);
        else
            QTest::keyClicks(Editor(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        const bool left = grid->RowGetFocus() != row;
        if (!left) {
            grid->UndoEdit();
            grid->MoveFocus(LattixCore::NoIndex, LattixCore::NoIndex, 1, 1, 0);
        }
        return left;
    }

    std::unique_ptr<ReferenceGrid> grid;
};

} // namespace

TEST(ReferenceList, TextsCodesAndLevels)
{
    LattixDataReferenceColumn column;
    column.Add(1, QStringLiteral("A1"), QStringLiteral("Scavi"), 0);
    column.Add(2, QStringLiteral("B2"), QString(), 0);
    column.Add(3, QString(), QStringLiteral("Solo testo"), 0);
    column.Add(4, QStringLiteral("\t\tRamo"), 0);
    EXPECT_EQ(column.GetText(1), QStringLiteral("A1 - Scavi"));
    EXPECT_EQ(column.GetText(2), QStringLiteral("B2"));
    EXPECT_EQ(column.GetText(3), QStringLiteral("Solo testo"));
    EXPECT_EQ(column.GetText(0), QString());
    EXPECT_EQ(column.GetText(99), QString());
    EXPECT_EQ(column.GetText(-1), QStringLiteral("[Multi]"));
    EXPECT_EQ(column.GetItems().at(3).level, 2);
    EXPECT_EQ(column.GetItems().at(3).text, QStringLiteral("Ramo"));
    EXPECT_EQ(column.FindId(QStringLiteral("a1")), 0);
    EXPECT_TRUE(column.FindCodice(QStringLiteral("a1")));
    EXPECT_EQ(column.FindId(QStringLiteral("A1")), 1);
}

TEST_F(ModuleReferenceCells, TypedCodeSetsTheReferencedRow)
{
    ASSERT_TRUE(Type(2, QStringLiteral("NR")));
    EXPECT_EQ(grid->ids[1], 30);
    void* record = grid->RecordGet(2);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(grid->unit.GetValueText(record), QStringLiteral("NR"));
    EXPECT_EQ(grid->unit.GetValueText(grid->RecordGet(1)), QStringLiteral("MC - Metri cubi"));
}

TEST_F(ModuleReferenceCells, UnknownCodeIsRefusedByANonNullableColumn)
{
    grid->unit.ResetNullable();
    for (const char* typed : {"XX", "mc", ""}) {
        SCOPED_TRACE(typed);
        grid->EditError(QString());
        EXPECT_FALSE(Type(1, QString::fromUtf8(typed)));
        EXPECT_EQ(grid->GetLastEditError(), QStringLiteral("Non può essere nullo."));
        EXPECT_EQ(grid->ids[0], 10);
    }
}

TEST_F(ModuleReferenceCells, UnknownCodeEmptiesANullableCell)
{
    grid->unit.SetNullable();
    ASSERT_TRUE(Type(1, QStringLiteral("XX")));
    EXPECT_EQ(grid->ids[0], 0);
}

TEST_F(ModuleReferenceCells, SortKeysPutEmptyCellsFirstAndFollowTheOrder)
{
    LattixOrderState state;
    grid->ColSetAllSortable(&state);
    void* record = grid->RecordGet(1);
    ASSERT_NE(record, nullptr);
    const struct
    {
        long id;
        int order;
        const char* key;
    } cases[] = {
        {0, 1, "0"},
        {-1, 1, "2"},
        {10, 0, "1"},
        {10, 1, "1MC - Metri cubi"},
        {10, -1, "1MC - Metri cubi"},
        {30, -1, "1NR - "},
        {10, 2, "1Metri cubi - MC"},
        {30, -2, "1 - NR"},
        {99, 1, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        grid->unit.SetValue(record, c.id);
        grid->ColSetOrder(1, c.order);
        DVariant order;
        LattixData sort(grid.get(), LattixData::typeOrderValue, 1, 0, record);
        sort.SetOrderTarget(&order);
        grid->DataExchange(sort);
        QString key;
        order.GetValue(key);
        EXPECT_EQ(key, QString::fromUtf8(c.key));
    }
}
