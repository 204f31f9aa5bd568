#include "FolionTestReport.h"

#include <folion/FolionOutput.h>

#include <kernix/DException.h>

#include <QCoreApplication>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

QString PagesText(DAvedeer& printer)
{
    DTextFolionPagesIterator text;
    printer.PrintPages(&text);
    return text.GetText();
}

} // namespace

TEST(Pagination, CarriedTotalsAtEveryPageBreak)
{
    TestReport report;
    report.process = [](TestReport& r) {
        for (int i = 1; i <= 120; ++i)
            r.Item(QStringLiteral("Voce %1").arg(i), i, 1.0);
    };
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    printer.PreparePrinting();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded) << printer.GetErrorMessage().toStdString();
    const int pages = printer.GetTotalPage();
    ASSERT_GE(pages, 3);
    const QString text = PagesText(printer);
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Every page but the last ends with the running total, and every page but the
    // first begins with it again.
    int carried = 0;
    int rowsSoFar = 0;
    for (int page = 1; page <= pages; ++page) {
        const int start = static_cast<int>(lines.indexOf(QStringLiteral("--- %1 ---").arg(page)));
        ASSERT_GE(start, 0);
        int end = static_cast<int>(lines.indexOf(QStringLiteral("--- %1 ---").arg(page + 1)));
        if (end < 0)
            end = static_cast<int>(lines.size());
        const QStringList pageLines = lines.mid(start + 1, end - start - 1);
        EXPECT_EQ(pageLines.value(0), QStringLiteral("Elenco di prova"));
        EXPECT_TRUE(pageLines.contains(QStringLiteral("Pagina %1 di %2").arg(page).arg(pages)))
            << page;
        if (page > 1) {
            EXPECT_EQ(pageLines.value(2), QStringLiteral("Riporto:\t%1.00").arg(carried)) << page;
        }
        for (const QString& line : pageLines)
            if (line.startsWith(QLatin1String("Voce ")))
                ++rowsSoFar;
        if (page < pages) {
            const QString foot = QStringLiteral("A Riportare:\t%1.00").arg(rowsSoFar);
            EXPECT_TRUE(pageLines.contains(foot)) << page << " " << foot.toStdString();
            carried = rowsSoFar;
        } else {
            EXPECT_FALSE(pageLines.join(QLatin1Char('\n')).contains(QLatin1String("A Riportare:")));
        }
    }
    EXPECT_EQ(rowsSoFar, 120);
    printer.EndAvedeing();
}

TEST(Pagination, SplitCellAddsItsValueOnce)
{
    TestReport report;
    // Long descriptions break over page ends; each amount must enter the total once.
    const QString longText = QString(QStringLiteral("parola ")).repeated(400);
    report.process = [&](TestReport& r) {
        for (int i = 0; i < 6; ++i)
            r.Item(longText, 1, 10.0);
        r.m_amount.SetDataTotale();
        r.RowPrint();
    };
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    printer.PreparePrinting();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded);
    EXPECT_GT(printer.GetTotalPage(), 2);
    const QString text = PagesText(printer);
    EXPECT_TRUE(text.contains(QLatin1String("\n60.00\n"))) << text.right(400).toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("70.00")));
    // The filling side agrees and was reset by the total row.
    EXPECT_EQ(report.m_amount.GetTotal(), 0.0);
    printer.EndAvedeing();
}

