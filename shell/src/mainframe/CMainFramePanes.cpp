// The main window's panes (folders and grid data) and the tabs of the ribbon
// that follow the active module frame.

#include "mainframe/CMainFrame.h"

#include "app/CSuiteApp.h"
#include "app/CSuiteDoc.h"
#include "app/SuiteResources.h"
#include "archive-window/CChildFrame.h"
#include "mainframe/CFolderTree.h"

#include <archivi/DArchiviLavoro.h>
#include <archivi/DArchiviRegisteredNames.h>
#include <archivi/DArchiviTable.h>
#include <archivi/DDockingPaneFrame.h>
#include <archivi/DDockingPaneManager.h>

#include <kernix/DException.h>
#include <kernix/DExist.h>
#include <kernix/DResourceLanguage.h>
#include <kernix/DRibbonBar.h>

#include <lattix/LattixCore.h>
#include <lattix/LattixRowDataView.h>

#include <scriba/ScribaView.h>

namespace {

// The pane manager of the main window: it tells the window when the user
// closes one of its panes.
class CMainFramePaneManager : public DDockingPaneManager
{
public:
    CMainFramePaneManager(QMainWindow* window, std::function<void(long)> closed)
        : DDockingPaneManager(window)
        , m_closed(std::move(closed))
    {
    }
    void OnPaneClosed(DDockingPane* pane) override
    {
        if (pane && m_closed)
            m_closed(pane->GetID());
    }

private:
    std::function<void(long)> m_closed;
};

} // namespace

void CMainFrame::CreatePaneManager()
{
    m_paneManager = std::make_unique<CMainFramePaneManager>(this, [this](long id) {
        if (id == long(SuiteId::PaneFolders)) {
            OnFolderPaneClosed();
        } else if (id == long(SuiteId::PaneGridData) && m_pGridDataView) {
            m_pGridDataView->Empty();
            LattixCore::RowSetViewData(nullptr);
        }
    });
}

QTreeWidget* CMainFrame::GetFolderTree() const
{
    return m_pFolderTree;
}

// ---- grid data ----

bool CMainFrame::IsGridDataShown() const
{
    DDockingPane* pane = m_paneManager ? m_paneManager->FindPane(SuiteId::PaneGridData) : nullptr;
    return pane && !pane->IsClosed();
}

void CMainFrame::OnViewGridData()
{
    if (!m_paneManager)
        return;
    DDockingPane* pane = m_paneManager->FindPane(SuiteId::PaneGridData);
    if (pane && !pane->IsClosed()) {
        m_paneManager->ClosePane(pane);
        return;
    }
    if (!pane) {
        pane = m_paneManager->CreatePane(SuiteId::PaneGridData, QRect(0, 0, 150, 150), 1, nullptr);
        pane->SetTitle(SuiteLoadString(15051));
    }
    // The view is made at the first showing and kept for the window's life.
    if (!m_pGridDataView) {
        m_pGridDataView = new LattixRowDataView(this);
        m_pGridDataView->setObjectName(QStringLiteral("View%1").arg(59648));
    }
    LattixCore::RowSetViewData(m_pGridDataView);
    if (pane->widget() != m_pGridDataView)
        pane->setWidget(m_pGridDataView);
    m_paneManager->ShowPane(pane);
}

// ---- folders ----

bool CMainFrame::IsFoldersShown() const
{
    DDockingPane* pane = m_paneManager ? m_paneManager->FindPane(SuiteId::PaneFolders) : nullptr;
    return pane && !pane->IsClosed();
}

void CMainFrame::CloseFolderArchive()
{
    if (!m_pFolderArchive)
        return;
    DArchiviLavoro* archive = m_pFolderArchive;
    m_pFolderArchive = nullptr;
    archive->Close();
    delete archive;
}

bool CMainFrame::OpenFolderArchive()
{
    DArchiviCreate* type = DArchiviLavoro::GetTypeCreateObject();
    DArchivi* made = type ? type->Create() : nullptr;
    auto* archive = dynamic_cast<DArchiviLavoro*>(made);
    if (!archive) {
        delete made;
        return false;
    }
    CloseFolderArchive();
    m_pFolderArchive = archive;
    if (!archive->Open(nullptr)) {
        CloseFolderArchive();
        return false;
    }
    return true;
}

void CMainFrame::OnFolderPaneClosed()
{
    if (m_pFolderTree)
        m_pFolderTree->clear();
    CloseFolderArchive();
}

