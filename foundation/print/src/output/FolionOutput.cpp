#include <folion/DAvedeer.h>
#include <folion/Folion.h>
#include <folion/FolionOutput.h>

#include <kernix/DArchive.h>
#include <kernix/DException.h>
#include <kernix/Kernix.h>

#include <QFile>
#include <QFileInfo>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QSvgGenerator>

#include <algorithm>
#include <map>

FolionPagesIterator::~FolionPagesIterator() = default;

// ---- FolionOutput ------------------------------------------------------------------

QList<int> FolionOutput::GetPageOrder(int totalPages) const
{
    QList<int> pages;
    auto take = [&](int page) {
        if (page < 1 || page > totalPages)
            return;
        if (m_nPages == pagesOdd && page % 2 == 0)
            return;
        if (m_nPages == pagesEven && page % 2 == 1)
            return;
        pages.append(page);
    };
    if (m_ranges.isEmpty()) {
        for (int page = 1; page <= totalPages; ++page)
            take(page);
    } else {
        // A range is walked only over the pages there are: "n-" reaches to the
        // largest number, which no count may run up to.
        for (const auto& range : m_ranges) {
            const int first = std::max(1, std::min(range.first, range.second));
            const int last = std::min(totalPages, std::max(range.first, range.second));
            for (int page = first; page <= last; ++page)
                take(page);
        }
    }
    const int copies = std::max(1, m_nCopies);
    QList<int> order;
    if (m_bCollate) {
        for (int copy = 0; copy < copies; ++copy)
            order += pages;
    } else {
        for (int page : pages)
            for (int copy = 0; copy < copies; ++copy)
                order.append(page);
    }
    return order;
}

void FolionOutput::Run(DAvedeer& printer, FolionPagesIterator& iterator)
{
    // The module found its data unfit for printing: nothing goes out.
    if (!printer.CanPrint())
        return;
    const DAvedeer::State state = printer.WaitEnd();
    if (state == DAvedeer::stateFailed)
        throw DGenericException(printer.GetErrorMessage());
    if (state == DAvedeer::stateCancelled)
        throw DGenericException(FolionLoadString(15306));
    const QList<int> order = GetPageOrder(printer.GetTotalPage());
    iterator.Start(printer, static_cast<int>(order.size()));
    try {
        DPMemPage page;
        for (int number : order) {
            if (!printer.LoadPage(number, page))
                throw DArchiveException(DArchiveException::badData);
            iterator.Page(page);
        }
        iterator.End();
    } catch (...) {
        iterator.Abort();
        throw;
    }
}

QString FolionOutput::MakeFileName(const QString& name)
{
    QString result;
    for (QChar c : name) {
        if (c.unicode() < 32 || QStringLiteral("\\/:*?\"<>|").contains(c))
            continue;
        result += c;
    }
    return result.trimmed();
}

// ---- printer ------------------------------------------------------------------------

DPrinterFolionPagesIterator::DPrinterFolionPagesIterator(QPrinter* printer)
    : m_pPrinter(printer)
{
}

DPrinterFolionPagesIterator::~DPrinterFolionPagesIterator() = default;

void DPrinterFolionPagesIterator::Start(DAvedeer& printer, int)
{
    m_pPrinter->setFullPage(true);
    m_pPrinter->setPageSize(printer.GetPageSize());
    m_pPrinter->setPageOrientation(
        printer.GetOrientation() == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_pPrinter))
        throw DGenericException(FolionLoadString(15303).arg(m_pPrinter->outputFileName()));
    m_bFirst = true;
}

void DPrinterFolionPagesIterator::Page(const DPMemPage& page)
{
    if (!m_bFirst)
        m_pPrinter->newPage();
    m_bFirst = false;
    m_painter->save();
    const double scale = double(m_pPrinter->resolution()) / std::max(1, page.m_nPPIy);
    m_painter->scale(scale, scale);
    QPicture(page.m_picture).play(m_painter.get());
    m_painter->restore();
}

void DPrinterFolionPagesIterator::End()
{
    if (m_painter)
        m_painter->end();
    m_painter.reset();
}

void DPrinterFolionPagesIterator::Abort()
{
    if (m_painter) {
        m_pPrinter->abort();
        m_painter->end();
    }
    m_painter.reset();
}

// ---- view files ----------------------------------------------------------------------

const char* DViewFolionPagesIterator::Signature()
{
    static const QByteArray signature
        = QByteArray("ViewFolion File ") + QByteArray(KernixCopyrightNotice);
    return signature.constData();
}

DViewFolionPagesIterator::DViewFolionPagesIterator(const QString& path, bool overwrite)
    : m_strPath(path)
    , m_bOverwrite(overwrite)
{
}

DViewFolionPagesIterator::~DViewFolionPagesIterator()
{
    if (m_archive || m_file)
        Fail();
}

