// The build of a module frame from a pane table with a tabbed group, a
// sub-frame, the help pane and a linked frame; the frame kept visible while
// another one is shown; the pane-list control; the three kinds of section.

#include "ArchiviTestFixture.h"

#include <archivi/Archivi.h>
#include <archivi/DDockingPaneFrame.h>
#include <archivi/DDockingPaneHelp.h>
#include <archivi/DDockingPaneManager.h>
#include <archivi/DDockingPaneSection.h>

#include <kernix/DMenu.h>
#include <kernix/DPath.h>
#include <kernix/DRibbonBar.h>
#include <kernix/DRibbonControl.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QThread>
#include <QTreeWidget>
#include <QWebEngineView>

namespace {

class BuildView : public QLabel
{
public:
    BuildView(QWidget* parent, const DDockingPaneCreateContext&)
        : QLabel(parent)
    {
    }
};
const DDockingPaneClassRegistrar<BuildView> buildView("BuildTestView");

QAction* item(QMenu* menu, const char* text, unsigned id = 0)
{
    QAction* action = menu->addAction(QString::fromUtf8(text));
    action->setData(id);
    return action;
}

struct BuildMenus
{
    BuildMenus()
    {
        DMenu::RegisterMenu(7300, [](QWidget* parent) {
            auto* top = new QMenu(parent);
            QMenu* popup = top->addMenu(QStringLiteral("Sezioni"));
            QMenu* general = popup->addMenu(QStringLiteral("Generale"));
            item(general, "Composto\\nIl composto");
            item(general, "Nascosto");
            item(popup, "Collegato");
            return top;
        });
        DMenu::RegisterMenu(7302, [](QWidget* parent) {
            auto* top = new QMenu(parent);
            QMenu* popup = top->addMenu(QStringLiteral("Composto\tProva Composto"));
            item(popup, "Principale", 7321);
            item(popup, "Collegato", 7350);
            return top;
        });
        DMenu::RegisterMenu(7330, [](QWidget* parent) {
            auto* top = new QMenu(parent);
            QMenu* popup = top->addMenu(QStringLiteral("Gruppo"));
            item(popup, "Uno", 7331);
            item(popup, "Due", 7332);
            return top;
        });
        DMenu::RegisterMenu(7340, [](QWidget* parent) {
            auto* top = new QMenu(parent);
            QMenu* popup = top->addMenu(QStringLiteral("Interno\tInterno"));
            item(popup, "Interno A", 7341);
            return top;
        });
        DMenu::RegisterMenu(7303, [](QWidget* parent) {
            auto* top = new QMenu(parent);
            QMenu* popup = top->addMenu(QStringLiteral("Collegato\tProva Collegato"));
            item(popup, "Lista", 7361);
            return top;
        });
    }
    ~BuildMenus()
    {
        for (unsigned id : {7300u, 7302u, 7330u, 7340u, 7303u})
            DMenu::RegisterMenu(id, nullptr);
    }
};
const BuildMenus buildMenus;

const int never[] = {0};
const DDockingPaneFramePaneInfo panesLinked[]
    = {{1, 0, nullptr, 1, 0, 0, 0, 0, 0, 0, 7303, 0, nullptr, nullptr},
        {2, 401, "BuildTestView", 0, 0, 200, 200, 0, 0, 1, 7361, 1, nullptr, nullptr},
        {0, 0, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr}};
const DDockingPaneFrameInfo frameLinked {&ArchiviResourceLanguage(), panesLinked, nullptr};
const DDockingPaneFramePaneInfo panesComposto[]
    = {{1, 0, nullptr, 4, 0, 0, 0, 0, 0, 0, 7302, 0, nullptr, nullptr},
        {2, 301, "BuildTestView", 0, 0, 200, 200, 0, 0, 1, 7321, 1, nullptr, nullptr},
        {7, 0, nullptr, 0, 0, 0, 0, 0, 0, 0, 7330, 0, nullptr, nullptr},
        {2, 302, "BuildTestView", 0, 0, 200, 150, 3, 0, 1, 7331, 0, nullptr, nullptr},
        {2, 303, "BuildTestView", 0, 0, 200, 150, 3, 0, 0, 7332, 0, nullptr, nullptr},
        {8, 0, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr},
        {5, 304, nullptr, 0, 0, 200, 200, 1, 0, 1, 7340, 0, nullptr, nullptr},
        {2, 305, "BuildTestView", 0, 0, 200, 200, 0, 0, 1, 7341, 0, nullptr, nullptr},
        {6, 0, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr},
        {9, 306, nullptr, 0, 0, 200, 200, 1, 0, 1, 7360, 0, nullptr, nullptr},
        {10, 999, "DDockingPaneHelpView", 0, 0, 200, 200, 1, 0, 1, 7362, 0, nullptr, nullptr},
        {11, 0, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr},
        {2, 307, "BuildTestView", 0, 0, 100, 100, 3, 0, 1, 0, 0, never, nullptr},
        {12, 0, nullptr, 0, 0, 200, 150, 2, 0, 1, 7350, 0, nullptr, &frameLinked},
        {0, 0, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr}};
const DDockingPaneFrameInfo frameComposto {&ArchiviResourceLanguage(), panesComposto, nullptr};
DDockingPaneFrameManagerInfo table[]
    = {{-1, 0, &ArchiviResourceLanguage(), 7300, nullptr, 0, 1}, {40, 0, nullptr, 0, nullptr, 0, 1},
        {30, 40, nullptr, 0, &frameComposto, 0, 1}, {31, 40, nullptr, 0, &frameComposto, 0, 0},
        {32, 0, nullptr, 0, &frameLinked, 0, 1}, {-2, 0, nullptr, 0, nullptr, 0, 0}};

class Window : public QMainWindow
{
public:
    Window()
        : m_panes(this)
    {
        m_pView = new DDockingPaneView(this);
        setCentralWidget(m_pView);
        m_panes.SetView(m_pView);
        resize(900, 600);
    }
    DDockingPaneManager m_panes;
    DDockingPaneView* m_pView;
};

bool WaitFor(const std::function<bool()>& done, int ms = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

bool Checked(QObject* target, unsigned id, bool* enabled = nullptr)
{
    DCommandUpdateEvent update(id, nullptr, nullptr);
    QCoreApplication::sendEvent(target, &update);
    if (enabled)
        *enabled = update.IsEnabled();
    return update.GetCheck() == 1;
}

} // namespace

TEST(FrameBuild, GroupsSubFramesHelpAndLinkedFramesTakeTheirPlaces)
{
    Window window;
    DDockingPaneFrameManager manager;
    manager.SetLayoutName(QStringLiteral("Prova"));
    manager.InitFrameManager(nullptr, nullptr, nullptr, &window.m_panes, table);
    window.show();
    manager.ShowFrame(30);
    DDockingPaneFrame* frame = window.m_panes.GetViewFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetTitle(), QStringLiteral("Composto"));
    EXPECT_EQ(frame->GetLayoutName(), QStringLiteral("Prova Composto"));
    EXPECT_EQ(frame->GetFrames().size(), 3); // the frame, the sub-frame, the help frame

