#include "FolionTestReport.h"

#include <folion/DPLanguageText.h>
#include <folion/DPPropertyExchange.h>
#include <folion/FolionOutput.h>

#include <kernix/DArchive.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QRegularExpression>

TEST(Heads, TextsInLanguages)
{
    const QStringList en {QStringLiteral("EN")};
    const QStringList itEn {QStringLiteral("IT"), QStringLiteral("EN")};
    const QStringList enIt {QStringLiteral("en"), QStringLiteral("it")};
    DPLanguageText texts;
    QString text = QStringLiteral("x");
    EXPECT_EQ(texts.Get(text, nullptr), 0);
    EXPECT_TRUE(text.isEmpty());
    texts.Set(QStringLiteral("Riporto:"), nullptr);
    texts.Set(QStringLiteral("Carried:"), &en);
    texts.Set(QStringLiteral("Riporto / Carried"), &itEn);
    EXPECT_EQ(texts.Get(text, &en), 1);
    EXPECT_EQ(text, QStringLiteral("Carried:"));
    EXPECT_EQ(texts.Get(text, &enIt), 0); // another order is another entry
    EXPECT_EQ(text, QStringLiteral("Riporto:"));
    EXPECT_EQ(texts.Get(text, nullptr), 1);
    const QStringList empty;
    EXPECT_EQ(texts.Get(text, &empty), 1);

    // Stream form, then a load over an object whose standard text differs.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        DArchive ar(&buffer, DArchive::store);
        texts.Save(ar);
    }
    EXPECT_EQ(bytes.left(5), QByteArray("\x64\x03\x00\x00\x00", 5));
    DPLanguageText other;
    other.Set(QStringLiteral("prima"), nullptr);
    other.Set(QStringLiteral("sparisce"), &enIt);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    DArchive ar(&buffer, DArchive::load);
    other.Load(ar);
    ASSERT_EQ(other.GetTexts().size(), 3);
    EXPECT_EQ(other.GetTexts()[0].languages, DPLanguageText::Standard());
    EXPECT_EQ(other.GetTexts()[0].text, QStringLiteral("Riporto:"));
    EXPECT_EQ(other.GetTexts()[2].text, QStringLiteral("Riporto / Carried"));
}

TEST(Heads, CarryLabelsFollowThePrinterLanguages)
{
    TestReport report;
    report.process = [](TestReport& r) {
        for (int i = 1; i <= 80; ++i)
            r.Item(QStringLiteral("Voce %1").arg(i), i, 1);
    };
    const QStringList en {QStringLiteral("EN")};
    report.m_description.GetCarry().SetTexts(
        QStringLiteral("Brought forward:"), QStringLiteral("Carried forward:"), &en);
    report.m_pageHead.FTSet(0, QStringLiteral("Test list"), &en);
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.SetLanguage(en);
    printer.PrintAdd(&report);
    printer.PreparePrinting();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded);
    DTextFolionPagesIterator text;
    printer.PrintPages(&text);
    EXPECT_TRUE(text.GetText().contains(QLatin1String("Carried forward:\t")));
    EXPECT_TRUE(text.GetText().contains(QLatin1String("Brought forward:\t")));
    EXPECT_TRUE(text.GetText().contains(QLatin1String("\nTest list\n")));
    EXPECT_FALSE(text.GetText().contains(QLatin1String("Riporto:")));
    printer.EndAvedeing();
}

namespace {

// Two rows: chapters (with a row-use foot bound to their second column) and items.
class TwoRows : public TestReport
{
public:
    void Define() override
    {
        TestReport::Define();
        m_section.RowAdd(m_chapter, 200, QStringLiteral("Capitolo"));
        m_chapter.RemoveAll();
        m_chapter.ColumnAdd(m_title, 1, DPSize(3000));
        m_chapter.ColumnAdd(m_note, 2, DPSize(-1));
        m_chapterFoot.SetText(QStringLiteral("fine capitolo"));
        m_chapterFoot.SetColumn(2);
        // Flush left without margins, so that its place is the column's.
        m_chapterFoot.SetStyle(DPPage::alignLeft);
        m_chapterFoot.SetMargin(QRect(QPoint(0, 0), QPoint(0, 0)));
        m_chapter.FootLineRowUseAdd();
        m_chapter.FootAdd(m_chapterFoot, 1, DPSize(-1));
    }
    DPRow m_chapter;
    DPColumnText m_title;
    DPColumnText m_note;
    DPHeadFootText m_chapterFoot;
};

} // namespace

