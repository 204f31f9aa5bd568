#include "FolionTestReport.h"

#include <folion/DPLanguageText.h>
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
        m_chapterFoot.SetKind(DPHeadFoot::kindRowUse);
        m_chapterFoot.SetColumn(2);
        // Flush left without margins, so that its place is the column's.
        m_chapterFoot.SetStyle(DPPage::alignLeft);
        m_chapterFoot.SetMargin(QRect(QPoint(0, 0), QPoint(0, 0)));
        m_chapter.FootAdd(m_chapterFoot, 1, DPSize(-1));
    }
    DPRow m_chapter;
    DPColumnText m_title;
    DPColumnText m_note;
    DPHeadFoot m_chapterFoot;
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
            // The group takes the place of the first column's title.
            m_title1.SetKind(0);
            m_group.SetKind(DPHeadFoot::kindPage | DPHeadFoot::kindRowUse);
            m_group.SetColumn(1);
            m_row.HeadAdd(m_group, 9, DPSize(-1));
            m_count.SetKind(DPHeadFoot::kindRowUse);
            m_count.SetColumn(3);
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
            m_unit.SetLine(1);
            m_unit.SetStyle(DPPage::alignRight);
            m_unit.SetBorder(DPBorder(20, DPBorder::solid));
            m_row.HeadAdd(m_unit, 4, DPSize(-1));
        }
        DPHeadFoot m_unit;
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
    EXPECT_EQ(text.GetText().split(QLatin1Char('\n'), Qt::SkipEmptyParts),
        (QStringList {QStringLiteral("--- 1 ---"), QStringLiteral("Elenco di prova"),
            QStringLiteral("Descrizione\tQuantità\tImporto"), QStringLiteral("(euro)"),
            QStringLiteral("Voce\t1.00\t2.00")}));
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
            m_date.SetKind(DPHeadFoot::kindRowUse);
            m_date.SetColumn(1);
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
