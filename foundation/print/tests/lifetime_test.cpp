// Lifetimes around a print: documents and outputs that go while the printer still
// works with them, printing ended while it is being prepared, and pages that a
// second pass lays out again.

#include "FolionTestReport.h"

#include <folion/DPPrinterDialog.h>
#include <folion/FolionOutput.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

namespace {

// A printer that holds its pagination thread at the start of the second pass,
// until it is let go or a moment has passed.
class GatedPrinter : public DAvedeer
{
public:
    std::atomic<bool> reached {false};
    std::atomic<bool> open {false};
    void OnPaginateInit() override
    {
        if (++m_nPasses < 2)
            return;
        reached = true;
        QElapsedTimer held;
        held.start();
        while (!open.load() && held.elapsed() < 200)
            QThread::msleep(1);
    }

private:
    std::atomic<int> m_nPasses {0};
};

// Lets events through until the condition holds or two seconds have passed.
template <typename Condition> bool WaitFor(Condition condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return condition();
}

void FillItems(TestReport& report, int count)
{
    for (int i = 1; i <= count; ++i)
        report.Item(QStringLiteral("Voce %1").arg(i), i, 1);
}

} // namespace

// A document deleted while its pages are laid out stops the pagination before
// any of its parts goes.
TEST(Lifetime, DocumentDeletedWhilePaginating)
{
    // The printer's state once the parts have gone: the watch is the document's
    // first member, so it goes after all the others and before the document.
    struct Watch
    {
        DAvedeer* printer = nullptr;
        DAvedeer::State* seen = nullptr;
        ~Watch()
        {
            if (printer)
                *seen = printer->GetState();
        }
    };
    class Report : public Folion
    {
    public:
        Report()
            : Folion(1, QStringLiteral("Elenco"))
        {
        }
        void Define() override
        {
            Folion::Define();
            SectionAdd(m_section, 10);
            m_row.RemoveAll();
            m_section.RowAdd(m_row, 100);
            m_row.ColumnAdd(m_text, 1, DPSize(-1));
            m_row.ColumnAdd(m_amount, 2, DPSize(1800));
            m_foot.SetText(
                QStringLiteral("Pagina {stampa.numeropagina} di {stampa.numerototalepagine}"));
            m_foot.SetFoot(true);
            HeadFootAdd(m_foot, 20001, DPSize(-1));
        }
        void OnProcess() override
        {
            for (int i = 1; i <= 150; ++i) {
                m_text.SetData(QStringLiteral("Voce %1").arg(i));
                m_amount.SetData(i, QStringLiteral("0.00"), DPColumnTotal::flagAddTotal);
                RowPrint();
            }
        }
        Watch m_watch;
        DPSection m_section;
        DPRow m_row;
        DPColumnText m_text;
        DPColumnTotal m_amount;
        DPHeadFootText m_foot;
    };
    GatedPrinter printer;
    SetupTestPrinter(printer);
    DAvedeer::State seen = DAvedeer::stateIdle;
    auto report = std::make_unique<Report>();
    report->m_watch.printer = &printer;
    report->m_watch.seen = &seen;
    printer.PrintAdd(report.get());
    printer.PreparePrinting();
    ASSERT_TRUE(WaitFor([&] { return printer.reached.load(); }));
    ASSERT_EQ(printer.GetState(), DAvedeer::stateRunning);

    report.reset();
    EXPECT_EQ(seen, DAvedeer::stateCancelled);
    EXPECT_EQ(printer.PrintCount(), 0);
    EXPECT_EQ(printer.WaitEnd(), DAvedeer::stateCancelled);
}