TEST(Heads, RowUseFootIsDrawnFromItsOwnRow)
{
    TwoRows report;
    report.m_strFoot.clear();
    report.process = [&](TestReport&) {
        for (int c = 1; c <= 2; ++c) {
            report.m_title.SetData(QStringLiteral("Capitolo %1").arg(c));
            report.RowPrint();
            report.Item(QStringLiteral("Voce %1").arg(c), 1, 1);
        }
    };
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    printer.PreparePrinting();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded);
    DTextFolionPagesIterator text;
    printer.PrintPages(&text);
    const QStringList lines = text.GetText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList expected {QStringLiteral("--- 1 ---"), QStringLiteral("Elenco di prova"),
        QStringLiteral("Capitolo 1"), QStringLiteral("fine capitolo"),
        QStringLiteral("Descrizione\tQuantità\tImporto"), QStringLiteral("Voce 1\t1.00\t1.00"),
        QStringLiteral("Capitolo 2"), QStringLiteral("fine capitolo"),
        QStringLiteral("Descrizione\tQuantità\tImporto"), QStringLiteral("Voce 2\t1.00\t1.00")};
    EXPECT_EQ(lines, expected);
    // The foot stands in the chapter row's second column, not at the items' left.
    DTextFolionPagesIterator positions;
    positions.SetPositions(true);
    printer.PrintPages(&positions);
    const QString noteLeft = QString::number(
        report.m_chapter.GetColumnLeft(1) + report.m_note.GetPixelMargin().left());
    EXPECT_TRUE(positions.GetText().contains(
        QLatin1Char('\n') + noteLeft + QStringLiteral("@fine capitolo\n")))
        << positions.GetText().toStdString();
    printer.EndAvedeing();
}

TEST(Heads, DataHeadShowsTheValueOfTheRowBeingPrinted)
{
    class Grouped : public TestReport
    {
    public:
        void Define() override
        {
            TestReport::Define();
            // The group takes the place of the first column's title, which
            // stands in a line that never prints.
            m_row.RemoveAllHead();
            m_row.HeadLineAdd(0);
            m_row.HeadAdd(m_title1, 1, DPSize(-1));
            m_row.HeadLineAdd(DPHeadFoot::kindPage | DPHeadFoot::kindRowUse);
            m_row.HeadAdd(m_title2, 2, DPSize(-1));
            m_row.HeadAdd(m_title3, 3, DPSize(-1));
            m_group.SetColumn(1);
            m_row.HeadAdd(m_group, 9, DPSize(-1));
            m_count.SetColumn(3);
            m_row.FootLineRowUseAdd();
            m_row.FootAdd(m_count, 10, DPSize(-1));
        }
        DPHeadFootDataText m_group;
        DPHeadFootDataDouble m_count;
    };
    Grouped report;
    report.m_strFoot.clear();
    report.process = [&](TestReport&) {
        for (int i = 1; i <= 90; ++i) {
            report.m_group.SetData(QStringLiteral("Gruppo %1").arg((i - 1) / 30 + 1));
            report.m_count.SetData(i, QStringLiteral("0"));
            report.Item(QStringLiteral("Voce %1").arg(i), i, 1);
        }
    };
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    printer.PreparePrinting();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded);
    ASSERT_GE(printer.GetTotalPage(), 2);
    DTextFolionPagesIterator text;
    printer.PrintPages(&text);
    const QStringList pages = text.GetText().split(
        QRegularExpression(QStringLiteral("--- \\d+ ---\n")), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), printer.GetTotalPage());
    for (const QString& page : pages) {
        const QStringList lines = page.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The head line shows the group of the first row on the page.
        int first = 0;
        for (const QString& line : lines) {
            if (line.startsWith(QLatin1String("Voce "))) {
                first = line.mid(5).section(QLatin1Char('\t'), 0, 0).toInt();
                break;
            }
        }
        ASSERT_GT(first, 0);
        EXPECT_TRUE(lines.contains(
            QStringLiteral("Gruppo %1\tQuantità\tImporto").arg((first - 1) / 30 + 1)))
            << page.left(200).toStdString();
    }
    // The row-use foot at the end shows the last value given.
    EXPECT_TRUE(text.GetText().endsWith(QLatin1String("\n90\n")))
        << text.GetText().right(100).toStdString();
    printer.EndAvedeing();
}

