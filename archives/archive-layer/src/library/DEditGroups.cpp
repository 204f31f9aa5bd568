#include <archivi/DEditGroups.h>

#include <archivi/Archivi.h>
#include <archivi/DArchiviRegisteredNames.h>

#include <kernix/DClipboard.h>
#include <kernix/DResourceLanguage.h>
#include <kernix/DRibbonBar.h>
#include <kernix/DRibbonControl.h>

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>

namespace {

DEditControl_t button(unsigned id, bool begin = false)
{
    return {DEditControl_t::button, id, begin, {}};
}

DEditControl_t split(unsigned id, bool begin, QList<unsigned> popup)
{
    return {DEditControl_t::splitButton, id, begin, std::move(popup)};
}

// Builds the described groups on the tab, the archive library's strings being
// the current resources for the captions and prompts.
DRibbonGroup* createGroups(DRibbonTab* tab, const QList<DEditGroup_t>& groups)
{
    if (!tab)
        return nullptr;
    DUseResource use(ArchiviResourceLanguage().GetResourceHandle());
    DRibbonBar* bar = tab->GetRibbonBar();
    DRibbonGroup* last = nullptr;
    for (const DEditGroup_t& description : groups) {
        last = tab->AddGroup(description.nCaption);
        last->SetControlsGrouping(description.bControlsGrouping);
        for (const DEditControl_t& control : description.controls) {
            DRibbonControl* made = nullptr;
            if (control.nId == DClipboard::IdPaste) {
                made = last->Add(DClipboard::CreatePopupControl(bar));
                made->SetPrompt(ArchiviLoadString(DClipboard::IdPaste));
                DRibbonPopupBar* popup = made->GetCommandBar();
                for (unsigned id : control.popup)
                    popup->Add(DControlButton, id)->SetBeginGroup(true);
            } else {
                made = last->Add(control.nKind, control.nId);
                if (control.nKind == DEditControl_t::splitButton) {
                    auto* popup = new DRibbonPopupBar(bar);
                    for (unsigned id : control.popup)
                        popup->Add(DControlButton, id);
                    made->SetCommandBar(popup);
                }
            }
            made->SetBeginGroup(control.bBeginGroup);
        }
    }
    return last;
}

} // namespace

DRibbonGroup* DEditCreateGroupItem(DRibbonTab* tab)
{
    return createGroups(tab, DEditGroupItem());
}

DRibbonGroup* DEditCreateGroupModify(DRibbonTab* tab)
{
    return createGroups(tab, DEditGroupModify());
}

DRibbonGroup* DEditCreateGroupClipboard(DRibbonTab* tab)
{
    return createGroups(tab, DEditGroupClipboard());
}

QList<DEditGroup_t> DEditGroupItem()
{
    return {
        {8002, false, {button(49130)}},
        {8032, true,
            {button(49101), button(49103), button(49102), button(49104, true), button(49131),
                button(49108, true), split(49113, true, {49114, 49113}),
                split(49115, false, {49116, 49115}), button(49105, true), button(49100),
                button(49107), button(49106), split(49110, true, {49110, 49121}),
                split(57642, true, {49123, 57642, 49117}), button(49613, true), button(49614)}},
    };
}

QList<DEditGroup_t> DEditGroupModify()
{
    return {{8033, false, {split(57636, false, {57636, 49243, 57640}), button(57641)}}};
}

QList<DEditGroup_t> DEditGroupClipboard()
{
    // The paste control is the clipboard's own split button; paste special
    // opens a group of its own at the head of its popup.
    return {
        {8034, false, {split(DClipboard::IdPaste, false, {57639}), button(57635), button(57634)}}};
}

QString DEditCommandTooltip(unsigned id)
{
    return ArchiviLoadString(id).section(u'\n', 0, 0);
}

QString DEditCommandCaption(unsigned id)
{
    const QString text = ArchiviLoadString(id);
    return text.contains(u'\n') ? text.section(u'\n', 1) : text;
}

QAction* DEditCreateAction(unsigned id, QObject* parent)
{
    auto* action = new QAction(DEditCommandCaption(id), parent);
    action->setToolTip(DEditCommandTooltip(id));
    action->setData(id);
    return action;
}

DEditCommandEvent::DEditCommandEvent(unsigned id)
    : QEvent(EventType())
    , m_nId(id)
{
}

DEditCommandEvent::~DEditCommandEvent() = default;

QEvent::Type DEditCommandEvent::EventType()
{
    static const QEvent::Type type
        = DRegisterWindowMessage(QStringLiteral("DEditControlFind::COMMAND"));
    return type;
}

DEditControlFindSite::~DEditControlFindSite() = default;

DEditControlFind::DEditControlFind(unsigned id, QWidget* parent)
    : QLineEdit(parent)
    , m_nId(id)
{
    setToolTip(DEditCommandTooltip(57636));
}

DEditControlFind::~DEditControlFind() = default;

DEditControlFind* DEditControlFind::CreateObject()
{
    return new DEditControlFind;
}

DEditControlFind* DEditControlFind::Clone(bool) const
{
    auto* copy = new DEditControlFind(m_nId);
    copy->SetSite(m_pSite);
    copy->setText(text());
    copy->setPlaceholderText(placeholderText());
    copy->setToolTip(toolTip());
    return copy;
}

void DEditControlFind::OnExecute()
{
    bool handled = false;
    if (auto* site = dynamic_cast<DEditControlFindSite*>(m_pSite.data()))
        handled = site->OnFindNotify(this, DEditControlFindSite::notifyExecute);
    if (!handled && m_pSite) {
        DEditCommandEvent event(m_nId);
        QCoreApplication::sendEvent(m_pSite, &event);
    }
    // The box's own execution runs without a command, so that nothing is sent
    // twice.
    const unsigned id = m_nId;
    m_nId = 0;
    Q_EMIT Executed();
    m_nId = id;
}

void DEditControlFind::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OnExecute();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