void DViewFolionPagesIterator::Fail()
{
    m_archive.reset();
    if (m_file) {
        m_file->close();
        m_file->remove();
        m_file.reset();
    }
}

void DViewFolionPagesIterator::Start(DAvedeer&, int)
{
    if (!m_bOverwrite && QFileInfo::exists(m_strPath))
        throw DGenericException(FolionLoadString(15302).arg(m_strPath));
    m_file = std::make_unique<QFile>(m_strPath);
    // A new file is created exclusively, so a file that appears meanwhile is not
    // taken over either.
    const QIODevice::OpenMode mode = m_bOverwrite ? QIODevice::ReadWrite | QIODevice::Truncate
                                                  : QIODevice::ReadWrite | QIODevice::NewOnly;
    if (!m_file->open(mode)) {
        m_file.reset();
        throw DGenericException(FolionLoadString(15303).arg(m_strPath));
    }
    try {
        m_archive = std::make_unique<DArchive>(m_file.get(), DArchive::store);
        *m_archive << QString::fromLatin1(Signature()) << qint32(100);
        m_archive->Flush();
        if (m_file->error() != QFileDevice::NoError)
            throw DGenericException(FolionLoadString(15304).arg(m_strPath));
    } catch (...) {
        // A file that could not be started is not left half written.
        Fail();
        throw;
    }
}

void DViewFolionPagesIterator::Page(const DPMemPage& page)
{
    DArchive& ar = *m_archive;
    const long position = ar.BeginSession();
    const QByteArray image(page.m_picture.data(), page.m_picture.size());
    ar << qint32(image.size());
    ar.Write(image.constData(), image.size());
    ar << qint32(page.m_pageSize.width()) << qint32(page.m_pageSize.height())
       << qint32(page.m_physicalSize.width()) << qint32(page.m_physicalSize.height())
       << qint32(page.m_nPPIx) << qint32(page.m_nPPIy) << quint16(page.m_nOrientation);
    ar.EndSession(position);
    if (m_file->error() != QFileDevice::NoError)
        throw DGenericException(FolionLoadString(15304).arg(m_strPath));
}

void DViewFolionPagesIterator::End()
{
    *m_archive << quint32(0);
    m_archive->Flush();
    m_archive.reset();
    const bool ok = m_file->flush() && m_file->error() == QFileDevice::NoError;
    m_file->close();
    if (!ok) {
        m_file->remove();
        m_file.reset();
        throw DGenericException(FolionLoadString(15304).arg(m_strPath));
    }
    m_file.reset();
}

void DViewFolionPagesIterator::Abort()
{
    Fail();
}

bool DViewFolionPagesIterator::Read(const QString& path, QList<DPMemPage>& pages)
{
    pages.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    try {
        DArchive ar(&file, DArchive::load);
        QString signature;
        qint32 format = 0;
        ar >> signature >> format;
        if (signature != QLatin1String(Signature()) || format != 100)
            return false;
        while (true) {
            quint32 length = 0;
            ar >> length;
            if (length == 0)
                return true;
            if (length < 30 || length > file.size())
                return false;
            qint32 size = 0;
            ar >> size;
            if (size < 0 || quint32(size) + 30 != length)
                return false;
            QByteArray image(size, Qt::Uninitialized);
            ar.ReadExact(image.data(), size);
            DPMemPage page;
            page.m_picture.setData(image.constData(), static_cast<uint>(size));
            qint32 w = 0, h = 0, pw = 0, ph = 0, x = 0, y = 0;
            quint16 orientation = 1;
            ar >> w >> h >> pw >> ph >> x >> y >> orientation;
            page.m_pageSize = QSize(w, h);
            page.m_physicalSize = QSize(pw, ph);
            page.m_nPPIx = x;
            page.m_nPPIy = y;
            page.m_nOrientation = orientation;
            page.m_nPage = static_cast<int>(pages.size()) + 1;
            pages.append(page);
        }
    } catch (const DException&) {
        return false;
    }
}

// ---- metafiles (SVG) --------------------------------------------------------------------

DMetafileFolionPagesIterator::DMetafileFolionPagesIterator(const QString& basePath, bool overwrite)
    : m_strBase(basePath)
    , m_bOverwrite(overwrite)
{
}

QString DMetafileFolionPagesIterator::FileName(int page) const
{
    return QStringLiteral("%1_%2.svg").arg(m_strBase).arg(page);
}

void DMetafileFolionPagesIterator::Start(DAvedeer&, int pages)
{
    m_written.clear();
    m_pages.clear();
    if (!m_bOverwrite) {
        for (int i = 1; i <= pages; ++i)
            if (QFileInfo::exists(FileName(i)))
                throw DGenericException(FolionLoadString(15302).arg(FileName(i)));
    }
    m_pages.append(0);
}

