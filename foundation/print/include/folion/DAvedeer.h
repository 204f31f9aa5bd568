#pragma once

// The printer object. It holds the documents to print and the printer settings,
// prepares printing (defines the documents, opens the process file and the page
// file, starts the pagination thread and runs the documents' processing on the
// calling thread), and gives the stored pages to the preview and the outputs.
//
// Threads: the interface thread defines and processes; it writes each row
// instance into the process file. The pagination thread reads the instances back,
// measures and places them on pages, draws each page into a picture and stores it
// in the page file. The page index and the settings that the thread reads are
// guarded by the page-store lock; the thread waits on a condition for new
// records, and the interface thread waits on another for new pages, running its
// event loop meanwhile so that the window stays responsive.

#include <folion/DPBookmarkData.h>
#include <folion/DPObject.h>
#include <folion/DPPage.h>
#include <folion/DPPhysicalFile.h>
#include <folion/DPSize.h>
#include <folion/FolionOutput.h>
#include <folion/folion_export.h>

#include <kernix/DStatusBarPane.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPageSize>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

class DArchive;
class DByteBuffer;
class DPColumn;
class DPExcelWriteArchive;
class DPRtfWriteArchive;
class DPSpreadsheetBridge;
class DPHeadFoot;
class DPPaginateThread;
class DPPreview;
class DPPrinterDialog;
struct DPDevMode;
class QPrinter;
class QWidget;
class DPRow;
class DPSection;
class ScribaDocument;
class DState;
class Folion;

// The pagination ended by a cancel (the user's, or the module's ProcessCancel).
class FOLION_EXPORT DPCancelException : public std::exception
{
public:
    const char* what() const noexcept override { return "print cancelled"; }
};

class FOLION_EXPORT DAvedeer : public QObject, public DPObject
{
    Q_OBJECT

public:
    // Records of the process file: a kind byte, then the payload; numbers are
    // little-endian, ids and values signed 32-bit. Every record is flushed to the
    // file and counted on its own, and the pagination reads only counted records,
    // so the end of the stream is the end of processing, not a record.
    //   1 document in use: document id
    //   2 section in use: section id, the value for the document
    //   3 row in use: row id, use head (0: no row-use head after another row)
    //   4 data row of the row in use: the row flags (8 bits); with rowColumn a
    //     count (8 bits) and that many column ids; then each column's data
    //   5 page break, 6 page break and an empty page
    //   7 head data, 8 foot data of the row in use: the data bits (8 bits: 0x10,
    //     0x20, 0x40 for the page, row-use and user kinds), then, in line order,
    //     the data of each element of the row whose kind meets them, and after
    //     them that of each common head (7) or foot (8) of the document
    //   9 the row-use head again, 10 the user head, before the next content
    //   11 page break and numbering from: the page number
    //   12 border line: the border, then the size (their archive forms)
    //   13 blank band of the row in use: each column's data
    //   14 row margins: left, right (twips)
    //   15 bookmark: its index
    // A kind byte outside 1 to 15 is read as a data row. An id that names nothing
    // in the documents, or a record cut short, fails the pagination.
    enum Record : quint8 {
        recordPrint = 1,
        recordSection = 2,
        recordRowUse = 3,
        recordRow = 4,
        recordPage = 5,
        recordPageBlank = 6,
        recordHeadData = 7,
        recordFootData = 8,
        recordHeadAvede = 9,
        recordHeadUser = 10,
        recordPageNumber = 11,
        recordBorder = 12,
        recordRowBlank = 13,
        recordRowMargin = 14,
        recordBookmark = 15
    };
    // Where the pagination stands.
    enum State {
        stateIdle = 0,
        stateRunning = 1,
        stateEnded = 3,
        stateCancelled = 4,
        stateFailed = 5
    };
    // Flags of a row record: kept with the row before, with a common head, with a
    // common foot, printed only when every listed column is visible.
    enum : quint8 { rowLocked = 1, rowCommonHead = 2, rowCommonFoot = 4, rowColumn = 8 };
    enum PaginateEvent { eventPassBegins = 0, eventPassEnded = 1, eventPageStored = 2 };

