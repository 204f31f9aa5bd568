// The module frames: the frame base with its command bar and saved layout, and
// the module frame that builds its windows and panes from its pane table.
//
// Building a frame walks the pane table once with two stacks: the frame that
// receives the windows (the module frame, then each sub-frame or help frame
// while its bracket lasts) and the menu that names the panes (the frame's menu,
// then the menu of each sub-frame or group). Every window named by the table is
// made then; the docking panes around them are made by CreateDefaultPanes, again
// after "Ripristina riquadri", and the user's saved layout is applied over them
// when the frame is shown.
//
// A window whose pane id is the first-view id (0xE900) is its frame's central
// widget; every other window lives in a dock widget of its frame.

#include <archivi/DDockingPaneFrame.h>

#include <archivi/Archivi.h>
#include <archivi/DArchiviRegisteredNames.h>
#include <archivi/DDockingPaneHelp.h>
#include <archivi/DDockingPaneManager.h>

#include <kernix/DDockingPaneManagerLayout.h>
#include <kernix/DMenu.h>
#include <kernix/DResourceLanguage.h>
#include <kernix/DRibbonControl.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QCursor>
#include <QDockWidget>
#include <QMenu>
#include <QScreen>
#include <QToolBar>

#include <memory>

namespace {

using P = DDockingPaneFramePaneInfo;

std::function<int()>& linkKeyTest()
{
    static std::function<int()> test;
    return test;
}

std::unique_ptr<DUseResourceLanguage> useResources(const DDockingPaneFrameInfo* info)
{
    if (info && info->pResource)
        return std::make_unique<DUseResourceLanguage>(*info->pResource);
    return nullptr;
}

QString cleanName(QString text)
{
    text.replace(QLatin1String("\\n"), QLatin1String("\n"));
    return text;
}

QAction* findAction(const QMenu* menu, unsigned id)
{
    if (!menu)
        return nullptr;
    const auto actions = menu->actions();
    for (QAction* action : actions) {
        if (DMenu::GetId(action) == id && id)
            return action;
        if (QAction* inner = findAction(action->menu(), id))
            return inner;
    }
    return nullptr;
}

} // namespace

bool DRouteCommand(QObject* target, unsigned id, DCommandUpdateEvent* update)
{
    if (!target)
        return false;
    if (update)
        return QCoreApplication::sendEvent(target, update);
    DMenuCommandEvent command(id);
    return QCoreApplication::sendEvent(target, &command);
}

qintptr DSendRegisteredMessage(
    QObject* target, QEvent::Type message, quintptr wParam, qintptr lParam)
{
    if (!target)
        return 0;
    DRegisteredEvent event(message, wParam, lParam);
    QCoreApplication::sendEvent(target, &event);
    return event.m_lResult;
}

// ---- DDockingPaneFrameName ----

DDockingPaneFrameName::DDockingPaneFrameName(const DDockingPaneFrameInfo* frame)
{
    if (frame)
        Load(frame);
}

DDockingPaneFrameName::~DDockingPaneFrameName() = default;
DDockingPaneFrameName::DDockingPaneFrameName(DDockingPaneFrameName&&) noexcept = default;
DDockingPaneFrameName& DDockingPaneFrameName::operator=(DDockingPaneFrameName&&) noexcept = default;

void DDockingPaneFrameName::Load(const DDockingPaneFrameInfo* frame)
{
    Load(frame, frame ? frame->pPane : nullptr);
}

void DDockingPaneFrameName::Load(
    const DDockingPaneFrameInfo* frame, const DDockingPaneFramePaneInfo* entry)
{
    m_pMenu.reset();
    if (!entry || !entry->nCommand)
        return;
    auto use = useResources(frame);
    m_pMenu.reset(DMenu::LoadMenu(entry->nCommand));
}

QString DDockingPaneFrameName::GetName(unsigned id) const
{
    if (id == DDockingPaneFrame::s_nIdFilter)
        return ArchiviLoadString(48015);
    if (!m_pMenu)
        return QString();
    if (id) {
        const QAction* action = findAction(m_pMenu.get(), id);
        return action ? cleanName(action->text()) : QString();
    }
    if (m_pMenu->actions().isEmpty())
        return QString();
    QString text = m_pMenu->actions().at(0)->text();
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    if (tab >= 0)
        text.truncate(tab);
    else if (text.contains(QLatin1String("\\t")))
        text.truncate(text.indexOf(QLatin1String("\\t")));
    return cleanName(text);
}

// ---- DDockingPaneFrameBase ----

DDockingPaneFrameBase::DDockingPaneFrameBase(QWidget* parent)
    : QMainWindow(parent)
    , DDockingPaneFrameInfo {nullptr, nullptr, nullptr}
{
    setWindowFlags(Qt::Widget);
    setAnimated(false);
    setDockOptions(QMainWindow::AllowTabbedDocks | QMainWindow::AllowNestedDocks);
}

DDockingPaneFrameBase::~DDockingPaneFrameBase() = default;

DDockingPaneFrameManager* DDockingPaneFrameBase::GetFrameManager()
{
    return nullptr;
}

qintptr DDockingPaneFrameBase::SendMainViewMessage(
    QEvent::Type message, quintptr wParam, qintptr lParam)
{
    QWidget* view = centralWidget();
    return view ? DSendRegisteredMessage(view, message, wParam, lParam) : 0;
}

