#include "FolionTestReport.h"

#include <folion/DPColumnRtf.h>

#include <kernix/DArchive.h>

#include <scriba/ScribaWriteRtfArchive.h>

#include <gtest/gtest.h>

#include <QBuffer>

namespace {

QByteArray Written(DPColumn& column)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    DArchive ar(&buffer, DArchive::store);
    column.ProcessWrite(ar);
    ar.Flush();
    return bytes;
}

void Read(DPColumn& column, QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    DArchive ar(&buffer, DArchive::load);
    column.ProcessRead(ar);
}

// One dotted or numeric cell measured on a page.
struct Measured
{
    int lines = 0;
    int height = 0;
    QString text;
};

Measured Measure(DPColumnDouble& column, int level, int dots)
{
    DPColumnDouble writer;
    writer.SetData(1234.5, QStringLiteral("#,##0.00"), dots);
    writer.SetDataLevel(level);
    DPColumnDouble& reader = column;
    Read(reader, Written(writer));
    DPPage page;
    page.Begin(1, QSize(1240, 1754), 150);
    DPRowInfo info;
    info.Reset(1);
    reader.GetRowInfo(page, info, 0, 400);
    Measured result;
    result.lines = static_cast<int>(info.GetColumn(0).lineHeights.size());
    result.height = info.HeightOf(0, 0, result.lines);
    result.text = reader.GetPaginateText();
    page.End();
    return result;
}

} // namespace

TEST(NumberColumn, ProcessRecordWithLevelDataFontAndDotLines)
{
    DPColumnDouble column;
    column.SetData(2.5, QStringLiteral("0.00"), 2);
    column.SetDataLevel(3);
    column.SetDataFont(7);
    const QByteArray expected = QByteArray::fromHex("01000700" // flags: value, level, font, dots
                                                    "0000000000000440" // 2.5
                                                    "04"
                                                    "302e3030" // "0.00"
                                                    "03000000"
                                                    "07000000"
                                                    "02000000");
    EXPECT_EQ(Written(column).toHex(), expected.toHex());
    // Everything is cleared once written: the next record is the bare flags.
    EXPECT_EQ(Written(column).toHex(), QByteArray("00000000"));

    DPColumnDouble reader;
    Read(reader, expected);
    EXPECT_EQ(reader.GetPaginateLevel(), 3);
    EXPECT_EQ(reader.GetPaginateDotLines(), 2);
    EXPECT_DOUBLE_EQ(reader.GetPaginateValue(), 2.5);
    Read(reader, QByteArray::fromHex("00000000"));
    EXPECT_EQ(reader.GetPaginateLevel(), 0);
    EXPECT_FALSE(reader.HasData());

    // Fewer than one dot line takes the column's default.
    DPColumnDouble defaults;
    defaults.m_nDefaultDotLines = 3;
    defaults.SetData(1, QString(), 0);
    Read(reader, Written(defaults));
    EXPECT_EQ(reader.GetPaginateDotLines(), 3);
}

