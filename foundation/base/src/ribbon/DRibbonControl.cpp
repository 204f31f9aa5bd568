// Controls of the command bars, their lists, pop-ups made from menus, and the
// requests with which bars ask their owner for controls of its own.
//
// Removing a control only takes it out of its list and deletes it later: the
// control may be the one whose command is running (an owner that rebuilds a
// pop-up from a command), and the widgets that showed it hold it by QPointer.

#include <kernix/DRibbonControl.h>

#include <kernix/DMenu.h>
#include <kernix/DResourceHandle.h>
#include <kernix/DRibbonBar.h>

#include <QCoreApplication>
#include <QMenu>

#include <memory>

namespace {

// The string with the number in the current resources.
QString currentString(unsigned id)
{
    const DResourceHandle* resources = DGetResourceHandle();
    return resources && id ? resources->LoadString(id) : QString();
}

// Commands whose control is being asked for right now. A control made for a
// command may fill its pop-up from a menu that holds the same command; that
// item is not offered again, so an owner cannot be asked for ever.
QList<unsigned>& requestsUnderWay()
{
    static QList<unsigned> ids;
    return ids;
}

// Offers the request to the owner; true when the owner answered it.
bool askOwner(QObject* owner, DCreateControlEvent& request)
{
    if (!owner || requestsUnderWay().contains(request.id))
        return false;
    requestsUnderWay().append(request.id);
    const bool answered = QCoreApplication::sendEvent(owner, &request);
    requestsUnderWay().removeOne(request.id);
    return answered;
}

} // namespace

// ---- DRibbonControl

DRibbonControl::DRibbonControl(int type, unsigned id)
    : m_nType(type)
    , m_nId(id)
    , m_nIconId(id)
{
}

DRibbonControl::~DRibbonControl() = default;

void DRibbonControl::SetID(unsigned id)
{
    if (m_nIconId == m_nId)
        m_nIconId = id;
    m_nId = id;
    Q_EMIT changed();
}

void DRibbonControl::SetCaption(const QString& caption)
{
    if (caption == m_strCaption)
        return;
    m_strCaption = caption;
    Q_EMIT changed();
}

void DRibbonControl::SetDescription(const QString& description)
{
    m_strDescription = description;
    Q_EMIT changed();
}

QString DRibbonControl::GetTooltip() const
{
    if (!m_strTooltip.isEmpty())
        return m_strTooltip;
    return m_strDescription.isEmpty() ? m_strCaption : m_strDescription;
}

void DRibbonControl::SetTooltip(const QString& tooltip)
{
    m_strTooltip = tooltip;
    Q_EMIT changed();
}

void DRibbonControl::SetPrompt(const QString& text)
{
    const qsizetype lineFeed = text.indexOf(u'\n');
    m_strDescription = lineFeed >= 0 ? text.left(lineFeed) : text;
    m_strCaption = lineFeed >= 0 ? text.mid(lineFeed + 1) : text;
    Q_EMIT changed();
}

void DRibbonControl::SetIconId(unsigned id)
{
    m_nIconId = id;
    Q_EMIT changed();
}

void DRibbonControl::SetBeginGroup(bool begin)
{
    if (begin == m_bBeginGroup)
        return;
    m_bBeginGroup = begin;
    LayoutChanged();
}

void DRibbonControl::SetStyle(int style)
{
    if (style == m_nStyle)
        return;
    m_nStyle = style;
    LayoutChanged();
}

void DRibbonControl::SetWidth(int width)
{
    if (width == m_nWidth)
        return;
    m_nWidth = width;
    LayoutChanged();
}

void DRibbonControl::SetItemDefault(bool isDefault)
{
    m_bDefault = isDefault;
    Q_EMIT changed();
}

void DRibbonControl::SetHideFlags(int flags)
{
    if (flags == m_nHideFlags)
        return;
    m_nHideFlags = flags;
    LayoutChanged();
}

void DRibbonControl::SetVisible(bool visible)
{
    SetHideFlags(visible ? (m_nHideFlags & ~DHideGeneric) : (m_nHideFlags | DHideGeneric));
}

void DRibbonControl::SetEnabled(bool enabled)
{
    if (enabled == m_bEnabled)
        return;
    m_bEnabled = enabled;
    Q_EMIT changed();
}

void DRibbonControl::SetChecked(int checked)
{
    if (checked == m_nChecked)
        return;
    m_nChecked = checked;
    Q_EMIT changed();
}

void DRibbonControl::SetEditText(const QString& text)
{
    if (text == m_strEditText)
        return;
    m_strEditText = text;
    Q_EMIT changed();
}

