// The ribbon's tabs and groups, its commands and the update pass.
//
// The update pass asks the owner for each control in sight, one request per
// control, so an owner that handles a changing list of controls under one
// command (each with its own tag) can answer each. A command whose action
// serves elsewhere (a shortcut) but has no control in sight is asked for too,
// without a control. What the owner does not answer stays enabled.

#include <kernix/DRibbonBar.h>

#include <kernix/DCommandBars.h>
#include <kernix/DImageManager.h>
#include <kernix/DMenu.h>
#include <kernix/DResourceHandle.h>

#include <QAction>
#include <QCoreApplication>
#include <QSet>
#include <QTimer>

namespace {

QString currentString(unsigned id)
{
    const DResourceHandle* resources = DGetResourceHandle();
    return resources && id ? resources->LoadString(id) : QString();
}

} // namespace

// ---- DRibbonGroup

DRibbonGroup::DRibbonGroup(DRibbonTab* tab, unsigned id, const QString& caption)
    : DRibbonControls(tab->GetRibbonBar(), tab)
    , m_pTab(tab)
    , m_nId(id)
    , m_strCaption(caption)
{
}

DRibbonGroup::~DRibbonGroup() = default;

void DRibbonGroup::SetCaption(const QString& caption)
{
    if (caption == m_strCaption)
        return;
    m_strCaption = caption;
    NotifyChanged();
}

void DRibbonGroup::SetControlsGrouping(bool grouping)
{
    if (grouping == m_bGrouping)
        return;
    m_bGrouping = grouping;
    NotifyChanged();
}

void DRibbonGroup::SetControlsCentering(bool centering)
{
    if (centering == m_bCentering)
        return;
    m_bCentering = centering;
    NotifyChanged();
}

void DRibbonGroup::SetVisible(bool visible)
{
    if (visible == m_bVisible)
        return;
    m_bVisible = visible;
    NotifyChanged();
}

void DRibbonGroup::NotifyChanged()
{
    const bool layingOut = IsLayingOut();
    DRibbonControls::NotifyChanged();
    if (!layingOut && GetRibbonBar())
        GetRibbonBar()->NotifyLayoutChanged();
}

// ---- DRibbonTab

DRibbonTab::DRibbonTab(DRibbonBar* bar, unsigned id, const QString& caption)
    : QObject(bar)
    , m_pBar(bar)
    , m_nId(id)
    , m_strCaption(caption)
{
}

DRibbonTab::~DRibbonTab() = default;

void DRibbonTab::SetCaption(const QString& caption)
{
    if (caption == m_strCaption)
        return;
    m_strCaption = caption;
    m_pBar->NotifyLayoutChanged();
}

DRibbonGroup* DRibbonTab::AddGroup(unsigned id)
{
    return InsertGroup(GetGroupCount(), currentString(id), id);
}

DRibbonGroup* DRibbonTab::AddGroup(const QString& caption, unsigned id)
{
    return InsertGroup(GetGroupCount(), caption, id);
}

DRibbonGroup* DRibbonTab::InsertGroup(int index, const QString& caption, unsigned id)
{
    auto* group = new DRibbonGroup(this, id, caption);
    m_groups.insert(qBound(0, index, GetGroupCount()), group);
    m_pBar->NotifyLayoutChanged();
    return group;
}

void DRibbonTab::RemoveGroup(DRibbonGroup* group)
{
    if (!group || !m_groups.removeOne(group))
        return;
    group->deleteLater();
    m_pBar->NotifyLayoutChanged();
}

void DRibbonTab::RemoveAllGroups()
{
    const QList<DRibbonGroup*> groups = std::exchange(m_groups, {});
    for (DRibbonGroup* group : groups)
        group->deleteLater();
    m_pBar->NotifyLayoutChanged();
}

DRibbonGroup* DRibbonTab::GetGroup(int index) const
{
    return index >= 0 && index < m_groups.size() ? m_groups.at(index) : nullptr;
}

DRibbonGroup* DRibbonTab::FindGroup(unsigned id) const
{
    for (DRibbonGroup* group : m_groups) {
        if (group->GetID() == id)
            return group;
    }
    return nullptr;
}

void DRibbonTab::SetVisible(bool visible)
{
    if (visible == m_bVisible)
        return;
    m_bVisible = visible;
    m_pBar->EnsureSelection();
    m_pBar->NotifyLayoutChanged();
}

