#include "TabexTestDatabase.h"

#include <tabex/TabexColumn.h>
#include <tabex/TabexRecordset.h>
#include <tabex/TabexSQL.h>

#include <kernix/DDate.h>

#include <QFile>
#include <QSqlQuery>

#include <algorithm>

namespace {

const TabexFieldDef kFields[] = {
    {"Id", TabexFieldDef::typeLong, 0, TabexFieldDef::flagIdentity, nullptr, nullptr, 0, 0},
    {"Nome", TabexFieldDef::typeText, 40, TabexFieldDef::flagNullable, nullptr, nullptr, 0, 0},
    {"Valore", TabexFieldDef::typeLong, 0, TabexFieldDef::flagNullable, nullptr, nullptr, 0, 0},
    {"Importo", TabexFieldDef::typeDouble, 0, TabexFieldDef::flagNullable, nullptr, nullptr, 0, 0},
    {"Quando", TabexFieldDef::typeDate, 0, TabexFieldDef::flagNullable, nullptr, nullptr, 0, 0},
    {"Dati", TabexFieldDef::typeLongBinary, 0, TabexFieldDef::flagNullable, nullptr, nullptr, 0, 0},
    {"Vero", TabexFieldDef::typeBool, 0, 0, nullptr, nullptr, 0, 0},
    {nullptr, TabexFieldDef::typeNone, 0, 0, nullptr, nullptr, 0, 0},
};

const TabexIndexDef kIndexes[] = {
    {0, "PrimaryKey", 1, 1, 0, 0, {{"Id", 0}}},
    {0, "Nome", 0, 1, 0, 0, {{"Nome", 0}}},
    {0, nullptr, 0, 0, 0, 0, {}},
};

class DatabaseTest : public TabexBackendTest
{
protected:
    void SetUp() override
    {
        TabexBackendTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_db.CheckSchema(TabexTableDef {"Dati Misti", kFields, kIndexes});
        const char* names[] = {"uno", "50%", "l'altro", "%s%d"};
        long value = 1;
        for (const char* name : names)
            m_db.Execute(QStringLiteral("INSERT INTO [Dati Misti] ([Nome], [Valore], [Vero]) "
                                        "VALUES (?, ?, ?)"),
                {QString::fromUtf8(name), qlonglong(value++), true});
    }
};

TEST_P(DatabaseTest, OpensWithItsStateAndName)
{
    EXPECT_TRUE(m_db.IsOpen());
    EXPECT_TRUE(m_db.CanTrans());
    EXPECT_FALSE(m_db.IsTrans());
    EXPECT_FALSE(m_db.IsReadOnly());
    EXPECT_EQ(bool(m_db.IsSQLServer()), IsPostgres());
    EXPECT_EQ(m_db.GetName(), m_strConnection);
    EXPECT_EQ(m_db.GetVersion() > 0, IsPostgres());
    if (!IsPostgres()) {
        // Files are written through a write-ahead log, so a crash never leaves a
        // half-written page.
        QSqlQuery mode = m_db.Query(QStringLiteral("PRAGMA journal_mode"));
        ASSERT_TRUE(mode.next());
        EXPECT_EQ(mode.value(0).toString(), QStringLiteral("wal"));
    }
    EXPECT_EQ(m_db.GetUser(), TabexConnectionString(m_strConnection).GetUser());
    TabexDatabase same;
    same.SetName(m_strConnection + QStringLiteral(";Mode=Read"));
    EXPECT_TRUE(m_db.IsSame(same));
    m_db.Close();
    EXPECT_FALSE(m_db.IsOpen());
    EXPECT_EQ(m_db.GetName(), m_strConnection);
    m_db.Close();
    m_db.Open(m_strConnection, 0);
    EXPECT_TRUE(m_db.IsOpen());
}

TEST_P(DatabaseTest, OpeningAMissingDatabaseFailsAndLeavesItClosed)
{
    const QString missing = NewConnection();
    m_created.removeLast();
    EXPECT_THROW(m_db.Open(missing, 0), TabexException);
    EXPECT_FALSE(m_db.IsOpen());
    // Opening never makes a file.
    if (!IsPostgres()) {
        EXPECT_FALSE(QFile::exists(TabexConnectionString(missing).GetDataSource()));
    }
}

TEST_P(DatabaseTest, CreatingAnExistingDatabaseFails)
{
    EXPECT_THROW(m_db.Create(m_strConnection, 0), TabexException);
    m_db.Open(m_strConnection, 0);
    EXPECT_EQ(Count(QStringLiteral("Dati Misti")), 4);
}

TEST_P(DatabaseTest, ValuesOnlyAsParameters)
{
    // A percent sign or a quote in a value is data, never format or SQL.
    for (const char* name : {"50%", "l'altro", "%s%d"}) {
        long value = -1;
        m_db.Lookup(value, QStringLiteral("Valore"), QStringLiteral("Dati Misti"),
            QStringLiteral("[Nome]=?"), {QString::fromUtf8(name)});
        EXPECT_GT(value, 0) << name;
    }
    m_db.Delete(QStringLiteral("Dati Misti"), QStringLiteral("[Nome]=?"), {QStringLiteral("50%")});
    EXPECT_EQ(Count(QStringLiteral("Dati Misti")), 3);
}

TEST_P(DatabaseTest, UpdateWritesEveryMatchingRow)
{
    m_db.Update(QVariant(qlonglong(9)), QStringLiteral("Valore"), QStringLiteral("Dati Misti"),
        QStringLiteral("[Valore] > ?"), {1});
    EXPECT_EQ(Count(QStringLiteral("Dati Misti"), QStringLiteral("[Valore] = 9")), 3);
    EXPECT_NO_THROW(m_db.Update(QVariant(1.5), QStringLiteral("Importo"),
        QStringLiteral("Dati Misti"), QStringLiteral("[Valore] > 100")));
    const QDateTime when(QDate(2024, 2, 29), QTime(13, 45, 10));
    const QByteArray bytes("\x00\x01\xFF", 3);
    m_db.Update(when, QStringLiteral("Quando"), QStringLiteral("Dati Misti"));
    m_db.Update(bytes, QStringLiteral("Dati"), QStringLiteral("Dati Misti"));
    QDateTime readWhen;
    QByteArray readBytes;
    m_db.Lookup(readWhen, QStringLiteral("Quando"), QStringLiteral("Dati Misti"));
    m_db.Lookup(readBytes, QStringLiteral("Dati"), QStringLiteral("Dati Misti"));
    EXPECT_EQ(readWhen, DDateTimePlain(when));
    EXPECT_EQ(readBytes, bytes);
}

// Dates are zone-less: what is written is read back with its day and clock time
// on the days the tests' zone (Europe/Rome) changed its clocks, through bound
// parameters, a recordset's columns and date literals, whatever the time zone of
// the server's session.
TEST_P(DatabaseTest, DatesKeepTheirDayAndClockTime)
{
    if (IsPostgres())
        m_db.Execute(QStringLiteral("SET TIME ZONE 'America/New_York'"));
    const struct
    {
        QDate day;
        QTime time;
    } cases[] = {
        {QDate(1970, 5, 31), QTime(0, 0)},
        {QDate(1979, 5, 27), QTime(0, 0)},
        {QDate(2023, 3, 26), QTime(2, 30)},
        {QDate(2023, 10, 29), QTime(12, 30)},
        {QDate(2023, 10, 29), QTime(2, 30)},
    };
    TabexRecordset rs(&m_db);
    rs.SetOpenTable(QStringLiteral("Dati Misti"));
    rs.Open();
    TabexLongColumn valore;
    TabexTextColumn nome;
    TabexDateColumn quando;
    TabexBoolColumn vero;
    rs.Bind(&valore, QStringLiteral("Valore"));
    rs.Bind(&nome, QStringLiteral("Nome"));
    rs.Bind(&quando, QStringLiteral("Quando"));
    rs.Bind(&vero, QStringLiteral("Vero"));
    quando.SetUseHour(1);
    for (const auto& c : cases) {
        const QDateTime plain = DDateTimeMake(c.day, c.time);
        const QString text = plain.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QString byParameter = QStringLiteral("p ") + text;
        const QString byColumn = QStringLiteral("c ") + text;
        SCOPED_TRACE(text.toStdString());
        // Code hands over the local QDateTime of the clock reading too, which Qt
        // holds as invalid where clocks skipped it.
        const QDateTime local(c.day, c.time);
        m_db.Execute(QStringLiteral("INSERT INTO [Dati Misti] ([Nome], [Quando], [Vero]) "
                                    "VALUES (?, ?, ?)"),
            {byParameter, local, true});
        rs.AddNew();
        nome = byColumn;
        quando = local;
        vero = 1;
        rs.Update();
        for (const QString& name : {byParameter, byColumn}) {
            QDateTime read;
            m_db.Lookup(read, QStringLiteral("Quando"), QStringLiteral("Dati Misti"),
                QStringLiteral("[Nome]=?"), {name});
            EXPECT_EQ(read, plain) << name.toStdString();
            QString stored;
            m_db.Lookup(stored, QStringLiteral("CAST([Quando] AS TEXT)"),
                QStringLiteral("Dati Misti"), QStringLiteral("[Nome]=?"), {name});
            EXPECT_EQ(stored.replace(u'T', u' ').left(19), text) << name.toStdString();
        }
        EXPECT_EQ(Count(QStringLiteral("Dati Misti"),
                      QStringLiteral("[Quando]=") + TabexSQL(&m_db, local, 1, 0)),
            2);
        EXPECT_EQ(Count(QStringLiteral("Dati Misti"), QStringLiteral("[Quando]=?"), {local}), 2);
    }
    rs.Requery();
    int seen = 0;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        if (quando.IsNull())
            continue;
        const QDateTime read = quando.GetValue();
        const bool known = std::any_of(std::begin(cases), std::end(cases),
            [&](const auto& c) { return read == DDateTimeMake(c.day, c.time); });
        EXPECT_TRUE(known) << read.toString(Qt::ISODate).toStdString();
        ++seen;
    }
    EXPECT_EQ(seen, 10);
}

