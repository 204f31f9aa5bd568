#include "FolionTestReport.h"

#include <folion/DPDFFileDialog.h>
#include <folion/DPExcelWriteArchive.h>
#include <folion/DPPrinterDialog.h>
#include <folion/DPSpreadsheetBridge.h>
#include <folion/DPWaitPaginating.h>
#include <folion/FolionOutput.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>

#include <dlfcn.h>

#include <functional>

// Set FOLION_UPDATE_REFERENCE=1 to write the reference texts again after an
// intended change of the exports; then look at them before committing.

namespace {

bool Updating()
{
    return qEnvironmentVariableIntValue("FOLION_UPDATE_REFERENCE") == 1;
}

// Answers the modal windows that come up while it lives: message boxes are
// recorded and closed, file dialogs (the PDF one with its options) get the next
// path of the list (or are cancelled when there is none).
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
    // Sets the PDF options before the dialog is accepted.
    std::function<void(DPDFFileDialog&)> pdfOptions;
    // Runs once a file was given (after the dialog's acceptance).
    std::function<void()> afterFile;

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
                return;
            }
            const QFileInfo file(files.takeFirst());
            dialog->setDirectory(file.path());
            if (name)
                name->setText(file.fileName());
            else
                dialog->selectFile(file.fileName());
            if (auto* pdf = qobject_cast<DPDFFileDialog*>(dialog); pdf && pdfOptions)
                pdfOptions(*pdf);
            // Queued, so that a message box the dialog shows is answered too.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            if (afterFile)
                QMetaObject::invokeMethod(
                    this, [this] { afterFile(); }, Qt::QueuedConnection);
        }
    }
    QTimer m_timer;
};

// The reference report's rows (render_test.cpp has the same).
void FillReference(TestReport& r)
{
    const QString words = QStringLiteral(
        "Scavo a sezione obbligata eseguito con mezzi meccanici in terreni di qualsiasi "
        "natura e consistenza, compreso il carico sugli automezzi.");
    for (int group = 1; group <= 3; ++group) {
        for (int i = 1; i <= 20; ++i) {
            const QString text = i == 3 ? words : QStringLiteral("Voce %1.%2").arg(group).arg(i);
            r.Item(text, group * i, 12.5 * i);
        }
        r.m_description.SetData(QStringLiteral("Sommano gruppo %1").arg(group));
        r.m_amount.SetDataSommano(false);
        r.RowPrint();
    }
    r.m_description.SetData(QStringLiteral("Totale"));
    r.m_amount.SetDataTotale();
    r.RowPrint();
}

// A program's standard output; fails the test when it does not end well.
QByteArray RunProgram(const QString& program, const QStringList& arguments, int timeoutMs = 60000)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << ' ' << arguments.join(' ').toStdString() << ": "
                      << process.readAllStandardError().toStdString();
        return QByteArray();
    }
    return process.readAllStandardOutput();
}

// Compares a text read back by another program with its reference file.
void CompareWithReference(const QString& text, const char* name)
{
    const QString path = QStringLiteral(FOLION_TEST_DATA "/") + QString::fromLatin1(name);
    if (Updating()) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }
    QFile expected(path);
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_EQ(text.toStdString(), QString::fromUtf8(expected.readAll()).toStdString()) << name;
}

// The reference report, paginated.
struct Paginated
{
    TestReport report;
    DAvedeer printer;
    explicit Paginated(const std::function<void(TestReport&)>& fill = FillReference)
    {
        report.process = fill;
        SetupTestPrinter(printer, 150);
        printer.SetDocument(QStringLiteral("Elenco di prova"), 0);
        printer.PrintAdd(&report);
        printer.PreparePrinting();
    }
};

// The cells that the recording bridge was given.
QStringList* RecordedCells(const QString& folder)
{
    void* module = dlopen(QFile::encodeName(folder + QStringLiteral("/libquarnet.so")).constData(),
        RTLD_NOW | RTLD_NOLOAD);
    if (!module)
        return nullptr;
    using Calls = QStringList* (*)();
    auto calls = reinterpret_cast<Calls>(dlsym(module, "FakeBridgeCalls"));
    dlclose(module);
    return calls ? calls() : nullptr;
}

} // namespace