TEST(Heads, HeadLinesStackByLineNumber)
{
    class Lines : public TestReport
    {
    public:
        void Define() override
        {
            TestReport::Define();
            m_unit.SetText(QStringLiteral("(euro)"));
            m_unit.SetColumn(3);
            m_unit.SetStyle(DPPage::alignRight);
            m_unit.SetBorder(DPBorder(20, DPBorder::solid));
            m_row.HeadLineAdd(DPHeadFoot::kindPage | DPHeadFoot::kindRowUse);
            m_row.HeadAdd(m_unit, 4, DPSize(-1));
        }
        DPHeadFootText m_unit;
    };
    Lines report;
    report.m_strFoot.clear();
    report.process = [](TestReport& r) { r.Item(QStringLiteral("Voce"), 1, 2); };
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    printer.PreparePrinting();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded);
    DTextFolionPagesIterator text;
    printer.PrintPages(&text);
    // The titles of the first two columns go on down beside "(euro)", each one
    // block over both lines: the centred one sits between them, the quantity's
    // stays at the top.
    EXPECT_EQ(text.GetText().split(QLatin1Char('\n'), Qt::SkipEmptyParts),
        (QStringList {QStringLiteral("--- 1 ---"), QStringLiteral("Elenco di prova"),
            QStringLiteral("Quantità\tImporto"), QStringLiteral("Descrizione"),
            QStringLiteral("(euro)"), QStringLiteral("Voce\t1.00\t2.00")}));
    printer.EndAvedeing();
}

TEST(Heads, DateDataFootShowsTheLastDateGiven)
{
    class Dated : public TestReport
    {
    public:
        void Define() override
        {
            TestReport::Define();
            m_date.SetColumn(1);
            m_row.FootLineRowUseAdd();
            m_row.FootAdd(m_date, 11, DPSize(-1));
        }
        DPHeadFootDataDateTime m_date;
    };
    for (const bool valid : {true, false}) {
        Dated report;
        report.m_strFoot.clear();
        report.process = [&](TestReport&) {
            report.m_date.SetData(CDate(2024, 3, 9), QStringLiteral("gg/MM/aaaa"));
            report.Item(QStringLiteral("uno"), 1, 1);
            report.m_date.SetData(
                valid ? CDate(2025, 12, 31) : CDate(), QStringLiteral("gg/MM/aaaa"));
            report.Item(QStringLiteral("due"), 2, 2);
        };
        DAvedeer printer;
        SetupTestPrinter(printer);
        printer.PrintAdd(&report);
        printer.PreparePrinting();
        ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded);
        DTextFolionPagesIterator text;
        printer.PrintPages(&text);
        if (valid)
            EXPECT_TRUE(text.GetText().endsWith(QLatin1String("\n31/12/2025\n")))
                << text.GetText().right(100).toStdString();
        else
            EXPECT_TRUE(text.GetText().endsWith(QLatin1String("\ndue\t2.00\t2.00\n")))
                << text.GetText().right(100).toStdString();
        printer.EndAvedeing();
    }
}

TEST(Heads, CommonDataHeadAndFootTakeTheModuleValues)
{
    class Site : public TestReport
    {
    public:
        void Define() override
        {
            TestReport::Define();
            HeadFootAdd(m_site, 20002, QStringLiteral("Cantiere"), DPSize(-1));
            m_total.SetFoot(true);
            HeadFootAdd(m_total, 20003, QStringLiteral("Voci"), DPSize(-1));
        }
        DPHeadFootDataText m_site;
        DPHeadFootDataDouble m_total;
    };
    Site report;
    report.m_strFoot.clear();
    report.process = [&](TestReport&) {
        report.m_site.SetData(QStringLiteral("Cantiere Nord"));
        for (int i = 1; i <= 120; ++i) {
            if (i == 61)
                report.m_site.SetData(QStringLiteral("Cantiere Sud"));
            report.m_total.SetData(i, QStringLiteral("0"));
            report.Item(QStringLiteral("Voce %1").arg(i), i, 1);
        }
    };
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    printer.PreparePrinting();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded);
    ASSERT_GE(printer.GetTotalPage(), 3);
    DTextFolionPagesIterator text;
    printer.PrintPages(&text);
    const QStringList pages = text.GetText().split(
        QRegularExpression(QStringLiteral("--- \\d+ ---\n")), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), printer.GetTotalPage());
    const QStringList first = pages.first().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList last = pages.last().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(first.size(), 3);
    EXPECT_EQ(first[1], QStringLiteral("Cantiere Nord"));
    EXPECT_EQ(last[1], QStringLiteral("Cantiere Sud"));
    // The foot of the last page shows the last value given.
    EXPECT_EQ(last.last(), QStringLiteral("120"));
    printer.EndAvedeing();
}

