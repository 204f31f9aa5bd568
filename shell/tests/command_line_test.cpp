// A database file named on the command line: it opens as the current
// database, unless the settings forbid opening database files; a file that
// cannot be opened ends the program.

#include "ShellTestFixture.h"

#include <app/CSuiteApp.h>

#include <archivi/DArchiviDatabase.h>

#include <kernix/DRegistry.h>

#include <tabex/TabexConnectionString.h>
#include <tabex/TabexDatabase.h>

#include <QDir>
#include <QFileInfo>

namespace {

class CommandLineTest : public ShellTest
{
protected:
    QString NewFile(const QString& name)
    {
        const QString path = m_dir.filePath(name);
        TabexConnectionString connection;
        connection.SetProviderMSJet();
        connection.SetDataSource(path);
        return DArchiviCreateDatabase(connection.GetText()) ? path : QString();
    }
    void TearDown() override
    {
        DConfigRegistry config;
        config.WriteProfileInt(QStringLiteral("Database"), QStringLiteral("CreateJET"), 1);
        config.WriteProfileInt(QStringLiteral("Database"), QStringLiteral("SelJET"), 1);
        ShellTest::TearDown();
    }
};

} // namespace

TEST_P(CommandLineTest, ADatabaseFileOpensAsTheCurrentDatabase)
{
    bool opened = true;
    EXPECT_TRUE(App()->ProcessShellCommand({}, &opened));
    EXPECT_FALSE(opened);

    const QString path = NewFile(QStringLiteral("Cantiere.qvl"));
    ASSERT_FALSE(path.isEmpty());
    // Named as the desktop names it, relative to the working folder.
    const QString relative = QDir::current().relativeFilePath(path);
    ASSERT_TRUE(App()->ProcessShellCommand({relative}, &opened));
    EXPECT_TRUE(opened);
    TabexDatabase* current = DArchiviGetCurDatabase(0);
    ASSERT_TRUE(current && current->IsOpen());
    EXPECT_EQ(
        QFileInfo(TabexConnectionString(current->GetName()).GetDataSource()).canonicalFilePath(),
        QFileInfo(path).canonicalFilePath());
    EXPECT_TRUE(m_messages->texts.isEmpty());
}

TEST_P(CommandLineTest, AFileThatCannotBeOpenedOrMayNotBeEndsTheProgram)
{
    const QString path = NewFile(QStringLiteral("Cantiere.qvl"));
    ASSERT_FALSE(path.isEmpty());
    bool opened = true;
    DConfigRegistry config;
    for (const char* entry : {"CreateJET", "SelJET"}) {
        config.WriteProfileInt(QStringLiteral("Database"), QString::fromLatin1(entry), 0);
        m_messages->texts.clear();
        EXPECT_FALSE(App()->ProcessShellCommand({path}, &opened)) << entry;
        EXPECT_FALSE(opened);
        EXPECT_EQ(m_messages->texts,
            QStringList {
                QStringLiteral("Non si hanno sufficienti permessi ad aprire il database!")})
            << entry;
        config.WriteProfileInt(QStringLiteral("Database"), QString::fromLatin1(entry), 1);
    }
    EXPECT_EQ(DArchiviGetCurDatabase(0), m_db);

    // Not a database: the program ends, the current database stays.
    const QString text = m_dir.filePath(QStringLiteral("nota.qvl"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("non è un database");
    file.close();
    EXPECT_FALSE(App()->ProcessShellCommand({text}, &opened));
    EXPECT_FALSE(opened);
    EXPECT_EQ(DArchiviGetCurDatabase(0), m_db);
}

INSTANTIATE_TEST_SUITE_P(SQLite, CommandLineTest, ::testing::Values(Backend::SQLite), BackendName);
