// Painting: cell colours by row parity and focus, cell rectangles and buttons,
// column and row heads, the paint pass of the whole grid, the focus frame, and
// the hit test that resolves every point of the grid to a zone, row and column.
//
// Rectangles follow the (left, top, right, bottom) convention with right and
// bottom exclusive; Rc() builds a QRect from it.

#include <lattix/LattixCore.h>

#include <QApplication>
#include <QPainter>
#include <QPolygon>
#include <QStyle>
#include <QWidget>

namespace {

QRect Rc(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}

void HLine(QPainter& dc, int x, int y, int length, const QColor& color)
{
    if (length > 0)
        dc.fillRect(QRect(x, y, length, 1), color);
}

void VLine(QPainter& dc, int x, int y, int length, const QColor& color)
{
    if (length > 0)
        dc.fillRect(QRect(x, y, 1, length), color);
}

int CellButtonWidth()
{
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarSliderMin) > 0
        ? std::max(QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent), 14)
        : 16;
}

} // namespace

// ---- Cell colours, positions, stepping ----------------------------------------------

QRgb LattixCore::CellGetBkColor(int row, int) const
{
    if (row == m_nRowFocus && row != NoIndex)
        return m_pTheme->clrCellRowFocused.rgb();
    if (row == m_nRowLastFocus && row != NoIndex)
        return m_pTheme->clrCellRowKillFocused.rgb();
    return (row & 1) ? m_pTheme->clrCellRowEven.rgb() : m_pTheme->clrCelleRowOdd.rgb();
}

QRgb LattixCore::CellGetTextDisabledColor(int row) const
{
    return (row & 1) ? m_pTheme->clrCellRowEvenDisabledText.rgb()
                     : m_pTheme->clrCellRowOddDisabledText.rgb();
}

QRgb LattixCore::CellGetTextColor(int row, int col)
{
    if (m_bReadOnly)
        return CellGetTextDisabledColor(row);
    if (!RowIsNull(row) && !ColIsNull(col) && !OnEditCell(row, col))
        return CellGetTextDisabledColor(row);
    if (row == m_nRowFocus && row != NoIndex)
        return m_pTheme->clrCellRowFocusedText.rgb();
    if (row == m_nRowLastFocus && row != NoIndex)
        return m_pTheme->clrCellRowKillFocusedText.rgb();
    return (row & 1) ? m_pTheme->clrCellRowEvenText.rgb() : m_pTheme->clrCellRowOddText.rgb();
}

bool LattixCore::CellIsColorEvenOdd() const
{
    return m_pTheme->clrCelleRowOdd != m_pTheme->clrCellRowEven
        && m_pTheme->clrCellRowOddText != m_pTheme->clrCellRowEvenText;
}

void LattixCore::CellNext(int& row, int& col, int count) const
{
    for (int i = 0; i < count; ++i) {
        int next = ColNext(col);
        if (ColIsNull(next)) {
            ++row;
            next = ColFirst();
        }
        if (row > m_nRowLast) {
            row = m_nRowLast;
            col = ColLast();
            return;
        }
        col = next;
    }
}

void LattixCore::CellPrevious(int& row, int& col, int count) const
{
    for (int i = 0; i < count; ++i) {
        int previous = ColPrevious(col);
        if (ColIsNull(previous)) {
            --row;
            previous = ColLast();
        }
        if (row < m_nRowFirst) {
            row = m_nRowFirst;
            col = ColFirst();
            return;
        }
        col = previous;
    }
}

QRect LattixCore::CellGetPosition(int row, int col, int tree, int clip)
{
    int left = ColGetStart(col);
    const int right = ColGetFinish(col);
    const int top = RowGetStart(row);
    if (tree == 1 && m_columns[col]->m_nId == m_nTreeCol) {
        const unsigned attrib = OnTreeGetAttrib(row);
        if (attrib != 0xFFFFFFFF)
            left += TreePosition(5, attrib);
    }
    QRect rect = Rc(left, top, right, top + m_nSizeRow);
    if (clip)
        rect = rect.intersected(m_rectPosition);
    return rect;
}

void LattixCore::CellRedraw(int row, int col, int update)
{
    if (RowIsVisible(row) && ColIsVisible(col)) {
        Invalidate(CellGetPosition(row, col, 0, 1));
        if (update)
            UpdateGrid(1);
    }
}