TEST(Exports, ColumnNames)
{
    const struct
    {
        int column;
        int row;
        const char* name;
    } cases[] = {{0, 1, "A1"}, {25, 3, "Z3"}, {26, 12, "AA12"}, {51, 1, "AZ1"}, {52, 1, "BA1"},
        {701, 7, "ZZ7"}};
    for (const auto& c : cases)
        EXPECT_EQ(DPExcelWriteArchive::GetRange(c.column, c.row), QString::fromLatin1(c.name));
}

// A band of cells and a head cell as the workbook receives them.
TEST(Exports, BandsAndHeadCellsInTheWorkbook)
{
    DPSpreadsheetBridge bridge(QStringLiteral(FOLION_TEST_RECORDING_BRIDGE));
    DPExcelWriteArchive ar(nullptr, &bridge);
    ASSERT_EQ(ar.Open(QStringLiteral("/tmp/cartella.xlsx")), 1);
    QStringList* cells = RecordedCells(QStringLiteral(FOLION_TEST_RECORDING_BRIDGE));
    ASSERT_NE(cells, nullptr);
    cells->clear();

    // A band at row 5: a one-line text at the bottom, a text of two lines, a
    // number in the middle.
    ar.SetRow(4, -1);
    ar.BeginRow();
    ASSERT_EQ(ar.GetRowStart(), 5);
    ar.SetColumn(0, 0);
    ar.Text(QStringLiteral("uno"), DPPage::alignBottom);
    ar.SetColumn(1, 1);
    ar.Text(QStringLiteral("due\r\ntre"), 0);
    ar.SetColumn(2, 2);
    ar.Number(3.5, DPPage::alignVCenter | DPPage::alignRight);
    ar.EndRow();
    EXPECT_EQ(*cells,
        (QStringList {QStringLiteral("A6 uno -1 0 0 0 0 -1 0"),
            QStringLiteral("B5 due -1 0 0 0 0 -1 0"), QStringLiteral("B6 tre -1 0 0 0 0 -1 0"),
            QStringLiteral("C5 3.5 -1 3 0 0 0 -1 0")}));
    ar.BeginRow();
    EXPECT_EQ(ar.GetRowStart(), 7);
    // A band of no printing column leaves the next one on the same row.
    ar.EndRow();
    ar.BeginRow();
    EXPECT_EQ(ar.GetRowStart(), 7);
    ar.EndRow();

    // A head cell over columns 2 to 4 of row 7: one merged range, outside band
    // mode; tabs become spaces, line breaks too.
    cells->clear();
    ar.SetRow(7, -1);
    ar.SetColumn(2, 4);
    ar.Text(QStringLiteral("Titolo\tdel\ncapitolo"), DPPage::alignCenter);
    EXPECT_EQ(*cells, QStringList {QStringLiteral("C7:E7 Titolo   del capitolo -1 2 0 1 0 -1 1")});
}

