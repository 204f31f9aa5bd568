// The ribbon as data: tabs, groups and controls by command number with their
// texts from the string table, contextual tabs, controls made on request and
// from menus, commands sent to the owner and the update pass.

#include "RibbonTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QSignalSpy>

TEST(Ribbon, TabsGroupsAndControlsTakeTheirTextsFromTheStringTable)
{
    RibbonStrings strings;
    DRibbonBar bar;
    DRibbonTab* home = bar.AddTab(11100);
    DRibbonTab* preview = bar.AddTab(11111);
    EXPECT_EQ(home->GetCaption(), QStringLiteral("&Home"));
    EXPECT_EQ(preview->GetCaption(), QStringLiteral("Anteprima di stampa"));
    EXPECT_EQ(bar.FindTab(11111), preview);
    EXPECT_EQ(bar.GetSelectedTab(), home) << "the first tab is selected";

    DRibbonGroup* print = preview->AddGroup(6208);
    EXPECT_EQ(print->GetCaption(), QStringLiteral("Stampa"));
    EXPECT_EQ(preview->FindGroup(6208), print);
    EXPECT_EQ(print->GetParentTab(), preview);

    struct Case
    {
        unsigned id;
        const char* caption;
        const char* description;
    };
    const Case cases[] = {
        {40021, "Crea PDF", "Crea un file PDF del documento"},
        {6205, "Riquadro Mappa dell'elaborato", "Riquadro Mappa dell'elaborato"},
        {4711, "", ""}, // no string: no texts
    };
    for (const Case& c : cases) {
        DRibbonControl* control = print->Add(DControlButton, c.id);
        EXPECT_EQ(control->GetCaption(), QString::fromUtf8(c.caption)) << c.id;
        EXPECT_EQ(control->GetDescription(), QString::fromUtf8(c.description)) << c.id;
        EXPECT_EQ(control->GetIconId(), c.id);
        EXPECT_EQ(control->GetRibbonBar(), &bar);
    }
    EXPECT_EQ(Shape(print), (QList<unsigned> {40021, 6205, 4711}));
    DRibbonControl* first = print->Add(DControlButton, 57607, QString(), 0);
    EXPECT_EQ(first->GetCaption(), QStringLiteral("Stampa"));
    EXPECT_EQ(first->GetTooltip(), QStringLiteral("Stampa il documento attivo"));
    EXPECT_EQ(print->FindControl(40021)->GetIndex(), 1);

    // The command's action has the same texts.
    QAction* action = bar.GetCommand(40024);
    EXPECT_EQ(action->text(), QStringLiteral("Crea RTF"));
    EXPECT_EQ(action->toolTip(), QStringLiteral("Crea un file RTF del documento"));
    EXPECT_EQ(bar.GetCommand(40024), action);
}

TEST(Ribbon, ContextualTabsShowAndHideAndTheSelectionFollows)
{
    RibbonStrings strings;
    DRibbonBar bar;
    DRibbonTab* home = bar.AddTab(11100);
    bar.AddTab(11101);
    auto frame = std::make_unique<QObject>();

    // As a module frame shows its tab: added, contextual, owned by the frame.
    DRibbonTab* tab = bar.AddTab(QStringLiteral("Articoli"), 12214);
    tab->SetContextTab(DRibbonTabContextColorOrange, QStringLiteral("Listini"));
    tab->SetData(frame.get());
    EXPECT_TRUE(tab->IsContextTab());
    EXPECT_EQ(tab->GetContextColor(), DRibbonTabContextColorOrange);
    EXPECT_EQ(tab->GetContextCaption(), QStringLiteral("Listini"));
    tab->Select();
    EXPECT_TRUE(tab->IsSelected());

    // The frame goes away: the tab is hidden and forgets it.
    tab->SetVisible(false);
    EXPECT_EQ(bar.GetSelectedTab(), home) << "a hidden tab gives its place to the first visible";
    frame.reset();
    EXPECT_EQ(tab->GetData(), nullptr);
    tab->Select();
    EXPECT_EQ(bar.GetSelectedTab(), home) << "a hidden tab cannot be selected";

    tab->SetVisible(true);
    tab->Select();
    bar.RemoveTab(tab);
    EXPECT_EQ(bar.FindTab(12214), nullptr);
    EXPECT_EQ(bar.GetSelectedTab(), home);
    home->SetVisible(false);
    EXPECT_EQ(bar.GetSelectedTab(), bar.FindTab(11101));
    bar.FindTab(11101)->SetVisible(false);
    EXPECT_EQ(bar.GetSelectedTab(), nullptr);
}