TEST(Heads, HeadLinesFormBlocksAndMergeTheirSeparators)
{
    // Column titles on line 0 and, on line 1, one element under the third
    // column: the first two titles go on into line 1 as blocks.
    class Lines : public TestReport
    {
    public:
        void Define() override
        {
            TestReport::Define();
            m_unit.SetColumn(3);
            m_row.HeadLineAdd(DPHeadFoot::kindPage | DPHeadFoot::kindRowUse);
            m_row.HeadAdd(m_unit, 4, DPSize(-1));
        }
        DPHeadFootDataText m_unit;
    };
    const DPBorder line(20, DPBorder::solid);
    enum Setup { plain, merged, tall, hidden };
    // The height of the row's heads on the first page.
    auto headHeight = [&](Setup setup) {
        Lines report;
        report.m_strFoot.clear();
        if (setup == merged) {
            // The title's bottom line and the unit's top line are one separator.
            report.m_title3.SetBorder(line);
            report.m_unit.SetTopBorder(line);
        } else if (setup == tall) {
            report.m_title1.SetHeight(2880);
        } else if (setup == hidden) {
            report.m_unit.SetBorder(line);
        }
        report.process = [&](TestReport& r) {
            if (setup != hidden)
                report.m_unit.SetData(QStringLiteral("(euro)"));
            r.Item(QStringLiteral("Voce"), 1, 2);
        };
        DAvedeer printer;
        SetupTestPrinter(printer);
        printer.PrintAdd(&report);
        printer.PreparePrinting();
        EXPECT_EQ(printer.WaitEnd(), DAvedeer::stateEnded);
        DPMemPage page;
        EXPECT_EQ(printer.LoadPage(1, page), 1);
        int height = 0;
        for (const DPPagePart& part : page.m_parts)
            if (part.kind == DPPagePart::kindRowHead)
                height += part.extent;
        DTextFolionPagesIterator text;
        printer.PrintPages(&text);
        // A block is drawn once.
        EXPECT_EQ(text.GetText().count(QLatin1String("Descrizione")), 1);
        printer.EndAvedeing();
        return height;
    };
    const int extent = line.GetExtent(150);
    ASSERT_GT(extent, 0);
    const int plainHeight = headHeight(plain);
    ASSERT_GT(plainHeight, 0);
    EXPECT_EQ(headHeight(merged), plainHeight + extent);
    // A block taller than its lines makes the last of them tall enough.
    EXPECT_EQ(headHeight(tall), DPMetricToPixel(2880, 150));
    // A line whose elements are all empty takes no room; its lines go above it.
    EXPECT_EQ(headHeight(hidden), plainHeight / 2 + extent);
}

TEST(Heads, PageFootClosesEachPageTheRowGoesOn)
{
    class Carried : public TestReport
    {
    public:
        void Define() override
        {
            TestReport::Define();
            m_follows.SetText(QStringLiteral("segue"));
            m_follows.SetColumn(1);
            m_row.FootLinePageAdd();
            m_row.FootAdd(m_follows, 12, DPSize(-1));
            m_end.SetText(QStringLiteral("fine elenco"));
            m_end.SetColumn(1);
            m_row.FootLineRowUseAdd();
            m_row.FootAdd(m_end, 13, DPSize(-1));
        }
        DPHeadFootText m_follows;
        DPHeadFootText m_end;
    };
    Carried report;
    report.m_strFoot.clear();
    report.process = [](TestReport& r) {
        for (int i = 1; i <= 120; ++i)
            r.Item(QStringLiteral("Voce %1").arg(i), 1, 1);
    };
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    printer.PreparePrinting();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded);
    ASSERT_GE(printer.GetTotalPage(), 3);
    DTextFolionPagesIterator text;
    printer.PrintPages(&text);
    const QStringList pages = text.GetText().split(
        QRegularExpression(QStringLiteral("--- \\d+ ---\n")), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), printer.GetTotalPage());
    for (int p = 0; p < pages.size(); ++p) {
        // Right under the page's last item, above the carried total.
        const bool last = p + 1 == pages.size();
        const QStringList lines = pages[p].split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        int item = -1;
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].startsWith(QLatin1String("Voce ")))
                item = i;
        ASSERT_GE(item, 0);
        EXPECT_EQ(
            lines.value(item + 1), last ? QStringLiteral("fine elenco") : QStringLiteral("segue"))
            << pages[p].right(80).toStdString();
        EXPECT_EQ(pages[p].count(QLatin1String("segue")), last ? 0 : 1);
    }
    printer.EndAvedeing();
}

