// The vertical axis: the row range, the layout of the rows in the window, the
// loading of the records of the laid-out rows, scrolling, row states, and the
// insertion and removal of rows.
//
// A row whose record cannot be loaded while the rows are laid out is taken out
// of the view only (RowDropFromView): the row store and whatever stands behind
// it stay untouched. Stored data is removed only by RowRemove, which runs when
// the user asks for it (RowDeleteCommand) or a module calls it.

#include <lattix/LattixCore.h>

#include <kernix/DProgress.h>
#include <kernix/DResourceLanguage.h>

#include <QElapsedTimer>
#include <QMessageBox>
#include <QScrollBar>
#include <QWidget>

#include "core/LattixStrings.h"

namespace {
// The least time between two showings of the removal progress, and the rows
// removed between two looks at the clock or at the progress's cancel.
constexpr qint64 kRemoveStatusMs = 25;
constexpr int kRemoveCheckRows = 16;
} // namespace

// ---- Row states --------------------------------------------------------------------

int LattixCore::RowGetState(int row, unsigned char bits) const
{
    const int index = row - m_nRowFirst;
    if (index < 0 || index >= static_cast<int>(m_rowStates.size()))
        return 0;
    return (m_rowStates[index] & bits) != 0;
}

void LattixCore::RowSetState(int row, unsigned char bits)
{
    const int index = row - m_nRowFirst;
    if (index < 0)
        return;
    if (index >= static_cast<int>(m_rowStates.size()))
        StateRange(m_nRowFirst, row);
    if ((bits & stateSelected) && !(m_rowStates[index] & stateSelected))
        ++m_nRowSelected;
    m_rowStates[index] |= bits;
}

void LattixCore::RowResetState(int row, unsigned char bits)
{
    const int index = row - m_nRowFirst;
    if (index < 0 || index >= static_cast<int>(m_rowStates.size()))
        return;
    if ((bits & stateSelected) && (m_rowStates[index] & stateSelected))
        --m_nRowSelected;
    m_rowStates[index] &= ~bits;
}

void LattixCore::RowResetState(unsigned char bits)
{
    for (unsigned char& state : m_rowStates) {
        if ((bits & stateSelected) && (state & stateSelected))
            --m_nRowSelected;
        state &= ~bits;
    }
}

void LattixCore::StateAdd(int row, int count, unsigned char state)
{
    const int index = std::max(row - m_nRowFirst, 0);
    if (index > static_cast<int>(m_rowStates.size()))
        m_rowStates.resize(index, 0);
    m_rowStates.insert(m_rowStates.begin() + index, count, state);
}

void LattixCore::StateRemove(int row, int count)
{
    const int index = row - m_nRowFirst;
    const int size = static_cast<int>(m_rowStates.size());
    if (index < 0 || index >= size || count <= 0)
        return;
    const int n = std::min(count, size - index);
    m_rowStates.erase(m_rowStates.begin() + index, m_rowStates.begin() + index + n);
    m_rowStates.resize(size, 0);
}

void LattixCore::StateRange(int first, int last)
{
    const int needed = last - first + 1;
    if (needed > static_cast<int>(m_rowStates.size()))
        m_rowStates.resize(((needed + 49) / 50) * 50, 0);
}

// ---- Range and layout ---------------------------------------------------------------

bool LattixCore::RowIsAppend(int row) const
{
    return RowHasAttrib(rowAppend) && !RowIsNull(row) && row == m_nRowLast;
}

bool LattixCore::RowIsPositionAppend() const
{
    const int row = RowGetPosition();
    return RowHasAttrib(rowAppend) && (row == NoIndex || row == m_nRowLast)
        && (row != NoIndex || !RowIsNull(m_nRowLast));
}

