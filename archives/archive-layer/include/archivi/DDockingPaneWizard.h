#pragma once

// Wizards that take the place of the view inside a module window until they
// end, instead of opening a modal window.
//
// DDockingPaneWizardSheet is the wizard as a whole: an HTML window showing the
// shared page "Wizard.htm" (title, page counter, the page's title and text, and
// the links Back, Next, Finish and Cancel); it keeps a chain of wizards
// (DDockingPaneWizard, implemented by the modules), numbers their pages across
// the chain, moves between pages and ends the wizard. A page is either an HTML
// page (the sheet's HTML page view) or a dialog of the module
// (DDockingPaneWizardDialog). DDockingPaneWizardView is what the wizard puts in
// the window: the sheet on the left, a splitter bar, and the current page.
//
// While a wizard is shown its window is in preview state 220 (the window's
// dynamic property "quarvelPreviewState"); when it ends the window is asked,
// with the registered message "BrontelShowFrame", to show a module frame and
// panes (wParam the frame id, lParam a QList<QByteArray>* of pane classes).

#include <archivi/archivi_export.h>

#include <archivi/DDHtmlDialog.h>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

class DCommandUpdateEvent;
class DDockingPaneWizardSheet;
class DDockingPaneWizardView;
class QMainWindow;

class ARCHIVI_EXPORT DDockingPaneWizard
{
public:
    DDockingPaneWizard() = default;
    DDockingPaneWizard(const DDockingPaneWizard&) = default;
    DDockingPaneWizard& operator=(const DDockingPaneWizard&) = default;
    virtual ~DDockingPaneWizard();

    virtual int OnWizardCancel();
    virtual int OnWizardFinish();
    virtual void OnWizardInit();
    virtual int OnWizardSetActivePage(int page);
    virtual int OnWizardKillActivePage(int page);
    virtual void HtmlPageViewDoDataExchange(DHtmlDataExchange* dx, int page);
    virtual void OnWizardAdd();
    virtual void OnWizardRemove();
    virtual void OnCalcolatePages();
    virtual int GetTotalPages();
    virtual long OnHtmlPageViewOnClick(const QString& id);
    virtual long OnHtmlPageViewOnFocusOut(const QString& id);
    virtual int OnHtmlCommand(DHTTPCommand& command, const QByteArray& post);
    virtual int OnCmdMsgUpdate(DCommandUpdateEvent* update, int page);
    virtual int OnCmdMsgCommand(unsigned id, int page);

    DDockingPaneWizardSheet* GetSheet() const { return m_pSheet; }
    int GetPage() const;

private:
    friend class DDockingPaneWizardSheet;
    DDockingPaneWizardSheet* m_pSheet = nullptr;
};

// The HTML page of the current step.
class ARCHIVI_EXPORT DDockingPaneWizardDHtmlDialog : public DDHtmlDialog
{
    Q_OBJECT

public:
    explicit DDockingPaneWizardDHtmlDialog(QWidget* parent, DDockingPaneWizardSheet* sheet);
    ~DDockingPaneWizardDHtmlDialog() override;

    void DoDataExchange(DHtmlDataExchange* dx) override;
    int OnHtmlCommand(DHTTPCommand& command, const QByteArray& post) override;
    long OnHtmlOnClick(const QString& id) override;
    long OnHtmlOnFocusOut(const QString& id) override;
    void OnDocumentComplete(const QUrl& url) override;

    QHash<QString, QString> m_presetElements;

private:
    DDockingPaneWizardSheet* m_pSheet;
};

// A page that is a dialog of the module; its title label takes the wizard's
// title font.
class ARCHIVI_EXPORT DDockingPaneWizardDialog : public QWidget
{
    Q_OBJECT

public:
    explicit DDockingPaneWizardDialog(QWidget* parent = nullptr);
    ~DDockingPaneWizardDialog() override;
    void SetTitle(QWidget* title);
};

class ARCHIVI_EXPORT DDockingPaneWizardSheet : public DDHtmlDialog
{
    Q_OBJECT

public:
    // The preview state of a window that shows a wizard.
    static constexpr int s_nPreviewState = 220;

    DDockingPaneWizardSheet();
    ~DDockingPaneWizardSheet() override;

    // ---- chain ----
    int AddWizard(DDockingPaneWizard& wizard);
    int InsertWizardAfter(DDockingPaneWizard* after, DDockingPaneWizard& wizard);
    int InsertWizardBefore(DDockingPaneWizard* before, DDockingPaneWizard& wizard);
    int RemoveWizard(DDockingPaneWizard& wizard);
    void RemoveAllWizard();
    int CountWizard() const { return int(m_wizards.size()); }
    bool IsMultiWizard() const { return !m_wizards.isEmpty(); }
    // The wizard that holds a page of the chain and the page's number in it;
    // throws std::invalid_argument for a page below 1 or an empty chain.
    DDockingPaneWizard* GetWizard(int page, int* local = nullptr);
    int GetPage() const { return m_nCurrentPage; }
    void SetPage(int page);
    void CalcolatePages();
    void SetTotalPages(int total);
    int GetStoredTotalPages() const { return m_nTotalPages; }