void CMainFrame::OnViewFolders()
{
    if (!m_paneManager)
        return;
    DDockingPane* pane = m_paneManager->FindPane(SuiteId::PaneFolders);
    if (pane && !pane->IsClosed()) {
        // Hidden by the command: the pane goes, the archive stays until the
        // next opening replaces it.
        pane->setWidget(nullptr);
        if (m_pFolderTree)
            m_pFolderTree->setParent(this);
        if (m_pFolderTree)
            m_pFolderTree->hide();
        m_paneManager->DestroyPane(pane);
        return;
    }
    if (!CSuiteApp::Get() || !CSuiteApp::Get()->CanUseDatabase())
        return;
    if (!OpenFolderArchive()) {
        if (pane)
            m_paneManager->ClosePane(pane);
        return;
    }
    if (!m_pFolderTree)
        m_pFolderTree = new CFolderTree(this);
    try {
        DArchiviTable table(m_pFolderArchive->GetDatabase());
        table.Open(DArchiviTable::openLive, DArchiviTable::unicoNo);
        FillFolderTree(table, nullptr);
        table.Close();
    } catch (const DException& error) {
        SuiteReport(error);
    }
    if (!pane) {
        pane = m_paneManager->CreatePane(SuiteId::PaneFolders, QRect(0, 0, 150, 150), 0, nullptr);
        pane->SetTitle(SuiteLoadString(15050));
        pane->setMinimumWidth(180);
    }
    pane->setWidget(m_pFolderTree);
    m_pFolderTree->show();
    m_paneManager->ShowPane(pane);
}

void CMainFrame::OnDatabaseChanged()
{
    // The folders pane shows the catalogue of the current database.
    if (IsFoldersShown()) {
        OnViewFolders();
        OnViewFolders();
    }
}

void CMainFrame::OnOpenDatabases()
{
    if (CSuiteApp::Get())
        CSuiteApp::Get()->OpenDatabaseDocument(nullptr);
}

// ---- ribbon tabs ----

void CMainFrame::OnUpdateRibbonTabs()
{
    if (!m_pRibbonBar)
        return;
    CChildFrame* child = GetActiveChildFrame();
    bool preview = false;
    DDockingPaneFrame* frame = nullptr;
    if (child) {
        preview = child->IsPrintPreview();
        if (!preview && child->GetViewManager()) {
            frame = child->GetViewManager()->GetActiveFrameWnd();
            if (!frame)
                frame = child->GetViewManager()->GetViewFrame();
        }
    }
    const quintptr key = preview ? 0 : reinterpret_cast<quintptr>(frame);
    if (key != m_hLastTabFrame) {
        m_hLastTabFrame = key;
        m_pRibbonBar->LockRedraw();
        DExist hide(97);
        for (int i = 0; i < m_pRibbonBar->GetTabCount(); ++i)
            hide.Set(long(m_pRibbonBar->GetTab(i)->GetID()));
        if (!preview) {
            for (unsigned id : {unsigned(SuiteId::TabTools), unsigned(SuiteId::TabInsert),
                     unsigned(SuiteId::TabTable), unsigned(SuiteId::TabHome)}) {
                hide.Remove(long(id));
                if (DRibbonTab* tab = m_pRibbonBar->FindTab(id))
                    if (!tab->IsVisible() && id != SuiteId::TabTable)
                        tab->SetVisible(true);
            }
        } else {
            DRibbonTab* tab = m_pRibbonBar->FindTab(SuiteId::TabPreview);
            if (!tab) {
                DUseResource use(SuiteResourceLanguage().GetResourceHandle());
                tab = m_pRibbonBar->AddTab(SuiteId::TabPreview);
            }
            hide.Remove(long(SuiteId::TabPreview));
            tab->SetVisible(true);
        }
        if (frame) {
            DSendRegisteredMessage(frame, DDockingPaneFrameMessages::s_msgRibbonBarShow(), 0,
                reinterpret_cast<qintptr>(static_cast<QMainWindow*>(frame)));
            // The tabs the frame shows carry it.
            for (int i = 0; i < m_pRibbonBar->GetTabCount(); ++i) {
                DRibbonTab* tab = m_pRibbonBar->GetTab(i);
                if (tab->GetData() == frame && tab->IsVisible())
                    hide.Remove(long(tab->GetID()));
            }
        }
        for (int i = 0; i < m_pRibbonBar->GetTabCount(); ++i) {
            DRibbonTab* tab = m_pRibbonBar->GetTab(i);
            if (hide.Get(long(tab->GetID())))
                tab->SetVisible(false);
        }
        m_pRibbonBar->UnlockRedraw();
    }
    // The table tab is in sight while the active editor has a table selected.
    if (DRibbonTab* table = m_pRibbonBar->FindTab(SuiteId::TabTable)) {
        ScribaView* editor = GetActiveEditorView();
        const bool show = !preview && editor && editor->IsTableSelected();
        if (show != table->IsVisible()) {
            table->SetVisible(show);
            if (show)
                table->Select();
        }
    }
}