TEST_P(DatabaseTest, LookupGivesNullValuesAndRefusesOtherKinds)
{
    long value = 7;
    m_db.Lookup(value, QStringLiteral("Valore"), QStringLiteral("Dati Misti"),
        QStringLiteral("[Nome]=?"), {QStringLiteral("nessuno")});
    EXPECT_EQ(value, 0);
    QString text = QStringLiteral("x");
    m_db.Lookup(text, QStringLiteral("Nome"), QStringLiteral("Dati Misti"),
        QStringLiteral("[Valore]=?"), {99});
    EXPECT_TRUE(text.isEmpty());
    EXPECT_THROW(
        m_db.Lookup(text, QStringLiteral("Valore"), QStringLiteral("Dati Misti")), TabexException);
    double amount = 3;
    m_db.Lookup(amount, QStringLiteral("Importo"), QStringLiteral("Dati Misti"));
    EXPECT_EQ(amount, 0.0);
    QVariantList row {QStringLiteral("tenuto"), 5};
    m_db.Lookup(row, {QStringLiteral("Nome"), QStringLiteral("Valore")},
        QStringLiteral("Dati Misti"), QStringLiteral("[Valore]=?"), {99});
    EXPECT_EQ(row[0].toString(), QStringLiteral("tenuto"));
    m_db.Lookup(row, {QStringLiteral("Nome"), QStringLiteral("Vero")}, QStringLiteral("Dati Misti"),
        QStringLiteral("[Valore]=?"), {1});
    EXPECT_EQ(row[0].toString(), QStringLiteral("uno"));
    EXPECT_TRUE(row[1].toBool());
}

