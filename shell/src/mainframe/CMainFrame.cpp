// The main window: creation, ribbon, themes, status bar, progress, the MDI
// area, the messages of the archive library and the routing of commands.

#include "mainframe/CMainFrame.h"

#include "app/CSuiteApp.h"
#include "app/CSuiteDoc.h"
#include "app/CSuiteSettings.h"
#include "app/SuiteResources.h"
#include "archive-window/CChildFrame.h"
#include "banks/CBancaDatiChildFrm.h"
#include "mainframe/CBackstage.h"
#include "mainframe/DRecentDbList.h"
#include "mainframe/DShellControls.h"
#include "startpage/CHelpView.h"

#include <archivi/Archivi.h>
#include <archivi/DArchivi.h>
#include <archivi/DArchiviDatabase.h>
#include <archivi/DArchiviOpen.h>
#include <archivi/DArchiviRegisteredNames.h>
#include <archivi/DDockingPaneFrame.h>
#include <archivi/DDockingPaneManager.h>
#include <archivi/DEditGroups.h>
#include <archivi/DRiferimentiView.h>

#include <kernix/DDockingPaneManagerLayout.h>
#include <kernix/DExist.h>
#include <kernix/DMenu.h>
#include <kernix/DResourceLanguage.h>
#include <kernix/DRibbonBar.h>
#include <kernix/DRibbonBarWidget.h>
#include <kernix/DRibbonControl.h>
#include <kernix/DSplashScreen.h>

#include <scriba/ScribaRibbon.h>
#include <scriba/ScribaView.h>

#include <tabex/TabexDatabase.h>

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString productTitle()
{
    return SuiteLoadString(57344) + QStringLiteral(" v19.2");
}

// The colour of the theme's system button and window.
QColor themeColour(int theme)
{
    switch (theme) {
    case 1:
        return QColor(0x5f, 0x6b, 0x7a);
    case 2:
        return QColor(0x33, 0x33, 0x3a);
    case 3:
        return QColor(0x3b, 0x82, 0x8f);
    case 4:
        return QColor(0x2a, 0x5f, 0xa8);
    case 5:
        return QColor(0x2b, 0x57, 0x9a);
    case 6:
        return QColor(0x6f, 0x7b, 0x8a);
    case 7:
        return QColor(0x2d, 0x2d, 0x30);
    default:
        return QColor(0x2b, 0x57, 0x9a);
    }
}

} // namespace

CMainFrame::CMainFrame(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("CMainFrame"));
    setAttribute(Qt::WA_DeleteOnClose, false);
}

CMainFrame::~CMainFrame()
{
    CloseFolderArchive();
    m_paneManager.reset();
    delete m_pRibbonBar;
    m_pRibbonBar = nullptr;
}

bool CMainFrame::Create()
{
    setWindowTitle(productTitle());
    setWindowIcon(QIcon(QStringLiteral(":/quarvel/icons/quarvel.svg")));
    SplashScreenShow(this);
    DUseResource use(SuiteResourceLanguage().GetResourceHandle());

    // The status bar: message, database user, keyboard indicators.
    QStatusBar* status = statusBar();
    status->setObjectName(QStringLiteral("StatusBar"));
    status->setMinimumHeight(22);
    m_pUserPane = new QLabel(SuiteLoadString(15096), status);
    m_pUserPane->setObjectName(QStringLiteral("Pane15096"));
    m_pUserPane->hide();
    status->addPermanentWidget(m_pUserPane);
    connect(status, &QStatusBar::messageChanged, this,
        [](const QString& text) { SplashScreenMessage(text); });

    // The ribbon.
    m_pRibbonBar = new DRibbonBar;
    m_pRibbonBar->SetOwner(this);
    m_pRibbonWidget = new DRibbonBarWidget(m_pRibbonBar, this);
    m_pRibbonWidget->setAccessibleName(SuiteLoadString(15041));
    setMenuWidget(m_pRibbonWidget);
    BuildRibbon();

    // The MDI area of the archive windows.
    m_pMdiArea = new QMdiArea(this);
    m_pMdiArea->setObjectName(QStringLiteral("MdiArea"));
    m_pMdiArea->setDocumentMode(true);
    m_pMdiArea->setTabsClosable(true);
    m_pMdiArea->setTabsMovable(true);
    setCentralWidget(m_pMdiArea);
    SetMDITabbed(ReadMDITabbed() != 0);
    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, &CMainFrame::OnSubWindowActivated);

    // The window's own panes and their saved arrangement.
    CreatePaneManager();
    setDockOptions(QMainWindow::AllowTabbedDocks | QMainWindow::AllowNestedDocks);
    DDockingPaneManagerLayout::Load(this, QStringLiteral("MainFramePane"), 0);

    ApplyTheme(ReadThemeStyle());
    resize(1180, 760);
    return true;
}

