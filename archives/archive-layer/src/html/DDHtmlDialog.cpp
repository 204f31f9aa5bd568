// HTML windows of the program over the web engine.
//
// The page's side of the conversation is a script put into every page in a
// world of its own (the page's scripts cannot reach its channel): it reports
// the state of the form fields when the page is ready and with every command
// link, form submission, click and focus loss, and it turns command links and
// forms whose action is a command into messages instead of navigations. A
// command that reaches the window as a navigation all the same (a script that
// sets the location) is caught by the page's navigation check. Both paths obey
// commands only while the page is one of the program's own and only from its
// main frame.
//
// Writing into the page (loading exchange, element texts, focus) runs small
// self-contained scripts in the same world.

#include <archivi/DDHtmlDialog.h>

#include <archivi/Archivi.h>
#include <archivi/DArchiviOptions.h>

#include <kernix/DNumber.h>
#include <kernix/DNumberControl.h>
#include <kernix/DPath.h>
#include <kernix/DResourceHandle.h>
#include <kernix/DResourceLanguage.h>
#include <kernix/Kernix.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QMutex>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

namespace {

constexpr quint32 kWorld = QWebEngineScript::ApplicationWorld;

std::function<void(const QUrl&)>& openExternal()
{
    static std::function<void(const QUrl&)> open;
    return open;
}

QStringList& ownFolders()
{
    static QStringList folders;
    return folders;
}

QString jsString(const QString& text)
{
    // A JSON string is a valid script string literal.
    const QByteArray json = QJsonDocument(QJsonArray {text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

// Schemes the program registers before the application object exists: the
// engine refuses registrations after that.
struct SchemeRegistration
{
    SchemeRegistration()
    {
        for (const char* name : {"quarvel", "app"}) {
            QWebEngineUrlScheme scheme(name);
            scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
            scheme.setFlags(QWebEngineUrlScheme::LocalScheme);
            QWebEngineUrlScheme::registerScheme(scheme);
        }
    }
};
const SchemeRegistration s_registration;

// The schemes never load anything: their addresses are commands.
class CommandSchemeHandler : public QWebEngineUrlSchemeHandler
{
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override
    {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
    }
};

void installHandlers(QWebEngineProfile* profile)
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    auto* handler = new CommandSchemeHandler(profile);
    profile->installUrlSchemeHandler("quarvel", handler);
    profile->installUrlSchemeHandler("app", handler);
}

QString channelScript()
{
    static const QString script = [] {
        QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
        QString text;
        if (file.open(QIODevice::ReadOnly))
            text = QString::fromUtf8(file.readAll());
        text += QStringLiteral(R"JS(
(function () {
    if (window.__quarvelBridge) return;
    window.__quarvelBridge = true;
    function fields() {
        var out = [];
        var list = document.querySelectorAll('input, select, textarea');
        for (var i = 0; i < list.length; ++i) {
            var e = list[i];
            out.push({id: e.id || '', name: e.name || '', type: (e.type || '').toLowerCase(),
                value: e.value === undefined ? '' : String(e.value), checked: !!e.checked});
        }
        return out;
    }
    function isCommand(text) { return !!text && text.substr(0, 8).toLowerCase() === 'quarvel:'; }
    new QWebChannel(qt.webChannelTransport, function (channel) {
        var bridge = channel.objects.quarvel;
        document.addEventListener('click', function (event) {
            var link = event.target && event.target.closest ? event.target.closest('a') : null;
            var href = link ? link.getAttribute('href') : null;
            if (isCommand(href)) {
                event.preventDefault();
                bridge.command(href, '', fields());
                return;
            }
            // "file.chm::/topic" reads as an address of scheme "file.chm".
            if (href && /\.chm::\//i.test(href) && !/^mk:@MSITStore:/i.test(href)) {
                event.preventDefault();
                bridge.help(href);
                return;
            }
            var element = event.target;
            bridge.element('click', element && element.id ? element.id : '', fields());
        }, true);
        document.addEventListener('focusout', function (event) {
            var element = event.target;
            bridge.element('focusout', element && element.id ? element.id : '', fields());
        }, true);
        document.addEventListener('change', function () { bridge.fields(fields()); }, true);
        document.addEventListener('input', function () { bridge.fields(fields()); }, true);
        document.addEventListener('submit', function (event) {
            var form = event.target;
            var action = form.getAttribute('action');
            if (!isCommand(action)) return;
            event.preventDefault();
            var post = new URLSearchParams(new FormData(form)).toString();
            bridge.command(action, post, fields());
        }, true);
        bridge.ready(fields());
    });
})();
)JS");
        return text;
    }();
    return script;
}

bool isUnder(const QString& path, const QString& folder)
{
    if (folder.isEmpty())
        return false;
    const QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) + QLatin1Char('/');
    const QString file = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return file.startsWith(root);
}

} // namespace

// The page's messages, in the program's own script world.
class DDHtmlBridge : public QObject
{
    Q_OBJECT

public:
    explicit DDHtmlBridge(DDHtmlDialog* owner)
        : QObject(owner)
        , m_pOwner(owner)
    {
    }

public Q_SLOTS:
    void ready(const QVariantList& elements) { m_pOwner->OnBridgeReady(elements); }
    void fields(const QVariantList& elements) { m_pOwner->SetElements(elements); }
    void command(const QString& link, const QString& post, const QVariantList& elements)
    {
        m_pOwner->OnBridgeCommand(link, post, elements);
    }
    void help(const QString& link) { m_pOwner->OpenHelpLink(link); }
    void element(const QString& type, const QString& id, const QVariantList& elements)
    {
        m_pOwner->OnBridgeEvent(type, id, elements);
    }

private:
    DDHtmlDialog* m_pOwner;
};

class DDHtmlPage : public QWebEnginePage
{
public:
    DDHtmlPage(DDHtmlDialog* owner)
        : QWebEnginePage(owner)
        , m_pOwner(owner)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        return m_pOwner->OnBeforeNavigate(url, isMainFrame,
            type == NavigationTypeLinkClicked || type == NavigationTypeFormSubmitted);
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

private:
    DDHtmlDialog* m_pOwner;
};

// ---- statics ----

void DDHtmlDialog::RegisterSchemes()
{
    (void)s_registration;
}

void DDHtmlDialog::AddOwnFolder(const QString& folder)
{
    if (!folder.isEmpty() && !ownFolders().contains(folder))
        ownFolders().append(folder);
}

void DDHtmlDialog::SetOpenExternal(std::function<void(const QUrl&)> open)
{
    openExternal() = std::move(open);
}

bool DDHtmlDialog::IsOwnPage(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("qrc") || url.toString() == QLatin1String("about:blank"))
        return true;
    if (scheme != QLatin1String("file"))
        return false;
    const QString path = url.toLocalFile();
    QStringList folders = ownFolders();
    folders << DGetRunFolder() << DHelpGetPath() << DArchiviGetModelsPath(0)
            << DArchiviGetModelsPath(1);
    for (const QString& folder : std::as_const(folders))
        if (isUnder(path, folder))
            return true;
    return false;
}

