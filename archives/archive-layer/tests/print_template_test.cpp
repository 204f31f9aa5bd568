// A template with keys, an if block, a repeat block and a module's report in the
// middle prints into one print run; its pages are checked as text against a
// reference file. Set ARCHIVI_UPDATE_REFERENCE=1 to write the file again after an
// intended change, then read it before committing.

#include "ArchiviTestFixture.h"
#include "PrintTestSupport.h"

#include <archivi/DArchiviLookup.h>

#include <folion/FolionOutput.h>

#include <QFile>

namespace {

QString DataPath(const char* name)
{
    return QStringLiteral(ARCHIVI_TEST_DATA "/") + QString::fromLatin1(name);
}

const char* const templateText = "Relazione per {Stampa.Nome Lavoro}\n"
                                 "{Stampa.Se(1)}Importo: {Computo.Importo}{Stampa.Fine Se}"
                                 "{Stampa.Se(0)}Da non stampare{Stampa.Fine Se}\n"
                                 "{Stampa.Ripeti(3)}\n"
                                 "Ripetizione {Stampa.Valore(i)} di 3\n"
                                 "{Stampa.Fine Ripeti}\n"
                                 "Segue il computo:\n"
                                 "{Computo.Stampa}\n"
                                 "Fine della relazione {Sconosciuto.Campo}";

} // namespace

TEST(PrintTemplate, KeysBlocksAndAReportPrintIntoOneRun)
{
    ArchiviProvaComputo archive;
    ArchiviProvaTemplate print;
    ArchiviProvaProcess process;
    ArchiviProvaPrinter printer;
    ArchiviSetupTestPrinter(printer);
    printer.main = &print;
    printer.PrintAdd(&print);
    DArchiviPrintAdd(printer);
    ASSERT_EQ(printer.PrintCount(), 2) << "the template and the test type's report";

    print.process = &process;
    process.m_pPrinter = &printer;
    process.m_pArchivio = &archive;
    process.SetPrintInfo(&print.m_column, &print.m_header, nullptr, &print.m_footer);
    process.m_docHeader.Load(QStringLiteral("Intestazione del documento"), -1);
    process.m_bHeaderText = 1;
    process.m_docFooter.Load(QStringLiteral("Piede del documento"), -1);
    process.m_bFooterText = 1;
    process.SetDocument(QString::fromUtf8(templateText), QStringLiteral("Relazione"), 5);

    printer.PreparePrinting();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded) << printer.GetErrorMessage().toStdString();
    EXPECT_EQ(
        *process.errors, QStringList {QStringLiteral("sconosciuto.campo: Comando sconosciuto")});
    EXPECT_EQ(process.GetErrorInfo(), QStringLiteral("Relazione"));
    EXPECT_EQ(process.GetErrorId(), 5);

    DTextFolionPagesIterator text;
    printer.PrintPages(&text);
    const QString path = DataPath("template_print.txt");
    if (qEnvironmentVariableIntValue("ARCHIVI_UPDATE_REFERENCE") == 1) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.GetText().toUtf8());
    }
    QFile expected(path);
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_EQ(text.GetText().toStdString(), QString::fromUtf8(expected.readAll()).toStdString());
    printer.EndAvedeing();
}

TEST(PrintTemplate, AReportKeyAtTheVeryStartPrintsNoEmptyRowBeforeIt)
{
    ArchiviProvaComputo archive;
    ArchiviProvaTemplate print;
    ArchiviProvaProcess process;
    ArchiviProvaPrinter printer;
    ArchiviSetupTestPrinter(printer);
    printer.main = &print;
    printer.PrintAdd(&print);
    DArchiviPrintAdd(printer);
    print.process = &process;
    process.m_pPrinter = &printer;
    process.m_pArchivio = &archive;
    process.SetPrintInfo(&print.m_column, nullptr, nullptr, nullptr);
    process.SetDocument(QStringLiteral("{Computo.Stampa}Dopo"), QString(), 0);
    printer.PreparePrinting();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded) << printer.GetErrorMessage().toStdString();
    DTextFolionPagesIterator text;
    printer.PrintPages(&text);
    EXPECT_EQ(text.GetText(),
        QStringLiteral("--- 1 ---\nVoce di computo 1\t12,50\nVoce di computo 2\t25,00\n"
                       "Voce di computo 3\t37,50\n--- 2 ---\nDopo\n"));
    printer.EndAvedeing();
}