TEST(Ribbon, ChangesUnderARedrawLockShowOnceTheLastLockGoes)
{
    DRibbonBar bar;
    QSignalSpy layout(&bar, &DRibbonBar::layoutChanged);
    bar.LockRedraw();
    bar.LockRedraw();
    DRibbonTab* tab = bar.AddTab(QStringLiteral("Gantt"), 16303);
    tab->AddGroup(QStringLiteral("Struttura"), 16304)->Add(DControlButton, 19274);
    tab->SetContextTab(DRibbonTabContextColorOrange, QStringLiteral("Gantt"));
    bar.UnlockRedraw();
    EXPECT_EQ(layout.count(), 0);
    EXPECT_TRUE(bar.IsRedrawLocked());
    bar.UnlockRedraw();
    EXPECT_EQ(layout.count(), 1);
    bar.UnlockRedraw();
    EXPECT_FALSE(bar.IsRedrawLocked()) << "an extra unlock does no harm";
    tab->GetGroup(0)->GetAt(0)->SetVisible(false);
    EXPECT_EQ(layout.count(), 2);
}

TEST(Ribbon, ControlAddAsksTheOwnerFirst)
{
    RibbonStrings strings;
    RegisterRibbonTestMenus();
    DRibbonBar bar;
    RibbonOwner owner;
    bar.SetOwner(&owner);
    DRibbonGroup* group = bar.AddTab(11111)->AddGroup(6211);

    // What the owner answers, and what the group then holds.
    owner.onCreate = [](DCreateControlEvent* request) {
        switch (request->id) {
        case 49507: // a split button whose pop-up is the filters menu
            DControlCreate(request, DControlSplitButtonPopup, RibbonTestMenu::Filters, 0);
            return true;
        case 6200: // only the kind changes
            request->type = DControlRadioButton;
            return false;
        default:
            return false;
        }
    };
    struct Case
    {
        unsigned id;
        unsigned menu;
        int type;
        const char* caption;
        const char* description;
    };
    const Case cases[] = {
        {49507, 0, DControlSplitButtonPopup, "Filtri", ""},
        {6200, 0, DControlRadioButton, "Lente", "Stato lente di ingrandimento"},
        {6198, RibbonTestMenu::Zoom, DControlButton, "&Zoom", "Zoom della pagina"},
        {40013, 0, DControlButton, "Una pagina", "Una pagina"},
    };
    for (const Case& c : cases) {
        DRibbonControl* control = DControlAdd(&owner, group, c.id, c.menu);
        ASSERT_NE(control, nullptr) << c.id;
        EXPECT_EQ(control->GetID(), c.id);
        EXPECT_EQ(control->GetType(), c.type) << c.id;
        EXPECT_EQ(control->GetCaption(), QString::fromUtf8(c.caption)) << c.id;
        EXPECT_EQ(control->GetDescription(), QString::fromUtf8(c.description)) << c.id;
        EXPECT_EQ(control->GetControls(), group);
    }
    EXPECT_EQ(Shape(group), (QList<unsigned> {49507, 6200, 6198, 40013}));
    // The pop-up's item was offered to the owner too.
    EXPECT_EQ(owner.created, (QList<unsigned> {49507, 31898, 6200, 6198, 40013}));
    DRibbonPopupBar* filters = group->GetAt(0)->GetCommandBar();
    ASSERT_NE(filters, nullptr);
    EXPECT_EQ(filters->GetRibbonBar(), &bar);
    EXPECT_EQ(Shape(filters), (QList<unsigned> {31898}));
    EXPECT_EQ(filters->GetAt(0)->GetCaption(), QStringLiteral("Mostra/Nascondi filtri..."));

    EXPECT_EQ(DControlAdd(&owner, nullptr, 6198, 0), nullptr);
    // Without an owner the standard control is made.
    EXPECT_EQ(DControlAdd(nullptr, group, 6200, 0)->GetType(), DControlButton);
}

