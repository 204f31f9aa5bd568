// The folders pane: the catalogue as a tree, archives opened into their
// windows, renames refused for bad names, moves and cuts that replace or remove
// entries only through the recycle bin.

#include "ShellTestFixture.h"

#include <app/CSuiteApp.h>
#include <app/CSuiteDoc.h>
#include <archive-window/CChildFrame.h>
#include <mainframe/CFolderTree.h>
#include <mainframe/CMainFrame.h>
#include <mainframe/DRecentDbList.h>

#include <archivi/DArchivi.h>
#include <archivi/DArchiviDatabase.h>
#include <archivi/DArchiviLavoro.h>
#include <archivi/DArchiviOpen.h>
#include <archivi/DArchiviRegisteredNames.h>
#include <archivi/DDockingPaneFrame.h>
#include <archivi/DDockingPaneSection.h>

#include <kernix/DDataSource.h>
#include <kernix/DResourceLanguage.h>
#include <kernix/DRibbonBar.h>

#include <tabex/TabexAdmin.h>
#include <tabex/TabexConnectionString.h>
#include <tabex/TabexRecordsetDeleteCheck.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QTest>
#include <QTreeWidget>

namespace {

class FoldersTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        TabexSetDeleteCheckShowProcedure(&noShow);
    }
    void TearDown() override
    {
        TabexSetDeleteCheckShowProcedure(nullptr);
        ShellTest::TearDown();
    }
    static bool noShow(const QString&, const QStringList&) { return true; }
    // A module's measures in the database that price an estimate from a list:
    // the list may not be deleted while the estimate lives.
    static void ReferTo(TabexDatabase* database, long estimate, long list)
    {
        if (!TabexDatabases::HasTable(*database, QStringLiteral("Misure")))
            database->Execute(QStringLiteral("CREATE TABLE [Misure] ([Id] INTEGER PRIMARY KEY, "
                                             "[IdArchivio] INTEGER, [IdPrezzario] INTEGER)"));
        long rows = 0;
        database->Lookup(rows, QStringLiteral("COUNT(*)"), QStringLiteral("Misure"));
        database->Execute(QStringLiteral("INSERT INTO [Misure] VALUES (?, ?, ?)"),
            {qlonglong(rows + 1), qlonglong(estimate), qlonglong(list)});
    }
    QTreeWidgetItem* Item(const QString& text)
    {
        QTreeWidget* tree = Frame()->GetFolderTree();
        const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // A record of the clipboard format of entries, as another window writes it.
    static QMimeData* Record(TabexDatabase* database, int mode, long parent, long id)
    {
        auto* data = new QMimeData;
        DDataSource source(0);
        source.Attach(data);
        source << *database;
        source << qint32(mode) << qint32(parent) << qint32(1) << qint32(id);
        source.CloseData(DArchiviClipboardFormats::s_nArchivi());
        return data;
    }
};

} // namespace

TEST_P(FoldersTest, AFolderAndAnArchiveShowInThePaneAndTheArchiveOpensIntoItsWindow)
{
    const long folder = NewFolder(QStringLiteral("Progetti"));
    ASSERT_NE(folder, 0);
    const long archive = NewArchive(QStringLiteral("Listino"), 0, folder);
    ASSERT_NE(archive, 0);
    ASSERT_NE(NewArchive(QStringLiteral("Stima"), 0, folder), 0);

    DCommandUpdateEvent update(11071, nullptr, nullptr);
    QCoreApplication::sendEvent(Frame(), &update);
    EXPECT_TRUE(update.IsEnabled());
    EXPECT_EQ(update.GetCheck(), 0);
    Frame()->OnViewFolders();
    ASSERT_TRUE(Frame()->IsFoldersShown());
    ASSERT_TRUE(Frame()->GetFolderArchive());
    QTreeWidgetItem* progetti = Item(QStringLiteral("Progetti"));
    QTreeWidgetItem* listino = Item(QStringLiteral("Listino"));
    ASSERT_TRUE(progetti && listino);
    EXPECT_EQ(listino->parent(), progetti);
    EXPECT_EQ(CFolderTree::ImageOf(progetti), 0);
    EXPECT_EQ(CFolderTree::ImageOf(listino), 3);
    Frame()->GetFolderTree()->expandItem(progetti);
    EXPECT_EQ(CFolderTree::ImageOf(progetti), 1);

    // A click opens the archive in a tab of its own, with its first section.
    Frame()->OnFolderClick(listino);
    CChildFrame* child = Frame()->GetActiveChildFrame();
    ASSERT_TRUE(child);
    ASSERT_TRUE(child->GetDocument() && child->GetDocument()->m_pArchivi);
    EXPECT_EQ(child->GetDocument()->m_pArchivi->GetId(), archive);
    EXPECT_EQ(child->GetFrameTitle(), QStringLiteral("Elenco di prova: Progetti\\Listino.eln"));
    EXPECT_EQ(child->GetTabText(), QStringLiteral("Listino"));
    ASSERT_TRUE(child->GetViewManager()->GetViewFrame());
    EXPECT_EQ(child->GetViewManager()->GetViewFrame()->GetID(), 1);
    EXPECT_FALSE(child->IsSectionsClosed());
    EXPECT_EQ(child->GetSection()->GetCountSection(), 2);
    // A second click only brings the same window forward.
    Frame()->OnFolderClick(listino);
    EXPECT_EQ(Frame()->GetMdiArea()->subWindowList().size(), 1);
    QTest::qWait(50);
    EXPECT_TRUE(SaveArtifact(Frame(), QStringLiteral("quarvel_main.png")));

    // Closing the window closes the archive; the catalogue keeps its rows.
    Frame()->GetMdiArea()->activeSubWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Frame()->GetMdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(App()->GetArchiveDocuments().isEmpty());
    EXPECT_EQ(CountRows(QStringLiteral("Progetti")), 1);
    EXPECT_EQ(CountRows(QStringLiteral("Listino"), QStringLiteral("[Type]=0")), 1);
    EXPECT_EQ(Count(QStringLiteral("ArchiviAperti")), 0);
    // The archive is the first recent entry.
    EXPECT_EQ(App()->GetRecentFileList()->GetAt(0), QStringLiteral("\\\\?\\Progetti\\Listino.eln"));
}

