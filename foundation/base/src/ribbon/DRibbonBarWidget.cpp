// The ribbon window: top row and the page of the selected tab.
//
// Every change of the ribbon only marks the window for a new layout, done once
// the events under way are finished: a command may change the ribbon from
// inside the click of a widget that the new layout replaces, and a module
// builds its tab with many calls under one redraw lock.

#include <kernix/DRibbonBarWidget.h>

#include "ribbon/DRibbonWidgets.h"

#include <kernix/DRibbonBar.h>

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
constexpr int UpdateInterval = 300;
constexpr int TabPadding = 12;
} // namespace

// ---- Tab strip

DRibbonTabStrip::DRibbonTabStrip(DRibbonBar* bar, QWidget* parent)
    : QWidget(parent)
    , m_pBar(bar)
{
    setObjectName(QStringLiteral("DRibbonTabStrip"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

DRibbonTabStrip::~DRibbonTabStrip() = default;

void DRibbonTabStrip::Refresh()
{
    m_places.clear();
    m_nBand = 0;
    if (m_pBar) {
        for (int i = 0; i < m_pBar->GetTabCount(); ++i) {
            DRibbonTab* tab = m_pBar->GetTab(i);
            if (tab->IsVisible() && tab->IsContextTab())
                m_nBand = DRibbonLook::ContextBand;
        }
        const QFontMetrics metrics(font());
        int x = 2;
        for (int i = 0; i < m_pBar->GetTabCount(); ++i) {
            DRibbonTab* tab = m_pBar->GetTab(i);
            if (!tab->IsVisible())
                continue;
            int width = metrics.horizontalAdvance(DRibbonStripMnemonic(tab->GetCaption()))
                + 2 * TabPadding;
            if (tab->IsContextTab()) {
                width = qMax(width,
                    metrics.horizontalAdvance(DRibbonStripMnemonic(tab->GetContextCaption()))
                        + 2 * TabPadding);
            }
            m_places.append({tab, QRect(x, m_nBand, width, DRibbonLook::TabHeight)});
            x += width + 1;
        }
        m_nWidth = x;
    }
    updateGeometry();
    update();
}

QRect DRibbonTabStrip::GetTabRect(int index) const
{
    const DRibbonTab* tab = m_pBar ? m_pBar->GetTab(index) : nullptr;
    for (const Place& place : m_places) {
        if (tab && place.tab == tab)
            return place.rect;
    }
    return QRect();
}

QSize DRibbonTabStrip::sizeHint() const
{
    return QSize(m_nWidth, m_nBand + DRibbonLook::TabHeight);
}

QSize DRibbonTabStrip::minimumSizeHint() const
{
    return QSize(0, m_nBand + DRibbonLook::TabHeight);
}

DRibbonTab* DRibbonTabStrip::TabAt(const QPoint& point) const
{
    for (const Place& place : m_places) {
        if (place.tab && place.rect.contains(point))
            return place.tab;
    }
    return nullptr;
}

void DRibbonTabStrip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    DRibbonTab* tab = TabAt(event->position().toPoint());
    if (!tab)
        return;
    tab->Select();
    if (m_pBar && !m_pBar->IsGroupsVisible())
        m_pBar->SetGroupsVisible(true);
}

void DRibbonTabStrip::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Folding the ribbon to its tabs and back.
    if (m_pBar && event->button() == Qt::LeftButton && TabAt(event->position().toPoint()))
        m_pBar->SetGroupsVisible(!m_pBar->IsGroupsVisible());
}

void DRibbonTabStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int baseline = m_nBand + DRibbonLook::TabHeight - 1;
    painter.setPen(DRibbonLook::Border());
    painter.drawLine(0, baseline, width(), baseline);

    // Context headings: one band over each run of tabs of the same context.
    for (int i = 0; i < m_places.size();) {
        const DRibbonTab* tab = m_places.at(i).tab;
        if (!tab || !tab->IsContextTab()) {
            ++i;
            continue;
        }
        QRect band = m_places.at(i).rect;
        int j = i + 1;
        while (j < m_places.size() && m_places.at(j).tab
            && m_places.at(j).tab->GetContextColor() == tab->GetContextColor()
            && m_places.at(j).tab->GetContextCaption() == tab->GetContextCaption()) {
            band = band.united(m_places.at(j).rect);
            ++j;
        }
        const QColor color = DRibbonLook::ContextColor(tab->GetContextColor());
        QColor wash = color;
        wash.setAlpha(40);
        painter.fillRect(QRect(band.left(), band.top(), band.width(), band.height() - 1), wash);
        const QRect heading(band.left(), 0, band.width(), m_nBand - 2);
        painter.fillRect(heading, color.lighter(150));
        painter.fillRect(QRect(heading.left(), heading.bottom() + 1, heading.width(), 3), color);
        painter.setPen(DRibbonLook::Text());
        painter.drawText(heading, Qt::AlignCenter, DRibbonStripMnemonic(tab->GetContextCaption()));
        i = j;
    }

    for (const Place& place : m_places) {
        if (!place.tab)
            continue;
        const QRect rect = place.rect;
        if (place.tab->IsSelected()) {
            QPainterPath path;
            path.moveTo(rect.left(), rect.bottom());
            path.lineTo(rect.left(), rect.top() + 2);
            path.lineTo(rect.left() + 2, rect.top());
            path.lineTo(rect.right() - 2, rect.top());
            path.lineTo(rect.right(), rect.top() + 2);
            path.lineTo(rect.right(), rect.bottom());
            painter.fillPath(path, DRibbonLook::Page());
            painter.setPen(DRibbonLook::Border());
            painter.drawPath(path);
            painter.setPen(DRibbonLook::Page());
            painter.drawLine(rect.left() + 1, rect.bottom(), rect.right() - 1, rect.bottom());
        }
        QFont font = painter.font();
        font.setBold(false);
        painter.setFont(font);
        painter.setPen(place.tab->IsContextTab()
                ? DRibbonLook::ContextColor(place.tab->GetContextColor()).darker(160)
                : DRibbonLook::Text());
        painter.drawText(rect, Qt::AlignCenter, DRibbonStripMnemonic(place.tab->GetCaption()));
    }
}

