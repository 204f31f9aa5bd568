// The frame manager of an archive: the walk of the static tables, permissions,
// frames made on first use and shown in the archive window's view or as its
// panes, and the window classes that tables name.
//
// The tables are static and small: they are walked linearly every time. The
// header of a frame-manager table is found by walking back from the first entry
// to the entry with a negative id.

#include <archivi/DDockingPaneFrameManager.h>

#include <archivi/DArchiviRegisteredNames.h>
#include <archivi/DDockingPaneFrame.h>
#include <archivi/DDockingPaneManager.h>

#include <kernix/DMenu.h>
#include <kernix/DRegistry.h>
#include <kernix/DResourceLanguage.h>
#include <kernix/DRibbonControl.h>

#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMutex>
#include <QMutexLocker>

#include <memory>

namespace {

struct ClassRegistry
{
    QMutex mutex;
    QHash<QByteArray, DDockingPaneClass::Factory> factories;
};

ClassRegistry& classes()
{
    static ClassRegistry registry;
    return registry;
}

int& splitterDestroy()
{
    static int value = -1;
    return value;
}

int& splitterLock()
{
    static int value = -1;
    return value;
}

const DDockingPaneFrameManagerInfo* headerOf(
    const DDockingPaneFrameManagerInfo* entry, int* position)
{
    int n = 0;
    const DDockingPaneFrameManagerInfo* walk = entry;
    while (walk[-1].lId >= 0) {
        --walk;
        ++n;
    }
    if (position)
        *position = n;
    return walk - 1;
}

QString menuText(const QAction* action)
{
    QString text = action->text();
    text.replace(QLatin1String("\\n"), QLatin1String("\n"));
    return text;
}

} // namespace

// ---- classes ----

void DDockingPaneClass::Register(const char* name, Factory factory)
{
    ClassRegistry& r = classes();
    QMutexLocker lock(&r.mutex);
    r.factories.insert(QByteArray(name), std::move(factory));
}

void DDockingPaneClass::Unregister(const char* name)
{
    ClassRegistry& r = classes();
    QMutexLocker lock(&r.mutex);
    r.factories.remove(QByteArray(name));
}

bool DDockingPaneClass::IsRegistered(const char* name)
{
    ClassRegistry& r = classes();
    QMutexLocker lock(&r.mutex);
    return name && r.factories.contains(QByteArray(name));
}

QWidget* DDockingPaneClass::Create(
    const char* name, QWidget* parent, const DDockingPaneCreateContext& context)
{
    Factory factory;
    {
        ClassRegistry& r = classes();
        QMutexLocker lock(&r.mutex);
        factory = r.factories.value(QByteArray(name ? name : ""));
    }
    return factory ? factory(parent, context) : nullptr;
}

// ---- section interface ----

DDockingPaneSection::~DDockingPaneSection() = default;
void DDockingPaneSection::OnSinkUpdate(DSinkServer*, long)
{
}
void DDockingPaneSection::Populate(DDockingPaneFrameManager*)
{
}
void DDockingPaneSection::SelectSection(long)
{
}
void DDockingPaneSection::SelectSectionIndex(int)
{
}
int DDockingPaneSection::GetCountSection()
{
    return 0;
}
void DDockingPaneSection::CreateControls(DRibbonControls*, int&, unsigned&)
{
}
QWidget* DDockingPaneSection::GetSectionWnd()
{
    return nullptr;
}

// ---- settings ----

bool DDockingPaneFrameManager::SplitterGetDestroy()
{
    if (splitterDestroy() < 0)
        splitterDestroy() = DRegistry().GetProfileIntA(
                                QStringLiteral("Program"), QStringLiteral("SplitterDestroy"), 0)
            != 0;
    return splitterDestroy() != 0;
}