void DRibbonControl::SetCommandBar(DRibbonPopupBar* popup)
{
    if (popup == m_pPopup)
        return;
    delete m_pPopup;
    m_pPopup = popup;
    if (m_pPopup) {
        m_pPopup->setParent(this);
        // A control not yet placed leaves its pop-up the ribbon it was made for.
        if (DRibbonBar* bar = GetRibbonBar())
            m_pPopup->SetRibbonBar(bar);
    }
    LayoutChanged();
}

DRibbonBar* DRibbonControl::GetRibbonBar() const
{
    return m_pControls ? m_pControls->GetRibbonBar() : nullptr;
}

int DRibbonControl::GetIndex() const
{
    return m_pControls ? m_pControls->IndexOf(this) : -1;
}

void DRibbonControl::Execute()
{
    if (m_bEnabled)
        OnExecute();
}

void DRibbonControl::OnCalcDynamicSize()
{
}

QWidget* DRibbonControl::CreateWidget(QWidget*)
{
    return nullptr;
}

void DRibbonControl::OnExecute()
{
    if (DRibbonBar* bar = GetRibbonBar())
        bar->Execute(m_nId, this);
}

void DRibbonControl::LayoutChanged()
{
    if (m_pControls)
        m_pControls->NotifyChanged();
    Q_EMIT changed();
}

void DRibbonControl::SetRibbonBar(DRibbonBar* bar)
{
    if (m_pPopup)
        m_pPopup->SetRibbonBar(bar);
}

// ---- DRibbonControls

DRibbonControls::DRibbonControls(DRibbonBar* bar, QObject* parent)
    : QObject(parent)
    , m_pBar(bar)
{
}

DRibbonControls::~DRibbonControls()
{
    const QList<DRibbonControl*> controls = std::exchange(m_controls, {});
    for (DRibbonControl* control : controls) {
        control->m_pControls = nullptr;
        delete control;
    }
}

DRibbonControl* DRibbonControls::Add(
    int type, unsigned id, const QString& caption, int before, bool temporary)
{
    auto* control = new DRibbonControl(type, id);
    const QString text = currentString(id);
    if (!text.isEmpty())
        control->SetPrompt(text);
    if (!caption.isEmpty())
        control->SetCaption(caption);
    control->SetTemporary(temporary);
    return Add(control, before);
}

DRibbonControl* DRibbonControls::Add(DRibbonControl* control, int before)
{
    if (!control)
        return nullptr;
    if (DRibbonControls* previous = control->m_pControls) {
        previous->m_controls.removeOne(control);
        if (previous != this)
            previous->NotifyChanged();
    }
    control->setParent(this);
    control->m_pControls = this;
    control->SetRibbonBar(m_pBar);
    if (before < 0 || before >= m_controls.size())
        m_controls.append(control);
    else
        m_controls.insert(before, control);
    NotifyChanged();
    return control;
}

void DRibbonControls::Remove(DRibbonControl* control)
{
    if (!control || !m_controls.removeOne(control))
        return;
    control->m_pControls = nullptr;
    control->deleteLater();
    NotifyChanged();
}

void DRibbonControls::Remove(int index)
{
    Remove(GetAt(index));
}

void DRibbonControls::RemoveAll()
{
    if (m_controls.isEmpty())
        return;
    const QList<DRibbonControl*> controls = std::exchange(m_controls, {});
    for (DRibbonControl* control : controls) {
        control->m_pControls = nullptr;
        control->deleteLater();
    }
    NotifyChanged();
}

DRibbonControl* DRibbonControls::GetAt(int index) const
{
    return index >= 0 && index < m_controls.size() ? m_controls.at(index) : nullptr;
}

int DRibbonControls::IndexOf(const DRibbonControl* control) const
{
    return int(m_controls.indexOf(const_cast<DRibbonControl*>(control)));
}

DRibbonControl* DRibbonControls::FindControl(unsigned id, bool recursive) const
{
    for (DRibbonControl* control : m_controls) {
        if (control->GetID() == id)
            return control;
        if (recursive && control->GetCommandBar()) {
            if (DRibbonControl* inner = control->GetCommandBar()->FindControl(id, true))
                return inner;
        }
    }
    return nullptr;
}

QObject* DRibbonControls::GetOwner() const
{
    return m_pBar ? m_pBar->GetOwner() : nullptr;
}

void DRibbonControls::CalcDynamicSize()
{
    if (m_bLayingOut)
        return;
    m_bLayingOut = true;
    // The controls may put others in place or take them away meanwhile.
    const QList<QPointer<DRibbonControl>> controls(m_controls.begin(), m_controls.end());
    for (const QPointer<DRibbonControl>& control : controls) {
        if (control && control->m_pControls == this)
            control->OnCalcDynamicSize();
    }
    m_bLayingOut = false;
    if (std::exchange(m_bChangedWhileLayingOut, false))
        NotifyChanged();
}

