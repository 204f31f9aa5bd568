// The schema check. A check pass (TabexDatabaseCheck) has the application's check
// procedure call CheckSchema for every archive definition. For one definition:
// the stored version in table "Program" decides; merged definitions go first,
// each once per pass; an upgrade asks the user once per pass, then runs the
// "before" steps, brings every table in line, makes the procedures and triggers,
// runs the "after" steps and stores the new version.
//
// All of one definition's conversion runs in one transaction, version row
// included, so a failure, a refused step or a crash leaves the database at the
// old version with its old tables, never between the two. A column whose values
// cannot all be converted stops the conversion before anything is changed. Two
// programs converting one database at once take turns on the version table: the
// second reads the version again inside its transaction and finds nothing left
// to do.

#include <tabex/Tabex.h>
#include <tabex/TabexAdmin.h>
#include <tabex/TabexConnectionString.h>
#include <tabex/TabexDatabase.h>

#include "dialect/TabexDialect.h"

#include <kernix/DProgress.h>

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

namespace {

// Names of the merged definitions already checked in this pass.
QSet<QString>& checkedNames()
{
    static QSet<QString> names;
    return names;
}

bool sameColumns(const TabexIndexInfo& have, const TabexIndexDef& want)
{
    qsizetype n = 0;
    for (const auto& column : want.aColumn) {
        if (!column.lpszName)
            break;
        if (n >= have.columns.size())
            return false;
        if (have.columns[n].first.compare(QString::fromUtf8(column.lpszName), Qt::CaseInsensitive)
                != 0
            || have.columns[n].second != bool(column.bDescending))
            return false;
        ++n;
    }
    return n == have.columns.size() && have.unique == bool(want.bUnique || want.bPrimary);
}

void collectNames(const TabexArchiveDef* def, QSet<QString>& names)
{
    if (!def)
        return;
    names.insert(QString::fromUtf8(def->m_lpszName).toLower());
    for (const TabexArchiveDef* merged : def->m_aArchiveDef)
        collectNames(merged, names);
}

} // namespace

void TabexSchemaForgetChecked()
{
    checkedNames().clear();
}

int TabexDatabase::CanChangeSchema() const
{
    return IsSQLServer() ? TabexGetForceCheckProcedure() : 1;
}

void TabexDatabase::CheckVersionSchema()
{
    if (IsSQLServer() && !TabexGetForceCheckProcedure())
        return;
    if (Dialect().TableExists(*this, QStringLiteral("Program")))
        return;
    try {
        Dialect().CreateVersionTable(*this);
    } catch (const TabexException&) {
        // Another program made it meanwhile.
        if (!Dialect().TableExists(*this, QStringLiteral("Program")))
            throw;
        return;
    }
    TabexSchemaSetInConversion();
}

long TabexDatabase::GetArchiveVersion(const QString& name)
{
    try {
        long version = 0;
        Lookup(version, QStringLiteral("Version"), QStringLiteral("Program"),
            QStringLiteral("[Name]=?"), {name});
        return version;
    } catch (const DException&) {
        return 0;
    }
}

void TabexDatabase::SetArchiveVersion(const QString& name, long version)
{
    QSqlQuery q = Query(QStringLiteral("UPDATE [Program] SET [Version]=? WHERE [Name]=?"),
        {qlonglong(version), name});
    if (q.numRowsAffected() <= 0)
        Execute(QStringLiteral("INSERT INTO [Program] ([Name], [Version]) VALUES (?, ?)"),
            {name, qlonglong(version)});
}

void TabexDatabase::SchemaCreateProcedure(const QString& name, const QString& text)
{
    Dialect().CreateProcedure(*this, name, text);
}

void TabexDatabase::SchemaCreateTrigger(const QString& name, const QString& text)
{
    Dialect().CreateTrigger(*this, name, text);
}

