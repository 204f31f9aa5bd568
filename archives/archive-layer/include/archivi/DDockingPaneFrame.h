#pragma once

// The module windows: DDockingPaneFrameBase is the frame under every module
// window (a QMainWindow with its own command bar and dock widgets, whose layout
// it saves under a name made from its title); DDockingPaneFrame is one module
// window, built from its descriptor's pane table: every view, sub-frame and help
// frame of the table in its own dock widget, tabbed groups, the default layout
// and the one the user saved, commands that show and hide each pane, and the
// module's contextual ribbon tabs. The module's main view hears of the frame's
// life through the registered messages of DDockingPaneFrameMessages, sent as
// DRegisteredEvent.
//
// Commands reach a frame as DMenuCommandEvent and their state is asked with
// DCommandUpdateEvent (the ribbon's and the menus' way). A frame answers its
// pane commands itself and passes the rest to the window of its active pane,
// then to its main view; a command that the frame's permission table does not
// grant is refused here, before any window sees it.

#include <archivi/archivi_export.h>

#include <archivi/DDockingPaneFrameManager.h>

#include <kernix/DRibbonBar.h>

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <memory>

class DCommandUpdateEvent;
class DDockingPaneFrame;
class DDockingPaneManager;
class QDockWidget;
class QMenu;
class QToolBar;

// Sends a command (update null) or the update request of a command to an
// object; true when the object handled it.
ARCHIVI_EXPORT bool DRouteCommand(QObject* target, unsigned id, DCommandUpdateEvent* update);
// Sends a registered message and returns the receiver's answer.
ARCHIVI_EXPORT qintptr DSendRegisteredMessage(
    QObject* target, QEvent::Type message, quintptr wParam, qintptr lParam);

class ARCHIVI_EXPORT DDockingPaneFrameBase : public QMainWindow, public DDockingPaneFrameInfo
{
    Q_OBJECT

public:
    // "Personalizza..." of the command bars.
    static constexpr unsigned s_nIdCustomize = 35001;

    explicit DDockingPaneFrameBase(QWidget* parent = nullptr);
    ~DDockingPaneFrameBase() override;

    virtual DDockingPaneFrameManager* GetFrameManager();
    virtual qintptr SendMainViewMessage(QEvent::Type message, quintptr wParam, qintptr lParam);

    bool Create(const DDockingPaneFrameInfo* info, QWidget* parent, DDockingPaneFrame* mainFrame);
    bool CreateCommandBars();
    void CreatePaneManager();
    DDockingPaneManager* GetPaneManager() const { return m_pPaneManager.get(); }

    void SetTitle(const QString& text);
    QString GetTitle() const { return m_strTitle; }
    QString GetLayoutName() const { return m_strLayoutName; }
    QString GetPaneLayoutName();
    void SaveLayout(bool close, int version);
    void LoadLayout(int version);
    bool IsPanesClosed() const { return m_bPanesClosed; }

    unsigned GetResource() const { return pPane ? pPane->nCommand : 0; }
    bool IsSubFrame() const
    {
        return pPane && pPane->nKind == DDockingPaneFramePaneInfo::kindSubFrame;
    }
    DDockingPaneFrame* GetMainPaneFrame() const { return m_pMainFrame; }
    int EndLoopType() const;
    bool IsEndLoop(const DDockingPaneFramePaneInfo* entry) const;
    QToolBar* GetToolBar() const { return m_pToolBar; }

    // The frame's context menu: its resource menu at the point (the cursor when
    // negative), commands sent to the frame.
    void ContextMenu(const QPoint& point);
    void TrackMenu(unsigned menu, QWidget* owner, const QPoint& point);

    // The control of a command when a bar built from a menu asks for it: pane
    // commands become "Riquadro ..." controls, the frame's own menu a pop-up;
    // anything else is asked of the module's main view.
    virtual bool OnCreateControl(DCreateControlEvent* request);

protected:
    bool event(QEvent* event) override;
    // Update (update not null) or run of a command; true when handled.
    virtual bool OnCmdMsg(unsigned id, DCommandUpdateEvent* update);

    std::unique_ptr<DDockingPaneManager> m_pPaneManager;
    DDockingPaneFrame* m_pMainFrame = nullptr;
    bool m_bPanesClosed = true;
    QString m_strTitle;
    QString m_strLayoutName;
    QToolBar* m_pToolBar = nullptr;
};

// The pane names of a frame, read from its menus.
class ARCHIVI_EXPORT DDockingPaneFrameName
{
public:
    explicit DDockingPaneFrameName(const DDockingPaneFrameInfo* frame = nullptr);
    ~DDockingPaneFrameName();
    DDockingPaneFrameName(DDockingPaneFrameName&&) noexcept;
    DDockingPaneFrameName& operator=(DDockingPaneFrameName&&) noexcept;

    void Load(const DDockingPaneFrameInfo* frame);
    void Load(const DDockingPaneFrameInfo* frame, const DDockingPaneFramePaneInfo* entry);
    // 49507 is always "Filtri"; 0 the menu's first item up to its TAB.
    QString GetName(unsigned id) const;
    QString GetName(const DDockingPaneFramePaneInfo* entry) const
    {
        return GetName(entry ? entry->nCommand : 0);
    }

private:
    std::unique_ptr<QMenu> m_pMenu;
};