TEST_P(FoldersTest, RenamesRefuseEmptyNamesBackslashesAndTakenNames)
{
    const long folder = NewFolder(QStringLiteral("Progetti"));
    const long listino = NewArchive(QStringLiteral("Listino"), 0, folder);
    NewArchive(QStringLiteral("Stima"), 0, folder);
    NewArchive(QStringLiteral("Computo"), 1, folder);
    Frame()->OnViewFolders();
    QTreeWidgetItem* item = Item(QStringLiteral("Listino"));
    ASSERT_TRUE(item);

    struct Case
    {
        QString typed;
        bool kept;
        unsigned message;
    };
    const QString empty = QStringLiteral(
        "Il nome di un lavoro o di un archivio non può essere nullo o contenere il carattere '\\'");
    const QString taken = QStringLiteral("Esiste già un lavoro o un archivio con questo nome");
    const QList<Case> cases = {{QString(), false, 15052}, {QStringLiteral("   "), false, 15052},
        {QStringLiteral("Prezzi\\2024"), false, 15052}, {QStringLiteral("stima"), false, 15054},
        {QStringLiteral("  Computo  "), true, 0}};
    for (const Case& c : cases) {
        m_messages->texts.clear();
        EXPECT_EQ(Frame()->OnFolderEndLabelEdit(item, c.typed), c.kept) << c.typed.toStdString();
        if (c.message) {
            ASSERT_EQ(m_messages->texts.size(), 1) << c.typed.toStdString();
        }
        if (c.message == 15052) {
            EXPECT_EQ(m_messages->texts.value(0), empty);
        } else if (c.message == 15054) {
            EXPECT_EQ(m_messages->texts.value(0), taken);
        } else {
            EXPECT_TRUE(m_messages->texts.isEmpty());
        }
    }
    // The same name as an archive of another type is taken, without blanks.
    QString name;
    m_db->Lookup(name, QStringLiteral("Name"), QStringLiteral("Archivi"), QStringLiteral("[Id]=?"),
        {qlonglong(listino)});
    EXPECT_EQ(name, QStringLiteral("Computo"));
}

