// The printer object's side of a print run. Processing (interface thread) builds
// each record in a buffer and writes it to the process file whole; the flushed
// length and the count of records are published under the page-store lock, and
// the pagination thread, waiting on m_recordsReady, reads only what was
// published, so it never sees half a record. Pages go the other way: the thread writes a page
// record to the page file and only then appends its position to the page index under the same lock,
// waking m_pagesReady, so a reader never sees a half-written page.

#include "paginate/DPOutputGuards.h"
#include "paginate/DPaginateThread.h"

#include <folion/DAvedeer.h>
#include <folion/DPColumn.h>
#include <folion/DPHeadFoot.h>
#include <folion/DPPreview.h>
#include <folion/DPPrinterDialog.h>
#include <folion/DPPropertyExchange.h>
#include <folion/DPSection.h>
#include <folion/Folion.h>

#include <kernix/DArchive.h>
#include <kernix/DException.h>
#include <kernix/DResourceLanguage.h>
#include <kernix/DState.h>

#include <kernix/Kernix.h>

#include <scriba/ScribaDocument.h>

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPageLayout>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPrinter>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <utility>

#include "document/DPRecordList.h"

namespace {

// The signature of the saved layout state: the library's name and the maker notice.
const QString kStateSignature = QStringLiteral("Folion ") + QLatin1String(KernixCopyrightNotice);

QSize SheetPixels(const QPageSize& size, int orientation, int ppi)
{
    QSize points = size.sizePoints();
    if (orientation == 2)
        points.transpose();
    return QSize(
        DPMetricToPixel(points.width() * 20, ppi), DPMetricToPixel(points.height() * 20, ppi));
}

} // namespace

DAvedeer::DAvedeer(QObject* parent)
    : QObject(parent)
{
    for (FolionOutput* output :
        std::initializer_list<FolionOutput*> {&m_outputPrinter, &m_outputViewFolion,
            &m_outputMetafile, &m_outputEnhMetafile, &m_outputRTF, &m_outputExcel, &m_outputPDF})
        OutputAdd(output);
    // The pagination pane counts the pages as the thread stores them; the signal
    // comes from the thread and the pane is set on this object's thread.
    connect(this, &DAvedeer::PaginateStateChange, this, [this](int, int pages) {
        if (m_panePaginate.GetPane())
            m_panePaginate.SetText(QString::number(pages));
    });
}

DAvedeer::~DAvedeer()
{
    // A preview still open shows nothing more of a printer that goes.
    if (DPPreview* preview = std::exchange(m_pPreviewPane, nullptr))
        preview->DetachPrinter();
    // Only the documents' own changes are offered for saving now.
    ResetProperty(3);
    m_nOutputBusy = 0;
    EndAvedeing();
    StopThread();
    CloseStores();
    // The list of outputs owns those handed over with the owner flag set; the
    // built-in ones are members. Those that went before the printer have left it.
    const std::initializer_list<const FolionOutput*> members {&m_outputPrinter, &m_outputViewFolion,
        &m_outputMetafile, &m_outputEnhMetafile, &m_outputRTF, &m_outputExcel, &m_outputPDF};
    const QList<FolionOutput*> outputs = std::exchange(m_outputs, {});
    for (FolionOutput* output : outputs) {
        output->m_listedBy.removeAll(this);
        if (std::find(members.begin(), members.end(), output) == members.end() && output->m_nOwner)
            delete output;
    }
}

QString DAvedeer::GetType() const
{
    return FolionLoadString(15014);
}

void DAvedeer::PrintAdd(Folion* print)
{
    print->SetPrinter(this);
    m_prints.append(print);
}

Folion* DAvedeer::PrintFind(long id) const
{
    for (Folion* print : m_prints)
        if (print->GetId() == id)
            return print;
    return nullptr;
}

void DAvedeer::PrintRemove(Folion* print)
{
    if (!m_prints.contains(print))
        return;
    StopThread();
    m_prints.removeAll(print);
}

void DAvedeer::PrintRemoveAll()
{
    StopThread();
    for (Folion* print : m_prints)
        print->SetPrinter(nullptr);
    m_prints.clear();
}

DPFont DAvedeer::GetFont(const DPFont& font) const
{
    if (font.IsHead())
        return m_headFont;
    if (font.IsDefault())
        return m_defaultFont;
    return font;
}

void DAvedeer::StyleFormat(ScribaDocument& document, const DPFont& font, int apply) const
{
    if (apply == 0)
        return;
    const unsigned mask = GetFontRTFAttrib(font);
    if ((mask & 15u) == 0)
        return;
    DPStyleFormat(document, GetFont(font), mask);
}

void DPStyleFormat(ScribaDocument& document, const DPFont& font, unsigned mask)
{
    QTextCharFormat format;
    if (mask & 1u)
        format.setFontFamilies({font.GetName()});
    if (mask & 2u)
        format.setFontPointSize(font.GetSize() > 0 ? font.GetSize() / 10.0 : 10.0);
    if (mask & 4u) {
        format.setFontWeight((font.GetStyle() & DPFont::styleBold) ? QFont::Bold : QFont::Normal);
        format.setFontItalic((font.GetStyle() & DPFont::styleItalic) != 0);
        format.setFontUnderline((font.GetStyle() & DPFont::styleUnderline) != 0);
        format.setFontStrikeOut((font.GetStyle() & DPFont::styleStrikeOut) != 0);
    }
    if (mask & 8u)
        format.setForeground(font.GetQColor());
    QTextCursor cursor(&document.GetTextDocument());
    cursor.select(QTextCursor::Document);
    cursor.mergeCharFormat(format);
}

int DAvedeer::IsProperty(int mask) const
{
    if (DPObject::IsProperty(mask))
        return 1;
    for (Folion* print : m_prints)
        if (print->IsProperty(mask))
            return 1;
    return 0;
}

DPObject* DAvedeer::GetChildObject(int index) const
{
    return PrintGet(index);
}

QString DAvedeer::GetModelsPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/FolionModels/");
}

unsigned DAvedeer::GetFontRTFAttrib(const DPFont& font) const
{
    if (font.IsHead())
        return m_nHeadFontRTFAttrib;
    if (font.IsDefault())
        return m_nDefaultFontRTFAttrib;
    return 0xFFFF;
}

void DAvedeer::SaveProperty()
{
    if (!m_pState || !IsProperty(propertyChanged))
        return;
    if (DResourceLanguage::MessageBoxA(FolionLoadString(15016), DMB::YESNO | DMB::ICONQUESTION)
        != DID::YES)
        return;
    try {
        SaveState(*m_pState);
    } catch (const DException& e) {
        // The state written before stays: a failed save loses nothing.
        DResourceLanguage::MessageBoxA(e.GetErrorMessage(), DMB::OK | DMB::ICONWARNING);
    }
    for (Folion* print : m_prints)
        print->SaveProperty();
}

void DAvedeer::LoadProperty()
{
    ResetProperty(propertyCustom | propertyChanged);
    try {
        if (m_pState)
            LoadState(*m_pState);
    } catch (const DException& e) {
        // What was read before the damage stays applied.
        DResourceLanguage::MessageBoxA(e.GetErrorMessage(), DMB::OK | DMB::ICONWARNING);
    }
    for (Folion* print : m_prints)
        print->LoadProperty();
}