class ARCHIVI_EXPORT DDockingPaneFrame : public DDockingPaneFrameBase
{
    Q_OBJECT

public:
    // Commands of every frame.
    static constexpr unsigned s_nIdDockingLock = 49500; // "Mantieni visibile"
    static constexpr unsigned s_nIdRestoreLayout = 49503; // "Ripristina riquadri"
    static constexpr unsigned s_nIdRestoreWindow = 49506; // the archive window's own panes
    static constexpr unsigned s_nIdFilter = 49507;

    struct PaneWndInfo
    {
        QPointer<QWidget> pWnd;
        DDockingPaneFrameBase* pFrame = nullptr;
        const DDockingPaneFramePaneInfo* pEntry = nullptr;
        bool bShow = true;
        QString strName;
    };

    explicit DDockingPaneFrame(QWidget* parent = nullptr);
    ~DDockingPaneFrame() override;

    DDockingPaneFrameManager* GetFrameManager() override { return m_pManager; }
    qintptr SendMainViewMessage(QEvent::Type message, quintptr wParam, qintptr lParam) override;
    virtual void OnDockingShow();
    virtual void OnDockingHide();
    virtual void OnDockingSaveData();

    bool Create(DDockingPaneFrameManager* manager, const DDockingPaneFrameInfo* info, long id);
    long GetID() const { return m_lId; }
    DDockingPaneManager* GetParentPaneManager() const;
    QString GetRootFrameName() const;
    DDockingPaneFrameBase* GetActiveFrame();

    // ---- views ----
    QWidget* GetView() const;
    QWidget* GetView(unsigned paneId) const;
    QWidget* GetView(const char* className) const;
    QWidget* GetMainViewMessage() const;
    QList<QWidget*> GetViews() const;
    const DDockingPaneFramePaneInfo* GetPaneInfo(unsigned paneId) const;
    unsigned GetPaneID(const char* className) const;
    bool GetPaneWndInfo(const char* className, PaneWndInfo& info) const;
    bool TestPaneWndInfo(const char* className) const;

    // ---- panes ----
    QDockWidget* FindPane(const DDockingPaneFramePaneInfo* entry) const;
    void ShowPane(const DDockingPaneFramePaneInfo* entry);
    void ClosePane(const DDockingPaneFramePaneInfo* entry);
    void FloatPane(const DDockingPaneFramePaneInfo* entry);
    bool IsPaneClosed(const DDockingPaneFramePaneInfo* entry) const;
    bool IsPaneHide(const DDockingPaneFramePaneInfo* entry) const;
    void SetPaneHide(const DDockingPaneFramePaneInfo* entry, bool hide);
    QString GetName(const DDockingPaneFramePaneInfo* entry) const;
    void SetTitle(const char* className, const QString& title);
    using DDockingPaneFrameBase::SetTitle;
    void TogglePaneView(const DDockingPaneFramePaneInfo* entry);

    // ---- layout ----
    void CreateDefaultPanes();
    void CheckLayout();
    void LoadLayout();
    void SaveLayout(bool close);
    void RestoreLayout();
    void DockingLock();
    bool IsDockingLock() const;
    void SetDockingLockFlag(bool lock) { m_bDockingLock = lock; }

    // ---- ribbon ----
    DRibbonBar* RibbonBarGet() const;
    DRibbonTab* RibbonBarShowTab(unsigned id, const QString& caption, int color);
    void RibbonBarHideTab(unsigned id);
    void RibbonBarHide();
    void RibbonBarDestroy();
    void RibbonBarLockRedraw();
    void RibbonBarUnlockRedraw();

    const QList<DDockingPaneFrameBase*>& GetFrames() const { return m_frameList; }
    bool OnCreateControl(DCreateControlEvent* request) override;

    // F11 or F12 held while a command is chosen: the link text of the command
    // is shown instead of running it. Tests and the program set the keys' test.
    static void SetLinkKeyTest(std::function<int()> test);

protected:
    bool OnCmdMsg(unsigned id, DCommandUpdateEvent* update) override;
    bool event(QEvent* event) override;

private:
    friend class DDockingPaneManager;
    PaneWndInfo* Record(const DDockingPaneFramePaneInfo* entry);
    const PaneWndInfo* Record(const DDockingPaneFramePaneInfo* entry) const;
    bool Build();
    QDockWidget* MakePane(DDockingPaneFrameBase* holder, const DDockingPaneFramePaneInfo* entry,
        const QString& title);
    void OnPaneClosed(QDockWidget* pane);

    DDockingPaneFrameManager* m_pManager = nullptr;
    long m_lId = 0;
    QPointer<QWidget> m_pMainView;
    bool m_bDockingLock = false;
    QHash<const DDockingPaneFramePaneInfo*, PaneWndInfo> m_panes;
    QList<DDockingPaneFrameBase*> m_frameList;
    QHash<QByteArray, const DDockingPaneFramePaneInfo*> m_classes;
    QList<unsigned> m_ribbonTabs;
    bool m_bDestroying = false;
};
