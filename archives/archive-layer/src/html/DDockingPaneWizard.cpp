// Wizards in panes: the chain of wizards and its page numbering, the moves
// between pages, the sheet's shared page, the HTML page view and the view that
// takes the window's place while the wizard runs.

#include <archivi/DDockingPaneWizard.h>

#include <archivi/Archivi.h>
#include <archivi/DArchiviRegisteredNames.h>
#include <archivi/DDockingPaneFrame.h>

#include <kernix/DMenu.h>
#include <kernix/DResourceLanguage.h>
#include <kernix/DRibbonControl.h>
#include <kernix/Kernix.h>

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QToolBar>

#include <stdexcept>

namespace {

QEvent::Type showFrameMessage()
{
    static const QEvent::Type type = DRegisterWindowMessage(QStringLiteral("BrontelShowFrame"));
    return type;
}

// Guards the view's routing against coming back into itself.
bool& routing()
{
    static bool flag = false;
    return flag;
}

} // namespace

// ---- DDockingPaneWizard ----

DDockingPaneWizard::~DDockingPaneWizard() = default;
int DDockingPaneWizard::OnWizardCancel()
{
    return 1;
}
int DDockingPaneWizard::OnWizardFinish()
{
    return 1;
}
void DDockingPaneWizard::OnWizardInit()
{
}
int DDockingPaneWizard::OnWizardSetActivePage(int)
{
    return 1;
}
int DDockingPaneWizard::OnWizardKillActivePage(int)
{
    return 1;
}
void DDockingPaneWizard::HtmlPageViewDoDataExchange(DHtmlDataExchange*, int)
{
}
void DDockingPaneWizard::OnWizardAdd()
{
}
void DDockingPaneWizard::OnWizardRemove()
{
}
void DDockingPaneWizard::OnCalcolatePages()
{
}
int DDockingPaneWizard::GetTotalPages()
{
    return 0;
}
long DDockingPaneWizard::OnHtmlPageViewOnClick(const QString&)
{
    return DDHtmlDialog::s_nMemberNotFound;
}
long DDockingPaneWizard::OnHtmlPageViewOnFocusOut(const QString&)
{
    return DDHtmlDialog::s_nMemberNotFound;
}
int DDockingPaneWizard::OnHtmlCommand(DHTTPCommand&, const QByteArray&)
{
    return 0;
}
int DDockingPaneWizard::OnCmdMsgUpdate(DCommandUpdateEvent*, int)
{
    return 0;
}
int DDockingPaneWizard::OnCmdMsgCommand(unsigned, int)
{
    return 0;
}

int DDockingPaneWizard::GetPage() const
{
    if (!m_pSheet)
        return 0;
    int local = 0;
    try {
        m_pSheet->GetWizard(m_pSheet->GetPage(), &local);
    } catch (const std::invalid_argument&) {
        return 0;
    }
    return local;
}

// ---- HTML page view ----

DDockingPaneWizardDHtmlDialog::DDockingPaneWizardDHtmlDialog(
    QWidget* parent, DDockingPaneWizardSheet* sheet)
    : DDHtmlDialog(parent)
    , m_pSheet(sheet)
{
}

DDockingPaneWizardDHtmlDialog::~DDockingPaneWizardDHtmlDialog() = default;

void DDockingPaneWizardDHtmlDialog::DoDataExchange(DHtmlDataExchange* dx)
{
    if (!dx->m_bSaveAndValidate)
        for (auto it = m_presetElements.cbegin(); it != m_presetElements.cend(); ++it)
            SetElementHtml(it.key(), it.value());
    if (m_pSheet)
        m_pSheet->HtmlPageViewDoDataExchange(dx, m_pSheet->GetPage());
}

int DDockingPaneWizardDHtmlDialog::OnHtmlCommand(DHTTPCommand& command, const QByteArray& post)
{
    if (m_pSheet)
        return m_pSheet->OnHtmlCommand(command, post);
    return DDHtmlDialog::OnHtmlCommand(command, post);
}