bool DDockingPaneFrameBase::Create(
    const DDockingPaneFrameInfo* info, QWidget* parent, DDockingPaneFrame* mainFrame)
{
    if (!info)
        return false;
    pResource = info->pResource;
    pPane = info->pPane;
    pMenu = info->pMenu;
    m_pMainFrame = mainFrame;
    setParent(parent, Qt::Widget);
    m_pPaneManager.reset();
    // The title and the layout name come from the first item of the frame's menu.
    QString title;
    if (GetResource()) {
        auto use = useResources(this);
        std::unique_ptr<QMenu> menu(DMenu::LoadMenu(GetResource()));
        if (menu && !menu->actions().isEmpty())
            title = menu->actions().at(0)->text();
    }
    SetTitle(title);
    return true;
}

bool DDockingPaneFrameBase::CreateCommandBars()
{
    if (!m_pToolBar) {
        m_pToolBar = new QToolBar(m_strTitle, this);
        m_pToolBar->setObjectName(QStringLiteral("ToolBar"));
        m_pToolBar->setMovable(false);
        addToolBar(Qt::TopToolBarArea, m_pToolBar);
        m_pToolBar->hide();
    }
    return true;
}

void DDockingPaneFrameBase::CreatePaneManager()
{
    if (!m_pPaneManager)
        m_pPaneManager = std::make_unique<DDockingPaneManager>(this);
}

void DDockingPaneFrameBase::SetTitle(const QString& text)
{
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    if (tab >= 0) {
        m_strTitle = text.left(tab);
        m_strLayoutName = text.mid(tab + 1);
    } else {
        m_strTitle = text;
        m_strLayoutName = text;
    }
    setWindowTitle(m_strTitle);
}

QString DDockingPaneFrameBase::GetPaneLayoutName()
{
    QString name = m_strLayoutName;
    if (m_pMainFrame && m_pMainFrame != this)
        name = m_pMainFrame->GetLayoutName() + QLatin1Char('-') + name;
    DDockingPaneFrameManager* manager = GetFrameManager();
    if (!manager && m_pMainFrame && m_pMainFrame != this)
        manager = m_pMainFrame->GetFrameManager();
    if (manager && !manager->GetLayoutName().isEmpty())
        name = manager->GetLayoutName() + QLatin1Char('-') + name;
    return name;
}

void DDockingPaneFrameBase::SaveLayout(bool close, int version)
{
    if (m_bPanesClosed)
        return;
    if (m_pPaneManager) {
        DDockingPaneManagerLayout::Save(this, GetPaneLayoutName(), version);
        if (close) {
            const auto panes = m_pPaneManager->GetPanes();
            for (DDockingPane* pane : panes)
                pane->hide();
        }
    }
    if (close) {
        if (m_pToolBar)
            m_pToolBar->hide();
        m_bPanesClosed = true;
    }
}

void DDockingPaneFrameBase::LoadLayout(int version)
{
    if (m_pPaneManager)
        DDockingPaneManagerLayout::Load(this, GetPaneLayoutName(), version);
    m_bPanesClosed = false;
    if (m_pToolBar && !m_pToolBar->actions().isEmpty())
        m_pToolBar->show();
}

int DDockingPaneFrameBase::EndLoopType() const
{
    if (!pPane)
        return 0;
    if (pPane->nKind == P::kindSubFrame)
        return P::kindSubFrameEnd;
    if (pPane->nKind == P::kindHelp)
        return P::kindHelpEnd;
    return 0;
}

bool DDockingPaneFrameBase::IsEndLoop(const DDockingPaneFramePaneInfo* entry) const
{
    return !entry || entry->nKind == P::kindEnd || (EndLoopType() && entry->nKind == EndLoopType());
}

void DDockingPaneFrameBase::TrackMenu(unsigned menuId, QWidget* owner, const QPoint& point)
{
    auto use = useResources(this);
    std::unique_ptr<QMenu> loaded(DMenu::LoadMenu(menuId));
    if (!loaded)
        return;
    DMenu menu;
    menu.AddMenu(*loaded, 0, -1, 0);
    const QPoint at = point.x() < 0 || point.y() < 0 ? QCursor::pos() : point;
    menu.TrackMenu(at, owner ? owner : this, -1);
}

void DDockingPaneFrameBase::ContextMenu(const QPoint& point)
{
    TrackMenu(GetResource(), this, point);
}

