// The printer object's settings around a print: the first page number, printing
// allowed, the rich-text forcing masks, the models folder, the documents as its
// children and the saved state applied and offered for saving.

#include "FolionTestReport.h"

#include <folion/DPPrinterDialog.h>
#include <folion/FolionOutput.h>

#include <kernix/DException.h>
#include <kernix/DState.h>

#include <gtest/gtest.h>

#include <atomic>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace {

QStringList PagesOf(DAvedeer& printer)
{
    DTextFolionPagesIterator text;
    printer.PrintPages(&text);
    return text.GetText().split(
        QRegularExpression(QStringLiteral("--- \\d+ ---\n")), Qt::SkipEmptyParts);
}

} // namespace

TEST(PrinterObject, FirstPageNumberAndPrintingAllowed)
{
    TestReport report;
    report.process = [](TestReport& r) {
        r.Item(QStringLiteral("Voce"), 1, 1);
        r.GetPrinter()->SetNoPrint();
    };
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    EXPECT_EQ(printer.GetBeginPage(), 1);
    EXPECT_EQ(printer.CanPrint(), 1);
    printer.PreparePrinting();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded);
    EXPECT_EQ(printer.CanPrint(), 0);
    EXPECT_EQ(printer.GetTotalPage(), 1);
    // Printing not allowed: no output takes the pages.
    EXPECT_TRUE(PagesOf(printer).isEmpty());
    printer.EndAvedeing();
    // Ending printing forgot the document: it is adopted again.
    EXPECT_EQ(printer.PrintCount(), 0);
    printer.PrintAdd(&report);

    // Each processing starts with printing allowed; the pages count from the
    // first page number.
    report.process = [](TestReport& r) {
        for (int i = 1; i <= 70; ++i)
            r.Item(QStringLiteral("Voce %1").arg(i), i, 1);
    };
    printer.SetBeginPage(5);
    printer.PreparePrinting();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded);
    EXPECT_EQ(printer.CanPrint(), 1);
    const QStringList pages = PagesOf(printer);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QLatin1String("Pagina 5 di 6\n"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[1].contains(QLatin1String("Pagina 6 di 6\n")));
    printer.EndAvedeing();
}

TEST(PrinterObject, DeviceModeIsHeldUntilReleased)
{
    DAvedeer printer;
    QPrinter& device = printer.GetPrinterDialog().GetPrinter();
    device.setPageOrientation(QPageLayout::Portrait);
    DPDevMode* mode = printer.GetDevMode();
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->layout.orientation(), QPageLayout::Portrait);
    EXPECT_EQ(mode->deviceName, printer.GetDeviceName());
    // Another thread waits for the release, and then sees the change.
    std::atomic<int> seen {-1};
    QThread* other = QThread::create([&] {
        seen = printer.GetDevMode()->layout.orientation();
        printer.ReleaseDevMode();
    });
    other->start();
    QThread::msleep(30);
    EXPECT_EQ(seen.load(), -1);
    mode->layout.setOrientation(QPageLayout::Landscape);
    mode->copies = 3;
    printer.ReleaseDevMode();
    ASSERT_TRUE(other->wait(5000));
    delete other;
    EXPECT_EQ(seen.load(), int(QPageLayout::Landscape));
    EXPECT_EQ(device.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(device.copyCount(), 3);

    // The port: the file the jobs go to, else the device itself.
    EXPECT_EQ(printer.GetPortName(), printer.GetDeviceName());
    const QString file = QDir::temp().filePath(QStringLiteral("porta.pdf"));
    printer.GetDevMode()->outputFile = file;
    printer.ReleaseDevMode();
    EXPECT_EQ(printer.GetPortName(), file);
}

TEST(PrinterObject, RepaginateOnlyWithAPreview)
{
    TestReport report;
    report.process = [](TestReport& r) {
        for (int i = 1; i <= 70; ++i)
            r.Item(QStringLiteral("Voce %1").arg(i), i, 1);
    };
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    std::atomic<int> passes {0};
    QObject::connect(&printer, &DAvedeer::PaginateStateChange, [&](int event, int) {
        if (event == DAvedeer::eventPassBegins)
            ++passes;
    });
    printer.PreparePrinting();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded);
    const int first = passes.load();
    const int pages = printer.GetTotalPage();
    printer.Repaginate();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded);
    EXPECT_EQ(passes.load(), first);
    printer.SetPreview(1);
    printer.Repaginate();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded);
    EXPECT_EQ(passes.load(), 2 * first);
    EXPECT_EQ(printer.GetTotalPage(), pages);
    printer.SetPreview(0);
    printer.EndAvedeing();
}

TEST(PrinterObject, ForcingMasksModelsFolderAndChildren)
{
    TestReport report;
    DAvedeer printer;
    printer.PrintAdd(&report);
    printer.SetDefaultFontRTFAttrib(3);
    printer.SetDefaultHeadFontRTFAttrib(12);
    EXPECT_EQ(printer.GetFontRTFAttrib(DPFont(DPFont::sizeDefault)), 3u);
    EXPECT_EQ(printer.GetFontRTFAttrib(DPFont(DPFont::sizeHead)), 12u);
    EXPECT_EQ(printer.GetFontRTFAttrib(DPFont(100, QStringLiteral("DejaVu Sans"))), 0xFFFFu);
    EXPECT_TRUE(DAvedeer::GetModelsPath().endsWith(QLatin1String("/FolionModels/")));
    EXPECT_EQ(printer.CountChildObject(), 1);
    EXPECT_EQ(printer.GetChildObject(0), &report);
    EXPECT_EQ(printer.GetChildObject(1), nullptr);
}

