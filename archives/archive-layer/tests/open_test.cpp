#include "ArchiviTestFixture.h"

#include <archivi/DArchivi.h>
#include <archivi/DArchiviAperti.h>
#include <archivi/DArchiviOpen.h>

#include <kernix/DArchive.h>
#include <kernix/DResourceLanguage.h>
#include <kernix/DXMLValue.h>

#include <tabex/TabexAdmin.h>
#include <tabex/TabexConnectionString.h>

#include <quarvel_test/TestDatabase.h>

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QProcess>
#include <QSqlQuery>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

class OpenTest : public ArchiviBackendTest
{
protected:
    long NewEstimate(const QString& name = QStringLiteral("Stima"), long parent = 0)
    {
        return DArchiviCreateInWork(m_db, parent, 1, QString(), 1, name);
    }
};

TEST_P(OpenTest, AnArchiveIsCreatedOpenedRefusedASecondTimeAndClosedInOrder)
{
    const long id = NewEstimate();
    ASSERT_NE(id, 0);
    EXPECT_FALSE(DArchiviAperti::IsArchivioUseDatabase(m_db));
    TestControl().events.clear();

    std::unique_ptr<DArchivi> archive(DArchiviOpen(m_db, id, 0));
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->GetPath(), QStringLiteral("Stima.cmp"));
    EXPECT_EQ(archive->GetMainType(), 1);
    EXPECT_FALSE(archive->IsOpenAs());
    EXPECT_TRUE(DArchiviAperti::IsArchivioUseDatabase(m_db));
    EXPECT_EQ(DArchiviGetNoRif(*m_db, id, 255), archive.get());

    std::unique_ptr<DArchivi> second(DArchiviOpen(m_db, id, 0));
    EXPECT_FALSE(second);
    ASSERT_FALSE(m_messages->texts.isEmpty());
    EXPECT_EQ(m_messages->texts.last(), QStringLiteral("Archivio già aperto."));

    // As reference the archive opens beside the working one.
    std::unique_ptr<DArchivi> reference(DArchiviOpen(m_db, id, 1));
    ASSERT_TRUE(reference);
    reference.reset();

    archive->SetLastSection(7);
    TestControl().events.clear();
    archive->Close();
    EXPECT_EQ(TestControl().events,
        (QStringList {QStringLiteral("OnPreCloseArchive 1"), QStringLiteral("frames"),
            QStringLiteral("OnCloseArchive 1")}));
    EXPECT_FALSE(archive->IsOpen());
    EXPECT_EQ(DArchiviGetNoRif(*m_db, id, 255), nullptr);
    long lastView = 0;
    m_db->Lookup(lastView, QStringLiteral("LastView"), QStringLiteral("Archivi"),
        QStringLiteral("[Id]=?"), {qlonglong(id)});
    EXPECT_EQ(lastView, 7);
    EXPECT_EQ(Count(QStringLiteral("ArchiviAperti")), 0);

    // The same object opens again.
    ASSERT_TRUE(archive->Open(m_db, id, 0));
    EXPECT_EQ(archive->GetLastSection(), 7);
}

TEST_P(OpenTest, AModuleThatRefusesToOpenLeavesNothingOpen)
{
    const long id = NewEstimate();
    TestControl().refuseOpen = true;
    TestControl().events.clear();
    EXPECT_EQ(DArchiviOpen(m_db, id, 0), nullptr);
    EXPECT_EQ(TestControl().events.count(QStringLiteral("OnOpen 0")), 0);
    EXPECT_FALSE(DArchiviAperti::IsArchivioUseDatabase(m_db));
}

TEST_P(OpenTest, RowsOfOtherKindsOpenOnlyAsTheirOwnType)
{
    const long folder = AddRow(0, 250, QStringLiteral("Cartella"), false);
    const long job = AddRow(0, 250, QStringLiteral("Lavoro"), true);
    const long id = NewEstimate(QStringLiteral("Stima"), job);
    EXPECT_EQ(DArchiviGetLavoro(m_db, id), job);

    // A folder is not a job.
    EXPECT_EQ(DArchiviOpen(m_db, folder, 0), nullptr);
    EXPECT_EQ(m_messages->texts.value(0), QStringLiteral("Cartella.lvr\r\nNon è un lavoro."));
    std::unique_ptr<DArchivi> lavoro(DArchiviOpen(m_db, job, 0));
    EXPECT_TRUE(lavoro);

    // By path the type must match; by id a row opens "as" the object's type.
    std::unique_ptr<DArchivi> asPrice(DArchiviCreate::Find(0)->Create());
    EXPECT_FALSE(asPrice->Open(m_db, QStringLiteral("Lavoro\\Stima.cmp"), 1));
    EXPECT_FALSE(asPrice->OpenAs(1, m_db, id, 1));
    ASSERT_TRUE(asPrice->Open(m_db, id, 1));
    EXPECT_TRUE(asPrice->IsOpenAs());
    asPrice->SetLastSection(3);
    asPrice->Close();
    long lastView = -1;
    m_db->Lookup(lastView, QStringLiteral("LastView"), QStringLiteral("Archivi"),
        QStringLiteral("[Id]=?"), {qlonglong(id)});
    EXPECT_EQ(lastView, 0);
    std::unique_ptr<DArchivi> byPath(DArchiviOpen(m_db, QStringLiteral("lavoro\\STIMA.cmp"), 1));
    ASSERT_TRUE(byPath);
    EXPECT_EQ(byPath->GetId(), id);
}

