#include "FolionTestReport.h"

#include <folion/DPPrinterDialog.h>
#include <folion/FolionOutput.h>

#include <kernix/DArchive.h>
#include <kernix/DException.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <csignal>
#include <functional>
#include <limits>

#include <sys/resource.h>

namespace {

// A report printed with a plain numbered foot (one pagination pass), or with the
// total page count in its foot (two passes).
struct Printed
{
    TestReport report;
    DAvedeer printer;

    explicit Printed(int rows, bool total = false)
    {
        if (!total)
            report.m_strFoot = QStringLiteral("Pagina {stampa.numeropagina}");
        report.process = [rows](TestReport& r) {
            for (int i = 1; i <= rows; ++i)
                r.Item(QStringLiteral("Voce %1").arg(i), i, 2.5);
        };
        SetupTestPrinter(printer);
        printer.PrintAdd(&report);
        // Waits only for the first page: the outputs take the others as they come.
        printer.PreparePrinting();
    }
    ~Printed() { printer.EndAvedeing(); }
};

// Records the calls and the page numbers it is given.
class Recorder : public FolionPagesIterator
{
public:
    int StartDoc() override
    {
        calls += QStringLiteral("start ");
        return start;
    }
    int PrintPage(DPMemPage& page) override
    {
        pages.append(page.m_nPage);
        texts.append(page.m_picture.size() > 0);
        if (onPage)
            onPage(page);
        return m_pPrinter->MsgCheckCancel() ? 0 : 1;
    }
    int EndDoc() override
    {
        calls += QStringLiteral("end");
        return 1;
    }
    int AbortDoc() override
    {
        calls += QStringLiteral("abort");
        return 1;
    }
    int start = 1;
    QString calls;
    QList<int> pages;
    QList<bool> texts;
    std::function<void(DPMemPage&)> onPage;
};

// Answers the modal windows that come up while it lives: message boxes are
// recorded and closed, file dialogs get a path (or are cancelled when it is
// empty), the printer dialog is handled by a function of the test.
class ModalDriver : public QObject
{
public:
    ModalDriver()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { Poll(); });
        m_timer.start(10);
    }
    QStringList messages;
    QStringList proposed;
    QStringList files;
    std::function<void(DPPrinterDialog&)> printerDialog;

private:
    void Poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            messages.append(box->text());
            box->accept();
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            proposed.append(name ? name->text() : QString());
            if (files.isEmpty()) {
                dialog->reject();
            } else {
                const QFileInfo file(files.takeFirst());
                dialog->setDirectory(file.path());
                if (name)
                    name->setText(file.fileName());
                else
                    dialog->selectFile(file.fileName());
                QMetaObject::invokeMethod(dialog, "accept");
            }
        } else if (auto* printer = qobject_cast<DPPrinterDialog*>(modal)) {
            if (printerDialog)
                printerDialog(*printer);
            printer->accept();
        }
    }
    QTimer m_timer;
};

} // namespace

TEST(Output, BuiltInOutputsInDialogOrder)
{
    DAvedeer printer;
    ASSERT_EQ(printer.OutputCount(), 7);
    const QStringList names {QStringLiteral("Stampante"),
        QStringLiteral("File di ViewFolion (*.VFL)"),
        QStringLiteral("Disegni SVG per pagina (*.SVG)"),
        QStringLiteral("Disegni SVG avanzati per pagina (*.SVG)"),
        QStringLiteral("Rich Text Format (*.RTF)"), QStringLiteral("Microsoft Excel (*.XLSX)"),
        QStringLiteral("Adobe PDF (*.PDF)")};
    const QList<int> onlyData {0, 0, 0, 0, 1, 1, 0};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(printer.OutputGet(i)->GetName(), names[i]) << i;
        EXPECT_EQ(printer.OutputGet(i)->IsOnlyData(), onlyData[i]) << i;
        EXPECT_EQ(printer.GetPrinterDialog().OutputGet(i), names[i]) << i;
    }
    EXPECT_EQ(printer.OutputGetPDF(), printer.OutputGet(6));
    EXPECT_EQ(printer.OutputGet(7), nullptr);

    // The file is remembered by the file outputs and copied with them; the
    // workbook output keeps none.
    FolionOutputViewFolion view;
    view.SetFile(QStringLiteral("Conto.vfl"));
    view.m_nOwner = 1;
    FolionOutputViewFolion copy(view);
    EXPECT_EQ(copy.GetFile(), QStringLiteral("Conto.vfl"));
    EXPECT_EQ(copy.m_nOwner, 1);
    FolionOutputExcel excel;
    excel.SetFile(QStringLiteral("x.xls"));
    EXPECT_EQ(excel.GetFile(), QString());
    EXPECT_EQ(FolionOutput().Execute(&printer, QString(), 0), 0);

    // An output added by the owner is listed after them; the archiving one too.
    FolionOutputViewFolion archive;
    printer.OutputElaborati(&archive);
    EXPECT_EQ(printer.OutputCount(), 8);
    EXPECT_EQ(printer.GetPrinterDialog().GetArchiveOutput(), 7);
}