// ---- the window ----

DDHtmlDialog::DDHtmlDialog(QWidget* parent)
    : QWidget(parent)
{
    m_pView = new QWebEngineView(this);
    m_pPage = new DDHtmlPage(this);
    installHandlers(m_pPage->profile());
    m_pView->setPage(m_pPage);
    m_pChannel = new QWebChannel(this);
    m_pBridge = new DDHtmlBridge(this);
    m_pChannel->registerObject(QStringLiteral("quarvel"), m_pBridge);
    m_pPage->setWebChannel(m_pChannel, kWorld);
    QWebEngineScript script;
    script.setName(QStringLiteral("quarvel"));
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setWorldId(kWorld);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(channelScript());
    m_pPage->scripts().insert(script);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pView);
    connect(m_pPage, &QWebEnginePage::loadStarted, this, [this] { m_bReady = false; });
}

DDHtmlDialog::~DDHtmlDialog()
{
    // The page goes before the view that shows it.
    m_pView->setPage(nullptr);
    delete m_pPage;
    m_pPage = nullptr;
}

void DDHtmlDialog::Navigate(const QUrl& url)
{
    m_bReady = false;
    m_pPage->load(url);
}

void DDHtmlDialog::SetHtml(const QString& html, const QUrl& base)
{
    m_bReady = false;
    m_pPage->setHtml(html, base.isEmpty() ? QUrl(QStringLiteral("qrc:/archivi/web/")) : base);
}

