#include <kernix/DArchive.h>

#include <kernix/DCodePage.h>
#include <kernix/DException.h>
#include <kernix/DState.h>

#include "library/KernixStrings.h"

#include <QFileDevice>
#include <QIODevice>
#include <QtEndian>

#include <cstring>
#include <limits>

// Every value goes through Read/Write with an explicit little-endian conversion, so
// the stream's own byte order and floating-point settings play no part in the bytes.

namespace {

// Raw copies move through pieces of this size, so a length read from a damaged
// stream never decides how much is allocated.
constexpr qint64 kPiece = 64 * 1024;

} // namespace

DArchive::DArchive(QIODevice* file, Mode mode)
    : QDataStream(file)
    , m_mode(mode)
{
    setByteOrder(QDataStream::LittleEndian);
}

DArchive::~DArchive() = default;

void DArchive::CheckStoring() const
{
    if (m_mode != store)
        throw DArchiveException(DArchiveException::wrongMode);
}

void DArchive::CheckLoading() const
{
    if (m_mode != load)
        throw DArchiveException(DArchiveException::wrongMode);
}

void DArchive::Flush()
{
    if (auto* file = qobject_cast<QFileDevice*>(device()))
        file->flush();
}

qint64 DArchive::Read(void* data, qint64 size)
{
    CheckLoading();
    if (size <= 0)
        return 0;
    QIODevice* file = device();
    if (!file)
        throw DArchiveException(DArchiveException::generic);
    auto* out = static_cast<char*>(data);
    qint64 total = 0;
    while (total < size) {
        const qint64 got = file->read(out + total, size - total);
        if (got <= 0) {
            // A sequential device may deliver its bytes in several pieces.
            if (got == 0 && file->isSequential() && file->waitForReadyRead(30000))
                continue;
            break;
        }
        total += got;
    }
    return total;
}

void DArchive::ReadExact(void* data, qint64 size)
{
    if (Read(data, size) != std::max<qint64>(size, 0))
        throw DArchiveException(DArchiveException::endOfFile);
}

void DArchive::Write(const void* data, qint64 size)
{
    CheckStoring();
    if (size <= 0)
        return;
    QIODevice* file = device();
    if (!file || file->write(static_cast<const char*>(data), size) != size)
        throw DArchiveException(DArchiveException::generic);
}

template <typename T> DArchive& DArchive::WriteValue(T value)
{
    const T le = qToLittleEndian(value);
    Write(&le, sizeof le);
    return *this;
}

template <typename T> T DArchive::ReadValue()
{
    T le {};
    ReadExact(&le, sizeof le);
    return qFromLittleEndian(le);
}

DArchive& DArchive::operator<<(char value)
{
    return WriteValue(quint8(value));
}

DArchive& DArchive::operator<<(qint8 value)
{
    return WriteValue(quint8(value));
}

DArchive& DArchive::operator<<(quint8 value)
{
    return WriteValue(value);
}

DArchive& DArchive::operator<<(qint16 value)
{
    return WriteValue(value);
}

DArchive& DArchive::operator<<(quint16 value)
{
    return WriteValue(value);
}

DArchive& DArchive::operator<<(qint32 value)
{
    return WriteValue(value);
}

DArchive& DArchive::operator<<(quint32 value)
{
    return WriteValue(value);
}

DArchive& DArchive::operator<<(long value)
{
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        throw DArchiveException(DArchiveException::badData);
    return WriteValue(qint32(value));
}

DArchive& DArchive::operator<<(unsigned long value)
{
    if (value > std::numeric_limits<quint32>::max())
        throw DArchiveException(DArchiveException::badData);
    return WriteValue(quint32(value));
}

DArchive& DArchive::operator<<(qint64 value)
{
    return WriteValue(value);
}

DArchive& DArchive::operator<<(quint64 value)
{
    return WriteValue(value);
}

DArchive& DArchive::operator<<(float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return WriteValue(bits);
}

DArchive& DArchive::operator<<(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return WriteValue(bits);
}

DArchive& DArchive::operator<<(const QString& text)
{
    WriteString(text);
    return *this;
}

