#pragma once

// The docking panes of a window and the view of an archive window.
//
// DDockingPaneManager keeps the dock widgets of one QMainWindow by pane id
// (object name "Pane<id>", so that saveState/restoreState find them) and saves
// and restores their arrangement through DDockingPaneManagerLayout. Every module
// frame with panes owns one; the archive window has one too, with a view
// (DDockingPaneView, its central widget) that shows the current module frame
// (the view frame), frames shown as panes beside it (linked frames, frames the
// user keeps visible), and the arrangement of those panes per view frame, saved
// as "<layout name>-<frame id>-v<version>". Pane ids from 1000 up belong to the
// archive window itself and are left alone.
//
// DDockingPaneView hosts one window or shows a message; DDockingPaneFormView and
// DDockingPaneDialog are the pane forms whose Enter and Escape close nothing;
// DDockingPaneControl is the ribbon control that lists a frame's pane commands.

#include <archivi/archivi_export.h>

#include <archivi/DDockingPaneFrameManager.h>

#include <kernix/DRibbonControl.h>

#include <QDialog>
#include <QDockWidget>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>

class DDockingPaneFrame;
class DDockingPaneManager;
class QMainWindow;

// A docking pane: a dock widget that tells its manager when the user closes it.
class ARCHIVI_EXPORT DDockingPane : public QDockWidget
{
    Q_OBJECT

public:
    DDockingPane(DDockingPaneManager* manager, long id, QWidget* parent);
    ~DDockingPane() override;
    long GetID() const { return m_lId; }
    bool IsClosed() const { return isHidden(); }
    // The short title after the line feed, when the title has one.
    void SetTitle(const QString& title);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    DDockingPaneManager* m_pManager;
    long m_lId;
};

class ARCHIVI_EXPORT DDockingPaneView : public QWidget
{
    Q_OBJECT

public:
    explicit DDockingPaneView(QWidget* parent = nullptr);
    ~DDockingPaneView() override;

    void SetFrame(QWidget* frame);
    QWidget* GetFrame() const { return m_pFrame; }
    void SetMessage(const QString& message);
    QString GetMessage() const { return m_strMessage; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QWidget> m_pFrame;
    QString m_strMessage;
};

class ARCHIVI_EXPORT DDockingPaneManager : public QObject
{
    Q_OBJECT

public:
    struct ShowFrameInfo
    {
        QRect rect;
        bool bFloating = false;
        long lId = 0;
    };
    // Pane ids from this one up are the window's own.
    static constexpr long s_nFirstWindowPane = 1000;

    explicit DDockingPaneManager(QMainWindow* window);
    ~DDockingPaneManager() override;

    QMainWindow* GetWindow() const { return m_pWindow; }

    // ---- panes ----
    DDockingPane* CreatePane(long id, const QRect& rect, int direction, DDockingPane* neighbour);
    DDockingPane* FindPane(long id) const;
    QList<DDockingPane*> GetPanes() const;
    void ShowPane(DDockingPane* pane);
    void ClosePane(DDockingPane* pane);
    void DestroyPane(DDockingPane* pane);
    void DestroyAll();
    void AttachPane(DDockingPane* pane, DDockingPane* head);
    void SelectPane(DDockingPane* pane);
    void FloatPane(DDockingPane* pane, const QRect& rect);
    void DockPanePoint(DDockingPane* pane, int direction);
    bool LoadLayout(const QString& name, int version);
    void SaveLayout(const QString& name, int version);
    // While the user closes a pane.
    virtual void OnPaneClosed(DDockingPane* pane);

    // ---- the archive window ----
    void SetView(DDockingPaneView* view);
    DDockingPaneView* GetView() const { return m_pView; }
    void SetViewFrame(DDockingPaneFrame* frame);
    DDockingPaneFrame* GetViewFrame() const { return m_pViewFrame; }
    void SetViewMessage(const QString& message);
    void SetActiveFrame(DDockingPaneFrame* frame) { m_pActiveFrame = frame; }
    DDockingPaneFrame* GetActiveFrameWnd() const { return m_pActiveFrame; }
    void AttachFrameManager(DDockingPaneFrameManager* manager);
    void DetachFrameManager(DDockingPaneFrameManager* manager);
    const QList<DDockingPaneFrameManager*>& GetFrameManagers() const { return m_managers; }
    const QList<long>& GetKeptFrames() const { return m_keptFrames; }
    QString GetViewLayoutName() const;

    virtual void CreateDefaultPanes();
    virtual void OnLoadLayout();
    virtual void OnSaveLayout();
    void CheckFrames();
    void DestroyFrames();

private:
    friend class DDockingPaneFrame;
    QMainWindow* m_pWindow;
    QHash<long, DDockingPane*> m_panes;
    DDockingPaneView* m_pView = nullptr;
    QPointer<DDockingPaneFrame> m_pViewFrame;
    QPointer<DDockingPaneFrame> m_pActiveFrame;
    QList<DDockingPaneFrameManager*> m_managers;
    QList<long> m_keptFrames;
};

// A pane form: Enter and Escape close nothing; disabled controls and labels
// stand on the pane's background.
class ARCHIVI_EXPORT DDockingPaneFormView : public QWidget
{
    Q_OBJECT

public:
    explicit DDockingPaneFormView(QWidget* parent = nullptr);
    ~DDockingPaneFormView() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class ARCHIVI_EXPORT DDockingPaneDialog : public QDialog
{
    Q_OBJECT

public:
    explicit DDockingPaneDialog(QWidget* parent = nullptr);
    ~DDockingPaneDialog() override;
    void accept() override { }
    void reject() override { }

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Expands, when its bar is laid out, into one button per pane command of a
// frame ("Riquadro <name>", checked while the pane is open), with the panes of
// groups and sub-frames in pop-ups, and optionally "Ripristina riquadri".
class ARCHIVI_EXPORT DDockingPaneControl : public DRibbonControl
{
    Q_OBJECT

public:
    DDockingPaneControl(DDockingPaneFrameManager* manager, const DDockingPaneFrameInfo* frame,
        const DDockingPaneFramePaneInfo* entry, unsigned stopId);
    ~DDockingPaneControl() override;
    void AddRepair(int repair) { m_nRepair = repair; }
    void OnCalcDynamicSize() override;

private:
    DDockingPaneFrameManager* m_pManager;
    const DDockingPaneFrameInfo* m_pFrame;
    const DDockingPaneFramePaneInfo* m_pEntry;
    unsigned m_nStopId;
    int m_nRepair = 0;
};