bool DDHtmlDialog::LoadFromResource(unsigned id)
{
    const DResourceHandle* resources = DGetResourceHandle();
    if (!resources || !resources->HasResource(QStringLiteral("HTML"), id))
        return false;
    SetHtml(QString::fromUtf8(resources->LoadResource(QStringLiteral("HTML"), id)),
        QUrl(QStringLiteral("qrc") + resources->GetRoot() + QStringLiteral("/HTML/")));
    return true;
}

QUrl DDHtmlDialog::GetUrl() const
{
    return m_pPage->url();
}

long DDHtmlDialog::OnHtmlOnClick(const QString&)
{
    return s_nMemberNotFound;
}

long DDHtmlDialog::OnHtmlOnFocusOut(const QString&)
{
    return s_nMemberNotFound;
}

int DDHtmlDialog::OnHtmlCommand(DHTTPCommand& command, const QByteArray& post)
{
    if (command.IsCommand("helpfind")) {
        const QString text = DHTTPDecode(post).GetForm(QStringLiteral("textfind"));
        if (!text.isEmpty())
            DHelpFind(QStringLiteral("Quarvel"), text);
        return 1;
    }
    if (command.IsCommand("helpindex")) {
        DHelpContents(QStringLiteral("Quarvel"));
        return 1;
    }
    return 0;
}

void DDHtmlDialog::OnDocumentComplete(const QUrl&)
{
}

void DDHtmlDialog::DoDataExchange(DHtmlDataExchange*)
{
}

bool DDHtmlDialog::UpdateData(bool save)
{
    DHtmlDataExchange dx(save);
    DoDataExchange(&dx);
    return !dx.m_bFailed;
}

void DDHtmlDialog::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
}

