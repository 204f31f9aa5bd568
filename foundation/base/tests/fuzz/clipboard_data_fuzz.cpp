// Clipboard and drag data in the suite's formats come from other programs: any
// block must read as a value or raise the archive exception, never crash or read
// beyond the block. The first byte chooses the format; the rest is the block.

#include <kernix/DClipboard.h>
#include <kernix/DDataSource.h>
#include <kernix/DException.h>

#include <QMimeData>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 65536)
        return 0;
    const char* formats[] = {DClipboard::s_nNUMBERFormat, DClipboard::s_nDATEFormat,
        DClipboard::s_nGUIDFormat, DClipboard::s_nRTFFormat};
    const QString format = QLatin1String(formats[data[0] % 4]);
    QMimeData mime;
    mime.setData(format, QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)));
    DDataObject object(&mime);
    try {
        double value = 0;
        QString text;
        CDate date;
        QUuid guid;
        switch (data[0] % 4) {
        case 0:
            object.GetNUMBERData(value, text);
            break;
        case 1:
            object.GetDATEData(date, text, data[0] & 4);
            if (date.GetStatus() > CDate::null)
                __builtin_trap();
            break;
        case 2:
            object.GetGUIDData(guid);
            break;
        default:
            object.GetData(format, text);
            break;
        }
        if (data[0] % 4 != 3 && object.GetDataLength() != qint64(size - 1))
            __builtin_trap();
    } catch (const DException&) {
    }
    return 0;
}
