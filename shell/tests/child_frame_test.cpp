// The archive window: the messages it answers, its commands in print preview,
// its layout kept in the interface language, the ribbon's tabs, and the
// add-in's requests to open an archive.

#include "ShellTestFixture.h"

#include <app/BimoMessageListenerSuite.h>
#include <app/CSuiteApp.h>
#include <app/CSuiteDoc.h>
#include <archive-window/CChildFrame.h>
#include <mainframe/CMainFrame.h>

#include <archivi/DArchivi.h>
#include <archivi/DArchiviOpen.h>
#include <archivi/DArchiviRegisteredNames.h>
#include <archivi/DDockingPaneFrame.h>
#include <archivi/DDockingPaneSection.h>

#include <kernix/DResourceLanguage.h>
#include <kernix/DRibbonBar.h>

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>

namespace {

class ChildFrameTest : public ShellTest
{
protected:
    CChildFrame* Open(const QString& name)
    {
        long id = DArchiviId(m_db, name + QStringLiteral(".eln"));
        if (!id)
            id = NewArchive(name);
        DArchivi* archive = DArchiviOpen(m_db, id, 0);
        if (!archive || !App()->OpenArchiveDocument(archive))
            return nullptr;
        return Frame()->GetActiveChildFrame();
    }
    void CloseAll()
    {
        Frame()->GetMdiArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

TEST_P(ChildFrameTest, TheWindowAnswersThePreviewAndTheWizardsMessages)
{
    CChildFrame* child = Open(QStringLiteral("Listino"));
    ASSERT_TRUE(child);
    EXPECT_EQ(DSendRegisteredMessage(child, SuiteMessage::GetPaneManager(), 0, 0),
        reinterpret_cast<qintptr>(child->GetPaneManager()));
    DArchivi* archive = child->GetDocument()->m_pArchivi;
    EXPECT_EQ(child->GetViewManager()->GetViewFrame()->GetID(), 1);
    // A wizard that ends asks for section 2 with its second pane.
    QList<QByteArray> panes {QByteArrayLiteral("ProvaView")};
    DSendRegisteredMessage(child, SuiteMessage::ShowFrame(), 2, reinterpret_cast<qintptr>(&panes));
    EXPECT_EQ(child->GetViewManager()->GetViewFrame()->GetID(), 2);
    EXPECT_EQ(archive->GetLastSection(), 2);
    // 0 stands for the section shown last.
    DSendRegisteredMessage(child, SuiteMessage::ShowFrame(), 0, 0);
    EXPECT_EQ(child->GetViewManager()->GetViewFrame()->GetID(), 2);

    // In print preview the frame shows nothing and its commands follow.
    DCommandUpdateEvent bins(11063, nullptr, nullptr);
    EXPECT_TRUE(child->OnCmdMsg(11063, &bins));
    EXPECT_TRUE(bins.IsEnabled());
    child->OnSetPreviewMode(1);
    EXPECT_TRUE(child->IsPrintPreview());
    EXPECT_EQ(child->GetActiveFrame(), child);
    EXPECT_EQ(child->GetViewManager()->GetViewFrame(), nullptr);
    DCommandUpdateEvent inPreview(11063, nullptr, nullptr);
    child->OnCmdMsg(11063, &inPreview);
    EXPECT_FALSE(inPreview.IsEnabled());
    EXPECT_EQ(DSendRegisteredMessage(child, SuiteMessage::ShowFrame(), 1, 0), 0);
    EXPECT_EQ(child->GetViewManager()->GetViewFrame(), nullptr);
    child->OnSetPreviewMode(0);
    ASSERT_TRUE(child->GetViewManager()->GetViewFrame());
    EXPECT_EQ(child->GetViewManager()->GetViewFrame()->GetID(), 2);
    // A wizard's preview state is no print preview.
    child->setProperty("quarvelPreviewState", CChildFrame::s_nWizardPreview);
    EXPECT_FALSE(child->IsPrintPreview());
    child->setProperty("quarvelPreviewState", 0);
}

TEST_P(ChildFrameTest, ALayoutSavedDuringPrintPreviewIsReadBackInItsLanguage)
{
    for (const char* language : {"EN", "IT"}) {
        DResourceLanguage::SetLanguage(QString::fromLatin1(language));
        CChildFrame* child = Open(QStringLiteral("Listino"));
        ASSERT_TRUE(child) << language;
        EXPECT_FALSE(child->IsSectionsClosed());
        // The user moves the sections pane to the right, then previews.
        DDockingPane* pane = child->GetPaneManager()->FindPane(CChildFrame::idSectionsPane);
        ASSERT_TRUE(pane);
        child->addDockWidget(Qt::RightDockWidgetArea, pane);
        child->OnSetPreviewMode(1);
        EXPECT_TRUE(child->IsSectionsClosed());
        CloseAll();
        const QString suffix = DResourceLanguage::GetLanguage(true);
        EXPECT_TRUE(QSettings().contains(
            QStringLiteral("Elenco di prova") + suffix + QStringLiteral("/Layout")))
            << language;
        child = Open(QStringLiteral("Listino"));
        ASSERT_TRUE(child) << language;
        EXPECT_FALSE(child->IsSectionsClosed()) << language;
        pane = child->GetPaneManager()->FindPane(CChildFrame::idSectionsPane);
        ASSERT_TRUE(pane);
        EXPECT_EQ(child->dockWidgetArea(pane), Qt::RightDockWidgetArea) << language;
        CloseAll();
    }
}

TEST_P(ChildFrameTest, TheRibbonShowsTheProgramsTabsAndThoseOfTheActiveModuleFrame)
{
    DRibbonBar* ribbon = Frame()->GetRibbonBar();
    Frame()->OnUpdateRibbonTabs();
    QStringList visible;
    for (int i = 0; i < ribbon->GetTabCount(); ++i)
        if (ribbon->GetTab(i)->IsVisible())
            visible << QString::number(ribbon->GetTab(i)->GetID());
    EXPECT_EQ(visible,
        (QStringList {QStringLiteral("11100"), QStringLiteral("11101"), QStringLiteral("11110")}));

    CChildFrame* child = Open(QStringLiteral("Listino"));
    ASSERT_TRUE(child);
    DDockingPaneFrame* voci = child->GetViewManager()->GetViewFrame();
    ASSERT_TRUE(voci);
    DRibbonTab* tab
        = voci->RibbonBarShowTab(7300, QStringLiteral("Voci"), DRibbonTabContextColorBlue);
    ASSERT_TRUE(tab);
    Frame()->OnUpdateRibbonTabs();
    EXPECT_TRUE(tab->IsVisible());
    EXPECT_TRUE(ribbon->FindTab(11100)->IsVisible());
    // Print preview: only the preview's tab.
    child->OnSetPreviewMode(1);
    Frame()->OnUpdateRibbonTabs();
    ASSERT_TRUE(ribbon->FindTab(11111));
    EXPECT_TRUE(ribbon->FindTab(11111)->IsVisible());
    EXPECT_FALSE(ribbon->FindTab(11100)->IsVisible());
    EXPECT_FALSE(tab->IsVisible());
    child->OnSetPreviewMode(0);
    Frame()->OnUpdateRibbonTabs();
    EXPECT_TRUE(ribbon->FindTab(11100)->IsVisible());
    EXPECT_FALSE(ribbon->FindTab(11111)->IsVisible());
}

TEST_P(ChildFrameTest, TheAddInOpensArchivesOfTheCurrentDatabaseOnly)
{
    const long id = NewArchive(QStringLiteral("Listino"));
    BimoMessageListenerSuite listener(App());
    const QByteArray name = m_db->GetName().toLatin1();
    const QByteArray number = QByteArray::number(qlonglong(id));
    listener.OnOpenArchivioRequest(name.toUpper().constData(), number.constData());
    listener.OnOpenArchivioRequest("un altro database", number.constData());
    EXPECT_EQ(m_messages->texts,
        QStringList(2, QStringLiteral("Archivio non trovato nel database corrente.")));
    EXPECT_TRUE(Frame()->GetMdiArea()->subWindowList().isEmpty());
    listener.OnSelectElementsCommand("1|2|");
    listener.OnOpenArchivioRequest(name.constData(), number.constData());
    ASSERT_EQ(Frame()->GetMdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(Frame()->GetActiveChildFrame()->GetDocument()->m_pArchivi->GetId(), id);
    // Without the bridge in the process nothing is bound.
    DMisureRevitClient client(false);
    EXPECT_FALSE(client.AddListener(&listener));
}

ARCHIVI_BACKENDS(ChildFrameTest);