TEST(Ribbon, ControlCreateMakesThePopupFromTheMenu)
{
    RibbonStrings strings;
    RegisterRibbonTestMenus();
    DRibbonBar bar;
    RibbonOwner owner;
    bar.SetOwner(&owner);
    DRibbonGroup* group = bar.AddTab(11111)->AddGroup(6211);
    owner.onCreate = [](DCreateControlEvent* request) {
        if (request->id == 40014) {
            request->control = new DRibbonControl(DControlLabel, 40014);
            request->control->SetCaption(request->caption);
            return true;
        }
        if (request->id == 49110) {
            DControlCreate(request, DControlSplitButtonPopup, 0, 0);
            return true;
        }
        return false;
    };

    DCreateControlEvent request(group, 6198);
    DRibbonControl* zoom = DControlCreate(&request, DControlButtonPopup, RibbonTestMenu::Zoom, 0);
    ASSERT_EQ(request.control, zoom);
    group->Add(zoom);
    EXPECT_EQ(zoom->GetType(), DControlButtonPopup);
    EXPECT_EQ(zoom->GetID(), 6198u);
    EXPECT_EQ(zoom->GetIconId(), 6198u);
    EXPECT_EQ(zoom->GetCaption(), QStringLiteral("Zoom")) << "the text of the menu's first item";
    DRibbonPopupBar* popup = zoom->GetCommandBar();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Shape(popup), (QList<unsigned> {6198, 40013, 0, 40014, 0}));
    EXPECT_EQ(popup->GetAt(2)->GetType(), DControlLabel) << "the owner made this one";
    EXPECT_EQ(popup->GetAt(2)->GetCaption(), QStringLiteral("Due pagine"));
    DRibbonControl* more = popup->GetAt(3);
    EXPECT_EQ(more->GetType(), DControlPopup);
    EXPECT_EQ(more->GetCaption(), QStringLiteral("Altro"));
    EXPECT_EQ(Shape(more->GetCommandBar()), (QList<unsigned> {40015, 40018}));
    EXPECT_EQ(group->FindControl(40018, true), more->GetCommandBar()->GetAt(1));
    EXPECT_EQ(group->FindControl(40018), nullptr);

    // Another command and icon number; a menu that does not exist gives an
    // empty caption and no pop-up.
    DCreateControlEvent other(group, 6198);
    std::unique_ptr<DRibbonControl> renamed(
        DControlCreate(&other, DControlPopup, RibbonTestMenu::Zoom, 4711));
    EXPECT_EQ(renamed->GetID(), 4711u);
    EXPECT_EQ(renamed->GetIconId(), 4711u);
    DCreateControlEvent missing(group, 4712);
    std::unique_ptr<DRibbonControl> empty(DControlCreate(&missing, DControlPopup, 0, 0));
    EXPECT_TRUE(empty->GetCaption().isEmpty());
    EXPECT_EQ(empty->GetCommandBar(), nullptr);
    EXPECT_EQ(DControlCreate(nullptr, DControlPopup, 0, 0), nullptr);

    // A pop-up whose menu holds the command itself: that item is a plain
    // button, not another request.
    owner.created.clear();
    DRibbonControl* search = DControlAdd(&owner, group, 49110, 0);
    EXPECT_EQ(search->GetType(), DControlSplitButtonPopup);
    EXPECT_EQ(owner.created, (QList<unsigned> {49110, 49121}));
    EXPECT_EQ(Shape(search->GetCommandBar()), (QList<unsigned> {49110, 49121}));
    EXPECT_EQ(search->GetCommandBar()->GetAt(0)->GetType(), DControlButton);
}

TEST(Ribbon, CommandsGoToTheOwnerWithTheirControl)
{
    RibbonStrings strings;
    DRibbonBar bar;
    RibbonOwner owner;
    DRibbonGroup* group = bar.AddTab(11111)->AddGroup(6208);
    DRibbonControl* pdf = group->Add(DControlButton, 40021);
    pdf->SetTag(7);

    EXPECT_FALSE(bar.Execute(40021, pdf)) << "nobody to take it";
    bar.SetOwner(&owner);
    pdf->Execute();
    bar.GetCommand(40024)->trigger();
    pdf->SetEnabled(false);
    pdf->Execute();
    ASSERT_EQ(owner.commands.size(), 2);
    EXPECT_EQ(owner.commands[0].id, 40021u);
    EXPECT_EQ(owner.commands[0].tag, 7);
    EXPECT_TRUE(owner.commands[0].withControl);
    EXPECT_EQ(owner.commands[1].id, 40024u);
    EXPECT_FALSE(owner.commands[1].withControl) << "the action runs the command alone";

    // A control taken out while its command runs stays alive until then.
    QPointer<DRibbonControl> gone = group->Add(DControlButton, 40020);
    group->Remove(gone);
    EXPECT_EQ(group->FindControl(40020), nullptr);
    ASSERT_FALSE(gone.isNull());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
}

