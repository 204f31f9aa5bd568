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
#include <limits>
#include <unordered_set>

struct LattixCore::SortCache
{
    int keys = 0;
    // The cached rows, in load order; while the sort runs each holds the start of
    // its block (row number in this list times the number of keys), which stands
    // for a look-up table.
    std::vector<LattixDataRow*> index;
    int cleared = 0;

    // Values are kept per key in the form that compares fastest and the same way
    // as the variants would: kind 1 while every value is an integer or null (null
    // as the lowest number, below every 32-bit value), kind 2 while every value is
    // a text or null (the case-folded text beside the text itself), kind 0 once a
    // key mixes kinds (the variants). -1: no value seen yet.
    std::vector<int> kind;
    std::vector<qint64> numbers;
    std::vector<QString> folded;
    std::vector<QString> texts;
    // The variants of every key, made only when a key mixes kinds or a module's
    // comparison asks for them.
    std::vector<DVariant> values;
    bool hasValues = false;

    std::vector<LattixDataRow*> sorted;
    std::vector<LattixDataRow*> unsorted;
    // The top-level rows in their new order, once they are relinked.
    std::vector<LattixDataRow*> topLevel;
    DProgress* progress = nullptr;
    // The two rows being compared, whose blocks the comparison already holds.
    LattixDataRow* rowA = nullptr;
    int blockA = -1;
    LattixDataRow* rowB = nullptr;
    int blockB = -1;

    ~SortCache()
    {
        if (cleared >= static_cast<int>(index.size()))
            return;
        const size_t count = index.size();
        for (size_t i = 0; i < count; ++i) {
            if (i + 16 < count)
                __builtin_prefetch(index[i + 16], 1);
            index[i]->m_nSortBlock = -1;
        }
    }

    // The directions of the keys.
    std::vector<int> direction;
    // The prefixes of the first two keys of the rows being compared.
    const quint64* prefixA = nullptr;
    const quint64* prefixB = nullptr;

    int Compare(int blockA, int blockB, int from) const;
    int ComparePrefixed(int blockA, int blockB) const;
    quint64 Prefix(int block, int k) const;

    int BlockOf(const LattixDataRow* row) const
    {
        return row == rowA ? blockA : row == rowB ? blockB : row->m_nSortBlock;
    }

    void Reserve(int rows)
    {
        index.reserve(rows);
        kind.assign(keys, -1);
        numbers.reserve(static_cast<size_t>(rows) * keys);
        folded.reserve(static_cast<size_t>(rows) * keys);
        texts.reserve(static_cast<size_t>(rows) * keys);
    }

    // Opens the block of the next row; returns its start.
    int AddRow()
    {
        const int block = static_cast<int>(index.size()) * keys;
        numbers.resize(block + keys, std::numeric_limits<qint64>::min());
        folded.resize(block + keys);
        texts.resize(block + keys);
        if (hasValues)
            values.resize(block + keys);
        return block;
    }

    // The variant of a value kept in its fast form.
    DVariant Variant(int slot, int k) const
    {
        DVariant value;
        if (kind[k] == 1 && numbers[slot] != std::numeric_limits<qint64>::min()) {
            if (numbers[slot] > std::numeric_limits<qint32>::max())
                value.SetValue(static_cast<unsigned long>(numbers[slot]));
            else
                value.SetValue(static_cast<int>(numbers[slot]));
        } else if (kind[k] == 2) {
            value.SetValue(texts[slot]);
        }
        return value;
    }

    void MakeValues()
    {
        if (hasValues)
            return;
        hasValues = true;
        values.resize(numbers.size());
        for (size_t slot = 0; slot < values.size(); ++slot) {
            const int k = static_cast<int>(slot % keys);
            if (kind[k] != 0)
                values[slot] = Variant(static_cast<int>(slot), k);
        }
    }

    void Store(int block, int k, const DVariant& value)
    {
        const int slot = block + k;
        if (!value.IsNull() && kind[k] != 0) {
            const int wanted = value.IsNumber() ? 1 : value.IsString() ? 2 : 0;
            if (kind[k] == -1) {
                kind[k] = wanted;
            } else if (kind[k] != wanted) {
                // The key mixes kinds: its values so far become variants too.
                MakeValues();
                kind[k] = 0;
            }
        }
        if (hasValues)
            values[slot] = value;
        if (value.IsNull())
            return;
        if (kind[k] == 1) {
            if (value.GetType() == DVariant::typeULong || value.GetType() == DVariant::typeByte) {
                unsigned long u = 0;
                value.GetValue(u);
                numbers[slot] = static_cast<qint64>(u);
            } else {
                long l = 0;
                value.GetValue(l);
                numbers[slot] = l;
            }
        } else if (kind[k] == 2) {
            value.GetValue(texts[slot]);
            folded[slot] = texts[slot].toCaseFolded();
        } else if (kind[k] == 0 && !hasValues) {
            MakeValues();
            values[slot] = value;
        }
    }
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
    // A grid without a recordset orders by the ids its module gave the rows of
    // its store; a bound grid overrides this with the recordset's value.
    if (LattixDataRow* dataRow = m_bDataRowUsed ? DataRowGet(row) : nullptr)
        return dataRow->GetId();
    return 0;
}