    // ---- running ----
    int Create(QWidget* view);
    void EndWizard();
    virtual int OnWizardNextPage();
    virtual int OnWizardBackPage();
    virtual int OnWizardFinish();
    virtual int OnWizardCancel();
    virtual void OnWizardInit();
    virtual int OnWizardSetActivePage(int page);
    virtual int OnWizardKillActivePage(int page);
    virtual int GetTotalPages();
    virtual void OnCalcolatePages();
    virtual void HtmlPageViewDoDataExchange(DHtmlDataExchange* dx, int page);
    virtual long OnHtmlPageViewOnClick(const QString& id);
    virtual long OnHtmlPageViewOnFocusOut(const QString& id);
    void SendWizardOnWizardInit();
    int SendWizardOnWizardFinish();
    int SendWizardOnWizardCancel();
    void SetShowFrame(long id);
    void SetShowPane(const QByteArray& className);

    // ---- the sheet's page ----
    void SetTitle(const QString& title);
    void SetPageTitle(const QString& title);
    void SetPageHTMLTitle(const QString& html);
    void SetPagePreTitle(const QString& html);
    void SetPageBody(const QString& html);
    void UpdateBackNext();
    void Resize();
    void LoadPage();
    // Which of the four links the sheet's page shows ("WizardSpanBack", ...).
    bool IsLinkShown(const QString& span) const { return m_shownLinks.value(span, false); }

    // ---- the page window ----
    void SetPageView(QWidget* page);
    QWidget* GetPageView() const { return m_pPageView; }
    void SetHtmlPageView(unsigned resourceId);
    void SetHtmlPageView(const QString& html);
    DDockingPaneWizardDHtmlDialog* HtmlPageViewCreate();
    DDockingPaneWizardDHtmlDialog* GetHtmlPageView() const { return m_pHtmlPageView; }
    void HtmlPageViewSetElementText(const QString& id, const QString& text);
    void HtmlPageViewSetElementHtml(const QString& id, const QString& html);
    void HtmlPageViewCreateSetElement(const QString& id, const QString& html);
    void HtmlPageViewCreateRemoveAllElement();
    int HtmlPageViewUpdateData(bool save);

    void DDX_HtmlPageView_Radio_Value(DHtmlDataExchange* dx, const QString& id, QString& value);
    void DDX_HtmlPageView_Radio_Value(DHtmlDataExchange* dx, const QString& id, long& value);
    void DDX_HtmlPageView_CheckBox_Value(DHtmlDataExchange* dx, const QString& id, QString& values);
    void DDX_HtmlPageView_CheckBox_Value(
        DHtmlDataExchange* dx, const QString& id, QList<long>& values);
    void DDX_HtmlPageView_CheckBox_Value(DHtmlDataExchange* dx, const QString& id, int& checked);
    void DDX_HtmlPageView_Text_Value(DHtmlDataExchange* dx, const QString& id, QString& value);
    void DDX_HtmlPageView_Text_Value(DHtmlDataExchange* dx, const QString& id, long& value);
    void DDX_HtmlPageView_Text_Value(
        DHtmlDataExchange* dx, const QString& id, double& value, const QString& numberFormat);
    void DDX_HtmlPageView_Text_Value(
        DHtmlDataExchange* dx, const QString& id, CDate& value, const QString& dateFormat);
    void DDX_HtmlPageView_Select_Value(DHtmlDataExchange* dx, const QString& id, QString& value);
    void DDX_HtmlPageView_Select_Value(DHtmlDataExchange* dx, const QString& id, long& value);

    int OnHtmlCommand(DHTTPCommand& command, const QByteArray& post) override;
    void OnDocumentComplete(const QUrl& url) override;
    DDockingPaneWizardView* GetWizardView() const { return m_pWizardView; }

    // The address of "Wizard.htm" of the interface language: beside the program
    // when installed there, else the library's own copy.
    static QUrl GetWizardPage();

protected:
    bool event(QEvent* event) override;

private:
    QList<DDockingPaneWizard*> m_wizards;
    int m_nTotalPages = 0;
    int m_nCurrentPage = 1;
    QPointer<QWidget> m_pPageView;
    DDockingPaneWizardDHtmlDialog* m_pHtmlPageView = nullptr;
    DDockingPaneWizardView* m_pWizardView = nullptr;
    QHash<QString, bool> m_shownLinks;
};

class ARCHIVI_EXPORT DDockingPaneWizardView : public QWidget
{
    Q_OBJECT

public:
    explicit DDockingPaneWizardView(QWidget* parent = nullptr);
    ~DDockingPaneWizardView() override;

    QRect GetViewRect() const;
    QRect GetSplitRect() const;
    int GetSplitPosition() const { return m_nSplitPosition; }
    void SetShowFrame(long id) { m_lShowFrame = id; }
    void SetShowPane(const QByteArray& className);
    void PostWizardClose();
    void OnWizardClose();
    void Layout();

    QMainWindow* m_pFrame = nullptr;
    QPointer<QWidget> m_pDisabledWindow;
    QPointer<QWidget> m_pPreviousView;
    DDockingPaneWizardSheet* m_pSheet = nullptr;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_nSplitPosition = 210;
    int m_nTrackOffset = 0;
    bool m_bTracking = false;
    QList<QByteArray> m_showPanes;
    long m_lShowFrame = 0;
    bool m_bClosed = false;
};