DArchive& DArchive::operator<<(const char* text)
{
    WriteString(QString::fromUtf8(text));
    return *this;
}

DArchive& DArchive::operator<<(const QUuid& guid)
{
    WriteValue(quint32(guid.data1));
    WriteValue(quint16(guid.data2));
    WriteValue(quint16(guid.data3));
    Write(guid.data4, sizeof guid.data4);
    return *this;
}

DArchive& DArchive::operator>>(char& value)
{
    value = char(ReadValue<quint8>());
    return *this;
}

DArchive& DArchive::operator>>(qint8& value)
{
    value = qint8(ReadValue<quint8>());
    return *this;
}

DArchive& DArchive::operator>>(quint8& value)
{
    value = ReadValue<quint8>();
    return *this;
}

DArchive& DArchive::operator>>(qint16& value)
{
    value = ReadValue<qint16>();
    return *this;
}

DArchive& DArchive::operator>>(quint16& value)
{
    value = ReadValue<quint16>();
    return *this;
}

DArchive& DArchive::operator>>(qint32& value)
{
    value = ReadValue<qint32>();
    return *this;
}

DArchive& DArchive::operator>>(quint32& value)
{
    value = ReadValue<quint32>();
    return *this;
}

DArchive& DArchive::operator>>(long& value)
{
    value = ReadValue<qint32>();
    return *this;
}

DArchive& DArchive::operator>>(unsigned long& value)
{
    value = ReadValue<quint32>();
    return *this;
}

DArchive& DArchive::operator>>(qint64& value)
{
    value = ReadValue<qint64>();
    return *this;
}

DArchive& DArchive::operator>>(quint64& value)
{
    value = ReadValue<quint64>();
    return *this;
}

DArchive& DArchive::operator>>(float& value)
{
    const quint32 bits = ReadValue<quint32>();
    std::memcpy(&value, &bits, sizeof value);
    return *this;
}

DArchive& DArchive::operator>>(double& value)
{
    const quint64 bits = ReadValue<quint64>();
    std::memcpy(&value, &bits, sizeof value);
    return *this;
}

DArchive& DArchive::operator>>(QString& text)
{
    text = ReadString();
    return *this;
}

DArchive& DArchive::operator>>(QUuid& guid)
{
    QUuid read;
    read.data1 = ReadValue<quint32>();
    read.data2 = ReadValue<quint16>();
    read.data3 = ReadValue<quint16>();
    ReadExact(read.data4, sizeof read.data4);
    guid = read;
    return *this;
}

void DArchive::WriteString(const QString& text)
{
    CheckStoring();
    const QByteArray bytes = DToAnsi(text);
    const auto length = quint64(bytes.size());
    if (length < 0xFF) {
        WriteValue(quint8(length));
    } else if (length < 0xFFFE) {
        WriteValue(quint8(0xFF));
        WriteValue(quint16(length));
    } else {
        if (length > 0xFFFFFFFFull)
            throw DArchiveException(DArchiveException::badData);
        WriteValue(quint8(0xFF));
        WriteValue(quint16(0xFFFF));
        WriteValue(quint32(length));
    }
    Write(bytes.constData(), bytes.size());
}

QString DArchive::ReadString()
{
    CheckLoading();
    quint64 length = ReadValue<quint8>();
    if (length == 0xFF) {
        length = ReadValue<quint16>();
        if (length == 0xFFFF)
            length = ReadValue<quint32>();
        else if (length == 0xFFFE)
            // The marker of a wide-character text, which this stream never holds.
            throw DArchiveException(DArchiveException::badData);
    }
    QIODevice* file = device();
    if (file && !file->isSequential() && length > quint64(file->bytesAvailable()))
        throw DArchiveException(DArchiveException::endOfFile);
    QByteArray bytes;
    while (quint64(bytes.size()) < length) {
        const qint64 piece = qint64(std::min<quint64>(length - bytes.size(), kPiece));
        const qsizetype at = bytes.size();
        bytes.resize(at + piece);
        ReadExact(bytes.data() + at, piece);
    }
    return DFromAnsi(bytes);
}

long DArchive::BeginSession()
{
    CheckStoring();
    const long position = SavePosition();
    WriteValue(quint32(0));
    return position;
}

