#pragma once

// Data moved between windows and programs through the clipboard and drag and
// drop. DDataSource is the writing side: values of the suite's own kinds are
// written into it as into a storing DArchive, each format is closed with
// CloseData, and the source then goes to the clipboard (SetClipboard, which also
// records it in the clipboard history) or starts a drag (DoDragDrop). Every value
// of the suite's formats goes with its display text as plain text. DDataObject is
// the reading side over dropped data or the clipboard: OpenData makes it a
// loading DArchive over one format's bytes.
//
// Layouts (little-endian, texts in the archive's string form):
//   number: 64-bit IEEE double, number format;
//   date:   32-bit status (0 valid, 1 invalid, 2 null), 64-bit day count, date format;
//   GUID:   the 16 bytes of the GUID;
//   rich text: the RTF text and one zero byte.
// Data that comes from outside is checked as it is read: a short block raises
// DArchiveException, a date status that is not one of the three reads as invalid.

#include <kernix/DArchive.h>
#include <kernix/DDate.h>
#include <kernix/kernix_export.h>

#include <QBuffer>
#include <QString>
#include <QUuid>

#include <functional>

class DByteBuffer;
class QDrag;
class QMimeData;
class QPixmap;
class QWidget;

namespace kernix_detail {
// Holds the memory file so that it exists before the archive that writes to it.
struct DDataFile
{
    QBuffer m_file;
};
} // namespace kernix_detail

class KERNIX_EXPORT DDataSource : private kernix_detail::DDataFile, public DArchive
{
public:
    // With setClipboard nonzero, the destructor puts the data on the clipboard
    // under the description unless SetClipboard or DoDragDrop took it first.
    explicit DDataSource(int setClipboard = 0, const QString& description = QString());
    ~DDataSource();

    // Uses the given data without owning it.
    void Attach(QMimeData* data);
    QMimeData* GetOleDataSource() const { return m_pSource; }

    void SetClipboard(const QString& description);

    void CacheData(const QString& format, const QByteArray& bytes);
    // The text's bytes (code page 1252) with a terminating zero; nothing for null.
    void CacheData(const QString& format, const char* text);
    void CacheData(const QString& format, QIODevice& file);
    void CacheData(const QString& format, const DByteBuffer& buffer);
    void CacheRTFData(const DByteBuffer& buffer);
    void CacheRTFData(const char* text);
    void CacheTEXTData(const QString& text);
    void CacheNUMBERData(double value, const QString& format);
    void CacheDATEData(const CDate& date, const QString& format);
    void CacheDATEData(const DTime& time, const QString& format, int withTime);
    void CacheGUIDData(const QUuid& guid);

    // Offers what was written to the archive since the last call as the format
    // and starts the archive again on an empty block.
    void CloseData(const QString& format);

    // Starts a drag of the data from the widget with the allowed actions; the
    // pixmap (when not null) is shown under the cursor at the hot spot. Returns
    // the action the drop made, Qt::IgnoreAction when none.
    Qt::DropAction DoDragDrop(QWidget* source, Qt::DropActions allowed,
        const QPixmap* image = nullptr, const QPoint& hotSpot = QPoint());

    // The same with a drag image, when the image lets the drag begin
    // (DOleDropSourceImage::OnBeginDrag: without an image no drag starts).
    Qt::DropAction DoDragDrop(
        QWidget* source, Qt::DropActions allowed, class DOleDropSourceImage& image);

    // Runs drags in place of the platform, where it has no drag and drop of its
    // own (the offscreen platform of the widget tests): the handler carries the
    // drag to its target and returns the action of the drop. None by default.
    using DragHandler = std::function<Qt::DropAction(QDrag*, Qt::DropActions)>;
    static void SetDragHandler(DragHandler handler);

private:
    void Offer(const QString& format, const QByteArray& bytes);

    int m_bSetClipboard = 0;
    QString m_strDescription;
    QMimeData* m_pSource = nullptr;
    int m_bOwnSource = 0;
};

class KERNIX_EXPORT DDataObject : private kernix_detail::DDataFile, public DArchive
{
public:
    // Reads the given data (a drop's), or the clipboard when null.
    explicit DDataObject(const QMimeData* data = nullptr);
    ~DDataObject();

    void Attach(const QMimeData* data);
    void AttachClipboard();
    bool IsClipboard() const { return m_pData == nullptr; }

    // The bytes of the format; false when it is absent.
    bool GetData(const QString& format, QByteArray& bytes);
    bool GetData(const QString& format, DByteBuffer& buffer);
    // The text up to its first zero byte (code page 1252).
    bool GetData(const QString& format, QString& text);
    bool GetRTFData(DByteBuffer& buffer);
    bool GetTEXTData(QString& text);

    // Makes the format's bytes the archive's contents; false when absent.
    bool OpenData(const QString& format);
    qint64 GetDataLength() const;

    bool GetNUMBERData(double& value, QString& format);
    // keepTime 0: the date at midnight.
    bool GetDATEData(CDate& date, QString& format, int keepTime);
    bool GetDATEData(DTime& time, QString& format, int withTime);
    bool GetGUIDData(QUuid& guid);

    bool IsDataAvailable(const QString& format) const;
    bool IsTEXTDataAvailable() const;
    bool IsRTFDataAvailable() const;
    bool IsDATEDataAvailable() const;
    bool IsNUMBERDataAvailable() const;
    bool IsGUIDDataAvailable() const;

private:
    const QMimeData* Data() const;

    const QMimeData* m_pData = nullptr;
};

// The date of the suite's date format in the archive's form.
KERNIX_EXPORT DArchive& operator<<(DArchive& ar, const CDate& date);
KERNIX_EXPORT DArchive& operator>>(DArchive& ar, CDate& date);