    // Names come from the menu of the bracket that holds the pane.
    EXPECT_EQ(frame->GetName(&panesComposto[1]), QStringLiteral("Principale"));
    EXPECT_EQ(frame->GetName(&panesComposto[3]), QStringLiteral("Uno"));
    EXPECT_EQ(frame->GetName(&panesComposto[7]), QStringLiteral("Interno A"));

    // The group's panes are tabs of one place; the second is closed by default.
    QDockWidget* uno = frame->FindPane(&panesComposto[3]);
    QDockWidget* due = frame->FindPane(&panesComposto[4]);
    ASSERT_TRUE(uno && due);
    EXPECT_TRUE(frame->tabifiedDockWidgets(uno).contains(due));
    EXPECT_FALSE(uno->isHidden());
    EXPECT_TRUE(due->isHidden());
    EXPECT_TRUE(Checked(frame, 7330));
    DRouteCommand(frame, 7330, nullptr);
    EXPECT_TRUE(uno->isHidden() && due->isHidden());
    EXPECT_FALSE(Checked(frame, 7330));
    DRouteCommand(frame, 7330, nullptr);
    EXPECT_FALSE(uno->isHidden() || due->isHidden());

    // The sub-frame holds its own pane in its own dock area.
    auto* sub = qobject_cast<DDockingPaneFrameBase*>(frame->GetView(304u));
    ASSERT_TRUE(sub);
    ASSERT_TRUE(sub->GetPaneManager());
    EXPECT_TRUE(sub->GetPaneManager()->FindPane(305));
    EXPECT_EQ(sub->GetPaneLayoutName(), QStringLiteral("Prova-Prova Composto-Interno"));

