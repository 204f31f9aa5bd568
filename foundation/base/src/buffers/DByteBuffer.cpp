#include <kernix/DByteBuffer.h>

#include <kernix/DCompressFile.h>
#include <kernix/DState.h>

#include "buffers/StreamBytes.h"

#include <QBuffer>
#include <QtEndian>

#include <cstdlib>
#include <cstring>
#include <new>

#include <zlib.h>

namespace {

constexpr unsigned kBlock = 4096;
constexpr unsigned char kSignature[10] = {0x01, 'C', 'O', 'M', 'P', 'R', 'E', 'S', 'S', 0x00};
constexpr unsigned kHeaderSize = 15;
constexpr unsigned kMinimumToCompress = 201;
// Deflate cannot expand data by more than about 1032 to 1; a stored length beyond
// that is damage, and must not make us allocate for it.
constexpr quint64 kMaxInflateRatio = 1040;

unsigned roundedSize(unsigned size)
{
    if (size > 0xFFFFFFFFu - kBlock + 1)
        throw std::bad_alloc();
    return ((size - 1) / kBlock + 1) * kBlock;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool hasSignature(const unsigned char* data, unsigned size)
{
    return size > sizeof kSignature && std::memcmp(data, kSignature, sizeof kSignature) == 0;
}

long compressCode(int zresult)
{
    switch (zresult) {
    case Z_MEM_ERROR:
        return 2;
    case Z_BUF_ERROR:
        return 3;
    case Z_STREAM_ERROR:
        return 4;
    default:
        return 6;
    }
}

long decompressCode(int zresult)
{
    switch (zresult) {
    case Z_MEM_ERROR:
        return 2;
    case Z_BUF_ERROR:
        return 3;
    case Z_DATA_ERROR:
        return 5;
    default:
        return 6;
    }
}

} // namespace

// ---- memory --------------------------------------------------------------------

unsigned char* DByteBuffer::Alloc(unsigned size)
{
    auto* block = static_cast<unsigned char*>(std::calloc(size, 1));
    if (!block)
        throw std::bad_alloc();
    return block;
}

unsigned char* DByteBuffer::Realloc(unsigned char* block, unsigned oldSize, unsigned newSize)
{
    auto* grown = static_cast<unsigned char*>(std::realloc(block, newSize));
    if (!grown)
        throw std::bad_alloc();
    if (newSize > oldSize)
        std::memset(grown + oldSize, 0, newSize - oldSize);
    return grown;
}

void DByteBuffer::Free(unsigned char* block)
{
    std::free(block);
}

void DByteBuffer::Take(unsigned char* block, unsigned size, unsigned capacity)
{
    Free(m_pData);
    m_pData = block;
    m_nSize = size;
    m_nCapacity = capacity;
}

// ---- construction --------------------------------------------------------------

DByteBuffer::DByteBuffer() = default;

DByteBuffer::DByteBuffer(const DByteBuffer& other)
{
    *this = other;
}

DByteBuffer::DByteBuffer(DByteBuffer&& other) noexcept
    : m_nSize(other.m_nSize)
    , m_nCapacity(other.m_nCapacity)
    , m_pData(other.m_pData)
{
    other.m_nSize = other.m_nCapacity = 0;
    other.m_pData = nullptr;
}

DByteBuffer::DByteBuffer(const char* text)
{
    *this = text;
}

DByteBuffer::DByteBuffer(QIODevice& file)
{
    *this = file;
}

DByteBuffer::~DByteBuffer()
{
    Free(m_pData);
}

DByteBuffer& DByteBuffer::operator=(const DByteBuffer& other)
{
    if (this != &other)
        SetData(other.m_pData, other.m_nSize);
    return *this;
}

DByteBuffer& DByteBuffer::operator=(DByteBuffer&& other) noexcept
{
    if (this != &other) {
        Free(m_pData);
        m_nSize = other.m_nSize;
        m_nCapacity = other.m_nCapacity;
        m_pData = other.m_pData;
        other.m_nSize = other.m_nCapacity = 0;
        other.m_pData = nullptr;
    }
    return *this;
}

DByteBuffer& DByteBuffer::operator=(const char* text)
{
    if (!text)
        RemoveAll();
    else
        SetData(text, static_cast<unsigned>(std::strlen(text)) + 1);
    return *this;
}

DByteBuffer& DByteBuffer::operator=(QIODevice& file)
{
    const qint64 length = file.size();
    if (length < 0 || quint64(length) > 0xFFFFFFFFu)
        throw DArchiveException(DArchiveException::badData);
    SetSize(static_cast<unsigned>(length));
    file.seek(0);
    if (length > 0 && file.read(reinterpret_cast<char*>(m_pData), length) != length)
        throw DArchiveException(DArchiveException::endOfFile);
    return *this;
}

DByteBuffer& DByteBuffer::operator=(DState& state)
{
    return *this = static_cast<QIODevice&>(state);
}

// ---- size and content ----------------------------------------------------------

void DByteBuffer::SetSize(unsigned size)
{
    if (size == 0) {
        Take(nullptr, 0, 0);
        return;
    }
    if (size <= m_nCapacity) {
        if (size < m_nSize)
            std::memset(m_pData + size, 0, m_nSize - size);
        m_nSize = size;
        return;
    }
    const unsigned capacity = roundedSize(size);
    m_pData = m_pData ? Realloc(m_pData, m_nCapacity, capacity) : Alloc(capacity);
    m_nCapacity = capacity;
    m_nSize = size;
}

void DByteBuffer::SetData(const void* data, unsigned size)
{
    SetSize(size);
    if (size > 0)
        std::memmove(m_pData, data, size);
}

QByteArray DByteBuffer::ToByteArray() const
{
    return QByteArray(reinterpret_cast<const char*>(m_pData), qsizetype(m_nSize));
}

void DByteBuffer::GetData(QBuffer& file) const
{
    if (m_nSize == 0)
        return;
    if (!file.isOpen())
        file.open(QIODevice::ReadWrite);
    file.seek(0);
    file.write(reinterpret_cast<const char*>(m_pData), m_nSize);
    file.seek(0);
}

// ---- compressed form -----------------------------------------------------------

bool DByteBuffer::IsCompressed() const
{
    return hasSignature(m_pData, m_nSize);
}

void DByteBuffer::Compress()
{
    const short level = DGetCompressLevel();
    if (level == 0 || m_nSize < kMinimumToCompress || IsCompressed())
        return;

    const unsigned capacity = roundedSize(m_nSize + m_nSize / 1000 + 28);
    unsigned char* block = Alloc(capacity);
    std::memcpy(block, kSignature, sizeof kSignature);
    block[10] = 1;
    qToLittleEndian<quint32>(m_nSize, block + 11);

    uLongf streamLength = capacity - kHeaderSize;
    const int result = compress2(block + kHeaderSize, &streamLength, m_pData, m_nSize, level);
    if (result != Z_OK) {
        Free(block);
        DCompressThrowException(compressCode(result));
    }
    const unsigned size = kHeaderSize + static_cast<unsigned>(streamLength);
    const unsigned shrunk = roundedSize(size);
    try {
        block = Realloc(block, capacity, shrunk);
    } catch (...) {
        Free(block);
        throw;
    }
    Take(block, size, shrunk);
}

void DByteBuffer::Compress(const DByteBuffer& source)
{
    FromSource(source, &DByteBuffer::Compress);
}

void DByteBuffer::FromSource(const DByteBuffer& source, void (DByteBuffer::*transform)())
{
    if (&source != this)
        *this = source;
    try {
        (this->*transform)();
    } catch (...) {
        if (&source != this)
            RemoveAll();
        throw;
    }
}

void DByteBuffer::Decompress()
{
    if (!IsCompressed())
        return;
    if (m_nSize < kHeaderSize)
        DCompressThrowException(5);

    const unsigned length = qFromLittleEndian<quint32>(m_pData + 11);
    const unsigned streamSize = m_nSize - kHeaderSize;
    if (quint64(length) > quint64(streamSize) * kMaxInflateRatio)
        DCompressThrowException(5);

    if (length == 0) {
        // An empty content still has to be a valid stream.
        unsigned char none = 0;
        uLongf produced = 0;
        const int result = uncompress(&none, &produced, m_pData + kHeaderSize, streamSize);
        if (result != Z_OK)
            DCompressThrowException(decompressCode(result));
        Take(nullptr, 0, 0);
        return;
    }

    // The stored length is the data's own claim: one that no block can hold marks
    // the data as damaged.
    if (length > 0xFFFFFFFFu - kBlock + 1)
        DCompressThrowException(5);
    const unsigned capacity = roundedSize(length);
    unsigned char* block = nullptr;
    try {
        block = Alloc(capacity);
    } catch (const std::bad_alloc&) {
        DCompressThrowException(2);
    }
    uLongf produced = capacity;
    const int result = uncompress(block, &produced, m_pData + kHeaderSize, streamSize);
    if (result != Z_OK || produced != length) {
        Free(block);
        DCompressThrowException(result != Z_OK ? decompressCode(result) : 5);
    }
    Take(block, length, capacity);
}

void DByteBuffer::Decompress(const DByteBuffer& source)
{
    FromSource(source, &DByteBuffer::Decompress);
}

// ---- hexadecimal text ----------------------------------------------------------

QString DByteBuffer::GetHexString() const
{
    return QString::fromLatin1(ToByteArray().toHex());
}

int DByteBuffer::SetHexString(const char* text)
{
    const unsigned length = text ? static_cast<unsigned>(std::strlen(text)) : 0;
    SetSize(length / 2);
    for (unsigned i = 0; i < length / 2; ++i) {
        const int high = hexValue(text[2 * i]);
        const int low = hexValue(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return 0;
        m_pData[i] = static_cast<unsigned char>(high << 4 | low);
    }
    return 1;
}

int DByteBuffer::SetHexString(const QString& text)
{
    return SetHexString(text.toLatin1().constData());
}

// ---- streams -------------------------------------------------------------------

QDataStream& operator<<(QDataStream& ar, const DByteBuffer& buffer)
{
    if (buffer.IsCompressed()) {
        DByteBuffer plain;
        plain.Decompress(buffer);
        return ar << plain;
    }
    kernix::stream::writeUInt32(ar, buffer.GetSize());
    kernix::stream::writeBytes(ar, buffer.GetData(), buffer.GetSize());
    return ar;
}

QDataStream& operator>>(QDataStream& ar, DByteBuffer& buffer)
{
    const quint32 size = kernix::stream::readUInt32(ar);
    kernix::stream::checkAvailable(ar, size);
    buffer.SetSize(size);
    kernix::stream::readBytes(ar, buffer.GetData(), size);
    return ar;
}
