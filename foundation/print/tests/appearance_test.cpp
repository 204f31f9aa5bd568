// The look of columns and of head and foot elements: borders, margins, fixed
// heights, backgrounds and alignments, as the layout draws them, the property grid
// edits them, the saved state keeps them and print models carry them.

#include "FolionTestReport.h"

#include <folion/DPColumnRtf.h>
#include <folion/DPPropertyExchange.h>
#include <folion/FolionOutput.h>

#include <scriba/ScribaWriteRtfArchive.h>

#include <kernix/DArchive.h>
#include <kernix/DXMLDocument.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <QPicture>
#include <QtEndian>

namespace {

class Bytes
{
public:
    Bytes& u8(quint8 value)
    {
        m_data.append(char(value));
        return *this;
    }
    Bytes& i16(qint16 value)
    {
        char buffer[2];
        qToLittleEndian(value, buffer);
        m_data.append(buffer, 2);
        return *this;
    }
    Bytes& i32(qint32 value)
    {
        char buffer[4];
        qToLittleEndian(value, buffer);
        m_data.append(buffer, 4);
        return *this;
    }
    // The stream forms of a width, a border and a style font.
    Bytes& size(qint32 twips) { return u8(1).i32(twips); }
    Bytes& border(qint32 size, quint32 color, qint32 style)
    {
        return i32(size).i32(static_cast<qint32>(color)).i32(style);
    }
    Bytes& styleFont(qint16 size) { return i16(size).i32(0); }
    Bytes& raw(const char* text)
    {
        m_data.append(text);
        return *this;
    }
    const QByteArray& data() const { return m_data; }

private:
    QByteArray m_data;
};

QByteArray Store(const std::function<void(DArchive&)>& write)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        DArchive ar(&buffer, DArchive::store);
        write(ar);
    }
    return bytes;
}

void Load(const QByteArray& bytes, const std::function<void(DArchive&)>& read)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    DArchive ar(&buffer, DArchive::load);
    read(ar);
    EXPECT_TRUE(buffer.atEnd());
}

// The first and last rows holding ink inside a rectangle of an image.
std::pair<int, int> InkRows(const QImage& image, const QRect& rect)
{
    int first = -1, last = -1;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
    return {first, last};
}

int InkRight(const QImage& image, const QRect& rect)
{
    int right = -1;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                right = std::max(right, x);
    return right;
}

QImage Paint(const std::function<void(DPPage&)>& draw, const QSize& size = QSize(400, 200))
{
    DPPage page;
    page.Begin(1, size, 150);
    page.SelectFont(DPFont(100, FolionTestFont()).ToQFont(150));
    draw(page);
    QPicture picture = page.End();
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    picture.play(&painter);
    return image;
}

// The test report with a change of layout made after it defines itself.
class LookReport : public TestReport
{
public:
    std::function<void(LookReport&)> look;
    void Define() override
    {
        TestReport::Define();
        if (look)
            look(*this);
    }
};

} // namespace

TEST(Appearance, TextPlacedByAlignmentBits)
{
    const QRect rect(20, 20, 300, 150);
    DPPage measure;
    measure.SelectFont(DPFont(100, FolionTestFont()).ToQFont(150));
    DPPage::TextLines lines;
    measure.CalcolateText(QStringLiteral("Voce di prova"), rect.width(), lines);
    ASSERT_EQ(lines.lines.size(), 1);
    const int height = lines.lineHeight;
    struct Case
    {
        unsigned align;
        int top; // where the line's band starts
    };
    const Case cases[] = {
        {0, rect.top()},
        {DPPage::alignBottom, rect.bottom() + 1 - height},
        {DPPage::alignVCenter, rect.top() + (rect.height() - height) / 2},
        {DPPage::alignVCenter | DPPage::alignRight, rect.top() + (rect.height() - height) / 2},
    };
    for (const Case& c : cases) {
        const QImage image = Paint([&](DPPage& page) {
            DPPage::TextLines l;
            page.CalcolateText(QStringLiteral("Voce di prova"), rect.width(), l);
            page.DrawTextA(rect, c.align, l, 0, 1);
        });
        const auto [first, last] = InkRows(image, rect);
        EXPECT_GE(first, c.top) << c.align;
        EXPECT_LT(last, c.top + height) << c.align;
    }
    // Across: right and centre bits; centre wins when both are set.
    struct Across
    {
        unsigned align;
        int right;
    };
    const Across across[] = {
        {DPPage::alignRight, rect.right()},
        {DPPage::alignCenter, rect.left() + (rect.width() + lines.lines[0].width) / 2},
        {DPPage::alignCenter | DPPage::alignRight,
            rect.left() + (rect.width() + lines.lines[0].width) / 2},
    };
    for (const Across& c : across) {
        const QImage image = Paint([&](DPPage& page) {
            DPPage::TextLines l;
            page.CalcolateText(QStringLiteral("Voce di prova"), rect.width(), l);
            page.DrawTextA(rect, c.align, l, 0, 1);
        });
        EXPECT_NEAR(InkRight(image, rect), c.right, 5) << c.align;
    }
}

TEST(Appearance, JustifiedLinesReachTheRightEdge)
{
    const QRect rect(20, 20, 300, 150);
    const QString text = QStringLiteral(
        "Scavo a sezione obbligata eseguito con mezzi meccanici in terreni di qualsiasi natura");
    const QImage justified = Paint([&](DPPage& page) {
        DPPage::TextLines l;
        page.CalcolateText(text, rect.width(), l);
        ASSERT_GT(l.lines.size(), 1);
        page.DrawTextA(rect, DPPage::alignJustify, l, 0, 1);
    });
    const QImage left = Paint([&](DPPage& page) {
        DPPage::TextLines l;
        page.CalcolateText(text, rect.width(), l);
        page.DrawTextA(rect, DPPage::alignLeft, l, 0, 1);
    });
    EXPECT_NEAR(InkRight(justified, rect), rect.right(), 3);
    EXPECT_LT(InkRight(left, rect), rect.right() - 3);
}