    explicit DAvedeer(QObject* parent = nullptr);
    ~DAvedeer() override;

    QString GetType() const override;

    // Documents.
    void PrintAdd(Folion* print);
    Folion* PrintFind(long id) const;
    int PrintCount() const { return static_cast<int>(m_prints.size()); }
    Folion* PrintGet(int index) const { return m_prints.value(index); }
    void PrintRemoveAll();
    // Drops a document from the list (the pagination stops first when it runs).
    void PrintRemove(Folion* print);
    // Stops, and waits for, the pagination of every printer whose documents hold
    // the object (a document, or a section, row, column or head or foot of one)
    // while it lays pages out. Interface thread.
    static void StopPaginationOf(const DPObject* object);

    // Settings: paper, orientation, resolution of the pages, style fonts, languages.
    void SetPageSize(const QPageSize& size) { m_pageSize = size; }
    const QPageSize& GetPageSize() const { return m_pageSize; }
    void SetOrientation(int orientation) { m_nOrientation = orientation; }
    int GetOrientation() const { return m_nOrientation; }
    void SetResolution(int ppi) { m_nPPI = ppi; }
    int GetResolution() const { return m_nPPI; }
    void SetHeadFont(const DPFont& font) { m_headFont = font; }
    void SetDefaultFont(const DPFont& font) { m_defaultFont = font; }
    const DPFont& GetDefaultHeadFont() const { return m_headFont; }
    const DPFont& GetDefaultFont() const { return m_defaultFont; }
    // Which properties a style font forces on rich text: 1 face and character
    // set, 2 size, 4 style, 8 colour.
    void SetDefaultHeadFontRTFAttrib(unsigned mask) { m_nHeadFontRTFAttrib = mask; }
    void SetDefaultFontRTFAttrib(unsigned mask) { m_nDefaultFontRTFAttrib = mask; }
    unsigned GetDefaultHeadFontRTFAttrib() const { return m_nHeadFontRTFAttrib; }
    unsigned GetDefaultFontRTFAttrib() const { return m_nDefaultFontRTFAttrib; }
    // A text kept in the saved state for the owner; nothing here reads it.
    void SetSavedText(const QString& text) { m_strSavedText = text; }
    const QString& GetSavedText() const { return m_strSavedText; }
    // The font with the styles resolved.
    DPFont GetFont(const DPFont& font) const;
    // What a font forces on rich text: the mask of its style, 0xFFFF (all) for a
    // font of its own.
    unsigned GetFontRTFAttrib(const DPFont& font) const;
    // Imposes a font on every paragraph of a rich text: nothing when apply is 0;
    // otherwise the properties the font's mask names (1 face and character set,
    // 2 size, 4 style, 8 colour), from the font as the printer resolves it.
    void StyleFormat(ScribaDocument& document, const DPFont& font, int apply) const;
    // The fonts (face and character set) and colours that a rich-text export
    // declares, each once, in the order they were first added. A style font (size
    // below 1) adds nothing; a null border adds nothing.
    struct RtfFont_t
    {
        QString face;
        unsigned char charSet;
        bool operator==(const RtfFont_t&) const = default;
    };
    void AddFont(const DPFont& font);
    void AddFont(const QList<RtfFont_t>& fonts);
    void AddColor(const QList<unsigned long>& colors);
    void AddBorder(const DPBorder& border);
    const QList<RtfFont_t>& GetFontTable() const { return m_fontTable; }
    const QList<unsigned long>& GetColorTable() const { return m_colorTable; }
    void SetLanguage(const QStringList& languages) { m_languages = languages; }
    const QStringList& GetLanguage() const { return m_languages; }
    // Left and right row margins (twips) of the rows that follow, written as a
    // record while processing; the pagination reads them back, and begins each
    // pass with none.
    void RowMargin(int left, int right);
    int GetPaginateLeftRowMargin() const { return m_nRowMarginLeft; }
    int GetPaginateRightRowMargin() const { return m_nRowMarginRight; }