TEST_P(FoldersTest, AMoveThatReplacesAnEntryPutsItInTheRecycleBinWhenItMayGo)
{
    const long a = NewFolder(QStringLiteral("A"));
    const long b = NewFolder(QStringLiteral("B"));
    const long moved = NewArchive(QStringLiteral("Listino"), 0, a);
    const long replaced = NewArchive(QStringLiteral("Listino"), 0, b);
    Frame()->OnViewFolders();

    // The entry to be replaced is referred to by a live archive: the delete
    // check keeps it, and the move of that entry does not happen.
    const long user = NewArchive(QStringLiteral("Computo"), 1);
    ReferTo(m_db, user, replaced);
    m_messages->answers = {DID::YES};
    {
        std::unique_ptr<QMimeData> data(Record(m_db, 1, a, moved));
        DDataObject object(data.get());
        EXPECT_EQ(
            Frame()->PasteFolderItems(object, Item(QStringLiteral("B"))), CMainFrame::pasteMoved);
    }
    long parent = -1;
    m_db->Lookup(parent, QStringLiteral("IdParent"), QStringLiteral("Archivi"),
        QStringLiteral("[Id]=?"), {qlonglong(moved)});
    EXPECT_EQ(parent, a);
    EXPECT_EQ(
        Count(QStringLiteral("Archivi"),
            QStringLiteral("[Id]=? AND ([Delete]=0 OR [Delete] IS NULL)"), {qlonglong(replaced)}),
        1);

    // Without the reference the replaced entry goes to the recycle bin.
    m_db->Execute(QStringLiteral("DELETE FROM [Misure]"));
    m_messages->answers = {DID::YES};
    {
        std::unique_ptr<QMimeData> data(Record(m_db, 1, a, moved));
        DDataObject object(data.get());
        EXPECT_EQ(
            Frame()->PasteFolderItems(object, Item(QStringLiteral("B"))), CMainFrame::pasteMoved);
    }
    m_db->Lookup(parent, QStringLiteral("IdParent"), QStringLiteral("Archivi"),
        QStringLiteral("[Id]=?"), {qlonglong(moved)});
    EXPECT_EQ(parent, b);
    EXPECT_EQ(Count(QStringLiteral("Archivi"), QStringLiteral("[Id]=? AND [Delete]=1"),
                  {qlonglong(replaced)}),
        1);
    QTreeWidgetItem* inB = Item(QStringLiteral("B"));
    ASSERT_TRUE(inB);
    ASSERT_EQ(inB->childCount(), 1);
    EXPECT_EQ(CFolderTree::IdOf(inB->child(0)), moved);
}

TEST_P(FoldersTest, ACutFromAnotherDatabaseIsCopiedAndItsSourceGoesToThatRecycleBin)
{
    // A second database the program holds open, as a reference database is.
    const QString connection = NewConnection();
    ASSERT_TRUE(DArchiviCreateDatabase(connection));
    TabexDatabase* other = DArchiviGetDatabase(connection, 0);
    ASSERT_TRUE(other && other->IsOpen());
    auto row = [other](int type, const QString& name) {
        other->Execute(
            QStringLiteral("INSERT INTO [Archivi] ([IdParent], [Type], [Name], [Lavoro], "
                           "[IsUnico], [Delete]) VALUES (NULL, ?, ?, ?, 0, 0)"),
            {type, name, false});
        long id = 0;
        other->Lookup(id, QStringLiteral("MAX([Id])"), QStringLiteral("Archivi"));
        return id;
    };
    const long source = row(0, QStringLiteral("Prezzi"));
    const long kept = row(0, QStringLiteral("Tenuto"));
    const long user = row(1, QStringLiteral("Stima"));
    ASSERT_TRUE(source && kept && user);
    // An estimate there still prices its measures from the second list.
    ReferTo(other, user, kept);
    Frame()->OnViewFolders();

    for (long id : {source, kept}) {
        std::unique_ptr<QMimeData> data(Record(other, 1, 0, id));
        DDataObject object(data.get());
        EXPECT_EQ(Frame()->PasteFolderItems(object, nullptr), CMainFrame::pasteCopied);
    }
    // Both are in the current database now.
    EXPECT_EQ(CountRows(QStringLiteral("Prezzi")), 1);
    EXPECT_EQ(CountRows(QStringLiteral("Tenuto")), 1);
    EXPECT_TRUE(Item(QStringLiteral("Prezzi")));
    // The source of the first is in the other database's recycle bin; the
    // second, still referred to there, stays.
    long state = -1;
    other->Lookup(state, QStringLiteral("[Delete]"), QStringLiteral("Archivi"),
        QStringLiteral("[Id]=?"), {qlonglong(source)});
    EXPECT_EQ(state, 1);
    state = -1;
    other->Lookup(state, QStringLiteral("[Delete]"), QStringLiteral("Archivi"),
        QStringLiteral("[Id]=?"), {qlonglong(kept)});
    EXPECT_EQ(state, 0);
}

TEST_P(FoldersTest, DataNamingADatabaseTheProgramDoesNotHoldIsRefused)
{
    Frame()->OnViewFolders();
    TabexDatabase stranger;
    TabexConnectionString connection;
    connection.SetProviderMSJet();
    connection.SetDataSource(m_dir.filePath(QStringLiteral("altro.qvl")));
    stranger.SetName(connection.GetText());
    std::unique_ptr<QMimeData> data(Record(&stranger, 0, 0, 1));
    DDataObject object(data.get());
    const long before = Count(QStringLiteral("Archivi"));
    EXPECT_EQ(Frame()->PasteFolderItems(object, nullptr), CMainFrame::pasteCopied);
    EXPECT_EQ(Count(QStringLiteral("Archivi")), before);
}

ARCHIVI_BACKENDS(FoldersTest);
