// Clipboard and drag data in the suite's formats.

#include <kernix/DDataSource.h>

#include <kernix/DByteBuffer.h>
#include <kernix/DClipboard.h>
#include <kernix/DCodePage.h>
#include <kernix/DEditDrag.h>
#include <kernix/DGUID.h>
#include <kernix/DNumber.h>

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QMimeData>
#include <QPixmap>

#include <cmath>

namespace {

void restart(QBuffer& file, QIODevice::OpenMode mode, const QByteArray& bytes = QByteArray())
{
    file.close();
    file.setData(bytes);
    file.open(mode);
}

DDataSource::DragHandler& dragHandler()
{
    static DDataSource::DragHandler handler;
    return handler;
}

} // namespace

DArchive& operator<<(DArchive& ar, const CDate& date)
{
    ar << qint32(date.m_status) << date.m_dt;
    return ar;
}

DArchive& operator>>(DArchive& ar, CDate& date)
{
    qint32 status = 0;
    double value = 0;
    ar >> status >> value;
    // A day count outside the OLE date range (years 100 to 9999) is not a date.
    const bool inRange = std::isfinite(value) && value >= -657434.0 && value < 2958466.0;
    if (status < CDate::valid || status > CDate::null || !inRange)
        status = CDate::invalid;
    date = CDate(inRange ? value : 0, CDate::DateTimeStatus(status));
    return ar;
}

// ---- DDataSource ---------------------------------------------------------------

DDataSource::DDataSource(int setClipboard, const QString& description)
    : DArchive(&m_file, DArchive::store)
    , m_bSetClipboard(setClipboard)
    , m_strDescription(description)
    , m_pSource(new QMimeData)
    , m_bOwnSource(1)
{
    m_file.open(QIODevice::WriteOnly);
}

DDataSource::~DDataSource()
{
    if (m_bSetClipboard)
        SetClipboard(m_strDescription);
    if (m_bOwnSource)
        delete m_pSource;
}

void DDataSource::Attach(QMimeData* data)
{
    if (m_bOwnSource)
        delete m_pSource;
    m_pSource = data;
    m_bOwnSource = 0;
}

void DDataSource::SetClipboard(const QString& description)
{
    if (!m_pSource)
        return;
    m_bSetClipboard = 0;
    // The clipboard owns the data from now on.
    QApplication::clipboard()->setMimeData(m_pSource);
    m_pSource = nullptr;
    m_bOwnSource = 0;
    DClipboard::Render(description);
}

void DDataSource::Offer(const QString& format, const QByteArray& bytes)
{
    if (m_pSource)
        m_pSource->setData(format, bytes);
}

void DDataSource::CacheData(const QString& format, const QByteArray& bytes)
{
    Offer(format, bytes);
}

void DDataSource::CacheData(const QString& format, const char* text)
{
    if (!text)
        return;
    Offer(format, QByteArray(text, qsizetype(strlen(text)) + 1));
}

void DDataSource::CacheData(const QString& format, QIODevice& file)
{
    if (file.size() < 1)
        return;
    file.seek(0);
    Offer(format, file.readAll());
}

void DDataSource::CacheData(const QString& format, const DByteBuffer& buffer)
{
    if (buffer.IsEmpty())
        return;
    Offer(format, buffer.ToByteArray());
}

void DDataSource::CacheRTFData(const DByteBuffer& buffer)
{
    if (buffer.IsEmpty())
        return;
    // Rich text is held compressed; a plain buffer is copied as it is.
    DByteBuffer plain;
    plain.Decompress(buffer);
    QByteArray bytes = plain.ToByteArray();
    if (!bytes.endsWith('\0'))
        bytes.append('\0');
    Offer(QLatin1String(DClipboard::s_nRTFFormat), bytes);
}

void DDataSource::CacheRTFData(const char* text)
{
    CacheData(QLatin1String(DClipboard::s_nRTFFormat), text);
}

void DDataSource::CacheTEXTData(const QString& text)
{
    if (m_pSource)
        m_pSource->setText(text);
}

void DDataSource::CacheNUMBERData(double value, const QString& format)
{
    *this << value << format;
    CloseData(QLatin1String(DClipboard::s_nNUMBERFormat));
    QString text;
    DNumber(value, format, text);
    CacheTEXTData(text);
}

void DDataSource::CacheDATEData(const CDate& date, const QString& format)
{
    *this << date << format;
    CloseData(QLatin1String(DClipboard::s_nDATEFormat));
    QString text;
    DDate(date, format, text);
    CacheTEXTData(text);
}

void DDataSource::CacheDATEData(const DTime& time, const QString& format, int withTime)
{
    CacheDATEData(DDateConvert(time, withTime), format);
}

void DDataSource::CacheGUIDData(const QUuid& guid)
{
    *this << guid;
    CloseData(QLatin1String(DClipboard::s_nGUIDFormat));
    CacheTEXTData(DGUIDToText(guid));
}

void DDataSource::CloseData(const QString& format)
{
    Flush();
    Offer(format, m_file.data());
    restart(m_file, QIODevice::WriteOnly);
}

