// Clipboard and drag data are outside input: reading any bytes as grid cells
// either gives values or raises the archive error, never anything worse.

#include <lattix/LattixClipboard.h>
#include <lattix/LattixData.h>

#include <kernix/DDate.h>
#include <kernix/DException.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    if (size < 1)
        return 0;
    const int type = bytes[0] & 1 ? LattixData::clipBinary : LattixData::clipText;
    LattixClipboardArchive in(
        QByteArray(reinterpret_cast<const char*>(bytes + 1), static_cast<qsizetype>(size - 1)));
    LattixData reader(nullptr, LattixData::typeClipboardRead, 0, 0, nullptr);
    reader.SetClipboard(&in, type);
    try {
        reader.ClipboardBeginRead();
        for (int rows = 0; rows < 1000 && !reader.ClipboardIsEof(); ++rows) {
            int cell = 0;
            do {
                QString text;
                long number = 0;
                double value = 0;
                QString format;
                switch (cell++ % 4) {
                case 3: {
                    CDate date;
                    reader.ClipboardRead(date, format, -1);
                    if (!date.IsNull() && date.GetStatus() != CDate::valid)
                        std::abort();
                    break;
                }
                case 0:
                    reader.ClipboardRead(text);
                    break;
                case 1:
                    reader.ClipboardRead(number);
                    break;
                default:
                    reader.ClipboardRead(value, format);
                    break;
                }
            } while (cell < 1000 && reader.ClipboardNextCellRead());
            if (!reader.ClipboardNextRowRead())
                break;
        }
    } catch (const DException&) {
    }
    return 0;
}
