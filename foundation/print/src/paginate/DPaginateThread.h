#pragma once

// The pagination thread of a printer object: it reads the row instances that the
// processing wrote into the process file, measures them, places them on pages
// with their heads, feet and carried totals, draws each page into a picture and
// stores it in the page file.

#include <folion/DPPage.h>
#include <folion/DPSection.h>

#include "paginate/DPHeadFootLayout.h"

#include <QHash>
#include <QPair>
#include <QSet>

#include <thread>

class DAvedeer;
class DArchive;
class DPColumn;
class DPHeadFoot;
class Folion;

// An element whose data travels in the head or foot data of a row, with the
// kinds it travels with: those of the row's lines that hold it, or, for a common
// element of the document that no line of the row holds, page and row use.
struct DPHeadFootData_t
{
    DPHeadFoot* element;
    unsigned char kinds;
};
// Reads the head or foot data of a row written by the printer (the data bits,
// then the data of the elements of the kinds they name, in line order).
void DPReadHeadFootData(const QList<DPHeadFootData_t>& list, DArchive& ar);
// The elements whose data travels in the head or foot data of a row, each once:
// the row's own in line order, then the common heads or feet of its document,
// which the module fills while that row is in use and which print on every page.
QList<DPHeadFootData_t> DPHeadFootDataList(const DPRow* row, bool foot);

class DPPaginateThread : public DPPageLayout
{
public:
    explicit DPPaginateThread(DAvedeer& printer);
    // Waits for the thread.
    ~DPPaginateThread();
    DPPaginateThread(const DPPaginateThread&) = delete;
    DPPaginateThread& operator=(const DPPaginateThread&) = delete;
    // Starts the pagination; Wait returns once it has ended (at once when it was
    // waited for already).
    void Start();
    void Wait();

    // For rows of modules that draw content of their own while the page is
    // paginated (the document's OnPaginateSection): the row comes into use (1
    // when it changed), the head that is due is printed, the page is broken.
    int PaginateSetRow(DPRow* row);
    void PaginatePrintHead();
    void PaginateNewPage();
    // The page being drawn; null while none is open.
    DPPage* GetOpenPage() { return m_bOpen ? &m_page : nullptr; }

    DPRow* GetLayoutRow() const override { return m_pRow; }
    DPSection* GetLayoutSection() const override { return m_pSection; }
    int GetLayoutPosition() const override { return m_nY; }
    int GetLayoutBottom() const override { return FootLimit(); }
    int GetLayoutHeight() const override;
    void AddLayoutUserPart(int height) override;
    int GetHeadFootHeight(DPRow* row, bool foot, unsigned char kind) override;

private:
    void run();
    // A thread of the standard library, whose end the waiting thread sees with
    // everything the pagination did before it.
    std::thread m_thread;

    void Paginate();
    void CheckCancel() const;
    // The measurement of the row's instance whose data the columns hold.
    void MeasureRow(DPRow* row, DPRowInfo& info);
    // Makes the row current: ends the one before, arranges it, draws its heads.
    void BeginRow(DPRow* row);
    void PlaceBlank(DPRow* row);
    // The backgrounds of the row's cells over a band, and its side borders with
    // the line closing an instance when 'closing'.
    void DrawRowBackground(DPRow* row, int top, int height);
    void DrawRowBorders(DPRow* row, int top, int height, bool closing);
    void OpenPage();
    void ClosePage();
    void EndRow();
    // Heads and feet of a row of the given kind: height, and drawing at y.
    int RowHeadFootHeight(DPRow* row, bool foot, unsigned char kind);
    // The lines of a row's heads or feet of a kind, laid out and measured.
    using HeadFootPiece_t = DPHeadFootPiece_t;
    using HeadFootLine_t = DPHeadFootLine_t;
    using HeadFootLayout_t = DPHeadFootLayout_t;
    HeadFootLayout_t ArrangeHeadFoot(DPRow* row, bool foot, unsigned char kind);
    // The lines drawn at the left and right edge of a piece: between two pieces
    // the left one's right line, else the right one's left line; at the ends of
    // a line the line's own edges, else the element's.
    static DPBorder LeftEdge(const HeadFootLine_t& line, const HeadFootPiece_t& piece);
    static DPBorder RightEdge(const HeadFootLine_t& line, const HeadFootPiece_t& piece);
    // What the lines at its edges take of a block's width: all of an outer line,
    // part of a shared one (the left piece the smaller half).
    void BlockEdges(const HeadFootLayout_t& layout, int line, int piece, int& left, int& right);
    void MeasureHeadFoot(HeadFootLayout_t& layout, bool foot);
    void MeasureFoot(HeadFootLayout_t& layout);
    void DrawSeparator(const DPBorderList& separator, int height);
    void DrawRowHeadFoot(DPRow* row, bool foot, unsigned char kind);
    // A common element that rows show is drawn in their lines, not by the
    // document at the edges of the page.
    static bool IsShownByRows(const DPHeadFoot* element);
    int CommonHeight(bool foot);
    void DrawCommon(bool foot, int top);
    // The carried-total band of a row's page head or foot: its height, and the
    // drawing, which shows something only when a column has a total to show.
    int CarryHeight(DPRow* row, bool head);
    void DrawCarry(DPRow* row, bool head, int top, int height);
    // One piece of a row instance: the head band, the lines from..to of each
    // column, the foot band; 'closing' draws the line that ends the instance.
    void DrawRowPart(DPRow* row, const DPRowInfo& info, const QList<int>& from,
        const QList<int>& to, int top, int head, int foot, bool closing);
    int ElementHeight(DPHeadFoot* element, int width, bool ownLines = true);

