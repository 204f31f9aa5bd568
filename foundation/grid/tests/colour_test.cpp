// Colour cells and percentage bars.

#include "LattixTestPaste.h"

#include <lattix/Lattix.h>
#include <lattix/LattixClipboard.h>
#include <lattix/LattixTypedColumns.h>

#include <QApplication>
#include <QColorDialog>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPalette>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class ColourGrid : public Lattix
{
public:
    LattixDataColorColumn colour;
    LattixDataPercentColumn percent;
    std::vector<unsigned long> colours;
    std::vector<double> percents;

    ColourGrid(std::vector<unsigned long> c, std::vector<double> p)
        : colours(std::move(c))
        , percents(std::move(p))
    {
        ColAdd(1, &colour, QStringLiteral("Colore"), 60);
        ColAdd(2, &percent, QStringLiteral("Avanzamento"), 100);
        LattixDataRow* after = nullptr;
        for (size_t r = 0; r < colours.size(); ++r) {
            after = DataRowAdd(after, nullptr);
            after->SetId(static_cast<long>(r));
        }
        DataRowLoad(rowEdit | rowInsert | rowAppend, 1);
        resize(300, 200);
    }
    int OnRecordLoad(LattixDataRow* dataRow, int, void* record) override
    {
        if (dataRow && record && !dataRow->IsNull()) {
            colour.SetValue(record, colours[dataRow->GetId()]);
            percent.SetValue(record, percents[dataRow->GetId()], QStringLiteral("0"));
        }
        return 1;
    }
    int OnRecordSave(LattixDataRow* dataRow, int, void* record) override
    {
        if (!dataRow || !record)
            return 1;
        if (dataRow->IsNull()) {
            colours.push_back(0);
            percents.push_back(0);
            dataRow->SetId(static_cast<long>(colours.size()) - 1);
        }
        colours[dataRow->GetId()] = colour.GetValue(record);
        return 1;
    }
    QImage Cell(int row, int col)
    {
        const QRect cell(0, 0, ColGetSize(col), RowGetSize());
        QImage image(cell.size(), QImage::Format_RGB32);
        QPainter painter(&image);
        void* record = RecordGet(row);
        LattixData data(this, LattixData::typePaint, row, col, record);
        data.SetArg(8, reinterpret_cast<std::intptr_t>(&painter));
        QRect rect = cell;
        data.SetArg(9, reinterpret_cast<std::intptr_t>(&rect));
        data.SetBackColor(qRgb(255, 255, 255));
        data.SetForeColor(qRgb(0, 0, 0));
        DataExchange(data);
        return image;
    }
};

QByteArray Int(std::uint32_t v)
{
    return QByteArray(reinterpret_cast<const char*>(&v), 4);
}

} // namespace

TEST(ColourCells, CopyPasteAndChoose)
{
    ColourGrid grid({0x0000FF, 0xFFFFFFFF}, {10, 20});
    std::unique_ptr<QMimeData> mime(grid.RowDataCreate(1, 1, 0));
    EXPECT_EQ(mime->data(LattixCore::ClipboardMime()).left(12), Int(3) + Int(0) + Int(0xFF));
    QMimeData pasted;
    pasted.setData(LattixCore::ClipboardMime(),
        Int(3) + Int(0) + Int(0x00FF00) + Int(5) + QByteArray(1, 0) + Int(1) + Int(0));
    ASSERT_EQ(LattixPasteRows(grid, &pasted, grid.RowLast()), 1);
    EXPECT_EQ(grid.colours.back(), 0x00FF00u);

    grid.show();
    QApplication::setActiveWindow(&grid);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    ASSERT_TRUE(grid.MoveFocus(2, 0, 1, 1, 0));
    auto* editor = dynamic_cast<DGCtrlColor*>(grid.GetCurrentEdit());
    if (!editor) {
        grid.BeginEdit(0, 0);
        editor = dynamic_cast<DGCtrlColor*>(grid.GetCurrentEdit());
    }
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->EditGetBackColor(), QPalette().color(QPalette::Base).rgb()) << "no colour";
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->setCurrentColor(QColor(10, 20, 30));
        dialog->accept();
    });
    QTest::keyClick(editor, Qt::Key_Space);
    EXPECT_EQ(editor->GetColor(), 0x1E140Au);
    EXPECT_TRUE(grid.RowGetState(2, LattixCore::stateModified));
    ASSERT_TRUE(grid.MoveFocus(LattixCore::NoIndex, LattixCore::NoIndex, 1, 1, 0));
    EXPECT_EQ(grid.colours[1], 0x1E140Au);
}

TEST(ColourCells, PercentageBars)
{
    ColourGrid grid({0, 0, 0}, {150, -30, 0});
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    auto reddish = [](QRgb c) {
        return qRed(c) > 200 && qGreen(c) < 240 && qBlue(c) < 240 && qRed(c) > qBlue(c);
    };
    const QImage full = grid.Cell(1, 1);
    EXPECT_TRUE(reddish(full.pixel(3, full.height() / 2))) << "beyond 100: a full red bar";
    const QImage negative = grid.Cell(2, 1);
    EXPECT_EQ(negative.pixel(10, negative.height() / 2), qRgb(255, 255, 255)) << "left part empty";
    EXPECT_TRUE(reddish(negative.pixel(negative.width() - 5, negative.height() / 2)));
    const QImage none = grid.Cell(3, 1);
    EXPECT_EQ(none.pixel(3, none.height() / 2), qRgb(255, 255, 255));
}
