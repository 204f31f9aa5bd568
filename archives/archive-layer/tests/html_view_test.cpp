// HTML windows on the web engine (offscreen): command links obeyed only on the
// program's own pages, outside links handed to the desktop, posted form fields,
// the exchange of form fields with program variables, and a wizard of two
// wizards in a window.

#include "ArchiviTestFixture.h"

#include <archivi/DArchiviRegisteredNames.h>
#include <archivi/DDHtmlDialog.h>
#include <archivi/DDockingPaneWizard.h>

#include <kernix/DPath.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QThread>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <unistd.h>

#include <functional>

namespace {

// The engine runs without a GPU here, and without its sandbox as root; both
// must be known before the application object exists.
struct EngineSettings
{
    EngineSettings()
    {
        if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
        if (geteuid() == 0)
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
};
const EngineSettings engineSettings;

} // namespace

#if defined(__SANITIZE_ADDRESS__)
// The web engine's own code frees some of its objects with a sized delete of
// another size; the sanitizer's check of that is switched off for this test
// program only (the engine is not built with the sanitizer).
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
#endif

namespace {

bool WaitFor(const std::function<bool()>& done, int ms = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

// A script's value in the program's world of the page.
QVariant Eval(DDHtmlDialog* dialog, const QString& script)
{
    QVariant result;
    bool done = false;
    dialog->GetView()->page()->runJavaScript(
        script, QWebEngineScript::ApplicationWorld, [&](const QVariant& value) {
            result = value;
            done = true;
        });
    WaitFor([&] { return done; });
    return result;
}

void Click(DDHtmlDialog* dialog, const QString& selector)
{
    dialog->RunScript(QStringLiteral("document.querySelector(\"%1\").click();").arg(selector));
}

const QString fieldsPage = QStringLiteral(R"(<html><body>
<input type="radio" name="tipo" value="A"> <input type="radio" name="tipo" value="B">
<input type="radio" name="tipo" value="C">
<input type="checkbox" name="voci" value="A"> <input type="checkbox" name="voci" value="B">
<input type="checkbox" name="voci" value="C">
<input id="importo"> <input id="data">
<a id="salva" href="quarvel:salva">Salva</a>
</body></html>)");

// The user's changes, with the events a user's typing and clicking raise.
const QString userChanges = QStringLiteral(
    "(function(){function set(e,p,v){e[p]=v;e.dispatchEvent(new Event('change',{bubbles:true}));}"
    "var t=document.getElementsByName('tipo'),v=document.getElementsByName('voci');"
    "set(t[2],'checked',true);set(v[0],'checked',true);set(v[1],'checked',true);"
    "set(v[2],'checked',false);set(document.getElementById('importo'),'value','%1');"
    "set(document.getElementById('data'),'value','5/3/2005');})();");

QString PageState(DDHtmlDialog* dialog)
{
    return Eval(dialog,
        QStringLiteral(
            "(function(){var o=[];document.querySelectorAll('input').forEach(function(e){"
            "o.push(e.type==='radio'||e.type==='checkbox'?(e.checked?e.value:'-'):e.value);});"
            "return o.join(' ');})()"))
        .toString();
}

// An HTML dialog of a module with its fields bound to variables.
class FormDialog : public DDHtmlDialog
{
public:
    QString tipo = QStringLiteral("B");
    QString voci = QStringLiteral("A;C");
    double importo = 1234.5;
    CDate data {2026, 3, 15};
    QStringList commands;
    bool saved = false;

    void DoDataExchange(DHtmlDataExchange* dx) override
    {
        DDX_DHtml_Radio_Value(dx, QStringLiteral("tipo"), tipo);
        DDX_DHtml_CheckBox_Value(dx, QStringLiteral("voci"), voci);
        DDX_DHtml_Text_Value(dx, QStringLiteral("importo"), importo, QStringLiteral("#.##0,00"));
        DDX_DHtml_Text_Value(dx, QStringLiteral("data"), data, QStringLiteral("gg/MM/aaaa"));
    }
    int OnHtmlCommand(DHTTPCommand& command, const QByteArray& post) override
    {
        if (command.IsCommand("salva")) {
            saved = UpdateData(true);
            commands << QStringLiteral("salva");
            return 1;
        }
        if (command.IsCommand("cmd")) {
            const long number = command.ParamNumber();
            commands << QStringLiteral("cmd %1 %2").arg(number).arg(command.ParamText());
            return 1;
        }
        return DDHtmlDialog::OnHtmlCommand(command, post);
    }
};

class HtmlViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DDHtmlDialog::SetOpenExternal([this](const QUrl& url) { m_opened << url; });
        DHelpSetViewer([this](const QUrl& url) { m_help << url; });
        m_dialog.resize(500, 300);
        m_dialog.show();
    }
    void TearDown() override
    {
        DDHtmlDialog::SetOpenExternal(nullptr);
        DHelpSetViewer(nullptr);
    }
    void Load(const QString& html, const QUrl& base = QUrl())
    {
        m_dialog.SetHtml(html, base);
        ASSERT_TRUE(WaitFor([this] { return m_dialog.IsDocumentReady(); }));
    }
    // Clicks and waits until the page's command reached the program.
    void ClickCommand(const QString& selector)
    {
        int done = 0;
        const auto connection
            = QObject::connect(&m_dialog, &DDHtmlDialog::commandDone, [&done] { ++done; });
        Click(&m_dialog, selector);
        EXPECT_TRUE(WaitFor([&done] { return done > 0; }));
        QObject::disconnect(connection);
    }