    DAvedeer& m_printer;
    DPPage m_page;
    int m_nTotalPages = -1;
    // The elements that can show the total page count, while the first pass
    // looks for the first page that does.
    QSet<const DPHeadFoot*> m_totalElements;
    int m_nPage = 0;
    // The number of the next page when the module set one; 0 otherwise.
    int m_nNextNumber = 0;
    // Pages stored in this pass.
    int m_nPhysical = 0;
    bool m_bOpen = false;
    Folion* m_pPrint = nullptr;
    DPSection* m_pSection = nullptr;
    DPRow* m_pRow = nullptr;
    DPRow* m_pPageTopRow = nullptr;
    int m_nY = 0;
    int m_nContentTop = 0;
    int m_nFootTop = 0;
    // The carried-total band reserved at the foot for the current row.
    int m_nCarryFoot = 0;
    // The page foot lines of the current row, printed when the page closes
    // while the row goes on.
    int m_nPageFoot = 0;
    // The lowest the content of the page may reach.
    int FootLimit() const { return m_nFootTop - m_nCarryFoot - m_nPageFoot; }
    // Where a foot's fill-page lines end.
    int m_nFillBottom = 0;
    DPRowInfo m_info;
    // Bookmarks waiting for the page of the content that follows them.
    QList<int> m_pending;
    void SetPendingBookmarks();
    // An index bookmark reached: the first of the page is kept, and the feet that
    // show the page's index entry are measured again.
    void SignalBookmark(int bookmark);
    bool m_bPageSignalled = false;
    // What the stream has put into use; rows are placed later, in groups.
    Folion* m_pReadPrint = nullptr;
    DPSection* m_pReadSection = nullptr;
    DPRow* m_pReadRow = nullptr;
    int m_nReadUseHead = 1;
    // The head due before the next content: 0 none, 2 the row-use head again, 3
    // the user head.
    int m_nHeadDue = 0;
    void PrintDueHead();
    void PlaceBorder(const DPBorder& border, const DPSize& size);
    // Whether a row with a column list prints: none of its listed columns hidden.
    bool CanPrintRow(DPRow* row, const QList<qint32>& columns);
    // A row instance, or head or foot data that came between locked rows, read
    // from the process file: where its data begins in the piece of the file that
    // holds it (shared, not copied).
    enum EntryKind { entryRow, entryHead, entryFoot };
    struct Instance
    {
        EntryKind kind;
        Folion* print;
        DPSection* section;
        DPRow* row;
        int useHead;
        bool prints;
        QByteArray chunk;
        qint64 start;
        // The row flags of a row instance.
        quint8 flags = 0;
        // Its data must be read again before it is placed: a look-ahead read
        // another instance into the same objects.
        bool reread = false;
    };
    int m_nUseHead = 1;
    // Instances kept together by RowLock, placed once the group is complete.
    QList<Instance> m_group;
    // 'next': the row that came after the group, when the group's last row has a
    // common foot and that row a common head; it is placed after the group.
    void PlaceGroup(const Instance* next = nullptr);
    // Whether the last printing row of the group has a common foot and only rows
    // with a common head that do not print came after it.
    bool GroupWaitsForCommonHead() const;
    // The row that shares its head band with the foot band of the row at 'index'
    // of the group: the first printing row after it, passing over rows with a
    // common head that do not print; null when a row without a common head comes
    // first, or none follows.
    const Instance* CommonHeadFollower(
        const QList<Instance>& group, int index, const Instance* next) const;
    // The head band the next row placed takes at least: the foot band of a row
    // with a common foot that was placed without it.
    int m_nCarriedHead = 0;
    // A row instance; 'follower', when given, is the row that may share the
    // row's foot band as its head band (common foot and head).
    void PlaceRow(DPRow* row, const Instance* self = nullptr, const Instance* follower = nullptr);
    void ReadInstance(const Instance& instance);
    void ReadRow(DPRow* row, DArchive& ar);

    // Head and foot data take effect in their place among the rows: a head's
    // data before the row that follows it is placed (the pages that row opens
    // show it), a foot's data when that row's first part is placed (the page
    // that closes before it shows the data of the rows above). A data record is
    // read as it arrives, to find where it ends, so the elements may hold data
    // ahead of its place; the data in effect is restored from the records that
    // took effect last.
    using DataList = QPair<const DPRow*, bool>;
    struct Applied
    {
        Instance instance;
        qint64 order = 0;
    };
    // Per row and kind (foot or head), the record that took effect last.
    QHash<DataList, Applied> m_applied;
    qint64 m_nApplied = 0;
    // The lists whose elements may hold data ahead of its place, with the data
    // bits of what was read into them.
    QHash<DataList, quint8> m_ahead;
    // Foot data waiting for the first part of the next row placed.
    QList<Instance> m_pendingFeet;
    void ReadData(const Instance& instance);
    void TakeEffect(const Instance& instance);
    void RestoreData();
    void ApplyPendingFeet();
};