void LattixCore::CellReload(int row, int col)
{
    if (!RecordIsUsed())
        return;
    const bool editing = row == m_nRowFocus && col == m_nColFocus && m_pEdit;
    if (editing)
        UndoEdit();
    if (void* record = RecordGet(row)) {
        if (LattixDataColumn* data = m_columns[col]->m_pData) {
            try {
                RecordLoad(row, record, data);
            } catch (const DException& e) {
                EditError(e.GetErrorMessage());
            }
        }
    }
    CellRedraw(row, col, 0);
    if (editing)
        BeginEdit(0, 0);
}

// ---- Cell buttons -------------------------------------------------------------------

int LattixCore::ButtonGetType()
{
    if (IsFocusNull())
        return buttonNone;
    if (m_pEdit) {
        const int type = m_pEdit->EditButtonGet();
        if (type != buttonNone)
            return type;
    }
    LattixData data(this, LattixData::typeButtonType, m_nRowFocus, m_nColFocus, m_pRecordFocus);
    data.SetButtonType(buttonNone);
    try {
        DataExchange(data);
    } catch (const DException&) {
        return buttonNone;
    }
    return data.GetButtonType();
}

QRect LattixCore::ButtonGetPosition(const QRect& cell) const
{
    const int width = CellButtonWidth();
    const int left = std::max(cell.x(), cell.x() + cell.width() - width);
    return Rc(left, cell.y(), cell.x() + cell.width(), cell.y() + cell.height());
}

void LattixCore::ButtonSetState(int state)
{
    if (state == m_nButtonState)
        return;
    m_nButtonState = state;
    if (!IsFocusNull())
        Invalidate(ButtonGetPosition(CellGetPosition(m_nRowFocus, m_nColFocus, 1, 0)));
}

void LattixCore::ButtonDraw(QPainter* painter, QRect* rest, const QRect* cellIn)
{
    if (IsFocusNull())
        return;
    const QRect cell = cellIn ? *cellIn : CellGetPosition(m_nRowFocus, m_nColFocus, 1, 0);
    if (rest)
        *rest = cell;
    const int type = ButtonGetType();
    if (type == buttonNone)
        return;
    const QRect button = ButtonGetPosition(cell);
    if (rest)
        *rest = Rc(cell.x(), cell.y(), button.x(), cell.y() + cell.height());
    if (!painter)
        return;
    painter->save();
    painter->setClipRect(cell.intersected(m_rectPosition));
    const QColor back = m_pEdit ? QColor::fromRgb(m_pEdit->EditGetBackColor()) : QColor(Qt::white);
    // Held down it takes the status line's pressed look, under the pointer its
    // hot one.
    if (m_nButtonState & 1)
        m_pTheme->GradientFill(painter, button,
            (m_nButtonState & 2) ? m_pTheme->grdStatusBarTopFocusedSelected
                                 : m_pTheme->grdStatusBarTopSelected);
    else
        painter->fillRect(button, back);
    painter->setPen((m_nButtonState & 2) ? QColor(m_pTheme->clrStatusBarBorderFocusedSelected)
                                         : QColor(m_pTheme->clrCellBorder));
    painter->drawRect(button.adjusted(0, 0, -1, -1));
    painter->setPen(m_pTheme->clrTextHead);
    painter->setBrush(m_pTheme->clrTextHead);
    const QPoint c = button.center();
    if (type == buttonDropDown) {
        painter->drawPolygon(QPolygon({QPoint(c.x() - 3, c.y() - 1), QPoint(c.x() + 3, c.y() - 1),
            QPoint(c.x(), c.y() + 2)}));
    } else if (type == buttonFormula) {
        QFont font = painter->font();
        font.setItalic(true);
        font.setPixelSize(std::max(6, std::min(button.width(), button.height()) - 4));
        painter->setFont(font);
        painter->drawText(button, Qt::AlignCenter, QStringLiteral("fx"));
    } else {
        for (int i = -1; i <= 1; ++i)
            painter->fillRect(QRect(c.x() + i * 3 - 1, c.y() + 2, 2, 2), m_pTheme->clrTextHead);
    }
    painter->restore();
}

// ---- Heads ----------------------------------------------------------------------------

int LattixCore::ColHasButtonHead(int col) const
{
    return m_columns[col]->HasButtonHead();
}

