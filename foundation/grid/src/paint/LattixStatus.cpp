// The status line at the foot of a grid: the record type, the focus row's number
// out of the rows, five navigation buttons, the filter area and the sort area.

#include <lattix/LattixCore.h>

#include "../core/LattixStrings.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>

namespace {

struct StatusMetrics
{
    QFont font;
    int lineHeight = 0;
    int height = 0;
    int button = 0;
    int typeWidth = 0;
    int numberWidth = 0;
};

const StatusMetrics& Metrics()
{
    static const StatusMetrics metrics = [] {
        StatusMetrics m;
        m.font = QApplication::font();
        m.font.setPointSize(8);
        const QFontMetrics fm(m.font);
        m.lineHeight = fm.height() + fm.leading();
        const int bar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        m.height = std::max(m.lineHeight + 5, bar);
        m.button = m.height - 4;
        m.typeWidth = 10 * fm.averageCharWidth();
        m.numberWidth = 14 * fm.averageCharWidth();
        return m;
    }();
    return metrics;
}

// Two gradients split at the middle of the status line.
void FillHalves(QPainter& dc, QRect rect, int middle, const LattixTheme::Gradient& top,
    const LattixTheme::Gradient& bottom)
{
    LattixTheme::GradientFill(
        &dc, QRect(rect.left(), rect.top(), rect.width(), middle - rect.top()), top);
    LattixTheme::GradientFill(
        &dc, QRect(rect.left(), middle, rect.width(), rect.bottom() + 1 - middle), bottom);
}

} // namespace

int LattixCore::StatusInit()
{
    return Metrics().height > 0 ? 1 : 0;
}

const QFont& LattixCore::StatusFont()
{
    return Metrics().font;
}

int LattixCore::StatusHeight()
{
    return Metrics().height;
}

int LattixCore::StatusButtonSize()
{
    return Metrics().button;
}

int LattixCore::StatusGetHeight() const
{
    return HasAttrib(attribStatus) ? Metrics().height : 0;
}