void DAvedeer::PropertyExchange(DPPropertyExchange& exchange)
{
    const auto style = [&exchange](DPFont& font, unsigned& mask, short size) {
        DPPropertyItem* category = exchange.EX_Category(DPFont(size).GetText());
        int bits = static_cast<int>(mask);
        exchange.EX_RtfFont(category, FolionLoadString(15015), font, bits);
        mask = static_cast<unsigned>(bits);
    };
    style(m_defaultFont, m_nDefaultFontRTFAttrib, DPFont::sizeDefault);
    style(m_headFont, m_nHeadFontRTFAttrib, DPFont::sizeHead);
}

// ---- saved state ------------------------------------------------------------------

void DAvedeer::SaveState(DState& state)
{
    // The new state is built apart: the caller's state changes only when the whole
    // stream was written.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        DArchive ar(&buffer, DArchive::store);
        ar << kStateSignature << quint32(stateVersion);
        m_headFont.Serialize(ar);
        ar << qint32(m_nHeadFontRTFAttrib);
        m_defaultFont.Serialize(ar);
        ar << qint32(m_nDefaultFontRTFAttrib) << m_strSavedText;
        qint32 count = 0;
        for (Folion* print : m_prints)
            if (print->IsProperty(propertyCustom))
                ++count;
        ar << count;
        for (Folion* print : m_prints) {
            if (!print->IsProperty(propertyCustom))
                continue;
            ar << qint32(print->GetId());
            const long position = ar.BeginSession();
            print->SerializeProperty(ar, stateVersion);
            ar.EndSession(position);
        }
        ar.Flush();
        if (ar.status() != QDataStream::Ok)
            throw DGenericException(FolionLoadString(15311).arg(QString()));
    }
    state.SetData(bytes.constData(), static_cast<unsigned>(bytes.size()));
    ResetProperty(propertyChanged);
}

void DAvedeer::LoadState(DState& state)
{
    if (state.IsEmpty()) {
        ResetProperty(propertyCustom | propertyChanged);
        return;
    }
    std::unique_ptr<unsigned char[]> data;
    unsigned size = 0;
    state.GetData(data, size);
    QByteArray bytes(reinterpret_cast<const char*>(data.get()), size);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    DArchive ar(&buffer, DArchive::load);
    QString signature;
    ar >> signature;
    if (signature != kStateSignature)
        return;
    quint32 version = 0;
    ar >> version;
    if (version < 100 || version > stateVersion)
        return;
    if (version > 103) {
        m_headFont.Serialize(ar);
        if (version > 105) {
            qint32 mask = 0;
            ar >> mask;
            m_nHeadFontRTFAttrib = static_cast<unsigned>(mask);
        }
        m_defaultFont.Serialize(ar);
        if (version > 105) {
            qint32 mask = 0;
            ar >> mask;
            m_nDefaultFontRTFAttrib = static_cast<unsigned>(mask);
        }
        SetProperty(propertyCustom);
    }
    m_strSavedText.clear();
    if (version >= 105)
        ar >> m_strSavedText;
    qint32 count = 0;
    ar >> count;
    DPReadRecords(ar, version, count, [this](qint32 id) { return PrintFind(id); });
}

// ---- stores ----------------------------------------------------------------------

void DAvedeer::OpenStores()
{
    CloseStores();
    m_processFile.Open(QStringLiteral("$prn"));
    m_pageFile.Open(QStringLiteral("$ant"));
    std::lock_guard<std::mutex> guard(m_lock);
    m_nProcessFlushed = 0;
    m_nRecordsWritten = 0;
    m_nPageWritten = 0;
    m_bProcessEnded = false;
    m_pageIndex.clear();
    m_nPassPages = 0;
    m_processBuffer.clear();
}

void DAvedeer::CloseStores()
{
    m_processFile.Close();
    m_pageFile.Close();
    std::lock_guard<std::mutex> guard(m_lock);
    m_pageIndex.clear();
    m_nPassPages = 0;
}

QByteArray DAvedeer::GetProcessData() const
{
    qint64 flushed = 0;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        flushed = m_nProcessFlushed;
    }
    QByteArray data;
    if (flushed <= 0)
        return data;
    data.resize(flushed);
    if (const_cast<DPPhysicalFile&>(m_processFile).ReadAt(0, data.data(), flushed) != flushed)
        throw DGenericException(FolionLoadString(15304).arg(m_processFile.GetFilePath()));
    return data;
}

QByteArray DAvedeer::WaitRecords(qint64 from, bool& ended)
{
    qint64 end = 0;
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_recordsReady.wait(
            lock, [&] { return m_nProcessFlushed > from || m_bProcessEnded || m_bCancel.load(); });
        if (m_bCancel.load())
            throw DPCancelException();
        end = m_nProcessFlushed;
        ended = m_bProcessEnded && end == from;
    }
    QByteArray data;
    if (end > from) {
        data.resize(end - from);
        if (m_processFile.ReadAt(from, data.data(), data.size()) != data.size())
            throw DGenericException(FolionLoadString(15304).arg(m_processFile.GetFilePath()));
    }
    return data;
}

void DAvedeer::BeginSecondPass()
{
    // The pages of the first pass stay in the index, loadable, until the second
    // pass stores each one again over it: a page that a reader was told is final
    // never vanishes under it.
    std::lock_guard<std::mutex> guard(m_lock);
    m_nPassPages = 0;
    m_bFirstPass = false;
}

void DAvedeer::KeepPassPages()
{
    // The pages a second pass did not reach were the first pass's only.
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_pageIndex.size() > m_nPassPages)
        m_pageIndex.resize(m_nPassPages);
}

QByteArray DAvedeer::PageRecord(const QByteArray& image, qint32 document, qint32 section,
    qint32 row, const QRect& margins, const QList<DPPagePart>& parts)
{
    QByteArray record;
    QBuffer buffer(&record);
    buffer.open(QIODevice::WriteOnly);
    DArchive ar(&buffer, DArchive::store);
    ar << qint32(image.size());
    ar.Write(image.constData(), image.size());
    ar << document << section << row;
    ar << qint32(margins.left()) << qint32(margins.top()) << qint32(margins.right())
       << qint32(margins.bottom());
    ar << qint32(parts.size());
    for (const DPPagePart& part : parts)
        ar << quint8(part.kind) << part.id << part.extent;
    ar.Flush();
    return record;
}

void DAvedeer::ReadPageRecord(DArchive& ar, qint64 available, DPMemPage& memPage)
{
    // The fixed fields: S, three ids, four margins and P.
    constexpr qint64 fixed = 4 + 12 + 16 + 4;
    constexpr qint64 partSize = 9;
    qint32 size = 0;
    ar >> size;
    if (size < 0 || size > available - fixed)
        throw DArchiveException(DArchiveException::badData);
    QByteArray image(size, Qt::Uninitialized);
    ar.ReadExact(image.data(), size);
    memPage.m_picture.setData(image.constData(), static_cast<uint>(image.size()));
    qint32 l = 0, t = 0, r = 0, b = 0, parts = 0;
    ar >> memPage.m_nDocument >> memPage.m_nSection >> memPage.m_nRow >> l >> t >> r >> b >> parts;
    memPage.m_margins = QRect(QPoint(l, t), QPoint(r, b));
    if (parts < 0 || parts > (available - fixed - size) / partSize)
        throw DArchiveException(DArchiveException::badData);
    memPage.m_parts.reserve(parts);
    for (qint32 i = 0; i < parts; ++i) {
        DPPagePart part;
        ar >> part.kind >> part.id >> part.extent;
        memPage.m_parts.append(part);
    }
}

