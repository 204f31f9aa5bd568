#include <lattix/LattixCore.h>
#include <lattix/LattixDataObject.h>
#include <lattix/LattixOleDropTarget.h>

#include <QMimeData>

LattixOleDropTarget::LattixOleDropTarget(LattixCore* grid)
    : m_pGrid(grid)
{
}

LattixOleDropTarget::~LattixOleDropTarget() = default;

unsigned LattixOleDropTarget::KeyState(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    unsigned state = 0;
    if (buttons & Qt::LeftButton)
        state |= 0x01;
    if (buttons & Qt::RightButton)
        state |= 0x02;
    if (modifiers & Qt::ShiftModifier)
        state |= 0x04;
    if (modifiers & Qt::ControlModifier)
        state |= 0x08;
    return state;
}

std::unique_ptr<LattixDataObject> LattixOleDropTarget::Query(const QMimeData* data,
    unsigned keyState, int dropDefault, int dropList, QPoint point, bool& toCell)
{
    toCell = false;
    LattixCore* grid = m_pGrid;
    if (!data || grid->IsReadOnly() || !grid->RowHasAttrib(LattixCore::rowDragDrop))
        return nullptr;
    LattixCore::HitTest_t hit;
    grid->HitTest(point, hit);
    const bool source = grid->IsDragSource();
    // What leaves this grid goes neither below its own rows nor back onto the
    // cell it came from.
    if (source
        && (hit.zone == LattixCore::zoneNone
            || (hit.zone == LattixCore::zoneCell && hit.row == grid->RowGetFocus()
                && hit.column == grid->ColGetFocus())))
        return nullptr;
    if (hit.zone == LattixCore::zoneCell) {
        // Rows of a grid go in as rows (never into one cell, even where no row
        // can be inserted); text and rich text go into the cell when its column
        // takes them.
        LattixDataObject rows(grid, hit.row, hit.column, data, keyState, dropDefault, dropList);
        grid->RowAskHasData(rows);
        const bool gridRows = data->hasFormat(LattixCore::ClipboardMime())
            || data->hasFormat(LattixCore::ClipboardXmlMime());
        if (!gridRows
            && (!rows.IsDataFormatAvailable() || rows.IsTEXTFormat() || rows.IsRTFFormat())) {
            auto cell = std::make_unique<LattixDataObject>(
                grid, hit.row, hit.column, data, keyState, dropDefault, dropList);
            grid->CellHasData(*cell);
            if (cell->IsDataFormatAvailable()) {
                toCell = true;
                return cell;
            }
        }
    }
    const int row = grid->DropRowAt(point);
    if (row == LattixCore::NoIndex)
        return nullptr;
    // Rows dragged from here make no sense dropped onto themselves.
    if (source && !grid->RowIsNull(row) && grid->RowIsSelected(row))
        return nullptr;
    auto rows = std::make_unique<LattixDataObject>(
        grid, row, LattixCore::NoIndex, data, keyState, dropDefault, dropList);
    if (!grid->RowAskHasData(*rows))
        return nullptr;
    return rows;
}

int LattixOleDropTarget::OnDragOver(
    QWidget* window, const QMimeData* data, unsigned keyState, QPoint point)
{
    if (!m_pGrid || (window && window != m_pGrid->GetWnd()))
        return 0;
    m_pGrid->DragAutoScroll(point);
    bool toCell = false;
    // While dragging only copying is asked about.
    const std::unique_ptr<LattixDataObject> chosen
        = Query(data, keyState, Qt::CopyAction, Qt::CopyAction, point, toCell);
    return chosen ? chosen->GetEffect() : 0;
}

int LattixOleDropTarget::OnDropEx(
    QWidget* window, const QMimeData* data, int dropDefault, int dropList, QPoint point)
{
    if (!m_pGrid || (window && window != m_pGrid->GetWnd()))
        return 0;
    LattixCore* grid = m_pGrid;
    bool toCell = false;
    const std::unique_ptr<LattixDataObject> chosen
        = Query(data, 0, dropDefault, dropList, point, toCell);
    if (!chosen)
        return 0;
    if (toCell) {
        if (!grid->MoveFocus(LattixCore::NoIndex, LattixCore::NoIndex, 1, 1, 0))
            return 0;
        return grid->CellDataLoad(*chosen);
    }
    const int row = chosen->GetRow();
    const int col = grid->ColIsNull(grid->ColGetPosition()) ? 0 : grid->ColGetPosition();
    if (!grid->MoveFocus(LattixCore::NoIndex, LattixCore::NoIndex, 1, 1, 0))
        return 0;
    const int effect = grid->RowDataLoad(*chosen);
    if (effect && !grid->RowIsNull(row))
        grid->MoveFocus(row, col, 1, 1, 0);
    return effect;
}
