#include <archivi/DArchiviDialogs.h>

#include "ArchiviInternal.h"

#include <archivi/DArchivi.h>
#include <archivi/DArchiviComponents.h>
#include <archivi/DArchiviCreate.h>
#include <archivi/DArchiviTable.h>

#include <kernix/DByteBuffer.h>
#include <kernix/DProgress.h>

#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>

#include <QDateTime>

namespace {

long copyNode(DArchiviTable* from, DArchiviTable::Item* item, DArchiviTable* to, long parent,
    DArchiviCopyMap& map, int subtree, DProgress& progress)
{
    const long id = item->GetId();
    long mapped = 0;
    if (map.IsSet(QStringLiteral("Archivi"), id) && map.Get(QStringLiteral("Archivi"), id, mapped)
        && mapped == id)
        return 0;
    TabexDatabase* source = from->GetDatabase();
    TabexDatabase* target = to->GetDatabase();
    const int type = int(item->m_lType);
    DArchiviCreate* create = DArchiviCreate::Find(type);
    const bool folder = type == DArchiviCreate::typeLavoro && !item->IsLavoro();
    if (!folder && (!create || !create->IsSupported(target)))
        TabexThrowException(-1);

    from->Move(id);
    const QString name = archivi_internal::UniqueName(target, parent, type, item->m_strName);
    if (parent && to->Get(parent))
        to->AddNewLast(parent);
    else {
        DArchiviTable::Item* last = to->GetLast();
        to->AddNewAfter(last ? last->GetId() : 0);
        to->m_IdParent = 0;
    }
    to->m_Name = name;
    to->m_Type = type;
    to->m_Creation = QDateTime::currentDateTime();
    to->m_Lavoro = item->IsLavoro() ? 1 : 0;
    to->m_BancaDati = item->IsBancaDati() ? 1 : 0;
    to->m_Importo = from->m_Importo.GetValue();
    to->m_Note = from->m_Note.GetValue();
    to->m_Modello = from->m_Modello.GetValue();
    to->m_HideStruct = from->m_HideStruct.GetValue();
    to->m_IncludiInGantt = from->m_IncludiInGantt.GetValue();
    to->Update();
    const long copied = to->GetIdValue();
    map.Set(QStringLiteral("Archivi"), id, copied);

    DArchiviComponents::Copy(target, copied, source, id);
    DArchivi::FormatCopy(source, id, target, copied, type);
    if (create && !folder) {
        DByteBuffer data;
        if (!create->PreCopy(source, id, target, copied, data, map, progress)
            || !create->Copy(source, id, target, copied, data, map, progress)
            || !create->PostCopy(source, id, target, copied, data, map, progress))
            TabexThrowException(-1);
    }
    if (subtree) {
        // The children as they were before anything was added.
        QList<DArchiviTable::Item*> children;
        for (DArchiviTable::Item* child = item->GetFirstChild(); child; child = child->GetNext())
            if (from != to || child->GetId() != copied)
                children << child;
        for (DArchiviTable::Item* child : std::as_const(children))
            copyNode(from, child, to, copied, map, subtree, progress);
    }
    return copied;
}

} // namespace

long DArchiviCopy(DArchiviTable* from, long id, DArchiviTable* to, long parent,
    DArchiviCopyMap& map, int subtree, long* result)
{
    if (result)
        *result = 0;
    if (!from || !to || !to->GetDatabase() || to->GetDatabase()->IsReadOnly())
        return 0;
    DArchiviTable::Item* item = from->Get(id);
    if (!item)
        return 0;
    // Within one catalogue a node is never copied into its own subtree.
    if (from == to)
        for (DArchiviTable::Item* p = to->Get(parent); p; p = p->GetParent())
            if (p == item)
                return 0;
    long copied = 0;
    try {
        DProgress progress(nullptr, 0);
        TabexTransaction transaction(to->GetDatabase(), 0, 1);
        copied = copyNode(from, item, to, parent, map, subtree, progress);
        if (!copied)
            return 0;
        transaction.CommitTrans();
    } catch (const DException& e) {
        archivi_internal::Report(e);
        return 0;
    }
    if (result)
        *result = copied;
    return copied;
}
