// The help pane: the help frame with its command bar and the help view.

#include <archivi/DDockingPaneHelp.h>

#include <archivi/Archivi.h>
#include <archivi/DArchiviOptions.h>

#include <kernix/DPath.h>
#include <kernix/DRegistry.h>
#include <kernix/DResourceLanguage.h>
#include <kernix/DRibbonControl.h>
#include <kernix/Kernix.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QToolBar>
#include <QWebEngineHistory>
#include <QWebEngineView>

namespace {

QString section()
{
    return QStringLiteral("Program");
}

} // namespace

// ---- help frame ----

DDockingPaneHelpFrame::DDockingPaneHelpFrame(QWidget* parent)
    : DDockingPaneFrameBase(parent)
{
    SetTitle(QStringLiteral("Help"));
    CreateCommandBars();
}

DDockingPaneHelpFrame::~DDockingPaneHelpFrame() = default;

bool DDockingPaneHelpFrame::CreateCommandBars()
{
    if (m_pToolBar)
        return true;
    DDockingPaneFrameBase::CreateCommandBars();
    m_pToolBar->setFloatable(false);
    m_pToolBar->setMovable(false);
    const struct
    {
        unsigned id;
        unsigned text;
    } buttons[] = {{idHome, 8197}, {idBack, 8198}, {idForward, 8199}};
    for (const auto& button : buttons) {
        QAction* action = m_pToolBar->addAction(ArchiviLoadString(button.text));
        action->setData(button.id);
        connect(action, &QAction::triggered, this,
            [this, id = button.id] { DRouteCommand(this, id, nullptr); });
    }
    m_pToolBar->addSeparator();
    m_pMode = new QComboBox(m_pToolBar);
    m_pMode->setFixedWidth(80);
    m_pMode->addItem(ArchiviLoadString(15033), 0);
    m_pMode->addItem(ArchiviLoadString(15365), 2);
    m_pToolBar->addWidget(m_pMode);
    connect(m_pMode, &QComboBox::activated, this, [this](int index) {
        if (auto* view = qobject_cast<DDockingPaneHelpView*>(centralWidget()))
            view->SetMode(m_pMode->itemData(index).toInt());
    });
    m_pToolBar->show();
    return true;
}

bool DDockingPaneHelpFrame::OnCmdMsg(unsigned id, DCommandUpdateEvent* update)
{
    auto* view = qobject_cast<DDockingPaneHelpView*>(centralWidget());
    QWebEngineHistory* history = view ? view->GetView()->history() : nullptr;
    switch (id) {
    case idHome:
        if (update)
            update->Enable(view != nullptr);
        else if (view)
            view->Navigate(QUrl(view->GetHome()));
        return true;
    case idBack:
        if (update)
            update->Enable(history && history->canGoBack());
        else if (history && history->canGoBack())
            history->back();
        return true;
    case idForward:
        if (update)
            update->Enable(history && history->canGoForward());
        else if (history && history->canGoForward())
            history->forward();
        return true;
    case idShow:
        if (update)
            update->Enable(true);
        return true;
    default:
        return DDockingPaneFrameBase::OnCmdMsg(id, update);
    }
}

// ---- help view ----

DDockingPaneHelpView::DDockingPaneHelpView(
    QWidget* parent, const DDockingPaneCreateContext& context)
    : DDHtmlDialog(parent)
    , m_pOwner(context.pFrame)
{
    m_nMode = int(DRegistry().GetProfileIntA(section(), QStringLiteral("HelpShow"), 0));
    // Help pages asked for anywhere open here while the pane exists.
    DHelpSetViewer([this](const QUrl& url) { ShowHelp(url); });
}

DDockingPaneHelpView::~DDockingPaneHelpView()
{
    DHelpSetViewer(nullptr);
}

void DDockingPaneHelpView::ShowHelp(const QUrl& url)
{
    Navigate(url);
}

QString DDockingPaneHelpView::HomeFromPage(const QString& page)
{
    const QString folder = DGetRunFolder();
    if (page.contains(QLatin1String(".chm::/"), Qt::CaseInsensitive))
        return QDir(DHelpGetPath()).filePath(page.section(QLatin1String(".chm::/"), 0, 0))
            + QLatin1Char('/') + page.section(QLatin1String(".chm::/"), 1);
    return QDir(folder).filePath(QStringLiteral("lang/") + DResourceLanguage::GetLanguage(false)
        + QStringLiteral("/Web/") + page);
}

void DDockingPaneHelpView::SetMode(int mode)
{
    m_nMode = mode;
    DRegistry().WriteProfileInt(section(), QStringLiteral("HelpShow"), mode);
    OnInitialUpdate();
}

void DDockingPaneHelpView::SetPrescrizioniModel(const QString& model)
{
    m_strPrescrizioniModel = model;
}

void DDockingPaneHelpView::SetPrescrizioniPage(const QString& page)
{
    m_strPrescrizioniPage = page;
    if (m_nMode == 2) {
        ComputePrescrizioni();
        Navigate(QUrl::fromUserInput(m_strHome));
    }
}

void DDockingPaneHelpView::ComputePrescrizioni()
{
    if (m_strPrescrizioniPage.isEmpty()) {
        if (!m_strActivityPage.isEmpty())
            m_strHome = HomeFromPage(m_strActivityPage);
        return;
    }
    QString home = m_strPrescrizioniPage;
    const QString models = QDir::cleanPath(DArchiviGetModelsPath(0));
    home.replace(QLatin1String("<guide>"), QDir::cleanPath(DHelpGetPath()));
    home.replace(QLatin1String("<modelli>"), models);
    if (!m_strPrescrizioniModel.isEmpty())
        home.replace(QLatin1String("<modchm>"), models + QLatin1Char('/') + m_strPrescrizioniModel);
    m_strHome = home;
}

void DDockingPaneHelpView::OnInitialUpdate()
{
    if (m_strActivityPage.isEmpty() && m_pOwner) {
        // The page of the section: the string whose number is the command of
        // the entry two places after the help bracket.
        if (auto* frame = qobject_cast<DDockingPaneHelpFrame*>(parentWidget());
            frame && frame->pPane && frame->pPane[1].nKind != DDockingPaneFramePaneInfo::kindEnd) {
            const DDockingPaneFramePaneInfo* third = &frame->pPane[2];
            if (third->nCommand && m_pOwner->pResource)
                m_strActivityPage = m_pOwner->pResource->LoadStringA(third->nCommand);
            if (!m_strActivityPage.isEmpty())
                m_strActivityPage = QStringLiteral("guidarapida.chm::/") + m_strActivityPage
                    + QStringLiteral(".htm");
        }
    }
    if (m_nMode == 1)
        m_strHome = HomeFromPage(QStringLiteral("Help.htm"));
    else if (m_nMode == 2)
        ComputePrescrizioni();
    else if (!m_strActivityPage.isEmpty())
        m_strHome = HomeFromPage(m_strActivityPage);
    if (!m_strHome.isEmpty())
        Navigate(QUrl::fromUserInput(m_strHome));
}

int DDockingPaneHelpView::OnHtmlCommand(DHTTPCommand& command, const QByteArray& post)
{
    if (command.IsCommand("appcmd")) {
        command.SendCommandMsg(window());
        return 1;
    }
    if (command.IsCommand("sezcmd")) {
        command.SendCommandMsg(m_pOwner);
        return 1;
    }
    return DDHtmlDialog::OnHtmlCommand(command, post);
}

namespace {
const DDockingPaneClassRegistrar<DDockingPaneHelpView> s_helpView("DDockingPaneHelpView");
}
