#include <tabex/TabexDatabase.h>

#include <tabex/Tabex.h>
#include <tabex/TabexConnectionString.h>

#include "connection/TabexSettings.h"

#include "dialect/TabexDialect.h"
#include "library/TabexValueAs.h"

#include <kernix/DArchive.h>

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

const char* const TabexDatabase::s_lpszSection = "Database";
const char* const TabexDatabase::s_lpszNameEntry = "Connection";
const char* const TabexDatabase::s_lpszAskEntry = "Ask";
const char* const TabexDatabase::s_lpszCreateJETEntry = "CreateJET";
const char* const TabexDatabase::s_lpszSelJETEntry = "SelJET";
const char* const TabexDatabase::s_lpszSelServerEntry = "SelServer";
const char* const TabexDatabase::s_lpszSelProtectEntry = "SelProtect";
const char* const TabexDatabase::s_lpszSelDatabaseEntry = "SelDatabase";
const char* const TabexDatabase::s_lpszDatabaseListEntry = "ListDatabase%ld";
const char* const TabexDatabase::s_lpszServerEntry = "Server";
const char* const TabexDatabase::s_lpszProtectEntry = "Protect";
const char* const TabexDatabase::s_lpszJetNameMax = "JetNameMax";
const char* const TabexDatabase::s_lpszClientCursorEntry = "ClientCursor";
const char* const TabexDatabase::s_lpszGestisciApertiEntry = "GestisciArchiviAperti";
const char* const TabexDatabase::s_lpszTimeoutEntry = "Timeout";
const char* const TabexDatabase::s_lpszOldNameEntry = "Name";

namespace {

QString newConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("tabex-%1").arg(counter.fetchAndAddRelaxed(1));
}

QString sourceOf(const QSqlDatabase& db)
{
    return db.driverName() == QLatin1String("QPSQL") ? QStringLiteral("PostgreSQL")
                                                     : QStringLiteral("SQLite");
}

// A plain column name is quoted; anything else is an expression of code.
QString fieldText(const TabexDialect& dialect, const QString& field)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (plain.match(field).hasMatch())
        return dialect.Quote(field);
    return dialect.Translate(field);
}

[[noreturn]] void throwConversion(const QString& field)
{
    TabexThrowException(3, field);
}

// A lookup of one of the types read back the same way as output parameters.
template <class T>
void lookupAs(TabexDatabase& db, T& result, const QString& field, const QString& table,
    const QString& condition, const QVariantList& parameters)
{
    QVariant v;
    db.Lookup(v, field, table, condition, parameters);
    tabex_value::As(v, result, field);
}

} // namespace

TabexDatabase::TabexDatabase() = default;

TabexDatabase::~TabexDatabase()
{
    Close();
}

void TabexDatabase::Open()
{
    Open(GetName(), 1);
}

void TabexDatabase::OpenConnection(const QString& connection, bool forCreate)
{
    const TabexConnectionString cs(connection);
    const bool postgres = cs.IsProviderSQLServer();
    if (!postgres && !cs.IsProviderMSJet())
        TabexThrowException(8);
    m_pDialect = TabexDialect::Create(postgres);
    const QString name = newConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(m_pDialect->DriverName(), name);
        if (!db.isValid()) {
            QSqlDatabase::removeDatabase(name);
            TabexThrowException(8);
        }
        m_strConnectionName = name;
        m_pDialect->Configure(db, cs, GetSQLServerTimeout(), forCreate);
        if (!db.open()) {
            const QSqlError error = db.lastError();
            const QString source = sourceOf(db);
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            m_strConnectionName.clear();
            ThrowError(
                source, error.databaseText().isEmpty() ? error.text() : error.databaseText());
        }
    }
    m_bState = stateOpen | stateCanTrans;
    if (postgres)
        m_bState |= stateSQLServer;
    const int mode = cs.GetMode();
    if ((mode & TabexConnectionString::adModeReadWrite) == TabexConnectionString::adModeRead)
        m_bState |= stateReadOnly;
    if (mode & TabexConnectionString::adModeShareExclusive)
        m_bState |= stateExclusive;
    m_pDialect->AfterOpen(*this, mode, GetSQLServerTimeout());
}

void TabexDatabase::Open(const QString& connection, int check)
{
    Close();
    m_strName = connection;
    OpenConnection(connection, false);
    if (check && !TabexDatabaseCheck(this))
        Close();
}

