#include <folion/DAvedeer.h>
#include <folion/DPPrinterDialog.h>
#include <folion/Folion.h>
#include <folion/FolionOutput.h>

#include "output/DPPdfEngine.h"
#include "output/DPPlayPage.h"

#include <kernix/DArchive.h>
#include <kernix/DCodePage.h>
#include <kernix/DException.h>
#include <kernix/Kernix.h>

#include <kernix/DPath.h>
#include <kernix/DResourceLanguage.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

FolionPagesIterator::~FolionPagesIterator() = default;

FolionOutput::FolionOutput(const FolionOutput& other)
    : m_nOwner(other.m_nOwner)
    , m_strName(other.m_strName)
{
}

FolionOutput& FolionOutput::operator=(const FolionOutput& other)
{
    m_nOwner = other.m_nOwner;
    m_strName = other.m_strName;
    return *this;
}

FolionOutput::~FolionOutput()
{
    const QList<DAvedeer*> printers = std::exchange(m_listedBy, {});
    for (DAvedeer* printer : printers)
        printer->OutputForget(this);
}

// A file written beside its final name, which it takes only when every byte of it
// was written (Commit): a failure, a short write on a full disk, or a discard
// leaves an earlier file of that name as it was.
class DPWholeFile : public QIODevice
{
public:
    explicit DPWholeFile(const QString& path)
        : m_file(path)
    {
    }
    bool Open()
    {
        return m_file.open(QIODevice::WriteOnly)
            && open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    bool Commit()
    {
        if (!isOpen())
            return false;
        close();
        if (m_bFailed || !m_file.flush() || m_file.error() != QFileDevice::NoError) {
            m_file.cancelWriting();
            return false;
        }
        return m_file.commit();
    }
    void Discard()
    {
        close();
        m_file.cancelWriting();
    }
    // Some of it could not be written.
    bool Failed() const { return m_bFailed || m_file.error() != QFileDevice::NoError; }
    bool isSequential() const override { return false; }
    bool seek(qint64 position) override
    {
        return QIODevice::seek(position) && m_file.seek(position);
    }
    qint64 size() const override { return m_file.size(); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override
    {
        const qint64 written = m_file.write(data, length);
        if (written != length)
            m_bFailed = true;
        return written;
    }

private:
    QSaveFile m_file;
    bool m_bFailed = false;
};

// ---- outputs -------------------------------------------------------------------------

int FolionOutput::Execute(DAvedeer*, const QString&, int)
{
    return 0;
}

int FolionOutput::IsOnlyData() const
{
    return 0;
}

QString FolionOutput::GetFile() const
{
    return QString();
}

void FolionOutput::SetFile(const QString&)
{
}

QString FolionOutput::MakeFileName(const QString& name)
{
    // Blanks stand where the invalid characters were; a name that is only blanks
    // proposes nothing.
    return DPathRemoveInvalidChars(name).trimmed();
}

int FolionOutputFile::Run(DAvedeer* printer, FolionPagesIterator& iterator)
{
    iterator.m_strFile = GetFile();
    iterator.m_bAsk = true;
    const int result = printer->PrintPages(&iterator);
    if (result)
        SetFile(iterator.m_strFile);
    return result;
}

FolionOutputPrinter::FolionOutputPrinter()
    : FolionOutputFile(FolionLoadString(15023))
{
}

int FolionOutputPrinter::Execute(DAvedeer* printer, const QString& title, int)
{
    DPPrinterDialog& dialog = printer->GetPrinterDialog();
    DAvedeerPagesIterator iterator(&dialog.GetPrinter(), title);
    iterator.SetToFile(dialog.GetPrintToFile());
    return Run(printer, iterator);
}

FolionOutputViewFolion::FolionOutputViewFolion()
    : FolionOutputFile(FolionLoadString(15026))
{
}

int FolionOutputViewFolion::Execute(DAvedeer* printer, const QString&, int)
{
    DViewFolionPagesIterator iterator;
    return Run(printer, iterator);
}

FolionOutputMetafile::FolionOutputMetafile()
    : FolionOutputFile(FolionLoadString(15029))
{
}

int FolionOutputMetafile::Execute(DAvedeer* printer, const QString&, int)
{
    DMetafilePagesIterator iterator;
    return Run(printer, iterator);
}

FolionOutputEnhMetafile::FolionOutputEnhMetafile()
    : FolionOutputFile(FolionLoadString(15032))
{
}

int FolionOutputEnhMetafile::Execute(DAvedeer* printer, const QString&, int)
{
    DEnhMetafilePagesIterator iterator;
    return Run(printer, iterator);
}

FolionOutputRTF::FolionOutputRTF()
    : FolionOutputFile(QStringLiteral("Rich Text Format (*.RTF)"))
{
}

int FolionOutputRTF::Execute(DAvedeer* printer, const QString&, int)
{
    QString file = GetFile();
    const int result = printer->PrintRtf(file);
    if (result)
        SetFile(file);
    return result;
}

FolionOutputPDF::FolionOutputPDF()
    : FolionOutputFile(QStringLiteral("Adobe PDF (*.PDF)"))
{
}

// ---- PDF -----------------------------------------------------------------------------

namespace {

// The engine's errors, but for its notices (code 5).
void PdfError(long, long code, const char* text, long)
{
    if (code != 5)
        DResourceLanguage::MessageBoxA(
            QStringLiteral("PDF PRINT ERROR: ") + QString::fromLocal8Bit(text), DMB::OK);
}

void PutNumber(QByteArray& record, int offset, qint32 value)
{
    qToLittleEndian<qint32>(value, record.data() + offset);
}

// A text into its field; false when it does not fit (a text filling the field
// whole has no terminating zero).
bool PutText(QByteArray& record, int offset, int size, const QByteArray& text)
{
    if (text.size() > size)
        return false;
    std::memcpy(record.data() + offset, text.constData(), static_cast<size_t>(text.size()));
    return true;
}

} // namespace

DPDFPagesIterator::DPDFPagesIterator(const QString& title, int silent)
    : m_strTitle(title)
    , m_nSilent(silent)
{
}

DPDFPagesIterator::~DPDFPagesIterator()
{
    if (m_nEngine)
        DPPdfEngine::WPDF_Finalize(m_nEngine);
    m_options.userPassword.fill(QLatin1Char(' '));
    m_options.ownerPassword.fill(QLatin1Char(' '));
}

QString DPDFPagesIterator::ProposeFile(const QString& file, const QString& document)
{
    QString proposed = file.isEmpty() ? FolionOutput::MakeFileName(document) : file;
    if (!proposed.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        proposed += QLatin1String(".pdf");
    return proposed;
}

QSize DPDFPagesIterator::PagePoints(const QSize& pixels, int ppi)
{
    return QSize(
        DPPixelToMetric(pixels.width(), ppi) / 20, DPPixelToMetric(pixels.height(), ppi) / 20);
}

int DPDFPagesIterator::ProtectionFlags(const DPDFFileDialog::Options_t& options)
{
    if (!options.protect)
        return 0;
    int flags = DPPdfEngine::protect;
    if (!options.allowPrint)
        flags |= DPPdfEngine::denyPrint;
    if (!options.allowModify)
        flags |= DPPdfEngine::denyModify;
    if (!options.allowCopy)
        flags |= DPPdfEngine::denyCopy;
    return flags;
}

QByteArray DPDFPagesIterator::InfoRecord(
    const DPDFFileDialog::Options_t& options, const QString& title)
{
    using namespace DPPdfEngine;
    QByteArray record(recordSize, '\0');
    PutNumber(record, offsetSize, recordSize);
    PutNumber(record, 8, 3);
    PutNumber(record, offsetFontOption, options.fontMode);
    PutNumber(record, 36, 2);
    PutNumber(record, 40, 72);
    PutNumber(record, 44, 72);
    PutNumber(record, offsetCallback, RegisterCallback(&PdfError));
    const int flags = ProtectionFlags(options);
    PutNumber(record, offsetProtection, flags);
    if (flags) {
        // Refused, not cut: a longer password would protect with another one.
        if (!PutText(record, offsetUserPassword, passwordSize, DToAnsi(options.userPassword))
            || !PutText(record, offsetOwnerPassword, passwordSize, DToAnsi(options.ownerPassword)))
            return QByteArray();
    }
    PutText(record, offsetMaker, textSize - 1, QByteArrayLiteral("Quarvel"));
    PutText(record, offsetProduct, textSize - 1, QByteArrayLiteral("Quarvel"));
    PutText(record, offsetTitle, textSize - 1, DToAnsi(title).left(textSize - 1));
    return record;
}

int DPDFPagesIterator::StartDoc()
{
    const QString proposed
        = ProposeFile(m_strFile, m_pPrinter ? m_pPrinter->GetDocument() : QString());
    if (m_nSilent && !m_strFile.isEmpty()) {
        m_strFile = DFileNameUnique(proposed);
        m_options = DPDFFileDialog::Options_t();
    } else {
        DPDFFileDialog dialog(QApplication::activeWindow(), FolionLoadString(15034), proposed,
            FolionLoadString(15033), QStringLiteral("pdf"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return 0;
        m_strFile = dialog.selectedFiles().constFirst();
        m_options = dialog.GetOptions();
    }
    DPathCreate(m_strFile);
    QByteArray record = InfoRecord(m_options, m_strTitle);
    if (record.isEmpty())
        throw DGenericException(FolionLoadString(15402));
    DPPdfEngine::WPDF_SetIProp(0, DPPdfEngine::propertyPdfKind, m_options.pdfKind);
    m_nEngine = DPPdfEngine::WPDF_InitializeEx(record.constData());
    // The passwords went into the engine: the record forgets them.
    record.fill('\0');
    if (!m_nEngine
        || !DPPdfEngine::WPDF_BeginDoc(m_nEngine, QFile::encodeName(m_strFile).constData(), 0))
        throw DGenericException(FolionLoadString(15035));
    return m_pPrinter && m_pPrinter->MsgCheckCancel() ? 0 : 1;
}

int DPDFPagesIterator::PrintPage(DPMemPage& page)
{
    const QSize points = PagePoints(page.m_physicalSize, page.m_nPPIy);
    if (!DPPdfEngine::WPDF_DrawMetafile(m_nEngine, &page, 0, 0, points.width(), points.height()))
        throw DGenericException(FolionLoadString(15035));
    return m_pPrinter && m_pPrinter->MsgCheckCancel() ? 0 : 1;
}

int DPDFPagesIterator::EndDoc()
{
    const long written = m_nEngine ? DPPdfEngine::WPDF_EndDoc(m_nEngine) : 0;
    if (m_nEngine)
        DPPdfEngine::WPDF_Finalize(m_nEngine);
    m_nEngine = 0;
    if (written == 0)
        throw DGenericException(FolionLoadString(15304).arg(m_strFile));
    if (written < 0)
        throw DGenericException(FolionLoadString(15035));
    return 1;
}

int DPDFPagesIterator::AbortDoc()
{
    // The engine is finalized without its end: it leaves no file.
    return 1;
}

int FolionOutputPDF::Execute(DAvedeer* printer, const QString& title, int flags)
{
    DPDFPagesIterator iterator(title, flags);
    return Run(printer, iterator);
}

FolionOutputExcel::FolionOutputExcel()
    : FolionOutput(QStringLiteral("Microsoft Excel (*.XLSX)"))
{
}

int FolionOutputExcel::Execute(DAvedeer* printer, const QString&, int)
{
    return printer->PrintExcel();
}

// ---- iterators -----------------------------------------------------------------------

int FolionPagesIterator::AbortProc()
{
    DAvedeer* printer = DAvedeer::GetPrinting();
    return printer && printer->MsgCheckCancel() ? 0 : 1;
}

bool FolionPagesIterator::AskFile(const QString& extension, unsigned filter, unsigned title)
{
    QString proposed = m_strFile;
    if (proposed.isEmpty() && m_pPrinter)
        proposed = FolionOutput::MakeFileName(m_pPrinter->GetDocument());
    const QString suffix = QLatin1Char('.') + extension;
    if (!proposed.endsWith(suffix, Qt::CaseInsensitive))
        proposed += suffix;
    QFileDialog dialog(
        QApplication::activeWindow(), FolionLoadString(title), proposed, FolionLoadString(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(extension);
    dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    m_strFile = dialog.selectedFiles().constFirst();
    // A folder that cannot be made shows up as the file's own error.
    DPathCreate(m_strFile);
    return true;
}

DAvedeerPagesIterator::DAvedeerPagesIterator(QPrinter* printer, const QString& title)
    : m_pDevice(printer)
    , m_strTitle(title)
{
}

DAvedeerPagesIterator::~DAvedeerPagesIterator() = default;

int DAvedeerPagesIterator::StartDoc()
{
    m_pDevice->setFullPage(true);
    m_pDevice->setDocName(m_strTitle);
    // The paper the pages were laid out on.
    if (m_pPrinter)
        m_pDevice->setPageSize(m_pPrinter->GetPageSize());
    if (m_bToFile) {
        // Proposed from the document's name, whatever file the output remembers.
        m_strFile.clear();
        if (!AskFile(FolionLoadString(6000), 6002, 6003))
            return 0;
        m_pDevice->setOutputFileName(m_strFile);
    }
    m_painter = std::make_unique<QPainter>();
    m_bFirst = true;
    // The first page's orientation is known only with the page: the painter
    // begins on it.
    return 1;
}

int DAvedeerPagesIterator::PrintPage(DPMemPage& page)
{
    const QPageLayout::Orientation orientation
        = page.m_nOrientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;
    if (m_bFirst) {
        m_pDevice->setPageOrientation(orientation);
        if (!m_painter->begin(m_pDevice)) {
            m_painter.reset();
            throw DGenericException(FolionLoadString(6006));
        }
    } else {
        m_pDevice->setPageOrientation(orientation);
        if (!m_pDevice->newPage())
            return 0;
    }
    m_bFirst = false;
    FolionPlayPage(*m_painter, page, m_pDevice->resolution());
    return m_pPrinter && m_pPrinter->MsgCheckCancel() ? 0 : 1;
}

int DAvedeerPagesIterator::EndDoc()
{
    const bool ended = !m_painter || !m_painter->isActive() || m_painter->end();
    m_painter.reset();
    const QString file = m_bToFile ? m_pDevice->outputFileName() : QString();
    ReleaseFile();
    // The device could not take the end of the job (a full disk under its file).
    if (!ended)
        throw DGenericException(
            file.isEmpty() ? FolionLoadString(15390) : FolionLoadString(15304).arg(file));
    return 1;
}

void DAvedeerPagesIterator::ReleaseFile()
{
    // The dialog's printer prints to its printer again next time.
    if (m_bToFile)
        m_pDevice->setOutputFileName(QString());
}

int DAvedeerPagesIterator::AbortDoc()
{
    if (m_painter && m_painter->isActive()) {
        m_pDevice->abort();
        m_painter->end();
    }
    m_painter.reset();
    ReleaseFile();
    return 1;
}

// ---- view files ----------------------------------------------------------------------

const char* DViewFolionPagesIterator::Signature()
{
    static const QByteArray signature
        = QByteArray("ViewFolion File ") + QByteArray(KernixCopyrightNotice);
    return signature.constData();
}

DViewFolionPagesIterator::DViewFolionPagesIterator(const QString& path, bool overwrite)
    : m_bOverwrite(overwrite)
{
    m_strFile = path;
}

DViewFolionPagesIterator::~DViewFolionPagesIterator()
{
    if (m_archive || m_file || m_bClaimed)
        Fail();
}

void DViewFolionPagesIterator::Fail()
{
    m_archive.reset();
    if (m_file)
        m_file->Discard();
    m_file.reset();
    // The name this output held goes free again; an earlier file was never touched.
    if (m_bClaimed)
        QFile::remove(m_strFile);
    m_bClaimed = false;
}

int DViewFolionPagesIterator::StartDoc()
{
    if (m_strFile.isEmpty() || m_bAsk) {
        if (!AskFile(QStringLiteral("vfl"), 15024, 15025))
            return 0;
        // The save dialog asked before replacing.
        m_bOverwrite = true;
    }
    if (!m_bOverwrite) {
        if (QFileInfo::exists(m_strFile))
            throw DGenericException(FolionLoadString(15302).arg(m_strFile));
        // A new name is taken exclusively, so a file that appears meanwhile is not
        // taken over either.
        QFile claim(m_strFile);
        if (!claim.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw DGenericException(FolionLoadString(15303).arg(m_strFile));
        m_bClaimed = true;
    }
    m_file = std::make_unique<DPWholeFile>(m_strFile);
    if (!m_file->Open()) {
        Fail();
        throw DGenericException(FolionLoadString(15303).arg(m_strFile));
    }
    try {
        m_archive = std::make_unique<DArchive>(m_file.get(), DArchive::store);
        *m_archive << QString::fromLatin1(Signature()) << qint32(100);
        m_archive->Flush();
        if (m_file->Failed())
            throw DGenericException(FolionLoadString(15304).arg(m_strFile));
    } catch (...) {
        // A file that could not be started is not left half written.
        Fail();
        throw;
    }
    if (m_pPrinter && m_pPrinter->MsgCheckCancel()) {
        // No AbortDoc follows a start that failed: the file goes now.
        Fail();
        return 0;
    }
    return 1;
}

int DViewFolionPagesIterator::PrintPage(DPMemPage& page)
{
    DArchive& ar = *m_archive;
    try {
        const long position = ar.BeginSession();
        const QByteArray image(page.m_picture.data(), page.m_picture.size());
        ar << qint32(image.size());
        ar.Write(image.constData(), image.size());
        ar << qint32(page.m_pageSize.width()) << qint32(page.m_pageSize.height())
           << qint32(page.m_physicalSize.width()) << qint32(page.m_physicalSize.height())
           << qint32(page.m_nPPIx) << qint32(page.m_nPPIy) << quint16(page.m_nOrientation);
        ar.EndSession(position);
    } catch (const DArchiveException&) {
        // The file refused what the archive wrote (a full disk): said of the file.
        throw DGenericException(FolionLoadString(15304).arg(m_strFile));
    }
    if (m_file->Failed())
        throw DGenericException(FolionLoadString(15304).arg(m_strFile));
    return m_pPrinter && m_pPrinter->MsgCheckCancel() ? 0 : 1;
}

int DViewFolionPagesIterator::EndDoc()
{
    try {
        *m_archive << quint32(0);
        m_archive->Flush();
    } catch (const DArchiveException&) {
        Fail();
        throw DGenericException(FolionLoadString(15304).arg(m_strFile));
    }
    m_archive.reset();
    // The complete file takes the name: the held one, or an earlier file.
    if (!m_file->Commit()) {
        Fail();
        throw DGenericException(FolionLoadString(15304).arg(m_strFile));
    }
    m_file.reset();
    m_bClaimed = false;
    return 1;
}

int DViewFolionPagesIterator::AbortDoc()
{
    Fail();
    return 1;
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

DMetafilePagesIterator::DMetafilePagesIterator(const QString& path, bool overwrite)
    : m_bOverwrite(overwrite)
{
    m_strFile = path;
}

QString DMetafilePagesIterator::PageFileName(const QString& file, int page)
{
    const QFileInfo info(file);
    const QString suffix = info.suffix();
    QString name = info.completeBaseName() + QString::number(page);
    if (!suffix.isEmpty())
        name += QLatin1Char('.') + suffix;
    return info.dir().filePath(name);
}

int DMetafilePagesIterator::StartDoc()
{
    m_written.clear();
    if (m_strFile.isEmpty() || m_bAsk) {
        if (!Ask())
            return 0;
        // The save dialog asked before replacing the chosen name; its numbered
        // page files are the user's to replace too.
        m_bOverwrite = true;
    }
    return m_pPrinter && m_pPrinter->MsgCheckCancel() ? 0 : 1;
}

int DMetafilePagesIterator::PrintPage(DPMemPage& page)
{
    const QString path = PageFileName(m_strFile, page.m_nPage);
    if (!m_bOverwrite && QFileInfo::exists(path))
        throw DGenericException(FolionLoadString(15302).arg(path));
    // Written beside the page file, which it replaces only when it is whole: a
    // failure leaves an earlier file of the page as it was.
    DPWholeFile file(path);
    if (!file.Open())
        throw DGenericException(FolionLoadString(15303).arg(path));
    {
        QSvgGenerator generator;
        generator.setOutputDevice(&file);
        generator.setResolution(std::max(1, page.m_nPPIy));
        generator.setSize(page.m_physicalSize);
        generator.setViewBox(QRect(QPoint(0, 0), page.m_physicalSize));
        generator.setTitle(QString::number(page.m_nPage));
        QPainter painter;
        if (!painter.begin(&generator))
            throw DGenericException(FolionLoadString(15303).arg(path));
        FolionPlayPage(painter, page, generator.resolution());
        if (!painter.end())
            throw DGenericException(FolionLoadString(15304).arg(path));
    }
    if (!file.Commit())
        throw DGenericException(FolionLoadString(15304).arg(path));
    m_written.append(path);
    return m_pPrinter && m_pPrinter->MsgCheckCancel() ? 0 : 1;
}

int DMetafilePagesIterator::EndDoc()
{
    return 1;
}

int DMetafilePagesIterator::AbortDoc()
{
    return 1;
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

int DTextFolionPagesIterator::StartDoc()
{
    m_strText.clear();
    return 1;
}

int DTextFolionPagesIterator::PrintPage(DPMemPage& page)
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
    return 1;
}

int DTextFolionPagesIterator::EndDoc()
{
    return 1;
}

int DTextFolionPagesIterator::AbortDoc()
{
    m_strText.clear();
    return 1;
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
    FolionPlayPage(painter, page, ppi);
    painter.end();
    return image;
}