void DMetafileFolionPagesIterator::Page(const DPMemPage& page)
{
    const int number = static_cast<int>(m_written.size()) + 1;
    const QString path = FileName(number);
    if (!m_bOverwrite && QFileInfo::exists(path))
        throw DGenericException(FolionLoadString(15302).arg(path));
    QSvgGenerator generator;
    generator.setFileName(path);
    generator.setResolution(page.m_nPPIy);
    generator.setSize(page.m_physicalSize);
    generator.setViewBox(QRect(QPoint(0, 0), page.m_physicalSize));
    generator.setTitle(QStringLiteral("%1").arg(page.m_nPage));
    QPainter painter;
    if (!painter.begin(&generator))
        throw DGenericException(FolionLoadString(15303).arg(path));
    m_written.append(path);
    QPicture(page.m_picture).play(&painter);
    painter.end();
}

void DMetafileFolionPagesIterator::End()
{
}

void DMetafileFolionPagesIterator::Abort()
{
    for (const QString& path : m_written)
        QFile::remove(path);
    m_written.clear();
}

// ---- text -----------------------------------------------------------------------------

namespace {

// A paint device that only listens to the texts drawn on it.
class DTextCaptureEngine : public QPaintEngine
{
public:
    DTextCaptureEngine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & QPaintEngine::DirtyTransform)
            m_transform = state.transform();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override { }
    void drawRects(const QRectF*, int) override { }
    void drawPath(const QPainterPath&) override { }
    void drawTextItem(const QPointF& p, const QTextItem& textItem) override
    {
        // Texts that the clip hides are not on the page.
        if (painter() && painter()->hasClipping()
            && !painter()->clipBoundingRect().contains(QPointF(p.x(), p.y() - 1)))
            return;
        const QPointF at = m_transform.map(p);
        m_items.push_back({qRound(at.y()), qRound(at.x()), textItem.text()});
    }
    Type type() const override { return QPaintEngine::User; }

    struct Item
    {
        int y;
        int x;
        QString text;
    };
    std::vector<Item> m_items;

private:
    QTransform m_transform;
};

class DTextCaptureDevice : public QPaintDevice
{
public:
    explicit DTextCaptureDevice(const QSize& size)
        : m_size(size)
    {
    }
    QPaintEngine* paintEngine() const override { return &m_engine; }
    mutable DTextCaptureEngine m_engine;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    QSize m_size;
};

} // namespace

void DTextFolionPagesIterator::Start(DAvedeer&, int)
{
    m_strText.clear();
}

void DTextFolionPagesIterator::Page(const DPMemPage& page)
{
    DTextCaptureDevice device(
        page.m_physicalSize.isEmpty() ? QSize(10000, 10000) : page.m_physicalSize);
    {
        QPainter painter(&device);
        QPicture(page.m_picture).play(&painter);
    }
    std::vector<DTextCaptureEngine::Item>& items = device.m_engine.m_items;
    // Texts whose baselines lie within a few pixels (a rich text and a number cell
    // of one row are placed by different layouts) share a line.
    const int tolerance = std::max(1, page.m_nPPIy / 50);
    std::stable_sort(
        items.begin(), items.end(), [](const auto& a, const auto& b) { return a.y < b.y; });
    for (size_t i = 0, start = 0; i <= items.size(); ++i) {
        if (i == items.size() || items[i].y - items[start].y > tolerance) {
            std::stable_sort(items.begin() + long(start), items.begin() + long(i),
                [](const auto& a, const auto& b) { return a.x < b.x; });
            for (size_t k = start; k < i; ++k)
                items[k].y = items[start].y;
            start = i;
        }
    }
    m_strText += QStringLiteral("--- %1 ---\n").arg(page.m_nPage);
    int lastY = INT_MIN;
    QString line;
    for (const auto& item : items) {
        if (item.y != lastY) {
            if (lastY != INT_MIN)
                m_strText += line + QLatin1Char('\n');
            line.clear();
            lastY = item.y;
        } else {
            line += QLatin1Char('\t');
        }
        if (m_bPositions)
            line += QString::number(item.x) + QLatin1Char('@');
        line += item.text;
    }
    if (lastY != INT_MIN)
        m_strText += line + QLatin1Char('\n');
}

void DTextFolionPagesIterator::End()
{
}

void DTextFolionPagesIterator::Abort()
{
    m_strText.clear();
}

// ---- images ----------------------------------------------------------------------------

QImage FolionRenderPage(const DPMemPage& page, int ppi)
{
    const double scale = double(ppi) / std::max(1, page.m_nPPIy);
    const QSize size(
        qRound(page.m_physicalSize.width() * scale), qRound(page.m_physicalSize.height() * scale));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.scale(scale, scale);
    QPicture(page.m_picture).play(&painter);
    painter.end();
    return image;
}
