#include <lattix/LattixDbList.h>

#include <lattix/LattixCopyWizard.h>

#include "core/LattixStrings.h"

#include <tabex/TabexColumn.h>
#include <tabex/TabexRecordset.h>

#include <kernix/DArchive.h>
#include <kernix/DException.h>
#include <kernix/DProgress.h>
#include <kernix/DSinkServer.h>
#include <kernix/DVariant.h>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <memory>
#include <vector>

// Copy data is outside input: its counts are checked against what is there and
// a short or damaged stream copies nothing. The identity it names is only
// compared with databases already open; the paste reads from one of them or
// refuses. A paste or drop that placed nothing answers 0, and a move only
// relinks records, so nothing is ever deleted by it.

namespace {

// More ids than any copy of rows could carry: data claiming more is damaged.
constexpr int kMaxIds = 1000000;

struct CopyData
{
    TabexDatabase identity;
    long archive = 0;
    QList<long> ids;
};

bool readCopyData(const QByteArray& bytes, CopyData& out)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    try {
        DArchive ar(&buffer, DArchive::load);
        ar >> out.identity;
        qint32 archive = 0;
        ar >> archive;
        out.archive = archive;
        for (;;) {
            if (buffer.bytesAvailable() < 4)
                return false;
            qint32 id = 0;
            ar >> id;
            if (ar.status() != QDataStream::Ok)
                return false;
            if (id == 0)
                break;
            if (out.ids.size() >= kMaxIds)
                return false;
            out.ids.append(id);
        }
    } catch (const DException&) {
        return false;
    }
    return true;
}

} // namespace

void LattixDbGridBase::SetClipboardName(const QString& name)
{
    if (name.isEmpty()) {
        m_strRowFormat.clear();
        RowResetAttrib(rowDragDrop);
        RowResetDefaultAttrib(rowDragDrop);
        return;
    }
    m_strRowFormat = QStringLiteral("application/x-lattix-records;name=") + name;
    RowSetAttrib(rowDragDrop);
    RowSetDefaultAttrib(rowDragDrop);
}

QByteArray LattixDbGridBase::RecordDataCreate(int first, int last)
{
    QList<long> ids;
    const bool range = !RowIsNull(first) && !RowIsNull(last);
    for (int row = range ? first : RowFirst(); row <= (range ? last : RowLast()); ++row)
        if ((range || RowIsSelected(row)) && dbGetId(row))
            ids.append(dbGetId(row));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        DArchive ar(&buffer, DArchive::store);
        ar << *m_pRecordset->GetDatabase();
        ar << qint32(m_pRecordset->GetArchiveDefault());
        for (long id : ids)
            ar << qint32(id);
        ar << qint32(0);
        ar.Flush();
    }
    return buffer.data();
}

int LattixDbGridBase::RowDataSave(int first, int last, int withHeadings)
{
    if (m_strRowFormat.isEmpty() || !m_pRecordset || !m_pRecordset->GetDatabase()
        || !m_pRecordset->IsOpen())
        return Lattix::RowDataSave(first, last, withHeadings);
    std::unique_ptr<QMimeData> mime;
    try {
        mime.reset(RowDataCreate(first, last, withHeadings));
        mime->setData(m_strRowFormat, RecordDataCreate(first, last));
    } catch (const DException& e) {
        EditError(e.GetErrorMessage());
        return 0;
    }
    QGuiApplication::clipboard()->setMimeData(mime.release());
    return 1;
}

void LattixDbGridBase::RowDragBegin(QPoint point, Qt::MouseButtons buttons)
{
    if (m_strRowFormat.isEmpty() || !m_pRecordset || !m_pRecordset->GetDatabase()
        || !m_pRecordset->IsOpen()) {
        Lattix::RowDragBegin(point, buttons);
        return;
    }
    if (RowGetSelectedCount() == 0 || !RowHasAttrib(rowDragDrop))
        return;
    QMimeData* mime = nullptr;
    try {
        mime = RowDataCreate(NoIndex, NoIndex, 0);
        mime->setData(m_strRowFormat, RecordDataCreate(NoIndex, NoIndex));
    } catch (const DException& e) {
        delete mime;
        EditError(e.GetErrorMessage());
        return;
    }
    Qt::DropActions allowed = Qt::CopyAction;
    if (buttons & Qt::RightButton)
        allowed |= Qt::MoveAction;
    RowDragDrop(mime, allowed);
}