void DRibbonControls::NotifyChanged()
{
    if (m_bLayingOut)
        m_bChangedWhileLayingOut = true;
    else
        Q_EMIT controlsChanged();
}

void DRibbonControls::SetRibbonBar(DRibbonBar* bar)
{
    m_pBar = bar;
    for (DRibbonControl* control : std::as_const(m_controls))
        control->SetRibbonBar(bar);
}

// ---- DRibbonPopupBar

DRibbonPopupBar::DRibbonPopupBar(DRibbonBar* bar)
    : DRibbonControls(bar)
{
}

DRibbonPopupBar::~DRibbonPopupBar() = default;

void DRibbonPopupBar::LoadMenu(const QMenu* menu)
{
    RemoveAll();
    if (!menu)
        return;
    bool beginGroup = false;
    const auto items = menu->actions();
    for (int index = 0; index < items.size(); ++index) {
        const QAction* item = items.at(index);
        if (item->isSeparator()) {
            beginGroup = GetCount() > 0;
            continue;
        }
        DRibbonControl* control = nullptr;
        if (item->menu()) {
            control = Add(DControlPopup, 0, item->text());
            auto* popup = new DRibbonPopupBar(GetRibbonBar());
            control->SetCommandBar(popup);
            popup->LoadMenu(item->menu());
        } else {
            const unsigned id = DMenu::GetId(item);
            DCreateControlEvent request(this, id);
            request.menu = menu;
            request.index = index;
            request.caption = item->text();
            if (askOwner(GetOwner(), request) && request.control) {
                control = Add(request.control);
            } else {
                control = Add(request.type, id, item->text());
                control->SetStyle(request.buttonStyle);
            }
        }
        if (beginGroup)
            control->SetBeginGroup(true);
        beginGroup = false;
    }
}

// ---- Requests

QEvent::Type DCreateControlEvent::EventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

DCreateControlEvent::DCreateControlEvent(QObject* commandBar, unsigned command)
    : QEvent(EventType())
    , id(command)
    , bar(commandBar)
{
}

DCreateControlEvent::~DCreateControlEvent() = default;

QEvent::Type DCommandUpdateEvent::EventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

DCommandUpdateEvent::DCommandUpdateEvent(unsigned id, DRibbonControl* control, DRibbonBar* bar)
    : QEvent(EventType())
    , m_nId(id)
    , m_pControl(control)
    , m_pBar(bar)
{
}

DCommandUpdateEvent::~DCommandUpdateEvent() = default;

void DCommandUpdateEvent::Enable(bool enable)
{
    m_bEnabled = enable;
}

void DCommandUpdateEvent::SetCheck(int check)
{
    m_nCheck = check;
    m_bCheckSet = true;
}

void DCommandUpdateEvent::SetText(const QString& text)
{
    m_strText = text;
    m_bTextSet = true;
}

// ---- Building controls

DRibbonControl* DControlAdd(QObject* owner, DRibbonGroup* group, unsigned id, unsigned menuId)
{
    if (!group)
        return nullptr;
    DCreateControlEvent request(group, id);
    if (askOwner(owner, request) && request.control)
        return group->Add(request.control);

    DRibbonControl* control = group->Add(request.type, id);
    control->SetStyle(request.buttonStyle);
    if (menuId) {
        const QString prompt = currentString(id);
        if (!prompt.isEmpty())
            control->SetPrompt(prompt);
        std::unique_ptr<QMenu> menu(DMenu::LoadMenu(menuId));
        DMenu::ItemPosition_t path;
        if (menu && DMenu::FindItem(menu.get(), id, path)) {
            const DMenu::Item_t place = path.last();
            const QString text = place.m_pMenu->actions().at(place.m_nPosition)->text();
            if (!text.isEmpty())
                control->SetCaption(text);
        }
    }
    return control;
}

DRibbonControl* DControlCreate(DCreateControlEvent* request, int type, unsigned menuId, unsigned id)
{
    if (!request)
        return nullptr;
    auto* bars = qobject_cast<DRibbonControls*>(request->bar);
    auto* control = new DRibbonControl(type, id ? id : request->id);
    std::unique_ptr<QMenu> menu(DMenu::LoadMenu(menuId ? menuId : request->id));
    if (menu) {
        const auto items = menu->actions();
        if (!items.isEmpty()) {
            control->SetCaption(items.first()->text());
            // The pop-up asks the same owner for the controls of its items.
            auto* popup = new DRibbonPopupBar(bars ? bars->GetRibbonBar() : nullptr);
            control->SetCommandBar(popup);
            popup->LoadMenu(items.first()->menu());
        }
    }
    request->control = control;
    return control;
}
