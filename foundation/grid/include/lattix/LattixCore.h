#pragma once

// LattixCore is the engine of every grid of the system: its columns, its rows (a
// numbered range, optionally backed by the in-memory row store), the focus cell
// and the editor in use, the row states and selection, the attribute bits that
// switch features on and off, the grid font and the sizes that follow it, and
// the records of the rows on screen. It paints into a window it does not own
// (the grid window Lattix, or any window that embeds a core and forwards its
// events to the Event... members).
//
// Module grids customise it by overriding the virtual On... hooks, the row
// hooks (RowCan.../Row...) and DataExchange. Hooks return int: non-zero allows,
// 0 refuses and leaves the grid unchanged.
//
// Row and column numbers are int; NoIndex (the largest int) means no row or no
// column wherever one is stored.

#include <lattix/LattixClipboard.h>
#include <lattix/LattixColumn.h>
#include <lattix/LattixData.h>
#include <lattix/LattixDataColumn.h>
#include <lattix/LattixDataRow.h>
#include <lattix/LattixEdit.h>
#include <lattix/LattixOrderState.h>
#include <lattix/LattixSelectedForEach.h>
#include <lattix/LattixTheme.h>
#include <lattix/lattix_export.h>

#include <kernix/DArchive.h>
#include <kernix/DSinkServer.h>
#include <kernix/DXMLDocument.h>

#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class DDataSource;
class DResourceHandle;
class DExist;
class DProgress;
class DState;
class LattixPropExchange;
class LattixClipboardArchive;
class QMimeData;
class LattixOleDataSource;
class LattixOleDropTarget;
class LattixDataObject;
class DFilterItemBase;
class DParserExpression;
class LattixDataParserColumn;
class LattixCore;

// The link that a drop asks between a row of the grid it comes from and a row
// of the grid it lands on.
struct LATTIX_EXPORT LattixRowDataLink
{
    LattixCore* source = nullptr;
    int sourceRow = -1;
    LattixCore* target = nullptr;
    int targetRow = -1;
    // A window that rows are being dragged onto asks the grid they come from:
    // the asker's identity, its item the rows would link to, and a row (none).
    long from = 0;
    long item = 0;
    int row = int(0x80000000);

    int IsFrom(long asker) const { return from == asker; }
    int IsFrom(const void* asker) const
    {
        return from == long(reinterpret_cast<std::intptr_t>(asker));
    }
    long GetItem() const { return item; }
    int GetRow() const { return row; }
    // Asks the grid whether (apply 0) it can link, or (apply non-zero) links,
    // its selected rows to the item; 0 unless the grid is the source of a drag
    // in progress and has selected rows.
    static int DoRouting(LattixCore* grid, int apply, long from, long item);
    static int DoRouting(LattixCore* grid, int apply, const void* from, long item);

    // The event by which a window asks a grid for a link: registered once per
    // process under the name "LattixRowDataLink", so that every library that
    // asks finds the same number.
    static const char* const s_lpszRowDataLink;
    static int RowDataLinkEvent();
};
class LattixRowDataView;
class QMenu;
class DVariant;
class LattixMouseTrack;
class QPainter;
class QScrollBar;
class QWidget;
class QKeyEvent;
class QTreeWidget;
class QTreeWidgetItem;

// The state of one command for a menu item or a button: enabled, checked.
struct LattixCmdState
{
    bool enabled = false;
    bool checked = false;
};

class LATTIX_EXPORT LattixCore : public DSinkClient
{
public:
    static constexpr int NoIndex = 0x7FFFFFFF;

    enum CursorType_e {
        cursorResizeRow = 0,
        cursorResizeCol = 1,
        cursorRowHead = 2,
        cursorColHead = 3,
        cursorUnused = 4,
        cursorMoveCol = 5,
        cursorArrow = 6,
        cursorLink = 7,
    };
    enum TimerType_e { timerTrack = 1, timerSlow = 2, timerCustom = 3, timerRollover = 4 };
    enum TypeRowPosition_e { rowPositionAll = 0, rowPositionHead = 1, rowPositionCells = 2 };
    enum TypeColPosition_e {
        colPositionAll = 0,
        colPositionHead = 1,
        colPositionCells = 2,
        colPositionButton = 3,
    };
    enum SelectType_e {
        selectRows = 0,
        selectAll = 1,
        selectRange = 2,
        deselectAll = 3,
        selectToggle = 4
    };
    enum buttonType {
        buttonNone = -1,
        buttonDropDown = 0,
        buttonPush = 1,
        buttonEllipsis = 2,
        buttonSpin = 3,
        buttonFormula = 4,
        buttonDelete = 5,
    };
    enum Zone_e {
        zoneNone = 0,
        zoneCell = 1,
        zoneRowHead = 2,
        zoneColHead = 3,
        zoneRowBorder = 4,
        zoneColBorder = 5,
        zoneHeadRowBorder = 6,
        zoneHeadColBorder = 7,
        zoneRowHeadPassive = 8,
        zoneColHeadPassive = 9,
        zoneColButton = 10,
        zoneHead = 11,
        zoneTreeButton = 12,
        zoneCellButton = 13,
        zoneStatusButton = 14,
        zoneStatusFilter = 15,
        zoneStatusOrder = 16,
    };

    struct HitTest_t
    {
        int zone = 0;
        int row = NoIndex;
        int column = NoIndex;
        unsigned command = 0;
    };

    // Grid attribute bits.
    enum : unsigned { attribStatus = 0x0800, attribKeepLastFocus = 0x1000, attribVScroll = 0x2000 };
    // Row attribute bits.
    enum : unsigned {
        rowRemove = 0x0001,
        rowInsert = 0x0002,
        rowAppend = 0x0004,
        rowEdit = 0x0008,
        rowSelect = 0x0010,
        rowCopy = 0x0020,
        rowNumbers = 0x0040,
        rowDragDrop = 0x0080,
        rowResize = 0x0100,
        rowResizeHead = 0x0200,
        rowMove = 0x0400,
        rowCut = 0x4000,
        rowEditBits = 0x000F,
    };
    // Column attribute bits.
    enum : unsigned {
        colActiveHead = 0x0010,
        colCopy = 0x0020,
        colResize = 0x0100,
        colResizeHead = 0x0200,
        colMove = 0x0400,
        colReserved = 0x4000,
        colRtfSeparate = 0x8000,
    };
    // Row state bits.
    enum : unsigned char {
        stateSelected = 0x01,
        stateAppend = 0x02,
        stateNew = 0x04,
        stateLoadFailed = 0x08,
        stateModified = 0x10,
        stateAppendProvisional = 0x20,
        stateCopied = 0x40,
    };
    // Commands the grid knows.
    enum : unsigned {
        cmdFirstCell = 49600,
        cmdNextCell = 49601,
        cmdPrevCell = 49602,
        cmdLastCell = 49603,
        cmdFirstRow = 49605,
        cmdNextRow = 49606,
        cmdNextPage = 49607,
        cmdPrevRow = 49608,
        cmdPrevPage = 49609,
        cmdLastRow = 49610,
        cmdNewRow = 49611,
        cmdEdit = 49632,
        cmdInsertRow = 49103,
        cmdDeleteRow = 49104,
        cmdExpandRow = 49114,
        cmdCollapseRow = 49116,
        cmdUndoRow = 57643,
        cmdAddRowAfter = 49103,
        cmdAddRowSub = 49102,
        cmdAddRow = 49101,
        cmdLevelDown = 49105,
        cmdLevelUp = 49100,
        cmdMoveUp = 49107,
        cmdMoveDown = 49106,
        cmdSaveRow = 49108,
        cmdCut = 57635,
        cmdCopy = 57634,
        cmdCopyHeadings = 4285,
        cmdPaste = 57637,
        cmdSelectAll = 57642,
        cmdDeselectAll = 49117,
        cmdExpandAll = 49113,
        cmdCollapseAll = 49115,
        cmdOrderView = 49615,
        cmdOrderSaveInsert = 49613,
        cmdOrderReset = 49614,
        cmdOrderInsertAsc = 15071,
        cmdOrderInsertDesc = 15070,
        cmdColSortAsc = 49138,
        cmdColSortDesc = 49139,
        cmdColStandardSize = 49650,
        cmdColHide = 49651,
        cmdColRename = 49654,
        cmdColShow = 49655,
        cmdColShowFirst = 49656,
        cmdColViewData = 49749,
        cmdProperty = 49630,
        cmdFilterReset = 49133,
    };

    // Class-wide settings.
    static constexpr int m_nDefaultFontSize = 8;
    static constexpr const char* m_lpszDefaultFont = "MS Sans Serif";
    static constexpr int m_bDefaultFontBold = 0;
    static constexpr int m_bDefaultFontItalic = 0;
    static constexpr int m_wSizeScale = 100;
    static constexpr int m_nSizeRowDefault = 100;
    static constexpr int m_nHeadSizeRowDefault = 150;
    static constexpr int m_nHeadSizeColDefault = 200;
    static constexpr int m_nMarginResize = 3;
    static constexpr int s_nFocusBorderSize = 2;
    static int m_HeadColumnButtonWidth;
    static bool s_bRollover;
    static const char* const s_lpszStateSection;