TEST(NumberColumn, DataFontsAndLevelFonts)
{
    DPColumnDouble column;
    const DPFont own(100, QStringLiteral("Arial"));
    const DPFont marked(120, QStringLiteral("Arial"), DPFont::styleBold);
    const DPFont third(80, QStringLiteral("Arial"), DPFont::styleItalic);
    column.SetFont(own);
    column.DefineDataFont(5, QStringLiteral("Evidenza"));
    column.DefineDataFontLevel(10);
    column.SetFont(5, marked);
    column.SetFont(12, third);
    column.SetFont(99, third); // no such data font: nothing changes
    ASSERT_EQ(column.GetDataFonts().size(), 10);
    EXPECT_EQ(column.GetDataFonts()[1].name, QStringLiteral("Livello 1"));
    EXPECT_EQ(column.GetDataFonts()[9].name, QStringLiteral("Livello 9"));
    struct Case
    {
        long id;
        int level;
        DPFont expected;
    };
    for (const Case& c : {Case {5, 0, marked}, Case {0, 3, third}, Case {0, 0, own},
             Case {0, 10, own}, Case {99, 0, own}, Case {5, 3, marked}})
        EXPECT_EQ(column.GetDataFont(c.id, c.level), c.expected) << c.id << " " << c.level;

    // The data fonts travel with the column's saved properties.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        DArchive ar(&buffer, DArchive::store);
        column.SetFitMode(DPColumnDouble::fitHash);
        column.SetIndent(500);
        column.SerializeProperty(ar, 106);
        ar.Flush();
    }
    DPColumnDouble again;
    again.DefineDataFont(5, QStringLiteral("Evidenza"));
    again.DefineDataFontLevel(10);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    DArchive ar(&buffer, DArchive::load);
    again.SerializeProperty(ar, 106);
    EXPECT_EQ(again.GetDataFont(5, 0), marked);
    EXPECT_EQ(again.GetDataFont(0, 3), third);
    EXPECT_EQ(again.GetFitMode(), DPColumnDouble::fitHash);
    EXPECT_EQ(again.GetIndent(), 500);
}

TEST(NumberColumn, DotLinesFillTheWidthAndLevelsIndent)
{
    DPColumnDouble column;
    const Measured number = Measure(column, 0, 0);
    ASSERT_EQ(number.lines, 1);
    EXPECT_TRUE(number.text.startsWith(QLatin1String("1"))) << number.text.toStdString();

    const Measured dots = Measure(column, 0, 2);
    ASSERT_EQ(dots.lines, 1);
    EXPECT_GT(dots.height, number.height); // two dotted lines in one cell
    EXPECT_EQ(dots.text, QStringLiteral(".........."));

    // The dots of an indented value cover less width: 284 twips a level.
    DPColumnDouble flat;
    Measure(flat, 0, 1);
    DPColumnDouble indented;
    Measure(indented, 2, 1);
    const int flatDots = static_cast<int>(flat.GetPaginateLines().text.count(QLatin1Char('.')));
    const int indentedDots
        = static_cast<int>(indented.GetPaginateLines().text.count(QLatin1Char('.')));
    EXPECT_GT(flatDots, 5);
    EXPECT_LT(indentedDots, flatDots);
    EXPECT_GT(indentedDots, 0);
}

// The RTF of a page-number cell: a page-reference field to the bookmark with the
// page known now as its result, inside a hyperlink when the column links.
TEST(NumberColumns, PageReferenceInRtf)
{
    TestReport report;
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    report.Define();
    DPColumnPageNumber column(9, QStringLiteral("Pag."));
    report.m_row.ColumnAdd(&column);
    DPBookmarkElement_t mark;
    mark.category = 5;
    mark.number = 3;
    const int bookmark = printer.GetBookmarkData().AddBookmark(mark);
    printer.GetBookmarkData().SetBookmarkPage(bookmark, 12, 12, 0);
    struct Case
    {
        const char* format;
        int link;
        int kind;
        const char* rtf; // what the body holds; empty: nothing written
    };
    const Case cases[] = {
        {"0", 0, 5, "\\pard \\ql {\\field{\\*\\fldinst PAGEREF BMIEc5d3 \\\\h}{\\fldrslt {\\f"},
        {"pag.* 0", 1, 5,
            "\\pard \\qr {\\field{\\*\\fldinst HYPERLINK \\\\l \"BMIEc5d3\"}{\\fldrslt "
            "{\\field{\\*\\fldinst PAGEREF BMIEc5d3 \\\\h}{\\fldrslt {\\f"},
        {"0", 0, 6, ""},
        {"0", 0, -1, ""},
    };
    for (const Case& c : cases) {
        column.SetFormat(QString::fromUtf8(c.format));
        column.SetLink(c.link);
        column.SetData(c.kind, 3);
        Read(column, Written(column));
        ScribaWriteRtfArchive ar;
        column.WriteRtf(ar);
        ASSERT_TRUE(ar.Close());
        const QByteArray rtf = ar.GetData();
        if (!*c.rtf) {
            EXPECT_FALSE(rtf.contains("PAGEREF")) << c.kind;
            continue;
        }
        EXPECT_TRUE(rtf.contains(c.rtf)) << c.format << "\n" << rtf.toStdString();
        // The result is the page as the format writes it, and every field closes.
        EXPECT_TRUE(rtf.contains(c.link ? "pag.12}}}}}\\par" : " 12}}}\\par")) << rtf.toStdString();
        EXPECT_EQ(rtf.count('{'), rtf.count('}'));
    }
}

