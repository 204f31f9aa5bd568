// Button cells: a yes/no column and a three-state box, clicked, pasted, shown in
// the row data pane.

#include "LattixTestPaste.h"

#include <lattix/Lattix.h>
#include <lattix/LattixClipboard.h>
#include <lattix/LattixRowDataView.h>
#include <lattix/LattixTypedColumns.h>

#include <QApplication>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <new>

namespace {

// A three-state box: 0 off, 1 on, 2 (a null cell) undecided.
class TriColumn : public LattixDataColumn
{
public:
    void DataExchange(LattixData& data) override
    {
        void* record = data.GetRecord();
        int scratch = 0;
        int& state = record ? *static_cast<int*>(GetValue(record)) : scratch;
        if (!data.IsSave())
            data.SetNull(!record || IsNull(record));
        DGButtonStyle style;
        style.type = DGButtonStyle::typeCheck3;
        DGButtonData(data, state, &style);
        if (data.IsModified() && record)
            ModifyState(
                record, stateNull, data.IsNull() ? stateNull | stateModified : stateModified);
    }
    void ConstructRecord(void* record) override
    {
        new (GetValue(record)) int(0);
        ConstructState(record);
    }
    void DestructRecord(void*) override { }
    int GetRecordSize() override { return sizeof(int); }
    void NewRecord(void* record) override
    {
        ModifyState(record, stateModified | stateNotLoaded, stateNull);
    }
};

struct Flags
{
    int yes = 0;
    int tri = 2;
};

class ButtonGrid : public Lattix
{
public:
    LattixDataBoolColumn yes;
    TriColumn tri;
    std::vector<Flags> table;
    int refuseClicks = 0;

    explicit ButtonGrid(std::vector<Flags> rows)
        : table(std::move(rows))
    {
        ColAdd(1, &yes, QStringLiteral("Attivo"), 60);
        ColAdd(2, &tri, QStringLiteral("Stato"), 60);
        LattixDataRow* after = nullptr;
        for (size_t r = 0; r < table.size(); ++r) {
            after = DataRowAdd(after, nullptr);
            after->SetId(static_cast<long>(r));
        }
        DataRowLoad(rowEdit | rowInsert | rowAppend, 1);
        resize(300, 200);
    }
    int OnRecordLoad(LattixDataRow* dataRow, int, void* record) override
    {
        if (dataRow && record && !dataRow->IsNull()) {
            const Flags& f = table[dataRow->GetId()];
            yes.SetValue(record, f.yes);
            *static_cast<int*>(tri.GetValue(record)) = f.tri;
            tri.ModifyState(record, 0xFF, f.tri == 2 ? LattixDataColumn::stateNull : 0);
        }
        return 1;
    }
    int OnRecordSave(LattixDataRow* dataRow, int, void* record) override
    {
        if (!dataRow || !record)
            return 1;
        if (dataRow->IsNull()) {
            table.emplace_back();
            dataRow->SetId(static_cast<long>(table.size()) - 1);
        }
        Flags& f = table[dataRow->GetId()];
        f.yes = yes.GetValue(record);
        f.tri = tri.IsNull(record) ? 2 : *static_cast<int*>(tri.GetValue(record));
        return 1;
    }
    long OnEditEvent(unsigned code, unsigned, long) override
    {
        return code == 1 ? refuseClicks : 0;
    }
};

QByteArray Int(std::int32_t v)
{
    return QByteArray(reinterpret_cast<const char*>(&v), 4);
}

} // namespace

TEST(ButtonCells, PastedIntegersBecomeStates)
{
    struct Case
    {
        int yes;
        int tri;
        int storedYes;
        int storedTri;
    };
    const Case cases[] = {{3, 4, 1, 1}, {4, 5, 0, 2}, {-1, -3, 1, 0}, {0, 9, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yes);
        ButtonGrid grid({});
        QMimeData mime;
        mime.setData(LattixCore::ClipboardMime(),
            Int(2) + Int(0) + Int(c.yes) + Int(2) + Int(0) + Int(c.tri) + Int(1) + Int(0));
        ASSERT_EQ(LattixPasteRows(grid, &mime, grid.RowLast()), 1);
        EXPECT_EQ(grid.table[0].yes, c.storedYes);
        EXPECT_EQ(grid.table[0].tri, c.storedTri);
    }
}

TEST(ButtonCells, CopyAndRowDataView)
{
    ButtonGrid grid({{1, 2}, {0, 0}});
    std::unique_ptr<QMimeData> mime(grid.RowDataCreate(1, 2, 0));
    EXPECT_EQ(mime->text(), QStringLiteral("1\t2\r\n0\t0"));
    for (int id : {1, 2})
        grid.ColFromId(id)->ModifyState(0, LattixColumn::stateNoRowData);
    LattixRowDataView pane;
    LattixCore::RowSetViewData(&pane);
    grid.OnViewRowData(1);
    LattixCore::RowSetViewData(nullptr);
    EXPECT_EQ(pane.GetPlainText(), QStringLiteral("ATTIVO: Si\nSTATO: No\n"));
}

TEST(ButtonCells, ClicksCycleTheStates)
{
    ButtonGrid grid({{0, 0}});
    grid.show();
    QApplication::setActiveWindow(&grid);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    ASSERT_TRUE(grid.MoveFocus(1, 1, 1, 1, 0));
    auto* button = dynamic_cast<DGCtrlButton*>(grid.GetCurrentEdit());
    ASSERT_NE(button, nullptr);
    const QPoint centre = button->rect().center();
    QTest::mouseClick(button, Qt::LeftButton, {}, centre);
    EXPECT_EQ(button->GetDataCheck(), 1);
    EXPECT_TRUE(grid.RowGetState(1, LattixCore::stateModified));
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(button->GetDataCheck(), 2);
    grid.refuseClicks = 1;
    QTest::mouseClick(button, Qt::LeftButton, {}, centre);
    EXPECT_EQ(button->GetDataCheck(), 2) << "the column refused the click";
    grid.refuseClicks = 0;
    ASSERT_TRUE(grid.MoveFocus(1, 0, 1, 1, 0));
    button = dynamic_cast<DGCtrlButton*>(grid.GetCurrentEdit());
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    ASSERT_TRUE(grid.MoveFocus(LattixCore::NoIndex, LattixCore::NoIndex, 1, 1, 0));
    EXPECT_EQ(grid.table[0].yes, 1);
    EXPECT_EQ(grid.table[0].tri, 2) << "undecided: a null cell";
}