void LattixCore::RowSetRange(int first, int last)
{
    ClipboardSourceFlush();
    if (RowIsNull(m_nRowFirstVisible))
        m_nRowFirstVisible = NoIndex;
    if (RowIsNull(m_nRowFocus))
        m_nRowFocus = NoIndex;
    if (RowIsNull(m_nRowLastFocus))
        m_nRowLastFocus = NoIndex;
    const bool rollover = m_bRollover;
    m_bRollover = false;
    Rollover(nullptr);
    if (RecordIsUsed())
        RecordDestroyAll();
    for (unsigned char& state : m_rowStates)
        state &= ~(stateAppend | stateAppendProvisional);
    // The states stay attached to row numbers across a new range: translate
    // them when the first row moves.
    if (first != m_nRowFirst && !m_rowStates.empty()) {
        const int shift = first - m_nRowFirst;
        if (shift > 0)
            m_rowStates.insert(m_rowStates.begin(), shift, 0);
        else
            m_rowStates.erase(m_rowStates.begin(),
                m_rowStates.begin() + std::min<int>(-shift, m_rowStates.size()));
    }
    m_nRowFirst = first;
    m_nRowLast = last + (RowHasAttrib(rowAppend) ? 1 : 0);
    if (RowIsNull(m_nRowFirstVisible))
        m_nRowFirstVisible = m_nRowFirst;
    StateRange(m_nRowFirst, m_nRowLast);
    const int count = std::max(m_nRowLast - m_nRowFirst + 1, 0);
    for (size_t i = count; i < m_rowStates.size(); ++i) {
        if (m_rowStates[i] & stateSelected)
            --m_nRowSelected;
        m_rowStates[i] = 0;
    }
    if (m_nRowSelected <= 0) {
        m_nRowSelected = 0;
        m_nRowSelectAnchor = 0;
    }
    if (RowHasAttrib(rowAppend) && !RowIsNull(m_nRowLast))
        RowSetState(m_nRowLast, stateAppend);
    m_bRollover = rollover;
    if (HasWindow()) {
        RowCalcolate(m_nRowFirstVisible, 0);
        InvalidateAll();
        RowSetScroll();
    }
}

int LattixCore::RowsThatFit() const
{
    const int pitch = m_nSizeRow + 1;
    return (m_rectPosition.bottom() + 1 - m_nHeadSizeRow - 1) / pitch + 1;
}

void LattixCore::RowCalcolate(int first, int scroll)
{
    const int pitch = m_nSizeRow + 1;
    const int bottom = m_rectPosition.bottom() + 1;
    const int n = RowLoad(first, RowsThatFit());
    if (n < 1) {
        m_nRowsBottom = m_nHeadSizeRow;
        m_nRowVisible = 0;
        return;
    }
    if (scroll) {
        const int old = m_nRowFirstVisible;
        const int oldN = m_nRowVisible;
        int source = -1;
        int target = -1;
        if (first < old && old < first + n) {
            source = m_nHeadSizeRow;
            target = (old - first) * pitch + m_nHeadSizeRow;
        } else if (old < first && first < old + oldN) {
            source = (first - old) * pitch + m_nHeadSizeRow;
            target = m_nHeadSizeRow;
        }
        if (source < 0 || source + 1 >= bottom) {
            RowInvalidate(m_nHeadSizeRow - 2, bottom);
        } else {
            const int dy = target - source;
            RowScroll(dy, source, bottom);
            if (dy < 0)
                RowInvalidate(bottom + dy, bottom);
            const int position = RowGetPosition();
            if (old == position || first == position)
                RowInvalidate(m_nHeadSizeRow - 2, m_nHeadSizeRow + 2);
        }
    }
    m_nRowsBottom = std::min(bottom, n * pitch + m_nHeadSizeRow);
    m_nRowVisible = n;
}

void LattixCore::RowSetFirstVisible(int row, int scroll)
{
    RowCalcolate(row, scroll);
    m_nRowFirstVisible = row;
    RowSetScroll();
}

void LattixCore::RowSetAllVisible(int row)
{
    if (RowIsVisible(row) && (RowIsAllVisible(row) || row == m_nRowFirstVisible))
        return;
    if (row < m_nRowFirstVisible) {
        RowSetFirstVisible(row, 1);
        return;
    }
    int first = std::max(RowPgUp(row), m_nRowFirst);
    if (first != row)
        ++first;
    first = std::min(first, m_nRowLast);
    RowSetFirstVisible(first, 1);
}

int LattixCore::RowLoad(int first, int count)
{
    if (RowIsNull(first))
        return 0;
    count = std::min(count, m_nRowLast - first + 1);
    if (!RecordIsUsed())
        return count;
    if (static_cast<int>(m_records.size()) < count) {
        m_records.resize(((count - 1) / 1024 + 1) * 1024, nullptr);
        m_nRecordCount = static_cast<int>(m_records.size());
    }
    const int size = static_cast<int>(m_records.size());
    if (first < m_nRecordFirst) {
        const int shift = m_nRecordFirst - first;
        if (shift < size)
            RecordAdd(m_nRecordFirst, shift);
        else
            RecordDestroyAll();
    } else if (first > m_nRecordFirst) {
        const int shift = first - m_nRecordFirst;
        if (shift < size)
            RecordRemove(m_nRecordFirst, shift);
        else
            RecordDestroyAll();
    }
    m_nRecordFirst = first;
    const bool nested = m_bInRowLoad;
    m_bInRowLoad = true;
    for (int i = 0; i < count;) {
        const int row = first + i;
        void*& entry = m_records[i];
        bool failed = false;
        if (!entry && row != m_nRowFocus && row != m_nRecordExchangeRow) {
            entry = RecordLoad(row);
            failed = m_bRecordLoadFailed;
        }
        if (failed) {
            RowSetState(row, stateLoadFailed);
            RowDropFromView(row);
            count = std::min(count, m_nRowLast - first + 1);
            continue;
        }
        ++i;
    }
    m_bInRowLoad = nested;
    return std::max(count, 0);
}

