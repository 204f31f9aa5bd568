// The row store: a tree of rows allocated from blocks and recycled through a
// free list, each row followed by the grid's per-row data area, and the index of
// the rows shown (root rows in order, each followed by its expanded
// descendants). Freeing the store frees whole blocks without visiting rows.

#include <lattix/LattixCore.h>

#include <algorithm>
#include <new>

LattixDataRow::~LattixDataRow() = default;

LattixDataRow* LattixDataRow::GetLastChildren() const
{
    LattixDataRow* child = m_pFirstChild;
    while (child && child->m_pNext)
        child = child->m_pNext;
    return child;
}

void LattixDataRow::SetId(long id)
{
    m_bHasValue = true;
    m_nValue = static_cast<std::int32_t>(id);
}

void LattixDataRow::SetPointer(void* pointer)
{
    m_bHasValue = true;
    m_nValue = reinterpret_cast<std::intptr_t>(pointer);
}

void* LattixDataRow::GetPointer() const
{
    return m_bHasValue ? reinterpret_cast<void*>(m_nValue) : nullptr;
}

namespace {
size_t DataRowElementSize(int dataSize)
{
    const size_t size = sizeof(LattixDataRow) + static_cast<size_t>(std::max(dataSize, 0));
    return (size + alignof(std::max_align_t) - 1) / alignof(std::max_align_t)
        * alignof(std::max_align_t);
}
} // namespace

unsigned char* LattixCore::DataRowBlockBase(unsigned char* block)
{
    const auto misalign = reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t);
    return misalign ? block + (alignof(std::max_align_t) - misalign) : block;
}

LattixDataRow* LattixCore::DataRowNew()
{
    if (!m_pDataRowFree) {
        const size_t element = DataRowElementSize(m_nDataRowSize);
        auto block = std::make_unique<unsigned char[]>(
            element * m_nDataRowBlockSize + alignof(std::max_align_t));
        unsigned char* base = DataRowBlockBase(block.get());
        // The block's first element ends on top of the free list.
        for (int i = m_nDataRowBlockSize - 1; i >= 0; --i) {
            auto* slot = reinterpret_cast<LattixDataRow*>(base + element * i);
            *reinterpret_cast<LattixDataRow**>(slot) = m_pDataRowFree;
            m_pDataRowFree = slot;
        }
        m_dataRowBlocks.push_back(std::move(block));
        m_dataRowBlockSlots.push_back(element);
    }
    ++m_nDataRowStoreVersion;
    LattixDataRow* slot = m_pDataRowFree;
    m_pDataRowFree = *reinterpret_cast<LattixDataRow**>(slot);
    auto* row = new (slot) LattixDataRow;
    if (m_nDataRowSize > 0) {
        std::memset(row->GetData(), 0, m_nDataRowSize);
        OnDataRowConstructData(row->GetData());
    }
    return row;
}

void LattixCore::DataRowFree(LattixDataRow* row)
{
    ++m_nDataRowStoreVersion;
    if (m_nDataRowSize > 0)
        OnDataRowDestructData(row->GetData());
    row->~LattixDataRow();
    *reinterpret_cast<LattixDataRow**>(row) = m_pDataRowFree;
    m_pDataRowFree = row;
}

void LattixCore::DataRowRemoveAll()
{
    ++m_nDataRowStoreVersion;
    m_pDataRowFree = nullptr;
    m_dataRowBlocks.clear();
    m_dataRowBlockSlots.clear();
    m_pDataRowFirst = m_pDataRowLast = nullptr;
    m_bDataRowUsed = false;
}

void LattixCore::DataRowSetLink(LattixDataRow* row, LattixDataRow* after, LattixDataRow* parent)
{
    if (after) {
        row->m_pParent = after->m_pParent;
        row->m_pPrev = after;
        row->m_pNext = after->m_pNext;
        if (after->m_pNext)
            after->m_pNext->m_pPrev = row;
        after->m_pNext = row;
        if (after == m_pDataRowLast)
            m_pDataRowLast = row;
        return;
    }
    row->m_pParent = parent;
    row->m_pPrev = nullptr;
    if (parent) {
        row->m_pNext = parent->m_pFirstChild;
        if (parent->m_pFirstChild)
            parent->m_pFirstChild->m_pPrev = row;
        parent->m_pFirstChild = row;
    } else {
        row->m_pNext = m_pDataRowFirst;
        if (m_pDataRowFirst)
            m_pDataRowFirst->m_pPrev = row;
        m_pDataRowFirst = row;
        if (!m_pDataRowLast)
            m_pDataRowLast = row;
    }
}