    FormDialog m_dialog;
    QList<QUrl> m_opened;
    QList<QUrl> m_help;
};

} // namespace

TEST_F(HtmlViewTest, CommandLinksRunOnlyOnTheProgramsOwnPages)
{
    const QString page
        = QStringLiteral("<html><body><a id=\"c\" href=\"quarvel:cmd( 12 ; 'a''b' )\">c</a>"
                         "<a id=\"o\" href=\"https://example.invalid/prezzi\">o</a></body></html>");
    Load(page);
    EXPECT_TRUE(DDHtmlDialog::IsOwnPage(m_dialog.GetUrl()));
    ClickCommand(QStringLiteral("#c"));
    EXPECT_EQ(m_dialog.commands, QStringList {QStringLiteral("cmd 12 a''b")});

    // An outside link opens in the desktop's browser; the page stays.
    Click(&m_dialog, QStringLiteral("#o"));
    ASSERT_TRUE(WaitFor([this] { return !m_opened.isEmpty(); }));
    EXPECT_EQ(m_opened.first(), QUrl(QStringLiteral("https://example.invalid/prezzi")));
    EXPECT_TRUE(DDHtmlDialog::IsOwnPage(m_dialog.GetUrl()));

    // The same link on a page from outside is dropped.
    Load(page, QUrl(QStringLiteral("https://example.invalid/")));
    EXPECT_FALSE(DDHtmlDialog::IsOwnPage(m_dialog.GetUrl()));
    ClickCommand(QStringLiteral("#c"));
    m_dialog.RunScript(QStringLiteral("window.location.href = \"quarvel:cmd(13;'x')\";"));
    QThread::msleep(200);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_dialog.commands.size(), 1);
}

