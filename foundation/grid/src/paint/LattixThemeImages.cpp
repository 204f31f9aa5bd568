// The small images of a grid theme: the navigation buttons of the status line,
// the row-head marks and the filter and sort marks.
//
// Each group is one strip of icons of one size side by side, as an image list is
// loaded from a picture resource and cut; the strips are drawn here, at the
// sizes the layout expects, so that the library carries no picture files.

#include <lattix/LattixTheme.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace {

QImage EmptyStrip(int count, QSize size)
{
    QImage strip(size.width() * count, size.height(), QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    return strip;
}

// The five navigation marks, 10 by 7: first, preceding, next, last, new row.
QImage NavigationStrip(const QColor& ink)
{
    const QSize size(10, 7);
    QImage strip = EmptyStrip(5, size);
    QPainter dc(&strip);
    dc.setPen(Qt::NoPen);
    dc.setBrush(ink);
    const auto left = [&](int x) {
        dc.drawPolygon(QPolygon({QPoint(x + 3, 0), QPoint(x + 3, 6), QPoint(x, 3)}));
    };
    const auto right = [&](int x) {
        dc.drawPolygon(QPolygon({QPoint(x, 0), QPoint(x, 6), QPoint(x + 3, 3)}));
    };
    // first: a bar and a triangle pointing left
    dc.fillRect(QRect(2, 0, 1, 7), ink);
    left(4);
    // preceding
    left(10 + 3);
    // next
    right(20 + 3);
    // last: a triangle pointing right and a bar
    right(30 + 3);
    dc.fillRect(QRect(30 + 7, 0, 1, 7), ink);
    // new row: a triangle and a plus
    right(40 + 1);
    dc.fillRect(QRect(40 + 7, 1, 1, 5), ink);
    dc.fillRect(QRect(40 + 5, 3, 5, 1), ink);
    return strip;
}

// The row-head marks, 11 by 11: a pencil (the row holds changes not saved yet)
// and a star (the empty row where new data goes).
QImage RowHeadStrip()
{
    const QSize size(11, 11);
    QImage strip = EmptyStrip(2, size);
    QPainter dc(&strip);
    dc.setRenderHint(QPainter::Antialiasing);
    const QColor ink(40, 40, 40);
    dc.setPen(QPen(ink, 1));
    dc.setBrush(QColor(250, 200, 90));
    dc.drawPolygon(QPolygonF({QPointF(1.5, 9.5), QPointF(2.5, 6.5), QPointF(7.5, 1.5),
        QPointF(9.5, 3.5), QPointF(4.5, 8.5)}));
    dc.setBrush(Qt::NoBrush);
    const QPointF c(11 + 5.5, 5.5);
    for (int i = 0; i < 3; ++i) {
        QTransform turn;
        turn.translate(c.x(), c.y()).rotate(60 * i);
        dc.drawLine(turn.map(QLineF(0, -4.5, 0, 4.5)));
    }
    return strip;
}

// The filter marks, 14 by 12: a funnel filled (a filter is on) and drawn in
// outline (none).
QImage FilterStrip()
{
    const QSize size(14, 12);
    QImage strip = EmptyStrip(2, size);
    QPainter dc(&strip);
    dc.setRenderHint(QPainter::Antialiasing);
    const QPolygonF funnel({QPointF(1.5, 1.5), QPointF(12.5, 1.5), QPointF(8.5, 6.5),
        QPointF(8.5, 10.5), QPointF(5.5, 9.5), QPointF(5.5, 6.5)});
    dc.setPen(QPen(QColor(60, 60, 60), 1));
    dc.setBrush(QColor(70, 120, 200));
    dc.drawPolygon(funnel);
    dc.setBrush(Qt::NoBrush);
    dc.drawPolygon(funnel.translated(14, 0));
    return strip;
}

// The sort marks, 14 by 12: an arrow beside bars of growing length (an order
// is set) and the arrow alone (none).
QImage OrderStrip()
{
    const QSize size(14, 12);
    QImage strip = EmptyStrip(2, size);
    QPainter dc(&strip);
    const QColor ink(60, 60, 60);
    for (int i = 0; i < 2; ++i) {
        const int x = 14 * i;
        dc.fillRect(QRect(x + 3, 1, 1, 9), ink);
        dc.setPen(Qt::NoPen);
        dc.setBrush(ink);
        dc.drawPolygon(QPolygon({QPoint(x, 7), QPoint(x + 6, 7), QPoint(x + 3, 10)}));
        if (i == 0)
            for (int bar = 0; bar < 4; ++bar)
                dc.fillRect(QRect(x + 7, 1 + 3 * bar, 2 + 2 * bar, 2), QColor(70, 120, 200));
    }
    return strip;
}

} // namespace

QImage LattixThemeStrip(int resource)
{
    switch (resource) {
    case LattixTheme::stripNavigationGrey:
        return NavigationStrip(QColor(30, 30, 30));
    case LattixTheme::stripNavigation:
        return NavigationStrip(QColor(21, 66, 139));
    case LattixTheme::stripRowHead:
        return RowHeadStrip();
    case LattixTheme::stripFilter:
        return FilterStrip();
    case LattixTheme::stripOrder:
        return OrderStrip();
    default:
        return QImage();
    }
}

void LattixTheme::LoadImages(int navigationStrip)
{
    struct Group
    {
        int strip;
        unsigned firstId;
        int count;
        QSize size;
    };
    const Group groups[] = {
        {navigationStrip, 1, 5, QSize(10, 7)},
        {stripRowHead, 6, 2, QSize(11, 11)},
        {stripFilter, 8, 2, QSize(14, 12)},
        {stripOrder, 10, 2, QSize(14, 12)},
    };
    m_images.clear();
    for (const Group& group : groups) {
        const QImage strip = LattixThemeStrip(group.strip);
        for (int i = 0; i < group.count && (i + 1) * group.size.width() <= strip.width(); ++i) {
            const QImage icon = strip.copy(QRect(QPoint(i * group.size.width(), 0), group.size));
            m_images.emplace(group.firstId + unsigned(i), QIcon(QPixmap::fromImage(icon)));
        }
    }
}

const QIcon* LattixTheme::GetImage(unsigned id, int)
{
    // A grid may paint before its theme was initialised by a window.
    if (m_images.empty())
        LoadImages(m_nNavigationStrip);
    const auto it = m_images.find(id);
    return it == m_images.end() ? nullptr : &it->second;
}

void LattixTheme::DrawImage(
    QPainter& dc, unsigned id, const QRect& rect, bool enabled, bool pressed, bool hot)
{
    const QIcon* icon = GetImage(id, rect.width());
    if (!icon)
        return;
    const QSize size = ImageSize(id);
    const QIcon::Mode mode = !enabled ? QIcon::Disabled
        : pressed                     ? QIcon::Selected
        : hot                         ? QIcon::Active
                                      : QIcon::Normal;
    const QPoint at(rect.left() + (rect.width() - size.width()) / 2,
        rect.top() + std::max(0, (rect.height() - size.height()) / 2));
    dc.drawPixmap(at, icon->pixmap(size, 1.0, mode));
}

QSize LattixTheme::ImageSize(unsigned id)
{
    if (id >= 1 && id <= 5)
        return QSize(10, 7);
    if (id == 6 || id == 7)
        return QSize(11, 11);
    if (id >= 8 && id <= 11)
        return QSize(14, 12);
    return QSize();
}