void LattixCore::DataRowRemoveLink(LattixDataRow* row)
{
    if (row->m_pPrev)
        row->m_pPrev->m_pNext = row->m_pNext;
    else if (row->m_pParent)
        row->m_pParent->m_pFirstChild = row->m_pNext;
    else
        m_pDataRowFirst = row->m_pNext;
    if (row->m_pNext)
        row->m_pNext->m_pPrev = row->m_pPrev;
    if (row == m_pDataRowLast)
        m_pDataRowLast = row->m_pPrev;
}

LattixDataRow* LattixCore::DataRowAdd(LattixDataRow* after, LattixDataRow* parent)
{
    LattixDataRow* row = DataRowNew();
    DataRowSetLink(row, after, parent);
    return row;
}

int LattixCore::DataRowDeleteChilds(LattixDataRow* row)
{
    LattixDataRow* child = row->m_pFirstChild;
    while (child) {
        LattixDataRow* next = child->m_pNext;
        if (!DataRowDeleteChilds(child) || !OnDataRowDeleteData(child))
            return 0;
        DataRowRemoveLink(child);
        DataRowFree(child);
        child = next;
    }
    return 1;
}

int LattixCore::DataRowDelete(LattixDataRow* row)
{
    if (!row)
        return 0;
    if (!DataRowDeleteChilds(row) || !OnDataRowDeleteData(row))
        return 0;
    DataRowRemoveLink(row);
    DataRowFree(row);
    return 1;
}

LattixDataRow* LattixCore::DataRowGet(int row) const
{
    if (row < 1 || row > static_cast<int>(m_dataRowIndex.size()))
        return nullptr;
    return m_dataRowIndex[row - 1];
}

int LattixCore::DataRowGetRow(LattixDataRow* row) const
{
    for (size_t i = 0; i < m_dataRowIndex.size(); ++i)
        if (m_dataRowIndex[i] == row)
            return static_cast<int>(i) + 1;
    return NoIndex;
}

int LattixCore::DataRowShow(LattixDataRow* row)
{
    // Tree rows (expanding collapsed ancestors) come with the tree-row work; a
    // row of a flat store is shown when it is in the index.
    return DataRowGetRow(row);
}

void LattixCore::DataRowInsert(int row, LattixDataRow* dataRow)
{
    const int index = std::clamp(row - 1, 0, static_cast<int>(m_dataRowIndex.size()));
    m_dataRowIndex.insert(m_dataRowIndex.begin() + index, dataRow);
}

void LattixCore::OnSinkUpdate(DSinkServer*, long)
{
    if (!m_bDataRowUsed)
        return;
    const int row = IsFocusNull() ? NoIndex : RowGetPosition();
    const int col = IsFocusNull() ? NoIndex : ColGetPosition();
    if (!MoveFocus(NoIndex, NoIndex, 1, 1, 0))
        return;
    // A load takes the cut permission away with the editing bits; a notice
    // changes no permission.
    const unsigned cut = RowGetAttrib() & 0x4000u;
    DataRowLoad(RowGetAttrib() & 0x40Fu, RecordIsUsed() ? 1 : 0);
    if (cut)
        RowSetAttrib(cut);
    if (!RowIsNull(row) && !ColIsNull(col))
        MoveFocus(row, col, 1, 1, 0);
}

void LattixCore::DataRowIndexRemove(int row, int count)
{
    const int size = static_cast<int>(m_dataRowIndex.size());
    const int index = std::clamp(row - 1, 0, size);
    m_dataRowIndex.erase(
        m_dataRowIndex.begin() + index, m_dataRowIndex.begin() + std::min(index + count, size));
}