TEST_F(HtmlViewTest, HelpSearchTakesThePostedField)
{
    Load(QStringLiteral("<html><body><form id=\"f\" action=\"quarvel:helpfind\" method=\"post\">"
                        "<input name=\"textfind\" value=\"muro portante\"></form>"
                        "<form id=\"e\" action=\"quarvel:helpfind\" method=\"post\">"
                        "<input name=\"textfind\" value=\"\"></form>"
                        "<a id=\"t\" href=\"Prezzi.chm::/voci.htm\">t</a></body></html>"));
    int done = 0;
    QObject::connect(&m_dialog, &DDHtmlDialog::commandDone, [&done] { ++done; });
    m_dialog.RunScript(QStringLiteral("document.getElementById('f').requestSubmit();"));
    ASSERT_TRUE(WaitFor([&done] { return done == 1; }));
    ASSERT_EQ(m_help.size(), 1);
    EXPECT_EQ(QUrlQuery(m_help.first()).queryItemValue(QStringLiteral("find"), QUrl::FullyDecoded),
        QStringLiteral("muro portante"));
    m_dialog.RunScript(QStringLiteral("document.getElementById('e').requestSubmit();"));
    ASSERT_TRUE(WaitFor([&done] { return done == 2; }));
    EXPECT_EQ(m_help.size(), 1);
    // A link into a help file opens the help viewer instead of navigating.
    Click(&m_dialog, QStringLiteral("#t"));
    ASSERT_TRUE(WaitFor([this] { return m_help.size() == 2; }));
    EXPECT_TRUE(m_help.last().path().endsWith(QStringLiteral("Prezzi/voci.htm")));
}

TEST_F(HtmlViewTest, FieldsAreExchangedWithTheProgramsVariables)
{
    MessageWatcher messages;
    Load(fieldsPage);
    ASSERT_TRUE(m_dialog.UpdateData(false));
    EXPECT_TRUE(WaitFor([this] {
        return PageState(&m_dialog) == QStringLiteral("- B - A - C 1234,5 15/3/2026");
    })) << PageState(&m_dialog).toStdString();

    // A point typed for the decimal separator is read as the comma.
    m_dialog.RunScript(userChanges.arg(QStringLiteral("12.5")));
    ClickCommand(QStringLiteral("#salva"));
    EXPECT_TRUE(m_dialog.saved);
    EXPECT_EQ(m_dialog.tipo, QStringLiteral("C"));
    EXPECT_EQ(m_dialog.voci, QStringLiteral("A;B"));
    EXPECT_DOUBLE_EQ(m_dialog.importo, 12.5);
    EXPECT_EQ(m_dialog.data, CDate(2005, 3, 5));
    EXPECT_TRUE(messages.texts.isEmpty());

    // A number that is not one is refused; the variable keeps its value.
    m_dialog.RunScript(userChanges.arg(QStringLiteral("12a")));
    ClickCommand(QStringLiteral("#salva"));
    EXPECT_FALSE(m_dialog.saved);
    EXPECT_DOUBLE_EQ(m_dialog.importo, 12.5);
    EXPECT_EQ(messages.texts, QStringList {QStringLiteral("Digitare un numero.")});
}

// ---- wizards ----

namespace {

class Pages : public DDockingPaneWizard
{
public:
    explicit Pages(int pages)
        : m_nPages(pages)
    {
    }
    int GetTotalPages() override { return m_nPages; }
    int OnWizardSetActivePage(int page) override
    {
        entered << page;
        if (withFields && page == 1)
            GetSheet()->SetHtmlPageView(fieldsPage);
        return 1;
    }
    void HtmlPageViewDoDataExchange(DHtmlDataExchange* dx, int page) override
    {
        if (page != 1)
            return;
        DDockingPaneWizardSheet* sheet = GetSheet();
        sheet->DDX_HtmlPageView_Radio_Value(dx, QStringLiteral("tipo"), tipo);
        sheet->DDX_HtmlPageView_CheckBox_Value(dx, QStringLiteral("voci"), voci);
        sheet->DDX_HtmlPageView_Text_Value(
            dx, QStringLiteral("importo"), importo, QStringLiteral("#.##0,00"));
        sheet->DDX_HtmlPageView_Text_Value(
            dx, QStringLiteral("data"), data, QStringLiteral("gg/MM/aaaa"));
    }
    int OnWizardFinish() override
    {
        finished = true;
        return 1;
    }