bool DRibbonTab::IsSelected() const
{
    return m_pBar->GetSelectedTab() == this;
}

void DRibbonTab::Select()
{
    m_pBar->SetCurrentTab(this);
}

void DRibbonTab::SetContextTab(int color, const QString& caption)
{
    // Frames show their tabs again at every update; only a change is redrawn.
    if (color == m_nContextColor && caption == m_strContextCaption)
        return;
    m_nContextColor = color;
    m_strContextCaption = caption;
    m_pBar->NotifyLayoutChanged();
}

// ---- DRibbonBar

DRibbonBar::DRibbonBar(QObject* parent)
    : QObject(parent)
    , m_pSystemRow(new DRibbonControls(this, this))
    , m_pQuickAccess(new DRibbonControls(this, this))
    , m_pTabRow(new DRibbonControls(this, this))
{
    for (DRibbonControls* row : {m_pSystemRow, m_pQuickAccess, m_pTabRow})
        connect(row, &DRibbonControls::controlsChanged, this, &DRibbonBar::NotifyLayoutChanged);
}

DRibbonBar::~DRibbonBar()
{
    // Groups and controls go before the rows and actions they may refer to.
    qDeleteAll(std::exchange(m_tabs, {}));
}

void DRibbonBar::SetOwner(QObject* owner)
{
    m_pOwner = owner;
}

DRibbonTab* DRibbonBar::AddTab(unsigned id)
{
    return InsertTab(GetTabCount(), currentString(id), id);
}

DRibbonTab* DRibbonBar::AddTab(const QString& caption, unsigned id)
{
    return InsertTab(GetTabCount(), caption, id);
}

DRibbonTab* DRibbonBar::InsertTab(int index, const QString& caption, unsigned id)
{
    auto* tab = new DRibbonTab(this, id, caption);
    m_tabs.insert(qBound(0, index, GetTabCount()), tab);
    EnsureSelection();
    NotifyLayoutChanged();
    return tab;
}

void DRibbonBar::RemoveTab(int index)
{
    RemoveTab(GetTab(index));
}

void DRibbonBar::RemoveTab(DRibbonTab* tab)
{
    if (!tab || !m_tabs.removeOne(tab))
        return;
    if (m_pSelected == tab)
        m_pSelected = nullptr;
    tab->deleteLater();
    EnsureSelection();
    NotifyLayoutChanged();
}

void DRibbonBar::RemoveAllTabs()
{
    const QList<DRibbonTab*> tabs = std::exchange(m_tabs, {});
    for (DRibbonTab* tab : tabs)
        tab->deleteLater();
    m_pSelected = nullptr;
    EnsureSelection();
    NotifyLayoutChanged();
}

DRibbonTab* DRibbonBar::GetTab(int index) const
{
    return index >= 0 && index < m_tabs.size() ? m_tabs.at(index) : nullptr;
}

int DRibbonBar::IndexOf(const DRibbonTab* tab) const
{
    return int(m_tabs.indexOf(const_cast<DRibbonTab*>(tab)));
}

DRibbonTab* DRibbonBar::FindTab(unsigned id) const
{
    for (DRibbonTab* tab : m_tabs) {
        if (tab->GetID() == id)
            return tab;
    }
    return nullptr;
}

void DRibbonBar::SetCurrentTab(DRibbonTab* tab)
{
    if (tab && (!m_tabs.contains(tab) || !tab->IsVisible()))
        return;
    if (tab == m_pSelected)
        return;
    m_pSelected = tab;
    NotifyLayoutChanged();
    Q_EMIT selectedTabChanged(tab);
    ScheduleUpdate();
}

void DRibbonBar::EnsureSelection()
{
    if (m_pSelected && m_pSelected->IsVisible())
        return;
    DRibbonTab* first = nullptr;
    for (DRibbonTab* tab : std::as_const(m_tabs)) {
        if (tab->IsVisible()) {
            first = tab;
            break;
        }
    }
    if (first == m_pSelected)
        return;
    m_pSelected = first;
    Q_EMIT selectedTabChanged(first);
}

void DRibbonBar::SetGroupsVisible(bool visible)
{
    if (visible == m_bGroupsVisible)
        return;
    m_bGroupsVisible = visible;
    NotifyLayoutChanged();
}

void DRibbonBar::LockRedraw()
{
    ++m_nLock;
}

void DRibbonBar::UnlockRedraw()
{
    if (m_nLock == 0 || --m_nLock > 0)
        return;
    if (std::exchange(m_bDirty, false))
        Q_EMIT layoutChanged();
}

