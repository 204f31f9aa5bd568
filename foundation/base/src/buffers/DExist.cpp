#include <kernix/DExist.h>

#include <kernix/DByteBuffer.h>

#include "buffers/StreamBytes.h"

#include <QBuffer>
#include <QDataStream>

DExist::DExist(int hashSize)
{
    m_map.reserve(hashSize);
}

DExist::DExist(const DExist& other)
{
    Copy(other);
}

DExist& DExist::operator=(const DExist& other)
{
    if (this != &other)
        Copy(other);
    return *this;
}

DExist::~DExist() = default;

void DExist::Set(long id)
{
    m_map.insert(id, true);
}

void DExist::Set(long id, bool set)
{
    if (set)
        Set(id);
    else
        Remove(id);
}

void DExist::Remove(long id)
{
    m_map.remove(id);
}

void DExist::RemoveAll()
{
    m_map.clear();
}

bool DExist::Get(long id) const
{
    return m_map.contains(id);
}

void DExist::Next(Position& position, long& id) const
{
    id = position.key();
    ++position;
}

long DExist::GetDefault() const
{
    return m_map.size() == 1 ? m_map.cbegin().key() : 0;
}

void DExist::BeginCheck()
{
    for (auto it = m_map.begin(); it != m_map.end(); ++it)
        it.value() = false;
}

bool DExist::IsCheck(long id)
{
    auto it = m_map.find(id);
    if (it == m_map.end())
        return false;
    it.value() = true;
    return true;
}

void DExist::EndCheck()
{
    m_map.removeIf([](const auto& entry) { return !entry.value(); });
}

void DExist::Copy(const DExist& other)
{
    if (this == &other) {
        EndCheck();
        return;
    }
    m_map.clear();
    for (auto it = other.m_map.cbegin(); it != other.m_map.cend(); ++it) {
        if (it.value())
            m_map.insert(it.key(), true);
    }
}

void DExist::Mapping(const QHash<long, long>& map)
{
    DExist mapped;
    for (auto it = m_map.cbegin(); it != m_map.cend(); ++it) {
        if (!it.value())
            continue;
        const auto found = map.constFind(it.key());
        if (found != map.cend())
            mapped.Set(found.value());
    }
    Copy(mapped);
}

void DExist::Mapping(const QHash<long, long>* map)
{
    if (map)
        Mapping(*map);
}

void DExist::Save(QDataStream& ar) const
{
    kernix::stream::writeUInt32(ar, static_cast<quint32>(m_map.size()));
    for (auto it = m_map.cbegin(); it != m_map.cend(); ++it)
        kernix::stream::writeUInt32(ar, static_cast<quint32>(static_cast<qint32>(it.key())));
}

void DExist::Load(QDataStream& ar)
{
    RemoveAll();
    const quint32 count = kernix::stream::readUInt32(ar);
    kernix::stream::checkAvailable(ar, quint64(count) * 4);
    for (quint32 i = 0; i < count; ++i)
        Set(static_cast<qint32>(kernix::stream::readUInt32(ar)));
}

void DExist::Save(DByteBuffer& buffer) const
{
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    QDataStream ar(&file);
    Save(ar);
    buffer.SetData(file.data().constData(), static_cast<unsigned>(file.data().size()));
}

void DExist::Load(const DByteBuffer& buffer)
{
    RemoveAll();
    if (buffer.IsEmpty())
        return;
    QByteArray bytes = buffer.ToByteArray();
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    QDataStream ar(&file);
    Load(ar);
}

QDataStream& operator<<(QDataStream& ar, const DExist& set)
{
    set.Save(ar);
    return ar;
}

QDataStream& operator>>(QDataStream& ar, DExist& set)
{
    set.Load(ar);
    return ar;
}

void DExistForEach::start(const DExist* set)
{
    m_pSet = set;
    m_nId = 0;
    if (set)
        m_position = set->Start();
}

bool DExistForEach::next()
{
    if (!m_pSet || m_pSet->IsEnd(m_position))
        return false;
    m_pSet->Next(m_position, m_nId);
    return true;
}