// ---- ribbon ----

DRibbonControl* CMainFrame::AddMenuPopup(DRibbonGroup* group, int type, unsigned id, unsigned menu)
{
    DRibbonControl* control = group->Add(type, id);
    std::unique_ptr<QMenu> loaded(DMenu::LoadMenu(menu));
    if (loaded && !loaded->actions().isEmpty() && loaded->actions().first()->menu()) {
        auto* popup = new DRibbonPopupBar(m_pRibbonBar);
        control->SetCommandBar(popup);
        popup->LoadMenu(loaded->actions().first()->menu());
    }
    return control;
}

void CMainFrame::BuildRibbon()
{
    m_pRibbonBar->LockRedraw();
    BuildTabHome();
    BuildTabInsert();
    BuildTabTools();
    BuildTabTable();

    // The tab row: remote assistance and the help button with its popup.
    DRibbonControls* row = m_pRibbonBar->GetTabRowControls();
    row->Add(DControlButton, SuiteCmd::RemoteAssistance)->SetStyle(DButtonIcon);
    DRibbonControl* about = row->Add(DControlSplitButtonPopup, SuiteCmd::AppAbout);
    about->SetStyle(DButtonIcon);
    auto* help = new DRibbonPopupBar(m_pRibbonBar);
    about->SetCommandBar(help);
    for (unsigned id : {unsigned(SuiteCmd::StartPage), unsigned(SuiteCmd::OnlineGuide),
             unsigned(SuiteCmd::HelpFinder), unsigned(SuiteCmd::RemoteAssistance),
             unsigned(SuiteCmd::CheckUpdates), unsigned(SuiteCmd::AppAbout)})
        help->Add(DControlButton, id);

    // The quick-access row.
    DRibbonControls* quick = m_pRibbonBar->GetQuickAccessControls();
    for (unsigned id : {unsigned(SuiteCmd::EditUndo), unsigned(SuiteCmd::EditRedo),
             unsigned(SuiteCmd::FileOpen), unsigned(SuiteCmd::OpenBanks)})
        quick->Add(DControlButton, id)->SetStyle(DButtonIcon);
    if (DRibbonTab* home = m_pRibbonBar->FindTab(SuiteId::TabHome))
        m_pRibbonBar->SetCurrentTab(home);
    m_pRibbonBar->UnlockRedraw();
}

void CMainFrame::BuildTabHome()
{
    DRibbonTab* tab = m_pRibbonBar->AddTab(SuiteId::TabHome);
    DRibbonGroup* archive = tab->AddGroup(SuiteLoadString(15190), SuiteId::GroupArchive);
    archive->Add(DControlButton, SuiteCmd::FileNew);
    DRibbonControl* open = archive->Add(DControlSplitButtonPopup, SuiteCmd::FileOpen);
    auto* openPopup = new DRibbonPopupBar(m_pRibbonBar);
    open->SetCommandBar(openPopup);
    for (unsigned id : {unsigned(SuiteCmd::FileOpen), unsigned(SuiteCmd::FindArchives),
             unsigned(SuiteCmd::FoldersPane), unsigned(SuiteCmd::OpenExamples),
             unsigned(SuiteCmd::OpenExamples2)})
        openPopup->Add(DControlButton, id);
    archive->Add(DControlButton, SuiteCmd::OpenBanks);
    archive->Add(DControlButton, SuiteCmd::FileClose);
    AddMenuPopup(archive, DControlSplitButtonPopup, SuiteCmd::Properties, SuiteMenu::Properties);

    DRibbonGroup* view = tab->AddGroup(SuiteId::GroupView);
    AddMenuPopup(view, DControlPopup, SuiteCmd::Sections, SuiteMenu::Sections);
    AddMenuPopup(view, DControlPopup, SuiteCmd::Windows, SuiteMenu::Windows);
    AddMenuPopup(view, DControlPopup, SuiteCmd::Panes, SuiteMenu::Panes);
    AddMenuPopup(view, DControlSplitButtonPopup, SuiteCmd::FilterPane, SuiteMenu::Filters);

    DRibbonGroup* print = tab->AddGroup(SuiteId::GroupPrint);
    print->Add(DControlButton, SuiteCmd::PrintPreview);
    print->Add(DControlButton, SuiteCmd::Print);

    ScribaCreateGroupFont(tab);
    ScribaCreateGroupParagraph(tab);
    DEditCreateGroupItem(tab);
    DEditCreateGroupClipboard(tab);
    DEditCreateGroupModify(tab);
}

