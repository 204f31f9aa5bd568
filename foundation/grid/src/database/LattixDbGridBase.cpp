#include <lattix/LattixDbList.h>
#include <lattix/LattixDbRtfColumn.h>

#include <tabex/TabexRecordset.h>

#include <kernix/DProgress.h>

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

#include "core/LattixStrings.h"

// A new row gets its record only when the core saves it: the core links the
// new row into the row store first, so the record is placed after the row's
// new previous sibling, or first under its parent, which keeps the recordset's
// sibling order the one shown. The add, the insertion orders it pushes and the
// update are one transaction.

namespace {

// Walks the rows from first with their subtrees, shown or not, and answers the
// first row the visitor accepts (null when none).
template <typename Visit> LattixDataRow* FindDataRow(LattixDataRow* first, Visit visit)
{
    std::vector<LattixDataRow*> stack;
    for (LattixDataRow* row = first; row; row = row->GetNext())
        stack.push_back(row);
    while (!stack.empty()) {
        LattixDataRow* row = stack.back();
        stack.pop_back();
        if (visit(row))
            return row;
        for (LattixDataRow* child = row->GetFirstChildren(); child; child = child->GetNext())
            stack.push_back(child);
    }
    return nullptr;
}
constexpr long kAttribExpanded = 0x4;
} // namespace

LattixDbGridBase::LattixDbGridBase(QWidget* parent)
    : Lattix(parent)
{
}

LattixDbGridBase::~LattixDbGridBase()
{
    UnbindColumns();
    for (DbRecordset_t& entry : m_recordsets)
        if (entry.owned)
            delete entry.recordset;
}

TabexRecordset* LattixDbGridBase::dbGetSourceRecordset(int dataSet)
{
    if (dataSet == 0)
        return m_pRecordset;
    if (dataSet < 0 || dataSet > int(m_recordsets.size()))
        return nullptr;
    return m_recordsets[size_t(dataSet - 1)].recordset;
}

int LattixDbGridBase::dbAddRecordset(
    const QString& linkField, const QString& keyName, TabexRecordset* recordset, bool autoRequery)
{
    if (recordset) {
        for (size_t i = 0; i < m_recordsets.size(); ++i) {
            if (m_recordsets[i].recordset == recordset) {
                m_recordsets[i].autoRequery = autoRequery || m_recordsets[i].owned;
                return int(i) + 1;
            }
        }
    }
    DbRecordset_t entry;
    entry.owned = !recordset;
    entry.autoRequery = !recordset || autoRequery;
    entry.recordset = recordset ? recordset : new TabexRecordset();
    entry.linkField = linkField;
    entry.keyName = keyName;
    m_recordsets.push_back(entry);
    const int index = int(m_recordsets.size());
    if (m_pRecordset && m_pRecordset->IsOpen())
        dbBindRecordset(index);
    return index;
}

int LattixDbGridBase::dbRemoveRecordset(TabexRecordset* recordset)
{
    if (!recordset)
        return -1;
    for (size_t i = 0; i < m_recordsets.size(); ++i) {
        DbRecordset_t& entry = m_recordsets[i];
        if (entry.recordset != recordset)
            continue;
        // Columns reading this data set let go of its fields first.
        UnbindColumns();
        if (entry.owned)
            delete entry.recordset;
        entry = DbRecordset_t();
        if (m_pRecordset && m_pRecordset->IsOpen())
            BindColumns();
        return int(i) + 1;
    }
    return -1;
}

void LattixDbGridBase::dbSetAutoRequery(int index, bool on)
{
    if (index == 0)
        m_bAutoRequery = on;
    else if (index > 0 && index <= int(m_recordsets.size()))
        m_recordsets[size_t(index - 1)].autoRequery = on;
}

void LattixDbGridBase::dbBindRecordset(int index)
{
    if (index < 1 || index > int(m_recordsets.size()) || !m_pRecordset)
        return;
    DbRecordset_t& entry = m_recordsets[size_t(index - 1)];
    if (!entry.recordset || !entry.recordset->IsOpen() || entry.linkField.isEmpty()
        || entry.keyName.isEmpty())
        return;
    entry.linkIndex = m_pRecordset->GetFieldIndex(entry.linkField);
    // A key that is no index of the recordset is looked up as a field.
    try {
        entry.keyIndex = entry.recordset->GetIndex(entry.keyName);
    } catch (const DException&) {
        entry.keyIndex = -1;
    }
}

void LattixDbGridBase::dbBindRecordset()
{
    for (int index = 1; index <= int(m_recordsets.size()); ++index)
        dbBindRecordset(index);
}

void LattixDbGridBase::dbUnbindRecordset()
{
    for (DbRecordset_t& entry : m_recordsets)
        entry.linkIndex = entry.keyIndex = -1;
}

int LattixDbGridBase::dbSyncRecordset(int index)
{
    if (index < 1 || index > int(m_recordsets.size()) || !m_pRecordset)
        return 0;
    DbRecordset_t& entry = m_recordsets[size_t(index - 1)];
    if (entry.keyName.isEmpty() || entry.linkIndex < 0 || !entry.recordset
        || !entry.recordset->IsOpen())
        return 0;
    const QVariant link = m_pRecordset->GetFieldValue(entry.linkIndex);
    const long value = link.isNull() ? 0 : long(link.toLongLong());
    if (entry.keyIndex >= 0) {
        const TabexBookmark bookmark = entry.recordset->GetIndexBookmark(entry.keyIndex, value);
        if (!bookmark.IsNull()) {
            entry.recordset->MoveBookmark(bookmark);
            return 1;
        }
        // No linked record: past the end, so the columns of this data set read
        // nothing rather than the record of another row.
        if (!entry.recordset->IsEOF()) {
            entry.recordset->MoveLast();
            entry.recordset->MoveNext();
        }
        return 0;
    }
    // Without an index the key field is compared record by record: the value
    // never becomes part of a search text.
    TabexRecordset* recordset = entry.recordset;
    if (recordset->IsBOF() && recordset->IsEOF())
        return 0;
    for (recordset->MoveFirst(); !recordset->IsEOF(); recordset->MoveNext()) {
        const QVariant key = recordset->GetFieldValue(entry.keyName);
        if (!key.isNull() && long(key.toLongLong()) == value)
            return 1;
    }
    return 0;
}