void LattixCore::RowDropFromView(int row)
{
    if (RowIsNull(row))
        return;
    int count = 1;
    if (m_bDataRowUsed && row >= 1 && row <= static_cast<int>(m_dataRowIndex.size())) {
        if (LattixDataRow* dataRow = m_dataRowIndex[row - 1])
            count += DataRowCountExpandedChild(dataRow);
        count = std::min(count, static_cast<int>(m_dataRowIndex.size()) - row + 1);
        m_dataRowIndex.erase(
            m_dataRowIndex.begin() + (row - 1), m_dataRowIndex.begin() + (row - 1 + count));
    }
    // The focus row keeps pointing at the same row; a dropped focus row loses
    // the focus (its record is given up, nothing is saved).
    const int last = row + count - 1;
    if (m_nRowFocus != NoIndex && m_nRowFocus >= row) {
        if (m_nRowFocus <= last) {
            if (m_pEdit)
                UndoEdit();
            if (m_pRecordFocus && m_pRecordFocus != m_pRecordExchange)
                RecordDestroy(m_nRowFocus, m_pRecordFocus);
            m_pRecordFocus = nullptr;
            m_nRowFocus = NoIndex;
        } else {
            m_nRowFocus -= count;
        }
    }
    if (m_nRecordExchangeRow != NoIndex && m_nRecordExchangeRow >= row) {
        if (m_nRecordExchangeRow <= last) {
            if (m_pRecordExchange)
                RecordDestroy(m_nRecordExchangeRow, m_pRecordExchange);
            m_pRecordExchange = nullptr;
            m_nRecordExchangeRow = NoIndex;
        } else {
            m_nRecordExchangeRow -= count;
        }
    }
    RowRemoveFields(row, count);
}

int LattixCore::RowIsVisible(int row) const
{
    return m_nRowFirstVisible != NoIndex && m_nRowFirstVisible <= row
        && row < m_nRowFirstVisible + m_nRowVisible;
}

int LattixCore::RowIsAllVisible(int row) const
{
    return RowIsVisible(row) && RowGetFinish(row) <= m_rectPosition.bottom() + 1;
}

int LattixCore::RowFind(int y) const
{
    if (y <= m_nHeadSizeRow || m_nRowFirstVisible == NoIndex)
        return NoIndex;
    return (y - m_nHeadSizeRow) / (m_nSizeRow + 1) + m_nRowFirstVisible;
}

int LattixCore::RowPgUp(int row) const
{
    const int h = m_rectPosition.bottom() + 1 - m_nHeadSizeRow;
    return h <= 0 ? row : row - h / (m_nSizeRow + 1);
}

int LattixCore::RowPgDown(int row) const
{
    const int h = m_rectPosition.bottom() + 1 - m_nHeadSizeRow;
    return h <= 0 ? row : row + h / (m_nSizeRow + 1);
}

QRect LattixCore::RowGetPosition(int row, TypeRowPosition_e kind, int screen) const
{
    int left = 0;
    int right = m_rectPosition.right() + 1;
    if (kind == rowPositionHead)
        right = m_nHeadSizeCol - 1;
    else if (kind == rowPositionCells)
        left = m_nHeadSizeCol;
    const int top = RowGetStart(row);
    QRect rect(QPoint(left, top), QPoint(right - 1, top + m_nSizeRow - 1));
    if (screen && m_pWnd)
        rect.moveTopLeft(m_pWnd->mapToGlobal(rect.topLeft()));
    return rect;
}

void LattixCore::RowSetSize(int height)
{
    if (height == m_nSizeRow)
        return;
    m_nSizeRow = height;
    if (HasWindow()) {
        RowCalcolate(m_nRowFirstVisible, 0);
        RowInvalidate(m_nHeadSizeRow, m_rectPosition.bottom() + 1);
        RowSetScroll();
        StateChange();
    } else {
        m_nSizeRowDefaultValue = height;
    }
}