// The saved state goes over the layout when printing is prepared; ending a print
// after a change asks before writing it, and only Yes writes.
TEST(PrinterObject, SavedStateAppliedAndOfferedForSaving)
{
    DState state;
    const DPFont head(120, FolionTestFont(), DPFont::styleItalic);
    for (const bool yes : {false, true}) {
        TestReport report;
        report.process = [](TestReport& r) { r.Item(QStringLiteral("Voce"), 1, 1); };
        DAvedeer printer;
        SetupTestPrinter(printer);
        printer.PrintAdd(&report);
        printer.SetProperty(&state);
        printer.PreparePrinting();
        ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded);
        printer.SetHeadFont(head);
        printer.SetProperty(DPObject::propertyCustom | DPObject::propertyChanged);
        QString asked;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            asked = box->text();
            // The suite's box: captions of the interface language, "&No" the one
            // that refuses.
            for (QAbstractButton* button : box->buttons())
                if ((button->text() == QLatin1String("&No")) != yes) {
                    button->click();
                    break;
                }
        });
        printer.EndAvedeing();
        EXPECT_EQ(asked, QStringLiteral("Le proprietà sono state modificate. Le salvo ora?"));
        EXPECT_EQ(state.IsEmpty() != 0, !yes);
    }
    TestReport report;
    report.process = [](TestReport& r) { r.Item(QStringLiteral("Voce"), 1, 1); };
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    printer.SetProperty(&state);
    printer.PreparePrinting();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded);
    EXPECT_EQ(printer.GetDefaultHeadFont().GetText(), head.GetText());
    EXPECT_EQ(printer.IsProperty(DPObject::propertyChanged), 0);
    // Nothing changed: nothing asked.
    printer.EndAvedeing();
}

TEST(PrinterObject, DocumentChildrenAreItsSections)
{
    TestReport report;
    report.Define();
    EXPECT_EQ(report.CountChildObject(), 1);
    EXPECT_EQ(report.GetChildObject(0), &report.m_section);
    EXPECT_EQ(report.GetChildObject(1), nullptr);
}

namespace {

// A text column whose reading on the pagination thread waits until the test lets
// it go, so that the first page is surely not stored while the keys are pressed.
class HeldColumn : public DPColumnText
{
public:
    std::atomic<bool> held {true};
    void ProcessRead(DArchive& ar) override
    {
        while (held.load())
            QThread::msleep(1);
        DPColumnText::ProcessRead(ar);
    }
};

} // namespace

// Escape while the print waits for its first page cancels it: nothing is printed.
TEST(PrinterObject, EscapeWhileWaitingCancels)
{
    class Report : public Folion
    {
    public:
        Report()
            : Folion(1, QStringLiteral("Attesa"))
        {
        }
        void Define() override
        {
            Folion::Define();
            SectionAdd(m_section, 10);
            m_row.RemoveAll();
            m_section.RowAdd(m_row, 100);
            m_row.ColumnAdd(m_text, 1, DPSize(-1));
        }
        void OnProcess() override
        {
            m_text.SetData(QStringLiteral("Voce"));
            RowPrint();
        }
        DPSection m_section;
        DPRow m_row;
        HeldColumn m_text;
    };
    Report report;
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    QPrinter settings;
    DAvedeer::SetApplicationPrinter(&settings);
    QWidget window;
    QTimer::singleShot(0, [&] {
        QTest::keyClick(&window, Qt::Key_Escape);
        report.m_text.held = false;
    });
    EXPECT_EQ(printer.PreparePrinting(0, 0), 0);
    DAvedeer::SetApplicationPrinter(nullptr);
    EXPECT_EQ(printer.GetState(), DAvedeer::stateIdle);
    EXPECT_EQ(printer.GetTotalPage(), 0);
}

// A failure of the module while the dialog-driven print processes is shown with
// its own message, and the print does not start.
TEST(PrinterObject, ProcessingFailureIsShownAndEndsThePrint)
{
    TestReport report;
    report.process = [](TestReport& r) {
        r.Item(QStringLiteral("Voce"), 1, 1);
        throw DGenericException(QStringLiteral("Archivio non disponibile"));
    };
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    QPrinter settings;
    DAvedeer::SetApplicationPrinter(&settings);
    QString shown;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown = box->text();
        box->accept();
    });
    EXPECT_EQ(printer.PreparePrinting(0, 0), 0);
    DAvedeer::SetApplicationPrinter(nullptr);
    EXPECT_EQ(shown, QStringLiteral("Archivio non disponibile"));
    EXPECT_EQ(printer.GetState(), DAvedeer::stateIdle);
    EXPECT_FALSE(printer.IsInProcess());
}