TabexRecordset* LattixDbGridBase::dbGetRecordset(int index)
{
    if (index == 0)
        return dbAllocRecordset();
    return dbGetSourceRecordset(index);
}

TabexRecordset* LattixDbGridBase::dbAllocRecordset()
{
    if (!m_pRecordset) {
        m_pOwnedRecordset = std::make_unique<TabexRecordset>();
        m_pRecordset = m_pOwnedRecordset.get();
    }
    return m_pRecordset;
}

void LattixDbGridBase::dbSetDatabase(TabexDatabase* database)
{
    dbAllocRecordset()->SetDatabase(database);
    for (DbRecordset_t& entry : m_recordsets)
        if (entry.recordset)
            entry.recordset->SetDatabase(database);
}

void LattixDbGridBase::dbOpen()
{
    TabexRecordset* recordset = dbAllocRecordset();
    if (recordset->IsOpen())
        dbClose();
    recordset->Open();
    for (DbRecordset_t& entry : m_recordsets)
        if (entry.recordset && !entry.recordset->IsOpen())
            entry.recordset->Open();
}

void LattixDbGridBase::dbClose()
{
    if (DataRowUnload()) {
        UnbindColumns();
        dbUnbindRecordset();
        DataRowRemoveAll();
    }
    if (m_pRecordset && m_pRecordset->IsOpen())
        m_pRecordset->Close();
    for (DbRecordset_t& entry : m_recordsets)
        if (entry.recordset && entry.recordset->IsOpen())
            entry.recordset->Close();
}

void LattixDbGridBase::SyncRecordsets()
{
    // A secondary recordset that cannot be positioned leaves its columns empty
    // for this row; the row's own record stays reachable.
    for (int index = 1; index <= int(m_recordsets.size()); ++index) {
        try {
            dbSyncRecordset(index);
        } catch (const DException&) {
        }
    }
}

LattixColumn* LattixDbGridBase::ColAddBound(
    int id, LattixDataColumn* column, const QString& title, int width)
{
    column->SetAutoDelete();
    LattixColumn* added = ColAdd(id, column, title, width, 1);
    if (m_pRecordset && column->dbIsBindable()) {
        try {
            column->dbBind();
        } catch (const DException& e) {
            EditError(e.GetErrorMessage());
        }
    }
    return added;
}

int LattixDbGridBase::ColRecordAdd(LattixDataColumn* column)
{
    column->SetAutoDelete();
    if (!ColAdd(column))
        return 0;
    if (m_pRecordset && column->dbIsBindable()) {
        try {
            column->dbBind();
        } catch (const DException& e) {
            EditError(e.GetErrorMessage());
        }
    }
    return 1;
}

LattixColumn* LattixDbGridBase::ColTextAdd(
    int id, const QString& field, const QString& title, int width)
{
    return ColAddBound(id, new LattixDbTextColumn(field), title, width);
}

LattixColumn* LattixDbGridBase::ColLongAdd(
    int id, const QString& field, const QString& title, int width)
{
    return ColAddBound(id, new LattixDbLongColumn(field), title, width);
}

LattixColumn* LattixDbGridBase::ColDoubleAdd(
    int id, const QString& field, const QString& title, int width)
{
    return ColAddBound(id, new LattixDbDoubleColumn(field), title, width);
}

LattixColumn* LattixDbGridBase::ColDoubleFormatAdd(
    int id, const QString& field, const QString& formatField, const QString& title, int width)
{
    return ColAddBound(id, new LattixDbDoubleFormatColumn(field, formatField), title, width);
}

LattixColumn* LattixDbGridBase::ColDateAdd(
    int id, const QString& field, const QString& title, int width)
{
    return ColAddBound(id, new LattixDbDateColumn(field), title, width);
}

LattixColumn* LattixDbGridBase::ColDateFormatAdd(
    int id, const QString& field, const QString& formatField, const QString& title, int width)
{
    return ColAddBound(id, new LattixDbDateFormatColumn(field, formatField), title, width);
}

LattixColumn* LattixDbGridBase::ColRtfAdd(
    int id, const QString& field, const QString& textField, const QString& title, int width)
{
    return ColAddBound(id, new LattixDbRtfColumn(field, textField), title, width);
}

LattixColumn* LattixDbGridBase::ColBoolAdd(
    int id, const QString& field, const QString& title, int width)
{
    return ColAddBound(id, new LattixDbBoolColumn(field), title, width);
}

LattixColumn* LattixDbGridBase::ColByteAdd(
    int id, const QString& field, const QString& title, int width)
{
    return ColAddBound(id, new LattixDbByteColumn(field), title, width);
}

LattixColumn* LattixDbGridBase::ColColorAdd(
    int id, const QString& field, const QString& title, int width)
{
    return ColAddBound(id, new LattixDbColorColumn(field), title, width);
}

int LattixDbGridBase::dbLoadSelect(TabexRecordset*)
{
    return 0;
}

int LattixDbGridBase::dbUnload()
{
    if (!DataRowUnload())
        return 0;
    UnbindColumns();
    dbUnbindRecordset();
    m_bSelectMode = false;
    return 1;
}

int LattixDbGridBase::dbSetRecordset(TabexRecordset* recordset, bool autoRequery)
{
    // Rows that cannot go (an edited cell refused) keep their recordset: rows
    // of one recordset never stand for records of another.
    if (!dbUnload())
        return 0;
    DataRowRemoveAll();
    if (m_pOwnedRecordset && recordset != m_pOwnedRecordset.get())
        m_pOwnedRecordset.reset();
    m_pRecordset = recordset;
    m_bAutoRequery = autoRequery;
    return 1;
}