void LattixCore::RowSetHeadSize(int height, int setDefault)
{
    if (setDefault)
        m_nHeadSizeRowDefaultValue = height;
    if (height == m_nHeadSizeRow)
        return;
    const int old = m_nHeadSizeRow;
    m_nHeadSizeRow = height;
    if (HasWindow()) {
        const int bottom = m_rectPosition.bottom() + 1;
        RowCalcolate(m_nRowFirstVisible, 0);
        RowScroll(height - old, old, bottom);
        if (height < old)
            RowInvalidate(bottom + height - old, bottom);
        RowInvalidate(0, height);
        RowSetScroll();
        StateChange();
    }
}

void LattixCore::RowScroll(int dy, int top, int bottom)
{
    if (!m_pWnd || dy == 0)
        return;
    QRect rect(QPoint(0, top), QPoint(m_rectPosition.right(), bottom - 1));
    rect = rect.intersected(m_rectPosition);
    if (rect.isValid())
        m_pWnd->scroll(0, dy, rect);
}

void LattixCore::RowInvalidate(int top, int bottom)
{
    if (bottom > top)
        Invalidate(QRect(QPoint(0, top), QPoint(m_rectPosition.right(), bottom - 1)));
}

void LattixCore::RowRedraw(int row, int now)
{
    if (!RowIsVisible(row))
        return;
    RowInvalidate(RowGetStart(row), RowGetStart(row) + m_nSizeRow);
    if (now)
        UpdateGrid(1);
}

void LattixCore::RowRedrawHead(int row, int now)
{
    if (!RowIsVisible(row))
        return;
    const int start = RowGetStart(row);
    Invalidate(QRect(QPoint(0, start - 1), QPoint(m_nHeadSizeCol - 1, start + m_nSizeRow)));
    if (now)
        UpdateGrid(1);
}

void LattixCore::RowRedrawBegin(int row, int now)
{
    if (!RowIsVisible(row))
        return;
    RowInvalidate(0, RowGetFinish(row));
    if (now)
        UpdateGrid(1);
}

void LattixCore::RowRedrawEnd(int row, int now)
{
    if (!RowIsVisible(row))
        return;
    RowInvalidate(RowGetStart(row), m_rectPosition.bottom() + 1);
    if (now)
        UpdateGrid(1);
}

void LattixCore::RowStateRangeInit(int& first, int& last) const
{
    first = m_nRowFirst;
    last = m_nRowFirst - 1;
}

int LattixCore::RowStateRange(int state, int from, int& first, int& last) const
{
    if (RowIsNull(from))
        return 0;
    first = from;
    while (first <= m_nRowLast && !RowGetState(first, static_cast<unsigned char>(state)))
        ++first;
    last = first;
    while (last <= m_nRowLast && RowGetState(last, static_cast<unsigned char>(state)))
        ++last;
    --last;
    return first <= last;
}

int LattixCore::RowStateRange(int state, int& first, int& last) const
{
    return RowStateRange(state, last + 1, first, last);
}

void LattixCore::RowSetScroll()
{
    if (!m_pVScroll)
        return;
    bool needed = false;
    int page = 0;
    if (HasAttrib(attribVScroll)) {
        page = (m_rectPosition.height() - m_nHeadSizeRow) / (m_nSizeRow + 1);
        const int first = RowIsNull(m_nRowFirstVisible) ? m_nRowFirst : m_nRowFirstVisible;
        // While the thumb is dragged its tooltip needs the bar, fitting or not.
        const bool fits = m_nRowLast - m_nRowFirst + 1 <= page && first == m_nRowFirst
            && m_strThumbTip.isEmpty();
        needed = !fits && m_nRowLast >= m_nRowFirst;
    }
    if (needed) {
        const bool block = m_pVScroll->blockSignals(true);
        m_pVScroll->setRange(m_nRowFirst, m_nRowLast);
        m_pVScroll->setPageStep(std::max(page, 1));
        m_pVScroll->setSingleStep(1);
        m_pVScroll->setValue(RowIsNull(m_nRowFirstVisible) ? m_nRowFirst : m_nRowFirstVisible);
        m_pVScroll->blockSignals(block);
        if (!(m_nScrollFlags & 1)) {
            m_nScrollFlags |= 1;
            ScrollRelayout();
        }
    } else if (m_nScrollFlags & 1) {
        m_nScrollFlags &= ~1;
        ScrollRelayout();
    }
}

void LattixCore::ScrollRelayout()
{
    // A bar that comes or goes changes the cells' size, which may bring or take
    // the other bar; the nesting is bounded since bars only come as room goes.
    // Before the window reported its size there is nothing to lay out yet.
    if (!m_pWnd || m_sizeClient.width() < 0 || m_nRelayout > 4)
        return;
    ++m_nRelayout;
    SetSize(m_sizeClient.width(), m_sizeClient.height());
    InvalidateAll();
    --m_nRelayout;
}

