// The properties sheet of a catalogue row: what it shows, what it writes (only
// with OK, the right to modify and a writable database), the job box of folders
// and jobs, and the module pages handed back to their definitions.

#include "ArchiviTestFixture.h"
#include "DialogTestSupport.h"

#include <archivi/COpenSaveArchivio.h>
#include <archivi/DArchiviProperty.h>

#include <tabex/TabexDatabase.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace {

class PaginaProva : public DArchiviPropertyDefine
{
public:
    QWidget* CreatePage(TabexDatabase*, long id) override
    {
        if (id == refused)
            return nullptr;
        auto* page = new QWidget;
        page->setWindowTitle(QStringLiteral("Modulo"));
        return page;
    }
    void ClosePage(QWidget* page, bool ok) override
    {
        closed << ok;
        delete page;
    }
    long refused = -1;
    QList<bool> closed;
};

} // namespace

class PropertiesTest : public ArchiviBackendTest
{
protected:
    QVariant Value(const QString& column, long id)
    {
        QVariant value;
        m_db->Lookup(
            value, column, QStringLiteral("Archivi"), QStringLiteral("[Id]=?"), {qlonglong(id)});
        return value;
    }
};

TEST_P(PropertiesTest, TheSheetShowsTheRowAndWritesItsValuesOnlyWithOk)
{
    const long job = AddRow(0, 250, QStringLiteral("Scuola"), true);
    const long estimate = AddRow(job, 1, QStringLiteral("Stima"));
    PaginaProva module;
    const auto edit = [](DArchiviPropertySheet* sheet) {
        EXPECT_EQ(sheet->m_pGeneral->m_pName->text(), QStringLiteral("Stima"));
        EXPECT_EQ(sheet->m_pGeneral->m_pTypeName->text(), QStringLiteral("Computo di prova"));
        EXPECT_EQ(sheet->m_pGeneral->m_pPath->text(), QStringLiteral("Scuola"));
        // An archive of a module has no job box.
        EXPECT_EQ(sheet->m_pGeneral->m_pLavoro, nullptr);
        EXPECT_EQ(sheet->m_pTabs->count(), 4);
        EXPECT_EQ(sheet->m_pTabs->tabText(2), QStringLiteral("Modulo"));
        sheet->m_pGeneral->m_pModello->setText(QStringLiteral("Base"));
        sheet->m_pGeneral->m_pBancaDati->setChecked(true);
        sheet->m_pGeneral->m_pCreation->setDate(QDate(2021, 3, 4));
        sheet->m_pNote->m_pNote->setPlainText(QStringLiteral("Nota nuova"));
    };
    OnModal<DArchiviPropertySheet>([&](DArchiviPropertySheet* sheet) {
        edit(sheet);
        sheet->reject();
    });
    EXPECT_FALSE(DArchiviProperty(nullptr, m_db, estimate));
    EXPECT_NE(Value(QStringLiteral("Note"), estimate).toString(), QStringLiteral("Nota nuova"));
    EXPECT_EQ(module.closed, QList<bool> {false});

    OnModal<DArchiviPropertySheet>([&](DArchiviPropertySheet* sheet) {
        edit(sheet);
        sheet->accept();
    });
    EXPECT_TRUE(DArchiviProperty(nullptr, m_db, estimate));
    EXPECT_EQ(Value(QStringLiteral("Note"), estimate).toString(), QStringLiteral("Nota nuova"));
    EXPECT_EQ(Value(QStringLiteral("Modello"), estimate).toString(), QStringLiteral("Base"));
    EXPECT_TRUE(Value(QStringLiteral("BancaDati"), estimate).toBool());
    EXPECT_EQ(Value(QStringLiteral("Creation"), estimate).toDateTime().date(), QDate(2021, 3, 4));
    EXPECT_EQ(module.closed, (QList<bool> {false, true}));

    // A definition without a page for the row adds none and is not called back.
    module.refused = estimate;
    OnModal<DArchiviPropertySheet>([](DArchiviPropertySheet* sheet) {
        EXPECT_EQ(sheet->m_pTabs->count(), 3);
        sheet->accept();
    });
    EXPECT_TRUE(DArchiviProperty(nullptr, m_db, estimate));
    EXPECT_EQ(module.closed.size(), 2);
}

TEST_P(PropertiesTest, AFolderIsNoDataBankUntilItIsAJob)
{
    const long folder = AddRow(0, 250, QStringLiteral("Cartella"));
    m_db->Execute(QStringLiteral("UPDATE [Archivi] SET [BancaDati]=? WHERE [Id]=?"),
        {true, qlonglong(folder)});
    DArchiviPropertySheet sheet(nullptr, m_db, folder);
    COpenSaveGeneral* general = sheet.m_pGeneral;
    ASSERT_TRUE(general->m_pLavoro);
    EXPECT_FALSE(general->m_pLavoro->isChecked());
    EXPECT_FALSE(general->m_pBancaDati->isChecked());
    EXPECT_FALSE(general->m_pBancaDati->isEnabled());
    general->m_pLavoro->click();
    EXPECT_TRUE(general->m_pBancaDati->isEnabled());
    general->m_pBancaDati->setChecked(true);
    OnModal<DArchiviPropertySheet>([](DArchiviPropertySheet* s) { s->accept(); });
    EXPECT_TRUE(sheet.Run());
    EXPECT_TRUE(Value(QStringLiteral("Lavoro"), folder).toBool());
    EXPECT_TRUE(Value(QStringLiteral("BancaDati"), folder).toBool());
}

TEST_P(PropertiesTest, TheChooserOpensThePropertiesOfTheSelectedRow)
{
    const long estimate = AddRow(0, 1, QStringLiteral("Stima"));
    COpenSaveArchivio::s_lCurrent() = 0;
    COpenSaveArchivio::s_nPresetType() = 255;
    COpenSaveArchivio chooser(COpenSaveArchivio::modeOpen, m_db);
    chooser.Init();
    EXPECT_FALSE(chooser.OnProperties());
    chooser.m_pList->findItems(QStringLiteral("Stima"), Qt::MatchExactly)
        .first()
        ->setSelected(true);
    OnModal<DArchiviPropertySheet>([](DArchiviPropertySheet* sheet) {
        sheet->m_pNote->m_pNote->setPlainText(QStringLiteral("Dal selettore"));
        sheet->accept();
    });
    EXPECT_TRUE(chooser.OnProperties());
    EXPECT_EQ(Value(QStringLiteral("Note"), estimate).toString(), QStringLiteral("Dal selettore"));
    EXPECT_EQ(chooser.m_pList->topLevelItem(0)->text(3), QStringLiteral("Dal selettore"));
}

ARCHIVI_BACKENDS(PropertiesTest);
