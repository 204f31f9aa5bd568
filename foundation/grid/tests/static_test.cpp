// Static and hyperlink cells: shown, copied and sorted, never typed into; a link
// activated by a click on it or by Space reaches the column as edit event 1.

#include <lattix/DGStaticData.h>
#include <lattix/Lattix.h>

#include <QApplication>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Column 1 a static number (null below 0), column 2 a link to the row's name.
class ShowColumn : public LattixDataColumn
{
public:
    std::vector<long>* numbers = nullptr;
    void DataExchange(LattixData& data) override
    {
        const LattixDataRow* row = data.GetGrid()->DataRowGet(data.GetRow());
        const long value = row ? (*numbers)[row->GetId()] : -1;
        data.SetNull(value < 0);
        DGStaticData(data, value);
    }
    void ConstructRecord(void*) override { }
    void DestructRecord(void*) override { }
    int GetRecordSize() override { return 0; }
    void NewRecord(void*) override { }
};

class LinkColumn : public LattixDataColumn
{
public:
    int activations = 0;
    void DataExchange(LattixData& data) override
    {
        const LattixDataRow* row = data.GetGrid()->DataRowGet(data.GetRow());
        data.SetNull(!row);
        DGHyperLinkData(data, row ? QStringLiteral("pagina %1").arg(row->GetId()) : QString());
    }
    long OnEditEvent(LattixCore*, unsigned code, unsigned, long) override
    {
        if (code == 1)
            ++activations;
        return 0;
    }
    void ConstructRecord(void*) override { }
    void DestructRecord(void*) override { }
    int GetRecordSize() override { return 0; }
    void NewRecord(void*) override { }
};

class ShowGrid : public Lattix
{
public:
    std::vector<long> numbers {7, -1, 3};
    ShowColumn shown;
    LinkColumn link;
    ShowGrid()
    {
        shown.numbers = &numbers;
        ColAdd(1, &shown, QStringLiteral("Numero"), 80);
        ColAdd(2, &link, QStringLiteral("Collegamento"), 160);
        LattixDataRow* after = nullptr;
        for (size_t r = 0; r < numbers.size(); ++r) {
            after = DataRowAdd(after, nullptr);
            after->SetId(static_cast<long>(r));
        }
        DataRowLoad(rowEdit, 0);
        resize(320, 200);
    }
};

} // namespace

TEST(StaticCells, ShownCopiedNeverEdited)
{
    ShowGrid grid;
    std::unique_ptr<QMimeData> mime(grid.RowDataCreate(1, 3, 0));
    EXPECT_EQ(mime->text(), QStringLiteral("7\tpagina 0\r\n\tpagina 1\r\n3\tpagina 2"));
    grid.show();
    QApplication::setActiveWindow(&grid);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    ASSERT_TRUE(grid.MoveFocus(1, 0, 1, 1, 0));
    grid.BeginEdit(0, 0);
    EXPECT_EQ(grid.GetCurrentEdit(), nullptr) << "a static cell opens no editor";
    QString tip = QStringLiteral("none");
    LattixData ask(&grid, LattixData::typeTooltipText, 2, 0, nullptr);
    ask.SetArg(7, reinterpret_cast<std::intptr_t>(&tip));
    grid.DataExchange(ask);
    EXPECT_EQ(tip, QStringLiteral("none")) << "a null number has no tooltip text";
}

TEST(StaticCells, LinkActivatedByClickAndSpace)
{
    ShowGrid grid;
    grid.show();
    QApplication::setActiveWindow(&grid);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    ASSERT_TRUE(grid.MoveFocus(2, 1, 1, 1, 0));
    if (!grid.GetCurrentEdit())
        grid.BeginEdit(0, 0);
    auto* link = dynamic_cast<DGCtrlHyperLink*>(grid.GetCurrentEdit());
    ASSERT_NE(link, nullptr);
    const QRect onLink = DGCtrlHyperLink::GetLinkRect(
        QStringLiteral("pagina 1"), link->rect(), grid.GetGridFont(), Qt::AlignCenter);
    ASSERT_TRUE(onLink.isValid());
    QTest::mouseClick(link, Qt::LeftButton, {}, onLink.center());
    EXPECT_EQ(grid.link.activations, 1);
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(1, link->height() / 2));
    EXPECT_EQ(grid.link.activations, 1) << "beside the link";
    QTest::keyClick(link, Qt::Key_Space);
    EXPECT_EQ(grid.link.activations, 2);
}