void LattixCore::ColPaintHeadBackground(QPainter& dc, QRect rect, int col, int focused, int)
{
    const bool focus = focused || col == m_nColFocus;
    const LattixTheme::Gradient& gradient
        = focus ? m_pTheme->grdColHeadFocused : m_pTheme->grdColHead;
    const QColor border = focus ? m_pTheme->clrBorderHeadFocused : m_pTheme->clrBorderHead;
    m_pTheme->GradientFill(&dc, rect, gradient);
    const QColor left
        = (col - 1 == m_nColFocus && col - 1 >= std::min(m_nColFirstVisible, m_nColFixed))
        ? m_pTheme->clrBorderHeadFocused
        : border;
    VLine(dc, rect.x() - 1, rect.y(), rect.height(), left);
    HLine(dc, rect.x() - 1, rect.y() + rect.height(), rect.width() + 2, border);
    const QColor right = col + 1 == m_nColFocus ? m_pTheme->clrBorderHeadFocused : border;
    VLine(dc, rect.x() + rect.width(), rect.y(), rect.height(), right);
}

int LattixCore::ColGetHeadTextEnd(int col, const QRect& rect) const
{
    const int end = rect.x() + rect.width();
    if (ColHasButtonHead(col))
        return end - m_HeadColumnButtonWidth;
    const bool sorted
        = (m_columns[col]->m_nState & (LattixColumn::stateOrderAsc | LattixColumn::stateOrderDesc))
        != 0;
    return sorted ? end - 4 : end;
}

QString LattixCore::ColGetTextHeadPaint(int col)
{
    const LattixColumn* column = m_columns[col];
    QString text = column->GetTitleName();
    if (!column->m_strInfo.isEmpty())
        text += QLatin1Char('\n') + column->m_strInfo;
    OnColTextHeadReplace(col, text, false);
    return text;
}

void LattixCore::ColPaintHeadText(QPainter& dc, QRect rect, int col, int, int)
{
    QRect area = rect.adjusted(1, 1, -1, -1);
    area.setRight(ColGetHeadTextEnd(col, area) - 1);
    const QString text = ColGetTextHeadPaint(col);
    dc.setFont(m_font);
    dc.setPen(m_pTheme->clrTextHead);
    const QRect bound = dc.boundingRect(area, Qt::AlignHCenter | Qt::TextWordWrap, text);
    const int top = std::max(area.y(), area.y() + (area.height() - bound.height()) / 2);
    dc.drawText(Rc(area.x(), top, area.x() + area.width(), area.y() + area.height()),
        Qt::AlignHCenter | Qt::TextWordWrap, text);
}

void LattixCore::ColPaintHeadButton(QPainter& dc, QRect rect, int col, int focused, int hot)
{
    if (!ColHasButtonHead(col))
        return;
    QRect area = rect.adjusted(1, 1, -1, -1);
    const int end = area.x() + area.width() - m_HeadColumnButtonWidth;
    area.setLeft(end);
    const LattixTheme::Gradient& gradient = focused && hot ? m_pTheme->grdColHeadFocusedSelected
        : focused                                          ? m_pTheme->grdColHeadFocused
        : hot                                              ? m_pTheme->grdColHeadSelected
                                                           : m_pTheme->grdColHead;
    m_pTheme->GradientFill(&dc, area, gradient);
    const int x = end + (m_HeadColumnButtonWidth - 8) / 2;
    const int cx = x + 4;
    const int cy = area.y() + area.height() / 2;
    dc.setPen(m_pTheme->clrTextHead);
    dc.setBrush(m_pTheme->clrTextHead);
    dc.drawPolygon(QPolygon({QPoint(cx - 2, cy - 1), QPoint(cx + 2, cy - 1), QPoint(cx, cy + 1)}));
}

void LattixCore::ColPaintHead(QPainter& dc, QRect rect, int col, int focused, int hot)
{
    ColPaintHeadBackground(dc, rect, col, focused, hot);
    ColPaintHeadText(dc, rect, col, focused, hot);
    ColPaintHeadButton(dc, rect, col, focused, hot);
}