TEST(Pagination, TotalsTableOfCases)
{
    struct Case
    {
        const char* name;
        std::function<void(TestReport&)> fill;
        const char* expected; // the last page's lines after the column titles
    };
    const Case cases[] = {
        {"totale arrotondato",
            [](TestReport& r) {
                for (int i = 0; i < 3; ++i) {
                    r.m_description.SetData(QStringLiteral("v"));
                    r.m_amount.SetData(10.004, QStringLiteral("0.00"), 136);
                    r.RowPrint();
                }
                r.m_amount.SetDataTotale();
                r.RowPrint();
            },
            "v\t10.00|v\t10.00|v\t10.00|30.00"},
        {"parziale e sommano",
            [](TestReport& r) {
                r.m_amount.SetData(5, QStringLiteral("0.00"), 136);
                r.RowPrint();
                r.m_amount.SetDataParziale(false);
                r.RowPrint();
                r.m_amount.SetData(2, QStringLiteral("0.00"), 136);
                r.RowPrint();
                r.m_amount.SetDataSommano(false);
                r.RowPrint();
                r.m_amount.SetDataTotale();
                r.RowPrint();
            },
            "5.00|5.00|2.00|7.00|7.00"},
        {"zero non stampato",
            [](TestReport& r) {
                r.m_description.SetData(QStringLiteral("a"));
                r.m_amount.SetDataTotaleZeroNoPrint();
                r.RowPrint();
                r.m_amount.SetData(4, QStringLiteral("0.00"), 136);
                r.RowPrint();
                r.m_amount.SetDataTotale();
                r.RowPrint();
            },
            "a|4.00|4.00"},
        {"totale solo dopo dati",
            [](TestReport& r) {
                r.m_description.SetData(QStringLiteral("b"));
                r.m_amount.SetDataTotaleDataPrint();
                r.RowPrint();
                r.m_amount.SetData(3, QStringLiteral("0.00"), 136);
                r.RowPrint();
                r.m_amount.SetDataTotaleDataPrint();
                r.RowPrint();
            },
            "b|3.00|3.00"},
        {"valore assoluto",
            [](TestReport& r) {
                r.m_amount.SetData(-4, QStringLiteral("0.00"), 136 | 2048);
                r.RowPrint();
                r.m_amount.SetData(10, QStringLiteral("0.00"), 136);
                r.RowPrint();
                r.m_amount.SetDataTotale();
                r.RowPrint();
            },
            "4.00|10.00|6.00"},
        // A reset on a cell that prints nothing still takes place.
        {"azzeramento senza stampa",
            [](TestReport& r) {
                r.m_amount.SetData(8, QStringLiteral("0.00"), 136);
                r.RowPrint();
                r.m_description.SetData(QStringLiteral("c"));
                r.m_amount.SetData(0, QStringLiteral("0.00"), 4096 | 16);
                r.RowPrint();
                r.m_amount.SetData(1, QStringLiteral("0.00"), 136);
                r.RowPrint();
                r.m_amount.SetDataTotale();
                r.RowPrint();
            },
            "8.00|c|1.00|1.00"},
    };
    for (const Case& c : cases) {
        TestReport report;
        report.m_strFoot.clear();
        report.process = c.fill;
        DAvedeer printer;
        SetupTestPrinter(printer);
        printer.PrintAdd(&report);
        printer.PreparePrinting();
        ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded) << c.name;
        QStringList lines = PagesText(printer).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Page marker, page head and column titles come first.
        lines = lines.mid(3);
        EXPECT_EQ(lines.join(QLatin1Char('|')).toStdString(), c.expected) << c.name;
        printer.EndAvedeing();
    }
}

TEST(Pagination, UseCarryOffStopsTheCarriedTotal)
{
    TestReport report;
    report.process = [](TestReport& r) {
        r.m_amount.SetDataUseCarry(false);
        for (int i = 1; i <= 120; ++i)
            r.Item(QStringLiteral("Voce %1").arg(i), i, 1.0);
    };
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    printer.PreparePrinting();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded);
    const QString text = PagesText(printer);
    EXPECT_FALSE(text.contains(QLatin1String("A Riportare:")));
    EXPECT_FALSE(text.contains(QLatin1String("Riporto:")));
    printer.EndAvedeing();
}

TEST(Pagination, CancelDuringProcessing)
{
    TestReport report;
    report.process = [](TestReport& r) {
        for (int i = 1; i <= 50; ++i)
            r.Item(QStringLiteral("Voce %1").arg(i), i, 1.0);
        r.ProcessCancel();
    };
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    printer.PreparePrinting();
    EXPECT_EQ(printer.WaitEnd(), DAvedeer::stateCancelled);
    printer.EndAvedeing();
}

