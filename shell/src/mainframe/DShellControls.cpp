// The ribbon's list controls of the active archive, and the controls that the
// main window makes when its bars are built from menus.

#include "mainframe/DShellControls.h"

#include "app/CSuiteApp.h"
#include "app/CSuiteDoc.h"
#include "app/SuiteResources.h"
#include "archive-window/CChildFrame.h"
#include "mainframe/CMainFrame.h"
#include "mainframe/DRecentDbList.h"

#include <archivi/DArchivi.h>
#include <archivi/DArchiviComponents.h>
#include <archivi/DArchiviCreate.h>
#include <archivi/DDockingPaneFrame.h>
#include <archivi/DDockingPaneFrameManager.h>

#include <kernix/DMenu.h>
#include <kernix/DResourceLanguage.h>
#include <kernix/DRibbonBar.h>

#include <QCoreApplication>
#include <QMenu>

#include <memory>

namespace {

// The archive of the active archive window, and that window.
DArchivi* activeArchive(CChildFrame** frame = nullptr)
{
    CMainFrame* main = CSuiteApp::Get() ? CSuiteApp::Get()->GetMainFrame() : nullptr;
    CChildFrame* child = main ? main->GetActiveChildFrame() : nullptr;
    if (frame)
        *frame = child;
    if (!child || !child->GetDocument() || child->GetDocument()->m_bClosing)
        return nullptr;
    return child->GetDocument()->m_pArchivi;
}

DRibbonControl* addAt(DRibbonControls* controls, DRibbonControls* bar, int& index, int type,
    unsigned id, const QString& caption)
{
    if (controls == bar)
        return controls->Add(type, id, caption, index++, true);
    return controls->Add(type, id, caption, -1, true);
}

void manual(DRibbonControl* control)
{
    control->SetFlags(control->GetFlags() | DControlFlagManualUpdate);
}

} // namespace

// ---- sections ----

DControlStruttura::DControlStruttura()
    : DRibbonControl(DControlButton, SuiteCmd::SectionsGallery)
{
    SetCaption(SuiteLoadString(11127));
}

DControlStruttura::~DControlStruttura() = default;

namespace {

// A section's name may hold a line break: the caption is what comes before
// it, the tooltip what follows, as in the shortcut bar of the sections.
void captionOf(DRibbonControl* control, const QString& name)
{
    const qsizetype feed = name.indexOf(QLatin1Char('\n'));
    control->SetCaption(feed < 0 ? name : name.left(feed));
    control->SetTooltip(feed < 0 ? name : name.mid(feed + 1));
}

} // namespace

void DControlStruttura::OnCalcDynamicSize()
{
    DRibbonControls* bar = GetControls();
    if (!bar)
        return;
    const int own = bar->IndexOf(this);
    while (own + 1 < bar->GetCount() && !bar->GetAt(own + 1)->GetBeginGroup())
        bar->Remove(bar->GetAt(own + 1));
    CChildFrame* child = nullptr;
    DArchivi* manager = activeArchive(&child);
    DDockingPaneFrameManagerInfo* table = manager ? manager->GetFrameManagerInfo() : nullptr;
    if (!table) {
        SetHideFlags(0);
        return;
    }
    SetHideFlags(DHideGeneric);
    const bool disabled = child && child->IsPrintPreview();
    int index = own + 1;
    struct Level
    {
        DDockingPaneFrameManagerInfo* entry;
        DRibbonControls* controls;
    };
    QList<Level> stack;
    auto flush = [&](long parent) {
        while (!stack.isEmpty() && stack.last().entry->lId != parent && !stack.last().entry->pFrame)
            stack.removeLast();
        if (!stack.isEmpty() && stack.last().entry->lId != parent) {
            DDockingPaneFrameManagerInfo* emit = stack.takeLast().entry;
            DRibbonControls* current = bar;
            for (Level& level : stack) {
                if (!level.controls) {
                    DRibbonControl* popup = addAt(
                        current, bar, index, DControlPopup, SuiteCmd::SectionsGallery, QString());
                    captionOf(popup, DDockingPaneFrameManager::GetFrameName(level.entry));
                    manual(popup);
                    auto* popupBar = new DRibbonPopupBar(bar->GetRibbonBar());
                    popup->SetCommandBar(popupBar);
                    level.controls = popupBar;
                }
                current = level.controls;
            }
            DRibbonControl* button
                = addAt(current, bar, index, DControlButton, SuiteCmd::SectionsGallery, QString());
            captionOf(button, DDockingPaneFrameManager::GetFrameName(emit));
            manual(button);
            button->SetEnabled(!disabled);
            if (emit->pFrame && emit->pFrame->pPane)
                button->SetIconId(emit->pFrame->pPane->nCommand);
            button->SetTag(emit->lId);
        }
        while (!stack.isEmpty() && stack.last().entry->lId != parent)
            stack.removeLast();
    };
    for (DDockingPaneFrameManagerInfo* entry = table; entry->lId >= 0; ++entry) {
        if (!entry->bShow)
            continue;
        if (entry->pFrame && entry->pFrame->pPane
            && !manager->CanShowPane(entry->pFrame, entry->pFrame->pPane))
            continue;
        flush(entry->lParent);
        stack.append({entry, nullptr});
    }
    flush(0);
}