void CMainFrame::BuildTabInsert()
{
    DRibbonTab* tab = m_pRibbonBar->AddTab(SuiteId::TabInsert);
    ScribaCreateGroupInsertTables(tab);
    ScribaCreateGroupInsertIllustrations(tab);
    ScribaCreateGroupInsertLinks(tab);
    ScribaCreateGroupInsertText(tab);
    DRibbonGroup* items = tab->AddGroup(SuiteId::GroupItems);
    DUseResource use(ArchiviResourceLanguage().GetResourceHandle());
    for (unsigned id : {49101u, 49103u, 49102u})
        items->Add(DControlButton, id);
}

void CMainFrame::BuildTabTools()
{
    DRibbonTab* tab = m_pRibbonBar->AddTab(SuiteId::TabTools);
    DRibbonGroup* tools = tab->AddGroup(SuiteLoadString(SuiteId::TabTools), SuiteId::TabTools);
    ScribaAddToolsControls(tools);
    tools->Add(DControlButton, SuiteCmd::DateCalculator);
    tools->Add(DControlButton, SuiteCmd::Calendar);
}

void CMainFrame::BuildTabTable()
{
    DRibbonTab* tab = ScribaCreateTabTable(m_pRibbonBar, SuiteId::TabTable);
    if (!tab)
        return;
    tab->SetContextTab(DRibbonTabContextColorYellow, SuiteLoadString(15040));
    tab->SetVisible(false);
}

// ---- MDI area ----

QMdiSubWindow* CMainFrame::AddChildFrame(QWidget* frame, const QIcon& icon)
{
    QMdiSubWindow* sub = m_pMdiArea->addSubWindow(frame);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    if (!icon.isNull())
        sub->setWindowIcon(icon);
    if (auto* child = qobject_cast<CChildFrame*>(frame)) {
        sub->setWindowTitle(child->GetFrameTitle());
        connect(child, &CChildFrame::frameTitleChanged, this, [this, child] {
            if (QMdiSubWindow* s = child->GetSubWindow())
                s->setWindowTitle(child->GetFrameTitle());
            UpdateTabTexts();
        });
    }
    sub->showMaximized();
    m_pMdiArea->setActiveSubWindow(sub);
    UpdateTabTexts();
    return sub;
}

void CMainFrame::ActivateChildFrame(QWidget* frame)
{
    for (QWidget* walk = frame; walk; walk = walk->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(walk)) {
            m_pMdiArea->setActiveSubWindow(sub);
            return;
        }
}

void CMainFrame::AddStartPage(CHelpDocument* document)
{
    auto* frame = new CChildFrameHelp;
    auto* view = new CHelpView(document, frame);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    frame->setWindowTitle(document->GetTitle());
    QMdiSubWindow* sub = AddChildFrame(frame, QIcon(QStringLiteral(":/quarvel/icons/11023.svg")));
    sub->setWindowTitle(document->GetTitle());
    connect(sub, &QObject::destroyed, document, [document] { document->deleteLater(); });
    view->OnInitialUpdate();
}

CChildFrame* CMainFrame::GetActiveChildFrame() const
{
    QMdiSubWindow* sub = m_pMdiArea ? m_pMdiArea->activeSubWindow() : nullptr;
    if (!sub && m_pMdiArea && m_pMdiArea->subWindowList().size() == 1)
        sub = m_pMdiArea->subWindowList().first();
    return sub ? qobject_cast<CChildFrame*>(sub->widget()) : nullptr;
}

bool CMainFrame::IsMDITabbed() const
{
    return m_pMdiArea && m_pMdiArea->viewMode() == QMdiArea::TabbedView;
}