TEST(Pagination, ExplicitPageBreakPageNumbersAndDates)
{
    class Numbered : public TestReport
    {
    public:
        void Define() override
        {
            TestReport::Define();
            m_row.ColumnAdd(m_pageNumber, 4, QStringLiteral("Pag."), DPSize(900));
            m_row.ColumnAdd(m_date, 5, QStringLiteral("Data"), DPSize(1400));
            m_pageNumber.SetFormat(QStringLiteral("0"));
        }
        DPColumnPageNumber m_pageNumber;
        DPColumnDateTime m_date;
    };
    Numbered report;
    report.m_strFoot = QStringLiteral("{stampa.numeropagina(\"000\")}");
    report.process = [&](TestReport&) {
        DAvedeer* printer = report.GetPrinter();
        const int first = printer->IndexAdd(QString(), QStringLiteral("uno"), 0);
        report.m_description.SetData(QStringLiteral("uno"));
        report.m_pageNumber.SetData(0, first);
        report.m_date.SetData(CDate(2024, 3, 9), QStringLiteral("gg/MM/aaaa"));
        report.RowPrint();
        report.PagePrint();
        const int second = printer->IndexAdd(QString(), QStringLiteral("due"), 0);
        report.m_description.SetData(QStringLiteral("due"));
        report.m_pageNumber.SetData(0, second);
        report.RowPrint();
        // An index line that refers back to the first entry.
        report.m_description.SetData(QStringLiteral("rimando"));
        report.m_pageNumber.SetData(0, first);
        report.RowPrint();
    };
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    printer.PreparePrinting();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded);
    ASSERT_EQ(printer.GetTotalPage(), 2);
    const QString text = PagesText(printer);
    EXPECT_TRUE(text.contains(QLatin1String("\nuno\t1\t09/03/2024\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("\ndue\t2\n")));
    EXPECT_TRUE(text.contains(QLatin1String("\nrimando\t1\n")));
    EXPECT_TRUE(text.contains(QLatin1String("\n002\n")));
    printer.EndAvedeing();
}

TEST(Pagination, NumberFitModes)
{
    class Narrow : public TestReport
    {
    public:
        void Define() override
        {
            TestReport::Define();
            m_row.ColumnAdd(m_narrow, 4, QStringLiteral("Stretta"), DPSize(500));
        }
        DPColumnDouble m_narrow;
    };
    for (const int mode :
        {DPColumnDouble::fitOverwrite, DPColumnDouble::fitHash, DPColumnDouble::fitLines}) {
        Narrow report;
        report.m_strFoot.clear();
        report.m_narrow.SetFitMode(mode);
        report.process = [&](TestReport&) {
            report.m_narrow.SetData(123456789, QStringLiteral("0.00"));
            report.RowPrint();
        };
        DAvedeer printer;
        SetupTestPrinter(printer);
        printer.PrintAdd(&report);
        printer.PreparePrinting();
        ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded);
        const QStringList lines
            = PagesText(printer).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(3);
        if (mode == DPColumnDouble::fitOverwrite) {
            EXPECT_EQ(lines, QStringList {QStringLiteral("123456789.00")});
        } else if (mode == DPColumnDouble::fitHash) {
            ASSERT_EQ(lines.size(), 1);
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^#+$")).match(lines[0]).hasMatch())
                << lines[0].toStdString();
        } else {
            EXPECT_GT(lines.size(), 1);
            EXPECT_EQ(lines.join(QString()), QStringLiteral("123456789.00"));
        }
        printer.EndAvedeing();
    }
}

TEST(Pagination, StateEventsAndPageNumbers)
{
    TestReport report;
    report.process = [](TestReport& r) {
        r.GetPrinter()->PageSetNumber(10);
        for (int i = 1; i <= 70; ++i)
            r.Item(QStringLiteral("Voce %1").arg(i), i, 1);
        // A row without data is not written.
        r.RowPrint();
    };
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    QList<QPair<int, int>> events;
    QObject::connect(&printer, &DAvedeer::PaginateStateChange, [&](int event, int pages) {
        events.append({event, pages});
    });
    printer.PreparePrinting();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded);
    QCoreApplication::processEvents();
    const int pages = printer.GetTotalPage();
    ASSERT_EQ(pages, 2);
    // Two passes (the foot prints the total page count), each: begin, pages, end.
    const QList<QPair<int, int>> expected {
        {0, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 0}, {2, 1}, {2, 2}, {1, 2}};
    EXPECT_EQ(events, expected);
    DTextFolionPagesIterator text;
    printer.PrintPages(&text);
    EXPECT_TRUE(text.GetText().contains(QLatin1String("\nPagina 10 di 11\n")));
    EXPECT_TRUE(text.GetText().contains(QLatin1String("\nPagina 11 di 11\n")));
    printer.EndAvedeing();
}

