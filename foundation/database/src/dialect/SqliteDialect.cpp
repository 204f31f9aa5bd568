// SQLite files. Column types are declared with the names below and read back from
// the declarations; an identity column is the table's INTEGER PRIMARY KEY
// AUTOINCREMENT. SQLite cannot change a column or a primary key in place, so such
// changes rebuild the table: a new table with the definition is filled from the
// old one, the old one is dropped and the new one renamed, all inside the check's
// transaction, so that a failure or a crash leaves the old table as it was.

#include "dialect/TabexDialect.h"

#include <tabex/TabexConnectionString.h>
#include <tabex/TabexDatabase.h>

#include <kernix/DDate.h>

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

class SqliteDialect final : public TabexDialect
{
public:
    bool IsPostgres() const override { return false; }
    QString BoolLiteral(bool value) const override
    {
        return value ? QStringLiteral("1") : QStringLiteral("0");
    }
    QString DriverName() const override { return QStringLiteral("QSQLITE"); }
    // Dates are stored as ISO texts, so a literal in the same form compares
    // with them as text does.
    QString DateLiteral(const QDateTime& value, bool withTime) const override
    {
        return u'\''
            + value.toString(withTime ? QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")
                                      : QStringLiteral("yyyy-MM-ddT00:00:00.000"))
            + u'\'';
    }
    QVariant DateParameter(const QDateTime& value) const override
    {
        const QDateTime plain = DDateTimePlain(value);
        if (!plain.isValid())
            return QVariant(QMetaType(QMetaType::QString));
        return plain.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    }
    // An explicit id moves the table's sequence on by itself.
    void SyncIdentity(TabexDatabase&, const QString&, const QString&) const override { }
    QString ConditionalText(
        const QString& condition, const QString& whenTrue, const QString& whenFalse) const override
    {
        return QStringLiteral("IIF(") + condition + u',' + whenTrue + u',' + whenFalse + u')';
    }

    void Configure(QSqlDatabase& db, const TabexConnectionString& cs, int timeout,
        bool forCreate) const override
    {
        const QString file = cs.GetDataSource();
        db.setDatabaseName(file);
        QStringList options;
        options << QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(qMax(timeout, 0) * 1000);
        if ((cs.GetMode() & TabexConnectionString::adModeReadWrite)
            == TabexConnectionString::adModeRead)
            options << QStringLiteral("QSQLITE_OPEN_READONLY");
        db.setConnectOptions(options.join(u';'));
        // Opening must never make a file, and creating never takes an old one.
        if (forCreate && QFileInfo::exists(file))
            TabexThrowText(QStringLiteral("SQLite-->")
                + TabexFormat(TabexLoadString(TabexString::FileExists), {file}));
        if (!forCreate && !QFileInfo(file).isFile())
            TabexThrowText(QStringLiteral("SQLite-->")
                + TabexFormat(TabexLoadString(TabexString::FileMissing), {file}));
    }

