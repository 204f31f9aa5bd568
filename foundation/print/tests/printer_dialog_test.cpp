#include "FolionTestReport.h"

#include <folion/DPPrinterDialog.h>
#include <folion/FolionOutput.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <limits>

namespace {

using Ranges = QList<QPair<int, int>>;

Ranges RangesOf(const DPPrinterDialog& dialog)
{
    Ranges ranges;
    int cursor = dialog.PageRangeBegin();
    int first = 0;
    int last = 0;
    while (dialog.PageRangeNext(cursor, first, last))
        ranges.append({first, last});
    return ranges;
}

} // namespace

TEST(PrinterDialog, PageRanges)
{
    constexpr int largest = std::numeric_limits<int>::max();
    struct Case
    {
        const char* list;
        Ranges ranges;
        bool valid;
    };
    const Case cases[] = {
        {"3", {{3, 3}}, true},
        {"1-3, 7 ,10-", {{1, 3}, {7, 7}, {10, largest}}, true},
        {"9-4", {{4, 9}}, true},
        {" -5", {{1, 5}}, true},
        {"2,,4", {{2, 2}}, false},
        {"0", {}, false},
        {"1-3, x", {{1, 3}}, false},
        {"", {}, false},
        {"99999999999", {}, false},
        // Blanks only around numbers, dashes and commas.
        {"1,\t2", {{1, 1}}, false},
    };
    for (const Case& c : cases) {
        DPPrinterDialog dialog;
        dialog.SetRange(DPPrinterDialog::rangeList, QString::fromLatin1(c.list));
        EXPECT_EQ(RangesOf(dialog), c.ranges) << c.list;
        EXPECT_EQ(DPPrinterDialog::IsPageListValid(QString::fromLatin1(c.list)), c.valid) << c.list;
    }
    DPPrinterDialog dialog;
    EXPECT_EQ(RangesOf(dialog), (Ranges {{0, largest}}));
    dialog.SetCurrentPage(4);
    dialog.SetRange(DPPrinterDialog::rangeCurrent);
    EXPECT_EQ(RangesOf(dialog), (Ranges {{4, 4}}));

    // Odd and even pages.
    dialog.SetPages(DPPrinterDialog::pagesEven);
    EXPECT_TRUE(dialog.CanPrintPage(2));
    EXPECT_FALSE(dialog.CanPrintPage(3));
}

TEST(PrinterDialog, DataOutputTakesAllPagesOnce)
{
    DPPrinterDialog dialog;
    dialog.Reset();
    dialog.SetPrintMode(1);
    dialog.SetCurrentPage(3);
    dialog.OutputAdd(QStringLiteral("Stampante"));
    dialog.OutputAdd(QStringLiteral("RTF"), 1);
    dialog.OutputAdd(QStringLiteral("Elaborati"));
    dialog.SetArchiveOutput(2);
    dialog.SetArchiveOffered(1);
    dialog.SetRange(DPPrinterDialog::rangeList, QStringLiteral("2-3"));
    dialog.SetCopies(3, 1);
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Stampa"));
        auto* output = dialog.findChild<QComboBox*>(QStringLiteral("output"));
        ASSERT_EQ(output->count(), 3);
        EXPECT_TRUE(dialog.findChild<QRadioButton*>(QStringLiteral("list"))->isChecked());
        EXPECT_TRUE(dialog.findChild<QRadioButton*>(QStringLiteral("current"))->isEnabled());
        EXPECT_TRUE(dialog.findChild<QCheckBox*>(QStringLiteral("archive"))->isEnabled());
        output->setCurrentIndex(1);
        auto* copies = dialog.findChild<QSpinBox*>(QStringLiteral("copies"));
        EXPECT_EQ(copies->value(), 1);
        EXPECT_FALSE(copies->isEnabled());
        EXPECT_FALSE(dialog.findChild<QLineEdit*>(QStringLiteral("pageList"))->isEnabled());
        EXPECT_TRUE(dialog.findChild<QRadioButton*>(QStringLiteral("all"))->isChecked());
        // The archive output itself cannot also archive.
        output->setCurrentIndex(2);
        EXPECT_FALSE(dialog.findChild<QCheckBox*>(QStringLiteral("archive"))->isEnabled());
        output->setCurrentIndex(1);
        dialog.findChild<QCheckBox*>(QStringLiteral("archive"))->setChecked(true);
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetOutput(), 1);
    EXPECT_EQ(dialog.GetRange(), DPPrinterDialog::rangeAll);
    EXPECT_EQ(dialog.GetCopies(), 1);
    EXPECT_EQ(dialog.IsArchive(), 1);
}

