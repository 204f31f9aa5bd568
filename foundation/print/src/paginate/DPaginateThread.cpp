// Pagination. Each row instance is read into the columns' pagination copies,
// measured, and placed: when it does not fit above the page foot (and the band
// reserved for the carried totals), the lines that fit are drawn, the page is
// closed with its carried totals, and the rest goes on the next page after its
// heads. A row begins on a page only when the first line of each of its columns
// fits there; otherwise it begins whole on the next page. The running totals take each instance
// exactly once, when its first part is placed, whether or not the cell prints anything, so the
// total carried at a page foot is the sum of the instances placed before it.

#include "paginate/DPaginateThread.h"
#include "paginate/DPProcessReader.h"

#include <folion/DAvedeer.h>
#include <folion/DPColumn.h>
#include <folion/DPHeadFoot.h>
#include <folion/Folion.h>

#include <kernix/DArchive.h>
#include <kernix/DException.h>
#include <kernix/DParserToken.h>

#include <QBuffer>

#include <algorithm>
#include <limits>
#include <utility>

DPPaginateThread::DPPaginateThread(DAvedeer& printer)
    : m_printer(printer)
{
    m_page.SetLayout(this);
    // Before processing starts: module code may record a use of the total.
    m_printer.m_nFirstTotalPage = -1;
}

DPPaginateThread::~DPPaginateThread()
{
    Wait();
}

void DPPaginateThread::Start()
{
    m_thread = std::thread([this] { run(); });
}

void DPPaginateThread::Wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

void DPPaginateThread::run()
{
    try {
        // The first pass learns where each numbering run ends; a second pass,
        // needed only when something prints a total, prints those ends.
        m_printer.m_bFirstPass = true;
        const int first = m_printer.GetBeginPage();
        m_printer.m_runs = {DAvedeer::PageNumber_t {first, first - 1}};
        m_printer.m_nRunIndex = 0;
        Paginate();
        if (m_printer.m_nFirstTotalPage.load() > 0) {
            m_printer.BeginSecondPass();
            m_printer.m_nRunIndex = 0;
            Paginate();
        }
        m_printer.KeepPassPages();
        m_printer.SetState(DAvedeer::stateEnded);
    } catch (const DPCancelException&) {
        m_printer.KeepPassPages();
        m_printer.SetState(DAvedeer::stateCancelled);
    } catch (const DException& e) {
        {
            std::lock_guard<std::mutex> guard(m_printer.m_lock);
            m_printer.m_strError = FolionLoadString(15314).arg(e.GetErrorMessage());
        }
        m_printer.KeepPassPages();
        m_printer.SetState(DAvedeer::stateFailed);
    } catch (const std::exception& e) {
        {
            std::lock_guard<std::mutex> guard(m_printer.m_lock);
            m_printer.m_strError = FolionLoadString(15314).arg(QString::fromLocal8Bit(e.what()));
        }
        m_printer.KeepPassPages();
        m_printer.SetState(DAvedeer::stateFailed);
    }
    if (m_page.IsOpen())
        m_page.End();
}

void DPPaginateThread::CheckCancel() const
{
    if (m_printer.m_bCancel.load())
        throw DPCancelException();
}