TEST(NumberColumns, PageNumberAndDateRecords)
{
    auto store = [](DPColumn& column) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        DArchive ar(&buffer, DArchive::store);
        column.SerializeProperty(ar, 106);
        ar.Flush();
        return bytes;
    };
    auto load = [](DPColumn& column, QByteArray bytes, unsigned version) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        DArchive ar(&buffer, DArchive::load);
        column.SerializeProperty(ar, version);
        EXPECT_TRUE(buffer.atEnd());
    };
    DPColumnPageNumber pages(1, QStringLiteral("Pag."));
    pages.SetFormat(QStringLiteral("0000"));
    pages.SetFont(DPFont(DPFont::sizeHead));
    const QByteArray stored = store(pages);
    DPColumn base;
    const int baseSize = static_cast<int>(store(base).size());
    // Version 1, the head style font, the format as an archive string.
    EXPECT_EQ(stored.mid(baseSize).toHex(),
        QByteArray("01"
                   "ffff"
                   "00000000"
                   "04")
            + QByteArray("0000").toHex());
    DPColumnPageNumber copy;
    load(copy, stored, 106);
    EXPECT_EQ(copy.GetFormat(), QStringLiteral("0000"));
    EXPECT_TRUE(copy.GetFont().IsHead());

    DPColumnDateTime date;
    date.SetFont(DPFont(DPFont::sizeHead));
    EXPECT_EQ(store(date).mid(baseSize).toHex(),
        QByteArray("01"
                   "ffff"
                   "00000000"));
}

// The cells as RTF paragraphs, from what the pagination read back.
TEST(NumberColumns, CellsAsRtf)
{
    TestReport report;
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    report.Define();
    DPColumnDateTime date(7, QStringLiteral("Data"));
    DPColumnRtf rich(8, QStringLiteral("Testo ricco"));
    report.m_row.ColumnAdd(&date);
    report.m_row.ColumnAdd(&rich);
    report.m_description.SetData(QStringLiteral("Scavo"));
    report.m_quantity.SetData(1234.5, QStringLiteral("0.00"));
    date.SetData(CDate(2024, 3, 9), QStringLiteral("gg/MM/aaaa"));
    rich.SetData(QStringLiteral("{\\rtf1 Nota {\\b importante}}"));
    for (DPColumn* column :
        {static_cast<DPColumn*>(&report.m_description), static_cast<DPColumn*>(&report.m_quantity),
            static_cast<DPColumn*>(&date), static_cast<DPColumn*>(&rich)})
        Read(*column, Written(*column));
    ScribaWriteRtfArchive ar;
    report.m_description.WriteRtf(ar);
    report.m_quantity.WriteRtf(ar);
    date.WriteRtf(ar);
    rich.WriteRtf(ar);
    // A number column with no value writes nothing.
    report.m_amount.WriteRtf(ar);
    ASSERT_TRUE(ar.Close());
    const QByteArray rtf = ar.GetData();
    EXPECT_TRUE(rtf.contains("\\pard \\ql {\\f0 \\fs20 \\cf1 Scavo}\\par")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("\\pard \\qr {\\f0 \\fs20 \\cf1 1234.50}\\par")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("09/03/2024}\\par")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("Nota")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("\\b importante")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("importante")) << rtf.toStdString();
    EXPECT_EQ(rtf.count("\\pard \\q"), 3);
}
