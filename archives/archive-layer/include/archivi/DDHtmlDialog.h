#pragma once

// The base of every HTML window of the program (HTML dialogs of the modules,
// the pages and the sheet of wizards in panes, the help pane): a web view whose
// links of the "quarvel:" scheme become commands of the program, whose links
// into help files open the help viewer, whose element clicks and focus losses
// reach two virtual operations with the element's id, and whose form fields are
// bound to program variables by the data-exchange helpers, with the number and
// date formats of the system.
//
// Command links are obeyed only on the program's own pages (pages of the
// library resources, of the program's folder, of the help and models folders,
// and HTML the program gives the view itself) and only in the page's main frame;
// elsewhere they are dropped. A link to an outside address opens in the
// desktop's browser, never inside the view.
//
// The page talks to the program through a web channel that lives in a script
// world of its own, out of reach of the page's scripts: a link or a form that
// names a command is sent with the state of the page's form fields, so that the
// program reads the fields as they were when the user chose the command. The
// data-exchange helpers read that state, and write into the page when loading.
//
// The "quarvel" and "app" schemes are registered with the web engine when the
// library loads, before any application object exists.

#include <archivi/archivi_export.h>

#include <archivi/DHTTPCommand.h>

#include <kernix/DDate.h>

#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QWidget>

#include <functional>

class DDHtmlBridge;
class DDHtmlPage;
class QWebChannel;
class QWebEngineView;

// The direction and outcome of one data exchange.
class ARCHIVI_EXPORT DHtmlDataExchange
{
public:
    explicit DHtmlDataExchange(bool save)
        : m_bSaveAndValidate(save)
    {
    }
    bool m_bSaveAndValidate;
    bool m_bFailed = false;
    void Fail() { m_bFailed = true; }
};

// The state of one form element of the page, as last reported.
struct DHtmlElementState
{
    QString id;
    QString name;
    QString type;
    QString value;
    bool checked = false;
};

class ARCHIVI_EXPORT DDHtmlDialog : public QWidget
{
    Q_OBJECT

public:
    // "Not handled" answer of the element-event operations.
    static constexpr long s_nMemberNotFound = long(0x80020003);

    explicit DDHtmlDialog(QWidget* parent = nullptr);
    ~DDHtmlDialog() override;

    // Registers the program's schemes; the library does it when it loads.
    static void RegisterSchemes();
    // Whether the address is a page of the program.
    static bool IsOwnPage(const QUrl& url);
    // Folders whose pages count as the program's own besides the program's,
    // the help and the models folders.
    static void AddOwnFolder(const QString& folder);
    // Opens an outside address (the desktop's browser unless replaced).
    static void SetOpenExternal(std::function<void(const QUrl&)> open);

    QWebEngineView* GetView() const { return m_pView; }
    void Navigate(const QUrl& url);
    // Shows HTML of the program; relative addresses resolve against the base,
    // which must be a place of the program's own pages.
    void SetHtml(const QString& html, const QUrl& base = QUrl());
    // The HTML resource of that number in the current resources.
    bool LoadFromResource(unsigned id);
    QUrl GetUrl() const;
    // The page finished loading and its channel to the program is up.
    bool IsDocumentReady() const { return m_bReady; }

    virtual long OnHtmlOnClick(const QString& id);
    virtual long OnHtmlOnFocusOut(const QString& id);
    virtual int OnHtmlCommand(DHTTPCommand& command, const QByteArray& post);
    // A link of the "app" scheme chosen in the main frame of one of the
    // program's own pages: the text after "app:", as written. Nothing here.
    virtual void OnAppLink(const QString& command);
    virtual void OnDocumentComplete(const QUrl& url);
    // The program's data exchange with the page's fields; empty here.
    virtual void DoDataExchange(DHtmlDataExchange* dx);
    // Runs the data exchange; false when a field was refused.
    bool UpdateData(bool save);

    // ---- element access ----
    QList<DHtmlElementState> GetElements(const QString& idOrName) const;
    const QList<DHtmlElementState>& GetAllElements() const { return m_elements; }
    void SetElementText(const QString& id, const QString& text);
    void SetElementHtml(const QString& id, const QString& html);
    void SetElementDisplay(const QString& id, bool shown);
    void SetFocusToElement(const QString& id);
    // Runs a script in the program's own world of the page.
    void RunScript(const QString& script);

    // ---- data exchange ----
    void DDX_DHtml_Radio_Value(DHtmlDataExchange* dx, const QString& id, QString& value);
    void DDX_DHtml_Radio_Value(DHtmlDataExchange* dx, const QString& id, long& value);
    void DDX_DHtml_CheckBox_Value(DHtmlDataExchange* dx, const QString& id, QString& values);
    void DDX_DHtml_CheckBox_Value(DHtmlDataExchange* dx, const QString& id, QList<long>& values);
    void DDX_DHtml_CheckBox_Value(DHtmlDataExchange* dx, const QString& id, int& checked);
    void DDX_DHtml_Text_Value(DHtmlDataExchange* dx, const QString& id, QString& value);
    void DDX_DHtml_Text_Value(DHtmlDataExchange* dx, const QString& id, long& value);
    void DDX_DHtml_Text_Value(
        DHtmlDataExchange* dx, const QString& id, double& value, const QString& numberFormat);
    void DDX_DHtml_Text_Value(
        DHtmlDataExchange* dx, const QString& id, CDate& value, const QString& dateFormat);
    void DDX_DHtml_Select_Value(DHtmlDataExchange* dx, const QString& id, QString& value);
    void DDX_DHtml_Select_Value(DHtmlDataExchange* dx, const QString& id, long& value);
    void DDX_DHtml_Radio_Value(const QString& id, QString& value, bool save);
    void DDX_DHtml_CheckBox_Value(const QString& id, QString& values, bool save);

Q_SIGNALS:
    // After OnDocumentComplete.
    void documentReady();
    // After a command link was handled (or dropped).
    void commandDone();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class DDHtmlBridge;
    friend class DDHtmlPage;
    void OnBridgeReady(const QVariantList& elements);
    void OnBridgeCommand(const QString& link, const QString& post, const QVariantList& elements);
    void OnBridgeEvent(const QString& type, const QString& id, const QVariantList& elements);
    void SetElements(const QVariantList& elements);
    // A navigation of the page: true when it may go on.
    bool OnBeforeNavigate(const QUrl& url, bool isMainFrame, bool userAction);
    void RunCommand(const QString& link, const QByteArray& post);
    // A link into a help file ("name.chm::/topic"): opened in the help viewer.
    bool OpenHelpLink(const QString& text);
    void SetValueOf(const QString& key, const QString& value);
    void SetCheckedOf(const QString& key, int index, bool checked);

    QWebEngineView* m_pView = nullptr;
    DDHtmlPage* m_pPage = nullptr;
    QWebChannel* m_pChannel = nullptr;
    DDHtmlBridge* m_pBridge = nullptr;
    QList<DHtmlElementState> m_elements;
    bool m_bReady = false;
};
