// The mouse tracks: resizing columns, rows and the head strips, selecting rows
// by their heads, and the press on a cell.

#include <lattix/LattixCore.h>
#include <lattix/LattixEdit.h>
#include <lattix/LattixMouseTrack.h>

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <cstdlib>

LattixMouseTrack::LattixMouseTrack(LattixCore* grid)
    : m_pGrid(grid)
{
}

LattixMouseTrack::~LattixMouseTrack() = default;

void LattixMouseTrack::LButtonDown(Qt::KeyboardModifiers, QPoint)
{
}
void LattixMouseTrack::RButtonDown(Qt::KeyboardModifiers, QPoint)
{
}
bool LattixMouseTrack::OnTimer(unsigned)
{
    return false;
}
void LattixMouseTrack::OnMouseMove(Qt::KeyboardModifiers, QPoint)
{
}
void LattixMouseTrack::LButtonUp(Qt::KeyboardModifiers, QPoint)
{
    Destroy();
}
void LattixMouseTrack::RButtonUp(Qt::KeyboardModifiers, QPoint)
{
    Destroy();
}
void LattixMouseTrack::LButtonDblClk(Qt::KeyboardModifiers, QPoint)
{
}
void LattixMouseTrack::RButtonDblClk(Qt::KeyboardModifiers, QPoint)
{
}

void LattixMouseTrack::Cancel()
{
    Destroy();
}

void LattixMouseTrack::Paint(QPainter&)
{
}

void LattixMouseTrack::Destroy()
{
    if (m_pGrid->m_pTrack == this)
        m_pGrid->m_pTrack = nullptr;
    delete this;
}

// ---- Resizing -----------------------------------------------------------------------------

LattixResize::LattixResize(LattixCore* grid, QPoint point, int minimum, int maximum, bool vertical)
    : LattixMouseTrack(grid)
    , m_start(point)
    , m_nMin(minimum)
    , m_nMax(maximum)
    , m_bVertical(vertical)
{
}

int LattixResize::Clamp(int value) const
{
    return std::clamp(value, m_nMin, std::max(m_nMin, m_nMax));
}

// While the pointer moves only a line shows where the border will go; the size
// changes once, on the release, and Escape leaves it as it was.
void LattixResize::OnMouseMove(Qt::KeyboardModifiers, QPoint point)
{
    OnMove(Clamp(m_bVertical ? point.y() : point.x()));
}

void LattixResize::OnMove(int position)
{
    if (position == m_nLine)
        return;
    m_nLine = position;
    m_pGrid->InvalidateAll();
}

void LattixResize::Paint(QPainter& dc)
{
    if (m_nLine == NoLine)
        return;
    const QRect area = m_pGrid->GetPosition();
    dc.save();
    dc.setCompositionMode(QPainter::RasterOp_NotDestination);
    if (m_bVertical)
        dc.fillRect(QRect(0, m_nLine, area.right() + 1, 1), Qt::black);
    else
        dc.fillRect(QRect(m_nLine, 0, 1, area.bottom() + 1), Qt::black);
    dc.restore();
}

void LattixResize::LButtonUp(Qt::KeyboardModifiers, QPoint point)
{
    OnMove(NoLine);
    Apply(Clamp(m_bVertical ? point.y() : point.x()));
    LattixCore* grid = m_pGrid;
    grid->UpdateGrid(0);
    Destroy();
    grid->ShowEditFocus(1, 0);
}

void LattixResize::Cancel()
{
    OnMove(NoLine);
    LattixCore* grid = m_pGrid;
    Destroy();
    grid->ShowEditFocus(1, 0);
}

LattixResizeHeadRow::LattixResizeHeadRow(LattixCore* grid, QPoint point, int minimum, int maximum)
    : LattixResize(grid, point, minimum, maximum, true)
{
}

void LattixResizeHeadRow::Apply(int position)
{
    m_pGrid->RowSetHeadSize(std::max(position, 3), 0);
}

LattixResizeRow::LattixResizeRow(LattixCore* grid, QPoint point, int row, int minimum, int maximum)
    : LattixResize(grid, point, minimum, maximum, true)
    , m_nRow(row)
{
}

