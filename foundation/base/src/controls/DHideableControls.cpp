#include <kernix/DHideableControls.h>

#include <QWidget>

DHideableRect DHideableRect::Of(const QWidget* widget)
{
    const QRect g = widget->geometry();
    return {g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
}

void DHideableControls::UnionRectArea(DHideableRect& a, const DHideableRect& b)
{
    if (b.IsEmpty())
        return;
    if (a.IsEmpty()) {
        a = b;
        return;
    }
    a.left = qMin(a.left, b.left);
    a.top = qMin(a.top, b.top);
    a.right = qMax(a.right, b.right);
    a.bottom = qMax(a.bottom, b.bottom);
}

void DHideableInfo::Reset()
{
    *this = DHideableInfo();
}

void DHideableInfo::AddHiddenArea(const DHideableRect& r)
{
    DHideableControls::UnionRectArea(hidden, r);
}

void DHideableInfo::AddMoveArea(const DHideableRect& r)
{
    DHideableControls::UnionRectArea(move, r);
}

void DHideableInfo::AddHiddenMargin(const DHideableRect& r)
{
    switch (dir) {
    case hideableUp:
        hidden.bottom = r.top;
        break;
    case hideableLeft:
        hidden.right = r.left;
        break;
    case hideableRight:
        hidden.left = r.right;
        break;
    case hideableDown:
        hidden.top = r.bottom;
        break;
    default:
        break;
    }
}

namespace {

DHideableRect widened(const QWidget* control)
{
    DHideableRect r = DHideableRect::Of(control);
    ++r.right;
    ++r.bottom;
    return r;
}

} // namespace

DHideableControls::DHideableControls(QWidget* dialog)
    : m_dialog(dialog)
{
}

void DHideableControls::BeginDefineAree(THideableDir dir)
{
    m_current.Reset();
    m_current.dir = dir;
}

void DHideableControls::AddHiddenArea(QWidget* control)
{
    if (control)
        m_current.AddHiddenArea(DHideableRect::Of(control));
}

void DHideableControls::AddMoveArea(QWidget* control)
{
    if (control)
        m_current.AddMoveArea(widened(control));
}

void DHideableControls::AddHiddenMargin(QWidget* control)
{
    if (control)
        m_current.AddHiddenMargin(DHideableRect::Of(control));
}

void DHideableControls::EndDefineAree()
{
    m_aree.append(m_current);
    m_current.Reset();
}

void DHideableControls::AddAree(QWidget* hidden, QWidget* move, THideableDir dir, QWidget* margin)
{
    if (!m_dialog || !hidden)
        return;
    DHideableInfo area;
    area.hidden = DHideableRect::Of(hidden);
    area.dir = static_cast<unsigned char>(dir & 0xFF);
    if (margin)
        area.AddHiddenMargin(DHideableRect::Of(margin));
    if (move)
        area.move = widened(move);
    m_aree.append(area);
}

void DHideableControls::AddAree(const DHideableInfo& area)
{
    m_aree.append(area);
}

void DHideableControls::AnalizeControls()
{
    if (!m_dialog)
        return;
    const auto children = m_dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        if (child->isWindow())
            continue;
        const DHideableRect r = DHideableRect::Of(child);
        const QPoint corners[4]
            = {{r.left, r.top}, {r.right, r.top}, {r.left, r.bottom}, {r.right, r.bottom}};
        bool hide = false;
        bool move = false;
        for (const DHideableInfo& area : std::as_const(m_aree)) {
            for (const QPoint& c : corners) {
                if (area.hidden.Contains(c)) {
                    hide = true;
                    break;
                }
                if (area.move.Contains(c))
                    move = true;
            }
            if (hide)
                break;
        }
        if (hide)
            m_hide.append(child);
        else if (move)
            m_move.append(child);
    }
    AdjustChildWindows();
}

void DHideableControls::AdjustChildWindows()
{
    for (const QPointer<QWidget>& w : std::as_const(m_hide))
        if (w)
            w->hide();
    for (const QPointer<QWidget>& w : std::as_const(m_move)) {
        if (!w)
            continue;
        QPoint p = w->pos();
        for (const DHideableInfo& area : std::as_const(m_aree))
            AdjustPoint(p, area);
        w->move(p);
    }
}

bool DHideableControls::AdjustPoint(QPoint& point, const DHideableInfo& area)
{
    if (!area.move.Contains(point))
        return false;
    switch (area.dir) {
    case hideableUp:
        point.ry() -= area.hidden.Height();
        return true;
    case hideableLeft:
        point.rx() -= area.hidden.Width();
        return true;
    case hideableRight:
        point.rx() += area.hidden.Width();
        return true;
    case hideableDown:
        point.ry() += area.hidden.Height();
        return true;
    default:
        return false;
    }
}