    // A pane without command cannot be closed; one the user may not see stays
    // closed and its window exists.
    const DDockingPaneFramePaneInfo* hidden = &panesComposto[12];
    EXPECT_TRUE(frame->GetView(307u));
    EXPECT_TRUE(frame->IsPaneHide(hidden));
    EXPECT_TRUE(frame->IsPaneClosed(hidden));

    // The help view is the help frame's client and the program's help viewer.
    auto* help = qobject_cast<DDockingPaneHelpView*>(frame->GetView("DDockingPaneHelpView"));
    ASSERT_TRUE(help);
    EXPECT_TRUE(qobject_cast<DDockingPaneHelpFrame*>(help->parentWidget()));
    DHelpShow(QStringLiteral("Quarvel"), QStringLiteral("avvio.html"));
    EXPECT_TRUE(WaitFor([help] {
        return help->GetView()->page()->requestedUrl().path().endsWith(
            QStringLiteral("Quarvel/avvio.html"));
    }));

    // The linked frame is a pane of the window beside the view frame.
    EXPECT_TRUE(manager.IsFrameVisible(32));
    EXPECT_TRUE(window.m_panes.FindPane(32));
    EXPECT_TRUE(Checked(frame, 7350));
    DRouteCommand(frame, 7350, nullptr);
    EXPECT_FALSE(manager.IsFrameVisible(32));
    DRouteCommand(frame, 7350, nullptr);
    EXPECT_TRUE(manager.IsFrameVisible(32));
    EXPECT_EQ(manager.ShowFramePane(30, 0), nullptr); // the view frame is no pane
    manager.CloseFramePane(30);
    EXPECT_TRUE(manager.IsFrameVisible(30));

    // Kept visible: the frame stays as a pane while the linked one is shown.
    bool enabled = false;
    EXPECT_FALSE(Checked(frame, DDockingPaneFrame::s_nIdDockingLock, &enabled));
    EXPECT_TRUE(enabled);
    DRouteCommand(frame, DDockingPaneFrame::s_nIdDockingLock, nullptr);
    EXPECT_TRUE(frame->IsDockingLock());
    manager.ShowFrame(32);
    EXPECT_EQ(window.m_panes.GetViewFrame(), manager.GetFrame(32));
    EXPECT_EQ(window.m_panes.GetKeptFrames(), QList<long> {30});
    ASSERT_TRUE(window.m_panes.FindPane(30));
    EXPECT_FALSE(window.m_panes.FindPane(30)->isHidden());
    EXPECT_TRUE(manager.IsFrameVisible(30));
    // Closed by the user, it is forgotten at the next change of view frame.
    window.m_panes.ClosePane(window.m_panes.FindPane(30));
    manager.ShowFrame(30);
    EXPECT_TRUE(window.m_panes.GetKeptFrames().isEmpty());
    manager.Close();
}

TEST(FrameBuild, TheLinkOfACommandIsShownWithF12)
{
    MessageWatcher messages;
    DDockingPaneFrameManager manager;
    manager.InitFrameManager(nullptr, nullptr, nullptr, nullptr, table);
    DDockingPaneFrame* frame = manager.CreateFrame(30);
    ASSERT_TRUE(frame);
    DDockingPaneFrame::SetLinkKeyTest([] { return 12; });
    const bool open = !frame->IsPaneClosed(&panesComposto[1]);
    DRouteCommand(frame, 7321, nullptr);
    DDockingPaneFrame::SetLinkKeyTest(nullptr);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("quarvel:sezcmd(7321)"));
    EXPECT_EQ(messages.texts, QStringList {QStringLiteral("quarvel:sezcmd(7321)")});
    EXPECT_EQ(!frame->IsPaneClosed(&panesComposto[1]), open);
}

