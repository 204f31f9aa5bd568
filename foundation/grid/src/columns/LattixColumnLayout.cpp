// The horizontal axis: where each column lies (fixed columns, then the scrolled
// ones from the first visible column), widths, automatic widths, hiding and
// showing, scrolling a column into view and stepping from column to column.

#include <lattix/LattixCore.h>

#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>

namespace {
int MulDivRound(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const long long n = static_cast<long long>(a) * b;
    return static_cast<int>((n + c / 2) / c);
}
} // namespace

void LattixCore::ColCalcolate(int first, int redraw)
{
    const int right = m_rectPosition.right() + 1;
    if (ColIsNull(first)) {
        m_nColFixedWidth = 0;
        m_nColVisible = 0;
        m_nColsEnd = m_nHeadSizeCol;
        if (redraw)
            ColInvalidate(m_nHeadSizeCol, right);
        return;
    }
    int oldX = NoIndex;
    int newX = NoIndex;
    if (m_nColFixedWidth == -1) {
        m_nColFixedWidth = 0;
        for (int i = 0; i < m_nColFixed && i < ColCount(); ++i) {
            LattixColumn* column = m_columns[i];
            if (column->m_nWidth <= 10)
                column->m_nWidth = 10;
            if (oldX == NoIndex) {
                oldX = column->m_nLeft;
                newX = m_nHeadSizeCol + m_nColFixedWidth;
            }
            column->m_nLeft = m_nHeadSizeCol + m_nColFixedWidth;
            m_nColFixedWidth += column->m_nWidth + 1;
        }
    }
    int x = m_nHeadSizeCol + m_nColFixedWidth;
    const int from = std::max(first, m_nColFixed);
    int i = from;
    for (; i < ColCount() && x < right; ++i) {
        LattixColumn* column = m_columns[i];
        if (oldX == NoIndex && ColIsVisible(i)) {
            oldX = column->m_nLeft;
            newX = x;
        }
        column->m_nLeft = x;
        if (column->m_nWidth > 0)
            x += column->m_nWidth + 1;
    }
    m_nColsEnd = std::min(x, right);
    if (redraw) {
        if (oldX == NoIndex || oldX + 1 >= right) {
            ColInvalidate(m_nHeadSizeCol + m_nColFixedWidth - s_nFocusBorderSize, right);
        } else {
            const int dx = newX - oldX;
            ColScroll(dx, oldX, right);
            if (dx < 0)
                ColInvalidate(right + dx, right);
            const int focus = ColIsNull(m_nColFocus) ? m_nColLastFocus : m_nColFocus;
            if (focus == m_nColFirstVisible || focus == first) {
                const int border = m_nHeadSizeCol + m_nColFixedWidth;
                ColInvalidate(border - s_nFocusBorderSize, border + s_nFocusBorderSize);
            }
        }
    }
    m_nColVisible = i - from + m_nColFixed;
}

void LattixCore::ColSetAutoResize(bool on)
{
    m_bColAutoResize = on;
    if (on)
        ColSetFixed(0);
    ColAutoResize(-1, -1);
}

void LattixCore::ColAutoResize(int width, int keep)
{
    if (!m_bColAutoResize || m_nColFixed > 0)
        return;
    if (width == -1)
        width = m_rectPosition.width();
    int available = width - m_nHeadSizeCol;
    std::vector<int> candidates;
    std::vector<int> weights;
    int total = 0;
    for (int i = 0; i < ColCount(); ++i) {
        const int w = m_columns[i]->m_nWidth;
        if (w <= 0)
            continue;
        if (i == keep) {
            available -= w + 1;
            continue;
        }
        candidates.push_back(i);
        weights.push_back(w);
        total += w + 1;
    }
    int n = static_cast<int>(candidates.size());
    if (n < 1 || n * 11 > available)
        return;
    std::vector<bool> active(candidates.size(), true);
    for (int pass = 0; pass < 100 && total != available && n > 0 && available > 0; ++pass) {
        int sum = 0;
        int remaining = n;
        int stayed = 0;
        const int passTotal = total;
        const int passAvailable = available;
        for (size_t k = 0; k < candidates.size(); ++k) {
            if (!active[k])
                continue;
            int w;
            if (remaining == 1)
                w = passAvailable - sum - 1;
            else
                w = MulDivRound(passAvailable, weights[k], passTotal);
            --remaining;
            LattixColumn* column = m_columns[candidates[k]];
            if (w <= 10 && available < passTotal) {
                column->m_nWidth = 10;
                available -= 11;
                active[k] = false;
            } else {
                column->m_nWidth = w;
                sum += w + 1;
                ++stayed;
            }
        }
        total = sum;
        n = stayed;
    }
    const int first = ColFirst();
    ColCalcolate(ColIsNull(first) ? 0 : first, 1);
    if (!ColIsNull(first) && ColIsNull(m_nColFirstVisible))
        m_nColFirstVisible = first;
    InvalidateAll();
}