    LattixCore();
    virtual ~LattixCore();
    LattixCore(const LattixCore&) = delete;
    LattixCore& operator=(const LattixCore&) = delete;

    // Library start and end: strings, keyboard table, editor kinds, settings.
    static bool Init();
    static void Uninit();

    // ---- Window -------------------------------------------------------------
    void SetWnd(QWidget* window) { m_pWnd = window; }
    QWidget* GetWnd() const { return m_pWnd; }
    // The grid's own scroll bars, children of its window that StatusSize places:
    // the vertical one down the right of the cells, the horizontal one beside
    // the status line (under the cells when the line is hidden).
    void SetScrollBars(QScrollBar* vertical, QScrollBar* horizontal);
    QScrollBar* GetVScrollBar() const { return m_pVScroll; }
    QScrollBar* GetHScrollBar() const { return m_pHScroll; }
    enum : int { idVScroll = 1000, idHScroll = 1001 };
    // Bit 0: the vertical bar is shown; bit 1: the horizontal bar is shown.
    int GetScrollFlags() const { return m_nScrollFlags; }
    static int ScrollWidth();
    static int ScrollHeight();
    bool HasWindow() const { return m_pWnd != nullptr; }

    // ---- Font, look and sizes --------------------------------------------------
    void SetGridFont(const QString& face, int pointSize, int bold, int italic);
    void SetGridFont(const QFont& font);
    const QFont& GetGridFont() const { return m_font; }
    int GetGridFontHeight() const { return m_nFontHeight; }
    // Rescales the sizes from the current font line height to a new one.
    void SetGridFontHeight(int lineHeight);
    void SetTheme(LattixTheme* theme);
    void SetThemeDialog();
    void SetThemeView();
    LattixTheme* GetTheme() const { return m_pTheme; }
    void Redraw(int update, int recalc);
    static Qt::CursorShape GetCursor(CursorType_e type);

    const QRect& GetPosition() const { return m_rectPosition; }
    QRect HeadGetPosition() const
    {
        return QRect(QPoint(0, 0), QPoint(m_nHeadSizeCol - 1, m_nHeadSizeRow - 1));
    }
    int RowGetSize() const { return m_nSizeRow; }
    int RowGetHeadSize() const { return m_nHeadSizeRow; }
    int ColGetHeadSize() const { return m_nHeadSizeCol; }
    int RowGetVisible() const { return m_nRowVisible; }
    int RowGetFirstVisible() const { return m_nRowFirstVisible; }
    int RowGetBottom() const { return m_nRowsBottom; }
    // The sizes the grid was declared with, scaled to the current font.
    int RowGetDefaultSize() const { return m_nSizeRowDefaultValue; }
    int RowGetDefaultHeadSize() const { return m_nHeadSizeRowDefaultValue; }
    int ColGetDefaultHeadSize() const { return m_nHeadSizeColDefaultValue; }

    // ---- Attributes ---------------------------------------------------------------
    void SetAttrib(unsigned bits) { m_nAttrib |= bits; }
    void ResetAttrib(unsigned bits) { m_nAttrib &= ~bits; }
    int HasAttrib(unsigned bits) const { return (m_nAttrib & bits) != 0; }
    int IsReadOnly() const { return m_bReadOnly; }
    void SetReadOnly(bool readOnly);
    int RowHasAttrib(unsigned bits) const { return (m_nRowAttrib & bits) != 0; }
    unsigned RowGetAttrib() const { return m_nRowAttrib; }
    unsigned RowGetDefaultAttrib() const { return m_nRowDefaultAttrib; }
    int RowHasDefaultAttrib(unsigned bits) const { return (m_nRowDefaultAttrib & bits) != 0; }
    void RowSetAttrib(unsigned bits);
    void RowResetAttrib(unsigned bits);
    void RowSetDefaultAttrib(unsigned bits);
    void RowResetDefaultAttrib(unsigned bits);
    int ColHasAttrib(unsigned bits) const { return (m_nColAttrib & bits) != 0; }
    unsigned ColGetAttrib() const { return m_nColAttrib; }
    unsigned ColGetDefaultAttrib() const { return m_nColDefaultAttrib; }
    void ColSetAttrib(unsigned bits);
    void ColResetAttrib(unsigned bits);
    void ColSetDefaultAttrib(unsigned bits);
    void ColResetDefaultAttrib(unsigned bits);

    // ---- State ----------------------------------------------------------------------
    // The saved layout: row and head sizes (relative to the font height, 100 being
    // one font height), the row and column permissions, the columns' order,
    // widths, titles and row-data-view bits, auto-resize and fixed columns, and the
    // font. The text form is the declaration line
    //     <?xml version="1.0" encoding="iso-8859-1" ?> CR LF
    // then <LattixState> with the sections rows, columns (one column element per
    // grid column), heads and fonts as elements and their keys as attributes.
    // Module grids override OnPropertyExchange, call the base first and add keys.
    virtual void OnPropertyExchange(LattixPropExchange& px);
    void StateInit();
    int StateLoad(DState& state);
    void StateSave(DState& state);
    // The per-user settings form, under "LattixState" + the interface language,
    // then the key; a state of another version is not read.
    int StateLoad(const QString& key, int version);
    void StateSave(const QString& key, int version);
    void AutosaveState(const QString& key, int version);
    void StateSave();
    const QString& GetSessionName() const { return m_strSessionName; }
    int IsStateLock() const { return (m_nStateBits & 2) != 0; }
    void StateLock() { m_nStateBits |= 2; }
    void StateUnlock() { m_nStateBits &= ~2; }
    int IsStateChange() const { return (m_nStateBits & 4) != 0; }
    void StateChange();
    virtual void OnStateChange();
    const QString& RowGetType() const { return m_strRowType; }
    void RowSetType(const QString& type) { m_strRowType = type; }

    // ---- Columns --------------------------------------------------------------------
    int ColCount() const { return static_cast<int>(m_columns.size()); }
    bool ColIsNull(int col) const { return col < 0 || col >= ColCount(); }
    LattixColumn* ColGet(int col) const { return m_columns[col]; }
    LattixColumn* ColFromId(int id);
    int ColFindId(int id) const;
    int ColGetId(int col) const { return m_columns[col]->m_nId; }
    int ColId(int col) const { return ColGetId(col); }
    int ColGetSize(int col) const { return m_columns[col]->m_nWidth; }
    int ColGetStart(int col) const { return m_columns[col]->m_nLeft; }
    int ColGetFinish(int col) const { return m_columns[col]->m_nLeft + m_columns[col]->m_nWidth; }
    QString ColGetTextHead(int col) const { return m_columns[col]->m_strTitle; }
    void ColSetTextHead(int id, const QString& text) { ColFromId(id)->SetTitle(text); }
    LattixDataColumn* ColGetDataColumn(int id) { return ColFromId(id)->GetData(); }
    int ColGetFixed() const { return m_nColFixed; }
    int ColGetFirstVisible() const { return m_nColFirstVisible; }
    int ColGetLaidOut() const { return m_nColVisible; }
    int ColGetEnd() const { return m_nColsEnd; }
    int ColGetHidden() const { return m_nColHidden; }

    // Adds a column at the end and returns it; a negative width adds a hidden
    // column. With redraw the laid-out columns make room for it at once.
    virtual LattixColumn* ColAdd(int id, const QString& title, int width, int redraw = 1);
    virtual LattixColumn* ColAdd(
        int id, LattixDataColumn* data, const QString& title, int width, int redraw = 1);
    // The same at a given index; the columns from there move one place on.
    LattixColumn* ColAddBase(int pos, int id, const QString& title, int width, int redraw);
    int ColAdd(LattixDataColumn* data);
    virtual int ColRemove(int col, int redraw);
    void ColDeleteAll();
    int ColMove(int from, int to);
    virtual void OnColMove(int from, int to);
    void ColOrder();
    void ColDataColumnRegister(LattixDataColumn* data);
    void ColDataColumnUnregister(LattixDataColumn* data);
    int RecordGetSize() const { return m_nRecordSize; }
    virtual int ColIsSortable(int col) { return m_columns[col]->IsSortable(); }

    // Layout (horizontal axis).
    void ColCalcolate(int first, int redraw);
    void ColSetAutoResize(bool on);
    bool ColIsAutoResize() const { return m_bColAutoResize; }
    void ColAutoResize(int width, int keep);
    void ColSetSize(int col, int width);
    void ColSetHeadSize(int width, int setDefault);
    void ColSetFixed(int count);
    void ColSetFirstVisible(int col, int redraw);
    void ColSetAllVisible(int col);
    void ColSetFocus(int col, int show);
    int ColDefaultWidth() const;
    void ColHide(int col);
    void ColShow(int col);
    int ColIsVisible(int col) const;
    int ColIsAllVisible(int col) const;
    int ColNext(int col) const;
    int ColPrevious(int col) const;
    int ColFirst() const;
    int ColLast() const;
    int ColPgDown(int col) const;
    int ColPgUp(int col) const;
    int ColFind(int x) const;
    int ColViewFirst() const;
    int ColViewLast() const;
    int ColViewNext(int col) const;
    int ColViewPrevious(int col) const;
    QRect ColGetPosition(int col, TypeColPosition_e type, int clip) const;
    void ColRedrawHead(int col, int update);
    void ColRedraw(int col, int update);
    void ColRedrawBegin(int col, int update);
    void ColRedrawEnd(int col, int update);
    virtual void ColSetScroll();

