#pragma once

// The two kinds of failure of the XML functions. DXMLException carries the
// failures that the functions detect themselves (a file, text or stylesheet that
// does not open, a node that cannot be created, a document that its schema
// refuses); its message always starts with "XML: ". DXMLDomException carries the
// failures of the document layer underneath (an invalid name or path, a text that
// is not of the type asked for, a schema that cannot be loaded, a transformation
// that fails), with a failure code. Callers that report both catch DException.

#include <kernix/DException.h>

class KERNIX_EXPORT DXMLException : public DException
{
public:
    // The message as given, already prefixed (see DXMLThrowException).
    explicit DXMLException(const QString& text);
    ~DXMLException() override;

    QString GetErrorMessage() const override;

    // The message in code page 1252 in a caller's buffer: at most size - 2
    // characters and a terminating zero, and a zero in the last byte. Returns 1.
    // The help context is left alone.
    int GetErrorMessage(char* buffer, unsigned size, unsigned* helpContext = nullptr) const;

private:
    QString m_strMessage;
};

// Throws DXMLException with the message "XML: " followed by the text.
[[noreturn]] KERNIX_EXPORT void DXMLThrowException(const QString& text);

class KERNIX_EXPORT DXMLDomException : public DException
{
public:
    // Failure codes, in the numbering that the exchange files' older readers used.
    enum : unsigned long {
        codeFail = 0x80004005UL, // the operation failed
        codePointer = 0x80004003UL, // an empty handle where a node is needed
        codeInvalidArg = 0x80070057UL, // an invalid name, path or argument
        codeTypeMismatch = 0x80020005UL, // a text that is not of the type asked for
        codeOverflow = 0x8002000AUL, // a number outside the range of its type
        codeNotFound = 0x800C0005UL, // a file that cannot be read
    };

    DXMLDomException(unsigned long code, QString detail);
    ~DXMLDomException() override;

    unsigned long GetCode() const { return m_nCode; }
    const QString& GetDetail() const { return m_strDetail; }
    QString GetErrorMessage() const override;

private:
    unsigned long m_nCode;
    QString m_strDetail;
};