    QList<int> entered;
    bool withFields = false;
    bool finished = false;
    QString tipo = QStringLiteral("B");
    QString voci = QStringLiteral("A;C");
    double importo = 7.25;
    CDate data {2026, 1, 31};

private:
    int m_nPages;
};

class WizardWindow : public QMainWindow
{
public:
    WizardWindow()
    {
        m_pView = new QWidget;
        setCentralWidget(m_pView);
        resize(900, 500);
    }
    QWidget* m_pView;
    long m_lShowFrame = -1;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == DRegisterWindowMessage(QStringLiteral("BrontelShowFrame"))) {
            m_lShowFrame = long(static_cast<DRegisteredEvent*>(event)->wParam());
            return true;
        }
        return QMainWindow::event(event);
    }
};

// The sheet's page and the links it shows.
QString Links(DDockingPaneWizardSheet* sheet)
{
    QStringList shown;
    for (const char* span :
        {"WizardSpanBack", "WizardSpanNext", "WizardSpanFinish", "WizardSpanCancel"})
        if (sheet->IsLinkShown(QString::fromLatin1(span)))
            shown << QString::fromLatin1(span).mid(10);
    return shown.join(QLatin1Char(' '));
}

QString PageLinks(DDockingPaneWizardSheet* sheet)
{
    return Eval(sheet,
        QStringLiteral(
            "['WizardSpanBack','WizardSpanNext','WizardSpanFinish','WizardSpanCancel']"
            ".filter(function(i){return document.getElementById(i).style.display!=='none';})"
            ".map(function(i){return i.substr(10);}).join(' ')+' '+"
            "document.getElementById('WizardPage').textContent+'/'+"
            "document.getElementById('WizardPages').textContent"))
        .toString();
}

void ClickSheet(DDockingPaneWizardSheet* sheet, const char* command)
{
    Click(sheet, QStringLiteral("a[href='quarvel:%1']").arg(QString::fromLatin1(command)));
}

} // namespace

TEST(Wizard, ChainedWizardsNumberTheirPagesAcrossTheChain)
{
    DDockingPaneWizardSheet sheet;
    Pages first(2), second(3), empty(0);
    EXPECT_EQ(sheet.AddWizard(first), 1);
    EXPECT_EQ(sheet.AddWizard(first), 0);
    EXPECT_EQ(sheet.AddWizard(second), 1);
    EXPECT_EQ(sheet.GetTotalPages(), 5);
    const struct
    {
        int page;
        Pages* wizard;
        int local;
    } cases[] = {{1, &first, 1}, {2, &first, 2}, {3, &second, 1}, {5, &second, 3}, {7, &second, 5}};
    for (const auto& c : cases) {
        int local = 0;
        EXPECT_EQ(sheet.GetWizard(c.page, &local), c.wizard) << c.page;
        EXPECT_EQ(local, c.local) << c.page;
    }
    EXPECT_THROW(sheet.GetWizard(0), std::invalid_argument);
    EXPECT_EQ(sheet.InsertWizardBefore(&second, empty), 1);
    int local = 0;
    EXPECT_EQ(sheet.GetWizard(3, &local), &second);
    EXPECT_EQ(local, 1);
    EXPECT_EQ(sheet.RemoveWizard(empty), 1);
    EXPECT_EQ(sheet.RemoveWizard(empty), 0);
    Pages front(1);
    EXPECT_EQ(sheet.InsertWizardAfter(&empty, front), 1); // not in the chain: at the front
    EXPECT_EQ(sheet.GetWizard(1), &front);
    sheet.RemoveAllWizard();
    EXPECT_EQ(sheet.CountWizard(), 0);
    EXPECT_THROW(sheet.GetWizard(1), std::invalid_argument);
}