TEST_P(OpenTest, SubArchivesShareTheRootAndCloseWithIt)
{
    const long id = NewEstimate();
    std::unique_ptr<DArchivi> root(DArchiviOpen(m_db, id, 0));
    ASSERT_TRUE(root);
    std::unique_ptr<DArchivi> child(DArchiviCreate::Find(0)->Create());
    ASSERT_TRUE(child->Open(root.get(), 0, nullptr));
    EXPECT_EQ(child->GetMainArchive(), root.get());
    EXPECT_EQ(root->CountChildArchive(), 1);
    EXPECT_EQ(root->GetArchive(0), child.get());
    EXPECT_EQ(child->GetComponents(), root->GetComponents());
    EXPECT_THROW(root->GetChildArchive(1), std::out_of_range);
    root->Close();
    EXPECT_FALSE(child->IsOpen());
    EXPECT_EQ(root->CountChildArchive(), 0);
    EXPECT_EQ(child->GetMainArchive(), nullptr);
}

TEST_P(OpenTest, TheArchiveDescribesItselfAndCarriesItsCatalogueData)
{
    const long id = NewEstimate();
    m_db->Execute(QStringLiteral("UPDATE [Archivi] SET [Id]=42 WHERE [Id]=?"), {qlonglong(id)});
    std::unique_ptr<DArchivi> archive(DArchiviOpen(m_db, 42, 0));
    ASSERT_TRUE(archive);
    archive->SetNota(QStringLiteral("nota"));
    DXMLDocumentPtr document;
    DXMLNodePtr node = DArchivi::XMLCreateArchive(document);
    archive->XMLSetArchiveValue(node);
    QString text;
    ASSERT_TRUE(DXMLGetValue(node, "IdArchivio", text));
    EXPECT_EQ(text, QStringLiteral("cmp42"));
    long read = 0;
    EXPECT_EQ(DArchivi::XMLGetArchiveID(node, read, 1), 1);
    EXPECT_EQ(read, 42);
    EXPECT_EQ(DArchivi::XMLGetArchiveID(node, read, 0), 0);
    EXPECT_EQ(DArchivi::XMLGetArchiveID(node, read, 250), 0);
    for (const auto& [text, accepted] :
        {std::pair {"CMP42", 1}, std::pair {"cmp42x", 0}, std::pair {"42", 0}}) {
        DXMLRemove(node, "IdArchivio");
        DXMLSetValue(node, "IdArchivio", QString::fromLatin1(text));
        EXPECT_EQ(DArchivi::XMLGetArchiveID(node, read, 1), accepted) << text;
    }
    QString name;
    ASSERT_TRUE(DArchivi::XMLGetArchiveName(node, name));
    EXPECT_EQ(name, QStringLiteral("Stima"));
    EXPECT_FALSE(DArchivi::XMLSelectArchive(document).IsEmpty());

    // The archive-data stream: version 102 written; 100 to 102 read.
    m_db->Execute(
        QStringLiteral("UPDATE [Archivi] SET [BancaDati]=?, [Modello]='Base' WHERE [Id]=42"),
        {true});
    archive->SetLastSection(9);
    QBuffer stored;
    stored.open(QIODevice::WriteOnly);
    {
        DArchive out(&stored, DArchive::store);
        archive->ExportArchiviData(out);
    }
    QByteArray expected;
    {
        QBuffer b(&expected);
        b.open(QIODevice::WriteOnly);
        DArchive out(&b, DArchive::store);
        out << quint32(102) << qint32(1) << qint32(9) << QStringLiteral("Base");
    }
    EXPECT_EQ(stored.data(), expected);

    const struct
    {
        quint32 version;
        qint32 section;
        bool model;
    } versions[] = {{100, 11, false}, {101, 12, true}, {102, 13, true}};
    for (const auto& v : versions) {
        QByteArray bytes;
        {
            QBuffer b(&bytes);
            b.open(QIODevice::WriteOnly);
            DArchive out(&b, DArchive::store);
            out << v.version << qint32(1);
            if (v.version < 102)
                out << qint32(-5);
            out << v.section;
            if (v.model)
                out << QStringLiteral("Modello%1").arg(v.version);
        }
        QBuffer b(&bytes);
        b.open(QIODevice::ReadOnly);
        DArchive in(&b, DArchive::load);
        m_db->Execute(QStringLiteral("UPDATE [Archivi] SET [Modello]='prima' WHERE [Id]=42"));
        archive->ImportArchiviData(in);
        EXPECT_TRUE(b.atEnd()) << v.version;
        EXPECT_EQ(archive->GetLastSection(), v.section) << v.version;
        QString model;
        m_db->Lookup(
            model, QStringLiteral("Modello"), QStringLiteral("Archivi"), QStringLiteral("[Id]=42"));
        EXPECT_EQ(
            model, v.model ? QStringLiteral("Modello%1").arg(v.version) : QStringLiteral("prima"));
    }
}

