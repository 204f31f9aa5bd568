// What the grid does with its window's events: hot tracking, mouse presses and
// the mouse tracks that follow them, the cursor, scroll bars and the wheel,
// keyboard focus, keys, commands and tooltips, window creation and destruction.
//
// Hot tracking follows the mouse through the window's move and leave events
// (Qt reports the leave), so no polling timer is needed to notice that the
// mouse has gone; hot elements are repainted by the next paint pass.

#include <lattix/LattixCore.h>
#include <lattix/LattixMouseTrack.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>

#include <QWidget>
#include <kernix/DTooltip.h>

#include "core/LattixStrings.h"

void LattixCore::SetWindowFocus()
{
    if (m_pWnd && !m_pWnd->hasFocus())
        m_pWnd->setFocus(Qt::OtherFocusReason);
}

void LattixCore::SetMouseTrack(LattixMouseTrack* track)
{
    if (m_pTrack && m_pTrack != track)
        CancelMouseTrack();
    m_pTrack = track;
}

void LattixCore::CancelMouseTrack()
{
    if (m_pTrack)
        m_pTrack->Cancel();
}

// ---- Hot tracking -------------------------------------------------------------------------

void LattixCore::Rollover(const HitTest_t* hitIn)
{
    HitTest_t hit;
    if (hitIn) {
        hit = *hitIn;
        if (hit.zone == zoneRowHead)
            hit.zone = zoneRowHeadPassive;
    }
    auto rolloverRequest = [this](int row, int col, int in, long value, QPoint point) {
        if (RowIsNull(row) || ColIsNull(col))
            return 0L;
        void* record = RecordIsUsed() ? RecordGet(row) : nullptr;
        if (RecordIsUsed() && !record && RecordGetSize() > 0)
            return 0L;
        LattixData data(this, LattixData::typeRollover, row, col, record);
        data.SetArg(7, in);
        data.SetArg(8, 0);
        data.SetArg(9, 0);
        data.SetBackColor(CellGetBkColor(row, col));
        data.SetForeColor(CellGetTextColor(row, col));
        data.SetRolloverData(value);
        data.SetArg(13, reinterpret_cast<std::intptr_t>(&point));
        try {
            OnPaintRow(data);
            DataExchange(data);
        } catch (const DException&) {
        }
        CellRedraw(row, col, 0);
        return data.GetRolloverData();
    };
    switch (m_nHotKind) {
    case zoneCell:
        if (hit.zone == zoneCell && hit.row == m_nHotRow && hit.column == m_nHotCol)
            return;
        if (!IsFocusNull() && m_nRowFocus == m_nHotRow && m_nColFocus == m_nHotCol)
            return;
        rolloverRequest(m_nHotRow, m_nHotCol, 0, m_nHotValue, QPoint());
        break;
    case zoneRowHeadPassive:
        if (hit.zone == zoneRowHeadPassive && hit.row == m_nHotRow)
            return;
        RowRedrawHead(m_nHotRow, 0);
        break;
    case zoneColButton:
        if (hit.zone == zoneColButton && hit.column == m_nHotCol)
            return;
        ColRedrawHead(m_nHotCol, 0);
        break;
    case zoneHead:
        if (hit.zone == zoneHead)
            return;
        Invalidate(HeadGetPosition());
        break;
    default:
        break;
    }
    m_nHotKind = 0;
    m_nHotRow = m_nHotCol = NoIndex;
    m_nHotValue = 0;
    if (!hitIn || !(m_bRollover && s_bRollover))
        return;
    switch (hit.zone) {
    case zoneCell:
        if (!IsFocusNull() && m_nRowFocus == hit.row && m_nColFocus == hit.column)
            return;
        m_nHotValue = rolloverRequest(hit.row, hit.column, 1, 0, QPoint());
        m_nHotKind = zoneCell;
        m_nHotRow = hit.row;
        m_nHotCol = hit.column;
        break;
    case zoneRowHeadPassive:
        m_nHotKind = zoneRowHeadPassive;
        m_nHotRow = hit.row;
        RowRedrawHead(hit.row, 0);
        break;
    case zoneColButton:
        m_nHotKind = zoneColButton;
        m_nHotCol = hit.column;
        ColRedrawHead(hit.column, 0);
        break;
    case zoneHead:
        if (HeadHasButton()) {
            m_nHotKind = zoneHead;
            Invalidate(HeadGetPosition());
        }
        break;
    default:
        break;
    }
}

