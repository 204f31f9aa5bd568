#include "FolionTestReport.h"

#include <folion/DPHeadFootRtf.h>
#include <folion/DPPropertyExchange.h>
#include <folion/FolionOutput.h>

#include <scriba/ScribaWriteRtfArchive.h>

#include <kernix/DArchive.h>
#include <kernix/DException.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QtEndian>

namespace {

class RtfHeads : public TestReport
{
public:
    void Define() override
    {
        TestReport::Define();
        HeadFootAdd(m_rtfHead, 20010, QStringLiteral("Testata ricca"), DPSize(-1));
        // The group takes the place of the first column's title, which stands in
        // a line that never prints.
        m_row.RemoveAllHead();
        m_row.HeadLineAdd(0);
        m_row.HeadAdd(m_title1, 1, DPSize(-1));
        m_row.HeadLineAdd(DPHeadFoot::kindPage | DPHeadFoot::kindRowUse);
        m_row.HeadAdd(m_title2, 2, DPSize(-1));
        m_row.HeadAdd(m_title3, 3, DPSize(-1));
        m_group.SetColumn(1);
        if (m_bGroup)
            m_row.HeadAdd(m_group, 9, DPSize(-1));
    }
    DPHeadFootRtf m_rtfHead;
    DPHeadFootDataRtf m_group;
    bool m_bGroup = true;
};

QStringList Pages(DAvedeer& printer)
{
    DTextFolionPagesIterator text;
    printer.PrintPages(&text);
    return text.GetText().split(
        QRegularExpression(QStringLiteral("--- \\d+ ---\n")), Qt::SkipEmptyParts);
}

} // namespace

TEST(RtfHeads, RichHeadReplacesFieldsAndFollowsLanguages)
{
    RtfHeads report;
    report.m_rtfHead.SetText(
        QStringLiteral("Foglio {stampa.numeropagina} di {stampa.numerototalepagine}"));
    ScribaDocument english;
    english.Load(QStringLiteral("Sheet {stampa.numeropagina}"), -1);
    const QStringList en {QStringLiteral("EN")};
    report.m_rtfHead.SetRtf(english, &en);
    EXPECT_TRUE(report.m_rtfHead.UsesTotalPages());
    report.m_group.DefineFixedText(7, QStringLiteral("Gruppo"), QStringLiteral("Capitolo {p1}"));
    report.m_group.DefineFixedTextParam(1, QStringLiteral("p1"), QString());
    report.process = [&](TestReport&) {
        for (int i = 1; i <= 90; ++i) {
            if (i <= 45)
                report.m_group.SetData(QStringLiteral("Gruppo %1").arg((i - 1) / 30 + 1));
            else {
                report.m_group.SetDataFixed(7);
                report.m_group.SetDataFixedParam(1, QStringLiteral("secondo"));
            }
            report.Item(QStringLiteral("Voce %1").arg(i), i, 1);
        }
    };
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    printer.PreparePrinting();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded) << printer.GetErrorMessage().toStdString();
    const int total = printer.GetTotalPage();
    ASSERT_GE(total, 2);
    const QStringList pages = Pages(printer);
    ASSERT_EQ(pages.size(), total);
    for (int p = 0; p < total; ++p) {
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Foglio %1 di %2\n").arg(p + 1).arg(total)))
            << pages[p].left(300).toStdString();
    }
    EXPECT_TRUE(pages.first().contains(QStringLiteral("Gruppo 1\tQuantità\tImporto")))
        << pages.first().left(300).toStdString();
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Capitolo secondo\tQuantità\tImporto")))
        << pages.last().left(300).toStdString();
    printer.EndAvedeing();

    // The printer's languages choose the English text.
    printer.PrintAdd(&report);
    printer.SetLanguage(en);
    printer.PreparePrinting();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded);
    const QStringList english2 = Pages(printer);
    ASSERT_FALSE(english2.isEmpty());
    EXPECT_TRUE(english2.first().contains(QLatin1String("Sheet 1\n")));
    EXPECT_FALSE(english2.first().contains(QLatin1String("Foglio")));
    printer.EndAvedeing();
}