void LattixCore::RowPaintHeadBackground(QPainter& dc, QRect rect, int row, int focused, int hot)
{
    const LattixTheme::Gradient* gradient = &m_pTheme->grdRowHead;
    QColor border = m_pTheme->clrBorderHead;
    if (focused && hot) {
        gradient = &m_pTheme->grdRowHeadFocusedSelected;
        border = m_pTheme->clrBorderHeadFocused;
    } else if (focused) {
        gradient = &m_pTheme->grdRowHeadFocused;
        border = m_pTheme->clrBorderHeadFocused;
    } else if (hot) {
        gradient = &m_pTheme->grdRowHeadSelected;
        border = m_pTheme->clrBorderHeadSelected;
    }
    m_pTheme->GradientFill(&dc, rect, *gradient);
    const QColor top = (row - 1 == m_nRowFocus && row - 1 >= m_nRowFirstVisible)
        ? m_pTheme->clrBorderHeadFocused
        : border;
    HLine(dc, rect.x(), rect.y() - 1, rect.width(), top);
    VLine(dc, rect.x() + rect.width(), rect.y() - 1, rect.height() + 2, border);
    const QColor bottom = row + 1 == m_nRowFocus ? m_pTheme->clrBorderHeadFocused : border;
    HLine(dc, rect.x(), rect.y() + rect.height(), rect.width(), bottom);
}

void LattixCore::RowPaintHead(QPainter& dc, QRect rect, int row, int focused, int hot)
{
    if (rect.width() <= 0)
        return;
    RowPaintHeadBackground(dc, rect, row, focused, hot);
    int marker = 0;
    if (focused && RowGetState(row, stateModified))
        marker = 6;
    else if (!RowHasAttrib(rowNumbers) && RowHasAttrib(rowAppend) && row == m_nRowLast)
        marker = 7;
    const QRect inner = rect.adjusted(1, 1, -1, -1);
    if (marker) {
        m_pTheme->DrawImage(dc, marker, inner);
    } else if (RowHasAttrib(rowNumbers)) {
        dc.setFont(m_font);
        dc.setPen(m_pTheme->clrTextHead);
        dc.drawText(inner, Qt::AlignCenter | Qt::TextSingleLine, QString::number(row));
    }
}

void LattixCore::HeadPaint(QPainter& dc, QRect rect, int hot)
{
    m_pTheme->GradientFill(&dc, rect, hot ? m_pTheme->grdHeadSelected : m_pTheme->grdHead);
    if (HeadHasButton()) {
        const int r = rect.x() + rect.width();
        const int b = rect.y() + rect.height();
        dc.setPen(m_pTheme->clrTextHead);
        dc.setBrush(m_pTheme->clrTextHead);
        dc.drawPolygon(QPolygon({QPoint(r - m_HeadColumnButtonWidth + 8, b - 4),
            QPoint(r - 4, b - 4), QPoint(r - 4, b - m_HeadColumnButtonWidth + 8)}));
    }
}

void LattixCore::OnPaintRow(LattixData&)
{
}

// ---- The paint pass -------------------------------------------------------------------