TEST(Output, PagesRangesOddEvenCopiesAndCollation)
{
    Printed printed(300);
    // Every page is walked (the walk waits for the pagination itself).
    Recorder all;
    ASSERT_EQ(printed.printer.PrintPages(&all), 1);
    const int total = printed.printer.GetTotalPage();
    ASSERT_GE(total, 5);
    QList<int> every;
    for (int page = 1; page <= total; ++page)
        every.append(page);
    EXPECT_EQ(all.pages, every);
    EXPECT_EQ(all.calls, QStringLiteral("start end"));

    const int largest = std::numeric_limits<int>::max();
    struct Case
    {
        const char* list; // empty: all pages
        DPPrinterDialog::Pages pages;
        int copies;
        int collate;
        QList<int> order;
    };
    const Case cases[] = {
        {"2-4", DPPrinterDialog::pagesAll, 1, 0, {2, 3, 4}},
        {"4-2, 3", DPPrinterDialog::pagesAll, 1, 0, {2, 3, 4, 3}},
        // A range past the end gives nothing and the next range follows.
        {"9999, 1", DPPrinterDialog::pagesAll, 1, 0, {1}},
        {"1-5", DPPrinterDialog::pagesOdd, 1, 0, {1, 3, 5}},
        {"1-5", DPPrinterDialog::pagesEven, 1, 0, {2, 4}},
        {"1-3", DPPrinterDialog::pagesAll, 3, 1, {1, 2, 3, 1, 2, 3, 1, 2, 3}},
        {"1-3", DPPrinterDialog::pagesAll, 3, 0, {1, 1, 1, 2, 2, 2, 3, 3, 3}},
        {"-2", DPPrinterDialog::pagesAll, 1, 0, {1, 2}},
    };
    DPPrinterDialog& dialog = printed.printer.GetPrinterDialog();
    for (const Case& c : cases) {
        dialog.SetRange(DPPrinterDialog::rangeList, QString::fromLatin1(c.list));
        dialog.SetPages(c.pages);
        dialog.SetCopies(c.copies, c.collate);
        Recorder recorder;
        EXPECT_EQ(printed.printer.PrintPages(&recorder), 1) << c.list;
        EXPECT_EQ(recorder.pages, c.order) << c.list;
    }
    // An open range runs to the last page, not up to the largest number.
    dialog.SetRange(DPPrinterDialog::rangeList, QStringLiteral("%1-").arg(total - 1));
    dialog.SetPages(DPPrinterDialog::pagesAll);
    dialog.SetCopies(1, 0);
    Recorder open;
    EXPECT_EQ(printed.printer.PrintPages(&open), 1);
    EXPECT_EQ(open.pages, (QList<int> {total - 1, total}));
    // The current page.
    dialog.SetCurrentPage(2);
    dialog.SetRange(DPPrinterDialog::rangeCurrent);
    Recorder current;
    EXPECT_EQ(printed.printer.PrintPages(&current), 1);
    EXPECT_EQ(current.pages, (QList<int> {2}));
    (void)largest;
}

// Pages that show the total page count are taken from the second pass only:
// no page goes out with the first pass's provisional total.
TEST(Output, PagesWithTheTotalComeFromTheFinalPass)
{
    Printed printed(160, true);
    DTextFolionPagesIterator text;
    ASSERT_EQ(printed.printer.PrintPages(&text), 1);
    const int total = printed.printer.GetTotalPage();
    ASSERT_GE(total, 2);
    EXPECT_FALSE(text.GetText().contains(QStringLiteral("9999")));
    EXPECT_TRUE(text.GetText().contains(QStringLiteral("Pagina 1 di %1").arg(total)));
    EXPECT_TRUE(text.GetText().contains(QStringLiteral("Pagina %1 di %1").arg(total)));
}

TEST(Output, StartFailureCancelAndErrors)
{
    Printed printed(160);
    // A start that fails calls neither end nor abort.
    Recorder refused;
    refused.start = 0;
    EXPECT_EQ(printed.printer.PrintPages(&refused), 0);
    EXPECT_EQ(refused.calls, QStringLiteral("start "));
    EXPECT_TRUE(refused.pages.isEmpty());

    // Escape while the pages go out aborts silently.
    QWidget window;
    Recorder escaped;
    escaped.onPage = [&](DPMemPage& page) {
        if (page.m_nPage == 2)
            QTest::keyClick(&window, Qt::Key_Escape);
    };
    {
        ModalDriver driver;
        EXPECT_EQ(printed.printer.PrintPages(&escaped), 0);
        EXPECT_TRUE(driver.messages.isEmpty());
    }
    EXPECT_EQ(escaped.pages, (QList<int> {1, 2}));
    EXPECT_EQ(escaped.calls, QStringLiteral("start abort"));

    // The next walk is not cancelled by the last one's Escape.
    Recorder again;
    EXPECT_EQ(printed.printer.PrintPages(&again), 1);

    // A failure is shown with its own message and aborts.
    Recorder failing;
    failing.onPage = [](DPMemPage&) { throw DGenericException(QStringLiteral("Disco pieno")); };
    {
        ModalDriver driver;
        EXPECT_EQ(printed.printer.PrintPages(&failing), 0);
        EXPECT_EQ(driver.messages, QStringList {QStringLiteral("Disco pieno")});
    }
    EXPECT_EQ(failing.calls, QStringLiteral("start abort"));

    // Printing not allowed: nothing starts.
    printed.printer.SetNoPrint();
    Recorder none;
    EXPECT_EQ(printed.printer.PrintPages(&none), 0);
    EXPECT_TRUE(none.calls.isEmpty());
}

// Ending printing from a window while an output runs does not pull the pages
// from under it: the output stops, and printing ends when it has let go.
TEST(Output, EndingWhileAnOutputRunsWaitsForIt)
{
    Printed printed(160);
    Recorder recorder;
    recorder.onPage = [&](DPMemPage& page) {
        if (page.m_nPage == 1) {
            printed.printer.EndAvedeing();
            // Still there for the output.
            EXPECT_EQ(printed.printer.PrintCount(), 1);
            EXPECT_GT(printed.printer.GetTotalPage(), 0);
        }
    };
    EXPECT_EQ(printed.printer.PrintPages(&recorder), 0);
    EXPECT_EQ(recorder.pages, (QList<int> {1}));
    EXPECT_EQ(recorder.calls, QStringLiteral("start abort"));
    EXPECT_EQ(printed.printer.PrintCount(), 0);
    EXPECT_EQ(printed.printer.GetTotalPage(), 0);
}