void LattixCore::DataRowIndexReplace(std::vector<LattixDataRow*> index)
{
    const int oldSize = static_cast<int>(m_dataRowIndex.size());
    const int newSize = static_cast<int>(index.size());
    // Each kept data row carries its new place in its sort block while the
    // fields move (the block is -1 outside a sort); rows without a data row
    // keep their places in order.
    std::vector<int> nullPlaces;
    for (int j = 0; j < newSize; ++j) {
        if (index[j])
            index[j]->m_nSortBlock = j;
        else
            nullPlaces.push_back(j);
    }
    std::vector<int> placeOf(static_cast<size_t>(oldSize), -1);
    size_t nulls = 0;
    for (int i = 0; i < oldSize; ++i) {
        if (LattixDataRow* data = m_dataRowIndex[i])
            placeOf[i] = data->m_nSortBlock;
        else if (nulls < nullPlaces.size())
            placeOf[i] = nullPlaces[nulls++];
    }
    for (LattixDataRow* data : index)
        if (data)
            data->m_nSortBlock = -1;

    // A row that stays goes to its new place; one that goes gives none, or with
    // `near` the place of the nearest row kept above it (below, at the top).
    auto follow = [&](int row, bool near) {
        const int i = row - 1;
        if (row == NoIndex || i < 0 || i >= oldSize)
            return row == NoIndex || i < 0 ? row : row + newSize - oldSize;
        if (placeOf[i] >= 0)
            return placeOf[i] + 1;
        if (!near)
            return NoIndex;
        for (int n = i - 1; n >= 0; --n)
            if (placeOf[n] >= 0)
                return placeOf[n] + 1;
        for (int n = i + 1; n < oldSize; ++n)
            if (placeOf[n] >= 0)
                return placeOf[n] + 1;
        return NoIndex;
    };

    Rollover(nullptr);
    RedrawFocus();
    RecordDestroyAll();
    if (m_pRecordExchange && m_nRecordExchangeRow != NoIndex) {
        const int row = follow(m_nRecordExchangeRow, false);
        if (row == NoIndex) {
            RecordDestroy(m_nRecordExchangeRow, m_pRecordExchange);
            m_pRecordExchange = nullptr;
        }
        m_nRecordExchangeRow = row;
    }
    m_nRowFocus = follow(m_nRowFocus, false);
    m_nRowLastFocus = follow(m_nRowLastFocus, false);
    m_nRowSelectAnchor = follow(m_nRowSelectAnchor, false);
    m_nRowFirstVisible = follow(m_nRowFirstVisible, true);

    const int rowLast = m_nRowLast + newSize - oldSize;
    std::vector<unsigned char> states(
        static_cast<size_t>(std::max(((rowLast - m_nRowFirst + 1 + 49) / 50) * 50, 0)), 0);
    m_nRowSelected = 0;
    for (int i = 0; i < oldSize; ++i) {
        const int from = i + 1 - m_nRowFirst;
        const int to = placeOf[i] + 1 - m_nRowFirst;
        if (placeOf[i] < 0 || from < 0 || from >= static_cast<int>(m_rowStates.size()) || to < 0
            || to >= static_cast<int>(states.size()))
            continue;
        states[to] = m_rowStates[from];
        if (states[to] & stateSelected)
            ++m_nRowSelected;
    }
    m_rowStates.swap(states);
    m_dataRowIndex.swap(index);
    m_nRowLast = rowLast;
    if (RowIsNull(m_nRowFirstVisible))
        m_nRowFirstVisible = m_nRowLast >= m_nRowFirst ? m_nRowFirst : NoIndex;
    if (!m_bInRowLoad)
        RowCalcolate(m_nRowFirstVisible, 0);
    RowSetScroll();
    InvalidateAll();
}

int LattixCore::DataRowCountExpandedChild(LattixDataRow* row) const
{
    if (!row->IsExpanded())
        return 0;
    int count = 0;
    for (LattixDataRow* child = row->m_pFirstChild; child; child = child->m_pNext) {
        if (m_bDataRowUseSelected && !child->IsSelected())
            continue;
        count += 1 + DataRowCountExpandedChild(child);
    }
    return count;
}

void LattixCore::DataRowSetLoad(LattixDataRow* row, int& position)
{
    if (!row->IsExpanded())
        return;
    for (LattixDataRow* child = row->m_pFirstChild; child; child = child->m_pNext) {
        if (m_bDataRowUseSelected && !child->IsSelected())
            continue;
        m_dataRowIndex[position++] = child;
        DataRowSetLoad(child, position);
    }
}

void LattixCore::DataRowResetSelected()
{
    std::function<void(LattixDataRow*)> walk = [&](LattixDataRow* row) {
        for (; row; row = row->m_pNext) {
            row->ResetSelected();
            walk(row->m_pFirstChild);
        }
    };
    walk(m_pDataRowFirst);
}