bool DDockingPaneFrameBase::OnCreateControl(DCreateControlEvent* request)
{
    if (!request)
        return false;
    if (request->id == 16024) {
        auto* label = new DRibbonControl(DControlLabel, request->id);
        label->SetCaption(ArchiviLoadString(15364));
        label->SetWidth(180);
        request->control = label;
        request->caption = label->GetCaption();
        request->type = DControlLabel;
        return true;
    }
    if (request->id && request->id == GetResource()) {
        auto use = useResources(this);
        std::unique_ptr<QMenu> menu(DMenu::LoadMenu(GetResource()));
        auto* control = new DRibbonControl(DControlButtonPopup, request->id);
        auto* popup = new DRibbonPopupBar(nullptr);
        if (menu && !menu->actions().isEmpty() && menu->actions().at(0)->menu())
            popup->LoadMenu(menu->actions().at(0)->menu());
        control->SetCommandBar(popup);
        control->SetCaption(m_strTitle);
        control->SetStyle(DButtonIconAndCaption);
        request->control = control;
        request->caption = m_strTitle;
        return true;
    }
    DDockingPaneFrameManager* manager = GetFrameManager();
    for (const P* walk = pPane ? pPane + 1 : nullptr; walk && !IsEndLoop(walk); ++walk) {
        if (walk->nCommand != request->id)
            continue;
        const QString riquadro = ArchiviLoadString(15362);
        if (walk->nKind == P::kindGroup || walk->nKind == P::kindSubFrame) {
            auto use = useResources(this);
            std::unique_ptr<QMenu> menu(DMenu::LoadMenu(walk->nCommand));
            auto* control = new DRibbonControl(DControlSplitButtonPopup, request->id);
            auto* popup = new DRibbonPopupBar(nullptr);
            QString first;
            if (menu && !menu->actions().isEmpty()) {
                first = menu->actions().at(0)->text();
                if (menu->actions().at(0)->menu())
                    popup->LoadMenu(menu->actions().at(0)->menu());
            }
            control->SetCommandBar(popup);
            control->SetCaption(riquadro + first);
            request->control = control;
            request->caption = control->GetCaption();
            return true;
        }
        if (walk->nKind == P::kindLinkedFrame) {
            if (manager) {
                QString name = manager->GetFrameName(walk->pSubFrame);
                if (!name.isEmpty())
                    request->caption = riquadro + name.section(QLatin1Char('\n'), -1);
            }
            return true;
        }
        if (walk->IsPane() && m_pMainFrame) {
            const QString name = m_pMainFrame->GetName(walk);
            request->caption = riquadro + name.section(QLatin1Char('\n'), -1).toLower();
            return true;
        }
    }
    return SendMainViewMessage(
               DCreateControlEvent::EventType(), 0, reinterpret_cast<qintptr>(request))
        != 0;
}

bool DDockingPaneFrameBase::OnCmdMsg(unsigned id, DCommandUpdateEvent* update)
{
    if (id == s_nIdCustomize || (id && id == GetResource())) {
        if (update)
            update->Enable(true);
        return true;
    }
    return false;
}

bool DDockingPaneFrameBase::event(QEvent* event)
{
    if (event->type() == DCommandUpdateEvent::EventType()) {
        auto* update = static_cast<DCommandUpdateEvent*>(event);
        return OnCmdMsg(update->GetId(), update);
    }
    if (event->type() == DMenuCommandEvent::EventType())
        return OnCmdMsg(static_cast<DMenuCommandEvent*>(event)->GetId(), nullptr);
    if (event->type() == DCreateControlEvent::EventType())
        return OnCreateControl(static_cast<DCreateControlEvent*>(event));
    return QMainWindow::event(event);
}

// ---- DDockingPaneFrame ----

DDockingPaneFrame::DDockingPaneFrame(QWidget* parent)
    : DDockingPaneFrameBase(parent)
{
    hide();
}

DDockingPaneFrame::~DDockingPaneFrame()
{
    m_bDestroying = true;
    if (m_pManager && !m_panes.isEmpty()) {
        auto use = useResources(this);
        SaveLayout(false);
        SendMainViewMessage(
            DDockingPaneFrameMessages::s_msgDestroy(), 0, reinterpret_cast<qintptr>(this));
    }
    if (DDockingPaneManager* panes = GetParentPaneManager()) {
        if (panes->GetViewFrame() == this)
            panes->m_pViewFrame = nullptr;
        if (panes->GetActiveFrameWnd() == this)
            panes->SetActiveFrame(nullptr);
        // A pane of the archive window that holds the frame lets it go.
        if (DDockingPane* pane = panes->FindPane(m_lId))
            if (pane->widget() == this)
                pane->setWidget(nullptr);
    }
    RibbonBarDestroy();
    m_pMainView = nullptr;
    if (m_pManager)
        m_pManager->OnDestroyFrame(this);
}

qintptr DDockingPaneFrame::SendMainViewMessage(
    QEvent::Type message, quintptr wParam, qintptr lParam)
{
    QWidget* view = GetMainViewMessage();
    return view ? DSendRegisteredMessage(view, message, wParam, lParam) : 0;
}

DDockingPaneManager* DDockingPaneFrame::GetParentPaneManager() const
{
    return m_pManager ? m_pManager->GetPaneManager() : nullptr;
}

QString DDockingPaneFrame::GetRootFrameName() const
{
    return m_pManager ? m_pManager->GetRootFrameName(m_lId) : QString();
}

DDockingPaneFrameBase* DDockingPaneFrame::GetActiveFrame()
{
    if (m_pPaneManager)
        if (DDockingPaneFrame* active = m_pPaneManager->GetActiveFrameWnd())
            return active;
    return this;
}

bool DDockingPaneFrame::Create(
    DDockingPaneFrameManager* manager, const DDockingPaneFrameInfo* info, long id)
{
    m_pManager = manager;
    m_lId = id;
    DDockingPaneManager* panes = manager ? manager->GetPaneManager() : nullptr;
    QWidget* parent = panes && panes->GetView() ? static_cast<QWidget*>(panes->GetView()) : nullptr;
    if (!info || !info->pPane)
        return false;
    if (!DDockingPaneFrameBase::Create(info, parent, this))
        return false;
    setObjectName(QStringLiteral("Frame%1").arg(id));
    hide();
    return Build();
}

