// A rich-text cell read from clipboard or drag data, which is outside input:
// any bytes give a value and its plain text within the reader's limits, or the
// archive error, never anything worse.

#include <lattix/LattixClipboard.h>
#include <lattix/LattixData.h>

#include <kernix/DByteBuffer.h>
#include <kernix/DException.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    if (size < 2)
        return 0;
    const int type = bytes[0] & 1 ? LattixData::clipBinary : LattixData::clipText;
    const unsigned limit = bytes[1] & 0x80 ? 0xFFFFFFFF : bytes[1];
    const int multiLine = bytes[0] & 2 ? 1 : 0;
    LattixClipboardArchive in(
        QByteArray(reinterpret_cast<const char*>(bytes + 2), static_cast<qsizetype>(size - 2)));
    LattixData reader(nullptr, LattixData::typeClipboardRead, 0, 0, nullptr);
    reader.SetClipboard(&in, type);
    try {
        reader.ClipboardBeginRead();
        for (int cells = 0; cells < 100 && !reader.ClipboardIsEof(); ++cells) {
            DByteBuffer rtf;
            QString text;
            reader.ClipboardRead(rtf, text, limit, multiLine);
            if (limit != 0xFFFFFFFF && unsigned(text.size()) > limit)
                std::abort();
            if (!multiLine
                && (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'))))
                std::abort();
            if (!reader.ClipboardNextCellRead() && !reader.ClipboardNextRowRead())
                break;
        }
    } catch (const DException&) {
    }
    return 0;
}