void LattixResizeRow::Apply(int position)
{
    // Every row has the same height: the row's new bottom gives it.
    m_pGrid->RowSetSize(std::max(position - m_pGrid->RowGetStart(m_nRow), 3));
}

LattixResizeHeadCol::LattixResizeHeadCol(LattixCore* grid, QPoint point, int minimum, int maximum)
    : LattixResize(grid, point, minimum, maximum, false)
{
}

void LattixResizeHeadCol::Apply(int position)
{
    m_pGrid->ColSetHeadSize(std::max(position, 3), 0);
}

LattixResizeCol::LattixResizeCol(LattixCore* grid, QPoint point, int col, int minimum, int maximum)
    : LattixResize(grid, point, minimum, maximum, false)
    , m_nCol(col)
{
}

void LattixResizeCol::Apply(int position)
{
    const int width = std::max(position - m_pGrid->ColGetStart(m_nCol), 3);
    if (width != m_pGrid->ColGetSize(m_nCol))
        m_pGrid->ColSetSize(m_nCol, width);
}

// ---- Row selection ----------------------------------------------------------------------

LattixSelectRow::LattixSelectRow(
    LattixCore* grid, int row, Qt::KeyboardModifiers mods, QPoint point)
    : LattixMouseTrack(grid)
    , m_nLast(row)
    , m_start(point)
    , m_point(point)
{
    bool done = false;
    if ((mods & Qt::ShiftModifier) && grid->RowGetSelectedCount() > 0) {
        const int anchor = grid->m_nRowSelectAnchor;
        if (!grid->RowIsNull(anchor) && anchor > 0)
            grid->RowSelect(
                LattixCore::selectRange, std::min(anchor, row), std::max(anchor, row), 1);
        else
            grid->RowSelect(LattixCore::selectToggle, row, row, 1);
        done = true;
    }
    if (mods & Qt::ControlModifier) {
        grid->RowSelect(LattixCore::selectToggle, row, row, 1);
        done = true;
    }
    if (!done) {
        grid->RowSelect(LattixCore::deselectAll, LattixCore::NoIndex, LattixCore::NoIndex, 1);
        grid->RowSelect(LattixCore::selectRange, row, row, 1);
    }
    grid->m_nRowSelectAnchor = row;
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { OnTimer(timerScroll); });
    m_timer.start();
}

// The rows between the anchor and the row taken are selected: only the rows
// whose side of that span changed are turned, so rows selected before the
// gesture (with Ctrl) stay as they were, also when the pointer jumps across
// the anchor.
void LattixSelectRow::Take(int row)
{
    if (row == m_nLast || m_pGrid->RowIsNull(row))
        return;
    const int anchor = m_pGrid->m_nRowSelectAnchor;
    const int old = m_nLast;
    auto within = [anchor](int r, int end) {
        return r >= std::min(anchor, end) && r <= std::max(anchor, end);
    };
    for (int r = std::min({anchor, old, row}); r <= std::max({anchor, old, row}); ++r)
        if (within(r, old) != within(r, row))
            m_pGrid->RowSelect(LattixCore::selectToggle, r, r, 1);
    m_nLast = row;
}

void LattixSelectRow::OnMouseMove(Qt::KeyboardModifiers, QPoint point)
{
    m_point = point;
    const int limit = QApplication::startDragDistance();
    if (m_pGrid->RowHasAttrib(LattixCore::rowDragDrop) && m_pGrid->RowGetSelectedCount() > 0
        && (std::abs(point.x() - m_start.x()) > limit
            || std::abs(point.y() - m_start.y()) > limit)) {
        LattixCore* grid = m_pGrid;
        Destroy();
        grid->RowDragBegin(point, Qt::LeftButton);
        return;
    }
    const int row = m_pGrid->RowFind(point.y());
    if (point.y() > m_pGrid->RowGetHeadSize() && point.y() <= m_pGrid->GetPosition().bottom()
        && row <= m_pGrid->RowLast())
        Take(row);
}