TEST(Heads, FillPageLinePushesTheLinesAfterItToTheFoot)
{
    class Signed : public TestReport
    {
    public:
        void Define() override
        {
            TestReport::Define();
            m_total.SetText(QStringLiteral("Totale"));
            m_total.SetColumn(1);
            m_row.FootLineRowUseAdd();
            m_row.FootAdd(m_total, 14, DPSize(-1));
            m_row.FootFillPageRowUseAdd();
            m_row.GetFoot().LineObject(1)->SetBackColor(0x00E0E0E0);
            m_sign.SetText(QStringLiteral("Firma"));
            m_row.FootLineRowUseAdd();
            m_row.FootAdd(m_sign, 15, DPSize(-1));
        }
        DPHeadFootText m_total;
        DPHeadFootText m_sign;
    };
    Signed report;
    report.m_strFoot.clear();
    report.process = [](TestReport& r) { r.Item(QStringLiteral("Voce"), 1, 1); };
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    printer.PreparePrinting();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded);
    ASSERT_EQ(printer.GetTotalPage(), 1);
    DPMemPage page;
    ASSERT_EQ(printer.LoadPage(1, page), 1);
    // The page is filled down to its foot: the parts add up to the drawing area,
    // and the filling band is the largest of the feet.
    int sum = 0;
    QList<int> feet;
    for (const DPPagePart& part : page.m_parts) {
        sum += part.extent;
        if (part.kind == DPPagePart::kindRowFoot)
            feet.append(part.extent);
    }
    EXPECT_EQ(sum, report.m_section.GetDrawRect().height());
    ASSERT_EQ(feet.size(), 3);
    EXPECT_GT(feet[1], feet[0] + feet[2]);
    DTextFolionPagesIterator text;
    printer.PrintPages(&text);
    EXPECT_TRUE(text.GetText().endsWith(QLatin1String("Voce\t1.00\t1.00\nTotale\nFirma\n")))
        << text.GetText().toStdString();
    // The line's background paints the band.
    int top = report.m_section.GetDrawRect().top();
    for (const DPPagePart& part : page.m_parts) {
        if (part.kind == DPPagePart::kindRowFoot && part.extent == feet[1])
            break;
        top += part.extent;
    }
    const QImage image = FolionRenderPage(page, page.m_nPPIy);
    EXPECT_EQ(image.pixelColor(report.m_row.GetRowLeft() + 10, top + feet[1] / 2),
        QColor(0xE0, 0xE0, 0xE0));
    EXPECT_EQ(image.pixelColor(report.m_row.GetRowLeft() + 10, top - 2), QColor(Qt::white));
    printer.EndAvedeing();
}

TEST(Heads, LineShowsWhenItPrints)
{
    DPSection section(1, QStringLiteral("Corpo"));
    DPRow row(2, QStringLiteral("Voce"));
    section.RowAdd(row, 2);
    DPHeadFoot both, user;
    row.FootLineAdd(DPHeadFoot::kindPage | DPHeadFoot::kindRowUse);
    row.FootAdd(both, 1, DPSize(-1));
    row.FootLineAdd(0, 0, 1);
    row.FootAdd(user, 2, DPSize(-1));
    row.FootFillPageRowUseAdd();
    const QStringList captions {QStringLiteral("Nuova pagina"), QStringLiteral("Cambio riga"),
        QStringLiteral("Utente"), QStringLiteral("Riempimento pagina")};
    auto values = [&](DPHeadFootList::Line_t& line) {
        DPPropertyGrid grid;
        DPPropertyExchange exchange(nullptr, &grid, 0, 1);
        line.PropertyExchange(exchange);
        QList<int> result;
        for (const QString& caption : captions) {
            DPPropertyItem* item = grid.FindItem(QStringLiteral("Generale"), caption);
            EXPECT_NE(item, nullptr) << caption.toStdString();
            if (!item)
                return result;
            EXPECT_TRUE(item->IsReadOnly());
            result.append(item->GetValue().toInt());
        }
        return result;
    };
    EXPECT_EQ(values(*row.GetFoot().LineObject(0)), (QList<int> {1, 1, 0, 0}));
    EXPECT_EQ(values(*row.GetFoot().LineObject(1)), (QList<int> {0, 0, 1, 0}));
    EXPECT_EQ(values(*row.GetFoot().LineObject(2)), (QList<int> {0, 1, 0, 1}));
}