    // The saved state of the layout: the style fonts and every customised object.
    // Storing builds the new state apart and replaces the old one only when it is
    // complete: a failure leaves the old state as it was and is rethrown.
    //
    // Stream (archive strings with the one-byte, 0xFF+16-bit or 0xFF,0xFFFF+32-bit
    // length; integers little-endian): the signature "Folion " and the maker
    // notice; the version 106 (100 to 106 are read); the head style font and its
    // rich-text mask (signed 32), the standard style font and its mask, the saved
    // text; the count of customised documents and, per document, its id and a
    // session (32-bit length and body) with the document's record. The masks are
    // read from version 106, the fonts above 103, the text from 105. Paper,
    // orientation, resolution and languages are printer settings chosen for each
    // print and are not part of the state.
    void SaveState(DState& state);
    void LoadState(DState& state);
    static constexpr unsigned stateVersion = 106;

    // Printing. PreparePrinting defines every document, starts the pagination
    // thread and runs the processing; then it waits until the first page is
    // stored or the pagination ends. Exceptions of the processing other than a
    // cancel are rethrown after the thread has stopped.
    void PreparePrinting();
    // The print through the printer dialog. With dialog nonzero the dialog is
    // shown with its full choices (the printer fixed when a preview is served) and
    // anything but OK returns 0 and starts nothing. With dialog 0 the printer
    // already made ready is used as it stands; when there is none, the
    // application's printer settings are taken, and when the program has none
    // either, the printer set-up is shown first (anything but OK returns 0). The
    // paper, orientation and resolution of the pages are then taken from the
    // dialog's printer, and printing is prepared as above. A full preparation
    // proposes pages 1 to 65535 and offers archiving when the document has an id
    // and the dialog an archiving output; it puts the style fonts back to their
    // construction values before the documents define their layout (a document
    // that wants other fonts sets them in Define, the saved state restores the
    // user's), and adds the output and pagination panes to the main window's
    // status bar. A cancelled or failed processing or pagination (the
    // failure's message is shown), or one that gives no page ("Non ci sono dati
    // disponibili da stampare"), ends printing and returns 0. Returns 1 when
    // printing goes on.
    int PreparePrinting(int dialog, int currentPage);
    // The printer dialog, created on first use (it needs the interface).
    DPPrinterDialog& GetPrinterDialog();
    // The printer set-up of the application: a dialog of its own in set-up mode,
    // started from the application's printer settings, which an OK updates.
    // Returns the dialog's answer.
    static int PrintSetup();
    // The application's printer settings into a printer; false when none were set.
    static bool GetApplicationPrinter(QPrinter& printer);
    // Sets the application's printer settings from a printer; null forgets them.
    static void SetApplicationPrinter(const QPrinter* printer);
    // The document being printed, set by the preview or the print before printing
    // is prepared; a print of a document with an id can be archived.
    void SetDocument(const QString& name, long id)
    {
        m_strDocument = name;
        m_nIdDocument = id;
    }
    const QString& GetDocument() const { return m_strDocument; }
    long GetIdDocument() const { return m_nIdDocument; }
    QString GetDeviceName();
    QString GetPortName();
    // The printer's settings, held for this thread until ReleaseDevMode, which
    // gives the changes back to the printer; every GetDevMode has exactly one
    // ReleaseDevMode on the same thread.
    DPDevMode* GetDevMode();
    void ReleaseDevMode();
    // With a preview attached, lays the pages out again from the same records
    // (after a change of layout); without one, nothing.
    void Repaginate();
    // Paper, orientation (1 portrait, 2 landscape) and resolution from the
    // dialog's printer.
    void TakePrinterSettings();
    // The number of the first page of every pagination pass (1 unless set).
    void SetBeginPage(int page) { m_nBeginPage = page; }
    int GetBeginPage() const { return m_nBeginPage; }
    // Printing allowed: 1 at construction and at each processing start; a module
    // that finds its data unfit for printing calls SetNoPrint, and the outputs ask
    // CanPrint.
    void SetNoPrint() { m_nCanPrint = 0; }
    int CanPrint() const { return m_nCanPrint; }
    // The documents as children of the printer, for tools that walk a layout.
    int CountChildObject() const { return PrintCount(); }
    DPObject* GetChildObject(int index) const;
    // The folder of the format model files: "FolionModels" beside the program,
    // with a trailing separator.
    static QString GetModelsPath();
    // The saved state of the layout (not owned; null none). LoadProperty() applies
    // it when printing is prepared, after the documents defined their layout;
    // SaveProperty() asks ("Le proprietà sono state modificate. Le salvo ora?")
    // when something changed, and on Yes writes it; ending printing calls it.
    using DPObject::SetProperty;
    void SetProperty(DState* state) { m_pState = state; }
    virtual void SaveProperty();
    virtual void LoadProperty();
    void SetPreview(int preview) { m_nPreview = preview; }
    // The preview pane that shows the pages (it attaches and detaches itself);
    // null none.
    DPPreview* GetPreviewPane() const { return m_pPreviewPane; }
    void SetPreviewPane(DPPreview* preview) { m_pPreviewPane = preview; }
    // Opens the preview in the frame of the module's view: the frame is the
    // outermost main window above the view below the program's main window (the
    // main window itself when there is none, or when that one is minimised). The
    // pane prepares printing; when that fails it closes at once. A pane that
    // cannot be made says "Comando non riuscito" and ends printing.
    void PrintPreview(QWidget* view, long idDocument, const QString& document);
    // Closes the preview pane, if any, once the events already queued went through.
    void ClosePreview();
    int IsPreview() const { return m_nPreview; }
    // Waits (running the event loop) until pagination has ended; returns the state.
    State WaitEnd();
    // Waits until page n is stored or pagination ends; true when it is there.
    bool WaitPage(int page);
    void Cancel();
    // Ends printing: stops the pagination, offers to save the changed layout
    // properties and forgets the documents, their saved state, the style fonts
    // and masks and the bookmarks; the owner adopts its documents again before
    // the next print. Called while an output is running, or while printing is
    // being prepared (from a window that their waiting lets through), it cancels
    // them and ends printing when they have let go of the stores.
    void EndAvedeing();
    // Forgets the documents (each one dropping its layout), the saved state, the
    // style fonts and masks, the bookmarks.
    void RemoveAll();

