// Sorting the rows of the row store.
//
// One sort computes every row's key values once (a block of K values per row,
// K being the number of keys) and then only compares blocks. Each sibling group
// is ordered on its own and relinked, so children never change parent; the
// children of expanded rows are ordered with their parent's group, those of
// collapsed rows when they are first expanded (their parent's children-ordered
// flag says whether that has been done since the last full sort).
//
// The order is stable: rows whose keys compare equal keep the order they had.
// With the kernix variant comparison being a total order, sorting twice by the
// same keys never moves a row, and the result does not depend on how the rows
// were arranged before beyond that tie rule.

#include <lattix/LattixCore.h>

#include <kernix/DProgress.h>
#include <kernix/DResourceLanguage.h>
#include <kernix/DVariant.h>

#include "core/LattixStrings.h"

#include <QWidget>

#include <algorithm>
#include <deque>
#include <unordered_map>
#include <unordered_set>

struct LattixCore::SortCache
{
    int keys = 0;
    std::vector<DVariant> values;
    std::unordered_map<LattixDataRow*, int> index;
    std::vector<LattixDataRow*> sorted;
    std::vector<LattixDataRow*> unsorted;
    DProgress* progress = nullptr;
    // The two rows being compared, whose blocks the comparison already holds, so
    // that the default comparison needs no look-up.
    LattixDataRow* rowA = nullptr;
    DVariant* blockA = nullptr;
    LattixDataRow* rowB = nullptr;
    DVariant* blockB = nullptr;
};

// ---- Keys --------------------------------------------------------------------------------------

void LattixCore::ColSetAllSortable(LattixOrderState* state)
{
    if (state)
        OrderSetState(state);
    m_bColNewSortable = true;
    for (LattixColumn* column : m_columns)
        column->SetSortable();
}

int LattixCore::OrderIsUsed() const
{
    if (!m_pOrderState)
        return 0;
    if (m_bOrderCanInsert)
        return 1;
    for (const LattixColumn* column : m_columns)
        if (column->IsSortable())
            return 1;
    return 0;
}

int LattixCore::OrderIsSet() const
{
    if (!m_pOrderState)
        return 0;
    const int count = m_pOrderState->Count();
    if (count >= 2)
        return 1;
    if (count == 1) {
        const LattixOrderState::OrderItem_t& item = (*m_pOrderState)[0];
        return !(item.column == 0 && item.type == 1);
    }
    return 0;
}

int LattixCore::OrderCanCommand()
{
    if (!OrderIsSet())
        return 1;
    LattixResourceLanguage().MessageBoxA(LattixString::OrderActive, DMB::OK);
    return 0;
}

int LattixCore::OrderGetInsert() const
{
    return ColGetOrder(0);
}

void LattixCore::OrderSetInsert(int direction)
{
    if (m_pOrderState && m_bOrderCanInsert)
        m_pOrderState->Add(0, direction);
}

int LattixCore::ColGetOrder(int id) const
{
    if (!m_pOrderState)
        return 0;
    for (int i = 0; i < m_pOrderState->Count(); ++i)
        if ((*m_pOrderState)[i].column == id)
            return (*m_pOrderState)[i].type;
    return 0;
}

void LattixCore::ColSetOrder(int id, int direction)
{
    if (m_pOrderState && !ColIsNull(ColFindId(id)))
        m_pOrderState->Add(id, direction);
}

void LattixCore::OrderReset()
{
    if (!m_pOrderState)
        return;
    m_pOrderState->RemoveAll();
    if (m_bOrderCanInsert)
        m_pOrderState->Add(0, 1);
}

QString LattixCore::ColGetOrderName(int col, int direction, bool showAscending)
{
    if (!ColIsNull(col))
        if (LattixDataColumn* data = m_columns[col]->GetData())
            return data->GetOrderName(direction, showAscending);
    return OrderInsertOrderName(direction, showAscending);
}