void DRibbonBar::NotifyLayoutChanged()
{
    if (m_nLock > 0)
        m_bDirty = true;
    else
        Q_EMIT layoutChanged();
}

void DRibbonBar::SetSystemButton(DRibbonControl* control)
{
    m_pSystemRow->RemoveAll();
    if (control)
        m_pSystemRow->Add(control);
}

QAction* DRibbonBar::GetCommand(unsigned id)
{
    if (QAction* action = FindCommand(id))
        return action;
    QAction* action = DCreateCommandAction(id, currentString(id), this);
    if (action->icon().isNull())
        action->setIcon(DImageManager::GetIcon(id, 16));
    connect(action, &QAction::triggered, this, [this, id] { Execute(id, nullptr); });
    m_commands.insert(id, action);
    return action;
}

QAction* DRibbonBar::FindCommand(unsigned id) const
{
    return m_commands.value(id);
}

bool DRibbonBar::Execute(unsigned id, DRibbonControl* control)
{
    if (!m_pOwner)
        return false;
    DMenuCommandEvent command(id, control);
    const bool taken = QCoreApplication::sendEvent(m_pOwner, &command);
    ScheduleUpdate();
    return taken;
}

void DRibbonBar::ScheduleUpdate()
{
    if (std::exchange(m_bUpdateScheduled, true))
        return;
    QTimer::singleShot(0, this, [this] {
        m_bUpdateScheduled = false;
        UpdateCommands();
    });
}

void DRibbonBar::UpdateCommands()
{
    if (!m_pOwner)
        return;
    DCommandUpdateEvent tabs(s_nIdTabControl, nullptr, this);
    QCoreApplication::sendEvent(m_pOwner, &tabs);

    QList<DRibbonControls*> inSight {m_pSystemRow, m_pQuickAccess, m_pTabRow};
    if (m_pSelected && m_bGroupsVisible) {
        for (int i = 0; i < m_pSelected->GetGroupCount(); ++i) {
            if (m_pSelected->GetGroup(i)->IsVisible())
                inSight << m_pSelected->GetGroup(i);
        }
    }
    QSet<unsigned> asked;
    for (const QPointer<DRibbonControls>& controls :
        QList<QPointer<DRibbonControls>>(inSight.begin(), inSight.end())) {
        if (!controls)
            continue;
        const QList<QPointer<DRibbonControl>> list(
            controls->GetList().begin(), controls->GetList().end());
        for (const QPointer<DRibbonControl>& control : list) {
            if (control && control->IsVisible()) {
                UpdateControl(control);
                asked.insert(control->GetID());
            }
        }
    }
    for (auto it = m_commands.cbegin(); it != m_commands.cend(); ++it) {
        if (asked.contains(it.key()))
            continue;
        DCommandUpdateEvent update(it.key(), nullptr, this);
        QCoreApplication::sendEvent(m_pOwner, &update);
        it.value()->setEnabled(update.IsEnabled());
        if (update.IsCheckSet()) {
            it.value()->setCheckable(true);
            it.value()->setChecked(update.GetCheck() == 1);
        }
    }
}

void DRibbonBar::UpdateCommands(DRibbonControls* controls)
{
    if (!controls || !m_pOwner)
        return;
    const QList<QPointer<DRibbonControl>> list(
        controls->GetList().begin(), controls->GetList().end());
    for (const QPointer<DRibbonControl>& control : list) {
        if (control && control->IsVisible())
            UpdateControl(control);
    }
}

void DRibbonBar::UpdateControl(DRibbonControl* control)
{
    if (!control || !m_pOwner || control->GetID() == 0 || control->GetType() == DControlLabel
        || (control->GetFlags() & DControlFlagManualUpdate))
        return;
    const QPointer<DRibbonControl> guard(control);
    DCommandUpdateEvent update(control->GetID(), control, this);
    QCoreApplication::sendEvent(m_pOwner, &update);
    if (!guard)
        return;
    control->SetEnabled(update.IsEnabled());
    if (update.IsCheckSet())
        control->SetChecked(update.GetCheck());
    if (update.IsTextSet())
        control->SetCaption(update.GetText());
    if (QAction* action = FindCommand(control->GetID())) {
        action->setEnabled(update.IsEnabled());
        if (update.IsCheckSet()) {
            action->setCheckable(true);
            action->setChecked(update.GetCheck() == 1);
        }
    }
}