TEST(RtfHeads, DataRecordHoldsTheFixedIdOrTheDocument)
{
    DPHeadFootDataRtf element;
    EXPECT_EQ(element.GetDataType(), QStringLiteral("Dati Rich Text Format (RTF)"));
    element.SetData(QStringLiteral("ab"));
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        DArchive ar(&buffer, DArchive::store);
        element.ProcessWrite(ar);
        element.SetDataFixed(7);
        element.SetDataFixedParam(1, QStringLiteral("x"));
        element.ProcessWrite(ar);
        // Written once: nothing given is an empty document.
        element.ProcessWrite(ar);
        ar.Flush();
    }
    EXPECT_EQ(bytes.left(4).toHex(), QByteArray("00000000"));
    // The document's stored form, then the second record with its fixed-text id.
    const int size = qFromLittleEndian<qint32>(bytes.constData() + 4);
    ASSERT_GT(size, 0);
    EXPECT_EQ(bytes.mid(8 + size, 4).toHex(), QByteArray("07000000"));

    DPHeadFootDataRtf again;
    again.DefineFixedText(7, QStringLiteral("Nota"), QStringLiteral("Valore {v}"));
    again.DefineFixedTextParam(1, QStringLiteral("v"), QString());
    again.OnPaginateInit(nullptr);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    DArchive ar(&buffer, DArchive::load);
    again.ProcessRead(ar);
    EXPECT_EQ(again.GetText(1, 1), QStringLiteral("ab"));
    again.ProcessRead(ar);
    EXPECT_EQ(again.GetText(1, 1), QStringLiteral("Valore x"));
    again.ProcessRead(ar);
    EXPECT_EQ(again.GetText(1, 1), QString());
}

TEST(RtfHeads, BadCountInTheRecordIsRefused)
{
    QByteArray bytes = QByteArray::fromHex("00000000ffffff7f");
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    DArchive ar(&buffer, DArchive::load);
    DPHeadFootDataRtf element;
    element.OnPaginateInit(nullptr);
    EXPECT_THROW(element.ProcessRead(ar), DArchiveException);
}

TEST(RtfHeads, RichTextInThePropertyGrid)
{
    DPHeadFootRtf element(3, QStringLiteral("Titolo"));
    element.SetText(QStringLiteral("Computo metrico"));
    DPPropertyGrid grid;
    {
        DPPropertyExchange ex(nullptr, &grid, 0);
        element.PropertyExchange(ex);
    }
    DPPropertyItem* item = grid.FindItem(QStringLiteral("Generale"), QStringLiteral("Testo"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetValue(), QStringLiteral("Computo metrico"));
    item->EditValue(QStringLiteral("Stima dei lavori"));
    {
        DPPropertyExchange ex(nullptr, &grid, 1);
        element.PropertyExchange(ex);
    }
    EXPECT_TRUE(element.IsProperty(2));
    ScribaDocument document;
    EXPECT_EQ(element.GetRtf(document, nullptr), 1);
    EXPECT_EQ(document.GetTextDocument().toPlainText(), QStringLiteral("Stima dei lavori"));
}

// The data kind has no rich text of its own in the grid: its font with the
// forcing flag and its alignments instead.
TEST(RtfHeads, DataElementFontAndAlignmentsInThePropertyGrid)
{
    DPHeadFootDataRtf element(4, QStringLiteral("Nota"));
    element.SetStyle(32u | 4u);
    DPPropertyGrid grid;
    const auto exchange = [&](int save) {
        DPPropertyExchange ex(nullptr, &grid, save);
        element.PropertyExchange(ex);
    };
    exchange(0);
    EXPECT_EQ(grid.FindItem(QStringLiteral("Generale"), QStringLiteral("Testo")), nullptr);
    DPPropertyItem* font = grid.FindItem(QStringLiteral("Carattere"), QStringLiteral("Testo"));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetValue(), element.GetFont().GetText());
    DPPropertyItem* force = grid.FindItem(QStringLiteral("Carattere"),
        QStringLiteral("Forza il tipo di carattere anche per i dati RTF"));
    ASSERT_NE(force, nullptr);
    EXPECT_EQ(force->GetValue(), 1);
    DPPropertyItem* vertical
        = grid.FindItem(QStringLiteral("Generale"), QStringLiteral("Allinamento verticale"));
    DPPropertyItem* horizontal
        = grid.FindItem(QStringLiteral("Generale"), QStringLiteral("Allinamento orizzontale"));
    ASSERT_NE(vertical, nullptr);
    ASSERT_NE(horizontal, nullptr);
    EXPECT_EQ(vertical->GetValue(), 1);
    // "Automatico" comes first, so right is the fourth entry.
    EXPECT_EQ(horizontal->GetValue(), 3);

    exchange(1);
    EXPECT_EQ(element.IsProperty(3), 0);

    horizontal->EditValue(0);
    force->EditValue(0);
    font->EditValue(QStringLiteral("DejaVu Serif, 12, Corsivo"));
    exchange(1);
    EXPECT_EQ(element.GetStyle(), 32u);
    EXPECT_EQ(element.GetApplyFont(), 0);
    EXPECT_EQ(element.GetFont().GetText(), QStringLiteral("DejaVu Serif, 12, Corsivo"));
    EXPECT_TRUE(element.IsProperty(1));
    EXPECT_TRUE(element.IsProperty(2));
}

