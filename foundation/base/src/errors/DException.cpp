#include <kernix/DException.h>

#include <kernix/DGlobal.h>

#include "library/KernixStrings.h"

#include <cstring>

DException::DException() = default;
DException::DException(const DException&) = default;
DException& DException::operator=(const DException&) = default;
DException::~DException() = default;

const char* DException::what() const noexcept
{
    try {
        m_what = GetErrorMessage().toUtf8();
    } catch (...) {
        return "DException";
    }
    return m_what.constData();
}

DErrorException::DErrorException(unsigned long error)
    : m_nError(error)
{
}

DErrorException::~DErrorException() = default;

QString DErrorException::GetErrorMessage() const
{
    return QString::fromLocal8Bit(std::strerror(static_cast<int>(m_nError)));
}

DGlobalException::DGlobalException(unsigned long error)
    : m_nError(error)
{
}

DGlobalException::~DGlobalException() = default;

QString DGlobalException::GetErrorMessage() const
{
    return QString::fromLocal8Bit(std::strerror(static_cast<int>(m_nError)));
}

DGenericException::DGenericException(QString message)
    : m_strMessage(std::move(message))
{
}

DGenericException::~DGenericException() = default;

QString DGenericException::GetErrorMessage() const
{
    return m_strMessage;
}

DArchiveException::DArchiveException(Cause cause)
    : m_cause(cause)
{
}

DArchiveException::~DArchiveException() = default;

QString DArchiveException::GetErrorMessage() const
{
    switch (m_cause) {
    case endOfFile:
        return KernixLoadString(KernixString::ArchiveEndOfFile);
    case wrongMode:
        return KernixLoadString(KernixString::ArchiveWrongMode);
    case badData:
        return KernixLoadString(KernixString::ArchiveBadData);
    case generic:
        break;
    }
    return KernixLoadString(KernixString::ArchiveGeneric);
}

DFileException::DFileException(Cause cause, QString fileName)
    : m_cause(cause)
    , m_strFileName(std::move(fileName))
{
}

DFileException::~DFileException() = default;

QString DFileException::GetErrorMessage() const
{
    const QByteArray name = m_strFileName.toUtf8();
    switch (m_cause) {
    case writeFailed:
        return KernixFormatString(KernixString::FileWriteFailed, name.constData());
    case removeFailed:
        return KernixFormatString(KernixString::FileRemoveFailed, name.constData());
    case generic:
        break;
    }
    return KernixFormatString(KernixString::FileGeneric, name.constData());
}

void DThrowErrorException(unsigned long error)
{
    if (error != 0)
        throw DErrorException(error);
}

void DThrowGenericException(const QString& message)
{
    throw DGenericException(message);
}

void DThrowGlobalException()
{
    const unsigned long error = DGlobalGetLastError();
    if (error != 0)
        throw DGlobalException(error);
}