// Held above or below the rows, the rows scroll one at a time and the row
// that comes into view is taken.
bool LattixSelectRow::OnTimer(unsigned id)
{
    if (id != timerScroll)
        return false;
    LattixCore* grid = m_pGrid;
    const int y = m_point.y();
    const int first = grid->RowGetFirstVisible();
    if (grid->RowIsNull(first))
        return true;
    const int bottom = grid->GetPosition().bottom();
    if (y <= grid->RowGetHeadSize()) {
        if (first > grid->RowFirst()) {
            grid->RowSetFirstVisible(first - 1, 1);
            grid->UpdateGrid(0);
            Take(first - 1);
        }
    } else if (y <= bottom) {
        const int row = grid->RowFind(y);
        if (row <= grid->RowLast())
            Take(row);
    } else if (first != grid->RowLast()) {
        const int lastShown = std::min(grid->RowFind(bottom), grid->RowLast());
        grid->RowSetFirstVisible(first + 1, 1);
        grid->UpdateGrid(0);
        Take(std::min(lastShown + 1, grid->RowLast()));
    }
    return true;
}

void LattixSelectRow::LButtonUp(Qt::KeyboardModifiers, QPoint)
{
    Destroy();
}

// ---- Cells --------------------------------------------------------------------------------

LattixOnCell::LattixOnCell(LattixCore* grid, int row, int col)
    : LattixMouseTrack(grid)
    , m_nRow(row)
    , m_nCol(col)
{
}

void LattixOnCell::LButtonUp(Qt::KeyboardModifiers, QPoint)
{
    Destroy();
}

void LattixOnCell::LButtonDblClk(Qt::KeyboardModifiers, QPoint)
{
    LattixCore* grid = m_pGrid;
    const int row = m_nRow;
    const int col = m_nCol;
    Destroy();
    grid->OnCellLDblClick(row, col);
}

LattixDragCell::LattixDragCell(LattixCore* grid, int row, int col, QPoint point)
    : LattixMouseTrack(grid)
    , m_nRow(row)
    , m_nCol(col)
    , m_start(point)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(QApplication::doubleClickInterval());
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { OnTimer(timerClick); });
    m_timer.start();
    m_bTimer = true;
}

bool LattixDragCell::IsCell(QPoint point, int row, int col) const
{
    LattixCore::HitTest_t hit;
    m_pGrid->HitTest(point, hit);
    return hit.zone == LattixCore::zoneCell && hit.row == row && hit.column == col;
}

void LattixDragCell::StopTimer()
{
    m_timer.stop();
    m_bTimer = false;
}

void LattixDragCell::LButtonDown(Qt::KeyboardModifiers, QPoint point)
{
    // The second click of a double click on the focus cell: wait for it.
    if (IsCell(point, m_pGrid->RowGetFocus(), m_pGrid->ColGetFocus()))
        return;
    StopTimer();
    Destroy();
}

bool LattixDragCell::OnTimer(unsigned id)
{
    if (id != timerClick)
        return false;
    StopTimer();
    // Still held down: the gesture goes on until the release or a drag.
    if (m_bReleased)
        Destroy();
    return true;
}

void LattixDragCell::OnMouseMove(Qt::KeyboardModifiers, QPoint point)
{
    if (m_bReleased)
        return;
    // The drag distance across, used for both directions.
    const int limit = QApplication::startDragDistance();
    if (std::abs(point.x() - m_start.x()) <= limit && std::abs(point.y() - m_start.y()) <= limit)
        return;
    StopTimer();
    m_bReleased = true;
    // The drag runs its own loop: the track is over before it starts.
    LattixCore* grid = m_pGrid;
    const int row = m_nRow;
    const int col = m_nCol;
    Destroy();
    grid->CellDragBegin(row, col);
}

void LattixDragCell::LButtonUp(Qt::KeyboardModifiers, QPoint)
{
    m_bReleased = true;
    if (!m_bTimer)
        Destroy();
}

void LattixDragCell::LButtonDblClk(Qt::KeyboardModifiers, QPoint point)
{
    LattixCore* grid = m_pGrid;
    const int row = m_nRow;
    const int col = m_nCol;
    const bool sameCell = IsCell(point, row, col);
    StopTimer();
    Destroy();
    if (sameCell)
        grid->OnCellLDblClick(row, col);
}

void LattixDragCell::Cancel()
{
    StopTimer();
    Destroy();
}

// ---- The row menu ------------------------------------------------------------------------------

LattixMenuRow::LattixMenuRow(LattixCore* grid, int row, QPoint point)
    : LattixMouseTrack(grid)
    , m_nRow(row)
    , m_start(point)
{
}

