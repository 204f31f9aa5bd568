#include <kernix/DXMLException.h>

#include <kernix/DCodePage.h>

#include "library/KernixStrings.h"

#include <cstring>

DXMLException::DXMLException(const QString& text)
    : m_strMessage(text)
{
}

DXMLException::~DXMLException() = default;

QString DXMLException::GetErrorMessage() const
{
    return m_strMessage;
}

int DXMLException::GetErrorMessage(char* buffer, unsigned size, unsigned*) const
{
    if (!buffer || size == 0)
        return 1;
    const QByteArray bytes = DToAnsi(m_strMessage);
    const size_t room = size >= 2 ? size - 2 : 0;
    const size_t count = qMin(room, size_t(bytes.size()));
    std::memcpy(buffer, bytes.constData(), count);
    buffer[count] = '\0';
    buffer[size - 1] = '\0';
    return 1;
}

void DXMLThrowException(const QString& text)
{
    throw DXMLException(QStringLiteral("XML: ") + text);
}

DXMLDomException::DXMLDomException(unsigned long code, QString detail)
    : m_nCode(code)
    , m_strDetail(std::move(detail))
{
}

DXMLDomException::~DXMLDomException() = default;

QString DXMLDomException::GetErrorMessage() const
{
    return KernixFormatString(
        KernixString::XmlDomMessage, m_nCode, m_strDetail.toUtf8().constData());
}