void DArchive::EndSession(long position)
{
    CheckStoring();
    QIODevice* file = device();
    const long end = SavePosition();
    const long length = end - position - 4;
    if (length <= 0)
        return;
    if (position < 0 || length > long(std::numeric_limits<quint32>::max()) || !file
        || file->isSequential())
        throw DArchiveException(DArchiveException::generic);
    const quint32 le = qToLittleEndian(quint32(length));
    if (!file->seek(position) || file->write(reinterpret_cast<const char*>(&le), 4) != 4
        || !file->seek(end))
        throw DArchiveException(DArchiveException::generic);
}

long DArchive::ReadSession()
{
    CheckLoading();
    unsigned char bytes[4] = {0, 0, 0, 0};
    Read(bytes, 4);
    return long(qFromLittleEndian<quint32>(bytes));
}

void DArchive::SkipSession(long length)
{
    CheckLoading();
    if (length <= 0)
        return;
    QIODevice* file = device();
    if (!file)
        return;
    if (!file->isSequential()) {
        // Beyond the end the next read simply finds nothing.
        file->seek(std::min<qint64>(file->pos() + length, std::max(file->size(), file->pos())));
        return;
    }
    file->skip(length);
}

long DArchive::SavePosition() const
{
    QIODevice* file = device();
    return file ? long(file->pos()) : 0;
}

void DArchive::RestorePosition(long position)
{
    CheckLoading();
    QIODevice* file = device();
    if (!file || position < 0 || !file->seek(position))
        throw DArchiveException(DArchiveException::generic);
}

void DArchive::SaveFile(QIODevice* file)
{
    CheckStoring();
    const qint64 length = file ? file->size() : 0;
    if (length > qint64(std::numeric_limits<quint32>::max()))
        throw DArchiveException(DArchiveException::badData);
    WriteValue(quint32(length));
    QByteArray piece;
    for (qint64 done = 0; done < length;) {
        piece.resize(qsizetype(std::min(length - done, kPiece)));
        const qint64 got = file->read(piece.data(), piece.size());
        // A file that gives fewer bytes than its length would leave a stream whose
        // length field lies about what follows.
        if (got <= 0)
            throw DArchiveException(DArchiveException::generic);
        Write(piece.constData(), got);
        done += got;
    }
}

void DArchive::LoadFile(QIODevice* file)
{
    CheckLoading();
    const qint64 length = ReadSession();
    QByteArray piece;
    for (qint64 done = 0; done < length;) {
        piece.resize(qsizetype(std::min(length - done, kPiece)));
        const qint64 got = Read(piece.data(), piece.size());
        if (got <= 0)
            return;
        if (file && file->write(piece.constData(), got) != got)
            throw DArchiveException(DArchiveException::generic);
        done += got;
    }
}

void DArchive::SaveState(DState& state)
{
    state.seek(0);
    SaveFile(&state);
}

void DArchive::LoadState(DState& state)
{
    state.Reset();
    LoadFile(&state);
    state.seek(0);
}

void DArchive::SerializeVersion(
    quint8& version, quint8 lowest, quint8 current, const QString& message)
{
    DSerializeVersion(*this, version, lowest, current, message);
}

void DArchive::SerializeVersion(
    unsigned& version, unsigned lowest, unsigned current, const QString& message)
{
    DSerializeVersion(*this, version, lowest, current, message);
}

namespace {
template <typename T>
void serializeVersion(DArchive& ar, T& version, T lowest, T current, const QString& message)
{
    if (ar.IsStoring()) {
        ar << current;
        return;
    }
    ar >> version;
    if (version < lowest || version > current)
        throw DGenericException(
            message.isNull() ? KernixLoadString(KernixString::VersionUnknown) : message);
}
} // namespace

void DSerializeVersion(
    DArchive& ar, quint8& version, quint8 lowest, quint8 current, const QString& message)
{
    serializeVersion(ar, version, lowest, current, message);
}

void DSerializeVersion(
    DArchive& ar, unsigned& version, unsigned lowest, unsigned current, const QString& message)
{
    serializeVersion(ar, version, lowest, current, message);
}