void LattixCore::EventOnMouseMove(Qt::KeyboardModifiers mods, QPoint point)
{
    if (m_pTrack) {
        m_pTrack->OnMouseMove(mods, point);
        return;
    }
    if (m_bRollover && s_bRollover) {
        HitTest_t hit;
        HitTest(point, hit);
        Rollover(&hit);
    }
}

void LattixCore::EventOnMouseLeave()
{
    if (!m_pTrack)
        Rollover(nullptr);
}

// ---- Mouse presses ---------------------------------------------------------------------------

void LattixCore::EventOnLButtonDown(Qt::KeyboardModifiers mods, QPoint point)
{
    if (m_pTrack) {
        m_pTrack->LButtonDown(mods, point);
        if (m_pTrack)
            return;
    }
    HitTest_t hit;
    HitTest(point, hit);
    if (!m_bWndFocus)
        SetWindowFocus();
    const QRect position = m_rectPosition;
    switch (hit.zone) {
    case zoneTreeButton: {
        // The button of a row with children turns it; then the focus goes to
        // the cell in every case.
        const unsigned attrib = OnTreeGetAttrib(hit.row);
        const int x = point.x() - ColGetStart(hit.column);
        if (attrib != 0xFFFFFFFF && (attrib & 0x200) && x >= TreePosition(0, attrib)
            && MoveFocus(NoIndex, NoIndex, 1, 1, 0)) {
            if (!(attrib & 0x100) && RowCanExpand(hit.row))
                RowExpand(hit.row, 1);
            else if ((attrib & 0x100) && RowCanCollapse(hit.row))
                RowCollapse(hit.row, 1);
        }
        MoveFocus(hit.row, hit.column, 1, 1, 1);
        break;
    }
    case zoneCell: {
        auto* track = new LattixOnCell(this, hit.row, hit.column);
        SetMouseTrack(track);
        if (!MoveFocus(hit.row, hit.column, 1, 1, 1)) {
            if (m_pTrack == track)
                track->Cancel();
            break;
        }
        // Without an editor open the press may become a drag of the cell's value;
        // with one, the press goes on into the editor.
        if (m_pTrack == track) {
            track->Destroy();
            if (IsEdit())
                SetMouseTrack(new LattixEditCell(this, hit.row, hit.column, mods, point));
            else
                SetMouseTrack(new LattixDragCell(this, hit.row, hit.column, point));
        }
        break;
    }
    case zoneRowHead: {
        if (!MoveFocus(NoIndex, NoIndex, 1, 1, 0))
            break;
        const int row = RowFind(point.y());
        const bool append = RowHasAttrib(rowAppend);
        if (row < m_nRowFirst || row > m_nRowLast || (append && row == m_nRowLast))
            break;
        // A press on a selected row drags the selection once the pointer moves.
        if (RowHasAttrib(rowDragDrop) && !(mods & (Qt::ShiftModifier | Qt::ControlModifier))
            && RowIsSelected(row)) {
            SetMouseTrack(new LattixDragRows(this, row, point));
            break;
        }
        SetMouseTrack(new LattixSelectRow(this, row, mods, point));
        break;
    }
    case zoneRowBorder:
        ShowEditFocus(0, 0);
        SetMouseTrack(
            new LattixResizeRow(this, point, hit.row, RowGetStart(hit.row) + 3, position.bottom()));
        break;
    case zoneColBorder:
        ShowEditFocus(0, 0);
        SetMouseTrack(new LattixResizeCol(
            this, point, hit.column, ColGetStart(hit.column) + 3, position.right()));
        break;
    case zoneHeadRowBorder:
        ShowEditFocus(0, 0);
        SetMouseTrack(
            new LattixResizeHeadRow(this, point, 3, position.bottom() + 1 - m_nSizeRow - 1));
        break;
    case zoneHeadColBorder:
        ShowEditFocus(0, 0);
        SetMouseTrack(new LattixResizeHeadCol(this, point, 3, (position.right() + 1) / 2 - 1));
        break;
    case zoneColButton:
        OnColButtonHeadPress(hit.column);
        break;
    case zoneColHeadPassive:
        if (MoveFocus(NoIndex, NoIndex, 1, 1, 0) && ColHasAttrib(colMove)
            && hit.column >= m_nColFixed)
            SetMouseTrack(new LattixMoveCol(this, hit.column));
        break;
    case zoneHead:
        if (HeadHasButton()) {
            OnHeadButtonPress();
        } else if (MoveFocus(NoIndex, NoIndex, 1, 1, 0) && RowHasAttrib(rowSelect)) {
            RowSelect(RowIsSelected() ? deselectAll : selectAll, NoIndex, NoIndex, 1);
        }
        break;
    case zoneCellButton:
        SetMouseTrack(new LattixMouseButtonCell(this));
        break;
    case zoneStatusButton:
        SetMouseTrack(new LattixMouseStatusButton(this, hit.command));
        break;
    case zoneStatusFilter:
        if (m_bRowFilter)
            SetMouseTrack(new LattixMouseStatusFilter(this));
        break;
    case zoneStatusOrder:
        if (OrderIsSet())
            SetMouseTrack(new LattixMouseStatusOrder(this));
        break;
    default:
        if (IsEdit())
            ShowEditFocus(1, 0);
        break;
    }
}