// ---- panes ----

DControlArchivePanes::DControlArchivePanes()
    : DRibbonControl(DControlButton, SuiteCmd::Panes)
{
    SetCaption(SuiteLoadString(11600));
}

DControlArchivePanes::~DControlArchivePanes() = default;

QString DControlArchivePanes::GetShortName(const QString& name)
{
    const qsizetype feed = name.indexOf(QLatin1Char('\n'));
    if (feed >= 0)
        return name.mid(feed + 1);
    const qsizetype written = name.indexOf(QLatin1String("\\n"));
    if (written >= 0)
        return name.mid(written + 2);
    return name;
}

void DControlArchivePanes::OnCalcDynamicSize()
{
    DRibbonControls* bar = GetControls();
    if (!bar)
        return;
    const int own = bar->IndexOf(this);
    while (own + 1 < bar->GetCount() && bar->GetAt(own + 1)->GetID() != SuiteCmd::GridDataPane)
        bar->Remove(bar->GetAt(own + 1));
    DArchivi* manager = activeArchive();
    DDockingPaneFrameManagerInfo* table = manager ? manager->GetFrameManagerInfo() : nullptr;
    if (!table) {
        SetHideFlags(0);
        return;
    }
    SetHideFlags(DHideGeneric);
    int index = own + 1;
    int count = 0;
    for (DDockingPaneFrameManagerInfo* entry = table; entry->lId >= 0; ++entry)
        if (manager->IsFrameVisible(entry->lId))
            ++count;
    for (DDockingPaneFrameManagerInfo* entry = table; entry->lId >= 0; ++entry)
        if (manager->IsFrameVisible(entry->lId))
            AddFramePanes(manager, entry, index, count > 1);
}

void DControlArchivePanes::AddFramePanes(DDockingPaneFrameManager* manager,
    DDockingPaneFrameManagerInfo* entry, int& index, bool asPopup)
{
    using P = DDockingPaneFramePaneInfo;
    if (!entry->pFrame || !entry->pFrame->pPane)
        return;
    DRibbonControls* bar = GetControls();
    DDockingPaneFrame* frame = manager->GetFrame(entry->pFrame);
    DRibbonControls* frameControls = bar;
    if (asPopup) {
        DRibbonControl* popup = bar->Add(DControlPopup, entry->pFrame->pPane->nCommand,
            GetShortName(DDockingPaneFrameManager::GetFrameName(entry)), index++, true);
        manual(popup);
        auto* popupBar = new DRibbonPopupBar(bar->GetRibbonBar());
        popup->SetCommandBar(popupBar);
        frameControls = popupBar;
    }
    struct Level
    {
        const P* entry;
        DRibbonControls* controls;
        QString name;
    };
    QList<std::shared_ptr<DDockingPaneFrameName>> names;
    names.append(std::make_shared<DDockingPaneFrameName>(entry->pFrame));
    QList<Level> nesting;
    auto pending = [&]() -> DRibbonControls* {
        DRibbonControls* current = frameControls;
        for (Level& level : nesting) {
            if (!level.controls) {
                DRibbonControl* popup = addAt(current, bar, index, DControlButtonPopup,
                    level.entry->nCommand, SuiteLoadString(15035) + GetShortName(level.name));
                manual(popup);
                auto* popupBar = new DRibbonPopupBar(bar->GetRibbonBar());
                popup->SetCommandBar(popupBar);
                level.controls = popupBar;
            }
            current = level.controls;
        }
        return current;
    };
    for (const P* walk = entry->pFrame->pPane; walk->nKind != P::kindEnd; ++walk) {
        switch (walk->nKind) {
        case P::kindFrame:
        case P::kindHelp:
        case P::kindHelpEnd:
            break;
        case P::kindSubFrame:
            nesting.append({walk, nullptr, names.last()->GetName(walk)});
            break;
        case P::kindSubFrameEnd:
            if (!nesting.isEmpty())
                nesting.removeLast();
            break;
        case P::kindGroup: {
            nesting.append({walk, nullptr, names.last()->GetName(walk)});
            auto group = std::make_shared<DDockingPaneFrameName>();
            group->Load(entry->pFrame, walk);
            names.append(group);
            break;
        }
        case P::kindGroupEnd:
            if (names.size() > 1)
                names.removeLast();
            if (!nesting.isEmpty())
                nesting.removeLast();
            break;
        case P::kindLinkedFrame:
            if (walk->pSubFrame && manager->CanShowPane(walk->pSubFrame, walk->pSubFrame->pPane)) {
                DRibbonControls* current = pending();
                DRibbonControl* button = addAt(current, bar, index, DControlCheckBox,
                    walk->nCommand,
                    SuiteLoadString(15036) + GetShortName(manager->GetFrameName(walk->pSubFrame)));
                manual(button);
                button->SetChecked(manager->IsFrameVisible(walk->pSubFrame) ? 1 : 0);
            }
            break;
        default:
            if (walk->IsPane() && manager->CanShowPane(entry->pFrame, walk) && walk->nCommand
                && frame && !frame->IsPaneHide(walk)) {
                DRibbonControls* current = pending();
                DRibbonControl* button
                    = addAt(current, bar, index, DControlCheckBox, walk->nCommand,
                        SuiteLoadString(15037) + GetShortName(names.last()->GetName(walk)));
                manual(button);
                button->SetChecked(frame->IsPaneClosed(walk) ? 0 : 1);
            }
            break;
        }
    }
    if (frame) {
        DRibbonControl* lock = addAt(frameControls, bar, index, DControlCheckBox,
            DDockingPaneFrame::s_nIdDockingLock, SuiteLoadString(15038));
        manual(lock);
        lock->SetBeginGroup(true);
        lock->SetEnabled(manager->GetCanDockingLock() != 0);
        lock->SetChecked(frame->IsDockingLock() ? 1 : 0);
    }
    DRibbonControl* restore = addAt(frameControls, bar, index, DControlButton,
        DDockingPaneFrame::s_nIdRestoreLayout, SuiteLoadString(15039));
    manual(restore);
    if (!frame)
        restore->SetBeginGroup(true);
}

