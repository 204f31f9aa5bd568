// Input pictures from arbitrary text: a picture and an input separated by the
// first zero byte. Matching must neither crash nor loop, and the input may only
// grow by what the automatic fill appends from the picture, a bounded number
// of times.

#include <kernix/DPicture.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 2048)
        return 0;
    const char* text = reinterpret_cast<const char*>(data);
    // An empty input may come with no data at all.
    const void* zero = size > 0 ? std::memchr(text, 0, size) : nullptr;
    const size_t split = zero ? size_t(static_cast<const char*>(zero) - text) : size;
    const QString picture = QString::fromUtf8(text, qsizetype(split));
    const QString typed = split < size
        ? QString::fromUtf8(text + split + 1, qsizetype(size - split - 1))
        : QString();
    QString a = typed;
    DPicture(a, picture);
    if (a.size() != typed.size())
        __builtin_trap();
    QString b = typed;
    DPictureInput(b, picture, 1);
    if (b.size() < typed.size() || b.size() > typed.size() + picture.size() * (picture.size() + 1))
        __builtin_trap();
    return 0;
}