long DDockingPaneWizardDHtmlDialog::OnHtmlOnClick(const QString& id)
{
    return m_pSheet ? m_pSheet->OnHtmlPageViewOnClick(id) : s_nMemberNotFound;
}

long DDockingPaneWizardDHtmlDialog::OnHtmlOnFocusOut(const QString& id)
{
    return m_pSheet ? m_pSheet->OnHtmlPageViewOnFocusOut(id) : s_nMemberNotFound;
}

void DDockingPaneWizardDHtmlDialog::OnDocumentComplete(const QUrl&)
{
    UpdateData(false);
}

// ---- dialog pages ----

DDockingPaneWizardDialog::DDockingPaneWizardDialog(QWidget* parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Base));
    setPalette(colours);
}

DDockingPaneWizardDialog::~DDockingPaneWizardDialog() = default;

void DDockingPaneWizardDialog::SetTitle(QWidget* title)
{
    if (!title)
        return;
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(18);
    font.setBold(true);
    title->setFont(font);
}

// ---- the sheet: chain ----

DDockingPaneWizardSheet::DDockingPaneWizardSheet()
    : DDHtmlDialog(nullptr)
{
}

DDockingPaneWizardSheet::~DDockingPaneWizardSheet() = default;

int DDockingPaneWizardSheet::AddWizard(DDockingPaneWizard& wizard)
{
    if (m_wizards.contains(&wizard))
        return 0;
    m_wizards.append(&wizard);
    wizard.m_pSheet = this;
    wizard.OnWizardAdd();
    return 1;
}

int DDockingPaneWizardSheet::InsertWizardAfter(
    DDockingPaneWizard* after, DDockingPaneWizard& wizard)
{
    if (m_wizards.contains(&wizard))
        return 0;
    const qsizetype at = m_wizards.lastIndexOf(after);
    m_wizards.insert(at < 0 ? 0 : at + 1, &wizard);
    wizard.m_pSheet = this;
    wizard.OnWizardAdd();
    return 1;
}

int DDockingPaneWizardSheet::InsertWizardBefore(
    DDockingPaneWizard* before, DDockingPaneWizard& wizard)
{
    if (m_wizards.contains(&wizard))
        return 0;
    const qsizetype at = m_wizards.lastIndexOf(before);
    m_wizards.insert(at < 0 ? m_wizards.size() : at, &wizard);
    wizard.m_pSheet = this;
    wizard.OnWizardAdd();
    return 1;
}

int DDockingPaneWizardSheet::RemoveWizard(DDockingPaneWizard& wizard)
{
    wizard.OnWizardRemove();
    return m_wizards.removeOne(&wizard) ? 1 : 0;
}

void DDockingPaneWizardSheet::RemoveAllWizard()
{
    while (!m_wizards.isEmpty())
        RemoveWizard(*m_wizards.first());
}

DDockingPaneWizard* DDockingPaneWizardSheet::GetWizard(int page, int* local)
{
    if (page < 1 || m_wizards.isEmpty())
        throw std::invalid_argument("pagina della procedura guidata non valida");
    int remaining = page;
    DDockingPaneWizard* holder = nullptr;
    int holderLocal = 0;
    for (DDockingPaneWizard* wizard : std::as_const(m_wizards)) {
        const int pages = wizard->GetTotalPages();
        if (pages <= 0 && holder)
            continue;
        holder = wizard;
        holderLocal = remaining;
        remaining -= pages;
        if (remaining <= 0)
            break;
    }
    if (local)
        *local = holderLocal;
    return holder;
}

int DDockingPaneWizardSheet::GetTotalPages()
{
    int total = 0;
    for (DDockingPaneWizard* wizard : std::as_const(m_wizards))
        total += wizard->GetTotalPages();
    return total;
}

void DDockingPaneWizardSheet::OnCalcolatePages()
{
}

void DDockingPaneWizardSheet::CalcolatePages()
{
    OnCalcolatePages();
    for (DDockingPaneWizard* wizard : std::as_const(m_wizards))
        wizard->OnCalcolatePages();
    const int total = GetTotalPages();
    if (total != m_nTotalPages)
        SetTotalPages(total);
}

