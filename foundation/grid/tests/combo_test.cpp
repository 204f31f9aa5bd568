// Combo cells: the index of an item of a list, chosen in the combo editor or
// pasted; an index that is no item reads as no choice.

#include "LattixTestPaste.h"

#include <lattix/DGCtrlCombo.h>
#include <lattix/Lattix.h>
#include <lattix/LattixClipboard.h>

#include <QApplication>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <new>

namespace {

const QStringList kColours {
    QStringLiteral("Rosso"), QStringLiteral("\tVerde"), QStringLiteral("Blu")};

class ColourColumn : public LattixDataColumn
{
public:
    void DataExchange(LattixData& data) override
    {
        void* record = data.GetRecord();
        int scratch = -1;
        int& index = record ? *static_cast<int*>(GetValue(record)) : scratch;
        if (!data.IsSave())
            data.SetNull(!record || IsNull(record));
        DGComboData(data, kColours, index, true);
        if (data.IsModified() && record)
            ModifyState(
                record, stateNull, data.IsNull() ? stateNull | stateModified : stateModified);
    }
    void ConstructRecord(void* record) override
    {
        new (GetValue(record)) int(-1);
        ConstructState(record);
    }
    void DestructRecord(void*) override { }
    int GetRecordSize() override { return sizeof(int); }
    void NewRecord(void* record) override
    {
        *static_cast<int*>(GetValue(record)) = -1;
        ModifyState(record, stateModified | stateNotLoaded, stateNull);
    }
};

class ComboGrid : public Lattix
{
public:
    ColourColumn colour;
    std::vector<int> table;

    explicit ComboGrid(std::vector<int> values)
        : table(std::move(values))
    {
        ColAdd(1, &colour, QStringLiteral("Colore"), 100);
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
            *static_cast<int*>(colour.GetValue(record)) = table[dataRow->GetId()];
            colour.ModifyState(
                record, 0xFF, table[dataRow->GetId()] < 0 ? LattixDataColumn::stateNull : 0);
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
        table[dataRow->GetId()]
            = colour.IsNull(record) ? -1 : *static_cast<int*>(colour.GetValue(record));
        return 1;
    }
};

QByteArray Int(std::int32_t v)
{
    return QByteArray(reinterpret_cast<const char*>(&v), 4);
}

} // namespace

TEST(Combo, PastedIndexOutsideTheListIsNoChoice)
{
    struct Case
    {
        const char* name;
        QByteArray stream;
        QString text;
        int stored;
    };
    const Case cases[] = {
        {"an item", Int(2) + Int(0) + Int(1) + Int(1) + Int(0), QString(), 1},
        {"past the last item", Int(2) + Int(0) + Int(3) + Int(1) + Int(0), QString(), -1},
        {"far past", Int(2) + Int(0) + Int(70000) + Int(1) + Int(0), QString(), -1},
        {"negative", Int(2) + Int(0) + Int(-4) + Int(1) + Int(0), QString(), -1},
        {"a null cell", Int(2) + Int(1) + Int(1) + Int(0), QString(), -1},
        {"text of an item", QByteArray(), QStringLiteral("2"), 2},
        {"text of no number", QByteArray(), QStringLiteral("Verde"), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComboGrid grid({0});
        QMimeData mime;
        if (!c.stream.isNull())
            mime.setData(LattixCore::ClipboardMime(), c.stream);
        else
            mime.setText(c.text);
        ASSERT_EQ(LattixPasteRows(grid, &mime, grid.RowLast()), 1);
        ASSERT_EQ(grid.table.size(), 2u);
        EXPECT_EQ(grid.table[1], c.stored);
    }
}

TEST(Combo, CopyWritesTheIndexAndPaintsTheText)
{
    ComboGrid grid({1, -1, 2});
    std::unique_ptr<QMimeData> mime(grid.RowDataCreate(1, 3, 0));
    EXPECT_EQ(mime->text(), QStringLiteral("1\r\n\r\n2"));
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // The tree item paints without its indentation tab.
    QString tip;
    LattixData ask(&grid, LattixData::typeTooltipText, 1, 0, grid.RecordGet(1));
    ask.SetArg(7, reinterpret_cast<std::intptr_t>(&tip));
    grid.DataExchange(ask);
    EXPECT_EQ(tip, QStringLiteral("Verde"));
}

TEST(Combo, ChoosingInTheEditorStoresTheIndex)
{
    ComboGrid grid({0, 2});
    grid.show();
    QApplication::setActiveWindow(&grid);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QTest::mouseClick(
        grid.viewport(), Qt::LeftButton, {}, grid.CellGetPosition(1, 0, 0, 0).center());
    auto* combo = dynamic_cast<DGCtrlCombo*>(grid.GetCurrentEdit());
    if (!combo) {
        grid.BeginEdit(0, 0);
        combo = dynamic_cast<DGCtrlCombo*>(grid.GetCurrentEdit());
    }
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetCurSel(), 0);
    EXPECT_EQ(combo->count(), 3);
    combo->setCurrentIndex(2);
    ASSERT_TRUE(grid.MoveFocus(2, 0, 1, 1, 0));
    EXPECT_EQ(grid.table[0], 2);
}