    // Outputs: the built-in ones, registered at construction in the order of
    // the printer dialog's list (printer, view file, metafile, enhanced
    // metafile, RTF, Excel, PDF), and those added by the owner; an added output
    // whose owner flag is set is deleted with the printer.
    void OutputAdd(FolionOutput* output);
    // Drops an output from the list (an output that goes calls it).
    void OutputForget(FolionOutput* output);
    // Adds the output and makes it the one that archives ("Archivia in elaborati").
    void OutputElaborati(FolionOutput* output);
    int OutputCount() const { return static_cast<int>(m_outputs.size()); }
    FolionOutput* OutputGet(int index) const { return m_outputs.value(index); }
    FolionOutput* OutputGetPDF() { return &m_outputPDF; }
    void OutputElaboratiAddSave(const QString& file) { m_archived.append(file); }
    const QStringList& OutputElaboratiGetSave() const { return m_archived; }
    // Shows the printer dialog and sends the document to the output chosen there
    // (and to the archiving output when the user asked for it); the document name
    // proposes the output's file. Nothing when printing is not allowed while a
    // preview is served. Ends printing afterwards unless a preview is served.
    void PrintPages(
        const QString& title, long idDocument, const QString& document, int currentPage);
    // Walks the pages chosen in the printer dialog (ranges, odd or even, copies
    // and collation) through the iterator, each page as soon as it is final:
    // stored and not to be paginated again for the total page count. Escape or
    // Ctrl+Break, or a cancel of the pagination, aborts silently; a failure, and
    // a page that a failed pagination left unfinished, abort with the failure's
    // own message. 1 when every page went through, else 0.
    int PrintPages(FolionPagesIterator* iterator);
    // The exports that replay the recorded print once its pagination has ended
    // (while it runs, a window says so and offers to give up). The RTF: asks for
    // the file, proposing the one given, else the document's name (".rtf" added
    // to a name of more than four characters without it), and writes it; the
    // file holds the chosen path. 1 on success; an Escape, a cancel or a failure
    // writes no file.
    int PrintRtf(QString& file);
    // Asks for a web page ("output.html") and writes it from the RTF.
    void PrintHtml();
    // Asks for a workbook (".xlsx") and writes the print into it through the
    // spreadsheet bridge (the process's own unless SetSpreadsheetBridge gave
    // another); a bridge that cannot be loaded, or a workbook that is not saved,
    // is said and fails the export (0).
    int PrintExcel();
    void SetSpreadsheetBridge(DPSpreadsheetBridge* bridge) { m_pBridge = bridge; }
    // The name the RTF export proposes.
    static QString ProposeRtfFile(const QString& file, const QString& document);

