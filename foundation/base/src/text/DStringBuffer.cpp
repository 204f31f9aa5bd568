#include <kernix/DStringBuffer.h>

#include <cstring>
#include <limits>
#include <new>

namespace {
constexpr int kStep = 4095;
}

DStringBuffer::DStringBuffer() = default;

DStringBuffer::DStringBuffer(const DStringBuffer& other)
{
    *this = other;
}

DStringBuffer& DStringBuffer::operator=(const DStringBuffer& other)
{
    if (this == &other)
        return *this;
    Begin();
    if (other.m_nLength > 0)
        Insert(other.m_pData, other.m_nLength, 0);
    return *this;
}

DStringBuffer::~DStringBuffer()
{
    delete[] m_pData;
}

void DStringBuffer::Alloc(int size)
{
    if (size <= m_nCapacity)
        return;
    if (size > std::numeric_limits<int>::max() - kStep)
        throw std::bad_alloc();
    const int capacity = (size - 1) / kStep * kStep + kStep;
    char* data = new char[std::size_t(capacity) + 1];
    if (m_nLength > 0)
        std::memcpy(data, m_pData, std::size_t(m_nLength));
    delete[] m_pData;
    m_pData = data;
    m_nCapacity = capacity;
}

char* DStringBuffer::MakeRoom(int count, int& position)
{
    if (count > std::numeric_limits<int>::max() - m_nLength)
        throw std::bad_alloc();
    if (position < 0 || position > m_nLength)
        position = m_nLength;
    Alloc(m_nLength + count);
    if (position < m_nLength)
        std::memmove(
            m_pData + position + count, m_pData + position, std::size_t(m_nLength - position));
    m_nLength += count;
    return m_pData + position;
}

void DStringBuffer::Insert(char c, int count, int position)
{
    if (count > 0)
        std::memset(MakeRoom(count, position), c, std::size_t(count));
}

void DStringBuffer::Insert(const char* text, int length, int position)
{
    if (length < 0)
        length = text ? static_cast<int>(std::strlen(text)) : 0;
    if (length <= 0)
        return;
    // The text may lie inside this buffer: keep it while the storage moves.
    QByteArray copy;
    if (m_pData && text >= m_pData && text < m_pData + m_nCapacity) {
        copy = QByteArray(text, length);
        text = copy.constData();
    }
    std::memcpy(MakeRoom(length, position), text, std::size_t(length));
}

void DStringBuffer::InsertNumber(long value, int position)
{
    if (position < 0 || position > m_nLength)
        position = m_nLength;
    // Figures from the lowest up, each inserted at the same place, come out in
    // reading order; the magnitude is taken unsigned so that LONG_MIN works too.
    unsigned long magnitude = static_cast<unsigned long>(value);
    if (value < 0) {
        Insert('-', 1, position++);
        magnitude = 0UL - magnitude;
    }
    do {
        Insert(static_cast<char>('0' + magnitude % 10), 1, position);
        magnitude /= 10;
    } while (magnitude != 0);
}

void DStringBuffer::InsertFormatNumber(long value, int width, int position)
{
    if (position < 0 || position > m_nLength)
        position = m_nLength;
    InsertNumber(value, position);
    const int written = m_nLength - position;
    if (written < width)
        Insert('0', width - written, position);
}

DStringBuffer& DStringBuffer::operator+=(char c)
{
    Insert(c, 1);
    return *this;
}

DStringBuffer& DStringBuffer::operator+=(const char* text)
{
    Insert(text);
    return *this;
}

DStringBuffer& DStringBuffer::operator+=(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    Insert(bytes.constData(), static_cast<int>(bytes.size()));
    return *this;
}

DStringBuffer& DStringBuffer::operator=(char c)
{
    Begin();
    return *this += c;
}

DStringBuffer& DStringBuffer::operator=(const char* text)
{
    Begin();
    return *this += text;
}

DStringBuffer::operator const char*()
{
    if (m_nLength <= 0)
        return nullptr;
    m_pData[m_nLength] = '\0';
    return m_pData;
}

QString DStringBuffer::ToString() const
{
    return m_nLength > 0 ? QString::fromUtf8(m_pData, m_nLength) : QString();
}