void DAvedeer::StorePage(DPPage& page, QPicture picture, qint32 document, qint32 section,
    qint32 row, const QRect& margins, const QSize&)
{
    const QByteArray record = PageRecord(QByteArray(picture.data(), picture.size()), document,
        section, row, margins, page.GetParts());
    const qint64 position = m_nPageWritten;
    if (m_pageFile.WriteAt(position, record.constData(), record.size()) != record.size())
        throw DGenericException(FolionLoadString(15304).arg(m_pageFile.GetFilePath()));
    m_nPageWritten += record.size();
    int pages = 0;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_nPassPages < m_pageIndex.size())
            m_pageIndex[m_nPassPages] = position;
        else
            m_pageIndex.append(position);
        pages = ++m_nPassPages;
    }
    if (pages == 1 && m_nFirstPageTime.load() < 0)
        m_nFirstPageTime = m_timer.elapsed();
    m_pagesReady.notify_all();
    Q_EMIT PaginateStateChange(eventPageStored, pages);
}

int DAvedeer::GetTotalPage() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return static_cast<int>(m_pageIndex.size());
}

int DAvedeer::LoadPage(int page, DPMemPage& memPage) const
{
    memPage.Clear();
    qint64 position = 0;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (page <= 0 || page > m_pageIndex.size())
            return 0;
        position = m_pageIndex[page - 1];
    }
    auto& file = const_cast<DPPhysicalFile&>(m_pageFile);
    DPLogicalFile reader;
    reader.Open(&file, QIODevice::ReadOnly);
    reader.seek(position);
    DArchive ar(&reader, DArchive::load);
    memPage.m_nPage = page;
    ReadPageRecord(ar, file.GetLength() - position, memPage);
    if (Folion* print = PrintFind(memPage.m_nDocument)) {
        if (DPSection* section = print->SectionFind(memPage.m_nSection)) {
            memPage.m_pageSize = section->GetPageSize();
            memPage.m_physicalSize = section->GetPhysicalPageSize();
            memPage.m_nPPIx = section->GetPPIx();
            memPage.m_nPPIy = section->GetPPIy();
            memPage.m_nOrientation = static_cast<quint16>(section->GetOrientation());
        }
    }
    return 1;
}

// ---- printing ------------------------------------------------------------------------

void DAvedeer::SetState(State state)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_state = state;
    }
    m_pagesReady.notify_all();
    m_recordsReady.notify_all();
}

QString DAvedeer::GetErrorMessage() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_strError;
}

namespace {

// The printers whose pagination thread was started and not yet stopped, for the
// objects that go away while one of them may be reading them.
struct Paginating
{
    std::mutex lock;
    QList<DAvedeer*> printers;
};

Paginating& ThePaginating()
{
    static Paginating paginating;
    return paginating;
}

} // namespace

void DAvedeer::StartThread()
{
    m_state = stateRunning;
    m_thread = std::make_unique<DPPaginateThread>(*this);
    {
        Paginating& paginating = ThePaginating();
        std::lock_guard<std::mutex> guard(paginating.lock);
        if (!paginating.printers.contains(this))
            paginating.printers.append(this);
    }
    m_thread->Start();
}

void DAvedeer::StopThread()
{
    if (!m_thread)
        return;
    RaiseCancel();
    m_thread->Wait();
    m_thread.reset();
    Paginating& paginating = ThePaginating();
    std::lock_guard<std::mutex> guard(paginating.lock);
    paginating.printers.removeAll(this);
}

bool DAvedeer::Reaches(const DPObject* object) const
{
    const auto in = [object](const auto& list) {
        return std::any_of(list.cbegin(), list.cend(),
            [object](const auto* element) { return element == object; });
    };
    for (const Folion* print : std::as_const(m_prints)) {
        if (print == object || in(print->GetHeadFootCommon().Elements()))
            return true;
        for (int s = 0; s < print->SectionCount(); ++s) {
            const DPSection* section = print->SectionGet(s);
            if (section == object || in(section->GetHeadFootCommon().Elements()))
                return true;
            for (int r = 0; r < section->RowCount(); ++r) {
                const DPRow* row = section->RowGet(r);
                if (row == object || in(row->GetHead().GetHeadFoot())
                    || in(row->GetFoot().GetHeadFoot()))
                    return true;
                for (int c = 0; c < row->ColumnCount(); ++c)
                    if (row->ColumnGet(c) == object)
                        return true;
            }
        }
    }
    return false;
}

void DAvedeer::StopPaginationOf(const DPObject* object)
{
    // Every object of a document calls this as it goes: once the first one has
    // stopped the thread, the others find no pagination running and walk nothing,
    // so no list is walked after an object in it has gone.
    QList<DAvedeer*> running;
    {
        Paginating& paginating = ThePaginating();
        std::lock_guard<std::mutex> guard(paginating.lock);
        running = paginating.printers;
    }
    for (DAvedeer* printer : std::as_const(running))
        if (printer->m_state.load() == stateRunning && printer->Reaches(object))
            printer->StopThread();
}

void DAvedeer::BeginProcess()
{
    StopThread();
    m_bCancel = false;
    m_nFirstPageTime = -1;
    m_timer.start();
    m_strError.clear();
    m_bUseTotalPages = false;
    for (Folion* print : m_prints) {
        print->Define();
        for (int s = 0; s < print->SectionCount(); ++s) {
            DPSection* section = print->SectionGet(s);
            section->LoadAvedeer(
                m_nPPI, SheetPixels(m_pageSize, section->GetOrientation(), m_nPPI));
        }
        for (int h = 0; h < print->HeadFootCount(); ++h)
            if (print->HeadFootGet(h)->UsesTotalPages())
                m_bUseTotalPages = true;
    }
    // The user's changes to the layouts go over what the documents defined.
    if (m_pState)
        LoadProperty();
    OpenStores();
    for (Folion* print : m_prints) {
        // Common data heads and feet start each print without a value, as rows do.
        for (int h = 0; h < print->HeadFootCount(); ++h)
            print->HeadFootGet(h)->OnProcessInit();
        for (int s = 0; s < print->SectionCount(); ++s) {
            DPSection* section = print->SectionGet(s);
            for (DPHeadFoot* element : section->GetHeadFootCommon().Elements()) {
                element->OnProcessInit();
                if (element->UsesTotalPages())
                    m_bUseTotalPages = true;
            }
            for (int r = 0; r < section->RowCount(); ++r) {
                DPRow* row = section->RowGet(r);
                for (int c = 0; c < row->ColumnCount(); ++c)
                    row->ColumnGet(c)->OnProcessInit();
                row->OnProcessInitHead();
                row->OnProcessInitFoot();
                row->GetHead().DataChangeReset();
                row->GetFoot().DataChangeReset();
                for (DPHeadFoot* element : row->GetHead().GetHeadFoot())
                    if (element->UsesTotalPages())
                        m_bUseTotalPages = true;
                for (DPHeadFoot* element : row->GetFoot().GetHeadFoot())
                    if (element->UsesTotalPages())
                        m_bUseTotalPages = true;
            }
        }
    }
}