void DPPaginateThread::Paginate()
{
    m_nTotalPages = m_printer.GetTotalPages(0);
    // Each pass numbers its pages from the printer's first page number.
    m_nPage = m_printer.GetBeginPage() - 1;
    m_nNextNumber = 0;
    m_nPhysical = 0;
    Q_EMIT m_printer.PaginateStateChange(DAvedeer::eventPassBegins, 0);
    m_bOpen = false;
    m_pPrint = nullptr;
    m_pSection = nullptr;
    m_pRow = nullptr;
    m_nCarryFoot = 0;
    m_nPageFoot = 0;
    m_pending.clear();
    m_bPageSignalled = false;
    m_printer.m_nPageFirstBookmark = -1;
    m_printer.m_nLastBookmark = -1;
    const QStringList* languages = &m_printer.GetLanguage();
    m_totalElements.clear();
    const bool findTotal = m_printer.m_bFirstPass.load();
    // After its start, which takes the text of the printer's languages.
    const auto init = [&](DPHeadFoot* element) {
        element->OnPaginateInit(languages);
        if (findTotal && element->UsesTotalPages())
            m_totalElements.insert(element);
    };
    for (Folion* print : m_printer.m_prints) {
        for (int h = 0; h < print->HeadFootCount(); ++h)
            init(print->HeadFootGet(h));
        for (int s = 0; s < print->SectionCount(); ++s) {
            DPSection* section = print->SectionGet(s);
            for (DPHeadFoot* element : section->GetHeadFootCommon().Elements())
                init(element);
            for (int r = 0; r < section->RowCount(); ++r) {
                DPRow* row = section->RowGet(r);
                row->ResetArrange();
                for (int c = 0; c < row->ColumnCount(); ++c)
                    row->ColumnGet(c)->OnPaginateInit();
                // Common elements are prepared with their document or section.
                for (DPHeadFoot* element : row->GetHead().GetHeadFoot())
                    if (!element->IsGeneral())
                        init(element);
                for (DPHeadFoot* element : row->GetFoot().GetHeadFoot())
                    if (!element->IsGeneral())
                        init(element);
            }
        }
    }
    m_printer.OnPaginateInit();
    m_pReadPrint = nullptr;
    m_pReadSection = nullptr;
    m_pReadRow = nullptr;
    m_nReadUseHead = 1;
    m_nHeadDue = 0;
    m_nCarriedHead = 0;
    m_group.clear();
    m_applied.clear();
    m_nApplied = 0;
    m_ahead.clear();
    m_pendingFeet.clear();
    m_printer.m_nRowMarginLeft = 0;
    m_printer.m_nRowMarginRight = 0;
    qint64 position = 0;
    DPProcessReader reader(m_printer);
    while (true) {
        CheckCancel();
        bool ended = false;
        QByteArray data = m_printer.WaitRecords(position, ended);
        if (ended)
            break;
        position += data.size();
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        DArchive ar(&buffer, DArchive::load);
        while (!buffer.atEnd()) {
            CheckCancel();
            DPProcessReader::Record_t record;
            reader.Read(ar, record);
            const quint8 kind = record.kind;
            m_pReadPrint = reader.GetPrint();
            m_pReadSection = reader.GetSection();
            m_pReadRow = reader.GetRow();
            if (kind == DAvedeer::recordHeadData || kind == DAvedeer::recordFootData) {
                // Data of the heads or feet of the row in use: it joins the group,
                // and takes effect in its place when the group is placed.
                const bool head = kind == DAvedeer::recordHeadData;
                const qint64 start = buffer.pos();
                DPReadHeadFootData(DPHeadFootDataList(m_pReadRow, !head), ar);
                // The first byte holds the data bits of the kinds read.
                m_ahead[DataList(m_pReadRow, !head)] |= quint8(data.at(start));
                m_group.append(Instance {head ? entryHead : entryFoot, m_pReadPrint, m_pReadSection,
                    m_pReadRow, m_nReadUseHead, false, data, start});
                continue;
            }
            if (kind == DAvedeer::recordRow) {
                const quint8 flags = record.flags;
                const QList<qint32>& columns = record.columns;
                const qint64 start = buffer.pos();
                if (!(flags & DAvedeer::rowLocked) && (flags & DAvedeer::rowCommonHead)
                    && GroupWaitsForCommonHead()) {
                    // The group ends with a common foot that this row's head may
                    // share: the row is looked at before the group is placed. One
                    // that does not print lets the group wait for the next.
                    m_pReadRow->ProcessRead(ar);
                    Instance next {entryRow, m_pReadPrint, m_pReadSection, m_pReadRow,
                        m_nReadUseHead, CanPrintRow(m_pReadRow, columns), data, start, flags, true};
                    if (next.prints)
                        PlaceGroup(&next);
                    m_group.append(next);
                    continue;
                }
                // A row that is not locked to the one before completes the group
                // before it, which is placed while the columns still hold its last
                // instance.
                if (!(flags & DAvedeer::rowLocked))
                    PlaceGroup();
                m_pReadRow->ProcessRead(ar);
                m_group.append(Instance {entryRow, m_pReadPrint, m_pReadSection, m_pReadRow,
                    m_nReadUseHead, CanPrintRow(m_pReadRow, columns), data, start, flags});
                continue;
            }
            PlaceGroup();
            switch (kind) {
            case DAvedeer::recordPrint:
                if (record.printChanged)
                    m_pReadPrint->OnPaginateInit();
                break;
            case DAvedeer::recordSection: {
                DPSection* section = m_pReadSection;
                if (section != m_pSection) {
                    EndRow();
                    const bool sheetChanges = m_pSection
                        && (m_pSection->GetOrientation() != section->GetOrientation()
                            || m_pSection->GetMargin() != section->GetMargin());
                    if (m_bOpen
                        && (section->BeginOnNewPage() || sheetChanges || m_pReadPrint != m_pPrint))
                        ClosePage();
                    m_pPrint = m_pReadPrint;
                    m_pSection = section;
                }
                m_pReadPrint->OnPaginateSection(section->GetId(), record.value);
                break;
            }
            case DAvedeer::recordRowUse:
                m_nReadUseHead = record.value;
                break;
            case DAvedeer::recordPage:
            case DAvedeer::recordPageBlank:
                EndRow();
                if (m_bOpen)
                    ClosePage();
                if (kind == DAvedeer::recordPageBlank && m_pSection) {
                    // The empty page between carries only the common heads and feet.
                    OpenPage();
                    ClosePage();
                }
                break;
            case DAvedeer::recordHeadAvede:
                // Only while no head is due: a page or a row just begun prints its
                // own head anyway.
                if (m_nHeadDue == 0 && m_bOpen && m_pRow && m_pRow == m_pReadRow)
                    m_nHeadDue = 2;
                break;
            case DAvedeer::recordHeadUser:
                if (m_bOpen && m_pRow && m_pRow == m_pReadRow)
                    m_nHeadDue = 3;
                break;
            case DAvedeer::recordPageNumber: {
                const qint32 number = record.value;
                EndRow();
                if (m_bOpen)
                    ClosePage();
                // A new numbering run begins with the next page.
                QList<DAvedeer::PageNumber_t>& runs = m_printer.m_runs;
                if (m_printer.m_bFirstPass && m_printer.m_nRunIndex < runs.size())
                    runs[m_printer.m_nRunIndex].last = m_nPage;
                ++m_printer.m_nRunIndex;
                if (m_printer.m_bFirstPass)
                    runs.append(DAvedeer::PageNumber_t {number, number - 1});
                m_nTotalPages = m_printer.GetTotalPages(0);
                m_nNextNumber = number;
                break;
            }
            case DAvedeer::recordBorder:
                PlaceBorder(record.border, record.size);
                break;
            case DAvedeer::recordRowBlank:
                m_pReadRow->ProcessRead(ar);
                m_pPrint = m_pReadPrint;
                m_pSection = m_pReadSection;
                m_nUseHead = m_nReadUseHead;
                PlaceBlank(m_pReadRow);
                break;
            case DAvedeer::recordRowMargin:
                m_printer.m_nRowMarginLeft = record.value;
                m_printer.m_nRowMarginRight = record.value2;
                // The rows lay their columns out again within the new margins.
                for (Folion* print : m_printer.m_prints)
                    for (int s = 0; s < print->SectionCount(); ++s)
                        for (int r = 0; r < print->SectionGet(s)->RowCount(); ++r)
                            print->SectionGet(s)->RowGet(r)->ResetArrange();
                break;
            case DAvedeer::recordBookmark:
                m_pending.append(record.value);
                break;
            default:
                throw DArchiveException(DArchiveException::badData);
            }
        }
    }
    PlaceGroup();
    // Data given after the last row is for the last page.
    ApplyPendingFeet();
    EndRow();
    if (!m_pending.isEmpty() && !m_bOpen && m_nPage > 0) {
        // Marks after the last content belong to the last page.
        for (int bookmark : m_pending)
            m_printer.m_bookmarkData.SetBookmarkPage(bookmark, m_nPage, m_nPhysical, m_nY);
        m_pending.clear();
    }
    SetPendingBookmarks();
    if (m_bOpen)
        ClosePage();
    if (m_printer.m_bFirstPass && m_printer.m_nRunIndex < m_printer.m_runs.size())
        m_printer.m_runs[m_printer.m_nRunIndex].last = m_nPage;
    int stored = 0;
    {
        std::lock_guard<std::mutex> guard(m_printer.m_lock);
        stored = m_printer.m_nPassPages;
    }
    Q_EMIT m_printer.PaginateStateChange(DAvedeer::eventPassEnded, stored);
}

void DPPaginateThread::ReadInstance(const Instance& instance)
{
    if (instance.kind != entryRow) {
        ReadData(instance);
        return;
    }
    QByteArray bytes = instance.chunk;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(instance.start);
    DArchive ar(&buffer, DArchive::load);
    ReadRow(instance.row, ar);
}

void DPPaginateThread::ReadData(const Instance& instance)
{
    QByteArray bytes = instance.chunk;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(instance.start);
    DArchive ar(&buffer, DArchive::load);
    const bool foot = instance.kind == entryFoot;
    DPReadHeadFootData(DPHeadFootDataList(instance.row, foot), ar);
    m_ahead[DataList(instance.row, foot)] |= quint8(bytes.at(instance.start));
    // New data: the lines are measured again.
    (foot ? instance.row->GetFoot() : instance.row->GetHead()).HeightChange();
}

void DPPaginateThread::TakeEffect(const Instance& instance)
{
    ReadData(instance);
    const DataList list(instance.row, instance.kind == entryFoot);
    m_applied.insert(list, Applied {instance, ++m_nApplied});
    m_ahead.remove(list);
}

void DPPaginateThread::RestoreData()
{
    if (m_ahead.isEmpty())
        return;
    // The elements read ahead start again empty, then every list takes again the
    // record that took effect last for it, in stream order: an element shared by
    // several lists ends with the latest of them, as it had.
    const QStringList* languages = &m_printer.GetLanguage();
    for (auto it = m_ahead.cbegin(); it != m_ahead.cend(); ++it)
        for (const DPHeadFootData_t& data : DPHeadFootDataList(it.key().first, it.key().second))
            if (data.kinds & (it.value() >> 4))
                data.element->OnPaginateInit(languages);
    m_ahead.clear();
    QList<Applied> applied = m_applied.values();
    std::sort(applied.begin(), applied.end(),
        [](const Applied& a, const Applied& b) { return a.order < b.order; });
    for (const Applied& record : std::as_const(applied))
        ReadData(record.instance);
    m_ahead.clear();
}