// A rich head showing the index entry of the page: the entry reached at the top
// of the page, else the last one reached before the page.
TEST(RtfHeads, IndexReferenceShowsTheEntryOfThePage)
{
    RtfHeads report;
    report.m_rtfHead.SetText(QStringLiteral("Capitolo: {stampa.riferimentoindice(1)}."));
    EXPECT_TRUE(report.m_rtfHead.IsIndexRef());
    EXPECT_FALSE(report.m_pageHead.IsIndexRef());
    report.m_bGroup = false;
    report.process = [&](TestReport& r) {
        DAvedeer* printer = r.GetPrinter();
        // Chapter one opens page 1; a sub-entry and chapter two begin in the
        // middle of it; chapter three opens a page of its own.
        printer->IndexAdd(QString(), QStringLiteral("Uno"), 0);
        for (int i = 1; i <= 5; ++i)
            r.Item(QStringLiteral("Voce 1.%1").arg(i), i, 1);
        printer->IndexAdd(QString(), QStringLiteral("Uno bis"), 1);
        r.Item(QStringLiteral("Voce 1.6"), 6, 1);
        printer->IndexAdd(QString(), QStringLiteral("Due"), 0);
        for (int i = 1; i <= 60; ++i)
            r.Item(QStringLiteral("Voce 2.%1").arg(i), i, 1);
        r.PagePrint();
        printer->IndexAdd(QString(), QStringLiteral("Tre"), 0);
        for (int i = 1; i <= 5; ++i)
            r.Item(QStringLiteral("Voce 3.%1").arg(i), i, 1);
    };
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    printer.PreparePrinting();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded) << printer.GetErrorMessage().toStdString();
    const QStringList pages = Pages(printer);
    ASSERT_GE(pages.size(), 3);
    // Level 1 is the top level: the sub-entry never shows.
    EXPECT_TRUE(pages[0].contains(QLatin1String("\nCapitolo: Uno.\n")))
        << pages[0].left(80).toStdString();
    for (int p = 1; p + 1 < pages.size(); ++p)
        EXPECT_TRUE(pages[p].contains(QLatin1String("\nCapitolo: Due.\n")))
            << p << pages[p].left(80).toStdString();
    EXPECT_TRUE(pages.last().contains(QLatin1String("\nCapitolo: Tre.\n")))
        << pages.last().left(80).toStdString();
    printer.EndAvedeing();
}