TEST(Exports, ProposedNamesPagesAndProtection)
{
    // RTF: a name of four characters or fewer stays as it is.
    const struct
    {
        const char* document;
        const char* proposed;
    } rtf[] = {{"Note", "Note"}, {"Notes", "Notes.rtf"}, {"NOTES.RTF", "NOTES.RTF"},
        {"Conto: maggio", "Conto  maggio.rtf"}};
    for (const auto& c : rtf)
        EXPECT_EQ(DAvedeer::ProposeRtfFile(QString(), QString::fromLatin1(c.document)),
            QString::fromLatin1(c.proposed));
    EXPECT_EQ(DAvedeer::ProposeRtfFile(QStringLiteral("scelto"), QStringLiteral("Notes")),
        QStringLiteral("scelto"));
    const struct
    {
        const char* file;
        const char* proposed;
    } pdf[] = {{"report", "report.pdf"}, {"report.PDF", "report.PDF"}};
    for (const auto& c : pdf)
        EXPECT_EQ(DPDFPagesIterator::ProposeFile(QString::fromLatin1(c.file), QString()),
            QString::fromLatin1(c.proposed));
    EXPECT_EQ(DPDFPagesIterator::ProposeFile(QString(), QStringLiteral("report")),
        QStringLiteral("report.pdf"));

    EXPECT_EQ(DPDFPagesIterator::PagePoints(QSize(4678, 6814), 600), QSize(561, 817));

    const struct
    {
        bool protect, print, modify, copy;
        int flags;
    } protections[] = {{true, true, false, false, 13}, {true, true, true, true, 1},
        {true, false, true, true, 3}, {false, false, false, false, 0}};
    for (const auto& c : protections) {
        DPDFFileDialog::Options_t options;
        options.protect = c.protect;
        options.allowPrint = c.print;
        options.allowModify = c.modify;
        options.allowCopy = c.copy;
        options.userPassword = QStringLiteral("utente");
        options.ownerPassword = QStringLiteral("proprietario");
        EXPECT_EQ(DPDFPagesIterator::ProtectionFlags(options), c.flags);
        const QByteArray record = DPDFPagesIterator::InfoRecord(options, QStringLiteral("Titolo"));
        ASSERT_EQ(record.size(), 2056);
        EXPECT_EQ(qFromLittleEndian<qint32>(record.constData()), 2056);
        EXPECT_EQ(qFromLittleEndian<qint32>(record.constData() + 216), c.flags);
        // Without protection no password goes into the record.
        EXPECT_EQ(record.mid(220, 6), c.protect ? QByteArray("utente") : QByteArray(6, '\0'));
        EXPECT_EQ(record.mid(1284, 7), QByteArray("Titolo\0", 7));
    }
    // Without the dialog the font option is 0.
    EXPECT_EQ(
        qFromLittleEndian<qint32>(
            DPDFPagesIterator::InfoRecord(DPDFFileDialog::Options_t(), QString()).constData() + 20),
        0);
    // A password longer than its field is refused, not cut.
    DPDFFileDialog::Options_t options;
    options.protect = true;
    options.userPassword = QString(20, QLatin1Char('a'));
    EXPECT_EQ(DPDFPagesIterator::InfoRecord(options, QString()).size(), 2056);
    options.ownerPassword = QString(21, QLatin1Char('b'));
    EXPECT_TRUE(DPDFPagesIterator::InfoRecord(options, QString()).isEmpty());
    EXPECT_FALSE(DPDFFileDialog::IsPasswordValid(QString(21, QLatin1Char('b'))));
}

TEST(Exports, PageListsOfThePrinterDialog)
{
    const struct
    {
        const char* list;
        bool valid;
    } cases[] = {{"7-3", true}, {"-4", true}, {"9-", true}, {"2, 5-6 ,9", true}, {"1,", true},
        {" 3 - 1 ", true}, {"", false}, {"1,,2", false}, {"0", false}, {"0-3", false},
        {"3-0", false}, {"1-2-3", false}};
    for (const auto& c : cases)
        EXPECT_EQ(DPPrinterDialog::IsPageListValid(QString::fromLatin1(c.list)), c.valid) << c.list;

    // Closing the dialog with an invalid list says so and keeps it open; copies
    // go from 1 to 99.
    DPPrinterDialog dialog;
    dialog.SetPrintMode(1);
    dialog.OutputAdd(QStringLiteral("Stampante"));
    dialog.SetRange(DPPrinterDialog::rangeList, QStringLiteral("1,,2"));
    ModalDriver driver;
    int stillOpen = 0;
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_EQ(dialog.findChild<QSpinBox*>(QStringLiteral("copies"))->maximum(), 99);
        auto* oddEven = dialog.findChild<QComboBox*>(QStringLiteral("oddEven"));
        EXPECT_EQ(oddEven->itemText(0), QStringLiteral("Tutte le pagine nell'intervallo"));
        dialog.accept();
        stillOpen = dialog.isVisible() ? 1 : 0;
        dialog.findChild<QLineEdit*>(QStringLiteral("pageList"))->setText(QStringLiteral("2-3"));
        dialog.accept();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(stillOpen, 1);
    EXPECT_EQ(driver.messages, QStringList {QStringLiteral("Intervallo di stampa non valido")});
    EXPECT_EQ(dialog.GetPageList(), QStringLiteral("2-3"));
}