void DPPaginateThread::ApplyPendingFeet()
{
    if (m_pendingFeet.isEmpty())
        return;
    const QList<Instance> pending = std::move(m_pendingFeet);
    m_pendingFeet.clear();
    for (const Instance& instance : pending)
        TakeEffect(instance);
    // The feet may have changed their height.
    if (m_bOpen && m_pSection) {
        m_nFootTop = m_pSection->GetDrawRect().bottom() + 1 - CommonHeight(true);
        if (m_pRow)
            m_nPageFoot = RowHeadFootHeight(m_pRow, true, DPHeadFoot::kindPage);
    }
}

void DPPaginateThread::ReadRow(DPRow* row, DArchive& ar)
{
    row->ProcessRead(ar);
}

bool DPPaginateThread::CanPrintRow(DPRow* row, const QList<qint32>& columns)
{
    return DPProcessReader::CanPrintRow(row, columns);
}

bool DPPaginateThread::GroupWaitsForCommonHead() const
{
    for (int i = static_cast<int>(m_group.size()) - 1; i >= 0; --i) {
        const Instance& instance = m_group[i];
        if (instance.kind != entryRow)
            continue;
        if (instance.prints)
            return (instance.flags & DAvedeer::rowCommonFoot) != 0;
        if (!(instance.flags & DAvedeer::rowCommonHead))
            return false;
    }
    return false;
}

const DPPaginateThread::Instance* DPPaginateThread::CommonHeadFollower(
    const QList<Instance>& group, int index, const Instance* next) const
{
    if (!(group[index].flags & DAvedeer::rowCommonFoot))
        return nullptr;
    for (int i = index + 1; i < group.size(); ++i) {
        const Instance& instance = group[i];
        if (instance.kind != entryRow)
            continue;
        if (!(instance.flags & DAvedeer::rowCommonHead))
            return nullptr;
        if (instance.prints)
            return &instance;
    }
    return next;
}

void DPPaginateThread::PlaceGroup(const Instance* next)
{
    if (m_group.isEmpty())
        return;
    const QList<Instance> group = std::move(m_group);
    m_group.clear();
    RestoreData();
    int rows = 0;
    for (const Instance& instance : group)
        if (instance.kind == entryRow && instance.prints)
            ++rows;
    if (rows > 1) {
        // Rows locked together begin on one page: when the group does not fit in
        // what is left, and the page holds something already, it starts a new page.
        m_pPrint = group[0].print;
        m_pSection = group[0].section;
        if (!m_bOpen)
            OpenPage();
        int height = 0;
        DPRowInfo info;
        for (const Instance& instance : group) {
            // The rows' heads are measured with their data; feet take no room here.
            if (instance.kind == entryFoot)
                continue;
            ReadInstance(instance);
            if (instance.kind != entryRow || !instance.prints)
                continue;
            DPRow* row = instance.row;
            row->ArrangeColumn();
            if (row != m_pRow)
                height += RowHeadFootHeight(row, false, DPHeadFoot::kindRowUse);
            info.Reset(row->ColumnCount());
            for (int c = 0; c < row->ColumnCount(); ++c) {
                const int width = row->GetColumnPixelWidth(c);
                if (width > 0)
                    row->ColumnGet(c)->GetRowInfo(m_page, info, c, width);
            }
            height += info.GetHeight();
        }
        RestoreData();
        if (m_nY > m_nContentTop && m_nY + height > FootLimit()) {
            EndRow();
            ClosePage();
        }
    }
    for (const Instance& instance : group) {
        // Head data takes effect before the rows that follow it are placed; foot
        // data with the first part of the next row placed.
        if (instance.kind == entryHead) {
            TakeEffect(instance);
            continue;
        }
        if (instance.kind == entryFoot) {
            m_pendingFeet.append(instance);
            continue;
        }
        // A lone instance was read last; in a longer group each one is read again.
        if (group.size() > 1 || instance.reread || next)
            ReadInstance(instance);
        if (!instance.prints)
            continue;
        m_pPrint = instance.print;
        m_pSection = instance.section;
        m_nUseHead = instance.useHead;
        const int index = static_cast<int>(&instance - group.constData());
        PlaceRow(instance.row, &instance, CommonHeadFollower(group, index, next));
    }
}

void DPPaginateThread::PrintDueHead()
{
    const int due = m_nHeadDue;
    m_nHeadDue = 0;
    if (!due || !m_bOpen || !m_pRow)
        return;
    DPRow* row = m_pRow;
    const unsigned char kind = due == 3 ? DPHeadFoot::kindUser : DPHeadFoot::kindRowUse;
    const int foot = RowHeadFootHeight(row, true, DPHeadFoot::kindRowUse);
    const int head = RowHeadFootHeight(row, false, kind);
    if (m_nY + foot + head > FootLimit() && m_nY > m_nContentTop) {
        // No room: the next page begins with the row's page heads instead.
        ClosePage();
        OpenPage();
        return;
    }
    // The row-use foot closes what went before the repeated head.
    DrawRowHeadFoot(row, true, DPHeadFoot::kindRowUse);
    DrawRowHeadFoot(row, false, kind);
}

void DPPaginateThread::PlaceBorder(const DPBorder& border, const DPSize& size)
{
    if (!m_pPrint || !m_pSection)
        return;
    const QRect area = m_pSection->GetDrawRect();
    int left = std::numeric_limits<int>::max();
    int right = std::numeric_limits<int>::min();
    if (size.IsReference()) {
        DPRow* row = m_pPrint->GetRow(nullptr, size);
        int from = 0, to = 0;
        if (row && row->ColumnRange(size.GetFirstColumn(), size.GetLastColumn(), from, to)
            && !m_pPrint->CheckWidthLoop(size, nullptr, nullptr)) {
            row->ArrangeColumn();
            for (int c = from; c <= to; ++c) {
                if (row->GetColumnPixelWidth(c) <= 0)
                    continue;
                left = std::min(left, row->GetColumnLeft(c));
                right = std::max(right, row->GetColumnLeft(c) + row->GetColumnPixelWidth(c));
            }
            left = std::max(left, area.left());
            right = std::min(right, area.right() + 1);
        }
    } else if (size.GetValue() < 0) {
        // Across the visible columns of the row in use.
        if (DPRow* row = m_pRow ? m_pRow : m_pReadRow) {
            row->ArrangeColumn();
            for (int c = 0; c < row->ColumnCount(); ++c) {
                if (row->GetColumnPixelWidth(c) <= 0)
                    continue;
                left = std::min(left, row->GetColumnLeft(c));
                right = std::max(right, row->GetColumnLeft(c) + row->GetColumnPixelWidth(c));
            }
        }
    } else {
        left = area.left();
        right = std::min(area.right() + 1, left + m_pSection->MetricToPixel(size.GetValue()));
    }
    if (left >= right)
        return;
    if (!m_bOpen)
        OpenPage();
    PrintDueHead();
    const int extent = border.GetExtent(m_page.GetPPI());
    if (m_nY + extent > FootLimit() && m_nY > m_nContentTop) {
        ClosePage();
        OpenPage();
    }
    SetPendingBookmarks();
    m_page.HBorder(border, left, right, m_nY);
    m_nY += extent;
}