TEST(Appearance, RowResolvesTheLinesBetweenColumns)
{
    DPSection section(1, QStringLiteral("Corpo"));
    DPRow row(2, QStringLiteral("Voce"));
    section.RowAdd(row, 2);
    DPColumnText a, b, hidden, c;
    row.ColumnAdd(a, 1, DPSize(1440));
    row.ColumnAdd(b, 2, DPSize(1440));
    row.ColumnAdd(hidden, 3, DPSize(0));
    row.ColumnAdd(c, 4, DPSize(1440));
    const DPBorder thin(10, DPBorder::solid);
    const DPBorder thick(60, DPBorder::solid);
    const DPBorder dashed(20, DPBorder::dash);

    // The first column's left line is the row's.
    row.SetLeftBorder(1, thin);
    EXPECT_EQ(row.GetLeftBorder(), thin);
    EXPECT_TRUE(a.GetLeftBorder().IsNull());
    EXPECT_EQ(row.GetLeftBorder(1), thin);
    // A shared line is set on both neighbours; the hidden column is passed over.
    row.SetLeftBorder(4, thick);
    EXPECT_EQ(b.GetRightBorder(), thick);
    EXPECT_EQ(c.GetLeftBorder(), thick);
    EXPECT_TRUE(hidden.GetRightBorder().IsNull());
    EXPECT_EQ(row.GetRightBorder(2), thick);
    EXPECT_EQ(c.IsProperty(3), 1);
    EXPECT_EQ(b.IsProperty(3), 1);
    // The left one's right border wins; when it is empty the right one's left.
    b.SetRightBorder(DPBorder());
    EXPECT_EQ(row.GetLeftBorder(4), thick);
    EXPECT_EQ(row.GetRightBorder(2), thick);
    c.SetLeftBorder(DPBorder());
    b.SetRightBorder(dashed);
    EXPECT_EQ(row.GetLeftBorder(4), dashed);
    row.SetRightBorder(4, thin);
    EXPECT_EQ(row.GetRightBorder(), thin);
    // An unknown column changes nothing and reads empty.
    row.SetLeftBorder(99, thick);
    EXPECT_TRUE(row.GetLeftBorder(99).IsNull());
    EXPECT_EQ(row.GetLeftBorder(), thin);
}

TEST(Appearance, LinesTakeRoomInsideTheCells)
{
    DPSection section(1, QStringLiteral("Corpo"));
    section.LoadAvedeer(1440, QSize(11906, 16838)); // one pixel per twip
    DPRow row(2, QStringLiteral("Voce"));
    section.RowAdd(row, 2);
    DPColumnText a, b;
    row.ColumnAdd(a, 1, DPSize(1000));
    row.ColumnAdd(b, 2, DPSize(1000));
    a.SetMargin(QRect(QPoint(10, 0), QPoint(12, 0)));
    row.SetLeftBorder(DPBorder(20, DPBorder::solid));
    row.SetRightBorder(DPBorder(30, DPBorder::solid));
    a.SetRightBorder(DPBorder(25, DPBorder::solid));
    row.ArrangeColumn();
    EXPECT_EQ(row.GetColumnLeftShare(0), 20);
    EXPECT_EQ(row.GetColumnRightShare(0), 12);
    EXPECT_EQ(row.GetColumnLeftShare(1), 13);
    EXPECT_EQ(row.GetColumnRightShare(1), 30);
    // 1000 less the margins 10 and 12 and the shares 20 and 12.
    EXPECT_EQ(a.GetDrawWidth(1000), 946);
    const QRect cell(row.GetColumnLeft(0), 0, 1000, 100);
    EXPECT_EQ(a.GetPosition(cell).left(), cell.left() + 30);
    EXPECT_EQ(a.GetPosition(cell).right(), cell.right() - 24);
}

TEST(Appearance, ColumnRecordBytes)
{
    DPColumnText column(1, QStringLiteral("Importo"));
    column.SetSize(DPSize(1800));
    column.SetMargin(QRect(QPoint(40, 1), QPoint(41, 2)));
    column.SetAlign(DPPage::alignRight | DPPage::alignBottom);
    column.SetLeftBorder(DPBorder(10, DPBorder::solid));
    column.SetRightBorder(DPBorder(20, DPBorder::dash));
    column.SetBackColor(0x00112233);
    const QByteArray stored
        = Store([&](DArchive& ar) { column.DPColumn::SerializeProperty(ar, 106); });
    const QByteArray expected = Bytes()
                                    .u8(2)
                                    .size(1800)
                                    .i32(40)
                                    .i32(1)
                                    .i32(41)
                                    .i32(2)
                                    .i32(4 | 16)
                                    .border(10, 0, 1)
                                    .border(20, 0, 2)
                                    .i32(0x00112233)
                                    .styleFont(-2)
                                    .data();
    EXPECT_EQ(stored.toHex(), expected.toHex());

    // Version 100 streams hold the vertical placement in one byte, without a
    // version byte; records before version 2 have no background.
    struct Case
    {
        quint8 byte;
        unsigned align;
    };
    for (const Case& c : {Case {0, 0u}, Case {1, 16u}, Case {2, 32u}, Case {7, 4u}}) {
        DPColumnText old;
        old.SetAlign(4);
        old.SetBackColor(0x00FF0000);
        const QByteArray bytes = Bytes()
                                     .size(900)
                                     .i32(1)
                                     .i32(2)
                                     .i32(3)
                                     .i32(4)
                                     .u8(c.byte)
                                     .border(5, 0, 1)
                                     .border(0, 0, 0)
                                     .styleFont(-2)
                                     .data();
        Load(bytes, [&](DArchive& ar) { old.DPColumn::SerializeProperty(ar, 100); });
        EXPECT_EQ(old.GetAlign(), c.align) << int(c.byte);
        EXPECT_EQ(old.GetVerticalAlign(), c.align & 0x30u);
        EXPECT_TRUE(old.IsBackColorAutomatic());
        EXPECT_EQ(old.GetLeftBorder(), DPBorder(5, DPBorder::solid));
        EXPECT_EQ(old.GetMargin(), QRect(QPoint(1, 2), QPoint(3, 4)));
    }
    DPColumnText copy;
    Load(stored, [&](DArchive& ar) { copy.DPColumn::SerializeProperty(ar, 106); });
    EXPECT_EQ(copy.GetAlign(), column.GetAlign());
    EXPECT_EQ(copy.GetRightBorder(), column.GetRightBorder());
    EXPECT_EQ(copy.GetBackColor(), 0x00112233u);
}