TEST(Ribbon, UpdatePassAsksTheOwnerForEachControlInSight)
{
    RibbonStrings strings;
    DRibbonBar bar;
    RibbonOwner owner;
    bar.SetOwner(&owner);
    DRibbonTab* preview = bar.AddTab(11111);
    DRibbonGroup* group = preview->AddGroup(6209);
    DRibbonControl* map = group->Add(DControlCheckBox, 6205);
    DRibbonControl* next = group->Add(DControlButton, 6060);
    DRibbonControl* close = group->Add(DControlButton, 6065);
    DRibbonControl* manual = group->Add(DControlButton, 6061);
    manual->SetFlags(DControlFlagManualUpdate);
    manual->SetEnabled(false);
    DRibbonControl* hidden = group->Add(DControlButton, 6200);
    hidden->SetVisible(false);
    bar.AddTab(11100)->AddGroup(6208)->Add(DControlButton, 57607);
    bar.GetTabRowControls()->Add(DControlButton, 40019);
    QAction* print = bar.GetCommand(57607);
    preview->Select();

    bool mapOpen = true;
    owner.onUpdate = [&](DCommandUpdateEvent* update) {
        switch (update->GetId()) {
        case 6205:
            update->SetCheck(mapOpen ? 1 : 0);
            return true;
        case 6060:
        case 57607:
            update->Enable(false);
            return true;
        case 6065:
            update->SetText(QStringLiteral("Chiudi"));
            return true;
        default:
            return false;
        }
    };
    bar.UpdateCommands();
    EXPECT_EQ(owner.updates,
        (QList<unsigned> {DRibbonBar::s_nIdTabControl, 40019, 6205, 6060, 6065, 57607}))
        << "the tab row first, then what is in sight; commands without a control last";
    EXPECT_EQ(map->GetChecked(), 1);
    EXPECT_FALSE(next->GetEnabled());
    EXPECT_TRUE(close->GetEnabled()) << "answered without a word on the state";
    EXPECT_EQ(close->GetCaption(), QStringLiteral("Chiudi"));
    EXPECT_FALSE(manual->GetEnabled()) << "left as its maker set it";
    EXPECT_FALSE(print->isEnabled());

    // After a command the controls in sight are asked again.
    mapOpen = false;
    owner.updates.clear();
    map->Execute();
    EXPECT_TRUE(owner.updates.isEmpty());
    QApplication::processEvents();
    EXPECT_TRUE(owner.updates.contains(6205u));
    EXPECT_EQ(map->GetChecked(), 0);

    // Folded to its tab row, the ribbon asks only for the top row.
    bar.SetGroupsVisible(false);
    owner.updates.clear();
    bar.UpdateCommands();
    EXPECT_EQ(owner.updates, (QList<unsigned> {DRibbonBar::s_nIdTabControl, 40019, 57607}));
}

TEST(Ribbon, ChangingListsPutTheirEntriesInPlaceAtEachLayout)
{
    DRibbonBar bar;
    DRibbonPopupBar popup(&bar);
    auto* list = new ListControl;
    popup.Add(list);
    popup.Add(DControlButton, 11024)->SetBeginGroup(true);
    QSignalSpy changed(&popup, &DRibbonControls::controlsChanged);

    list->count = 3;
    popup.CalcDynamicSize();
    EXPECT_EQ(changed.count(), 1) << "one notice for the whole layout";
    list->count = 2;
    popup.CalcDynamicSize();
    EXPECT_EQ(Shape(&popup), (QList<unsigned> {11127, 11127, 11127, 0, 11024}))
        << "the entries of the last layout are replaced, not added to";
    EXPECT_FALSE(list->IsVisible());
    EXPECT_EQ(popup.GetAt(2)->GetTag(), 2);
    EXPECT_EQ(popup.GetAt(2)->GetCaption(), QStringLiteral("Sezione 2"));
    list->count = 0;
    popup.CalcDynamicSize();
    EXPECT_EQ(Shape(&popup), (QList<unsigned> {11127, 0, 11024}));
    EXPECT_TRUE(list->IsVisible()) << "with no entries the placeholder shows itself";
}
