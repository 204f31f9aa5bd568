// Reads damaged compressed containers. The reader must refuse them (false) without
// crashing, reading past the input or allocating by lengths read from it; the
// content goes to a device that only counts, so even a stream that inflates far
// holds no memory.

#include <kernix/DCompressFile.h>

#include <QBuffer>

#include <cstddef>
#include <cstdint>

namespace {

class CountingDevice : public QIODevice
{
public:
    CountingDevice() { open(QIODevice::WriteOnly); }
    qint64 written = 0;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override
    {
        written += size;
        return size;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    DCompressFile::IsContainer(file);
    CountingDevice content;
    QString note;
    DCompressFile::ReadContainer(file, content, &note);
    return 0;
}