TEST(Output, PrinterOutputToPdf)
{
    QTemporaryDir dir;
    Printed printed(160);
    QPrinter qprinter(QPrinter::HighResolution);
    qprinter.setOutputFormat(QPrinter::PdfFormat);
    const QString path = dir.filePath(QStringLiteral("stampa.pdf"));
    qprinter.setOutputFileName(path);
    DPPrinterDialog& dialog = printed.printer.GetPrinterDialog();
    dialog.SetRange(DPPrinterDialog::rangeList, QStringLiteral("2"));
    dialog.SetCopies(3, 1);
    DAvedeerPagesIterator toPrinter(&qprinter, QStringLiteral("Elenco"));
    ASSERT_EQ(printed.printer.PrintPages(&toPrinter), 1);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(
        pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 3);
    // The pages land where they were drawn, whatever the printer's resolution: the
    // foot at the bottom of each copy is read back.
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    ASSERT_TRUE(reader.waitForFinished(60000));
    EXPECT_EQ(
        QString::fromUtf8(reader.readAllStandardOutput()).count(QStringLiteral("Pagina 2")), 3);
}

TEST(Output, ViewFileLayout)
{
    QTemporaryDir dir;
    Printed printed(160);
    const QString path = dir.filePath(QStringLiteral("prova.vfl"));
    printed.printer.GetPrinterDialog().SetRange(DPPrinterDialog::rangeList, QStringLiteral("1-2"));
    DViewFolionPagesIterator view(path);
    ASSERT_EQ(printed.printer.PrintPages(&view), 1);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QByteArray signature(DViewFolionPagesIterator::Signature());
    ASSERT_GT(bytes.size(), signature.size() + 9);
    EXPECT_EQ(quint8(bytes[0]), quint8(signature.size()));
    EXPECT_EQ(bytes.mid(1, signature.size()), signature);
    EXPECT_EQ(bytes.mid(1 + signature.size(), 4), QByteArray("\x64\x00\x00\x00", 4));
    EXPECT_EQ(bytes.right(4), QByteArray(4, '\0'));
    // Each record's length is the picture's size plus 30.
    qsizetype at = 1 + signature.size() + 4;
    int records = 0;
    while (true) {
        const quint32 length = qFromLittleEndian<quint32>(bytes.constData() + at);
        if (length == 0)
            break;
        const qint32 size = qFromLittleEndian<qint32>(bytes.constData() + at + 4);
        EXPECT_EQ(length, quint32(size) + 30);
        at += 4 + length;
        ++records;
    }
    EXPECT_EQ(records, 2);
    EXPECT_EQ(at + 4, bytes.size());
    QList<DPMemPage> pages;
    ASSERT_TRUE(DViewFolionPagesIterator::Read(path, pages));
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0].m_nPPIx, 150);
    EXPECT_EQ(pages[1].m_nOrientation, 1);
}

TEST(Output, ViewFileNeverReplacedSilentlyAndNotLeftHalfWritten)
{
    QTemporaryDir dir;
    Printed printed(10);
    const QString path = dir.filePath(QStringLiteral("esistente.vfl"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("mio");
    }
    {
        ModalDriver driver;
        DViewFolionPagesIterator view(path);
        EXPECT_EQ(printed.printer.PrintPages(&view), 0);
        ASSERT_EQ(driver.messages.size(), 1);
        EXPECT_TRUE(driver.messages[0].contains(QStringLiteral("esiste già")));
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("mio"));
    // With overwriting allowed, it is replaced.
    DViewFolionPagesIterator replace(path, true);
    EXPECT_EQ(printed.printer.PrintPages(&replace), 1);
    EXPECT_GT(QFileInfo(path).size(), 3);

    // Escape during the output leaves no file.
    const QString aborted = dir.filePath(QStringLiteral("interrotto.vfl"));
    struct Escaped : DViewFolionPagesIterator
    {
        using DViewFolionPagesIterator::DViewFolionPagesIterator;
        int PrintPage(DPMemPage& page) override
        {
            QTest::keyClick(&window, Qt::Key_Escape);
            return DViewFolionPagesIterator::PrintPage(page);
        }
        QWidget window;
        int pages = 0;
    } escaped(aborted);
    EXPECT_EQ(printed.printer.PrintPages(&escaped), 0);
    EXPECT_FALSE(QFileInfo::exists(aborted));
    // A start that a pending cancel stops leaves no file either.
    printed.printer.PrintCancel();
    DViewFolionPagesIterator cancelled(aborted);
    cancelled.m_pPrinter = &printed.printer;
    EXPECT_EQ(cancelled.StartDoc(), 0);
    EXPECT_FALSE(QFileInfo::exists(aborted));
    // Dropped after its start, it leaves nothing.
    {
        DViewFolionPagesIterator partial(aborted);
        partial.StartDoc();
        EXPECT_TRUE(QFileInfo::exists(aborted));
    }
    EXPECT_FALSE(QFileInfo::exists(aborted));
    // A start that cannot create the file reports it and leaves nothing.
    const QString nowhere = dir.filePath(QStringLiteral("manca/x.vfl"));
    DViewFolionPagesIterator failed(nowhere);
    EXPECT_THROW(failed.StartDoc(), DGenericException);
    EXPECT_FALSE(QFileInfo::exists(nowhere));
}

TEST(Output, MetafilesOnePerPageNamedAfterTheChosenFile)
{
    struct Case
    {
        const char* file;
        int page;
        const char* path;
    };
    const Case cases[] = {
        {"/tmp/x/Rapporto.svg", 1, "/tmp/x/Rapporto1.svg"},
        {"/tmp/x/Rapporto.svg", 12, "/tmp/x/Rapporto12.svg"},
        {"/tmp/x/Conto", 2, "/tmp/x/Conto2"},
        {"/tmp/x/a.b.svg", 3, "/tmp/x/a.b3.svg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DMetafilePagesIterator::PageFileName(QString::fromLatin1(c.file), c.page),
            QString::fromLatin1(c.path));

    QTemporaryDir dir;
    Printed printed(160);
    const QString chosen = dir.filePath(QStringLiteral("Rapporto.svg"));
    printed.printer.GetPrinterDialog().SetRange(DPPrinterDialog::rangeList, QStringLiteral("1-3"));
    DMetafilePagesIterator svg(chosen);
    ASSERT_EQ(printed.printer.PrintPages(&svg), 1);
    ASSERT_EQ(svg.GetFiles().size(), 3);
    EXPECT_FALSE(QFileInfo::exists(chosen));
    QFile first(dir.filePath(QStringLiteral("Rapporto1.svg")));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    const QByteArray content = first.readAll();
    EXPECT_TRUE(content.contains("<svg"));
    EXPECT_TRUE(content.contains("Voce 1"));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("Rapporto3.svg"))));
    // A second run given the same name replaces nothing without being allowed to.
    const QDateTime before
        = QFileInfo(dir.filePath(QStringLiteral("Rapporto1.svg"))).lastModified();
    {
        ModalDriver driver;
        DMetafilePagesIterator again(chosen);
        EXPECT_EQ(printed.printer.PrintPages(&again), 0);
        EXPECT_EQ(driver.messages.size(), 1);
    }
    EXPECT_EQ(QFileInfo(dir.filePath(QStringLiteral("Rapporto1.svg"))).lastModified(), before);
}