QString LattixCore::OrderInsertName()
{
    return LattixLoadString(LattixString::InsertOrder);
}

QString LattixCore::OrderInsertOrderName(int direction, bool showAscending)
{
    if (direction < 0)
        return LattixLoadString(LattixString::Descending);
    return showAscending ? LattixLoadString(LattixString::Ascending) : QString();
}

void LattixCore::ColGetOrderList(int col, QList<int>& list)
{
    if (!ColIsNull(col))
        if (LattixDataColumn* data = m_columns[col]->GetData()) {
            data->GetOrderList(list);
            return;
        }
    list << 1 << -1;
}

long LattixCore::OrderGetInsertValue(int row)
{
    // A grid without a database keeps its rows in insertion order already: their
    // place in the store is the value.
    Q_UNUSED(row);
    return 0;
}

// ---- Sorting -----------------------------------------------------------------------------------

void LattixCore::Sort()
{
    if (!m_pOrderState || !m_bDataRowUsed)
        return;

    std::deque<LattixDataRow*> queue;
    if (m_pDataRowFirst)
        queue.push_back(m_pDataRowFirst);
    while (!queue.empty()) {
        for (LattixDataRow* row = queue.front(); row; row = row->m_pNext) {
            row->ResetChildrenOrdered();
            if (row->m_pFirstChild)
                queue.push_back(row->m_pFirstChild);
        }
        queue.pop_front();
    }

    for (int i = 0; i < m_pOrderState->Count();) {
        const LattixOrderState::OrderItem_t item = (*m_pOrderState)[i];
        const bool keep = item.type != 0
            && (item.column == 0 ? m_bOrderCanInsert : !ColIsNull(ColFindId(item.column)));
        if (keep)
            ++i;
        else
            m_pOrderState->RemoveAt(i);
    }
    if (m_pOrderState->Count() == 0 && m_bOrderCanInsert)
        OrderSetInsertAsc();

    Sort(1);

    for (LattixColumn* column : m_columns)
        column->m_nState &= ~(LattixColumn::stateOrderAsc | LattixColumn::stateOrderDesc);
    for (int i = 0; i < m_pOrderState->Count(); ++i) {
        const LattixOrderState::OrderItem_t& item = (*m_pOrderState)[i];
        const int col = item.column ? ColFindId(item.column) : NoIndex;
        if (!ColIsNull(col))
            m_columns[col]->m_nState
                |= item.type < 0 ? LattixColumn::stateOrderDesc : LattixColumn::stateOrderAsc;
    }
    InvalidateAll();
}

