// The copy of a catalogue node with everything below it, into a folder of the
// same or of another database. The rows to copy are listed first (breadth first,
// leaving out what the user may not copy); between two databases the archives
// that a listed archive refers to are listed in front of it, so that they are
// copied first and the later copies find their new ids in the map. Then the rows
// are added, the archive types copy their data (PreCopy, Copy, then the folders
// and jobs deepest first, PostCopy), and only when everything succeeded a row
// that the user chose to replace is deleted. All of it runs in one transaction
// of the destination: a failure or a cancel leaves nothing behind.

#include <archivi/DArchiviDialogs.h>

#include "ArchiviInternal.h"
#include "dialogs/DialogsInternal.h"

#include <archivi/Archivi.h>
#include <archivi/DArchivi.h>
#include <archivi/DArchiviComponents.h>
#include <archivi/DArchiviCreate.h>
#include <archivi/DArchiviOpen.h>
#include <archivi/DArchiviTable.h>

#include <kernix/DByteBuffer.h>
#include <kernix/DProgress.h>
#include <kernix/DResourceLanguage.h>

#include <tabex/TabexAdmin.h>
#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>

#include <QSqlQuery>

#include <memory>

using archivi_dialogs::Permitted;
using archivi_dialogs::Txt;

namespace {

struct Copy_t
{
    DArchiviTable::Item* pSource = nullptr;
    long lNew = 0; // the destination row, 0 until copied
    Copy_t* pParent = nullptr; // null: into the destination folder
    bool bDone = false; // its links were followed
};

const QString kArchivi = QStringLiteral("Archivi");
const QString kEsclusi = QStringLiteral("ArchiviEsclusi");

void noPermission(const QString& name)
{
    DResourceLanguage::MessageBoxA(
        Txt(15510, "Non si hanno sufficienti permessi per copiare '") + name + u'\'',
        DMB::OK | DMB::ICONWARNING);
}

bool isArchive(int type)
{
    return type != DArchiviCreate::typeLavoro && type != DArchiviCreate::typeCartella;
}

DArchiviCreate* typeFor(int type, TabexDatabase* database)
{
    DArchiviCreate* create = DArchiviCreate::Find(type);
    return create && create->IsSupported(database) ? create : nullptr;
}

// Adds the destination row of an entry.
long addRow(DArchiviTable* from, DArchiviTable::Item* item, DArchiviTable* to, long parent,
    const QString& name)
{
    TabexDatabase* source = from->GetDatabase();
    TabexDatabase* target = to->GetDatabase();
    from->Move(item->GetId());
    const auto creation = from->m_Creation.GetValue();
    const auto importo = from->m_Importo.GetValue();
    const auto note = from->m_Note.GetValue();
    const auto modello = from->m_Modello.GetValue();
    const auto hide = from->m_HideStruct.GetValue();
    const auto gantt = from->m_IncludiInGantt.GetValue();
    const auto lastView = from->m_LastView.GetValue();
    if (parent && to->Get(parent))
        to->AddNewLast(parent);
    else {
        DArchiviTable::Item* last = to->GetLast();
        to->AddNewAfter(last ? last->GetId() : 0);
        to->m_IdParent = 0;
    }
    to->m_Name = name;
    to->m_Type = item->m_lType;
    to->m_Creation.SetValue(creation);
    to->m_Importo.SetValue(importo);
    to->m_Note.SetValue(note);
    to->m_Modello.SetValue(modello);
    to->m_HideStruct.SetValue(hide);
    to->m_IncludiInGantt.SetValue(gantt);
    to->m_LastView.SetValue(lastView);
    to->m_Lavoro = item->IsLavoro() ? 1 : 0;
    to->m_BancaDati = item->IsBancaDati() ? 1 : 0;
    to->Update();
    const long id = to->GetIdValue();
    if (target->IsSQLServer()) {
        QString owner;
        source->Lookup(owner, QStringLiteral("Owner"), kArchivi, QStringLiteral("[Id]=?"),
            {qlonglong(item->GetId())});
        if (owner.isEmpty())
            owner = target->GetUser();
        target->Update(
            owner, QStringLiteral("Owner"), kArchivi, QStringLiteral("[Id]=?"), {qlonglong(id)});
    }
    return id;
}

} // namespace

