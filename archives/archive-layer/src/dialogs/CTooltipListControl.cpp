#include <archivi/CTooltipListControl.h>

#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>

CToolTip2::CToolTip2(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint)
    , m_pOwner(owner)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    QFont font = this->font();
    font.setPixelSize(13);
    setFont(font);
}

CToolTip2::~CToolTip2() = default;

QSize CToolTip2::TextSize() const
{
    const QFontMetrics metrics(font());
    const QStringList lines = m_strText.split(u'\n');
    int width = 0;
    for (const QString& line : lines)
        width = qMax(width, metrics.horizontalAdvance(line));
    return {width + 7, int(lines.size()) * metrics.height() + 2};
}

void CToolTip2::Show(const QString& text, const QPoint& position)
{
    if (m_bShown || text.isEmpty())
        return;
    m_strText = text;
    const QPoint global = m_pOwner ? m_pOwner->mapToGlobal(position) : position;
    setGeometry(QRect(global + QPoint(1, 1), TextSize()));
    m_bShown = true;
    show();
    raise();
}

void CToolTip2::Hide()
{
    hide();
    m_bShown = false;
}

void CToolTip2::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::ToolTipBase));
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::ToolTipText));
    const QFontMetrics metrics(font());
    const QStringList lines = m_strText.split(u'\n');
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(3, 1 + i * metrics.height() + metrics.ascent(), lines.at(i));
}

CTooltipListControl::CTooltipListControl(QWidget* parent)
    : QTreeWidget(parent)
    , m_pTip(new CToolTip2(this))
{
    setMouseTracking(true);
    setRootIsDecorated(false);
}

CTooltipListControl::~CTooltipListControl() = default;

QString CTooltipListControl::GetItemTip(int)
{
    return {};
}

void CTooltipListControl::OnHover(const QPoint& position)
{
    QTreeWidgetItem* item = itemAt(position);
    if (!item)
        return;
    const int index = indexOfTopLevelItem(item);
    if (index < 0 || index == m_nHover)
        return;
    m_nHover = index;
    QString text = GetItemTip(index);
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    if (text.isEmpty())
        return;
    m_pTip->Hide();
    m_pTip->Show(text, viewport()->mapTo(this, position) + QPoint(10, -5));
}

void CTooltipListControl::OnLeave()
{
    m_nHover = -1;
    m_pTip->Hide();
}

bool CTooltipListControl::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        OnHover(static_cast<QMouseEvent*>(event)->position().toPoint());
        break;
    case QEvent::Leave:
        OnLeave();
        break;
    case QEvent::ToolTip:
        return true; // the list's own tooltip stands in for the system's
    default:
        break;
    }
    return QTreeWidget::viewportEvent(event);
}

QTreeWidgetItem* TreeFindData(QTreeWidget* tree, QTreeWidgetItem* item, qint64 value)
{
    if (!tree)
        return nullptr;
    QList<QTreeWidgetItem*> stack {item ? item : tree->invisibleRootItem()};
    while (!stack.isEmpty()) {
        QTreeWidgetItem* current = stack.takeLast();
        for (int i = 0; i < current->childCount(); ++i) {
            QTreeWidgetItem* child = current->child(i);
            if (child->data(0, Qt::UserRole).toLongLong() == value)
                return child;
            if (child->childCount())
                stack << child;
        }
    }
    return nullptr;
}
