#pragma once

// Module windows described by static tables, and the per-archive manager that
// turns the tables into windows.
//
// A module describes once, in static storage:
// - a frame-manager table (DDockingPaneFrameManagerInfo): a header entry, then
//   the archive's sections in the order the navigation section lists them, each
//   naming the frame descriptor that shows it, ended by an entry with a negative
//   id; children follow their parent directly;
// - per frame, a descriptor (DDockingPaneFrameInfo) with its pane table
//   (DDockingPaneFramePaneInfo entries: the frame header, panes, sub-frames,
//   groups of tabbed panes, the help bracket, linked frames, ended by type 0) and
//   its command permission table (DDockingPaneFrameInfoComponentMenu pairs).
//
// Windows named by a pane table are made by class name (DDockingPaneClass), the
// way a module registers its views. Menus (names, frame menus) are the menu
// resources of DMenu, loaded with the module's resources current.
//
// Every open archive is a frame manager. The archive window gives it its
// document, the ribbon, the navigation section and the archive window's pane
// manager; the manager creates the frame of a section on first use, shows it in
// the archive window's view or as a docking pane of that window (a linked
// frame), and decides from the tables and the user's permissions which sections,
// panes and commands the user may see. A manager may be chained under a super
// manager: everything then lives in the root manager of the chain.
//
// Permissions are not only a matter of what is shown: a frame refuses a command
// that its permission table does not grant, in its command handler, whatever
// control or link sent it.

#include <archivi/archivi_export.h>

#include <kernix/DSinkServer.h>

#include <QEvent>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>

class DDockingPaneFrame;
class DDockingPaneFrameManager;
class DDockingPaneManager;
class DCreateControlEvent;
class DResourceLanguage;
class DRibbonBar;
class DRibbonControl;
class DRibbonControls;
class QDockWidget;
class QMenu;
class QObject;
class QWidget;

// One entry of a frame's pane table (fourteen words). For a header entry (types
// 1, 5, 9) nLeft is the layout version (type 1), nTop the icon bitmap and
// nCommand the frame's resource id (its menu, toolbar and accelerators).
struct DDockingPaneFramePaneInfo
{
    enum Kind : int {
        kindEnd = 0,
        kindFrame = 1,
        kindPane = 2,
        kindPane3 = 3,
        kindPane4 = 4,
        kindSubFrame = 5,
        kindSubFrameEnd = 6,
        kindGroup = 7,
        kindGroupEnd = 8,
        kindHelp = 9,
        kindDockingLock = 10, // a pane made only while the manager allows docking lock
        kindHelpEnd = 11,
        kindLinkedFrame = 12,
    };
    // The pane id of a frame's client view (not a docking pane).
    static constexpr long s_nFirstView = 0xE900;

    int nKind;
    long lPaneId;
    const char* lpszViewClass; // the class of the window made for the entry, or null
    int nLeft, nTop, nRight, nBottom;
    int nDirection; // 0 left, 1 right, 2 top, 3 bottom
    long lNeighbour;
    int bOpen;
    unsigned nCommand;
    int bMainView;
    const int* pPermission; // permission items ending with 0; null: always shown
    const struct DDockingPaneFrameInfo* pSubFrame; // the linked frame (type 12)

    bool IsPane() const
    {
        return lPaneId != 0 || nKind == kindPane || nKind == kindPane3 || nKind == kindPane4
            || nKind == kindSubFrame;
    }
    int GetVersion() const { return nLeft; }
    int GetIconBitmap() const { return nTop; }
    unsigned GetResource() const { return nCommand; }
    QRect GetRect() const { return QRect(nLeft, nTop, nRight - nLeft, nBottom - nTop); }
};

// {command, permission item}; a pair with command 0 ends the table.
struct DDockingPaneFrameInfoComponentMenu
{
    unsigned nCommand;
    int nItem;
};

struct DDockingPaneFrameInfo
{
    DResourceLanguage* pResource;
    const DDockingPaneFramePaneInfo* pPane;
    const DDockingPaneFrameInfoComponentMenu* pMenu;
};