// ---- Sorting -----------------------------------------------------------------------------------

void LattixCore::Sort()
{
    if (!m_pOrderState || !m_bDataRowUsed)
        return;
    ClipboardSourceFlush();

    // Every row forgets that its children were ordered: a walk of the tree that
    // reaches each live row once (the slots on the free list hold no row).
    for (LattixDataRow* dataRow = m_pDataRowFirst; dataRow;) {
        dataRow->m_flags &= ~LattixDataRow::flagChildrenOrdered;
        if (dataRow->m_pFirstChild) {
            dataRow = dataRow->m_pFirstChild;
            continue;
        }
        while (dataRow && !dataRow->m_pNext)
            dataRow = dataRow->m_pParent;
        if (dataRow)
            dataRow = dataRow->m_pNext;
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
    // The sort area says the new order and takes its width; the bar beside it follows.
    StatusOrderCalcolate();
    StatusPlaceBars();
    InvalidateAll();
}

void LattixCore::Sort(int row)
{
    if (!m_pOrderState || m_pOrderState->Count() == 0 || RowIsNull(row) || !DataRowGet(row))
        return;

    // The focus row's record and the row states belong to grid rows, which are
    // about to stand for other data rows: the focus row is saved and left first,
    // and the selection follows its data rows.
    int n = 0;
    if (row == m_nRowFirst && !DataRowGet(row)->m_pParent) {
        // From the first row the top-level group holds every row shown.
        for (LattixDataRow* dataRow : m_dataRowIndex)
            n += dataRow != nullptr;
    } else {
        n = SortCountRow(row);
    }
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
    cache.Reserve(n);
    for (int k = 0; k < cache.keys; ++k)
        cache.direction.push_back((*m_pOrderState)[k].type);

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
        SortRebuildIndex(row, parent, cache.topLevel);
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
        if (dataRow->m_nSortBlock >= 0) {
            ++r;
            continue;
        }
        const int block = cache->AddRow();
        LattixData data(this, LattixData::typeOrderValue, r, -1, nullptr);
        void* record = nullptr;
        const bool loaded = !insertOnly && DataLoad(r, &record, 0);
        data.SetRecord(record);
        DVariant value;
        for (int k = 0; k < cache->keys; ++k) {
            value.SetNull();
            if (keys[k].column == 0) {
                value = OrderGetInsertValue(r);
            } else {
                const int col = ColFindId(keys[k].column);
                if (!ColIsNull(col)) {
                    data.SetColumn(col);
                    data.SetOrderTarget(&value);
                    try {
                        DataExchange(data);
                    } catch (const DException&) {
                        value.SetNull();
                    }
                }
            }
            cache->Store(block, k, value);
        }
        if (loaded)
            DataSave(r, &record, 0, 1);
        dataRow->m_nSortBlock = block;
        cache->index.push_back(dataRow);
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
    if (!dataRow)
        return nullptr;
    const int block = cache->BlockOf(dataRow);
    if (block < 0)
        return nullptr;
    cache->MakeValues();
    return cache->values.data() + block;
}

int LattixCore::SortCache::Compare(int blockA, int blockB, int from) const
{
    for (int k = from; k < keys; ++k) {
        int r;
        switch (kind[k]) {
        case 0:
            r = values[blockA + k].Compare(values[blockB + k]);
            break;
        case 2:
            r = folded[blockA + k].compare(folded[blockB + k]);
            break;
        default: {
            // Integers, and keys whose values are all null.
            const qint64 p = numbers[blockA + k];
            const qint64 q = numbers[blockB + k];
            r = p < q ? -1 : (p > q ? 1 : 0);
            break;
        }
        }
        if (r != 0)
            return direction[k] >= 1 ? (r < 0 ? -1 : 1) : (r < 0 ? 1 : -1);
    }
    return 0;
}

quint64 LattixCore::SortCache::Prefix(int block, int k) const
{
    if (kind[k] == 2) {
        // The first four UTF-16 units of the folded text, the first highest, a
        // shorter text padded with zeros: prefixes order as the texts do, and
        // equal prefixes leave the decision to the whole texts.
        const QString& text = folded[block + k];
        quint64 prefix = 0;
        for (int i = 0; i < 4; ++i)
            prefix = (prefix << 16) | (i < text.size() ? text.at(i).unicode() : 0u);
        return prefix;
    }
    if (kind[k] == 0)
        return 0;
    return static_cast<quint64>(numbers[block + k]) ^ (quint64(1) << 63);
}

int LattixCore::SortCache::ComparePrefixed(int blockA, int blockB) const
{
    // Most comparisons end on the prefixes held beside the rows, without reaching
    // the values.
    const int prefixes = std::min(keys, 2);
    for (int k = 0; k < prefixes; ++k) {
        if (kind[k] == 0)
            return Compare(blockA, blockB, k);
        int r = 0;
        if (prefixA[k] != prefixB[k])
            r = prefixA[k] < prefixB[k] ? -1 : 1;
        else if (kind[k] == 2)
            r = folded[blockA + k].compare(folded[blockB + k]);
        if (r != 0)
            return direction[k] >= 1 ? (r < 0 ? -1 : 1) : (r < 0 ? 1 : -1);
    }
    return Compare(blockA, blockB, prefixes);
}

int LattixCore::OnSortCompare(LattixDataRow* a, LattixDataRow* b, SortCache* cache)
{
    if (!cache || !a || !b)
        return 0;
    if (a == cache->rowA && b == cache->rowB && cache->prefixA)
        return cache->ComparePrefixed(cache->blockA, cache->blockB);
    const int blockA = cache->BlockOf(a);
    const int blockB = cache->BlockOf(b);
    if (blockA < 0 || blockB < 0)
        return 0;
    return cache->Compare(blockA, blockB, 0);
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
        quint64 prefix[2];
        int block;
        LattixDataRow* row;
    };
    std::vector<Entry> sorted;
    cache->unsorted.clear();
    const int prefixes = std::min(cache->keys, 2);
    for (LattixDataRow* row = first; row; row = row->m_pNext) {
        const int block = row->m_nSortBlock;
        if (block < 0) {
            cache->unsorted.push_back(row);
            continue;
        }
        Entry entry {{0, 0}, block, row};
        for (int k = 0; k < prefixes; ++k)
            entry.prefix[k] = cache->Prefix(block, k);
        sorted.push_back(entry);
    }

    if (sorted.size() > 1) {
        std::stable_sort(
            sorted.begin(), sorted.end(), [this, cache](const Entry& a, const Entry& b) {
                cache->rowA = a.row;
                cache->blockA = a.block;
                cache->prefixA = a.prefix;
                cache->rowB = b.row;
                cache->blockB = b.block;
                cache->prefixB = b.prefix;
                return OnSortCompare(a.row, b.row, cache) < 0;
            });
        cache->rowA = cache->rowB = nullptr;
        cache->blockA = cache->blockB = -1;
        cache->prefixA = cache->prefixB = nullptr;
        if (cache->progress)
            cache->progress->OffsetPos(static_cast<int>(sorted.size()));

        cache->sorted.clear();
        for (const Entry& entry : sorted)
            cache->sorted.push_back(entry.row);
        cache->sorted.insert(cache->sorted.end(), cache->unsorted.begin(), cache->unsorted.end());
        LattixDataRow* previous = nullptr;
        const size_t count = cache->sorted.size();
        for (size_t i = 0; i < count; ++i) {
            if (i + 16 < count)
                __builtin_prefetch(cache->sorted[i + 16], 1);
            LattixDataRow* row = cache->sorted[i];
            if (i < sorted.size()) {
                // The row's values have served: its block is let go here, while
                // the row is at hand anyway.
                row->m_nSortBlock = -1;
                ++cache->cleared;
            }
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
            cache->topLevel.swap(cache->sorted);
        }
    }
    if (sorted.size() == 1) {
        sorted.front().row->m_nSortBlock = -1;
        ++cache->cleared;
    }
    if (parent)
        parent->SetChildrenOrdered();
    if (TreeIsUsed())
        for (LattixDataRow* row = first; row; row = row->m_pNext)
            if (row->IsExpanded())
                Sort(row->m_pFirstChild, cache);
}