TEST(Heads, NeighboursShareTheLineBetweenThem)
{
    // Two elements side by side under the titles, each with its own line on the
    // shared edge: one line is drawn there, centred on the edge.
    class Pair : public TestReport
    {
    public:
        void Define() override
        {
            TestReport::Define();
            m_a.SetText(QStringLiteral("a"));
            m_a.SetRightBorder(m_line);
            m_b.SetText(QStringLiteral("b"));
            m_b.SetLeftBorder(m_other);
            m_row.HeadLineAdd(DPHeadFoot::kindPage | DPHeadFoot::kindRowUse);
            m_row.HeadAdd(m_a, 5, DPSize(-1));
            m_row.HeadAdd(m_b, 6, DPSize(-1));
        }
        DPBorder m_line = DPBorder(30, DPBorder::solid);
        DPBorder m_other = DPBorder(60, DPBorder::solid);
        DPHeadFootText m_a, m_b;
    };
    Pair report;
    report.m_strFoot.clear();
    report.process = [](TestReport& r) { r.Item(QStringLiteral("Voce"), 1, 1); };
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    printer.PreparePrinting();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded);
    DPMemPage page;
    ASSERT_EQ(printer.LoadPage(1, page), 1);
    int top = report.m_section.GetDrawRect().top();
    QList<int> heads;
    for (const DPPagePart& part : page.m_parts) {
        if (part.kind == DPPagePart::kindRowHead)
            heads.append(part.extent);
        else if (heads.isEmpty())
            top += part.extent;
    }
    ASSERT_EQ(heads.size(), 2);
    const int y = top + heads[0] + heads[1] / 2;
    const QList<DPRow::HeadFootPlace_t> places
        = report.m_row.PlaceHeadFootLine(false, DPHeadFoot::kindRowUse, 1);
    ASSERT_EQ(places.size(), 2);
    const int edge = places[1].left;
    const QImage image = FolionRenderPage(page, page.m_nPPIy);
    int dark = 0, first = -1;
    for (int x = edge - 20; x < edge + 20; ++x) {
        if (qGray(image.pixel(x, y)) < 128) {
            ++dark;
            if (first < 0)
                first = x;
        }
    }
    // The left element's line wins; the right one's is not drawn beside it.
    const int extent = report.m_line.GetExtent(150);
    EXPECT_EQ(dark, extent);
    EXPECT_EQ(first, edge - extent / 2);
    printer.EndAvedeing();
}