void LattixCore::ColSetSize(int col, int width)
{
    LattixColumn* column = m_columns[col];
    if (col < m_nColFixed && width < 11)
        width = 10;
    if (width != column->m_nWidth) {
        const int old = column->m_nWidth;
        column->m_nWidth = width;
        if (ColIsVisible(col) || (old > 0 && width > 0 && col >= m_nColFirstVisible)) {
            if (col < m_nColFixed)
                m_nColFixedWidth = -1;
            const int right = m_rectPosition.right() + 1;
            ColCalcolate(m_nColFirstVisible, 0);
            const int start = column->m_nLeft;
            ColScroll(width - old, start + old, right);
            if (width < old)
                ColInvalidate(right + width - old, right);
            ColInvalidate(start, start + std::max(width, old) + 1);
            ColSetScroll();
        }
        StateChange();
    }
    ColAutoResize(-1, col);
}

void LattixCore::ColSetHeadSize(int width, int setDefault)
{
    if (setDefault)
        m_nHeadSizeColDefaultValue = width;
    const int old = m_nHeadSizeCol;
    m_nHeadSizeCol = width;
    m_nColFixedWidth = -1;
    if (HasWindow()) {
        const int right = m_rectPosition.right() + 1;
        ColCalcolate(m_nColFirstVisible, 0);
        ColScroll(width - old, old, right);
        if (width < old)
            ColInvalidate(right + width - old, right);
        ColInvalidate(0, width);
        ColSetScroll();
        StateChange();
    }
}

void LattixCore::ColSetFixed(int count)
{
    if (count < 0 || count > ColCount() - 1)
        return;
    if (count > 0)
        m_bColAutoResize = false;
    m_nColFixed = count;
    m_nColFixedWidth = -1;
    for (int i = 0; i < count; ++i) {
        if (m_columns[i]->m_nWidth < 0)
            m_columns[i]->m_nWidth = -m_columns[i]->m_nWidth;
        else if (m_columns[i]->m_nWidth == 0)
            m_columns[i]->m_nWidth = 10;
    }
    ColSetFirstVisible(count, 0);
    InvalidateAll();
}

void LattixCore::ColSetFirstVisible(int col, int redraw)
{
    if (col < m_nColFixed)
        col = m_nColFixed;
    if (!ColIsNull(col) && m_columns[col]->m_nWidth < 0) {
        m_columns[col]->m_nWidth = -m_columns[col]->m_nWidth;
        --m_nColHidden;
    }
    ColCalcolate(col, redraw);
    m_nColFirstVisible = col;
    ColSetScroll();
}

void LattixCore::ColSetAllVisible(int col)
{
    if (ColIsVisible(col) && (ColIsAllVisible(col) || col == m_nColFirstVisible))
        return;
    if (col >= m_nColFirstVisible) {
        int p = ColPgUp(col);
        if (ColIsNull(p))
            p = ColFirst();
        int q = ColNext(p);
        if (ColIsNull(q))
            q = ColLast();
        ColSetFirstVisible(q, 1);
    } else {
        ColSetFirstVisible(col, 1);
    }
}

void LattixCore::ColSetFocus(int col, int show)
{
    if (!ColIsNull(col) && show)
        ColSetAllVisible(col);
    m_nColFocus = col;
}

int LattixCore::ColDefaultWidth() const
{
    int width = m_nHeadSizeCol;
    for (const LattixColumn* column : m_columns)
        width += std::abs(column->m_nDefaultWidth) + 1;
    return width + QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2;
}

void LattixCore::ColHide(int col)
{
    LattixColumn* column = m_columns[col];
    if (column->m_nWidth <= 0)
        return;
    const bool visible = ColIsVisible(col);
    const int start = column->m_nLeft;
    const int width = column->m_nWidth;
    column->m_nWidth = -width;
    if (col >= m_nColFixed)
        ++m_nColHidden;
    if (col == m_nColFirstVisible) {
        int next = ColNext(col);
        if (ColIsNull(next))
            next = ColPrevious(col);
        if (col < m_nColFixed)
            m_nColFixedWidth = -1;
        if (!ColIsNull(next))
            ColSetFirstVisible(next, 1);
        else
            ColCalcolate(NoIndex, 1);
    } else if (visible) {
        if (col < m_nColFixed)
            m_nColFixedWidth = -1;
        const int right = m_rectPosition.right() + 1;
        ColCalcolate(m_nColFirstVisible, 0);
        ColScroll(-(width + 1), start + width + 1, right);
        ColInvalidate(right - width - 1, right);
    }
    ColAutoResize(-1, -1);
    ColSetScroll();
    StateChange();
}