void DDHtmlDialog::keyPressEvent(QKeyEvent* event)
{
    // Enter and Escape never close an HTML window: it lives inside panes.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
        || event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- the page's messages ----

void DDHtmlDialog::SetElements(const QVariantList& elements)
{
    QList<DHtmlElementState> states;
    states.reserve(elements.size());
    for (const QVariant& item : elements) {
        const QVariantMap map = item.toMap();
        DHtmlElementState state;
        state.id = map.value(QStringLiteral("id")).toString();
        state.name = map.value(QStringLiteral("name")).toString();
        state.type = map.value(QStringLiteral("type")).toString();
        state.value = map.value(QStringLiteral("value")).toString();
        state.checked = map.value(QStringLiteral("checked")).toBool();
        states.append(state);
    }
    m_elements = states;
}

void DDHtmlDialog::OnBridgeReady(const QVariantList& elements)
{
    SetElements(elements);
    m_bReady = true;
    OnDocumentComplete(GetUrl());
    Q_EMIT documentReady();
}

void DDHtmlDialog::OnBridgeCommand(
    const QString& link, const QString& post, const QVariantList& elements)
{
    SetElements(elements);
    RunCommand(link, post.toUtf8());
    Q_EMIT commandDone();
}

void DDHtmlDialog::OnBridgeEvent(
    const QString& type, const QString& id, const QVariantList& elements)
{
    SetElements(elements);
    if (!IsOwnPage(GetUrl()))
        return;
    if (type == QLatin1String("click"))
        OnHtmlOnClick(id);
    else if (type == QLatin1String("focusout"))
        OnHtmlOnFocusOut(id);
}

void DDHtmlDialog::RunCommand(const QString& link, const QByteArray& post)
{
    // Commands are the program's own pages' business only.
    if (!IsOwnPage(GetUrl()) || !DHTTPIsCommandLink(link))
        return;
    DHTTPCommand command(DHTTPCommandText(link));
    try {
        OnHtmlCommand(command, post);
    } catch (const std::exception& error) {
        DResourceLanguage::MessageBoxA(QString::fromUtf8(error.what()), DMB::OK);
    }
}

void DDHtmlDialog::OnAppLink(const QString&)
{
}

bool DDHtmlDialog::OnBeforeNavigate(const QUrl& url, bool isMainFrame, bool userAction)
{
    const QString text = url.toString();
    if (DHTTPIsCommandLink(text)) {
        if (isMainFrame)
            RunCommand(url.toString(QUrl::PrettyDecoded), QByteArray());
        Q_EMIT commandDone();
        return false;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("app")) {
        if (isMainFrame && IsOwnPage(GetUrl()))
            OnAppLink(url.toString(QUrl::FullyEncoded).mid(4));
        Q_EMIT commandDone();
        return false;
    }
    if (OpenHelpLink(text))
        return false;
    if (scheme == QLatin1String("data") || IsOwnPage(url))
        return true;
    // Outside addresses open in the desktop's browser, never in the window.
    if (userAction && isMainFrame) {
        if (openExternal())
            openExternal()(url);
        else
            QDesktopServices::openUrl(url);
    }
    return false;
}

bool DDHtmlDialog::OpenHelpLink(const QString& text)
{
    const qsizetype chm = text.indexOf(QLatin1String(".chm::/"), 0, Qt::CaseInsensitive);
    if (chm < 0 || text.startsWith(QLatin1String("mk:@MSITStore:"), Qt::CaseInsensitive))
        return false;
    // The help file by its name; the help viewer knows where help files live.
    const QString file = QFileInfo(DHTTPDecode::Decode(text.left(chm))).fileName();
    const QString topic = DHTTPDecode::Decode(text.mid(chm + 7));
    if (file.isEmpty() || topic.isEmpty())
        return false;
    DHelpShow(file, topic);
    return true;
}

// ---- writing into the page ----

void DDHtmlDialog::RunScript(const QString& script)
{
    m_pPage->runJavaScript(script, kWorld);
}

void DDHtmlDialog::SetElementText(const QString& id, const QString& text)
{
    RunScript(
        QStringLiteral("(function(){var e=document.getElementById(%1);if(e)e.textContent=%2;})();")
            .arg(jsString(id), jsString(text)));
}

void DDHtmlDialog::SetElementHtml(const QString& id, const QString& html)
{
    RunScript(
        QStringLiteral("(function(){var e=document.getElementById(%1);if(e)e.innerHTML=%2;})();")
            .arg(jsString(id), jsString(html)));
}

void DDHtmlDialog::SetElementDisplay(const QString& id, bool shown)
{
    RunScript(QStringLiteral(
        "(function(){var e=document.getElementById(%1);if(e)e.style.display=%2;})();")
                  .arg(jsString(id), shown ? QStringLiteral("''") : QStringLiteral("'none'")));
}

void DDHtmlDialog::SetFocusToElement(const QString& id)
{
    RunScript(QStringLiteral("(function(){var e=document.getElementById(%1);if(e)e.focus();})();")
                  .arg(jsString(id)));
}

QList<DHtmlElementState> DDHtmlDialog::GetElements(const QString& idOrName) const
{
    QList<DHtmlElementState> found;
    for (const DHtmlElementState& state : m_elements)
        if (state.id == idOrName || state.name == idOrName)
            found.append(state);
    return found;
}

namespace {

// The elements of that id or name, in document order: a script expression.
QString elementsOf(const QString& key)
{
    return QStringLiteral(
        "Array.prototype.filter.call(document.querySelectorAll('input,select,textarea'),"
        "function(e){return e.id===%1||e.name===%1;})")
        .arg(jsString(key));
}

} // namespace

void DDHtmlDialog::SetValueOf(const QString& key, const QString& value)
{
    for (DHtmlElementState& state : m_elements)
        if (state.id == key || state.name == key) {
            state.value = value;
            break;
        }
    RunScript(QStringLiteral("(function(){var l=%1;if(l.length)l[0].value=%2;})();")
                  .arg(elementsOf(key), jsString(value)));
}

void DDHtmlDialog::SetCheckedOf(const QString& key, int index, bool checked)
{
    int n = 0;
    for (DHtmlElementState& state : m_elements)
        if (state.id == key || state.name == key) {
            if (n++ == index)
                state.checked = checked;
        }
    RunScript(QStringLiteral("(function(){var l=%1;if(l.length>%2)l[%2].checked=%3;})();")
                  .arg(elementsOf(key))
                  .arg(index)
                  .arg(checked ? QStringLiteral("true") : QStringLiteral("false")));
}

// ---- data exchange ----

void DDHtmlDialog::DDX_DHtml_Radio_Value(const QString& id, QString& value, bool save)
{
    const QList<DHtmlElementState> options = GetElements(id);
    if (options.isEmpty())
        return;
    if (!save) {
        for (int i = 0; i < options.size(); ++i) {
            if (options.at(i).value.compare(value, Qt::CaseInsensitive) == 0) {
                // The browser's radio group unchecks the others.
                for (DHtmlElementState& state : m_elements)
                    if ((state.id == id || state.name == id)
                        && state.type == QLatin1String("radio"))
                        state.checked = false;
                SetCheckedOf(id, i, true);
                break;
            }
        }
        return;
    }
    if (options.size() == 1) {
        if (options.first().checked)
            value = options.first().value;
        return;
    }
    value.clear();
    for (const DHtmlElementState& option : options)
        if (option.checked) {
            value = option.value;
            break;
        }
}

void DDHtmlDialog::DDX_DHtml_CheckBox_Value(const QString& id, QString& values, bool save)
{
    const QList<DHtmlElementState> boxes = GetElements(id);
    if (boxes.isEmpty())
        return;
    if (!save) {
        const QStringList wanted = values.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (int i = 0; i < boxes.size(); ++i) {
            bool on = false;
            for (const QString& w : wanted)
                on = on || w.compare(boxes.at(i).value, Qt::CaseInsensitive) == 0;
            SetCheckedOf(id, i, on);
        }
        return;
    }
    QStringList checked;
    for (const DHtmlElementState& box : boxes)
        if (box.checked)
            checked << box.value;
    values = checked.join(QLatin1Char(';'));
}

void DDHtmlDialog::DDX_DHtml_Radio_Value(DHtmlDataExchange* dx, const QString& id, QString& value)
{
    DDX_DHtml_Radio_Value(id, value, dx->m_bSaveAndValidate);
}

void DDHtmlDialog::DDX_DHtml_Radio_Value(DHtmlDataExchange* dx, const QString& id, long& value)
{
    QString text = QString::number(value);
    DDX_DHtml_Radio_Value(id, text, dx->m_bSaveAndValidate);
    if (dx->m_bSaveAndValidate)
        value = text.toLong();
}

void DDHtmlDialog::DDX_DHtml_CheckBox_Value(
    DHtmlDataExchange* dx, const QString& id, QString& values)
{
    DDX_DHtml_CheckBox_Value(id, values, dx->m_bSaveAndValidate);
}

void DDHtmlDialog::DDX_DHtml_CheckBox_Value(
    DHtmlDataExchange* dx, const QString& id, QList<long>& values)
{
    QStringList parts;
    for (long v : std::as_const(values))
        parts << QString::number(v);
    QString text = parts.join(QLatin1Char(';'));
    DDX_DHtml_CheckBox_Value(id, text, dx->m_bSaveAndValidate);
    if (!dx->m_bSaveAndValidate)
        return;
    values.clear();
    const QStringList pieces = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& piece : pieces)
        values.append(piece.toLong());
}

