#include "TabexTestDatabase.h"

#include <tabex/TabexRecordset.h>

#include <kernix/DArchive.h>
#include <kernix/DRegistry.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The per-user store and a configuration file of the test's own.
class SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        DConfigRegistry::SetConfigFileName(m_dir.filePath(QStringLiteral("Quarvel.ini")));
        DRegistry().DeleteKey(QStringLiteral("Database"), QString());
        DRegistry().DeleteValue(QStringLiteral("Database"), QStringLiteral("Connection"));
        DRegistry().DeleteValue(QStringLiteral("Database"), QStringLiteral("Name"));
        DRegistry().DeleteValue(QStringLiteral("Database"), QStringLiteral("Ask"));
    }

    void Config(const char* entry, const QString& value)
    {
        DConfigRegistry().WriteProfileStringA(
            QStringLiteral("Database"), QString::fromUtf8(entry), value);
    }

    QTemporaryDir m_dir;
};

TEST_F(SettingsTest, StoredConnectionNeverHoldsAPassword)
{
    const QString server = QStringLiteral(
        "Provider=PostgreSQL;Data Source=srv;Initial Catalog=Lavori;User ID=anna;Password=segreta");
    for (const QString& text :
        {server, QStringLiteral("Provider=SQLite;Data Source=/a.qvl;Password=x")}) {
        TabexDatabase db;
        db.SetName(text);
        db.WriteRegistry();
        QByteArray raw;
        ASSERT_TRUE(DRegistry().GetProfileBinary(
            QStringLiteral("Database"), QStringLiteral("Connection"), raw));
        EXPECT_FALSE(raw.contains("segreta"));
        EXPECT_FALSE(raw.contains("Provider"));
        const QString unmasked = QString::fromUtf8(TabexConnectionString::Mask(raw));
        EXPECT_FALSE(unmasked.contains(QLatin1String("Password")));
        EXPECT_EQ(TabexConnectionString(unmasked), TabexConnectionString(text));
        TabexDatabase back;
        back.LoadRegistry();
        EXPECT_EQ(back.GetName(), unmasked);
        EXPECT_EQ(db.GetName(), text); // the open database keeps its own copy
    }
}

TEST_F(SettingsTest, OlderFileNameIsMigratedOnce)
{
    DRegistry().WriteProfileStringA(
        QStringLiteral("Database"), QStringLiteral("Name"), QStringLiteral("/dati/vecchio.mdb"));
    TabexDatabase db;
    db.LoadRegistry();
    EXPECT_EQ(db.GetName(), QStringLiteral("Provider=SQLite;Data Source=/dati/vecchio.mdb"));
    EXPECT_TRUE(DRegistry()
                    .GetProfileStringA(QStringLiteral("Database"), QStringLiteral("Name"))
                    .isEmpty());
    TabexDatabase again;
    again.LoadRegistry();
    EXPECT_EQ(again.GetName(), db.GetName());
}

TEST_F(SettingsTest, AdministratorSettingsForceTheServer)
{
    Config("SelJET", QStringLiteral("0"));
    Config("SelServer", QStringLiteral("0"));
    Config("Server", QStringLiteral("db.studio"));
    Config("SelProtect", QStringLiteral("0"));
    Config("Protect", QStringLiteral("0"));
    Config("SelDatabase", QStringLiteral("0"));
    Config("Connection", QStringLiteral("Cantieri"));
    TabexDatabase db;
    db.SetName(QStringLiteral("Provider=SQLite;Data Source=/a.qvl"));
    db.WriteRegistry();
    db.LoadRegistry();
    const TabexConnectionString cs(db.GetName());
    EXPECT_TRUE(cs.IsProviderSQLServer());
    EXPECT_EQ(cs.GetDataSource(), QStringLiteral("db.studio"));
    EXPECT_EQ(cs.GetInitialCatalog(), QStringLiteral("Cantieri"));
    EXPECT_TRUE(cs.IsIntegratedSecurity());
}