TEST(RtfHeads, IndexReferenceKeyIsAFieldOfRichTextsOnly)
{
    struct Case
    {
        const char* text;
        const char* expanded; // with the entry "Cap" for level 2 and "Tutti" for 0
        bool index;
    };
    const Case cases[] = {
        {"{stampa.riferimentoindice(2)}", "Cap", true},
        {"{ Stampa . Riferimento Indice }", "Tutti", true},
        {"{stampa.riferimentoindice(-2)}", "{stampa.riferimentoindice(-2)}", false},
        {"{stampa.riferimentoindice(2) x}", "{stampa.riferimentoindice(2) x}", false},
        {"{stampa.riferimentoindice(2a)}", "{stampa.riferimentoindice(2a)}", false},
    };
    const std::function<QString(int)> entry
        = [](int level) { return level == 2 ? QStringLiteral("Cap") : QStringLiteral("Tutti"); };
    for (const Case& c : cases) {
        bool index = false;
        EXPECT_EQ(DPExpandFieldsIndex(QString::fromUtf8(c.text), 1, 1, entry, &index),
            QString::fromUtf8(c.expanded))
            << c.text;
        EXPECT_EQ(index, c.index) << c.text;
        // In a plain text the key stays as written.
        EXPECT_EQ(DPExpandFields(QString::fromUtf8(c.text), 1, 1), QString::fromUtf8(c.text));
    }
}

// A font imposed on a rich text: as far as the mask of its style says, all of it
// for a font of its own, nothing with apply 0.
TEST(RtfHeads, StyleFormatFollowsTheStyleMask)
{
    DAvedeer printer;
    printer.SetHeadFont(DPFont(140, QStringLiteral("DejaVu Serif"), DPFont::styleBold));
    printer.SetDefaultFont(DPFont(90, QStringLiteral("DejaVu Sans Mono")));
    struct Case
    {
        DPFont font;
        unsigned headMask;
        int apply;
        const char* family; // expected on the text; empty: left as it was
        double points;
        bool bold;
    };
    const Case cases[] = {
        {DPFont(DPFont::sizeHead), 0, 1, "", 0, false},
        {DPFont(DPFont::sizeHead), 1, 1, "DejaVu Serif", 0, false},
        {DPFont(DPFont::sizeHead), 2 | 4, 1, "", 14, true},
        {DPFont(DPFont::sizeHead), 15, 0, "", 0, false},
        {DPFont(120, QStringLiteral("DejaVu Sans"), DPFont::styleBold), 0, 1, "DejaVu Sans", 12,
            true},
    };
    for (const Case& c : cases) {
        printer.SetDefaultHeadFontRTFAttrib(c.headMask);
        ScribaDocument document;
        document.Load(QStringLiteral("Capitolo"), -1);
        printer.StyleFormat(document, c.font, c.apply);
        QTextCursor cursor(&document.GetTextDocument());
        cursor.movePosition(QTextCursor::NextCharacter);
        const QTextCharFormat after = cursor.charFormat();
        const QString family = after.fontFamilies().toStringList().value(0);
        if (*c.family)
            EXPECT_EQ(family, QString::fromUtf8(c.family)) << c.headMask;
        else
            EXPECT_NE(family, QStringLiteral("DejaVu Serif")) << c.headMask;
        if (c.points > 0)
            EXPECT_DOUBLE_EQ(after.fontPointSize(), c.points) << c.headMask;
        else
            EXPECT_NE(after.fontPointSize(), 14.0) << c.headMask;
        EXPECT_EQ(after.fontWeight() == QFont::Bold, c.bold) << c.headMask;
    }
}