TEST_P(OpenTest, TheRecycleTablesOfTheArchiveArePurged)
{
    const long a = NewEstimate(QStringLiteral("A"));
    const long b = NewEstimate(QStringLiteral("B"));
    for (const long id : {a, a, b})
        m_db->Execute(
            QStringLiteral("INSERT INTO [ProvaDati] ([IdArchivio]) VALUES (?)"), {qlonglong(id)});
    std::unique_ptr<DArchivi> archive(DArchiviOpen(m_db, a, 1));
    ASSERT_TRUE(archive);
    archive->RecycledDelete();
    EXPECT_EQ(
        Count(QStringLiteral("ProvaDati"), QStringLiteral("[IdArchivio]=?"), {qlonglong(a)}), 0);
    EXPECT_EQ(
        Count(QStringLiteral("ProvaDati"), QStringLiteral("[IdArchivio]=?"), {qlonglong(b)}), 1);
}

TEST_P(OpenTest, OnTheServerASecondConnectionSeesWhoHasTheArchiveOpen)
{
    const long id = NewEstimate();
    if (!IsPostgres()) {
        // A single-user file keeps its open archives in the process only.
        std::unique_ptr<DArchivi> archive(DArchiviOpen(m_db, id, 0));
        ASSERT_TRUE(archive);
        EXPECT_EQ(Count(QStringLiteral("ArchiviAperti")), 0);
        return;
    }
    // The other user: a login of its own with access to the database.
    const QString login
        = QStringLiteral("archivi_altro_%1").arg(QCoreApplication::applicationPid());
    TabexUsers::AddUser(*m_db, TabexUsers::kindPassword, login, QStringLiteral("Segreta-1"));
    TabexUsers::AddDatabaseAccess(*m_db, login);
    TabexConnectionString other(m_db->GetName());
    other.SetUser(login);
    other.SetPassword(QStringLiteral("Segreta-1"));

    QProcess helper;
    helper.start(QStringLiteral(ARCHIVI_OPEN_HELPER),
        {other.GetText(), QString::number(id), QStringLiteral(ARCHIVI_TESTTYPE)});
    ASSERT_TRUE(helper.waitForStarted());
    ASSERT_TRUE(helper.waitForReadyRead(30000)) << helper.readAllStandardError().toStdString();
    EXPECT_EQ(helper.readAllStandardOutput().trimmed(), QByteArray("aperto"));
    EXPECT_EQ(DArchiviAperti::GetUsers(m_db, id), QStringList {login});

    // The warning lists who has the archive open; Annulla gives up, OK goes on.
    QStringList shown;
    const auto answer = [&shown](bool go) {
        QTimer::singleShot(0, [&shown, go] {
            auto* dialog = qobject_cast<DArchiviApertiDlg*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            for (int i = 0; i < dialog->m_pGrid->topLevelItemCount(); ++i)
                shown << dialog->m_pGrid->topLevelItem(i)->text(1);
            go ? dialog->accept() : dialog->reject();
        });
    };
    answer(false);
    EXPECT_EQ(DArchiviOpen(m_db, id, 0), nullptr);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(login));
    answer(true);
    std::unique_ptr<DArchivi> archive(DArchiviOpen(m_db, id, 0));
    EXPECT_TRUE(archive);
    archive.reset();

    helper.write("\n");
    helper.closeWriteChannel();
    EXPECT_TRUE(helper.waitForFinished(30000));
    EXPECT_EQ(helper.exitCode(), 0);
    EXPECT_EQ(Count(QStringLiteral("ArchiviAperti")), 0);
    TabexUsers::RemoveUser(*m_db, login);
}

ARCHIVI_BACKENDS(OpenTest);