    // Lets pending events through and tells whether the print, the pagination or
    // the processing was cancelled.
    int MsgCheckCancel();
    // Sets the print cancel (Escape, Ctrl+Break while an output waits).
    void PrintCancel() { m_bPrintCancel = true; }
    // Nonzero while an output walks the pages.
    int IsOutputBusy() const { return m_nOutputBusy; }
    DStatusBarPane& GetOutputPane() { return m_paneOutput; }
    // The printer whose dialog-driven print runs on this thread; null none.
    static DAvedeer* GetPrinting();
    DStatusBarPane& GetPaginatePane() { return m_panePaginate; }
    bool IsInProcess() const { return m_bInProcess; }
    State GetState() const { return m_state.load(); }
    QString GetErrorMessage() const;

    // Producing calls of the processing (interface thread). Each one that writes
    // a record first hands over the changed head and foot data of the row in use
    // and the row still pending.
    // Processing: OnProcessInit, then OnProcess, which by default puts every
    // document into use in turn, each producing its rows; then the row still
    // pending is written and the document map closed ("**fine**" at the smallest
    // level). A printer of a module may produce otherwise.
    virtual void OnProcessInit();
    virtual void OnProcess();
    // Called on the pagination thread when a pass begins.
    virtual void OnPaginateInit();
    // Paginates again from the records of the last processing (after a change of
    // the layout): the pages stored so far are dropped. Nothing while processing
    // runs or when nothing was processed; while an output runs, once it has ended.
    void PaginateExecute();
    // The document into use; with process nonzero, its OnProcess produces its rows.
    void PrintUse(Folion* print, int process);
    // The section into use (nothing when it is in use); the value reaches the
    // document's OnPaginateSection while paginating.
    void SectionUse(DPSection* section, long value = 0);
    // The row into use, its section first when that is not in use; with use 0 the
    // row's row-use head is not printed when it follows another row.
    void RowUse(DPRow* row, int use);
    void RowSetData();
    void RowPrint();
    // Keeps the next row on the page of the row written last; only right after a
    // data row.
    void RowLock();
    // The next row prints only when this column is visible; only right after a
    // data row, and at most DPRow::maxColumns columns (more are refused).
    void RowColumn(DPColumn* column);
    void RowCommonHead();
    void RowCommonFoot();
    // The row-use head, or the user head, of the row in use before the next content.
    void HeadAvede();
    void HeadUserPrint();
    // A horizontal line across the columns or the width that the size names.
    void BorderPrint(const DPBorder& border, const DPSize& size);
    void PagePrint();
    // A page break, then an empty page (with its common heads and feet).
    void PageBlankPrint();
    // Writes the current row when it holds data, then a blank band as high as the
    // row's line spacing, with the row's backgrounds and side borders; never two
    // bands in a row.
    void RowBlankPrint();
    // The number of the next page.
    void PageSetNumber(int number);
    // An index entry of the numbering with that name (empty: the main index), whose
    // page becomes the page of the content that follows it; returns the entry.
    int IndexAdd(const QString& name, const QString& text, int level);
    int DocumentMapAdd(const QString& text, int level);
    // A bookmark of a category and number whose page becomes the page of the
    // content that follows it (a row filled now takes it); returns its index.
    int BookmarkAdd(int kind, long key);
    static const char* const s_lpszDocumentMapIndexName;
    DPBookmarkData& GetBookmarkData() { return m_bookmarkData; }
    // The page being filled by the pagination thread (pagination thread only).
    int GetPaginatePage() const { return m_nPaginatePage; }
    // Pagination thread only, for rows of modules that draw content of their own
    // while they are paginated (from their document's OnPaginateSection): the
    // page being drawn (null while none is open), where they ask how much room is
    // left (DPPage::GetDrawBottom, GetDrawHeight) and record what they drew
    // (DPPage::AddUserPart); the row whose heads and feet the pages take, which
    // comes into use (1 when it changed); the head that is due, printed; a new
    // page.
    DPPage* GetPaginateDC();
    int PaginateSetRow(DPRow* row);
    void PaginatePrintHead();
    void PaginateNewPage();
    // The text of the main index's entry current on the page being paginated, at
    // a level (1 the top level, 0 any): among the entries whose bookmarks were
    // reached from the page's first one on, the first of that level, else the
    // nearest one before; empty when there is none (pagination thread only).
    QString GetPageIndexText(int level) const;
    // Records that the page being built shows the total page count: the first
    // such page is where outputs must stop waiting for a second pass.
    void UseTotalPages();
    // The stored-page number of the first page that showed the total, -1 none.
    int GetFirstTotalPage() const { return m_nFirstTotalPage.load(); }
    // A numbering run: the number of its first page and of its last, first - 1
    // until the run has ended.
    struct PageNumber_t
    {
        qint32 first;
        qint32 last;
    };
    // While paginating: 9999 in the first pass; in the second, the number of the
    // last page of the numbering run 'offset' runs away from the current one (0
    // the current, -1 the one before), 0 when there is no such run.
    int GetTotalPages(int offset) const;
    void ProcessCancel();
    // Long work on the pagination thread checks now and then whether the
    // pagination is to stop, and stops it (DPCancelException) when it is.
    void CheckPaginateCancel() const
    {
        if (m_bCancel.load())
            throw DPCancelException();
    }
    bool IsUseTotalPages() const { return m_bUseTotalPages; }
    // The records written so far (the flushed part of the process file), and the
    // number of them.
    QByteArray GetProcessData() const;
    quint32 GetProcessRecords() const { return m_nRecordsWritten.load(); }
    // Paginates records kept from an earlier processing of the same documents,
    // without processing again; a damaged stream fails the pagination (state
    // failed, with its message) and leaves the pages stored before the damage.
    void ReplayProcess(const QByteArray& records);
    DPRow* GetProcessRow() const { return m_pProcessRow; }
    DPSection* GetProcessSection() const { return m_pProcessSection; }

