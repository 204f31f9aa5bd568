#pragma once

// The pagination thread of a printer object: it reads the row instances that the
// processing wrote into the process file, measures them, places them on pages
// with their heads, feet and carried totals, draws each page into a picture and
// stores it in the page file.

#include <folion/DPPage.h>
#include <folion/DPSection.h>

#include <QThread>

class DAvedeer;
class DArchive;
class DPColumn;
class DPHeadFoot;
class Folion;

// Reads the head or foot data of a row written by the printer (the data bits,
// then the data of the elements of the kinds they name, in line order).
void DPReadHeadFootData(const QList<DPHeadFoot*>& list, DArchive& ar);

class DPPaginateThread : public QThread
{
public:
    explicit DPPaginateThread(DAvedeer& printer);

protected:
    void run() override;

private:
    void Paginate();
    void CheckCancel() const;
    void PlaceRow(DPRow* row);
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
    QList<int> HeadFootLines(DPRow* row, bool foot, unsigned char kind);
    int LineHeight(DPRow* row, bool foot, unsigned char kind, int line);
    void DrawRowHeadFoot(DPRow* row, bool foot, unsigned char kind);
    int CommonHeight(bool foot);
    void DrawCommon(bool foot, int top);
    int CarryHeight(DPRow* row, bool head);
    bool CarryHasValue(DPRow* row) const;
    void DrawCarry(DPRow* row, bool head, int top, int height);
    void DrawRowPart(DPRow* row, const DPRowInfo& info, const QList<int>& from,
        const QList<int>& to, int top, bool first, bool last);
    int ElementHeight(DPHeadFoot* element, int width);

    DAvedeer& m_printer;
    DPPage m_page;
    int m_nTotalPages = -1;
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
    };
    int m_nUseHead = 1;
    // Instances kept together by RowLock, placed once the group is complete.
    QList<Instance> m_group;
    void PlaceGroup();
    void ReadInstance(const Instance& instance);
    void ReadRow(DPRow* row, DArchive& ar);
};