void TabexDatabase::Close()
{
    if (!m_strConnectionName.isEmpty()) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_strConnectionName, false);
            if (db.isOpen()) {
                if (IsTrans())
                    db.rollback();
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(m_strConnectionName);
        m_strConnectionName.clear();
    }
    m_bState = 0;
    m_nSavepoint = 0;
}

int TabexDatabase::IsSame(const TabexDatabase& other) const
{
    return TabexConnectionString(m_strName) == TabexConnectionString(other.m_strName);
}

QSqlDatabase TabexDatabase::Connection() const
{
    return m_strConnectionName.isEmpty() ? QSqlDatabase()
                                         : QSqlDatabase::database(m_strConnectionName, false);
}

const TabexDialect& TabexDatabase::Dialect() const
{
    if (!m_pDialect)
        TabexThrowException(10);
    return *m_pDialect;
}

QString TabexDatabase::Quote(const QString& identifier) const
{
    return TabexDialect::Quote(identifier);
}

QString TabexDatabase::Translate(const QString& sql) const
{
    return TabexDialect::Translate(sql);
}

void TabexDatabase::ThrowError(const QString& source, const QString& description) const
{
    TabexThrowText(source + QStringLiteral("-->") + description);
}

void TabexDatabase::BeginTrans()
{
    if (!CanTrans() || !IsOpen())
        return;
    if (Connection().transaction())
        m_bState |= stateTrans;
}

void TabexDatabase::CommitTrans()
{
    if (!IsTrans())
        return;
    if (Connection().commit())
        m_bState &= ~stateTrans;
}

void TabexDatabase::RollbackTrans()
{
    if (!IsTrans())
        return;
    if (Connection().rollback())
        m_bState &= ~stateTrans;
}

void TabexDatabase::RunQuery(QSqlQuery& query, const QString& sql, const QVariantList& parameters)
{
    if (!IsOpen())
        TabexThrowException(10);
    const QString text = TabexDialect::Translate(sql);
    if (TabexSchemaIsInConversion())
        TabexConversionLog(text);
    QSqlDatabase db = Connection();
    // Inside a transaction a failing statement must not take the whole
    // transaction down with it (PostgreSQL aborts it): each runs under a
    // savepoint that is released on success and rolled back on failure.
    QString savepoint;
    if (IsTrans()) {
        savepoint = QStringLiteral("tabex_sp%1").arg(++m_nSavepoint);
        QSqlQuery(db).exec(QStringLiteral("SAVEPOINT ") + savepoint);
    }
    // Results are fetched whole: a forward-only result of the server streams its
    // rows and is lost when the next statement (a savepoint release) runs.
    bool ok;
    if (parameters.isEmpty()) {
        ok = query.exec(text);
    } else {
        ok = query.prepare(text);
        if (ok) {
            for (qsizetype i = 0; i < parameters.size(); ++i)
                query.bindValue(int(i), Dialect().Parameter(parameters[i]));
            ok = query.exec();
        }
    }
    if (!savepoint.isEmpty()) {
        if (!ok)
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint);
        QSqlQuery(db).exec(QStringLiteral("RELEASE SAVEPOINT ") + savepoint);
        --m_nSavepoint;
    }
    if (!ok) {
        const QSqlError error = query.lastError();
        ThrowError(
            sourceOf(db), error.databaseText().isEmpty() ? error.text() : error.databaseText());
    }
}

void TabexDatabase::CheckFetched(const QSqlQuery& query) const
{
    const QSqlError error = query.lastError();
    if (!error.isValid())
        return;
    ThrowError(sourceOf(Connection()),
        error.databaseText().isEmpty() ? error.text() : error.databaseText());
}

void TabexDatabase::SyncIdentity(const QString& table, const QString& column)
{
    Dialect().SyncIdentity(*this, table, column);
}

QSqlQuery TabexDatabase::Query(const QString& sql, const QVariantList& parameters, bool forwardOnly)
{
    if (!IsOpen())
        TabexThrowException(10);
    QSqlQuery query(Connection());
    query.setForwardOnly(forwardOnly && !IsTrans());
    RunQuery(query, sql, parameters);
    return query;
}

QSqlQuery TabexDatabase::Query(const QString& sql, const QVariantList& parameters)
{
    if (!IsOpen())
        TabexThrowException(10);
    QSqlQuery query(Connection());
    RunQuery(query, sql, parameters);
    return query;
}

int TabexDatabase::Execute(const QString& sql, const QVariantList& parameters)
{
    Query(sql, parameters);
    return 1;
}

int TabexDatabase::ExecuteMayFail(const QString& sql, const QVariantList& parameters)
{
    try {
        Query(sql, parameters);
        return 1;
    } catch (const TabexException&) {
        return 0;
    }
}