Qt::DropAction DDataSource::DoDragDrop(
    QWidget* source, Qt::DropActions allowed, const QPixmap* image, const QPoint& hotSpot)
{
    if (!m_pSource || !source)
        return Qt::IgnoreAction;
    auto* drag = new QDrag(source);
    drag->setMimeData(m_pSource); // the drag owns the data
    m_pSource = nullptr;
    m_bOwnSource = 0;
    m_bSetClipboard = 0;
    if (image && !image->isNull()) {
        drag->setPixmap(*image);
        drag->setHotSpot(hotSpot);
    }
    const Qt::DropAction defaultAction
        = (allowed & Qt::CopyAction) ? Qt::CopyAction : Qt::IgnoreAction;
    if (DragHandler& handler = dragHandler()) {
        const Qt::DropAction action = handler(drag, allowed);
        drag->deleteLater();
        return action;
    }
    return drag->exec(allowed, defaultAction);
}

Qt::DropAction DDataSource::DoDragDrop(
    QWidget* source, Qt::DropActions allowed, DOleDropSourceImage& image)
{
    if (!image.OnBeginDrag(source))
        return Qt::IgnoreAction;
    return DoDragDrop(source, allowed, &image.GetImage(), image.GetHotSpot());
}

void DDataSource::SetDragHandler(DragHandler handler)
{
    dragHandler() = std::move(handler);
}

// ---- DDataObject ---------------------------------------------------------------

DDataObject::DDataObject(const QMimeData* data)
    : DArchive(&m_file, DArchive::load)
    , m_pData(data)
{
    m_file.open(QIODevice::ReadOnly);
}

DDataObject::~DDataObject() = default;

void DDataObject::Attach(const QMimeData* data)
{
    m_pData = data;
}

void DDataObject::AttachClipboard()
{
    m_pData = nullptr;
}

const QMimeData* DDataObject::Data() const
{
    return m_pData ? m_pData : QApplication::clipboard()->mimeData();
}

bool DDataObject::GetData(const QString& format, QByteArray& bytes)
{
    bytes.clear();
    const QMimeData* data = Data();
    if (!data || !data->hasFormat(format))
        return false;
    bytes = data->data(format);
    return true;
}

bool DDataObject::GetData(const QString& format, DByteBuffer& buffer)
{
    buffer.RemoveAll();
    QByteArray bytes;
    if (!GetData(format, bytes))
        return false;
    buffer.SetData(bytes.constData(), unsigned(bytes.size()));
    return true;
}

bool DDataObject::GetData(const QString& format, QString& text)
{
    text.clear();
    QByteArray bytes;
    if (!GetData(format, bytes))
        return false;
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    text = DFromAnsi(bytes);
    return true;
}

bool DDataObject::GetRTFData(DByteBuffer& buffer)
{
    return GetData(QLatin1String(DClipboard::s_nRTFFormat), buffer);
}

bool DDataObject::GetTEXTData(QString& text)
{
    text.clear();
    const QMimeData* data = Data();
    if (!data || !data->hasText())
        return false;
    text = data->text();
    return true;
}

bool DDataObject::OpenData(const QString& format)
{
    QByteArray bytes;
    if (!GetData(format, bytes))
        return false;
    restart(m_file, QIODevice::ReadOnly, bytes);
    resetStatus();
    return true;
}

qint64 DDataObject::GetDataLength() const
{
    return m_file.size();
}

bool DDataObject::GetNUMBERData(double& value, QString& format)
{
    if (!OpenData(QLatin1String(DClipboard::s_nNUMBERFormat)))
        return false;
    *this >> value >> format;
    return true;
}

bool DDataObject::GetDATEData(CDate& date, QString& format, int keepTime)
{
    if (!OpenData(QLatin1String(DClipboard::s_nDATEFormat)))
        return false;
    *this >> date >> format;
    if (!keepTime && date.GetStatus() == CDate::valid) {
        CDate day;
        if (day.SetDate(date.GetYear(), date.GetMonth(), date.GetDay()))
            date = day;
    }
    return true;
}

bool DDataObject::GetDATEData(DTime& time, QString& format, int withTime)
{
    CDate date;
    if (!GetDATEData(date, format, 1))
        return false;
    time = DDateConvert(date, withTime);
    return true;
}

bool DDataObject::GetGUIDData(QUuid& guid)
{
    if (!OpenData(QLatin1String(DClipboard::s_nGUIDFormat)))
        return false;
    *this >> guid;
    return true;
}

bool DDataObject::IsDataAvailable(const QString& format) const
{
    // The clipboard is asked through the history's probe, so that the Paste
    // drop-down can ask about earlier copies through the same code.
    if (!m_pData)
        return DClipboard::IsFormatAvailable(format);
    return m_pData->hasFormat(format);
}

bool DDataObject::IsTEXTDataAvailable() const
{
    return IsDataAvailable(QLatin1String(DClipboard::s_nTEXTFormat));
}

bool DDataObject::IsRTFDataAvailable() const
{
    return IsDataAvailable(QLatin1String(DClipboard::s_nRTFFormat));
}

bool DDataObject::IsDATEDataAvailable() const
{
    return IsDataAvailable(QLatin1String(DClipboard::s_nDATEFormat));
}

bool DDataObject::IsNUMBERDataAvailable() const
{
    return IsDataAvailable(QLatin1String(DClipboard::s_nNUMBERFormat));
}

bool DDataObject::IsGUIDDataAvailable() const
{
    return IsDataAvailable(QLatin1String(DClipboard::s_nGUIDFormat));
}
