#pragma once

// One open database of the suite: a SQLite file or a PostgreSQL database, reached
// through one Qt SQL connection. Its connection string is its name and identity.
//
// Every SQL text handed to the database is code's own text: identifiers are
// written in square brackets ([Lista].[Codice]) and turned into the back end's
// quoting by the dialect; values go only as bound parameters ("?" placeholders
// with a QVariantList). Nothing a user typed is ever pasted into SQL text.
//
// Inside a transaction every statement runs under a savepoint, so that a
// statement that fails (an insert refused by a unique index, a lookup of a table
// not yet created) leaves the transaction usable on PostgreSQL as on SQLite.

#include <tabex/tabex_export.h>

#include <tabex/TabexException.h>
#include <tabex/TabexSchema.h>

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

class DArchive;
class DProgress;
class QSqlDatabase;
class QSqlQuery;
class TabexDialect;
class TabexRecordset;

class TABEX_EXPORT TabexDatabase
{
public:
    enum State : unsigned char {
        stateOpen = 0x01,
        stateTrans = 0x02,
        stateCanTrans = 0x04,
        stateReadOnly = 0x10,
        stateExclusive = 0x20,
        stateSQLServer = 0x40,
    };

    // Section and entries of the connection settings.
    static const char* const s_lpszSection; // "Database"
    static const char* const s_lpszNameEntry; // "Connection"
    static const char* const s_lpszAskEntry;
    static const char* const s_lpszCreateJETEntry;
    static const char* const s_lpszSelJETEntry;
    static const char* const s_lpszSelServerEntry;
    static const char* const s_lpszSelProtectEntry;
    static const char* const s_lpszSelDatabaseEntry;
    static const char* const s_lpszDatabaseListEntry; // "ListDatabase%ld"
    static const char* const s_lpszServerEntry;
    static const char* const s_lpszProtectEntry;
    static const char* const s_lpszJetNameMax;
    static const char* const s_lpszClientCursorEntry;
    static const char* const s_lpszGestisciApertiEntry;
    static const char* const s_lpszTimeoutEntry;
    static const char* const s_lpszOldNameEntry; // "Name"
    static const int s_nSQLServerTimeoutInit = 60;

    TabexDatabase();
    virtual ~TabexDatabase();

    TabexDatabase(const TabexDatabase&) = delete;
    TabexDatabase& operator=(const TabexDatabase&) = delete;

    // Opens with the stored name and the check on.
    void Open();
    // Closes, then opens the database the string names; with `check` the schema
    // check of the whole database runs and, when it refuses, the database is
    // closed again (callers test IsOpen). Provider failures throw.
    void Open(const QString& connection, int check);
    void Close();

    QString GetName() const { return m_strName; }
    void SetName(const QString& name) { m_strName = name; }

    int IsOpen() const { return (m_bState & stateOpen) != 0; }
    int IsTrans() const { return (m_bState & stateTrans) != 0; }
    int CanTrans() const { return (m_bState & stateCanTrans) != 0; }
    int IsReadOnly() const { return (m_bState & stateReadOnly) != 0; }
    int IsSQLServer() const { return (m_bState & stateSQLServer) != 0; }
    int IsExclusive() const { return (m_bState & stateExclusive) != 0; }
    int CanUpdate() const { return !IsReadOnly(); }
    unsigned char GetState() const { return m_bState; }

    // The two connection strings name the same database.
    int IsSame(const TabexDatabase& other) const;

    // Provider transactions; failures are silent. TabexTransaction makes them one
    // level deep.
    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();

    // Runs one statement that returns no rows. Returns 1; failures throw.
    int Execute(const QString& sql, const QVariantList& parameters = {});
    // The same, but a failure is returned as 0 (and logged) instead of thrown;
    // inside a transaction the statement's effects are undone and the
    // transaction goes on.
    int ExecuteMayFail(const QString& sql, const QVariantList& parameters = {});
    // Deletes the rows of `table` that meet the condition.
    int Delete(const QString& table, const QString& condition, const QVariantList& parameters = {});

    // Writes `value` into `field` of every row of `table` that meets the condition
    // (all rows for an empty condition); no matching row is no error.
    void Update(const QVariant& value, const QString& field, const QString& table,
        const QString& condition = QString(), const QVariantList& parameters = {});

    // Reads `field` (a column name, or an expression of code such as
    // "MAX([InsOrder])") of the first row that meets the condition; null when no
    // row matches. The typed forms give 0, an empty text or buffer or a null date
    // for null, and throw TabexException for a value of another kind.
    void Lookup(QVariant& result, const QString& field, const QString& table,
        const QString& condition = QString(), const QVariantList& parameters = {});
    void Lookup(long& result, const QString& field, const QString& table,
        const QString& condition = QString(), const QVariantList& parameters = {});
    void Lookup(QString& result, const QString& field, const QString& table,
        const QString& condition = QString(), const QVariantList& parameters = {});
    void Lookup(double& result, const QString& field, const QString& table,
        const QString& condition = QString(), const QVariantList& parameters = {});
    void Lookup(QByteArray& result, const QString& field, const QString& table,
        const QString& condition = QString(), const QVariantList& parameters = {});
    void Lookup(QDateTime& result, const QString& field, const QString& table,
        const QString& condition = QString(), const QVariantList& parameters = {});
    // Every listed field of the first matching row, in order; when no row
    // matches the results keep their values. `fields` is a list of column names.
    void Lookup(QVariantList& results, const QStringList& fields, const QString& table,
        const QString& condition = QString(), const QVariantList& parameters = {});