    // ---- Rows --------------------------------------------------------------------------
    int RowFirst() const { return m_nRowFirst; }
    int RowLast() const { return m_nRowLast; }
    bool RowIsNull(int row) const { return row < m_nRowFirst || row > m_nRowLast; }
    int RowGetFocus() const { return m_nRowFocus; }
    int ColGetFocus() const { return m_nColFocus; }
    int RowGetLastFocus() const { return m_nRowLastFocus; }
    int ColGetLastFocus() const { return m_nColLastFocus; }
    int RowGetPosition() const { return m_nRowFocus != NoIndex ? m_nRowFocus : m_nRowLastFocus; }
    int ColGetPosition() const { return m_nColFocus != NoIndex ? m_nColFocus : m_nColLastFocus; }
    bool IsFocusNull() const { return RowIsNull(m_nRowFocus) || ColIsNull(m_nColFocus); }
    bool IsFocusVisible() const;

    void RowSetRange(int first, int last);
    void RowSetFirstVisible(int row, int scroll);
    void RowSetAllVisible(int row);
    virtual int RowLoad(int first, int count);
    int RowGetStart(int row) const
    {
        return (row - m_nRowFirstVisible) * (m_nSizeRow + 1) + m_nHeadSizeRow;
    }
    int RowGetFinish(int row) const { return RowGetStart(row) + m_nSizeRow; }
    int RowIsVisible(int row) const;
    int RowIsAllVisible(int row) const;
    int RowFind(int y) const;
    int RowPgUp(int row) const;
    int RowPgDown(int row) const;
    int RowsThatFit() const;
    QRect RowGetPosition(int row, TypeRowPosition_e kind, int screen) const;
    void RowSetSize(int height);
    void RowSetHeadSize(int height, int setDefault);
    void RowRedraw(int row, int now);
    void RowRedrawHead(int row, int now);
    void RowRedrawBegin(int row, int now);
    void RowRedrawEnd(int row, int now);
    void RowStateRangeInit(int& first, int& last) const;
    int RowStateRange(int state, int from, int& first, int& last) const;
    int RowStateRange(int state, int& first, int& last) const;
    virtual void RowSetScroll();

    // Row states.
    int RowGetState(int row, unsigned char bits) const;
    void RowSetState(int row, unsigned char bits);
    void RowResetState(int row, unsigned char bits);
    void RowResetState(unsigned char bits);
    bool RowIsSelected(int row) const { return RowGetState(row, stateSelected) != 0; }
    bool RowIsSelected() const { return m_nRowSelected > 0; }
    int RowGetSelectedCount() const { return m_nRowSelected; }
    void RowSelect(SelectType_e type, int first, int last, int redraw);
    virtual void OnRowSelect(int row, SelectType_e type);
    bool RowIsAppend(int row) const;
    bool RowIsPositionAppend() const;

    // Adding and removing rows.
    virtual int RowCanAdd(int row, int how);
    virtual int RowAdd(int row, int count, int how);
    virtual int RowCanRemove(int row);
    virtual int RowRemove(int first, int count, int redraw);
    virtual int OnRowRemoveConfirm();
    // Removes every run of selected rows, with the removal progress (which the
    // user may cancel: the rows examined so far go, the rest stay).
    void RowRemoveSelected();
    virtual void OnRowRemoveProgressCreate();
    virtual void OnRowRemoveProgressSetRange(int first, int count);
    virtual void OnRowRemoveProgressStepIt(int count);
    virtual void OnRowRemoveProgressDestroy();
    DProgress* GetRowRemoveProgress() const { return m_pRemoveProgress; }
    virtual int RowCanUpdate(int row);
    virtual int RowAddAppend();
    virtual int OnRowSave(int row);
    virtual int OnRowRemoveBegin(int first, int count);
    virtual void OnRowRemoveEnd(int first, int count);
    virtual void OnRowRemove(int row);
    virtual void OnRowAdd(int row);
    virtual void OnRowEdit(int row);
    virtual void OnModify();
    void RowSetModify(int row, int modified);
    // Removes the rows the user selected (or the focus row) after confirming.
    int RowDeleteCommand();
    // Takes a row out of the view only: the row store and stored data stay.
    void RowDropFromView(int row);

    // Row records.
    bool RecordIsUsed() const { return m_nRecordCount != -1; }
    void* GetEditRecord() const { return m_pRecordFocus; }
    bool RecordIsFocus(void* record) const { return record == m_pRecordFocus; }
    bool RecordIsExchange(void* record) const { return record == m_pRecordExchange; }
    void RecordUse(int use) { RecordUseInternal(use); }
    void* RecordGet(int row) const;
    void RecordSet(int row, void* record);
    int RecordGetWindowSize() const { return m_nRecordCount; }
    int RecordGetWindowFirst() const { return m_nRecordFirst; }
    // The row whose record is held for data exchange; NoIndex when none.
    int RecordGetExchangeRow() const { return m_nRecordExchangeRow; }
    virtual void RecordDestroy(int row, void* record);
    virtual void* RecordConstruct(int row);
    virtual void RecordLoad(int row, void* record, LattixDataColumn* data);
    virtual void* RecordLoad(int row);
    virtual void RecordSave(int row, void* record, LattixDataColumn* data);
    virtual int RecordSave(int row, void* record);
    virtual int OnRecordLoad(LattixDataRow* dataRow, int row, void* record);
    virtual int OnRecordSave(LattixDataRow* dataRow, int row, void* record);
    virtual int DataLoad(int row, void** record, int focus);
    virtual int DataSave(int row, void** record, int focus, int release);
    int RowSetFocus(int row, int show);
    virtual void RowRestoreFocus();
    virtual void RowReload(int row, bool refresh);
    virtual void RowReload(bool refresh);

    // Data-exchange buffers: copies of the module data of the focus row (A)
    // and of one other row (B) while a grid without row records edits them.
    void DataExchangeSetDataSize(int size) { m_nExchangeSize = size; }
    void DataExchangeUseDataRow() { m_nExchangeSize = -1; }
    int DataExchangeGetSize() const
    {
        return m_nExchangeSize == -1 ? m_nDataRowSize : m_nExchangeSize;
    }
    bool DataExchangeIsUsed() const { return DataExchangeGetSize() > 0; }
    unsigned char* DataExchangeGet(int row);
    virtual void OnDataExchangeConstructData(unsigned char* data);
    virtual void OnDataExchangeDestructData(unsigned char* data);
    virtual unsigned char* OnDataExchangeGetData(int row);
    virtual void OnDataExchangeSetData(int row, unsigned char* data);
    virtual void OnDataExchangeCopyData(unsigned char* dst, unsigned char* src);
    virtual void OnDataRowCopyData(unsigned char* dst, unsigned char* src);

    // Row store.
    void DataRowSetDataSize(int size) { m_nDataRowSize = size; }
    int DataRowGetDataSize() const { return m_nDataRowSize; }
    void DataRowRemoveAll();
    LattixDataRow* DataRowAdd(LattixDataRow* after, LattixDataRow* parent);
    int DataRowDelete(LattixDataRow* row);
    LattixDataRow* DataRowGetFirst() const { return m_pDataRowFirst; }
    LattixDataRow* DataRowGetLast() const { return m_pDataRowLast; }
    LattixDataRow* DataRowGet(int row) const;
    int DataRowGetRow(LattixDataRow* row) const;
    int DataRowShow(LattixDataRow* row);
    bool DataRowIsUsed() const { return m_bDataRowUsed; }
    // Changes whenever a row enters or leaves the store: what was found in the
    // store holds while it stays the same.
    unsigned DataRowStoreVersion() const { return m_nDataRowStoreVersion; }
    bool DataRowIsUseSelected() const { return m_bDataRowUseSelected; }
    void DataRowSetUseSelected(bool use) { m_bDataRowUseSelected = use; }
    void DataRowResetSelected();
    void DataRowLoadSelectedFromFilter();
    int DataRowCountExpandedChild(LattixDataRow* row) const;
    void DataRowGetInsertPosition(int row, LattixDataRow*& after, LattixDataRow*& parent) const;
    // The same place as record ids: the id of the row after which and of the
    // parent under which a row inserted at the row goes (0 for none).
    void GetPrevRecordId(int row, long& afterId, long& parentId) const;
    int DataRowVisibleCount() const { return static_cast<int>(m_dataRowIndex.size()); }
    virtual int DataRowLoad(unsigned attrib, int useRecords);
    // A change notice: a grid that keeps its own row store lays it out again
    // (editing and move attributes kept), the focus put back on its row and
    // column; while the focus cannot leave its cell the rows stay as they
    // are. A grid without a row store ignores notices.
    void OnSinkUpdate(DSinkServer* server, long hint) override;
    virtual int OnDataRowLoadFilter(LattixDataRow* row);
    virtual int DataRowUnload();
    virtual void OnDataRowConstructData(unsigned char* data);
    virtual void OnDataRowDestructData(unsigned char* data);
    virtual int OnDataRowDeleteData(LattixDataRow* row);
    virtual void OnDataRowAddData(LattixDataRow* row);
    virtual void OnDataRowSaveData(LattixDataRow* row);