TEST(Appearance, HeadFootRecordBytes)
{
    DPHeadFoot element(7, QStringLiteral("Titolo"));
    element.SetMargin(QRect(QPoint(40, 41), QPoint(42, 43)));
    element.SetSize(DPSize(2000));
    element.SetLeftBorder(DPBorder(10, DPBorder::solid));
    element.SetBottomBorder(DPBorder(30, DPBorder::doubleLine));
    element.SetHeight(500);
    element.SetBackColor(0x00C0C0C0);
    const QByteArray stored = Store([&](DArchive& ar) { element.SerializeProperty(ar, 106); });
    const QByteArray base = Bytes()
                                .u8(2)
                                .i32(40)
                                .i32(41)
                                .i32(42)
                                .i32(43)
                                .size(2000)
                                .border(10, 0, 1)
                                .border(0, 0, 0)
                                .border(0, 0, 0)
                                .border(30, 0, 6)
                                .i32(500)
                                .i32(0x00C0C0C0)
                                .data();
    EXPECT_EQ(stored.left(base.size()).toHex(), base.toHex());

    // A version 100 record: no height, no background, no version bytes; an
    // element sized by the module keeps its size.
    DPHeadFootText old;
    old.SetSizeToColumn();
    old.SetHeight(700);
    old.SetBackColor(0);
    const QByteArray bytes = Bytes()
                                 .i32(5)
                                 .i32(6)
                                 .i32(7)
                                 .i32(8)
                                 .size(3000)
                                 .border(0, 0, 0)
                                 .border(15, 0, 1)
                                 .border(0, 0, 0)
                                 .border(0, 0, 0)
                                 .u8(4)
                                 .raw("Capo")
                                 .styleFont(-1)
                                 .i32(2)
                                 .data();
    Load(bytes, [&](DArchive& ar) { old.SerializeProperty(ar, 100); });
    EXPECT_EQ(old.GetFixedHeight(), -1);
    EXPECT_TRUE(old.IsBackColorAutomatic());
    EXPECT_EQ(old.GetSize(), DPSize());
    EXPECT_EQ(old.GetRightBorder(), DPBorder(15, DPBorder::solid));
    EXPECT_EQ(old.GetMargin(), QRect(QPoint(5, 6), QPoint(7, 8)));
    EXPECT_EQ(old.GetText(), QStringLiteral("Capo"));

    DPHeadFoot copy;
    Load(stored, [&](DArchive& ar) { copy.SerializeProperty(ar, 106); });
    EXPECT_EQ(copy.GetFixedHeight(), 500);
    EXPECT_EQ(copy.GetBackColor(), 0x00C0C0C0u);
    EXPECT_EQ(copy.GetBottomBorder(), element.GetBottomBorder());
    EXPECT_EQ(copy.GetSize(), DPSize(2000));
}

TEST(Appearance, PrintModelKeepsTheLook)
{
    TestReport report;
    report.Define();
    report.LoadFromXMLText(QStringLiteral(
        "<Print id=\"1\"><Section id=\"10\"><Row id=\"100\">"
        "<Column id=\"2\"><Align>36</Align><BackColor>255</BackColor>"
        "<LeftBorder><Style>1</Style><Size>15</Size></LeftBorder></Column>"
        "<Head id=\"1\"><Margin>10;20;30;40</Margin><Height>600</Height>"
        "<BackColor>65280</BackColor><TopBorder><Style>6</Style><Size>40</Size></TopBorder>"
        "</Head></Row></Section></Print>"));
    EXPECT_EQ(report.m_quantity.GetAlign(), 36u);
    EXPECT_EQ(report.m_quantity.GetBackColor(), 255u);
    EXPECT_EQ(report.m_quantity.GetLeftBorder(), DPBorder(15, DPBorder::solid));
    EXPECT_EQ(report.m_title1.GetMargin(), QRect(QPoint(10, 20), QPoint(30, 40)));
    EXPECT_EQ(report.m_title1.GetFixedHeight(), 600);
    EXPECT_EQ(report.m_title1.GetBackColor(), 65280u);
    EXPECT_EQ(report.m_title1.GetTopBorder(), DPBorder(40, DPBorder::doubleLine));

    TestReport copy;
    copy.Define();
    copy.LoadFromXMLText(report.SaveToXMLText());
    EXPECT_EQ(copy.m_quantity.GetAlign(), 36u);
    EXPECT_EQ(copy.m_quantity.GetBackColor(), 255u);
    EXPECT_EQ(copy.m_quantity.GetLeftBorder(), report.m_quantity.GetLeftBorder());
    EXPECT_TRUE(copy.m_amount.IsBackColorAutomatic());
    EXPECT_EQ(copy.m_title1.GetMargin(), report.m_title1.GetMargin());
    EXPECT_EQ(copy.m_title1.GetFixedHeight(), 600);
    EXPECT_EQ(copy.m_title1.GetTopBorder(), report.m_title1.GetTopBorder());
    EXPECT_EQ(copy.m_title2.GetFixedHeight(), -1);
    EXPECT_TRUE(copy.m_title2.IsBackColorAutomatic());
}

TEST(Appearance, HeadWithHeightLinesAndBackgroundOnThePage)
{
    LookReport report;
    report.process = [](TestReport& r) { r.Item(QStringLiteral("Voce"), 1, 2); };
    report.m_strFoot.clear();
    // The page head: 1 inch high, framed, on a light green background.
    report.look = [](LookReport& r) {
        r.m_pageHead.SetHeight(1440);
        r.m_pageHead.SetTopBorder(DPBorder(30, DPBorder::solid));
        r.m_pageHead.SetBottomBorder(DPBorder(30, DPBorder::solid));
        r.m_pageHead.SetBackColor(0x00C0FFC0);
        r.m_pageHead.SetStyle(DPPage::alignCenter | DPPage::alignBottom);
    };
    DAvedeer printer;
    SetupTestPrinter(printer, 150);
    printer.PrintAdd(&report);
    printer.PreparePrinting();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded) << printer.GetErrorMessage().toStdString();
    DPMemPage page;
    ASSERT_EQ(printer.LoadPage(1, page), 1);
    const QImage image = FolionRenderPage(page, 150);
    const QRect area = report.m_section.GetDrawRect();
    const int line = DPBorder(30, DPBorder::solid).GetExtent(150);
    const int height = 150 + 2 * line;
    // The head part is as high as the fixed height and its two lines.
    ASSERT_FALSE(page.m_parts.isEmpty());
    EXPECT_EQ(page.m_parts[0].kind, DPPagePart::kindPageHead);
    EXPECT_EQ(page.m_parts[0].extent, height);
    // Lines at the top and bottom edge, green between, the text at the bottom.
    EXPECT_LT(qGray(image.pixel(area.left() + 5, area.top())), 64);
    EXPECT_LT(qGray(image.pixel(area.left() + 5, area.top() + height - 1)), 64);
    EXPECT_EQ(image.pixel(area.left() + 5, area.top() + line + 5), qRgb(0xC0, 0xFF, 0xC0));
    const auto [first, last] = InkRows(
        image, QRect(area.left() + 20, area.top() + line + 1, area.width() - 40, 150 - 2));
    EXPECT_GT(first, area.top() + 150 / 2);
    EXPECT_LE(last, area.top() + line + 150);
    printer.EndAvedeing();
}