void LattixCore::EventOnLButtonUp(Qt::KeyboardModifiers mods, QPoint point)
{
    if (m_pTrack)
        m_pTrack->LButtonUp(mods, point);
}

void LattixCore::EventOnLButtonDblClk(Qt::KeyboardModifiers mods, QPoint point)
{
    if (m_pTrack) {
        m_pTrack->LButtonDblClk(mods, point);
        return;
    }
    HitTest_t hit;
    HitTest(point, hit);
    if (hit.zone == zoneCell && hit.row == m_nRowFocus && hit.column == m_nColFocus)
        OnCellLDblClick(hit.row, hit.column);
}

void LattixCore::EventOnRButtonDown(Qt::KeyboardModifiers mods, QPoint point)
{
    if (m_pTrack)
        m_pTrack->RButtonDown(mods, point);
    HitTest_t hit;
    HitTest(point, hit);
    if (!m_bWndFocus)
        SetWindowFocus();
    switch (hit.zone) {
    case zoneCell:
        // The cell's own menu waits for the release over it; an editor that
        // the move opened shows its menu instead.
        if (MoveFocus(hit.row, hit.column, 1, 1, 1) && !IsEdit())
            SetMouseTrack(new LattixMenuCell(this, hit.row, hit.column));
        break;
    case zoneRowHead:
    case zoneRowBorder:
    case zoneRowHeadPassive:
        // The menu opens on the release; a move before it drags the row.
        SetMouseTrack(new LattixMenuRow(this, hit.row, point));
        break;
    case zoneColHead:
    case zoneColBorder:
    case zoneColHeadPassive:
        // The menus open on the release, over the place that was pressed.
        SetMouseTrack(new LattixMenuCol(this, hit.column));
        break;
    case zoneHead:
        SetMouseTrack(new LattixMenuHead(this));
        break;
    default:
        break;
    }
}

void LattixCore::EventOnRButtonUp(Qt::KeyboardModifiers mods, QPoint point)
{
    if (m_pTrack) {
        m_pTrack->RButtonUp(mods, point);
        return;
    }
    // Released over the open editor: its menu, as if the click had been its own.
    if (IsEdit())
        if (QWidget* editor = m_pEdit->EditWindow(); editor && m_pWnd && editor->isVisible()) {
            const QPoint global = m_pWnd->mapToGlobal(point);
            const QPoint local = editor->mapFromGlobal(global);
            if (editor->rect().contains(local)) {
                // To the editor's own widget under the point (the text area of
                // an editor with scroll bars, which takes mouse menus only there).
                QWidget* target = editor->childAt(local);
                if (!target)
                    target = editor;
                QContextMenuEvent event(
                    QContextMenuEvent::Mouse, target->mapFromGlobal(global), global, mods);
                QApplication::sendEvent(target, &event);
            }
        }
}