// The file outputs ask for their file, proposing the one they remember (with
// its extension added when missing); a cancelled dialog ends the output quietly.
TEST(Output, FileOutputsProposeAndRememberTheirFile)
{
    QTemporaryDir dir;
    Printed printed(10);
    struct Case
    {
        const char* remembered;
        const char* proposed;
    };
    const Case cases[] = {{"Conto.VFL", "Conto.VFL"}, {"Conto", "Conto.vfl"}};
    for (const Case& c : cases) {
        FolionOutputViewFolion output;
        output.SetFile(QString::fromLatin1(c.remembered));
        ModalDriver driver;
        EXPECT_EQ(output.Execute(&printed.printer, QStringLiteral("Elenco"), 0), 0);
        ASSERT_EQ(driver.proposed.size(), 1);
        EXPECT_EQ(driver.proposed[0], QString::fromLatin1(c.proposed));
        EXPECT_TRUE(driver.messages.isEmpty());
        EXPECT_EQ(output.GetFile(), QString::fromLatin1(c.remembered));
    }
    // The path chosen (here without extension) gets the default one and is
    // remembered.
    FolionOutputViewFolion output;
    ModalDriver driver;
    driver.files.append(dir.filePath(QStringLiteral("Conto")));
    EXPECT_EQ(output.Execute(&printed.printer, QStringLiteral("Elenco"), 0), 1);
    EXPECT_EQ(output.GetFile(), dir.filePath(QStringLiteral("Conto.vfl")));
    QList<DPMemPage> pages;
    EXPECT_TRUE(DViewFolionPagesIterator::Read(output.GetFile(), pages));
    EXPECT_EQ(pages.size(), printed.printer.GetTotalPage());
}

// The print through the dialog: the chosen output gets the document's name as its
// file, and printing ends afterwards, forgetting the documents.
TEST(Output, DialogDrivenPrintSendsToTheChosenOutputAndEnds)
{
    QTemporaryDir dir;
    TestReport report;
    report.m_strFoot = QStringLiteral("Pagina {stampa.numeropagina}");
    report.process = [](TestReport& r) {
        for (int i = 1; i <= 100; ++i)
            r.Item(QStringLiteral("Voce %1").arg(i), i, 2.5);
    };
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    ModalDriver driver;
    driver.printerDialog = [](DPPrinterDialog& dialog) {
        auto* output = dialog.findChild<QComboBox*>(QStringLiteral("output"));
        ASSERT_NE(output, nullptr);
        output->setCurrentIndex(output->findData(2));
        auto* list = dialog.findChild<QRadioButton*>(QStringLiteral("list"));
        auto* pages = dialog.findChild<QLineEdit*>(QStringLiteral("pageList"));
        if (list && pages) {
            list->setChecked(true);
            pages->setText(QStringLiteral("1-2"));
        }
    };
    driver.files.append(dir.filePath(QStringLiteral("Computo.svg")));
    printer.PrintPages(QStringLiteral("Elenco"), 0, QStringLiteral("Computo: lavori/2026"), 1);
    ASSERT_EQ(driver.proposed.size(), 1);
    EXPECT_EQ(driver.proposed[0], QStringLiteral("Computo  lavori 2026.svg"));
    EXPECT_TRUE(driver.messages.isEmpty()) << driver.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("Computo1.svg"))));
    EXPECT_EQ(printer.OutputGet(2)->GetFile(), dir.filePath(QStringLiteral("Computo.svg")));
    EXPECT_EQ(printer.GetDocument(), QStringLiteral("Computo: lavori/2026"));
    // Ended: the documents are forgotten and must be adopted again.
    EXPECT_EQ(printer.PrintCount(), 0);
    EXPECT_EQ(printer.GetState(), DAvedeer::stateIdle);
}