    // Stored pages.
    int GetTotalPage() const;
    // Page n (from 1) of the page file; 0 when there is no such page. A record
    // that does not hold together raises DArchiveException.
    int LoadPage(int page, DPMemPage& memPage) const;
    // The page-file record of a page: S, the picture's S bytes, the ids of the
    // document, section and row (0 none) at the top of the page, the margins
    // (left, top, right, bottom, pixels), P and P parts of kind (8 bits), id and
    // extent; numbers signed 32-bit little-endian.
    static QByteArray PageRecord(const QByteArray& image, qint32 document, qint32 section,
        qint32 row, const QRect& margins, const QList<DPPagePart>& parts);
    // Reads a page-file record of at most 'available' bytes into the page (the
    // picture, ids, margins and parts); a length or count that the bytes cannot
    // hold, or a record cut short, raises DArchiveException.
    static void ReadPageRecord(DArchive& ar, qint64 available, DPMemPage& memPage);
    // Milliseconds from the start of the preparation to the first stored page.
    qint64 GetFirstPageTime() const { return m_nFirstPageTime; }

    // Layout tools: wizards that change fonts, table formats or page setups of
    // every object in scope (0 used by the print, 1 all, 2 selected on the
    // wizard's first page) and load or save format models; a model path applies
    // a model to every object without the wizard. Nonzero: something changed
    // and the pages must be laid out again (DAvedeerTools.cpp).
    enum toolApplyEnum { toolApplyUsed = 0, toolApplyAll = 1, toolApplySelected = 2 };
    static int ToolIsApply(int scope, const DPObject* object);
    int ToolFontFixedText(QWidget* parent);
    int ToolFontFixedTextObject(DPObject* object, const DPFont& font);
    int ToolFontDefault(QWidget* parent);
    int ToolFont(QWidget* parent, const QString& model = QString());
    int ToolTableFormat(QWidget* parent, const QString& model = QString());
    int ToolPageSetup(QWidget* parent);
    // The print-properties dialog on its list of tools.
    void Tools(QWidget* parent);