void LattixCore::CellMenu(int row, int col)
{
    LattixData data(this, LattixData::typeCellMenu, row, col, nullptr);
    void* record = nullptr;
    const bool loaded = DataLoad(row, &record, 0);
    data.SetRecord(record);
    try {
        DataExchange(data);
    } catch (const DException& e) {
        EditError(e.GetErrorMessage());
    }
    data.SetRecord(nullptr);
    if (loaded)
        DataSave(row, &record, 0, 1);
}

bool LattixCore::EventOnSetCursor(QPoint point, Qt::CursorShape& shape)
{
    HitTest_t hit;
    HitTest(point, hit);
    switch (hit.zone) {
    case zoneCell: {
        QRect rect = CellGetPosition(hit.row, hit.column, 1, 1);
        QPoint relative = point - rect.topLeft();
        LattixData data(this, LattixData::typeCursor, hit.row, hit.column,
            RecordIsUsed() ? RecordGet(hit.row) : nullptr);
        data.SetArg(7, reinterpret_cast<std::intptr_t>(&relative));
        data.SetArg(8, 0);
        data.SetArg(9, reinterpret_cast<std::intptr_t>(&rect));
        try {
            DataExchange(data);
        } catch (const DException&) {
        }
        if (data.HasCursor()) {
            shape = data.GetCursorShape();
            return true;
        }
        return false;
    }
    case zoneRowHead:
        shape = GetCursor(cursorRowHead);
        return true;
    case zoneColHead:
    case zoneColHeadPassive:
        if (ColHasAttrib(colMove)) {
            shape = GetCursor(cursorColHead);
            return true;
        }
        return false;
    case zoneRowBorder:
    case zoneHeadRowBorder:
        shape = GetCursor(cursorResizeRow);
        return true;
    case zoneColBorder:
    case zoneHeadColBorder:
        shape = GetCursor(cursorResizeCol);
        return true;
    case zoneTreeButton:
    case zoneCellButton:
        shape = Qt::ArrowCursor;
        return false;
    default:
        return false;
    }
}

// ---- Scrolling ---------------------------------------------------------------------------------

int LattixCore::EventOnMouseWheel(int delta, int linesPerNotch)
{
    const bool up = delta >= 0;
    if (linesPerNotch == -1) {
        m_nWheelRest = 0;
        EventOnVScroll(up ? SB_PAGEUP : SB_PAGEDOWN, 0);
        return 1;
    }
    // A touchpad or a fine wheel sends steps too small for a line each: they
    // add up until they make one. A step worth a line or more scrolls as a
    // notch does, its fraction dropped; turning back starts again.
    const int units = std::abs(delta) * linesPerNotch;
    if (units == 0)
        return 1;
    if ((m_nWheelRest > 0) != up)
        m_nWheelRest = 0;
    int lines = units / 120;
    if (lines == 0) {
        const int total = std::abs(m_nWheelRest) + units;
        lines = total / 120;
        m_nWheelRest = (up ? 1 : -1) * (total % 120);
    } else {
        m_nWheelRest = 0;
    }
    for (int i = 0; i < lines; ++i)
        EventOnVScroll(up ? SB_LINEUP : SB_LINEDOWN, 0);
    return 1;
}

void LattixCore::EventOnVScroll(int code, int position)
{
    const int first = m_nRowFirstVisible;
    int row = first;
    switch (code) {
    case SB_LINEUP:
        row = first - 1;
        break;
    case SB_LINEDOWN:
        row = first + 1;
        break;
    case SB_PAGEUP:
        row = RowPgUp(first);
        if (RowIsNull(row))
            row = m_nRowFirst;
        break;
    case SB_PAGEDOWN:
        row = RowPgDown(first);
        if (RowIsNull(row))
            row = m_nRowLast;
        break;
    case SB_THUMBPOSITION:
        row = position;
        ThumbTooltip(QString(), QPoint());
        break;
    case SB_THUMBTRACK:
        row = position;
        if (m_pWnd && !RowIsNull(row)) {
            // Beside the bar, at the pointer's height.
            const QPoint at(m_pWnd->mapToGlobal(QPoint(m_rectPosition.right() + 1, 0)).x()
                    - m_pWnd->style()->pixelMetric(QStyle::PM_ScrollBarExtent),
                QCursor::pos().y());
            ThumbTooltip(RowPaintWindowThumb(row), at);
        }
        break;
    case SB_ENDSCROLL:
        ThumbTooltip(QString(), QPoint());
        return;
    case SB_TOP:
        row = m_nRowFirst;
        break;
    case SB_BOTTOM:
        row = m_nRowLast;
        break;
    default:
        return;
    }
    if (RowIsNull(row) || row == first)
        return;
    ShowEditFocus(0, 0);
    RowSetFirstVisible(row, 1);
    RedrawFocus();
    UpdateGrid(1);
    ShowEditFocus(1, 0);
}

