#pragma once

// The print preview: a pane that takes the place of a module's view in its frame
// and shows one or two of the printer's stored pages while the printer is still
// paginating, with zoom, page navigation, rulers, the magnifier and, in the
// property-editing mode, the selection and the mouse editing of the layout.
//
// The pane never lays pages out: it plays the pictures the printer stored and
// finds what lies under the mouse from the page parts stored with them. It follows
// the printer's PaginateStateChange signal, queued from the pagination thread to
// the interface thread, so pages ready, the paginating flag and the slots change
// only in the event loop. The pane keeps no pointer into a document past one
// event: stored pages name their document, section and row by id, and the
// selection is checked against the printer's documents before it is used, so a
// document that goes, or a pagination that restarts, while the pane shows it
// leaves nothing dangling.
//
// Page units are the pixels of the section's pages (the printer's resolution);
// view coordinates are the viewport's pixels.

#include <folion/DPPage.h>
#include <folion/folion_export.h>

#include <kernix/DStatusBarPane.h>

#include <QAbstractScrollArea>
#include <QDialog>
#include <QHash>
#include <QPointer>

#include <functional>

class DAvedeer;
class DPHRulerBar;
class DPObject;
class DPPreviewMaps;
#include <folion/DPPreviewProperty.h>
class DPRow;
class DPSection;
class DPVRulerBar;
class Folion;
class FolionMouseTrack;
class QAction;
#include <QDockWidget>
class QLineEdit;
#include <QMainWindow>
class QRadioButton;
class QSpinBox;

// What a frame that can host a print preview answers to "BrontelGetPaneManager":
// the main window whose docking panes hold the preview's panes. A frame without
// it hosts the preview with no docking panes.
class FOLION_EXPORT DPPaneManagerHost
{
public:
    virtual ~DPPaneManagerHost();
    virtual QMainWindow* GetPaneManager() = 0;
};

class FOLION_EXPORT DPPreview : public QAbstractScrollArea
{
    Q_OBJECT

public:
    // Commands of the pane (the numbers of the library's resources).
    enum Command {
        cmdPrevPage = 6060,
        cmdNextPage = 6061,
        cmdClose = 6065,
        cmdZoomDialog = 6198,
        cmdMagnifier = 6200,
        cmdEditMode = 6201,
        cmdZoom100 = 40013,
        cmdOnePage = 40014,
        cmdTwoPages = 40015,
        cmdPageWidth = 40018,
        cmdRuler = 40019,
        cmdSave = 49108,
        cmdLevelUp = 40003,
        cmdPaneProperty = 32772,
        cmdPrint = 6059,
        cmdPrintApp = 57607,
        cmdPrintSetup = 57606,
        cmdArchive = 40020,
        cmdPdf = 40021,
        cmdRtf = 40024,
        cmdStruct = 6172,
        cmdPaneElementMap = 6205,
        cmdPaneDocumentMap = 6207,
        cmdRestorePanes = 6209,
    };
    // The docking panes: element map, document map, properties.
    enum Pane { paneElementMap = 200, paneDocumentMap = 201, paneProperty = 202 };
    enum ZoomState { zoomFitted = 0, zoomZoomed = 2 };
    enum { zoomOnePage = -100, zoomTwoPages = -200, zoomPageWidth = -300 };

    struct PageInfo_t
    {
        QRect rectScreen; // paper plus 3 pixels of frame and shadow
        QSize sizeUnscaled; // the paper in screen pixels at 100%
        int scale = 0; // percent; 0: the slot is not positioned
        QSize fitRatio; // numerator, denominator
        DPMemPage memPage;
        QSize sizeGrab; // 5 screen pixels in page units
        QRect rectContent; // where the picture plays
        QSize sizePrintableOffset;
        QList<QRect> selection; // outlines, view coordinates without scrolling
        bool IsPositioned() const { return scale != 0; }
    };

    enum HitCode {
        hitNone = 0,
        hitHeadItem = 1,
        hitFootItem = 2,
        hitHeadFill = 3,
        hitFootFill = 4,
        hitColumn = 5,
        hitColumnEdge = 6,
        hitHeadEdge = 7,
        hitFootEdge = 8,
        hitLeftArea = 9,
        hitRightArea = 10,
        hitTopArea = 11,
        hitBottomArea = 12,
        hitLeftMargin = 13,
        hitRightMargin = 14,
        hitTopMargin = 15,
        hitBottomMargin = 16,
    };
    struct HitInfo_t
    {
        int code = hitNone;
        int slot = 0;
        Folion* print = nullptr;
        DPRow* row = nullptr;
        DPSection* section = nullptr;
        DPObject* item = nullptr;
        int line = -1; // codes 3 and 4
    };

    // A pane for the printer, shown in the frame; see Open. The printer's
    // preview is this pane until it closes.
    DPPreview(DAvedeer* printer, QMainWindow* frame);
    ~DPPreview() override;