void DDockingPaneWizardSheet::SetTotalPages(int total)
{
    m_nTotalPages = total;
    SetElementText(QStringLiteral("WizardPages"), QString::number(total));
    UpdateBackNext();
}

void DDockingPaneWizardSheet::SetPage(int page)
{
    m_nCurrentPage = page;
    SetElementText(QStringLiteral("WizardPage"), QString::number(page));
    UpdateBackNext();
}

void DDockingPaneWizardSheet::UpdateBackNext()
{
    const int c = m_nCurrentPage;
    const int t = m_nTotalPages;
    const struct
    {
        const char* span;
        bool shown;
    } links[] = {{"WizardSpanFinish", c >= t}, {"WizardSpanNext", c < t}, {"WizardSpanBack", c > 1},
        {"WizardSpanCancel", c < 2}};
    for (const auto& link : links) {
        m_shownLinks.insert(QString::fromLatin1(link.span), link.shown);
        SetElementDisplay(QString::fromLatin1(link.span), link.shown);
    }
    if (c < t)
        SetElementText(QStringLiteral("WizardNextPage"), QString::number(c + 1));
    if (c > 1)
        SetElementText(QStringLiteral("WizardBackPage"), QString::number(c - 1));
}

// ---- the sheet: moves ----

int DDockingPaneWizardSheet::OnWizardNextPage()
{
    const int c = m_nCurrentPage;
    if (c >= m_nTotalPages)
        return 0;
    if (!OnWizardKillActivePage(c))
        return 0;
    CalcolatePages();
    if (!OnWizardSetActivePage(c + 1))
        return 0;
    SetPage(c + 1);
    return 1;
}

int DDockingPaneWizardSheet::OnWizardBackPage()
{
    const int c = m_nCurrentPage;
    if (c <= 1)
        return 0;
    if (!OnWizardSetActivePage(c - 1))
        return 0;
    SetPage(c - 1);
    return 1;
}

int DDockingPaneWizardSheet::OnWizardFinish()
{
    return SendWizardOnWizardFinish();
}

int DDockingPaneWizardSheet::OnWizardCancel()
{
    return SendWizardOnWizardCancel();
}

void DDockingPaneWizardSheet::OnWizardInit()
{
}

int DDockingPaneWizardSheet::OnWizardSetActivePage(int page)
{
    if (m_wizards.isEmpty())
        return 1;
    int local = 0;
    DDockingPaneWizard* wizard = GetWizard(page, &local);
    return wizard->OnWizardSetActivePage(local);
}

int DDockingPaneWizardSheet::OnWizardKillActivePage(int page)
{
    if (!HtmlPageViewUpdateData(true))
        return 0;
    if (m_wizards.isEmpty())
        return 1;
    int local = 0;
    DDockingPaneWizard* wizard = GetWizard(page, &local);
    return wizard->OnWizardKillActivePage(local);
}

void DDockingPaneWizardSheet::HtmlPageViewDoDataExchange(DHtmlDataExchange* dx, int page)
{
    if (m_wizards.isEmpty())
        return;
    int local = 0;
    DDockingPaneWizard* wizard = GetWizard(page, &local);
    wizard->HtmlPageViewDoDataExchange(dx, local);
}

long DDockingPaneWizardSheet::OnHtmlPageViewOnClick(const QString& id)
{
    if (m_wizards.isEmpty())
        return s_nMemberNotFound;
    return GetWizard(m_nCurrentPage)->OnHtmlPageViewOnClick(id);
}

long DDockingPaneWizardSheet::OnHtmlPageViewOnFocusOut(const QString& id)
{
    if (m_wizards.isEmpty())
        return s_nMemberNotFound;
    return GetWizard(m_nCurrentPage)->OnHtmlPageViewOnFocusOut(id);
}

void DDockingPaneWizardSheet::SendWizardOnWizardInit()
{
    for (DDockingPaneWizard* wizard : std::as_const(m_wizards))
        wizard->OnWizardInit();
}

