#pragma once

// The databases that tests run against. SQLite needs nothing; the PostgreSQL
// server is the throwaway cluster that scripts/test starts, whose address comes
// from the environment:
//   QUARVEL_TEST_PG_HOST, QUARVEL_TEST_PG_PORT, QUARVEL_TEST_PG_USER,
//   QUARVEL_TEST_PG_PASSWORD, QUARVEL_TEST_PG_DATABASE.

#include <QString>
#include <QtSql/QSqlDatabase>

namespace quarvel::test {

struct PostgresAddress
{
    QString host;
    int port = 0;
    QString user;
    QString password;
    QString database;
};

// The test cluster's address; its host is empty when the tests were not started
// by scripts/test.
PostgresAddress postgresAddress();
bool postgresConfigured();

// A new connection of Qt SQL, under a name of its own, to the test cluster or to
// a SQLite file. The caller closes it and removes it with closeConnection.
QSqlDatabase openPostgres(const QString& connectionName, const QString& database = QString());
QSqlDatabase openSqlite(const QString& connectionName, const QString& file);
void closeConnection(const QString& connectionName);

} // namespace quarvel::test
