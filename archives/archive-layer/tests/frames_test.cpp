// Module frames: the walk of the frame tables and their permissions, and a test
// archive's window with its sections, frames, panes and saved layouts (a picture
// of it is kept as build/artifacts/archivi_frame.png).

#include "ArchiviTestFixture.h"

#include <archivi/Archivi.h>
#include <archivi/DArchivi.h>
#include <archivi/DArchiviOpen.h>
#include <archivi/DArchiviRegisteredNames.h>
#include <archivi/DDockingPaneFrame.h>
#include <archivi/DDockingPaneManager.h>
#include <archivi/DDockingPaneSection.h>

#include <kernix/DMenu.h>
#include <kernix/DResourceLanguage.h>
#include <kernix/DRibbonControl.h>

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QSettings>

#include <memory>

namespace {

// ---- a table of the test's own ----

class TableView : public QLabel
{
public:
    TableView(QWidget* parent, const DDockingPaneCreateContext&)
        : QLabel(parent)
    {
    }
};
const DDockingPaneClassRegistrar<TableView> tableView("FrameTestView");

QAction* item(QMenu* menu, const char* text, unsigned id = 0)
{
    QAction* action = menu->addAction(QString::fromUtf8(text));
    action->setData(id);
    return action;
}

struct TableMenus
{
    TableMenus()
    {
        DMenu::RegisterMenu(7200, [](QWidget* parent) {
            auto* top = new QMenu(parent);
            QMenu* popup = top->addMenu(QStringLiteral("Sezioni"));
            QMenu* general = popup->addMenu(QStringLiteral("Dati generali"));
            item(general, "Soggetti\\nI soggetti");
            item(general, "Opera");
            item(popup, "Fasi");
            item(popup, "Riservata");
            return top;
        });
        DMenu::RegisterMenu(7201, [](QWidget* parent) {
            auto* top = new QMenu(parent);
            QMenu* popup = top->addMenu(QStringLiteral("Fasi\tSicurezza Fasi"));
            item(popup, "Albero", 7211);
            item(popup, "Vuoto", 7212);
            item(popup, "Stampa", 7215);
            return top;
        });
    }
    ~TableMenus()
    {
        DMenu::RegisterMenu(7200, nullptr);
        DMenu::RegisterMenu(7201, nullptr);
    }
};
const TableMenus tableMenus;

const int needs30[] = {30, 0};
const int needsNothing[] = {0};
const DDockingPaneFramePaneInfo panesFasi[]
    = {{1, 0, nullptr, 3, 0, 0, 0, 0, 0, 0, 7201, 0, nullptr, nullptr},
        {2, 105, "FrameTestView", 0, 0, 150, 300, 3, 0, 1, 7211, 1, nullptr, nullptr},
        {2, 106, "FrameTestView", 0, 0, 150, 300, 0, 0, 1, 7212, 0, needsNothing, nullptr},
        {0, 0, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr}};
const DDockingPaneFramePaneInfo panesRiservata[]
    = {{1, 0, nullptr, 1, 0, 0, 0, 0, 0, 0, 7201, 0, nullptr, nullptr},
        {2, 107, "FrameTestView", 0, 0, 150, 300, 3, 0, 1, 7211, 1, needs30, nullptr},
        {0, 0, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr}};
// Printing is listed twice: either permission grants it.
const DDockingPaneFrameInfoComponentMenu menuFasi[] = {{7215, 30}, {7215, 31}, {0, 0}};
const DDockingPaneFrameInfo frameFasi {&ArchiviResourceLanguage(), panesFasi, menuFasi};
const DDockingPaneFrameInfo frameRiservata {&ArchiviResourceLanguage(), panesRiservata, nullptr};
DDockingPaneFrameManagerInfo table[] = {{-1, 0, &ArchiviResourceLanguage(), 7200, nullptr, 0, 1},
    {17, 0, nullptr, 0, nullptr, 0, 1}, {18, 17, nullptr, 0, &frameFasi, 0, 1},
    {19, 17, nullptr, 0, &frameRiservata, 0, 1}, {14, 0, nullptr, 0, &frameFasi, 0, 1},
    {2, 0, nullptr, 0, &frameRiservata, 0, 1}, {-2, 0, nullptr, 0, nullptr, 0, 0}};

class Manager : public DDockingPaneFrameManager
{
public:
    QList<int> granted;
    bool IsPermission(int what, int item) override { return what == 5 && granted.contains(item); }
};

class RecordingSection : public DDockingPaneSection
{
public:
    QList<long> selected;
    void SelectSection(long id) override { selected << id; }
};

} // namespace

