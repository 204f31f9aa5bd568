// Reads damaged serialization streams: the first bytes choose the reads, the rest
// is the stream. Every failure must be a DException; nothing may crash, read past
// the input or allocate more than the input could hold.

#include <kernix/DArchive.h>
#include <kernix/DByteBuffer.h>
#include <kernix/DException.h>
#include <kernix/DExist.h>
#include <kernix/DState.h>

#include <QBuffer>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr size_t kScript = 8;
    if (size < kScript)
        return 0;
    QByteArray bytes(reinterpret_cast<const char*>(data + kScript), qsizetype(size - kScript));
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    DArchive ar(&file, DArchive::load);
    long saved = 0;
    for (size_t step = 0; step < kScript; ++step) {
        try {
            switch (data[step] % 12) {
            case 0: {
                QString text;
                ar >> text;
                break;
            }
            case 1:
                ar.SkipSession(ar.ReadSession());
                break;
            case 2: {
                quint8 version = 0;
                ar.SerializeVersion(version, 1, 3);
                break;
            }
            case 3: {
                DExist ids;
                ar >> ids;
                break;
            }
            case 4: {
                DByteBuffer buffer;
                ar >> buffer;
                buffer.Decompress();
                break;
            }
            case 5: {
                DState state;
                ar.LoadState(state);
                break;
            }
            case 6: {
                QBuffer out;
                out.open(QIODevice::WriteOnly);
                ar.LoadFile(&out);
                break;
            }
            case 7:
                saved = ar.SavePosition();
                break;
            case 8:
                ar.RestorePosition(saved);
                break;
            case 9: {
                double d;
                qint64 q;
                ar >> d >> q;
                break;
            }
            case 10: {
                QUuid guid;
                ar >> guid;
                break;
            }
            default: {
                unsigned version = 0;
                ar.SerializeVersion(version, 0, 100);
                break;
            }
            }
        } catch (const DException&) {
        }
    }
    return 0;
}