bool DDockingPaneFrameManager::SplitterGetLock()
{
    if (splitterLock() < 0)
        splitterLock() = DRegistry().GetProfileIntA(
                             QStringLiteral("Program"), QStringLiteral("SplitterLock"), 0)
            != 0;
    return splitterLock() != 0;
}

void DDockingPaneFrameManager::SplitterSetLock(bool lock)
{
    splitterLock() = lock ? 1 : 0;
    DRegistry().WriteProfileInt(
        QStringLiteral("Program"), QStringLiteral("SplitterLock"), lock ? 1 : 0);
}

// ---- set-up ----

DDockingPaneFrameManager::DDockingPaneFrameManager() = default;

DDockingPaneFrameManager::~DDockingPaneFrameManager()
{
    if (m_pPaneManager)
        m_pPaneManager->DetachFrameManager(this);
    // Frames still open go with the manager: they refer to it.
    const auto frames = m_frames.values();
    m_frames.clear();
    for (DDockingPaneFrame* frame : frames)
        delete frame;
}

void DDockingPaneFrameManager::InitFrameManager(QObject* document, DRibbonBar* ribbon,
    DDockingPaneSection* section, DDockingPaneManager* paneManager,
    DDockingPaneFrameManagerInfo* info)
{
    if (m_pPaneManager)
        m_pPaneManager->DetachFrameManager(this);
    m_pSection = section;
    m_pPaneManager = paneManager;
    m_pDocument = document;
    m_pRibbon = ribbon;
    m_pInfo = info ? info + 1 : nullptr;
    if (m_pPaneManager)
        m_pPaneManager->AttachFrameManager(this);
}

void DDockingPaneFrameManager::SetSuperFrameManager(DDockingPaneFrameManager* super)
{
    m_pSuper = super;
}

void DDockingPaneFrameManager::PopulateSection(DDockingPaneSection* section)
{
    if (m_pInfo && section)
        section->Populate(this);
}

bool DDockingPaneFrameManager::IsPermission(int, int)
{
    return true;
}

DDockingPaneFrameManager* DDockingPaneFrameManager::GetRootManager()
{
    DDockingPaneFrameManager* root = this;
    while (root->m_pSuper)
        root = root->m_pSuper;
    return root;
}

const DDockingPaneFrameManager* DDockingPaneFrameManager::GetRootManager() const
{
    const DDockingPaneFrameManager* root = this;
    while (root->m_pSuper)
        root = root->m_pSuper;
    return root;
}

DDockingPaneManager* DDockingPaneFrameManager::GetPaneManager() const
{
    return GetRootManager()->m_pPaneManager;
}

DRibbonBar* DDockingPaneFrameManager::GetRibbonBar() const
{
    return GetRootManager()->m_pRibbon;
}

void DDockingPaneFrameManager::DetachPaneManager()
{
    DDockingPaneFrameManager* root = GetRootManager();
    if (m_pPaneManager)
        m_pPaneManager->SetViewFrame(nullptr);
    const auto frames = root->m_frames.values();
    root->m_frames.clear();
    for (DDockingPaneFrame* frame : frames)
        delete frame;
    m_pPaneManager = nullptr;
}

void DDockingPaneFrameManager::Close()
{
    if (m_pPaneManager) {
        m_pPaneManager->SetViewFrame(nullptr);
        m_pPaneManager->DetachFrameManager(this);
    }
    m_pPaneManager = nullptr;
    m_pSection = nullptr;
    m_pDocument = nullptr;
    m_pSuper = nullptr;
    const auto frames = m_frames.values();
    m_frames.clear();
    for (DDockingPaneFrame* frame : frames)
        delete frame;
}

// ---- table ----

DDockingPaneFrameManagerInfo* DDockingPaneFrameManager::GetEntry(long id) const
{
    DDockingPaneFrameManagerInfo* entry = GetRootManager()->m_pInfo;
    if (!entry || id < 0)
        return nullptr;
    for (; entry->lId >= 0; ++entry)
        if (entry->lId == id)
            return entry;
    return nullptr;
}

