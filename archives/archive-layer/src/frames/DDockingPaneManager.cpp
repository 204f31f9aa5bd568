// Docking panes by id, the view of the archive window and the frames it shows,
// and the pane forms and pane-list control.
//
// Changing the view frame of an archive window: the frames kept visible as
// panes are taken stock of, the arrangement of the window's frame panes is saved
// for the frame that leaves, the leaving frame is hidden (or kept as a pane when
// the user locked it), the new frame enters the view with its own saved layout,
// and the window's frame panes saved for it come back (or its default linked
// frames are built).

#include <archivi/DDockingPaneManager.h>

#include <archivi/Archivi.h>
#include <archivi/DArchiviRegisteredNames.h>
#include <archivi/DDockingPaneFrame.h>

#include <kernix/DDockingPaneManagerLayout.h>
#include <kernix/DMenu.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPainter>
#include <QSet>

namespace {

Qt::DockWidgetArea areaOf(int direction)
{
    switch (direction) {
    case 0:
        return Qt::LeftDockWidgetArea;
    case 1:
        return Qt::RightDockWidgetArea;
    case 3:
        return Qt::BottomDockWidgetArea;
    default:
        return Qt::TopDockWidgetArea;
    }
}

} // namespace

// ---- DDockingPane ----

DDockingPane::DDockingPane(DDockingPaneManager* manager, long id, QWidget* parent)
    : QDockWidget(parent)
    , m_pManager(manager)
    , m_lId(id)
{
    setObjectName(QStringLiteral("Pane%1").arg(id));
    if (DDockingPaneFrameManager::SplitterGetLock())
        setFeatures(QDockWidget::DockWidgetClosable);
}

DDockingPane::~DDockingPane() = default;

void DDockingPane::SetTitle(const QString& title)
{
    // "long title\nshort title": the dock shows the long one.
    setWindowTitle(title.section(QLatin1Char('\n'), 0, 0));
}

void DDockingPane::closeEvent(QCloseEvent* event)
{
    QDockWidget::closeEvent(event);
    if (event->isAccepted() && m_pManager)
        m_pManager->OnPaneClosed(this);
}

// ---- DDockingPaneView ----

DDockingPaneView::DDockingPaneView(QWidget* parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
}

DDockingPaneView::~DDockingPaneView() = default;

void DDockingPaneView::SetFrame(QWidget* frame)
{
    if (m_pFrame == frame)
        return;
    if (m_pFrame && m_pFrame->parentWidget() == this)
        m_pFrame->hide();
    m_pFrame = frame;
    if (frame) {
        frame->setParent(this);
        frame->setGeometry(rect());
        frame->show();
    }
    update();
}

void DDockingPaneView::SetMessage(const QString& message)
{
    m_strMessage = message;
    update();
}

bool DDockingPaneView::event(QEvent* event)
{
    // With a hosted window commands go to that window only.
    if (m_pFrame
        && (event->type() == DMenuCommandEvent::EventType()
            || event->type() == DCommandUpdateEvent::EventType()))
        return QCoreApplication::sendEvent(m_pFrame, event);
    return QWidget::event(event);
}

void DDockingPaneView::paintEvent(QPaintEvent*)
{
    if (m_pFrame && m_pFrame->isVisible())
        return;
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (m_strMessage.isEmpty())
        return;
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, m_strMessage);
}

void DDockingPaneView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_pFrame)
        m_pFrame->setGeometry(0, 0, width(), height());
}

// ---- DDockingPaneManager ----

DDockingPaneManager::DDockingPaneManager(QMainWindow* window)
    : QObject(window)
    , m_pWindow(window)
{
}

DDockingPaneManager::~DDockingPaneManager()
{
    const auto managers = m_managers;
    for (DDockingPaneFrameManager* manager : managers)
        manager->DetachPaneManager();
    m_managers.clear();
}