DDockingPaneFrame::PaneWndInfo* DDockingPaneFrame::Record(const DDockingPaneFramePaneInfo* entry)
{
    const auto it = m_panes.find(entry);
    return it == m_panes.end() ? nullptr : &it.value();
}

const DDockingPaneFrame::PaneWndInfo* DDockingPaneFrame::Record(
    const DDockingPaneFramePaneInfo* entry) const
{
    const auto it = m_panes.constFind(entry);
    return it == m_panes.cend() ? nullptr : &it.value();
}

bool DDockingPaneFrame::Build()
{
    auto use = useResources(this);
    m_panes.clear();
    m_pMainView = nullptr;
    DDockingPaneCreateContext context;
    context.pDocument = m_pManager ? m_pManager->GetDocument() : nullptr;
    context.pManager = m_pManager;
    context.pFrame = this;

    QList<DDockingPaneFrameBase*> frames {this};
    m_frameList = {this};
    std::vector<DDockingPaneFrameName> names;
    names.emplace_back(this);
    bool first = true;
    int count = 0;
    for (const P* walk = pPane; walk->nKind != P::kindEnd; ++walk, ++count) {
        switch (walk->nKind) {
        case P::kindFrame:
        case P::kindLinkedFrame:
            break;
        case P::kindSubFrame: {
            DDockingPaneFrameName name;
            name.Load(this, walk);
            names.push_back(std::move(name));
            DDockingPaneFrameBase* sub = nullptr;
            context.pEntry = walk;
            if (walk->lpszViewClass) {
                QWidget* made
                    = DDockingPaneClass::Create(walk->lpszViewClass, frames.last(), context);
                sub = qobject_cast<DDockingPaneFrameBase*>(made);
                if (!sub) {
                    delete made;
                    return false;
                }
            } else {
                sub = new DDockingPaneFrameBase(frames.last());
            }
            const DDockingPaneFrameInfo subInfo {pResource, walk, pMenu};
            sub->Create(&subInfo, frames.last(), this);
            PaneWndInfo record;
            record.pWnd = sub;
            record.pFrame = frames.last();
            record.pEntry = walk;
            record.strName = names.back().GetName(0u);
            m_panes.insert(walk, record);
            if (walk->lpszViewClass)
                m_classes.insert(QByteArray(walk->lpszViewClass), walk);
            frames.append(sub);
            m_frameList.append(sub);
            first = true;
            break;
        }
        case P::kindSubFrameEnd:
            if (frames.size() > 1)
                frames.removeLast();
            if (names.size() > 1)
                names.pop_back();
            break;
        case P::kindGroup: {
            DDockingPaneFrameName name;
            name.Load(this, walk);
            names.push_back(std::move(name));
            break;
        }
        case P::kindGroupEnd:
            if (names.size() > 1)
                names.pop_back();
            break;
        case P::kindHelp: {
            auto* help = new DDockingPaneHelpFrame(frames.last());
            const DDockingPaneFrameInfo helpInfo {&ArchiviResourceLanguage(), walk, pMenu};
            help->Create(&helpInfo, frames.last(), this);
            PaneWndInfo record;
            record.pWnd = help;
            record.pFrame = frames.last();
            record.pEntry = walk;
            record.strName = help->GetTitle();
            m_panes.insert(walk, record);
            m_classes.insert(QByteArray("DDockingPaneHelpFrame"), walk);
            frames.append(help);
            m_frameList.append(help);
            first = true;
            break;
        }
        case P::kindHelpEnd:
            if (frames.size() > 1)
                frames.removeLast();
            break;
        default:
            if (!walk->IsPane() || !walk->lpszViewClass)
                break;
            context.pEntry = walk;
            QWidget* window
                = DDockingPaneClass::Create(walk->lpszViewClass, frames.last(), context);
            if (!window)
                return false;
            window->setObjectName(
                QStringLiteral("View%1").arg(first ? P::s_nFirstView : walk->lPaneId));
            if (walk->lPaneId == P::s_nFirstView || frames.last()->pPane->nKind == P::kindHelp)
                frames.last()->setCentralWidget(window);
            else
                window->hide();
            if (walk->bMainView)
                m_pMainView = window;
            PaneWndInfo record;
            record.pWnd = window;
            record.pFrame = frames.last();
            record.pEntry = walk;
            record.strName = names.back().GetName(walk);
            m_panes.insert(walk, record);
            m_classes.insert(QByteArray(walk->lpszViewClass), walk);
            first = false;
            break;
        }
    }
    if (!m_pMainView && count > 1 && pPane[1].lPaneId == P::s_nFirstView)
        if (const PaneWndInfo* second = Record(&pPane[1]))
            m_pMainView = second->pWnd;

    if (m_pManager)
        m_pManager->InitShowFrame(this);

    for (DDockingPaneFrameBase* frame : std::as_const(m_frameList))
        frame->CreateCommandBars();
    if (count > 1)
        CreatePaneManager();
    for (DDockingPaneFrameBase* frame : std::as_const(m_frameList))
        if (frame != this)
            frame->CreatePaneManager();

    SendMainViewMessage(
        DDockingPaneFrameMessages::s_msgCreate(), 0, reinterpret_cast<qintptr>(this));
    if (m_pMainView)
        SendMainViewMessage(DDockingPaneFrameMessages::s_msgLoadToolbar(), 0,
            reinterpret_cast<qintptr>(static_cast<QMainWindow*>(this)));
    if (count > 1)
        CreateDefaultPanes();
    return true;
}