    int IsProperty(int mask) const override;
    // The two style fonts in the property grid, each in a category named after its
    // style with the font ("Carattere") and its rich-text forcing bits; the
    // printer shows no name item of its own.
    void PropertyExchange(DPPropertyExchange& exchange) override;

Q_SIGNALS:
    // "FolionEventPaginateStateChange", posted from the pagination thread: event 0
    // a pass begins (pages 0), 1 a pass has ended (the pages stored), 2 a page has
    // been stored (the pages stored, this one included).
    void PaginateStateChange(int event, int pages);

private:
    friend class DPPaginateThread;

    void OpenStores();
    void CloseStores();
    // The RTF into the file, or into the buffer without one; 1 on success.
    int PrintRtfInternal(const QString& file, DByteBuffer* buffer);
    // Waits until the pagination has ended, with the waiting window while it
    // runs; false when the user gave up or the print was cancelled.
    bool WaitPaginated();
    // Replays the recorded print into one of the archives; false on a cancel.
    bool ReplayExport(DPRtfWriteArchive* rtf, DPExcelWriteArchive* excel);
    // Writes the record built in the process buffer to the file and counts it.
    void FlushRecord();
    // The operation's record is written: its kind is the last one, the row flags go.
    void EndOperation(quint8 kind);
    // Hands over the changed head and foot data of the row in use, and the row
    // still pending, before a record of another kind.
    void HeadFootSave();
    void WritePendingRow();
    void BeginProcess();
    void WriteBookmarkRecord(int bookmark);
    // Starts the pagination thread (state running) and stops it, waiting.
    void StartThread();
    void StopThread();
    // Whether the object is one of the documents or of their parts.
    bool Reaches(const DPObject* object) const;
    void RaiseCancel();
    // Pagination thread side.
    void StorePage(DPPage& page, QPicture picture, qint32 document, qint32 section, qint32 row,
        const QRect& margins, const QSize& sheet);
    // Reads the records flushed after 'from' (blocks while none are); empty at end.
    QByteArray WaitRecords(qint64 from, bool& ended);
    // The second pass stores its pages over those of the first, in place; when the
    // pagination ends the index keeps only the pages of the last pass.
    void BeginSecondPass();
    void KeepPassPages();
    void SetState(State state);

    QList<Folion*> m_prints;
    DPBookmarkData m_bookmarkData;
    int m_nPaginatePage = 0;
    // The first index bookmark reached on the page and the last one reached.
    int m_nPageFirstBookmark = -1;
    int m_nLastBookmark = -1;
    QPageSize m_pageSize = QPageSize(QPageSize::A4);
    int m_nOrientation = 1;
    int m_nPPI = 600;
    static DPFont DefaultHeadFont()
    {
        return DPFont(100, QStringLiteral("DejaVu Sans"), DPFont::styleBold);
    }
    static DPFont DefaultFont() { return DPFont(100, QStringLiteral("DejaVu Sans")); }
    void ResetStyleFonts();
    // The visible main window of the program; null none.
    static QWidget* MainFrame();
    // Waits until page n is final or pagination has ended; false on a cancel.
    bool WaitFinalPage(int page);
    // Whether page n is stored and no later pass lays it out again (lock held).
    bool IsPageFinal(int page) const;
    // The pages of the dialog's choice through the iterator; false on an abort.
    bool WalkPages(FolionPagesIterator& iterator, DPPrinterDialog& dialog);
    DPFont m_headFont = DefaultHeadFont();
    DPFont m_defaultFont = DefaultFont();
    QStringList m_languages;
    QList<RtfFont_t> m_fontTable;
    QList<unsigned long> m_colorTable;
    unsigned m_nHeadFontRTFAttrib = 0;
    unsigned m_nDefaultFontRTFAttrib = 0;
    QString m_strSavedText;
    int m_nRowMarginLeft = 0;
    int m_nRowMarginRight = 0;