void LattixCore::Sort(int row)
{
    if (!m_pOrderState || m_pOrderState->Count() == 0 || RowIsNull(row) || !DataRowGet(row))
        return;

    // The focus row's record and the row states belong to grid rows, which are
    // about to stand for other data rows: the focus row is saved and left first,
    // and the selection follows its data rows.
    const int n = SortCountRow(row);
    std::unordered_set<LattixDataRow*> selected;
    for (int r = row; r < row + n; ++r)
        if (RowIsSelected(r))
            if (LattixDataRow* dataRow = DataRowGet(r))
                selected.insert(dataRow);
    LattixDataRow* focusRow = IsFocusNull() ? nullptr : DataRowGet(m_nRowFocus);
    const int focusCol = m_nColFocus;
    if (focusRow && !MoveFocus(NoIndex, NoIndex, 0, 0, 0))
        return;

    SortCache cache;
    cache.keys = m_pOrderState->Count();
    cache.values.resize(static_cast<size_t>(cache.keys) * n);
    cache.index.reserve(n);

    std::unique_ptr<DProgress> progress;
    if (n > 500 && m_pWnd && m_pWnd->isVisible()) {
        progress = std::make_unique<DProgress>(m_pWnd);
        progress->EnableCancel(0);
        progress->SetTitle(LattixLoadString(LattixString::SortTitle));
        progress->SetStep(1);
        progress->SetRange(0, 2 * n);
        progress->SetStatus(LattixLoadString(LattixString::SortLoading));
        cache.progress = progress.get();
    }

    SortLoadCache(row, &cache);

    const bool locked = m_pWnd && m_pWnd->updatesEnabled();
    if (locked)
        m_pWnd->setUpdatesEnabled(false);
    try {
        Rollover(nullptr);
        if (cache.progress)
            cache.progress->SetStatus(QStringLiteral("..."));
        LattixDataRow* first = DataRowGet(row);
        LattixDataRow* parent = first->m_pParent;
        LattixDataRow* start = parent ? parent->m_pFirstChild : m_pDataRowFirst;
        Sort(start, &cache);
        SortRebuildIndex(row, parent);
        if (RecordIsUsed()) {
            const int from = std::max(row, m_nRecordFirst);
            const int to = std::min(row + n, m_nRecordFirst + static_cast<int>(m_records.size()));
            bool any = false;
            for (int r = from; r < to; ++r)
                any = any || m_records[r - m_nRecordFirst];
            if (any) {
                RecordDestroy(from, to - from);
                RowLoad(m_nRowFirstVisible, m_nRowVisible);
            }
        }
    } catch (const DException&) {
        // The rows stay linked whatever happened to the index; a failed load of
        // one row's records shows on its next paint.
    }
    if (locked)
        m_pWnd->setUpdatesEnabled(true);

    if (focusRow) {
        const int focus = DataRowGetRow(focusRow);
        if (!RowIsNull(focus))
            MoveFocus(focus, focusCol, 1, 1, 0);
    }
    for (int r = row; r < row + n; ++r) {
        LattixDataRow* dataRow = DataRowGet(r);
        if (dataRow && selected.count(dataRow))
            RowSetState(r, stateSelected);
        else
            RowResetState(r, stateSelected);
    }
}

int LattixCore::SortCountRow(int row) const
{
    LattixDataRow* first = DataRowGet(row);
    if (!first)
        return 0;
    int count = 0;
    for (int r = row;;) {
        LattixDataRow* dataRow = DataRowGet(r);
        if (!dataRow || dataRow->m_pParent != first->m_pParent)
            break;
        const int shown = dataRow->IsExpanded() ? DataRowCountExpandedChild(dataRow) : 0;
        count += 1 + shown;
        r += 1 + shown;
    }
    return count;
}

int LattixCore::SortLoadCache(int row, SortCache* cache)
{
    LattixDataRow* first = DataRowGet(row);
    if (!first)
        return row;
    LattixOrderState& keys = *m_pOrderState;
    const bool insertOnly = keys.Count() == 1 && keys[0].column == 0;
    int r = row;
    for (;;) {
        LattixDataRow* dataRow = DataRowGet(r);
        if (!dataRow || dataRow->m_pParent != first->m_pParent)
            break;
        if (cache->progress)
            cache->progress->StepIt();
        const int block = static_cast<int>(cache->index.size()) * cache->keys;
        if (static_cast<size_t>(block + cache->keys) > cache->values.size())
            cache->values.resize(block + cache->keys);
        LattixData data(this, LattixData::typeOrderValue, r, -1, nullptr);
        void* record = nullptr;
        const bool loaded = !insertOnly && DataLoad(r, &record, 0);
        data.SetRecord(record);
        for (int k = 0; k < cache->keys; ++k) {
            DVariant& value = cache->values[block + k];
            value.SetNull();
            if (keys[k].column == 0) {
                value = OrderGetInsertValue(r);
                continue;
            }
            const int col = ColFindId(keys[k].column);
            if (ColIsNull(col))
                continue;
            data.SetColumn(col);
            data.SetOrderTarget(&value);
            try {
                DataExchange(data);
            } catch (const DException&) {
                value.SetNull();
            }
        }
        if (loaded)
            DataSave(r, &record, 0, 1);
        cache->index.emplace(dataRow, block);
        ++r;
        if (dataRow->IsExpanded())
            r = SortLoadCache(r, cache);
    }
    return r;
}