    // ---- Cells: colours, positions, stepping, buttons -------------------------------
    QRgb CellGetBkColor(int row, int col) const;
    QRgb CellGetTextColor(int row, int col);
    QRgb CellGetTextDisabledColor(int row) const;
    bool CellIsColorEvenOdd() const;
    void CellNext(int& row, int& col, int count) const;
    void CellPrevious(int& row, int& col, int count) const;
    QRect CellGetPosition(int row, int col, int tree, int clip);
    void CellRedraw(int row, int col, int update);
    virtual void CellReload(int row, int col);
    virtual int ButtonGetType();
    // Draws the focus cell's button (rect null: at the focus cell) and gives in
    // rest the part of the cell left for the value.
    void ButtonDraw(QPainter* painter, QRect* rest, const QRect* cell);
    QRect ButtonGetPosition(const QRect& cell) const;
    // The look of the focus cell's button while the mouse holds it: bit 0
    // pressed, bit 1 hot.
    void ButtonSetState(int state);
    int ButtonGetState() const { return m_nButtonState; }

    // The text of the scroll-thumb tooltip for the row or column the thumb points
    // to while it is dragged; empty for none.
    virtual QString RowPaintWindowThumb(int row);
    virtual QString ColPaintWindowThumb(int col);
    // The tooltip that follows the dragged thumb: its text, empty while none shows.
    const QString& GetThumbTooltip() const { return m_strThumbTip; }

    // Paints what the current mouse track shows over the grid.
    void PaintTrack(QPainter& dc);

    // ---- Tree rows --------------------------------------------------------------------
    // The tree column shows each row of the row store indented by its depth, with
    // lines to its parent and siblings and an expand button when it has children.
    // Attribute word: depth in the low byte, 0x100 expanded, 0x200 has children,
    // 0x400 line above even at depth 0, 0x800 line below (a sibling follows), 0x1000
    // image 0 always, bit 16 + d: the ancestor at depth d has a following sibling;
    // 0xFFFFFFFF: not a tree row.
    void TreeSetCol(int id) { m_nTreeCol = id; }
    int TreeGetCol() const { return m_nTreeCol; }
    bool TreeIsUsed() const { return m_nTreeCol > 0; }
    // The images of the tree rows, drawn after the expand button (image 0 a
    // collapsed row with children, 1 an expanded one, 2 a row without
    // children; OnTreeGetImage chooses): one strip of images side by side,
    // `width` pixels each, from the bitmap resource of that number of the
    // current resources (the module's, made current with DUseResource), in
    // any image format Qt reads; the mask colour is transparent. A later load
    // replaces the images; a resource that is missing or unreadable leaves the
    // tree without images. TreeLoadImage24 takes the bitmap in full colour,
    // as TreeLoadImage does.
    void TreeLoadImage(unsigned bitmapId, int width, QRgb mask);
    void TreeLoadImage24(unsigned bitmapId, int width, QRgb mask);
    const QList<QPixmap>& TreeGetImage() const { return m_treeImages; }
    virtual unsigned OnTreeGetAttrib(int row);
    virtual int OnTreeGetImage(int row, unsigned attrib);
    int TreePosition(int part, unsigned attrib) const;
    void TreePaint(QPainter& dc, QRect cell, unsigned attrib, int image, QRgb back);
    virtual int RowCanExpand(int row);
    virtual int RowCanCollapse(int row);
    virtual int RowExpand(int row, int redraw);
    virtual int RowCollapse(int row, int redraw);
    virtual int RowCanExpandAll();
    virtual int RowCanCollapseAll();
    virtual void RowExpandAll(int redraw);
    virtual void RowCollapseAll(int redraw);
    // Moves within the tree of the row store: up and down among the siblings,
    // left (out of the parent, after it) and right (into the preceding sibling,
    // as its last child); the row takes its shown subtree along. Refused while a
    // sort order is set.
    virtual int RowCanUp(int row);
    virtual int RowUp(int row);
    virtual int RowCanDown(int row);
    virtual int RowDown(int row);
    virtual int RowCanLeft(int row);
    virtual int RowLeft(int row);
    virtual int RowCanRight(int row);
    virtual int RowRight(int row);
    int RowIsRoot(int row) const;
    virtual void OnRowReparent(int row);
    // Inserting after a row's whole subtree, and as a row's first child.
    virtual int RowCanAddAfter(int row, int how);
    virtual int RowAddAfter(int row, int count, int how, int* added);
    virtual int RowCanAddSub(int row);
    virtual int RowAddSub(int row);
    void DataRowReparent(LattixDataRow* row, LattixDataRow* after, LattixDataRow* parent);
    void RowExpandedSave(DExist& expanded);
    void RowExpandedRestore(DExist& expanded);

    // ---- Heads ------------------------------------------------------------------------
    virtual void RowPaintHeadBackground(QPainter& dc, QRect rect, int row, int focused, int hot);
    virtual void RowPaintHead(QPainter& dc, QRect rect, int row, int focused, int hot);
    virtual void ColPaintHeadBackground(QPainter& dc, QRect rect, int col, int focused, int hot);
    virtual void ColPaintHeadText(QPainter& dc, QRect rect, int col, int focused, int hot);
    virtual void ColPaintHeadButton(QPainter& dc, QRect rect, int col, int focused, int hot);
    virtual void ColPaintHead(QPainter& dc, QRect rect, int col, int focused, int hot);
    virtual int ColHasButtonHead(int col) const;
    // The head button of a column shows the column's menu: its sorting, then the
    // module's items (SetButtonHeadMenu), then what its data column adds; a
    // chosen command goes to the column (ColCommand).
    virtual void OnColButtonHeadPress(int col);
    virtual void OnColLoadButtonHeadMenu(int col, QMenu& menu);
    void ColSetButtonHeadMenu(int id, const DResourceHandle* module, unsigned menuId)
    {
        ColFromId(id)->SetButtonHeadMenu(module, menuId);
    }
    virtual void HeadPaint(QPainter& dc, QRect rect, int hot);
    // The button of the top-left head cell: shown when the grid sorts, or when
    // a module gives it a menu (HeadSetButtonMenu). Its menu holds the sorting
    // by insertion order and the sort orders, then the module's items; a
    // chosen command goes to the head (HeadCommand).
    void HeadSetButtonMenu(const DResourceHandle* module, unsigned menu);
    virtual void OnHeadButtonPress();
    virtual int HeadHasButton();
    // The text the head of a column shows: the name part of its title and its
    // info line, with the placeholders replaced (OnColTextHeadReplace).
    QString ColGetTextHeadPaint(int col);
    virtual void OnColTextHeadReplace(int col, QString& text, bool menu);
    virtual QString OnRowTooltipText(int row);

    // ---- Painting and hit testing ---------------------------------------------------
    void EventOnPaint(QPainter& dc, const QRect& clip);
    void PaintFocus(QPainter& dc, int row, int col, int lastFocus);
    void RedrawFocus(int row, int col);
    void RedrawFocus() { RedrawFocus(RowGetPosition(), ColGetPosition()); }
    void UpdateGrid(int fullRepaint);
    void ShowEditFocus(int show, int makeVisible);
    void HitTest(QPoint point, HitTest_t& result);
    void SetSize(int cx, int cy);
    virtual void OnPaintRow(LattixData& data);

    // ---- Editing and focus -------------------------------------------------------------
    LattixEdit* GetEdit(LattixEdit::LattixEditCreate& kind);
    LattixEdit* GetCurrentEdit() const { return m_pEdit; }
    bool IsEdit() const { return m_pEdit && m_nEditSuspend < 1; }
    int MoveFocus(int row, int col, int redraw, int makeVisible, int byMouse);
    int MoveFocusToKill() { return MoveFocus(m_nRowLastFocus, m_nColLastFocus, 1, 1, 0); }
    int BeginEdit(int byMouse, int automatic);
    void ShowEdit();
    int SaveEdit();
    int EndEdit();
    void UndoEdit();
    void SetEditModify(int modified);
    int IsEditModify() const { return m_bEditModify; }
    void LoseFocusEdit();
    void SetFocusEdit();
    int GetEditSuspend() const { return m_nEditSuspend; }
    int Fail(const QString* message);
    int Fail(const QString& message) { return Fail(&message); }
    // The last error shown next to a cell (for the input checks and tests).
    const QString& GetLastEditError() const { return m_strLastEditError; }
    virtual void EditError(const QString& message);