// The reference report written as PDF, plain and protected, and read back by
// other programs.
TEST(Exports, PdfReadByOtherPrograms)
{
    Paginated paginated;
    ASSERT_EQ(paginated.printer.WaitEnd(), DAvedeer::stateEnded);
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("elenco.pdf"));
    const QString locked = dir.filePath(QStringLiteral("protetto.pdf"));
    {
        ModalDriver driver;
        driver.files = QStringList {plain};
        DPDFPagesIterator iterator(QStringLiteral("Elenco di prova"), 0);
        ASSERT_EQ(paginated.printer.PrintPages(&iterator), 1);
        EXPECT_EQ(driver.proposed, QStringList {QStringLiteral("Elenco di prova.pdf")});
    }
    const QString text = QString::fromUtf8(RunProgram(
        QStringLiteral("pdftotext"), {QStringLiteral("-layout"), plain, QStringLiteral("-")}));
    CompareWithReference(text, "reference_report_pdf.txt");
    EXPECT_TRUE(RunProgram(QStringLiteral("qpdf"), {QStringLiteral("--show-encryption"), plain})
                    .contains("File is not encrypted"));

    {
        ModalDriver driver;
        driver.files = QStringList {locked};
        driver.pdfOptions = [](DPDFFileDialog& dialog) {
            dialog.findChild<QCheckBox*>(QStringLiteral("protect"))->setChecked(true);
            dialog.findChild<QCheckBox*>(QStringLiteral("allowModify"))->setChecked(false);
            dialog.findChild<QCheckBox*>(QStringLiteral("allowCopy"))->setChecked(false);
            dialog.findChild<QLineEdit*>(QStringLiteral("userPassword"))
                ->setText(QStringLiteral("utente"));
            dialog.findChild<QLineEdit*>(QStringLiteral("ownerPassword"))
                ->setText(QStringLiteral("proprietario"));
        };
        DPDFPagesIterator iterator(QStringLiteral("Elenco di prova"), 0);
        ASSERT_EQ(paginated.printer.PrintPages(&iterator), 1);
        EXPECT_EQ(iterator.GetOptions().protect, true);
        // The dialog offers the fonts embedded as the symbols they use.
        EXPECT_EQ(iterator.GetOptions().fontMode, 2);
    }
    const QString encryption = QString::fromUtf8(RunProgram(QStringLiteral("qpdf"),
        {QStringLiteral("--show-encryption"), QStringLiteral("--password=proprietario"), locked}));
    EXPECT_TRUE(encryption.contains(QLatin1String("R = 6"))) << encryption.toStdString();
    EXPECT_TRUE(encryption.contains(QLatin1String("print high resolution: allowed")));
    EXPECT_TRUE(encryption.contains(QLatin1String("modify other: not allowed")));
    EXPECT_TRUE(encryption.contains(QLatin1String("extract for any purpose: not allowed")));
    // The user's password opens it to the same text.
    EXPECT_EQ(QString::fromUtf8(RunProgram(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), QStringLiteral("-upw"), QStringLiteral("utente"),
                      locked, QStringLiteral("-")})),
        text);
    // No other file is left beside them.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    paginated.printer.EndAvedeing();
}