int LattixDbGridBase::RowDataLoad(const QMimeData* data, int row)
{
    if (data && m_pRecordset && !IsReadOnly()) {
        if (!m_strRowFormat.isEmpty() && data->hasFormat(m_strRowFormat))
            return RecordDataLoad(data->data(m_strRowFormat), row, IsDragSource() ? 2 : 1);
        const QString bin = m_pRecordset->GetRecycledClipboardFormat();
        if (!bin.isEmpty() && data->hasFormat(bin))
            return RecycledDataLoad(data->data(bin), row);
    }
    TabexDatabase* database = m_pRecordset && m_pRecordset->IsOpen() && !m_bPasting
        ? m_pRecordset->GetDatabase()
        : nullptr;
    if (!database || database->IsTrans())
        return Lattix::RowDataLoad(data, row);
    // The pasted rows are one write: a paste that breaks off, or any of whose
    // steps fails, writes nothing, and the rows are read again as stored.
    TabexTransaction transaction(database, 0, 1);
    m_bPasting = true;
    m_bPasteFailed = false;
    m_strPasteError.clear();
    m_pasteNotices.clear();
    int inserted = 0;
    try {
        inserted = Lattix::RowDataLoad(data, row);
        if (!m_bPasteFailed && !RowPasteIsBroken())
            transaction.CommitTrans();
    } catch (const DException& e) {
        m_bPasteFailed = true;
        m_strPasteError = e.GetErrorMessage();
    }
    m_bPasting = false;
    const std::vector<std::pair<int, long>> notices = std::move(m_pasteNotices);
    m_pasteNotices.clear();
    if (!m_bPasteFailed && !RowPasteIsBroken()) {
        for (const auto& [event, id] : notices) {
            if (!m_pSinkServer)
                break;
            if (event == DSinkServer::SinkItemAdd)
                m_pSinkServer->SinkAdviseItemAdd(id, m_pRecordset, this);
            else
                m_pSinkServer->SinkAdviseItemEdit(id, m_pRecordset, this);
        }
        return inserted;
    }
    try {
        transaction.RollbackTrans();
    } catch (const DException&) {
        // The rows are read again below from whatever the database holds.
    }
    ReloadAfterFailure(LattixLoadString(LattixString::DbPasteFailed), m_strPasteError);
    return 0;
}

TabexDatabase* LattixDbGridBase::OnFindOpenDatabase(const TabexDatabase&)
{
    return nullptr;
}

TabexRecordset* LattixDbGridBase::OnItemCopyOpen(TabexDatabase*, int sameArchive, long, bool& owned)
{
    owned = false;
    return sameArchive ? m_pRecordset : nullptr;
}

void LattixDbGridBase::OnItemCopyClose(TabexRecordset*)
{
}

void LattixDbGridBase::AddNewPlaced(long afterId, long parentId)
{
    if (afterId)
        m_pRecordset->AddNewAfter(afterId);
    else
        m_pRecordset->AddNewFirst(parentId);
}

long LattixDbGridBase::OnItemCopy(TabexRecordset* source, long afterId, long parentId)
{
    // The values are read before the add: the source may be this recordset.
    QList<QPair<QString, TabexColumn*>> columns;
    bool bound = false;
    ForEachDataObject([&](LattixDataColumn* data) {
        if (data->dbGetField().isEmpty() || data->GetDataSet() != 0)
            return;
        TabexColumn* column = source->GetColumn(data->dbGetField());
        if (!column) {
            column = source->Bind(static_cast<TabexColumn*>(nullptr), data->dbGetField());
            bound = true;
        }
        columns.append({data->dbGetField(), column});
    });
    // A column bound just now reads the current record at the next move.
    if (bound)
        source->Move(source->GetIdValue());
    QList<QPair<QString, DVariant>> values;
    for (const auto& [field, column] : columns) {
        DVariant value;
        column->GetValue(value);
        values.append({field, value});
    }
    AddNewPlaced(afterId, parentId);
    for (const auto& [field, value] : values) {
        TabexColumn* column = m_pRecordset->GetColumn(field);
        if (!column)
            column = m_pRecordset->Bind(static_cast<TabexColumn*>(nullptr), field);
        column->SetValue(value);
    }
    m_pRecordset->Update();
    return m_pRecordset->GetIdValue();
}