void LattixCore::EventOnHScroll(int code, int position)
{
    const int first = m_nColFirstVisible;
    int col = first;
    switch (code) {
    case SB_LINEUP:
        col = ColPrevious(first);
        break;
    case SB_LINEDOWN:
        col = ColNext(first);
        break;
    case SB_PAGEUP:
        col = ColPgUp(first);
        if (ColIsNull(col))
            col = ColFirst();
        break;
    case SB_PAGEDOWN:
        col = ColPgDown(first);
        if (ColIsNull(col))
            col = ColLast();
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        col = m_nColFixed > 0 ? ColNext(m_nColFixed - 1) : ColFirst();
        for (int i = m_nColFixed + 1; i <= position && !ColIsNull(col); ++i)
            col = ColNext(col);
        if (code == SB_THUMBPOSITION || !m_pWnd || ColIsNull(col)) {
            ThumbTooltip(QString(), QPoint());
        } else {
            const QPoint at(QCursor::pos().x(),
                m_pWnd->mapToGlobal(QPoint(0, m_rectPosition.bottom() + 1)).y()
                    - 2 * m_pWnd->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
            ThumbTooltip(ColPaintWindowThumb(col), at);
        }
        break;
    case SB_ENDSCROLL:
        ThumbTooltip(QString(), QPoint());
        return;
    case SB_TOP:
        col = ColFirst();
        break;
    case SB_BOTTOM:
        col = ColLast();
        break;
    default:
        return;
    }
    if (ColIsNull(col) || col == first || col < m_nColFixed)
        return;
    ShowEditFocus(0, 0);
    ColSetFirstVisible(col, 1);
    RedrawFocus();
    UpdateGrid(1);
    ShowEditFocus(1, 0);
}

// ---- Focus, creation, destruction --------------------------------------------------------

int LattixCore::EventOnSetFocus()
{
    if (!m_pEdit && m_nEditSuspend < 1)
        OnSetGrid();
    m_bWndFocus = true;
    return 1;
}

int LattixCore::EventOnKillFocus(QWidget* next)
{
    // The focus going to the grid's own editor or scroll bars stays within it.
    if (next && m_pWnd) {
        for (QWidget* w = next; w; w = w->parentWidget())
            if (w == m_pWnd || w == m_pWnd->parentWidget()) {
                m_bWndFocus = false;
                return 1;
            }
    }
    if (next && !m_pEdit && m_nEditSuspend < 1) {
        if (!MoveFocus(NoIndex, NoIndex, 1, 1, 0)) {
            SetWindowFocus();
            return 0;
        }
        OnKillGrid();
    }
    m_bWndFocus = false;
    return 1;
}

int LattixCore::EventOnCreate()
{
    if (m_strRowType.isEmpty())
        m_strRowType = LattixLoadString(LattixString::RecordType);
    // A grid with an autosave key takes its saved layout now; one without keeps
    // the layout its module gave it.
    if (!(m_nStateBits & 1) && (m_nStateBits & 8))
        StateLoad(m_strAutosaveKey, m_nAutosaveVersion);
    m_nRowAttrib &= m_nRowDefaultAttrib;
    m_nColAttrib &= m_nColDefaultAttrib | colRtfSeparate;
    OnLoad();
    StateUnlock();
    return 0;
}

void LattixCore::EventOnDestroy()
{
    Rollover(nullptr);
    StateSave();
    m_nStateBits = 2;
    CancelMouseTrack();
    if (m_pEdit) {
        m_pEdit->EditHide();
        m_pEdit = nullptr;
    }
    if (RecordIsUsed()) {
        if (m_pRecordFocus && !RowIsNull(m_nRowFocus) && m_pRecordFocus != m_pRecordExchange)
            RecordDestroy(m_nRowFocus, m_pRecordFocus);
        if (m_pRecordExchange && !RowIsNull(m_nRecordExchangeRow))
            RecordDestroy(m_nRecordExchangeRow, m_pRecordExchange);
    }
    m_pRecordFocus = m_pRecordExchange = nullptr;
    m_nRecordExchangeRow = NoIndex;
    m_nRowFocus = m_nRowLastFocus = m_nColFocus = m_nColLastFocus = NoIndex;
    if (RecordIsUsed()) {
        RecordDestroyAll();
        m_records.clear();
        m_nRecordCount = 0;
    }
    EditDestroyAll();
}

// ---- Keys and commands --------------------------------------------------------------------

// Escape and Ctrl+Break end a mouse gesture, pressed or let go while it runs.
static bool IsTrackCancelKey(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Escape || event->key() == Qt::Key_Cancel
        || (event->key() == Qt::Key_Pause && (event->modifiers() & Qt::ControlModifier));
}

bool LattixCore::EventOnKeyUp(QKeyEvent* event)
{
    if (!m_pTrack || !IsTrackCancelKey(event))
        return false;
    CancelMouseTrack();
    return true;
}

bool LattixCore::EventOnKey(QKeyEvent* event)
{
    if (m_pTrack && IsTrackCancelKey(event)) {
        CancelMouseTrack();
        return true;
    }
    if (TranslateAccelerator(event))
        return true;
    if (m_pEdit) {
        // A key that the editor passes back up to the grid window ends here.
        if (m_bKeyToEditor)
            return true;
        if (!IsFocusVisible())
            ShowEditFocus(1, 1);
        if (QWidget* window = m_pEdit->EditWindow()) {
            window->setFocus();
            QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(),
                event->isAutoRepeat(), event->count());
            m_bKeyToEditor = true;
            QApplication::sendEvent(window, &copy);
            m_bKeyToEditor = false;
        }
        return true;
    }
    return false;
}

