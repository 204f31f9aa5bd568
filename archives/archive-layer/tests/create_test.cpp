#include "ArchiviTestFixture.h"
#include "DialogTestSupport.h"

#include <archivi/DArchivi.h>
#include <archivi/DArchiviAperti.h>
#include <archivi/DArchiviDialogs.h>
#include <archivi/DArchiviOpen.h>
#include <archivi/DArchiviTable.h>

#include <kernix/DResourceLanguage.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

class CreateTest : public ArchiviBackendTest
{
protected:
    // Fills the new-archive sheet when it shows and finishes it: the type and a
    // model file (as the browse button gives it), then the name.
    void AnswerNewSheet(int type, const QString& name, const QString& model)
    {
        OnModal<CArchivioNewSheet>([=](CArchivioNewSheet* sheet) {
            sheet->m_pNew->SelectType(type);
            sheet->m_pNew->m_strModelPath = model;
            ASSERT_TRUE(sheet->OnNext());
            sheet->m_pDest->m_pName->setText(name);
            if (!sheet->OnFinish())
                sheet->reject();
        });
    }
    QString Model(const QString& text)
    {
        const QString path = m_dir.filePath(QStringLiteral("modello.cmp"));
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(text.toUtf8());
        return path;
    }
};

TEST_P(CreateTest, FoldersAreNamedNuovoLavoroWithTheFirstFreeNumber)
{
    const long parent = AddRow(0, 250, QStringLiteral("Scuola"), true);
    AddRow(parent, 0, QStringLiteral("Nuovo Lavoro"));
    DArchiviTable table(m_db);
    table.Open(DArchiviTable::openLive, DArchiviTable::unicoNo);
    const long first = DArchiviCreateFolder(&table, parent, QString());
    EXPECT_EQ(DArchiviName(m_db, first, 0), QStringLiteral("Nuovo Lavoro"));
    AddRow(parent, 1, QStringLiteral("Nuovo Lavoro (1)"));
    table.Open(DArchiviTable::openLive, DArchiviTable::unicoNo);
    const long third = DArchiviCreateFolder(&table, parent, QString());
    EXPECT_EQ(DArchiviName(m_db, third, 0), QStringLiteral("Nuovo Lavoro (2)"));
    long lavoro = 1;
    m_db->Lookup(lavoro, QStringLiteral("Lavoro"), QStringLiteral("Archivi"),
        QStringLiteral("[Id]=?"), {qlonglong(third)});
    EXPECT_EQ(lavoro, 0);
    EXPECT_EQ(DArchiviCreateFolder(&table, parent, QStringLiteral("a/b")), 0);
}

TEST_P(CreateTest, ArchivesMadeInAJobGetAFreeNameWithoutApostrophes)
{
    const long job = AddRow(0, 250, QStringLiteral("Scuola"), true);
    AddRow(job, 1, QStringLiteral("Lasilo"));
    AddRow(job, 1, QStringLiteral("Lasilo(1)"));
    TestControl().events.clear();
    const long id = DArchiviCreateInWork(m_db, job, 1, QString(), 0, QStringLiteral("L'asilo"));
    ASSERT_NE(id, 0);
    EXPECT_EQ(DArchiviName(m_db, id, 0), QStringLiteral("Lasilo(2)"));
    EXPECT_TRUE(TestControl().events.contains(QStringLiteral("OnNew")));
    EXPECT_EQ(DArchiviGetNoRif(*m_db, id, 255), nullptr); // closed again

    const long withModel = DArchiviCreateInWork(
        m_db, job, 1, Model(QStringLiteral("dati")), 1, QStringLiteral("Da modello"));
    ASSERT_NE(withModel, 0);
    EXPECT_EQ(Count(QStringLiteral("ProvaDati"), QStringLiteral("[IdArchivio]=?"),
                  {qlonglong(withModel)}),
        1);
    QString model;
    m_db->Lookup(model, QStringLiteral("Modello"), QStringLiteral("Archivi"),
        QStringLiteral("[Id]=?"), {qlonglong(withModel)});
    EXPECT_TRUE(model.endsWith(QStringLiteral("modello")));

    const long before = Count(QStringLiteral("Archivi"));
    EXPECT_EQ(DArchiviCreateInWork(
                  m_db, job, 1, Model(QStringLiteral("ERRORE")), 1, QStringLiteral("Rotto")),
        0);
    EXPECT_EQ(Count(QStringLiteral("Archivi")), before);
    EXPECT_EQ(Count(QStringLiteral("ProvaDati"), QStringLiteral("[Testo]='ERRORE'")), 0);
}