DDockingPane* DDockingPaneManager::CreatePane(
    long id, const QRect& rect, int direction, DDockingPane* neighbour)
{
    if (DDockingPane* old = m_panes.value(id))
        DestroyPane(old);
    auto* pane = new DDockingPane(this, id, m_pWindow);
    m_panes.insert(id, pane);
    const Qt::DockWidgetArea area = areaOf(direction);
    if (neighbour && m_pWindow->dockWidgetArea(neighbour) != Qt::NoDockWidgetArea) {
        const Qt::Orientation split
            = (direction == 0 || direction == 1) ? Qt::Horizontal : Qt::Vertical;
        m_pWindow->splitDockWidget(neighbour, pane, split);
    } else {
        m_pWindow->addDockWidget(area, pane);
    }
    if (rect.isValid()) {
        if (direction == 0 || direction == 1)
            m_pWindow->resizeDocks({pane}, {rect.width()}, Qt::Horizontal);
        else
            m_pWindow->resizeDocks({pane}, {rect.height()}, Qt::Vertical);
    }
    return pane;
}

DDockingPane* DDockingPaneManager::FindPane(long id) const
{
    return id ? m_panes.value(id) : nullptr;
}

QList<DDockingPane*> DDockingPaneManager::GetPanes() const
{
    return m_panes.values();
}

void DDockingPaneManager::ShowPane(DDockingPane* pane)
{
    if (pane) {
        pane->show();
        pane->raise();
    }
}

void DDockingPaneManager::ClosePane(DDockingPane* pane)
{
    if (!pane || pane->isHidden())
        return;
    pane->hide();
    OnPaneClosed(pane);
}

void DDockingPaneManager::DestroyPane(DDockingPane* pane)
{
    if (!pane)
        return;
    m_panes.remove(pane->GetID());
    m_pWindow->removeDockWidget(pane);
    // A window the pane still holds is kept (the view may have taken it already).
    if (QWidget* window = pane->widget()) {
        const bool held = pane->isAncestorOf(window);
        pane->setWidget(nullptr);
        if (held) {
            window->hide();
            window->setParent(m_pWindow);
        }
    }
    delete pane;
}

void DDockingPaneManager::DestroyAll()
{
    const auto panes = m_panes.values();
    for (DDockingPane* pane : panes)
        DestroyPane(pane);
}

void DDockingPaneManager::AttachPane(DDockingPane* pane, DDockingPane* head)
{
    if (pane && head)
        m_pWindow->tabifyDockWidget(head, pane);
}

void DDockingPaneManager::SelectPane(DDockingPane* pane)
{
    if (pane)
        pane->raise();
}

void DDockingPaneManager::FloatPane(DDockingPane* pane, const QRect& rect)
{
    if (!pane)
        return;
    pane->setFloating(true);
    pane->setGeometry(rect);
}

void DDockingPaneManager::DockPanePoint(DDockingPane* pane, int direction)
{
    if (pane)
        m_pWindow->addDockWidget(areaOf(direction), pane);
}

bool DDockingPaneManager::LoadLayout(const QString& name, int version)
{
    return DDockingPaneManagerLayout::Load(m_pWindow, name, version) != 0;
}

void DDockingPaneManager::SaveLayout(const QString& name, int version)
{
    DDockingPaneManagerLayout::Save(m_pWindow, name, version);
}

void DDockingPaneManager::OnPaneClosed(DDockingPane* pane)
{
    // A frame shown as a pane of the archive window is hidden with its pane.
    if (m_pView && pane->GetID() < s_nFirstWindowPane) {
        if (auto* frame = qobject_cast<DDockingPaneFrame*>(pane->widget())) {
            if (m_pActiveFrame == frame)
                m_pActiveFrame = nullptr;
            frame->OnDockingHide();
            if (DDockingPaneFrameManager::SplitterGetDestroy()) {
                pane->setWidget(nullptr);
                delete frame;
            }
        }
        return;
    }
    if (auto* frame = qobject_cast<DDockingPaneFrame*>(m_pWindow))
        frame->OnPaneClosed(pane);
    else if (auto* base = qobject_cast<DDockingPaneFrameBase*>(m_pWindow))
        if (DDockingPaneFrame* main = base->GetMainPaneFrame())
            main->OnPaneClosed(pane);
}