void LattixMenuRow::OnMouseMove(Qt::KeyboardModifiers, QPoint point)
{
    const int limit = QApplication::startDragDistance();
    if (!m_pGrid->RowHasAttrib(LattixCore::rowDragDrop)
        || (std::abs(point.x() - m_start.x()) <= limit
            && std::abs(point.y() - m_start.y()) <= limit))
        return;
    LattixCore* grid = m_pGrid;
    const int row = m_nRow;
    const QPoint start = m_start;
    Destroy();
    if (!grid->MoveFocus(LattixCore::NoIndex, LattixCore::NoIndex, 1, 1, 0) || grid->RowIsNull(row)
        || (grid->RowHasAttrib(LattixCore::rowAppend) && row == grid->RowLast()))
        return;
    if (!grid->RowIsSelected(row)) {
        grid->RowSelect(LattixCore::deselectAll, LattixCore::NoIndex, LattixCore::NoIndex, 1);
        grid->RowSelect(LattixCore::selectRange, row, row, 1);
    }
    grid->RowDragBegin(start, Qt::RightButton);
}

void LattixMenuRow::RButtonUp(Qt::KeyboardModifiers, QPoint point)
{
    LattixCore* grid = m_pGrid;
    const int row = m_nRow;
    Destroy();
    LattixCore::HitTest_t hit;
    grid->HitTest(point, hit);
    const bool rowHead = hit.zone == LattixCore::zoneRowHead
        || hit.zone == LattixCore::zoneRowHeadPassive || hit.zone == LattixCore::zoneRowBorder;
    if (rowHead && hit.row == row) {
        grid->RowTrackMenu(point, row);
        AfterMenu(grid);
    }
}

// Once a menu is done the edit focus shows again, and the grid takes the keys
// back unless an editor holds them.
void LattixMouseTrack::AfterMenu(LattixCore* grid)
{
    grid->ShowEditFocus(1, 0);
    if (!grid->IsEdit() && !grid->HasWindowFocus())
        grid->SetWindowFocus();
}

// ---- The column and head menus --------------------------------------------------------------

LattixMenuCol::LattixMenuCol(LattixCore* grid, int col)
    : LattixMouseTrack(grid)
    , m_nCol(col)
{
}

void LattixMenuCol::RButtonUp(Qt::KeyboardModifiers, QPoint point)
{
    LattixCore* grid = m_pGrid;
    const int col = m_nCol;
    Destroy();
    LattixCore::HitTest_t hit;
    grid->HitTest(point, hit);
    const bool colHead = hit.zone == LattixCore::zoneColHead
        || hit.zone == LattixCore::zoneColHeadPassive || hit.zone == LattixCore::zoneColBorder
        || hit.zone == LattixCore::zoneColButton;
    if (colHead && hit.column == col) {
        grid->ColTrackMenu(point, col);
        AfterMenu(grid);
    }
}

LattixMenuCell::LattixMenuCell(LattixCore* grid, int row, int col)
    : LattixMouseTrack(grid)
    , m_nRow(row)
    , m_nCol(col)
{
}

void LattixMenuCell::RButtonUp(Qt::KeyboardModifiers, QPoint point)
{
    LattixCore* grid = m_pGrid;
    const int row = m_nRow;
    const int col = m_nCol;
    Destroy();
    LattixCore::HitTest_t hit;
    grid->HitTest(point, hit);
    if (hit.zone == LattixCore::zoneCell && hit.row == row && hit.column == col)
        grid->CellMenu(row, col);
}

LattixMenuHead::LattixMenuHead(LattixCore* grid)
    : LattixMouseTrack(grid)
{
}

void LattixMenuHead::RButtonUp(Qt::KeyboardModifiers, QPoint point)
{
    LattixCore* grid = m_pGrid;
    Destroy();
    grid->HeadTrackMenu(point);
    AfterMenu(grid);
}

// ---- A click into an open editor -------------------------------------------------------------

bool LattixEditCell::s_bForwarding = false;