QDockWidget* DDockingPaneFrame::MakePane(
    DDockingPaneFrameBase* holder, const DDockingPaneFramePaneInfo* entry, const QString& title)
{
    DDockingPaneManager* panes = holder->GetPaneManager();
    if (!panes)
        return nullptr;
    DDockingPane* pane = panes->CreatePane(
        entry->lPaneId, entry->GetRect(), entry->nDirection, panes->FindPane(entry->lNeighbour));
    pane->SetTitle(title);
    if (PaneWndInfo* record = Record(entry)) {
        if (record->pWnd) {
            pane->setWidget(record->pWnd);
            record->pWnd->show();
        }
        // A pane that no command toggles cannot be closed, hidden or floated.
        if (!entry->nCommand && entry->nKind != P::kindDockingLock)
            pane->setFeatures(QDockWidget::DockWidgetMovable);
    }
    return pane;
}

void DDockingPaneFrame::CreateDefaultPanes()
{
    struct Level
    {
        DDockingPaneFrameBase* frame;
        QDockWidget* head;
        bool groupStart;
    };
    QList<Level> stack {{this, nullptr, false}};
    const bool canLock = m_pManager && m_pManager->GetCanDockingLock();
    for (const P* walk = pPane + 1; walk->nKind != P::kindEnd; ++walk) {
        Level& level = stack.last();
        switch (walk->nKind) {
        case P::kindSubFrameEnd:
            if (stack.size() > 1)
                stack.removeLast();
            continue;
        case P::kindGroup:
            level.groupStart = true;
            continue;
        case P::kindGroupEnd:
            if (level.head)
                level.head->raise();
            level.head = nullptr;
            level.groupStart = false;
            continue;
        case P::kindLinkedFrame:
        case P::kindHelpEnd:
            continue;
        case P::kindDockingLock:
            if (!canLock)
                continue;
            break;
        default:
            break;
        }
        if (!walk->IsPane() || walk->lPaneId == P::s_nFirstView)
            continue;
        const PaneWndInfo* record = Record(walk);
        // The help view is its frame's client; the help frame has the pane.
        if (walk->nKind == P::kindDockingLock && record && record->pFrame
            && record->pFrame->pPane->nKind == P::kindHelp)
            continue;
        const long paneId = walk->lPaneId;
        if (!paneId)
            continue;
        QDockWidget* pane = MakePane(level.frame, walk, record ? record->strName : QString());
        if (!pane)
            continue;
        if (level.groupStart) {
            level.head = pane;
            level.groupStart = false;
        } else if (level.head) {
            level.frame->tabifyDockWidget(level.head, pane);
        }
        if (walk->nKind == P::kindSubFrame && record)
            if (auto* sub = qobject_cast<DDockingPaneFrameBase*>(record->pWnd.data()))
                stack.append({sub, nullptr, false});
    }
    for (auto it = m_panes.cbegin(); it != m_panes.cend(); ++it) {
        QDockWidget* pane = FindPane(it.key());
        if (!pane)
            continue;
        if (it.key()->bOpen && it.value().bShow)
            pane->show();
        else
            pane->hide();
    }
}

void DDockingPaneFrame::CheckLayout()
{
    for (auto it = m_panes.cbegin(); it != m_panes.cend(); ++it)
        if (!it.value().bShow)
            if (QDockWidget* pane = FindPane(it.key()))
                pane->hide();
}

void DDockingPaneFrame::LoadLayout()
{
    const int version = pPane->GetVersion();
    for (DDockingPaneFrameBase* frame : std::as_const(m_frameList))
        frame->DDockingPaneFrameBase::LoadLayout(version);
    CheckLayout();
    SendMainViewMessage(
        DDockingPaneFrameMessages::s_msgLayoutLoad(), 0, reinterpret_cast<qintptr>(this));
}

void DDockingPaneFrame::SaveLayout(bool close)
{
    const int version = pPane->GetVersion();
    for (DDockingPaneFrameBase* frame : std::as_const(m_frameList))
        frame->DDockingPaneFrameBase::SaveLayout(close, version);
}

void DDockingPaneFrame::RestoreLayout()
{
    for (DDockingPaneFrameBase* frame : std::as_const(m_frameList)) {
        if (!frame->GetPaneManager())
            continue;
        const auto panes = frame->GetPaneManager()->GetPanes();
        for (DDockingPane* pane : panes) {
            if (QWidget* window = pane->widget()) {
                pane->setWidget(nullptr);
                window->setParent(frame);
                window->hide();
            }
            frame->GetPaneManager()->DestroyPane(pane);
        }
    }
    CreateDefaultPanes();
    SendMainViewMessage(
        DDockingPaneFrameMessages::s_msgLayoutLoad(), 0, reinterpret_cast<qintptr>(this));
    SendMainViewMessage(
        DDockingPaneFrameMessages::s_msgLayoutRestore(), 0, reinterpret_cast<qintptr>(this));
    if (DDockingPaneManager* panes = GetParentPaneManager())
        DRouteCommand(panes->GetWindow(), s_nIdRestoreWindow, nullptr);
}