    virtual long OnEditEvent(unsigned code, unsigned, long);
    virtual int OnEditContextMenu(QWidget* window, QPoint point);
    virtual int OnSetCell(int row, int col);
    virtual int OnKillCell(int row, int col);
    virtual int OnSetRow(int row);
    virtual int OnKillRow(int row);
    virtual int OnSetColumn(int col);
    virtual int OnKillColumn(int col);
    virtual int OnEditCell(int row, int col);
    virtual void OnSetGrid();
    virtual void OnKillGrid();
    // ---- Property dialog ---------------------------------------------------------------
    // Runs the property dialog over the grid window; the dialog's result.
    int Property();
    // Module grids add their own colours under the dialog's "Colori" category, and
    // read them back on OK (usually through PropertyColorAdd and PropertyColorGet).
    virtual void OnPropertyColorGet(QTreeWidget* propertyGrid);
    virtual void OnPropertyColorSet(QTreeWidgetItem* colours);
    virtual void DataExchange(LattixData& data);
    virtual int OnCellLDblClick(int row, int col);
    virtual void OnLoad();
    // The parser that evaluates the formulas of a formula column on a row: a
    // grid that evaluates formulas against the other values of the row loads
    // them into its parser here. None by default.
    virtual DParserExpression* OnColParserGet(LattixDataParserColumn* column, void* record);
    // The process-wide row data pane (null when none is open) and the filling of
    // it with a row; columns marked to stay out of the pane are left out.
    static void RowSetViewData(LattixRowDataView* pane);
    static LattixRowDataView* RowGetViewData();
    virtual void OnViewRowData(int row);

    // ---- Row filters -------------------------------------------------------------------
    // A grid bound to a filter pane applies the filter items of its columns by
    // loading its rows again (each row is asked OnDataRowLoadFilter); the flag and
    // tooltip are what the status line shows. The pane clears its filters on the
    // action with command 49133 ("Annulla filtro") that it holds.
    void RowFilterSetView(QWidget* view) { m_pRowFilterView = view; }
    QWidget* RowFilterGetView() const { return m_pRowFilterView; }
    void RowSetFilter(int filter);
    void RowSetFilter(int filter, const QString& tooltip);
    int RowGetFilter() const { return m_bRowFilter; }

    // ---- The status line: where the user is, the navigation buttons, the
    // filter and sort areas.
    enum : unsigned {
        statusFirst = 49605,
        statusPrev = 49608,
        statusNext = 49606,
        statusLast = 49610,
        statusNew = 49611,
    };
    static int StatusInit();
    static const QFont& StatusFont();
    static int StatusHeight();
    static int StatusButtonSize();
    int StatusGetHeight() const;
    void StatusEnable(int) { }
    QRect StatusPosition() const;
    QRect StatusButtonGetPosition(unsigned id) const;
    QRect StatusNumberGetPosition() const;
    QRect StatusFilterGetPosition() const;
    QRect StatusOrderGetPosition() const;
    QString StatusNumberText() const;
    QString StatusFilterText() const;
    QString StatusOrderText() const;
    // What the status line's button, filter area or sort area says in its tooltip.
    QString StatusTooltipText(const HitTest_t& hit);
    void StatusFilterCalcolate();
    void StatusOrderCalcolate();
    int StatusFilterWidth() const { return m_nStatusFilterWidth; }
    int StatusOrderWidth() const { return m_nStatusOrderWidth; }
    void StatusPaint(QPainter& dc);
    void StatusButtonDraw(QPainter& dc, unsigned id, bool pressed, bool hot);
    void StatusNumberDraw(QPainter& dc);
    void StatusFilterDraw(QPainter& dc, bool pressed, bool hot);
    void StatusOrderDraw(QPainter& dc, bool pressed, bool hot);
    void StatusHitTest(QPoint point, HitTest_t& result) const;
    // Places the scroll bars in a window of that client size and leaves in
    // width and height the size that the cells get.
    void StatusSize(int& width, int& height);
    // The right end of the status areas (the sort area, or the filter area when
    // there is no sort area); 0 when the status line is hidden.
    int StatusAreasRight() const;
    // Places the bars again in the client size the grid was laid out in (after
    // the status areas changed their widths).
    void StatusPlaceBars();
    // The focus row or its modified state changed: the number box is redrawn.
    void RowNumberEdit(int row);
    const QString& RowGetFilterTooltip() const { return m_strRowFilterTooltip; }
    virtual int RowFilterUpdate();
    // Marks the filtered columns and stores the filter flag and tooltip, without
    // loading the rows again.
    void RowFilterApply();
    virtual int RowCanFilterUpdate();
    virtual int RowFilterReset();
    virtual int RowCanFilterReset();
    virtual int RowIsFiltered();

    // ---- Row data links ----------------------------------------------------------------
    // A link between rows of two grids asked by a drop; a grid takes none unless
    // it overrides the pair.
    virtual int RowCanDataLink(LattixRowDataLink& link);
    virtual int RowDataLink(LattixRowDataLink& link);
    // 0 when refused; 1 when accepted and perform is 0; otherwise the link's result.
    int DoRowDataLink(LattixRowDataLink& link, int perform);
    // A link asked of the grid through its window: only the source of a drag in
    // progress, with rows selected, answers.
    int EventOnRowDataLink(unsigned apply, LattixRowDataLink* link);

    // ---- Hot tracking ------------------------------------------------------------------
    void Rollover(const HitTest_t* hit);
    int GetHotRow() const { return m_nHotRow; }
    int GetHotColumn() const { return m_nHotCol; }
    int GetHotKind() const { return m_nHotKind; }
    void SetRolloverEnabled(bool on) { m_bRollover = on; }

    // ---- Window events ---------------------------------------------------------------
    int EventOnMouseWheel(int delta, int linesPerNotch);
    enum ScrollCode_e {
        SB_LINEUP = 0,
        SB_LINEDOWN = 1,
        SB_PAGEUP = 2,
        SB_PAGEDOWN = 3,
        SB_THUMBPOSITION = 4,
        SB_THUMBTRACK = 5,
        SB_TOP = 6,
        SB_BOTTOM = 7,
        SB_ENDSCROLL = 8,
    };
    void EventOnVScroll(int code, int position);
    void EventOnHScroll(int code, int position);
    int EventOnSetFocus();
    int EventOnKillFocus(QWidget* next);
    void EventOnSize(int cx, int cy) { SetSize(cx, cy); }
    int EventOnCreate();
    void EventOnDestroy();
    void EventOnLButtonDown(Qt::KeyboardModifiers mods, QPoint point);
    void EventOnLButtonUp(Qt::KeyboardModifiers mods, QPoint point);
    void EventOnLButtonDblClk(Qt::KeyboardModifiers mods, QPoint point);
    void EventOnRButtonDown(Qt::KeyboardModifiers mods, QPoint point);
    void EventOnRButtonUp(Qt::KeyboardModifiers mods, QPoint point);
    void EventOnMouseMove(Qt::KeyboardModifiers mods, QPoint point);
    void EventOnMouseLeave();
    // The cursor for a point; false when the window's own cursor applies.
    bool EventOnSetCursor(QPoint point, Qt::CursorShape& shape);
    // The tooltip of a point: its text and the rectangle it belongs to.
    bool EventOnToolTip(QPoint point, QString& text, QRect& rect);
    // A key for the grid; true when taken (commands, editor, track cancel).
    bool EventOnKey(QKeyEvent* event);
    // A key let go: true when it ended the current mouse gesture.
    bool EventOnKeyUp(QKeyEvent* event);
    int EventOnCommand(unsigned id);
    // Asks the cell for its own menu (the column's answer to typeCellMenu).
    void CellMenu(int row, int col);
    // The editor is losing the keyboard focus to another window: the focus
    // leaves the cells (saving the row); 0 when the row refuses, and then the
    // focus stays in the grid.
    int EventOnEditFocusLeave(QWidget* next);
    // ---- Row, column and head commands and their menus ---------------------------
    // A command is first asked whether it is handled here and enabled (the
    // Can... forms: the state probe is filled; 1 when the id is handled), then
    // run. The menus come from the library's menu resources in the interface
    // language (MENU/4012 rows, MENU/4078 columns, MENU/5005 the grid head) and
    // show each item enabled and checked as its command says.
    virtual int OnRowCanCommand(unsigned id, int row, LattixCmdState& state);
    int RowCanCommand(unsigned id, int row);
    int RowCommand(unsigned id, int row);
    // The row commands' share of the window's command routing (menus, ribbons,
    // tool bars, keys). Code -1 asks for the command's state (filled into
    // state), code 0 runs the command when it is enabled; any other code
    // carries a message in its high word (0 standing for the command message,
    // the only one routed here) and one of those two in its low word. A null
    // row stands for the position row (the focus row, else the last one). 1
    // when the id is a row command; module grids add theirs through
    // OnRowCanCommand and OnRowCommand.
    enum : int { cmdMsgCommand = 0, cmdMsgUpdate = -1 };
    int RowCmdMsg(unsigned id, int code, LattixCmdState* state, int row);
    virtual void OnRowTrackMenuLoad(QMenu& menu, int row);
    void RowTrackMenu(QPoint point, int row);
    virtual int OnColCanCommand(unsigned id, int col, LattixCmdState& state);
    int ColCanCommand(unsigned id, int col);
    int ColCommand(unsigned id, int col);
    virtual int OnColCommand(unsigned id, int col);
    virtual void OnColTrackMenuLoad(QMenu& menu, int col);
    void ColTrackMenu(QPoint point, int col);
    virtual int OnHeadCanCommand(unsigned id, LattixCmdState& state);
    int HeadCanCommand(unsigned id);
    int HeadCommand(unsigned id);
    virtual int OnHeadCommand(unsigned id);
    virtual void OnHeadTrackMenuLoad(QMenu& menu);
    void HeadTrackMenu(QPoint point);
    // Fills a menu from a menu resource of the library; each action's data is its
    // command id.
    static void LoadMenu(QMenu& menu, unsigned id);
    // Builds a menu from the text of a menu resource (the form LoadMenu reads).
    static void LoadMenuText(QMenu& menu, const QString& text);
    // Fills a menu from a module's menu resource, or from a menu registered
    // under the number (DMenu) when the module has none; false when neither.
    static bool LoadMenu(QMenu& menu, const DResourceHandle* module, unsigned id);
    virtual int OnRowCommand(unsigned id, int row);
    LattixMouseTrack* GetMouseTrack() const { return m_pTrack; }
    void SetMouseTrack(LattixMouseTrack* track);
    void CancelMouseTrack();
    bool HasWindowFocus() const { return m_bWndFocus; }
    void SetWindowFocus();