TEST(FrameTables, SectionNamesComeFromTheNamesMenuInTableOrder)
{
    Manager manager;
    manager.InitFrameManager(nullptr, nullptr, nullptr, nullptr, table);
    const QStringList expected {QStringLiteral("Dati generali"),
        QStringLiteral("Soggetti\nI soggetti"), QStringLiteral("Opera"), QStringLiteral("Fasi"),
        QStringLiteral("Riservata")};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(DDockingPaneFrameManager::GetFrameName(&table[i + 1]), expected.at(i)) << i;
    EXPECT_EQ(manager.GetFrameID(&frameRiservata), 19);
    DDockingPaneFrameInfo other {nullptr, panesFasi, nullptr};
    EXPECT_EQ(manager.GetFrameID(&other), -2);
    EXPECT_EQ(manager.GetFrameName(&other), QString());
    EXPECT_EQ(manager.GetFrameInfo(99), nullptr);
    EXPECT_EQ(manager.GetRootFrameName(19), QStringLiteral("Dati generali"));
}

TEST(FrameTables, PermissionsDecideSectionsPanesAndCommands)
{
    Manager manager;
    RecordingSection section;
    manager.InitFrameManager(nullptr, nullptr, &section, nullptr, table);

    // A pane without a list is always allowed, an empty list never.
    EXPECT_TRUE(manager.CanShowPane(&frameFasi, &panesFasi[1]));
    EXPECT_FALSE(manager.CanShowPane(&frameFasi, &panesFasi[2]));
    EXPECT_TRUE(manager.CanShowPane(&frameFasi, &panesFasi[0]));
    EXPECT_FALSE(manager.CanShowPane(&frameRiservata, &panesRiservata[0]));
    EXPECT_FALSE(manager.CanShowFrame(&table[3]));
    EXPECT_TRUE(manager.CanShowFrame(&table[1])); // a group with a shown child

    // Printing is listed for items 30 and 31.
    EXPECT_FALSE(manager.OnCanShowMenu(&frameFasi, 7215));
    EXPECT_TRUE(manager.OnCanShowMenu(&frameFasi, 7211));
    manager.granted = {31};
    EXPECT_TRUE(manager.OnCanShowMenu(&frameFasi, 7215));

    // A section the user may not see gives its place to the first one allowed.
    manager.SelectFrame(19);
    manager.granted = {30};
    manager.SelectFrame(19);
    EXPECT_EQ(section.selected, (QList<long> {18, 19}));
    DDockingPaneFrameManagerInfo none[] = {{-1, 0, nullptr, 0, nullptr, 0, 1},
        {4, 0, nullptr, 0, &frameRiservata, 0, 1}, {-2, 0, nullptr, 0, nullptr, 0, 0}};
    manager.granted.clear();
    manager.InitFrameManager(nullptr, nullptr, &section, nullptr, none);
    manager.SelectFrame(4);
    EXPECT_EQ(section.selected.last(), -2);
}

TEST(FrameTables, FrameDataKeepsTheFirstPointerAndChainsLiveInTheRoot)
{
    Manager root;
    root.InitFrameManager(nullptr, nullptr, nullptr, nullptr, table);
    int a = 1, b = 2;
    root.SetFrameData(&frameFasi, &a);
    root.SetFrameData(18, &b);
    EXPECT_EQ(root.GetFrameData(&frameFasi), &a);

    Manager chained;
    chained.SetSuperFrameManager(&root);
    EXPECT_EQ(chained.GetFrameData(18), &a);
    DDockingPaneFrame* frame = chained.CreateFrame(18);
    ASSERT_TRUE(frame);
    EXPECT_EQ(root.GetFrame(18), frame);
    EXPECT_EQ(root.CountFrame(), 1);
    // The frame's permission table is applied in its handler too: printing,
    // denied, is refused whatever sends it.
    DCommandUpdateEvent update(7215, nullptr, nullptr);
    QCoreApplication::sendEvent(frame, &update);
    EXPECT_FALSE(update.IsEnabled());
    chained.granted = {31}; // the frame asks the manager that made it
    DCommandUpdateEvent allowed(7215, nullptr, nullptr);
    QCoreApplication::sendEvent(frame, &allowed);
    EXPECT_TRUE(allowed.IsEnabled());
    // The hidden pane's command is disabled and does not open it.
    DCommandUpdateEvent hidden(7212, nullptr, nullptr);
    QCoreApplication::sendEvent(frame, &hidden);
    EXPECT_FALSE(hidden.IsEnabled());
    DRouteCommand(frame, 7212, nullptr);
    EXPECT_TRUE(frame->IsPaneClosed(&panesFasi[2]));
    root.DestroyFrame(18);
    EXPECT_EQ(root.CountFrame(), 0);
}