void DArchiviSetLavoroDati(TabexDatabase* database, long id, int type, long job)
{
    if (!database || !job
        || (type != DArchiviCreate::typeComputo && type != DArchiviCreate::typeCantiere))
        return;
    try {
        if (!TabexDatabases::HasTable(*database, QStringLiteral("LavoroDati")))
            return;
        const QString column = type == DArchiviCreate::typeComputo ? QStringLiteral("IdComputo")
                                                                   : QStringLiteral("IdCantiere");
        const QString quoted = u'[' + column + u']';
        QSqlQuery q = database->Query(QStringLiteral("SELECT ") + quoted
                + QStringLiteral(" FROM [LavoroDati] WHERE [IdArchivio]=?"),
            {qlonglong(job)});
        if (!q.next())
            database->Execute(QStringLiteral("INSERT INTO [LavoroDati] ([IdArchivio], ") + quoted
                    + QStringLiteral(") VALUES (?, ?)"),
                {qlonglong(job), qlonglong(id)});
        else if (!q.value(0).toLongLong())
            database->Execute(QStringLiteral("UPDATE [LavoroDati] SET ") + quoted
                    + QStringLiteral("=? WHERE [IdArchivio]=?"),
                {qlonglong(id), qlonglong(job)});
    } catch (const DException&) {
        // The job's data are a convenience: the archive stands without them.
    }
}