void LattixCore::ColShow(int col)
{
    LattixColumn* column = m_columns[col];
    if (column->m_nWidth >= 0)
        return;
    column->m_nWidth = -column->m_nWidth;
    if (col >= m_nColFixed)
        --m_nColHidden;
    if (ColIsNull(m_nColFirstVisible) && col >= m_nColFixed)
        m_nColFirstVisible = col;
    if (ColIsVisible(col) || col < m_nColFixed) {
        if (col < m_nColFixed)
            m_nColFixedWidth = -1;
        ColCalcolate(m_nColFirstVisible, 0);
        ColScroll(column->m_nWidth + 1, column->m_nLeft, m_rectPosition.right() + 1);
    }
    ColSetScroll();
    StateChange();
}

int LattixCore::ColIsVisible(int col) const
{
    if (ColIsNull(col) || m_columns[col]->m_nWidth <= 0)
        return 0;
    if (col < m_nColFixed)
        return 1;
    if (ColIsNull(m_nColFirstVisible))
        return 0;
    return m_nColFirstVisible <= col && col < m_nColFirstVisible + m_nColVisible - m_nColFixed;
}

int LattixCore::ColIsAllVisible(int col) const
{
    return ColIsVisible(col) && ColGetFinish(col) < m_rectPosition.right() + 1;
}

int LattixCore::ColNext(int col) const
{
    for (int i = std::max(col + 1, 0); i < ColCount(); ++i)
        if (m_columns[i]->m_nWidth > 0)
            return i;
    return ColCount();
}

int LattixCore::ColPrevious(int col) const
{
    for (int i = std::min(col - 1, ColCount() - 1); i >= 0; --i)
        if (m_columns[i]->m_nWidth > 0)
            return i;
    return -1;
}

int LattixCore::ColFirst() const
{
    return ColNext(-1);
}

int LattixCore::ColLast() const
{
    return ColPrevious(ColCount());
}

int LattixCore::ColPgDown(int col) const
{
    int space = m_rectPosition.right() + 1 - m_nHeadSizeCol - std::max(m_nColFixedWidth, 0);
    int i = col;
    while (space >= 0 && i < ColCount()) {
        if (m_columns[i]->m_nWidth > 0)
            space -= m_columns[i]->m_nWidth + 1;
        if (space >= 0)
            ++i;
    }
    return i;
}

int LattixCore::ColPgUp(int col) const
{
    int space = m_rectPosition.right() + 1 - m_nHeadSizeCol - std::max(m_nColFixedWidth, 0);
    int i = col - 1;
    bool ranOut = false;
    while (i >= 0) {
        if (m_columns[i]->m_nWidth > 0)
            space -= m_columns[i]->m_nWidth + 1;
        if (space < 0) {
            ranOut = true;
            break;
        }
        --i;
    }
    if (!ranOut || i == col - 1)
        return i;
    return ColNext(i);
}

int LattixCore::ColFind(int x) const
{
    if (x <= m_nHeadSizeCol)
        return NoIndex;
    for (int i = 0; i < m_nColFixed && i < ColCount(); ++i) {
        const LattixColumn* column = m_columns[i];
        if (column->m_nWidth > 0 && x < column->m_nLeft + column->m_nWidth)
            return i;
    }
    if (ColIsNull(m_nColFirstVisible))
        return NoIndex;
    const int end = std::min(ColCount(), m_nColFirstVisible + m_nColVisible - m_nColFixed);
    for (int i = m_nColFirstVisible; i < end; ++i) {
        const LattixColumn* column = m_columns[i];
        if (column->m_nWidth > 0 && x < column->m_nLeft + column->m_nWidth)
            return i;
    }
    return NoIndex;
}

int LattixCore::ColViewFirst() const
{
    if (m_nColFixed > 0)
        return ColIsVisible(0) ? 0 : ColViewNext(0);
    if (m_nColVisible == 0 || ColIsNull(m_nColFirstVisible))
        return NoIndex;
    if (m_columns[m_nColFirstVisible]->m_nWidth > 0)
        return m_nColFirstVisible;
    return ColViewNext(m_nColFirstVisible);
}

int LattixCore::ColViewLast() const
{
    if (m_nColVisible == 0 || ColIsNull(m_nColFirstVisible))
        return NoIndex;
    return m_nColFirstVisible + m_nColVisible - m_nColFixed - 1;
}

