#include <lattix/LattixDbList.h>

#include <lattix/LattixCopyWizard.h>
#include <lattix/LattixDataObject.h>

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

// A record list being read: the database and archive it names, then the ids.
struct CopyData
{
    QBuffer buffer;
    std::unique_ptr<DArchive> archive;
    TabexDatabase identity;
    long archiveId = 0;
    QList<long> ids;
};

// Reads the head of the list (database identity, archive id); false when it
// is damaged.
bool readCopyHead(const QByteArray& bytes, CopyData& out)
{
    out.buffer.setData(bytes);
    if (!out.buffer.open(QIODevice::ReadOnly))
        return false;
    try {
        out.archive = std::make_unique<DArchive>(&out.buffer, DArchive::load);
        *out.archive >> out.identity;
        qint32 archive = 0;
        *out.archive >> archive;
        if (out.archive->status() != QDataStream::Ok)
            return false;
        out.archiveId = archive;
    } catch (const DException&) {
        return false;
    }
    return true;
}

// Reads the ids that follow up to the closing 0; false when the list is
// damaged or holds none.
bool readCopyIds(CopyData& out)
{
    try {
        for (;;) {
            if (out.buffer.bytesAvailable() < 4)
                return false;
            qint32 id = 0;
            *out.archive >> id;
            if (out.archive->status() != QDataStream::Ok)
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
    return !out.ids.isEmpty();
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

void LattixDbGridBase::OnRowDataSaveBegin(ClipboardData_t& data)
{
    Lattix::OnRowDataSaveBegin(data);
    if (m_strRowFormat.isEmpty() || !m_pRecordset || !m_pRecordset->GetDatabase()
        || !m_pRecordset->IsOpen() || !data.CanCacheFormat(m_strRowFormat))
        return;
    auto* file = new ClipboardFile_t;
    data.Add(m_strRowFormat, file);
    DArchive& ar = file->GetArchive();
    ar << *m_pRecordset->GetDatabase();
    ar << qint32(m_pRecordset->GetArchiveDefault());
    OnRowDataDatabaseSaveBegin(ar);
}

void LattixDbGridBase::OnRowDataSave(int row, ClipboardData_t& data)
{
    Lattix::OnRowDataSave(row, data);
    if (m_strRowFormat.isEmpty())
        return;
    if (auto* file = data.GetData<ClipboardFile_t>(m_strRowFormat))
        if (const long id = dbGetId(row))
            file->GetArchive() << qint32(id);
}

void LattixDbGridBase::OnRowDataSaveEnd(ClipboardData_t& data)
{
    if (!m_strRowFormat.isEmpty())
        if (ClipboardData_t::Format_t* entry = data.GetFormat(m_strRowFormat)) {
            if (entry->ready && !entry->delayed && entry->writer) {
                auto* file = dynamic_cast<ClipboardFile_t*>(entry->writer);
                file->GetArchive() << qint32(0);
                entry->SetData(file);
            }
            entry->DeleteWriter();
        }
    Lattix::OnRowDataSaveEnd(data);
}

QByteArray LattixDbGridBase::RecordDataCreate(int first, int last)
{
    const std::unique_ptr<QMimeData> mime(RowDataCreate(first, last, 0));
    return m_strRowFormat.isEmpty() ? QByteArray() : mime->data(m_strRowFormat);
}

int LattixDbGridBase::RowDataSave(int first, int last, int withHeadings)
{
    if (m_strRowFormat.isEmpty() || !m_pRecordset || !m_pRecordset->GetDatabase()
        || !m_pRecordset->IsOpen())
        return Lattix::RowDataSave(first, last, withHeadings);
    std::unique_ptr<QMimeData> mime;
    try {
        mime.reset(RowDataCreate(first, last, withHeadings));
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

void LattixDbGridBase::RowHasData(LattixDataObject& data)
{
    if (m_pRecordset && m_pRecordset->IsOpen()) {
        if (dbIsRecycledSupported())
            data.SetRecycledDataAvailable(dbGetRecycledClipboardFormat(), Qt::MoveAction);
        if (!m_strRowFormat.isEmpty())
            data.SetInsertDataAvailable(m_strRowFormat, Qt::CopyAction, 1);
    }
    Lattix::RowHasData(data);
}

int LattixDbGridBase::dbRowDataLoad(LattixDataObject& data)
{
    if (m_strRowFormat.isEmpty() || !data.IsFormat(m_strRowFormat) || !m_pRecordset || IsReadOnly())
        return 0;
    const int effect = data.AskDropEffect();
    if (!effect)
        return 0;
    QByteArray bytes;
    if (!data.GetData(m_strRowFormat, bytes))
        return 0;
    // Rows dropped on their own grid are moved there; the move reports a copy,
    // so that the grid they came from lets none of them go.
    bool moved = false;
    if (RecordsPlace(bytes, data.GetRow(), IsDragSource() ? 1 : 0, &moved) <= 0)
        return 0;
    return moved ? int(Qt::CopyAction) : effect;
}

int LattixDbGridBase::dbRowDataLoadRecycled(LattixDataObject& data)
{
    const QString bin = m_pRecordset ? dbGetRecycledClipboardFormat() : QString();
    if (bin.isEmpty() || !data.IsFormat(bin) || IsReadOnly())
        return 0;
    QByteArray bytes;
    if (!data.GetData(bin, bytes))
        return 0;
    return RecycledPlace(bytes, data.GetRow()) > 0 ? int(Qt::MoveAction) : 0;
}

int LattixDbGridBase::RowDataLoad(LattixDataObject& data)
{
    // Record lists and bin entries are written by their own paths, each in a
    // transaction of its own.
    if (!m_strRowFormat.isEmpty() && data.IsFormat(m_strRowFormat))
        return Lattix::RowDataLoad(data);
    if (m_pRecordset && data.IsFormat(dbGetRecycledClipboardFormat()))
        return Lattix::RowDataLoad(data);
    TabexDatabase* database = m_pRecordset && m_pRecordset->IsOpen() && !m_bPasting
        ? m_pRecordset->GetDatabase()
        : nullptr;
    if (!database || database->IsTrans())
        return Lattix::RowDataLoad(data);
    // The pasted rows are one write: a paste that breaks off, or any of whose
    // steps fails, writes nothing, and the rows are read again as stored.
    TabexTransaction transaction(database, 0, 1);
    m_bPasting = true;
    m_bPasteFailed = false;
    m_strPasteError.clear();
    m_pasteNotices.clear();
    int effect = 0;
    try {
        effect = Lattix::RowDataLoad(data);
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
        return effect;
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

TabexRecordset* LattixDbGridBase::OnRowDataCopyOpen(
    DArchive&, TabexDatabase*, int mode, long, long& copyData)
{
    copyData = 0;
    return mode != 0 ? m_pRecordset : nullptr;
}

void LattixDbGridBase::OnRowDataCopyAnalize(long, TabexRecordset* source)
{
    if (source)
        source->AnalizeSelect(m_nCopyAnalize);
}

void LattixDbGridBase::OnRowDataCopyClose(long, int)
{
}

void LattixDbGridBase::AddNewPlaced(long afterId, long parentId)
{
    if (afterId)
        m_pRecordset->AddNewAfter(afterId);
    else
        m_pRecordset->AddNewFirst(parentId);
}

long LattixDbGridBase::OnRowDataCopy(
    long, TabexBookmark record, long idAfter, long idParent, int, int&)
{
    TabexRecordset* source = m_pCopySource;
    if (!source || record.IsNull())
        return 0;
    source->MoveBookmark(record);
    const long afterId = idAfter;
    const long parentId = idParent;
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

long LattixDbGridBase::CopySubtree(
    long copyData, TabexRecordset* source, long id, long afterId, long parentId)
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
        int flags = 0;
        made[i] = OnRowDataCopy(
            copyData, source->GetBookmark(entry.id), after, parent, entry.parent >= 0, flags);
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

int LattixDbGridBase::RecordsPlace(const QByteArray& bytes, int row, int move, bool* moved)
{
    CopyData data;
    TabexDatabase* target = m_pRecordset ? m_pRecordset->GetDatabase() : nullptr;
    if (!target || !m_pRecordset->IsOpen() || !m_pRecordset->CanUpdate()
        || !readCopyHead(bytes, data))
        return 0;
    TabexDatabase* database = target->IsSame(data.identity) ? target : nullptr;
    if (!database)
        database = OnFindOpenDatabase(data.identity);
    if (!database || !database->IsOpen())
        return 0;
    const int sameArchive
        = database == target && data.archiveId == m_pRecordset->GetArchiveDefault();
    const int effect = sameArchive && move ? 2 : 1;
    const int mode = !sameArchive ? 0 : effect;
    if (moved)
        *moved = effect == 2;
    long afterId = 0;
    long parentId = 0;
    InsertPlace(row, afterId, parentId);
    long copyData = 0;
    TabexRecordset* source = nullptr;
    QList<long> placed;
    std::unique_ptr<LattixCopyWizard> wizard;
    std::vector<TabexBookmark> marked;
    try {
        source = OnRowDataCopyOpen(*data.archive, database, mode, data.archiveId, copyData);
        // The ids follow whatever the grid that wrote the list added.
        if (source && !readCopyIds(data)) {
            OnRowDataCopyClose(copyData, 1);
            return 0;
        }
        const CopySource_t copySource(this, source);
        bool cancelled = false;
        // The user chooses before anything is written, so no transaction
        // waits on the dialog.
        if (source && effect == 1 && !sameArchive && m_bCopyWizard && source->IsData()) {
            wizard.reset(OnRowDataCopyWizardGetDialog(copyData, source));
            if (wizard)
                MarkCopySource(source, data.ids, marked);
        }
        if (source && effect == 1)
            OnRowDataCopyAnalize(copyData, source);
        if (wizard) {
            wizard->SetGrid(this);
            wizard->SetContext(copyData);
            wizard->SetInsertRow(row);
            wizard->SetRecordset(source);
            cancelled = !wizard->LoadData() || wizard->DoModal() != DCopyWizard::IDOK;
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
                    const long made = CopySubtree(copyData, source, id, afterId, parentId);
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
        OnRowDataCopyClose(copyData, placed.isEmpty());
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

void LattixDbGridBase::OnRowDataCopyWizardLoadImage(long, TabexRecordset*, QList<QIcon>& images)
{
    // The wizard's rows look like the grid's tree rows.
    for (const QPixmap& image : TreeGetImage())
        images.append(QIcon(image));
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

int LattixDbGridBase::RecycledPlace(const QByteArray& bytes, int row)
{
    CopyData data;
    TabexDatabase* target = m_pRecordset ? m_pRecordset->GetDatabase() : nullptr;
    if (!target || !m_pRecordset->IsOpen() || !m_pRecordset->IsRecycledSupported()
        || !m_pRecordset->CanUpdate() || !readCopyHead(bytes, data) || !readCopyIds(data))
        return 0;
    // Bin entries come back only into the table and archive they were taken from.
    if (!target->IsSame(data.identity) || data.archiveId != m_pRecordset->GetArchiveDefault())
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