TEST_P(DatabaseTest, ErrorsCarryTheProviderText)
{
    try {
        m_db.Execute(QStringLiteral("INSERT INTO [Dati Misti] ([Nome], [Vero]) VALUES (?, ?)"),
            {QStringLiteral("uno"), false});
        FAIL();
    } catch (const TabexException& e) {
        const QString expected = IsPostgres() ? QStringLiteral("DATABASE - PostgreSQL-->")
                                              : QStringLiteral("DATABASE - SQLite-->");
        EXPECT_TRUE(e.GetErrorMessage().startsWith(expected)) << e.GetErrorMessage().toStdString();
    }
    EXPECT_THROW(m_db.Execute(QStringLiteral("SELECT * FROM [Manca]")), TabexException);
    m_db.Close();
    try {
        m_db.Execute(QStringLiteral("SELECT 1"));
        FAIL();
    } catch (const TabexException& e) {
        EXPECT_EQ(e.GetErrorMessage(), QStringLiteral("DATABASE - Il database non è aperto"));
    }
}

TEST_P(DatabaseTest, NestedTransactionsAreOneLevel)
{
    {
        TabexTransaction outer(&m_db, 1, 1);
        EXPECT_TRUE(outer.IsTrans());
        {
            TabexTransaction inner(&m_db, 1, 1);
            EXPECT_FALSE(inner.IsTrans());
            m_db.Execute(QStringLiteral("DELETE FROM [Dati Misti] WHERE [Valore]=1"));
        }
        EXPECT_TRUE(m_db.IsTrans());
        outer.RollbackTrans();
    }
    EXPECT_FALSE(m_db.IsTrans());
    EXPECT_EQ(Count(QStringLiteral("Dati Misti")), 4);
    {
        TabexTransaction outer(&m_db, 1, 1);
        m_db.Execute(QStringLiteral("DELETE FROM [Dati Misti] WHERE [Valore]=1"));
    }
    EXPECT_EQ(Count(QStringLiteral("Dati Misti")), 3);
    {
        TabexTransaction scope(&m_db, 0, 1);
        m_db.Execute(QStringLiteral("DELETE FROM [Dati Misti]"));
    }
    EXPECT_EQ(Count(QStringLiteral("Dati Misti")), 3);
}