void LattixCore::EventOnPaint(QPainter& dc, const QRect& clipIn)
{
    dc.save();
    const int right = m_rectPosition.right() + 1;
    const int bottom = m_rectPosition.bottom() + 1;
    dc.setClipRect(Rc(0, 0, right, bottom));
    const QRect clip = clipIn.intersected(Rc(0, 0, right, bottom));
    const int clipLeft = clip.x();
    const int clipTop = clip.y();
    const int clipRight = clip.x() + clip.width();
    const int clipBottom = clip.y() + clip.height();
    const LattixTheme& theme = *m_pTheme;

    if (m_nHeadSizeRow > 0 && m_nHeadSizeCol > 0 && clipTop < m_nHeadSizeRow
        && clipLeft < m_nHeadSizeCol)
        HeadPaint(dc, Rc(0, 0, m_nHeadSizeCol - 1, m_nHeadSizeRow - 1), 0);
    if (m_nHeadSizeCol > 0)
        VLine(dc, m_nHeadSizeCol - 1, 0, m_nRowsBottom, theme.clrBorderHead);
    if (m_nHeadSizeRow > 0)
        HLine(dc, 0, m_nHeadSizeRow - 1, m_nColsEnd, theme.clrBorderHead);
    if (m_nColsEnd < right && clipRight > m_nColsEnd)
        dc.fillRect(Rc(m_nColsEnd, 0, right, bottom), theme.clrSpace);
    if (m_nRowsBottom < bottom && clipBottom > m_nRowsBottom)
        dc.fillRect(Rc(0, m_nRowsBottom, m_nColsEnd, bottom), theme.clrSpace);

    // Column heads and the vertical grid lines.
    const int firstView = ColViewFirst();
    for (int col = firstView; col != -1 && col != NoIndex; col = ColViewNext(col)) {
        const LattixColumn* column = m_columns[col];
        const QRect head
            = Rc(column->m_nLeft, 0, column->m_nLeft + column->m_nWidth, m_nHeadSizeRow - 1);
        const int headRight = column->m_nLeft + column->m_nWidth;
        if (m_nHeadSizeRow > 0 && clipTop < m_nHeadSizeRow && column->m_nLeft < clipRight
            && headRight > clipLeft && col != m_nColFocus)
            ColPaintHead(dc, head, col, 0, m_nHotKind == zoneColButton && m_nHotCol == col);
        if (m_nHeadSizeRow > 0)
            VLine(dc, headRight, 0, m_nHeadSizeRow - 1, theme.clrBorderHead);
        if (m_nRowsBottom > m_nHeadSizeRow)
            VLine(dc, headRight, m_nHeadSizeRow, m_nRowsBottom - m_nHeadSizeRow,
                col == m_nColFixed - 1 ? theme.clrBorderHead : theme.clrCellBorder);
    }

    // Rows.
    if (m_nRowFirstVisible != NoIndex) {
        LattixData data(this, LattixData::typePaint, 0, 0, nullptr);
        data.SetArg(8, reinterpret_cast<std::intptr_t>(&dc));
        QRect cell;
        data.SetArg(9, reinterpret_cast<std::intptr_t>(&cell));
        int y = m_nHeadSizeRow;
        for (int row = m_nRowFirstVisible; row < m_nRowFirstVisible + m_nRowVisible;
             ++row, y += m_nSizeRow + 1) {
            const QRect headRect = Rc(0, y, m_nHeadSizeCol - 1, y + m_nSizeRow);
            if (!(y + m_nSizeRow >= clipTop && y < clipBottom))
                continue;
            if (m_nHeadSizeCol > 0)
                HLine(dc, 0, y + m_nSizeRow, m_nHeadSizeCol - 1, theme.clrBorderHead);
            if (m_nColsEnd > m_nHeadSizeCol)
                dc.fillRect(Rc(m_nHeadSizeCol, y + m_nSizeRow, m_nColsEnd, y + m_nSizeRow + 1),
                    theme.clrCellBorder);
            if (m_nHeadSizeCol > 0 && clipLeft < m_nHeadSizeCol && row != m_nRowFocus)
                RowPaintHead(
                    dc, headRect, row, 0, m_nHotKind == zoneRowHeadPassive && m_nHotRow == row);
            data = LattixData(
                this, LattixData::typePaint, row, 0, RecordIsUsed() ? RecordGet(row) : nullptr);
            data.SetArg(8, reinterpret_cast<std::intptr_t>(&dc));
            data.SetArg(9, reinterpret_cast<std::intptr_t>(&cell));
            for (int col = firstView; col != -1 && col != NoIndex; col = ColViewNext(col)) {
                const LattixColumn* column = m_columns[col];
                if (column->m_nLeft >= clipRight || column->m_nLeft + column->m_nWidth <= clipLeft)
                    continue;
                cell = Rc(column->m_nLeft, y, column->m_nLeft + column->m_nWidth, y + m_nSizeRow);
                data.SetColumn(col);
                data.SetBackColor(CellGetBkColor(row, col));
                data.SetForeColor(CellGetTextColor(row, col));
                data.SetArg(7, 0);
                data.SetArg(12, 0);
                data.SetFlags(0);
                OnPaintRow(data);
                if (column->m_nId == m_nTreeCol) {
                    const unsigned attrib = OnTreeGetAttrib(row);
                    if (attrib != 0xFFFFFFFF) {
                        const int indent = TreePosition(5, attrib);
                        QRect area = cell;
                        area.setRight(std::min(cell.right(), cell.left() + indent - 1));
                        TreePaint(
                            dc, area, attrib, OnTreeGetImage(row, attrib), data.GetBackColor());
                        cell.setLeft(cell.left() + indent);
                    }
                }
                if (!m_pEdit && row == m_nRowFocus && col == m_nColFocus) {
                    QRect rest;
                    const QRect whole = cell;
                    ButtonDraw(&dc, &rest, &whole);
                    cell = rest;
                }
                dc.save();
                dc.setClipRect(cell.intersected(Rc(0, 0, right, bottom)));
                try {
                    DataExchange(data);
                } catch (const DException&) {
                    // A cell that cannot paint itself shows its background.
                }
                dc.restore();
                if (!data.IsDrawDone())
                    dc.fillRect(cell, QColor::fromRgb(data.GetBackColor()));
            }
            if (RowIsSelected(row)) {
                dc.save();
                dc.setCompositionMode(QPainter::RasterOp_NotDestination);
                dc.fillRect(Rc(0, y, m_nColsEnd - 1, y + m_nSizeRow), Qt::black);
                dc.restore();
            }
        }
    }
    if (RowIsVisible(m_nRowFocus)) {
        const int start = RowGetStart(m_nRowFocus);
        RowPaintHead(dc, Rc(0, start, m_nHeadSizeCol - 1, start + m_nSizeRow), m_nRowFocus, 1, 0);
    }
    if (ColIsVisible(m_nColFocus)) {
        const LattixColumn* column = m_columns[m_nColFocus];
        ColPaintHead(dc,
            Rc(column->m_nLeft, 0, column->m_nLeft + column->m_nWidth, m_nHeadSizeRow - 1),
            m_nColFocus, 1, 0);
    }
    if (!RowIsVisible(m_nRowFocus) || !ColIsVisible(m_nColFocus)) {
        PaintFocus(dc, m_nRowLastFocus, m_nColLastFocus, 1);
    } else {
        PaintFocus(dc, m_nRowFocus, m_nColFocus, 0);
    }
    dc.restore();
    if (clipIn.bottom() >= m_rectPosition.bottom() + 1)
        StatusPaint(dc);
    if (m_nFullRepaint && !IsEdit() && RowIsVisible(m_nRowFocus) && ColIsVisible(m_nColFocus)
        && m_pEdit)
        ShowEditFocus(1, 0);
}