TEST(Appearance, ColumnLinesDrawnBetweenCells)
{
    LookReport report;
    report.process = [](TestReport& r) { r.Item(QStringLiteral("Voce"), 1, 2); };
    report.m_strFoot.clear();
    report.look = [](LookReport& r) { r.m_row.SetRightBorder(2, DPBorder(30, DPBorder::solid)); };
    DAvedeer printer;
    SetupTestPrinter(printer, 150);
    printer.PrintAdd(&report);
    printer.PreparePrinting();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded) << printer.GetErrorMessage().toStdString();
    DPMemPage page;
    ASSERT_EQ(printer.LoadPage(1, page), 1);
    const QImage image = FolionRenderPage(page, 150);
    // The row part: below the page head and the titles.
    int top = report.m_section.GetDrawRect().top();
    for (const DPPagePart& part : page.m_parts) {
        if (part.kind == DPPagePart::kindRow)
            break;
        top += part.extent;
    }
    const int x = report.m_row.GetColumnLeft(2);
    EXPECT_LT(qGray(image.pixel(x, top + 2)), 64);
    EXPECT_EQ(qGray(image.pixel(report.m_row.GetColumnLeft(1), top + 2)), 255);
    printer.EndAvedeing();
}

TEST(Appearance, GridEditsColumnAndHeadLook)
{
    DPSection section(1, QStringLiteral("Corpo"));
    DPRow row(2, QStringLiteral("Voce"));
    section.RowAdd(row, 2);
    DPColumnText a, b;
    row.ColumnAdd(a, 1, QStringLiteral("A"), DPSize(1440));
    row.ColumnAdd(b, 2, QStringLiteral("B"), DPSize(1440));
    const QString look = QStringLiteral("Aspetto");
    const QString lines = QStringLiteral("Bordi e sfondo");
    auto edit = [&](DPObject& object, const std::function<void(DPPropertyGrid&)>& change) {
        DPPropertyGrid grid;
        {
            DPPropertyExchange exchange(nullptr, &grid, 0, 1);
            object.PropertyExchange(exchange);
        }
        change(grid);
        DPPropertyExchange exchange(nullptr, &grid, 1, 1);
        object.PropertyExchange(exchange);
    };
    edit(a, [&](DPPropertyGrid& grid) {
        EXPECT_EQ(grid.FindItem(look, QStringLiteral("Allineamento orizzontale"))->GetEntries(),
            QStringLiteral("A sinistra;Al centro;A destra;Giustificato").split(';'));
        grid.FindItem(look, QStringLiteral("Allineamento verticale"))->EditValue(2);
        grid.FindItem(look, QStringLiteral("Allineamento orizzontale"))->EditValue(3);
        grid.FindItem(look, QStringLiteral("Dimensione"))->EditValue(2000);
        DPPropertyItem* group = grid.FindItem(look, lines);
        ASSERT_NE(group, nullptr);
        grid.FindItem(group, QStringLiteral("Linea destra"))->EditValue(1);
        grid.FindItem(group, QStringLiteral("Linea destra - Spessore"))->EditValue(25);
        grid.FindItem(group, QStringLiteral("Sfondo"))->EditValue(QStringLiteral("#102030"));
    });
    EXPECT_EQ(a.GetAlign(), DPPage::alignBottom | DPPage::alignJustify);
    EXPECT_EQ(a.GetSize(), DPSize(2000));
    // The line between A and B belongs to both.
    EXPECT_EQ(a.GetRightBorder(), DPBorder(25, DPBorder::solid));
    EXPECT_EQ(b.GetLeftBorder(), DPBorder(25, DPBorder::solid));
    EXPECT_EQ(a.GetBackColor(), 0x00302010u);
    EXPECT_EQ(a.IsProperty(3), 1);

    // An element over a column has no width or height to edit; a free one has.
    DPHeadFoot title(1, QStringLiteral("Titolo"));
    title.SetColumn(1);
    DPHeadFoot free(2, QStringLiteral("Nota"));
    edit(title, [&](DPPropertyGrid& grid) {
        EXPECT_EQ(grid.FindItem(look, QStringLiteral("Larghezza")), nullptr);
        EXPECT_EQ(grid.FindItem(look, QStringLiteral("Altezza")), nullptr);
        DPPropertyItem* group = grid.FindItem(look, lines);
        ASSERT_NE(group, nullptr);
        grid.FindItem(group, QStringLiteral("Linea inferiore"))->EditValue(6);
        grid.FindItem(group, QStringLiteral("Linea inferiore - Spessore"))->EditValue(40);
        grid.FindItem(group, QStringLiteral("Margine superiore"))->EditValue(900); // above 620
    });
    EXPECT_EQ(title.GetBottomBorder(), DPBorder(40, DPBorder::doubleLine));
    EXPECT_EQ(title.GetMargin().top(), 620);
    EXPECT_EQ(title.IsProperty(3), 1);
    edit(free, [&](DPPropertyGrid& grid) {
        grid.FindItem(look, QStringLiteral("Altezza"))->EditValue(720);
        grid.FindItem(look, QStringLiteral("Larghezza"))->EditValue(3000);
    });
    EXPECT_EQ(free.GetFixedHeight(), 720);
    EXPECT_EQ(free.GetSize(), DPSize(3000));
    edit(free, [&](DPPropertyGrid& grid) {
        grid.FindItem(look, QStringLiteral("Altezza"))->EditValue(0);
    });
    EXPECT_EQ(free.GetFixedHeight(), -1);

    // The row: an inner line, margins and background go to every column.
    edit(row, [&](DPPropertyGrid& grid) {
        DPPropertyItem* group = grid.FindItem(look, lines);
        ASSERT_NE(group, nullptr);
        grid.FindItem(group, QStringLiteral("Linea tra le colonne"))->EditValue(3);
        grid.FindItem(group, QStringLiteral("Linea tra le colonne - Spessore"))->EditValue(10);
        grid.FindItem(group, QStringLiteral("Margine sinistro"))->EditValue(100);
        grid.FindItem(group, QStringLiteral("Linea orizzontale"))->EditValue(1);
        grid.FindItem(group, QStringLiteral("Linea orizzontale - Spessore"))->EditValue(5);
        grid.FindItem(QStringLiteral("Colonne"), QStringLiteral("B"))->EditValue(3000);
    });
    EXPECT_EQ(b.GetSize(), DPSize(3000));
    for (DPColumn* column : {static_cast<DPColumn*>(&a), static_cast<DPColumn*>(&b)}) {
        EXPECT_EQ(column->GetLeftBorder(), DPBorder(10, DPBorder::dot));
        EXPECT_EQ(column->GetRightBorder(), DPBorder(10, DPBorder::dot));
        EXPECT_EQ(column->GetMargin().left(), 100);
    }
    EXPECT_EQ(row.GetBorder(), DPBorder(5, DPBorder::solid));
    EXPECT_EQ(row.GetBorder2(), DPBorder(5, DPBorder::solid));
    EXPECT_EQ(row.IsProperty(3), 1);
}