int TabexDatabase::CheckSchema(TabexArchiveDef& definition, DProgress* progress)
{
    const QString name = QString::fromUtf8(definition.m_lpszName);
    long stored = GetArchiveVersion(name);
    if (definition.m_lVersion < stored) {
        TabexMessage(TabexString::DatabaseTooNew,
            TabexFormat(TabexLoadString(TabexString::DatabaseTooNew), {name}));
        return 1;
    }
    for (TabexArchiveDef* merged : definition.m_aArchiveDef) {
        const QString mergedName = QString::fromUtf8(merged->m_lpszName).toLower();
        if (checkedNames().contains(mergedName))
            continue;
        if (const int result = CheckSchema(*merged, progress))
            return result;
        checkedNames().insert(mergedName);
    }
    bool upgrade = stored < definition.m_lVersion;
    if (!upgrade && TabexSchemaPassMode() != 1)
        return 0;

    const TabexConnectionString cs(m_strName);
    if (!CanChangeSchema()) {
        const QString text = TabexFormat(QStringLiteral("%s\r\n[SC: %s, SV:%s, DB: %s, ID: %s]"),
            {TabexLoadString(TabexString::ConversionNotAllowed), name, cs.GetDataSource(),
                cs.GetInitialCatalog(),
                cs.IsIntegratedSecurity() ? QStringLiteral("Windows") : cs.GetUser()});
        TabexMessage(TabexString::ConversionNotAllowed, text);
        return 2;
    }
    if (IsReadOnly()) {
        TabexMessage(TabexString::ReadOnlyDatabase, TabexLoadString(TabexString::ReadOnlyDatabase));
        return 2;
    }
    const bool wasInConversion = TabexSchemaIsInConversion();
    if (upgrade && !wasInConversion) {
        const QString what = IsSQLServer() ? cs.GetInitialCatalog() : cs.GetDataSource();
        if (!TabexAsk(TabexString::ConversionAsk,
                TabexFormat(TabexLoadString(TabexString::ConversionAsk), {what})))
            return 2;
        if (!TabexAsk(
                TabexString::ConversionConfirm, TabexLoadString(TabexString::ConversionConfirm)))
            return 2;
    }
    try {
        if (!wasInConversion) {
            if (IsSQLServer() && GetArchiveVersion(QStringLiteral("SQLindex")) < 1)
                TabexSchemaSetPassMode(1);
            TabexSchemaSetInConversion();
            if (IsSQLServer())
                TabexConversionLog(QStringLiteral("DATABASE VERSION %1").arg(GetVersion()));
        }
        // A file near the size limit is compacted before it grows further.
        if (!IsSQLServer() && QFileInfo(cs.GetDataSource()).size() > 1992294400LL)
            Compact(0);

        DProgress::SafeSetStatus(progress, name);
        TabexTransaction transaction(this, 0, 1);
        // Another program may be converting the same database: one at a time,
        // and the version read again once this one has the versions to itself.
        if (upgrade) {
            Dialect().LockVersionTable(*this);
            stored = GetArchiveVersion(name);
            if (definition.m_lVersion < stored) {
                TabexMessage(TabexString::DatabaseTooNew,
                    TabexFormat(TabexLoadString(TabexString::DatabaseTooNew), {name}));
                return 1;
            }
            upgrade = stored < definition.m_lVersion;
            if (!upgrade && TabexSchemaPassMode() != 1) {
                transaction.CommitTrans();
                return 0;
            }
        }
        // The steps of the newer versions that run before or after the tables;
        // false when one of them refuses.
        auto runSteps = [&](bool beforeTables) {
            for (const TabexExecuteDef& step : definition.m_aExecute) {
                if ((step.bBeforeTables != 0) != beforeTables || step.lVersion <= stored)
                    continue;
                if (step.pfnExecute) {
                    if (!step.pfnExecute(this, stored))
                        return false;
                } else if (step.lpszSQL) {
                    Execute(QString::fromUtf8(step.lpszSQL));
                }
            }
            return true;
        };
        if (upgrade && stored > 0 && !runSteps(true))
            return 1;
        DProgress::SafeSetRange(progress, 0, 100 * int(definition.m_aTable.size()));
        int position = 0;
        for (const TabexTableDef& table : definition.m_aTable) {
            CheckSchema(table);
            DProgress::SafeSetPos(progress, 100 * ++position);
        }
        if (upgrade && IsSQLServer()) {
            for (const TabexProcedureDef& p : definition.m_aProcedure)
                if (p.lVersion > stored)
                    SchemaCreateProcedure(
                        QString::fromUtf8(p.lpszName), QString::fromUtf8(p.lpszText));
            for (const TabexProcedureDef& t : definition.m_aTrigger)
                if (t.lVersion > stored)
                    SchemaCreateTrigger(
                        QString::fromUtf8(t.lpszName), QString::fromUtf8(t.lpszText));
        }
        if (upgrade) {
            if (stored > 0 && !runSteps(false))
                return 1;
            SetArchiveVersion(name, definition.m_lVersion);
        }
        // Tables made under this login are not covered by the rights other
        // administrators gave: the users with access get theirs again.
        if (IsSQLServer())
            TabexUsers::RenewDatabaseAccess(*this);
        transaction.CommitTrans();
        return 0;
    } catch (const DException& e) {
        if (IsSQLServer())
            TabexConversionLogException(e);
        if (const auto* t = dynamic_cast<const TabexException*>(&e))
            t->ReportError();
        return 1;
    }
}