void DPPaginateThread::SetPendingBookmarks()
{
    if (!m_bOpen)
        return;
    for (int bookmark : m_pending) {
        m_printer.m_bookmarkData.SetBookmarkPage(bookmark, m_nPage, m_nPhysical, m_nY);
        SignalBookmark(bookmark);
    }
    m_pending.clear();
}

void DPPaginateThread::SignalBookmark(int bookmark)
{
    DPBookmarkElement_t element;
    if (!m_printer.m_bookmarkData.GetBookmark(bookmark, element) || element.category != 0)
        return;
    m_printer.m_nLastBookmark = bookmark;
    if (m_bPageSignalled)
        return;
    m_bPageSignalled = true;
    m_printer.m_nPageFirstBookmark = bookmark;
    if (!m_bOpen || !m_pPrint || !m_pSection)
        return;
    // The page's entry may have changed: the feet that show it take their new
    // height (the heads were measured when the page opened, after this check).
    bool indexFoot = false;
    for (int i = 0; i < m_pPrint->HeadFootCount(); ++i) {
        DPHeadFoot* element = m_pPrint->HeadFootGet(i);
        if (element->IsFoot() && element->IsIndexRef() && !IsShownByRows(element))
            indexFoot = true;
    }
    if (indexFoot)
        m_nFootTop = m_pSection->GetDrawRect().bottom() + 1 - CommonHeight(true);
    // The same for the page feet of the row going on, which may show common
    // feet of the document in their lines.
    if (m_pRow) {
        bool rowIndexFoot = false;
        const DPHeadFootList& feet = m_pRow->GetFoot();
        for (const DPHeadFoot* element : feet.GetHeadFoot())
            if ((feet.GetKinds(element) & DPHeadFootList::kindPage) && element->IsIndexRef())
                rowIndexFoot = true;
        if (rowIndexFoot)
            m_nPageFoot = RowHeadFootHeight(m_pRow, true, DPHeadFoot::kindPage);
    }
}

int DPPaginateThread::ElementHeight(DPHeadFoot* element, int width, bool ownLines)
{
    // Every element is measured on the page before it is drawn there; its
    // height may already depend on the total.
    if (!m_totalElements.isEmpty() && m_printer.m_nFirstTotalPage.load() < 0
        && m_totalElements.contains(element))
        m_printer.UseTotalPages();
    return element->GetBlockHeight(m_page, m_printer.GetFont(element->GetFont()),
        m_pSection->GetPPIy(), width, m_nPage, m_nTotalPages, ownLines);
}

bool DPPaginateThread::IsShownByRows(const DPHeadFoot* element)
{
    return element->GetCommon() && element->GetCommon()->ContainerCount(element) > 0;
}

int DPPaginateThread::CommonHeight(bool foot)
{
    if (!m_pPrint || !m_pSection)
        return 0;
    const int width = m_pSection->GetDrawRect().width();
    int height = 0;
    for (int i = 0; i < m_pPrint->HeadFootCount(); ++i) {
        DPHeadFoot* element = m_pPrint->HeadFootGet(i);
        if (element->IsFoot() == foot && !IsShownByRows(element))
            height += ElementHeight(element, width);
    }
    return height;
}

void DPPaginateThread::DrawCommon(bool foot, int top)
{
    const QRect area = m_pSection->GetDrawRect();
    int y = top;
    for (int i = 0; i < m_pPrint->HeadFootCount(); ++i) {
        DPHeadFoot* element = m_pPrint->HeadFootGet(i);
        if (element->IsFoot() != foot || IsShownByRows(element))
            continue;
        const int height = ElementHeight(element, area.width());
        element->DrawBlock(m_page, m_printer.GetFont(element->GetFont()), m_pSection->GetPPIy(),
            QRect(area.left(), y, area.width(), height), m_nPage, m_nTotalPages);
        m_page.AddPart(foot ? DPPagePart::kindPageFoot : DPPagePart::kindPageHead,
            qint32(element->GetId()), height);
        y += height;
    }
}

DPPaginateThread::HeadFootLayout_t DPPaginateThread::ArrangeHeadFoot(
    DPRow* row, bool foot, unsigned char kind)
{
    HeadFootLayout_t layout = DPArrangeHeadFoot(row, foot, kind);
    MeasureHeadFoot(layout, foot);
    return layout;
}

DPBorder DPPaginateThread::LeftEdge(const HeadFootLine_t& line, const HeadFootPiece_t& piece)
{
    return DPHeadFootLeftEdge(line, piece);
}

DPBorder DPPaginateThread::RightEdge(const HeadFootLine_t& line, const HeadFootPiece_t& piece)
{
    return DPHeadFootRightEdge(line, piece);
}

void DPPaginateThread::BlockEdges(
    const HeadFootLayout_t& layout, int line, int piece, int& left, int& right)
{
    const int ppi = m_page.GetPPI();
    const HeadFootPiece_t& first = layout.lines[line].pieces[piece];
    int widestLeft = 0, widestRight = 0;
    for (int l = line, p = piece; p >= 0; p = layout.lines[l++].pieces[p].below) {
        const HeadFootPiece_t& part = layout.lines[l].pieces[p];
        widestLeft = std::max(widestLeft, LeftEdge(layout.lines[l], part).GetExtent(ppi));
        widestRight = std::max(widestRight, RightEdge(layout.lines[l], part).GetExtent(ppi));
    }
    left = first.left >= 0 ? widestLeft - widestLeft / 2 : widestLeft;
    right = first.right >= 0 ? widestRight / 2 : widestRight;
}

