#pragma once

// The dialect of a back end: everything that differs between SQLite files and
// PostgreSQL databases lives behind this interface and nowhere else. Code of the
// library writes SQL with identifiers in square brackets and values as "?"
// parameters; the dialect turns the brackets into its quoting, names the column
// types, reads the catalogue and carries out the schema changes each back end
// can or cannot make in place.

#include <tabex/TabexCommand.h>
#include <tabex/TabexSchema.h>
#include <tabex/tabex_export.h>

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

class QSqlDatabase;
class TabexConnectionString;
class TabexDatabase;

// A column as the database has it.
struct TabexColumnInfo
{
    QString name;
    int type = 0; // TabexFieldDef::ColumnType_e; 0 when the declared type is none of ours
    long size = 0; // characters of a 202 column
    bool nullable = true;
    bool identity = false;
    QString declared; // the back end's own type text, for columns kept as they are
};

// An index as the database has it.
struct TabexIndexInfo
{
    QString name;
    bool primary = false;
    bool unique = false;
    QList<QPair<QString, bool>> columns; // name, descending
};

class TABEX_EXPORT TabexDialect
{
public:
    virtual ~TabexDialect();

    static std::unique_ptr<TabexDialect> Create(bool postgres);

    virtual bool IsPostgres() const = 0;

    // A quoted identifier in its exact case, every double quote doubled.
    static QString Quote(const QString& identifier);
    // Code's SQL with [bracketed] identifiers turned into quoted ones; text in
    // single quotes and subscripts after a name (a[1]) are left alone.
    static QString Translate(const QString& sql);

    virtual QString BoolLiteral(bool value) const = 0;
    // A date literal comparable with the stored dates: the time of day only when
    // the date carries one.
    virtual QString DateLiteral(const QDateTime& value, bool withTime) const = 0;
    // What the driver is given for a date parameter: the day and clock time the
    // value shows, stored as they stand (dates are zone-less, kernix/DDate.h).
    virtual QVariant DateParameter(const QDateTime& value) const = 0;
    // A parameter as the driver takes it: dates as DateParameter, the rest as is.
    QVariant Parameter(const QVariant& value) const;
    // The zone-less date of a field's value as the driver gives it; invalid for
    // null and for values that are no date.
    static QDateTime DateOfField(const QVariant& value);
    // A conditional expression of code's SQL text.
    virtual QString ConditionalText(
        const QString& condition, const QString& whenTrue, const QString& whenFalse) const = 0;
    // After rows were written with explicit ids: the next generated id of the
    // table's identity column comes after the greatest one.
    virtual void SyncIdentity(
        TabexDatabase& db, const QString& table, const QString& column) const = 0;
    // A text literal: the text between apostrophes, every apostrophe doubled.
    static QString TextLiteral(const QString& text);

    // ---- connection ----
    virtual QString DriverName() const = 0;
    virtual void Configure(
        QSqlDatabase& db, const TabexConnectionString& cs, int timeout, bool forCreate) const = 0;
    // After the provider opened: session settings (journal, locking, time-out).
    virtual void AfterOpen(TabexDatabase& db, int mode, int timeout) const = 0;
    virtual void SetTimeout(TabexDatabase& db, int seconds) const = 0;
    virtual long ServerVersion(TabexDatabase& db) const = 0;
    virtual QString SessionUser(TabexDatabase& db) const = 0;

    // ---- catalogue ----
    virtual bool TableExists(TabexDatabase& db, const QString& table) const = 0;
    virtual QList<TabexColumnInfo> Columns(TabexDatabase& db, const QString& table) const = 0;
    virtual QList<TabexIndexInfo> Indexes(TabexDatabase& db, const QString& table) const = 0;