TEST(Pagination, LockedRowsStartTogether)
{
    // Without the lock the page would break between the heading and its lines.
    for (const bool lock : {false, true}) {
        TestReport report;
        report.m_strFoot.clear();
        int perPage = 0;
        report.process = [&](TestReport& r) {
            for (int i = 1; i <= 200 && perPage == 0; ++i)
                r.Item(QStringLiteral("Voce %1").arg(i), 1, 1);
        };
        DAvedeer printer;
        SetupTestPrinter(printer);
        printer.PrintAdd(&report);
        printer.PreparePrinting();
        ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded);
        // How many rows the first page holds.
        const QStringList first
            = PagesText(printer).section(QLatin1String("--- 2 ---"), 0, 0).split(QLatin1Char('\n'));
        for (const QString& line : first)
            if (line.startsWith(QLatin1String("Voce ")))
                ++perPage;
        printer.EndAvedeing();

        TestReport grouped;
        grouped.m_strFoot.clear();
        grouped.process = [&](TestReport& r) {
            for (int i = 1; i < perPage; ++i)
                r.Item(QStringLiteral("Voce %1").arg(i), 1, 1);
            r.Item(QStringLiteral("Titolo"), 1, 1);
            if (lock)
                r.RowLock();
            r.Item(QStringLiteral("Seguito"), 1, 1);
        };
        DAvedeer second;
        SetupTestPrinter(second);
        second.PrintAdd(&grouped);
        second.PreparePrinting();
        ASSERT_EQ(second.WaitEnd(), DAvedeer::stateEnded);
        const QString text = PagesText(second);
        const QString page2 = text.section(QLatin1String("--- 2 ---"), 1);
        EXPECT_EQ(page2.contains(QLatin1String("Titolo")), lock) << lock;
        EXPECT_TRUE(page2.contains(QLatin1String("Seguito")));
        second.EndAvedeing();
    }
}

TEST(Pagination, PagesLoadWhilePaginationRuns)
{
    TestReport report;
    report.m_strFoot = QStringLiteral("Pagina {stampa.numeropagina}");
    report.process = [](TestReport& r) {
        for (int i = 1; i <= 3000; ++i)
            r.Item(QStringLiteral("Voce %1").arg(i), i, 1);
    };
    DAvedeer printer;
    SetupTestPrinter(printer, 72);
    printer.PrintAdd(&report);
    // The preview's side: every stored page is loaded as soon as it is announced.
    int loaded = 0;
    QObject::connect(&printer, &DAvedeer::PaginateStateChange, [&](int event, int pages) {
        if (event != DAvedeer::eventPageStored)
            return;
        DPMemPage page;
        if (printer.LoadPage(pages, page) == 1 && page.m_nPage == pages
            && page.m_picture.size() > 0)
            ++loaded;
    });
    printer.PreparePrinting();
    EXPECT_GE(printer.GetTotalPage(), 1);
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded);
    QCoreApplication::processEvents();
    EXPECT_EQ(loaded, printer.GetTotalPage());
    printer.EndAvedeing();
}

