// Export, import and copy of a recordset's rows. The stream is only the frame
// (markers, tree structure, order); each row's content is the module's, written
// and read by its hooks. Imports and copies write in one transaction: a damaged
// stream, a hook that fails or a cancel leaves the table as it was, and the rows
// in memory are read again so that they match it.

#include <tabex/TabexRecordset.h>
#include <tabex/TabexRecordsetUpgrade.h>

#include <tabex/TabexColumn.h>
#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>

#include <tabex/TabexRecycled.h>

#include <kernix/DArchive.h>
#include <kernix/DProgress.h>
#include <kernix/DTextUtil.h>

#include <QBuffer>

#include <QIODevice>

#include <deque>

namespace {

constexpr long kOrderStep = 50;

[[noreturn]] void damagedStream()
{
    TabexThrowText(TabexLoadString(1046));
}

qint32 readMarker(DArchive& ar)
{
    qint32 marker = 0;
    ar >> marker;
    if (marker != 0 && marker != 1)
        damagedStream();
    return marker;
}

// Positions a progress at offset + part of 100; true when the user cancelled.
bool progressAt(DProgress* progress, int offset, qint64 done, qint64 total)
{
    if (!progress)
        return false;
    progress->SetPos(offset + int(total ? done * 100 / total : 100));
    return progress->CheckCancel() != 0;
}

} // namespace

TabexRecordsetUpgrade::~TabexRecordsetUpgrade() = default;

TabexBookmark TabexRecordsetUpgrade::ImportSearch(const TabexBookmark& parent)
{
    TabexRecordset* rs = m_pRecordset;
    if (!rs)
        return TabexBookmark();
    const QString code = GetCode(parent.IsNull() ? 0 : 1);
    if (rs->IsTree() && (!parent.IsNull() || m_bTopLevelOnly)) {
        for (TabexBookmark b = parent.IsNull() ? rs->GetFirst() : rs->GetFirstChildren(parent);
             !b.IsNull(); b = rs->GetNext(b))
            if (GetSearchCode(b) == code)
                return b;
        return TabexBookmark();
    }
    if (rs->IsData()) {
        // Each row before its children, children before the next sibling.
        QList<TabexBookmark> pending {rs->GetFirst()};
        while (!pending.isEmpty()) {
            TabexBookmark b = pending.takeLast();
            if (b.IsNull())
                continue;
            if (GetSearchCode(b) == code)
                return b;
            pending << rs->GetNext(b);
            if (rs->IsTree())
                pending << rs->GetFirstChildren(b);
        }
        return TabexBookmark();
    }
    if (rs->GetCount() > 0)
        for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) {
            const TabexBookmark b = rs->GetBookmark();
            if (GetSearchCode(b) == code)
                return b;
        }
    return TabexBookmark();
}

int TabexRecordset::CopyFields(TabexRecordset*, TabexRecordset*, TabexTableMaps*)
{
    return 0;
}

void TabexRecordset::OnExport(DArchive&, long)
{
}

void TabexRecordset::OnImport(unsigned, DArchive&, long)
{
    Update();
}

void TabexRecordset::OnCopy(TabexRecordset*, long)
{
    Update();
}

int TabexRecordset::Export(
    DArchive& ar, long hook, DProgress* progress, long rootId, int selectedOnly)
{
    IsOpen();
    const int offset = progress ? progress->OffsetPos(0) : 0;
    if (IsData()) {
        if (selectedOnly)
            AnalizeSelect(analizePath);
        auto exported = [&](const Node* node) {
            return !selectedOnly || (node->lAttributes & attribSelected);
        };
        std::vector<Node*> roots;
        if (rootId) {
            Node* root = GetData(rootId);
            if (root && exported(root))
                roots.push_back(root);
        } else {
            for (Node* node = m_pFirst; node; node = node->pNext)
                if (exported(node))
                    roots.push_back(node);
        }
        qint64 total = 0;
        for (const Node* root : roots)
            total += 1 + CountAll(root->pFirstChild);
        qint64 done = 0;
        const bool tree = IsTree();
        // A null entry ends a level.
        std::deque<Node*> pending(roots.begin(), roots.end());
        pending.push_back(nullptr);
        while (!pending.empty()) {
            Node* node = pending.front();
            pending.pop_front();
            if (!node) {
                ar << qint32(0);
                continue;
            }
            // A row that cannot be read is not left out in silence: the
            // failure reaches the caller, who learns that the export is
            // incomplete.
            MoveBookmark(NodeToBookmark(node));
            ar << qint32(1);
            OnExport(ar, hook);
            ++done;
            if (tree) {
                std::vector<Node*> children;
                for (Node* child = node->pFirstChild; child; child = child->pNext) {
                    if (exported(child))
                        children.push_back(child);
                    else
                        done += 1 + CountAll(child->pFirstChild);
                }
                if (!children.empty()) {
                    pending.push_front(nullptr);
                    pending.insert(pending.begin(), children.begin(), children.end());
                }
                ar << qint32(children.empty() ? 0 : 1);
            }
            if (progressAt(progress, offset, done, total))
                return 0;
        }
    } else {
        const qint64 total = GetCount();
        qint64 done = 0;
        if (total > 0)
            for (MoveFirst(); !IsEOF(); MoveNext()) {
                ar << qint32(1);
                OnExport(ar, hook);
                if (progressAt(progress, offset, ++done, total))
                    return 0;
            }
        ar << qint32(0);
    }
    if (progress)
        progress->SetPos(offset + 100);
    return 1;
}