TEST(PrinterDialog, ArchiveOutputHiddenWhenArchivingIsNotOffered)
{
    DPPrinterDialog dialog;
    dialog.SetPrintMode(1);
    dialog.OutputAdd(QStringLiteral("Stampante"));
    dialog.OutputAdd(QStringLiteral("Elaborati"));
    dialog.SetArchiveOutput(1);
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_EQ(dialog.findChild<QComboBox*>(QStringLiteral("output"))->count(), 1);
        EXPECT_FALSE(dialog.findChild<QCheckBox*>(QStringLiteral("archive"))->isEnabled());
        EXPECT_FALSE(dialog.findChild<QRadioButton*>(QStringLiteral("current"))->isEnabled());
        dialog.reject();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
}

// The printer takes its paper, orientation and resolution from the printer dialog;
// a dialog closed without OK starts nothing and changes nothing.
TEST(PrinterDialog, PrinterTakesItsSettingsFromTheDialog)
{
    TestReport report;
    report.process = [](TestReport& r) {
        for (int i = 1; i <= 5; ++i)
            r.Item(QStringLiteral("Voce %1").arg(i), i, 1);
    };
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    DPPrinterDialog& dialog = printer.GetPrinterDialog();

    QTimer::singleShot(0, &dialog, [&] {
        dialog.GetPrinter().setPageSize(QPageSize(QPageSize::A3));
        dialog.reject();
    });
    EXPECT_EQ(printer.PreparePrinting(1, 0), 0);
    EXPECT_EQ(printer.GetState(), DAvedeer::stateIdle);
    EXPECT_EQ(printer.GetPageSize().id(), QPageSize::A4);
    EXPECT_EQ(printer.GetResolution(), 150);

    QTimer::singleShot(0, &dialog, [&] {
        QPrinter& device = dialog.GetPrinter();
        device.setPageSize(QPageSize(QPageSize::A5));
        device.setPageOrientation(QPageLayout::Landscape);
        device.setResolution(120);
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    ASSERT_EQ(printer.PreparePrinting(1, 3), 1);
    EXPECT_EQ(printer.GetPageSize().id(), QPageSize::A5);
    EXPECT_EQ(printer.GetOrientation(), 2);
    EXPECT_EQ(printer.GetResolution(), 120);
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded);
    EXPECT_GE(printer.GetTotalPage(), 1);
    EXPECT_EQ(dialog.HasPrinterDC(), 1);

    // Without the dialog the printer made ready is used as it stands.
    dialog.GetPrinter().setPageOrientation(QPageLayout::Portrait);
    ASSERT_EQ(printer.PreparePrinting(0, 0), 1);
    EXPECT_EQ(printer.GetOrientation(), 1);
    EXPECT_EQ(printer.GetPageSize().id(), QPageSize::A5);
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded);
    printer.EndAvedeing();
    EXPECT_EQ(dialog.HasPrinterDC(), 0);
}

// Without the dialog and without a printer made ready, the program's printer
// settings are taken; when it has none, the user sets a printer up first.
TEST(PrinterDialog, WithoutTheDialogTheApplicationSettingsAreTaken)
{
    TestReport report;
    report.process = [](TestReport& r) { r.Item(QStringLiteral("Voce"), 1, 1); };
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    DAvedeer::SetApplicationPrinter(nullptr);
    int mode = -1;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<DPPrinterDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        mode = dialog->findChild<QComboBox*>(QStringLiteral("output"))->isHidden() ? 0 : 1;
        dialog->reject();
    });
    EXPECT_EQ(printer.PreparePrinting(0, 0), 0);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(printer.GetState(), DAvedeer::stateIdle);

    QPrinter settings;
    settings.setPageSize(QPageSize(QPageSize::A5));
    settings.setPageOrientation(QPageLayout::Landscape);
    DAvedeer::SetApplicationPrinter(&settings);
    ASSERT_EQ(printer.PreparePrinting(0, 0), 1);
    EXPECT_EQ(printer.GetPageSize().id(), QPageSize::A5);
    EXPECT_EQ(printer.GetOrientation(), 2);
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded);
    printer.EndAvedeing();
    DAvedeer::SetApplicationPrinter(nullptr);
}

TEST(PrinterDialog, ArchivingOfferedForADocumentWithAnArchivingOutput)
{
    struct Case
    {
        long id;
        int archiveOutput;
        int offered;
    };
    const Case cases[] = {{0, 1, 0}, {7, 1, 1}, {7, -1, 0}};
    for (const Case& c : cases) {
        TestReport report;
        DAvedeer printer;
        SetupTestPrinter(printer);
        printer.PrintAdd(&report);
        printer.SetDocument(QStringLiteral("Computo"), c.id);
        FolionOutputViewFolion archived;
        if (c.archiveOutput >= 0)
            printer.OutputElaborati(&archived);
        else
            printer.OutputAdd(&archived);
        DPPrinterDialog& dialog = printer.GetPrinterDialog();
        int outputs = 0;
        bool archive = false;
        QTimer::singleShot(0, &dialog, [&] {
            outputs = dialog.findChild<QComboBox*>(QStringLiteral("output"))->count();
            archive = dialog.findChild<QCheckBox*>(QStringLiteral("archive"))->isEnabled();
            dialog.reject();
        });
        EXPECT_EQ(printer.PreparePrinting(1, 0), 0);
        EXPECT_EQ(dialog.IsArchiveOffered(), c.offered) << c.id;
        // The archiving output is listed only while archiving is offered.
        EXPECT_EQ(outputs, c.archiveOutput >= 0 && !c.offered ? 7 : 8) << c.id;
        EXPECT_EQ(archive, c.offered != 0) << c.id;
    }
}