TEST_F(SettingsTest, AskAndTimeOut)
{
    EXPECT_EQ(TabexDatabase::IsAsk(), 1);
    TabexDatabase::SetAsk(0);
    EXPECT_EQ(TabexDatabase::IsAsk(), 0);
    TabexDatabase db;
    EXPECT_EQ(db.GetSQLServerTimeout(), 60);
    db.SetTimeOut(0, 1);
    EXPECT_EQ(
        DConfigRegistry().GetProfileIntA(QStringLiteral("Database"), QStringLiteral("Timeout"), 99),
        0u);
    TabexDatabase next;
    EXPECT_EQ(next.GetSQLServerTimeout(), 0);
}

TEST_F(SettingsTest, ArchiveFormOfADatabase)
{
    TabexDatabase db;
    db.SetName(QStringLiteral("Provider=PostgreSQL;Data Source=s;Initial Catalog=L;Password=p"));
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        DArchive ar(&buffer, DArchive::store);
        ar << db;
        ar.Flush();
    }
    EXPECT_TRUE(bytes.startsWith(QByteArray("\x03"
                                            "ADO",
        4)));
    EXPECT_FALSE(bytes.contains("Password"));
    TabexDatabase back;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        DArchive ar(&buffer, DArchive::load);
        ar >> back;
    }
    EXPECT_EQ(TabexConnectionString(back.GetName()), TabexConnectionString(db.GetName()));
    EXPECT_FALSE(back.IsOpen());
    QByteArray other("\x03"
                     "XYZ\x00",
        5);
    QBuffer buffer(&other);
    buffer.open(QIODevice::ReadOnly);
    DArchive ar(&buffer, DArchive::load);
    try {
        ar >> back;
        FAIL();
    } catch (const TabexException& e) {
        EXPECT_EQ(e.GetErrorMessage(), QStringLiteral("DATABASE - Database non supportato."));
    }
}

class StartTest : public TabexBackendTest
{
protected:
    void SetUp() override
    {
        TabexBackendTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        DConfigRegistry::SetConfigFileName(m_dir.filePath(QStringLiteral("Quarvel.ini")));
        m_db.Close();
        // The stored connection has no password: the server's own password
        // source gives it, as a user's password file would.
        if (IsPostgres())
            qputenv("PGPASSWORD", quarvel::test::postgresAddress().password.toUtf8());
    }
    void TearDown() override
    {
        qunsetenv("PGPASSWORD");
        TabexBackendTest::TearDown();
    }
};

TEST_P(StartTest, InitializeOpensTheStoredConnectionAndUninitializeReports)
{
    QFile old(TabexOpenReportPath());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("vecchio");
    old.close();
    TabexInitialize(nullptr);
    EXPECT_FALSE(QFile::exists(TabexOpenReportPath()));

    TabexDatabase stored;
    stored.SetName(m_strConnection);
    stored.WriteRegistry();
    TabexDatabase db;
    TabexInitialize(&db);
    ASSERT_TRUE(db.IsOpen());
    EXPECT_TRUE(TabexConnectionString(db.GetName()).GetPassword().isEmpty());

    static QList<unsigned> shown;
    shown.clear();
    TabexSetAskProcedure([](unsigned id, const QString&) {
        shown << id;
        return true;
    });
    {
        TabexRecordsetBase left(&db);
        left.Open(&db, QStringLiteral("SELECT 1"), 0);
        TabexUninitialize(&db);
        EXPECT_FALSE(db.IsOpen());
        QFile report(TabexOpenReportPath());
        ASSERT_TRUE(report.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(report.readAll());
        EXPECT_TRUE(text.startsWith(QStringLiteral("[ERROR]\nNOT CLOSED ")));
        EXPECT_TRUE(text.contains(QStringLiteral("=SELECT 1\n")));
        EXPECT_EQ(shown, QList<unsigned> {TabexString::NotClosedMessage});
    }
    shown.clear();
    QFile::remove(TabexOpenReportPath());
    TabexUninitialize(nullptr);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_FALSE(QFile::exists(TabexOpenReportPath()));
}

TABEX_BACKENDS(StartTest);

} // namespace