// A protected PDF whose encrypted copy cannot be written fails and leaves no
// file (here a folder stands where the copy goes).
TEST(Exports, ProtectedPdfThatCannotBeWrittenLeavesNoFile)
{
    Paginated paginated;
    ASSERT_EQ(paginated.printer.WaitEnd(), DAvedeer::stateEnded);
    QTemporaryDir dir;
    const QString locked = dir.filePath(QStringLiteral("protetto.pdf"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("protetto.pdf.part")));
    ModalDriver driver;
    driver.files = QStringList {locked};
    driver.pdfOptions = [](DPDFFileDialog& dialog) {
        dialog.findChild<QCheckBox*>(QStringLiteral("protect"))->setChecked(true);
        dialog.findChild<QLineEdit*>(QStringLiteral("userPassword"))
            ->setText(QStringLiteral("utente"));
    };
    FolionOutput* output = paginated.printer.OutputGetPDF();
    EXPECT_EQ(output->Execute(&paginated.printer, QStringLiteral("Elenco"), 0), 0);
    ASSERT_EQ(driver.messages.size(), 1);
    EXPECT_TRUE(driver.messages[0].startsWith(QLatin1String("Errore nella scrittura del file")))
        << driver.messages[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(locked));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    paginated.printer.EndAvedeing();
}

// The PDF dialog refuses a password longer than its field and stays open.
TEST(Exports, PdfPasswordLongerThanItsFieldIsRefused)
{
    Paginated paginated;
    ASSERT_EQ(paginated.printer.WaitEnd(), DAvedeer::stateEnded);
    QTemporaryDir dir;
    ModalDriver driver;
    driver.files = QStringList {dir.filePath(QStringLiteral("protetto.pdf"))};
    driver.pdfOptions = [](DPDFFileDialog& dialog) {
        dialog.findChild<QCheckBox*>(QStringLiteral("protect"))->setChecked(true);
        dialog.findChild<QLineEdit*>(QStringLiteral("ownerPassword"))
            ->setText(QString(21, QLatin1Char('p')));
    };
    DPDFPagesIterator iterator(QStringLiteral("Elenco di prova"), 0);
    // Refused, the dialog is still there: the second time it is cancelled.
    EXPECT_EQ(paginated.printer.PrintPages(&iterator), 0);
    EXPECT_EQ(driver.messages,
        QStringList {QStringLiteral("Le password non possono superare 20 caratteri")});
    EXPECT_EQ(driver.proposed.size(), 2);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    paginated.printer.EndAvedeing();
}

// Silent PDF output to a name of its own beside an existing file.
TEST(Exports, SilentPdfToUniqueNames)
{
    Paginated paginated;
    ASSERT_EQ(paginated.printer.WaitEnd(), DAvedeer::stateEnded);
    QTemporaryDir dir;
    const QString report = dir.filePath(QStringLiteral("report.pdf"));
    {
        QFile existing(report);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("precedente");
    }
    FolionOutput* output = paginated.printer.OutputGetPDF();
    ModalDriver driver;
    for (const char* name : {"report(1).pdf", "report(2).pdf"}) {
        output->SetFile(report);
        ASSERT_EQ(output->Execute(&paginated.printer, QStringLiteral("Elenco"), 1), 1);
        EXPECT_EQ(output->GetFile(), dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(QString::fromLatin1(name))));
    }
    EXPECT_TRUE(driver.proposed.isEmpty());
    paginated.printer.EndAvedeing();
}