int LattixCore::ColViewNext(int col) const
{
    const int last = ColViewLast();
    for (;;) {
        if (col == m_nColFixed - 1)
            col = std::max(
                m_nColFirstVisible == NoIndex ? ColCount() : m_nColFirstVisible, m_nColFixed);
        else
            ++col;
        if (col > last || col >= ColCount())
            return -1;
        if (m_columns[col]->m_nWidth > 0)
            return col;
    }
}

int LattixCore::ColViewPrevious(int col) const
{
    for (;;) {
        if (col == m_nColFirstVisible && m_nColFixed > 0)
            col = m_nColFixed - 1;
        else
            --col;
        if (col < 0)
            return -1;
        if (m_columns[col]->m_nWidth > 0)
            return col;
    }
}

QRect LattixCore::ColGetPosition(int col, TypeColPosition_e type, int clip) const
{
    const LattixColumn* column = m_columns[col];
    int left = column->m_nLeft;
    const int right = column->m_nLeft + column->m_nWidth;
    if (type == colPositionButton)
        left = std::max(right - m_HeadColumnButtonWidth, column->m_nLeft);
    const int top = type == colPositionCells ? m_nHeadSizeRow : 0;
    const int bottom = (type == colPositionHead || type == colPositionButton)
        ? m_nHeadSizeRow - 1
        : m_rectPosition.bottom() + 1;
    // Rectangles are kept in the (left, top, right, bottom) convention, right and
    // bottom exclusive.
    QRect rect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    if (clip)
        rect = rect.intersected(m_rectPosition);
    return rect;
}

void LattixCore::ColScroll(int dx, int x1, int x2)
{
    if (!m_pWnd || dx == 0)
        return;
    QRect rect(QPoint(x1, 0), QPoint(x2 - 1, m_rectPosition.bottom()));
    rect = rect.intersected(m_rectPosition);
    if (rect.isValid())
        m_pWnd->scroll(dx, 0, rect);
}

void LattixCore::ColInvalidate(int x1, int x2)
{
    if (x2 > x1)
        Invalidate(QRect(QPoint(x1, 0), QPoint(x2 - 1, m_rectPosition.bottom())));
}

void LattixCore::ColRedrawHead(int col, int update)
{
    if (!ColIsVisible(col))
        return;
    const LattixColumn* column = m_columns[col];
    Invalidate(QRect(QPoint(column->m_nLeft - 1, 0),
        QPoint(column->m_nLeft + column->m_nWidth, m_nHeadSizeRow - 1)));
    if (update)
        UpdateGrid(1);
}

void LattixCore::ColRedraw(int col, int update)
{
    if (!ColIsVisible(col))
        return;
    ColInvalidate(ColGetStart(col), ColGetFinish(col));
    if (update)
        UpdateGrid(1);
}

void LattixCore::ColRedrawBegin(int col, int update)
{
    if (!ColIsVisible(col))
        return;
    ColInvalidate(m_nHeadSizeCol, ColGetFinish(col));
    if (update)
        UpdateGrid(1);
}

void LattixCore::ColRedrawEnd(int col, int update)
{
    if (!ColIsVisible(col))
        return;
    ColInvalidate(ColGetStart(col), m_rectPosition.right() + 1);
    if (update)
        UpdateGrid(1);
}

void LattixCore::ColSetScroll()
{
    if (!m_pHScroll)
        return;
    const int first = m_nColFixed > 0 ? ColNext(m_nColFixed - 1) : ColFirst();
    const int last = ColLast();
    // Positions count the shown columns, the fixed ones included, as the
    // thumb's position does (hidden columns take no place on the bar).
    int count = 0;
    int position = 0;
    for (int i = m_nColFixed; i < ColCount(); ++i) {
        if (m_columns[i]->m_nWidth > 0) {
            if (i < m_nColFirstVisible)
                ++position;
            ++count;
        }
    }
    const bool hide = ColIsNull(m_nColFirstVisible) || ColCount() <= 1 || ColIsNull(first)
        || (m_nColFirstVisible == first && ColIsAllVisible(last));
    if (hide) {
        if (m_nScrollFlags & 2) {
            m_nScrollFlags &= ~2;
            ScrollRelayout();
        }
        return;
    }
    const bool block = m_pHScroll->blockSignals(true);
    // The last column never becomes the first shown one by the thumb.
    m_pHScroll->setRange(m_nColFixed, m_nColFixed + std::max(count - 2, 0));
    m_pHScroll->setPageStep(1);
    m_pHScroll->setSingleStep(1);
    m_pHScroll->setValue(m_nColFixed + position);
    m_pHScroll->blockSignals(block);
    if (!(m_nScrollFlags & 2)) {
        m_nScrollFlags |= 2;
        ScrollRelayout();
    }
}
