#include "ArchiviTestFixture.h"

#include <archivi/DArchivi.h>
#include <archivi/DArchiviDatabase.h>
#include <archivi/DArchiviOpen.h>

#include <kernix/DRegistry.h>

#include <tabex/Tabex.h>
#include <tabex/TabexConnectionString.h>

#include <QFile>
#include <QFileInfo>

#include <memory>

TEST(CurrentDatabase, TheFirstStartMakesTheDefaultFileWithItsCatalogue)
{
    MessageWatcher messages;
    DArchiviDatabaseUninit();
    DArchiviDatabaseInit();
    TabexSetAskProcedure([](unsigned, const QString&) { return true; });
    const QString file = TabexConnectionString(DArchiviDefaultConnection()).GetDataSource();
    ASSERT_TRUE(file.endsWith(QStringLiteral("/Quarvel.qvl")));
    // The tests' data folder outlives a run.
    QFile::remove(file);
    ASSERT_FALSE(QFileInfo::exists(file));
    ASSERT_EQ(DArchiviGetCurDatabase(0), nullptr);

    TabexDatabase* current = DArchiviGetCurDatabase(1);
    ASSERT_TRUE(current);
    EXPECT_TRUE(current->IsOpen());
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(current->GetArchiveVersion(QStringLiteral("Archivi")), 38);
    EXPECT_EQ(DArchiviGetCurDatabase(1), current);
    EXPECT_EQ(DArchiviGetCurDatabase(0), current);
    EXPECT_TRUE(messages.texts.isEmpty());
    // The next start finds it in the settings.
    TabexDatabase stored;
    stored.LoadRegistry();
    EXPECT_TRUE(stored.IsSame(*current));
    // The current database is never released by an archive's close.
    DArchiviRemoveDatabase(current);
    EXPECT_EQ(DArchiviGetCurDatabase(0), current);
    EXPECT_EQ(DArchiviGetDatabaseAsRootPath(current), file.left(file.size() - 4));
    DArchiviDatabaseUninit();
    EXPECT_EQ(DArchiviGetCurDatabase(0), nullptr);
    DArchiviDatabaseInit();
    TabexSetAskProcedure(nullptr);
}

class DatabaseTest : public ArchiviBackendTest
{
};

TEST_P(DatabaseTest, CreatingADatabaseNeverOverwritesAnExistingOne)
{
    const QString connection = m_created.first();
    EXPECT_EQ(DArchiviCreateDatabase(connection), nullptr);
    ASSERT_FALSE(m_messages->texts.isEmpty());
    EXPECT_TRUE(m_db->IsOpen());
    AddRow(0, 1, QStringLiteral("Stima"));
    EXPECT_EQ(Count(QStringLiteral("Archivi")), 1);
    if (!IsPostgres()) {
        const QString file = TabexConnectionString(connection).GetDataSource();
        EXPECT_TRUE(QFileInfo(file).size() > 0);
    }
}

TEST_P(DatabaseTest, DatabasesAreSharedByConnectionAndKeptWhileAnArchiveUsesThem)
{
    EXPECT_EQ(DArchiviGetDatabase(m_db->GetName(), 0), m_db);
    const QString connection = NewConnection();
    ASSERT_TRUE(DArchiviCreateDatabase(connection));
    TabexDatabase* other = DArchiviGetDatabase(connection, 0);
    ASSERT_TRUE(other);
    EXPECT_EQ(DArchiviGetDatabase(connection, 0), other);
    const long id = DArchiviCreateInWork(other, 0, 1, QString(), 1, QStringLiteral("Stima"));
    // Closing the archive it was made with released the database.
    EXPECT_FALSE(DArchiviGetDatabaseList().contains(other));
    other = DArchiviGetDatabase(connection, 0);
    std::unique_ptr<DArchivi> archive(DArchiviOpen(other, id, 0));
    ASSERT_TRUE(archive);
    DArchiviRemoveDatabase(other);
    EXPECT_TRUE(DArchiviGetDatabaseList().contains(other));
    archive.reset(); // its close releases the database
    EXPECT_FALSE(DArchiviGetDatabaseList().contains(other));
    // The current database stays.
    std::unique_ptr<DArchivi>(
        DArchiviOpen(m_db, DArchiviCreateInWork(m_db, 0, 1, QString(), 1, QStringLiteral("S")), 0))
        .reset();
    EXPECT_EQ(DArchiviGetCurDatabase(0), m_db);
}

ARCHIVI_BACKENDS(DatabaseTest);