void DDockingPaneFrame::OnDockingShow()
{
    SendMainViewMessage(DDockingPaneFrameMessages::s_msgShow(), 0, reinterpret_cast<qintptr>(this));
    LoadLayout();
}

void DDockingPaneFrame::OnDockingHide()
{
    SaveLayout(true);
    SendMainViewMessage(DDockingPaneFrameMessages::s_msgHide(), 0, reinterpret_cast<qintptr>(this));
    RibbonBarHide();
}

void DDockingPaneFrame::OnDockingSaveData()
{
    SendMainViewMessage(
        DDockingPaneFrameMessages::s_msgSaveData(), 0, reinterpret_cast<qintptr>(this));
}

// ---- views ----

QWidget* DDockingPaneFrame::GetView() const
{
    if (pPane && pPane[0].nKind != P::kindEnd && pPane[1].lPaneId == P::s_nFirstView)
        if (const PaneWndInfo* record = Record(&pPane[1]))
            return record->pWnd;
    return nullptr;
}

QWidget* DDockingPaneFrame::GetView(unsigned paneId) const
{
    const P* entry = GetPaneInfo(paneId);
    const PaneWndInfo* record = entry ? Record(entry) : nullptr;
    return record ? record->pWnd.data() : nullptr;
}

QWidget* DDockingPaneFrame::GetView(const char* className) const
{
    const P* entry = m_classes.value(QByteArray(className ? className : ""));
    const PaneWndInfo* record = entry ? Record(entry) : nullptr;
    return record ? record->pWnd.data() : nullptr;
}

QWidget* DDockingPaneFrame::GetMainViewMessage() const
{
    if (m_pMainView)
        return m_pMainView;
    return GetView();
}

QList<QWidget*> DDockingPaneFrame::GetViews() const
{
    QList<QWidget*> views;
    for (const PaneWndInfo& record : m_panes)
        if (record.pWnd)
            views << record.pWnd;
    return views;
}

const DDockingPaneFramePaneInfo* DDockingPaneFrame::GetPaneInfo(unsigned paneId) const
{
    for (const P* walk = pPane; walk && walk->nKind != P::kindEnd; ++walk)
        if (walk->nKind != P::kindFrame && walk->IsPane() && walk->lPaneId == long(paneId))
            return walk;
    return nullptr;
}

unsigned DDockingPaneFrame::GetPaneID(const char* className) const
{
    const P* entry = m_classes.value(QByteArray(className ? className : ""));
    return entry ? unsigned(entry->lPaneId) : 0;
}

bool DDockingPaneFrame::GetPaneWndInfo(const char* className, PaneWndInfo& info) const
{
    const P* entry = m_classes.value(QByteArray(className ? className : ""));
    const PaneWndInfo* record = entry ? Record(entry) : nullptr;
    if (!record)
        return false;
    info = *record;
    return true;
}

bool DDockingPaneFrame::TestPaneWndInfo(const char* className) const
{
    return className && !m_classes.contains(QByteArray(className));
}

// ---- panes ----

QDockWidget* DDockingPaneFrame::FindPane(const DDockingPaneFramePaneInfo* entry) const
{
    const PaneWndInfo* record = entry ? Record(entry) : nullptr;
    if (!record || !record->pFrame || !record->pFrame->GetPaneManager())
        return nullptr;
    return record->pFrame->GetPaneManager()->FindPane(entry->lPaneId);
}

void DDockingPaneFrame::ShowPane(const DDockingPaneFramePaneInfo* entry)
{
    if (QDockWidget* pane = FindPane(entry))
        pane->show();
}

void DDockingPaneFrame::ClosePane(const DDockingPaneFramePaneInfo* entry)
{
    if (QDockWidget* pane = FindPane(entry))
        pane->hide();
}

void DDockingPaneFrame::FloatPane(const DDockingPaneFramePaneInfo* entry)
{
    QDockWidget* pane = FindPane(entry);
    if (!pane)
        return;
    pane->show();
    pane->setFloating(true);
    const QRect screen = QGuiApplication::primaryScreen()
        ? QGuiApplication::primaryScreen()->geometry()
        : QRect(0, 0, 800, 600);
    pane->setGeometry((screen.width() - 300) / 2, (screen.height() - 300) / 2, 300, 300);
}

bool DDockingPaneFrame::IsPaneClosed(const DDockingPaneFramePaneInfo* entry) const
{
    QDockWidget* pane = FindPane(entry);
    return !pane || pane->isHidden();
}

bool DDockingPaneFrame::IsPaneHide(const DDockingPaneFramePaneInfo* entry) const
{
    const PaneWndInfo* record = entry ? Record(entry) : nullptr;
    return record && !record->bShow;
}

void DDockingPaneFrame::SetPaneHide(const DDockingPaneFramePaneInfo* entry, bool hide)
{
    PaneWndInfo* record = entry ? Record(entry) : nullptr;
    if (!record)
        return;
    record->bShow = !hide;
    if (hide)
        ClosePane(entry);
}

QString DDockingPaneFrame::GetName(const DDockingPaneFramePaneInfo* entry) const
{
    const PaneWndInfo* record = entry ? Record(entry) : nullptr;
    return record ? record->strName : QString();
}