TEST(Appearance, HeadLinesKeepTheirLook)
{
    // Drawn: the titles' line on a light background with a line at the left edge.
    LookReport report;
    report.process = [](TestReport& r) { r.Item(QStringLiteral("Voce"), 1, 2); };
    report.m_strFoot.clear();
    report.look = [](LookReport& r) {
        DPHeadFootList::Line_t& line = *r.m_row.GetHead().LineObject(0);
        line.SetLeftBorder(DPBorder(30, DPBorder::solid));
        line.SetBackColor(0x00FFE0E0); // light blue as 0x00BBGGRR
    };
    DAvedeer printer;
    SetupTestPrinter(printer, 150);
    printer.PrintAdd(&report);
    printer.PreparePrinting();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded) << printer.GetErrorMessage().toStdString();
    DPMemPage page;
    ASSERT_EQ(printer.LoadPage(1, page), 1);
    const QImage image = FolionRenderPage(page, 150);
    int top = report.m_section.GetDrawRect().top();
    int height = 0;
    for (const DPPagePart& part : page.m_parts) {
        if (part.kind == DPPagePart::kindRowHead) {
            height = part.extent;
            break;
        }
        top += part.extent;
    }
    ASSERT_GT(height, 4);
    const int left = report.m_row.GetRowLeft();
    EXPECT_LT(qGray(image.pixel(left + 1, top + height / 2)), 64);
    EXPECT_EQ(image.pixel(left + 8, top + 1), qRgb(0xE0, 0xE0, 0xFF));
    printer.EndAvedeing();

    // Kept by the saved state of the row, and by the print model.
    TestReport source;
    source.Define();
    source.m_row.FootLineAdd(DPHeadFoot::kindPage | DPHeadFoot::kindRowUse);
    source.m_row.GetFoot().LineObject(0)->SetRightBorder(DPBorder(25, DPBorder::dash));
    source.m_row.GetHead().LineObject(0)->SetLeftBorder(DPBorder(10, DPBorder::solid));
    source.m_row.GetHead().LineObject(0)->SetBackColor(0x00112233);
    source.m_pageFoot.SetFoot(true);
    DPHeadFoot rowFoot(30, QStringLiteral("Piede"));
    source.m_row.FootAdd(rowFoot, 30, DPSize(-1));
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        DArchive ar(&buffer, DArchive::store);
        source.m_row.SerializeProperty(ar, 106);
        ar.Flush();
    }
    TestReport target;
    target.Define();
    DPHeadFoot targetFoot(30, QStringLiteral("Piede"));
    target.m_row.FootLineAdd(DPHeadFoot::kindPage | DPHeadFoot::kindRowUse);
    target.m_row.FootAdd(targetFoot, 30, DPSize(-1));
    Load(bytes, [&](DArchive& ar) { target.m_row.SerializeProperty(ar, 106); });
    ASSERT_NE(target.m_row.GetHead().LineObject(0), nullptr);
    EXPECT_EQ(target.m_row.GetHead().LineObject(0)->GetLeftBorder(), DPBorder(10, DPBorder::solid));
    ASSERT_NE(target.m_row.GetFoot().LineObject(0), nullptr);
    EXPECT_EQ(target.m_row.GetFoot().LineObject(0)->GetRightBorder(), DPBorder(25, DPBorder::dash));
    EXPECT_EQ(target.m_row.IsProperty(DPObject::propertyCustom), 1);

    TestReport model;
    model.Define();
    model.LoadFromXMLText(source.SaveToXMLText());
    ASSERT_NE(model.m_row.GetHead().LineObject(0), nullptr);
    EXPECT_EQ(model.m_row.GetHead().LineObject(0)->GetBackColor(), 0x00112233u);
    EXPECT_EQ(model.m_row.GetHead().LineObject(0)->GetLeftBorder(), DPBorder(10, DPBorder::solid));
}

TEST(Appearance, GridEditsAHeadLine)
{
    DPRow row(2, QStringLiteral("Voce"));
    row.HeadLineAdd(DPHeadFoot::kindPage | DPHeadFoot::kindRowUse);
    row.HeadLineAdd(DPHeadFoot::kindPage | DPHeadFoot::kindRowUse);
    DPHeadFootList::Line_t& line = *row.GetHead().LineObject(1);
    EXPECT_EQ(line.GetName(), QStringLiteral("Riga 2"));
    EXPECT_EQ(line.GetParentObject(), &row);
    DPPropertyGrid grid;
    {
        DPPropertyExchange exchange(nullptr, &grid, 0, 1);
        line.PropertyExchange(exchange);
    }
    DPPropertyItem* group
        = grid.FindItem(QStringLiteral("Aspetto"), QStringLiteral("Bordi e sfondo"));
    ASSERT_NE(group, nullptr);
    grid.FindItem(group, QStringLiteral("Linea destra"))->EditValue(6);
    grid.FindItem(group, QStringLiteral("Linea destra - Spessore"))->EditValue(30);
    grid.FindItem(group, QStringLiteral("Sfondo"))->EditValue(QStringLiteral("non un colore"));
    {
        DPPropertyExchange exchange(nullptr, &grid, 1, 1);
        line.PropertyExchange(exchange);
    }
    EXPECT_EQ(line.GetRightBorder(), DPBorder(30, DPBorder::doubleLine));
    // A text that is no colour leaves the background as it was.
    EXPECT_TRUE(line.IsBackColorAutomatic());
    EXPECT_EQ(row.IsProperty(3), 1);
}