void DDockingPaneManager::SetView(DDockingPaneView* view)
{
    if (m_pView)
        m_pView->SetFrame(nullptr);
    m_pView = view;
}

void DDockingPaneManager::SetViewMessage(const QString& message)
{
    SetViewFrame(nullptr);
    if (m_pView)
        m_pView->SetMessage(message);
}

void DDockingPaneManager::AttachFrameManager(DDockingPaneFrameManager* manager)
{
    if (manager && !m_managers.contains(manager))
        m_managers.append(manager);
}

void DDockingPaneManager::DetachFrameManager(DDockingPaneFrameManager* manager)
{
    m_managers.removeAll(manager);
}

QString DDockingPaneManager::GetViewLayoutName() const
{
    DDockingPaneFrame* frame = m_pViewFrame;
    if (!frame || !frame->GetFrameManager())
        return QString();
    return QString::asprintf("%s-%ld-v%d",
        frame->GetFrameManager()->GetLayoutName().toUtf8().constData(), frame->GetID(),
        frame->pPane->GetVersion());
}

void DDockingPaneManager::SetViewFrame(DDockingPaneFrame* frame)
{
    if (frame == m_pViewFrame)
        return;
    // 1. The frames kept visible as panes.
    QList<ShowFrameInfo> records;
    for (int i = int(m_keptFrames.size()) - 1; i >= 0; --i) {
        DDockingPane* pane = FindPane(m_keptFrames.at(i));
        if (!pane)
            continue;
        if (pane->IsClosed()) {
            m_keptFrames.removeAt(i);
            continue;
        }
        records.append({pane->geometry(), pane->isFloating(), m_keptFrames.at(i)});
    }
    // 2. The frame that leaves the view.
    if (DDockingPaneFrame* old = m_pViewFrame) {
        if (frame && m_pView)
            m_pView->setFocus();
        if (old->GetFrameManager() && old->GetFrameManager()->GetCanDockingLock())
            OnSaveLayout();
        if (old->IsDockingLock()) {
            if (!m_keptFrames.contains(old->GetID()))
                m_keptFrames.append(old->GetID());
            const QRect at = old->geometry();
            records.append({QRect(at.topLeft(), at.size() / 2), false, old->GetID()});
            if (m_pView)
                m_pView->SetFrame(nullptr);
            old->SetDockingLockFlag(false);
        } else {
            old->hide();
            old->OnDockingHide();
            if (DDockingPaneFrameManager::SplitterGetDestroy()) {
                if (m_pView && m_pView->GetFrame() == old)
                    m_pView->SetFrame(nullptr);
                m_pViewFrame = nullptr;
                delete old;
            }
        }
    } else if (m_pView) {
        m_pView->SetMessage(QString());
    }
    // 3. The new frame enters the view.
    m_pActiveFrame = frame;
    m_pViewFrame = frame;
    if (m_pView)
        m_pView->SetFrame(frame);
    DestroyFrames();
    // 4. Its layout, the window's panes saved for it and the kept frames.
    if (!frame)
        return;
    frame->OnDockingShow();
    if (frame->GetFrameManager() && frame->GetFrameManager()->GetCanDockingLock())
        OnLoadLayout();
    CheckFrames();
    for (int i = int(records.size()) - 1; i >= 0; --i) {
        const ShowFrameInfo& record = records.at(i);
        if (record.lId == frame->GetID())
            continue;
        for (DDockingPaneFrameManager* manager : std::as_const(m_managers)) {
            if (!manager->GetFrameInfo(record.lId))
                continue;
            QDockWidget* pane = manager->ShowFramePane(
                record.lId, QRect(0, 0, record.rect.width(), record.rect.height()), 2, 0);
            if (pane && record.bFloating)
                FloatPane(static_cast<DDockingPane*>(pane), record.rect);
            break;
        }
    }
}