long DArchiviCopy(DArchiviTable* from, long id, DArchiviTable* to, long parent,
    DArchiviCopyMap* givenMap, int ask, long* result)
{
    if (result)
        *result = 7;
    if (!from || !to || !from->GetDatabase() || !to->GetDatabase()
        || to->GetDatabase()->IsReadOnly())
        return 0;
    std::unique_ptr<DArchiviCopyMap> ownMap;
    DArchiviCopyMap* map = givenMap;
    if (map) {
        map->SetCopy(1);
        long mapped = 0;
        if (map->IsSet(kEsclusi, id))
            return 0;
        if (map->IsSet(kArchivi, id) && map->Get(kArchivi, id, mapped))
            return mapped;
    } else {
        ownMap = std::make_unique<DArchiviCopyMap>(1, to, from);
        map = ownMap.get();
    }
    TabexDatabase* source = from->GetDatabase();
    TabexDatabase* target = to->GetDatabase();
    const bool sameDatabase = source == target || source->IsSame(*target);
    DArchiviTable::Item* item = from->Get(id);
    if (!item)
        return 0;
    // Within one catalogue a node is never copied into its own subtree.
    if (sameDatabase)
        for (DArchiviTable::Item* p = to->Get(parent); p; p = p->GetParent())
            if (p->GetId() == id)
                return 0;
    // The rights: open the row where it is, create in the destination folder.
    if (!Permitted(source, item->m_lType, 5, id) || !Permitted(target, item->m_lType, 2, parent)) {
        DResourceLanguage::MessageBoxA(
            Txt(15508, "Non si hanno sufficienti permessi!"), DMB::OK | DMB::ICONWARNING);
        return 0;
    }

    // A row of the same name and type already there.
    long replace = 0;
    if (DArchiviTable::Item* existing = to->Find(item->m_strName, parent, item->m_lType); existing
        && ask
        && !(sameDatabase && (item->GetParent() ? item->GetParent()->GetId() : 0) == parent)) {
        const QString what = item->m_lType == DArchiviCreate::typeLavoro ? Txt(15506, "Il lavoro")
                                                                         : Txt(15507, "L'archivio");
        const int answer = DResourceLanguage::MessageBoxA(
            Txt(15503, "%1 '%2' esiste già! Sovrascrivo?").arg(what, item->m_strName),
            DMB::YESNOCANCEL | DMB::ICONQUESTION);
        if (result)
            *result = answer == DID::YES ? 6 : answer == DID::NO ? 7 : 2;
        if (answer != DID::YES)
            return 0;
        if (!Permitted(target, existing->m_lType, 3, existing->GetId())) {
            DResourceLanguage::MessageBoxA(
                Txt(15496, "Non si hanno sufficienti permessi per eliminare l'archivio!"),
                DMB::OK | DMB::ICONWARNING);
            return 0;
        }
        replace = existing->GetId();
    }

    DProgress progress(nullptr, 0);
    progress.SetTitle(Txt(15509, "Copia"));
    progress.SetStatus(item->m_strName);
    progress.EnableCancel(1);

    // The list: the copied row, then what lies below it, breadth first.
    std::vector<std::unique_ptr<Copy_t>> owned;
    QList<Copy_t*> list;
    const auto entry = [&owned](DArchiviTable::Item* row, Copy_t* parentEntry) {
        owned.push_back(std::make_unique<Copy_t>());
        owned.back()->pSource = row;
        owned.back()->pParent = parentEntry;
        return owned.back().get();
    };
    list << entry(item, nullptr);
    QSet<Copy_t*> incomplete;
    for (int i = 0; i < list.size(); ++i) {
        for (DArchiviTable::Item* child = list[i]->pSource->GetFirstChild(); child;
             child = child->GetNext()) {
            // A row that this copy's map already holds was copied with an
            // earlier one (or is left out on purpose): not again.
            if (map->IsSet(kArchivi, child->GetId()) || map->IsSet(kEsclusi, child->GetId()))
                continue;
            if (Permitted(source, child->m_lType, 5, child->GetId())
                && Permitted(target, child->m_lType, 2, parent))
                list << entry(child, list[i]);
            else {
                incomplete << list[i];
                noPermission(child->m_strName);
            }
        }
    }
    // A folder or job that holds something the user may not copy stays out
    // with all it holds.
    const auto isIncomplete = [&incomplete](Copy_t* e) {
        for (Copy_t* p = e; p; p = p->pParent)
            if (incomplete.contains(p))
                return true;
        return false;
    };
    list.removeIf(isIncomplete);
    if (list.isEmpty())
        return 0;

    // Between databases the archives a row refers to come along, in front of it.
    if (!sameDatabase) {
        for (int i = 0; i < list.size(); ++i) {
            Copy_t* current = list[i];
            if (current->bDone)
                continue;
            current->bDone = true;
            DArchiviCreate* create = DArchiviCreate::Find(int(current->pSource->m_lType));
            if (!create)
                continue;
            QList<long> links;
            create->Link(source, current->pSource->GetId(), links);
            for (long link : std::as_const(links)) {
                DArchiviTable::Item* linked = from->Get(link);
                if (!linked || map->IsSet(kArchivi, link) || map->IsSet(kEsclusi, link))
                    continue;
                qsizetype at = -1;
                for (qsizetype k = 0; k < list.size(); ++k)
                    if (list[k]->pSource == linked)
                        at = k;
                if (at >= 0 && (at < i || list[at]->bDone))
                    continue;
                if (at < 0
                    && (!Permitted(source, linked->m_lType, 5, link)
                        || !Permitted(target, linked->m_lType, 2, parent))) {
                    noPermission(linked->m_strName);
                    continue;
                }
                Copy_t* moved = at >= 0 ? list.takeAt(at) : entry(linked, nullptr);
                list.insert(i, moved);
                --i; // the inserted row's own links next
                break;
            }
        }
    }

    long copied = 0;
    try {
        TabexTransaction transaction(target, 0, 1);
        QList<Copy_t*> jobs;
        const auto stop = [] { TabexThrowException(-1); };
        for (Copy_t* e : std::as_const(list)) {
            const long sourceId = e->pSource->GetId();
            if (map->IsSet(kArchivi, sourceId))
                continue;
            if (progress.CheckCancel())
                stop();
            const long newParent = e->pParent ? e->pParent->lNew : parent;
            progress.SetStatus(e->pSource->m_strName);
            QString name = e->pSource->m_strName;
            const int type = int(e->pSource->m_lType);
            if (!e->pParent && !(replace && e == list.first() && e->pSource == item))
                name = archivi_dialogs::CopyName(*to, newParent, type, name);
            e->lNew = addRow(from, e->pSource, to, newParent, name);
            map->Set(kArchivi, sourceId, e->lNew);
            if (e->pSource == item)
                copied = e->lNew;
            DArchiviSetLavoroDati(target, e->lNew, type, DArchiviGetLavoro(to, e->lNew));
            DArchiviComponents::Copy(target, e->lNew, source, sourceId);
            DArchivi::FormatCopy(source, sourceId, target, e->lNew, type);
            if (DArchiviCreate* create = typeFor(type, target)) {
                DByteBuffer data;
                if (!create->PreCopy(source, sourceId, target, e->lNew, data, *map, progress))
                    stop();
                if (type == DArchiviCreate::typeLavoro)
                    jobs << e;
            }
        }
        for (Copy_t* e : std::as_const(list)) {
            const int type = int(e->pSource->m_lType);
            DArchiviCreate* create = typeFor(type, target);
            if (!e->lNew || !create || !isArchive(type))
                continue;
            if (progress.CheckCancel())
                stop();
            DByteBuffer data;
            DArchiviTable::GetFieldInformation(source, e->pSource->GetId(), data);
            if (!create->Copy(source, e->pSource->GetId(), target, e->lNew, data, *map, progress))
                stop();
            DArchiviTable::SetFieldInformation(target, e->lNew, data);
        }
        while (!jobs.isEmpty()) {
            Copy_t* e = jobs.takeLast();
            progress.SetStatus(e->pSource->m_strName);
            DArchiviCreate* create = typeFor(DArchiviCreate::typeLavoro, target);
            DByteBuffer data;
            DArchiviTable::GetFieldInformation(source, e->pSource->GetId(), data);
            if (!create->Copy(source, e->pSource->GetId(), target, e->lNew, data, *map, progress))
                stop();
            DArchiviTable::SetFieldInformation(target, e->lNew, data);
        }
        const bool elaborati = TabexDatabases::HasTable(*target, QStringLiteral("LavoroElaborati"));
        for (Copy_t* e : std::as_const(list)) {
            DArchiviCreate* create = typeFor(int(e->pSource->m_lType), target);
            if (!e->lNew || !create)
                continue;
            if (elaborati) {
                QSqlQuery q = target->Query(
                    QStringLiteral(
                        "SELECT [Id], [IdAttivita] FROM [LavoroElaborati] WHERE [IdArchivio]=?"),
                    {qlonglong(e->lNew)});
                QList<QPair<qlonglong, long>> changes;
                while (q.next()) {
                    long mapped = 0;
                    const long old = long(q.value(1).toLongLong());
                    if (old && map->Get(QStringLiteral("LavoroAttivita"), old, mapped)
                        && mapped > 0)
                        changes << qMakePair(q.value(0).toLongLong(), mapped);
                }
                for (const auto& c : std::as_const(changes))
                    target->Execute(
                        QStringLiteral("UPDATE [LavoroElaborati] SET [IdAttivita]=? WHERE [Id]=?"),
                        {qlonglong(c.second), c.first});
            }
            DByteBuffer data;
            DArchiviTable::GetFieldInformation(target, e->lNew, data);
            if (!create->PostCopy(
                    source, e->pSource->GetId(), target, e->lNew, data, *map, progress))
                stop();
            DArchiviTable::SetFieldInformation(target, e->lNew, data);
        }
        if (!copied)
            stop();
        // The row replaced goes only now that its successor is complete.
        if (replace)
            to->Delete(replace, 0);
        transaction.CommitTrans();
    } catch (const DException& e) {
        archivi_internal::Report(e);
        // Nothing of this copy stays: the map forgets it and the tables in
        // memory read the catalogue again.
        for (Copy_t* c : std::as_const(list))
            if (c->lNew)
                map->GetMap(kArchivi, 1)->remove(c->pSource->GetId());
        try {
            to->Requery();
        } catch (const DException&) {
        }
        return 0;
    }
    if (result)
        *result = 6;
    return copied;
}