void DDockingPaneFrame::SetTitle(const char* className, const QString& title)
{
    const P* entry = m_classes.value(QByteArray(className ? className : ""));
    PaneWndInfo* record = entry ? Record(entry) : nullptr;
    if (!record)
        return;
    record->strName = title;
    if (auto* pane = qobject_cast<DDockingPane*>(FindPane(entry)))
        pane->SetTitle(title);
}

void DDockingPaneFrame::TogglePaneView(const DDockingPaneFramePaneInfo* entry)
{
    PaneWndInfo* record = entry ? Record(entry) : nullptr;
    if (!record)
        return;
    if (QDockWidget* pane = FindPane(entry)) {
        if (!pane->isHidden())
            pane->hide();
        else if (record->bShow)
            pane->show();
        return;
    }
    if (record->bShow && record->pFrame)
        if (QDockWidget* pane = MakePane(record->pFrame, entry, record->strName))
            pane->show();
}

// ---- docking lock ----

void DDockingPaneFrame::DockingLock()
{
    DDockingPaneManager* panes = GetParentPaneManager();
    if (!panes)
        return;
    if (panes->GetViewFrame() == this) {
        m_bDockingLock = !m_bDockingLock;
        SendMainViewMessage(DDockingPaneFrameMessages::s_msgLock(), m_bDockingLock ? 1 : 0,
            reinterpret_cast<qintptr>(this));
        return;
    }
    if (DDockingPane* pane = panes->FindPane(m_lId))
        if (!pane->IsClosed())
            panes->ClosePane(pane);
    m_bDockingLock = false;
}

bool DDockingPaneFrame::IsDockingLock() const
{
    DDockingPaneManager* panes = GetParentPaneManager();
    if (!panes || panes->GetViewFrame() == this)
        return m_bDockingLock;
    DDockingPane* pane = panes->FindPane(m_lId);
    return pane && !pane->IsClosed();
}

// ---- ribbon ----

DRibbonBar* DDockingPaneFrame::RibbonBarGet() const
{
    return m_pManager ? m_pManager->GetRibbonBar() : nullptr;
}

DRibbonTab* DDockingPaneFrame::RibbonBarShowTab(unsigned id, const QString& caption, int color)
{
    DRibbonBar* bar = RibbonBarGet();
    if (!bar)
        return nullptr;
    DRibbonTab* tab = bar->FindTab(id);
    if (tab && tab->GetData() != this) {
        bar->RemoveTab(tab);
        tab = nullptr;
    }
    if (!tab) {
        auto use = useResources(this);
        tab = bar->AddTab(id);
        tab->SetData(this);
        tab->SetContextTab(color, caption);
    }
    tab->SetVisible(true);
    m_ribbonTabs.append(id);
    return tab;
}

void DDockingPaneFrame::RibbonBarHideTab(unsigned id)
{
    if (DRibbonBar* bar = RibbonBarGet())
        if (DRibbonTab* tab = bar->FindTab(id))
            tab->SetVisible(false);
}

void DDockingPaneFrame::RibbonBarHide()
{
    for (unsigned id : std::as_const(m_ribbonTabs))
        RibbonBarHideTab(id);
}

void DDockingPaneFrame::RibbonBarDestroy()
{
    DRibbonBar* bar = RibbonBarGet();
    if (bar)
        for (unsigned id : std::as_const(m_ribbonTabs))
            if (DRibbonTab* tab = bar->FindTab(id))
                if (tab->GetData() == this)
                    bar->RemoveTab(tab);
    m_ribbonTabs.clear();
}

void DDockingPaneFrame::RibbonBarLockRedraw()
{
    if (DRibbonBar* bar = RibbonBarGet())
        bar->LockRedraw();
}

void DDockingPaneFrame::RibbonBarUnlockRedraw()
{
    if (DRibbonBar* bar = RibbonBarGet())
        bar->UnlockRedraw();
}

// ---- commands ----

void DDockingPaneFrame::SetLinkKeyTest(std::function<int()> test)
{
    linkKeyTest() = std::move(test);
}

bool DDockingPaneFrame::OnCreateControl(DCreateControlEvent* request)
{
    if (request && !request->control && m_pManager
        && !m_pManager->CanShowMenu(this, long(request->id), this)) {
        // A command the user may not use gets no control.
        auto* hidden = new DRibbonControl(request->type, request->id);
        hidden->SetVisible(false);
        request->control = hidden;
        return true;
    }
    return DDockingPaneFrameBase::OnCreateControl(request);
}