TEST_P(CreateTest, ANewArchiveWhoseModelFailsLeavesNoCatalogueRow)
{
    const long before = Count(QStringLiteral("Archivi"));
    AnswerNewSheet(1, QStringLiteral("Nuova stima"), Model(QStringLiteral("ERRORE")));
    EXPECT_EQ(DArchiviNew(m_db, 0, 0), nullptr);
    EXPECT_EQ(Count(QStringLiteral("Archivi")), before);
    EXPECT_EQ(Count(QStringLiteral("ProvaDati")), 0);

    AnswerNewSheet(1, QStringLiteral("Nuova stima"), Model(QStringLiteral("buono")));
    std::unique_ptr<DArchivi> archive(DArchiviNew(m_db, 0, 0));
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->GetPath(), QStringLiteral("Nuova stima.cmp"));
    EXPECT_EQ(Count(QStringLiteral("Archivi")), before + 1);
}

TEST_P(CreateTest, TheNewArchiveSheetRefusesNamesThatAreNoPathPart)
{
    CArchivioNewSheet sheet(m_db);
    sheet.m_pNew->Init();
    sheet.m_pNew->SelectType(1);
    sheet.m_pNew->m_strModelPath = Model(QStringLiteral("dati"));
    ASSERT_TRUE(sheet.OnNext());
    const qsizetype before = m_messages->texts.size();
    for (const QString& bad :
        {QStringLiteral(".."), QStringLiteral("a\\b"), QStringLiteral("Stima. ")}) {
        sheet.m_pDest->m_pName->setText(bad);
        EXPECT_FALSE(sheet.OnFinish());
        EXPECT_EQ(sheet.m_lId, 0) << bad.toStdString();
    }
    EXPECT_EQ(m_messages->texts.size() - before, 3);
    EXPECT_EQ(Count(QStringLiteral("Archivi")), 0);
}

TEST_P(CreateTest, UniqueArchivesAreMadeOnceAndImportTheirFileOnce)
{
    const QString file = Model(QStringLiteral("iniziale"));
    std::unique_ptr<DArchivi> first(DArchiviOpenUnique(m_db, QStringLiteral("~Base.cmp"), 1, file));
    ASSERT_TRUE(first);
    const long id = first->GetId();
    first.reset();
    std::unique_ptr<DArchivi> second(
        DArchiviOpenUnique(m_db, QStringLiteral("~Base.cmp"), 1, file));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->GetId(), id);
    EXPECT_EQ(
        Count(QStringLiteral("ProvaDati"), QStringLiteral("[IdArchivio]=?"), {qlonglong(id)}), 1);
    long unico = 0;
    m_db->Lookup(unico, QStringLiteral("IsUnico"), QStringLiteral("Archivi"),
        QStringLiteral("[Id]=?"), {qlonglong(id)});
    EXPECT_EQ(unico, 1);
    AddRow(0, 1, QStringLiteral("~Altro"));
    EXPECT_EQ(DArchiviOpenUnique(m_db, QStringLiteral("~Altro.cmp"), 1, QString()), nullptr);
    std::unique_ptr<DArchivi> working(DArchiviOpen(m_db, id, 0));
    EXPECT_TRUE(working);
}

ARCHIVI_BACKENDS(CreateTest);

class ChooserTest : public ArchiviBackendTest
{
};

TEST_P(ChooserTest, TheChooserCreatesAnArchiveOfTheOneTypeWithTheGivenName)
{
    const long job = AddRow(0, 250, QStringLiteral("Scuola"), true);
    AddRow(job, 1, QStringLiteral("Esistente"));
    QTimer::singleShot(0, [] {
        auto* chooser = qobject_cast<COpenSaveArchivio*>(QApplication::activeModalWidget());
        ASSERT_TRUE(chooser);
        // Only the job's content shows; nothing chosen asks for a new archive.
        EXPECT_EQ(chooser->m_pList->topLevelItemCount(), 1);
        chooser->m_pList->clearSelection();
        QMetaObject::invokeMethod(chooser, "accept");
    });
    const long id = DArchiviSelectCreateInWork(m_db, job, 1, QStringLiteral("Nuova"));
    ASSERT_NE(id, 0);
    EXPECT_EQ(DArchiviPathName(m_db, id, 1), QStringLiteral("Scuola\\Nuova.cmp"));

    QTimer::singleShot(0, [] {
        auto* chooser = qobject_cast<COpenSaveArchivio*>(QApplication::activeModalWidget());
        ASSERT_TRUE(chooser);
        // From the root: into the job, then its archive.
        chooser->EnterFolder(0);
        const auto named = [chooser](const QString& name) {
            const auto found = chooser->m_pList->findItems(name, Qt::MatchExactly);
            return found.isEmpty() ? nullptr : found.first();
        };
        ASSERT_TRUE(named(QStringLiteral("Scuola")));
        chooser->OnItemActivated(named(QStringLiteral("Scuola")));
        ASSERT_TRUE(named(QStringLiteral("Esistente")));
        chooser->m_pList->setCurrentItem(named(QStringLiteral("Esistente")));
        QMetaObject::invokeMethod(chooser, "accept");
    });
    const long chosen = DArchiviSelect(m_db, 0, {1});
    EXPECT_EQ(DArchiviName(m_db, chosen, 0), QStringLiteral("Esistente"));
}

ARCHIVI_BACKENDS(ChooserTest);
