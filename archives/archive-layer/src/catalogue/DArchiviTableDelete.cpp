// The recycle bin, the moves and the deletion of catalogue nodes.
//
// A node's documents live on disk beside the database (DArchiviElaborati.h):
// a folder or job (type 250) has a folder of its own named by its catalogue
// path, an archive keeps its files, listed in "LavoroElaborati", in the folder of
// its nearest folder or job. Every operation here plans the moves of files and
// folders it implies from the tree as it will be, carries them out first, and
// only then writes the rows; when a move fails the moves already made are taken
// back and the catalogue is not touched, and when writing the rows fails the
// files go back where they were. Deletions of files wait until the rows are gone
// for good.

#include <archivi/DArchiviTable.h>

#include "ArchiviInternal.h"

#include <archivi/Archivi.h>
#include <archivi/DArchiviCreate.h>
#include <archivi/DArchiviDatabase.h>
#include <archivi/DArchiviElaborati.h>
#include <archivi/DArchiviLookup.h>
#include <archivi/DArchiviRevisioni.h>

#include <kernix/DException.h>
#include <kernix/DPath.h>
#include <kernix/DProgress.h>
#include <kernix/DResourceLanguage.h>

#include <tabex/TabexAdmin.h>
#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include <memory>

namespace {

using Item = DArchiviTable::Item;

// A reference of another module to catalogue nodes: the referring field, the
// source of the query, the column that names the referring row and the
// condition. The first table of the source is the referring one.
struct Reference
{
    const char* table;
    const char* field;
    const char* source;
    const char* listed;
    const char* condition;
};

#define LIVE "([Archivi].[Delete]=0 OR [Archivi].[Delete] IS NULL)"
#define JOIN(t) "[" t "] INNER JOIN [Archivi] ON [" t "].[IdArchivio]=[Archivi].[Id]"
#define NOT_SELF(t, f) "[" t "].[" f "]<>[" t "].[IdArchivio] AND " LIVE

const Reference references[] = {
    {"CantiereSal", "[CantiereSal].[IdPrezzario]", JOIN("CantiereSal"), "[CantiereSal].[Id]",
        NOT_SELF("CantiereSal", "IdPrezzario")},
    {"ComputoQuadroEconomico", "[ComputoQuadroEconomico].[IdPrezzario]",
        JOIN("ComputoQuadroEconomico"), "[ComputoQuadroEconomico].[Id]",
        NOT_SELF("ComputoQuadroEconomico", "IdPrezzario")},
    {"Misure", "[Misure].[IdPrezzario]", JOIN("Misure"), "[Misure].[Id]",
        NOT_SELF("Misure", "IdPrezzario")},
    {"MisurePrezzari", "[MisurePrezzari].[IdElenco]", JOIN("MisurePrezzari"),
        "[MisurePrezzari].[Id]", NOT_SELF("MisurePrezzari", "IdElenco")},
    {"PeriziaArchivi", "[PeriziaArchivi].[IdCompare]", JOIN("PeriziaArchivi"),
        "[PeriziaArchivi].[Id]", LIVE},
    {"PeriziaMisure", "[PeriziaMisure].[IdPrezzario]", JOIN("PeriziaMisure"),
        "[PeriziaMisure].[Id]", NOT_SELF("PeriziaMisure", "IdPrezzario")},
    {"PeriziaPrezzari", "[PeriziaPrezzari].[IdElenco]", JOIN("PeriziaPrezzari"),
        "[PeriziaPrezzari].[Id]", NOT_SELF("PeriziaPrezzari", "IdElenco")},
    {"PeriziaQuadroEconomico", "[PeriziaQuadroEconomico].[IdPrezzario]",
        JOIN("PeriziaQuadroEconomico"), "[PeriziaQuadroEconomico].[Id]",
        NOT_SELF("PeriziaQuadroEconomico", "IdPrezzario")},
    {"CCOrdiniMateriali", "[CCOrdiniMateriali].[IdListino]", JOIN("CCOrdiniMateriali"),
        "[CCOrdiniMateriali].[Id]", LIVE},
    {"CCRapportiniMat", "[CCRapportiniMat].[IdListino]", JOIN("CCRapportiniMat"),
        "[CCRapportiniMat].[IdMatRapp]", LIVE},
    {"CCRapportiniMat", "[CCRapportiniMat].[IdSorgAnagrafica]", JOIN("CCRapportiniMat"),
        "[CCRapportiniMat].[IdMatRapp]", LIVE},
    {"CCRapportiniMat", "[CCRapportiniMat].[IdDestAnagrafica]", JOIN("CCRapportiniMat"),
        "[CCRapportiniMat].[IdMatRapp]", LIVE},
    {"LavoroPrezzari", "[LavoroPrezzari].[IdElenco]", JOIN("LavoroPrezzari"),
        "[LavoroPrezzari].[Id]", NOT_SELF("LavoroPrezzari", "IdElenco")},
    {"LavoroAttivitaCosto", "[LavoroAttivitaCosto].[IdArchivioAnagrafica]",
        JOIN("LavoroAttivitaCosto"), "[LavoroAttivitaCosto].[Id]", LIVE},
    {"LavoroAttivitaCosto", "[LavoroAttivitaCosto].[IdPrezzario]", JOIN("LavoroAttivitaCosto"),
        "[LavoroAttivitaCosto].[Id]", NOT_SELF("LavoroAttivitaCosto", "IdPrezzario")},
    {"CCListino", "[CCListino].[IdListino]", JOIN("CCListino"), "[CCListino].[Id]",
        NOT_SELF("CCListino", "IdListino")},
    {"CCCentriCosto", "[CCCentriCosto].[IdComputo]", JOIN("CCCentriCosto"), "[CCCentriCosto].[Id]",
        LIVE},
    {"CCCentriCosto", "[CCCentriCosto].[IdCantiere]", JOIN("CCCentriCosto"), "[CCCentriCosto].[Id]",
        LIVE},
    {"ComputoStudio", "[ComputoStudio].[IdPrezzarioRif]", JOIN("ComputoStudio"),
        "[ComputoStudio].[Id]", LIVE},
    {"ComputoStudioArticoli", "[ComputoStudioArticoli].[IdPrezzario]",
        JOIN("ComputoStudioArticoli"), "[ComputoStudioArticoli].[Id]",
        NOT_SELF("ComputoStudioArticoli", "IdPrezzario")},
};

#undef LIVE
#undef JOIN
#undef NOT_SELF

// The referring table of a reference's source.
QString referringTable(const QString& source)
{
    QString first = source.section(u' ', 0, 0);
    first.remove(u'[');
    first.remove(u']');
    return first;
}

bool isSiteCosts(const QString& table)
{
    for (const char* name : {"CCListino", "CCOrdiniMateriali", "CCRapportiniMat", "CCCentriCosto"})
        if (table == QLatin1String(name))
            return true;
    return false;
}

// The references of the modules whose tables the database holds, named by the
// table's hooks.
class References : public TabexRecordsetDeleteCheck
{
public:
    References(DArchiviTable* table, TabexDatabase* database)
        : m_pTable(table)
    {
        QHash<QString, bool> present;
        for (const Reference& r : references) {
            const QString name = QString::fromLatin1(r.table);
            if (!present.contains(name))
                present.insert(name, TabexDatabases::HasTable(*database, name));
            if (present.value(name))
                AddDelete(QString::fromLatin1(r.field), QString::fromLatin1(r.source),
                    QString::fromLatin1(r.listed), QString(), QString::fromLatin1(r.condition));
        }
    }
    QString GetMessageName(TabexRecordset* recordset, long id, long archiveId) override
    {
        return m_pTable->GetMessageName(recordset, id, archiveId);
    }
    QString GetMessageDetail(TabexDatabase* database, long value, AddDelete_t& reference) override
    {
        return m_pTable->GetMessageDetail(database, value, reference);
    }

private:
    DArchiviTable* m_pTable;
};

// Moves of files and folders that can be taken back.
class Mover
{
public:
    bool File(const QString& from, const QString& to)
    {
        if (!QFileInfo(from).isFile())
            return true;
        if (QFileInfo::exists(to) || !QDir().mkpath(QFileInfo(to).path())
            || !QFile::rename(from, to)) {
            m_failed = from;
            return false;
        }
        m_done.append({from, to, false});
        return true;
    }
    bool Folder(const QString& from, const QString& to)
    {
        if (from.isEmpty() || to.isEmpty() || !QFileInfo(from).isDir()
            || QDir::cleanPath(from) == QDir::cleanPath(to))
            return true;
        if (!archivi_internal::MoveFolder(from, to)) {
            m_failed = from;
            return false;
        }
        m_done.append({from, to, true});
        return true;
    }
    void Undo()
    {
        while (!m_done.isEmpty()) {
            const Done d = m_done.takeLast();
            if (d.folder)
                archivi_internal::MoveFolder(d.to, d.from);
            else
                QFile::rename(d.to, d.from);
        }
    }
    // Shows the failure after taking the moves back.
    void Fail()
    {
        Undo();
        DResourceLanguage::MessageBoxA(
            TabexFormat(ArchiviLoadString(ArchiviString::CartellaNonSpostata), {m_failed}),
            DMB::OK | DMB::ICONERROR);
    }

private:
    struct Done
    {
        QString from, to;
        bool folder;
    };
    QList<Done> m_done;
    QString m_failed;
};

// The stored paths of a node's documents; none when the documents module's
// table is not there or cannot be read.
QStringList documentsOf(TabexDatabase* database, long id)
{
    QStringList files;
    try {
        if (!TabexDatabases::HasTable(*database, QStringLiteral("LavoroElaborati")))
            return files;
        QSqlQuery q = database->Query(
            QStringLiteral("SELECT [File] FROM [LavoroElaborati] WHERE [IdArchivio]=?"),
            {qlonglong(id)});
        while (q.next()) {
            const QString file = q.value(0).toString();
            if (!file.isEmpty())
                files << file;
        }
    } catch (const DException&) {
        files.clear();
    }
    return files;
}

void subtree(Item* item, QList<Item*>& out)
{
    out << item;
    for (Item* child = item->GetFirstChild(); child; child = child->GetNext())
        subtree(child, out);
}

// The documents folder a node will have once `moved` hangs under `parent` (null:
// the root); empty without a root path.
QString folderAfter(DArchiviTable* table, Item* node, Item* moved, Item* parent)
{
    const QString root = DArchiviGetDatabaseAsRootPath(table->GetDatabase());
    if (root.isEmpty())
        return QString();
    QList<Item*> chain;
    for (Item* i = node; i;) {
        chain << i;
        i = i == moved ? parent : i->GetParent();
    }
    qsizetype job = -1;
    for (qsizetype k = 0; k < chain.size() && job < 0; ++k)
        if (chain[k]->m_lType == DArchiviCreate::typeLavoro)
            job = k;
    QString path = root + QStringLiteral("/Elaborati");
    for (qsizetype k = chain.size() - 1; job >= 0 && k >= job; --k)
        path += u'/' + DPathRemoveInvalidChars(chain[k]->m_strName);
    return path;
}

// The relative path of a file inside a folder.
QString relativeIn(const QString& folder, const QString& absolute)
{
    return absolute.mid(QDir::cleanPath(folder).size() + 1);
}

// Files and folders of deleted nodes go to the desktop's trash where there is
// one, else they are removed.
void removeForGood(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return;
    if (QFile::moveToTrash(path))
        return;
    if (info.isDir())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

class WaitCursor
{
public:
    WaitCursor()
    {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor()
    {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QApplication::restoreOverrideCursor();
    }
};

} // namespace

bool archivi_internal::MoveFolder(const QString& from, const QString& to)
{
    if (!QFileInfo(from).isDir())
        return true;
    const QFileInfo target(to);
    if (target.exists()) {
        if (!target.isDir() || !QDir(to).isEmpty() || !QDir().rmdir(to))
            return false;
    }
    if (!QDir().mkpath(target.path()))
        return false;
    return QDir().rename(from, to);
}

void DArchiviTable::Reload()
{
    const OpenArgs args = m_openArgs;
    Open(args.open, args.unici, args.extra, args.parameters);
}

// ---- recycle bin ----

int DArchiviTable::MarkAsDelete(Item* item)
{
    if (!item)
        return 0;
    const long id = item->GetId();
    QString former;
    for (Item* p = item->GetParent(); p; p = p->GetParent())
        former = u'\\' + p->m_strName + former;
    if (former.isEmpty())
        former = QStringLiteral("\\");

    Mover mover;
    bool moved = true;
    if (item->m_lType == DArchiviCreate::typeLavoro) {
        moved = mover.Folder(archivi_internal::ElaboratiFolder(this, id, 1),
            archivi_internal::RecycledFolder(this, id));
    } else {
        QList<Item*> nodes;
        subtree(item, nodes);
        for (Item* n : std::as_const(nodes)) {
            const QString folder = archivi_internal::ElaboratiFolder(this, n->GetId(), 1);
            const QString recycled = archivi_internal::RecycledFolder(this, n->GetId());
            if (folder.isEmpty() || folder.compare(recycled, Qt::CaseInsensitive) == 0)
                continue;
            for (const QString& file : documentsOf(GetDatabase(), n->GetId())) {
                QString absolute;
                if (archivi_internal::InsideFolder(folder, file, &absolute))
                    moved = moved
                        && mover.File(absolute, recycled + u'/' + relativeIn(folder, absolute));
            }
        }
    }
    if (!moved) {
        mover.Fail();
        return 0;
    }
    try {
        TabexTransaction transaction(GetDatabase(), 0, 1);
        Move(id);
        Edit();
        m_Delete = 1;
        m_DeleteDate = QDateTime::currentDateTime();
        m_DeletePath = former;
        TabexTreeRecordset<DArchiviTableItem>::Update();
        if (item->GetParent()) {
            Item* last = GetLast();
            TabexRecordset::ReParent(id, last ? last->GetId() : 0, 0);
        }
        MarkAsSubDelete(item, 1);
        transaction.CommitTrans();
    } catch (...) {
        mover.Undo();
        Reload();
        throw;
    }
    return 1;
}

void DArchiviTable::MarkAsSubDelete(Item* item, int on)
{
    for (Item* child = item->GetFirstChild(); child; child = child->GetNext()) {
        Move(child->GetId());
        Edit();
        m_Delete = on ? 2 : 0;
        TabexTreeRecordset<DArchiviTableItem>::Update();
        MarkAsSubDelete(child, on);
    }
}

int DArchiviTable::MarkAsUndelete(Item* item, long parentId)
{
    if (!item)
        return 0;
    const long id = item->GetId();
    Item* parent = parentId ? Get(parentId) : nullptr;
    for (Item* s = parent ? parent->GetFirstChild() : GetFirst(); s; s = s->GetNext())
        if (s != item && !s->IsDeleted() && s->m_lType == item->m_lType
            && s->m_strName.compare(item->m_strName, Qt::CaseInsensitive) == 0)
            throw DGenericException(TabexFormat(
                ArchiviLoadString(ArchiviString::RipristinoImpossibile), {item->m_strName}));

    Mover mover;
    bool moved = true;
    if (item->m_lType == DArchiviCreate::typeLavoro) {
        moved = mover.Folder(
            archivi_internal::RecycledFolder(this, id), folderAfter(this, item, item, parent));
    } else {
        QList<Item*> nodes;
        subtree(item, nodes);
        for (Item* n : std::as_const(nodes)) {
            const QString recycled = archivi_internal::RecycledFolder(this, n->GetId());
            const QString folder = folderAfter(this, n, item, parent);
            if (folder.isEmpty() || folder.compare(recycled, Qt::CaseInsensitive) == 0)
                continue;
            for (const QString& file : documentsOf(GetDatabase(), n->GetId())) {
                QString target;
                if (archivi_internal::InsideFolder(folder, file, &target))
                    moved
                        = moved && mover.File(recycled + u'/' + relativeIn(folder, target), target);
            }
        }
    }
    if (!moved) {
        mover.Fail();
        return 0;
    }
    try {
        TabexTransaction transaction(GetDatabase(), 0, 1);
        Move(id);
        Edit();
        m_Delete = 0;
        m_DeleteDate.SetNull();
        m_DeletePath = QString();
        TabexTreeRecordset<DArchiviTableItem>::Update();
        Item* current = item->GetParent();
        if ((current ? current->GetId() : 0) != parentId) {
            Item* last = parent ? parent->GetLastChild() : GetLast();
            if (last == item)
                last = item->GetPrev();
            TabexRecordset::ReParent(id, last ? last->GetId() : 0, parentId);
        }
        MarkAsSubDelete(item, 0);
        transaction.CommitTrans();
    } catch (...) {
        mover.Undo();
        Reload();
        throw;
    }
    return 1;
}

// ---- moves ----

int DArchiviTable::ReParent(long id, long parentId)
{
    Item* item = Get(id);
    if (!item)
        return 0;
    Item* parent = parentId ? Get(parentId) : nullptr;
    if (parentId && !parent)
        return 0;
    // A node never goes below itself.
    for (Item* p = parent; p; p = p->GetParent())
        if (p == item)
            return 0;

    Mover mover;
    bool moved = true;
    if (item->m_lType == DArchiviCreate::typeLavoro) {
        moved = mover.Folder(
            archivi_internal::ElaboratiFolder(this, id, 1), folderAfter(this, item, item, parent));
    } else {
        QList<Item*> nodes;
        subtree(item, nodes);
        for (Item* n : std::as_const(nodes)) {
            const QString from = archivi_internal::ElaboratiFolder(this, n->GetId(), 1);
            const QString to = folderAfter(this, n, item, parent);
            if (from.isEmpty() || to.isEmpty() || from.compare(to, Qt::CaseInsensitive) == 0)
                continue;
            for (const QString& file : documentsOf(GetDatabase(), n->GetId())) {
                QString source, target;
                if (archivi_internal::InsideFolder(from, file, &source)
                    && archivi_internal::InsideFolder(to, file, &target))
                    moved = moved && mover.File(source, target);
            }
        }
    }
    if (!moved) {
        mover.Fail();
        return 0;
    }
    Item* last = parent ? parent->GetLastChild() : GetLast();
    if (last == item)
        last = item->GetPrev();
    int result = 0;
    try {
        result = TabexRecordset::ReParent(id, last ? last->GetId() : 0, parentId);
    } catch (...) {
        mover.Undo();
        Reload();
        throw;
    }
    if (!result)
        mover.Undo();
    return result;
}

// ---- deletion ----

void DArchiviTable::Delete(long id, int withProgress)
{
    Item* item = Get(id);
    std::unique_ptr<DProgress> progress;
    if (withProgress && item) {
        progress = std::make_unique<DProgress>(nullptr, 1);
        progress->SetTitle(ArchiviLoadString(ArchiviString::Eliminazione));
        progress->SetRange(0, int(item->CountAllChildren()) + 1);
        progress->SetStep(1);
    }
    m_pDeleteProgress = progress.get();
    m_bDeferRemovals = true;
    m_pendingRemovals.clear();
    try {
        TabexTreeRecordset<DArchiviTableItem>::Delete(id, progress.get());
    } catch (...) {
        m_pDeleteProgress = nullptr;
        m_bDeferRemovals = false;
        m_pendingRemovals.clear();
        throw;
    }
    m_pDeleteProgress = nullptr;
    m_bDeferRemovals = false;
    // The rows are gone for good: now their files may go.
    const QStringList removals = m_pendingRemovals;
    m_pendingRemovals.clear();
    for (const QString& path : removals)
        removeForGood(path);
}

int DArchiviTable::OnDelete(Item* item, DProgress* progress)
{
    WaitCursor wait;
    MoveItem(item);
    ExecuteDelete();
    if (DProgress* p = progress ? progress : m_pDeleteProgress)
        p->StepIt();
    return TabexRecordset::OnDelete(item->GetBookmark());
}

void DArchiviTable::DeleteData(long id)
{
    try {
        TabexNoLoadColumn loadOnUse(this);
        Move(id);
        ExecuteDelete();
    } catch (const DException& e) {
        archivi_internal::Report(e);
    }
}

void DArchiviTable::ExecuteDelete()
{
    TabexDatabase* database = GetDatabase();
    const long id = GetIdValue();
    const long type = m_Type.GetValue();
    const bool deleted = m_Delete.GetValue() != 0;
    QStringList removals;

    // Revision backups, named by plain file names in the backup folder.
    try {
        const QString backup = DArchiviGetBackupPath(database);
        DArchiviRevisioniTable revisions(database);
        if (!backup.isEmpty() && revisions.Open(id))
            for (revisions.MoveFirst(); !revisions.IsEOF(); revisions.MoveNext()) {
                QString file;
                if (archivi_internal::InsideFolder(
                        backup, revisions.m_BackupFileName.GetValue(), &file)
                    && QFileInfo(file).isFile())
                    removals << file;
            }
    } catch (const DException&) {
    }
    // Documents: the recycled folder of a node in the bin, else the files listed
    // for it in its documents folder.
    try {
        if (deleted) {
            const QString recycled = archivi_internal::RecycledFolder(this, id);
            if (!recycled.isEmpty() && Get(id) && QFileInfo(recycled).isDir())
                removals << recycled;
        } else {
            const QString folder = archivi_internal::ElaboratiFolder(this, id, 1);
            for (const QString& stored : documentsOf(database, id)) {
                QString file;
                if (archivi_internal::InsideFolder(folder, stored, &file)
                    && QFileInfo(file).isFile())
                    removals << file;
            }
        }
    } catch (const DException&) {
    }
    // The node's rows in the shared tables.
    try {
        for (const char* table : {"ArchiviRevisione", "ArchiviComponent", "DatabasePermission",
                 "Evidenziatori", "ArchiviFormati", "ArchiviInformation"})
            database->Delete(
                QString::fromLatin1(table), QStringLiteral("[IdArchivio]=?"), {qlonglong(id)});
        if (TabexDatabases::HasTable(*database, QStringLiteral("LavoroAttivitaXArchivi")))
            database->Delete(QStringLiteral("LavoroAttivitaXArchivi"),
                QStringLiteral("[IdArchivioRif]=?"), {qlonglong(id)});
    } catch (const DException&) {
    }
    // The module's data.
    try {
        DArchiviCreate* create = DArchiviCreate::Find(int(type));
        if (create && create->IsSupported(database))
            create->Delete(database, id);
    } catch (const DException&) {
    }

    if (m_bDeferRemovals) {
        m_pendingRemovals << removals;
        return;
    }
    for (const QString& path : std::as_const(removals))
        removeForGood(path);
}

// ---- delete check ----

int DArchiviTable::DeleteCheck(long id)
{
    const bool fill = m_checkIds.isEmpty();
    if (fill) {
        if (Item* item = Get(id)) {
            QList<Item*> nodes;
            subtree(item, nodes);
            for (Item* n : std::as_const(nodes))
                m_checkIds.insert(n->GetId());
        }
    }
    SetDeleteCheck(new References(this, GetDatabase()), 1);
    int result = 0;
    try {
        result = TabexRecordset::DeleteCheck(id);
    } catch (const TabexException& e) {
        if (fill)
            m_checkIds.clear();
        if (e.IsSilent())
            return 0;
        throw;
    } catch (...) {
        if (fill)
            m_checkIds.clear();
        throw;
    }
    if (fill)
        m_checkIds.clear();
    return result;
}

QString DArchiviTable::GetMessageName(TabexRecordset*, long id, long)
{
    Item* item = Get(id);
    return TabexFormat(
        ArchiviLoadString(ArchiviString::ArchivioNome), {item ? GetPath(item, 1) : QString()});
}

QString DArchiviTable::GetMessageDetail(TabexDatabase* database, long value, AddDelete_t& reference)
{
    const QString table = referringTable(reference.strTable);
    long archive = 0;
    {
        // The source is a join of code's own text; the value is bound.
        QSqlQuery q = database->Query(QStringLiteral("SELECT [%1].[IdArchivio] FROM ").arg(table)
                + reference.strTable + QStringLiteral(" WHERE ") + reference.strListed
                + QStringLiteral("=?"),
            {qlonglong(value)});
        if (q.next())
            archive = long(q.value(0).toLongLong());
    }
    // A reference from inside the subtree being deleted goes with it.
    if (archive && m_checkIds.contains(archive))
        return QString();
    if (isSiteCosts(table))
        return ArchiviLoadString(ArchiviString::Spesario);
    if (!archive)
        return QStringLiteral("\"\"");
    QString path;
    bool recycled = false;
    if (Item* item = Get(archive)) {
        path = GetPath(item, 1);
        for (Item* i = item; i; i = i->GetParent())
            recycled = recycled || i->IsDeleted();
    }
    if (recycled)
        return TabexFormat(ArchiviLoadString(ArchiviString::CestinoPercorso), {path});
    return u'"' + path + u'"';
}