int LattixCore::EventOnEditFocusLeave(QWidget* next)
{
    if (!next || !m_pEdit || m_nEditSuspend > 0 || m_bFocusLeaving)
        return 1;
    for (QWidget* w = next; w; w = w->parentWidget())
        if (w == m_pWnd || (m_pWnd && w == m_pWnd->parentWidget()))
            return 1;
    m_bFocusLeaving = true;
    const int ok = MoveFocus(NoIndex, NoIndex, 1, 1, 0);
    m_bFocusLeaving = false;
    if (!ok) {
        if (!IsFocusVisible())
            ShowEditFocus(1, 1);
        if (m_pEdit && m_pEdit->EditWindow())
            m_pEdit->EditWindow()->setFocus(Qt::OtherFocusReason);
        return 0;
    }
    OnKillGrid();
    return 1;
}

int LattixCore::EventOnCommand(unsigned id)
{
    const int row = m_nRowFocus;
    const int col = m_nColFocus;
    switch (id) {
    case cmdFirstCell:
        if (!IsFocusNull())
            MoveFocus(row, ColFirst(), 1, 1, 0);
        return 1;
    case cmdLastCell:
        if (!IsFocusNull())
            MoveFocus(row, ColLast(), 1, 1, 0);
        return 1;
    case cmdNextCell:
        if (!IsFocusNull()) {
            int r = row, c = col;
            CellNext(r, c, 1);
            MoveFocus(r, c, 1, 1, 0);
        }
        return 1;
    case cmdPrevCell:
        if (!IsFocusNull()) {
            int r = row, c = col;
            CellPrevious(r, c, 1);
            MoveFocus(r, c, 1, 1, 0);
        }
        return 1;
    case cmdNextRow:
        if (!IsFocusNull())
            MoveFocus(std::min(row + 1, m_nRowLast), col, 1, 1, 0);
        return 1;
    case cmdPrevRow:
        if (!IsFocusNull())
            MoveFocus(std::max(row - 1, m_nRowFirst), col, 1, 1, 0);
        return 1;
    case cmdNextPage: {
        int target = RowPgDown(m_nRowFirstVisible);
        if (!RowIsNull(target))
            target = RowPgDown(target);
        target = RowIsNull(target) ? m_nRowLast : target - 1;
        MoveFocus(target, ColIsNull(col) ? ColGetPosition() : col, 1, 1, 0);
        return 1;
    }
    case cmdPrevPage: {
        int target = RowPgUp(m_nRowFirstVisible);
        if (RowIsNull(target))
            target = m_nRowFirst;
        MoveFocus(target, ColIsNull(col) ? ColGetPosition() : col, 1, 1, 0);
        return 1;
    }
    case cmdEdit:
        if (!m_pEdit)
            BeginEdit(0, 0);
        else
            EndEdit();
        return 1;
    default:
        return OnRowCommand(id, RowGetPosition());
    }
}