// ---- the window of a test archive ----

namespace {

// What the program's archive window does for its archive: the section in a
// pane at the left, the pane manager with its view in the middle.
class ArchiveWindow : public QMainWindow
{
public:
    ArchiveWindow()
        : m_panes(this)
    {
        m_pView = new DDockingPaneView(this);
        setCentralWidget(m_pView);
        m_panes.SetView(m_pView);
        m_pSection = DDockingPaneSectionFactory::CreateSection(this, 10000, dockingPaneSectionTree);
        auto* dock = new QDockWidget(QStringLiteral("Sezioni"), this);
        dock->setObjectName(QStringLiteral("Pane10000"));
        dock->setWidget(m_pSection->GetSectionWnd());
        addDockWidget(Qt::LeftDockWidgetArea, dock);
        resizeDocks({dock}, {150}, Qt::Horizontal);
        resize(900, 560);
    }
    DDockingPaneManager m_panes;
    DDockingPaneView* m_pView;
    DDockingPaneSection* m_pSection;
    QList<unsigned> m_commands;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == DMenuCommandEvent::EventType()) {
            m_commands << static_cast<DMenuCommandEvent*>(event)->GetId();
            return true;
        }
        return QMainWindow::event(event);
    }
};

class FrameWindowTest : public ArchiviBackendTest
{
protected:
    void TearDown() override
    {
        DResourceLanguage::SetLanguage(QStringLiteral("IT"));
        ArchiviBackendTest::TearDown();
    }
};

QDockWidget* pane(DDockingPaneFrame* frame, long id)
{
    return frame && frame->GetPaneManager() ? frame->GetPaneManager()->FindPane(id) : nullptr;
}

bool shown(DDockingPaneFrame* frame, long id)
{
    QDockWidget* dock = pane(frame, id);
    return dock && !dock->isHidden();
}

} // namespace