long LattixDbGridBase::CopySubtree(TabexRecordset* source, long id, long afterId, long parentId)
{
    // The whole subtree is listed before anything is written: a copy placed
    // inside its own source subtree is then never copied again.
    struct Entry
    {
        long id;
        int parent; // index of the parent entry, -1 for the root
    };
    std::vector<Entry> entries {{id, -1}};
    if (source->IsTree())
        for (size_t i = 0; i < entries.size(); ++i)
            for (TabexBookmark b = source->GetFirstChildren(source->GetBookmark(entries[i].id));
                 !b.IsNull(); b = source->GetNext(b))
                entries.push_back({source->GetId(b), int(i)});
    std::vector<long> made(entries.size(), 0);
    std::vector<long> lastChild(entries.size(), 0);
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        long after = afterId;
        long parent = parentId;
        if (entry.parent >= 0) {
            parent = made[entry.parent];
            after = lastChild[entry.parent];
            if (!parent)
                continue;
        }
        source->Move(entry.id);
        made[i] = OnItemCopy(source, after, parent);
        if (entry.parent >= 0)
            lastChild[entry.parent] = made[i] ? made[i] : lastChild[entry.parent];
    }
    return made[0];
}

void LattixDbGridBase::InsertPlace(int row, long& afterId, long& parentId) const
{
    afterId = 0;
    parentId = 0;
    LattixDataRow* data = RowIsNull(row) ? nullptr : DataRowGet(row);
    if (data) {
        afterId = data->GetPrev() ? data->GetPrev()->GetId() : 0;
        parentId = data->GetParent() ? data->GetParent()->GetId() : 0;
    } else if (LattixDataRow* last = DataRowGetLast()) {
        afterId = last->GetId();
    }
}

bool LattixDbGridBase::IsInSubtree(long id, long ancestorId) const
{
    for (TabexBookmark b = m_pRecordset->GetBookmark(id); !b.IsNull();
         b = m_pRecordset->GetParent(b))
        if (m_pRecordset->GetId(b) == ancestorId)
            return true;
    return false;
}

int LattixDbGridBase::RecordDataLoad(const QByteArray& bytes, int row, int effect)
{
    CopyData data;
    TabexDatabase* target = m_pRecordset ? m_pRecordset->GetDatabase() : nullptr;
    if (!target || !m_pRecordset->IsOpen() || !m_pRecordset->CanUpdate()
        || !readCopyData(bytes, data) || data.ids.isEmpty())
        return 0;
    TabexDatabase* database = target->IsSame(data.identity) ? target : nullptr;
    if (!database)
        database = OnFindOpenDatabase(data.identity);
    if (!database || !database->IsOpen())
        return 0;
    const int sameArchive = database == target && data.archive == m_pRecordset->GetArchiveDefault();
    if (!sameArchive || effect != 2)
        effect = 1;
    long afterId = 0;
    long parentId = 0;
    InsertPlace(row, afterId, parentId);
    bool owned = false;
    TabexRecordset* source = nullptr;
    QList<long> placed;
    std::unique_ptr<LattixCopyWizard> wizard;
    std::vector<TabexBookmark> marked;
    try {
        source = OnItemCopyOpen(database, sameArchive, data.archive, owned);
        bool cancelled = false;
        // The user chooses before anything is written, so no transaction
        // waits on the dialog.
        if (source && effect == 1 && !sameArchive && m_bCopyWizard && source->IsData()) {
            wizard.reset(OnRowDataCopyWizardGetDialog(data.archive, source));
            if (wizard) {
                MarkCopySource(source, data.ids, marked);
                wizard->SetGrid(this);
                wizard->SetContext(data.archive);
                wizard->SetInsertRow(row);
                wizard->SetRecordset(source);
                cancelled = !wizard->LoadData() || wizard->DoModal() != DCopyWizard::IDOK;
            }
        }
        TabexTransaction transaction(target, 0, 1);
        if (wizard && !cancelled) {
            DProgress progress(this);
            progress.SetRange(0, 100);
            QList<long> ids;
            if (wizard->Copy(afterId, parentId, &progress, &ids) > 0)
                placed = ids;
            if (!placed.isEmpty())
                transaction.CommitTrans();
        } else if (source && !cancelled) {
            for (long id : data.ids) {
                if (source->GetBookmark(id).IsNull())
                    continue;
                if (effect == 2) {
                    if (id == afterId || (parentId && IsInSubtree(parentId, id)))
                        continue;
                    if (!m_pRecordset->ReParent(id, afterId, parentId))
                        continue;
                    afterId = id;
                } else {
                    const long made = CopySubtree(source, id, afterId, parentId);
                    if (!made)
                        continue;
                    afterId = made;
                }
                placed.append(afterId);
            }
            if (!placed.isEmpty())
                transaction.CommitTrans();
        }
    } catch (const DException& e) {
        placed.clear();
        EditError(e.GetErrorMessage());
    }
    wizard.reset();
    if (source) {
        for (const TabexBookmark& b : marked)
            source->ResetSelected(b);
        OnItemCopyClose(source);
        if (owned)
            delete source;
    }
    if (placed.isEmpty()) {
        // What the rolled-back writes left in memory is read again.
        try {
            m_pRecordset->Requery();
        } catch (const DException&) {
        }
        RefreshRows();
        return 0;
    }
    RefreshRows();
    if (m_pSinkServer)
        for (long id : placed)
            effect == 2 ? m_pSinkServer->SinkAdviseItemReparent(id, m_pRecordset, this)
                        : m_pSinkServer->SinkAdviseItemAdd(id, m_pRecordset, this);
    return int(placed.size());
}