    void AfterOpen(TabexDatabase& db, int mode, int) const override
    {
        if ((mode & TabexConnectionString::adModeReadWrite) != TabexConnectionString::adModeRead)
            db.ExecuteMayFail(QStringLiteral("PRAGMA journal_mode=WAL"));
        if (mode & TabexConnectionString::adModeShareExclusive)
            db.ExecuteMayFail(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
    }

    void SetTimeout(TabexDatabase& db, int seconds) const override
    {
        db.ExecuteMayFail(QStringLiteral("PRAGMA busy_timeout=%1").arg(qMax(seconds, 0) * 1000));
    }

    long ServerVersion(TabexDatabase&) const override { return -1; }
    QString SessionUser(TabexDatabase&) const override { return QString(); }

    bool TableExists(TabexDatabase& db, const QString& table) const override
    {
        QSqlQuery q = db.Query(
            QStringLiteral(
                "SELECT 1 FROM sqlite_master WHERE type='table' AND lower(name)=lower(?)"),
            {table});
        return q.next();
    }

    QString TableSql(TabexDatabase& db, const QString& table) const
    {
        QSqlQuery q = db.Query(
            QStringLiteral(
                "SELECT sql FROM sqlite_master WHERE type='table' AND lower(name)=lower(?)"),
            {table});
        return q.next() ? q.value(0).toString() : QString();
    }

    QList<TabexColumnInfo> Columns(TabexDatabase& db, const QString& table) const override
    {
        const bool autoincrement
            = TableSql(db, table).contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
        QSqlQuery q = db.Query(QStringLiteral("PRAGMA table_info(") + Quote(table) + u')');
        QList<TabexColumnInfo> columns;
        int pkCount = 0;
        while (q.next()) {
            TabexColumnInfo c;
            c.name = q.value(1).toString();
            c.declared = q.value(2).toString();
            c.nullable = q.value(3).toInt() == 0;
            const int pk = q.value(5).toInt();
            pkCount += pk > 0;
            const QString t = c.declared.toUpper();
            static const QRegularExpression varchar(QStringLiteral("^VARCHAR\\s*\\((\\d+)\\)$"));
            if (const auto m = varchar.match(t); m.hasMatch()) {
                c.type = TabexFieldDef::typeText;
                c.size = m.captured(1).toLong();
            } else if (t == QLatin1String("SMALLINT"))
                c.type = TabexFieldDef::typeShort;
            else if (t == QLatin1String("INTEGER")) {
                c.type = TabexFieldDef::typeLong;
                c.identity = pk == 1 && autoincrement;
            } else if (t == QLatin1String("DOUBLE"))
                c.type = TabexFieldDef::typeDouble;
            else if (t == QLatin1String("DATETIME"))
                c.type = TabexFieldDef::typeDate;
            else if (t == QLatin1String("BOOLEAN"))
                c.type = TabexFieldDef::typeBool;
            else if (t == QLatin1String("TINYINT"))
                c.type = TabexFieldDef::typeByte;
            else if (t == QLatin1String("UNIQUEIDENTIFIER"))
                c.type = TabexFieldDef::typeGUID;
            else if (t == QLatin1String("TEXT"))
                c.type = TabexFieldDef::typeMemo;
            else if (t == QLatin1String("BLOB"))
                c.type = TabexFieldDef::typeLongBinary;
            if (c.identity)
                c.nullable = false;
            columns << c;
        }
        if (pkCount > 1)
            for (auto& c : columns)
                c.identity = false;
        return columns;
    }

    QList<TabexIndexInfo> Indexes(TabexDatabase& db, const QString& table) const override
    {
        QList<TabexIndexInfo> indexes;
        // The primary key, from the table's columns.
        {
            QSqlQuery q = db.Query(QStringLiteral("PRAGMA table_info(") + Quote(table) + u')');
            QMap<int, QString> pk;
            while (q.next())
                if (q.value(5).toInt() > 0)
                    pk.insert(q.value(5).toInt(), q.value(1).toString());
            if (!pk.isEmpty()) {
                TabexIndexInfo primary;
                primary.name = QStringLiteral("PRIMARY KEY");
                primary.primary = primary.unique = true;
                for (const QString& name : pk)
                    primary.columns << qMakePair(name, false);
                indexes << primary;
            }
        }
        QSqlQuery list = db.Query(QStringLiteral("PRAGMA index_list(") + Quote(table) + u')');
        QList<QPair<QString, bool>> found;
        while (list.next())
            if (list.value(3).toString() == QLatin1String("c"))
                found << qMakePair(list.value(1).toString(), list.value(2).toInt() != 0);
        for (const auto& [name, unique] : found) {
            TabexIndexInfo info;
            info.name = name;
            info.unique = unique;
            QSqlQuery cols = db.Query(QStringLiteral("PRAGMA index_xinfo(") + Quote(name) + u')');
            while (cols.next())
                if (cols.value(5).toInt() == 1)
                    info.columns << qMakePair(cols.value(2).toString(), cols.value(3).toInt() != 0);
            indexes << info;
        }
        return indexes;
    }

    QString TypeName(const TabexFieldDef& field) const override
    {
        switch (field.eType) {
        case TabexFieldDef::typeDouble:
            return QStringLiteral("DOUBLE");
        case TabexFieldDef::typeDate:
            return QStringLiteral("DATETIME");
        case TabexFieldDef::typeByte:
            return QStringLiteral("TINYINT");
        case TabexFieldDef::typeGUID:
            return QStringLiteral("UNIQUEIDENTIFIER");
        case TabexFieldDef::typeLongBinary:
            return QStringLiteral("BLOB");
        default:
            return TabexDialect::TypeName(field);
        }
    }

    QString ColumnDefinition(const TabexFieldDef& field) const override
    {
        const QString name = Quote(QString::fromUtf8(field.lpszName));
        if (field.dwFlags & TabexFieldDef::flagIdentity)
            return name + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
        QString def = name + u' ' + TypeName(field);
        if (!(field.dwFlags & TabexFieldDef::flagNullable))
            def += QStringLiteral(" NOT NULL");
        return def;
    }

    // A write as the transaction's first statement makes it the file's one
    // writer from here on (the transaction then reads what the last writer
    // committed); a second conversion waits.
    void LockVersionTable(TabexDatabase& db) const override
    {
        db.Execute(QStringLiteral("UPDATE [Program] SET [Version]=[Version] WHERE 0=1"));
    }

    void CreateVersionTable(TabexDatabase& db) const override
    {
        db.Execute(QStringLiteral("CREATE TABLE [Program] ([Name] VARCHAR(25) NOT NULL, "
                                  "[Version] INTEGER, PRIMARY KEY ([Name]))"));
    }

    static const TabexIndexDef* primaryOf(const TabexIndexDef* indexes)
    {
        for (const TabexIndexDef* i = indexes; i && i->lpszName; ++i)
            if (i->bPrimary && i->nVersion <= 0)
                return i;
        return nullptr;
    }

    static const TabexFieldDef* identityOf(const TabexFieldDef* fields)
    {
        for (const TabexFieldDef* f = fields; f && f->lpszName; ++f)
            if (f->dwFlags & TabexFieldDef::flagIdentity)
                return f;
        return nullptr;
    }

    QString CreateStatement(const QString& table, const TabexFieldDef* fields,
        const TabexIndexDef* indexes, const QList<TabexColumnInfo>& keep) const
    {
        QStringList parts;
        const TabexFieldDef* identity = identityOf(fields);
        for (const TabexFieldDef* f = fields; f && f->lpszName; ++f) {
            if (f == identity || !(f->dwFlags & TabexFieldDef::flagIdentity)) {
                parts << ColumnDefinition(*f);
            } else {
                // A second identity cannot exist in SQLite: a plain integer.
                TabexFieldDef plain = *f;
                plain.dwFlags &= ~TabexFieldDef::flagIdentity;
                parts << ColumnDefinition(plain);
            }
        }
        for (const TabexColumnInfo& c : keep)
            parts << Quote(c.name) + u' ' + c.declared
                    + (c.nullable ? QString() : QStringLiteral(" NOT NULL"));
        const TabexIndexDef* primary = primaryOf(indexes);
        if (primary) {
            const QStringList columns = PrimaryColumns(*primary);
            const bool onIdentity = identity && columns.size() == 1
                && columns.front().compare(
                       QString::fromUtf8(identity->lpszName), Qt::CaseInsensitive)
                    == 0;
            if (!onIdentity && !identity)
                parts << QStringLiteral("PRIMARY KEY (") + QuotedList(columns) + u')';
        }
        return QStringLiteral("CREATE TABLE ") + Quote(table) + QStringLiteral(" (")
            + parts.join(QStringLiteral(", ")) + u')';
    }

    void CreateTable(TabexDatabase& db, const QString& table, const TabexFieldDef* fields,
        const TabexIndexDef* indexes) const override
    {
        db.Execute(CreateStatement(table, fields, indexes, {}));
    }

    // Rebuilds the table with the definition, keeping columns no definition names.
    void Rebuild(TabexDatabase& db, const QString& table, const TabexFieldDef* fields,
        const TabexIndexDef* indexes, const QList<TabexColumnInfo>& existing) const
    {
        QList<TabexColumnInfo> keep;
        for (const TabexColumnInfo& c : existing) {
            bool named = false;
            for (const TabexFieldDef* f = fields; f && f->lpszName; ++f)
                named = named
                    || c.name.compare(QString::fromUtf8(f->lpszName), Qt::CaseInsensitive) == 0;
            if (!named)
                keep << c;
        }
        // The indexes of the table as written, to be made again on the new one.
        QStringList indexSql;
        {
            QSqlQuery q = db.Query(QStringLiteral("SELECT sql FROM sqlite_master WHERE "
                                                  "type='index' AND lower(tbl_name)=lower(?) "
                                                  "AND sql IS NOT NULL"),
                {table});
            while (q.next())
                indexSql << q.value(0).toString();
        }
        const QString temp = table + QStringLiteral("__tabex_rebuild");
        db.ExecuteMayFail(QStringLiteral("DROP TABLE IF EXISTS ") + Quote(temp));
        db.Execute(CreateStatement(temp, fields, indexes, keep));

        QStringList targets;
        QStringList sources;
        for (const TabexFieldDef* f = fields; f && f->lpszName; ++f) {
            const QString name = QString::fromUtf8(f->lpszName);
            const TabexColumnInfo* old = FindColumn(existing, name);
            targets << Quote(name);
            if (!old) {
                sources << ((f->dwFlags & TabexFieldDef::flagNullable)
                            || (f->dwFlags & TabexFieldDef::flagIdentity)
                        ? QStringLiteral("NULL")
                        : ZeroLiteral(*f));
                continue;
            }
            const QString col = Quote(old->name);
            switch (f->eType) {
            case TabexFieldDef::typeText:
            case TabexFieldDef::typeMemo:
                sources << QStringLiteral("CAST(%1 AS TEXT)").arg(col);
                break;
            case TabexFieldDef::typeLongBinary:
                sources << QStringLiteral("CAST(%1 AS BLOB)").arg(col);
                break;
            default:
                sources << col;
                break;
            }
        }
        for (const TabexColumnInfo& c : keep) {
            targets << Quote(c.name);
            sources << Quote(c.name);
        }
        db.Execute(QStringLiteral("INSERT INTO ") + Quote(temp) + QStringLiteral(" (")
            + targets.join(QStringLiteral(", ")) + QStringLiteral(") SELECT ")
            + sources.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + Quote(table));
        db.Execute(QStringLiteral("DROP TABLE ") + Quote(table));
        db.Execute(QStringLiteral("ALTER TABLE ") + Quote(temp) + QStringLiteral(" RENAME TO ")
            + Quote(table));
        // Indexes whose columns are gone cannot come back; the check makes the
        // defined ones again anyway.
        for (const QString& sql : indexSql)
            db.ExecuteMayFail(sql);
    }

    void ApplyColumns(TabexDatabase& db, const QString& table, const TabexFieldDef* fields,
        const TabexIndexDef* indexes, const QList<TabexColumnInfo>& existing,
        const QList<const TabexFieldDef*>& changed,
        const QList<const TabexFieldDef*>& added) const override
    {
        bool rebuild = !changed.isEmpty();
        for (const TabexFieldDef* f : added)
            rebuild = rebuild || (f->dwFlags & TabexFieldDef::flagIdentity);
        if (rebuild) {
            Rebuild(db, table, fields, indexes, existing);
            return;
        }
        for (const TabexFieldDef* f : added) {
            QString def = ColumnDefinition(*f);
            if (!(f->dwFlags & TabexFieldDef::flagNullable))
                def += QStringLiteral(" DEFAULT ") + ZeroLiteral(*f);
            db.Execute(QStringLiteral("ALTER TABLE ") + Quote(table)
                + QStringLiteral(" ADD COLUMN ") + def);
        }
    }

    QString ConvertibleCondition(
        const TabexColumnInfo& column, const TabexFieldDef& target) const override
    {
        const QString c = Quote(column.name);
        const bool nullable = target.dwFlags & TabexFieldDef::flagNullable;
        QString value;
        const QString numericText = QStringLiteral(
            "(typeof(%1)='text' AND trim(%1)<>'' AND NOT (trim(%1) GLOB '*[^0-9+-]*'))")
                                        .arg(c);
        auto integerIn = [&](qint64 lo, qint64 hi) {
            return QStringLiteral("((typeof(%1)='integer' OR (typeof(%1)='real' AND %1=CAST(%1 AS "
                                  "INTEGER)) OR %2) AND CAST(%1 AS INTEGER) BETWEEN %3 AND %4)")
                .arg(c, numericText)
                .arg(lo)
                .arg(hi);
        };
        switch (target.eType) {
        case TabexFieldDef::typeShort:
            value = integerIn(-32768, 32767);
            break;
        case TabexFieldDef::typeLong:
            value = integerIn(-2147483648LL, 2147483647LL);
            break;
        case TabexFieldDef::typeByte:
            value = integerIn(0, 255);
            break;
        case TabexFieldDef::typeDouble:
            value = QStringLiteral("(typeof(%1) IN ('integer','real') OR (typeof(%1)='text' AND "
                                   "trim(%1)<>'' AND NOT (trim(%1) GLOB '*[^0-9.eE+-]*')))")
                        .arg(c);
            break;
        case TabexFieldDef::typeBool:
            value = QStringLiteral("(typeof(%1) IN ('integer','real') AND %1 IN (0,1))").arg(c);
            break;
        case TabexFieldDef::typeDate:
            value = QStringLiteral("(typeof(%1)='text' AND datetime(%1) IS NOT NULL)").arg(c);
            break;
        case TabexFieldDef::typeGUID:
            value = QStringLiteral("(typeof(%1)='text' AND length(%1) IN (36,38))").arg(c);
            break;
        case TabexFieldDef::typeText:
            value = QStringLiteral("(typeof(%1)<>'blob' AND length(CAST(%1 AS TEXT))<=%2)")
                        .arg(c)
                        .arg(target.lSize);
            break;
        case TabexFieldDef::typeMemo:
            value = QStringLiteral("typeof(%1)<>'blob'").arg(c);
            break;
        default:
            value = QStringLiteral("1=1");
            break;
        }
        return QStringLiteral("(%1 IS NULL AND %2) OR (%1 IS NOT NULL AND %3)")
            .arg(c, nullable ? QStringLiteral("1=1") : QStringLiteral("1=0"), value);
    }

    bool IndexApplies(const TabexIndexDef& index, long) const override
    {
        return index.nVersion == 0 || index.nVersion == -1;
    }

    QString IndexName(const QString& table, const TabexIndexDef& index) const override
    {
        if (index.bPrimary)
            return QStringLiteral("PRIMARY KEY");
        return table + u'_' + QString::fromUtf8(index.lpszName);
    }

    void CheckPrimaryKey(TabexDatabase& db, const QString& table, const TabexFieldDef* fields,
        const TabexIndexDef* indexes, const TabexIndexDef& primary,
        const QList<TabexIndexInfo>& existing) const override
    {
        // An identity column is the table's primary key in SQLite; a primary
        // index on other columns is then kept as a unique index.
        const TabexFieldDef* identity = identityOf(fields);
        QStringList wanted = PrimaryColumns(primary);
        if (identity
            && !(wanted.size() == 1
                && wanted.front().compare(
                       QString::fromUtf8(identity->lpszName), Qt::CaseInsensitive)
                    == 0)) {
            TabexIndexDef unique = primary;
            unique.bPrimary = 0;
            unique.bUnique = 1;
            const QString name = IndexName(table, unique);
            for (const TabexIndexInfo& i : existing)
                if (i.name.compare(name, Qt::CaseInsensitive) == 0)
                    return;
            CreateIndex(db, table, unique);
            wanted = QStringList {QString::fromUtf8(identity->lpszName)};
        }
        QList<QPair<QString, bool>> have;
        for (const TabexIndexInfo& i : existing)
            if (i.primary)
                have << i.columns;
        if (!SameColumns(have, wanted))
            Rebuild(db, table, fields, indexes, Columns(db, table));
    }

    void CreateIndex(
        TabexDatabase& db, const QString& table, const TabexIndexDef& index) const override
    {
        db.Execute(CreateIndexStatement(table, index));
    }

    void DropIndex(TabexDatabase& db, const QString&, const TabexIndexInfo& index) const override
    {
        db.Execute(QStringLiteral("DROP INDEX ") + Quote(index.name));
    }

    bool DropsIndexesWhenForced() const override { return false; }

    void CreateProcedure(TabexDatabase&, const QString&, const QString&) const override { }
    void CreateTrigger(TabexDatabase&, const QString&, const QString&) const override { }

    QList<TabexParameterInfo> ProcedureParameters(TabexDatabase&, const QString&) const override
    {
        TabexThrowException(18);
    }

    QString CallProcedure(const QString&, int) const override { TabexThrowException(18); }

    void CreateDatabase(TabexDatabase&, const TabexConnectionString& cs) const override
    {
        // Opening for creation made the file; nothing more to do.
        if (cs.GetDataSource().isEmpty())
            TabexThrowException(8);
    }

    bool CanCompact() const override { return true; }
};

} // namespace

std::unique_ptr<TabexDialect> TabexMakeSqliteDialect()
{
    return std::make_unique<SqliteDialect>();
}
