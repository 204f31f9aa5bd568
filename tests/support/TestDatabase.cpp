#include <quarvel_test/TestDatabase.h>

namespace quarvel::test {

PostgresAddress postgresAddress()
{
    PostgresAddress a;
    a.host = qEnvironmentVariable("QUARVEL_TEST_PG_HOST");
    a.port = qEnvironmentVariableIntValue("QUARVEL_TEST_PG_PORT");
    a.user = qEnvironmentVariable("QUARVEL_TEST_PG_USER");
    a.password = qEnvironmentVariable("QUARVEL_TEST_PG_PASSWORD");
    a.database = qEnvironmentVariable("QUARVEL_TEST_PG_DATABASE", QStringLiteral("postgres"));
    return a;
}

bool postgresConfigured()
{
    const PostgresAddress a = postgresAddress();
    return !a.host.isEmpty() && a.port > 0 && !a.user.isEmpty();
}

QSqlDatabase openPostgres(const QString& connectionName, const QString& database)
{
    const PostgresAddress a = postgresAddress();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    db.setHostName(a.host);
    db.setPort(a.port);
    db.setUserName(a.user);
    db.setPassword(a.password);
    db.setDatabaseName(database.isEmpty() ? a.database : database);
    db.open();
    return db;
}

QSqlDatabase openSqlite(const QString& connectionName, const QString& file)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(file);
    db.open();
    return db;
}

void closeConnection(const QString& connectionName)
{
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

} // namespace quarvel::test