void LattixDbGridBase::MarkCopySource(
    TabexRecordset* source, const QList<long>& ids, std::vector<TabexBookmark>& marked)
{
    // The copied records are offered with their whole subtrees; only marks set
    // here are taken back afterwards.
    std::vector<TabexBookmark> stack;
    for (long id : ids) {
        const TabexBookmark b = source->GetBookmark(id);
        if (!b.IsNull())
            stack.push_back(b);
    }
    while (!stack.empty()) {
        const TabexBookmark b = stack.back();
        stack.pop_back();
        if (!source->IsSelected(b)) {
            source->SetSelected(b);
            marked.push_back(b);
        }
        for (TabexBookmark c = source->GetFirstChildren(b); !c.IsNull(); c = source->GetNext(c))
            stack.push_back(c);
    }
}

void LattixDbGridBase::OnRowDataCopyWizardLoadImage(long, TabexRecordset*, QList<QIcon>&)
{
}

void LattixDbGridBase::OnRowDataCopyWizardAddItem(
    long, TabexRecordset* source, const TabexBookmark& bookmark, QString& text, int& image)
{
    text = FillCopyTemplate(m_strCopyWizardAddItem, source, bookmark);
    image = 0;
}

void LattixDbGridBase::OnRowDataCopyWizardViewItem(
    long, TabexRecordset* source, const TabexBookmark& bookmark, ScribaView* view)
{
    if (view && !m_strCopyWizardViewItem.isEmpty())
        view->setPlainText(FillCopyTemplate(m_strCopyWizardViewItem, source, bookmark));
}

LattixCopyWizard* LattixDbGridBase::OnRowDataCopyWizardGetDialog(long, TabexRecordset*)
{
    return new LattixCopyWizard(this);
}

QString LattixDbGridBase::FillCopyTemplate(
    const QString& text, TabexRecordset* source, const TabexBookmark& bookmark)
{
    if (text.isEmpty() || !source || bookmark.IsNull() || !text.contains(u'#'))
        return text;
    source->MoveBookmark(bookmark);
    QString out;
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype open = text.indexOf(u'#', from);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'#', open + 1);
        if (close < 0) {
            out += text.mid(from);
            break;
        }
        out += text.mid(from, open - from);
        const QString field = text.mid(open + 1, close - open - 1);
        bool known = false;
        QString value;
        if (!field.isEmpty()) {
            try {
                source->Bind(field);
                value = source->GetFieldValue(field).toString();
                known = true;
            } catch (const DException&) {
            }
        }
        if (known) {
            out += value;
            from = close + 1;
        } else {
            // Not a field: the first sign stays as written and may open the next name.
            out += text.mid(open, close - open);
            from = close;
        }
    }
    return out;
}

int LattixDbGridBase::RecycledDataLoad(const QByteArray& bytes, int row)
{
    CopyData data;
    TabexDatabase* target = m_pRecordset ? m_pRecordset->GetDatabase() : nullptr;
    if (!target || !m_pRecordset->IsOpen() || !m_pRecordset->IsRecycledSupported()
        || !m_pRecordset->CanUpdate() || !readCopyData(bytes, data) || data.ids.isEmpty())
        return 0;
    // Bin entries come back only into the table and archive they were taken from.
    if (!target->IsSame(data.identity) || data.archive != m_pRecordset->GetArchiveDefault())
        return 0;
    long afterId = 0;
    long parentId = 0;
    InsertPlace(row, afterId, parentId);
    QList<long> restored;
    try {
        TabexTransaction transaction(target, 0, 1);
        for (long entry : data.ids) {
            const long id = m_pRecordset->RecycledRestore(entry, 0, afterId, parentId);
            if (!id)
                continue;
            restored.append(id);
            afterId = id;
        }
        if (!restored.isEmpty())
            transaction.CommitTrans();
    } catch (const DException& e) {
        restored.clear();
        EditError(e.GetErrorMessage());
    }
    if (restored.isEmpty()) {
        try {
            m_pRecordset->Requery();
        } catch (const DException&) {
        }
    }
    RefreshRows();
    if (m_pSinkServer)
        for (long id : restored)
            m_pSinkServer->SinkAdviseItemAdd(id, m_pRecordset, this);
    return int(restored.size());
}