int DDockingPaneWizardSheet::SendWizardOnWizardFinish()
{
    for (DDockingPaneWizard* wizard : std::as_const(m_wizards))
        if (!wizard->OnWizardFinish())
            return 0;
    return 1;
}

int DDockingPaneWizardSheet::SendWizardOnWizardCancel()
{
    for (DDockingPaneWizard* wizard : std::as_const(m_wizards))
        if (!wizard->OnWizardCancel())
            return 0;
    return 1;
}

int DDockingPaneWizardSheet::OnHtmlCommand(DHTTPCommand& command, const QByteArray& post)
{
    if (command.IsCommand("WizardCancel")) {
        if (OnWizardCancel())
            EndWizard();
        return 1;
    }
    if (command.IsCommand("WizardFinish")) {
        if (OnWizardKillActivePage(m_nCurrentPage) && OnWizardFinish())
            EndWizard();
        return 1;
    }
    if (command.IsCommand("WizardNextPage")) {
        OnWizardNextPage();
        return 1;
    }
    if (command.IsCommand("WizardBackPage")) {
        OnWizardBackPage();
        return 1;
    }
    if (!m_wizards.isEmpty()) {
        try {
            if (GetWizard(m_nCurrentPage)->OnHtmlCommand(command, post))
                return 1;
        } catch (const std::invalid_argument&) {
        }
    }
    return DDHtmlDialog::OnHtmlCommand(command, post);
}

void DDockingPaneWizardSheet::OnDocumentComplete(const QUrl& url)
{
    if (url.isEmpty())
        return;
    Resize();
    try {
        OnWizardInit();
        SendWizardOnWizardInit();
        CalcolatePages();
        SetPage(1);
        OnWizardSetActivePage(1);
    } catch (const std::exception&) {
        // The start-up sequence ends here without a message.
    }
}

void DDockingPaneWizardSheet::SetShowFrame(long id)
{
    if (m_pWizardView)
        m_pWizardView->SetShowFrame(id);
}

void DDockingPaneWizardSheet::SetShowPane(const QByteArray& className)
{
    if (m_pWizardView)
        m_pWizardView->SetShowPane(className);
}

bool DDockingPaneWizardSheet::event(QEvent* event)
{
    // Commands of the window reach the wizard of the current page first.
    if (event->type() == DCommandUpdateEvent::EventType()
        || event->type() == DMenuCommandEvent::EventType()) {
        if (!m_wizards.isEmpty()) {
            int local = 0;
            DDockingPaneWizard* wizard = GetWizard(m_nCurrentPage, &local);
            if (event->type() == DCommandUpdateEvent::EventType()) {
                if (wizard->OnCmdMsgUpdate(static_cast<DCommandUpdateEvent*>(event), local))
                    return true;
            } else if (wizard->OnCmdMsgCommand(
                           static_cast<DMenuCommandEvent*>(event)->GetId(), local)) {
                return true;
            }
        }
    }
    return DDHtmlDialog::event(event);
}

// ---- the sheet's page ----

QUrl DDockingPaneWizardSheet::GetWizardPage()
{
    const QString language = DResourceLanguage::GetLanguage(false);
    const QString installed = QDir(DGetRunFolder())
                                  .filePath(QStringLiteral("lang/") + language
                                      + QStringLiteral("/Web/Wizard/Wizard.htm"));
    if (QFileInfo::exists(installed))
        return QUrl::fromLocalFile(installed);
    if (language == QLatin1String("EN"))
        return QUrl(QStringLiteral("qrc:/archivi/web/EN/Wizard.htm"));
    return QUrl(QStringLiteral("qrc:/archivi/web/Wizard.htm"));
}

void DDockingPaneWizardSheet::LoadPage()
{
    Navigate(GetWizardPage());
}

void DDockingPaneWizardSheet::SetTitle(const QString& title)
{
    SetElementText(QStringLiteral("WizardTitle"), title);
    Resize();
}

void DDockingPaneWizardSheet::SetPageTitle(const QString& title)
{
    SetElementText(QStringLiteral("WizardPageTitle"), title);
}

void DDockingPaneWizardSheet::SetPageHTMLTitle(const QString& html)
{
    SetElementHtml(QStringLiteral("WizardPageTitle"), html);
}