void DPPaginateThread::MeasureHeadFoot(HeadFootLayout_t& layout, bool foot)
{
    const int ppi = m_page.GetPPI();
    QList<HeadFootLine_t>& lines = layout.lines;
    const int count = static_cast<int>(lines.size());
    // The lines under each line: the bottom lines of the blocks ending in it and
    // the top lines of those starting in the next; in a foot the lower line's
    // come first. A segment only fills what is still free.
    auto addTop = [](DPBorderList& list, const HeadFootLine_t& line) {
        for (const HeadFootPiece_t& piece : line.pieces) {
            const DPBorder& border = piece.place.element->GetTopBorder();
            if (piece.above < 0 && !border.IsNull())
                list.Add(piece.place.left, piece.place.width, border, 0);
        }
    };
    auto addBottom = [](DPBorderList& list, const HeadFootLine_t& line) {
        for (const HeadFootPiece_t& piece : line.pieces) {
            const DPBorder& border = piece.place.element->GetBottomBorder();
            if (piece.below < 0 && !border.IsNull())
                list.Add(piece.place.left, piece.place.width, border, 0);
        }
    };
    layout.top.RemoveAll();
    if (count > 0)
        addTop(layout.top, lines[0]);
    for (int i = 0; i < count; ++i) {
        DPBorderList& list = lines[i].borders;
        list.RemoveAll();
        if (foot && i + 1 < count)
            addTop(list, lines[i + 1]);
        addBottom(list, lines[i]);
        if (!foot && i + 1 < count)
            addTop(list, lines[i + 1]);
    }
    if (foot) {
        MeasureFoot(layout);
        return;
    }
    // The height each block needs, given to the line where it starts; a block
    // that ends in the same line sets that line's content height.
    for (HeadFootLine_t& line : lines) {
        line.content = 0;
        for (HeadFootPiece_t& piece : line.pieces) {
            piece.remaining = 0;
            if (piece.above >= 0)
                continue;
            const DPRow::HeadFootPlace_t& place = piece.place;
            int left = 0, right = 0;
            BlockEdges(layout, static_cast<int>(&line - lines.constData()),
                static_cast<int>(&piece - line.pieces.constData()), left, right);
            const int width = place.cell ? place.cell->GetDrawWidth(place.width) : place.width;
            piece.remaining = ElementHeight(place.element, width - left - right, false);
            if (piece.below < 0)
                line.content = std::max(line.content, piece.remaining);
        }
    }
    // A line takes room when something ends in it; a hidden line's lines merge
    // into the separator above it. What a block still needs passes down, less
    // the lines and separators it went through.
    layout.topSeparator = layout.top;
    DPBorderList* separator = &layout.topSeparator;
    int* separatorHeight = &layout.topHeight;
    int sum = 0;
    for (int i = 0; i < count; ++i) {
        HeadFootLine_t& line = lines[i];
        line.shown = line.content > 0 || line.fill;
        for (const HeadFootPiece_t& piece : line.pieces)
            if (piece.above >= 0 && piece.below < 0 && piece.remaining > 0)
                line.shown = true;
        line.separator.RemoveAll();
        line.separatorHeight = 0;
        if (line.shown) {
            const int above = separator->GetHeight(ppi);
            *separatorHeight = above;
            for (HeadFootPiece_t& piece : line.pieces) {
                if (piece.above < 0)
                    continue;
                piece.remaining -= above;
                if (piece.below < 0)
                    line.content = std::max(line.content, piece.remaining);
            }
            line.separator = line.borders;
            sum += above + line.content;
            separator = &line.separator;
            separatorHeight = &line.separatorHeight;
        } else {
            separator->Add(line.borders);
        }
        for (const HeadFootPiece_t& piece : line.pieces)
            if (piece.below >= 0)
                lines[i + 1].pieces[piece.below].remaining = piece.remaining - line.content;
    }
    *separatorHeight = separator->GetHeight(ppi);
    layout.height = sum + *separatorHeight;
}

void DPPaginateThread::MeasureFoot(HeadFootLayout_t& layout)
{
    // The mirror of the heads, from the foot up: a block is measured at its last
    // line, and what it still needs goes up to the line where it starts.
    const int ppi = m_page.GetPPI();
    QList<HeadFootLine_t>& lines = layout.lines;
    const int count = static_cast<int>(lines.size());
    for (int i = 0; i < count; ++i) {
        HeadFootLine_t& line = lines[i];
        line.content = 0;
        for (int p = 0; p < line.pieces.size(); ++p) {
            HeadFootPiece_t& piece = line.pieces[p];
            piece.remaining = 0;
            if (piece.below >= 0)
                continue;
            int first = i, index = p;
            while (lines[first].pieces[index].above >= 0)
                index = lines[first--].pieces[index].above;
            int left = 0, right = 0;
            BlockEdges(layout, first, index, left, right);
            const DPRow::HeadFootPlace_t& place = piece.place;
            const int width = place.cell ? place.cell->GetDrawWidth(place.width) : place.width;
            piece.remaining = ElementHeight(place.element, width - left - right, false);
            if (piece.above < 0)
                line.content = std::max(line.content, piece.remaining);
        }
    }
    int sum = 0;
    if (count > 0)
        lines[count - 1].separator = lines[count - 1].borders;
    layout.topSeparator = layout.top;
    for (int i = count - 1; i >= 0; --i) {
        HeadFootLine_t& line = lines[i];
        DPBorderList& aboveSeparator = i > 0 ? lines[i - 1].separator : layout.topSeparator;
        const DPBorderList& aboveBorders = i > 0 ? lines[i - 1].borders : layout.top;
        line.shown = line.content > 0 || line.fill;
        for (const HeadFootPiece_t& piece : line.pieces)
            if (piece.above < 0 && piece.below >= 0 && piece.remaining > 0)
                line.shown = true;
        if (line.shown) {
            const int below = line.separator.GetHeight(ppi);
            line.separatorHeight = below;
            for (HeadFootPiece_t& piece : line.pieces) {
                if (piece.below < 0)
                    continue;
                piece.remaining -= below;
                if (piece.above < 0)
                    line.content = std::max(line.content, piece.remaining);
            }
            aboveSeparator = aboveBorders;
            sum += below + line.content;
        } else {
            // A hidden line's lines go up into the separator above it.
            DPBorderList merged = line.separator;
            merged.Add(aboveBorders);
            aboveSeparator = merged;
            line.separatorHeight = 0;
        }
        for (const HeadFootPiece_t& piece : line.pieces)
            if (piece.above >= 0)
                lines[i - 1].pieces[piece.above].remaining = piece.remaining - line.content;
    }
    layout.topHeight = layout.topSeparator.GetHeight(ppi);
    layout.height = sum + layout.topHeight;
}

void DPPaginateThread::DrawSeparator(const DPBorderList& separator, int height)
{
    for (int i = 0; i < separator.GetSize(); ++i)
        m_page.HBorder(separator[i].border, separator[i].start, separator[i].End(), m_nY);
    m_nY += height;
}

int DPPaginateThread::RowHeadFootHeight(DPRow* row, bool foot, unsigned char kind)
{
    return ArrangeHeadFoot(row, foot, kind).height;
}

