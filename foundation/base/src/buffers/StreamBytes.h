#pragma once

// Raw little-endian reads and writes on a data stream, whatever byte order the
// stream itself is set to. Stored formats are defined byte by byte, so their
// lengths and counts go through these and not through the stream's operators.

#include <kernix/DException.h>

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

namespace kernix::stream {

inline void writeBytes(QDataStream& s, const void* data, qint64 size)
{
    if (size <= 0)
        return;
    if (s.writeRawData(static_cast<const char*>(data), static_cast<int>(size)) != size)
        throw DArchiveException(DArchiveException::generic);
}

inline void writeUInt32(QDataStream& s, quint32 value)
{
    const quint32 le = qToLittleEndian(value);
    writeBytes(s, &le, sizeof le);
}

inline void readBytes(QDataStream& s, void* data, qint64 size)
{
    if (size <= 0)
        return;
    if (s.readRawData(static_cast<char*>(data), static_cast<int>(size)) != size)
        throw DArchiveException(DArchiveException::endOfFile);
}

inline quint32 readUInt32(QDataStream& s)
{
    quint32 le = 0;
    readBytes(s, &le, sizeof le);
    return qFromLittleEndian(le);
}

// A length read from a stream must fit in what is left of it, when that is known,
// before anything is allocated for it.
inline void checkAvailable(QDataStream& s, quint64 size)
{
    QIODevice* device = s.device();
    if (device && !device->isSequential() && size > quint64(device->bytesAvailable()))
        throw DArchiveException(DArchiveException::endOfFile);
}

} // namespace kernix::stream