DVariant* LattixCore::SortGetData(LattixDataRow* dataRow, SortCache* cache)
{
    if (!cache)
        return nullptr;
    if (dataRow == cache->rowA)
        return cache->blockA;
    if (dataRow == cache->rowB)
        return cache->blockB;
    auto it = cache->index.find(dataRow);
    return it == cache->index.end() ? nullptr : cache->values.data() + it->second;
}

int LattixCore::OnSortCompare(LattixDataRow* a, LattixDataRow* b, SortCache* cache)
{
    const DVariant* x = SortGetData(a, cache);
    const DVariant* y = SortGetData(b, cache);
    if (!x || !y)
        return 0;
    for (int k = 0; k < cache->keys; ++k) {
        const int r = x[k].Compare(y[k]);
        if (r != 0)
            return (*m_pOrderState)[k].type >= 1 ? r : -r;
    }
    return 0;
}

void LattixCore::Sort(LattixDataRow* first, SortCache* cache)
{
    if (!first)
        return;
    LattixDataRow* parent = first->m_pParent;
    if (parent && parent->IsChildrenOrdered())
        return;

    struct Entry
    {
        LattixDataRow* row;
        DVariant* block;
    };
    std::vector<Entry> sorted;
    cache->unsorted.clear();
    for (LattixDataRow* row = first; row; row = row->m_pNext) {
        auto it = cache->index.find(row);
        if (it != cache->index.end())
            sorted.push_back(Entry {row, cache->values.data() + it->second});
        else
            cache->unsorted.push_back(row);
    }

    if (sorted.size() > 1) {
        std::stable_sort(
            sorted.begin(), sorted.end(), [this, cache](const Entry& a, const Entry& b) {
                cache->rowA = a.row;
                cache->blockA = a.block;
                cache->rowB = b.row;
                cache->blockB = b.block;
                return OnSortCompare(a.row, b.row, cache) < 0;
            });
        cache->rowA = cache->rowB = nullptr;
        if (cache->progress)
            cache->progress->OffsetPos(static_cast<int>(sorted.size()));

        cache->sorted.clear();
        for (const Entry& entry : sorted)
            cache->sorted.push_back(entry.row);
        cache->sorted.insert(cache->sorted.end(), cache->unsorted.begin(), cache->unsorted.end());
        LattixDataRow* previous = nullptr;
        for (LattixDataRow* row : cache->sorted) {
            row->m_pPrev = previous;
            if (previous)
                previous->m_pNext = row;
            previous = row;
        }
        previous->m_pNext = nullptr;
        first = cache->sorted.front();
        if (parent) {
            parent->m_pFirstChild = first;
        } else {
            m_pDataRowFirst = first;
            m_pDataRowLast = previous;
        }
    }
    if (parent)
        parent->SetChildrenOrdered();
    if (TreeIsUsed())
        for (LattixDataRow* row = first; row; row = row->m_pNext)
            if (row->IsExpanded())
                Sort(row->m_pFirstChild, cache);
}

void LattixCore::SortRebuildIndex(int row, LattixDataRow* parent)
{
    int position = row - 1;
    if (parent) {
        DataRowSetLoad(parent, position);
        return;
    }
    for (LattixDataRow* dataRow = m_pDataRowFirst; dataRow; dataRow = dataRow->m_pNext) {
        try {
            const bool take
                = m_bDataRowUseSelected ? dataRow->IsSelected() : OnDataRowLoadFilter(dataRow) != 0;
            if (!take)
                continue;
            if (position >= static_cast<int>(m_dataRowIndex.size()))
                break;
            m_dataRowIndex[position++] = dataRow;
            DataRowSetLoad(dataRow, position);
        } catch (const DException&) {
            // A row whose filter fails keeps no place; the walk goes on.
        }
    }
}