void CMainFrame::SetMDITabbed(bool tabbed)
{
    if (!m_pMdiArea)
        return;
    m_pMdiArea->setViewMode(tabbed ? QMdiArea::TabbedView : QMdiArea::SubWindowView);
    UpdateTabTexts();
}

void CMainFrame::UpdateTabTexts()
{
    // The tab shows the text after the title's line break, its tooltip the
    // window's caption.
    if (!m_pMdiArea)
        return;
    QTimer::singleShot(0, this, [this] {
        if (!m_pMdiArea)
            return;
        QTabBar* bar = m_pMdiArea->findChild<QTabBar*>();
        if (!bar)
            return;
        const auto subs = m_pMdiArea->subWindowList();
        for (int i = 0; i < bar->count() && i < subs.size(); ++i) {
            auto* child = qobject_cast<CChildFrame*>(subs.at(i)->widget());
            if (!child)
                continue;
            if (bar->tabText(i) == subs.at(i)->windowTitle()) {
                bar->setTabText(i, child->GetTabText());
                bar->setTabToolTip(i, child->GetFrameTitle());
            }
        }
    });
}

void CMainFrame::OnSubWindowActivated(QMdiSubWindow* window)
{
    QString title = productTitle();
    if (window && !window->windowTitle().isEmpty())
        title += QStringLiteral(" - [") + window->windowTitle() + QLatin1Char(']');
    setWindowTitle(title);
    UpdateTabTexts();
    if (m_pRibbonBar)
        m_pRibbonBar->UpdateCommands();
}

// ---- themes ----

void CMainFrame::ApplyTheme(int theme)
{
    m_nTheme = theme;
    const QColor colour = themeColour(theme);
    if (m_pMdiArea)
        m_pMdiArea->setBackground(
            theme == 2 || theme == 7 ? QColor(0x50, 0x50, 0x55) : QColor(0xc8, 0xd3, 0xe0));
    if (m_pRibbonWidget) {
        m_pRibbonWidget->setProperty("quarvelTheme", theme);
        m_pRibbonWidget->setStyleSheet(
            QStringLiteral("QToolButton#DRibbonSystemButton { background: %1; color: white; }")
                .arg(colour.name()));
    }
    if (theme >= 4 && theme <= 7)
        CreateBackstage();
    else
        CreateSystemPopupBar();
    if (m_pRibbonWidget)
        m_pRibbonWidget->RecalcLayout();
    update();
}

void CMainFrame::CreateBackstage()
{
    if (!m_pBackstage)
        m_pBackstage = new CBackstageView(this);
    auto* button = new DRibbonControl(DControlButton, CBackstageView::s_nIdShow);
    button->SetCaption(SuiteLoadString(15042));
    button->SetStyle(DButtonCaption);
    m_pRibbonBar->SetSystemButton(button);
}

void CMainFrame::CreateSystemPopupBar()
{
    DUseResource use(SuiteResourceLanguage().GetResourceHandle());
    auto* button = new DRibbonControl(DControlPopup, 0);
    button->SetCaption(SuiteLoadString(15042));
    button->SetStyle(DButtonCaption);
    // Set before its menu is loaded: the controls of the menu ask the ribbon's
    // owner for themselves.
    m_pRibbonBar->SetSystemButton(button);
    auto* popup = new DRibbonPopupBar(m_pRibbonBar);
    button->SetCommandBar(popup);
    std::unique_ptr<QMenu> menu(DMenu::LoadMenu(SuiteMenu::Main));
    if (menu && !menu->actions().isEmpty() && menu->actions().first()->menu())
        popup->LoadMenu(menu->actions().first()->menu());
}

void CMainFrame::ShowBackstage(bool show)
{
    if (!m_pBackstage)
        return;
    if (show)
        m_pBackstage->Open();
    else
        m_pBackstage->Close();
}

void CMainFrame::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (m_pBackstage && m_pBackstage->isVisible())
        m_pBackstage->setGeometry(rect());
}

// ---- status bar and progress ----

bool CMainFrame::IsStatusBarShown() const
{
    return m_bStatusBarShown;
}

void CMainFrame::ShowStatusBar(bool show)
{
    m_bStatusBarShown = show;
    statusBar()->setVisible(show);
    statusBar()->repaint();
}