void LattixCore::SortRebuildIndex(
    int row, LattixDataRow* parent, const std::vector<LattixDataRow*>& topLevel)
{
    int position = row - 1;
    if (parent) {
        DataRowSetLoad(parent, position);
        return;
    }
    // The new order of the top level is at hand as an array when the sort relinked
    // it, which lets the rows be fetched ahead instead of one link at a time.
    std::vector<LattixDataRow*> walk;
    const std::vector<LattixDataRow*>* order = &topLevel;
    if (topLevel.empty()) {
        for (LattixDataRow* dataRow = m_pDataRowFirst; dataRow; dataRow = dataRow->m_pNext)
            walk.push_back(dataRow);
        order = &walk;
    }
    const size_t count = order->size();
    for (size_t i = 0; i < count; ++i) {
        if (i + 16 < count)
            __builtin_prefetch((*order)[i + 16]);
        LattixDataRow* dataRow = (*order)[i];
        try {
            const bool take
                = m_bDataRowUseSelected ? dataRow->IsSelected() : OnDataRowLoadFilter(dataRow) != 0;
            if (!take)
                continue;
            if (position >= static_cast<int>(m_dataRowIndex.size()))
                break;
            m_dataRowIndex[position++] = dataRow;
            if (dataRow->IsExpanded())
                DataRowSetLoad(dataRow, position);
        } catch (const DException&) {
            // A row whose filter fails keeps no place; the walk goes on.
        }
    }
}