const DDockingPaneFrameInfo* DDockingPaneFrameManager::GetFrameInfo(long id) const
{
    const DDockingPaneFrameManagerInfo* entry = GetEntry(id);
    return entry ? entry->pFrame : nullptr;
}

long DDockingPaneFrameManager::GetFrameID(const DDockingPaneFrameInfo* frame) const
{
    const DDockingPaneFrameManagerInfo* entry = GetRootManager()->m_pInfo;
    if (!entry)
        return -1;
    for (; entry->lId >= 0; ++entry)
        if (entry->pFrame == frame)
            break;
    return entry->lId;
}

QString DDockingPaneFrameManager::GetFrameName(const DDockingPaneFrameManagerInfo* entry)
{
    if (!entry)
        return QString();
    int n = 0;
    const DDockingPaneFrameManagerInfo* header = headerOf(entry, &n);
    if (!header->nMenu)
        return QString();
    std::unique_ptr<DUseResourceLanguage> use;
    if (header->pResource)
        use = std::make_unique<DUseResourceLanguage>(*header->pResource);
    std::unique_ptr<QMenu> menu(DMenu::LoadMenu(header->nMenu));
    if (!menu || menu->actions().isEmpty() || !menu->actions().at(0)->menu())
        return QString();
    const QList<QAction*> items = menu->actions().at(0)->menu()->actions();
    int c = n;
    for (const QAction* item : items) {
        if (c == 0)
            return menuText(item);
        --c;
        if (QMenu* popup = item->menu()) {
            const QList<QAction*> inner = popup->actions();
            if (c < inner.size())
                return menuText(inner.at(c));
            c -= int(inner.size());
        }
    }
    return QString();
}

QString DDockingPaneFrameManager::GetFrameName(const DDockingPaneFrameInfo* frame) const
{
    DDockingPaneFrameManagerInfo* entry = GetRootManager()->m_pInfo;
    if (!entry)
        return QString();
    for (; entry->lId >= 0; ++entry)
        if (entry->pFrame == frame)
            return GetFrameName(entry);
    return QString();
}

QString DDockingPaneFrameManager::OnGetFrameName(DDockingPaneFrameManagerInfo* entry)
{
    return GetFrameName(entry);
}

QString DDockingPaneFrameManager::GetRootFrameName(long id) const
{
    const DDockingPaneFrameManagerInfo* entry = GetEntry(id);
    if (!entry)
        return QString();
    // The top-level entry under which the section stands: walk back while the
    // entries are children.
    const DDockingPaneFrameManagerInfo* first = GetRootManager()->m_pInfo;
    while (entry->lParent != 0 && entry > first)
        --entry;
    return GetFrameName(entry);
}

// ---- permissions ----

bool DDockingPaneFrameManager::OnCanShowPane(
    const DDockingPaneFrameInfo*, const DDockingPaneFramePaneInfo* pane)
{
    if (!pane || !pane->pPermission)
        return true;
    for (const int* item = pane->pPermission; *item; ++item)
        if (IsPermission(5, *item))
            return true;
    return false;
}

bool DDockingPaneFrameManager::OnCanShowMenu(const DDockingPaneFrameInfo* frame, long command)
{
    if (!frame || !frame->pMenu || !frame->pMenu->nCommand)
        return true;
    bool listed = false;
    for (const DDockingPaneFrameInfoComponentMenu* pair = frame->pMenu; pair->nCommand; ++pair) {
        if (long(pair->nCommand) != command)
            continue;
        listed = true;
        if (IsPermission(5, pair->nItem))
            return true;
    }
    return !listed;
}