// The reference report exported as RTF, web page and workbook, read back by
// LibreOffice.
TEST(Exports, RtfHtmlAndWorkbookReadByOtherPrograms)
{
    Paginated paginated;
    ASSERT_EQ(paginated.printer.WaitEnd(), DAvedeer::stateEnded);
    QTemporaryDir dir;
    const QString rtf = dir.filePath(QStringLiteral("elenco.rtf"));
    const QString html = dir.filePath(QStringLiteral("elenco.html"));
    const QString xlsx = dir.filePath(QStringLiteral("elenco.xlsx"));
    {
        ModalDriver driver;
        driver.files = QStringList {rtf, html, xlsx};
        QString file;
        ASSERT_EQ(paginated.printer.PrintRtf(file), 1);
        EXPECT_EQ(file, rtf);
        paginated.printer.PrintHtml();
        ASSERT_EQ(paginated.printer.PrintExcel(), 1);
        EXPECT_EQ(driver.proposed,
            (QStringList {QStringLiteral("Elenco di prova.rtf"), QStringLiteral("output.html"),
                QStringLiteral("Documento.xlsx")}));
        EXPECT_EQ(driver.messages,
            QStringList {QStringLiteral("Salvataggio del file [%1] completato").arg(xlsx)});
    }
    const QByteArray data = [&] {
        QFile file(rtf);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // The page set-up, then the titles' line as a table head, then the rows.
    EXPECT_TRUE(data.contains("\\paperw11904 \\paperh16838")) << data.left(400).toStdString();
    EXPECT_TRUE(data.contains("\\trhdr"));

    // LibreOffice, with a profile of its own, reads each kind in one run; all
    // three give the same cells.
    const QString profile = QStringLiteral("file://") + dir.filePath(QStringLiteral("profilo"));
    const QString out = dir.filePath(QStringLiteral("letti"));
    struct Reading
    {
        QString file;
        QString filter;
        const char* reference;
    };
    const Reading readings[] = {
        {rtf, QStringLiteral("Rich Text Format (StarCalc)"), "reference_report_cells.csv"},
        {html, QStringLiteral("HTML (StarCalc)"), "reference_report_cells.csv"},
        {xlsx, QString(), "reference_report_cells.csv"},
    };
    for (const Reading& r : readings) {
        QStringList arguments {
            QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless")};
        if (!r.filter.isEmpty())
            arguments << QStringLiteral("--infilter=") + r.filter;
        arguments << QStringLiteral("--convert-to")
                  << QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76")
                  << QStringLiteral("--outdir") << out << r.file;
        RunProgram(QStringLiteral("soffice"), arguments, 120000);
        QFile csv(
            QDir(out).filePath(QFileInfo(r.file).completeBaseName() + QStringLiteral(".csv")));
        ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << r.reference;
        CompareWithReference(QString::fromUtf8(csv.readAll()), r.reference);
        csv.close();
        csv.remove();
    }
    paginated.printer.EndAvedeing();
}

// Escape during the RTF export leaves no file.
TEST(Exports, EscapeDuringTheRtfExportLeavesNoFile)
{
    Paginated paginated([](TestReport& r) {
        for (int i = 1; i <= 3000; ++i)
            r.Item(QStringLiteral("Voce %1").arg(i), i, 1);
    });
    ASSERT_EQ(paginated.printer.WaitEnd(), DAvedeer::stateEnded);
    QTemporaryDir dir;
    const QString rtf = dir.filePath(QStringLiteral("annullato.rtf"));
    ModalDriver driver;
    driver.files = QStringList {rtf};
    // Escape as soon as the export lets events through.
    driver.afterFile = [] {
        QCoreApplication::postEvent(
            qApp, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    };
    QString file;
    EXPECT_EQ(paginated.printer.PrintRtf(file), 0);
    EXPECT_TRUE(driver.messages.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    paginated.printer.EndAvedeing();
}

// With the bridge absent, the workbook export fails with its message, and a
// second one fails at once, without a new attempt to load it.
TEST(Exports, WorkbookWithoutTheBridge)
{
    Paginated paginated;
    ASSERT_EQ(paginated.printer.WaitEnd(), DAvedeer::stateEnded);
    QTemporaryDir dir;
    DPSpreadsheetBridge absent(dir.path());
    paginated.printer.SetSpreadsheetBridge(&absent);
    const QString message = QStringLiteral(
        "Avvio di Excel non riuscito.\nAssicurarsi che Excel sia installato correttamente.");
    for (int attempt = 0; attempt < 2; ++attempt) {
        ModalDriver driver;
        driver.files = QStringList {dir.filePath(QStringLiteral("cartella.xlsx"))};
        EXPECT_EQ(paginated.printer.PrintExcel(), 0);
        EXPECT_EQ(driver.messages, QStringList {message});
        EXPECT_TRUE(absent.IsTried());
        EXPECT_FALSE(absent.IsLoaded());
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    paginated.printer.EndAvedeing();
}

// While the pagination runs, an export waits in a window that offers to give up.
TEST(Exports, ExportWaitsForThePagination)
{
    QMainWindow window;
    window.show();
    Paginated paginated([](TestReport& r) {
        for (int i = 1; i <= 20000; ++i)
            r.Item(QStringLiteral("Voce %1").arg(i), i, 1);
    });
    QTemporaryDir dir;
    ModalDriver driver;
    driver.files = QStringList {dir.filePath(QStringLiteral("atteso.rtf"))};
    bool shown = false;
    bool disabled = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* wait = qobject_cast<DPWaitPaginating*>(widget);
            if (!wait || !wait->isVisible())
                continue;
            shown = true;
            disabled = !window.isEnabled();
            wait->findChild<QPushButton*>(QStringLiteral("cancel"))->click();
        }
    });
    poll.start(5);
    QString file;
    const bool running = paginated.printer.GetState() == DAvedeer::stateRunning;
    const int result = paginated.printer.PrintRtf(file);
    poll.stop();
    if (running) {
        EXPECT_TRUE(shown);
        EXPECT_TRUE(disabled);
        EXPECT_EQ(result, 0);
        EXPECT_FALSE(QFileInfo::exists(file));
    }
    EXPECT_TRUE(window.isEnabled());
    paginated.printer.Cancel();
    paginated.printer.EndAvedeing();

    // After the pagination no window shows.
    Paginated ended;
    ASSERT_EQ(ended.printer.WaitEnd(), DAvedeer::stateEnded);
    shown = false;
    driver.files = QStringList {dir.filePath(QStringLiteral("subito.rtf"))};
    poll.start(5);
    EXPECT_EQ(ended.printer.PrintRtf(file), 1);
    poll.stop();
    EXPECT_FALSE(shown);
    ended.printer.EndAvedeing();
}

// A workbook that the bridge cannot save fails the export with its message.
TEST(Exports, WorkbookNotSavedFails)
{
    Paginated paginated;
    ASSERT_EQ(paginated.printer.WaitEnd(), DAvedeer::stateEnded);
    DPSpreadsheetBridge bridge(QStringLiteral(FOLION_TEST_RECORDING_BRIDGE));
    paginated.printer.SetSpreadsheetBridge(&bridge);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("non-salvabile.xlsx"));
    ModalDriver driver;
    driver.files = QStringList {file};
    EXPECT_EQ(paginated.printer.PrintExcel(), 0);
    EXPECT_EQ(driver.messages,
        QStringList {QStringLiteral("Salvataggio del file [%1] non riuscito").arg(file)});
    paginated.printer.EndAvedeing();
}

// Keeps the program's end from the application, once the filters installed
// after it (those of the print library) have seen it: the test goes on.
class QuitEater : public QObject
{
public:
    QuitEater() { qApp->installEventFilter(this); }
    ~QuitEater() override { qApp->removeEventFilter(this); }
    int eaten = 0;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Quit && object == qApp) {
            ++eaten;
            return true;
        }
        return false;
    }
};