LattixEditCell::LattixEditCell(
    LattixCore* grid, int row, int col, Qt::KeyboardModifiers mods, QPoint point)
    : LattixMouseTrack(grid)
    , m_nRow(row)
    , m_nCol(col)
    , m_start(point)
    , m_last(point)
{
    Forward(QEvent::MouseButtonPress, point, mods);
    LattixEdit* edit = grid->GetCurrentEdit();
    QWidget* editor = edit ? edit->EditWindow() : nullptr;
    if (!editor || QWidget::mouseGrabber() != editor)
        m_nFlags |= flagCaptured | flagDown;
    m_timer.setSingleShot(true);
    m_timer.setInterval(QApplication::doubleClickInterval());
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { OnTimer(timerClick); });
    m_timer.start();
    m_nFlags |= flagTimer;
}

void LattixEditCell::Forward(QEvent::Type type, QPoint point, Qt::KeyboardModifiers mods)
{
    LattixEdit* edit = m_pGrid->GetCurrentEdit();
    QWidget* editor = edit ? edit->EditWindow() : nullptr;
    QWidget* window = m_pGrid->GetWnd();
    if (!editor || !window)
        return;
    const QPoint global = window->mapToGlobal(point);
    SendMouse(editor, type, global, mods);
}

// The event goes to the editor's own widget under the point (the text area of
// an editor with scroll bars) and never back up to the grid, which would take
// it for a new press.
void LattixEditCell::SendMouse(
    QWidget* editor, QEvent::Type type, QPoint global, Qt::KeyboardModifiers mods)
{
    QWidget* target = editor->childAt(editor->mapFromGlobal(global));
    if (!target)
        target = editor;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held
        = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(
        type, QPointF(target->mapFromGlobal(global)), QPointF(global), button, held, mods);
    const bool stops = editor->testAttribute(Qt::WA_NoMousePropagation);
    editor->setAttribute(Qt::WA_NoMousePropagation, true);
    s_bForwarding = true;
    QApplication::sendEvent(target, &event);
    s_bForwarding = false;
    editor->setAttribute(Qt::WA_NoMousePropagation, stops);
}

bool LattixEditCell::IsForwarding()
{
    return s_bForwarding;
}

bool LattixEditCell::IsFocusCell(QPoint point) const
{
    LattixCore::HitTest_t hit;
    m_pGrid->HitTest(point, hit);
    return hit.zone == LattixCore::zoneCell && hit.row == m_pGrid->RowGetFocus()
        && hit.column == m_pGrid->ColGetFocus();
}

void LattixEditCell::StopTimer()
{
    m_timer.stop();
    m_nFlags &= ~unsigned(flagTimer);
}

// Lets the mouse go and hands the editor the release it is still waiting for.
void LattixEditCell::Release(QPoint point)
{
    if (!(m_nFlags & flagCaptured))
        return;
    m_nFlags &= ~unsigned(flagCaptured);
    Forward(QEvent::MouseButtonRelease, point);
}

void LattixEditCell::LButtonDown(Qt::KeyboardModifiers, QPoint point)
{
    // Once the editor has gone (saved or undone meanwhile) the press is a new one.
    if (IsFocusCell(point) && m_pGrid->IsEdit()) {
        m_nFlags |= flagDown;
        return;
    }
    StopTimer();
    Release(point);
    Destroy();
}

bool LattixEditCell::OnTimer(unsigned id)
{
    if (id != timerClick)
        return false;
    StopTimer();
    if (m_nFlags & flagCaptured) {
        // Still held down: the gesture goes on until the release.
        if (m_nFlags & flagDown)
            return true;
        QPoint cursor = m_last;
        if (QWidget* window = m_pGrid->GetWnd())
            cursor = window->mapFromGlobal(QCursor::pos());
        Release(cursor);
    }
    Destroy();
    return true;
}

void LattixEditCell::OnMouseMove(Qt::KeyboardModifiers mods, QPoint point)
{
    m_last = point;
    if ((m_nFlags & flagCaptured) && (m_nFlags & flagDown))
        Forward(QEvent::MouseMove, point, mods);
}

void LattixEditCell::LButtonUp(Qt::KeyboardModifiers, QPoint point)
{
    m_last = point;
    m_nFlags &= ~unsigned(flagDown);
    if (m_nFlags & flagTimer)
        return;
    Release(point);
    Destroy();
}