    // ---- Keyboard table ---------------------------------------------------------
    struct Accel
    {
        unsigned char flags = 0; // 0x01 virtual key, 0x04 Shift, 0x08 Ctrl, 0x10 Alt
        unsigned short key = 0; // virtual-key code
        unsigned short cmd = 0;
    };
    static void KeyInit();
    static void KeySave();
    static void KeyUninit();
    static const std::vector<Accel>& GetAccelerator();
    static void SetAccelerator(const std::vector<Accel>& table);
    static bool IsAcceleratorCustom();
    static std::vector<Accel> KeyDefaultTable();
    // The virtual-key code of a key press (0 for keys the table cannot hold).
    static unsigned short KeyVirtualKey(const QKeyEvent* event);
    // The command of a key press through the shared table; 0 when none.
    static unsigned KeyTranslate(const QKeyEvent* event);
    // Keys of the table translate into commands for this grid; a plain key on a
    // grid with a focus cell opens the editor. True when a command was run.
    int TranslateAccelerator(QKeyEvent* event);

    // ---- Database binding hooks (bound grids override them) ------------------------
    virtual bool dbIsUsed() const;
    virtual int dbMove(int row, int forEdit);
    virtual int dbEdit();
    virtual int dbAddNewAfter(long id);
    virtual int dbUpdate();
    virtual int dbCancelUpdate();
    virtual int dbDelete();
    virtual int dbCanUpdate();

    // ---- Copy and paste of rows -----------------------------------------------------
    // A row copy carries the rows as tab-separated text (the platform's text) and
    // in the grid stream, under the MIME type ClipboardMime(): per row one cell
    // record per column (hidden ones too) and the 32-bit 1, then the 32-bit 0.
    // Pasted data is outside input: the readers check every length against what is
    // there, and a paste that breaks off removes the row it was filling.
    static QString ClipboardMime();
    // Clipboard formats are known by the names they are registered under; the
    // MIME type that carries a registered name is the same in every process.
    static const char* const s_lpszClipboardFormat; // "LattixClipboard"
    static const char* const s_lpszXMLClipboardFormat; // "LattixXMLClipboard"
    static const char* const s_lpszRTFClipboardFormat; // "Rich Text Format"
    static QString RegisterClipboardFormat(const QString& name);
    // A module grid's own row format: its name followed by "Clipboard".
    static QString GetClipboardName(const QString& name);
    static QString GetDataDatabaseFormatName(const QString& name) { return GetClipboardName(name); }
    // The XML form ("brontelxmlgrid" with one "row" element a row and one element
    // a cell of every column that has an XML node name), when the grid has such
    // columns; pasted XML is parsed by the foundation's guarded reader.
    static QString ClipboardXmlMime();
    // The RTF form of a row copy (written, never read): a table of the visible
    // columns holding the text form of each cell.
    static QString ClipboardRtfMime();
    bool ColHasXMLNodeNames() const;

    // The writers that collect the forms of one copy while its rows are written.
    struct LATTIX_EXPORT ClipboardWriter_t
    {
        virtual ~ClipboardWriter_t();
    };
    // A form written through the foundation's archive (a module's own format,
    // the record list of a database grid).
    struct LATTIX_EXPORT ClipboardFile_t : ClipboardWriter_t
    {
        ClipboardFile_t();
        ~ClipboardFile_t() override;
        DArchive& GetArchive() { return *m_pArchive; }
        // The bytes written so far (the archive is flushed first).
        QByteArray GetBytes();

    private:
        QBuffer m_file;
        std::unique_ptr<DArchive> m_pArchive;
    };
    // A form of cell records that the cell handlers write (the grid stream).
    struct LATTIX_EXPORT ClipboardStream_t : ClipboardWriter_t
    {
        LattixClipboardArchive& GetArchive() { return m_archive; }

    protected:
        LattixClipboardArchive m_archive;
    };
    // The text form: cells separated by a TAB, rows by CR LF, ended by a zero.
    struct LATTIX_EXPORT ClipboardTEXT_t : ClipboardStream_t
    {
        void WriteRow();
        void WriteCell();
        void WriteEnd();

    private:
        bool m_bFirstRow = true;
        bool m_bFirstCell = true;
    };
    // The RTF form: a table, one table row a row, one cell a visible column;
    // the cell handlers write each cell's text into the current cell.
    struct LATTIX_EXPORT ClipboardRTF_t : ClipboardWriter_t
    {
        void WriteRow();
        void WriteCell(int width);
        void Write(const QString& text) { m_cell.WriteChars(text); }
        LattixClipboardArchive& GetArchive() { return m_cell; }
        // The table as RTF.
        QByteArray Save();

    private:
        void EndCell();
        std::vector<QStringList> m_rows;
        LattixClipboardArchive m_cell;
        bool m_bCell = false;
    };
    // The XML form: the document, its element and the current row and cell.
    struct LATTIX_EXPORT ClipboardXML_t : ClipboardWriter_t
    {
        ClipboardXML_t();
        ~ClipboardXML_t() override;
        DXMLDocumentPtr m_document;
        DXMLNodePtr m_element;
        DXMLNodePtr m_row;
        DXMLNodePtr m_cell;
    };
    // The forms of one copy: one entry a form, each with its writer while the
    // rows are written and its data once finished. A copy asked for one form
    // only (a form rendered on request) adds no other; a form may be marked
    // delayed, announced now and rendered when asked for.
    struct LATTIX_EXPORT ClipboardData_t
    {
        struct LATTIX_EXPORT Format_t
        {
            ClipboardWriter_t* writer = nullptr;
            int delayed = 0;
            int ready = 0;
            bool hasData = false;
            QByteArray medium;
            QString format;

            void SetGlobalData(const QByteArray& bytes)
            {
                medium = bytes;
                hasData = true;
            }
            // The finished bytes of a writer; an empty text leaves no data.
            void SetData(ClipboardFile_t* file);
            void SetData(ClipboardStream_t* stream);
            void SetData(const QString& text);
            void SetData(const QByteArray& bytes);
            // Destroys the writer (the entry keeps its data).
            void DeleteWriter();
        };

        // requested: the form asked for; null for a whole copy.
        ClipboardData_t(int clipboard, const QString* requested);
        ~ClipboardData_t();
        ClipboardData_t(const ClipboardData_t&) = delete;
        ClipboardData_t& operator=(const ClipboardData_t&) = delete;

        // The entry takes the writer over.
        void Add(const QString& format, ClipboardWriter_t* writer);
        Format_t* GetFormat(const QString& format);
        // The writer of a form written now: none for a form not added, not
        // ready or delayed.
        ClipboardWriter_t* GetData(const QString& format);
        template <typename T> T* GetData(const QString& format)
        {
            return dynamic_cast<T*>(GetData(format));
        }
        void Remove(const QString& format);
        int GetSize() const { return static_cast<int>(m_entries.size()); }
        // The entry at the index; an index out of range raises the foundation's
        // exception.
        Format_t* GetItem(int index);
        int IsClipboard() const { return m_bClipboard; }
        const QString* GetRequested() const { return m_bRequested ? &m_strRequested : nullptr; }
        // A form may be added: a whole copy takes every form, one asked for
        // only that one.
        int CanCacheFormat(const QString& format) const;
        // A form must be written now: only the one asked for.
        int MustCacheFormat(const QString& format) const;
        // Marks the form delayed unless it is the one asked for.
        void DelayFormat(const QString& format);

    private:
        std::vector<Format_t> m_entries;
        QString m_strRequested;
        bool m_bRequested = false;
        int m_bClipboard = 0;
    };
    // The finished forms of a copy as data to paste or drop.
    static QMimeData* ClipboardDataToMime(ClipboardData_t& data);