// A turned text: upwards and downwards only with a fixed height, upside down
// always; the angle travels with the saved state and the grid.
TEST(Appearance, TurnedHeadText)
{
    auto inkBox = [](int orientation, int height) {
        DPHeadFootText element(1, QStringLiteral("Titolo"));
        element.SetText(QStringLiteral("Capitolo primo"));
        element.SetStyle(DPPage::alignLeft);
        element.SetOrientation(orientation);
        element.SetHeight(height);
        DPPage page;
        page.Begin(1, QSize(400, 400), 150);
        const QRect area(50, 50, 300, 300);
        element.Draw(page, DPFont(100, FolionTestFont()), 150, area, 1, 1);
        QPicture picture = page.End();
        QImage image(400, 400, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        picture.play(&painter);
        painter.end();
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    box |= QRect(x, y, 1, 1);
        return box;
    };
    const QRect flat = inkBox(0, -1);
    ASSERT_FALSE(flat.isEmpty());
    EXPECT_GT(flat.width(), flat.height() * 3);
    EXPECT_LT(flat.top(), 80);
    // Automatic height: lies flat.
    EXPECT_EQ(inkBox(900, -1), flat);
    const QRect up = inkBox(900, 2000);
    EXPECT_GT(up.height(), up.width() * 3);
    EXPECT_LT(up.left(), 80); // the first line along the left edge
    EXPECT_GT(up.bottom(), 300); // read from the bottom
    const QRect down = inkBox(2700, 2000);
    EXPECT_GT(down.height(), down.width() * 3);
    EXPECT_GT(down.right(), 320);
    EXPECT_LT(down.top(), 80);
    const QRect upsideDown = inkBox(1800, -1);
    EXPECT_GT(upsideDown.width(), upsideDown.height() * 3);
    EXPECT_GT(upsideDown.bottom(), 320);

    DPHeadFootText element;
    element.SetOrientation(450);
    EXPECT_EQ(element.GetOrientation(), 0);
    element.SetOrientation(2700);
    QByteArray bytes = Store([&](DArchive& ar) { element.SerializeProperty(ar, 106); });
    DPHeadFootText copy;
    Load(bytes, [&](DArchive& ar) { copy.SerializeProperty(ar, 106); });
    EXPECT_EQ(copy.GetOrientation(), 2700);

    DPPropertyGrid grid;
    {
        DPPropertyExchange exchange(nullptr, &grid, 0, 1);
        copy.PropertyExchange(exchange);
    }
    DPPropertyItem* item = nullptr;
    for (int i = 0; i < grid.topLevelItemCount() && !item; ++i)
        item = grid.FindItem(
            static_cast<DPPropertyItem*>(grid.topLevelItem(i)), QStringLiteral("Orientamento"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetValue().toInt(), 3);
    item->EditValue(1);
    {
        DPPropertyExchange exchange(nullptr, &grid, 1, 1);
        copy.PropertyExchange(exchange);
    }
    EXPECT_EQ(copy.GetOrientation(), 900);
}

TEST(Appearance, ElementTypeTellsWhereItStands)
{
    TestReport report;
    report.Define();
    DPHeadFoot rowFoot(30, QStringLiteral("Piede"));
    report.m_row.FootLineAdd(DPHeadFoot::kindPage | DPHeadFoot::kindRowUse);
    report.m_row.FootAdd(rowFoot, 30, DPSize(-1));
    DPHeadFoot alone;
    EXPECT_EQ(report.m_title1.GetType(), QStringLiteral("Intestazione"));
    EXPECT_EQ(rowFoot.GetType(), QStringLiteral("Piè pagina"));
    EXPECT_EQ(report.m_pageHead.GetType(), QStringLiteral("Intestazione"));
    EXPECT_EQ(report.m_pageFoot.GetType(), QStringLiteral("Piè pagina"));
    EXPECT_EQ(alone.GetType(), QStringLiteral("Intestazione/Piè pagina"));
}

TEST(Appearance, DashedLinesAndBordersInRtf)
{
    // Patterns in units of the border's size: 20 twips at 144 ppi is 2 pixels.
    struct Pattern
    {
        DPBorder::LineStyle_e style;
        QList<int> pixels;
    };
    const Pattern patterns[] = {
        {DPBorder::solid, {}},
        {DPBorder::dash, {12, 4}},
        {DPBorder::dot, {4, 4}},
        {DPBorder::dashDot, {20, 4, 4, 4}},
        {DPBorder::dashDotDot, {20, 4, 4, 4, 4, 4}},
        {DPBorder::doubleLine, {}},
    };
    for (const Pattern& p : patterns)
        EXPECT_EQ(DPBorder(20, p.style).GetDashPattern(144), p.pixels) << p.style;
    EXPECT_EQ(DPBorder(1, DPBorder::dot).GetDashPattern(72), QList<int>({1, 1}));

    // Drawn: a dashed line shows its dashes, a solid one is whole.
    auto runs = [](DPBorder::LineStyle_e style) {
        const QImage image = Paint([&](DPPage& page) {
            page.HBorder(DPBorder(96, style), 10, 310, 50); // 10 pixels a unit at 150 ppi
        });
        int count = 0;
        bool ink = false;
        for (int x = 0; x < image.width(); ++x) {
            const bool now = qGray(image.pixel(x, 50)) < 128;
            if (now && !ink)
                ++count;
            ink = now;
        }
        return count;
    };
    EXPECT_EQ(runs(DPBorder::solid), 1);
    EXPECT_EQ(runs(DPBorder::dash), 4); // 60 on, 20 off over 300 pixels
    EXPECT_EQ(runs(DPBorder::dot), 8);

    ScribaWriteRtfArchive ar;
    DPBorder(40, DPBorder::doubleLine).WriteRtf(ar, "clbrdrl");
    DPBorder(40, DPBorder::solid).WriteRtf(ar, "clbrdrr");
    DPBorder(40, DPBorder::thinThickLarge).WriteRtf(ar, "clbrdrt");
    DPBorder().WriteRtf(ar, "clbrdrb");
    ASSERT_TRUE(ar.Close());
    const QByteArray rtf = ar.GetData();
    EXPECT_TRUE(rtf.contains("\\clbrdrl \\brdrdb \\brdrw10 \\brdrcf1 ")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("\\clbrdrr \\brdrs \\brdrw40 \\brdrcf1 ")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("\\clbrdrt \\brdrtnthlg \\brdrw20 ")) << rtf.toStdString();
    EXPECT_FALSE(rtf.contains("clbrdrb"));

    EXPECT_EQ(DPFont(105, QStringLiteral("Arial")).GetRtfSize(), 21);
    EXPECT_EQ(DPFont(100, QStringLiteral("Arial")).GetRtfSize(), 20);
    EXPECT_EQ(DPFont(100, QStringLiteral("Arial"), DPFont::styleBold | DPFont::styleStrikeOut)
                  .GetRtfAttrib(),
        9);
}

TEST(Appearance, BorderListFillsWhatIsFree)
{
    const DPBorder a(10, DPBorder::solid);
    const DPBorder b(20, DPBorder::doubleLine);
    using Segment = std::tuple<int, int, int, int>; // start, length, flags, style
    auto segments = [](const DPBorderList& list) {
        std::vector<Segment> out;
        for (int i = 0; i < list.GetSize(); ++i)
            out.emplace_back(
                list[i].start, list[i].length, list[i].flags, list[i].border.GetStyle());
        return out;
    };
    // Touching pieces of one border merge across the gap they close.
    DPBorderList merged;
    merged.Add(0, 10, a, 0);
    merged.Add(20, 10, a, 0);
    merged.Add(10, 30, a, 0);
    EXPECT_EQ(segments(merged), (std::vector<Segment> {{0, 40, 0, 1}}));
    // A piece inside a segment of another border changes nothing.
    DPBorderList inside;
    inside.Add(0, 100, a, 0);
    inside.Add(20, 10, b, 0x30);
    EXPECT_EQ(segments(inside), (std::vector<Segment> {{0, 100, 0, 1}}));
    // Overlapping another border: the free parts on both sides, the start bit on
    // the first only, the end bit on the last.
    DPBorderList around;
    around.Add(20, 10, a, 0);
    around.Add(10, 30, b, 0x30);
    EXPECT_EQ(segments(around),
        (std::vector<Segment> {{10, 10, 0x10, 6}, {20, 10, 0, 1}, {30, 10, 0x20, 6}}));
    // A null border adds nothing; another list is added piece by piece.
    around.Add(0, 5, DPBorder(), 0);
    DPBorderList copy;
    copy.Add(around);
    EXPECT_EQ(segments(copy), segments(around));
    copy.Add(inside);
    EXPECT_EQ(segments(copy),
        (std::vector<Segment> {
            {0, 10, 0, 1}, {10, 10, 0x10, 6}, {20, 10, 0, 1}, {30, 10, 0x20, 6}, {40, 60, 0, 1}}));
    EXPECT_EQ(copy.GetHeight(150), b.GetExtent(150));
}

// A bottom-aligned cell prints level with the last line of a taller neighbour,
// a centred one in the middle.
TEST(Appearance, CellsPlacedDownByTheirColumn)
{
    LookReport report;
    report.m_strFoot.clear();
    report.look = [](LookReport& r) {
        r.m_quantity.SetAlign(DPPage::alignRight | DPPage::alignBottom);
        r.m_amount.SetAlign(DPPage::alignRight | DPPage::alignVCenter);
    };
    report.process = [](TestReport& r) {
        r.Item(
            QStringLiteral("Scavo a sezione obbligata eseguito con mezzi meccanici in terreni di "
                           "qualsiasi natura e consistenza, compreso il carico sugli automezzi."),
            3, 37.5);
    };
    DAvedeer printer;
    SetupTestPrinter(printer, 150);
    printer.PrintAdd(&report);
    printer.PreparePrinting();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded) << printer.GetErrorMessage().toStdString();
    DTextFolionPagesIterator text;
    printer.PrintPages(&text);
    const QStringList lines = text.GetText().split(QLatin1Char('\n'));
    // Three lines of description: the amount beside the second, the quantity
    // beside the last.
    EXPECT_TRUE(
        lines.contains(QStringLiteral("Scavo a sezione obbligata eseguito con mezzi meccanici in")))
        << text.GetText().toStdString();
    EXPECT_TRUE(lines.contains(
        QStringLiteral("terreni di qualsiasi natura e consistenza, compreso il carico\t37.50")))
        << text.GetText().toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("sugli automezzi.\t3.00")))
        << text.GetText().toStdString();
    printer.EndAvedeing();
}