void DAvedeer::PreparePrinting()
{
    // Ending printing meanwhile (from a window that the processing or the wait
    // lets through) is put off until the preparation has let go of the stores.
    struct Preparing
    {
        DAvedeer& printer;
        explicit Preparing(DAvedeer& p)
            : printer(p)
        {
            printer.m_bPreparing = true;
        }
        ~Preparing()
        {
            printer.m_bPreparing = false;
            if (printer.m_bEndPending && !printer.m_nOutputBusy)
                printer.EndAvedeing();
        }
    } preparing(*this);
    BeginProcess();
    m_nCanPrint = 1;
    m_bookmarkData.RemoveAll();
    StartThread();

    m_bInProcess = true;
    m_bRowData = false;
    m_nLastKind = 0;
    m_nRowFlags = 0;
    m_rowColumns.clear();
    m_sentData.clear();
    m_processBuffer.clear();
    m_pProcessPrint = nullptr;
    m_pProcessSection = nullptr;
    m_pProcessRow = nullptr;
    try {
        OnProcessInit();
        OnProcess();
        RowPrint();
        // Closes the document map, so that a reader knows where it ends.
        DocumentMapAdd(QStringLiteral("**fine**"), std::numeric_limits<int>::min());
    } catch (const DPCancelException&) {
        m_bInProcess = false;
        Cancel();
    } catch (...) {
        m_bInProcess = false;
        StopThread();
        m_state = stateFailed;
        throw;
    }
    m_bInProcess = false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_bProcessEnded = true;
    }
    m_recordsReady.notify_all();
    // Escape or Ctrl+Break while waiting for the first page cancels the print.
    DPCancelKeys keys([this] { Cancel(); });
    WaitPage(1);
}

void DAvedeer::ReplayProcess(const QByteArray& records)
{
    if (m_bInProcess)
        return;
    BeginProcess();
    if (m_processFile.WriteAt(0, records.constData(), records.size()) != records.size())
        throw DGenericException(FolionLoadString(15304).arg(m_processFile.GetFilePath()));
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_nProcessFlushed = records.size();
        m_bProcessEnded = true;
    }
    StartThread();
    WaitEnd();
}

DPPrinterDialog& DAvedeer::GetPrinterDialog()
{
    if (!m_pPrinterDialog) {
        m_pPrinterDialog = std::make_unique<DPPrinterDialog>();
        for (FolionOutput* output : m_outputs)
            m_pPrinterDialog->OutputAdd(output->GetName(), output->IsOnlyData());
        m_pPrinterDialog->SetArchiveOutput(m_nArchiveOutput);
    }
    return *m_pPrinterDialog;
}

void DAvedeer::OutputForget(FolionOutput* output)
{
    output->m_listedBy.removeAll(this);
    for (int index = static_cast<int>(m_outputs.indexOf(output)); index >= 0;
         index = static_cast<int>(m_outputs.indexOf(output))) {
        m_outputs.removeAt(index);
        if (m_nArchiveOutput == index)
            m_nArchiveOutput = -1;
        else if (m_nArchiveOutput > index)
            --m_nArchiveOutput;
        if (m_pPrinterDialog)
            m_pPrinterDialog->OutputRemove(index);
    }
}

void DAvedeer::OutputAdd(FolionOutput* output)
{
    m_outputs.append(output);
    if (!output->m_listedBy.contains(this))
        output->m_listedBy.append(this);
    if (m_pPrinterDialog)
        m_pPrinterDialog->OutputAdd(output->GetName(), output->IsOnlyData());
}

void DAvedeer::OutputElaborati(FolionOutput* output)
{
    OutputAdd(output);
    m_nArchiveOutput = OutputCount() - 1;
    if (m_pPrinterDialog)
        m_pPrinterDialog->SetArchiveOutput(m_nArchiveOutput);
}

// ---- outputs ---------------------------------------------------------------------------

namespace {

// The printer that the running dialog-driven print serves, for whoever on this
// thread must find it (the spooler's abort test).
thread_local DAvedeer* t_pPrinting = nullptr;

} // namespace

namespace {

// The animation of a status pane: frame 0 a still sheet, then six frames of a line
// of text growing down the sheet.
QPixmap PaneStrip(const QColor& colour)
{
    constexpr int side = 16;
    QPixmap strip(side * 7, side);
    strip.fill(Qt::magenta);
    QPainter painter(&strip);
    for (int frame = 0; frame < 7; ++frame) {
        const QRect sheet(frame * side + 3, 1, side - 6, side - 2);
        painter.fillRect(sheet, Qt::white);
        painter.setPen(colour);
        painter.drawRect(sheet.adjusted(0, 0, -1, -1));
        for (int line = 0; line < frame; ++line)
            painter.drawLine(sheet.left() + 2, sheet.top() + 2 + 2 * line, sheet.right() - 2,
                sheet.top() + 2 + 2 * line);
    }
    return strip;
}

} // namespace

QWidget* DAvedeer::MainFrame()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(widget) && widget->isVisible())
            return widget;
    return nullptr;
}

int DAvedeer::MsgCheckCancel()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return m_bPrintCancel.load() || m_bCancel.load() ? 1 : 0;
}

bool DAvedeer::IsPageFinal(int page) const
{
    // In a first pass, the pages before the first one that showed the total
    // page count are final: the second pass stores them again unchanged.
    // Pages from that one on wait for the second pass. The lock is held.
    if (m_nPassPages < page)
        return false;
    const int firstTotal = m_nFirstTotalPage.load();
    return !m_bFirstPass.load() || firstTotal < 0 || page < firstTotal;
}