// One entry of a frame-manager table (seven words). The header has a negative
// id, the module's resource language and the names menu, and shown flag 1; the
// table ends with an entry whose id is negative (-2).
struct DDockingPaneFrameManagerInfo
{
    long lId;
    long lParent;
    DResourceLanguage* pResource;
    unsigned nMenu;
    const DDockingPaneFrameInfo* pFrame;
    long lReserved;
    int bShow;
};

// What a window made from a pane table is told of its place.
struct DDockingPaneCreateContext
{
    QObject* pDocument = nullptr;
    DDockingPaneFrameManager* pManager = nullptr;
    DDockingPaneFrame* pFrame = nullptr;
    const DDockingPaneFramePaneInfo* pEntry = nullptr;
};

// The window classes that pane tables name. A library registers its classes at
// load (DDockingPaneClassRegistrar); names are matched exactly.
class ARCHIVI_EXPORT DDockingPaneClass
{
public:
    using Factory = std::function<QWidget*(QWidget* parent, const DDockingPaneCreateContext&)>;
    static void Register(const char* name, Factory factory);
    // A library that is unloaded takes its classes back first.
    static void Unregister(const char* name);
    static bool IsRegistered(const char* name);
    // The new window, or null when the class is not registered.
    static QWidget* Create(const char* name, QWidget* parent, const DDockingPaneCreateContext&);
};

template <class T> struct DDockingPaneClassRegistrar
{
    ~DDockingPaneClassRegistrar() { DDockingPaneClass::Unregister(m_lpszName); }
    explicit DDockingPaneClassRegistrar(const char* name)
        : m_lpszName(name)
    {
        DDockingPaneClass::Register(
            name, [](QWidget* parent, const DDockingPaneCreateContext& context) -> QWidget* {
                return new T(parent, context);
            });
    }
    const char* m_lpszName;
};

// The navigation section of an archive window: lists the sections of the frame
// manager's table (DDockingPaneSection.h has the three kinds).
class ARCHIVI_EXPORT DDockingPaneSection : public DSinkClient
{
public:
    ~DDockingPaneSection() override;
    void OnSinkUpdate(DSinkServer* server, long hint) override;
    virtual void Populate(DDockingPaneFrameManager* manager);
    virtual void SelectSection(long id);
    virtual void SelectSectionIndex(int index);
    virtual int GetCountSection();
    // One control per item, from `index` with command numbers from `id` on.
    virtual void CreateControls(DRibbonControls* controls, int& index, unsigned& id);
    virtual QWidget* GetSectionWnd();
};

class ARCHIVI_EXPORT DDockingPaneFrameManager
{
public:
    // Settings of section "Program".
    static bool SplitterGetDestroy();
    static bool SplitterGetLock();
    static void SplitterSetLock(bool lock);

    DDockingPaneFrameManager();
    virtual ~DDockingPaneFrameManager();

    DDockingPaneFrameManager(const DDockingPaneFrameManager&) = delete;
    DDockingPaneFrameManager& operator=(const DDockingPaneFrameManager&) = delete;

    virtual void InitFrameManager(QObject* document, DRibbonBar* ribbon,
        DDockingPaneSection* section, DDockingPaneManager* paneManager,
        DDockingPaneFrameManagerInfo* info);
    virtual void SetSuperFrameManager(DDockingPaneFrameManager* super);
    virtual void PopulateSection(DDockingPaneSection* section);
    virtual bool IsPermission(int what, int item);
    virtual bool OnCanShowPane(
        const DDockingPaneFrameInfo* frame, const DDockingPaneFramePaneInfo* pane);
    virtual bool OnCanShowMenu(const DDockingPaneFrameInfo* frame, long command);
    virtual QString OnGetFrameName(DDockingPaneFrameManagerInfo* entry);
    virtual void OnShowFrame(long id);

