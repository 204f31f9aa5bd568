#pragma once

// A growable block of bytes: blob columns, binary settings, saved view states,
// XML documents held in memory, clipboard data.
//
// The block grows in whole steps of 4096 bytes and is always zero beyond the
// bytes in use. A buffer can compress itself in place into a self-describing
// form, which is how large blobs are kept in databases and settings:
//
//   offset  size  content
//   0       10    0x01 "COMPRESS" 0x00
//   10      1     format version, 1
//   11      4     uncompressed length, unsigned 32-bit little-endian
//   15      ...   zlib stream of the uncompressed bytes
//
// A buffer is in compressed form when it is longer than 10 bytes and starts with
// the signature. Written to a stream, a buffer always writes its plain bytes.

#include <kernix/kernix_export.h>

#include <QByteArray>
#include <QString>

class DState;
class QBuffer;
class QDataStream;
class QIODevice;

class KERNIX_EXPORT DByteBuffer
{
public:
    DByteBuffer();
    DByteBuffer(const DByteBuffer& other);
    DByteBuffer(DByteBuffer&& other) noexcept;
    explicit DByteBuffer(const char* text);
    explicit DByteBuffer(QIODevice& file);
    virtual ~DByteBuffer();

    DByteBuffer& operator=(const DByteBuffer& other);
    DByteBuffer& operator=(DByteBuffer&& other) noexcept;
    // The text's bytes with their terminating zero; a null text empties the buffer.
    DByteBuffer& operator=(const char* text);
    // The whole file, read from its start.
    DByteBuffer& operator=(QIODevice& file);
    DByteBuffer& operator=(DState& state);

    unsigned char* GetData() { return m_pData; }
    const unsigned char* GetData() const { return m_pData; }
    unsigned GetSize() const { return m_nSize; }
    unsigned GetCapacity() const { return m_nCapacity; }
    bool IsEmpty() const { return m_nSize == 0; }

    // Keeps the bytes up to the new size; new bytes are zero.
    void SetSize(unsigned size);
    void RemoveAll() { SetSize(0); }

    void SetData(const void* data, unsigned size);
    QByteArray ToByteArray() const;

    // Writes the bytes at the start of a memory file and rewinds it.
    void GetData(QBuffer& file) const;

    bool IsCompressed() const;

    // Compression is skipped when the level is 0, when the buffer holds 200 bytes
    // or fewer, or when it is already compressed. Failures raise DCompressException
    // and leave the buffer as it was (the in-place forms) or empty (the others).
    void Compress();
    void Compress(const DByteBuffer& source);
    // Damaged data, a stored length among them that no buffer can hold, raises
    // the error of corrupt data (5).
    void Decompress();
    void Decompress(const DByteBuffer& source);

    // Two lower-case hexadecimal figures per byte.
    QString GetHexString() const;
    // 1 when every pair of figures was read; a trailing odd figure is ignored.
    int SetHexString(const char* text);
    int SetHexString(const QString& text);

protected:
    static unsigned char* Alloc(unsigned size);
    static unsigned char* Realloc(unsigned char* block, unsigned oldSize, unsigned newSize);
    static void Free(unsigned char* block);

private:
    // Becomes the source transformed; emptied when the transformation fails.
    void FromSource(const DByteBuffer& source, void (DByteBuffer::*transform)());
    void Take(unsigned char* block, unsigned size, unsigned capacity);

    unsigned m_nSize = 0;
    unsigned m_nCapacity = 0;
    unsigned char* m_pData = nullptr;
};

KERNIX_EXPORT QDataStream& operator<<(QDataStream& ar, const DByteBuffer& buffer);
KERNIX_EXPORT QDataStream& operator>>(QDataStream& ar, DByteBuffer& buffer);
