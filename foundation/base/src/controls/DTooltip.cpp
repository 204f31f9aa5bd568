// The process-wide tooltip window and the tree button.

#include <kernix/DTooltip.h>

#include <kernix/DMenu.h>

#include <QApplication>
#include <QFontDatabase>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QToolTip>
#include <QTreeView>

namespace {

class DTooltipWnd : public QWidget
{
public:
    DTooltipWnd()
        : QWidget(nullptr,
            Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                | Qt::WindowDoesNotAcceptFocus)
    {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFont(QToolTip::font());
    }

    QString m_strText;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QPalette palette = QToolTip::palette();
        painter.fillRect(rect(), palette.color(QPalette::ToolTipBase));
        painter.setPen(Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        if (!m_strText.isEmpty()) {
            painter.setPen(palette.color(QPalette::ToolTipText));
            painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_strText);
        }
    }
};

QPointer<DTooltipWnd>& tooltip()
{
    static QPointer<DTooltipWnd> window;
    return window;
}

DTooltipWnd* ensureTooltip()
{
    if (!tooltip())
        tooltip() = new DTooltipWnd;
    return tooltip();
}

QRect screenArea()
{
    if (QScreen* screen = QGuiApplication::primaryScreen())
        return screen->geometry();
    return QRect(0, 0, 1024, 768);
}

} // namespace

QSize DTooltipMeasure(const QString& text)
{
    const QFontMetrics metrics(QToolTip::font());
    const QSize size = metrics.size(Qt::TextSingleLine, text);
    return QSize(size.width() + 4, size.height() + 9);
}

void DTooltipBegin(int x, int y, const QString& text)
{
    DTooltipWnd* window = ensureTooltip();
    const QSize size = DTooltipMeasure(text);
    window->setGeometry(x - size.width() - 10, y - size.height() / 2, size.width(), size.height());
    window->show();
    window->raise();
}

void DTooltipBegin(int x, int y, int cx, int cy)
{
    DTooltipWnd* window = ensureTooltip();
    window->setGeometry(x, y, cx, cy);
    window->show();
    window->raise();
}

void DTooltipSet(const QString& text)
{
    DTooltipWnd* window = ensureTooltip();
    window->m_strText = text;
    if (text.isEmpty()) {
        window->repaint();
        return;
    }
    const QSize need = DTooltipMeasure(text);
    QRect frame = window->geometry();
    if (frame.width() >= need.width() && frame.height() >= need.height()) {
        window->repaint();
        return;
    }
    const QRect screen = screenArea();
    if (frame.width() < need.width()) {
        frame.setRight(frame.left() + need.width() + 10 - 1);
        if (frame.right() >= screen.width())
            frame.moveLeft(screen.width() - need.width() - 10);
    }
    if (frame.height() < need.height()) {
        frame.setBottom(frame.top() + need.height() - 1);
        if (frame.bottom() >= screen.height())
            frame.moveTop(screen.height() - frame.height());
    }
    window->setGeometry(frame);
    window->repaint();
}

void DTooltipEnd()
{
    if (DTooltipIsVisible())
        tooltip()->hide();
}

bool DTooltipIsVisible()
{
    return tooltip() && tooltip()->isVisible();
}

void DTooltipUnitialize()
{
    delete tooltip();
}

QWidget* DTooltipWindow()
{
    return tooltip();
}

// ---- DTreeButton ---------------------------------------------------------------

DTreeButton::DTreeButton() = default;

DTreeButton::~DTreeButton() = default;

bool DTreeButton::Create(QTreeView* tree, unsigned id)
{
    if (!tree)
        return false;
    m_pTree = tree;
    m_nId = id;
    setParent(tree->viewport());
    setFocusPolicy(Qt::TabFocus);
    setFont(tree->font());
    setEnabled(tree->isEnabled());
    setGeometry(QRect());
    hide();
    return true;
}

void DTreeButton::SetButtonStyle(ButtonStyle style)
{
    if (style == m_nStyle)
        return;
    m_nStyle = style;
    switch (style) {
    case ButtonNone:
        hide();
        break;
    case ButtonChoose:
        setIcon(QIcon());
        setText(QStringLiteral("..."));
        break;
    case ButtonMenu: {
        const QIcon arrow = QApplication::style()->standardIcon(QStyle::SP_ArrowDown);
        if (arrow.isNull()) {
            setText(QStringLiteral("..."));
        } else {
            setText(QString());
            setIcon(arrow);
        }
        update();
        break;
    }
    }
}

void DTreeButton::SetButtonStyle(ButtonStyle style, long data)
{
    m_nData = data;
    SetButtonStyle(style);
}

void DTreeButton::Reposition()
{
    if (m_nStyle == ButtonNone || !m_pTree)
        return;
    Reposition(m_pTree->currentIndex());
}

void DTreeButton::Reposition(const QModelIndex& item)
{
    if (m_nStyle == ButtonNone || !m_pTree)
        return;
    QRect line = item.isValid() ? m_pTree->visualRect(item) : QRect();
    if (!line.isValid()) {
        hide();
        return;
    }
    // The whole line, cut at the visible width; the button is a square at its end.
    const int right = m_pTree->viewport()->width();
    const int side = line.height();
    setGeometry(right - side, line.top(), side, side);
    show();
    raise();
}

void DTreeButton::ShowMenu(unsigned menuId, QWidget* owner)
{
    QMenu* loaded = DMenu::LoadMenu(menuId);
    if (!loaded)
        return;
    DMenu menu;
    menu.AddMenu(*loaded, 0, -1, 0);
    delete loaded;
    menu.TrackMenu(mapToGlobal(rect().topRight()), owner ? owner : m_pTree, -1);
}
