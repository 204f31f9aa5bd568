// The archive window: its panes and views, command routing, print preview and
// the messages it answers.

#include "archive-window/CChildFrame.h"

#include "app/CSuiteApp.h"
#include "app/CSuiteDoc.h"
#include "app/SuiteResources.h"

#include <archivi/DArchivi.h>
#include <archivi/DArchiviCreate.h>
#include <archivi/DArchiviDialogs.h>
#include <archivi/DArchiviOptions.h>
#include <archivi/DArchiviRegisteredNames.h>
#include <archivi/DDockingPaneFrame.h>
#include <archivi/DDockingPaneSection.h>

#include <kernix/DDockingPaneManagerLayout.h>
#include <kernix/DMenu.h>
#include <kernix/DResourceLanguage.h>
#include <kernix/DRibbonControl.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMdiSubWindow>

namespace {

bool s_routing = false;

// Guards a route against coming back into itself through a window that passes
// commands upwards.
class RouteGuard
{
public:
    RouteGuard()
        : m_bWasRouting(s_routing)
    {
        s_routing = true;
    }
    ~RouteGuard() { s_routing = m_bWasRouting; }
    bool WasRouting() const { return m_bWasRouting; }

private:
    bool m_bWasRouting;
};

void enable(DCommandUpdateEvent* update, bool on)
{
    if (update)
        update->Enable(on);
}

} // namespace

