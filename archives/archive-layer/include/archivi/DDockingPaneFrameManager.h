#pragma once

// The per-archive manager of module frames, as far as the open archive needs it
// now: the frame table of the archive's type, the navigation section it fills,
// the frames it created (closed together), the layout name and the permission
// questions that decide which panes and menus a frame shows. The windows
// themselves (docking panes, layouts, ribbon tabs) are built on this base by the
// module-frame layer; until then a frame is an object the manager owns and
// closes.
//
// The static descriptions of frames and panes (DDockingPaneFrameInfo and its
// records) are plain data that libraries define as tables.

#include <archivi/archivi_export.h>

#include <QEvent>
#include <QString>

#include <memory>
#include <vector>

class DDockingPaneFrameManager;
class DResourceLanguage;
class QObject;
class QWidget;

// One record of a frame's pane list.
struct DDockingPaneFramePaneInfo
{
    enum Kind : int {
        kindEnd = 0,
        kindFrame = 1, // the frame itself; rectangle left = layout version
        kindPane = 2,
        kindPane3 = 3,
        kindPane4 = 4,
        kindSubFrame = 5,
        kindClosableSubFrame = 12,
    };
    int nKind;
    long lPaneId;
    const char* lpszViewClass; // the class of the view made in the pane, or null
    int nLeft, nTop, nRight, nBottom;
    int nDirection; // 0 left, 1 right, 2 top, 3 bottom
    long lNeighbour;
    int bOpen;
    unsigned nCommand;
    int bMainView;
    const int* pPermission; // component numbers ending with 0; null: always shown
    const struct DDockingPaneFrameInfo* pSubFrame;
};

struct DDockingPaneFrameInfoComponentMenu
{
    int nComponent; // 0 ends the list
    unsigned nCommand;
};

struct DDockingPaneFrameInfo
{
    DResourceLanguage* pResource;
    const DDockingPaneFramePaneInfo* pPane;
    const DDockingPaneFrameInfoComponentMenu* pMenu;
};

// The frame table of an archive type: its frames in section order.
struct DDockingPaneFrameManagerInfo
{
    const DDockingPaneFrameInfo* const* pFrames = nullptr; // null-terminated
    int nComponent = 0;
};

// A module frame created by a frame manager; closing the manager deletes it.
class ARCHIVI_EXPORT DDockingPaneFrame
{
public:
    virtual ~DDockingPaneFrame();
    // Sends a registered message to the frame's main view; 0 without one.
    virtual qintptr SendMainViewMessage(QEvent::Type message, quintptr wParam, qintptr lParam);

    const DDockingPaneFrameInfo* GetFrameInfo() const { return m_pInfo; }
    void SetFrameInfo(const DDockingPaneFrameInfo* info) { m_pInfo = info; }
    long GetID() const { return m_lId; }
    void SetID(long id) { m_lId = id; }
    // The manager that made the frame (set when it takes the frame).
    DDockingPaneFrameManager* GetFrameManager() const { return m_pManager; }
    void SetFrameManager(DDockingPaneFrameManager* manager) { m_pManager = manager; }
    virtual void SetIcon() { }

private:
    const DDockingPaneFrameInfo* m_pInfo = nullptr;
    long m_lId = 0;
    DDockingPaneFrameManager* m_pManager = nullptr;
};

// The navigation section of an archive window.
class ARCHIVI_EXPORT DDockingPaneSection
{
public:
    virtual ~DDockingPaneSection();
    virtual void Populate(DDockingPaneFrameManager* manager);
    virtual void SelectSection(long id);
};

class ARCHIVI_EXPORT DDockingPaneFrameManager
{
public:
    DDockingPaneFrameManager();
    virtual ~DDockingPaneFrameManager();

    DDockingPaneFrameManager(const DDockingPaneFrameManager&) = delete;
    DDockingPaneFrameManager& operator=(const DDockingPaneFrameManager&) = delete;

    virtual void InitFrameManager(QObject* document, QWidget* ribbon, DDockingPaneSection* section,
        QObject* paneManager, DDockingPaneFrameManagerInfo* info);
    virtual void SetSuperFrameManager(DDockingPaneFrameManager* super);
    virtual void PopulateSection(DDockingPaneSection* section);
    virtual bool IsPermission(int what, int item);
    // True without a permission list, else when IsPermission(5, item) holds for
    // one item of the list.
    virtual bool OnCanShowPane(
        const DDockingPaneFrameInfo* frame, const DDockingPaneFramePaneInfo* pane);
    virtual bool OnCanShowMenu(const DDockingPaneFrameInfo* frame, long component);
    virtual QString OnGetFrameName(DDockingPaneFrameManagerInfo* info);
    virtual void OnShowFrame(long id);

    void SetLayoutName(const QString& name) { m_strLayoutName = name; }
    // Whether the frames may lock their docking panes.
    void SetCanDockingLock(int can) { m_bCanDockingLock = can; }
    int GetCanDockingLock() const { return m_bCanDockingLock; }
    QString GetLayoutName() const { return m_strLayoutName; }
    // Closes (deletes) every frame the manager created.
    void Close();
    // Re-initialises the frames that belong to a component (0: all).
    void InitShowFrame(int component);
    void SelectFrame(long id);
    DDockingPaneSection* GetSection() const { return m_pSection; }
    DDockingPaneFrameManagerInfo* GetFrameManagerInfo() const { return m_pInfo; }
    DDockingPaneFrameManager* GetSuperFrameManager() const { return m_pSuper; }
    // Takes a frame made for this manager.
    void AddFrame(std::unique_ptr<DDockingPaneFrame> frame);
    int CountFrame() const { return int(m_frames.size()); }

private:
    DDockingPaneSection* m_pSection = nullptr;
    DDockingPaneFrameManagerInfo* m_pInfo = nullptr;
    DDockingPaneFrameManager* m_pSuper = nullptr;
    QString m_strLayoutName;
    int m_bCanDockingLock = 0;
    std::vector<std::unique_ptr<DDockingPaneFrame>> m_frames;
};
