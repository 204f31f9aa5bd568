#pragma once

// What the tests of the shared reference tables share: a second database on the
// other back end (for copies between SQLite and PostgreSQL) and the pieces of
// hand-built export files.

#include "ArchiviTestFixture.h"

#include <kernix/DArchive.h>

#include <QBuffer>
#include <QByteArray>

#include <functional>

class ReferenceBackendTest : public ArchiviBackendTest
{
protected:
    // A new catalogue database on the other back end; null (and the test
    // skipped) when the PostgreSQL cluster is not configured.
    TabexDatabase* OpenOther();
    static long AddArchive(TabexDatabase* database, const QString& name);
};

namespace reftest {

inline QByteArray int32(qint32 v)
{
    QByteArray out(4, 0);
    for (int i = 0; i < 4; ++i)
        out[i] = char((quint32(v) >> (8 * i)) & 0xFF);
    return out;
}

// A text in the stream's string form, bytes given in code page 1252.
inline QByteArray text(const QByteArray& bytes)
{
    QByteArray out;
    if (bytes.size() < 255) {
        out.append(char(bytes.size()));
    } else {
        out.append(char(0xFF));
        out.append(char(bytes.size() & 0xFF));
        out.append(char((bytes.size() >> 8) & 0xFF));
    }
    return out + bytes;
}

inline QByteArray doubleBytes(double value)
{
    QByteArray out(8, 0);
    quint64 bits = 0;
    std::memcpy(&bits, &value, 8);
    for (int i = 0; i < 8; ++i)
        out[i] = char((bits >> (8 * i)) & 0xFF);
    return out;
}

inline QByteArray store(const std::function<void(DArchive&)>& write)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    DArchive ar(&buffer, DArchive::store);
    write(ar);
    ar.Flush();
    return bytes;
}

inline int load(QByteArray bytes, const std::function<int(DArchive&)>& read)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    DArchive ar(&buffer, DArchive::load);
    return read(ar);
}

} // namespace reftest