TEST_P(DatabaseTest, AFailedStatementLeavesTheTransactionUsable)
{
    TabexTransaction scope(&m_db, 0, 1);
    m_db.Execute(QStringLiteral("UPDATE [Dati Misti] SET [Valore]=100 WHERE [Valore]=1"));
    // The unique index refuses this one; the transaction goes on.
    EXPECT_EQ(m_db.ExecuteMayFail(
                  QStringLiteral("INSERT INTO [Dati Misti] ([Nome], [Vero]) VALUES (?, ?)"),
                  {QStringLiteral("uno"), true}),
        0);
    EXPECT_EQ(m_db.ExecuteMayFail(
                  QStringLiteral("INSERT INTO [Dati Misti] ([Nome], [Vero]) VALUES (?, ?)"),
                  {QStringLiteral("cinque"), true}),
        1);
    scope.CommitTrans();
    EXPECT_EQ(Count(QStringLiteral("Dati Misti")), 5);
    EXPECT_EQ(Count(QStringLiteral("Dati Misti"), QStringLiteral("[Valore]=100")), 1);
}

TEST_P(DatabaseTest, PropertiesAndTimeOut)
{
    m_db.SetProperty(QStringLiteral("a"), QStringLiteral("1"));
    TabexDatabase other;
    other.SetProperty(QStringLiteral("a"), QStringLiteral("2"));
    other.SetProperty(QStringLiteral("b"), QStringLiteral("3"));
    m_db.CopyProperty(&other);
    EXPECT_EQ(m_db.GetProperty(QStringLiteral("a")), QStringLiteral("2"));
    m_db.RemoveProperty(QStringLiteral("b"));
    EXPECT_TRUE(m_db.GetProperty(QStringLiteral("b")).isEmpty());
    EXPECT_EQ(m_db.GetSQLServerTimeout(), 60);
    m_db.SetTimeOut(0, 0);
    EXPECT_EQ(m_db.GetSQLServerTimeout(), 0);
    EXPECT_EQ(m_db.Execute(QStringLiteral("SELECT 1")), 1);
}

TEST_P(DatabaseTest, IdentifiersKeepTheirCase)
{
    const QList<TabexColumnInfo> columns = Columns(QStringLiteral("Dati Misti"));
    ASSERT_EQ(columns.size(), 7);
    EXPECT_EQ(columns[1].name, QStringLiteral("Nome"));
    EXPECT_TRUE(columns[0].identity);
    EXPECT_EQ(columns[1].type, TabexFieldDef::typeText);
    EXPECT_EQ(columns[1].size, 40);
    EXPECT_EQ(m_db.Quote(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
    EXPECT_EQ(m_db.Translate(QStringLiteral("SELECT [a]]b], 'x[y]', c[1] FROM [T]")),
        QStringLiteral("SELECT \"a]b\", 'x[y]', c[1] FROM \"T\""));
    EXPECT_EQ(m_db.Dialect().BoolLiteral(true),
        IsPostgres() ? QStringLiteral("TRUE") : QStringLiteral("1"));
    EXPECT_EQ(Count(QStringLiteral("Dati Misti"),
                  QStringLiteral("[Vero]=") + m_db.Dialect().BoolLiteral(true)),
        4);
}

TABEX_BACKENDS(DatabaseTest);

} // namespace