    // A query on the connection, prepared from code's SQL text (brackets turned
    // into the dialect's quoting) and run with the parameters. Failures throw.
    QSqlQuery Query(const QString& sql, const QVariantList& parameters = {});
    // The same, read once forward when nothing else runs meanwhile (outside a
    // transaction): the rows are not kept by the driver as well.
    QSqlQuery Query(const QString& sql, const QVariantList& parameters, bool forwardOnly);
    // Throws the error that ended the reading of a query's rows, if any: rows
    // read forward come as the server makes them, and a failure on one of them
    // only shows as the end of the rows.
    void CheckFetched(const QSqlQuery& query) const;

    // After rows were written with explicit ids (copies, imports): ids generated
    // later come after the greatest id of the table. The generator never moves
    // back: ids it gave out stay given, committed or not.
    void SyncIdentity(const QString& table, const QString& column);

    // The major version of the PostgreSQL server; -1 for SQLite; 0 when unknown.
    long GetVersion();
    // The login of the connection: the session user on PostgreSQL with
    // integrated security, else the connection string's user.
    QString GetUser();

    // Connection settings of section "Database".
    void LoadRegistry();
    void WriteRegistry();
    static int IsAsk();
    static void SetAsk(int ask);

    // Free named values that callers attach to the database.
    void SetProperty(const QString& key, const QString& value);
    QString GetProperty(const QString& key) const;
    void RemoveProperty(const QString& key);
    const QMap<QString, QString>& GetProperties() const { return m_properties; }
    void CopyProperty(const TabexDatabase* from);

    // Statement time-out in seconds, read once from the configuration "Timeout".
    int GetSQLServerTimeout();
    void SetTimeOut(long seconds, int save);
    long GetTimeOut() const;

    // Kept for callers; commit synchronisation is the back end's own business
    // here, so the old value is always 0.
    int ImplicitCommitSync(int on);

    // Quoting and SQL of the back end; the only place that knows the two apart.
    const TabexDialect& Dialect() const;
    QString Quote(const QString& identifier) const;
    QString Translate(const QString& sql) const;
    QSqlDatabase Connection() const;

    // ---- schema check and upgrade, files ----
    int CheckSchema(TabexArchiveDef& definition, DProgress* progress);
    void CheckSchema(
        const QString& table, const TabexFieldDef* fields, const TabexIndexDef* indexes);
    void CheckSchema(const TabexTableDef& table)
    {
        CheckSchema(QString::fromUtf8(table.lpszName), table.pFieldDef, table.pIndexDef);
    }
    void CheckVersionSchema();
    int CanChangeSchema() const;
    long GetArchiveVersion(const QString& name);
    void SetArchiveVersion(const QString& name, long version);
    void SchemaCreateProcedure(const QString& name, const QString& text);
    void SchemaCreateTrigger(const QString& name, const QString& text);
    void ArchiveDelete(TabexArchiveDef& definition, long archiveId, TabexArchiveDef* keep);
    // A new database (a new SQLite file, which must not exist yet; a new
    // PostgreSQL database on the server), then Open(connection, check).
    void Create(const QString& connection, int check);
    // Compacts the SQLite file (always for 0, else only above sizeMB); nonzero on
    // success; 0 for PostgreSQL, which keeps itself. The file is replaced by its
    // compacted copy, so no other connection (of this process or another) may
    // have it open: while one does, compacting is refused with a message.
    int Compact(int sizeMB);

protected:
    [[noreturn]] void ThrowError(const QString& source, const QString& description) const;

private:
    friend class TabexSchemaChecker;
    friend class TabexCommand;

    void RunQuery(QSqlQuery& query, const QString& sql, const QVariantList& parameters);
    QString SelectText(const QString& field, const QString& table, const QString& condition) const;
    void OpenConnection(const QString& connection, bool forCreate);

    int m_nTimeout = -1;
    QString m_strName;
    QMap<QString, QString> m_properties;
    long m_lServerVersion = 0;
    unsigned char m_bState = 0;
    QString m_strConnectionName; // Qt SQL connection, empty when none
    std::unique_ptr<TabexDialect> m_pDialect;
    int m_nSavepoint = 0;
};

// The stored form of a database: the text "ADO" and the connection string without
// its password. Reading a form that is not "ADO" throws code 8. Not opened.
TABEX_EXPORT DArchive& operator<<(DArchive& archive, const TabexDatabase& database);
TABEX_EXPORT DArchive& operator>>(DArchive& archive, TabexDatabase& database);

// A scoped transaction one level deep: it begins only when its database is not
// in a transaction and can transact; an inner scope joins the outer one; only the
// scope that began it commits (when built with commit-at-end) or rolls back.
class TABEX_EXPORT TabexTransaction
{
public:
    TabexTransaction(TabexDatabase* database, int commitAtEnd, int beginNow);
    virtual ~TabexTransaction();

    TabexTransaction(const TabexTransaction&) = default;
    TabexTransaction& operator=(const TabexTransaction&) = default;

    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    int IsTrans() const { return m_bOwns; }

private:
    TabexDatabase* m_pDatabase;
    int m_bOwns = 0;
    int m_bCommitAtEnd;
};