TEST_P(FrameWindowTest, SectionsSwitchFramesAndLayoutsAreKeptPerLanguage)
{
    const long id = DArchiviCreateInWork(m_db, 0, 0, QString(), 1, QStringLiteral("Listino"));
    ASSERT_NE(id, 0);
    std::unique_ptr<DArchivi> archive(DArchiviOpen(m_db, id, 0));
    ASSERT_TRUE(archive);

    ArchiveWindow window;
    DRibbonBar ribbon;
    archive->InitFrameManager(nullptr, &ribbon, window.m_pSection, &window.m_panes);
    archive->PopulateSection(window.m_pSection);
    window.show();
    archive->SelectFrame(archive->GetLastSection());
    ASSERT_EQ(window.m_pSection->GetCountSection(), 2);
    auto* tree = static_cast<QTreeWidget*>(window.m_pSection->GetSectionWnd());
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("Voci"));
    EXPECT_EQ(tree->topLevelItem(1)->text(0), QStringLiteral("Capitoli"));

    DDockingPaneFrame* voci = window.m_panes.GetViewFrame();
    ASSERT_TRUE(voci);
    EXPECT_EQ(voci->GetID(), 1);
    EXPECT_EQ(voci->GetTitle(), QStringLiteral("Voci"));
    EXPECT_EQ(voci->GetPaneLayoutName(), QStringLiteral("Elenco di prova-Prova Voci"));
    EXPECT_TRUE(shown(voci, 101));
    EXPECT_TRUE(shown(voci, 102));
    EXPECT_EQ(pane(voci, 102)->windowTitle(), QStringLiteral("Dettaglio"));
    EXPECT_EQ(archive->GetLastSection(), 1);

    // The reserved command is refused in the frame's handler unless the
    // archive's component allows it.
    const bool reserved = archive->IsPermission(5, 20);
    DCommandUpdateEvent update(7116, nullptr, nullptr);
    QCoreApplication::sendEvent(voci, &update);
    EXPECT_EQ(update.IsEnabled(), reserved);

    // The user closes the detail pane; the layout goes with the frame.
    DRouteCommand(voci, 7112, nullptr);
    EXPECT_FALSE(shown(voci, 102));
    tree->setCurrentItem(tree->topLevelItem(1));
    DDockingPaneFrame* capitoli = window.m_panes.GetViewFrame();
    ASSERT_TRUE(capitoli);
    EXPECT_EQ(capitoli->GetID(), 2);
    EXPECT_TRUE(voci->isHidden());
    EXPECT_TRUE(shown(capitoli, 201));
    EXPECT_EQ(shown(capitoli, 202), reserved);
    EXPECT_EQ(archive->GetLastSection(), 2);

    QSettings settings;
    EXPECT_TRUE(settings.contains(QStringLiteral("Elenco di prova-Prova Voci/Layout")));
    EXPECT_TRUE(settings.contains(QStringLiteral("Elenco di prova-1-v2/Layout")));
    EXPECT_EQ(
        settings.value(QStringLiteral("LayoutVersions/Elenco di prova-Prova Voci")).toInt(), 2);

    tree->setCurrentItem(tree->topLevelItem(0));
    ASSERT_EQ(window.m_panes.GetViewFrame(), voci);
    EXPECT_TRUE(shown(voci, 101));
    EXPECT_FALSE(shown(voci, 102)); // the saved layout

    // Each language keeps a layout of its own (the language changes while
    // another section is shown, as it does between two sessions): the English
    // user starts from the default panes and closes the list.
    auto showIn = [&](const char* language) {
        tree->setCurrentItem(tree->topLevelItem(1));
        DResourceLanguage::SetLanguage(QString::fromLatin1(language));
        tree->setCurrentItem(tree->topLevelItem(0));
    };
    showIn("EN");
    DRouteCommand(voci, DDockingPaneFrame::s_nIdRestoreLayout, nullptr);
    EXPECT_TRUE(shown(voci, 102));
    DRouteCommand(voci, 7111, nullptr);
    EXPECT_FALSE(shown(voci, 101));
    showIn("IT");
    EXPECT_TRUE(settings.contains(QStringLiteral("Elenco di prova-Prova VociEN/Layout")));
    EXPECT_TRUE(shown(voci, 101));
    EXPECT_FALSE(shown(voci, 102));
    showIn("EN");
    EXPECT_FALSE(shown(voci, 101));
    EXPECT_TRUE(shown(voci, 102));
    showIn("IT");
    EXPECT_TRUE(shown(voci, 101));
    EXPECT_FALSE(shown(voci, 102));

    // "Ripristina riquadri" builds the default panes again and tells the window.
    DRouteCommand(voci, DDockingPaneFrame::s_nIdRestoreLayout, nullptr);
    EXPECT_TRUE(shown(voci, 101));
    EXPECT_TRUE(shown(voci, 102));
    EXPECT_EQ(window.m_commands,
        (QList<unsigned> {
            DDockingPaneFrame::s_nIdRestoreWindow, DDockingPaneFrame::s_nIdRestoreWindow}));

    // Contextual ribbon tabs belong to one frame at a time.
    DRibbonTab* tab
        = voci->RibbonBarShowTab(7300, QStringLiteral("Voci"), DRibbonTabContextColorBlue);
    ASSERT_TRUE(tab);
    EXPECT_EQ(tab->GetData(), voci);
    capitoli->RibbonBarShowTab(7300, QStringLiteral("Capitoli"), DRibbonTabContextColorGreen);
    ASSERT_TRUE(ribbon.FindTab(7300));
    EXPECT_EQ(ribbon.FindTab(7300)->GetData(), capitoli);
    capitoli->RibbonBarHide();
    EXPECT_FALSE(ribbon.FindTab(7300)->IsVisible());

    QApplication::processEvents();
    const QString folder = QStringLiteral(ARCHIVI_ARTIFACT_DIR);
    QDir().mkpath(folder);
    EXPECT_TRUE(window.grab().save(folder + QStringLiteral("/archivi_frame.png")));

    archive->Close();
    EXPECT_EQ(archive->CountFrame(), 0);
    EXPECT_EQ(window.m_panes.GetViewFrame(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(SQLite, FrameWindowTest, ::testing::Values(Backend::SQLite), BackendName);
