// The new-archive wizard on the offscreen platform: the model page over a models
// folder, the destination page, the archive made from the model, a replaced
// archive that goes only once its successor is complete, the model notes and
// the modeless message.

#include "ArchiviTestFixture.h"
#include "DialogTestSupport.h"

#include <archivi/CArchivioNew.h>
#include <archivi/COpenSaveArchivio.h>
#include <archivi/DArchivi.h>
#include <archivi/DArchiviOpen.h>

#include <kernix/DRegistry.h>
#include <kernix/DResourceLanguage.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolBox>

#include <memory>

namespace {

void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QTreeWidgetItem* named(QTreeWidget* list, const QString& name)
{
    const auto found = list->findItems(name, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace

class NewArchiveTest : public ArchiviBackendTest
{
protected:
    void SetUp() override
    {
        ArchiviBackendTest::SetUp();
        COpenSaveArchivio::s_lCurrent() = 0;
        COpenSaveArchivio::s_nPresetType() = 255;
        m_models = m_dir.filePath(QStringLiteral("Modelli"));
        write(m_models + QStringLiteral("/Base.cmp"), "base");
        write(m_models + QStringLiteral("/Scuole/Scuola media.cmp"), "scuola");
        write(m_models + QStringLiteral("/Scuole/Rotto.cmp"), "ERRORE");
        write(m_models + QStringLiteral("/Prezzi/Regionale.eln"), "prezzi");
        DRegistry().WriteProfileStringA(
            QStringLiteral("Program"), QStringLiteral("Models"), m_models);
    }
    void TearDown() override
    {
        DRegistry().WriteProfileStringA(
            QStringLiteral("Program"), QStringLiteral("Models"), QString());
        ArchiviBackendTest::TearDown();
    }
    // Picks the bar's item of the type, as a click does.
    static void ClickType(CNew* page, int type)
    {
        for (int g = 0; g < page->m_pBar->count(); ++g) {
            auto* list = static_cast<QListWidget*>(page->m_pBar->widget(g));
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->data(Qt::UserRole).toInt() == type) {
                    page->m_pBar->setCurrentIndex(g);
                    list->setCurrentRow(i);
                    return;
                }
        }
        FAIL() << "no item of type " << type;
    }
    static QStringList Texts(QTreeWidget* list)
    {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts << list->topLevelItem(i)->text(0);
        return texts;
    }
    QString m_models;
};

TEST_P(NewArchiveTest, TheWizardMakesTheArchiveFromTheChosenModelInTheChosenFolder)
{
    const long job = AddRow(0, 250, QStringLiteral("Scuola"), true);
    OnModal<CArchivioNewSheet>([job](CArchivioNewSheet* sheet) {
        CNew* page = sheet->m_pNew;
        // The first offered type starts; folders show only with models of the type.
        EXPECT_EQ(page->m_nType, 0);
        EXPECT_EQ(Texts(page->m_pList), QStringList {QStringLiteral("Prezzi")});
        ClickType(page, 1);
        EXPECT_EQ(page->m_nType, 1);
        EXPECT_EQ(
            Texts(page->m_pList), (QStringList {QStringLiteral("Scuole"), QStringLiteral("Base")}));
        EXPECT_EQ(named(page->m_pList, QStringLiteral("Base"))->text(2),
            QStringLiteral("Modello Computo di prova"));
        page->OnActivated(0);
        EXPECT_EQ(Texts(page->m_pList),
            (QStringList {QStringLiteral("Scuola media"), QStringLiteral("Rotto")}));
        EXPECT_TRUE(page->m_pUp->isEnabled());
        named(page->m_pList, QStringLiteral("Scuola media"))->setSelected(true);
        // A double click on a model moves on to the destination page.
        page->OnActivated(page->m_nSelected);
        ASSERT_EQ(sheet->GetActivePage(), 1);
        EXPECT_EQ(COpenSaveArchivio::s_nPresetType(), 1);
        sheet->m_pDest->EnterFolder(job);
        sheet->m_pDest->m_pName->setText(QStringLiteral("Media"));
        EXPECT_TRUE(sheet->OnFinish());
    });
    std::unique_ptr<DArchivi> archive(DArchiviNew(m_db, 0, 0));
    ASSERT_TRUE(archive);
    EXPECT_EQ(DArchiviPathName(m_db, archive->GetId(), 1), QStringLiteral("Scuola\\Media.cmp"));
    EXPECT_EQ(Count(QStringLiteral("ProvaDati"), QStringLiteral("[IdArchivio]=? AND [Testo]=?"),
                  {qlonglong(archive->GetId()), QStringLiteral("scuola")}),
        1);
    QString model;
    m_db->Lookup(model, QStringLiteral("Modello"), QStringLiteral("Archivi"),
        QStringLiteral("[Id]=?"), {qlonglong(archive->GetId())});
    EXPECT_TRUE(model.endsWith(QStringLiteral("Scuola media"))) << model.toStdString();
    EXPECT_TRUE(TestControl().events.contains(QStringLiteral("OnNew")));
}

TEST_P(NewArchiveTest, AReplacedArchiveGoesOnlyWhenTheNewOneIsComplete)
{
    const long old = AddRow(0, 1, QStringLiteral("Stima"));
    CArchivioNewSheet sheet(m_db);
    sheet.m_pNew->Init();
    ClickType(sheet.m_pNew, 1);
    FSFolderInfo_t* scuole = nullptr;
    ASSERT_TRUE(sheet.m_pNew->m_tree.SearchFolder({QStringLiteral("Scuole")}, scuole));
    sheet.m_pNew->EnterFolder(scuole);
    ASSERT_TRUE(named(sheet.m_pNew->m_pList, QStringLiteral("Rotto")));
    named(sheet.m_pNew->m_pList, QStringLiteral("Rotto"))->setSelected(true);
    ASSERT_TRUE(sheet.OnNext());
    sheet.m_pDest->m_pName->setText(QStringLiteral("Stima"));
    m_messages->answers << DID::YES;
    // The model fails: the old archive stays, nothing new is left.
    EXPECT_FALSE(sheet.OnFinish());
    EXPECT_EQ(DArchiviName(m_db, old, 1), QStringLiteral("Stima.cmp"));
    EXPECT_EQ(Count(QStringLiteral("Archivi")), 1);
    // Back to the model page, a good model: the new archive replaces the old.
    sheet.OnBack();
    EXPECT_EQ(sheet.m_pNew->m_nType, 1);
    ClickType(sheet.m_pNew, 1);
    ASSERT_TRUE(named(sheet.m_pNew->m_pList, QStringLiteral("Base")));
    named(sheet.m_pNew->m_pList, QStringLiteral("Base"))->setSelected(true);
    ASSERT_TRUE(sheet.OnNext());
    m_messages->answers << DID::YES;
    EXPECT_TRUE(sheet.OnFinish());
    EXPECT_NE(sheet.m_lId, old);
    EXPECT_EQ(DArchiviPathName(m_db, old, 1), QStringLiteral("<Cancellato>"));
    EXPECT_EQ(DArchiviName(m_db, sheet.m_lId, 1), QStringLiteral("Stima.cmp"));
}

TEST_P(NewArchiveTest, WithoutAModelTheUserIsAskedAndNoKeepsThePage)
{
    CArchivioNewSheet sheet(m_db);
    sheet.m_pNew->Init();
    m_messages->answers << DID::NO;
    EXPECT_FALSE(sheet.OnNext());
    EXPECT_EQ(sheet.GetActivePage(), 0);
    EXPECT_TRUE(m_messages->texts.last().contains(QStringLiteral("senza l'uso del modello")));
    m_messages->answers << DID::YES;
    EXPECT_TRUE(sheet.OnNext());
    EXPECT_TRUE(sheet.m_pDest->m_strModel.isEmpty());
}

TEST_P(NewArchiveTest, TheModelOnlyFormAnswersTypeAndModelAndNamesStayInTheModelsFolder)
{
    OnModal<CNew>([](CNew* page) {
        // Only the asked type is offered.
        EXPECT_EQ(page->m_pBar->count(), 1);
        EXPECT_EQ(Texts(page->m_pList), QStringList {QStringLiteral("Prezzi")});
        page->OnActivated(0);
        page->OnActivated(0);
    });
    QString model;
    ASSERT_EQ(DArchiviSelectModels(0, model), 1);
    EXPECT_EQ(QDir::cleanPath(model), m_models + QStringLiteral("/Prezzi/Regionale.eln"));

    // A rename to a name that is no plain entry is refused.
    CNew page;
    page.m_aTypesA = {1};
    page.Init();
    ASSERT_EQ(page.m_nType, 1);
    const int base = page.m_pList->indexOfTopLevelItem(named(page.m_pList, QStringLiteral("Base")));
    for (const QString& bad : {QStringLiteral("../fuori"), QStringLiteral(".."), QString()})
        EXPECT_FALSE(page.RenameItem(base, bad)) << bad.toStdString();
    EXPECT_TRUE(QFile::exists(m_models + QStringLiteral("/Base.cmp")));
    if (DConfigRegistry::CanModify()) {
        EXPECT_TRUE(page.RenameItem(base, QStringLiteral(" Nuova base ")));
        EXPECT_TRUE(QFile::exists(m_models + QStringLiteral("/Nuova base.cmp")));
    }
}

ARCHIVI_BACKENDS(NewArchiveTest);

TEST(ModelNotes, TheNoteOfAModelFileIsItsTooltip)
{
    QTemporaryDir dir;
    const QString models = dir.filePath(QStringLiteral("M"));
    const auto file = [](QByteArray version, QByteArray note, qint32 length) -> QByteArray {
        QByteArray bytes("~D~C~C~F", 8);
        bytes += '\0';
        bytes += version;
        bytes += QByteArray(6, '\0');
        for (int k = 0; k < 4; ++k)
            bytes += char((length >> (8 * k)) & 0xff);
        return bytes + note;
    };
    const struct
    {
        const char* name;
        QByteArray bytes;
        QString tip;
    } cases[] = {
        {"a", file("\x02", "riga\r\n\tuno", 10), QStringLiteral("riga\n   uno")},
        {"b", file("\x01", "vecchio", 7), QString()},
        {"c", file("\x02", "corto", 50), QString()},
        {"d", file("\x02", "", 1 << 30), QString()},
        {"e", QByteArray("testo semplice"), QString()},
    };
    for (const auto& c : cases)
        write(models + u'/' + QString::fromLatin1(c.name) + QStringLiteral(".cmp"), c.bytes);
    DRegistry().WriteProfileStringA(QStringLiteral("Program"), QStringLiteral("Models"), models);
    CNew page;
    page.m_aTypesA = {1};
    page.Init();
    for (const auto& c : cases) {
        QTreeWidgetItem* item = named(page.m_pList, QString::fromLatin1(c.name));
        ASSERT_TRUE(item) << c.name;
        EXPECT_EQ(page.m_pList->GetItemTip(page.m_pList->indexOfTopLevelItem(item)), c.tip)
            << c.name;
    }
    DRegistry().WriteProfileStringA(QStringLiteral("Program"), QStringLiteral("Models"), QString());
}

TEST(ModelessMessage, ASecondMessageKeepsTheFirstText)
{
    ShowModelessMessage(QStringLiteral("Elaborazione in corso..."));
    ShowModelessMessage(QStringLiteral("Altro"));
    ASSERT_TRUE(GetModelessMessage());
    EXPECT_EQ(GetModelessMessage()->GetText(), QStringLiteral("Elaborazione in corso..."));
    HideModelessMessage();
    EXPECT_FALSE(GetModelessMessage());
    ShowModelessMessage(QStringLiteral("Altro"));
    EXPECT_EQ(GetModelessMessage()->GetText(), QStringLiteral("Altro"));
    HideModelessMessage();
}