// ---- components ----

DControlComponents::DControlComponents()
    : DRibbonControl(DControlButton, SuiteCmd::Components)
{
    SetCaption(SuiteLoadString(11600));
}

DControlComponents::~DControlComponents() = default;

void DControlComponents::OnCalcDynamicSize()
{
    DRibbonControls* bar = GetControls();
    if (!bar)
        return;
    const int own = bar->IndexOf(this);
    while (own + 1 < bar->GetCount()
        && (bar->GetAt(own + 1)->GetID() == SuiteCmd::Components
            || bar->GetAt(own + 1)->GetID() == SuiteCmd::Configure))
        bar->Remove(bar->GetAt(own + 1));
    CChildFrame* child = nullptr;
    DArchivi* archive = activeArchive(&child);
    if (!archive) {
        SetHideFlags(0);
        return;
    }
    SetHideFlags(DHideGeneric);
    const bool normal = child && child->GetPreviewState() == 0;
    const bool writable = !archive->IsReadOnly();
    int index = own + 1;
    DRibbonControl* label
        = bar->Add(DControlLabel, SuiteCmd::Components, SuiteLoadString(15043), index++, true);
    manual(label);
    DArchiviComponents components;
    if (DArchiviCreate* type = archive->GetTypeCreate())
        type->GetSupportedComponents(components);
    if (components.isEmpty()) {
        DRibbonControl* none
            = bar->Add(DControlButton, SuiteCmd::Components, SuiteLoadString(15047), index++, true);
        manual(none);
        none->SetEnabled(false);
        return;
    }
    DRibbonControl* configure
        = bar->Add(DControlButton, SuiteCmd::Configure, SuiteLoadString(15044), index++, true);
    manual(configure);
    configure->SetEnabled(normal && writable);
    bool first = true;
    for (int component : std::as_const(components)) {
        QString caption = SuiteLoadString(archive->IsComponent(component) ? 15045 : 15046);
        caption.replace(QLatin1String("%s"), DArchiviComponents::GetName(component));
        DRibbonControl* button
            = bar->Add(DControlButton, SuiteCmd::Components, caption, index++, true);
        manual(button);
        button->SetTag(component);
        button->SetEnabled(normal && writable && archive->IsPermission(4, component));
        button->SetBeginGroup(first);
        first = false;
    }
}

// ---- import ----

DControlImport::DControlImport()
    : DRibbonControl(DControlButton, SuiteCmd::Import)
{
    SetCaption(SuiteLoadString(15049));
}

