// The window of the reference data banks: one window for the program, the
// banks' archives as a tree, the maker's archives opened read-only inside the
// window, and the search beside the tree.

#include "ShellTestFixture.h"

#include <app/CSuiteApp.h>
#include <app/CSuiteDoc.h>
#include <banks/CBancaDatiChildFrm.h>
#include <mainframe/CMainFrame.h>

#include <archivi/DArchivi.h>
#include <archivi/DDockingPaneFrame.h>

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>

namespace {

class BanksTest : public ShellTest
{
};

} // namespace

TEST_P(BanksTest, TheWindowListsTheBanksArchivesAndOpensTheMakersReadOnly)
{
    const long folder = NewFolder(QStringLiteral("Prezzari"));
    const long id = NewArchive(QStringLiteral("Regionale"), 0, folder);
    NewArchive(QStringLiteral("Privato"), 0, folder);
    m_db->Execute(
        QStringLiteral("UPDATE [Archivi] SET [BancaDati]=? WHERE [Id]=?"), {true, qlonglong(id)});

    auto* banks = qobject_cast<CBancaDatiChildFrm*>(App()->OpenDatabaseDocument(nullptr));
    ASSERT_TRUE(banks);
    // A second request brings the same window forward.
    EXPECT_EQ(App()->OpenDatabaseDocument(nullptr), banks);
    EXPECT_EQ(Frame()->GetMdiArea()->subWindowList().size(), 1);

    // Without a database of their own both banks are the current database:
    // each lists the marked archive under its folder, and nothing else.
    QTreeWidget* tree = banks->GetPaneArchivi()->GetTree();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(
        tree->findItems(QStringLiteral("Regionale"), Qt::MatchExactly | Qt::MatchRecursive).size(),
        2);
    EXPECT_TRUE(tree->findItems(QStringLiteral("Privato"), Qt::MatchExactly | Qt::MatchRecursive)
                    .isEmpty());

    DArchivi* archive = banks->SelectArchive(id, 0);
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->GetId(), id);
    EXPECT_TRUE(archive->IsReadOnly());
    EXPECT_EQ(banks->GetShortcut(), unsigned(CBancaDatiChildFrm::idItemArchivi));
    ASSERT_TRUE(banks->GetViewManager()->GetViewFrame());

    // The search takes the window's view; the tree gives it back.
    banks->SelectShortcut(CBancaDatiChildFrm::idItemRicerca);
    EXPECT_EQ(banks->GetShortcut(), unsigned(CBancaDatiChildFrm::idItemRicerca));
    banks->SelectShortcut(CBancaDatiChildFrm::idItemArchivi);
    ASSERT_TRUE(banks->GetViewManager()->GetViewFrame());

    // Closing the window closes the archives it opened.
    Frame()->GetMdiArea()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(App()->GetBancaDatiDocument());
    EXPECT_TRUE(Frame()->GetMdiArea()->subWindowList().isEmpty());
}

ARCHIVI_BACKENDS(BanksTest);