void TabexDatabase::CheckSchema(
    const QString& table, const TabexFieldDef* fields, const TabexIndexDef* indexes)
{
    const TabexDialect& dialect = Dialect();
    if (!dialect.TableExists(*this, table)) {
        dialect.CreateTable(*this, table, fields, indexes);
    } else {
        if (TabexSchemaPassMode() == 1 && dialect.DropsIndexesWhenForced())
            for (const TabexIndexInfo& index : dialect.Indexes(*this, table))
                dialect.DropIndex(*this, table, index);
        const QList<TabexColumnInfo> columns = dialect.Columns(*this, table);
        QList<const TabexFieldDef*> changed;
        QList<const TabexFieldDef*> added;
        for (const TabexFieldDef* f = fields; f && f->lpszName; ++f) {
            const QString name = QString::fromUtf8(f->lpszName);
            const TabexColumnInfo* have = nullptr;
            for (const TabexColumnInfo& c : columns)
                if (c.name.compare(name, Qt::CaseInsensitive) == 0)
                    have = &c;
            if (!have) {
                added << f;
                continue;
            }
            const bool identity = f->dwFlags & TabexFieldDef::flagIdentity;
            const bool nullable = (f->dwFlags & TabexFieldDef::flagNullable) && !identity;
            if (have->type != f->eType
                || (f->eType == TabexFieldDef::typeText && have->size != f->lSize)
                || have->identity != identity || have->nullable != nullable) {
                // Every value must convert, or nothing is changed.
                QSqlQuery q = Query(QStringLiteral("SELECT COUNT(*) FROM ") + Quote(table)
                    + QStringLiteral(" WHERE NOT (") + dialect.ConvertibleCondition(*have, *f)
                    + u')');
                const qlonglong refused = q.next() ? q.value(0).toLongLong() : 0;
                if (refused > 0)
                    TabexThrowText(TabexFormat(TabexLoadString(TabexString::ColumnNotConvertible),
                        {name, table, QString::number(refused)}));
                changed << f;
            }
        }
        if (!changed.isEmpty() || !added.isEmpty())
            dialect.ApplyColumns(*this, table, fields, indexes, columns, changed, added);
    }

    const long serverVersion = IsSQLServer() ? GetVersion() : -1;
    for (const TabexIndexDef* index = indexes; index && index->lpszName; ++index) {
        if (!dialect.IndexApplies(*index, serverVersion))
            continue;
        const QList<TabexIndexInfo> existing = dialect.Indexes(*this, table);
        if (index->bPrimary) {
            dialect.CheckPrimaryKey(*this, table, fields, indexes, *index, existing);
            continue;
        }
        const QString name = dialect.IndexName(table, *index);
        const TabexIndexInfo* have = nullptr;
        for (const TabexIndexInfo& i : existing)
            if (i.name.compare(name, Qt::CaseInsensitive) == 0)
                have = &i;
        if (have) {
            if (index->nVersion > 0 || sameColumns(*have, *index))
                continue;
            dialect.DropIndex(*this, table, *have);
        }
        dialect.CreateIndex(*this, table, *index);
    }
}