TEST(FrameBuild, ThePaneControlListsThePaneCommandsOfAnOpenFrame)
{
    DDockingPaneFrameManager manager;
    manager.InitFrameManager(nullptr, nullptr, nullptr, nullptr, table);
    DRibbonBar bar;
    DRibbonGroup* group
        = bar.AddTab(QStringLiteral("Vista"), 9000)->AddGroup(QStringLiteral("Riquadri"), 9001);
    auto* control = new DDockingPaneControl(&manager, &frameComposto, nullptr, 0);
    control->AddRepair(1);
    group->Add(control);
    group->CalcDynamicSize();
    EXPECT_EQ(group->GetCount(), 1); // the frame is not open
    ASSERT_TRUE(manager.CreateFrame(30));
    group->CalcDynamicSize();
    QStringList captions;
    for (int i = 1; i < group->GetCount(); ++i)
        captions << group->GetAt(i)->GetCaption();
    EXPECT_EQ(captions.first(), QStringLiteral("Riquadro Principale"));
    EXPECT_EQ(captions.last(), QStringLiteral("Ripristina riquadri"));
    EXPECT_FALSE(control->IsVisible());
    // The group's and the sub-frame's panes stand in pop-ups.
    DRibbonControl* popup = group->FindControl(7330);
    ASSERT_TRUE(popup && popup->GetCommandBar());
    EXPECT_EQ(popup->GetCommandBar()->GetCount(), 2);
    group->CalcDynamicSize();
    EXPECT_EQ(QStringList(captions).size(), group->GetCount() - 1); // rebuilt, not added twice
}

TEST(FrameBuild, TheThreeSectionsListTheSectionsTheUserMaySee)
{
    DDockingPaneFrameManager manager;
    manager.InitFrameManager(nullptr, nullptr, nullptr, nullptr, table);
    QWidget parent;
    std::unique_ptr<DDockingPaneSection> tree(
        DDockingPaneSectionFactory::CreateSection(&parent, 1, dockingPaneSectionTree));
    std::unique_ptr<DDockingPaneSection> bar(
        DDockingPaneSectionFactory::CreateSection(&parent, 2, dockingPaneSectionShortcutBar));
    std::unique_ptr<DDockingPaneSection> panel(
        DDockingPaneSectionFactory::CreateSection(&parent, 3, dockingPaneSectionTaskPanel));
    for (DDockingPaneSection* section : {tree.get(), bar.get(), panel.get()})
        section->Populate(&manager);
    // Section 31 is not listed (shown flag 0).
    EXPECT_EQ(tree->GetCountSection(), 3); // Generale, Composto under it, Collegato
    EXPECT_EQ(bar->GetCountSection(), 2);
    EXPECT_EQ(panel->GetCountSection(), 2);
    auto* list = static_cast<QListWidget*>(bar->GetSectionWnd());
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Composto"));
    EXPECT_EQ(list->item(0)->toolTip(), QStringLiteral("Il composto"));

    // The task panel's group lists its frames, a line, then the frame's commands
    // (a pane's command only while its frame is open).
    auto* groups = static_cast<QTreeWidget*>(panel->GetSectionWnd());
    QStringList items;
    for (int i = 0; i < groups->topLevelItem(0)->childCount(); ++i)
        items << groups->topLevelItem(0)->child(i)->text(0);
    EXPECT_EQ(
        items, (QStringList {QStringLiteral("Composto"), QString(), QStringLiteral("Collegato")}));

    // Selecting by position takes the first section without children.
    tree->SelectSectionIndex(0);
    auto* treeWidget = static_cast<QTreeWidget*>(tree->GetSectionWnd());
    ASSERT_TRUE(treeWidget->currentItem());
    EXPECT_EQ(treeWidget->currentItem()->text(0), QStringLiteral("Composto"));
    DRibbonBar ribbon;
    DRibbonGroup* group
        = ribbon.AddTab(QStringLiteral("Sezioni"), 9100)->AddGroup(QStringLiteral("S"), 9101);
    int index = 0;
    unsigned id = 11127;
    tree->CreateControls(group, index, id);
    EXPECT_EQ(group->GetCount(), 2); // a pop-up for "Generale", a button for "Collegato"
    EXPECT_EQ(id, 11129u);
}