    // Process side.
    bool m_bInProcess = false;
    std::atomic<bool> m_bUseTotalPages {false};
    Folion* m_pProcessPrint = nullptr;
    DPSection* m_pProcessSection = nullptr;
    DPRow* m_pProcessRow = nullptr;
    bool m_bRowData = false;
    quint8 m_nLastKind = 0;
    quint8 m_nRowFlags = 0;
    QList<qint32> m_rowColumns;
    // Per head or foot element, the data the pagination holds (the element's
    // record right after its last hand-over): data is written again only when it
    // changed.
    QHash<const DPHeadFoot*, QByteArray> m_sentData;
    QByteArray m_processBuffer;
    std::atomic<quint32> m_nRecordsWritten {0};

    // Stores.
    DPPhysicalFile m_processFile;
    DPPhysicalFile m_pageFile;
    qint64 m_nProcessFlushed = 0;
    qint64 m_nPageWritten = 0;
    bool m_bProcessEnded = false;
    QList<qint64> m_pageIndex;
    // Pages stored by the pass that runs (the first ones of the index).
    int m_nPassPages = 0;
    mutable std::mutex m_lock;
    std::condition_variable m_recordsReady;
    std::condition_variable m_pagesReady;

    std::unique_ptr<DPPrinterDialog> m_pPrinterDialog;
    DPSpreadsheetBridge* m_pBridge = nullptr;
    // Its own lock, not the page store's: a holder may still read pages.
    std::mutex m_devModeLock;
    std::unique_ptr<DPDevMode> m_pDevMode;
    int m_nPreview = 0;
    DPPreview* m_pPreviewPane = nullptr;
    QString m_strDocument;
    long m_nIdDocument = 0;
    int m_nBeginPage = 1;
    int m_nCanPrint = 1;
    DState* m_pState = nullptr;
    std::unique_ptr<DPPaginateThread> m_thread;
    std::atomic<State> m_state {stateIdle};
    std::atomic<bool> m_bCancel {false};
    QString m_strError;
    QElapsedTimer m_timer;
    std::atomic<qint64> m_nFirstPageTime {-1};
    // Numbering runs of the pagination thread.
    QList<PageNumber_t> m_runs;
    int m_nRunIndex = 0;
    // Read by the outputs on the interface thread while the pages come.
    std::atomic<bool> m_bFirstPass {true};
    std::atomic<int> m_nFirstTotalPage {-1};

    // Outputs.
    FolionOutputPrinter m_outputPrinter;
    FolionOutputViewFolion m_outputViewFolion;
    FolionOutputMetafile m_outputMetafile;
    FolionOutputEnhMetafile m_outputEnhMetafile;
    FolionOutputRTF m_outputRTF;
    FolionOutputPDF m_outputPDF;
    FolionOutputExcel m_outputExcel;
    QList<FolionOutput*> m_outputs;
    int m_nArchiveOutput = -1;
    QStringList m_archived;
    std::atomic<bool> m_bPrintCancel {false};
    int m_nOutputBusy = 0;
    bool m_bEndPending = false;
    // PreparePrinting runs: processing, or the wait for the first page.
    bool m_bPreparing = false;
    bool m_bPaginatePending = false;
    DStatusBarPane m_paneOutput;
    DStatusBarPane m_panePaginate;
    friend class DPOutputBusy;
};

// Sets on the whole rich text the properties of a font that the mask names (the
// bits of DAvedeer::StyleFormat).
FOLION_EXPORT void DPStyleFormat(ScribaDocument& document, const DPFont& font, unsigned mask);