void DDockingPaneWizardSheet::SetPagePreTitle(const QString& html)
{
    SetElementHtml(QStringLiteral("WizardPagePreTitle"), html);
}

void DDockingPaneWizardSheet::SetPageBody(const QString& html)
{
    SetElementHtml(QStringLiteral("WizardPageBody"), html);
}

void DDockingPaneWizardSheet::Resize()
{
    // Head and foot stay in view; the body between them scrolls.
    RunScript(QStringLiteral(
        "(function(){var "
        "h=document.getElementById('mainhead'),b=document.getElementById('mainbody'),"
        "f=document.getElementById('mainfoot');if(!h||!b||!f)return;var "
        "w=document.body.offsetWidth;"
        "b.style.overflow='auto';h.style.width=w+'px';f.style.width=w+'px';b.style.width=(w-4)+'px'"
        ";"
        "b.style.top=h.offsetHeight+'px';"
        "b.style.height=Math.max(0,document.body.clientHeight-h.offsetHeight-f.offsetHeight-8)+'px'"
        ";})();"));
}

// ---- the page window ----

void DDockingPaneWizardSheet::SetPageView(QWidget* page)
{
    if (page == m_pPageView)
        return;
    if (m_pPageView)
        m_pPageView->hide();
    m_pPageView = page;
    if (page && m_pWizardView) {
        page->setParent(m_pWizardView);
        page->setGeometry(m_pWizardView->GetViewRect());
        page->show();
    }
}

DDockingPaneWizardDHtmlDialog* DDockingPaneWizardSheet::HtmlPageViewCreate()
{
    if (!m_pHtmlPageView) {
        DUseResourceLanguage use(ArchiviResourceLanguage());
        m_pHtmlPageView = new DDockingPaneWizardDHtmlDialog(
            m_pWizardView ? static_cast<QWidget*>(m_pWizardView) : static_cast<QWidget*>(this),
            this);
        m_pHtmlPageView->hide();
    }
    return m_pHtmlPageView;
}

void DDockingPaneWizardSheet::SetHtmlPageView(unsigned resourceId)
{
    HtmlPageViewCreate()->LoadFromResource(resourceId);
    SetPageView(m_pHtmlPageView);
}

void DDockingPaneWizardSheet::SetHtmlPageView(const QString& html)
{
    HtmlPageViewCreate()->SetHtml(html, QUrl(QStringLiteral("qrc:/archivi/web/")));
    SetPageView(m_pHtmlPageView);
}

void DDockingPaneWizardSheet::HtmlPageViewSetElementText(const QString& id, const QString& text)
{
    if (m_pHtmlPageView)
        m_pHtmlPageView->SetElementText(id, text);
}

void DDockingPaneWizardSheet::HtmlPageViewSetElementHtml(const QString& id, const QString& html)
{
    if (m_pHtmlPageView)
        m_pHtmlPageView->SetElementHtml(id, html);
}

void DDockingPaneWizardSheet::HtmlPageViewCreateSetElement(const QString& id, const QString& html)
{
    HtmlPageViewCreate()->m_presetElements.insert(id, html);
}

void DDockingPaneWizardSheet::HtmlPageViewCreateRemoveAllElement()
{
    if (m_pHtmlPageView)
        m_pHtmlPageView->m_presetElements.clear();
}

int DDockingPaneWizardSheet::HtmlPageViewUpdateData(bool save)
{
    return HtmlPageViewCreate()->UpdateData(save) ? 1 : 0;
}

#define PAGEVIEW_DDX(function, target, type)                                                       \
    void DDockingPaneWizardSheet::function(DHtmlDataExchange* dx, const QString& id, type value)   \
    {                                                                                              \
        HtmlPageViewCreate()->target(dx, id, value);                                               \
    }