    // The data of rows first to last, or of the selected rows when either is not
    // a row; withHeadings puts the column titles first in the text.
    QMimeData* RowDataCreate(int first, int last, int withHeadings);
    QMimeData* RowDataCreateRows(
        const std::vector<int>& rows, int withHeadings, const QString* requested = nullptr);
    // The forms a row copy of this grid offers.
    QStringList RowDataFormats();
    // A copy to the clipboard offers its forms and writes them only when they are
    // asked for (LattixOleDataSource): from the rows marked stateCopied, with the
    // source's row-render argument as the headings flag. With a format only that
    // form is written, without one every form; 1 when the forms were written.
    virtual int OnRowDataRender(const LattixOleDataSource* source, const QString* format,
        QHash<QString, QByteArray>& media, int withHeadings);
    virtual int OnColDataRender(const LattixOleDataSource* source, const QString* format,
        QHash<QString, QByteArray>& media);
    // Writes the forms of this grid's copy on the clipboard before its rows change.
    void ClipboardSourceFlush();
    // The offer of rows first to last (or of the selected rows) in every form,
    // for the clipboard or a drag.
    LattixOleDataSource* RowDataSource(int first, int last, int clipboard, int withHeadings);
    virtual int RowDataSave(int first, int last, int withHeadings);
    // The hooks of a row copy: the writers of the forms are made, the heading
    // line written, each row written into every form, and the forms finished.
    // A module grid adds a form of its own: a writer for it when CanCacheFormat
    // allows, its part of each row, and its data at the end.
    virtual void OnRowDataSaveBegin(ClipboardData_t& data);
    virtual void OnRowDataSaveHead(ClipboardData_t& data);
    virtual void OnRowDataSave(int row, ClipboardData_t& data);
    virtual void OnRowDataSaveEnd(ClipboardData_t& data);
    // Called after the head of a database grid's record list (database and
    // archive), so that a grid can add data of its own before the ids; nothing.
    virtual void OnRowDataDatabaseSaveBegin(DArchive& archive);

    // Pasting and dropping rows. RowHasData offers the formats the grid takes
    // at the object's target row, in its order (LattixDataObject); the default
    // takes the XML form (with XML node names), the grid stream and text, each
    // inserted as new rows with the copy effect. RowDataLoad inserts the rows
    // of the chosen format before the target row (the append row: at the end)
    // and gives the effect, 0 when no row was placed. A grid bound to records
    // takes its record lists first (dbRowDataLoadRecycled, dbRowDataLoad).
    virtual void RowHasData(LattixDataObject& data);
    virtual int RowDataLoad(LattixDataObject& data);
    virtual int dbRowDataLoad(LattixDataObject& data);
    virtual int dbRowDataLoadRecycled(LattixDataObject& data);
    // Asks RowHasData and catches the end of its search; whether a format was
    // chosen with an effect.
    int RowAskHasData(LattixDataObject& data);
    // Copy and paste of one column: the selected rows (or every row but the
    // append row), one cell a line in the text and one cell record a row in the
    // grid stream; a paste overwrites the column in the existing rows, from the
    // first (or over the selected rows), and never adds rows.
    QMimeData* ColDataCreate(int column);
    QMimeData* ColDataCreateRows(int column, const std::vector<int>& rows);
    virtual int ColDataSave(int column);
    virtual int ColHasData(int column, const QMimeData* data);
    virtual int ColDataLoad(int column, const QMimeData* data);

    // Dragging rows: the selected rows leave as a row copy (moved rows are removed
    // when the grid allows it); dropped rows are inserted before the row under
    // the point, or at the end. A grid refuses its own rows dropped onto them.
    virtual void RowDragBegin(QPoint point, Qt::MouseButtons buttons);
    // Runs the drag of the data (the window's part); returns the action done.
    virtual int RowDragDrop(QMimeData* data, Qt::DropActions allowed);
    bool IsDragSource() const { return m_bDragSource; }
    // A drag of one cell's value: the cell puts it into a drag source (typeDrag)
    // and the drag runs when it offered something; the action done, 0 for none.
    int CellDragBegin(int row, int col);
    // Runs the drag of a cell's data, the editor's focus set aside meanwhile.
    virtual int CellDragDrop(DDataSource& source, Qt::DropActions allowed);
    void SetDragSource(bool source) { m_bDragSource = source; }
    // The row a drop at the point goes before (NoIndex: none).
    int DropRowAt(QPoint point);
    // A drop onto one cell: whether the cell at the object's row and column
    // takes the data (the column offers its formats, typeDropQuery; a cell that
    // may not be edited takes none), and the drop itself, which saves the row,
    // or keeps the stored value with the cell's message; the effect.
    virtual void CellHasData(LattixDataObject& data);
    virtual int CellDataLoad(LattixDataObject& data);
    // The grid window's drop target (OnDragOver, OnDropEx).
    LattixOleDropTarget* GetDropTarget() { return m_pDropTarget.get(); }
    // While something is dragged over the grid, a pointer held over the column
    // heads or the status line beside the row heads scrolls one row up or down,
    // and one held over the horizontal bar's band one column left or right; one
    // step every 50 ms at most (the first of a drag at once). 1 when it scrolled.
    int DragAutoScroll(QPoint point);
    void DragResetScrollTick() { m_nDragScrollTick = 0; }
    // The commands: the selected rows (or the focus row) to the clipboard, and
    // the clipboard's rows at the focus row (the number of rows the paste added).
    int RowCopy();
    int RowPaste();
    // The paste of the open editor: grid rows on the clipboard go in as rows at
    // the focus row (the effect, 1); anything else is the editor's (0).
    int CellPaste();

    // ---- Sort keys and sorting ---------------------------------------------------------
    // The order state is the module's: the grid uses it and never deletes it.
    void OrderSetState(LattixOrderState* state) { m_pOrderState = state; }
    LattixOrderState* OrderGetState() const { return m_pOrderState; }
    void ColSetAllSortable(LattixOrderState* state);
    void OrderSetCanInsert(bool can) { m_bOrderCanInsert = can; }
    bool OrderCanInsert() const { return m_bOrderCanInsert; }
    int OrderIsUsed() const;
    int OrderIsSet() const;
    // Refuses (with the message) a command that needs the unsorted order.
    int OrderCanCommand();
    int OrderGetInsert() const;
    void OrderSetInsert(int direction);
    int OrderIsInsertAsc() const { return OrderGetInsert() > 0; }
    int OrderIsInsertDesc() const { return OrderGetInsert() < 0; }
    void OrderSetInsertAsc() { OrderSetInsert(1); }
    void OrderSetInsertDesc() { OrderSetInsert(-1); }
    int ColGetOrder(int id) const;
    void ColSetOrder(int id, int direction);
    void ColSetOrderAsc(int id) { ColSetOrder(id, 1); }
    void ColSetOrderDesc(int id) { ColSetOrder(id, -1); }
    int ColIsOrderAsc(int id) const { return ColGetOrder(id) > 0; }
    int ColIsOrderDesc(int id) const { return ColGetOrder(id) < 0; }
    void OrderReset();
    // The "Ordinamenti" dialog over the grid's keys.
    void OrderView();
    QString ColGetOrderName(int col, int direction, bool showAscending);
    static QString OrderInsertName();
    static QString OrderInsertOrderName(int direction, bool showAscending);
    void ColGetOrderList(int col, QList<int>& list);
    // Sorts the whole grid by the current keys. Rows whose keys compare equal keep
    // the order they had, so sorting again gives the same rows in the same places.
    virtual void Sort();
    // The values of one sort (opaque outside the engine; SortGetData reads them).
    struct SortCache;
    virtual int OnSortCompare(LattixDataRow* a, LattixDataRow* b, SortCache* cache);
    virtual long OrderGetInsertValue(int row);
    // The row's block of sort values (one per key), or null.
    DVariant* SortGetData(LattixDataRow* dataRow, SortCache* cache);

protected:
    // A colour item with the caption of string id under the parent item (the
    // current resources' string, as a module makes its own current with
    // DUseResource, else the grid library's), and the reading back of the item of
    // that id into the colour.
    void PropertyColorAdd(QTreeWidgetItem* parent, unsigned id, LattixThemeColor& colour);
    void PropertyColorAdd(
        QTreeWidgetItem* parent, unsigned id, const QString& caption, LattixThemeColor& colour);
    void PropertyColorGet(QTreeWidget* propertyGrid, unsigned id, LattixThemeColor& colour);
    void RowCalcolate(int first, int scroll);
    virtual void RowScroll(int dy, int top, int bottom);
    virtual void RowInvalidate(int top, int bottom);
    virtual void ColScroll(int dx, int x1, int x2);
    virtual void ColInvalidate(int x1, int x2);
    void Invalidate(const QRect& rect);
    void InvalidateAll();
    // Where the text of a column head ends, from the right of the head's
    // rectangle: before the head button, the filter mark or the custom status
    // area, and the sort mark.
    int ColGetHeadTextEnd(int col, const QRect& rect) const;
    int RowAddInternal(int row, int count, int how);
    void RowRemoveInternal(int row, int count, int redraw);
    void RowRemoveFields(int first, int count);
    void StateAdd(int row, int count, unsigned char state);
    void StateRemove(int row, int count);
    void StateRange(int first, int last);
    void RecordUseInternal(int use);
    void RecordAdd(int row, int count);
    void RecordRemove(int row, int count);
    void RecordDestroy(int row, int count);
    void RecordDestroyAll();
    void ForEachDataObject(const std::function<void(LattixDataColumn*)>& visit) const;
    LattixDataRow* DataRowNew();
    void DataRowFree(LattixDataRow* row);
    void DataRowRemoveLink(LattixDataRow* row);
    void DataRowSetLink(LattixDataRow* row, LattixDataRow* after, LattixDataRow* parent);
    int DataRowDeleteChilds(LattixDataRow* row);
    void DataRowSetLoad(LattixDataRow* row, int& position);
    void DataRowInsert(int row, LattixDataRow* dataRow);
    // Takes `count` shown rows from `row` out of the index of shown data rows;
    // the data rows stay in the store.
    void DataRowIndexRemove(int row, int count);
    // Puts a new index of shown data rows in place of the current one in one
    // pass, the rows kept in the same order (rows are only left out or added):
    // each kept row keeps its states, the record window is read again, and the
    // first shown row, the last focus row and the exchange record follow their
    // data rows. The focus must be off the cells; the rows left out must still
    // be in the store.
    void DataRowIndexReplace(std::vector<LattixDataRow*> index);
    void PaintCellNow(int row, int col);
    void DataExchangeAlloc(unsigned char*& buffer);
    void DataExchangeFree(unsigned char*& buffer);
    void DataExchangeCopy(unsigned char* dst, unsigned char* src);
    void Sort(int row);
    void Sort(LattixDataRow* first, SortCache* cache);
    int SortCountRow(int row) const;
    int SortLoadCache(int row, SortCache* cache);
    int RowMoveBase(int row, int& column);
    void RowMovePlace(int row, LattixDataRow* data, int target);
    // A moved row and the rows shown under it leave the index and the view.
    void RowTakeOut(int row, int count);
    // The end of every tree move: the module is told, the grid repainted and the
    // focus follows the row.
    int RowMoveDone(int target, int column);
    // The rows of the XML form, or of the grid stream (binary) or the text,
    // inserted before the row; the number of rows inserted and kept.
    int RowDataLoadXML(const QByteArray& bytes, int row);
    int RowDataLoadStream(const QByteArray& bytes, int binary, int row);
    // A paste that broke off inside a row: that row and the rows its filling
    // added go, their record freed.
    void RowPasteRemoveBroken(int pending, int lastBefore, void*& record);
    // Whether the last paste broke off inside a row (the row was taken out).
    bool RowPasteIsBroken() const { return m_bRowPasteBroken; }
    void ThumbTooltip(const QString& text, QPoint at);
    void SortRebuildIndex(
        int row, LattixDataRow* parent, const std::vector<LattixDataRow*>& topLevel);
    static unsigned char* DataRowBlockBase(unsigned char* block);

private:
    friend class LattixColumn;
    friend class LattixMouseTrack;
    friend class LattixResize;
    friend class LattixResizeCol;
    friend class LattixResizeRow;
    friend class LattixResizeHeadRow;
    friend class LattixResizeHeadCol;
    friend class LattixSelectRow;
    friend class LattixMoveCol;
    friend class LattixOnCell;
    friend class LattixProperty;
    friend class LattixMouseStatusArea;