namespace {

// An output of the owner's: it records what it is given and walks the pages.
class Probe : public FolionOutput
{
public:
    explicit Probe(const QString& name)
        : FolionOutput(name)
    {
    }
    int Execute(DAvedeer* printer, const QString& title, int flags) override
    {
        titles.append(title);
        ran = flags == 0 && DAvedeer::GetPrinting() == printer
            && FolionPagesIterator::AbortProc() == 1;
        Recorder recorder;
        const int result = printer->PrintPages(&recorder);
        pages = recorder.pages;
        return result;
    }
    QString GetFile() const override { return m_strFile; }
    void SetFile(const QString& file) override { m_strFile = file; }
    QString m_strFile;
    QStringList titles;
    QList<int> pages;
    bool ran = false;
};

} // namespace

// The archiving output follows the chosen one only when the user ticks
// "Archivia in elaborati"; both get the document's name as their file.
TEST(Output, DialogDrivenPrintArchivesWhenAsked)
{
    for (const bool tick : {false, true}) {
        TestReport report;
        report.m_strFoot = QStringLiteral("Pagina {stampa.numeropagina}");
        report.process = [](TestReport& r) {
            for (int i = 1; i <= 100; ++i)
                r.Item(QStringLiteral("Voce %1").arg(i), i, 2.5);
        };
        DAvedeer printer;
        SetupTestPrinter(printer);
        printer.PrintAdd(&report);
        Probe chosen(QStringLiteral("Scelta"));
        Probe archive(QStringLiteral("Elaborati"));
        printer.OutputAdd(&chosen);
        printer.OutputElaborati(&archive);
        ModalDriver driver;
        driver.printerDialog = [tick](DPPrinterDialog& dialog) {
            auto* output = dialog.findChild<QComboBox*>(QStringLiteral("output"));
            output->setCurrentIndex(output->findData(7));
            auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("archive"));
            EXPECT_TRUE(box->isEnabled());
            box->setChecked(tick);
            dialog.findChild<QRadioButton*>(QStringLiteral("current"))->setChecked(true);
        };
        printer.PrintPages(QStringLiteral("Elenco"), 12, QStringLiteral("Conto/1"), 2);
        EXPECT_TRUE(driver.messages.isEmpty());
        EXPECT_TRUE(chosen.ran);
        EXPECT_EQ(chosen.titles, QStringList {QStringLiteral("Elenco")});
        EXPECT_EQ(chosen.m_strFile, QStringLiteral("Conto 1"));
        EXPECT_EQ(chosen.pages, (QList<int> {2}));
        EXPECT_EQ(archive.ran, tick);
        EXPECT_EQ(archive.m_strFile, tick ? QStringLiteral("Conto 1") : QString());
        EXPECT_EQ(DAvedeer::GetPrinting(), nullptr);
        EXPECT_EQ(printer.PrintCount(), 0);
    }
}

// The data outputs run their exports, which ask for their file first: a
// cancelled file dialog ends them with nothing written and nothing said.
TEST(Output, DataOutputsAskForTheirFile)
{
    DAvedeer printer;
    printer.SetDocument(QStringLiteral("Elenco prezzi"), 0);
    const QStringList proposed {
        QStringLiteral("Elenco prezzi.rtf"), QStringLiteral("Documento.xlsx")};
    for (int index : {4, 5}) {
        ModalDriver driver;
        EXPECT_EQ(printer.OutputGet(index)->Execute(&printer, QString(), 0), 0);
        EXPECT_TRUE(driver.messages.isEmpty());
        EXPECT_EQ(driver.proposed, QStringList {proposed[index - 4]});
    }
}

// The status bar of the main window shows the pages paginated and, while an
// output runs, the pages output, with the window disabled.
TEST(Output, StatusPanesCountThePages)
{
    QMainWindow window;
    window.statusBar();
    window.show();
    TestReport report;
    report.m_strFoot = QStringLiteral("Pagina {stampa.numeropagina}");
    report.process = [](TestReport& r) {
        for (int i = 1; i <= 100; ++i)
            r.Item(QStringLiteral("Voce %1").arg(i), i, 2.5);
    };
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    QPrinter settings;
    DAvedeer::SetApplicationPrinter(&settings);
    ASSERT_EQ(printer.PreparePrinting(0, 0), 1);
    DAvedeer::SetApplicationPrinter(nullptr);
    ASSERT_NE(printer.GetOutputPane().GetPane(), nullptr);
    ASSERT_NE(printer.GetPaginatePane().GetPane(), nullptr);
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded);
    QCoreApplication::processEvents();
    const int total = printer.GetTotalPage();
    ASSERT_GE(total, 2);
    EXPECT_EQ(printer.GetPaginatePane().GetText(), QString::number(total));

    QStringList shown;
    bool moving = true;
    bool enabled = false;
    Recorder recorder;
    recorder.onPage = [&](DPMemPage&) {
        shown.append(printer.GetOutputPane().GetText());
        moving = moving && printer.GetOutputPane().IsMoving();
        enabled = enabled || window.isEnabled();
    };
    ASSERT_EQ(printer.PrintPages(&recorder), 1);
    QStringList expected;
    for (int page = 0; page < total; ++page)
        expected.append(QString::number(page));
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(moving);
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(window.isEnabled());
    EXPECT_FALSE(printer.GetOutputPane().IsMoving());
    EXPECT_EQ(printer.GetOutputPane().GetText(), QString());
    printer.EndAvedeing();
    EXPECT_EQ(printer.GetOutputPane().GetPane(), nullptr);
    EXPECT_EQ(printer.GetPaginatePane().GetPane(), nullptr);
}

namespace {

// A document that sets the printer's standard font while it defines its layout.
class FontReport : public TestReport
{
public:
    void Define() override
    {
        TestReport::Define();
        GetPrinter()->SetDefaultFont(DPFont(120, QStringLiteral("DejaVu Serif")));
    }
};

} // namespace

