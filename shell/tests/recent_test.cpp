// The recent archives: their shortened names, their menu entries, and the
// removal of an entry only when its archive is gone.

#include "ShellTestFixture.h"

#include <app/CSuiteApp.h>
#include <mainframe/CMainFrame.h>
#include <mainframe/DRecentDbList.h>

#include <kernix/DRibbonBar.h>
#include <kernix/DRibbonControl.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>

TEST(RecentDbList, LongEntriesAreShortenedFromTheFront)
{
    DRecentDbList list(QStringLiteral("Recente"), QStringLiteral("File%d"), 10, 30);
    struct Case
    {
        QString entry;
        QString shown;
    };
    const QList<Case> cases = {
        {QStringLiteral("Lavori\\Scuola.eln"), QStringLiteral("Lavori\\Scuola.eln")},
        {QStringLiteral("Comune\\Lavori 2024\\Scuola media\\Stima.cmp"),
            QStringLiteral("\\...Scuola media\\Stima.cmp")},
        {QStringLiteral("UnNomeLunghissimoSenzaCartelleNePunti"),
            QStringLiteral("UnNomeLunghissimoSenzaCartelleNePunti")},
        {QStringLiteral("UnaCartellaDalNomeMoltoLungoDavvero\\"),
            QStringLiteral("UnaCartellaDalNomeMoltoLungoDavvero\\")},
        {QStringLiteral("A\\UnArchivioDalNomeDavveroMoltoLungo.eln"),
            QStringLiteral("UnArchivioDalNomeDavveroMoltoLungo.eln")},
    };
    for (const Case& c : cases) {
        list.Add(c.entry);
        QString shown;
        ASSERT_TRUE(list.GetDisplayName(shown, 0, true));
        EXPECT_EQ(shown, c.shown) << c.entry.toStdString();
    }
    QString none;
    EXPECT_FALSE(list.GetDisplayName(none, 9, true));
}

namespace {
using RecentTest = ShellTest;
}

TEST_P(RecentTest, TheMenuNumbersItsEntriesOneToNineThenZero)
{
    DRecentDbList* list = App()->GetRecentFileList();
    DRibbonPopupBar bar(Frame()->GetRibbonBar());
    auto* control = new DControlRecentArchiveList;
    bar.Add(control);
    bar.CalcDynamicSize();
    EXPECT_TRUE(control->IsVisible());
    EXPECT_FALSE(control->GetEnabled());
    for (int i = 10; i >= 1; --i)
        list->Add(QStringLiteral("\\\\?\\Archivio %1 & co.eln").arg(i));
    bar.CalcDynamicSize();
    bar.CalcDynamicSize();
    EXPECT_FALSE(control->IsVisible());
    ASSERT_EQ(bar.GetCount(), 11);
    EXPECT_EQ(bar.GetAt(1)->GetCaption(), QStringLiteral("&1 Archivio 1 && co.eln"));
    EXPECT_EQ(bar.GetAt(1)->GetID(), 57616u);
    EXPECT_EQ(bar.GetAt(9)->GetCaption().left(3), QStringLiteral("&9 "));
    EXPECT_EQ(bar.GetAt(10)->GetCaption().left(3), QStringLiteral("&0 "));
    EXPECT_EQ(bar.GetAt(10)->GetID(), 57625u);
}

TEST_P(RecentTest, AnEntryGoesOnlyWhenItsArchiveIsGone)
{
    const long id = NewArchive(QStringLiteral("Listino"));
    ASSERT_NE(id, 0);
    DRecentDbList* list = App()->GetRecentFileList();
    list->Add(QStringLiteral("\\\\?\\Sparito.eln"));
    list->Add(QStringLiteral("\\\\?\\Listino.eln"));

    // The archive cannot be opened (its type refuses now): the entry stays.
    TestControl().refuseOpen = true;
    EXPECT_TRUE(App()->OnOpenRecentFile(57616));
    EXPECT_EQ(list->GetAt(0), QStringLiteral("\\\\?\\Listino.eln"));
    TestControl().refuseOpen = false;

    // It opens from its entry, through "IdNF"-like slot numbers as well.
    EXPECT_TRUE(App()->OnOpenRecentFile(57616));
    EXPECT_EQ(Frame()->GetMdiArea()->subWindowList().size(), 1);
    // Opening it again only brings its window forward.
    EXPECT_TRUE(App()->OnOpenRecentFile(57616));
    EXPECT_EQ(Frame()->GetMdiArea()->subWindowList().size(), 1);

    // An archive that no longer exists leaves the list.
    EXPECT_EQ(list->GetAt(1), QStringLiteral("\\\\?\\Sparito.eln"));
    EXPECT_TRUE(App()->OnOpenRecentFile(57617));
    EXPECT_TRUE(list->GetAt(1).isEmpty());
    EXPECT_EQ(QSettings().value(QStringLiteral("Recent File List/File1")).toString(),
        QStringLiteral("\\\\?\\Listino.eln"));
}

INSTANTIATE_TEST_SUITE_P(SQLite, RecentTest, ::testing::Values(Backend::SQLite), BackendName);