TEST(PrinterDialog, NothingToPrintEndsPrinting)
{
    TestReport report;
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    QString shown;
    // The box comes once the pagination has ended, after the wait for the first
    // page has let events through: it is answered when it shows.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    });
    answer.start(10);
    QPrinter settings;
    DAvedeer::SetApplicationPrinter(&settings);
    EXPECT_EQ(printer.PreparePrinting(0, 0), 0);
    answer.stop();
    DAvedeer::SetApplicationPrinter(nullptr);
    EXPECT_EQ(shown, QStringLiteral("Non ci sono dati disponibili da stampare"));
    EXPECT_EQ(printer.GetState(), DAvedeer::stateIdle);
    EXPECT_EQ(printer.GetTotalPage(), 0);
}

TEST(PrinterDialog, PageLimitsAndFromToPages)
{
    struct Case
    {
        int minPage, maxPage, fromPage, toPage;
        int wantMin, wantMax, wantFrom, wantTo;
    };
    // Kept as given: they only propose.
    const Case cases[] = {
        {1, 65535, 1, 65535, 1, 65535, 1, 65535},
        {0, -5, 3, 4, 0, -5, 3, 4},
        {1, 65535, 0, 70000, 1, 65535, 0, 70000},
        {1, 100, 9, 3, 1, 100, 9, 3},
    };
    for (const Case& c : cases) {
        DPPrinterDialog dialog;
        dialog.SetMinMaxPage(c.minPage, c.maxPage);
        dialog.SetFromToPage(c.fromPage, c.toPage);
        EXPECT_EQ(dialog.GetMinPage(), c.wantMin);
        EXPECT_EQ(dialog.GetMaxPage(), c.wantMax);
        EXPECT_EQ(dialog.GetFromPage(), c.wantFrom);
        EXPECT_EQ(dialog.GetToPage(), c.wantTo);
        dialog.Reset();
        EXPECT_EQ(dialog.GetMaxPage(), 0);
        EXPECT_EQ(dialog.GetToPage(), 0);
    }
    // The page list is not held to the limits.
    DPPrinterDialog dialog;
    dialog.SetPrintMode(1);
    dialog.OutputAdd(QStringLiteral("Stampante"));
    dialog.SetMinMaxPage(1, 65535);
    dialog.SetFromToPage(1, 65535);
    QTimer::singleShot(0, &dialog, [&] {
        dialog.findChild<QRadioButton*>(QStringLiteral("list"))->setChecked(true);
        dialog.findChild<QLineEdit*>(QStringLiteral("pageList"))
            ->setText(QStringLiteral("70000-70002, 90000"));
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(RangesOf(dialog), (Ranges {{70000, 70002}, {90000, 90000}}));
}

TEST(PrinterDialog, FullPreparationSetsThePageLimits)
{
    TestReport report;
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    DPPrinterDialog& dialog = printer.GetPrinterDialog();
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_EQ(dialog.GetMinPage(), 1);
        EXPECT_EQ(dialog.GetMaxPage(), 65535);
        EXPECT_EQ(dialog.GetFromPage(), 1);
        EXPECT_EQ(dialog.GetToPage(), 65535);
        dialog.reject();
    });
    EXPECT_EQ(printer.PreparePrinting(1, 0), 0);
}

// The set-up starts from the application's settings; only an OK changes them.
TEST(PrinterDialog, PrintSetupKeepsTheApplicationSettings)
{
    const auto answer = [](auto&& act) {
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<DPPrinterDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            act(*dialog);
        });
        return DAvedeer::PrintSetup();
    };
    EXPECT_EQ(answer([](DPPrinterDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Imposta stampante"));
        dialog.GetPrinter().setPageOrientation(QPageLayout::Landscape);
        dialog.GetPrinter().setPageSize(QPageSize(QPageSize::A3));
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    }),
        QDialog::Accepted);
    EXPECT_EQ(answer([](DPPrinterDialog& dialog) {
        EXPECT_EQ(dialog.GetPrinter().pageLayout().orientation(), QPageLayout::Landscape);
        EXPECT_EQ(dialog.GetPrinter().pageLayout().pageSize().id(), QPageSize::A3);
        dialog.GetPrinter().setPageOrientation(QPageLayout::Portrait);
        dialog.reject();
    }),
        QDialog::Rejected);
    QPrinter printer;
    ASSERT_TRUE(DAvedeer::GetApplicationPrinter(printer));
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A3);
}