void LattixDbGridBase::dbSetOpenQuery(const QString& query)
{
    dbAllocRecordset()->SetOpenQuery(query);
}

void LattixDbGridBase::dbAddNewAt(long id)
{
    m_pRecordset->AddNewAt(id);
}

int LattixDbGridBase::dbReParent(long id, long afterId, long parentId)
{
    return m_pRecordset->ReParent(id, afterId, parentId);
}

void LattixDbGridBase::dbResync()
{
    m_pRecordset->Resync();
}

void LattixDbGridBase::dbResyncAll()
{
    m_pRecordset->ResyncAll();
}

int LattixDbGridBase::dbIsRecycledSupported() const
{
    return m_pRecordset ? m_pRecordset->IsRecycledSupported() : 0;
}

int LattixDbGridBase::dbShowRecycledDialog(QWidget* parent)
{
    return m_pRecordset ? m_pRecordset->ShowRecycledDialog(parent) : 0;
}

int LattixDbGridBase::dbIsRecycledDialogShow() const
{
    return m_pRecordset ? m_pRecordset->IsRecycledDialogShow() : 0;
}

QString LattixDbGridBase::dbGetRecycledClipboardFormat() const
{
    return m_pRecordset ? m_pRecordset->GetRecycledClipboardFormat() : QString();
}

long LattixDbGridBase::dbRecycledRestore(long recycledId, long hook, long afterId, long parentId)
{
    return m_pRecordset->RecycledRestore(recycledId, hook, afterId, parentId);
}

long LattixDbGridBase::dbGetId(int row) const
{
    LattixDataRow* data = RowIsNull(row) || m_bCursor ? nullptr : DataRowGet(row);
    return data ? data->GetId() : 0;
}

TabexBookmark LattixDbGridBase::dbGetBookmark(int row) const
{
    LattixDataRow* data = RowIsNull(row) || !m_pRecordset ? nullptr : DataRowGet(row);
    const long id = data ? data->GetId() : 0;
    if (!id)
        return TabexBookmark();
    if (m_bCursor)
        return id <= long(m_bookmarks.size()) ? m_bookmarks[size_t(id - 1)] : TabexBookmark();
    return m_pRecordset->GetBookmark(id);
}

int LattixDbGridBase::dbGetRow(long id) const
{
    if (!id || RowIsNull(RowFirst()))
        return NoIndex;
    for (int row = RowFirst(); row <= RowLast(); ++row)
        if (LattixDataRow* data = DataRowGet(row); data && data->GetId() == id)
            return row;
    return NoIndex;
}

int LattixDbGridBase::dbGetRowRecord(const TabexBookmark& bookmark) const
{
    if (!m_pRecordset || bookmark.IsNull() || RowIsNull(RowFirst()))
        return NoIndex;
    auto matches = [&](int row) {
        if (RowIsNull(row) || !DataRowGet(row))
            return false;
        const TabexBookmark own = dbGetBookmark(row);
        return !own.IsNull() && m_pRecordset->IsSameBookmark(own, bookmark);
    };
    if (RecordIsUsed()) {
        const int first = std::max(RecordGetWindowFirst(), RowFirst());
        const int last = std::min(RecordGetWindowFirst() + RecordGetWindowSize() - 1, RowLast());
        // Entries of the window without a record are rows not read yet.
        for (int row = first; row <= last; ++row)
            if (RecordGet(row) && matches(row))
                return row;
    }
    if (matches(RowGetFocus()))
        return RowGetFocus();
    if (matches(RecordGetExchangeRow()))
        return RecordGetExchangeRow();
    return NoIndex;
}

int LattixDbGridBase::dbGetRowRecord(long id) const
{
    if (!m_pRecordset || m_bCursor || !id)
        return NoIndex;
    try {
        return dbGetRowRecord(m_pRecordset->GetBookmark(id));
    } catch (const DException&) {
        return NoIndex;
    }
}

int LattixDbGridBase::RowFilterUpdate()
{
    if (!m_pRecordset)
        return LattixCore::RowFilterUpdate();
    RowFilterApply();
    m_bSelectMode = false;
    // Rows that could not be let go (an edited cell refused) stay as they were.
    return LoadRows(m_pRecordset, RowGetAttrib() & 0x40Fu) ? 1 : 0;
}

int LattixDbGridBase::dbGetRow(const TabexBookmark& bookmark, int expand)
{
    if (!m_pRecordset || bookmark.IsNull())
        return NoIndex;
    try {
        if (!m_bCursor)
            return dbGetRow(m_pRecordset->GetId(bookmark), expand);
        // A row of a cursor holds the position of its bookmark.
        for (size_t i = 0; i < m_bookmarks.size(); ++i)
            if (m_pRecordset->IsSameBookmark(m_bookmarks[i], bookmark))
                return dbGetRow(long(i) + 1);
    } catch (const DException&) {
    }
    return NoIndex;
}

int LattixDbGridBase::dbGetRow(long id, int expand)
{
    const int shown = dbGetRow(id);
    if (shown != NoIndex || !expand || !m_pRecordset || m_bCursor || !m_pRecordset->IsTree())
        return shown;
    TabexBookmark bookmark = m_pRecordset->GetBookmark(id);
    if (bookmark.IsNull())
        return NoIndex;
    // The ancestors, top level first: each must be shown before its child can be.
    std::vector<long> chain;
    for (bookmark = m_pRecordset->GetParent(bookmark); !bookmark.IsNull();
         bookmark = m_pRecordset->GetParent(bookmark))
        chain.insert(chain.begin(), m_pRecordset->GetId(bookmark));
    for (const long ancestor : chain) {
        const int row = dbGetRow(ancestor);
        if (row == NoIndex)
            return NoIndex;
        LattixDataRow* data = DataRowGet(row);
        if (data && !data->IsExpanded())
            RowExpand(row, 1);
    }
    return dbGetRow(id);
}