void LattixCore::PaintFocus(QPainter& dc, int row, int col, int lastFocus)
{
    if (!RowIsVisible(row) || !ColIsVisible(col))
        return;
    QRect rect = CellGetPosition(row, col, 0, 1);
    const QColor color
        = lastFocus ? m_pTheme->clrCellKillFocusedBorder : m_pTheme->clrCellFocusedBorder;
    for (int i = 0; i < s_nFocusBorderSize; ++i) {
        rect.adjust(-1, -1, 1, 1);
        HLine(dc, rect.x(), rect.y(), rect.width(), color);
        HLine(dc, rect.x(), rect.y() + rect.height() - 1, rect.width(), color);
        VLine(dc, rect.x(), rect.y(), rect.height(), color);
        VLine(dc, rect.x() + rect.width() - 1, rect.y(), rect.height(), color);
    }
}

void LattixCore::RedrawFocus(int row, int col)
{
    if (RowIsVisible(row) && ColIsVisible(col))
        Invalidate(CellGetPosition(row, col, 0, 1).adjusted(-2, -2, 2, 2));
}

void LattixCore::UpdateGrid(int fullRepaint)
{
    m_nFullRepaint = fullRepaint;
    // Qt paints the invalid region on its next paint pass; the flag only has to
    // tell that pass whether to place the editor again.
    m_nFullRepaint = 1;
}

void LattixCore::ShowEditFocus(int show, int makeVisible)
{
    if (m_nRowFocus == NoIndex || m_nColFocus == NoIndex)
        return;
    bool visible = IsFocusVisible();
    if (!visible && makeVisible) {
        RowSetAllVisible(m_nRowFocus);
        ColSetAllVisible(m_nColFocus);
        visible = true;
    }
    if (visible && m_pEdit) {
        if (show)
            ShowEdit();
        else
            m_pEdit->EditHide();
    }
}

bool LattixCore::IsFocusVisible() const
{
    return RowIsAllVisible(m_nRowFocus) && ColIsVisible(m_nColFocus);
}

// ---- Hit testing and size -------------------------------------------------------------

