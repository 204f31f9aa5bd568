#pragma once

// The main window of the program: the ribbon with its system button (an
// application menu, or the backstage view with the themes that have one), its
// tabs, quick-access row and the help controls of the tab row; the status bar
// with the message, the database user and a progress bar that any progress
// object may ask for; the MDI area whose tabs are the archive windows, the
// reference data banks window and the start page; and two panes of its own,
// the folders of the current database ("Cartelle") and the rich-text data of
// the current grid row ("Dati griglia").
//
// Commands of the ribbon reach the window as DMenuCommandEvent and their state
// is asked with DCommandUpdateEvent; both go first to the active archive
// window (its module frame, its own commands, its document), then to this
// window, then to the application object. The ribbon's tabs follow the active
// module frame: on every change of it the window hides every tab but its own
// and lets the module frame show its contextual tabs.
//
// The archive library reaches the window with the registered messages
// "BrontelArchiviOpenFrame" and "BrontelArchiviNewFrame" (open or make an
// archive in a window) and "BrontelRiferimentiOpen" (an archive of a reference
// data bank for the references view), answered at once with the archive.

#include <kernix/DProgress.h>

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <memory>

class CBackstageView;
class CChildFrame;
class CHelpDocument;
class DArchiviLavoro;
class DArchiviTable;
class DCommandUpdateEvent;
class DCreateControlEvent;
class DDataObject;
class DDataSource;
class DDockingPaneManager;
class DRibbonBar;
class DRibbonBarWidget;
class DRibbonControl;
class DRibbonGroup;
class DRibbonTab;
class LattixRowDataView;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QProgressBar;
class QTreeWidget;
class QTreeWidgetItem;
class ScribaView;
class CFolderTree;

class CMainFrame : public QMainWindow, public DProgressFrame
{
    Q_OBJECT

public:
    // What PasteFolderItems did.
    enum PasteResult { pasteNothing = 0, pasteCopied = 1, pasteMoved = 2 };

    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Builds the window (ribbon, status bar, MDI area, panes, theme); false
    // when a part of it cannot be made.
    bool Create();

    DRibbonBar* GetRibbonBar() const { return m_pRibbonBar; }
    DRibbonBarWidget* GetRibbonWidget() const { return m_pRibbonWidget; }
    QMdiArea* GetMdiArea() const { return m_pMdiArea; }
    DDockingPaneManager* GetPaneManager() const { return m_paneManager.get(); }
    int GetTheme() const { return m_nTheme; }
    CBackstageView* GetBackstage() const { return m_pBackstage; }

    // ---- windows of the MDI area ----
    QMdiSubWindow* AddChildFrame(QWidget* frame, const QIcon& icon);
    void ActivateChildFrame(QWidget* frame);
    void AddStartPage(CHelpDocument* document);
    // The archive window of the active tab, or null.
    CChildFrame* GetActiveChildFrame() const;
    bool IsMDITabbed() const;
    void SetMDITabbed(bool tabbed);

    // ---- themes and system button ----
    void ApplyTheme(int theme);
    void CreateBackstage();
    void CreateSystemPopupBar();
    void ShowBackstage(bool show);

    // ---- status bar ----
    bool IsStatusBarShown() const;
    void ShowStatusBar(bool show);
    void SetDatabaseUserText(const QString& text);
    QString GetDatabaseUserText() const;
    QProgressBar* ProgressCreate() override;
    void ProgressDestroy() override;

    // ---- routing ----
    bool RouteCommand(unsigned id, DCommandUpdateEvent* update);
    bool OnCmdMsg(unsigned id, DCommandUpdateEvent* update);
    bool OnCreateControl(DCreateControlEvent* request);
    DRibbonControl* CreateSystemMenuPage(
        unsigned menu, unsigned heading, const QString& headingText, int popupType, unsigned id);
    ScribaView* GetActiveEditorView() const;
    // The tab arrangement for the active module frame (the update of 9604).
    void OnUpdateRibbonTabs();

    // ---- panes of the window ----
    void OnViewGridData();
    bool IsGridDataShown() const;
    void OnViewFolders();
    bool IsFoldersShown() const;
    void OnOpenDatabases();
    // The current database changed: the folders pane shows the new one.
    void OnDatabaseChanged();
    LattixRowDataView* GetGridDataView() const { return m_pGridDataView; }

    // ---- folders pane ----
    QTreeWidget* GetFolderTree() const;
    DArchiviLavoro* GetFolderArchive() const { return m_pFolderArchive; }
    void FillFolderTree(DArchiviTable& table, QTreeWidgetItem* parent);
    QTreeWidgetItem* InsertFolderItem(DArchiviTable& table, long id, QTreeWidgetItem* parent);
    void RemoveFolderItem(long id);
    QTreeWidgetItem* FindFolderItem(long id) const;
    void OpenFolderItem(long id);
    void WriteFolderItems(DDataSource& source, QTreeWidgetItem* item, int mode);
    int PasteFolderItems(DDataObject& data, QTreeWidgetItem* target);
    // The handlers of the folders tree and of its menu (the item the menu was
    // opened on).
    void OnFolderItemExpanded(QTreeWidgetItem* item, bool expanded);
    void OnFolderClick(QTreeWidgetItem* item);
    void OnFolderRClick(const QPoint& point);
    // The end of a label's editing; true when the tree keeps the new text.
    bool OnFolderEndLabelEdit(QTreeWidgetItem* item, const QString& text);
    void OnFolderBeginDrag(QTreeWidgetItem* item);
    bool OnFolderMenuCommand(unsigned id, QTreeWidgetItem* item, DCommandUpdateEvent* update);
    void OnEditCopy(QTreeWidgetItem* item, int mode);
    void OnEditPaste(QTreeWidgetItem* item);
    void OnDelete(QTreeWidgetItem* item);
    static bool IsArchiveImage(int image) { return image >= 3 && image <= 19; }
    static int FolderImage(long type, bool lavoro);

    // The number the status bar keeps of progress users.
    int GetProgressRef() const { return m_nProgressRef; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class CFolderTree;
    void BuildRibbon();
    void BuildTabHome();
    void BuildTabInsert();
    void BuildTabTools();
    void BuildTabTable();
    DRibbonControl* AddMenuPopup(DRibbonGroup* group, int type, unsigned id, unsigned menu);
    void OnSubWindowActivated(QMdiSubWindow* window);
    void UpdateTabTexts();
    void CreatePaneManager();
    bool OpenFolderArchive();
    void CloseFolderArchive();
    void OnFolderPaneClosed();
    bool CheckDeleteEntry(DArchiviTable& table, long id, long type, const QString& name);
    bool IsFolderDatabaseReadOnly() const;

    DRibbonBar* m_pRibbonBar = nullptr;
    DRibbonBarWidget* m_pRibbonWidget = nullptr;
    QLabel* m_pUserPane = nullptr;
    QList<QLabel*> m_indicators;
    QProgressBar* m_pProgress = nullptr;
    int m_nProgressRef = 0;
    QMdiArea* m_pMdiArea = nullptr;
    std::unique_ptr<DDockingPaneManager> m_paneManager;
    DArchiviLavoro* m_pFolderArchive = nullptr;
    CFolderTree* m_pFolderTree = nullptr;
    LattixRowDataView* m_pGridDataView = nullptr;
    CBackstageView* m_pBackstage = nullptr;
    int m_nTheme = 0;
    bool m_bStatusBarShown = true;
    quintptr m_hLastTabFrame = ~quintptr(0);
    bool m_bClosing = false;
};