void TabexRecordset::AfterExplicitWrites()
{
    TabexDatabase* db = GetDatabase();
    if (db && m_lIdIndex >= 0 && !GetTableName().isEmpty())
        db->SyncIdentity(GetTableName(), m_strIdName);
}

void TabexRecordset::UndoWrites(TabexTransaction& transaction)
{
    if (IsUpdate())
        TabexRecordsetBase::CancelUpdate();
    transaction.RollbackTrans();
    Requery();
}

int TabexRecordset::ExplicitWrites(
    DProgress* progress, int offset, const std::function<bool()>& write)
{
    TabexTransaction transaction(GetDatabase(), 0, 1);
    try {
        if (!write()) {
            UndoWrites(transaction);
            return 0;
        }
        AfterExplicitWrites();
    } catch (...) {
        UndoWrites(transaction);
        throw;
    }
    transaction.CommitTrans();
    if (progress)
        progress->SetPos(offset + 100);
    return 1;
}

int TabexRecordset::Import(unsigned version, DArchive& ar, long hook, DProgress* progress,
    long afterId, long parentId, TabexRecordsetUpgrade* upgrade, int merge)
{
    IsOpen();
    const int offset = progress ? progress->OffsetPos(0) : 0;
    const qint64 length = ar.GetFile() ? ar.GetFile()->size() : 0;
    auto cancelled = [&] {
        return progressAt(progress, offset, ar.GetFile() ? ar.GetFile()->pos() : 0, length);
    };
    if (upgrade)
        upgrade->SetRecordset(this);
    return ExplicitWrites(progress, offset, [&] {
        auto readRecord = [&] {
            if (upgrade) {
                upgrade->Load(version, ar, hook);
                upgrade->Save(version, ar, hook);
            } else {
                OnImport(version, ar, hook);
            }
        };
        // A row that starts a level goes under the level's parent. A module's
        // AddNewAfter may hand back an existing row in edit instead of a new one:
        // that row is saved and moved under the parent in memory and in the
        // database alike, then edited again for the record.
        auto placeUnder = [&](long parent) {
            if (!IsUpdateEdit()) {
                SetIdParentValue(parent);
                return;
            }
            if (GetIdParentValue() == parent)
                return;
            const long id = GetIdValue();
            Update();
            ReParent(id, 0, parent);
            Move(id);
            Edit();
        };
        if (IsTree()) {
            // One insert-after id per open level, on top of the parent id.
            QList<long> stack {parentId, afterId};
            while (stack.size() >= 2) {
                if (!readMarker(ar)) {
                    stack.removeLast();
                    continue;
                }
                const long after = stack.last();
                const long below = stack[stack.size() - 2];
                if (merge && upgrade) {
                    upgrade->Load(version, ar, hook);
                    TabexBookmark parent;
                    if (stack.size() > 2) {
                        const Node* afterNode = after ? GetData(after) : nullptr;
                        parent = afterNode ? NodeToBookmark(afterNode->pParent)
                                           : TabexRecordset::GetBookmark(below);
                    }
                    const TabexBookmark found = upgrade->ImportSearch(parent);
                    if (found.IsNull()) {
                        AddNewAfter(after);
                        if (!after)
                            placeUnder(below);
                    } else {
                        MoveBookmark(found);
                        Edit();
                    }
                    upgrade->Save(version, ar, hook);
                } else {
                    AddNewAfter(after);
                    if (!after)
                        placeUnder(below);
                    readRecord();
                }
                const long id = GetIdValue();
                stack.last() = id;
                if (cancelled())
                    return false;
                if (readMarker(ar)) {
                    const Node* node = GetData(id);
                    const Node* child = node ? node->pFirstChild : nullptr;
                    while (child && child->pNext)
                        child = child->pNext;
                    stack << (child ? child->lId : 0);
                }
            }
        } else {
            const bool list = IsData();
            long after = afterId;
            while (readMarker(ar)) {
                if (merge && upgrade) {
                    upgrade->Load(version, ar, hook);
                    const TabexBookmark found = upgrade->ImportSearch(TabexBookmark());
                    if (found.IsNull()) {
                        if (list)
                            AddNewAfter(after);
                        else
                            AddNew();
                    } else {
                        MoveBookmark(found);
                        Edit();
                    }
                    upgrade->Save(version, ar, hook);
                } else {
                    if (list)
                        AddNewAfter(after);
                    else
                        AddNew();
                    readRecord();
                }
                if (list)
                    after = GetIdValue();
                if (cancelled())
                    return false;
            }
        }
        return true;
    });
}