PAGEVIEW_DDX(DDX_HtmlPageView_Radio_Value, DDX_DHtml_Radio_Value, QString&)
PAGEVIEW_DDX(DDX_HtmlPageView_Radio_Value, DDX_DHtml_Radio_Value, long&)
PAGEVIEW_DDX(DDX_HtmlPageView_CheckBox_Value, DDX_DHtml_CheckBox_Value, QString&)
PAGEVIEW_DDX(DDX_HtmlPageView_CheckBox_Value, DDX_DHtml_CheckBox_Value, QList<long>&)
PAGEVIEW_DDX(DDX_HtmlPageView_CheckBox_Value, DDX_DHtml_CheckBox_Value, int&)
PAGEVIEW_DDX(DDX_HtmlPageView_Text_Value, DDX_DHtml_Text_Value, QString&)
PAGEVIEW_DDX(DDX_HtmlPageView_Text_Value, DDX_DHtml_Text_Value, long&)
PAGEVIEW_DDX(DDX_HtmlPageView_Select_Value, DDX_DHtml_Select_Value, QString&)
PAGEVIEW_DDX(DDX_HtmlPageView_Select_Value, DDX_DHtml_Select_Value, long&)
#undef PAGEVIEW_DDX

void DDockingPaneWizardSheet::DDX_HtmlPageView_Text_Value(
    DHtmlDataExchange* dx, const QString& id, double& value, const QString& numberFormat)
{
    HtmlPageViewCreate()->DDX_DHtml_Text_Value(dx, id, value, numberFormat);
}

void DDockingPaneWizardSheet::DDX_HtmlPageView_Text_Value(
    DHtmlDataExchange* dx, const QString& id, CDate& value, const QString& dateFormat)
{
    HtmlPageViewCreate()->DDX_DHtml_Text_Value(dx, id, value, dateFormat);
}

// ---- running ----

int DDockingPaneWizardSheet::Create(QWidget* view)
{
    DUseResourceLanguage use(ArchiviResourceLanguage());
    QMainWindow* frame = nullptr;
    QWidget* disabled = nullptr;
    if (view) {
        for (QWidget* walk = view->parentWidget(); walk; walk = walk->parentWidget()) {
            if (auto* window = qobject_cast<QMainWindow*>(walk))
                frame = window;
            // An archive window inside the main window's MDI area ends the
            // climb: the wizard holds that window, not the main window.
            if (walk->isWindow() || qobject_cast<QMdiSubWindow*>(walk))
                break;
        }
        if (frame)
            for (QWidget* walk = view; walk && walk->parentWidget(); walk = walk->parentWidget())
                if (walk->parentWidget() == frame) {
                    disabled = walk;
                    break;
                }
    } else {
        frame = qobject_cast<QMainWindow*>(QApplication::activeWindow());
    }
    if (!frame || frame->isMinimized()) {
        DResourceLanguage::MessageBoxA(ArchiviLoadString(8031), DMB::OK);
        return 0;
    }
    if (disabled)
        disabled->setEnabled(false);
    auto* wizardView = new DDockingPaneWizardView;
    wizardView->m_pFrame = frame;
    wizardView->m_pSheet = this;
    wizardView->m_pDisabledWindow = disabled;
    m_pWizardView = wizardView;
    setParent(wizardView);
    if (m_pHtmlPageView)
        m_pHtmlPageView->setParent(wizardView);
    // The window enters the wizard's preview state: its usual view and bars go.
    wizardView->m_pPreviousView = frame->takeCentralWidget();
    if (wizardView->m_pPreviousView)
        wizardView->m_pPreviousView->hide();
    const auto docks = frame->findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QDockWidget* dock : docks)
        if (dock->isVisible()) {
            dock->setProperty("quarvelWizardHidden", true);
            dock->hide();
        }
    frame->setProperty("quarvelPreviewState", s_nPreviewState);
    frame->setCentralWidget(wizardView);
    LoadPage();
    show();
    wizardView->Layout();
    wizardView->show();
    wizardView->setFocus();
    return 1;
}

void DDockingPaneWizardSheet::EndWizard()
{
    if (m_pWizardView)
        m_pWizardView->PostWizardClose();
}

// ---- the wizard view ----

DDockingPaneWizardView::DDockingPaneWizardView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("View%1").arg(0xE900));
    setMouseTracking(true);
}