// An object of no printed document that goes leaves the pagination running.
TEST(Lifetime, ForeignPartLeavesThePaginationRunning)
{
    TestReport report;
    report.process = [](TestReport& r) { FillItems(r, 120); };
    GatedPrinter printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    printer.PreparePrinting();
    ASSERT_TRUE(WaitFor([&] { return printer.reached.load(); }));
    {
        DPSection section;
        DPRow row;
        DPColumnText column;
        DPHeadFoot element;
        section.RowAdd(row, 1, QStringLiteral("Altra"));
        row.ColumnAdd(column, 1, DPSize(-1));
    }
    EXPECT_EQ(printer.GetState(), DAvedeer::stateRunning);
    printer.open = true;
    EXPECT_EQ(printer.WaitEnd(), DAvedeer::stateEnded);
    printer.EndAvedeing();
}

// Ending printing while the first page is awaited ends it once the wait has let
// go: nothing hangs and nothing is shown.
TEST(Lifetime, EndingPrintingWhileTheFirstPageIsAwaited)
{
    TestReport report;
    report.process = [](TestReport& r) { FillItems(r, 5); };
    struct SlowStart : DAvedeer
    {
        std::atomic<bool> open {false};
        void OnPaginateInit() override
        {
            while (!open.load())
                QThread::msleep(1);
        }
    } printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    QPrinter settings;
    DAvedeer::SetApplicationPrinter(&settings);
    QTimer::singleShot(0, [&] {
        printer.EndAvedeing();
        printer.open = true;
    });
    EXPECT_EQ(printer.PreparePrinting(0, 0), 0);
    DAvedeer::SetApplicationPrinter(nullptr);
    EXPECT_EQ(printer.GetState(), DAvedeer::stateIdle);
    EXPECT_EQ(printer.PrintCount(), 0);
    EXPECT_EQ(printer.GetTotalPage(), 0);
}

// An output that goes before its printer leaves its list and the dialog's; the
// archive choice goes with it. One the printer owns is deleted with it.
TEST(Lifetime, OutputGoingBeforeItsPrinterLeavesItsLists)
{
    DAvedeer printer;
    DPPrinterDialog& dialog = printer.GetPrinterDialog();
    {
        FolionOutputViewFolion archive;
        printer.OutputElaborati(&archive);
        EXPECT_EQ(printer.OutputCount(), 8);
        EXPECT_EQ(dialog.OutputCount(), 8);
        EXPECT_EQ(dialog.GetArchiveOutput(), 7);
    }
    EXPECT_EQ(printer.OutputCount(), 7);
    EXPECT_EQ(dialog.OutputCount(), 7);
    EXPECT_EQ(dialog.GetArchiveOutput(), -1);
    EXPECT_EQ(printer.OutputGet(6), printer.OutputGetPDF());

    auto* owned = new FolionOutputViewFolion;
    owned->m_nOwner = 1;
    printer.OutputAdd(owned);
    // A copy is listed nowhere: it goes without touching the printer.
    {
        FolionOutputViewFolion copy(*owned);
        EXPECT_EQ(copy.m_nOwner, 1);
    }
    EXPECT_EQ(printer.OutputCount(), 8);
}

// When a second pass begins, the pages of the first stay in the store until the
// second lays each one out again: none that was counted or declared final
// vanishes meanwhile.
TEST(Lifetime, PagesStayLoadableWhileTheSecondPassRuns)
{
    TestReport report;
    report.process = [](TestReport& r) { FillItems(r, 120); };
    GatedPrinter printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    printer.PreparePrinting();
    ASSERT_TRUE(WaitFor([&] { return printer.reached.load(); }));
    const int pages = printer.GetTotalPage();
    EXPECT_GE(pages, 3);
    for (int page = 1; page <= pages; ++page) {
        DPMemPage memPage;
        EXPECT_EQ(printer.LoadPage(page, memPage), 1) << page;
    }
    printer.open = true;
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded);
    EXPECT_EQ(printer.GetTotalPage(), pages);
    DTextFolionPagesIterator text;
    ASSERT_EQ(printer.PrintPages(&text), 1);
    const QString all = text.GetText();
    for (int page = 1; page <= pages; ++page)
        EXPECT_TRUE(all.contains(QStringLiteral("Pagina %1 di %2\n").arg(page).arg(pages))) << page;
    printer.EndAvedeing();
}