// The first page that shows the total page count is recorded in the first pass;
// the pages before it go out without waiting for the second pass, which runs
// only when some page showed the total.
TEST(Pagination, FirstPageThatShowsTheTotal)
{
    class Ending : public TestReport
    {
    public:
        void Define() override
        {
            TestReport::Define();
            m_end.SetText(m_strEnd);
            m_end.SetColumn(1);
            m_row.FootLineRowUseAdd();
            m_row.FootAdd(m_end, 13, DPSize(-1));
        }
        DPHeadFootText m_end;
        QString m_strEnd;
    };
    const QString plain = QStringLiteral("Pagina {stampa.numeropagina}");
    const QString total
        = QStringLiteral("Pagina {stampa.numeropagina} di {stampa.numerototalepagine}");
    struct Case
    {
        QString foot;
        QString end;
        int passes;
        bool lastPage; // else the first
        int firstNumber;
    };
    // The first page with the total is counted among the stored pages, whatever
    // number it prints.
    const Case cases[] = {
        {plain, QStringLiteral("fine elenco"), 1, false, 1},
        {total, QStringLiteral("fine elenco"), 2, false, 1},
        {plain, QStringLiteral("fine elenco di {stampa.numerototalepagine} pagine"), 2, true, 1},
        {plain, QStringLiteral("fine elenco di {stampa.numerototalepagine} pagine"), 2, true, 10},
    };
    for (const Case& c : cases) {
        Ending report;
        report.m_strFoot = c.foot;
        report.m_strEnd = c.end;
        report.process = [](TestReport& r) {
            for (int i = 1; i <= 120; ++i)
                r.Item(QStringLiteral("Voce %1").arg(i), 1, 1);
        };
        DAvedeer printer;
        SetupTestPrinter(printer);
        printer.SetBeginPage(c.firstNumber);
        printer.PrintAdd(&report);
        // The first pass ends only once the walk has had the pages before the
        // first one with the total: they do not wait for the second pass.
        std::atomic<int> walked {0};
        std::atomic<int> passes {0};
        std::atomic<int> firstTotal {-2};
        std::atomic<bool> early {false};
        QObject::connect(&printer, &DAvedeer::PaginateStateChange, [&](int event, int pages) {
            if (event == DAvedeer::eventPassBegins)
                ++passes;
            if (event != DAvedeer::eventPassEnded || passes.load() != 1)
                return;
            firstTotal = printer.GetFirstTotalPage();
            const int before = firstTotal.load() > 0 ? firstTotal.load() - 1 : pages;
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (walked.load() < before && std::chrono::steady_clock::now() < limit)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            early = walked.load() >= before;
        });
        printer.PreparePrinting();
        class Counting : public DTextFolionPagesIterator
        {
        public:
            std::atomic<int>* walked = nullptr;
            int PrintPage(DPMemPage& page) override
            {
                const int result = DTextFolionPagesIterator::PrintPage(page);
                ++*walked;
                return result;
            }
        } counting;
        counting.walked = &walked;
        ASSERT_EQ(printer.PrintPages(&counting), 1) << c.end.toStdString();
        ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded);
        const int pages = printer.GetTotalPage();
        ASSERT_GE(pages, 3);
        EXPECT_EQ(passes.load(), c.passes) << c.end.toStdString();
        EXPECT_EQ(firstTotal.load(),
            c.passes == 1    ? -1
                : c.lastPage ? pages
                             : 1)
            << c.end.toStdString();
        EXPECT_TRUE(early.load()) << c.end.toStdString();
        EXPECT_EQ(walked.load(), pages);
        EXPECT_FALSE(counting.GetText().contains(QStringLiteral("9999")));
        if (c.lastPage) {
            EXPECT_TRUE(counting.GetText().contains(
                QStringLiteral("fine elenco di %1 pagine").arg(c.firstNumber + pages - 1)));
        }
        printer.EndAvedeing();
    }
}

TEST(Pagination, FailureInProcessingStopsThePrint)
{
    TestReport report;
    report.process = [](TestReport& r) {
        r.Item(QStringLiteral("Voce"), 1, 1);
        throw DGenericException(QStringLiteral("Archivio non disponibile"));
    };
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    try {
        printer.PreparePrinting();
        FAIL() << "the failure was not reported";
    } catch (const DGenericException& e) {
        EXPECT_EQ(e.GetErrorMessage(), QStringLiteral("Archivio non disponibile"));
    }
    EXPECT_EQ(printer.GetState(), DAvedeer::stateFailed);
    EXPECT_FALSE(printer.IsInProcess());
    printer.EndAvedeing();
}