void LattixCore::RowSelect(SelectType_e type, int first, int last, int redraw)
{
    if (type == deselectAll && m_nRowSelected == 0)
        return;
    if (type == selectAll || type == deselectAll) {
        first = m_nRowFirst;
        last = m_nRowLast;
    }
    if (RowIsNull(first) && RowIsNull(last))
        return;
    first = std::max(first, m_nRowFirst);
    last = std::min(last, m_nRowLast);
    for (int row = first; row <= last; ++row) {
        const bool was = RowIsSelected(row);
        bool now = was;
        switch (type) {
        case selectAll:
        case selectRows:
        case selectRange:
            now = !RowGetState(row, stateAppend);
            break;
        case deselectAll:
            now = false;
            break;
        case selectToggle:
            now = !was && !RowGetState(row, stateAppend);
            break;
        }
        if (now == was)
            continue;
        if (now)
            RowSetState(row, stateSelected);
        else
            RowResetState(row, stateSelected);
        if (redraw)
            RowRedraw(row, 0);
    }
    OnRowSelect(first, type);
}

void LattixCore::OnRowSelect(int, SelectType_e)
{
}

// ---- Adding and removing -------------------------------------------------------------

int LattixCore::RowCanAdd(int row, int how)
{
    const bool append = RowHasAttrib(rowAppend);
    const bool insert = RowHasAttrib(rowInsert);
    if (how == 2)
        return append && row == m_nRowLast;
    if (how == 0x22)
        return append && row == m_nRowLast + 1;
    if (append && row == m_nRowLast)
        return insert;
    if (!append && row == m_nRowLast + 1)
        return insert;
    return !RowIsNull(row) && insert;
}

int LattixCore::RowAdd(int row, int count, int how)
{
    if (!RowCanAdd(row, how) || count <= 0)
        return 0;
    if (m_bDataRowUsed) {
        if (how & 0x04) {
            LattixDataRow* after = nullptr;
            LattixDataRow* parent = nullptr;
            DataRowGetInsertPosition(row, after, parent);
            for (int i = 0; i < count; ++i) {
                LattixDataRow* added = DataRowAdd(after, parent);
                DataRowInsert(row + i, added);
                OnDataRowAddData(added);
                OnRowAdd(row + i);
                after = added;
            }
            how &= ~0x04;
        } else {
            const int index = std::clamp(row - 1, 0, static_cast<int>(m_dataRowIndex.size()));
            m_dataRowIndex.insert(m_dataRowIndex.begin() + index, count, nullptr);
        }
    }
    const int n = RowAddInternal(row, count, how);
    if (n > 0) {
        if (!RowIsNull(row - 1))
            RowRedraw(row - 1, 0);
        if (!RowIsNull(row + n + 1))
            RowRedraw(row + n + 1, 0);
        OnModify();
    }
    return n;
}

int LattixCore::RowAddInternal(int row, int count, int how)
{
    RedrawFocus();
    m_nRowLast += count;
    if (m_nRowFocus != NoIndex && m_nRowFocus >= row)
        m_nRowFocus += count;
    if (m_nRowLastFocus != NoIndex && m_nRowLastFocus >= row)
        m_nRowLastFocus += count;
    if (m_nHotRow != NoIndex && m_nHotRow >= row)
        m_nHotRow += count;
    if (m_nRecordExchangeRow != NoIndex && m_nRecordExchangeRow >= row)
        m_nRecordExchangeRow += count;
    if (m_nRowFirstVisible != NoIndex && m_nRowFirstVisible > row)
        m_nRowFirstVisible += count;
    StateAdd(row, count, static_cast<unsigned char>(how & 0xFF));
    if (RecordIsUsed() && !m_records.empty()) {
        const int end = m_nRecordFirst + static_cast<int>(m_records.size());
        if (row >= m_nRecordFirst && row < end)
            RecordAdd(row, std::min(count, end - row));
        else if (row < m_nRecordFirst)
            m_nRecordFirst += count;
    }
    if (RowIsNull(m_nRowFirstVisible))
        m_nRowFirstVisible = m_nRowFirst;
    const int bottom = m_rectPosition.bottom() + 1;
    int y = -1;
    if (row == m_nRowFirstVisible)
        y = m_nHeadSizeRow;
    else if (RowIsVisible(row - 1) && RowGetFinish(row - 1) < bottom)
        y = RowGetFinish(row - 1) + 1;
    RowCalcolate(m_nRowFirstVisible, 0);
    const bool evenOdd = CellIsColorEvenOdd() && (count % 2) == 1;
    const int lastVisible = m_nRowFirstVisible + m_nRowVisible - 1;
    if (y < 1) {
        if (row < m_nRowFirstVisible && evenOdd && m_nRowVisible > 0)
            RowInvalidate(m_nHeadSizeRow, std::min(RowGetFinish(lastVisible) + 1, bottom));
    } else if (evenOdd) {
        if (m_nRowVisible > 0)
            RowInvalidate(y, std::min(RowGetFinish(lastVisible) + 1, bottom));
    } else if (m_nRowLast - count < row || m_nRowFirstVisible + m_nRowVisible <= row + count) {
        RowInvalidate(y, std::min(y + 1 + (m_nSizeRow + 1) * count, bottom));
    } else {
        RowScroll((m_nSizeRow + 1) * count, y, bottom);
    }
    if (RowHasAttrib(rowNumbers) && row < lastVisible)
        Invalidate(QRect(0, 0, m_nHeadSizeCol, bottom));
    RowSetScroll();
    return count;
}