void DDHtmlDialog::DDX_DHtml_CheckBox_Value(DHtmlDataExchange* dx, const QString& id, int& checked)
{
    const QList<DHtmlElementState> boxes = GetElements(id);
    if (boxes.isEmpty())
        return;
    if (dx->m_bSaveAndValidate)
        checked = boxes.first().checked ? 1 : 0;
    else
        SetCheckedOf(id, 0, checked != 0);
}

void DDHtmlDialog::DDX_DHtml_Text_Value(DHtmlDataExchange* dx, const QString& id, QString& value)
{
    const QList<DHtmlElementState> fields = GetElements(id);
    if (dx->m_bSaveAndValidate) {
        if (!fields.isEmpty())
            value = fields.first().value;
    } else {
        SetValueOf(id, value);
    }
}

void DDHtmlDialog::DDX_DHtml_Text_Value(DHtmlDataExchange* dx, const QString& id, long& value)
{
    if (!dx->m_bSaveAndValidate) {
        SetValueOf(id, QString::number(value));
        return;
    }
    const QList<DHtmlElementState> fields = GetElements(id);
    if (fields.isEmpty())
        return;
    int32_t read = 0;
    if (!DNumberLong(fields.first().value, read)) {
        DResourceLanguage::MessageBoxA(DNumberMessage(), DMB::OK);
        SetFocusToElement(id);
        dx->Fail();
        return;
    }
    value = read;
}