void LattixCore::DataRowLoadSelectedFromFilter()
{
    std::function<void(LattixDataRow*)> walk = [&](LattixDataRow* row) {
        for (; row; row = row->m_pNext) {
            if (OnDataRowLoadFilter(row)) {
                for (LattixDataRow* up = row; up && !up->IsSelected(); up = up->m_pParent)
                    up->SetSelected();
            } else {
                row->ResetSelected();
            }
            walk(row->m_pFirstChild);
        }
    };
    walk(m_pDataRowFirst);
}

void LattixCore::DataRowGetInsertPosition(
    int row, LattixDataRow*& after, LattixDataRow*& parent) const
{
    after = nullptr;
    parent = nullptr;
    LattixDataRow* pushed = DataRowGet(row);
    LattixDataRow* reference = nullptr;
    bool atEnd = false;
    if (pushed) {
        reference = row > 1 ? DataRowGet(row - 1) : pushed->m_pPrev;
    } else {
        atEnd = true;
        for (auto it = m_dataRowIndex.rbegin(); it != m_dataRowIndex.rend(); ++it)
            if (*it) {
                reference = *it;
                break;
            }
    }
    if (!reference) {
        after = (atEnd && m_pDataRowFirst) ? m_pDataRowLast : nullptr;
        return;
    }
    if (!reference->IsExpanded()) {
        parent = reference->m_pParent;
        if (atEnd)
            after = parent ? parent->GetLastChildren() : m_pDataRowLast;
        else
            after = reference;
        return;
    }
    parent = reference;
}

int LattixCore::DataRowLoad(unsigned attrib, int useRecords)
{
    ClipboardSourceFlush();
    if (!DataRowUnload())
        return 0;
    m_nRowAttrib = (m_nRowAttrib & ~0x440Fu) | (attrib & 0x40Fu);
    m_nRowDefaultAttrib = (m_nRowDefaultAttrib & ~0x40Fu) | (attrib & 0x40Fu);
    m_bDataRowUsed = true;
    m_dataRowIndex.clear();
    for (LattixDataRow* row = m_pDataRowFirst; row; row = row->m_pNext) {
        try {
            const bool take
                = m_bDataRowUseSelected ? row->IsSelected() : OnDataRowLoadFilter(row) != 0;
            if (!take)
                continue;
            int position = static_cast<int>(m_dataRowIndex.size());
            m_dataRowIndex.resize(position + 1 + DataRowCountExpandedChild(row), nullptr);
            m_dataRowIndex[position++] = row;
            DataRowSetLoad(row, position);
        } catch (const DException&) {
            // A root row whose filter fails is left out of the view.
        }
    }
    try {
        if (useRecords)
            RecordUse(1);
        const int n = static_cast<int>(m_dataRowIndex.size());
        if (RowHasAttrib(rowAppend))
            m_dataRowIndex.push_back(nullptr);
        RowSetRange(1, n);
        Sort();
    } catch (const DException& e) {
        EditError(e.GetErrorMessage());
    }
    return 1;
}

int LattixCore::OnDataRowLoadFilter(LattixDataRow*)
{
    return 1;
}

int LattixCore::DataRowUnload()
{
    if (!MoveFocus(NoIndex, NoIndex, 1, 1, 0))
        return 0;
    m_nRowAttrib &= ~0x0Fu;
    m_nRowDefaultAttrib &= ~0x0Fu;
    RowSelect(deselectAll, NoIndex, NoIndex, 0);
    m_nRowFocus = m_nRowLastFocus = NoIndex;
    RowSetRange(0, -1);
    RecordUse(0);
    m_bDataRowUsed = false;
    m_dataRowIndex.clear();
    DataExchangeFree(m_pExchangeA);
    DataExchangeFree(m_pExchangeB);
    m_nExchangeRowA = m_nExchangeRowB = NoIndex;
    return 1;
}

void LattixCore::OnDataRowConstructData(unsigned char*)
{
}
void LattixCore::OnDataRowDestructData(unsigned char*)
{
}
int LattixCore::OnDataRowDeleteData(LattixDataRow*)
{
    return 1;
}
void LattixCore::OnDataRowAddData(LattixDataRow*)
{
}
void LattixCore::OnDataRowSaveData(LattixDataRow*)
{
}

void LattixCore::GetPrevRecordId(int row, long& afterId, long& parentId) const
{
    LattixDataRow* after = nullptr;
    LattixDataRow* parent = nullptr;
    DataRowGetInsertPosition(row, after, parent);
    afterId = after ? after->GetId() : 0;
    parentId = parent ? parent->GetId() : 0;
}