void DPPaginateThread::DrawRowHeadFoot(DPRow* row, bool foot, unsigned char kind)
{
    const HeadFootLayout_t layout = ArrangeHeadFoot(row, foot, kind);
    bool fills = false;
    for (const HeadFootLine_t& line : layout.lines)
        fills = fills || (line.fill && m_nFillBottom > m_nY);
    if (layout.height <= 0 && !fills) {
        m_nFillBottom = 0;
        return;
    }
    const QList<HeadFootLine_t>& lines = layout.lines;
    const int count = static_cast<int>(lines.size());
    // Where each line begins: the backgrounds of the lines go first, under the
    // blocks that reach down over several of them.
    // A fill-page line takes what the lines after it leave above the bottom.
    QList<int> heights(count, 0);
    for (int i = 0; i < count; ++i)
        heights[i] = lines[i].content;
    QList<int> tops(count, 0);
    int y = m_nY + layout.topHeight;
    for (int i = 0; i < count; ++i) {
        tops[i] = y;
        if (!lines[i].shown)
            continue;
        if (lines[i].fill) {
            int below = lines[i].separatorHeight;
            for (int j = i + 1; j < count; ++j)
                if (lines[j].shown && !lines[j].fill)
                    below += lines[j].content + lines[j].separatorHeight;
            heights[i] = std::max(0, m_nFillBottom - y - below);
        }
        y += heights[i] + lines[i].separatorHeight;
    }
    for (int i = 0; i < count; ++i)
        if (lines[i].look && lines[i].shown)
            m_page.FillBackground(QRect(row->GetRowLeft(), tops[i], row->GetRowWidth(), heights[i]),
                lines[i].look->GetBackColor());
    for (int i = 0; i < count; ++i) {
        if (!lines[i].shown && lines[i].pieces.isEmpty())
            continue;
        for (int p = 0; p < lines[i].pieces.size(); ++p) {
            const HeadFootPiece_t& piece = lines[i].pieces[p];
            if (piece.above >= 0)
                continue;
            // The block takes its lines and the separators between them.
            int height = 0, last = 0;
            for (int line = i, index = p; index >= 0; ++line) {
                if (lines[line].shown) {
                    height += heights[line] + lines[line].separatorHeight;
                    last = lines[line].separatorHeight;
                }
                index = lines[line].pieces[index].below;
            }
            height -= last;
            if (height <= 0)
                continue;
            const DPRow::HeadFootPlace_t& place = piece.place;
            QRect area(place.left, tops[i], place.width, height);
            if (place.cell)
                area = place.cell->GetPosition(area);
            int left = 0, right = 0;
            BlockEdges(layout, i, p, left, right);
            area.adjust(left, 0, -right, 0);
            if (area.width() <= 0)
                continue;
            place.element->DrawBlock(m_page, m_printer.GetFont(place.element->GetFont()),
                m_pSection->GetPPIy(), area, m_nPage, m_nTotalPages, false);
        }
    }
    // The vertical lines of the pieces, line by line, over the blocks: an outer
    // line inside the piece, a shared one centred on the edge and drawn once.
    const int ppi = m_page.GetPPI();
    for (int i = 0; i < count; ++i) {
        const HeadFootLine_t& line = lines[i];
        if (!line.shown || heights[i] <= 0)
            continue;
        const int top = tops[i];
        const int bottom = top + heights[i];
        if (line.fill && line.look) {
            const int left = row->GetRowLeft();
            const int right = left + row->GetRowWidth();
            m_page.VBorder(line.look->GetLeftBorder(), top, bottom, left);
            m_page.VBorder(line.look->GetRightBorder(), top, bottom,
                right - line.look->GetRightBorder().GetExtent(ppi));
            continue;
        }
        for (const HeadFootPiece_t& piece : line.pieces) {
            const int start = piece.place.left;
            const int end = start + piece.place.width;
            const DPBorder& ownLeft = piece.place.element->GetLeftBorder();
            const DPBorder& ownRight = piece.place.element->GetRightBorder();
            if (piece.left < 0) {
                m_page.VBorder(LeftEdge(line, piece), top, bottom, start);
            } else if (line.pieces[piece.left].place.element->GetRightBorder().IsNull()) {
                m_page.VBorder(ownLeft, top, bottom, start - ownLeft.GetExtent(ppi) / 2);
            }
            if (piece.right < 0) {
                const DPBorder edge = RightEdge(line, piece);
                m_page.VBorder(edge, top, bottom, end - edge.GetExtent(ppi));
            } else if (!ownRight.IsNull()) {
                m_page.VBorder(ownRight, top, bottom, end - ownRight.GetExtent(ppi) / 2);
            }
        }
    }
    const int partKind = foot ? DPPagePart::kindRowFoot : DPPagePart::kindRowHead;
    DrawSeparator(layout.topSeparator, layout.topHeight);
    if (layout.topHeight > 0)
        m_page.AddPart(partKind, qint32(row->GetId()), layout.topHeight);
    for (int i = 0; i < count; ++i) {
        const HeadFootLine_t& line = lines[i];
        if (!line.shown)
            continue;
        m_page.AddPart(partKind, qint32(row->GetId()), heights[i] + line.separatorHeight);
        m_nY += heights[i];
        DrawSeparator(line.separator, line.separatorHeight);
    }
    m_nFillBottom = 0;
}

namespace {

// The columns' part of a row's page head or foot: the carried-total band.
DPHeadFootInfo CarryInfo(DPRow* row, DPPage& page, bool head)
{
    DPHeadFootInfo info;
    row->ArrangeColumn();
    for (int c = 0; c < row->ColumnCount(); ++c) {
        if (row->GetColumnPixelWidth(c) <= 0)
            continue;
        if (head)
            row->ColumnGet(c)->GetHeadInfo(page, DPHeadFootList::kindPage, info);
        else
            row->ColumnGet(c)->GetFootInfo(page, DPHeadFootList::kindPage, info);
    }
    return info;
}

} // namespace

int DPPaginateThread::CarryHeight(DPRow* row, bool head)
{
    return CarryInfo(row, m_page, head).GetHeight();
}

void DPPaginateThread::DrawCarry(DPRow* row, bool head, int top, int height)
{
    // The band is reserved whenever a column carries, but drawn, labels included,
    // only when some carried total is not zero.
    if (height <= 0)
        return;
    const DPHeadFootInfo info = CarryInfo(row, m_page, head);
    if (!info.IsPrintCarry())
        return;
    for (int c = 0; c < row->ColumnCount(); ++c) {
        const int width = row->GetColumnPixelWidth(c);
        if (width <= 0)
            continue;
        const QRect band(row->GetColumnLeft(c), top, width, height);
        if (head)
            row->ColumnGet(c)->DrawHead(m_page, band, DPHeadFootList::kindPage, info);
        else
            row->ColumnGet(c)->DrawFoot(m_page, band, DPHeadFootList::kindPage, info);
    }
}

int DPPaginateThread::GetLayoutHeight() const
{
    if (!m_pSection)
        return 0;
    auto* self = const_cast<DPPaginateThread*>(this);
    // What a page opened now gives the content of the row in use.
    int top = m_pSection->GetDrawRect().top() + self->CommonHeight(false);
    if (m_pRow)
        top += self->RowHeadFootHeight(m_pRow, false, DPHeadFoot::kindPage)
            + self->CarryHeight(m_pRow, true);
    return std::max(0, FootLimit() - top);
}

void DPPaginateThread::AddLayoutUserPart(int height)
{
    m_page.AddPart(DPPagePart::kindUser, 0, height);
    m_nY += height;
}

int DPPaginateThread::GetHeadFootHeight(DPRow* row, bool foot, unsigned char kind)
{
    if (!row || !m_pSection)
        return 0;
    return RowHeadFootHeight(row, foot, kind);
}

int DPPaginateThread::PaginateSetRow(DPRow* row)
{
    if (!row || row == m_pRow)
        return 0;
    if (row->GetSection() && row->GetSection() != m_pSection) {
        EndRow();
        if (m_bOpen)
            ClosePage();
        m_pSection = row->GetSection();
        m_pPrint = m_pSection->GetPrint();
    }
    BeginRow(row);
    return 1;
}

void DPPaginateThread::PaginatePrintHead()
{
    if (!m_pSection)
        return;
    if (!m_bOpen)
        OpenPage();
    PrintDueHead();
    SetPendingBookmarks();
}

