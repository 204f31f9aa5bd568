// The archive chooser on the offscreen platform: its four modes, the name menu,
// and the rows dragged from the recycle bin onto its list.

#include "ArchiviTestFixture.h"

#include <archivi/COpenSaveArchivio.h>
#include <archivi/DArchiviOpen.h>
#include <archivi/DArchiviTable.h>
#include <archivi/DRecycledArc.h>

#include <kernix/DDataSource.h>
#include <kernix/DResourceLanguage.h>

#include <QDrag>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTreeWidget>

TEST(ChooserNames, ProgressiveNumbersTakeTheLargestNumberPlusOne)
{
    const struct
    {
        QStringList names;
        QString next;
    } cases[] = {
        {{QStringLiteral("7"), QStringLiteral("12 "), QStringLiteral("A3"), QStringLiteral("9b")},
            QStringLiteral("13")},
        {{}, QStringLiteral("1")},
        {{QStringLiteral("Stima"), QStringLiteral(" ")}, QStringLiteral("1")},
        {{QStringLiteral("1 0 0")}, QStringLiteral("101")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(COpenSaveArchivio::NextProgressive(c.names), c.next)
            << c.names.join(u',').toStdString();
}

class ChooserModesTest : public ArchiviBackendTest
{
protected:
    void SetUp() override
    {
        ArchiviBackendTest::SetUp();
        COpenSaveArchivio::s_lCurrent() = 0;
        COpenSaveArchivio::s_nPresetType() = 255;
        m_job = AddRow(0, 250, QStringLiteral("Scuola"), true);
        m_folder = AddRow(m_job, 250, QStringLiteral("Progetti"));
        m_estimate = DArchiviCreateInWork(m_db, m_job, 1, QString(), 1, QStringLiteral("Stima"));
    }
    long m_job = 0, m_folder = 0, m_estimate = 0;
};

TEST_P(ChooserModesTest, EachModeOpensCreatesOrSelectsByTheTypedName)
{
    // Mode 0 with "Tutti": a name without extension is no valid type.
    {
        COpenSaveArchivio chooser(COpenSaveArchivio::modeOpen, m_db);
        chooser.m_lStart = m_job;
        chooser.Init();
        EXPECT_EQ(chooser.m_pList->topLevelItemCount(), 2);
        EXPECT_FALSE(chooser.Commit(QStringLiteral("Stima")));
        EXPECT_TRUE(m_messages->texts.last().contains(QStringLiteral("non è valido")));
        EXPECT_TRUE(chooser.Commit(QStringLiteral(" stima.CMP ")));
        EXPECT_EQ(chooser.m_lId, m_estimate);
        EXPECT_EQ(chooser.m_lIdLavoro, m_job);
        EXPECT_EQ(chooser.m_strPath, QStringLiteral("Scuola\\"));
        // A folder's name enters it.
        COpenSaveArchivio::s_nPresetType() = 1;
        EXPECT_FALSE(chooser.Commit(QStringLiteral("Nessuno")));
        EXPECT_EQ(chooser.GetCurrentFolder(), m_job);
    }
    // Mode 1: a new archive in the current folder; an existing one is replaced
    // only after Yes.
    {
        COpenSaveArchivio chooser(COpenSaveArchivio::modeNew, m_db);
        chooser.m_lStart = m_job;
        chooser.Init();
        ASSERT_TRUE(chooser.Commit(QStringLiteral("Nuova.cmp")));
        EXPECT_EQ(DArchiviPathName(m_db, chooser.m_lId, 1), QStringLiteral("Scuola\\Nuova.cmp"));
        m_messages->answers << DID::NO;
        EXPECT_FALSE(chooser.Commit(QStringLiteral("Stima.cmp")));
        m_messages->answers << DID::YES;
        ASSERT_TRUE(chooser.Commit(QStringLiteral("Stima.cmp")));
        EXPECT_NE(chooser.m_lId, m_estimate);
        EXPECT_EQ(DArchiviPathName(m_db, m_estimate, 1), QStringLiteral("<Cancellato>"));
    }
    // Mode 2: a missing name is refused; mode 3 creates it.
    {
        COpenSaveArchivio chooser(COpenSaveArchivio::modeSelect, m_db);
        chooser.m_lStart = m_job;
        chooser.m_aTypes = {1};
        chooser.Init();
        EXPECT_FALSE(chooser.Commit(QStringLiteral("Altra.cmp")));
        EXPECT_TRUE(m_messages->texts.last().contains(QStringLiteral("Archivio non trovato")));
        EXPECT_TRUE(chooser.Commit(QStringLiteral("Nuova.cmp")));
    }
    {
        DArchiviSelectCreateInWorkDialog chooser(m_db, QStringLiteral("Altra"));
        chooser.m_lStart = m_folder;
        chooser.m_bOnlyStart = 1;
        chooser.m_aTypes = {1};
        COpenSaveArchivio::s_nPresetType() = 1;
        chooser.Init();
        EXPECT_EQ(chooser.m_pName->text(), QStringLiteral("Altra"));
        EXPECT_FALSE(chooser.m_pUp->isEnabled());
        ASSERT_TRUE(chooser.Commit(chooser.m_pName->text()));
        EXPECT_EQ(DArchiviPathName(m_db, chooser.m_lId, 1),
            QStringLiteral("Scuola\\Progetti\\Altra.cmp"));
        EXPECT_EQ(chooser.m_lIdLavoro, m_job);
    }
}

TEST_P(ChooserModesTest, RowsDraggedFromTheRecycleBinAreRestoredIntoTheCurrentFolder)
{
    COpenSaveArchivio chooser(COpenSaveArchivio::modeOpen, m_db);
    chooser.m_lStart = m_job;
    chooser.Init();
    // Delete the estimate to the bin from the list.
    chooser.m_pList->findItems(QStringLiteral("Stima"), Qt::MatchExactly)
        .first()
        ->setSelected(true);
    chooser.OnDelete();
    EXPECT_TRUE(chooser.m_pList->findItems(QStringLiteral("Stima"), Qt::MatchExactly).isEmpty());
    EXPECT_EQ(Count(QStringLiteral("Archivi"), QStringLiteral("[Delete]<>0")), 1);

    chooser.EnterFolder(m_folder);
    DRecycledArcDialog bin;
    bin.SetTable(&chooser.GetTable());
    bin.RefreshList();
    ASSERT_EQ(bin.m_pList->topLevelItemCount(), 1);
    bin.m_pList->topLevelItem(0)->setSelected(true);
    // The offscreen platform has no drag and drop: the drag goes to the list.
    DDataSource::SetDragHandler([&chooser](QDrag* drag, Qt::DropActions) {
        return chooser.OnDropRecycled(drag->mimeData()) ? Qt::CopyAction : Qt::IgnoreAction;
    });
    bin.BeginDrag();
    DDataSource::SetDragHandler(nullptr);
    EXPECT_EQ(bin.m_pList->topLevelItemCount(), 0);
    EXPECT_EQ(DArchiviPathName(m_db, m_estimate, 1), QStringLiteral("Scuola\\Progetti\\Stima.cmp"));
    EXPECT_EQ(chooser.m_pList->findItems(QStringLiteral("Stima"), Qt::MatchExactly).size(), 1);
    EXPECT_FALSE(chooser.OnDropRecycled(nullptr));
}

ARCHIVI_BACKENDS(ChooserModesTest);