// Printing through the dialog starts from the construction fonts: what the
// documents define (and the saved state restores) counts, not what a print before
// left. Printing prepared directly keeps the fonts the code set. Ending printing
// resets them with their masks.
TEST(Output, StyleFontsStartFromTheirConstructionValues)
{
    const DAvedeer fresh;
    FontReport report;
    report.process = [](TestReport& r) { r.Item(QStringLiteral("Voce"), 1, 1); };
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.SetHeadFont(DPFont(140, QStringLiteral("DejaVu Serif"), DPFont::styleBold));
    printer.SetDefaultHeadFontRTFAttrib(5);
    printer.PrintAdd(&report);
    QPrinter settings;
    DAvedeer::SetApplicationPrinter(&settings);
    ASSERT_EQ(printer.PreparePrinting(0, 0), 1);
    DAvedeer::SetApplicationPrinter(nullptr);
    EXPECT_EQ(printer.GetDefaultHeadFont().GetSize(), fresh.GetDefaultHeadFont().GetSize());
    EXPECT_EQ(printer.GetDefaultHeadFont().GetName(), fresh.GetDefaultHeadFont().GetName());
    EXPECT_EQ(printer.GetDefaultFont().GetSize(), 120);
    EXPECT_EQ(printer.GetDefaultFont().GetName(), QStringLiteral("DejaVu Serif"));
    printer.EndAvedeing();
    EXPECT_EQ(printer.GetDefaultFont().GetSize(), fresh.GetDefaultFont().GetSize());
    EXPECT_EQ(printer.GetDefaultHeadFontRTFAttrib(), 0u);
    EXPECT_EQ(printer.PrintCount(), 0);

    // Set by code before a direct preparation, they stay.
    printer.SetHeadFont(DPFont(140, QStringLiteral("DejaVu Serif"), DPFont::styleBold));
    printer.PrintAdd(&report);
    printer.PreparePrinting();
    EXPECT_EQ(printer.GetDefaultHeadFont().GetSize(), 140);
    printer.EndAvedeing();
}

TEST(Output, AbortProcFollowsTheCancelOfThePrintRunning)
{
    // No print runs: nothing to stop.
    EXPECT_EQ(FolionPagesIterator::AbortProc(), 1);
}

TEST(Output, RichTextFontAndColourTables)
{
    DAvedeer printer;
    DPFont red(100, QStringLiteral("DejaVu Sans"));
    red.SetColor(0x0000FF);
    DPFont serif(120, QStringLiteral("DejaVu Serif"), 0, 0);
    printer.AddFont(red);
    printer.AddFont(serif);
    printer.AddFont(red);
    printer.AddFont(DPFont(DPFont::sizeHead));
    DPBorder green(10, DPBorder::solid);
    green.SetColor(0x00FF00);
    printer.AddBorder(green);
    printer.AddBorder(DPBorder());
    printer.AddColor({0x0000FF, 0x123456});
    const QList<DAvedeer::RtfFont_t> fonts {
        {QStringLiteral("DejaVu Sans"), 1}, {QStringLiteral("DejaVu Serif"), 0}};
    EXPECT_EQ(printer.GetFontTable(), fonts);
    EXPECT_EQ(printer.GetColorTable(), (QList<unsigned long> {0x0000FF, 0, 0x00FF00, 0x123456}));
    printer.EndAvedeing();
    EXPECT_TRUE(printer.GetFontTable().isEmpty());
    EXPECT_TRUE(printer.GetColorTable().isEmpty());
}

// The printer output with "Stampa su file" asks for a ".prn" file proposed from
// the document's name, not from the file the output remembers.
TEST(Output, PrinterToFileAsksForAPrinterFile)
{
    QTemporaryDir dir;
    Printed printed(100);
    printed.printer.SetDocument(QStringLiteral("Computo"), 0);
    DPPrinterDialog& dialog = printed.printer.GetPrinterDialog();
    dialog.SetPrintToFile(1);
    dialog.GetPrinter().setOutputFormat(QPrinter::PdfFormat);
    FolionOutput* output = printed.printer.OutputGet(0);
    output->SetFile(QStringLiteral("Altro.vfl"));
    ModalDriver driver;
    driver.files.append(dir.filePath(QStringLiteral("lavoro")));
    EXPECT_EQ(output->Execute(&printed.printer, QStringLiteral("Elenco"), 0), 1);
    ASSERT_EQ(driver.proposed.size(), 1);
    EXPECT_EQ(driver.proposed[0], QStringLiteral("Computo.prn"));
    EXPECT_TRUE(driver.messages.isEmpty()) << driver.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(QFileInfo(dir.filePath(QStringLiteral("lavoro.prn"))).size(), 0);
    EXPECT_EQ(output->GetFile(), dir.filePath(QStringLiteral("lavoro.prn")));
    // The dialog's printer is left printing to its printer.
    EXPECT_TRUE(dialog.GetPrinter().outputFileName().isEmpty());
}