void CMainFrame::SetDatabaseUserText(const QString& text)
{
    if (!m_pUserPane)
        return;
    m_pUserPane->setText(text);
    m_pUserPane->setVisible(!text.isEmpty());
    m_pUserPane->adjustSize();
}

QString CMainFrame::GetDatabaseUserText() const
{
    return m_pUserPane ? m_pUserPane->text() : QString();
}

QProgressBar* CMainFrame::ProgressCreate()
{
    if (m_nProgressRef <= 0 || !m_pProgress) {
        m_pProgress = new QProgressBar(statusBar());
        m_pProgress->setObjectName(QStringLiteral("Pane%1").arg(SuiteId::IndicatorProgress));
        m_pProgress->setFixedWidth(150);
        m_pProgress->setTextVisible(false);
        statusBar()->addPermanentWidget(m_pProgress);
        m_pProgress->show();
        m_nProgressRef = 0;
    }
    ++m_nProgressRef;
    return m_pProgress;
}

void CMainFrame::ProgressDestroy()
{
    --m_nProgressRef;
    if (m_nProgressRef <= 0) {
        m_nProgressRef = 0;
        if (m_pProgress) {
            statusBar()->removeWidget(m_pProgress);
            delete m_pProgress;
            m_pProgress = nullptr;
        }
        statusBar()->clearMessage();
    }
}

// ---- routing ----

bool CMainFrame::RouteCommand(unsigned id, DCommandUpdateEvent* update)
{
    if (CChildFrame* child = GetActiveChildFrame())
        if (child->OnCmdMsg(id, update))
            return true;
    if (OnCmdMsg(id, update))
        return true;
    return CSuiteApp::Get() && CSuiteApp::Get()->OnCmdMsg(id, update);
}

bool CMainFrame::OnCmdMsg(unsigned id, DCommandUpdateEvent* update)
{
    auto enable = [update](bool on) {
        if (update)
            update->Enable(on);
        return true;
    };
    switch (id) {
    case CBackstageView::s_nIdShow:
        if (!update)
            ShowBackstage(true);
        return enable(true);
    case SuiteCmd::AppExit:
        if (!update)
            QTimer::singleShot(0, this, [this] { close(); });
        return enable(true);
    case SuiteCmd::FileClose:
        if (!update) {
            if (QMdiSubWindow* sub = m_pMdiArea->activeSubWindow())
                sub->close();
        }
        return enable(m_pMdiArea && m_pMdiArea->activeSubWindow());
    case SuiteCmd::GridDataPane:
        if (update) {
            update->Enable(true);
            update->SetCheck(IsGridDataShown() ? 1 : 0);
        } else {
            OnViewGridData();
        }
        return true;
    case SuiteCmd::FoldersPane:
        if (update) {
            const bool usable = CSuiteApp::Get() && CSuiteApp::Get()->CanUseDatabase();
            update->Enable(usable);
            update->SetCheck(IsFoldersShown() ? 1 : 0);
        } else {
            OnViewFolders();
        }
        return true;
    case SuiteCmd::OpenBanks:
        if (!update)
            OnOpenDatabases();
        return enable(true);
    case SuiteCmd::Manage:
    case SuiteCmd::ExternalData:
    case SuiteCmd::Windows:
        return enable(true);
    case SuiteCmd::WindowCascade:
        if (!update)
            m_pMdiArea->cascadeSubWindows();
        return enable(!IsMDITabbed() && !m_pMdiArea->subWindowList().isEmpty());
    case SuiteCmd::WindowTileHorz:
    case SuiteCmd::WindowTileVert:
    case SuiteCmd::WindowArrange:
        if (!update)
            m_pMdiArea->tileSubWindows();
        return enable(!IsMDITabbed() && !m_pMdiArea->subWindowList().isEmpty());
    case SuiteCmd::Help:
        if (!update)
            CSuiteApp::Get()->OnCmdMsg(SuiteCmd::HelpFinder, nullptr);
        return enable(true);
    case SuiteCmd::Customize:
    case SuiteCmd::CustomizeQuickAccess:
        // The ribbon cannot be customised yet.
        return enable(false);
    default:
        break;
    }
    return false;
}