TEST(Pagination, EmptyPageAndBlankBands)
{
    {
        TestReport report;
        report.process = [](TestReport& r) {
            r.Item(QStringLiteral("uno"), 1, 1);
            r.PageBlankPrint();
            r.Item(QStringLiteral("due"), 2, 2);
        };
        DAvedeer printer;
        SetupTestPrinter(printer);
        printer.PrintAdd(&report);
        printer.PreparePrinting();
        ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded);
        ASSERT_EQ(printer.GetTotalPage(), 3);
        const QString text = PagesText(printer);
        const QString second = text.section(QStringLiteral("--- 2 ---"), 1)
                                   .section(QStringLiteral("--- 3 ---"), 0, 0);
        EXPECT_FALSE(second.contains(QLatin1String("uno"))) << text.toStdString();
        EXPECT_FALSE(second.contains(QLatin1String("due")));
        EXPECT_TRUE(second.contains(QLatin1String("Pagina 2 di 3")));
        EXPECT_TRUE(text.section(QStringLiteral("--- 3 ---"), 1).contains(QLatin1String("due")));
        printer.EndAvedeing();
    }

    // Rows that fill one page take two with a tall blank band after each, and two
    // bands in a row count once.
    auto pages = [](int spacing, bool bands) {
        TestReport report;
        report.m_row.SetLineSpacing(spacing);
        report.process = [bands](TestReport& r) {
            for (int i = 1; i <= 10; ++i) {
                r.Item(QStringLiteral("Voce %1").arg(i), i, i);
                if (bands) {
                    r.RowBlankPrint();
                    r.RowBlankPrint();
                }
            }
        };
        DAvedeer printer;
        SetupTestPrinter(printer);
        printer.PrintAdd(&report);
        printer.PreparePrinting();
        EXPECT_EQ(printer.WaitEnd(), DAvedeer::stateEnded);
        const int total = printer.GetTotalPage();
        printer.EndAvedeing();
        return total;
    };
    EXPECT_EQ(pages(1440, false), 1);
    EXPECT_EQ(pages(0, true), 1);
    EXPECT_EQ(pages(1440, true), 2);
}

TEST(Pagination, CommonFootAndHeadShareOneBand)
{
    // Cells with a head band of 150 twips and a foot band of 450: a row with a
    // common foot followed by a row with a common head leaves its foot band to
    // the next row, whose head band grows to the larger of the two.
    class Banded : public TestReport
    {
    public:
        void Define() override
        {
            TestReport::Define();
            m_row.ColumnAdd(m_hidden, 4, QStringLiteral("Nascosta"), DPSize(0));
            for (int c = 0; c < m_row.ColumnCount(); ++c)
                m_row.ColumnGet(c)->SetMargin(QRect(QPoint(40, 150), QPoint(40, 450)));
        }
        DPColumnText m_hidden;
    };
    Banded* current = nullptr;
    struct Case
    {
        bool foot; // the first row has a common foot
        bool head; // the second row has a common head
        bool hidden; // a row with a common head that does not print comes between
        bool shared;
    };
    const Case cases[] = {
        {false, false, false, false},
        {true, false, false, false},
        {false, true, false, false},
        {true, true, false, true},
        {true, true, true, true},
    };
    for (const Case& test : cases) {
        Banded report;
        current = &report;
        report.m_strFoot.clear();
        report.process = [&](TestReport& r) {
            // The flags mark the next row written: the row is put into use first.
            r.RowUse(&r.m_row, 1);
            if (test.foot)
                r.RowCommonFoot();
            r.Item(QStringLiteral("Prima"), 1, 1);
            if (test.hidden) {
                // Listed with a column of no width: the row does not print.
                r.RowColumn(&current->m_hidden);
                r.RowCommonHead();
                r.Item(QStringLiteral("Nascosta"), 0, 0);
            }
            if (test.head)
                r.RowCommonHead();
            r.Item(QStringLiteral("Seconda"), 2, 2);
        };
        DAvedeer printer;
        SetupTestPrinter(printer);
        printer.PrintAdd(&report);
        printer.PreparePrinting();
        ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded);
        DPMemPage page;
        ASSERT_EQ(printer.LoadPage(1, page), 1);
        QList<int> rows;
        for (const DPPagePart& part : page.m_parts)
            if (part.kind == DPPagePart::kindRow)
                rows.append(part.extent);
        const int head = DPMetricToPixel(150, 150);
        const int foot = DPMetricToPixel(450, 150);
        ASSERT_EQ(rows.size(), 2);
        const int first = rows.first();
        const int second = rows.last();
        if (test.shared) {
            EXPECT_EQ(second - first, 2 * foot - head) << test.foot << test.head;
        } else {
            EXPECT_EQ(second, first) << test.foot << test.head;
        }
        printer.EndAvedeing();
    }
}