    // Takes the place of the frame's central widget (kept, and given back on
    // closing) and, with prepare, has the printer prepare printing: when that
    // fails the pane closes itself and false is returned. Without prepare the
    // printer has been prepared by the caller and the pane shows its pages.
    bool Open(bool prepare);
    // Closes the pane: the setting of the rulers is written, the printer ends
    // printing, the frame gets its view back and the pane is deleted later.
    void Close();

    DAvedeer* GetPrinter() const;
    // The printer went first: the pane shows nothing more.
    void DetachPrinter();
    QMainWindow* GetFrame() const { return m_pFrame; }
    // The frame's answer to "BrontelGetPaneManager"; null when it has none.
    QMainWindow* GetPaneManager() const;

    void SetCurrentPage(unsigned page, int syncElementMap = 0, int syncDocumentMap = 0);
    unsigned GetCurrentPage() const { return m_nCurrentPage; }
    unsigned GetPagesReady() const { return m_nPagesReady; }
    bool IsPaginating() const { return m_bPaginating; }
    void SetZoom(int zoom);
    int GetZoom() const { return m_nZoom; }
    int GetZoomState() const { return m_nZoomState; }
    unsigned GetPagesShown() const { return m_nPages; }
    // 0 magnifier, 1 property editing.
    int GetEditMode() const { return m_nEditMode; }
    void SetEditMode(int mode) { m_nEditMode = mode; }
    void RestartPaginate(int reloadTabs);
    void ResetPages(int reposition);
    virtual void PositionPage(int slot);
    virtual QSize CalcScaleRatio(QSize available, QSize actual) const;
    bool ScreenToPage(QPoint& point, int slot) const;
    bool PageToScreen(QPoint& point, int slot, int withOrigin) const;
    QPoint GetScrollOrigin() const;
    const PageInfo_t& GetPageInfo(int slot) const { return m_pageInfo[slot]; }
    // The slots drawn by the last paint.
    int GetSlotsDrawn() const { return m_nSlotsDrawn; }
    // The page indicator as the status bar shows it.
    QString GetPageIndicator() const;

    // Runs one of the pane's commands; false when it is disabled.
    bool OnCommand(int id);
    bool IsCommandEnabled(int id) const;
    // The check mark of a command: 1 checked, 0 not, -1 none.
    int IsCommandChecked(int id) const;

    // Maps and docking panes. The panes stand in the frame's docking-pane host
    // (GetPaneManager) as one tabbed group; their layout is kept under
    // "Printer".
    DPPreviewMaps* GetMaps() const { return m_pMaps; }
    void CreateDefaultPanes();
    // Creates the pane when there is none (docked on the side, beside the
    // neighbour when there is one), closes it when it is open, shows it when it
    // is closed.
    void TogglePane(int id, const QRect& rect, Qt::DockWidgetArea area, int neighbour);
    QDockWidget* GetPane(int id) const;
    bool IsPaneOpen(int id) const;
    void SyncMaps(unsigned page, int syncElementMap, int syncDocumentMap);
    // The title a print takes: one of 32 characters or more is cut to 31.
    static QString PrintTitle(const QString& title);
    // What the print command calls (the printer's PrintPages); tests put
    // another in its place.
    using PrintPagesFunction = std::function<void(
        DAvedeer* printer, const QString& title, long id, const QString& document, int page)>;
    static PrintPagesFunction& PrintPagesHandler();
    // The frame's own commands the ribbon's owner passes on (DMenuCommandEvent,
    // DCommandUpdateEvent), and the create-control request of the command bars
    // that makes 6200 a radio button.
    bool event(QEvent* event) override;
    QAction* GetAction(int id) const { return m_actions.value(id); }

    // Hit testing and selection (property-editing mode).
    void HitTest(QPoint point, HitInfo_t& info) const;
    bool Select(DPObject* object, bool add);
    void ShowProperties(DPObject* object);
    void CalcSelectionRects(DPObject* object, int slot, QList<QRect>& rects) const;
    void UpdateSelectionRects(int slot);
    void UpdateAllSelectionRects();
    DPPreviewProperty* GetPropertyPane() const { return m_pProperty; }
    // Whether the object is the printer or a part of one of its documents.
    bool IsLiveObject(const DPObject* object) const;
    // The status text of the element under the mouse, also the tooltip.
    void SetStatusText(const QString& text);
    const QString& GetStatusText() const { return m_strStatus; }
    // The message of the frame's status bar (what the resize trackers show).
    void SetMessageString(const QString& text);
    const QString& GetMessageString() const { return m_strMessage; }
    static QString HitStatusText(const HitInfo_t& info);

    // The mouse operation in progress (owned: it deletes itself when it ends).
    FolionMouseTrack* GetTracker() const { return m_pTracker; }
    void SetTracker(FolionMouseTrack* tracker) { m_pTracker = tracker; }
    // The line a resize tracker draws over the pages: vertical at x or
    // horizontal at y (view coordinates), none when the position is the largest int.
    void SetTrackLine(Qt::Orientation orientation, int position);