void DDockingPaneManager::DestroyFrames()
{
    const auto panes = m_panes.values();
    for (DDockingPane* pane : panes) {
        if (pane->GetID() >= s_nFirstWindowPane)
            continue;
        if (QWidget* window = pane->widget()) {
            DSendRegisteredMessage(window, DDockingPaneFrameMessages::s_msgHide(), 0, 0);
            auto* frame = qobject_cast<DDockingPaneFrame*>(window);
            if (frame && pane->isAncestorOf(frame)) {
                pane->setWidget(nullptr);
                frame->setParent(m_pView ? static_cast<QWidget*>(m_pView) : m_pWindow);
                frame->hide();
            }
        }
        DestroyPane(pane);
    }
}

void DDockingPaneManager::CheckFrames()
{
    QSet<long> seen;
    if (m_pViewFrame)
        seen.insert(m_pViewFrame->GetID());
    const auto panes = m_panes.values();
    for (DDockingPane* pane : panes) {
        if (pane->GetID() >= s_nFirstWindowPane)
            continue;
        if (seen.contains(pane->GetID()))
            DestroyPane(pane);
        else
            seen.insert(pane->GetID());
    }
}

void DDockingPaneManager::OnLoadLayout()
{
    const QString name = GetViewLayoutName();
    // The panes of the layout must exist for the window to place them: the
    // default panes are built first, then the saved arrangement applied.
    CreateDefaultPanes();
    if (!name.isEmpty())
        LoadLayout(name, 0);
}

void DDockingPaneManager::OnSaveLayout()
{
    const QString name = GetViewLayoutName();
    if (!name.isEmpty())
        SaveLayout(name, 0);
}

void DDockingPaneManager::CreateDefaultPanes()
{
    DDockingPaneFrame* frame = m_pViewFrame;
    if (!frame || !frame->GetFrameManager())
        return;
    DDockingPaneFrameManager* manager = frame->GetFrameManager();
    using P = DDockingPaneFramePaneInfo;
    bool groupStart = false;
    QList<QDockWidget*> heads;
    for (const P* walk = frame->pPane + 1; walk->nKind != P::kindEnd; ++walk) {
        if (walk->nKind == P::kindGroup) {
            groupStart = true;
        } else if (walk->nKind == P::kindLinkedFrame && walk->pSubFrame) {
            QDockWidget* pane = manager->ShowFramePane(
                manager->GetFrameID(walk->pSubFrame), walk->GetRect(), walk->nDirection, 0);
            if (!pane)
                continue;
            if (groupStart) {
                heads.append(pane);
                groupStart = false;
            } else if (!heads.isEmpty()) {
                m_pWindow->tabifyDockWidget(heads.last(), pane);
            }
        } else if (walk->nKind == P::kindGroupEnd && !groupStart && !heads.isEmpty()) {
            heads.takeLast()->raise();
        }
    }
    for (const P* walk = frame->pPane + 1; walk->nKind != P::kindEnd; ++walk)
        if (walk->nKind == P::kindLinkedFrame && !walk->bOpen && walk->pSubFrame)
            manager->CloseFramePane(walk->pSubFrame);
    frame->SendMainViewMessage(
        DDockingPaneFrameMessages::s_msgLayoutDefault(), 0, reinterpret_cast<qintptr>(frame));
}

// ---- pane forms ----

DDockingPaneFormView::DDockingPaneFormView(QWidget* parent)
    : QWidget(parent)
{
}

DDockingPaneFormView::~DDockingPaneFormView() = default;

void DDockingPaneFormView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
        || event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

DDockingPaneDialog::DDockingPaneDialog(QWidget* parent)
    : QDialog(parent, Qt::Widget)
{
}