bool DDockingPaneFrameManager::CanShowPane(
    const DDockingPaneFrameInfo* frame, const DDockingPaneFramePaneInfo* entry)
{
    if (!entry)
        return false;
    using P = DDockingPaneFramePaneInfo;
    int depth = 0;
    bool hidden = false;
    for (const P* walk = entry;; ++walk) {
        switch (walk->nKind) {
        case P::kindFrame:
        case P::kindSubFrame:
        case P::kindGroup:
            ++depth;
            break;
        case P::kindSubFrameEnd:
        case P::kindGroupEnd:
            --depth;
            break;
        case P::kindHelp:
            ++depth;
            hidden = true;
            break;
        case P::kindHelpEnd:
            --depth;
            hidden = false;
            break;
        default:
            break;
        }
        if (!hidden) {
            if (walk->nKind == P::kindLinkedFrame) {
                if (OnCanShowPane(frame, walk) && walk->pSubFrame && walk->pSubFrame->pPane
                    && CanShowPane(walk->pSubFrame, walk->pSubFrame->pPane))
                    return true;
            } else if (walk->nKind != P::kindHelp && walk->nKind != P::kindSubFrameEnd
                && walk->nKind != P::kindGroupEnd && walk->nKind != P::kindHelpEnd && walk->IsPane()
                && OnCanShowPane(frame, walk)) {
                return true;
            }
        }
        if (walk[1].nKind == P::kindEnd || depth < 1)
            break;
    }
    return false;
}

bool DDockingPaneFrameManager::CanShowMenu(
    const DDockingPaneFrameInfo* frame, long command, DDockingPaneFrame* open)
{
    if (!frame)
        return true;
    using P = DDockingPaneFramePaneInfo;
    for (const P* walk = frame->pPane; walk; ++walk) {
        if (walk->nKind == P::kindEnd)
            return OnCanShowMenu(frame, command);
        if (long(walk->nCommand) != command || walk->nKind == P::kindFrame)
            continue;
        if (walk->nKind == P::kindGroup)
            return CanShowPane(frame, walk);
        if (walk->nKind == P::kindLinkedFrame)
            return walk->pSubFrame && CanShowPane(walk->pSubFrame, walk->pSubFrame->pPane)
                && GetFrameID(walk->pSubFrame) >= 0;
        if (walk->IsPane()) {
            DDockingPaneFrame* holder = open ? open : GetFrame(frame);
            return holder && !holder->IsPaneHide(walk);
        }
    }
    return true;
}

bool DDockingPaneFrameManager::CanShowFrame(const DDockingPaneFrameManagerInfo* entry)
{
    if (!entry || entry->lId < 0 || !entry->bShow)
        return false;
    for (const DDockingPaneFrameManagerInfo* walk = entry; walk->lId >= 0; ++walk) {
        if (walk != entry && walk->lParent <= entry->lParent)
            break;
        if (walk->pFrame && walk->bShow && walk->pFrame->pPane
            && CanShowPane(walk->pFrame, walk->pFrame->pPane))
            return true;
    }
    return false;
}

// ---- frames ----

DDockingPaneFrame* DDockingPaneFrameManager::GetFrame(const DDockingPaneFrameInfo* frame) const
{
    return frame ? GetRootManager()->m_frames.value(frame) : nullptr;
}

DDockingPaneFrame* DDockingPaneFrameManager::GetFrame(long id) const
{
    return GetFrame(GetFrameInfo(id));
}

QWidget* DDockingPaneFrameManager::GetView(
    const DDockingPaneFrameInfo* frame, const char* className) const
{
    DDockingPaneFrame* open = GetFrame(frame);
    return open ? open->GetView(className) : nullptr;
}

void DDockingPaneFrameManager::SetTitle(
    const DDockingPaneFrameInfo* frame, const char* className, const QString& title)
{
    if (DDockingPaneFrame* open = GetFrame(frame))
        open->SetTitle(className, title);
}

