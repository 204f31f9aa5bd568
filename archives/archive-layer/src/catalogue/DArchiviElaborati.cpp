#include <archivi/DArchiviElaborati.h>

#include "ArchiviInternal.h"

#include <archivi/DArchiviCreate.h>
#include <archivi/DArchiviDatabase.h>

#include <kernix/DPath.h>

#include <QDir>
#include <QFileInfo>

namespace {

QString rootOf(TabexDatabase* database)
{
    return DArchiviGetDatabaseAsRootPath(database);
}

// The folder made when missing; empty when it cannot be.
QString made(const QString& folder)
{
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return QString();
    return folder;
}

QString recycledBase(TabexDatabase* database)
{
    const QString root = rootOf(database);
    return root.isEmpty() ? QString() : root + QStringLiteral("/Recycled/Elaborati");
}

// A path written on a system that may use either separator.
QString portable(const QString& path)
{
    QString text = path;
    text.replace(u'\\', u'/');
    return text;
}

bool isAbsolute(const QString& path)
{
    // A drive ("C:"), a network path ("\\server") or a path from the root.
    return (path.size() >= 2 && path.at(1) == u':' && path.at(0).isLetter())
        || path.startsWith(QLatin1String("\\\\")) || path.startsWith(u'/')
        || path.startsWith(u'\\');
}

} // namespace

QString archivi_internal::ElaboratiFolder(DArchiviTable* table, long id, int jobFolder)
{
    const QString root = rootOf(table ? table->GetDatabase() : nullptr);
    if (root.isEmpty())
        return QString();
    const QString folder = root + QStringLiteral("/Elaborati");
    DArchiviTable::Item* item = table->Get(id);
    if (!item)
        return folder;
    if (jobFolder) {
        while (item && item->m_lType != DArchiviCreate::typeLavoro)
            item = item->GetParent();
        if (!item)
            return folder;
    }
    return folder + u'/' + portable(table->GetPath(item, 0, 1));
}

QString archivi_internal::RecycledFolder(DArchiviTable* table, long id)
{
    const QString base = recycledBase(table ? table->GetDatabase() : nullptr);
    if (base.isEmpty())
        return QString();
    DArchiviTable::Item* item = table->Get(id);
    if (!item)
        return base;
    return base + u'/'
        + QStringLiteral("%1 - %2").arg(id).arg(DPathRemoveInvalidChars(item->m_strName));
}

bool archivi_internal::InsideFolder(const QString& folder, const QString& stored, QString* absolute)
{
    if (folder.isEmpty() || stored.isEmpty() || isAbsolute(stored))
        return false;
    const QString base = QDir::cleanPath(folder);
    const QString path = QDir::cleanPath(base + u'/' + portable(stored));
    if (!path.startsWith(base + u'/'))
        return false;
    if (absolute)
        *absolute = path;
    return true;
}

QString DArchiviGetElaboratiPath(DArchiviTable* table, long id, int jobFolder)
{
    return made(archivi_internal::ElaboratiFolder(table, id, jobFolder));
}

QString DArchiviGetElaboratiPath(TabexDatabase* database, long id, int jobFolder)
{
    if (!database)
        return QString();
    try {
        DArchiviTable table(database);
        table.Open(DArchiviTable::openLive, DArchiviTable::unicoAll);
        return DArchiviGetElaboratiPath(&table, id, jobFolder);
    } catch (const DException&) {
        return QString();
    }
}

QString DArchiviGetBackupPath(TabexDatabase* database)
{
    const QString root = rootOf(database);
    const QString folder = made(root.isEmpty() ? QString() : root + QStringLiteral("/Backup"));
    return folder.isEmpty() ? folder : folder + u'/';
}

QString DArchiviGetRecycledElaboratiPath(TabexDatabase* database)
{
    const QString folder = made(recycledBase(database));
    return folder.isEmpty() ? folder : folder + u'/';
}

QString DArchiviGetRecycledElaboratiPath(DArchiviTable* table, long id)
{
    if (!table || made(recycledBase(table->GetDatabase())).isEmpty())
        return QString();
    return archivi_internal::RecycledFolder(table, id);
}

QString DArchiviGetRecycledElaboratiPath(TabexDatabase* database, long id)
{
    if (!database)
        return QString();
    try {
        DArchiviTable table(database);
        table.Open(DArchiviTable::openLive, DArchiviTable::unicoAll);
        return DArchiviGetRecycledElaboratiPath(&table, id);
    } catch (const DException&) {
        return QString();
    }
}

QString DArchiviGetFileAbsolutePath(const QString& folder, const QString& path)
{
    if (isAbsolute(path))
        return path;
    if (folder.isEmpty())
        return portable(path);
    const bool separator = folder.endsWith(u'/') || folder.endsWith(u'\\');
    return folder + (separator ? QString() : QStringLiteral("/")) + portable(path);
}

QString DArchiviGetFileAbsolutePath(
    TabexDatabase* database, long id, const QString& path, int jobFolder)
{
    const QString folder = DArchiviGetElaboratiPath(database, id, jobFolder);
    return DArchiviGetFileAbsolutePath(folder.isEmpty() ? folder : folder + u'/', path);
}

QString DArchiviGetFileRelativePath(const QString& folder, const QString& path)
{
    if (folder.size() < path.size() && path.startsWith(folder, Qt::CaseInsensitive))
        return path.mid(folder.size());
    return path;
}

QString DArchiviGetFileRelativePath(
    TabexDatabase* database, long id, const QString& path, int jobFolder)
{
    const QString folder = DArchiviGetElaboratiPath(database, id, jobFolder);
    if (folder.isEmpty())
        return path;
    return DArchiviGetFileRelativePath(folder + u'/', path);
}
