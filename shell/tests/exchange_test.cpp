// The archive import and export commands of the main program: both are
// enabled on a usable database, export writes the chosen archives to files
// under their folders, and import brings those files back into a folder of
// the catalogue. The wizards are answered as a user would.

#include "DialogTestSupport.h"
#include "ShellTestFixture.h"

#include <app/CSuiteApp.h>
#include <app/SuiteResources.h>
#include <mainframe/CMainFrame.h>

#include <archivi/DArchivi.h>
#include <archivi/DArchiviDatabase.h>

#include <kernix/DRibbonControl.h>

#include <tabex/TabexDatabase.h>

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

// The contacts register an import needs in its destination, standing in for
// the office module's.
class AnagraficaProva : public DArchivi
{
public:
    ~AnagraficaProva() override { Close(); }
    int GetType() override { return 8; }
    int Import(DArchive&, TabexTableMaps*, DProgress*) override { return 1; }
};

class AnagraficaCreate : public DArchiviCreate
{
public:
    TabexArchiveDef* GetDatabaseSchema() override { return nullptr; }
    int DatabaseCheck(TabexDatabase*, DProgress&) override { return 0; }
    void Delete(TabexDatabase*, long) override { }
    void ImageSmall(QPixmap&) override { }
    void Image(QPixmap&) override { }
    int Copy(TabexDatabase*, long, TabexDatabase*, long, DByteBuffer&, DArchiviCopyMap&,
        DProgress&) override
    {
        return 1;
    }
    void PrintAdd(DAvedeer&) override { }
    void GetVersion(QString& version) override { version = QStringLiteral("1.0"); }
    void GetModuleVersion(int& a, int& b, int& c) override { a = 1, b = c = 0; }
    void PrintProcess(DArchiviPrintProcess&) override { }
    DArchivi* Create() override { return new AnagraficaProva; }
    QString GetName() override { return QStringLiteral("Anagrafica di prova"); }
    QString GetExtensionIO() override { return QStringLiteral("ana"); }
    QString GetExtension() override { return QStringLiteral("ana"); }
    QString GetPrint() override { return QStringLiteral("Anagrafica"); }
    QString GetHelpName() override { return GetName(); }
    int GetProgram() override { return 0; }
    int GetType() override { return 8; }
    int IsMultiArchive() override { return 0; }
    void GetSupportedFormat(DExist&, DArchiviComponents*) override { }
};

class ExchangeCommandsTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        if (m_db)
            m_db->SetProperty(m_anagrafica.GetSupportedDatabaseProperty(), QStringLiteral("1"));
    }
    bool Enabled(unsigned id)
    {
        DCommandUpdateEvent update(id, nullptr, nullptr);
        QCoreApplication::sendEvent(Frame(), &update);
        return update.IsEnabled();
    }
    AnagraficaCreate m_anagrafica;
};

QTreeWidgetItem* findItem(QTreeWidget* tree, const QString& name)
{
    const auto found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace

TEST_P(ExchangeCommandsTest, ExportedArchivesComeBackThroughTheImportCommand)
{
    const long folder = NewFolder(QStringLiteral("Lavori"));
    ASSERT_NE(NewArchive(QStringLiteral("Stima"), 1, folder), 0);
    ASSERT_NE(NewArchive(QStringLiteral("Prezzi"), 0), 0);
    EXPECT_TRUE(Enabled(SuiteCmd::ExportArchives));
    EXPECT_TRUE(Enabled(SuiteCmd::ImportArchives));

    const QString dest = m_dir.filePath(QStringLiteral("Esportati"));
    QDir().mkpath(dest);
    bool exportShown = false;
    OnModal<QDialog>([&](QDialog* wizard) {
        exportShown = wizard->objectName() == QLatin1String("DArchiviExportWizardDlg");
        auto* tree = wizard->findChild<QTreeWidget*>(QStringLiteral("selezione"));
        auto* edit = wizard->findChild<QLineEdit*>(QStringLiteral("destinazione"));
        if (!exportShown || !tree || !edit)
            return wizard->reject();
        // Only the archive in the folder goes.
        if (QTreeWidgetItem* prezzi = findItem(tree, QStringLiteral("Prezzi")))
            prezzi->setCheckState(0, Qt::Unchecked);
        edit->setText(dest);
        wizard->accept();
    });
    App()->OnCmdMsg(SuiteCmd::ExportArchives, nullptr);
    EXPECT_TRUE(exportShown);
    EXPECT_TRUE(QFile::exists(dest + QStringLiteral("/Lavori/Stima.cmp")));
    EXPECT_FALSE(QFile::exists(dest + QStringLiteral("/Prezzi.eln")));

    const long target = NewFolder(QStringLiteral("Importati"));
    bool importShown = false;
    OnModal<QDialog>([&](QDialog* wizard) {
        importShown = wizard->objectName() == QLatin1String("DArchiviImportWizardDlg");
        auto* edit = wizard->findChild<QLineEdit*>(QStringLiteral("cartella"));
        auto* tree = wizard->findChild<QTreeWidget*>(QStringLiteral("destinazione"));
        QTreeWidgetItem* into = tree ? findItem(tree, QStringLiteral("Importati")) : nullptr;
        if (!importShown || !edit || !into)
            return wizard->reject();
        edit->setText(dest);
        tree->setCurrentItem(into);
        wizard->accept();
    });
    App()->OnCmdMsg(SuiteCmd::ImportArchives, nullptr);
    EXPECT_TRUE(importShown);
    EXPECT_EQ(CountRows(QStringLiteral("Stima")), 2);
    // The folder came with it, inside the chosen one.
    EXPECT_EQ(CountRows(QStringLiteral("Lavori"), QStringLiteral("[IdParent]=%1").arg(target)), 1);
    EXPECT_EQ(CountRows(QStringLiteral("Prezzi")), 1);
}

ARCHIVI_BACKENDS(ExchangeCommandsTest);