int TabexDatabase::Delete(
    const QString& table, const QString& condition, const QVariantList& parameters)
{
    return Execute(
        QStringLiteral("DELETE FROM ") + Quote(table) + QStringLiteral(" WHERE ") + condition,
        parameters);
}

void TabexDatabase::Update(const QVariant& value, const QString& field, const QString& table,
    const QString& condition, const QVariantList& parameters)
{
    QString sql = QStringLiteral("UPDATE ") + Quote(table) + QStringLiteral(" SET ") + Quote(field)
        + QStringLiteral("=?");
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    Execute(sql, QVariantList {value} + parameters);
}

QString TabexDatabase::SelectText(
    const QString& field, const QString& table, const QString& condition) const
{
    QString sql = QStringLiteral("SELECT ") + fieldText(Dialect(), field) + QStringLiteral(" FROM ")
        + Quote(table);
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    return sql;
}

void TabexDatabase::Lookup(QVariant& result, const QString& field, const QString& table,
    const QString& condition, const QVariantList& parameters)
{
    result = QVariant();
    QSqlQuery q = Query(SelectText(field, table, condition), parameters);
    if (q.next())
        result = q.value(0);
}

void TabexDatabase::Lookup(long& result, const QString& field, const QString& table,
    const QString& condition, const QVariantList& parameters)
{
    QVariant v;
    Lookup(v, field, table, condition, parameters);
    result = 0;
    if (v.isNull())
        return;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        result = long(v.toLongLong());
        return;
    case QMetaType::Double:
        if (v.toDouble() == double(qint64(v.toDouble()))) {
            result = long(v.toDouble());
            return;
        }
        break;
    default:
        break;
    }
    throwConversion(field);
}

void TabexDatabase::Lookup(QString& result, const QString& field, const QString& table,
    const QString& condition, const QVariantList& parameters)
{
    lookupAs(*this, result, field, table, condition, parameters);
}

void TabexDatabase::Lookup(double& result, const QString& field, const QString& table,
    const QString& condition, const QVariantList& parameters)
{
    lookupAs(*this, result, field, table, condition, parameters);
}

void TabexDatabase::Lookup(QByteArray& result, const QString& field, const QString& table,
    const QString& condition, const QVariantList& parameters)
{
    lookupAs(*this, result, field, table, condition, parameters);
}

void TabexDatabase::Lookup(QDateTime& result, const QString& field, const QString& table,
    const QString& condition, const QVariantList& parameters)
{
    QVariant v;
    Lookup(v, field, table, condition, parameters);
    result = QDateTime();
    if (v.isNull())
        return;
    result = TabexDialect::DateOfField(v);
    if (!result.isValid())
        throwConversion(field);
}

void TabexDatabase::Lookup(QVariantList& results, const QStringList& fields, const QString& table,
    const QString& condition, const QVariantList& parameters)
{
    QStringList quoted;
    for (const QString& f : fields)
        quoted << Quote(f);
    QString sql = QStringLiteral("SELECT ") + quoted.join(QStringLiteral(", "))
        + QStringLiteral(" FROM ") + Quote(table);
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    QSqlQuery q = Query(sql, parameters);
    if (!q.next())
        return;
    const int count = q.record().count();
    while (results.size() < count)
        results << QVariant();
    for (int i = 0; i < count; ++i)
        results[i] = q.value(i);
}

long TabexDatabase::GetVersion()
{
    if (m_lServerVersion != 0)
        return m_lServerVersion;
    if (!IsOpen())
        return 0;
    try {
        m_lServerVersion = Dialect().ServerVersion(*this);
    } catch (const TabexException&) {
        m_lServerVersion = 0;
    }
    return m_lServerVersion;
}

QString TabexDatabase::GetUser()
{
    const TabexConnectionString cs(m_strName);
    if (IsSQLServer() && cs.IsIntegratedSecurity())
        return Dialect().SessionUser(*this);
    return cs.GetUser();
}