CChildFrame::CChildFrame(CSuiteDoc* document, QWidget* parent)
    : QMainWindow(parent, Qt::Widget)
    , m_pDocument(document)
{
    setObjectName(QStringLiteral("CChildFrame"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setDockOptions(QMainWindow::AllowTabbedDocks | QMainWindow::AllowNestedDocks);
    if (document)
        document->SetFrame(this);
}

CChildFrame::~CChildFrame()
{
    if (!m_bDestroyed)
        OnDestroyWindow();
    // The pane managers go before the windows they refer to.
    m_viewManager.reset();
    m_paneManager.reset();
}

bool CChildFrame::Create()
{
    if (!m_pDocument)
        return false;
    // The window's own panes, and its first view.
    m_paneManager = std::make_unique<DDockingPaneManager>(this);
    m_pFirstView = new DDockingPaneView(this);
    m_pFirstView->setObjectName(QStringLiteral("View%1").arg(0xE900));
    setCentralWidget(m_pFirstView);
    m_paneManager->SetView(m_pFirstView);
    // The inner window, where the module frames live, in the first view.
    m_pInner = new CSuiteView;
    m_pInner->m_pDocument = m_pDocument;
    m_pFirstView->SetFrame(m_pInner);
    m_viewManager = std::make_unique<DDockingPaneManager>(m_pInner);
    m_pSecondView = new DDockingPaneView(m_pInner);
    m_pSecondView->setObjectName(QStringLiteral("View%1").arg(0xE900));
    m_pInner->setCentralWidget(m_pSecondView);
    m_viewManager->SetView(m_pSecondView);

    m_pSection = DDockingPaneSectionFactory::CreateSection(this, idSection, -1);
    if (!m_pSection)
        return false;
    InitLayoutName();
    // The pane must be there for its place to be restored.
    CreateDefaultPanes();
    if (!m_strLayoutName.isEmpty())
        m_paneManager->LoadLayout(m_strLayoutName, 0);
    OnUpdateFrameTitle();
    connect(m_pDocument, &CSuiteDoc::titleChanged, this, [this] { OnUpdateFrameTitle(); });
    return true;
}

void CChildFrame::InitLayoutName()
{
    m_strLayoutName.clear();
    if (m_pDocument && m_pDocument->m_pArchivi)
        if (DArchiviCreate* type = m_pDocument->m_pArchivi->GetTypeCreate())
            m_strLayoutName = type->GetName();
}

void CChildFrame::CreateDefaultPanes()
{
    DDockingPane* pane
        = m_paneManager->CreatePane(idSectionsPane, QRect(0, 0, 150, 150), 0, nullptr);
    pane->SetTitle(SuiteLoadString(15010));
    pane->setFeatures(pane->features() & ~QDockWidget::DockWidgetClosable);
    if (m_pSection && m_pSection->GetSectionWnd())
        pane->setWidget(m_pSection->GetSectionWnd());
}

void CChildFrame::ShowSections(bool close)
{
    DDockingPane* pane = m_paneManager ? m_paneManager->FindPane(idSectionsPane) : nullptr;
    if (!pane) {
        if (!m_paneManager)
            return;
        CreateDefaultPanes();
        return;
    }
    if (close)
        m_paneManager->ClosePane(pane);
    else
        m_paneManager->ShowPane(pane);
}

bool CChildFrame::IsSectionsClosed() const
{
    DDockingPane* pane = m_paneManager ? m_paneManager->FindPane(idSectionsPane) : nullptr;
    return !pane || pane->IsClosed();
}

void CChildFrame::SelectCurrentFrame()
{
    if (m_pDocument && m_pDocument->m_pArchivi)
        m_pDocument->m_pArchivi->SelectFrame(m_pDocument->m_pArchivi->GetLastSection());
}

QObject* CChildFrame::GetActiveFrame()
{
    if (IsPrintPreview() || !m_viewManager)
        return this;
    if (DDockingPaneFrame* frame = m_viewManager->GetActiveFrameWnd())
        return frame;
    if (DDockingPaneFrame* frame = m_viewManager->GetViewFrame())
        return frame;
    return this;
}

int CChildFrame::GetPreviewState() const
{
    if (m_bPreview)
        return m_bPreview;
    // A wizard of a module marks the window it holds.
    return property("quarvelPreviewState").toInt();
}

bool CChildFrame::IsPrintPreview() const
{
    const int state = GetPreviewState();
    return state != 0 && state != s_nWizardPreview;
}

void CChildFrame::OnSetPreviewMode(int preview)
{
    if (preview) {
        m_bPreview = preview;
        if (m_viewManager && m_viewManager->GetViewFrame()) {
            DDockingPaneFrame* frame = m_viewManager->GetViewFrame();
            m_pPreviewFrameManager = frame->GetFrameManager();
            m_nPreviewFrameId = frame->GetID();
        }
        if (m_viewManager) {
            m_viewManager->SetViewFrame(nullptr);
            for (DDockingPane* pane : m_viewManager->GetPanes())
                m_viewManager->ClosePane(pane);
        }
        if (!m_bHasPreviewLayout) {
            m_previewLayout = saveState();
            m_bHasPreviewLayout = true;
        }
        if (m_paneManager)
            for (DDockingPane* pane : m_paneManager->GetPanes())
                m_paneManager->ClosePane(pane);
    } else {
        m_bPreview = 0;
        if (m_bHasPreviewLayout) {
            restoreState(m_previewLayout);
            m_previewLayout.clear();
            m_bHasPreviewLayout = false;
        }
        if (m_pPreviewFrameManager)
            m_pPreviewFrameManager->ShowFrame(m_nPreviewFrameId);
        m_pPreviewFrameManager = nullptr;
        m_nPreviewFrameId = 0;
    }
    OnUpdateFrameTitle();
}

QString CChildFrame::GetTabText() const
{
    const QString title = m_pDocument ? m_pDocument->GetTitle() : windowTitle();
    const qsizetype feed = title.indexOf(QLatin1Char('\n'));
    return feed <= 0 ? title : title.mid(feed + 1);
}

void CChildFrame::OnUpdateFrameTitle()
{
    const QString title = m_pDocument ? m_pDocument->GetTitle() : QString();
    const qsizetype feed = title.indexOf(QLatin1Char('\n'));
    const QString caption = feed <= 0 ? title : title.left(feed);
    m_strFrameTitle = caption;
    if (caption.size() < 257 && caption == windowTitle())
        return;
    setWindowTitle(caption);
    if (QMdiSubWindow* sub = GetSubWindow())
        sub->setWindowTitle(caption);
    Q_EMIT frameTitleChanged();
}

QMdiSubWindow* CChildFrame::GetSubWindow() const
{
    for (QWidget* walk = parentWidget(); walk; walk = walk->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(walk))
            return sub;
    return nullptr;
}

bool CChildFrame::OnCmdMsg(unsigned id, DCommandUpdateEvent* update)
{
    RouteGuard guard;
    if (guard.WasRouting())
        return false;
    // 1. The active module frame, which passes on to its active pane and view.
    if (m_viewManager && !IsPrintPreview()) {
        QObject* frame = GetActiveFrame();
        if (frame && frame != this && DRouteCommand(frame, id, update))
            return true;
    }
    // 2. The window, its document, the program.
    if (OnOwnCmdMsg(id, update))
        return true;
    if (m_pDocument && m_pDocument->OnCmdMsg(id, update))
        return true;
    return CSuiteApp::Get() && CSuiteApp::Get()->OnCmdMsg(id, update);
}

bool CChildFrame::OnOwnCmdMsg(unsigned id, DCommandUpdateEvent* update)
{
    DArchivi* archive = m_pDocument && !m_pDocument->m_bClosing ? m_pDocument->m_pArchivi : nullptr;
    const bool preview = IsPrintPreview();
    switch (id) {
    case SuiteCmd::SectionsPane:
        if (update) {
            update->Enable(archive && !preview);
            update->SetCheck(IsSectionsClosed() ? 0 : 1);
        } else if (archive) {
            ShowSections(!IsSectionsClosed());
        }
        return true;
    case SuiteCmd::Sections:
    case SuiteCmd::Panes:
        enable(update, true);
        return true;
    case SuiteCmd::OpenBanks:
        if (update)
            update->Enable(true);
        else if (archive && CSuiteApp::Get())
            CSuiteApp::Get()->OpenDatabaseDocument(archive);
        else if (CSuiteApp::Get())
            CSuiteApp::Get()->OpenDatabaseDocument(nullptr);
        return true;
    case SuiteCmd::RestoreSections:
        if (update) {
            update->Enable(true);
            return true;
        }
        if (m_paneManager) {
            for (DDockingPane* pane : m_paneManager->GetPanes())
                pane->setWidget(nullptr);
            m_paneManager->DestroyAll();
        }
        if (m_viewManager) {
            m_viewManager->DestroyFrames();
        }
        CreateDefaultPanes();
        if (archive)
            if (DDockingPaneManager* panes = archive->GetRootManager()->GetPaneManager())
                panes->CreateDefaultPanes();
        return true;
    case SuiteCmd::SectionsGallery:
        if (update) {
            update->Enable(true);
            return true;
        }
        return true;
    case SuiteCmd::Components:
        if (update)
            update->Enable(true);
        return true;
    case SuiteCmd::Configure:
        if (update)
            update->Enable(archive != nullptr);
        else if (archive)
            archive->OnSelectComponent(0);
        return true;
    case SuiteCmd::Export:
    case SuiteCmd::Import: {
        if (update) {
            update->Enable(archive != nullptr);
            return true;
        }
        if (!archive)
            return true;
        DArchiviImportExport list;
        list.m_bImport = id == SuiteCmd::Import ? 1 : 0;
        archive->ImportExportGetListType(list);
        if (list.m_aList.isEmpty())
            return true;
        QStringList filters;
        for (const auto& entry : list.m_aList)
            filters << entry.strFilter;
        QString chosen;
        const QString path = list.m_bImport
            ? QFileDialog::getOpenFileName(
                this, QString(), QString(), filters.join(QStringLiteral(";;")), &chosen)
            : QFileDialog::getSaveFileName(
                this, QString(), QString(), filters.join(QStringLiteral(";;")), &chosen);
        if (path.isEmpty())
            return true;
        list.m_nIndex = int(qMax<qsizetype>(0, filters.indexOf(chosen)));
        if (list.m_bImport)
            archive->Import(path, &list, 1, this);
        else
            archive->Export(path, &list, 1, this);
        return true;
    }
    case SuiteCmd::EmptyArchiveBins:
        if (update) {
            update->Enable(
                archive && archive->GetType() != DArchiviCreate::typeFileReference && !preview);
            return true;
        }
        if (archive
            && SuiteResourceLanguage().MessageBoxA(15009, DMB::YESNO | DMB::ICONQUESTION)
                == DID::YES)
            archive->RecycledDelete();
        return true;
    case SuiteCmd::SaveAsModel: {
        if (update)
            return true;
        if (!archive || !archive->GetTypeCreate())
            return true;
        DArchiviCreate* type = archive->GetTypeCreate();
        const QString name = type->GetName();
        const QString extension = type->GetExtensionIO();
        const QString folder = DArchiviGetModelsPath(type->IsMultiArchive() ? 0 : 1);
        QFileDialog dialog(this, QString(), folder,
            name + QStringLiteral(" Quarvel (*.") + extension + QStringLiteral(")"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(extension);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            archive->ExportModel(dialog.selectedFiles().first());
        return true;
    }
    case SuiteCmd::NumberFormats:
        if (update)
            update->Enable(archive != nullptr);
        else if (archive)
            archive->FormatShow(this);
        return true;
    case SuiteCmd::Refresh:
        if (update)
            update->Enable(archive != nullptr);
        else if (archive) {
            OnCmdMsg(SuiteCmd::Save, nullptr);
            archive->OnUpdate();
        }
        return true;
    default:
        break;
    }
    if (id >= SuiteCmd::ImportFirst && id <= 49528) {
        if (update)
            return false;
        if (archive)
            archive->DatiImportCommand(int(id - SuiteCmd::ImportFirst));
        return true;
    }
    return false;
}

bool CChildFrame::event(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == SuiteMessage::GetPaneManager()) {
        static_cast<DRegisteredEvent*>(event)->m_lResult
            = reinterpret_cast<qintptr>(m_paneManager.get());
        return true;
    }
    if (type == SuiteMessage::ShowFrame()) {
        auto* message = static_cast<DRegisteredEvent*>(event);
        message->m_lResult = 0;
        DArchivi* archive = m_pDocument ? m_pDocument->m_pArchivi : nullptr;
        if (IsPrintPreview() || !archive)
            return true;
        const long section = long(message->wParam());
        archive->SelectFrame(section ? section : archive->GetLastSection());
        DDockingPaneFrameManager* root = archive->GetRootManager();
        DDockingPaneManager* panes = root ? root->GetPaneManager() : nullptr;
        DDockingPaneFrame* frame = panes ? panes->GetViewFrame() : nullptr;
        if (frame && message->lParam()) {
            const auto* classes = reinterpret_cast<const QList<QByteArray>*>(message->lParam());
            for (const QByteArray& name : *classes) {
                if (const DDockingPaneFramePaneInfo* entry
                    = frame->GetPaneInfo(frame->GetPaneID(name.constData())))
                    frame->ShowPane(entry);
            }
        }
        return true;
    }
    // Commands that come up from the inner window: the window's own, its
    // document's and the program's.
    if (type == DMenuCommandEvent::EventType()) {
        auto* command = static_cast<DMenuCommandEvent*>(event);
        const unsigned id = command->GetId();
        if (id == SuiteCmd::SectionsGallery || id == SuiteCmd::Components) {
            DRibbonControl* control = command->GetControl();
            const qintptr tag = control ? control->GetTag() : 0;
            DArchivi* archive = m_pDocument ? m_pDocument->m_pArchivi : nullptr;
            if (id == SuiteCmd::SectionsGallery && tag && m_pSection)
                m_pSection->SelectSection(long(tag));
            if (id == SuiteCmd::Components && archive && tag >= 1
                && archive->IsPermission(4, int(tag)))
                archive->OnSelectComponent(int(tag));
            return true;
        }
        if (OnOwnCmdMsg(id, nullptr))
            return true;
        if (m_pDocument && m_pDocument->OnCmdMsg(id, nullptr))
            return true;
        return CSuiteApp::Get() && CSuiteApp::Get()->OnCmdMsg(id, nullptr);
    }
    if (type == DCommandUpdateEvent::EventType()) {
        auto* update = static_cast<DCommandUpdateEvent*>(event);
        if (OnOwnCmdMsg(update->GetId(), update))
            return true;
        if (m_pDocument && m_pDocument->OnCmdMsg(update->GetId(), update))
            return true;
        return CSuiteApp::Get() && CSuiteApp::Get()->OnCmdMsg(update->GetId(), update);
    }
    return QMainWindow::event(event);
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    if (m_pDocument && !m_pDocument->m_bClosing)
        m_pDocument->OnCloseDocument();
    event->accept();
}

void CChildFrame::OnDestroyWindow()
{
    if (m_bDestroyed)
        return;
    m_bDestroyed = true;
    if (!m_strLayoutName.isEmpty()) {
        // A layout kept since print preview began is the one saved, under the
        // same per-language name as any other, so every language reads it back.
        if (m_bHasPreviewLayout)
            restoreState(m_previewLayout);
        DDockingPaneManagerLayout::Save(this, m_strLayoutName, 0);
    }
    m_previewLayout.clear();
    m_bHasPreviewLayout = false;
    if (m_viewManager)
        m_viewManager->SetViewFrame(nullptr);
    if (m_paneManager)
        if (DDockingPane* pane = m_paneManager->FindPane(idSectionsPane))
            pane->setWidget(nullptr);
    if (m_pSection) {
        QWidget* window = m_pSection->GetSectionWnd();
        DDockingPaneSection* section = m_pSection;
        m_pSection = nullptr;
        if (window)
            delete window;
        else
            delete section;
    }
}

// ---- CChildFrameHelp ----

CChildFrameHelp::CChildFrameHelp(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CChildFrameHelp"));
}

CChildFrameHelp::~CChildFrameHelp() = default;