bool LattixCore::EventOnToolTip(QPoint point, QString& text, QRect& rect)
{
    HitTest_t hit;
    HitTest(point, hit);
    switch (hit.zone) {
    case zoneCell: {
        rect = CellGetPosition(hit.row, hit.column, 0, 0);
        void* record = RecordIsUsed() ? RecordGet(hit.row) : nullptr;
        LattixData test(this, LattixData::typeTooltipHitTest, hit.row, hit.column, record);
        test.SetArg(7, 0);
        test.SetArg(8, reinterpret_cast<std::intptr_t>(&rect));
        test.SetArg(9, reinterpret_cast<std::intptr_t>(&point));
        try {
            DataExchange(test);
            if (!test.IsTooltipShown())
                return false;
            LattixData ask(this, LattixData::typeTooltipText, hit.row, hit.column, record);
            ask.SetArg(7, reinterpret_cast<std::intptr_t>(&text));
            ask.SetArg(8, reinterpret_cast<std::intptr_t>(&point));
            ask.SetArg(9, reinterpret_cast<std::intptr_t>(&rect));
            DataExchange(ask);
        } catch (const DException&) {
            return false;
        }
        break;
    }
    case zoneRowHead:
    case zoneRowHeadPassive:
        text = OnRowTooltipText(hit.row);
        rect = RowGetPosition(hit.row, rowPositionHead, 0);
        break;
    case zoneColHeadPassive: {
        text = m_columns[hit.column]->GetTitleTooltip();
        OnColTextHeadReplace(hit.column, text, false);
        rect = ColGetPosition(hit.column, colPositionHead, 0);
        break;
    }
    case zoneStatusButton:
        text = StatusTooltipText(hit);
        rect = StatusButtonGetPosition(hit.command);
        break;
    case zoneStatusFilter:
        text = StatusTooltipText(hit);
        rect = StatusFilterGetPosition();
        break;
    case zoneStatusOrder:
        text = StatusTooltipText(hit);
        rect = StatusOrderGetPosition();
        break;
    default:
        return false;
    }
    while (!text.isEmpty() && QStringLiteral(" \t\r\n").contains(text.back()))
        text.chop(1);
    return !text.isEmpty();
}

// ---- The scroll-thumb tooltip
// ---------------------------------------------------------------------

QString LattixCore::RowPaintWindowThumb(int row)
{
    // The append row is the new row; any other says where it is among the rows.
    const bool append = RowHasAttrib(rowAppend);
    if (append && row == m_nRowLast)
        return LattixLoadString(LattixString::StatusRowNew) + QLatin1Char(' ') + m_strRowType;
    const int rows = m_nRowLast - m_nRowFirst + 1 - (append ? 1 : 0);
    // "%rows" first: "%row" is its prefix.
    const QString count = LattixLoadString(LattixString::StatusRowCount)
                              .replace(QLatin1String("%rows"), QString::number(rows))
                              .replace(QLatin1String("%row"), QString::number(row));
    return m_strRowType + QStringLiteral(": ") + count;
}

QString LattixCore::ColPaintWindowThumb(int col)
{
    if (ColIsNull(col))
        return QString();
    // The head's text before its tooltip part, as the module shows it in menus.
    QString text = m_columns[col]->GetTitleName();
    OnColTextHeadReplace(col, text, true);
    return text;
}

void LattixCore::ThumbTooltip(const QString& text, QPoint at)
{
    m_strThumbTip = text;
    if (text.isEmpty()) {
        if (DTooltipIsVisible())
            DTooltipEnd();
        return;
    }
    if (!m_pWnd)
        return;
    if (!DTooltipIsVisible())
        DTooltipBegin(at.x(), at.y(), text);
    DTooltipSet(text);
}