void DPPaginateThread::PaginateNewPage()
{
    if (!m_pSection)
        return;
    if (m_bOpen)
        ClosePage();
    OpenPage();
}

void DPPaginateThread::OpenPage()
{
    m_nHeadDue = 0;
    ++m_nPage;
    ++m_nPhysical;
    if (m_nNextNumber > 0) {
        m_nPage = m_nNextNumber;
        m_nNextNumber = 0;
    }
    m_printer.m_nPaginatePage = m_nPage;
    const QSize sheet = m_pSection->GetPhysicalPageSize();
    m_page.Begin(m_nPage, sheet, m_pSection->GetPPIy());
    const QRect area = m_pSection->GetDrawRect();
    m_page.FillBackground(area, m_pSection->GetBackColor());
    m_bOpen = true;
    m_pPageTopRow = m_pRow;
    m_nY = area.top();
    // Fields of the page may change the heights of the lines.
    for (int r = 0; r < m_pSection->RowCount(); ++r) {
        m_pSection->RowGet(r)->GetHead().HeightChange();
        m_pSection->RowGet(r)->GetFoot().HeightChange();
    }
    // The index marks waiting for this page are reached before its heads are
    // drawn, so that the heads show the page's own entry; they take their
    // position with the content that follows them.
    m_bPageSignalled = false;
    m_printer.m_nPageFirstBookmark = m_printer.m_nLastBookmark + 1;
    for (int bookmark : m_pending)
        SignalBookmark(bookmark);
    DrawCommon(false, m_nY);
    m_nY += CommonHeight(false);
    m_nFootTop = area.bottom() + 1 - CommonHeight(true);
    if (m_pRow) {
        // A row going on from the page before: its page heads and carried totals.
        DrawRowHeadFoot(m_pRow, false, DPHeadFoot::kindPage);
        const int band = CarryHeight(m_pRow, true);
        DrawCarry(m_pRow, true, m_nY, band);
        m_nY += band;
        m_nCarryFoot = CarryHeight(m_pRow, false);
        m_nPageFoot = RowHeadFootHeight(m_pRow, true, DPHeadFoot::kindPage);
    }
    m_nContentTop = m_nY;
}

void DPPaginateThread::ClosePage()
{
    if (!m_bOpen)
        return;
    if (m_pRow) {
        // Measured again: the total may have grown a line since the band was reserved,
        // and is drawn within the reserved band.
        const int band = std::min(CarryHeight(m_pRow, false), m_nCarryFoot);
        // The row goes on: its page foot closes the page under the content.
        m_nFillBottom = m_nFootTop - band;
        DrawRowHeadFoot(m_pRow, true, DPHeadFoot::kindPage);
        DrawCarry(m_pRow, false, m_nFootTop - band, band);
    }
    DrawCommon(true, m_nFootTop);
    const QRect area = m_pSection->GetDrawRect();
    // The section's frame goes on last, over whatever reaches it: halfway between
    // the sheet's edges and the drawing area.
    const QRect twips = m_pSection->GetMargin();
    const QSize page = m_pSection->GetPageSize();
    const QRect frame(QPoint(m_pSection->MetricToPixel(twips.left()) / 2,
                          m_pSection->MetricToPixel(twips.top()) / 2),
        QPoint(page.width() - m_pSection->MetricToPixel(twips.right()) / 2,
            page.height() - m_pSection->MetricToPixel(twips.bottom()) / 2));
    const int ppi = m_page.GetPPI();
    m_page.HBorder(m_pSection->GetTopBorder(), frame.left(), frame.right(), frame.top());
    m_page.HBorder(m_pSection->GetBottomBorder(), frame.left(), frame.right(),
        frame.bottom() - m_pSection->GetBottomBorder().GetExtent(ppi));
    m_page.VBorder(m_pSection->GetLeftBorder(), frame.top(), frame.bottom(), frame.left());
    m_page.VBorder(m_pSection->GetRightBorder(), frame.top(), frame.bottom(),
        frame.right() - m_pSection->GetRightBorder().GetExtent(ppi));
    const QSize sheet = m_pSection->GetPhysicalPageSize();
    const QRect margins(QPoint(area.left(), area.top()),
        QPoint(sheet.width() - area.right() - 1, sheet.height() - area.bottom() - 1));
    const qint32 rowId = m_pPageTopRow ? qint32(m_pPageTopRow->GetId()) : 0;
    m_printer.StorePage(m_page, m_page.End(), qint32(m_pPrint->GetId()),
        qint32(m_pSection->GetId()), rowId, margins, sheet);
    m_bOpen = false;
}

void DPPaginateThread::EndRow()
{
    if (!m_pRow)
        return;
    DPRow* row = m_pRow;
    // The row-use foot belongs to the row that ends, and is drawn with its layout.
    const int height = RowHeadFootHeight(row, true, DPHeadFoot::kindRowUse);
    if (height > 0) {
        if (!m_bOpen)
            OpenPage();
        if (m_nY + height > m_nFootTop && m_nY > m_nContentTop) {
            ClosePage();
            OpenPage();
        }
        m_nFillBottom = m_nFootTop;
        DrawRowHeadFoot(row, true, DPHeadFoot::kindRowUse);
    }
    m_pRow = nullptr;
    m_nCarryFoot = 0;
    m_nPageFoot = 0;
}

void DPPaginateThread::DrawRowPart(DPRow* row, const DPRowInfo& info, const QList<int>& from,
    const QList<int>& to, int top, int head, int foot, bool closing)
{
    int linesHeight = 0;
    for (int c = 0; c < row->ColumnCount(); ++c)
        linesHeight = std::max(linesHeight, info.HeightOf(c, from[c], to[c]));
    const int height = head + linesHeight + foot;
    DrawRowBackground(row, top, height);
    for (int c = 0; c < row->ColumnCount(); ++c) {
        const int width = row->GetColumnPixelWidth(c);
        if (width <= 0 || to[c] <= from[c])
            continue;
        row->ColumnGet(c)->DrawRow(
            m_page, from[c], to[c], QRect(row->GetColumnLeft(c), top + head, width, linesHeight));
    }
    // The row's frame: its outer edges, and the line closing each instance.
    DrawRowBorders(row, top, height, closing);
    m_page.AddPart(DPPagePart::kindRow, qint32(row->GetId()), height);
    m_nY = top + height;
}

void DPPaginateThread::BeginRow(DPRow* row)
{
    // A row put into use without its row-use head shows none after another row.
    const bool dropHead = m_pRow && !m_nUseHead;
    m_nHeadDue = 0;
    EndRow();
    if (!m_bOpen)
        OpenPage();
    m_pRow = row;
    row->ArrangeColumn();
    m_nCarryFoot = CarryHeight(row, false);
    m_nPageFoot = RowHeadFootHeight(row, true, DPHeadFoot::kindPage);
    const int head = dropHead ? 0 : RowHeadFootHeight(row, false, DPHeadFoot::kindRowUse);
    if (head > 0) {
        if (m_nY + head > FootLimit() && m_nY > m_nContentTop) {
            // The heads open the next page: there they are the page heads.
            ClosePage();
            OpenPage();
        } else {
            DrawRowHeadFoot(row, false, DPHeadFoot::kindRowUse);
        }
    }
}