    // ---- schema ----
    // The column type of a field; this base names the types every back end
    // spells alike, a dialect names its own and leaves the rest to it.
    virtual QString TypeName(const TabexFieldDef& field) const;
    virtual QString ColumnDefinition(const TabexFieldDef& field) const = 0;
    virtual void CreateVersionTable(TabexDatabase& db) const = 0;
    // Inside a transaction: takes the version table for this connection until
    // the end of the transaction, waiting while another connection holds it,
    // so that one conversion at a time reads and writes the versions.
    virtual void LockVersionTable(TabexDatabase& db) const = 0;
    virtual void CreateTable(TabexDatabase& db, const QString& table, const TabexFieldDef* fields,
        const TabexIndexDef* indexes) const = 0;
    // Brings the columns in line: `changed` exist with another type, size,
    // nullability or identity; `added` are missing. Every value of a changed
    // column was found convertible before this is called.
    virtual void ApplyColumns(TabexDatabase& db, const QString& table, const TabexFieldDef* fields,
        const TabexIndexDef* indexes, const QList<TabexColumnInfo>& existing,
        const QList<const TabexFieldDef*>& changed,
        const QList<const TabexFieldDef*>& added) const = 0;
    // The condition that holds for a value of `column` that converts to the new
    // definition without loss; the check counts the rows where it does not.
    virtual QString ConvertibleCondition(
        const TabexColumnInfo& column, const TabexFieldDef& target) const = 0;

    // Whether an index definition applies to this back end.
    virtual bool IndexApplies(const TabexIndexDef& index, long serverVersion) const = 0;
    // The name the database knows the index by (index names are per schema on
    // both back ends, so the table's name is part of it).
    virtual QString IndexName(const QString& table, const TabexIndexDef& index) const = 0;
    // Compares the primary key with the definition's and makes it match.
    virtual void CheckPrimaryKey(TabexDatabase& db, const QString& table,
        const TabexFieldDef* fields, const TabexIndexDef* indexes, const TabexIndexDef& primary,
        const QList<TabexIndexInfo>& existing) const = 0;
    virtual void CreateIndex(
        TabexDatabase& db, const QString& table, const TabexIndexDef& index) const = 0;
    virtual void DropIndex(
        TabexDatabase& db, const QString& table, const TabexIndexInfo& index) const = 0;
    // Forced re-check: whether every index is dropped before the indexes are made
    // again (as on the shared server), or the definitions are only compared.
    virtual bool DropsIndexesWhenForced() const = 0;

    virtual void CreateProcedure(
        TabexDatabase& db, const QString& name, const QString& text) const = 0;
    virtual void CreateTrigger(
        TabexDatabase& db, const QString& name, const QString& text) const = 0;

    // ---- stored procedures ----
    // The procedure's parameters in order, with "@RETURN_VALUE" first for a
    // function that returns one value; throws when the procedure does not exist or
    // the back end has none.
    virtual QList<TabexParameterInfo> ProcedureParameters(
        TabexDatabase& db, const QString& name) const = 0;
    // The statement that calls the procedure with that many "?" arguments.
    virtual QString CallProcedure(const QString& name, int arguments) const = 0;

    // ---- files and databases ----
    virtual void CreateDatabase(TabexDatabase& db, const TabexConnectionString& cs) const = 0;
    // Compacts the database file; false when there is nothing to compact.
    virtual bool CanCompact() const = 0;

    // The default of a column that is added NOT NULL to a table with rows: the
    // type's null value.
    QString ZeroLiteral(const TabexFieldDef& field) const;

    // The definition of an index's columns as SQL text.
    static QString IndexColumns(const TabexIndexDef& index);
    // The primary key's column names.
    static QStringList PrimaryColumns(const TabexIndexDef& index);
    // The names quoted and separated by commas, as a column list is written.
    static QString QuotedList(const QStringList& names);
    // Whether an index's columns are the wanted names, in order, in any case.
    static bool SameColumns(const QList<QPair<QString, bool>>& columns, const QStringList& wanted);
    // The column of that name in any case (the last when several match); null
    // when there is none.
    static const TabexColumnInfo* FindColumn(
        const QList<TabexColumnInfo>& columns, const QString& name);

protected:
    // CREATE [UNIQUE] INDEX of the index over the table, as both back ends
    // write it; a dialect appends its own clauses.
    QString CreateIndexStatement(const QString& table, const TabexIndexDef& index) const;
};