// The program's end while an export waits for the pagination gives the export up.
TEST(Exports, ProgramEndWhileWaitingGivesTheExportUp)
{
    QuitEater eater;
    QMainWindow window;
    window.show();
    Paginated paginated([](TestReport& r) {
        for (int i = 1; i <= 20000; ++i)
            r.Item(QStringLiteral("Voce %1").arg(i), i, 1);
    });
    ModalDriver driver;
    bool shown = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* wait = qobject_cast<DPWaitPaginating*>(widget);
            if (!wait || !wait->isVisible() || shown)
                continue;
            shown = true;
            QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit));
        }
    });
    poll.start(5);
    const bool running = paginated.printer.GetState() == DAvedeer::stateRunning;
    const int result = paginated.printer.PrintExcel();
    poll.stop();
    if (running) {
        EXPECT_TRUE(shown);
        EXPECT_EQ(eater.eaten, 1);
        EXPECT_EQ(result, 0);
        // Given up before any file was asked for, without a message.
        EXPECT_TRUE(driver.proposed.isEmpty());
        EXPECT_TRUE(driver.messages.isEmpty());
    }
    EXPECT_TRUE(window.isEnabled());
    paginated.printer.Cancel();
    paginated.printer.EndAvedeing();
}

// Each page of a PDF file takes the size of its section: a portrait document
// followed by a landscape one.
TEST(Exports, PdfPagesTakeTheirSectionsSize)
{
    struct Landscape : TestReport
    {
        void Define() override
        {
            TestReport::Define();
            m_section.SetOrientation(2);
            m_section.SetNewPage(true);
        }
    };
    TestReport portrait;
    portrait.process = [](TestReport& r) { r.Item(QStringLiteral("Verticale"), 1, 1); };
    Landscape landscape;
    landscape.SetId(2, QStringLiteral("Orizzontale"));
    landscape.process = [](TestReport& r) { r.Item(QStringLiteral("Orizzontale"), 1, 1); };
    DAvedeer printer;
    SetupTestPrinter(printer, 150);
    printer.PrintAdd(&portrait);
    printer.PrintAdd(&landscape);
    printer.PreparePrinting();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded);
    ASSERT_EQ(printer.GetTotalPage(), 2);
    QTemporaryDir dir;
    FolionOutput* output = printer.OutputGetPDF();
    output->SetFile(dir.filePath(QStringLiteral("sezioni.pdf")));
    ASSERT_EQ(output->Execute(&printer, QStringLiteral("Sezioni"), 1), 1);
    const QString info = QString::fromUtf8(RunProgram(QStringLiteral("pdfinfo"),
        {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("2"),
            output->GetFile()}));
    // A4 at 150 pixels per inch: about 1240 by 1754 pixels, 595 by 841 points.
    EXPECT_TRUE(
        info.contains(QRegularExpression(QStringLiteral("Page +1 size: +595 x 84[12] pts"))))
        << info.toStdString();
    EXPECT_TRUE(
        info.contains(QRegularExpression(QStringLiteral("Page +2 size: +84[12] x 595 pts"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title: +Sezioni"))));
    printer.EndAvedeing();
}

// The PDF dialog's options: the protection's fields follow "Proteggi", and a
// PDF/A document cannot be protected.
TEST(Exports, PdfDialogOptions)
{
    DPDFFileDialog dialog(nullptr, QStringLiteral("Stampa su Adobe PDF"),
        QStringLiteral("report.pdf"), QStringLiteral("Adobe PDF (*.pdf)"), QStringLiteral("pdf"));
    auto* fonts = dialog.findChild<QComboBox*>(QStringLiteral("fontMode"));
    auto* kind = dialog.findChild<QComboBox*>(QStringLiteral("pdfKind"));
    auto* protect = dialog.findChild<QCheckBox*>(QStringLiteral("protect"));
    auto* user = dialog.findChild<QLineEdit*>(QStringLiteral("userPassword"));
    auto* print = dialog.findChild<QCheckBox*>(QStringLiteral("allowPrint"));
    ASSERT_TRUE(fonts && kind && protect && user && print);
    EXPECT_EQ(fonts->currentText(), QStringLiteral("Incorpora simboli caratteri True Type"));
    EXPECT_EQ(kind->currentText(), QStringLiteral("PDF"));
    EXPECT_EQ(kind->itemText(1), QStringLiteral("PDFA 1/B"));
    EXPECT_FALSE(protect->isChecked());
    EXPECT_FALSE(user->isEnabled());
    EXPECT_EQ(user->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(print->isChecked());
    protect->setChecked(true);
    EXPECT_TRUE(user->isEnabled());
    EXPECT_TRUE(print->isEnabled());
    kind->setCurrentIndex(1);
    EXPECT_FALSE(protect->isChecked());
    EXPECT_FALSE(protect->isEnabled());
    EXPECT_FALSE(user->isEnabled());
}

// Escape in the waiting window gives up as "Annulla" does.
TEST(Exports, WaitingWindowGivesUpOnEscape)
{
    DPWaitPaginating dialog;
    int cancelled = 0;
    dialog.SetCancel([&] { ++cancelled; });
    dialog.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&dialog, &escape);
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Stampa"));
}