int LattixCore::RowCanRemove(int row)
{
    return RowHasAttrib(rowRemove) && !RowIsNull(row) && !RowGetState(row, stateAppend);
}

int LattixCore::OnRowRemoveConfirm()
{
    if (!m_pWnd)
        return 1;
    LoseFocusEdit();
    const int answer = LattixResourceLanguage().MessageBoxA(
        LattixString::RowRemoveConfirm, DMB::YESNO | DMB::ICONQUESTION);
    SetFocusEdit();
    return answer == DID::YES;
}

int LattixCore::OnRowRemoveBegin(int, int)
{
    return 1;
}

void LattixCore::OnRowRemoveEnd(int, int)
{
}
void LattixCore::OnRowRemove(int)
{
}
void LattixCore::OnRowAdd(int)
{
}
void LattixCore::OnRowEdit(int)
{
}
void LattixCore::OnModify()
{
}

int LattixCore::RowRemove(int first, int count, int redraw)
{
    if (!OnRowRemoveBegin(first, count))
        return 0;
    int last = first + count - 1;
    if (m_bDataRowUsed && !RowIsNull(last)) {
        if (LattixDataRow* dataRow = DataRowGet(last))
            last += DataRowCountExpandedChild(dataRow);
    }
    last = std::min(last, m_nRowLast);
    int removed = 0;
    int blockStart = first;
    int r = first;
    auto takeOut = [&](int start, int end) {
        const int n = end - start + 1;
        if (n <= 0)
            return;
        if (m_bDataRowUsed) {
            const int index = start - 1;
            const int size = static_cast<int>(m_dataRowIndex.size());
            if (index >= 0 && index < size)
                m_dataRowIndex.erase(m_dataRowIndex.begin() + index,
                    m_dataRowIndex.begin() + std::min(index + n, size));
        }
        RowRemoveInternal(start, n, redraw);
        if (redraw) {
            if (!RowIsNull(start - 1))
                RowRedraw(start - 1, 0);
            if (RowGetState(start, stateAppend))
                RowRedraw(start, 0);
        }
        removed += n;
    };
    while (r <= last) {
        int ok = RowCanRemove(r);
        int span = 1;
        LattixDataRow* dataRow = m_bDataRowUsed ? DataRowGet(r) : nullptr;
        if (dataRow)
            span += DataRowCountExpandedChild(dataRow);
        if (ok) {
            try {
                OnRowRemove(r);
                if (dbIsUsed() && dbMove(r, 0))
                    dbDelete();
                if (dataRow)
                    DataRowDelete(dataRow);
            } catch (const DException& e) {
                EditError(e.GetErrorMessage());
                ok = 0;
                OnRowAdd(r);
            }
        }
        if (!ok) {
            takeOut(blockStart, r - 1);
            const int shift = r - blockStart;
            r -= shift;
            last -= shift;
            ++r;
            blockStart = r;
            continue;
        }
        // The rows shown under a deleted row go with it, even past the range:
        // their data rows are gone.
        r += span;
        OnRowRemoveProgressStepIt(span);
        if (m_pRemoveProgress && m_nRemoveSteps % kRemoveCheckRows == 0
            && m_pRemoveProgress->CheckCancel())
            break;
    }
    takeOut(blockStart, r - 1);
    // The row that now follows what is left of the examined rows.
    m_nRowRemoveNext = blockStart;
    OnRowRemoveEnd(first, removed);
    if (removed > 0)
        OnModify();
    return removed;
}