int TabexRecordset::Copy(TabexRecordset* source, long hook, DProgress* progress)
{
    IsOpen();
    if (!source)
        return 0;
    const int offset = progress ? progress->OffsetPos(0) : 0;
    const qint64 total = source->GetCount();
    qint64 done = 0;
    return ExplicitWrites(progress, offset, [&] {
        if (IsData() && source->IsData()) {
            // (source row, target parent), last in first out.
            std::vector<std::pair<Node*, Node*>> pending;
            if (source->m_pFirst)
                pending.emplace_back(source->m_pFirst, nullptr);
            while (!pending.empty()) {
                auto [first, parent] = pending.back();
                pending.pop_back();
                Node* previous = parent ? parent->pFirstChild : m_pLast;
                while (parent && previous && previous->pNext)
                    previous = previous->pNext;
                long order
                    = previous && m_lInsOrderIndex >= 0 ? NodeLong(previous, m_lInsOrderIndex) : 0;
                for (Node* s = first; s; s = s->pNext) {
                    // A source row that cannot be read stops the copy: the
                    // caller learns of it, and nothing is half copied.
                    source->MoveBookmark(NodeToBookmark(s));
                    order += kOrderStep;
                    StartAdd(parent ? parent->lId : 0, order, previous);
                    OnCopy(source, hook);
                    if (IsUpdate())
                        TabexThrowException(15);
                    Node* copy = GetData(GetIdValue());
                    previous = copy;
                    if (progressAt(progress, offset, ++done, total))
                        return false;
                    if (s->pFirstChild && IsTree())
                        pending.emplace_back(s->pFirstChild, copy);
                }
            }
        } else if (total > 0) {
            source->MoveLast();
            for (source->MoveFirst(); !source->IsEOF(); source->MoveNext()) {
                AddNew();
                OnCopy(source, hook);
                if (progressAt(progress, offset, ++done, total))
                    return false;
            }
        }
        return true;
    });
}

// ---- recycle bin ----

void TabexRecordset::DefineRecycled(const QString& table, unsigned version)
{
    if (!m_pRecycled)
        m_pRecycled = new TabexRecycled;
    if (m_pRecycled->IsStateOpen())
        m_pRecycled->Close();
    m_nRecycledVersion = version;
    m_pRecycled->SetName(table);
    if (IsStateOpen()) {
        m_pRecycled->SetDatabase(GetDatabase());
        m_pRecycled->Open(m_lArchiveDefault);
    }
}

int TabexRecordset::ShowRecycledDialog(QWidget* parent)
{
    return m_pRecycled ? m_pRecycled->Show(parent) : 0;
}

int TabexRecordset::IsRecycledDialogShow() const
{
    return m_pRecycled ? m_pRecycled->IsShow() : 0;
}

QString TabexRecordset::GetRecycledClipboardFormat() const
{
    return m_pRecycled ? m_pRecycled->GetClipboardFormat() : QString();
}

void TabexRecordset::RecycledBackup()
{
    if (!m_pRecycled)
        return;
    m_pRecycled->SetDatabase(GetDatabase());
    m_pRecycled->ForceOpen();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QString description = ToString();
    DLimitString(description, 0xFFFFFFFFu, 0);
    {
        DArchive ar(&buffer, DArchive::store);
        ar << qint32(m_nRecycledVersion);
        if (!OnRecycledExport(ar, 0))
            return;
        ar.Flush();
    }
    m_pRecycled->AddNew();
    DByteBuffer value;
    value.SetData(reinterpret_cast<const unsigned char*>(buffer.data().constData()),
        unsigned(buffer.data().size()));
    m_pRecycled->m_Value.SetValue(value);
    m_pRecycled->m_Name = description;
    m_pRecycled->Update();
}

int TabexRecordset::OnRecycledExport(DArchive& ar, long hook)
{
    if (IsData())
        return Export(ar, hook, nullptr, GetIdValue(), 0);
    ar << qint32(1);
    OnExport(ar, hook);
    ar << qint32(0);
    return 1;
}

long TabexRecordset::RecycledRestore(long recycledId, long hook, long afterId, long parentId)
{
    if (!m_pRecycled)
        return 0;
    m_pRecycled->SetDatabase(GetDatabase());
    if (!m_pRecycled->MoveTo(recycledId))
        return 0;
    const DByteBuffer& value = m_pRecycled->m_Value.GetValue();
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char*>(value.GetData()), qsizetype(value.GetSize()));
    buffer.open(QIODevice::ReadOnly);
    DArchive ar(&buffer, DArchive::load);
    return OnRecycledImport(ar, hook, afterId, parentId);
}

long TabexRecordset::OnRecycledImport(DArchive& ar, long hook, long afterId, long parentId)
{
    qint32 version = 0;
    ar >> version;
    if (!IsData() || !Import(unsigned(version), ar, hook, nullptr, afterId, parentId))
        return 0;
    if (afterId) {
        const Node* after = GetData(afterId);
        return after && after->pNext ? after->pNext->lId : 0;
    }
    if (parentId) {
        const Node* parent = GetData(parentId);
        if (parent)
            return parent->pFirstChild ? parent->pFirstChild->lId : 0;
    }
    return m_pFirst ? m_pFirst->lId : 0;
}