int LattixCore::ScrollWidth()
{
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

int LattixCore::ScrollHeight()
{
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

QRect LattixCore::StatusPosition() const
{
    // As wide as the cells and the vertical bar, whether the bar shows or not.
    const int top = m_rectPosition.height();
    return QRect(0, top, m_rectPosition.width() + ScrollWidth(), Metrics().height);
}

int LattixCore::StatusAreasRight() const
{
    if (!StatusGetHeight())
        return 0;
    const QRect area
        = m_nStatusOrderWidth > 0 ? StatusOrderGetPosition() : StatusFilterGetPosition();
    return area.right() + 1;
}

void LattixCore::RowNumberEdit(int)
{
    // The number box says which row has the focus and how many there are.
    if (m_pWnd && StatusGetHeight())
        m_pWnd->update(StatusNumberGetPosition());
}

void LattixCore::StatusPlaceBars()
{
    if (!m_pWnd || m_sizeClient.width() < 0)
        return;
    int width = m_sizeClient.width();
    int height = m_sizeClient.height();
    StatusSize(width, height);
}

void LattixCore::StatusSize(int& width, int& height)
{
    const int v = (m_nScrollFlags & 1) ? ScrollWidth() : 0;
    const int barHeight = ScrollHeight();
    QRect vertical;
    QRect horizontal;
    if (StatusGetHeight()) {
        const int s = StatusGetHeight();
        vertical = QRect(width - v, 0, v, std::max(height - s, 0));
        const int left = StatusAreasRight() + 1;
        horizontal = QRect(left, height - barHeight, std::max(width - v - left, 0), barHeight);
        height -= s;
    } else {
        vertical = QRect(width - v, 0, v, height);
        horizontal = QRect(0, height - barHeight, std::max(width - v, 0), barHeight);
        if (m_nScrollFlags & 2)
            height -= barHeight;
    }
    width -= v;
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (m_pVScroll) {
        m_pVScroll->setGeometry(vertical);
        m_pVScroll->setVisible((m_nScrollFlags & 1) != 0);
    }
    if (m_pHScroll) {
        m_pHScroll->setGeometry(horizontal);
        m_pHScroll->setVisible((m_nScrollFlags & 2) != 0 && horizontal.width() > 0);
    }
}

QRect LattixCore::StatusButtonGetPosition(unsigned id) const
{
    const StatusMetrics& m = Metrics();
    const int b = m.button;
    const int top = StatusPosition().top() + 3;
    int left = m.typeWidth;
    switch (id) {
    case statusFirst:
        break;
    case statusPrev:
        left += b + 2;
        break;
    case statusNext:
        left += 2 * b + m.numberWidth + 6;
        break;
    case statusLast:
        left += 3 * b + m.numberWidth + 8;
        break;
    case statusNew:
        left += 4 * b + m.numberWidth + 10;
        break;
    default:
        return QRect();
    }
    return QRect(left, top, b, b);
}

QRect LattixCore::StatusNumberGetPosition() const
{
    const QRect status = StatusPosition();
    const QRect prev = StatusButtonGetPosition(statusPrev);
    return QRect(
        prev.right() + 1 + 2, status.top() + 2, Metrics().numberWidth, status.height() - 3);
}

QRect LattixCore::StatusFilterGetPosition() const
{
    const QRect status = StatusPosition();
    const QRect last = StatusButtonGetPosition(statusNew);
    return QRect(last.right() + 1 + 3, status.top(), m_nStatusFilterWidth, status.height());
}

QRect LattixCore::StatusOrderGetPosition() const
{
    const QRect filter = StatusFilterGetPosition();
    return QRect(filter.right() + 1 + 1, filter.top(), m_nStatusOrderWidth, filter.height());
}

QString LattixCore::StatusNumberText() const
{
    if (RowIsNull(m_nRowFocus))
        return QString();
    const int rows = m_nRowLast - m_nRowFirst + 1 - (RowHasAttrib(rowAppend) ? 1 : 0);
    // "%rows" first: "%row" is its prefix.
    return LattixLoadString(LattixString::StatusRowCount)
        .replace(QLatin1String("%rows"), QString::number(rows))
        .replace(QLatin1String("%row"), QString::number(m_nRowFocus));
}

QString LattixCore::StatusFilterText() const
{
    return LattixLoadString(
        m_bRowFilter ? LattixString::StatusFiltered : LattixString::StatusNoFilter);
}

QString LattixCore::StatusOrderText() const
{
    if (OrderIsSet())
        return LattixLoadString(LattixString::StatusOrdered);
    return LattixLoadString(
        OrderCanInsert() ? LattixString::StatusInsertOrder : LattixString::StatusNoOrder);
}

QString LattixCore::StatusTooltipText(const HitTest_t& hit)
{
    switch (hit.zone) {
    case zoneStatusButton: {
        // A command string holds the menu prompt, a line break and the short tip.
        const QString command = LattixLoadString(hit.command);
        const qsizetype breakAt = command.indexOf(QLatin1Char('\n'));
        return breakAt < 0 ? QString() : command.mid(breakAt + 1);
    }
    case zoneStatusFilter:
        if (m_bRowFilter)
            return LattixLoadString(LattixString::StatusTipFilter) + m_strRowFilterTooltip;
        return LattixLoadString(LattixString::StatusTipNoFilter);
    case zoneStatusOrder: {
        if (!OrderIsSet())
            return LattixLoadString(OrderCanInsert() ? LattixString::StatusTipInsertOrder
                                                     : LattixString::StatusTipNoOrder);
        QStringList entries;
        const LattixOrderState& state = *m_pOrderState;
        for (int i = 0; i < state.Count(); ++i) {
            const int id = state[i].column;
            const int direction = state[i].type;
            QString entry;
            QString name;
            if (id == 0) {
                if (!OrderCanInsert())
                    continue;
                entry = OrderInsertName();
                name = OrderInsertOrderName(direction, false);
            } else {
                const int col = ColFindId(id);
                if (ColIsNull(col))
                    continue;
                entry = m_columns[col]->GetTitleName();
                name = ColGetOrderName(col, direction, false);
            }
            if (!name.isEmpty())
                entry += QStringLiteral(" [") + name + QLatin1Char(']');
            entries << entry;
        }
        return LattixLoadString(LattixString::StatusTipOrder) + entries.join(QStringLiteral(", "));
    }
    default:
        return QString();
    }
}

void LattixCore::StatusFilterCalcolate()
{
    m_nStatusFilterWidth = QFontMetrics(StatusFont()).horizontalAdvance(StatusFilterText()) + 6;
    if (const unsigned image = m_bRowFilter ? 8 : 9; m_pTheme && m_pTheme->GetImage(image, 0))
        m_nStatusFilterWidth += LattixTheme::ImageSize(image).width() + 2;
}

void LattixCore::StatusOrderCalcolate()
{
    bool sortable = false;
    for (const LattixColumn* column : m_columns)
        sortable = sortable || column->IsSortable();
    m_nStatusOrderWidth
        = sortable ? QFontMetrics(StatusFont()).horizontalAdvance(StatusOrderText()) + 6 : 0;
    if (const unsigned image = OrderIsSet() ? 10 : 11;
        sortable && m_pTheme && m_pTheme->GetImage(image, 0))
        m_nStatusOrderWidth += LattixTheme::ImageSize(image).width() + 2;
}

void LattixCore::StatusButtonDraw(QPainter& dc, unsigned id, bool pressed, bool hot)
{
    const LattixTheme& theme = *m_pTheme;
    const QRect status = StatusPosition();
    const int middle = status.top() + status.height() / 2;
    QRect rect = StatusButtonGetPosition(id);
    if (pressed || hot) {
        const QColor frame = pressed && hot ? theme.clrStatusBarBorderFocusedSelected
            : pressed                       ? theme.clrStatusBarBorderFocused
                                            : theme.clrStatusBarBorderSelected;
        dc.setPen(frame);
        dc.setBrush(Qt::NoBrush);
        dc.drawRect(rect.adjusted(0, 0, -1, -1));
        rect.adjust(1, 1, -1, -1);
        if (pressed && hot)
            FillHalves(dc, rect, middle, theme.grdStatusBarTopFocusedSelected,
                theme.grdStatusBarBottomFocusedSelected);
        else
            FillHalves(
                dc, rect, middle, theme.grdStatusBarTopSelected, theme.grdStatusBarBottomSelected);
    } else {
        const QRect full(rect.left(), status.top() + 1, rect.width(), status.height() - 1);
        FillHalves(dc, full, middle, theme.grdStatusBarTop, theme.grdStatusBarBottom);
    }
    const unsigned image = id == statusFirst ? 1
        : id == statusPrev                   ? 2
        : id == statusNext                   ? 3
        : id == statusLast                   ? 4
                                             : 5;
    m_pTheme->DrawImage(dc, image, rect, true, pressed, hot);
}

void LattixCore::StatusNumberDraw(QPainter& dc)
{
    const LattixTheme& theme = *m_pTheme;
    const QRect box = StatusNumberGetPosition();
    dc.setPen(QColor(theme.clrStatusBarBorderNumber));
    dc.setBrush(Qt::NoBrush);
    dc.drawRect(box.adjusted(0, 0, -1, -1));
    dc.fillRect(box.adjusted(1, 1, -1, -1), theme.clrStatusBarNumber);
    const QString text = StatusNumberText();
    if (text.isEmpty())
        return;
    dc.save();
    dc.setClipRect(box);
    dc.setFont(StatusFont());
    dc.setPen(QColor(theme.clrStatusBarText));
    dc.drawText(box.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    dc.restore();
}

namespace {
void DrawArea(QPainter& dc, const QRect& area, int top, bool on, bool pressed, bool hot,
    const LattixTheme::Gradient* pairs, const QString& text, const QColor& textColor,
    LattixTheme& theme, unsigned image)
{
    if (area.width() <= 0)
        return;
    if (on) {
        // pairs: own, hot or pressed, hot and pressed (top and bottom each).
        const int which = pressed && hot ? 2 : (pressed || hot) ? 1 : 0;
        const QRect rect(area.left() + 1, top + 2, area.width() - 3, area.bottom() + 1 - top - 2);
        FillHalves(
            dc, rect, area.top() + area.height() / 2, pairs[2 * which], pairs[2 * which + 1]);
        if (pressed) {
            dc.setPen(QPen(Qt::black, 1, Qt::DotLine));
            dc.setBrush(Qt::NoBrush);
            dc.drawRect(rect.adjusted(0, 0, -1, -1));
        }
    }
    dc.save();
    dc.setClipRect(area);
    int textLeft = area.left() + 3;
    if (theme.GetImage(image, 0)) {
        // The mark in its normal form while on, disabled while off.
        const QSize size = LattixTheme::ImageSize(image);
        const int y = std::max(area.top(), area.top() + (area.height() - size.height()) / 2);
        theme.DrawImage(dc, image, QRect(QPoint(area.left() + 2, y), size), on);
        textLeft = area.left() + 2 + size.width() + 2;
    }
    dc.setFont(LattixCore::StatusFont());
    dc.setPen(textColor);
    dc.drawText(QPoint(textLeft, top + 3 + QFontMetrics(dc.font()).ascent()), text);
    dc.restore();
}
} // namespace

void LattixCore::StatusFilterDraw(QPainter& dc, bool pressed, bool hot)
{
    const LattixTheme& t = *m_pTheme;
    const LattixTheme::Gradient pairs[] = {t.grdStatusBarTopFilter, t.grdStatusBarBottomFilter,
        t.grdStatusBarTopFilterHot, t.grdStatusBarBottomFilterHot,
        t.grdStatusBarTopFilterHotPressed, t.grdStatusBarBottomFilterHotPressed};
    DrawArea(dc, StatusFilterGetPosition(), StatusPosition().top(), m_bRowFilter != 0, pressed, hot,
        pairs, StatusFilterText(),
        m_bRowFilter ? t.clrStatusBarTextFilter : t.clrStatusBarTextFilterDisabled, *m_pTheme,
        m_bRowFilter ? 8 : 9);
}

void LattixCore::StatusOrderDraw(QPainter& dc, bool pressed, bool hot)
{
    const LattixTheme& t = *m_pTheme;
    const LattixTheme::Gradient pairs[] = {t.grdStatusBarTopOrder, t.grdStatusBarBottomOrder,
        t.grdStatusBarTopOrderHot, t.grdStatusBarBottomOrderHot, t.grdStatusBarTopOrderHotPressed,
        t.grdStatusBarBottomOrderHotPressed};
    const bool set = OrderIsSet() != 0;
    DrawArea(dc, StatusOrderGetPosition(), StatusPosition().top(), set, pressed, hot, pairs,
        StatusOrderText(), set ? t.clrStatusBarTextOrder : t.clrStatusBarTextOrderDisabled,
        *m_pTheme, set ? 10 : 11);
}

void LattixCore::StatusPaint(QPainter& dc)
{
    if (!StatusGetHeight())
        return;
    const LattixTheme& theme = *m_pTheme;
    const QRect status = StatusPosition();
    const int middle = status.top() + status.height() / 2;
    dc.save();
    dc.setClipRect(status);
    dc.fillRect(QRect(status.left(), status.top(), status.width(), 1), theme.clrStatusBarShadow);
    FillHalves(
        dc, status.adjusted(0, 1, 0, 0), middle, theme.grdStatusBarTop, theme.grdStatusBarBottom);
    for (unsigned id : {statusFirst, statusPrev, statusNext, statusLast, statusNew})
        StatusButtonDraw(dc, id, false, false);
    dc.setFont(StatusFont());
    dc.setPen(QColor(theme.clrStatusBarText));
    dc.drawText(
        QPoint(5, status.top() + 3 + QFontMetrics(StatusFont()).ascent()), m_strRowType + ":");
    StatusNumberDraw(dc);
    const auto separator = [&](int x) {
        dc.fillRect(QRect(x, status.top(), 1, status.height()), theme.clrStatusBarShadow);
    };
    separator(StatusButtonGetPosition(statusNew).right() + 1 + 2);
    StatusFilterDraw(dc, false, false);
    separator(StatusFilterGetPosition().right() + 1);
    if (m_nStatusOrderWidth > 0) {
        StatusOrderDraw(dc, false, false);
        separator(StatusOrderGetPosition().right() + 1);
    }
    dc.restore();
}

void LattixCore::StatusHitTest(QPoint point, HitTest_t& result) const
{
    if (!StatusGetHeight() || point.x() < 0 || point.y() < 0)
        return;
    const int top = StatusPosition().top() + 3;
    if (point.y() < top || point.y() >= top + Metrics().button)
        return;
    for (unsigned id : {statusFirst, statusPrev, statusNext, statusLast, statusNew}) {
        const QRect rect = StatusButtonGetPosition(id);
        if (point.x() >= rect.left() && point.x() <= rect.right()) {
            result.zone = zoneStatusButton;
            result.command = id;
            return;
        }
    }
    const QRect filter = StatusFilterGetPosition();
    if (point.x() >= filter.left() && point.x() <= filter.right()) {
        result.zone = zoneStatusFilter;
        return;
    }
    const QRect order = StatusOrderGetPosition();
    if (m_nStatusOrderWidth > 0 && point.x() >= order.left() && point.x() <= order.right())
        result.zone = zoneStatusOrder;
}