void DPPaginateThread::DrawRowBackground(DPRow* row, int top, int height)
{
    for (int c = 0; c < row->ColumnCount(); ++c) {
        const int width = row->GetColumnPixelWidth(c) - row->GetColumnLeftShare(c)
            - row->GetColumnRightShare(c);
        if (width > 0)
            row->ColumnGet(c)->DrawBackground(m_page,
                QRect(row->GetColumnLeft(c) + row->GetColumnLeftShare(c), top, width, height));
    }
}

void DPPaginateThread::DrawRowBorders(DPRow* row, int top, int height, bool closing)
{
    const int ppi = m_page.GetPPI();
    const int left = row->GetRowLeft();
    const int right = left + row->GetRowWidth();
    m_page.VBorder(row->GetLeftBorder(), top, top + height, left);
    m_page.VBorder(
        row->GetRightBorder(), top, top + height, right - row->GetRightBorder().GetExtent(ppi));
    // Between visible columns the shared line, centred on the edge.
    int previous = -1;
    for (int c = 0; c < row->ColumnCount(); ++c) {
        if (row->GetColumnPixelWidth(c) <= 0)
            continue;
        if (previous >= 0) {
            const DPBorder line = row->GetLeftBorder(row->ColumnGet(c)->GetId());
            m_page.VBorder(
                line, top, top + height, row->GetColumnLeft(c) - line.GetExtent(ppi) / 2);
        }
        previous = c;
    }
    if (closing)
        m_page.HBorder(
            row->GetBorder(), left, right, top + height - row->GetBorder().GetExtent(ppi));
}

void DPPaginateThread::PlaceBlank(DPRow* row)
{
    if (row != m_pRow)
        BeginRow(row);
    if (!m_bOpen)
        OpenPage();
    PrintDueHead();
    const int height = m_pSection->MetricToPixel(row->GetLineSpacing());
    if (height <= 0)
        return;
    if (m_nY + height > FootLimit() && m_nY > m_nContentTop) {
        ClosePage();
        OpenPage();
    }
    SetPendingBookmarks();
    DrawRowBackground(row, m_nY, height);
    // Side borders only: a band does not close an instance.
    DrawRowBorders(row, m_nY, height, false);
    m_page.AddPart(DPPagePart::kindRow, qint32(row->GetId()), height);
    m_nY += height;
}

void DPPaginateThread::MeasureRow(DPRow* row, DPRowInfo& info)
{
    info.Reset(row->ColumnCount());
    for (int c = 0; c < row->ColumnCount(); ++c) {
        const int width = row->GetColumnPixelWidth(c);
        if (width > 0)
            row->ColumnGet(c)->GetRowInfo(m_page, info, c, width);
    }
}

void DPPaginateThread::PlaceRow(DPRow* row, const Instance* self, const Instance* follower)
{
    if (row != m_pRow)
        BeginRow(row);
    if (!m_bOpen)
        OpenPage();
    PrintDueHead();
    const int columns = row->ColumnCount();
    // Marks written before the row take the page where the row begins; they are
    // given it before measuring, since a cell may print their page, and again when
    // the row moves on to another page.
    const QList<int> marks = m_pending;
    int markedPage = m_nPhysical;
    SetPendingBookmarks();
    auto measure = [&] { MeasureRow(row, m_info); };
    measure();
    // The head band is at least the foot band left over by a row with a common
    // foot placed just before.
    const int headBand = std::max(m_info.GetHead(), m_nCarriedHead);
    m_nCarriedHead = 0;
    int footBand = m_info.GetFoot();
    if (self && follower) {
        // A common foot and the common head of the row that follows are one band,
        // as tall as the larger, drawn as that row's head, when both rows fit on
        // the page together; otherwise each keeps its own.
        ReadInstance(*follower);
        follower->row->ArrangeColumn();
        DPRowInfo next;
        MeasureRow(follower->row, next);
        ReadInstance(*self);
        measure();
        int lines = 0, nextLines = 0;
        for (int c = 0; c < columns; ++c)
            lines = std::max(lines,
                m_info.HeightOf(c, 0, static_cast<int>(m_info.GetColumn(c).lineHeights.size())));
        for (int c = 0; c < next.CountColumns(); ++c)
            nextLines = std::max(nextLines,
                next.HeightOf(c, 0, static_cast<int>(next.GetColumn(c).lineHeights.size())));
        const int shared = std::max(footBand, next.GetHead());
        if (m_nY + headBand + lines + shared + nextLines + next.GetFoot() <= FootLimit()) {
            footBand = 0;
            m_nCarriedHead = shared;
        }
    }
    QList<int> from(columns, 0);
    QList<int> to(columns, 0);
    bool first = true;
    while (true) {
        CheckCancel();
        if (first && !marks.isEmpty() && markedPage != m_nPhysical) {
            m_pending = marks;
            SetPendingBookmarks();
            markedPage = m_nPhysical;
            measure();
        }
        const int limit = FootLimit();
        const int head = first ? headBand : 0;
        int rest = 0;
        for (int c = 0; c < columns; ++c) {
            to[c] = static_cast<int>(m_info.GetColumn(c).lineHeights.size());
            rest = std::max(rest, m_info.HeightOf(c, from[c], to[c]));
        }
        if (m_nY + head + rest + footBand <= limit) {
            SetPendingBookmarks();
            if (first) {
                ApplyPendingFeet();
                for (int c = 0; c < columns; ++c)
                    row->ColumnGet(c)->ApplyPaginate();
            }
            DrawRowPart(row, m_info, from, to, m_nY, head, footBand, true);
            return;
        }
        // Does not fit whole: take the lines that fit.
        const int room = limit - m_nY - head;
        bool any = false;
        // A column with lines left that cannot place its next one here.
        bool missing = false;
        for (int c = 0; c < columns; ++c) {
            const int fit = room > 0 ? m_info.LinesIn(c, from[c], room) : 0;
            to[c] = from[c] + fit;
            any = any || fit > 0;
            missing = missing || (fit == 0 && from[c] < m_info.GetColumn(c).lineHeights.size());
        }
        // The row begins on a page only when the first line of every column fits
        // there: a row is never placed with some of its cells on the next page,
        // so the totals carried at the foot are those of the rows printed above.
        if (first && (!any || missing) && m_nY > m_nContentTop) {
            ClosePage();
            OpenPage();
            continue;
        }
        if (!any || missing) {
            // A line taller than an empty page goes alone, in each column that has
            // lines left.
            for (int c = 0; c < columns; ++c)
                if (to[c] == from[c])
                    to[c] = std::min(
                        from[c] + 1, static_cast<int>(m_info.GetColumn(c).lineHeights.size()));
        }
        bool finished = true;
        for (int c = 0; c < columns; ++c)
            if (to[c] < m_info.GetColumn(c).lineHeights.size())
                finished = false;
        if (first) {
            SetPendingBookmarks();
            ApplyPendingFeet();
            for (int c = 0; c < columns; ++c)
                row->ColumnGet(c)->ApplyPaginate();
        }
        DrawRowPart(row, m_info, from, to, m_nY, head, finished ? footBand : 0, finished);
        if (finished)
            return;
        first = false;
        from = to;
        ClosePage();
        OpenPage();
    }
}