// With the amount in a taller font than its description, a row whose amount does
// not fit under the last lines of a page starts on the next page whole: every
// page's carried total equals the amounts printed up to it.
TEST(Pagination, CarriedTotalsWithATallerAmountFont)
{
    struct Fonts
    {
        short description;
        short amount;
    };
    const Fonts cases[] = {{100, 100}, {80, 140}, {100, 240}, {70, 300}};
    // The amount column is wide enough for every total in one line.
    struct Report : TestReport
    {
        Fonts fonts {};
        void Define() override
        {
            TestReport::Define();
            m_amount.SetSize(DPSize(3600));
            m_description.SetFont(DPFont(fonts.description, FolionTestFont()));
            m_amount.SetFont(DPFont(fonts.amount, FolionTestFont()));
        }
    };
    const QRegularExpression number(QStringLiteral("^[0-9][0-9.,]*[0-9]$"));
    // "1.234,56" and "1,234.56" alike: the last separator is the decimal one.
    const auto value = [](QString text) {
        const int decimal = static_cast<int>(
            std::max(text.lastIndexOf(QLatin1Char('.')), text.lastIndexOf(QLatin1Char(','))));
        QString whole = text.left(decimal);
        whole.remove(QLatin1Char('.')).remove(QLatin1Char(','));
        return qRound(whole.toDouble() * 100 + text.mid(decimal + 1).toDouble());
    };
    for (const Fonts& fonts : cases) {
        Report report;
        report.fonts = fonts;
        report.m_strFoot.clear();
        report.process = [&](TestReport& r) {
            for (int i = 1; i <= 90; ++i)
                r.Item(QStringLiteral("Voce %1").arg(i), 0, i);
        };
        DAvedeer printer;
        SetupTestPrinter(printer);
        printer.PrintAdd(&report);
        printer.PreparePrinting();
        ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded);
        const int pages = printer.GetTotalPage();
        ASSERT_GE(pages, 2) << fonts.amount;
        const QStringList texts = PagesText(printer).split(
            QRegularExpression(QStringLiteral("--- \\d+ ---\n")), Qt::SkipEmptyParts);
        ASSERT_EQ(texts.size(), pages);
        long printed = 0;
        int rows = 0;
        for (int page = 1; page <= pages; ++page) {
            const QStringList tokens = texts[page - 1].split(
                QRegularExpression(QStringLiteral("[\t\n]")), Qt::SkipEmptyParts);
            // The values on the page: the amounts of its rows (in cents, N.00 for
            // "Voce N"), then the carried totals.
            QList<long> values;
            long own = 0;
            for (const QString& token : tokens) {
                if (token.startsWith(QLatin1String("Voce "))) {
                    own += token.mid(5).toInt() * 100;
                    ++rows;
                } else if (number.match(token).hasMatch()) {
                    values.append(value(token));
                }
            }
            QList<long> expected;
            if (page > 1)
                expected.append(printed);
            printed += own;
            if (page < pages)
                expected.append(printed);
            // Every row's amount stands on the page of its description.
            long amounts = 0;
            for (long v : values)
                amounts += v;
            for (long carried : expected)
                amounts -= carried;
            EXPECT_EQ(amounts, own) << fonts.amount << " page " << page;
            for (long carried : expected)
                EXPECT_TRUE(values.contains(carried))
                    << fonts.amount << " page " << page << " carried " << carried;
        }
        EXPECT_EQ(rows, 90) << fonts.amount;
        printer.EndAvedeing();
    }
}