// A rich data head placed at the bottom or the middle of its rectangle.
TEST(RtfHeads, DataRichTextMovesDownByItsStyle)
{
    auto inkTop = [](unsigned style) {
        DPHeadFootDataRtf element(1, QStringLiteral("Dati"));
        element.SetStyle(style);
        ScribaDocument document;
        document.Load(QStringLiteral("Capitolo"), -1);
        element.SetData(document, 1);
        // The data goes through the process record into the printed document.
        QByteArray bytes;
        {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            DArchive ar(&buffer, DArchive::store);
            element.ProcessWrite(ar);
        }
        {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            DArchive ar(&buffer, DArchive::load);
            element.ProcessRead(ar);
        }
        DPPage page;
        page.Begin(1, QSize(600, 400), 150);
        const DPFont font(100, FolionTestFont());
        element.Draw(page, font, 150, QRect(10, 10, 500, 300), 1, 1);
        QPicture picture = page.End();
        QImage image(600, 400, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        picture.play(&painter);
        painter.end();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    return y;
        return -1;
    };
    const int top = inkTop(0);
    const int middle = inkTop(DPPage::alignVCenter);
    const int bottom = inkTop(DPPage::alignBottom);
    ASSERT_GE(top, 10);
    EXPECT_LT(top, 40);
    EXPECT_NEAR(middle - top, (bottom - top) / 2, 3);
    EXPECT_GT(bottom, 250);
    EXPECT_LT(bottom, 310);
}

namespace {

QByteArray StoreRecord(DPHeadFoot& element)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    DArchive ar(&buffer, DArchive::store);
    element.SerializeProperty(ar, 106);
    ar.Flush();
    return bytes;
}

void LoadRecord(DPHeadFoot& element, QByteArray bytes, unsigned version = 106)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    DArchive ar(&buffer, DArchive::load);
    element.SerializeProperty(ar, version);
    EXPECT_TRUE(buffer.atEnd());
}

QString RichText(const DPHeadFootRtf& element, const QStringList* languages)
{
    ScribaDocument document;
    element.GetRtf(document, languages);
    return document.GetTextDocument().toPlainText();
}

// The base record of an element as built, stream version above 102.
const char* const builtBase = "02"
                              "28000000"
                              "28000000"
                              "28000000"
                              "28000000"
                              "01ffffffff"
                              "000000000000000000000000"
                              "000000000000000000000000"
                              "000000000000000000000000"
                              "000000000000000000000000"
                              "ffffffff"
                              "ffffffff";

} // namespace

// The rich text of the layout in the saved state, in every language; an element
// that does not save its text writes none and drops what a state holds.
TEST(RtfHeads, RichTextRecordInTheSavedState)
{
    const QStringList en {QStringLiteral("EN")};
    DPHeadFootRtf element(1, QStringLiteral("Testata"));
    element.SetText(QStringLiteral("Computo"));
    ScribaDocument english;
    english.Load(QStringLiteral("Bill"), -1);
    element.SetRtf(english, &en);
    const QByteArray stored = StoreRecord(element);
    const QByteArray head = QByteArray::fromHex(builtBase)
        + QByteArray::fromHex("02"
                              "01000000"
                              "64"
                              "02000000");
    EXPECT_EQ(stored.left(head.size()).toHex(), head.toHex());

    DPHeadFootRtf copy;
    copy.SetText(QStringLiteral("Vecchio"));
    LoadRecord(copy, stored);
    EXPECT_EQ(RichText(copy, nullptr), QStringLiteral("Computo"));
    EXPECT_EQ(RichText(copy, &en), QStringLiteral("Bill"));

    DPHeadFootRtf kept;
    kept.SetText(QStringLiteral("Proprio"));
    kept.SetSave(0);
    LoadRecord(kept, stored);
    EXPECT_EQ(RichText(kept, nullptr), QStringLiteral("Proprio"));
    EXPECT_EQ(StoreRecord(kept).toHex(),
        QByteArray(QByteArray::fromHex(builtBase)
            + QByteArray::fromHex("02"
                                  "00000000"))
            .toHex());
}