void LattixCore::RowRemoveFields(int first, int count)
{
    const int last = first + count - 1;
    if (m_nRowLastFocus != NoIndex) {
        if (m_nRowLastFocus > last)
            m_nRowLastFocus -= count;
        else if (m_nRowLastFocus >= first)
            m_nRowLastFocus = NoIndex;
    }
    if (m_nHotRow != NoIndex && m_nHotRow >= first)
        m_nHotRow = m_nHotRow > last ? m_nHotRow - count : NoIndex;
    for (int row = first; row <= last; ++row)
        if (RowIsSelected(row))
            --m_nRowSelected;
    if (RecordIsUsed() && !m_records.empty()) {
        const int end = m_nRecordFirst + static_cast<int>(m_records.size());
        if (last < m_nRecordFirst) {
            m_nRecordFirst -= count;
        } else {
            const int from = std::max(first, m_nRecordFirst);
            const int to = std::min(last, end - 1);
            if (to >= from)
                RecordRemove(from, to - from + 1);
            m_nRecordFirst = std::min(m_nRecordFirst, first);
        }
    }
    StateRemove(first, count);
    m_nRowLast -= count;
    if (m_nRowFirstVisible != NoIndex && first < m_nRowFirstVisible)
        m_nRowFirstVisible -= std::min(m_nRowFirstVisible - first, count);
    if (m_nRowFirstVisible != NoIndex && m_nRowFirstVisible > m_nRowLast)
        m_nRowFirstVisible = std::max(m_nRowLast, m_nRowFirst);
    if (m_nRowLast < m_nRowFirst)
        m_nRowFirstVisible = m_nRowFirst;
}

void LattixCore::RowRemoveInternal(int first, int count, int redraw)
{
    RowRemoveFields(first, count);
    if (!m_bInRowLoad) {
        RowCalcolate(m_nRowFirstVisible, 0);
        if (redraw)
            RowInvalidate(m_nHeadSizeRow - 2, m_rectPosition.bottom() + 1);
        RowSetScroll();
    }
}

int LattixCore::RowCanUpdate(int row)
{
    return !RowIsNull(row) && RowHasAttrib(rowEdit);
}

int LattixCore::OnRowSave(int)
{
    return 1;
}

void LattixCore::RowSetModify(int row, int modified)
{
    if (RowIsNull(row) || (RowGetState(row, stateModified) != 0) == (modified != 0))
        return;
    if (modified && RowHasAttrib(rowAppend) && row == m_nRowLast) {
        RowAdd(m_nRowLast + 1, 1, 0x22);
    } else if (!modified && RowGetState(row, stateAppend | stateAppendProvisional)
        && row == m_nRowLast - 1) {
        Rollover(nullptr);
        RowResetState(m_nRowLast, stateAppend | stateAppendProvisional);
        RowRemoveFields(m_nRowLast, 1);
        if (m_bDataRowUsed && !m_dataRowIndex.empty() && !m_dataRowIndex.back())
            m_dataRowIndex.pop_back();
        RowCalcolate(m_nRowFirstVisible, 0);
        RowSetScroll();
        InvalidateAll();
    }
    if (modified)
        RowSetState(row, stateModified);
    else
        RowResetState(row, stateModified);
    OnModify();
    RowRedrawHead(row, 0);
    RowNumberEdit(row);
}

int LattixCore::RowAddAppend()
{
    if (!RowIsPositionAppend())
        return 0;
    int row = RowGetPosition();
    if (row == NoIndex) {
        row = m_nRowLast;
        m_nRowLastFocus = row;
        m_nColLastFocus = m_nColFirstVisible;
    }
    RowSetModify(row, 1);
    if (!RowGetState(row, stateModified))
        return 0;
    if (RecordIsUsed()) {
        void* record = RecordGet(row);
        if (!record && RecordGetSize() > 0)
            return 0;
        if (!RecordSave(row, record) || !OnRowSave(row))
            return 0;
    }
    RowResetState(row, stateAppend | stateNew | stateAppendProvisional);
    RowSetModify(row, 0);
    return 1;
}