TEST(Heads, TallBlockGrowsTheLastHeadLineAndTheFirstFootLine)
{
    // A block of a fixed 2880 twips over the first column, going on into the
    // second line, where only the third column has an element.
    class Tall : public TestReport
    {
    public:
        explicit Tall(bool foot)
            : m_bFoot(foot)
        {
        }
        void Define() override
        {
            TestReport::Define();
            // No titles: the lines hold the elements below only.
            m_row.RemoveAllHead();
            m_tall.SetHeight(2880);
            m_tall.SetColumn(1);
            m_middle.SetText(QStringLiteral("m"));
            m_middle.SetColumn(2);
            m_right.SetText(QStringLiteral("r"));
            m_right.SetColumn(3);
            m_under.SetText(QStringLiteral("u"));
            m_under.SetColumn(3);
            long id = 30;
            for (DPHeadFoot* element : {&m_tall, &m_middle, &m_right, &m_under}) {
                // The second line begins with the element under the third column.
                if (element == &m_tall || element == &m_under)
                    m_bFoot ? m_row.FootLineRowUseAdd() : m_row.HeadLineRowUseAdd();
                if (m_bFoot)
                    m_row.FootAdd(*element, id++, DPSize(-1));
                else
                    m_row.HeadAdd(*element, id++, DPSize(-1));
            }
        }
        bool m_bFoot;
        DPHeadFootText m_tall, m_middle, m_right, m_under;
    };
    QList<int> heights[2];
    for (const bool foot : {false, true}) {
        Tall report(foot);
        report.m_strFoot.clear();
        report.process = [](TestReport& r) { r.Item(QStringLiteral("Voce"), 1, 1); };
        DAvedeer printer;
        SetupTestPrinter(printer);
        printer.PrintAdd(&report);
        printer.PreparePrinting();
        ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded);
        DPMemPage page;
        ASSERT_EQ(printer.LoadPage(1, page), 1);
        for (const DPPagePart& part : page.m_parts)
            if (part.kind == (foot ? DPPagePart::kindRowFoot : DPPagePart::kindRowHead))
                heights[foot].append(part.extent);
        printer.EndAvedeing();
    }
    const int tall = DPMetricToPixel(2880, 150);
    ASSERT_EQ(heights[0].size(), 2);
    ASSERT_EQ(heights[1].size(), 2);
    EXPECT_EQ(heights[0][0] + heights[0][1], tall);
    EXPECT_LT(heights[0][0], heights[0][1]);
    EXPECT_EQ(heights[1], (QList<int> {heights[0][1], heights[0][0]}));
}

// Data heads and feet show the data in effect for the rows they stand with: a
// page's head the value given with its first row, its foot the value given with
// its last row, however the page breaks fall and whichever row gave the value.
TEST(Heads, DataHeadsAndFeetMatchTheRowsOfTheirPage)
{
    enum Element { rowHead, commonFoot };
    struct Case
    {
        const char* name;
        Element element;
        // Rows alternate between the two rows of the section.
        bool alternate;
        // The value given with row i (from 1).
        int (*value)(int);
    };
    const Case cases[] = {
        {"testa dati della riga", rowHead, false, [](int i) { return i; }},
        {"piede dati comune", commonFoot, false, [](int i) { return i; }},
        {"piede comune che torna a un valore", commonFoot, true, [](int i) { return i % 2; }},
        {"testa che torna a un valore", rowHead, false, [](int i) { return (i / 7) % 2; }},
    };
    class Report : public Folion
    {
    public:
        Report()
            : Folion(1, QStringLiteral("Dati"))
        {
        }
        void Define() override
        {
            Folion::Define();
            SectionAdd(m_section, 10);
            for (DPRow* row : {&m_first, &m_second}) {
                row->RemoveAll();
                m_section.RowAdd(*row, row == &m_first ? 100 : 101);
            }
            m_first.ColumnAdd(m_firstText, 1, DPSize(-1));
            m_second.ColumnAdd(m_secondText, 1, DPSize(-1));
            m_first.HeadLineAdd(DPHeadFoot::kindPage | DPHeadFoot::kindRowUse);
            m_first.HeadAdd(m_head, 5, DPSize(-1));
            m_foot.SetFoot(true);
            HeadFootAdd(m_foot, 20001, QStringLiteral("Piede"), DPSize(-1));
        }
        void OnProcess() override
        {
            for (int i = 1; i <= 140; ++i) {
                const bool second = alternate && i % 2 == 0;
                RowUse(second ? &m_second : &m_first, 0);
                const QString value = QString::number(scenario(i));
                if (element == rowHead)
                    m_head.SetData(QStringLiteral("Testa ") + value);
                else
                    m_foot.SetData(QStringLiteral("Piede ") + value);
                (second ? m_secondText : m_firstText)
                    .SetData(QStringLiteral("Voce %1 [%2]").arg(i).arg(value));
                RowPrint();
            }
        }
        Element element = rowHead;
        bool alternate = false;
        int (*scenario)(int) = nullptr;
        DPSection m_section;
        DPRow m_first, m_second;
        DPColumnText m_firstText, m_secondText;
        DPHeadFootDataText m_head, m_foot;
    };
    for (const Case& c : cases) {
        Report report;
        report.element = c.element;
        report.alternate = c.alternate;
        report.scenario = c.value;
        DAvedeer printer;
        SetupTestPrinter(printer);
        printer.PrintAdd(&report);
        printer.PreparePrinting();
        ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded) << c.name;
        ASSERT_GE(printer.GetTotalPage(), 3) << c.name;
        DTextFolionPagesIterator text;
        printer.PrintPages(&text);
        const QStringList pages = text.GetText().split(
            QRegularExpression(QStringLiteral("--- \\d+ ---\n")), Qt::SkipEmptyParts);
        ASSERT_EQ(pages.size(), printer.GetTotalPage()) << c.name;
        const QRegularExpression row(QStringLiteral("^Voce (\\d+) \\[(\\d+)\\]$"));
        for (int p = 0; p < pages.size(); ++p) {
            const QStringList lines = pages[p].split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            QStringList rows;
            QStringList shown;
            for (const QString& line : lines) {
                if (const auto match = row.match(line); match.hasMatch())
                    rows.append(match.captured(2));
                else if (line.startsWith(QLatin1String("Testa "))
                    || line.startsWith(QLatin1String("Piede ")))
                    shown.append(line.section(QLatin1Char(' '), 1));
            }
            ASSERT_FALSE(rows.isEmpty()) << c.name << " page " << p + 1;
            ASSERT_FALSE(shown.isEmpty()) << c.name << " page " << p + 1;
            if (c.element == rowHead)
                EXPECT_EQ(shown.first(), rows.first()) << c.name << " page " << p + 1;
            else
                EXPECT_EQ(shown.last(), rows.last()) << c.name << " page " << p + 1;
        }
        printer.EndAvedeing();
    }
}