// The rich data element keeps its font choice, fixed texts and style; older
// records without the choice print the standard style over the data.
TEST(RtfHeads, DataRichRecordInTheSavedState)
{
    DPHeadFootDataRtf element(2, QStringLiteral("Gruppo"));
    element.SetApplyFont(1);
    element.SetFont(DPFont(110, QStringLiteral("DejaVu Sans"), DPFont::styleItalic));
    element.SetStyle(DPPage::alignBottom);
    element.DefineFixedText(7, QStringLiteral("Nota"), QStringLiteral("Capitolo {p}"));
    DPHeadFootDataRtf copy(2, QStringLiteral("Gruppo"));
    copy.DefineFixedText(7, QStringLiteral("Nota"), QStringLiteral("Capitolo {p}"));
    LoadRecord(copy, StoreRecord(element));
    EXPECT_EQ(copy.GetApplyFont(), 1);
    EXPECT_EQ(copy.GetFont(), element.GetFont());
    EXPECT_EQ(copy.GetStyle(), unsigned(DPPage::alignBottom));

    // Record version 2: fixed texts only.
    DPHeadFootDataRtf old(2, QStringLiteral("Gruppo"));
    old.SetApplyFont(0);
    old.SetFont(DPFont(90, QStringLiteral("DejaVu Serif")));
    QByteArray fixed;
    {
        QBuffer buffer(&fixed);
        buffer.open(QIODevice::WriteOnly);
        DArchive ar(&buffer, DArchive::store);
        old.OnSerializeProperty(ar);
        ar.Flush();
    }
    LoadRecord(old, QByteArray::fromHex(builtBase) + QByteArray::fromHex("02") + fixed);
    EXPECT_EQ(old.GetApplyFont(), 1);
    EXPECT_TRUE(old.GetFont().IsDefault());
}

TEST(RtfHeads, DataTextRecordBytes)
{
    DPHeadFootDataText element(3, QStringLiteral("Voce"));
    element.SetStyle(DPPage::alignRight);
    EXPECT_EQ(StoreRecord(element).toHex(),
        QByteArray(QByteArray(builtBase)
            + "03"
              "feff"
              "00000000"
              "04000000"
              "00000000"));
    // Record version 1: no style, no orientation.
    DPHeadFootDataText old;
    old.SetStyle(DPPage::alignCenter);
    LoadRecord(old,
        QByteArray::fromHex(builtBase)
            + QByteArray::fromHex("01"
                                  "ffff"
                                  "00000000"));
    EXPECT_TRUE(old.GetFont().IsHead());
    EXPECT_EQ(old.GetStyle(), unsigned(DPPage::alignCenter));
}

// Heads and feet as RTF once the print is paginated: plain ones as a paragraph
// aligned by their style, rich ones as their document; fields of the page stay
// as written, the total is the print's.
TEST(RtfHeads, HeadsAndFeetAsRtf)
{
    RtfHeads report;
    report.m_rtfHead.SetText(
        QStringLiteral("Foglio {stampa.numeropagina} di {stampa.numerototalepagine}"));
    report.process = [](TestReport& r) {
        for (int i = 1; i <= 60; ++i)
            r.Item(QStringLiteral("Voce %1").arg(i), i, 1);
    };
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    printer.PreparePrinting();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded) << printer.GetErrorMessage().toStdString();
    const int total = printer.GetTotalPage();
    ScribaWriteRtfArchive ar;
    report.m_pageHead.WriteRtf(ar);
    report.m_pageFoot.WriteRtf(ar);
    report.m_rtfHead.WriteRtf(ar);
    DPHeadFoot empty;
    empty.WriteRtf(ar);
    ASSERT_TRUE(ar.Close());
    const QByteArray rtf = ar.GetData();
    EXPECT_TRUE(rtf.contains("\\pard \\qc {\\f0 \\fs20 \\b \\cf1 Elenco di prova}\\par"))
        << rtf.toStdString();
    EXPECT_TRUE(rtf.contains(QStringLiteral(
        "\\pard \\qr {\\f0 \\fs20 \\cf1 Pagina \\{stampa.numeropagina\\} di %1}\\par")
                                 .arg(total)
                                 .toLatin1()))
        << rtf.toStdString();
    EXPECT_TRUE(rtf.contains(
        QStringLiteral("Foglio \\{stampa.numeropagina\\} di %1}").arg(total).toLatin1()))
        << rtf.toStdString();
    // Two plain paragraphs and the rich document; nothing for the empty element.
    EXPECT_EQ(rtf.count("\\pard"), 3);
    printer.EndAvedeing();
}
