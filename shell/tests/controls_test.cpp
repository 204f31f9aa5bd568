// The ribbon's list controls of the active archive and the application menu.

#include "ShellTestFixture.h"

#include <app/CSuiteApp.h>
#include <archive-window/CChildFrame.h>
#include <mainframe/CBackstage.h>
#include <mainframe/CMainFrame.h>
#include <mainframe/DRecentDbList.h>
#include <mainframe/DShellControls.h>

#include <archivi/DArchivi.h>
#include <archivi/DArchiviOpen.h>

#include <kernix/DMenu.h>
#include <kernix/DRibbonBar.h>
#include <kernix/DRibbonControl.h>

#include <QCoreApplication>

namespace {

class ControlsTest : public ShellTest
{
protected:
    // The pop-up of a control of the Home tab.
    DRibbonPopupBar* Popup(unsigned id)
    {
        DRibbonTab* home = Frame()->GetRibbonBar()->FindTab(11100);
        DRibbonControl* control = home ? nullptr : nullptr;
        for (int g = 0; home && g < home->GetGroupCount() && !control; ++g)
            control = home->GetGroup(g)->FindControl(id);
        return control ? control->GetCommandBar() : nullptr;
    }
    static QStringList Captions(DRibbonControls* bar)
    {
        QStringList out;
        for (DRibbonControl* c : bar->GetList())
            if (c->IsVisible())
                out << c->GetCaption();
        return out;
    }
};

} // namespace

TEST_P(ControlsTest, SectionsComponentsAndImportFollowTheActiveArchive)
{
    DRibbonPopupBar* sections = Popup(11115);
    DRibbonPopupBar* properties = Popup(11033);
    ASSERT_TRUE(sections && properties);
    sections->CalcDynamicSize();
    properties->CalcDynamicSize();
    EXPECT_EQ(Captions(sections).value(0), QStringLiteral("Nessuna"));
    EXPECT_EQ(Captions(properties).value(2), QStringLiteral("Nessuno"));

    const long id = NewArchive(QStringLiteral("Listino"));
    DArchivi* archive = DArchiviOpen(m_db, id, 0);
    ASSERT_TRUE(archive && App()->OpenArchiveDocument(archive));
    for (int twice = 0; twice < 2; ++twice)
        sections->CalcDynamicSize();
    QStringList shown = Captions(sections);
    ASSERT_GE(shown.size(), 2);
    EXPECT_EQ(shown.at(0), QStringLiteral("Voci"));
    EXPECT_EQ(shown.at(1), QStringLiteral("Capitoli"));
    EXPECT_EQ(sections->GetAt(1)->GetTag(), 1);
    EXPECT_EQ(sections->GetAt(2)->GetTag(), 2);
    // Choosing a button opens its section.
    DMenuCommandEvent choose(11127, sections->GetAt(2));
    QCoreApplication::sendEvent(Frame(), &choose);
    EXPECT_EQ(Frame()->GetActiveChildFrame()->GetViewManager()->GetViewFrame()->GetID(), 2);

    properties->CalcDynamicSize();
    shown = Captions(properties);
    EXPECT_TRUE(shown.contains(QStringLiteral("Componenti")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Configura...")));
    EXPECT_EQ(shown.filter(QStringLiteral("...")).size(), 2) << shown.join(u'|').toStdString();
    // In print preview the component entries are off.
    Frame()->GetActiveChildFrame()->OnSetPreviewMode(1);
    properties->CalcDynamicSize();
    for (DRibbonControl* c : properties->GetList()) {
        if (c->IsTemporary() && c->GetType() == DControlButton) {
            EXPECT_FALSE(c->GetEnabled()) << c->GetCaption().toStdString();
        }
    }
    Frame()->GetActiveChildFrame()->OnSetPreviewMode(0);
}

TEST_P(ControlsTest, TheApplicationMenuHasItsPagesTheRecentListAndExit)
{
    Frame()->ApplyTheme(0);
    DRibbonControl* system = Frame()->GetRibbonBar()->GetSystemButton();
    ASSERT_TRUE(system && system->GetCommandBar());
    DRibbonPopupBar* menu = system->GetCommandBar();
    DRibbonControl* open = menu->FindControl(57601);
    ASSERT_TRUE(open && open->GetCommandBar());
    EXPECT_EQ(open->GetType(), DControlSplitButtonPopup);
    DRibbonControl* heading = open->GetCommandBar()->GetAt(0);
    EXPECT_EQ(heading->GetType(), DControlLabel);
    EXPECT_EQ(heading->GetID(), 11107u);
    EXPECT_EQ(heading->GetCaption(), QStringLiteral("Apri archivi"));
    ASSERT_TRUE(menu->FindControl(11086) && menu->FindControl(11086)->GetCommandBar());
    EXPECT_TRUE(menu->FindControl(11086)->GetCommandBar()->FindControl(11085));
    EXPECT_TRUE(qobject_cast<DControlImport*>(
        menu->FindControl(11086)->GetCommandBar()->FindControl(49509)));
    EXPECT_TRUE(qobject_cast<DControlRecentArchiveList*>(menu->FindControl(57616)));
    EXPECT_TRUE(menu->FindControl(57665));
    // The themes with a backstage show it from the system button.
    Frame()->ApplyTheme(5);
    EXPECT_EQ(Frame()->GetRibbonBar()->GetSystemButton()->GetID(), CBackstageView::s_nIdShow);
    App()->GetRecentFileList()->Add(QStringLiteral("\\\\?\\Prezzi.eln"));
    DMenuCommandEvent show(CBackstageView::s_nIdShow);
    QCoreApplication::sendEvent(Frame(), &show);
    ASSERT_TRUE(Frame()->GetBackstage() && Frame()->GetBackstage()->isVisible());
    EXPECT_EQ(Frame()->GetBackstage()->GetRecentPage()->GetList()->count(), 1);
    EXPECT_TRUE(SaveArtifact(Frame(), QStringLiteral("quarvel_backstage.png")));
    Frame()->ShowBackstage(false);
    Frame()->ApplyTheme(0);
}

INSTANTIATE_TEST_SUITE_P(SQLite, ControlsTest, ::testing::Values(Backend::SQLite), BackendName);