TEST(Wizard, AWizardInAWindowMovesBetweenPagesAndExchangesItsFields)
{
    WizardWindow window;
    window.show();
    QWidget* view = window.m_pView;
    auto* sheet = new DDockingPaneWizardSheet;
    Pages first(2), second(3);
    first.withFields = true;
    sheet->AddWizard(first);
    sheet->AddWizard(second);
    ASSERT_EQ(sheet->Create(view), 1);
    EXPECT_EQ(
        window.property("quarvelPreviewState").toInt(), DDockingPaneWizardSheet::s_nPreviewState);
    ASSERT_TRUE(
        WaitFor([&] { return sheet->IsDocumentReady() && sheet->GetStoredTotalPages() == 5; }));
    DDockingPaneWizardDHtmlDialog* page = sheet->GetHtmlPageView();
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return page->IsDocumentReady(); }));
    EXPECT_EQ(first.entered, QList<int> {1});
    EXPECT_EQ(Links(sheet), QStringLiteral("Next Cancel"));
    EXPECT_TRUE(WaitFor([&] { return PageLinks(sheet) == QStringLiteral("Next Cancel 1/5"); }))
        << PageLinks(sheet).toStdString();
    EXPECT_TRUE(WaitFor([&] {
        return PageState(page) == QStringLiteral("- B - A - C 7,25 31/1/2026");
    })) << PageState(page).toStdString();

    // The user's choices on page 1 reach the wizard when Next leaves it.
    page->RunScript(userChanges.arg(QStringLiteral("12,5")));
    ASSERT_TRUE(WaitFor([&] {
        const auto fields = page->GetElements(QStringLiteral("data"));
        return !fields.isEmpty() && fields.first().value == QStringLiteral("5/3/2005");
    }));
    ClickSheet(sheet, "WizardNextPage");
    ASSERT_TRUE(WaitFor([&] { return sheet->GetPage() == 2; }));
    EXPECT_EQ(first.tipo, QStringLiteral("C"));
    EXPECT_EQ(first.voci, QStringLiteral("A;B"));
    EXPECT_DOUBLE_EQ(first.importo, 12.5);
    EXPECT_EQ(first.data, CDate(2005, 3, 5));

    ClickSheet(sheet, "WizardNextPage");
    ASSERT_TRUE(WaitFor([&] { return sheet->GetPage() == 3; }));
    EXPECT_EQ(second.entered, QList<int> {1}); // page 3 is the second wizard's first
    for (int next = 4; next <= 5; ++next) {
        ClickSheet(sheet, "WizardNextPage");
        ASSERT_TRUE(WaitFor([&] { return sheet->GetPage() == next; }));
    }
    EXPECT_EQ(Links(sheet), QStringLiteral("Back Finish"));
    EXPECT_TRUE(WaitFor([&] { return PageLinks(sheet) == QStringLiteral("Back Finish 5/5"); }))
        << PageLinks(sheet).toStdString();
    ClickSheet(sheet, "WizardBackPage");
    ASSERT_TRUE(WaitFor([&] { return sheet->GetPage() == 4; }));
    EXPECT_EQ(Links(sheet), QStringLiteral("Back Next"));

    sheet->SetShowFrame(14);
    sheet->OnWizardNextPage();
    QPointer<DDockingPaneWizardSheet> alive(sheet);
    ClickSheet(sheet, "WizardFinish");
    ASSERT_TRUE(WaitFor([&] { return window.m_lShowFrame == 14; }));
    EXPECT_TRUE(first.finished && second.finished);
    EXPECT_EQ(window.centralWidget(), view);
    EXPECT_EQ(window.property("quarvelPreviewState").toInt(), 0);
    EXPECT_TRUE(WaitFor([&] { return alive.isNull(); }));
}

TEST(Wizard, AWizardWithoutAWindowToShowItIsRefusedWithAMessage)
{
    MessageWatcher messages;
    QWidget alone;
    auto* sheet = new DDockingPaneWizardSheet;
    EXPECT_EQ(sheet->Create(&alone), 0);
    EXPECT_EQ(
        messages.texts, QStringList {QStringLiteral("Creazione autocomposizione non riuscita.")});
    EXPECT_TRUE(alone.isEnabled());
    delete sheet;
}