// Texts print in their font's colour; a number in the colour its format's
// section names.
TEST(Appearance, TextsInTheirColours)
{
    LookReport report;
    report.m_strFoot.clear();
    report.look = [](LookReport& r) {
        DPFont blue(100, FolionTestFont(), DPFont::styleBold);
        blue.SetColor(0x00FF0000); // 0x00BBGGRR
        r.m_pageHead.SetFont(blue);
    };
    report.process = [](TestReport& r) {
        r.m_description.SetData(QStringLiteral("Voce"));
        r.m_quantity.SetData(-3, QStringLiteral("0,00;[Rosso]-0,00"));
        r.RowPrint();
    };
    DAvedeer printer;
    SetupTestPrinter(printer, 150);
    printer.PrintAdd(&report);
    printer.PreparePrinting();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded) << printer.GetErrorMessage().toStdString();
    DPMemPage page;
    ASSERT_EQ(printer.LoadPage(1, page), 1);
    const QImage image = FolionRenderPage(page, 150);
    auto count = [&](const QRect& rect, auto test) {
        int n = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                if (test(QColor(image.pixel(x, y))))
                    ++n;
        return n;
    };
    const QRect area = report.m_section.GetDrawRect();
    const int headHeight = page.m_parts.value(0).extent;
    const QRect head(area.left(), area.top(), area.width(), headHeight);
    EXPECT_GT(count(head, [](const QColor& c) { return c.blue() > 200 && c.red() < 80; }), 20);
    const QRect quantity(report.m_row.GetColumnLeft(1), area.top() + headHeight,
        report.m_row.GetColumnPixelWidth(1), area.height() / 4);
    EXPECT_GT(count(quantity, [](const QColor& c) { return c.red() > 200 && c.green() < 80; }), 10);
    // The description keeps the default black.
    const QRect description(report.m_row.GetColumnLeft(0), area.top() + headHeight,
        report.m_row.GetColumnPixelWidth(0), area.height() / 4);
    EXPECT_EQ(
        count(description, [](const QColor& c) { return c.red() > 200 && c.green() < 80; }), 0);
    printer.EndAvedeing();
}