DDockingPaneFrame* DDockingPaneFrameManager::CreateFrame(long id)
{
    DDockingPaneFrameManager* root = GetRootManager();
    if (!root->m_pInfo)
        return nullptr;
    const DDockingPaneFrameInfo* info = GetFrameInfo(id);
    if (!info)
        return nullptr;
    if (DDockingPaneFrame* open = root->m_frames.value(info))
        return open;
    auto* frame = new DDockingPaneFrame;
    root->m_frames.insert(info, frame);
    if (!frame->Create(this, info, id)) {
        root->m_frames.remove(info);
        delete frame;
        return nullptr;
    }
    return frame;
}

void DDockingPaneFrameManager::DestroyFrame(long id)
{
    delete GetFrame(id);
}

void DDockingPaneFrameManager::OnDestroyFrame(DDockingPaneFrame* frame)
{
    DDockingPaneFrameManager* root = GetRootManager();
    for (auto it = root->m_frames.begin(); it != root->m_frames.end(); ++it) {
        if (it.value() == frame) {
            root->m_frames.erase(it);
            break;
        }
    }
    if (DDockingPaneManager* panes = GetPaneManager())
        if (panes->GetView() && panes->GetView()->GetFrame() == frame)
            panes->GetView()->SetFrame(nullptr);
}

void DDockingPaneFrameManager::ShowFrame(long id)
{
    DDockingPaneFrame* frame = CreateFrame(id);
    DDockingPaneManager* panes = GetPaneManager();
    if (panes) {
        if (frame || !GetRootManager()->m_pInfo)
            panes->SetViewFrame(frame);
        else if (GetEntry(id))
            panes->SetViewMessage(QString());
    }
    OnShowFrame(id);
}

void DDockingPaneFrameManager::ShowFrame(const DDockingPaneFrameInfo* frame)
{
    ShowFrame(GetFrameID(frame));
}

void DDockingPaneFrameManager::OnShowFrame(long)
{
}

void DDockingPaneFrameManager::SelectFrame(long id)
{
    DDockingPaneFrameManagerInfo* chosen = GetEntry(id);
    if (!chosen || !CanShowFrame(chosen)) {
        chosen = GetRootManager()->m_pInfo;
        if (!chosen)
            return;
        for (; chosen->lId >= 0; ++chosen)
            if (chosen->pFrame && chosen->bShow && CanShowFrame(chosen))
                break;
    }
    if (m_pSection)
        m_pSection->SelectSection(chosen->lId);
}

void DDockingPaneFrameManager::InitShowFrame(DDockingPaneFrame* frame)
{
    if (!frame || !GetRootManager()->m_pInfo)
        return;
    using P = DDockingPaneFramePaneInfo;
    const DDockingPaneFrameInfo* info = frame;
    for (const P* walk = info->pPane; walk->nKind != P::kindEnd; ++walk)
        if (walk->IsPane() && walk->nKind != P::kindFrame && !CanShowPane(info, walk))
            frame->SetPaneHide(walk, true);
}

void DDockingPaneFrameManager::InitShowFrame(int)
{
    DDockingPaneFrameManager* root = GetRootManager();
    const auto frames = root->m_frames.values();
    root->m_frames.clear();
    for (DDockingPaneFrame* frame : frames)
        delete frame;
}

// ---- frames as panes ----

QDockWidget* DDockingPaneFrameManager::ShowFramePane(
    long id, const QRect& rect, int direction, long neighbour)
{
    DDockingPaneFrame* frame = CreateFrame(id);
    DDockingPaneManager* panes = GetPaneManager();
    if (!frame || !panes || panes->GetViewFrame() == frame)
        return nullptr;
    if (DDockingPane* pane = panes->FindPane(id)) {
        panes->ShowPane(pane);
        return pane;
    }
    DDockingPane* pane = panes->CreatePane(id, rect, direction, panes->FindPane(neighbour));
    pane->SetTitle(frame->GetTitle());
    pane->setWidget(frame);
    frame->show();
    panes->ShowPane(pane);
    frame->OnDockingShow();
    return pane;
}