bool CMainFrame::event(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == DMenuCommandEvent::EventType()) {
        auto* command = static_cast<DMenuCommandEvent*>(event);
        const unsigned id = command->GetId();
        // Gallery and component buttons carry their section or component.
        if ((id == SuiteCmd::SectionsGallery || id == SuiteCmd::Components)
            && GetActiveChildFrame()) {
            DMenuCommandEvent copy(id, command->GetControl());
            QCoreApplication::sendEvent(GetActiveChildFrame(), &copy);
            return true;
        }
        if (m_pBackstage && m_pBackstage->isVisible() && id != CBackstageView::s_nIdShow)
            m_pBackstage->Close();
        RouteCommand(id, nullptr);
        return true;
    }
    if (type == DCommandUpdateEvent::EventType()) {
        auto* update = static_cast<DCommandUpdateEvent*>(event);
        if (update->GetId() == DRibbonBar::s_nIdTabControl && !update->GetControl()) {
            update->Enable(true);
            OnUpdateRibbonTabs();
            return true;
        }
        DRibbonControl* control = update->GetControl();
        if (!RouteCommand(update->GetId(), update)) {
            // A command that nobody handles is off, as in a menu; pop-ups and
            // labels stay as they are.
            const bool popup = control
                && (control->GetType() == DControlPopup || control->GetType() == DControlButtonPopup
                    || control->GetType() == DControlLabel || control->GetType() == DControlCustom
                    || control->GetType() == DControlSplitButtonPopup);
            if (!popup)
                update->Enable(false);
        }
        return true;
    }
    if (type == DCreateControlEvent::EventType())
        return OnCreateControl(static_cast<DCreateControlEvent*>(event));
    if (type == SuiteMessage::MDITabbed()) {
        auto* message = static_cast<DRegisteredEvent*>(event);
        SetMDITabbed(message->wParam() != 0);
        message->m_lResult = 1;
        return true;
    }
    if (type == SuiteMessage::OpenArchiveFrame() || type == SuiteMessage::NewArchiveFrame()) {
        auto* message = static_cast<DRegisteredEvent*>(event);
        message->m_lResult = 0;
        auto* database = reinterpret_cast<TabexDatabase*>(message->lParam());
        if (!database || !database->IsOpen() || !CSuiteApp::Get())
            return true;
        DArchivi* archive = type == SuiteMessage::OpenArchiveFrame()
            ? DArchiviOpen(database, long(message->wParam()), 0)
            : DArchiviNew(database, long(message->wParam()), 0);
        if (!archive)
            return true;
        if (!CSuiteApp::Get()->OpenArchiveDocument(archive)) {
            delete archive;
            return true;
        }
        if (type == SuiteMessage::NewArchiveFrame())
            archive->OnCreateArchive();
        message->m_lResult = reinterpret_cast<qintptr>(archive);
        return true;
    }
    if (type == SuiteMessage::RiferimentiOpen()) {
        auto* message = static_cast<DRegisteredEvent*>(event);
        message->m_lResult = 0;
        const auto* open = reinterpret_cast<const DRiferimentiOpen_t*>(message->lParam());
        if (!open || !open->pArchivio || !CSuiteApp::Get())
            return true;
        auto* frame = qobject_cast<CBancaDatiChildFrm*>(
            CSuiteApp::Get()->OpenDatabaseDocument(open->pArchivio));
        if (frame)
            message->m_lResult = reinterpret_cast<qintptr>(
                frame->SelectArchive(open->lIdArchivio, open->nBancaDati));
        return true;
    }
    return QMainWindow::event(event);
}

ScribaView* CMainFrame::GetActiveEditorView() const
{
    if (CChildFrame* child = GetActiveChildFrame())
        if (DDockingPaneManager* views = child->GetViewManager())
            for (QWidget* walk = QApplication::focusWidget(); walk; walk = walk->parentWidget())
                if (auto* view = qobject_cast<ScribaView*>(walk))
                    if (child->isAncestorOf(view) || views->GetWindow()->isAncestorOf(view))
                        return view;
    return qobject_cast<ScribaView*>(QApplication::focusWidget());
}

// ---- closing ----

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // The panes' arrangement is kept even when the close is then refused.
    DDockingPaneManagerLayout::Save(this, QStringLiteral("MainFramePane"), 0);
    ShowBackstage(false);
    m_bClosing = true;
    if (m_pMdiArea) {
        m_pMdiArea->closeAllSubWindows();
        if (!m_pMdiArea->subWindowList().isEmpty()) {
            m_bClosing = false;
            event->ignore();
            return;
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CloseFolderArchive();
    event->accept();
}