void TabexDatabase::ArchiveDelete(
    TabexArchiveDef& definition, long archiveId, TabexArchiveDef* keep)
{
    for (const TabexTableDef& table : definition.m_aTable) {
        for (const TabexFieldDef* f = table.pFieldDef; f && f->lpszName; ++f) {
            if (f->dwFlags & TabexFieldDef::flagArchive) {
                Delete(QString::fromUtf8(table.lpszName),
                    Quote(QString::fromUtf8(f->lpszName)) + QStringLiteral("=?"),
                    {qlonglong(archiveId)});
                break;
            }
        }
    }
    QSet<QString> kept;
    collectNames(keep, kept);
    for (TabexArchiveDef* merged : definition.m_aArchiveDef) {
        if (kept.contains(QString::fromUtf8(merged->m_lpszName).toLower()))
            continue;
        ArchiveDelete(*merged, archiveId, keep);
    }
}

void TabexDatabase::Create(const QString& connection, int check)
{
    Close();
    const TabexConnectionString cs(connection);
    m_strName = connection;
    OpenConnection(connection, true);
    try {
        Dialect().CreateDatabase(*this, cs);
    } catch (...) {
        Close();
        throw;
    }
    Close();
    Open(connection, check);
}

int TabexDatabase::Compact(int sizeMB)
{
    const TabexConnectionString cs(m_strName);
    if (cs.IsProviderSQLServer() || (m_pDialect && !m_pDialect->CanCompact()))
        return 0;
    const QString file = cs.GetDataSource();
    const QFileInfo info(file);
    if (sizeMB > 0 && (!info.exists() || info.size() <= qint64(sizeMB) * 1048576))
        return 1;
    if (IsTrans())
        return 0;
    QString target = file + QStringLiteral("bak");
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = file + QStringLiteral("bak%1").arg(n);

    const bool wasOpen = IsOpen();
    // Compacting has no cancel: the copy is made whole or not at all.
    DProgress progress;
    progress.SetTitle(TabexLoadString(TabexString::CompactTitle));
    progress.SetStatus(TabexFormat(TabexLoadString(TabexString::CompactStatus), {file}));
    progress.EnableCancel(0);
    progress.EnableProgress(0);
    // The copy replaces the file by name: a connection that has the file open
    // would go on writing to the replaced one and its writes would be lost.
    // One connection of its own takes the file for itself (it fails while any
    // other has it open) and keeps it from the copy until the rename.
    Close();
    const QString name = QStringLiteral("tabex-compact-%1").arg(quintptr(this));
    QString error;
    bool inUse = false;
    {
        QSqlDatabase own = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        own.setDatabaseName(file);
        own.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=100"));
        auto run = [&own, &error, &inUse](const QString& sql, const QVariantList& values = {}) {
            QSqlQuery q(own);
            bool ok = q.prepare(sql);
            for (qsizetype i = 0; ok && i < values.size(); ++i)
                q.bindValue(int(i), values[i]);
            ok = ok && q.exec();
            if (!ok && error.isEmpty()) {
                const QSqlError e = q.lastError();
                // SQLITE_BUSY, SQLITE_LOCKED
                inUse = e.nativeErrorCode() == QLatin1String("5")
                    || e.nativeErrorCode() == QLatin1String("6");
                error = e.databaseText().isEmpty() ? e.text() : e.databaseText();
            }
            return ok;
        };
        if (!QFileInfo(file).isFile()) {
            error = TabexFormat(TabexLoadString(TabexString::FileMissing), {file});
        } else if (!own.open()) {
            error = own.lastError().text();
        } else if (!run(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"))
            || !run(QStringLiteral("BEGIN EXCLUSIVE")) || !run(QStringLiteral("COMMIT"))) {
        } else if (run(QStringLiteral("VACUUM INTO ?"), {target})
            && std::rename(
                   QFile::encodeName(target).constData(), QFile::encodeName(file).constData())
                != 0) {
            error = QStringLiteral("rename: ") + target;
        }
        own.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!error.isEmpty()) {
        QFile::remove(target);
        const QString message = TabexLoadString(TabexString::DatabasePrefix)
            + (inUse ? TabexFormat(TabexLoadString(TabexString::DatabaseInUse), {file})
                     : QStringLiteral("SQLite-->") + error);
        TabexConversionLog(QStringLiteral("ERRORE: ") + message);
        TabexException(message).ReportError();
        if (wasOpen)
            Open(m_strName, 0);
        return 0;
    }
    if (wasOpen)
        Open(m_strName, 0);
    return 1;
}