QDockWidget* DDockingPaneFrameManager::ShowFramePane(long id, long neighbour)
{
    return ShowFramePane(id, QRect(0, 0, 200, 200), 2, neighbour);
}

QDockWidget* DDockingPaneFrameManager::ShowFramePane(
    const DDockingPaneFrameInfo* frame, const DDockingPaneFrameInfo* neighbour)
{
    return ShowFramePane(GetFrameID(frame), neighbour ? GetFrameID(neighbour) : 0);
}

void DDockingPaneFrameManager::ToggleFramePane(long id, long neighbour)
{
    if (IsFrameVisible(id))
        CloseFramePane(id);
    else
        ShowFramePane(id, neighbour);
}

void DDockingPaneFrameManager::CloseFramePane(long id)
{
    DDockingPaneManager* panes = GetPaneManager();
    if (!panes)
        return;
    DDockingPaneFrame* frame = GetFrame(id);
    if (frame && panes->GetViewFrame() == frame)
        return;
    if (DDockingPane* pane = panes->FindPane(id))
        if (!pane->IsClosed())
            panes->ClosePane(pane);
}

void DDockingPaneFrameManager::CloseFramePane(const DDockingPaneFrameInfo* frame)
{
    CloseFramePane(GetFrameID(frame));
}

bool DDockingPaneFrameManager::IsFrameVisible(long id) const
{
    DDockingPaneManager* panes = GetPaneManager();
    if (!panes)
        return false;
    DDockingPaneFrame* frame = GetFrame(id);
    if (frame && panes->GetViewFrame() == frame)
        return true;
    DDockingPane* pane = panes->FindPane(id);
    return pane && !pane->IsClosed();
}

bool DDockingPaneFrameManager::IsFrameVisible(const DDockingPaneFrameInfo* frame) const
{
    return IsFrameVisible(GetFrameID(frame));
}

// ---- frame data ----

void DDockingPaneFrameManager::SetFrameData(const DDockingPaneFrameInfo* frame, void* data)
{
    DDockingPaneFrameManager* root = GetRootManager();
    if (frame && !root->m_frameData.value(frame))
        root->m_frameData.insert(frame, data);
}

void DDockingPaneFrameManager::SetFrameData(long id, void* data)
{
    SetFrameData(GetFrameInfo(id), data);
}

void* DDockingPaneFrameManager::GetFrameData(const DDockingPaneFrameInfo* frame) const
{
    return GetRootManager()->m_frameData.value(frame);
}

void* DDockingPaneFrameManager::GetFrameData(long id) const
{
    return GetFrameData(GetFrameInfo(id));
}

// ---- command bars ----

DRibbonControl* DDockingPaneFrameManager::CreateControlMenu(
    DCreateControlEvent* request, QObject* owner)
{
    if (!request)
        return nullptr;
    std::unique_ptr<QMenu> menu(DMenu::LoadMenu(request->id));
    if (!menu || menu->actions().isEmpty())
        return nullptr;
    QObject* popupOwner = owner;
    if (owner) {
        const qintptr answer = DSendRegisteredMessage(
            owner, DDockingPaneFrameMessages::s_msgCommandBarOwner(), request->id, 0);
        if (answer)
            popupOwner = reinterpret_cast<QObject*>(answer);
    }
    Q_UNUSED(popupOwner);
    auto* control = new DRibbonControl(DControlButtonPopup, request->id);
    auto* popup = new DRibbonPopupBar(nullptr);
    if (QMenu* first = menu->actions().at(0)->menu())
        popup->LoadMenu(first);
    control->SetCommandBar(popup);
    QString caption = menu->actions().at(0)->text();
    caption.replace(QLatin1String("&&"), QLatin1String("&"));
    caption = caption.section(QLatin1Char('\t'), 0, 0);
    control->SetCaption(caption);
    control->SetIconId(request->id);
    request->control = control;
    request->caption = caption;
    return control;
}