    // ---- set-up ----
    DDockingPaneFrameManagerInfo* GetFrameManagerInfo() const { return m_pInfo; }
    DDockingPaneManager* GetPaneManager() const;
    DRibbonBar* GetRibbonBar() const;
    QObject* GetDocument() const { return m_pDocument; }
    DDockingPaneSection* GetSection() const { return m_pSection; }
    DDockingPaneFrameManager* GetSuperFrameManager() const { return m_pSuper; }
    DDockingPaneFrameManager* GetRootManager();
    const DDockingPaneFrameManager* GetRootManager() const;
    void SetCanDockingLock(int can) { m_nCanDockingLock = can; }
    int GetCanDockingLock() const { return m_nCanDockingLock; }
    void SetLayoutName(const QString& name) { m_strLayoutName = name; }
    QString GetLayoutName() const { return m_strLayoutName; }
    void DetachPaneManager();
    void Close();

    // ---- table ----
    const DDockingPaneFrameInfo* GetFrameInfo(long id) const;
    long GetFrameID(const DDockingPaneFrameInfo* frame) const;
    DDockingPaneFrameManagerInfo* GetEntry(long id) const;
    static QString GetFrameName(const DDockingPaneFrameManagerInfo* entry);
    QString GetFrameName(const DDockingPaneFrameInfo* frame) const;
    QString GetRootFrameName(long id) const;

    // ---- frames ----
    DDockingPaneFrame* CreateFrame(long id);
    DDockingPaneFrame* GetFrame(const DDockingPaneFrameInfo* frame) const;
    DDockingPaneFrame* GetFrame(long id) const;
    QWidget* GetView(const DDockingPaneFrameInfo* frame, const char* className) const;
    void SetTitle(const DDockingPaneFrameInfo* frame, const char* className, const QString& title);
    void DestroyFrame(long id);
    void ShowFrame(long id);
    void ShowFrame(const DDockingPaneFrameInfo* frame);
    void SelectFrame(long id);
    void InitShowFrame(DDockingPaneFrame* frame);
    // Destroys every frame (the set of components changed).
    void InitShowFrame(int);
    void OnDestroyFrame(DDockingPaneFrame* frame);
    int CountFrame() const { return int(GetRootManager()->m_frames.size()); }

    // ---- frames as panes of the archive window (pane id = section id) ----
    QDockWidget* ShowFramePane(long id, const QRect& rect, int direction, long neighbour);
    QDockWidget* ShowFramePane(long id, long neighbour);
    QDockWidget* ShowFramePane(
        const DDockingPaneFrameInfo* frame, const DDockingPaneFrameInfo* neighbour);
    void ToggleFramePane(long id, long neighbour);
    void CloseFramePane(long id);
    void CloseFramePane(const DDockingPaneFrameInfo* frame);
    bool IsFrameVisible(long id) const;
    bool IsFrameVisible(const DDockingPaneFrameInfo* frame) const;

    // ---- frame data ----
    void SetFrameData(const DDockingPaneFrameInfo* frame, void* data);
    void SetFrameData(long id, void* data);
    void* GetFrameData(const DDockingPaneFrameInfo* frame) const;
    void* GetFrameData(long id) const;

    // ---- permissions ----
    bool CanShowPane(const DDockingPaneFrameInfo* frame, const DDockingPaneFramePaneInfo* entry);
    bool CanShowMenu(const DDockingPaneFrameInfo* frame, long command, DDockingPaneFrame* open);
    bool CanShowFrame(const DDockingPaneFrameManagerInfo* entry);

    // A pop-up control made from the menu whose number is the request's command.
    static DRibbonControl* CreateControlMenu(DCreateControlEvent* request, QObject* owner);

private:
    DDockingPaneManager* m_pPaneManager = nullptr;
    DDockingPaneFrameManager* m_pSuper = nullptr;
    DDockingPaneSection* m_pSection = nullptr;
    QObject* m_pDocument = nullptr;
    DRibbonBar* m_pRibbon = nullptr;
    QHash<const DDockingPaneFrameInfo*, DDockingPaneFrame*> m_frames;
    DDockingPaneFrameManagerInfo* m_pInfo = nullptr;
    QHash<const DDockingPaneFrameInfo*, void*> m_frameData;
    int m_nCanDockingLock = 1;
    QString m_strLayoutName;
};