    bool IsRulersShown() const { return m_bRulers; }
    void ShowRulers(bool show);
    DPHRulerBar* GetHRuler() const { return m_pHRuler; }
    DPVRulerBar* GetVRuler() const { return m_pVRuler; }
    QSize GetScreenResolution() const { return m_screenRes; }

Q_SIGNALS:
    void closed();

public Q_SLOTS:
    // state 0: a pass begins; 1: it ended with pages; 2: pages stored so far.
    void OnPaginateStateChange(int state, int pages);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;

private:
    void CreateActions();
    void CreatePanes();
    QDockWidget* CreatePane(int id, Qt::DockWidgetArea area);
    void DeletePanes();
    void RunOutput(int id);
    void OnStruct();
    void FillMaps(bool ended);
    bool OnOutputCommand(int id);
    bool IsOutputCommandEnabled(int id) const;
    QSize AvailableSize(QSize* client = nullptr) const;
    void UpdatePageScrollBar();
    void UpdateZoomScrollBars(const QSize& size);
    void OnVerticalAction(int action);
    void UpdateIndicator();
    void UpdateRulerMargins();
    void Magnify(QPoint point);
    void EditPress(QMouseEvent* event);
    void UpdateCursor(QPoint point);
    void CancelTracker();
    // The head or foot line under y of a band of a row's heads or feet.
    void HitHeadFoot(DPRow* row, bool foot, int partIndex, const QList<DPPagePart>& parts, int x,
        int tx, HitInfo_t& info) const;

    QPointer<DAvedeer> m_pPrinter;
    QSize m_screenRes;
    int m_nEditMode = 0;
    DPHRulerBar* m_pHRuler = nullptr;
    DPVRulerBar* m_pVRuler = nullptr;
    bool m_bRulers = true;
    FolionMouseTrack* m_pTracker = nullptr;
    QPointer<DPPreviewProperty> m_pProperty;
    QPointer<QDockWidget> m_pPropertyDock;
    QPointer<QDockWidget> m_panes[3];
    DPPreviewMaps* m_pMaps = nullptr;
    unsigned m_nPages = 1;
    int m_nZoomState = zoomFitted;
    int m_nZoom = zoomOnePage;
    unsigned m_nCurrentPage = 1;
    int m_nSecondPageOffset = 0;
    PageInfo_t m_pageInfo[2];
    QString m_strPageDesc;
    QString m_strStatus;
    QString m_strMessage;
    DStatusBarPane m_statusPane;
    unsigned m_nPagesReady = 0;
    bool m_bPaginating = false;
    bool m_bClosing = false;
    bool m_bUpdatingScroll = false;
    int m_nSlotsDrawn = 0;
    QPointer<QMainWindow> m_pFrame;
    QPointer<QWidget> m_pView;
    QHash<int, QAction*> m_actions;
    Qt::Orientation m_trackOrientation = Qt::Vertical;
    int m_nTrackLine = 2147483647;
};

// The zoom dialog ("Zoom"): the fixed zooms, a percentage from 20 to 500, page
// width, one page, two pages.
class FOLION_EXPORT DPPreviewZoomDlg : public QDialog
{
    Q_OBJECT

public:
    enum ParseResult { parseOk = 0, parseInvalid = 1, parseRange = 2 };

    explicit DPPreviewZoomDlg(QWidget* parent = nullptr);

    // Reads a typed percentage: blanks and tabs first are skipped, empty is 100,
    // else a decimal number (C syntax) with blanks, one "%" and blanks after it;
    // the number is truncated toward zero and a negative one counts as 0. A
    // value outside 20 to 500 is refused.
    static ParseResult ParseZoom(const QString& text, int& zoom);

    void SetZoom(int zoom);
    // The zoom chosen on OK.
    int GetZoom() const;
    int GetRadio() const { return m_nRadio; }
    void SetRadio(int radio);
    // The edit field lost the focus: its text is read; a refused text is said
    // ("Numero non valido", "Lo zoom deve essere compreso tra 20% e 500%") and the
    // focus returns to the field. True when the text was taken.
    bool ValidateEdit();
    QLineEdit* GetEdit() const { return m_pEdit; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void accept() override;

private:
    int m_nRadio = 1;
    int m_nZoom = 100;
    QList<QRadioButton*> m_radios;
    QLineEdit* m_pEdit = nullptr;
    QSpinBox* m_pSpin = nullptr;
};

class DRibbonBar;
class DRibbonTab;

// Adds the preview's tab to a host's ribbon: the tab with that number, captioned
// from the caller's resources, with the groups "Stampa", "Proprietà", "Zoom" and
// "Anteprima" and the icons of their commands. The ribbon's owner receives the
// commands and the update requests; a host passes them on to its preview pane
// (QCoreApplication::sendEvent to the DPPreview), which answers both.
FOLION_EXPORT DRibbonTab* FolionPreviewCreateRibbon(DRibbonBar* ribbon, long tabId);