void LattixEditCell::LButtonDblClk(Qt::KeyboardModifiers, QPoint point)
{
    LattixCore* grid = m_pGrid;
    const int row = m_nRow;
    const int col = m_nCol;
    StopTimer();
    Release(point);
    const bool focusCell = IsFocusCell(point);
    Destroy();
    if (!focusCell || grid->OnCellLDblClick(row, col))
        return;
    // The grid left the double click alone: the editor gets it (a word selected).
    if (LattixEdit* edit = grid->GetCurrentEdit(); edit && grid->IsEdit())
        if (QWidget* editor = edit->EditWindow(); editor && grid->GetWnd())
            SendMouse(editor, QEvent::MouseButtonDblClick, grid->GetWnd()->mapToGlobal(point), {});
}

void LattixEditCell::Cancel()
{
    StopTimer();
    m_nFlags &= ~unsigned(flagCaptured);
    Destroy();
}

// ---- The focus cell's button --------------------------------------------------------------------

LattixMouseButtonCell::LattixMouseButtonCell(LattixCore* grid)
    : LattixMouseTrack(grid)
    , m_rect(grid->ButtonGetPosition(
          grid->CellGetPosition(grid->RowGetFocus(), grid->ColGetFocus(), 1, 0)))
{
    m_pGrid->ButtonSetState(3);
}

void LattixMouseButtonCell::OnMouseMove(Qt::KeyboardModifiers, QPoint point)
{
    m_pGrid->ButtonSetState(m_rect.contains(point) ? 3 : 2);
}

void LattixMouseButtonCell::LButtonUp(Qt::KeyboardModifiers, QPoint point)
{
    const bool inside = m_rect.contains(point);
    LattixCore* grid = m_pGrid;
    Cancel();
    if (!inside)
        return;
    if (LattixEdit* edit = grid->GetCurrentEdit())
        edit->EditButtonEvent();
    else
        grid->OnEditEvent(2, 0, 0);
}

void LattixMouseButtonCell::Cancel()
{
    m_pGrid->ButtonSetState(0);
    Destroy();
}

// ---- Status-line buttons and areas -----------------------------------------------------------

LattixMouseStatusArea::LattixMouseStatusArea(LattixCore* grid, const QRect& rect)
    : LattixMouseTrack(grid)
    , m_rect(rect)
{
    m_pGrid->Rollover(nullptr);
    m_pGrid->Invalidate(m_rect);
}

void LattixMouseStatusArea::OnMouseMove(Qt::KeyboardModifiers, QPoint point)
{
    const bool hot = m_rect.contains(point);
    if (hot == m_bHot)
        return;
    m_bHot = hot;
    m_pGrid->Invalidate(m_rect);
}

void LattixMouseStatusArea::LButtonUp(Qt::KeyboardModifiers, QPoint point)
{
    const bool inside = m_rect.contains(point);
    LattixCore* grid = m_pGrid;
    const std::function<void(LattixCore*)> action = Action();
    Cancel();
    if (inside)
        action(grid);
}

void LattixMouseStatusArea::Cancel()
{
    m_pGrid->Invalidate(m_rect);
    Destroy();
}

void LattixMouseStatusArea::Paint(QPainter& dc)
{
    dc.save();
    dc.setClipRect(m_pGrid->StatusPosition());
    Draw(dc, m_bHot);
    dc.restore();
}

LattixMouseStatusButton::LattixMouseStatusButton(LattixCore* grid, unsigned id)
    : LattixMouseStatusArea(grid, grid->StatusButtonGetPosition(id))
    , m_nId(id)
{
}

void LattixMouseStatusButton::Draw(QPainter& dc, bool hot)
{
    m_pGrid->StatusButtonDraw(dc, m_nId, true, hot);
}

std::function<void(LattixCore*)> LattixMouseStatusButton::Action() const
{
    const unsigned id = m_nId;
    return [id](LattixCore* grid) { grid->EventOnCommand(id); };
}

LattixMouseStatusFilter::LattixMouseStatusFilter(LattixCore* grid)
    : LattixMouseStatusArea(grid, grid->StatusFilterGetPosition())
{
}

void LattixMouseStatusFilter::Draw(QPainter& dc, bool hot)
{
    m_pGrid->StatusFilterDraw(dc, true, hot);
}