bool DAvedeer::WaitFinalPage(int page)
{
    // No pagination runs when none was started or it has ended.
    const auto Ended = [&] {
        const State state = m_state.load();
        return state == stateIdle || state >= stateEnded;
    };
    const auto final = [&] { return IsPageFinal(page); };
    while (true) {
        {
            std::unique_lock<std::mutex> lock(m_lock);
            m_pagesReady.wait_for(lock, std::chrono::milliseconds(20),
                [&] { return final() || Ended() || m_bCancel.load() || m_bPrintCancel.load(); });
            if (m_bCancel.load() || m_bPrintCancel.load())
                return false;
            if (final() || Ended())
                return true;
        }
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

int DAvedeer::PrintPages(FolionPagesIterator* iterator)
{
    iterator->m_pPrinter = this;
    if (!CanPrint())
        return 0;
    DPOutputBusy busy(*this);
    // A cancel from before the walk is not this walk's, unless printing is to end.
    m_bPrintCancel = m_bEndPending;
    DPPrinterDialog& dialog = GetPrinterDialog();
    int result = 0;
    bool started = false;
    bool aborted = false;
    QString failure;
    {
        // The start may ask for a file: its dialog gets the keys and the window.
        std::optional<DPDisableFrame> disabled;
        std::optional<DPCancelKeys> keys;
        try {
            if (iterator->StartDoc()) {
                started = true;
                disabled.emplace(MainFrame());
                keys.emplace([this] { m_bPrintCancel = true; });
                m_paneOutput.Move(100);
                m_paneOutput.SetText(QStringLiteral("0"));
                aborted = !WalkPages(*iterator, dialog);
                result = aborted ? 0 : 1;
            }
        } catch (const DException& e) {
            aborted = true;
            failure = e.GetErrorMessage();
        } catch (const std::exception& e) {
            aborted = true;
            failure = QString::fromLocal8Bit(e.what());
        }
        if (started) {
            try {
                if (aborted)
                    iterator->AbortDoc();
                else
                    iterator->EndDoc();
            } catch (const DException& e) {
                result = 0;
                if (failure.isEmpty())
                    failure = e.GetErrorMessage();
            }
            m_paneOutput.Move(0);
            m_paneOutput.SetText(QString());
        }
    }
    if (!failure.isEmpty())
        DResourceLanguage::MessageBoxA(failure, DMB::OK);
    return result;
}

bool DAvedeer::WalkPages(FolionPagesIterator& iterator, DPPrinterDialog& dialog)
{
    const int copies = std::max(1, dialog.GetCopies());
    const bool collate = dialog.GetCollate() != 0;
    int printed = 0;
    for (int pass = 0; pass < (collate ? copies : 1); ++pass) {
        int cursor = dialog.PageRangeBegin();
        int first = 0;
        int last = 0;
        while (dialog.PageRangeNext(cursor, first, last)) {
            for (int j = first; j <= last; ++j) {
                if (!WaitFinalPage(j))
                    return false;
                {
                    // A pagination that failed left the document incomplete: a
                    // page it did not finish fails the output.
                    std::lock_guard<std::mutex> guard(m_lock);
                    if (m_state.load() == stateFailed && !IsPageFinal(j))
                        throw DGenericException(m_strError);
                }
                // Pagination has ended short of this range.
                if (GetTotalPage() < j)
                    break;
                if (dialog.CanPrintPage(j)) {
                    DPMemPage page;
                    if (LoadPage(j, page)) {
                        for (int copy = 0; copy < (collate ? 1 : copies); ++copy) {
                            const int going = iterator.PrintPage(page);
                            m_paneOutput.SetText(QString::number(++printed));
                            if (!going)
                                return false;
                        }
                    }
                }
                if (j == std::numeric_limits<int>::max())
                    break;
            }
        }
    }
    return true;
}

void DAvedeer::PrintPages(
    const QString& title, long idDocument, const QString& document, int currentPage)
{
    m_strDocument = document;
    m_nIdDocument = idDocument;
    if (m_nPreview && !CanPrint())
        return;
    if (!PreparePrinting(1, currentPage)) {
        if (!m_nPreview)
            EndAvedeing();
        return;
    }
    {
        DPOutputBusy busy(*this);
        t_pPrinting = this;
        m_bPrintCancel = false;
        DPPrinterDialog& dialog = GetPrinterDialog();
        const QString file = FolionOutput::MakeFileName(document);
        FolionOutput* output = OutputGet(dialog.GetOutput());
        try {
            if (output) {
                output->SetFile(file);
                output->Execute(this, title, 0);
            }
        } catch (const DException& e) {
            DResourceLanguage::MessageBoxA(e.GetErrorMessage(), DMB::OK);
        }
        FolionOutput* archive = OutputGet(dialog.GetArchiveOutput());
        try {
            if (dialog.IsArchiveOffered() && archive && archive != output && dialog.IsArchive()) {
                archive->SetFile(file);
                archive->Execute(this, title, 0);
            }
        } catch (const DException& e) {
            DResourceLanguage::MessageBoxA(e.GetErrorMessage(), DMB::OK);
        }
        t_pPrinting = nullptr;
    }
    if (!m_nPreview)
        EndAvedeing();
}

DAvedeer* DAvedeer::GetPrinting()
{
    return t_pPrinting;
}

QString DAvedeer::GetDeviceName()
{
    return GetPrinterDialog().GetDeviceName();
}

QString DAvedeer::GetPortName()
{
    return GetPrinterDialog().GetPortName();
}

DPDevMode* DAvedeer::GetDevMode()
{
    DPPrinterDialog& dialog = GetPrinterDialog();
    m_devModeLock.lock();
    if (!m_pDevMode)
        m_pDevMode = std::make_unique<DPDevMode>();
    m_pDevMode->FromPrinter(dialog.GetPrinter());
    return m_pDevMode.get();
}

void DAvedeer::ReleaseDevMode()
{
    m_pDevMode->ToPrinter(GetPrinterDialog().GetPrinter());
    m_devModeLock.unlock();
}

void DAvedeer::Repaginate()
{
    if (m_pPreviewPane)
        m_pPreviewPane->RestartPaginate(1);
    else if (IsPreview())
        PaginateExecute();
}

void DAvedeer::TakePrinterSettings()
{
    const DPDevMode* mode = GetDevMode();
    const QPageLayout layout = mode->layout;
    if (layout.pageSize().isValid())
        m_pageSize = layout.pageSize();
    m_nOrientation = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
    // A resolution the device cannot report keeps the one in use.
    if (mode->resolution > 0)
        m_nPPI = mode->resolution;
    ReleaseDevMode();
}

namespace {

// The application's printer settings, shared by every printer set-up.
struct ApplicationPrinter
{
    std::mutex lock;
    bool set = false;
    QString name;
    QPageLayout layout;
};

ApplicationPrinter& TheApplicationPrinter()
{
    static ApplicationPrinter settings;
    return settings;
}

} // namespace

bool DAvedeer::GetApplicationPrinter(QPrinter& printer)
{
    ApplicationPrinter& settings = TheApplicationPrinter();
    std::lock_guard<std::mutex> guard(settings.lock);
    if (!settings.set)
        return false;
    if (!settings.name.isEmpty())
        printer.setPrinterName(settings.name);
    printer.setPageLayout(settings.layout);
    return true;
}

void DAvedeer::SetApplicationPrinter(const QPrinter* printer)
{
    ApplicationPrinter& settings = TheApplicationPrinter();
    std::lock_guard<std::mutex> guard(settings.lock);
    settings.set = printer != nullptr;
    settings.name = printer ? printer->printerName() : QString();
    settings.layout = printer ? printer->pageLayout() : QPageLayout();
}

int DAvedeer::PrintSetup()
{
    DPPrinterDialog dialog;
    dialog.SetPreview(0);
    dialog.SetPrintMode(0);
    GetApplicationPrinter(dialog.GetPrinter());
    const int answer = dialog.exec();
    if (answer == QDialog::Accepted)
        SetApplicationPrinter(&dialog.GetPrinter());
    return answer;
}

int DAvedeer::PreparePrinting(int dialog, int currentPage)
{
    // A preview that has paginated already is only asked for the output.
    const bool full = !m_nPreview || !dialog;
    DPPrinterDialog& printerDialog = GetPrinterDialog();
    printerDialog.Reset();
    printerDialog.SetCurrentPage(currentPage);
    if (full) {
        printerDialog.SetMinMaxPage(1, 65535);
        printerDialog.SetFromToPage(1, 65535);
        // Only a print of a known document can be archived, and only where an
        // output archives.
        printerDialog.SetArchiveOffered(
            m_nIdDocument != 0 && printerDialog.GetArchiveOutput() >= 0 ? 1 : 0);
    }
    if (dialog) {
        printerDialog.SetPreview(m_nPreview);
        printerDialog.SetPrintMode(1);
        if (printerDialog.exec() != QDialog::Accepted)
            return 0;
    } else if (!printerDialog.HasPrinterDC()
        && !GetApplicationPrinter(printerDialog.GetPrinter())) {
        // No printer chosen yet in this program: the user sets one up first.
        printerDialog.SetPreview(0);
        printerDialog.SetPrintMode(0);
        if (printerDialog.exec() != QDialog::Accepted)
            return 0;
    }
    if (!printerDialog.HasPrinterDC() && !printerDialog.CreatePrinterDC())
        return 0;
    TakePrinterSettings();
    if (!full)
        return 1;
    // The documents define their fonts again and the saved state restores the
    // user's: nothing stays of the print before. (A preview printing what it
    // paginated keeps the fonts it paginated with.)
    ResetStyleFonts();
    m_paneOutput.Delete();
    m_panePaginate.Delete();
    if (QWidget* frame = MainFrame()) {
        // Sized for "9999": the counts of both panes fit without resizing the bar.
        m_paneOutput.Create(frame, PaneStrip(QColor(40, 90, 160)), 7, QStringLiteral("9999"), 0);
        m_paneOutput.SetText(QString());
        m_panePaginate.Create(frame, PaneStrip(QColor(160, 90, 40)), 7, QStringLiteral("9999"), 1);
        m_panePaginate.SetText(QString());
    }
    try {
        PreparePrinting();
    } catch (const DException& e) {
        // The module's failure is the user's to read; the print does not start.
        DResourceLanguage::MessageBoxA(e.GetErrorMessage(), DMB::OK | DMB::ICONWARNING);
        EndAvedeing();
        return 0;
    }
    const State state = GetState();
    // Printing was ended while it was being prepared.
    if (state == stateIdle)
        return 0;
    if (state == stateCancelled || state == stateFailed) {
        // A failed pagination is the user's to read; a cancel is the user's own.
        if (state == stateFailed)
            DResourceLanguage::MessageBoxA(GetErrorMessage(), DMB::OK | DMB::ICONWARNING);
        EndAvedeing();
        return 0;
    }
    if (GetTotalPage() == 0) {
        DResourceLanguage::MessageBoxA(FolionLoadString(15036), DMB::OK);
        EndAvedeing();
        return 0;
    }
    return 1;
}

bool DAvedeer::WaitPage(int page)
{
    while (true) {
        {
            std::unique_lock<std::mutex> lock(m_lock);
            m_pagesReady.wait_for(lock, std::chrono::milliseconds(20),
                [&] { return m_pageIndex.size() >= page || m_state.load() >= stateEnded; });
            if (m_pageIndex.size() >= page)
                return true;
            if (m_state.load() >= stateEnded)
                return false;
        }
        // The window stays responsive while the pages come.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

DAvedeer::State DAvedeer::WaitEnd()
{
    while (m_state.load() < stateEnded) {
        {
            std::unique_lock<std::mutex> lock(m_lock);
            m_pagesReady.wait_for(
                lock, std::chrono::milliseconds(20), [&] { return m_state.load() >= stateEnded; });
        }
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    if (m_thread)
        m_thread->Wait();
    return m_state.load();
}

void DAvedeer::Cancel()
{
    RaiseCancel();
}

void DAvedeer::RaiseCancel()
{
    // Set under the lock: the thread tests the flag and goes to sleep under it, so a
    // flag set between its test and its sleep would wake nobody and the thread
    // would wait for ever.
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_bCancel = true;
    }
    m_recordsReady.notify_all();
    m_pagesReady.notify_all();
}

void DAvedeer::EndAvedeing()
{
    if (m_nOutputBusy) {
        // The output below on this thread still reads the page store: it is told
        // to stop, and printing ends when it has let go.
        m_bPrintCancel = true;
        m_bEndPending = true;
        return;
    }
    if (m_bPreparing) {
        // The preparation below on this thread still writes the records or waits
        // for the first page: it is cancelled, and printing ends when it returns.
        m_bEndPending = true;
        Cancel();
        return;
    }
    m_bEndPending = false;
    m_bPaginatePending = false;
    StopThread();
    CloseStores();
    SaveProperty();
    RemoveAll();
    m_state = stateIdle;
    if (m_pPrinterDialog)
        m_pPrinterDialog->DeletePrinterDC();
    m_paneOutput.Delete();
    m_panePaginate.Delete();
}

void DAvedeer::RemoveAll()
{
    StopThread();
    for (Folion* print : m_prints) {
        print->RemoveAll();
        print->SetPrinter(nullptr);
    }
    m_prints.clear();
    m_pState = nullptr;
    m_fontTable.clear();
    m_colorTable.clear();
    m_nHeadFontRTFAttrib = 0;
    m_nDefaultFontRTFAttrib = 0;
    ResetStyleFonts();
    m_bookmarkData.RemoveAll();
}

void DAvedeer::AddFont(const DPFont& font)
{
    if (font.GetSize() < 1)
        return;
    AddFont(QList<RtfFont_t> {{font.GetName(), font.GetCharSet()}});
    AddColor({font.GetColor()});
}

void DAvedeer::AddFont(const QList<RtfFont_t>& fonts)
{
    for (const RtfFont_t& font : fonts)
        if (!m_fontTable.contains(font))
            m_fontTable.append(font);
}

void DAvedeer::AddColor(const QList<unsigned long>& colors)
{
    for (unsigned long color : colors)
        if (!m_colorTable.contains(color))
            m_colorTable.append(color);
}

void DAvedeer::AddBorder(const DPBorder& border)
{
    if (!border.IsNull())
        AddColor({border.GetColor()});
}

void DAvedeer::ResetStyleFonts()
{
    m_headFont = DefaultHeadFont();
    m_defaultFont = DefaultFont();
}

// ---- producing calls ------------------------------------------------------------------

namespace {

// Appends to the process buffer through an archive of the stored encoding.
class RecordWriter
{
public:
    explicit RecordWriter(QByteArray& bytes)
        : m_buffer(&bytes)
    {
        m_buffer.open(QIODevice::Append);
    }
    DArchive& ar() { return m_ar; }

private:
    QBuffer m_buffer;
    DArchive m_ar {&m_buffer, DArchive::store};
};

// The data of a head or foot list (DPHeadFootDataList), element by element: the
// data bits of the kinds that carry data, and each element's own record. Elements
// whose record is empty (plain texts) add no bit. Taking the records hands the
// values over: some elements give theirs once and empty it.
struct HeadFootRecords
{
    quint8 bits = 0;
    QList<QByteArray> records;

    explicit HeadFootRecords(const QList<DPHeadFootData_t>& list)
    {
        for (const DPHeadFootData_t& data : list) {
            QByteArray record;
            {
                QBuffer buffer(&record);
                buffer.open(QIODevice::WriteOnly);
                DArchive ar(&buffer, DArchive::store);
                data.element->ProcessWrite(ar);
                ar.Flush();
            }
            if (!record.isEmpty())
                bits |= quint8((data.kinds & 7) << 4);
            records.append(record);
        }
    }
    // Whether the element travels in the data: its kind is among the bits.
    bool Carries(const DPHeadFootData_t& data) const { return data.kinds & (bits >> 4); }
    // The stored form: the bits, then the records of the elements of those kinds
    // in order.
    QByteArray Data(const QList<DPHeadFootData_t>& list) const
    {
        QByteArray data(1, char(bits));
        for (int i = 0; i < list.size(); ++i)
            if (Carries(list[i]))
                data += records[i];
        return data;
    }
};

} // namespace

QList<DPHeadFootData_t> DPHeadFootDataList(const DPRow* row, bool foot)
{
    const DPHeadFootList& lines = foot ? row->GetFoot() : row->GetHead();
    QList<DPHeadFootData_t> list;
    const auto holds = [&list](const DPHeadFoot* element) {
        return std::any_of(list.cbegin(), list.cend(),
            [element](const DPHeadFootData_t& data) { return data.element == element; });
    };
    // The common elements the row shows travel in its lines' order, once.
    for (DPHeadFoot* element : lines.GetHeadFoot())
        if (!holds(element))
            list.append(DPHeadFootData_t {element, lines.GetKinds(element)});
    if (const Folion* print = row->GetPrint())
        for (int h = 0; h < print->HeadFootCount(); ++h)
            if (DPHeadFoot* element = print->HeadFootGet(h);
                element->IsFoot() == foot && !holds(element))
                list.append(DPHeadFootData_t {
                    element, DPHeadFootList::kindPage | DPHeadFootList::kindRowUse});
    return list;
}

void DPReadHeadFootData(const QList<DPHeadFootData_t>& list, DArchive& ar)
{
    quint8 bits = 0;
    ar >> bits;
    for (const DPHeadFootData_t& data : list)
        if (data.kinds & (bits >> 4))
            data.element->ProcessRead(ar);
}

DPPage* DAvedeer::GetPaginateDC()
{
    return m_thread ? m_thread->GetOpenPage() : nullptr;
}

int DAvedeer::PaginateSetRow(DPRow* row)
{
    return m_thread ? m_thread->PaginateSetRow(row) : 0;
}

void DAvedeer::PaginatePrintHead()
{
    if (m_thread)
        m_thread->PaginatePrintHead();
}

void DAvedeer::PaginateNewPage()
{
    if (m_thread)
        m_thread->PaginateNewPage();
}

void DAvedeer::FlushRecord()
{
    qint64 position = 0;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        position = m_nProcessFlushed;
    }
    if (m_processFile.WriteAt(position, m_processBuffer.constData(), m_processBuffer.size())
        != m_processBuffer.size())
        throw DGenericException(FolionLoadString(15304).arg(m_processFile.GetFilePath()));
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_nProcessFlushed += m_processBuffer.size();
        ++m_nRecordsWritten;
    }
    m_processBuffer.clear();
    m_recordsReady.notify_all();
    if (m_bCancel.load())
        throw DPCancelException();
}

void DAvedeer::EndOperation(quint8 kind)
{
    m_nLastKind = kind;
    m_nRowFlags = 0;
    m_rowColumns.clear();
}

void DAvedeer::HeadFootSave()
{
    DPRow* row = m_pProcessRow;
    if (!row)
        return;
    // A list's data is written when an element holds a value other than the one
    // the pagination holds, which is the last one written for that element by
    // any row (the common elements travel with every row that is in use). Some
    // elements hand their value over once and empty it: what is kept is what the
    // elements hold right after a hand-over, so an element that was not given a
    // new value writes nothing and the one read keeps showing.
    auto save = [this](const QList<DPHeadFootData_t>& list, quint8 kind) {
        const HeadFootRecords now(list);
        if (!now.bits)
            return;
        bool changed = false;
        for (int i = 0; i < list.size() && !changed; ++i)
            changed = now.Carries(list[i]) && now.records[i] != m_sentData.value(list[i].element);
        if (!changed)
            return;
        m_processBuffer.append(char(kind));
        m_processBuffer.append(now.Data(list));
        const HeadFootRecords after(list);
        for (int i = 0; i < list.size(); ++i)
            if (now.Carries(list[i]))
                m_sentData.insert(list[i].element, after.records[i]);
        FlushRecord();
    };
    save(DPHeadFootDataList(row, true), recordFootData);
    save(DPHeadFootDataList(row, false), recordHeadData);
    row->GetHead().DataChangeReset();
    row->GetFoot().DataChangeReset();
}

void DAvedeer::WritePendingRow()
{
    // A row is written only when some column or data element gave it data.
    DPRow* row = m_pProcessRow;
    if (!row || !m_bRowData)
        return;
    HeadFootSave();
    {
        RecordWriter writer(m_processBuffer);
        DArchive& ar = writer.ar();
        quint8 flags = m_nRowFlags & (rowLocked | rowCommonHead | rowCommonFoot);
        if (!m_rowColumns.isEmpty())
            flags |= rowColumn;
        ar << quint8(recordRow) << flags;
        if (flags & rowColumn) {
            ar << quint8(m_rowColumns.size());
            for (qint32 id : m_rowColumns)
                ar << id;
        }
        for (int c = 0; c < row->ColumnCount(); ++c)
            row->ColumnGet(c)->ProcessWrite(ar);
        ar.Flush();
    }
    m_bRowData = false;
    FlushRecord();
    EndOperation(recordRow);
}

void DAvedeer::OnProcessInit()
{
}

void DAvedeer::OnPaginateInit()
{
}

void DAvedeer::PaginateExecute()
{
    if (m_bInProcess || !m_processFile.IsOpen())
        return;
    if (m_nOutputBusy) {
        // The running output keeps the pages it walks: the new pagination
        // starts when it has let go of them.
        m_bPaginatePending = true;
        return;
    }
    m_bPaginatePending = false;
    StopThread();
    m_bCancel = false;
    m_pageFile.Open(QStringLiteral("$ant"));
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_nPageWritten = 0;
        m_pageIndex.clear();
        m_nPassPages = 0;
        m_strError.clear();
    }
    StartThread();
}

void DAvedeer::OnProcess()
{
    for (Folion* print : m_prints)
        PrintUse(print, 1);
}

void DAvedeer::PrintUse(Folion* print, int process)
{
    if (!print || !m_bInProcess)
        return;
    HeadFootSave();
    WritePendingRow();
    {
        RecordWriter writer(m_processBuffer);
        writer.ar() << quint8(recordPrint) << qint32(print->GetId());
        writer.ar().Flush();
    }
    m_pProcessPrint = print;
    m_pProcessSection = nullptr;
    m_pProcessRow = nullptr;
    print->OnProcessInit();
    print->SetUsed();
    FlushRecord();
    EndOperation(recordPrint);
    if (process)
        print->OnProcess();
}

void DAvedeer::SectionUse(DPSection* section, long value)
{
    if (!section || !m_bInProcess || section == m_pProcessSection)
        return;
    // The stream names a section within the document in use.
    if (section->GetPrint() != m_pProcessPrint)
        PrintUse(section->GetPrint(), 0);
    HeadFootSave();
    WritePendingRow();
    {
        RecordWriter writer(m_processBuffer);
        writer.ar() << quint8(recordSection) << qint32(section->GetId()) << qint32(value);
        writer.ar().Flush();
    }
    m_pProcessSection = section;
    m_pProcessRow = nullptr;
    section->SetUsed();
    FlushRecord();
    EndOperation(recordSection);
}

void DAvedeer::RowUse(DPRow* row, int use)
{
    if (!row || !m_bInProcess || row == m_pProcessRow)
        return;
    if (row->GetSection() != m_pProcessSection)
        SectionUse(row->GetSection());
    HeadFootSave();
    WritePendingRow();
    {
        RecordWriter writer(m_processBuffer);
        writer.ar() << quint8(recordRowUse) << qint32(row->GetId()) << qint32(use);
        writer.ar().Flush();
    }
    m_pProcessRow = row;
    row->SetUsed();
    FlushRecord();
    EndOperation(recordRowUse);
}

void DAvedeer::RowSetData()
{
    m_bRowData = true;
}

void DAvedeer::RowPrint()
{
    if (!m_bInProcess)
        return;
    HeadFootSave();
    WritePendingRow();
    m_nRowFlags = 0;
    m_rowColumns.clear();
}

void DAvedeer::RowLock()
{
    // Only a row that follows a row can be kept with it.
    if (m_bInProcess && m_nLastKind == recordRow)
        m_nRowFlags |= rowLocked;
}

void DAvedeer::RowColumn(DPColumn* column)
{
    if (!column || !m_bInProcess || m_nLastKind != recordRow)
        return;
    // The count travels in one byte and a row holds no more columns than this.
    if (m_rowColumns.size() >= DPRow::maxColumns)
        throw DGenericException(FolionLoadString(15380).arg(DPRow::maxColumns));
    m_rowColumns.append(qint32(column->GetId()));
}

void DAvedeer::RowCommonHead()
{
    if (m_bInProcess)
        m_nRowFlags |= rowCommonHead;
}

void DAvedeer::RowCommonFoot()
{
    if (m_bInProcess)
        m_nRowFlags |= rowCommonFoot;
}

namespace {

// The records without payload and the page number.
void WriteKind(QByteArray& buffer, quint8 kind)
{
    buffer.append(char(kind));
}

} // namespace

void DAvedeer::PagePrint()
{
    if (!m_bInProcess)
        return;
    HeadFootSave();
    WritePendingRow();
    WriteKind(m_processBuffer, recordPage);
    FlushRecord();
    EndOperation(recordPage);
}

void DAvedeer::PageBlankPrint()
{
    if (!m_bInProcess)
        return;
    HeadFootSave();
    WritePendingRow();
    WriteKind(m_processBuffer, recordPageBlank);
    FlushRecord();
    EndOperation(recordPageBlank);
}

void DAvedeer::HeadAvede()
{
    if (!m_bInProcess)
        return;
    HeadFootSave();
    WritePendingRow();
    WriteKind(m_processBuffer, recordHeadAvede);
    FlushRecord();
    EndOperation(recordHeadAvede);
}

void DAvedeer::HeadUserPrint()
{
    if (!m_bInProcess)
        return;
    HeadFootSave();
    WritePendingRow();
    WriteKind(m_processBuffer, recordHeadUser);
    FlushRecord();
    EndOperation(recordHeadUser);
}

void DAvedeer::PageSetNumber(int number)
{
    if (!m_bInProcess)
        return;
    HeadFootSave();
    WritePendingRow();
    {
        RecordWriter writer(m_processBuffer);
        writer.ar() << quint8(recordPageNumber) << qint32(number);
        writer.ar().Flush();
    }
    FlushRecord();
    EndOperation(recordPageNumber);
}

void DAvedeer::BorderPrint(const DPBorder& border, const DPSize& size)
{
    if (!m_bInProcess)
        return;
    HeadFootSave();
    WritePendingRow();
    {
        RecordWriter writer(m_processBuffer);
        DPBorder b = border;
        DPSize z = size;
        writer.ar() << quint8(recordBorder);
        b.Serialize(writer.ar());
        z.Serialize(writer.ar());
        writer.ar().Flush();
    }
    FlushRecord();
    EndOperation(recordBorder);
}

void DAvedeer::RowMargin(int left, int right)
{
    if (!m_bInProcess)
        return;
    WritePendingRow();
    {
        RecordWriter writer(m_processBuffer);
        writer.ar() << quint8(recordRowMargin) << qint32(left) << qint32(right);
        writer.ar().Flush();
    }
    FlushRecord();
    EndOperation(recordRowMargin);
}

void DAvedeer::RowBlankPrint()
{
    if (!m_bInProcess)
        return;
    WritePendingRow();
    DPRow* row = m_pProcessRow;
    // Never two bands in a row; a band belongs to the row in use.
    if (m_nLastKind == recordRowBlank || !row)
        return;
    {
        RecordWriter writer(m_processBuffer);
        writer.ar() << quint8(recordRowBlank);
        for (int c = 0; c < row->ColumnCount(); ++c)
            row->ColumnGet(c)->ProcessWrite(writer.ar());
        writer.ar().Flush();
    }
    FlushRecord();
    EndOperation(recordRowBlank);
}

const char* const DAvedeer::s_lpszDocumentMapIndexName = "_mappadocumento";

int DAvedeer::IndexAdd(const QString& name, const QString& text, int level)
{
    if (m_bInProcess) {
        HeadFootSave();
        WritePendingRow();
    }
    const int entry = m_bookmarkData.AddIndex(DPBookmarkData::NumeraKey(name), text, level);
    if (!m_bInProcess)
        return entry;
    DPNumeraIndiceElement_t element;
    m_bookmarkData.GetIndex(entry, element);
    WriteBookmarkRecord(element.bookmark);
    return entry;
}

int DAvedeer::BookmarkAdd(int kind, long key)
{
    if (m_bInProcess) {
        HeadFootSave();
        WritePendingRow();
    }
    DPBookmarkElement_t element;
    element.category = kind;
    element.number = static_cast<qint32>(key);
    const int bookmark = m_bookmarkData.AddBookmark(element);
    if (m_bInProcess)
        WriteBookmarkRecord(bookmark);
    return bookmark;
}

void DAvedeer::WriteBookmarkRecord(int bookmark)
{
    {
        RecordWriter writer(m_processBuffer);
        writer.ar() << quint8(recordBookmark) << qint32(bookmark);
        writer.ar().Flush();
    }
    FlushRecord();
    EndOperation(recordBookmark);
}

QString DAvedeer::GetPageIndexText(int level) const
{
    const int entry
        = m_bookmarkData.GetFirstPageIndex(QString(), level, m_nPageFirstBookmark, m_nLastBookmark);
    DPNumeraIndiceElement_t element;
    if (entry < 0 || !m_bookmarkData.GetIndex(entry, element))
        return QString();
    return element.text;
}

int DAvedeer::DocumentMapAdd(const QString& text, int level)
{
    return IndexAdd(QString::fromLatin1(s_lpszDocumentMapIndexName), text, level);
}

int DAvedeer::GetTotalPages(int offset) const
{
    if (m_bFirstPass)
        return 9999;
    const int index = m_nRunIndex + offset;
    return index >= 0 && index < m_runs.size() ? m_runs[index].last : 0;
}

void DAvedeer::UseTotalPages()
{
    // Read by the pagination thread when its first pass ends, and by outputs
    // waiting for pages. The page being built is the one after those stored.
    std::lock_guard<std::mutex> guard(m_lock);
    m_bUseTotalPages = true;
    if (m_nFirstTotalPage.load() < 0)
        m_nFirstTotalPage = m_nPassPages + 1;
}

void DAvedeer::ProcessCancel()
{
    throw DPCancelException();
}
