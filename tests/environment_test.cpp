// The services every database test relies on: the SQLite driver on a file, and the
// PostgreSQL cluster that the test script starts for the run.

#include <quarvel_test/TestDatabase.h>

#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <QDateTime>
#include <QLocale>
#include <QMessageBox>

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace quarvel::test;

namespace {

// Creates a table, writes a row with bound values in a transaction and reads it
// back: the round trip every later database test depends on.
void roundTrip(QSqlDatabase& db)
{
    ASSERT_TRUE(db.isOpen()) << db.lastError().text().toStdString();
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral(
        "CREATE TEMPORARY TABLE \"Prova\" (\"ID\" INTEGER PRIMARY KEY, \"Testo\" VARCHAR(50))")))
        << q.lastError().text().toStdString();
    ASSERT_TRUE(db.transaction());
    ASSERT_TRUE(
        q.prepare(QStringLiteral("INSERT INTO \"Prova\" (\"ID\", \"Testo\") VALUES (?, ?)")));
    q.addBindValue(7);
    q.addBindValue(QStringLiteral("perché l'acqua è già lì"));
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    ASSERT_TRUE(db.commit());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT \"Testo\" FROM \"Prova\" WHERE \"ID\" = 7")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("perché l'acqua è già lì"));
}

} // namespace

TEST(Environment, SqliteFileRoundTrip)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        QSqlDatabase db
            = openSqlite(QStringLiteral("env-sqlite"), dir.filePath(QStringLiteral("prova.db")));
        roundTrip(db);
    }
    closeConnection(QStringLiteral("env-sqlite"));
}

TEST(Environment, PostgresClusterRoundTrip)
{
    ASSERT_TRUE(postgresConfigured())
        << "The PostgreSQL test cluster is not configured: run the tests with scripts/test.";
    {
        QSqlDatabase db = openPostgres(QStringLiteral("env-pg"));
        roundTrip(db);
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("SHOW server_version_num")));
        ASSERT_TRUE(q.next());
        EXPECT_GE(q.value(0).toInt(), 150000);
    }
    closeConnection(QStringLiteral("env-pg"));
}

// Tests run as Italian users run the program: in Europe/Rome, with Italian numbers.
TEST(Environment, ItalianZoneAndNumbers)
{
    const QDateTime summer(QDate(2023, 7, 1), QTime(12, 0));
    const QDateTime winter(QDate(2023, 1, 1), QTime(12, 0));
    EXPECT_EQ(summer.offsetFromUtc(), 2 * 3600);
    EXPECT_EQ(winter.offsetFromUtc(), 3600);
    EXPECT_EQ(QLocale().toString(5600.0, 'f', 2), QStringLiteral("5.600,00"));
}

// A modal window that the test never answers fails the test instead of hanging it.
TEST(Environment, UnansweredModalWindowFails)
{
    qputenv("QUARVEL_TEST_MODAL_SECONDS", "1");
    EXPECT_NONFATAL_FAILURE(
        {
            QMessageBox box;
            box.setText(QStringLiteral("Nessuno risponde"));
            box.exec();
        },
        "Nessuno risponde");
    qunsetenv("QUARVEL_TEST_MODAL_SECONDS");
}