void LattixCore::HitTest(QPoint point, HitTest_t& result)
{
    result = HitTest_t();
    const int x = point.x();
    const int y = point.y();
    const int width = m_rectPosition.right() + 1;
    const int height = m_rectPosition.bottom() + 1;
    if (x < 0 || y < 0 || y >= height || x >= width) {
        StatusHitTest(point, result);
        return;
    }
    int row = RowFind(y);
    if (!RowIsNull(row) && row >= m_nRowFirstVisible + m_nRowVisible)
        row = NoIndex;
    const int col = ColFind(x);
    if (x <= m_nHeadSizeCol) {
        if (RowIsNull(row)) {
            if (x >= m_nHeadSizeCol - m_nMarginResize && y <= m_nHeadSizeRow
                && ColHasAttrib(colResizeHead))
                result.zone = zoneHeadColBorder;
            else if (y >= m_nHeadSizeRow - m_nMarginResize && y <= m_nHeadSizeRow + m_nMarginResize
                && RowHasAttrib(rowResizeHead))
                result.zone = zoneHeadRowBorder;
            else if (y > m_nHeadSizeRow)
                result.zone = zoneNone;
            else
                result.zone = zoneHead;
            return;
        }
        if (y >= RowGetFinish(row) - m_nMarginResize && RowHasAttrib(rowResize)) {
            result.zone = zoneRowBorder;
            result.row = row;
            return;
        }
        if (y <= RowGetStart(row) + m_nMarginResize) {
            if (row > m_nRowFirstVisible && RowHasAttrib(rowResize)) {
                result.zone = zoneRowBorder;
                result.row = row - 1;
                return;
            }
            if (row == m_nRowFirstVisible && RowHasAttrib(rowResizeHead)) {
                result.zone = zoneHeadRowBorder;
                return;
            }
        }
        result.zone = RowHasAttrib(rowSelect) ? zoneRowHead : zoneRowHeadPassive;
        result.row = row;
        return;
    }
    if (y > m_nHeadSizeRow) {
        if (RowIsNull(row) || ColIsNull(col))
            return;
        result.zone = zoneCell;
        result.row = row;
        result.column = col;
        const int left = ColGetStart(col);
        if (m_columns[col]->m_nId == m_nTreeCol) {
            const unsigned attrib = OnTreeGetAttrib(row);
            if (attrib != 0xFFFFFFFF && x - left < TreePosition(5, attrib)) {
                result.zone = zoneTreeButton;
                return;
            }
        }
        if (row == m_nRowFocus && col == m_nColFocus && ButtonGetType() != buttonNone
            && ColGetFinish(col) - x < CellButtonWidth())
            result.zone = zoneCellButton;
        return;
    }
    if (ColIsNull(col))
        return;
    result.column = col;
    if (x > ColGetFinish(col) - m_nMarginResize && ColHasAttrib(colResize)) {
        result.zone = zoneColBorder;
        return;
    }
    if (x <= ColGetStart(col) + m_nMarginResize) {
        const int before = ColViewPrevious(col);
        if (before < 0) {
            if (ColHasAttrib(colResizeHead)) {
                result.zone = zoneHeadColBorder;
                result.column = NoIndex;
                return;
            }
        } else if (ColHasAttrib(colResize)) {
            result.zone = zoneColBorder;
            result.column = before;
            return;
        }
    }
    if (x >= ColGetFinish(col) - m_HeadColumnButtonWidth && ColHasButtonHead(col)) {
        result.zone = zoneColButton;
        return;
    }
    result.zone = ColHasAttrib(colActiveHead) ? zoneColHead : zoneColHeadPassive;
}

void LattixCore::SetSize(int cx, int cy)
{
    if ((cx == -1 || cy == -1) && m_pWnd) {
        if (cx == -1)
            cx = m_pWnd->width();
        if (cy == -1)
            cy = m_pWnd->height();
    }
    // The status line takes the foot of the window and the scroll bars their
    // sides; the cells get the rest.
    StatusFilterCalcolate();
    StatusOrderCalcolate();
    cx = std::max(cx, 0);
    cy = std::max(cy, 0);
    m_sizeClient = QSize(cx, cy);
    StatusSize(cx, cy);
    m_rectPosition = QRect(0, 0, cx, cy);
    RowSetFirstVisible(RowIsNull(m_nRowFirstVisible) ? m_nRowFirst : m_nRowFirstVisible, 0);
    ColAutoResize(-1, -1);
    int first = m_nColFirstVisible;
    if (ColIsNull(first))
        first = m_nColFixed > 0 ? ColNext(m_nColFixed - 1) : ColFirst();
    if (ColIsNull(first)) {
        m_nColsEnd = m_nHeadSizeCol;
        m_nColVisible = 0;
    } else {
        ColSetFirstVisible(first, 0);
    }
    if (m_pWnd && m_pEdit)
        ShowEditFocus(1, 0);
}