// ---- Ribbon window

DRibbonBarWidget::DRibbonBarWidget(DRibbonBar* bar, QWidget* parent)
    : QWidget(parent)
    , m_pBar(bar)
{
    setObjectName(QStringLiteral("DRibbonBarWidget"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_pLayout = new QVBoxLayout(this);
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->setSpacing(0);
    m_pTopRow = new QHBoxLayout;
    m_pTopRow->setContentsMargins(2, 0, 4, 0);
    m_pTopRow->setSpacing(2);
    m_pLeftRow = new QHBoxLayout;
    m_pLeftRow->setSpacing(1);
    m_pRightRow = new QHBoxLayout;
    m_pRightRow->setSpacing(1);
    m_pTabs = new DRibbonTabStrip(bar, this);
    m_pTopRow->addLayout(m_pLeftRow);
    m_pTopRow->addWidget(m_pTabs, 1, Qt::AlignBottom);
    m_pTopRow->addLayout(m_pRightRow);
    m_pLayout->addLayout(m_pTopRow);

    if (bar) {
        connect(bar, &DRibbonBar::layoutChanged, this, &DRibbonBarWidget::ScheduleLayout);
        connect(bar, &DRibbonBar::selectedTabChanged, this, &DRibbonBarWidget::ScheduleLayout);
    }
    m_updateTimer.setInterval(UpdateInterval);
    connect(&m_updateTimer, &QTimer::timeout, this, [this] {
        if (m_pBar)
            m_pBar->UpdateCommands();
    });
    RecalcLayout();
}

DRibbonBarWidget::~DRibbonBarWidget() = default;

void DRibbonBarWidget::ScheduleLayout()
{
    // What the controls change while the page is being built is in it already.
    if (m_bLayoutScheduled || m_bBuilding)
        return;
    m_bLayoutScheduled = true;
    QMetaObject::invokeMethod(
        this, [this] { RecalcLayout(); }, Qt::QueuedConnection);
}

void DRibbonBarWidget::RecalcLayout()
{
    m_bLayoutScheduled = false;
    if (m_pBar && m_pBar->IsRedrawLocked())
        return;
    m_bBuilding = true;
    m_widgets.clear();
    BuildTopRow();
    BuildPage();
    m_pTabs->Refresh();
    m_bBuilding = false;
    update();
}

void DRibbonBarWidget::FillRow(QHBoxLayout* row, const DRibbonControls* controls)
{
    for (DRibbonControl* control : controls->GetList()) {
        if (!control->IsVisible())
            continue;
        QWidget* widget = DRibbonCreateControlWidget(control, false, this);
        m_widgets.insert(control, widget);
        row->addWidget(widget, 0, Qt::AlignBottom);
    }
}

void DRibbonBarWidget::BuildTopRow()
{
    for (QHBoxLayout* row : {m_pLeftRow, m_pRightRow}) {
        while (QLayoutItem* item = row->takeAt(0)) {
            if (QWidget* widget = item->widget()) {
                widget->hide();
                widget->deleteLater();
            }
            delete item;
        }
    }
    if (!m_pBar)
        return;
    if (DRibbonControl* system = m_pBar->GetSystemButton()) {
        if (system->IsVisible()) {
            QWidget* widget = DRibbonCreateControlWidget(system, false, this);
            widget->setObjectName(QStringLiteral("DRibbonSystemButton"));
            widget->setStyleSheet(QStringLiteral("QToolButton { background: %1; color: white;"
                                                 " border: none; padding: 3px 10px; }")
                                      .arg(DRibbonLook::System().name()));
            m_widgets.insert(system, widget);
            m_pLeftRow->addWidget(widget, 0, Qt::AlignBottom);
        }
    }
    FillRow(m_pLeftRow, m_pBar->GetQuickAccessControls());
    FillRow(m_pRightRow, m_pBar->GetTabRowControls());
}

void DRibbonBarWidget::BuildPage()
{
    if (m_pPage) {
        m_pLayout->removeWidget(m_pPage);
        m_pPage->hide();
        m_pPage->deleteLater();
        m_pPage = nullptr;
    }
    DRibbonTab* tab = m_pBar ? m_pBar->GetSelectedTab() : nullptr;
    if (!tab || !m_pBar->IsGroupsVisible())
        return;
    m_pPage = new QWidget(this);
    m_pPage->setObjectName(QStringLiteral("DRibbonPage%1").arg(tab->GetID()));
    m_pPage->setAutoFillBackground(true);
    QPalette palette = m_pPage->palette();
    palette.setColor(QPalette::Window, DRibbonLook::Page());
    m_pPage->setPalette(palette);
    auto* row = new QHBoxLayout(m_pPage);
    row->setContentsMargins(2, 1, 2, 2);
    row->setSpacing(0);
    for (int i = 0; i < tab->GetGroupCount(); ++i) {
        DRibbonGroup* group = tab->GetGroup(i);
        if (!group->IsVisible())
            continue;
        // Controls that stand for changing lists put their entries in place.
        group->CalcDynamicSize();
        row->addWidget(DRibbonCreateGroupWidget(group, m_widgets, m_pPage));
    }
    row->addStretch(1);
    m_pLayout->addWidget(m_pPage);
}

QWidget* DRibbonBarWidget::GetControlWidget(const DRibbonControl* control) const
{
    return m_widgets.value(control);
}

QRect DRibbonBarWidget::GetTabRect(int index) const
{
    const QRect rect = m_pTabs->GetTabRect(index);
    return rect.isNull() ? rect : rect.translated(m_pTabs->pos());
}

QMenu* DRibbonBarWidget::CreatePopupMenu(DRibbonControl* control, QWidget* parent)
{
    return new DRibbonPopupMenu(control, parent);
}

void DRibbonBarWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_updateTimer.start();
    if (m_pBar)
        m_pBar->UpdateCommands();
}

void DRibbonBarWidget::hideEvent(QHideEvent* event)
{
    m_updateTimer.stop();
    QWidget::hideEvent(event);
}

void DRibbonBarWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), DRibbonLook::Background());
    painter.setPen(DRibbonLook::Border());
    painter.drawLine(0, height() - 1, width(), height() - 1);
}
