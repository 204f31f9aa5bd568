#pragma once

// The foundation's exceptions. Every failure that the libraries report derives
// from DException, whose message is the text shown to the user. They are thrown
// by value and caught by reference.

#include <kernix/kernix_export.h>

#include <QByteArray>
#include <QString>

#include <exception>

class KERNIX_EXPORT DException : public std::exception
{
public:
    DException();
    DException(const DException&);
    DException& operator=(const DException&);
    ~DException() override;

    // The message for the user; empty when the failure has no text.
    virtual QString GetErrorMessage() const = 0;

    const char* what() const noexcept override;

private:
    mutable QByteArray m_what;
};

// A failure of a system call, with the system's error number.
class KERNIX_EXPORT DErrorException : public DException
{
public:
    explicit DErrorException(unsigned long error);
    ~DErrorException() override;

    unsigned long GetError() const { return m_nError; }
    QString GetErrorMessage() const override;

private:
    unsigned long m_nError;
};

// A failure of the foundation's global memory blocks (DGlobal.h), with the error
// number the failed operation left as the thread's last error.
class KERNIX_EXPORT DGlobalException : public DException
{
public:
    explicit DGlobalException(unsigned long error);
    ~DGlobalException() override;

    unsigned long GetError() const { return m_nError; }
    QString GetErrorMessage() const override;

private:
    unsigned long m_nError;
};

// A failure described by its text.
class KERNIX_EXPORT DGenericException : public DException
{
public:
    explicit DGenericException(QString message);
    ~DGenericException() override;

    QString GetErrorMessage() const override;

private:
    QString m_strMessage;
};

// A failure of a serialization stream: reading past its end, using it in the
// wrong direction, or data that cannot be what the stream should hold.
class KERNIX_EXPORT DArchiveException : public DException
{
public:
    enum Cause {
        generic = 1,
        endOfFile,
        wrongMode,
        badData,
    };

    explicit DArchiveException(Cause cause);
    ~DArchiveException() override;

    Cause GetCause() const { return m_cause; }
    QString GetErrorMessage() const override;

private:
    Cause m_cause;
};

// A failure of a file operation, with the file it concerns.
class KERNIX_EXPORT DFileException : public DException
{
public:
    enum Cause {
        generic = 1,
        // The file could not be written or replaced.
        writeFailed,
        // The file could not be removed.
        removeFailed,
    };

    DFileException(Cause cause, QString fileName);
    ~DFileException() override;

    Cause GetCause() const { return m_cause; }
    const QString& GetFileName() const { return m_strFileName; }
    QString GetErrorMessage() const override;

private:
    Cause m_cause;
    QString m_strFileName;
};

// Does nothing for 0; otherwise throws DErrorException with the error number.
KERNIX_EXPORT void DThrowErrorException(unsigned long error);

[[noreturn]] KERNIX_EXPORT void DThrowGenericException(const QString& message);

// Does nothing when the thread's last global-memory error is 0 (so callers go on
// after it); otherwise throws DGlobalException with it.
KERNIX_EXPORT void DThrowGlobalException();