int LattixDbGridBase::dbRecordsetSelect(TabexRecordset* recordset, int source)
{
    if (!recordset)
        recordset = m_pRecordset;
    if (!recordset || !m_pRecordset || m_bCursor)
        return 0;
    int marked = 0;
    auto mark = [&](const LattixDataRow* data) {
        if (!data || data->IsNull())
            return;
        const TabexBookmark bookmark = recordset->GetBookmark(data->GetId());
        if (bookmark.IsNull())
            return;
        recordset->SetSelected(bookmark);
        marked = 1;
    };
    if (source) {
        if (RowIsNull(RowFirst()))
            return 0;
        for (int row = RowFirst(); row <= RowLast(); ++row)
            if (RowIsSelected(row))
                mark(DataRowGet(row));
        return marked;
    }
    // The loaded rows are a choice only when the load itself was one.
    if (!m_bSelectMode)
        return 0;
    // Depth first through the row store, collapsed branches included.
    std::vector<const LattixDataRow*> stack;
    for (const LattixDataRow* data = DataRowGetFirst(); data; data = data->GetNext())
        stack.push_back(data);
    std::reverse(stack.begin(), stack.end());
    while (!stack.empty()) {
        const LattixDataRow* data = stack.back();
        stack.pop_back();
        mark(data);
        std::vector<const LattixDataRow*> children;
        for (const LattixDataRow* child = data->GetFirstChildren(); child; child = child->GetNext())
            children.push_back(child);
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return marked;
}

void LattixDbGridBase::BindColumns()
{
    // A column that cannot bind is reported; the others bind all the same.
    ForEachDataObject([this](LattixDataColumn* data) {
        if (!data->dbIsBindable())
            return;
        try {
            data->dbBind();
        } catch (const DException& e) {
            EditError(e.GetErrorMessage());
        }
    });
}

void LattixDbGridBase::UnbindColumns()
{
    ForEachDataObject([](LattixDataColumn* data) { data->dbUnbind(); });
}

int LattixDbGridBase::dbLoadFilterRecord(const TabexBookmark&)
{
    return 1;
}

void LattixDbGridBase::AddChildren(LattixDataRow* parentRow, const TabexBookmark& first)
{
    LattixDataRow* previous = nullptr;
    for (TabexBookmark b = first; !b.IsNull(); b = m_pRecordset->GetNext(b)) {
        if ((m_bSelectMode && !m_pRecordset->IsSelected(b)) || !dbLoadFilterRecord(b))
            continue;
        LattixDataRow* row = DataRowAdd(previous, parentRow);
        row->SetId(m_pRecordset->GetId(b));
        if (m_pRecordset->GetAttrib(b) & kAttribExpanded)
            row->SetExpanded();
        previous = row;
        const TabexBookmark child = m_pRecordset->GetFirstChildren(b);
        if (!child.IsNull())
            AddChildren(row, child);
    }
}

int LattixDbGridBase::LoadRows(TabexRecordset* recordset, unsigned flags)
{
    if (!DataRowUnload())
        return 0;
    UnbindColumns();
    dbUnbindRecordset();
    DataRowRemoveAll();
    // A main recordset the grid made goes when another takes its place.
    if (m_pOwnedRecordset && recordset != m_pOwnedRecordset.get())
        m_pOwnedRecordset.reset();
    m_pRecordset = recordset;
    m_nLoadFlags = flags;
    m_bookmarks.clear();
    m_bCursor = false;
    if (!recordset || !recordset->IsOpen()) {
        DataRowLoad(flags & ~0xFu, 1);
        return 0;
    }
    BindColumns();
    dbBindRecordset();
    unsigned attrib = flags;
    m_bCursor = recordset->GetIdIndex() < 0;
    if (m_bCursor) {
        // Records walked through a cursor carry no selection marks.
        m_bSelectMode = false;
        // Without an id there is no place to insert at and no order to move in.
        attrib &= ~unsigned(rowInsert | rowMove);
        try {
            if (!recordset->IsBOF() && !recordset->IsEOF())
                recordset->MoveFirst();
            LattixDataRow* previous = nullptr;
            for (; !recordset->IsEOF(); recordset->MoveNext()) {
                // A load the user stops leaves no rows, and no message.
                if (m_pLoadProgress) {
                    m_pLoadProgress->SetPos(int(recordset->GetPercentPosition()));
                    if (m_pLoadProgress->CheckCancel()) {
                        m_bookmarks.clear();
                        DataRowRemoveAll();
                        DataRowLoad(flags & ~0xFu, 1);
                        return 0;
                    }
                }
                // A record that fails is left out; the walk goes on.
                try {
                    const TabexBookmark bookmark = recordset->GetBookmark();
                    if (!dbLoadFilterRecord(bookmark))
                        continue;
                    m_bookmarks.push_back(bookmark);
                    previous = DataRowAdd(previous, nullptr);
                    previous->SetId(long(m_bookmarks.size()));
                } catch (const DException& e) {
                    EditError(e.GetErrorMessage());
                }
            }
        } catch (const DException& e) {
            EditError(e.GetErrorMessage());
        }
    } else {
        try {
            if (!m_bSelectMode)
                m_bSelectMode = dbLoadSelect(recordset) != 0;
            if (m_bSelectMode)
                recordset->AnalizeSelect(TabexRecordset::analizeAncestors);
            AddChildren(nullptr, recordset->GetFirst());
        } catch (const DException& e) {
            EditError(e.GetErrorMessage());
        }
    }
    if (!recordset->CanUpdate())
        attrib &= ~0xFu;
    // The insertion order is offered only where the recordset keeps one.
    OrderSetCanInsert(false);
    if (recordset->GetInsOrderIndex() >= 0 && OrderIsUsed())
        OrderSetCanInsert(true);
    const int loaded = DataRowLoad(attrib, 1);
    OnRowsLoaded(flags);
    return loaded;
}

void LattixDbGridBase::OnRowsLoaded(unsigned)
{
}

void LattixDbGridBase::ReloadAfterFailure(const QString& message)
{
    ReloadAfterFailure(LattixLoadString(LattixString::DbMoveFailed), message);
}

void LattixDbGridBase::ReloadAfterFailure(const QString& title, const QString& message)
{
    m_bReloading = true;
    try {
        m_pRecordset->Requery();
    } catch (const DException&) {
        // The rows are read again below from whatever the recordset holds.
    }
    LoadRows(m_pRecordset, m_nLoadFlags);
    m_bReloading = false;
    UpdateGrid(1);
    const QString text = QStringLiteral("%1: nessuna modifica è stata salvata.").arg(title);
    EditError(message.isEmpty() ? text : text + QLatin1Char('\n') + message);
}

bool LattixDbGridBase::dbIsUsed() const
{
    return m_pRecordset != nullptr;
}

int LattixDbGridBase::dbMove(int row, int report)
{
    LattixDataRow* data = RowIsNull(row) ? nullptr : DataRowGet(row);
    const long id = data ? data->GetId() : 0;
    if (!id || !m_pRecordset)
        return 0;
    try {
        if (m_bCursor) {
            if (id < 1 || id > long(m_bookmarks.size()))
                return 0;
            m_pRecordset->MoveBookmark(m_bookmarks[size_t(id - 1)]);
        } else {
            m_pRecordset->Move(id);
        }
        SyncRecordsets();
    } catch (const DException& e) {
        if (report)
            EditError(e.GetErrorMessage());
        return 0;
    }
    return 1;
}

int LattixDbGridBase::dbEdit()
{
    m_pRecordset->Edit();
    return 1;
}

int LattixDbGridBase::dbAddNewAfter(long)
{
    m_bAddPending = true;
    return 1;
}

int LattixDbGridBase::OnRecordSave(LattixDataRow* dataRow, int, void*)
{
    if (!m_bAddPending)
        return 1;
    m_bAddPending = false;
    TabexDatabase* database = m_pRecordset->GetDatabase();
    if (database && !database->IsTrans())
        m_pAddTransaction = std::make_unique<TabexTransaction>(database, 0, 1);
    LattixDataRow* previous = dataRow ? dataRow->GetPrev() : nullptr;
    LattixDataRow* parent = dataRow ? dataRow->GetParent() : nullptr;
    if (m_bCursor)
        m_pRecordset->AddNew();
    else if (previous)
        m_pRecordset->AddNewAfter(previous->GetId());
    else
        m_pRecordset->AddNewFirst(parent ? parent->GetId() : 0);
    return 1;
}

int LattixDbGridBase::dbUpdate()
{
    if (m_pRecordset->IsUpdate()) {
        const bool adding = m_pRecordset->IsUpdateAdd();
        m_pRecordset->Update();
        // Only a record just created goes to the row being added; an edit of a
        // record hands nothing on, or the next row inserted would take it.
        if (adding && !m_bCursor) {
            m_lSavedId = m_pRecordset->GetIdValue();
        } else if (adding) {
            m_bookmarks.push_back(m_pRecordset->GetBookmark());
            m_lSavedId = long(m_bookmarks.size());
        }
    }
    if (m_pAddTransaction) {
        m_pAddTransaction->CommitTrans();
        m_pAddTransaction.reset();
    }
    return 1;
}

int LattixDbGridBase::dbCancelUpdate()
{
    m_bAddPending = false;
    m_lSavedId = 0;
    if (m_pRecordset && m_pRecordset->IsUpdate())
        m_pRecordset->CancelUpdate();
    if (m_pAddTransaction) {
        m_pAddTransaction->RollbackTrans();
        m_pAddTransaction.reset();
    }
    return 1;
}

int LattixDbGridBase::dbDelete()
{
    m_pRecordset->Delete();
    return 1;
}

int LattixDbGridBase::dbCanUpdate()
{
    return m_pRecordset && m_pRecordset->CanUpdate();
}

void LattixDbGridBase::OnDataRowAddData(LattixDataRow* row)
{
    if (!row)
        return;
    if (m_lSavedId) {
        row->SetId(m_lSavedId);
        m_lSavedId = 0;
        return;
    }
    // Rows inserted by command get their record at once, at the place shown.
    if (m_bReloading || m_bCursor || !m_pRecordset || !m_pRecordset->IsOpen()
        || !m_pRecordset->CanUpdate())
        return;
    LattixDataRow* previous = row->GetPrev();
    LattixDataRow* parent = row->GetParent();
    try {
        TabexTransaction transaction(m_pRecordset->GetDatabase(), 0, 1);
        if (previous)
            m_pRecordset->AddNewAfter(previous->GetId());
        else
            m_pRecordset->AddNewFirst(parent ? parent->GetId() : 0);
        m_pRecordset->Update();
        const long id = m_pRecordset->GetIdValue();
        transaction.CommitTrans();
        row->SetId(id);
    } catch (const DException& e) {
        if (m_pRecordset->IsUpdate())
            m_pRecordset->CancelUpdate();
        EditError(e.GetErrorMessage());
    }
}

void LattixDbGridBase::OnRowAdd(int row)
{
    if (m_pSinkServer)
        if (const long id = dbGetId(row)) {
            if (m_bPasting)
                m_pasteNotices.emplace_back(DSinkServer::SinkItemAdd, id);
            else
                m_pSinkServer->SinkAdviseItemAdd(id, m_pRecordset, this);
        }
}

void LattixDbGridBase::OnRowEdit(int row)
{
    if (m_pSinkServer)
        if (const long id = dbGetId(row)) {
            if (m_bPasting)
                m_pasteNotices.emplace_back(DSinkServer::SinkItemEdit, id);
            else
                m_pSinkServer->SinkAdviseItemEdit(id, m_pRecordset, this);
        }
}

void LattixDbGridBase::EditError(const QString& message)
{
    if (m_bPasting && !message.isEmpty()) {
        m_bPasteFailed = true;
        m_strPasteError = message;
    }
    Lattix::EditError(message);
}

void LattixDbGridBase::OnRowRemove(int row)
{
    m_lRemovingId = dbGetId(row);
    if (m_pSinkServer)
        if (const long id = dbGetId(row))
            m_pSinkServer->SinkAdviseItemRemove(id, m_pRecordset, this);
}

bool LattixDbGridBase::RowAddIsKept(int row)
{
    const long id = dbGetId(row);
    const bool kept = id && id == m_lRemovingId;
    if (kept)
        m_lRemovingId = 0;
    return kept;
}

void LattixDbGridBase::OnRowReparent(int row)
{
    Lattix::OnRowReparent(row);
    LattixDataRow* data = m_bReloading || m_bCursor || !m_pRecordset ? nullptr : DataRowGet(row);
    if (!data)
        return;
    const long id = data->GetId();
    const long after = data->GetPrev() ? data->GetPrev()->GetId() : 0;
    const long parent = data->GetParent() ? data->GetParent()->GetId() : 0;
    try {
        TabexTransaction transaction(m_pRecordset->GetDatabase(), 0, 1);
        if (!m_pRecordset->ReParent(id, after, parent))
            TabexThrowException(9);
        transaction.CommitTrans();
    } catch (const DException& e) {
        ReloadAfterFailure(e.GetErrorMessage());
        return;
    }
    if (m_pSinkServer)
        m_pSinkServer->SinkAdviseItemReparent(id, m_pRecordset, this);
}

void LattixDbGridBase::OnRowRemoveEnd(int first, int count)
{
    m_lRemovingId = 0;
    Lattix::OnRowRemoveEnd(first, count);
    if (m_pSinkServer && count > 0)
        m_pSinkServer->SinkAdviseItemRemoveEnd(m_pRecordset, this);
}

void LattixDbGridBase::OnSinkUpdate(DSinkServer* server, long hint)
{
    // A grid rebuilding its own rows hears the notices of that rebuild.
    if (m_bReloading)
        return;
    if (!m_pRecordset) {
        Lattix::OnSinkUpdate(server, hint);
        return;
    }
    const DSinkServer::SinkItemData_t* item = server ? server->SinkGetItemData() : nullptr;
    if (!item) {
        // A plain hint says nothing of what changed: the rows are read again.
        int row = NoIndex;
        int col = NoIndex;
        if (!SinkFocusOff(row, col))
            return;
        RefreshRows();
        return;
    }
    switch (item->event) {
    case DSinkServer::SinkItemRemove:
        RowSinkRemove(item->id);
        break;
    case DSinkServer::SinkItemAdd:
        RowSinkAdd(item->id);
        break;
    case DSinkServer::SinkItemEdit:
        RowSinkEdit(item->id);
        break;
    case DSinkServer::SinkItemReparent:
        RowSinkReparent(item->id);
        break;
    // A bulk update: the grid stays empty from its start to its end, and the
    // re-query in between is seen by the reload.
    case DSinkServer::SinkItemUpdateBegin:
        if (DataRowUnload())
            DataRowRemoveAll();
        break;
    case DSinkServer::SinkItemUpdate:
        try {
            if (m_bAutoRequery)
                m_pRecordset->Requery();
            for (DbRecordset_t& entry : m_recordsets)
                if (entry.autoRequery && entry.recordset && entry.recordset->IsOpen())
                    entry.recordset->Requery();
        } catch (const DException& e) {
            EditError(e.GetErrorMessage());
        }
        break;
    case DSinkServer::SinkItemUpdateEnd:
        LoadRows(m_pRecordset, m_nLoadFlags);
        break;
    default:
        // The end of a removal: each record has been followed on its own.
        break;
    }
}

namespace {

// Whether a notice about a record concerns the rows of the recordset.
bool holdsRecord(TabexRecordset* recordset, long id)
{
    if (!recordset || !id || !recordset->IsOpen() || recordset->GetIdIndex() < 0)
        return false;
    try {
        return !recordset->GetBookmark(id).IsNull();
    } catch (const DException&) {
        return false;
    }
}

} // namespace

bool LattixDbGridBase::SinkFocusOff(int& row, int& col)
{
    // A grid without a focus cell stays without one.
    row = IsFocusNull() ? NoIndex : RowGetPosition();
    col = IsFocusNull() ? NoIndex : ColGetPosition();
    // Closes an edit in progress and saves its row; a refusal keeps the rows.
    return MoveFocus(NoIndex, NoIndex, 1, 1, 0) != 0;
}

void LattixDbGridBase::SinkFocusBack(int row, int col)
{
    UpdateGrid(0);
    if (!RowIsNull(row) && !ColIsNull(col))
        MoveFocus(row, col, 1, 1, 0);
}

void LattixDbGridBase::RowsByIdMake() const
{
    m_rowsById.clear();
    m_bRowsByIdWhole = true;
    FindDataRow(DataRowGetFirst(), [this](LattixDataRow* row) {
        if (const long id = row->GetId())
            m_rowsById[id] = row;
        else
            m_bRowsByIdWhole = false;
        return false;
    });
    m_nRowsByIdVersion = DataRowStoreVersion();
    m_bRowsByIdMade = true;
}

void LattixDbGridBase::RowsByIdForget(LattixDataRow* row, bool current)
{
    if (!current)
        return;
    FindDataRow(row->GetFirstChildren(), [this](LattixDataRow* child) {
        m_rowsById.erase(child->GetId());
        return false;
    });
    m_rowsById.erase(row->GetId());
}

void LattixDbGridBase::RowsByIdLearn(LattixDataRow* row, bool current)
{
    // Taken when the map was current before the rows came and nothing but
    // them has changed the store since.
    if (!current)
        return;
    auto learn = [this](LattixDataRow* added) {
        if (const long id = added->GetId())
            m_rowsById[id] = added;
        else
            m_bRowsByIdWhole = false;
        return false;
    };
    learn(row);
    FindDataRow(row->GetFirstChildren(), learn);
    m_nRowsByIdVersion = DataRowStoreVersion();
}

LattixDataRow* LattixDbGridBase::dbFindDataRow(long id) const
{
    if (!id)
        return nullptr;
    if (!RowsByIdCurrent())
        RowsByIdMake();
    if (const auto it = m_rowsById.find(id); it != m_rowsById.end()) {
        if (it->second->GetId() == id)
            return it->second;
        // A row that took another id: the map is made again.
        RowsByIdMake();
        const auto again = m_rowsById.find(id);
        return again != m_rowsById.end() ? again->second : nullptr;
    }
    if (m_bRowsByIdWhole)
        return nullptr;
    // Rows without an id when the map was made may have one now.
    LattixDataRow* found
        = FindDataRow(DataRowGetFirst(), [id](LattixDataRow* row) { return row->GetId() == id; });
    if (found)
        m_rowsById[id] = found;
    return found;
}

void LattixDbGridBase::RowSinkAdd(long id)
{
    if (m_bCursor || !holdsRecord(m_pRecordset, id) || dbFindDataRow(id))
        return;
    int focusRow = NoIndex;
    int focusCol = NoIndex;
    if (!SinkFocusOff(focusRow, focusCol))
        return;
    const TabexBookmark bookmark = m_pRecordset->GetBookmark(id);
    const bool tree = m_pRecordset->IsTree() != 0;
    // The record follows its nearest earlier sibling that the rows hold, shown
    // or inside a collapsed branch, so the siblings keep the recordset's order.
    LattixDataRow* previous = nullptr;
    for (TabexBookmark p = m_pRecordset->GetPrev(bookmark); !p.IsNull() && !previous;
         p = m_pRecordset->GetPrev(p))
        previous = dbFindDataRow(m_pRecordset->GetId(p));
    LattixDataRow* parent = previous ? previous->GetParent() : nullptr;
    if (!previous && tree) {
        const TabexBookmark up = m_pRecordset->GetParent(bookmark);
        if (!up.IsNull()) {
            parent = dbFindDataRow(m_pRecordset->GetId(up));
            // A parent the rows do not hold: the record stays out of them.
            if (!parent) {
                SinkFocusBack(focusRow, focusCol);
                return;
            }
        }
    }
    const int parentRow = parent ? DataRowGetRow(parent) : 0;
    int position = NoIndex;
    if (!parent || (parent->IsExpanded() && parentRow != NoIndex)) {
        const int previousRow = previous ? DataRowGetRow(previous) : NoIndex;
        position = previousRow != NoIndex ? previousRow + DataRowCountExpandedChild(previous)
                                          : parentRow;
    }
    const bool current = RowsByIdCurrent();
    LattixDataRow* data = DataRowAdd(previous, previous ? nullptr : parent);
    data->SetId(id);
    // Its subtree comes collapsed, each record asked to the load filter as a
    // load would; the new record itself is shown all the same.
    if (tree)
        if (const TabexBookmark child = m_pRecordset->GetFirstChildren(bookmark); !child.IsNull())
            AddChildren(data, child);
    RowsByIdLearn(data, current);
    if (position == NoIndex) {
        // Under a collapsed parent: its row may now need an expand button.
        if (parentRow != NoIndex)
            RowRedraw(parentRow, 0);
    } else {
        DataRowInsert(position + 1, data);
        RowAddInternal(position + 1, 1, 0);
        if (!RowIsNull(position))
            RowRedraw(position, 0);
        if (RowIsAppend(position + 2))
            RowRedraw(position + 2, 0);
        // The focus stays on its record.
        if (!RowIsNull(focusRow) && focusRow > position)
            ++focusRow;
    }
    SinkFocusBack(focusRow, focusCol);
}

void LattixDbGridBase::RowSinkRemove(long id)
{
    if (m_bCursor || !holdsRecord(m_pRecordset, id))
        return;
    LattixDataRow* data = dbFindDataRow(id);
    if (!data)
        return;
    // The nearest shown ancestor may lose its expand button.
    for (LattixDataRow* up = data->GetParent(); up; up = up->GetParent())
        if (const int row = DataRowGetRow(up); row != NoIndex) {
            RowRedraw(row, 0);
            break;
        }
    int focusRow = NoIndex;
    int focusCol = NoIndex;
    if (!SinkFocusOff(focusRow, focusCol))
        return;
    if (const int row = DataRowGetRow(data); row != NoIndex) {
        const int count = DataRowCountExpandedChild(data) + 1;
        DataRowIndexRemove(row, count);
        RowRemoveInternal(row, count, 1);
        if (m_pRecordset->IsTree()) {
            if (!RowIsNull(row - 1))
                RowRedraw(row - 1, 0);
            if (!RowIsNull(row) && RowGetState(row, stateAppend))
                RowRedraw(row, 0);
        }
        // The focus stays on its record; on a removed row it stays on the row
        // that takes its place.
        if (focusRow != NoIndex && focusRow >= row + count)
            focusRow -= count;
    }
    const bool current = RowsByIdCurrent();
    RowsByIdForget(data, current);
    DataRowDelete(data);
    if (current)
        m_nRowsByIdVersion = DataRowStoreVersion();
    SinkFocusBack(focusRow, focusCol);
}

void LattixDbGridBase::RowSinkEdit(long id)
{
    if (m_bCursor || !holdsRecord(m_pRecordset, id))
        return;
    // A hidden record is read when it is next shown.
    const int row = dbGetRow(id);
    if (row == NoIndex)
        return;
    int focusRow = NoIndex;
    int focusCol = NoIndex;
    if (!SinkFocusOff(focusRow, focusCol))
        return;
    RowReload(row, true);
    SinkFocusBack(focusRow, focusCol);
}

void LattixDbGridBase::RowSinkReparent(long id)
{
    if (m_bCursor || !holdsRecord(m_pRecordset, id))
        return;
    // The focus is taken off around both steps, so that it follows its record
    // (the moved one included) rather than a row number.
    const long focusId = IsFocusNull() ? 0 : dbGetId(RowGetPosition());
    int focusRow = NoIndex;
    int focusCol = NoIndex;
    if (!SinkFocusOff(focusRow, focusCol))
        return;
    // The recordset already holds the record at its new place.
    RowSinkRemove(id);
    RowSinkAdd(id);
    SinkFocusBack(focusId ? dbGetRow(focusId) : focusRow, focusCol);
}

int LattixDbGridBase::RefreshRows()
{
    QSet<long> expanded;
    FindDataRow(DataRowGetFirst(), [&expanded](LattixDataRow* row) {
        if (row->IsExpanded())
            expanded.insert(row->GetId());
        return false;
    });
    const long focusId = dbGetId(RowGetPosition());
    const int focusCol = ColGetPosition();
    m_bReloading = true;
    const int loaded = LoadRows(m_pRecordset, m_nLoadFlags);
    if (!expanded.isEmpty())
        for (int row = RowFirst(); row <= RowLast(); ++row) {
            LattixDataRow* data = DataRowGet(row);
            if (data && !data->IsExpanded() && expanded.contains(data->GetId())
                && RowCanExpand(row))
                RowExpand(row, 0);
        }
    m_bReloading = false;
    if (focusId && !ColIsNull(focusCol))
        if (const int row = dbGetRow(focusId); row != NoIndex)
            MoveFocus(row, focusCol, 1, 1, 0);
    UpdateGrid(1);
    return loaded;
}

void LattixDbGridBase::dbSetOpenFilter(const QString& condition, const QVariantList& values)
{
    if (m_pRecordset)
        m_pRecordset->SetOpenFilter(condition, values);
}

void LattixDbGridBase::dbAddOpenFilter(const QString& condition, const QVariantList& values)
{
    if (m_pRecordset)
        m_pRecordset->AddOpenFilter(condition, values);
}

int LattixDbGridBase::dbSetFilter(const QString& condition, const QVariantList& values)
{
    if (!m_pRecordset || !m_pRecordset->IsOpen())
        return 0;
    try {
        m_pRecordset->SetFilterV(condition, values);
    } catch (const DException& e) {
        EditError(e.GetErrorMessage());
        return 0;
    }
    return RefreshRows();
}

int LattixDbGridBase::RowOrderSave()
{
    if (!m_pRecordset || !m_pRecordset->IsOpen() || m_pRecordset->GetInsOrderIndex() < 0
        || !m_pRecordset->CanUpdate())
        return 0;
    if (!MoveFocus(NoIndex, NoIndex, 1, 1, 0))
        return 0;
    try {
        TabexTransaction transaction(m_pRecordset->GetDatabase(), 0, 1);
        QHash<const LattixDataRow*, long> next;
        for (int row = RowFirst(); row <= RowLast(); ++row) {
            LattixDataRow* data = DataRowGet(row);
            if (!data || !data->GetId())
                continue;
            long& order = next[data->GetParent()];
            m_pRecordset->Move(data->GetId());
            m_pRecordset->Edit();
            m_pRecordset->SetInsOrderValue(++order);
            m_pRecordset->Update();
        }
        transaction.CommitTrans();
    } catch (const DException& e) {
        ReloadAfterFailure(LattixLoadString(LattixString::DbOrderSaveFailed), e.GetErrorMessage());
        return 0;
    }
    m_bReloading = true;
    try {
        m_pRecordset->Requery();
    } catch (const DException&) {
    }
    m_bReloading = false;
    RefreshRows();
    return 1;
}

int LattixDbGridBase::dbCanOptimizeInsOrder()
{
    return m_pRecordset && m_pRecordset->IsOpen() && m_pRecordset->GetIdIndex() >= 0
        && m_pRecordset->GetInsOrderIndex() >= 0 && m_pRecordset->GetCount() > 0;
}

int LattixDbGridBase::dbOptimizeInsOrder()
{
    if (!dbCanOptimizeInsOrder() || !MoveFocus(NoIndex, NoIndex, 1, 1, 0))
        return 0;
    try {
        TabexTransaction transaction(m_pRecordset->GetDatabase(), 0, 1);
        m_pRecordset->OptimizeOrder();
        transaction.CommitTrans();
    } catch (const DException& e) {
        ReloadAfterFailure(LattixLoadString(LattixString::DbRenumberFailed), e.GetErrorMessage());
        return 0;
    }
    return 1;
}

void LattixDbGridBase::MarkExpanded(LattixDataRow* row)
{
    if (!row || m_bCursor || !m_pRecordset || !row->GetId())
        return;
    const TabexBookmark bookmark = m_pRecordset->GetBookmark(row->GetId());
    if (bookmark.IsNull())
        return;
    const long attrib = m_pRecordset->GetAttrib(bookmark);
    const long marked = row->IsExpanded() ? attrib | kAttribExpanded : attrib & ~kAttribExpanded;
    if (marked != attrib)
        m_pRecordset->SetAttrib(bookmark, marked);
}

void LattixDbGridBase::MarkAllExpanded()
{
    FindDataRow(DataRowGetFirst(), [this](LattixDataRow* row) {
        MarkExpanded(row);
        return false;
    });
}

int LattixDbGridBase::RowExpand(int row, int redraw)
{
    const int done = Lattix::RowExpand(row, redraw);
    if (done)
        MarkExpanded(DataRowGet(row));
    return done;
}

int LattixDbGridBase::RowCollapse(int row, int redraw)
{
    LattixDataRow* data = RowIsNull(row) ? nullptr : DataRowGet(row);
    const int done = Lattix::RowCollapse(row, redraw);
    if (done)
        MarkExpanded(data);
    return done;
}

void LattixDbGridBase::RowExpandAll(int redraw)
{
    Lattix::RowExpandAll(redraw);
    MarkAllExpanded();
}

void LattixDbGridBase::RowCollapseAll(int redraw)
{
    Lattix::RowCollapseAll(redraw);
    MarkAllExpanded();
}

void LattixDbGridBase::RowSetSinkServer(DSinkServer* server)
{
    if (m_pSinkServer == server)
        return;
    if (m_pSinkServer)
        m_pSinkServer->SinkRemoveClient(this);
    m_pSinkServer = server;
    if (server)
        server->SinkAddClient(this);
}