// The PDF output asks for its file unless told to be silent with a file set.
TEST(Output, PdfOutputSilentWithAFile)
{
    QTemporaryDir dir;
    Printed printed(100);
    FolionOutput* pdf = printed.printer.OutputGetPDF();
    pdf->SetFile(dir.filePath(QStringLiteral("silenziosa.pdf")));
    {
        ModalDriver driver;
        EXPECT_EQ(pdf->Execute(&printed.printer, QStringLiteral("Elenco"), 1), 1);
        EXPECT_TRUE(driver.proposed.isEmpty());
    }
    QFile file(dir.filePath(QStringLiteral("silenziosa.pdf")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("%PDF"));
    // Not silent: the file dialog proposes the remembered file.
    ModalDriver driver;
    EXPECT_EQ(pdf->Execute(&printed.printer, QStringLiteral("Elenco"), 0), 0);
    ASSERT_EQ(driver.proposed.size(), 1);
    EXPECT_EQ(driver.proposed[0], QStringLiteral("silenziosa.pdf"));
}

TEST(Output, OutputsWithTheOwnerFlagGoWithThePrinter)
{
    struct Counted : FolionOutput
    {
        explicit Counted(int& alive)
            : alive(alive)
        {
            ++alive;
        }
        ~Counted() override { --alive; }
        int& alive;
    };
    int alive = 0;
    Counted kept(alive);
    {
        DAvedeer printer;
        auto* owned = new Counted(alive);
        owned->m_nOwner = 1;
        printer.OutputAdd(owned);
        printer.OutputAdd(&kept);
        printer.OutputGet(0)->m_nOwner = 1;
        EXPECT_EQ(alive, 2);
    }
    EXPECT_EQ(alive, 1);
}

namespace {

// A text column whose pagination stops at its n-th row until the test lets it go.
class StoppingColumn : public DPColumnText
{
public:
    std::atomic<bool> held {true};
    std::atomic<int> reads {0};
    int stopAt = 0;
    void ProcessRead(DArchive& ar) override
    {
        if (++reads == stopAt)
            while (held.load())
                QThread::msleep(1);
        DPColumnText::ProcessRead(ar);
    }
};

class StoppingReport : public Folion
{
public:
    StoppingReport()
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
        for (int i = 1; i <= 300; ++i) {
            m_text.SetData(QStringLiteral("Voce %1").arg(i));
            RowPrint();
        }
    }
    DPSection m_section;
    DPRow m_row;
    StoppingColumn m_text;
};

} // namespace

// The output takes each page as soon as it is stored: the first pages go out
// while the pagination is still held further on.
TEST(Output, PagesGoOutBeforeThePaginationEnds)
{
    StoppingReport report;
    report.m_text.stopAt = 250;
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    printer.PreparePrinting();
    std::vector<DAvedeer::State> states;
    Recorder recorder;
    recorder.onPage = [&](DPMemPage&) {
        states.push_back(printer.GetState());
        report.m_text.held = false;
    };
    ASSERT_EQ(printer.PrintPages(&recorder), 1);
    ASSERT_GE(states.size(), 2u);
    EXPECT_EQ(states.front(), DAvedeer::stateRunning);
    EXPECT_EQ(printer.GetState(), DAvedeer::stateEnded);
    EXPECT_EQ(int(recorder.pages.size()), printer.GetTotalPage());
    printer.EndAvedeing();
}

// Paginating again while an output runs leaves its pages alone: the new
// pagination starts when the output has ended.
TEST(Output, RepaginatingWhileAnOutputRunsWaitsForIt)
{
    Printed printed(160);
    DTextFolionPagesIterator before;
    ASSERT_EQ(printed.printer.PrintPages(&before), 1);
    const int total = printed.printer.GetTotalPage();
    struct Repaginating : DTextFolionPagesIterator
    {
        DAvedeer* printer = nullptr;
        int stored = 0;
        int PrintPage(DPMemPage& page) override
        {
            if (page.m_nPage == 1) {
                printer->PaginateExecute();
                stored = printer->GetTotalPage();
            }
            return DTextFolionPagesIterator::PrintPage(page);
        }
    } during;
    during.printer = &printed.printer;
    ASSERT_EQ(printed.printer.PrintPages(&during), 1);
    EXPECT_EQ(during.stored, total);
    EXPECT_EQ(during.GetText(), before.GetText());
    // It ran afterwards, to the same pages.
    EXPECT_EQ(printed.printer.WaitEnd(), DAvedeer::stateEnded);
    DTextFolionPagesIterator after;
    ASSERT_EQ(printed.printer.PrintPages(&after), 1);
    EXPECT_EQ(after.GetText(), before.GetText());
}

// Each printed page takes the orientation of its section.
TEST(Output, PrinterPagesTakeTheirSectionsOrientation)
{
    struct Landscape : TestReport
    {
        void Define() override
        {
            TestReport::Define();
            m_section.SetOrientation(2);
        }
    };
    QTemporaryDir dir;
    Landscape report;
    report.m_strFoot = QStringLiteral("Pagina {stampa.numeropagina}");
    report.process = [](TestReport& r) { r.Item(QStringLiteral("Voce"), 1, 1); };
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    printer.PreparePrinting();
    QPrinter qprinter(QPrinter::HighResolution);
    qprinter.setOutputFormat(QPrinter::PdfFormat);
    qprinter.setOutputFileName(dir.filePath(QStringLiteral("orizzontale.pdf")));
    DAvedeerPagesIterator toPrinter(&qprinter);
    ASSERT_EQ(printer.PrintPages(&toPrinter), 1);
    QFile file(qprinter.outputFileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    const qsizetype at = pdf.indexOf("/MediaBox [");
    ASSERT_GE(at, 0);
    const QList<QByteArray> box
        = pdf.mid(at + 11, pdf.indexOf(']', at) - at - 11).simplified().split(' ');
    ASSERT_EQ(box.size(), 4);
    EXPECT_GT(box[2].toDouble(), box[3].toDouble());
    printer.EndAvedeing();
}

namespace {

// A report whose module fails while its pages are laid out, after some rows.
class FailingReport : public TestReport
{
public:
    explicit FailingReport(int after)
    {
        m_failing.after = after;
        m_strFoot = QStringLiteral("Pagina {stampa.numeropagina}");
        process = [](TestReport& r) {
            for (int i = 1; i <= 150; ++i)
                r.Item(QStringLiteral("Voce %1").arg(i), i, 1);
        };
    }
    void Define() override
    {
        TestReport::Define();
        m_row.ColumnAdd(m_failing, 4, DPSize(0));
    }
    struct FailingColumn : DPColumnText
    {
        int after = 0;
        int read = 0;
        void ProcessRead(DArchive& ar) override
        {
            DPColumnText::ProcessRead(ar);
            if (++read > after)
                throw DGenericException(QStringLiteral("Archivio illeggibile"));
        }
    } m_failing;
};

enum class FileKind { pdf, view, svg };

// While it lives, no file of the process may grow beyond a few kilobytes, as on
// a full disk: writes beyond it fail (the signal that would end the process is
// ignored meanwhile).
class FullDisk
{
public:
    FullDisk()
    {
        getrlimit(RLIMIT_FSIZE, &m_limit);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit full = m_limit;
        full.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &full);
    }
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &m_limit);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_limit {};
    void (*m_handler)(int) = nullptr;
};