// A text element of fixed height shows the lines that fit in it and none over
// the rows below, whatever its alignment; a style with the clip bit clips too.
TEST(Heads, FixedHeightTextShowsOnlyTheLinesThatFit)
{
    struct Case
    {
        const char* name;
        unsigned style;
    };
    const Case cases[] = {
        {"centrata", DPPage::alignCenter | DPPage::alignVCenter},
        {"in alto a sinistra", DPPage::alignLeft},
        {"in basso, ritagliata dallo stile",
            DPPage::alignLeft | DPPage::alignBottom | DPPage::alignClip},
    };
    // Room for two lines and a half of the head font, inside the margins.
    const QFont font = DPFont(100, FolionTestFont(), DPFont::styleBold).ToQFont(150);
    DPPage::TextLines measured;
    DPPage::CalcolateText(QStringLiteral("Nota"), QFontMetricsF(font), 1000, measured);
    ASSERT_GT(measured.lineHeight, 0);
    const int pixels = measured.lineHeight * 5 / 2 + 2 * DPMetricToPixel(40, 150);
    const int twips = DPPixelToMetric(pixels, 150);
    for (const Case& c : cases) {
        class Noted : public TestReport
        {
        public:
            void Define() override
            {
                TestReport::Define();
                m_note.SetText(QStringLiteral("Nota 1\nNota 2\nNota 3\nNota 4"));
                m_row.HeadLineAdd(DPHeadFoot::kindPage | DPHeadFoot::kindRowUse);
                m_row.HeadAdd(m_note, 7, DPSize(-1));
            }
            DPHeadFootText m_note;
        };
        Noted report;
        report.m_note.SetStyle(c.style);
        report.m_note.SetHeight(twips);
        report.m_strFoot.clear();
        report.process = [](TestReport& r) { r.Item(QStringLiteral("Voce"), 1, 2); };
        DAvedeer printer;
        SetupTestPrinter(printer);
        printer.PrintAdd(&report);
        printer.PreparePrinting();
        ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded) << c.name;
        DTextFolionPagesIterator text;
        printer.PrintPages(&text);
        const QStringList lines = text.GetText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        EXPECT_TRUE(lines.contains(QStringLiteral("Nota 1"))) << c.name;
        EXPECT_TRUE(lines.contains(QStringLiteral("Nota 2"))) << c.name;
        EXPECT_FALSE(lines.contains(QStringLiteral("Nota 3"))) << c.name;
        EXPECT_FALSE(lines.contains(QStringLiteral("Nota 4"))) << c.name;
        // The row below stands on its own line, not under a note's line.
        EXPECT_TRUE(lines.contains(QStringLiteral("Voce\t1.00\t2.00")))
            << c.name << '\n'
            << text.GetText().toStdString();
        printer.EndAvedeing();
    }
}
