#include "TabexTestDatabase.h"

#include <tabex/TabexSQL.h>

#include <QSqlQuery>

namespace {

TEST(SqlText, Literals)
{
    EXPECT_EQ(TabexSQLNull(), QStringLiteral("Null"));
    EXPECT_EQ(TabexSQL(5), QStringLiteral("1"));
    EXPECT_EQ(TabexSQL(0), QStringLiteral("0"));
    EXPECT_EQ(TabexSQL(QStringLiteral("L'Aquila")), QStringLiteral("L''Aquila"));
    EXPECT_EQ(TabexSQLText(QStringLiteral("L'Aquila")), QStringLiteral("'L''Aquila'"));
    EXPECT_EQ(TabexSQL(QUuid(QStringLiteral("{6ba7b810-9dad-11d1-80b4-00c04fd430c8}"))),
        QStringLiteral("{6BA7B810-9DAD-11D1-80B4-00C04FD430C8}"));
    EXPECT_EQ(TabexSQLSelect(QStringLiteral("*"), QStringLiteral("Archivi")),
        QStringLiteral("SELECT * FROM Archivi"));
    EXPECT_EQ(TabexSQLSelect(
                  QStringLiteral("[Id]"), QStringLiteral("[Archivi]"), QStringLiteral("[Tipo]=?")),
        QStringLiteral("SELECT [Id] FROM [Archivi] WHERE [Tipo]=?"));
}

TEST(SqlText, FilterAdd)
{
    struct Case
    {
        QStringList conditions;
        QString filter;
    };
    const Case cases[] = {
        {{QStringLiteral("A=1"), QStringLiteral("B=2")}, QStringLiteral("A=1 AND B=2")},
        {{QString(), QStringLiteral("B=2")}, QStringLiteral("B=2")},
        {{QStringLiteral("A=1"), QString()}, QStringLiteral("A=1")},
        {{QString()}, QString()},
    };
    for (const Case& c : cases) {
        QString filter;
        for (const QString& condition : c.conditions)
            TabexFilterAdd(filter, condition);
        EXPECT_EQ(filter, c.filter);
    }
}

class SqlTextTest : public TabexBackendTest
{
};

TEST_P(SqlTextTest, DatesAndConditionsOfTheBackEnd)
{
    const QDateTime last(QDate(2008, 12, 31), QTime(23, 59, 59));
    const QDateTime midnight(QDate(2008, 12, 31), QTime(0, 0));
    struct Case
    {
        QDateTime date;
        int withTime;
        int endOfDay;
        const char* sqlite;
        const char* postgres;
    };
    const Case cases[] = {
        {last, 1, 0, "'2008-12-31T23:59:59.000'", "'20081231 23:59:59'"},
        {last, 0, 0, "'2008-12-31T00:00:00.000'", "'20081231'"},
        {midnight, 0, 1, "'2008-12-31T23:59:59.000'", "'20081231 23:59:59'"},
        {midnight, 1, 1, "'2008-12-31T00:00:00.000'", "'20081231 00:00:00'"},
        {QDateTime(), 1, 0, "Null", "Null"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TabexSQL(&m_db, c.date, c.withTime, c.endOfDay),
            QString::fromLatin1(IsPostgres() ? c.postgres : c.sqlite));
    EXPECT_EQ(TabexSQLIIF(&m_db, QStringLiteral("A=1"), QStringLiteral("2"), QStringLiteral("3")),
        IsPostgres() ? QStringLiteral("CASE WHEN A=1 THEN 2 ELSE 3 END ")
                     : QStringLiteral("IIF(A=1,2,3)"));

    // The literals compare with dates stored through bound parameters, and the
    // conditional runs on the back end.
    m_db.Execute(QStringLiteral("CREATE TABLE [Date] ([Id] INTEGER PRIMARY KEY, [Quando] %1, "
                                "[Nome] VARCHAR(20))")
                     .arg(IsPostgres() ? QStringLiteral("TIMESTAMP") : QStringLiteral("DATETIME")));
    m_db.Execute(QStringLiteral("INSERT INTO [Date] VALUES (1, ?, ?)"),
        {QDateTime(QDate(2008, 12, 31), QTime(23, 59, 59)), QStringLiteral("L'Aquila")});
    m_db.Execute(QStringLiteral("INSERT INTO [Date] VALUES (2, ?, 'x')"),
        {QDateTime(QDate(2009, 1, 1), QTime(0, 0))});
    EXPECT_EQ(Count(QStringLiteral("Date"),
                  QStringLiteral("[Quando]<=") + TabexSQL(&m_db, midnight, 0, 1)),
        1);
    EXPECT_EQ(Count(QStringLiteral("Date"),
                  QStringLiteral("[Quando]>=") + TabexSQL(&m_db, midnight, 0, 0)),
        2);
    EXPECT_EQ(Count(QStringLiteral("Date"),
                  QStringLiteral("[Nome]=") + TabexSQLText(QStringLiteral("L'Aquila"))),
        1);
    long n = 0;
    m_db.Lookup(n,
        QStringLiteral("SUM(")
            + TabexSQLIIF(
                &m_db, QStringLiteral("[Id]=1"), QStringLiteral("10"), QStringLiteral("1"))
            + u')',
        QStringLiteral("Date"));
    EXPECT_EQ(n, 11);
}

TABEX_BACKENDS(SqlTextTest);

} // namespace
