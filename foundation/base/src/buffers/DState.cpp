#include <kernix/DState.h>

#include <kernix/DByteBuffer.h>
#include <kernix/DCodePage.h>

#include "buffers/StreamBytes.h"

#include <cstring>

namespace {
constexpr qint64 kPiece = 4096;
}

DState::DState()
{
    open(QIODevice::ReadWrite);
}

DState::~DState()
{
    close();
}

QIODevice* DState::OpenToLoad()
{
    seek(0);
    return this;
}

QIODevice* DState::OpenToStore()
{
    Reset();
    return this;
}

void DState::Reset()
{
    close();
    setData(QByteArray());
    open(QIODevice::ReadWrite);
}

int DState::IsEmpty() const
{
    return size() == 0 ? 1 : 0;
}

void DState::SetData(const void* bytes, unsigned count)
{
    Reset();
    if (count > 0)
        write(static_cast<const char*>(bytes), count);
}

void DState::GetData(std::unique_ptr<unsigned char[]>& bytes, unsigned& count) const
{
    count = static_cast<unsigned>(data().size());
    if (count == 0) {
        bytes.reset();
        return;
    }
    bytes = std::make_unique<unsigned char[]>(count);
    std::memcpy(bytes.get(), data().constData(), count);
}

QString DState::GetText() const
{
    return DFromAnsi(data());
}

void DState::SetText(const QString& text)
{
    if (text.isEmpty()) {
        Reset();
        return;
    }
    QByteArray bytes = DToAnsi(text);
    bytes.append('\0');
    SetData(bytes.constData(), static_cast<unsigned>(bytes.size()));
}

DState& DState::operator=(DState& other)
{
    if (&other == this)
        return *this;
    Reset();
    other.seek(0);
    char piece[kPiece];
    for (;;) {
        const qint64 got = other.read(piece, kPiece);
        if (got > 0)
            write(piece, got);
        if (got < kPiece)
            break;
    }
    return *this;
}

DState& DState::operator=(const DByteBuffer& buffer)
{
    SetData(buffer.GetData(), buffer.GetSize());
    return *this;
}

QDataStream& operator<<(QDataStream& ar, DState& state)
{
    const QByteArray& bytes = state.data();
    kernix::stream::writeUInt32(ar, static_cast<quint32>(bytes.size()));
    kernix::stream::writeBytes(ar, bytes.constData(), bytes.size());
    return ar;
}

QDataStream& operator>>(QDataStream& ar, DState& state)
{
    const quint32 length = kernix::stream::readUInt32(ar);
    if (length == 0)
        return ar;
    kernix::stream::checkAvailable(ar, length);
    QByteArray bytes(qsizetype(length), Qt::Uninitialized);
    kernix::stream::readBytes(ar, bytes.data(), length);
    state.SetData(bytes.constData(), length);
    return ar;
}