DDockingPaneDialog::~DDockingPaneDialog() = default;

void DDockingPaneDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
        || event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---- DDockingPaneControl ----

DDockingPaneControl::DDockingPaneControl(DDockingPaneFrameManager* manager,
    const DDockingPaneFrameInfo* frame, const DDockingPaneFramePaneInfo* entry, unsigned stopId)
    : DRibbonControl(DControlButton, 0)
    , m_pManager(manager)
    , m_pFrame(frame)
    , m_pEntry(entry)
    , m_nStopId(stopId)
{
}

DDockingPaneControl::~DDockingPaneControl() = default;

void DDockingPaneControl::OnCalcDynamicSize()
{
    DRibbonControls* bar = GetControls();
    if (!bar)
        return;
    // 1. What an earlier expansion put after the control goes.
    const int self = bar->IndexOf(this);
    while (self + 1 < bar->GetCount()) {
        DRibbonControl* next = bar->GetAt(self + 1);
        if (m_nStopId && next->GetID() == m_nStopId)
            break;
        bar->Remove(next);
    }
    DDockingPaneFrame* open = m_pManager && m_pFrame ? m_pManager->GetFrame(m_pFrame) : nullptr;
    if (!open) {
        SetVisible(true);
        return;
    }
    SetVisible(false);
    using P = DDockingPaneFramePaneInfo;
    struct Level
    {
        const P* entry;
        DRibbonControls* controls;
    };
    QList<Level> levels;
    int at = self + 1;
    auto place = [&](DRibbonControl* control) {
        if (levels.isEmpty()) {
            bar->Add(control, at++);
            return;
        }
        Level& level = levels.last();
        if (!level.controls) {
            DRibbonControls* outer
                = levels.size() > 1 ? levels.at(levels.size() - 2).controls : nullptr;
            auto* popup = new DRibbonControl(DControlButtonPopup, level.entry->nCommand);
            popup->SetCaption(ArchiviLoadString(15362) + open->GetName(level.entry));
            popup->SetFlags(DControlFlagManualUpdate);
            auto* popupBar = new DRibbonPopupBar(bar->GetRibbonBar());
            popup->SetCommandBar(popupBar);
            if (outer)
                outer->Add(popup);
            else
                bar->Add(popup, at++);
            level.controls = popupBar;
        }
        level.controls->Add(control);
    };
    const P* start = m_pEntry ? m_pEntry : m_pFrame->pPane;
    int depth = 0;
    for (const P* walk = start; walk->nKind != P::kindEnd; ++walk) {
        switch (walk->nKind) {
        case P::kindFrame:
        case P::kindHelp:
            ++depth;
            break;
        case P::kindSubFrame:
        case P::kindGroup:
            levels.append({walk, nullptr});
            ++depth;
            break;
        case P::kindSubFrameEnd:
        case P::kindGroupEnd:
            if (!levels.isEmpty())
                levels.removeLast();
            --depth;
            break;
        case P::kindHelpEnd:
            --depth;
            break;
        default:
            if (walk->IsPane() && walk->nCommand && m_pManager->CanShowPane(m_pFrame, walk)
                && !open->IsPaneHide(walk)) {
                auto* button = new DRibbonControl(DControlButton, walk->nCommand);
                button->SetCaption(ArchiviLoadString(15362) + open->GetName(walk));
                button->SetFlags(DControlFlagManualUpdate);
                button->SetChecked(open->IsPaneClosed(walk) ? 0 : 1);
                place(button);
            }
            break;
        }
        if (depth <= 0)
            break;
    }
    if (m_nRepair) {
        auto* repair = new DRibbonControl(DControlButton, DDockingPaneFrame::s_nIdRestoreLayout);
        repair->SetCaption(ArchiviLoadString(15363));
        repair->SetFlags(DControlFlagManualUpdate);
        repair->SetBeginGroup(true);
        bar->Add(repair, at++);
    }
}