bool DDockingPaneFrame::OnCmdMsg(unsigned id, DCommandUpdateEvent* update)
{
    // The frame's permission table decides first, whatever sent the command.
    if (m_pManager && !m_pManager->CanShowMenu(this, long(id), this)) {
        if (update)
            update->Enable(false);
        return true;
    }
    // F12 or F11 held: the link that an HTML page uses for the command is shown
    // instead of running it.
    if (!update && linkKeyTest()) {
        const int key = linkKeyTest()();
        if (key == 11 || key == 12) {
            const QString link
                = QStringLiteral("quarvel:%1(%2)")
                      .arg(key == 12 ? QStringLiteral("sezcmd") : QStringLiteral("appcmd"))
                      .arg(id);
            QApplication::clipboard()->setText(link);
            DResourceLanguage::MessageBoxA(link, DMB::OK);
            return true;
        }
    }
    const bool canLock = m_pManager && m_pManager->GetCanDockingLock();
    auto groupMembers = [&](const P* group) {
        QList<const P*> members;
        for (const P* walk = group + 1; walk->nKind != P::kindEnd && walk->nKind != P::kindGroupEnd;
             ++walk)
            if (walk->nCommand && (walk->IsPane() || walk->nKind == P::kindLinkedFrame))
                members << walk;
        return members;
    };
    auto isOpen = [&](const P* member) {
        if (member->nKind == P::kindLinkedFrame)
            return m_pManager && member->pSubFrame
                && m_pManager->CanShowPane(member->pSubFrame, member->pSubFrame->pPane)
                && m_pManager->GetFrameID(member->pSubFrame) >= 0
                && m_pManager->IsFrameVisible(member->pSubFrame);
        return !IsPaneClosed(member);
    };
    for (const P* walk = pPane + 1; walk->nKind != P::kindEnd; ++walk) {
        if (walk->nCommand != id || !id)
            continue;
        if (walk->nKind == P::kindGroup) {
            const QList<const P*> members = groupMembers(walk);
            bool open = false;
            for (const P* member : members)
                open = open || isOpen(member);
            if (update) {
                update->Enable(true);
                update->SetCheck(open ? 1 : 0);
                return true;
            }
            const P* reopened = nullptr;
            for (const P* member : members) {
                if (open) {
                    if (!isOpen(member)) {
                        continue;
                    }
                    if (member->nKind == P::kindLinkedFrame)
                        m_pManager->CloseFramePane(member->pSubFrame);
                    else
                        ClosePane(member);
                } else if (member->nKind == P::kindLinkedFrame) {
                    if (m_pManager->ShowFramePane(member->pSubFrame, nullptr) && !reopened)
                        reopened = member;
                } else if (!IsPaneHide(member)) {
                    TogglePaneView(member);
                    if (!reopened && !IsPaneClosed(member))
                        reopened = member;
                }
            }
            if (reopened && reopened->nKind != P::kindLinkedFrame)
                if (QDockWidget* pane = FindPane(reopened))
                    pane->raise();
            return true;
        }
        if (walk->nKind == P::kindLinkedFrame) {
            const bool may = m_pManager && walk->pSubFrame
                && m_pManager->CanShowPane(walk->pSubFrame, walk->pSubFrame->pPane)
                && m_pManager->GetFrameID(walk->pSubFrame) >= 0;
            if (update) {
                update->Enable(may);
                update->SetCheck(may && m_pManager->IsFrameVisible(walk->pSubFrame) ? 1 : 0);
                return true;
            }
            if (!may)
                return true;
            if (m_pManager->IsFrameVisible(walk->pSubFrame))
                m_pManager->CloseFramePane(walk->pSubFrame);
            else
                m_pManager->ShowFramePane(walk->pSubFrame, nullptr);
            return true;
        }
        if (walk->IsPane() && walk->nKind != P::kindHelp && walk->nKind != P::kindFrame) {
            const PaneWndInfo* record = Record(walk);
            const bool enabled
                = !(walk->nKind == P::kindDockingLock && !canLock) && record && record->bShow;
            if (update) {
                update->Enable(enabled);
                update->SetCheck(!IsPaneClosed(walk) ? 1 : 0);
                return true;
            }
            if (enabled)
                TogglePaneView(walk);
            return true;
        }
    }
    if (id == s_nIdDockingLock) {
        if (update) {
            update->Enable(canLock);
            update->SetCheck(canLock && IsDockingLock() ? 1 : 0);
            return true;
        }
        if (canLock)
            DockingLock();
        return true;
    }
    if (id == s_nIdRestoreLayout) {
        if (update) {
            update->Enable(m_pPaneManager != nullptr);
            return true;
        }
        if (m_pPaneManager)
            RestoreLayout();
        return true;
    }
    // The window of the active pane, the base frame, then the main view.
    if (QWidget* focus = QApplication::focusWidget()) {
        for (QWidget* walk = focus; walk && walk != this; walk = walk->parentWidget()) {
            if (qobject_cast<QDockWidget*>(walk)) {
                if (QWidget* window = static_cast<QDockWidget*>(walk)->widget())
                    if (window != m_pMainView && DRouteCommand(window, id, update))
                        return true;
                break;
            }
        }
    }
    if (DDockingPaneFrameBase::OnCmdMsg(id, update))
        return true;
    if (QWidget* view = GetMainViewMessage())
        return DRouteCommand(view, id, update);
    return false;
}

bool DDockingPaneFrame::event(QEvent* event)
{
    if (event->type() == DDockingPaneFrameMessages::s_msgHide()) {
        SaveLayout(false);
        static_cast<DRegisteredEvent*>(event)->m_lResult = 0;
        return true;
    }
    if (event->type() == DDockingPaneFrameMessages::s_msgCommandBarOwner()
        || event->type() == DDockingPaneFrameMessages::s_msgCommandBarResource()) {
        auto* message = static_cast<DRegisteredEvent*>(event);
        message->m_lResult
            = SendMainViewMessage(event->type(), message->wParam(), message->lParam());
        return true;
    }
    return DDockingPaneFrameBase::event(event);
}

void DDockingPaneFrame::OnPaneClosed(QDockWidget* pane)
{
    SendMainViewMessage(
        DDockingPaneFrameMessages::s_msgPaneNotify(), 3, reinterpret_cast<qintptr>(pane));
}
