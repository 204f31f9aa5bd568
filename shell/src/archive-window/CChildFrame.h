#pragma once

// The window of an open archive inside the main window. It knows no module: it
// gives the archive's frame manager a navigation section in a pane at its left
// (pane 10000), an inner window (CSuiteView) with a pane manager of its own in
// whose view the module frames are shown, and its document. It routes the
// commands of the ribbon to the active module frame first, keeps the layout of
// its own pane per archive type and interface language, closes its panes
// during print preview, and answers "BrontelGetPaneManager" (the print
// preview's question for its pane manager) and "BrontelShowFrame" (a wizard
// that ends shows a module frame with given panes again).
//
// The preview state is a number: 0 normal, 220 while a wizard of a module
// holds the window, any other value print preview.
//
// The window is a QMainWindow placed in a tab (a sub-window) of the main
// window's MDI area; its title's first line is the window's caption, the text
// after the line break its tab's.

#include <archivi/DDockingPaneFrame.h>
#include <archivi/DDockingPaneManager.h>

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <memory>

class CSuiteDoc;
class CSuiteView;
class DCommandUpdateEvent;
class DDockingPaneSection;
class QMdiSubWindow;

class CChildFrame : public QMainWindow
{
    Q_OBJECT

public:
    enum : long {
        idSectionsPane = 10000,
        idSection = 1000,
    };
    // The preview value of a wizard shown in the window.
    static constexpr int s_nWizardPreview = 220;

    explicit CChildFrame(CSuiteDoc* document, QWidget* parent = nullptr);
    ~CChildFrame() override;

    // Builds the client, the section and the panes (with the saved layout).
    virtual bool Create();

    CSuiteDoc* GetDocument() const { return m_pDocument; }
    DDockingPaneSection* GetSection() const { return m_pSection; }
    DDockingPaneManager* GetPaneManager() const { return m_paneManager.get(); }
    DDockingPaneManager* GetViewManager() const { return m_viewManager.get(); }
    CSuiteView* GetInnerWindow() const { return m_pInner; }
    QString GetLayoutName() const { return m_strLayoutName; }

    // The active module frame, or this window in print preview or when none.
    QObject* GetActiveFrame();
    virtual void InitLayoutName();
    virtual void CreateDefaultPanes();
    void ShowSections(bool close);
    bool IsSectionsClosed() const;
    void SelectCurrentFrame();

    // 0, 220 (a wizard) or another value (print preview).
    int GetPreviewState() const;
    bool IsPrintPreview() const;
    virtual void OnSetPreviewMode(int preview);

    // The whole route of a command: active module frame and its view, the
    // window's own commands, the document, the program.
    bool OnCmdMsg(unsigned id, DCommandUpdateEvent* update);
    // The window's own commands only.
    virtual bool OnOwnCmdMsg(unsigned id, DCommandUpdateEvent* update);

    // The caption (the title's first line) and the tab's text.
    QString GetFrameTitle() const { return m_strFrameTitle; }
    QString GetTabText() const;
    void OnUpdateFrameTitle();

    // The sub-window of the main window that holds this window.
    QMdiSubWindow* GetSubWindow() const;

    // The end of the window: the layout saved, the section deleted (the
    // document has closed its archive first).
    void OnDestroyWindow();

Q_SIGNALS:
    void frameTitleChanged();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    std::unique_ptr<DDockingPaneManager> m_paneManager;
    std::unique_ptr<DDockingPaneManager> m_viewManager;
    DDockingPaneSection* m_pSection = nullptr;
    QString m_strLayoutName;
    CSuiteDoc* m_pDocument;
    DDockingPaneFrameManager* m_pPreviewFrameManager = nullptr;
    long m_nPreviewFrameId = 0;
    int m_bPreview = 0;
    QByteArray m_previewLayout;
    bool m_bHasPreviewLayout = false;
    QString m_strFrameTitle;
    DDockingPaneView* m_pFirstView = nullptr;
    DDockingPaneView* m_pSecondView = nullptr;
    CSuiteView* m_pInner = nullptr;
    bool m_bDestroyed = false;
};

// The window of the start page: shown maximised, nothing else of its own.
class CChildFrameHelp : public QWidget
{
    Q_OBJECT

public:
    explicit CChildFrameHelp(QWidget* parent = nullptr);
    ~CChildFrameHelp() override;
};