// Elements of one line across the row: automatic ones share what lengths leave,
// the leftmost taking the remainder; one sized on a range of columns spans them,
// hidden ones included, as one piece.
TEST(Appearance, HeadLinePlacesItsElements)
{
    DPSection section(1, QStringLiteral("Corpo"));
    section.LoadAvedeer(1440, QSize(11906, 16838)); // one pixel per twip
    DPRow row(2, QStringLiteral("Voce"));
    section.RowAdd(row, 2);
    DPColumnText c1, c2, c3, c4;
    row.ColumnAdd(c1, 1, DPSize(250));
    row.ColumnAdd(c2, 2, DPSize(250));
    row.ColumnAdd(c3, 3, DPSize(250));
    row.ColumnAdd(c4, 4, DPSize(250));
    DPHeadFoot a, b, c, fixed, none, span, title;
    row.HeadLineAdd(DPHeadFoot::kindPage | DPHeadFoot::kindRowUse);
    row.HeadAdd(a, 1, DPSize(-1));
    row.HeadAdd(b, 2, DPSize(-1));
    row.HeadAdd(c, 3, DPSize(-1));
    row.HeadLineAdd(DPHeadFoot::kindPage | DPHeadFoot::kindRowUse);
    row.HeadAdd(fixed, 4, DPSize(300));
    row.HeadAdd(none, 5, DPSize(0));
    row.HeadAdd(span, 6, DPSize(0, 0, 2, 4));
    title.SetColumn(1);
    row.HeadAdd(title, 7, DPSize(-1));
    row.ArrangeColumn();
    const int left = row.GetRowLeft();
    using Place = std::tuple<DPHeadFoot*, int, int>;
    auto places = [&](int line) {
        std::vector<Place> out;
        for (const DPRow::HeadFootPlace_t& p : row.PlaceHeadFootLine(false, 0xFF, line))
            out.emplace_back(p.element, p.left - left, p.width);
        return out;
    };
    EXPECT_EQ(places(0), (std::vector<Place> {{&a, 0, 334}, {&b, 334, 333}, {&c, 667, 333}}));
    EXPECT_EQ(
        places(1), (std::vector<Place> {{&fixed, 0, 300}, {&span, 250, 750}, {&title, 0, 250}}));
    EXPECT_EQ(row.PlaceHeadFootLine(false, 0xFF, 1)[2].cell, &c1);
    // A hidden column inside the range: still one piece over what is shown.
    row.ColumnSetSize(c3, DPSize(0));
    row.ResetArrange();
    row.ArrangeColumn();
    const std::vector<Place> hidden = places(1);
    ASSERT_EQ(hidden.size(), 3u);
    EXPECT_EQ(std::get<2>(hidden[1]), 500);
}

TEST(Appearance, RichCellPlacedDownByItsColumn)
{
    DPColumnRtf rich(4, QStringLiteral("Nota"));
    LookReport report;
    report.m_strFoot.clear();
    report.look = [&](LookReport& r) {
        r.m_row.ColumnAdd(rich, 4, QStringLiteral("Nota"), DPSize(1400));
        rich.SetAlign(DPPage::alignBottom);
    };
    report.process = [&](TestReport& r) {
        rich.SetData(QStringLiteral("{\\rtf1 Fine}"));
        r.Item(
            QStringLiteral("Scavo a sezione obbligata eseguito con mezzi meccanici in terreni di "
                           "qualsiasi natura e consistenza, compreso il carico sugli automezzi."),
            3, 37.5);
    };
    DAvedeer printer;
    SetupTestPrinter(printer, 150);
    printer.PrintAdd(&report);
    printer.PreparePrinting();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded) << printer.GetErrorMessage().toStdString();
    DTextFolionPagesIterator text;
    printer.PrintPages(&text);
    const QStringList lines = text.GetText().split(QLatin1Char('\n'));
    // The note stands beside the description's last line.
    const auto last = std::find_if(lines.begin(), lines.end(),
        [](const QString& line) { return line.contains(QLatin1String("automezzi.")); });
    ASSERT_NE(last, lines.end()) << text.GetText().toStdString();
    EXPECT_TRUE(last->endsWith(QLatin1String("automezzi.\tFine"))) << text.GetText().toStdString();
    printer.EndAvedeing();
}

TEST(Appearance, DataNumberHeadTakesItsFormatColour)
{
    const DPFont font(100, FolionTestFont());
    struct Case
    {
        double value;
        QColor colour;
    };
    for (const Case& c : {Case {3, QColor(0, 0, 0)}, Case {-3, QColor(255, 0, 0)}}) {
        DPHeadFootDataDouble element(1, QStringLiteral("Totale"));
        element.SetData(c.value, QStringLiteral("0,00;[Rosso]-0,00"));
        Load(Store([&](DArchive& ar) { element.ProcessWrite(ar); }),
            [&](DArchive& ar) { element.ProcessRead(ar); });
        EXPECT_EQ(element.GetTextColor(font), c.colour) << c.value;
    }
    DPHeadFootDataDouble empty;
    DPFont green = font;
    green.SetColor(0x0000FF00);
    EXPECT_EQ(empty.GetTextColor(green), QColor(0, 255, 0));
}

TEST(Appearance, RichColumnsOfferAutomaticAlignment)
{
    DPColumnRtf rich(1, QStringLiteral("Nota"));
    rich.SetAlign(DPPage::alignCenter);
    DPPropertyGrid grid;
    {
        DPPropertyExchange exchange(nullptr, &grid, 0, 1);
        rich.PropertyExchange(exchange);
    }
    DPPropertyItem* item
        = grid.FindItem(QStringLiteral("Aspetto"), QStringLiteral("Allineamento orizzontale"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetEntries().value(0), QStringLiteral("Automatico"));
    EXPECT_EQ(item->GetValue().toInt(), 2);
    item->EditValue(0);
    {
        DPPropertyExchange exchange(nullptr, &grid, 1, 1);
        rich.PropertyExchange(exchange);
    }
    EXPECT_EQ(rich.GetAlign() & DPPage::alignMask, unsigned(DPPage::alignAutomatic));
}