void TabexDatabase::LoadRegistry()
{
    TabexConnectionString cs;
    cs.Empty();
    cs.ReadFromRegistry(nullptr, QString::fromLatin1(s_lpszSection),
        QString::fromLatin1(s_lpszNameEntry), QString::fromLatin1(s_lpszOldNameEntry));
    const int selJet = TabexConfigGetInt(QString::fromLatin1(s_lpszSelJETEntry), 1);
    const int selServer = TabexConfigGetInt(QString::fromLatin1(s_lpszSelServerEntry), 1);
    const int selProtect = TabexConfigGetInt(QString::fromLatin1(s_lpszSelProtectEntry), 1);
    const int selDatabase = TabexConfigGetInt(QString::fromLatin1(s_lpszSelDatabaseEntry), 1);
    const int protect = TabexConfigGetInt(QString::fromLatin1(s_lpszProtectEntry), 1);
    if (!selJet && !cs.IsProviderSQLServer()) {
        cs.Empty();
        cs.SetProviderSQLServer();
    }
    if (cs.IsProviderSQLServer()) {
        if (!selServer)
            cs.SetDataSource(TabexConfigGetString(QString::fromLatin1(s_lpszServerEntry)));
        if (!selProtect && !protect)
            cs.SetIntegratedSecurity(1);
        if (!selDatabase)
            cs.SetInitialCatalog(TabexConfigGetString(QString::fromLatin1(s_lpszNameEntry)));
    }
    m_strName = cs.GetText();
}

void TabexDatabase::WriteRegistry()
{
    TabexConnectionString cs(m_strName);
    cs.WriteToRegistry(
        nullptr, QString::fromLatin1(s_lpszSection), QString::fromLatin1(s_lpszNameEntry));
}

int TabexDatabase::IsAsk()
{
    return TabexUserGetInt(QString::fromLatin1(s_lpszAskEntry), 1);
}

void TabexDatabase::SetAsk(int ask)
{
    TabexUserWriteInt(QString::fromLatin1(s_lpszAskEntry), ask);
}

void TabexDatabase::SetProperty(const QString& key, const QString& value)
{
    m_properties.insert(key, value);
}

QString TabexDatabase::GetProperty(const QString& key) const
{
    return m_properties.value(key);
}

void TabexDatabase::RemoveProperty(const QString& key)
{
    m_properties.remove(key);
}

void TabexDatabase::CopyProperty(const TabexDatabase* from)
{
    if (!from)
        return;
    for (auto it = from->m_properties.cbegin(); it != from->m_properties.cend(); ++it)
        m_properties.insert(it.key(), it.value());
}

int TabexDatabase::GetSQLServerTimeout()
{
    if (m_nTimeout < 0)
        m_nTimeout
            = TabexConfigGetInt(QString::fromLatin1(s_lpszTimeoutEntry), s_nSQLServerTimeoutInit);
    return m_nTimeout;
}

void TabexDatabase::SetTimeOut(long seconds, int save)
{
    m_nTimeout = int(seconds);
    if (IsOpen())
        Dialect().SetTimeout(*this, seconds > 0 ? int(seconds) : 60);
    if (save)
        TabexConfigWriteInt(QString::fromLatin1(s_lpszTimeoutEntry), int(seconds));
}

long TabexDatabase::GetTimeOut() const
{
    if (!IsOpen())
        return 0;
    return m_nTimeout < 0 ? s_nSQLServerTimeoutInit : m_nTimeout;
}

int TabexDatabase::ImplicitCommitSync(int)
{
    return 0;
}

// ---- TabexTransaction ----

TabexTransaction::TabexTransaction(TabexDatabase* database, int commitAtEnd, int beginNow)
    : m_pDatabase(database)
    , m_bCommitAtEnd(commitAtEnd)
{
    if (beginNow)
        BeginTrans();
}

TabexTransaction::~TabexTransaction()
{
    if (m_bCommitAtEnd)
        CommitTrans();
    else
        RollbackTrans();
}

void TabexTransaction::BeginTrans()
{
    if (!m_pDatabase || m_pDatabase->IsTrans() || !m_pDatabase->CanTrans())
        return;
    m_bOwns = 1;
    m_pDatabase->BeginTrans();
}

void TabexTransaction::CommitTrans()
{
    if (!m_bOwns)
        return;
    m_pDatabase->CommitTrans();
    m_bOwns = 0;
}

void TabexTransaction::RollbackTrans()
{
    if (!m_bOwns)
        return;
    m_pDatabase->RollbackTrans();
    m_bOwns = 0;
}

// ---- archive form ----

DArchive& operator<<(DArchive& archive, const TabexDatabase& database)
{
    // The stored identity never carries a password.
    archive << QStringLiteral("ADO")
            << TabexConnectionString(database.GetName()).GetTextWithoutPassword();
    return archive;
}

DArchive& operator>>(DArchive& archive, TabexDatabase& database)
{
    QString kind;
    archive >> kind;
    if (kind != QLatin1String("ADO"))
        TabexThrowException(8);
    QString name;
    archive >> name;
    database.SetName(name);
    return archive;
}
