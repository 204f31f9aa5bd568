// The open-archive registry: the records of a shared database, their cleaning,
// the warning and its button that clears the stale rows.

#include "ArchiviTestFixture.h"

#include <archivi/DArchivi.h>
#include <archivi/DArchiviAperti.h>
#include <archivi/DArchiviOpen.h>

#include <kernix/DRegistry.h>

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

class ApertiTest : public ArchiviBackendTest
{
protected:
    void SetUp() override
    {
        ArchiviBackendTest::SetUp();
        m_config = DConfigRegistry::GetConfigFileName();
        DConfigRegistry::SetConfigFileName(m_dir.filePath(QStringLiteral("Quarvel.ini")));
    }
    void TearDown() override
    {
        DConfigRegistry::SetConfigFileName(m_config);
        ArchiviBackendTest::TearDown();
    }
    void SetActive(int on)
    {
        QFile file(m_dir.filePath(QStringLiteral("Quarvel.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QStringLiteral("[Database]\nGestisciArchiviAperti=%1\n").arg(on).toUtf8());
    }
    void AddRecord(long id, const QString& user)
    {
        m_db->Execute(
            QStringLiteral(
                "INSERT INTO [ArchiviAperti] ([IdArchivio], [Data], [Nome]) VALUES (?, ?, ?)"),
            {qlonglong(id), QDateTime::currentDateTime(), user});
    }
    long Records(long id)
    {
        return Count(
            QStringLiteral("ArchiviAperti"), QStringLiteral("[IdArchivio]=?"), {qlonglong(id)});
    }
    QString m_config;
};

TEST_P(ApertiTest, OpeningsAreRecordedOnlyOnTheServerAndOnlyWhileActive)
{
    const long id = DArchiviCreateInWork(m_db, 0, 1, QString(), 1, QStringLiteral("Stima"));
    ASSERT_NE(id, 0);
    for (int active : {1, 0}) {
        SetActive(active);
        EXPECT_EQ(DArchiviAperti::IsActivated(), active);
        std::unique_ptr<DArchivi> archive(DArchiviOpen(m_db, id, 0));
        ASSERT_TRUE(archive);
        EXPECT_EQ(Records(id), IsPostgres() && active ? 1 : 0) << active;
        // Opened first as reference and then by the user, the archive is listed
        // twice; the reference never blocks the user.
        std::unique_ptr<DArchivi> reference(DArchiviOpen(m_db, id, 1));
        ASSERT_TRUE(reference);
        EXPECT_EQ(DArchiviAperti::GetArchivio(*m_db, id, 255), archive.get());
        EXPECT_EQ(DArchiviAperti::GetArchivio(*m_db, id, 0), nullptr);
        reference.reset();
        archive.reset();
        EXPECT_EQ(Records(id), 0);
    }
}

TEST_P(ApertiTest, ARecordIsRemovedEvenWhenTheSettingChangedMeanwhile)
{
    const long id = DArchiviCreateInWork(m_db, 0, 1, QString(), 1, QStringLiteral("Stima"));
    SetActive(1);
    std::unique_ptr<DArchivi> archive(DArchiviOpen(m_db, id, 0));
    ASSERT_TRUE(archive);
    SetActive(0);
    archive.reset();
    EXPECT_EQ(Records(id), 0);
    // An archive that is not listed: nothing happens.
    DArchiviAperti::RemoveArchivio(nullptr);
}

TEST_P(ApertiTest, StaleRecordsWarnAndTheButtonClearsThemForEveryUser)
{
    if (!IsPostgres())
        GTEST_SKIP() << "the records are kept on the shared database only";
    SetActive(1);
    const long id = DArchiviCreateInWork(m_db, 0, 1, QString(), 1, QStringLiteral("Stima"));
    AddRecord(id, m_db->GetUser());
    AddRecord(id, QStringLiteral("altro"));
    QStringList shown;
    QTimer::singleShot(0, [&shown] {
        auto* dialog = qobject_cast<DArchiviApertiDlg*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        for (int i = 0; i < dialog->m_pGrid->topLevelItemCount(); ++i)
            shown << dialog->m_pGrid->topLevelItem(i)->text(1);
        EXPECT_TRUE(dialog->OnEliminaLog());
    });
    std::unique_ptr<DArchivi> archive(DArchiviOpen(m_db, id, 0));
    ASSERT_TRUE(archive);
    EXPECT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown.contains(QStringLiteral("altro")));
    EXPECT_EQ(Records(id), 1); // the opening itself
}

TEST_P(ApertiTest, RemoveUserBindsTheNameAndRemoveDatabaseClearsAll)
{
    SetActive(1);
    const long id = DArchiviCreateInWork(m_db, 0, 1, QString(), 1, QStringLiteral("Stima"));
    AddRecord(id, QStringLiteral("d'angelo"));
    AddRecord(id, QStringLiteral("d' OR 1=1 --"));
    AddRecord(id, QStringLiteral("altro"));
    DArchiviAperti::RemoveUser(m_db, QStringLiteral("d'angelo"));
    // On a file the table is never touched.
    EXPECT_EQ(Records(id), IsPostgres() ? 2 : 3);
    DArchiviAperti::RemoveDatabase(m_db);
    EXPECT_EQ(Records(id), IsPostgres() ? 0 : 3);
}

ARCHIVI_BACKENDS(ApertiTest);