DControlImport::~DControlImport() = default;

void DControlImport::OnCalcDynamicSize()
{
    DRibbonControls* bar = GetControls();
    if (!bar)
        return;
    const int own = bar->IndexOf(this);
    while (own + 1 < bar->GetCount() && bar->GetAt(own + 1)->GetID() >= SuiteCmd::Import
        && bar->GetAt(own + 1)->GetID() <= SuiteCmd::ImportLast)
        bar->Remove(bar->GetAt(own + 1));
    DArchivi* archive = activeArchive();
    if (!archive) {
        SetHideFlags(0);
        SetEnabled(true);
        return;
    }
    SetHideFlags(DHideGeneric);
    DRibbonControl* button
        = bar->Add(DControlButton, SuiteCmd::Import, SuiteLoadString(15049), own + 1, true);
    manual(button);
    button->SetBeginGroup(true);
    archive->DatiImportCommandUpdate(bar, own + 2, int(SuiteCmd::ImportFirst));
}

// ---- the controls the main window makes ----

DRibbonControl* CMainFrame::CreateSystemMenuPage(
    unsigned menu, unsigned heading, const QString& headingText, int popupType, unsigned id)
{
    DUseResource use(SuiteResourceLanguage().GetResourceHandle());
    auto* control = new DRibbonControl(popupType, id);
    auto* page = new DRibbonPopupBar(m_pRibbonBar);
    control->SetCommandBar(page);
    std::unique_ptr<QMenu> loaded(DMenu::LoadMenu(menu));
    if (loaded && !loaded->actions().isEmpty() && loaded->actions().first()->menu())
        page->LoadMenu(loaded->actions().first()->menu());
    DRibbonControl* label
        = page->Add(DControlLabel, heading, headingText.section(QLatin1Char('\n'), -1), 0);
    label->SetWidth(296);
    label->SetItemDefault(true);
    label->SetStyle(DButtonCaption);
    for (DRibbonControl* item : page->GetList())
        if (item != label && item->GetStyle() == DButtonAutomatic)
            item->SetStyle(DButtonCaptionAndDescription);
    return control;
}

bool CMainFrame::OnCreateControl(DCreateControlEvent* request)
{
    const unsigned id = request->id;
    const bool dots = request->caption.contains(QLatin1String("..."));
    auto answer = [request](DRibbonControl* control) {
        request->control = control;
        if (control && control->GetCaption().isEmpty())
            control->SetCaption(request->caption);
        return true;
    };
    switch (id) {
    case SuiteCmd::AppExit:
        return answer(new DRibbonControl(DControlButton, id));
    case SuiteCmd::Options:
        if (dots)
            break;
        return answer(new DRibbonControl(DControlButton, id));
    case SuiteCmd::RecentFirst:
        return answer(new DControlRecentArchiveList(id));
    case SuiteCmd::FileOpen:
        if (dots)
            break;
        return answer(CreateSystemMenuPage(
            SuiteMenu::Open, 11107, SuiteLoadString(15176), DControlSplitButtonPopup, id));
    case SuiteCmd::ExternalData:
        if (dots)
            break;
        return answer(CreateSystemMenuPage(
            SuiteMenu::ExternalData, 11108, SuiteLoadString(11108), DControlButtonPopup, id));
    case SuiteCmd::Print:
        if (dots)
            break;
        return answer(CreateSystemMenuPage(
            SuiteMenu::Print, 11106, SuiteLoadString(11106), DControlSplitButtonPopup, id));
    case SuiteCmd::Manage:
        if (dots)
            break;
        return answer(CreateSystemMenuPage(
            SuiteMenu::Manage, 11109, SuiteLoadString(11109), DControlButtonPopup, id));
    case SuiteCmd::ExternalDataLabel:
    case SuiteCmd::ManageLabel: {
        auto* label = new DRibbonControl(DControlLabel, id);
        label->SetCaption(SuiteLoadString(id).section(QLatin1Char('\n'), -1));
        label->SetWidth(296);
        label->SetItemDefault(true);
        label->SetStyle(DButtonCaption);
        return answer(label);
    }
    case SuiteCmd::SectionsGallery:
        return answer(new DControlStruttura);
    case SuiteCmd::Panes:
        return answer(new DControlArchivePanes);
    case SuiteCmd::Components:
        return answer(new DControlComponents);
    case SuiteCmd::Import:
        return answer(new DControlImport);
    default:
        break;
    }
    if (request->toolBar && request->bar && request->bar != m_pRibbonBar) {
        if (auto* other = qobject_cast<QWidget*>(request->bar))
            return QCoreApplication::sendEvent(other, request);
    }
    return false;
}