std::function<void(LattixCore*)> LattixMouseStatusFilter::Action() const
{
    return [](LattixCore* grid) {
        grid->RowCommand(LattixCore::cmdFilterReset, grid->RowGetPosition());
    };
}

LattixMouseStatusOrder::LattixMouseStatusOrder(LattixCore* grid)
    : LattixMouseStatusArea(grid, grid->StatusOrderGetPosition())
{
}

void LattixMouseStatusOrder::Draw(QPainter& dc, bool hot)
{
    m_pGrid->StatusOrderDraw(dc, true, hot);
}

std::function<void(LattixCore*)> LattixMouseStatusOrder::Action() const
{
    return [](LattixCore* grid) {
        if (!grid->MoveFocus(LattixCore::NoIndex, LattixCore::NoIndex, 1, 1, 0))
            return;
        grid->OrderReset();
        grid->Sort();
    };
}

// ---- Moving a column ------------------------------------------------------------------------

LattixMoveCol::LattixMoveCol(LattixCore* grid, int col)
    : LattixMouseTrack(grid)
    , m_nCol(col)
    , m_nPosition(col)
{
    if (QWidget* window = m_pGrid->m_pWnd)
        window->setCursor(LattixCore::GetCursor(LattixCore::cursorMoveCol));
    OnMove(col);
}

void LattixMoveCol::OnMove(int position)
{
    m_nPosition = position;
    m_pGrid->InvalidateAll();
}

void LattixMoveCol::OnMouseMove(Qt::KeyboardModifiers, QPoint point)
{
    const int count = m_pGrid->ColCount();
    int position = m_nPosition;
    const int col = m_pGrid->ColFind(point.x());
    if (!m_pGrid->ColIsNull(col))
        position = std::max(col, m_pGrid->ColGetFixed());
    else if (count > 0 && point.x() >= m_pGrid->ColGetFinish(count - 1))
        position = count;
    if (position != m_nPosition)
        OnMove(position);
}

void LattixMoveCol::LButtonUp(Qt::KeyboardModifiers mods, QPoint point)
{
    OnMouseMove(mods, point);
    LattixCore* grid = m_pGrid;
    const int from = m_nCol;
    const int to = m_nPosition;
    if (QWidget* window = grid->m_pWnd)
        window->unsetCursor();
    Destroy();
    if (to != from && to != from + 1) {
        grid->ColMove(from, to);
        grid->StateChange();
    }
    grid->InvalidateAll();
}

void LattixMoveCol::Cancel()
{
    LattixCore* grid = m_pGrid;
    if (QWidget* window = grid->m_pWnd)
        window->unsetCursor();
    Destroy();
    grid->InvalidateAll();
}

void LattixMoveCol::Paint(QPainter& dc)
{
    const int count = m_pGrid->ColCount();
    if (count == 0)
        return;
    const int x = m_nPosition >= count ? m_pGrid->ColGetFinish(count - 1)
                                       : m_pGrid->ColGetStart(m_nPosition);
    dc.save();
    dc.setCompositionMode(QPainter::RasterOp_NotDestination);
    dc.fillRect(QRect(x - 1, 0, 3, m_pGrid->GetPosition().bottom() + 1), Qt::black);
    dc.restore();
}

void LattixCore::PaintTrack(QPainter& dc)
{
    if (m_pTrack)
        m_pTrack->Paint(dc);
}

// ---- Dragging rows
// -------------------------------------------------------------------------------

LattixDragRows::LattixDragRows(LattixCore* grid, int row, QPoint point)
    : LattixMouseTrack(grid)
    , m_nRow(row)
    , m_start(point)
{
}

void LattixDragRows::OnMouseMove(Qt::KeyboardModifiers, QPoint point)
{
    if ((point - m_start).manhattanLength() < QApplication::startDragDistance())
        return;
    LattixCore* grid = m_pGrid;
    const QPoint start = m_start;
    Destroy();
    grid->RowDragBegin(start, Qt::LeftButton);
}

void LattixDragRows::LButtonUp(Qt::KeyboardModifiers, QPoint)
{
    LattixCore* grid = m_pGrid;
    const int row = m_nRow;
    Destroy();
    grid->RowSelect(LattixCore::deselectAll, LattixCore::NoIndex, LattixCore::NoIndex, 1);
    grid->RowSelect(LattixCore::selectRows, row, row, 1);
}