DDockingPaneWizardView::~DDockingPaneWizardView() = default;

QRect DDockingPaneWizardView::GetViewRect() const
{
    return QRect(m_nSplitPosition + 3, 0, qMax(0, width() - m_nSplitPosition - 3), height());
}

QRect DDockingPaneWizardView::GetSplitRect() const
{
    return QRect(m_nSplitPosition, 0, 3, height());
}

void DDockingPaneWizardView::SetShowPane(const QByteArray& className)
{
    if (!className.isEmpty())
        m_showPanes.append(className);
}

void DDockingPaneWizardView::Layout()
{
    if (m_pSheet)
        m_pSheet->setGeometry(0, 0, m_nSplitPosition, height());
    if (m_pSheet && m_pSheet->GetPageView())
        m_pSheet->GetPageView()->setGeometry(GetViewRect());
    update();
}

void DDockingPaneWizardView::PostWizardClose()
{
    QCoreApplication::postEvent(
        this, new DRegisteredEvent(DDockingPaneFrameMessages::s_msgWizardClose(), 0, 0));
}

void DDockingPaneWizardView::OnWizardClose()
{
    if (m_bClosed)
        return;
    m_bClosed = true;
    if (m_pDisabledWindow)
        m_pDisabledWindow->setEnabled(true);
    QMainWindow* frame = m_pFrame;
    if (frame) {
        if (frame->centralWidget() == this)
            frame->takeCentralWidget();
        if (m_pPreviousView) {
            frame->setCentralWidget(m_pPreviousView);
            m_pPreviousView->show();
        }
        const auto docks = frame->findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly);
        for (QDockWidget* dock : docks)
            if (dock->property("quarvelWizardHidden").toBool()) {
                dock->setProperty("quarvelWizardHidden", QVariant());
                dock->show();
            }
        frame->setProperty("quarvelPreviewState", 0);
        DSendRegisteredMessage(frame, showFrameMessage(), quintptr(m_lShowFrame),
            reinterpret_cast<qintptr>(&m_showPanes));
    }
    hide();
    deleteLater();
}

bool DDockingPaneWizardView::event(QEvent* event)
{
    if (event->type() == DDockingPaneFrameMessages::s_msgWizardClose()) {
        OnWizardClose();
        return true;
    }
    if ((event->type() == DCommandUpdateEvent::EventType()
            || event->type() == DMenuCommandEvent::EventType())
        && !routing()) {
        routing() = true;
        QObject* first = m_pSheet && m_pSheet->GetPageView()
            ? static_cast<QObject*>(m_pSheet->GetPageView())
            : static_cast<QObject*>(m_pSheet);
        bool handled = first && QCoreApplication::sendEvent(first, event);
        if (!handled && m_pSheet && first != m_pSheet)
            handled = QCoreApplication::sendEvent(m_pSheet, event);
        routing() = false;
        if (handled)
            return true;
    }
    return QWidget::event(event);
}

void DDockingPaneWizardView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(GetSplitRect(), palette().button());
    if (!m_pSheet || !m_pSheet->GetPageView())
        painter.fillRect(GetViewRect(), palette().base());
}

void DDockingPaneWizardView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Layout();
}

void DDockingPaneWizardView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && GetSplitRect().contains(event->position().toPoint())) {
        m_bTracking = true;
        m_nTrackOffset = m_nSplitPosition - int(event->position().x());
        grabMouse();
        return;
    }
    QWidget::mousePressEvent(event);
}

void DDockingPaneWizardView::mouseMoveEvent(QMouseEvent* event)
{
    const bool over = m_bTracking || GetSplitRect().contains(event->position().toPoint());
    setCursor(over ? Qt::SplitHCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void DDockingPaneWizardView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_bTracking) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_bTracking = false;
    releaseMouse();
    int x = int(event->position().x());
    if (x < m_nTrackOffset + 3)
        x = 0;
    else if (x > width() - m_nTrackOffset)
        x = width() - 3;
    m_nSplitPosition = qBound(0, x, qMax(0, width() - 3));
    Layout();
}
