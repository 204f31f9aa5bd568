// Moving rows within the tree of the row store, and inserting after a subtree or
// as a first child. A row's block is the row and the rows shown under it; a move
// takes the block out of the grid and puts it back at its new place, so the
// rows between keep their records and states.

#include <lattix/LattixCore.h>

namespace {

// The nearest data row at or above the row (a new row has none of its own yet).
LattixDataRow* NearestDataRow(const LattixCore& grid, int row)
{
    for (int r = row; r >= grid.RowFirst(); --r)
        if (LattixDataRow* data = grid.DataRowGet(r))
            return data;
    return nullptr;
}

// The sibling shown nearest above the row, or null. The rows of its block end
// right above the row; hidden siblings are not in the index and are stepped
// over.
LattixDataRow* ShownPrevSibling(const LattixCore& grid, int row)
{
    LattixDataRow* data = grid.DataRowGet(row);
    if (!data || row <= grid.RowFirst())
        return nullptr;
    LattixDataRow* parent = data->GetParent();
    LattixDataRow* above = grid.DataRowGet(row - 1);
    while (above && above != parent && above->GetParent() != parent)
        above = above->GetParent();
    return above == parent ? nullptr : above;
}

// The sibling shown nearest below the row (after the rows shown under it), or
// null.
LattixDataRow* ShownNextSibling(const LattixCore& grid, int row)
{
    LattixDataRow* data = grid.DataRowGet(row);
    if (!data)
        return nullptr;
    LattixDataRow* below = grid.DataRowGet(row + 1 + grid.DataRowCountExpandedChild(data));
    return below && below->GetParent() == data->GetParent() ? below : nullptr;
}

} // namespace

int LattixCore::RowIsRoot(int row) const
{
    if (!m_bDataRowUsed)
        return 1;
    if (LattixDataRow* data = DataRowGet(row))
        return data->m_pParent == nullptr;
    LattixDataRow* after = nullptr;
    LattixDataRow* parent = nullptr;
    DataRowGetInsertPosition(row, after, parent);
    return parent == nullptr;
}

void LattixCore::OnRowReparent(int)
{
}

void LattixCore::DataRowReparent(LattixDataRow* row, LattixDataRow* after, LattixDataRow* parent)
{
    DataRowRemoveLink(row);
    if (!after && !parent && !m_pDataRowFirst)
        m_pDataRowLast = nullptr;
    DataRowSetLink(row, after, parent);
    if (!row->m_pParent && !row->m_pNext)
        m_pDataRowLast = row;
}

// ---- Permissions
// ---------------------------------------------------------------------------------

namespace {
bool MoveAllowed(const LattixCore& grid, int row)
{
    return grid.DataRowIsUsed() && grid.RowHasAttrib(LattixCore::rowEdit)
        && grid.RowHasAttrib(LattixCore::rowMove) && !grid.RowIsNull(row);
}
} // namespace

int LattixCore::RowCanUp(int row)
{
    if (!MoveAllowed(*this, row))
        return 0;
    if (DataRowGet(row))
        return ShownPrevSibling(*this, row) != nullptr;
    return RowGetState(row, stateModified) && NearestDataRow(*this, row - 1) != nullptr;
}

int LattixCore::RowCanDown(int row)
{
    if (!MoveAllowed(*this, row))
        return 0;
    return ShownNextSibling(*this, row) != nullptr;
}

int LattixCore::RowCanLeft(int row)
{
    if (!MoveAllowed(*this, row) || !TreeIsUsed())
        return 0;
    if (LattixDataRow* data = DataRowGet(row))
        return data->m_pParent != nullptr;
    if (!RowGetState(row, stateModified))
        return 0;
    LattixDataRow* near = NearestDataRow(*this, row - 1);
    return near && near->m_pParent;
}

int LattixCore::RowCanRight(int row)
{
    return TreeIsUsed() ? RowCanUp(row) : 0;
}

// ---- Moves
// ---------------------------------------------------------------------------------------

int LattixCore::RowMoveBase(int, int& column)
{
    if (!OrderCanCommand())
        return 0;
    column = ColIsNull(ColGetPosition()) ? ColFirst() : ColGetPosition();
    return MoveFocus(NoIndex, NoIndex, 1, 1, 0);
}

void LattixCore::RowMovePlace(int row, LattixDataRow* data, int target)
{
    // The block comes back at the target with the rows shown under the data row.
    const int n = DataRowCountExpandedChild(data);
    m_dataRowIndex.insert(m_dataRowIndex.begin() + (target - 1), n + 1, nullptr);
    m_dataRowIndex[target - 1] = data;
    int position = target;
    DataRowSetLoad(data, position);
    RowAddInternal(target, n + 1, 0);
    Q_UNUSED(row);
}

void LattixCore::RowTakeOut(int row, int count)
{
    m_dataRowIndex.erase(
        m_dataRowIndex.begin() + (row - 1), m_dataRowIndex.begin() + (row - 1 + count));
    RowRemoveInternal(row, count, 1);
}

int LattixCore::RowMoveDone(int target, int column)
{
    OnRowReparent(target);
    InvalidateAll();
    MoveFocus(target, column, 1, 1, 0);
    return 1;
}

int LattixCore::RowUp(int row)
{
    if (!RowCanUp(row))
        return 0;
    int column = NoIndex;
    if (!RowMoveBase(row, column))
        return 0;
    LattixDataRow* data = DataRowGet(row);
    LattixDataRow* partner = ShownPrevSibling(*this, row);
    if (!data || !partner)
        return 0;
    const int n = DataRowCountExpandedChild(data);
    const int target = row - 1 - DataRowCountExpandedChild(partner);
    // The row goes right before the partner; rows hidden between them stay
    // after it, as they were.
    DataRowReparent(data, partner->m_pPrev, partner->m_pParent);
    RowTakeOut(row, n + 1);
    RowMovePlace(row, data, target);
    return RowMoveDone(target, column);
}