// The file an output writes a page to: the chosen file, or for SVG the page's
// own file.
QString OutputFile(FileKind kind, const QString& path, int page)
{
    return kind == FileKind::svg ? DMetafilePagesIterator::PageFileName(path, page) : path;
}

// Sends the pages to a file of the kind, overwriting allowed; the output's result.
int WriteFile(DAvedeer& printer, FileKind kind, const QString& path)
{
    switch (kind) {
    case FileKind::pdf: {
        FolionOutput* pdf = printer.OutputGetPDF();
        pdf->SetFile(path);
        return pdf->Execute(&printer, QStringLiteral("Elenco"), 1);
    }
    case FileKind::view: {
        DViewFolionPagesIterator view(path, true);
        return printer.PrintPages(&view);
    }
    case FileKind::svg: {
        DMetafilePagesIterator svg(path, true);
        return printer.PrintPages(&svg);
    }
    }
    return -1;
}

} // namespace

// An output that fails gives 0, shows why and leaves the file it would have
// replaced as it was: a pagination that failed part-way fails the outputs that
// need its unfinished pages, and so does a disk that fills up.
TEST(Output, FailuresFailTheOutputAndAreShown)
{
    enum class Failure { layout, disk, cancel };
    struct Case
    {
        const char* name;
        FileKind kind;
        Failure failure;
        const char* message;
    };
    const Case cases[] = {
        {"impaginazione fallita, PDF", FileKind::pdf, Failure::layout, "Archivio illeggibile"},
        {"impaginazione fallita, file di ViewFolion", FileKind::view, Failure::layout,
            "Archivio illeggibile"},
        {"impaginazione fallita, SVG", FileKind::svg, Failure::layout, "Archivio illeggibile"},
        {"disco pieno, PDF", FileKind::pdf, Failure::disk, "Errore nella scrittura del file"},
        {"disco pieno, file di ViewFolion", FileKind::view, Failure::disk,
            "Errore nella scrittura del file"},
        {"disco pieno, SVG", FileKind::svg, Failure::disk, "Errore nella scrittura del file"},
        // The user's own cancel needs no message.
        {"annullata sovrascrivendo, PDF", FileKind::pdf, Failure::cancel, nullptr},
        {"annullata sovrascrivendo, file di ViewFolion", FileKind::view, Failure::cancel, nullptr},
        {"annullata sovrascrivendo, SVG", FileKind::svg, Failure::cancel, nullptr},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        FailingReport report(c.failure == Failure::layout ? 100 : 1000);
        DAvedeer printer;
        SetupTestPrinter(printer);
        printer.PrintAdd(&report);
        printer.PreparePrinting();
        ASSERT_EQ(printer.WaitEnd(),
            c.failure == Failure::layout ? DAvedeer::stateFailed : DAvedeer::stateEnded)
            << c.name;
        ASSERT_GE(printer.GetTotalPage(), 1) << c.name;
        const QString path = dir.filePath(QStringLiteral("uscita.dat"));
        // The file that the failing page would have replaced (the pages before it
        // are written, each SVG page in a file of its own).
        const int failing = c.failure == Failure::layout ? printer.GetTotalPage() + 1 : 1;
        const QString replaced = OutputFile(c.kind, path, failing);
        {
            QFile earlier(replaced);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.write("precedente");
        }
        ModalDriver driver;
        int result = -1;
        if (c.failure == Failure::disk) {
            FullDisk full;
            result = WriteFile(printer, c.kind, path);
        } else {
            // Escape as soon as the output lets events through.
            if (c.failure == Failure::cancel)
                QTimer::singleShot(0, [&] { printer.PrintCancel(); });
            result = WriteFile(printer, c.kind, path);
        }
        EXPECT_EQ(result, 0) << c.name;
        if (c.message) {
            ASSERT_EQ(driver.messages.size(), 1) << c.name;
            EXPECT_TRUE(driver.messages[0].contains(QLatin1String(c.message)))
                << c.name << ' ' << driver.messages[0].toStdString();
        } else {
            EXPECT_TRUE(driver.messages.isEmpty()) << c.name;
        }
        QFile earlier(replaced);
        ASSERT_TRUE(earlier.open(QIODevice::ReadOnly)) << c.name;
        EXPECT_TRUE(earlier.readAll() == "precedente") << c.name;
        // Nothing is left beside it but the pages written before.
        QStringList expected {QFileInfo(replaced).fileName()};
        for (int page = 1; c.kind == FileKind::svg && page < failing; ++page)
            expected.append(QFileInfo(OutputFile(c.kind, path, page)).fileName());
        expected.sort();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name), expected) << c.name;
        printer.EndAvedeing();
    }

    // Failing before its first page, the print does not start and says why.
    FailingReport report(0);
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    QPrinter settings;
    DAvedeer::SetApplicationPrinter(&settings);
    ModalDriver driver;
    EXPECT_EQ(printer.PreparePrinting(0, 0), 0);
    DAvedeer::SetApplicationPrinter(nullptr);
    ASSERT_EQ(driver.messages.size(), 1);
    EXPECT_TRUE(driver.messages[0].contains(QLatin1String("Archivio illeggibile")));
    EXPECT_EQ(printer.GetState(), DAvedeer::stateIdle);
}