int LattixCore::RowDeleteCommand()
{
    if (!RowHasAttrib(rowRemove))
        return 0;
    if (!MoveFocus(NoIndex, NoIndex, 1, 1, 0))
        return 0;
    int first = NoIndex;
    int last = NoIndex;
    if (RowIsSelected()) {
        RowStateRangeInit(first, last);
        if (!RowStateRange(stateSelected, first, last))
            return 0;
    } else {
        first = last = RowGetPosition();
    }
    if (RowIsNull(first) || RowGetState(first, stateAppend))
        return 0;
    if (!OnRowRemoveConfirm())
        return 0;
    int removed = 0;
    if (RowIsSelected()) {
        const int before = m_nRowLast;
        RowRemoveSelected();
        removed = before - m_nRowLast;
    } else {
        removed = RowRemove(first, 1, 1);
    }
    if (!RowIsNull(m_nRowLastFocus))
        MoveFocusToKill();
    else if (!RowIsNull(std::min(first, m_nRowLast)))
        MoveFocus(std::min(first, m_nRowLast),
            ColIsNull(m_nColLastFocus) ? ColFirst() : m_nColLastFocus, 1, 1, 0);
    return removed;
}

// ---- Removing the selection with its progress -------------------------------------------------

void LattixCore::RowRemoveSelected()
{
    if (m_nRowSelected == 0)
        return;
    ClipboardSourceFlush();
    const bool rollover = m_bRollover;
    m_bRollover = false;
    Rollover(nullptr);
    OnRowRemoveProgressCreate();
    int first = NoIndex;
    int last = NoIndex;
    RowStateRangeInit(first, last);
    while (RowStateRange(stateSelected, first, last))
        OnRowRemoveProgressSetRange(first, last - first + 1);
    try {
        // From the top: after each run the search goes on right after what is
        // left of it.
        int from = m_nRowFirst;
        while (!RowIsNull(from) && RowStateRange(stateSelected, from, first, last)) {
            m_nRowRemoveNext = NoIndex;
            const int removed = RowRemove(first, last - first + 1, 1);
            // A deleted tree row may take rows past the run with it.
            from = m_nRowRemoveNext != NoIndex ? m_nRowRemoveNext
                                               : std::max(first, last - removed + 1);
            if (m_pRemoveProgress && m_pRemoveProgress->IsCancelled())
                break;
        }
    } catch (const DException& e) {
        EditError(e.GetErrorMessage());
    }
    OnRowRemoveProgressDestroy();
    m_bRollover = rollover;
}

void LattixCore::OnRowRemoveProgressCreate()
{
    m_nRemoveStatusTick = -1;
    m_nRemoveStepsPending = 0;
    m_nRemoveSteps = 0;
    delete m_pRemoveProgress;
    m_pRemoveProgress = new DProgress(m_pWnd, 0);
    m_pRemoveProgress->SetTitle(LattixLoadString(LattixString::RowRemoveTitle));
    m_pRemoveProgress->SetRange(0, 0);
}

void LattixCore::OnRowRemoveProgressSetRange(int first, int count)
{
    if (!m_pRemoveProgress || count <= 0)
        return;
    int last = first + count - 1;
    if (m_bDataRowUsed)
        if (LattixDataRow* dataRow = DataRowGet(last))
            last += DataRowCountExpandedChild(dataRow);
    m_pRemoveProgress->AddRange(last - first + 1);
}

void LattixCore::OnRowRemoveProgressStepIt(int count)
{
    if (!m_pRemoveProgress)
        return;
    // Showing the progress (its bar repainted, its text laid out) costs far
    // more than removing a row: the rows removed are shown at most every few
    // milliseconds, and once the last row is gone.
    // Even the clock is read only every few rows.
    m_nRemoveStepsPending += count;
    ++m_nRemoveSteps;
    const bool last = m_pRemoveProgress->GetPos() + m_nRemoveStepsPending
        >= m_pRemoveProgress->GetRangeUpper() - 1;
    if (m_nRemoveStatusTick >= 0 && !last && m_nRemoveSteps % kRemoveCheckRows != 0)
        return;
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    const qint64 now = clock.elapsed();
    if (m_nRemoveStatusTick >= 0 && now - m_nRemoveStatusTick < kRemoveStatusMs && !last)
        return;
    m_nRemoveStatusTick = now;
    m_pRemoveProgress->OffsetPos(m_nRemoveStepsPending);
    m_nRemoveStepsPending = 0;
    const QString format = LattixLoadString(LattixString::RowRemoveStep);
    m_pRemoveProgress->SetStatus(QString::asprintf(format.toUtf8().constData(),
        m_pRemoveProgress->GetPos(), m_pRemoveProgress->GetRangeUpper() - 1));
}

void LattixCore::OnRowRemoveProgressDestroy()
{
    if (m_pRemoveProgress && m_nRemoveStepsPending > 0)
        m_pRemoveProgress->OffsetPos(m_nRemoveStepsPending);
    m_nRemoveStepsPending = 0;
    delete m_pRemoveProgress;
    m_pRemoveProgress = nullptr;
}