    LattixColumn* ColTake(int pos);
    void ColDelete(int col);
    // Deletes this grid's editors that live in its window and forgets them all.
    void EditDestroyAll();

    QWidget* m_pWnd = nullptr;
    QScrollBar* m_pVScroll = nullptr;
    QScrollBar* m_pHScroll = nullptr;
    int m_nScrollFlags = 0;
    int m_nRelayout = 0;
    QSize m_sizeClient {-1, -1}; // the window's client size the grid was last laid out in
    void ScrollRelayout();
    int m_nEditSuspend = 0;
    LattixTheme* m_pTheme = nullptr;
    int m_nStatusFilterWidth = 0;
    int m_nStatusOrderWidth = 0;
    int m_nFullRepaint = 1;
    int m_nRowFirstVisible = NoIndex;
    int m_nRowVisible = 0;
    int m_nColFirstVisible = NoIndex;
    int m_nColVisible = 0;
    QRect m_rectPosition;
    int m_nRowsBottom = 0;
    int m_nHeadSizeRow = m_nHeadSizeRowDefault;
    int m_nSizeRow = m_nSizeRowDefault;
    int m_nSizeRowDefaultValue = m_nSizeRowDefault;
    int m_nHeadSizeRowDefaultValue = m_nHeadSizeRowDefault;
    int m_nColFixedWidth = -1;
    int m_nColsEnd = 0;
    int m_nHeadSizeCol = m_nHeadSizeColDefault;
    int m_nHeadSizeColDefaultValue = m_nHeadSizeColDefault;
    bool m_bWndFocus = false;
    int m_nRowFocus = NoIndex;
    int m_nRowLastFocus = NoIndex;
    int m_nColFocus = NoIndex;
    int m_nColLastFocus = NoIndex;
    std::vector<LattixEdit*> m_edits;
    LattixEdit* m_pEdit = nullptr;
    int m_bEditModify = 0;
    QString m_strLastEditError;
    QString m_strSessionName;
    unsigned char m_nStateBits = 2;
    int m_nRowFirst = 0;
    int m_nRowLast = -1;
    int m_nRecordCount = -1;
    QWidget* m_pRowFilterView = nullptr;
    int m_bRowFilter = 0;
    QString m_strRowFilterTooltip;
    std::vector<void*> m_records;
    int m_nRecordFirst = 0;
    void* m_pRecordFocus = nullptr;
    void* m_pRecordExchange = nullptr;
    int m_nRecordExchangeRow = NoIndex;
    int m_nColFixed = 0;
    std::vector<LattixColumn*> m_columns;
    int m_nColHidden = 0;
    bool m_bColAutoResize = false;
    int m_nRecordSize = 0;
    std::vector<LattixDataColumn*> m_dataColumns; // registered, with or without a column
    std::vector<LattixDataColumn*> m_dataColumnsExtra; // added without a column of their own
    int m_nTreeCol = -1;
    QList<QPixmap> m_treeImages;
    std::vector<unsigned char> m_rowStates;
    int m_nRowSelected = 0;
    int m_nRowSelectAnchor = NoIndex;
    unsigned m_nAttrib = 0x3800;
    bool m_bReadOnly = false;
    unsigned m_nRowAttrib = 0x3BF;
    unsigned m_nRowDefaultAttrib = 0x3FF;
    unsigned m_nColAttrib = 0x4720;
    unsigned m_nColDefaultAttrib = 0x4720;
    QFont m_font;
    int m_nFontHeight = m_wSizeScale;
    QString m_strRowType;
    LattixMouseTrack* m_pTrack = nullptr;
    int m_nHotRow = NoIndex;
    int m_nHotCol = NoIndex;
    long m_nHotValue = 0;
    int m_nHotKind = 0;
    bool m_bRollover = true;
    // Row store.
    std::vector<std::unique_ptr<unsigned char[]>> m_dataRowBlocks;
    LattixDataRow* m_pDataRowFree = nullptr;
    int m_nDataRowBlockSize = 10;
    std::vector<size_t> m_dataRowBlockSlots; // slot size of each block
    LattixDataRow* m_pDataRowFirst = nullptr;
    LattixDataRow* m_pDataRowLast = nullptr;
    int m_nDataRowSize = 0;
    bool m_bDataRowUsed = false;
    unsigned m_nDataRowStoreVersion = 0;
    bool m_bDataRowUseSelected = false;
    std::vector<LattixDataRow*> m_dataRowIndex;
    int m_nExchangeSize = 0;
    unsigned char* m_pExchangeA = nullptr;
    int m_nExchangeRowA = NoIndex;
    unsigned char* m_pExchangeB = nullptr;
    int m_nExchangeRowB = NoIndex;
    LattixColumn m_nullColumn;
    bool m_bInRowLoad = false;
    bool m_bRecordLoadFailed = false;
    bool m_bKeyToEditor = false;
    bool m_bFocusLeaving = false;
    DProgress* m_pRemoveProgress = nullptr;
    qint64 m_nRemoveStatusTick = -1; // when the removal progress was last shown
    int m_nRemoveStepsPending = 0; // rows removed since
    unsigned m_nRemoveSteps = 0; // rows removed under the progress, for the periodic looks
    int m_nRowRemoveNext = NoIndex; // where the last RowRemove left off
    bool m_bRowPasteBroken = false;
    int m_nWheelRest = 0; // wheel steps not yet worth a line, signed by direction
    QString m_strThumbTip;
    bool m_bDragSource = false;
    qint64 m_nDragScrollTick = 0;
    int m_nButtonState = 0;
    std::unique_ptr<LattixOleDropTarget> m_pDropTarget;
    QString m_strAutosaveKey;
    int m_nAutosaveVersion = 0;
    LattixOrderState* m_pOrderState = nullptr;
    bool m_bOrderCanInsert = false;
    bool m_bColNewSortable = false;
    const DResourceHandle* m_hHeadButtonModule = nullptr;
    unsigned m_nHeadButtonMenu = 0;
};
