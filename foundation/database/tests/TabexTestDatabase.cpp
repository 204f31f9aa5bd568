#include "TabexTestDatabase.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlQuery>

QList<unsigned> TabexBackendTest::asked;
bool TabexBackendTest::answer = true;

std::string BackendName(const ::testing::TestParamInfo<Backend>& info)
{
    return info.param == Backend::SQLite ? "SQLite" : "PostgreSQL";
}

void TabexBackendTest::SetUp()
{
    if (IsPostgres() && !quarvel::test::postgresConfigured())
        GTEST_SKIP() << "PostgreSQL test cluster not configured";
    ASSERT_TRUE(m_dir.isValid());
    asked.clear();
    answer = true;
    TabexSetAskProcedure([](unsigned id, const QString&) {
        asked << id;
        return answer;
    });
    TabexSetForceCheckProcedure(IsPostgres() ? 1 : 0);
    TabexSetCheckProcedure(nullptr);
    m_strConnection = NewConnection();
    m_db.Create(m_strConnection, 0);
    ASSERT_TRUE(m_db.IsOpen());
}

void TabexBackendTest::TearDown()
{
    m_db.Close();
    TabexSetAskProcedure(nullptr);
    TabexSetCheckProcedure(nullptr);
    TabexSetForceCheckProcedure(0);
    for (const QString& c : m_created)
        DropDatabase(c);
}

QString TabexBackendTest::NewConnection()
{
    TabexConnectionString cs;
    if (!IsPostgres()) {
        cs.SetDataSource(m_dir.filePath(QStringLiteral("test%1.qvl").arg(m_created.size())));
    } else {
        const quarvel::test::PostgresAddress a = quarvel::test::postgresAddress();
        cs.SetProviderSQLServer();
        cs.SetDataSource(a.host + u',' + QString::number(a.port));
        cs.SetInitialCatalog(QStringLiteral("Tabex_%1_%2")
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(QRandomGenerator::global()->generate() % 1000000));
        cs.SetUser(a.user);
        cs.SetPassword(a.password);
    }
    m_created << cs.GetText();
    return cs.GetText();
}

void TabexBackendTest::DropDatabase(const QString& connection)
{
    const TabexConnectionString cs(connection);
    if (!cs.IsProviderSQLServer())
        return;
    const QString name = QStringLiteral("tabex-drop");
    {
        QSqlDatabase db = quarvel::test::openPostgres(name, QStringLiteral("postgres"));
        QSqlQuery(db).exec(QStringLiteral("DROP DATABASE IF EXISTS ")
            + TabexDialect::Quote(cs.GetInitialCatalog()) + QStringLiteral(" WITH (FORCE)"));
    }
    quarvel::test::closeConnection(name);
}

QList<TabexColumnInfo> TabexBackendTest::Columns(const QString& table)
{
    return m_db.Dialect().Columns(m_db, table);
}

QList<TabexIndexInfo> TabexBackendTest::Indexes(const QString& table)
{
    return m_db.Dialect().Indexes(m_db, table);
}

const TabexColumnInfo* TabexBackendTest::FindColumn(
    const QList<TabexColumnInfo>& columns, const QString& name)
{
    for (const TabexColumnInfo& c : columns)
        if (c.name == name)
            return &c;
    return nullptr;
}

long TabexBackendTest::Count(
    const QString& table, const QString& condition, const QVariantList& parameters)
{
    long n = 0;
    m_db.Lookup(n, QStringLiteral("COUNT(*)"), table, condition, parameters);
    return n;
}