void DDHtmlDialog::DDX_DHtml_Text_Value(
    DHtmlDataExchange* dx, const QString& id, double& value, const QString& numberFormat)
{
    // The format's decimal separator: the point when "0.1" reads as 0.1.
    double probe = 0;
    const bool point = DNumberEdit(QStringLiteral("0.1"), numberFormat, probe) && probe == 0.1;
    const QChar separator = point ? QLatin1Char('.') : QLatin1Char(',');
    const QChar other = point ? QLatin1Char(',') : QLatin1Char('.');
    if (!dx->m_bSaveAndValidate) {
        QString text;
        DNumberEdit(value, numberFormat, text);
        text.remove(other);
        SetValueOf(id, text);
        return;
    }
    const QList<DHtmlElementState> fields = GetElements(id);
    if (fields.isEmpty())
        return;
    QString text = fields.first().value;
    text.replace(other, separator);
    double read = 0;
    if (!DNumberEdit(text, numberFormat, read)) {
        DResourceLanguage::MessageBoxA(DNumberMessage(), DMB::OK);
        SetFocusToElement(id);
        dx->Fail();
        return;
    }
    value = read;
}

void DDHtmlDialog::DDX_DHtml_Text_Value(
    DHtmlDataExchange* dx, const QString& id, CDate& value, const QString& dateFormat)
{
    if (!dx->m_bSaveAndValidate) {
        QString text;
        DDateEdit(value, dateFormat, text);
        SetValueOf(id, text);
        return;
    }
    const QList<DHtmlElementState> fields = GetElements(id);
    if (fields.isEmpty())
        return;
    CDate read;
    if (!DDateEdit(fields.first().value, dateFormat, read)) {
        DResourceLanguage::MessageBoxA(DDateMessage(dateFormat), DMB::OK);
        SetFocusToElement(id);
        dx->Fail();
        return;
    }
    value = read;
}

void DDHtmlDialog::DDX_DHtml_Select_Value(DHtmlDataExchange* dx, const QString& id, QString& value)
{
    DDX_DHtml_Text_Value(dx, id, value);
}

void DDHtmlDialog::DDX_DHtml_Select_Value(DHtmlDataExchange* dx, const QString& id, long& value)
{
    QString text;
    int32_t number = int32_t(value);
    DNumberLong(number, text);
    DDX_DHtml_Text_Value(dx, id, text);
    if (dx->m_bSaveAndValidate) {
        number = 0;
        DNumberLong(text, number);
        value = number;
    }
}

#include "DDHtmlDialog.moc"