int LattixCore::RowDown(int row)
{
    if (!RowCanDown(row))
        return 0;
    int column = NoIndex;
    if (!RowMoveBase(row, column))
        return 0;
    LattixDataRow* data = DataRowGet(row);
    LattixDataRow* partner = ShownNextSibling(*this, row);
    if (!data || !partner)
        return 0;
    const int n = DataRowCountExpandedChild(data);
    const int partnerRows = DataRowCountExpandedChild(partner) + 1;
    DataRowReparent(data, partner, nullptr);
    RowTakeOut(row, n + 1);
    const int target = row + partnerRows;
    RowMovePlace(row, data, target);
    return RowMoveDone(target, column);
}

int LattixCore::RowLeft(int row)
{
    if (!RowCanLeft(row))
        return 0;
    int column = NoIndex;
    if (!RowMoveBase(row, column))
        return 0;
    LattixDataRow* data = DataRowGet(row);
    if (!data || !data->m_pParent)
        return 0;
    LattixDataRow* parent = data->m_pParent;
    int parentRow = row - 1;
    while (parentRow >= m_nRowFirst && DataRowGet(parentRow) != parent)
        --parentRow;
    if (parentRow < m_nRowFirst)
        return 0;
    const int n = DataRowCountExpandedChild(data);
    RowTakeOut(row, n + 1);
    // The siblings that followed the row stay under the parent, above its new
    // place: the row comes back after the parent's block.
    DataRowReparent(data, parent, nullptr);
    const int target = parentRow + 1 + DataRowCountExpandedChild(parent);
    RowMovePlace(row, data, target);
    return RowMoveDone(target, column);
}

int LattixCore::RowRight(int row)
{
    if (!RowCanRight(row))
        return 0;
    int column = NoIndex;
    if (!RowMoveBase(row, column))
        return 0;
    LattixDataRow* data = DataRowGet(row);
    LattixDataRow* parent = ShownPrevSibling(*this, row);
    if (!data || !parent)
        return 0;
    const int n = DataRowCountExpandedChild(data);
    const int shown = DataRowCountExpandedChild(parent);
    const int parentRow = row - 1 - shown;
    // Whether the new parent shows its children now: its mark alone may be
    // left over from children that have since moved out.
    const bool open = parent->IsExpanded();
    RowTakeOut(row, n + 1);
    LattixDataRow* last = parent->GetLastChildren();
    DataRowReparent(data, last, last ? nullptr : parent);
    int target = parentRow + 1 + shown;
    if (open) {
        RowMovePlace(row, data, target);
    } else {
        // The new parent opens with the row inside it, after its other children.
        parent->SetExpanded();
        const int count = DataRowCountExpandedChild(parent);
        m_dataRowIndex.insert(m_dataRowIndex.begin() + parentRow, count, nullptr);
        int position = parentRow;
        DataRowSetLoad(parent, position);
        RowAddInternal(parentRow + 1, count, 0);
        target = parentRow + 1 + count - (n + 1);
    }
    return RowMoveDone(target, column);
}

// ---- Inserting
// -----------------------------------------------------------------------------------

int LattixCore::RowCanAddAfter(int row, int how)
{
    if (RowIsNull(row))
        return 0;
    int end = row + 1;
    if (m_bDataRowUsed) {
        LattixDataRow* data = DataRowGet(row);
        if (!data)
            return 0;
        end += DataRowCountExpandedChild(data);
    }
    return RowCanAdd(end, how);
}

int LattixCore::RowAddAfter(int row, int count, int how, int* added)
{
    if (!RowCanAddAfter(row, how))
        return 0;
    int position = row + 1;
    if (m_bDataRowUsed)
        position += DataRowCountExpandedChild(DataRowGet(row));
    if (added)
        *added = position;
    int inserted = 0;
    // With the row store the new rows follow the row itself as its siblings,
    // whatever the rows shown above the insertion point belong to.
    LattixDataRow* after = m_bDataRowUsed && (how & 0x04) ? DataRowGet(row) : nullptr;
    for (int i = 0; i < count; ++i) {
        if (!RowCanAdd(position, how))
            break;
        if (after) {
            LattixDataRow* added = DataRowAdd(after, nullptr);
            DataRowInsert(position, added);
            OnDataRowAddData(added);
            OnRowAdd(position);
            RowAddInternal(position, 1, how & ~0x04);
            after = added;
        } else if (RowAdd(position, 1, how) != 1) {
            break;
        }
        ++position;
        ++inserted;
    }
    InvalidateAll();
    return inserted;
}

int LattixCore::RowCanAddSub(int row)
{
    return TreeIsUsed() && m_bDataRowUsed && RowCanAdd(row + 1, 4) && row > 0
        && row <= static_cast<int>(m_dataRowIndex.size()) && DataRowGet(row);
}

int LattixCore::RowAddSub(int row)
{
    if (!RowCanAddSub(row))
        return 0;
    LattixDataRow* parent = DataRowGet(row);
    RowExpand(row, 1);
    parent->SetExpanded();
    if (!RowCanAdd(row + 1, 4))
        return 0;
    LattixDataRow* child = DataRowAdd(nullptr, parent);
    DataRowInsert(row + 1, child);
    OnDataRowAddData(child);
    OnRowAdd(row + 1);
    RowAddInternal(row + 1, 1, 0);
    RowRedraw(row, 0);
    return 1;
}
