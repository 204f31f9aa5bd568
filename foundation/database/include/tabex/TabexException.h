#pragma once

// The database layer's failure: one message, which starts with "DATABASE - " and
// holds either the provider's own text or the text of one of the library's error
// codes. Every message thrown is also written to the conversion log, so that the
// log doubles as the error log of a run. Thrown by value, caught by reference.

#include <tabex/tabex_export.h>

#include <kernix/DException.h>

#include <QString>
#include <QStringList>
#include <QVariant>

class TABEX_EXPORT TabexException : public DException
{
public:
    TabexException();
    explicit TabexException(QString message);
    TabexException(const TabexException&);
    TabexException& operator=(const TabexException&);
    ~TabexException() override;

    // Empty for the silent exception of code -1: handlers show nothing for it.
    QString GetErrorMessage() const override;
    bool IsSilent() const { return m_strMessage.isEmpty(); }

    // Shows the message in a message box; nothing for an empty message. Returns 1
    // as if OK had been pressed.
    int ReportError() const;

private:
    QString m_strMessage;
};

// Formats a message of the library's string table. The format's printf-style
// conversions (%s, %d, %ld, %u ...) take the arguments as text, one after the
// other; "%%" is a percent sign. The arguments are never read as formats, so a
// provider's text or a user's value holding a percent sign stays as it is.
TABEX_EXPORT QString TabexFormat(const QString& format, const QStringList& arguments);

namespace tabex_detail {
inline QString toText(const QString& s)
{
    return s;
}
inline QString toText(const char* s)
{
    return QString::fromUtf8(s);
}
inline QString toText(const QVariant& v)
{
    return v.toString();
}
template <typename T>
requires std::is_arithmetic_v<T> QString toText(T value)
{
    return QString::number(value);
}
} // namespace tabex_detail

// Throws the exception of an error code: -1 silent; 2 to 20 the library's strings
// 2001 to 2021, formatted with the arguments (see TabexFormat).
[[noreturn]] TABEX_EXPORT void TabexThrowExceptionCode(long code, const QStringList& arguments);

template <typename... Args>
[[noreturn]] void TabexThrowException(long code, const Args&... arguments)
{
    TabexThrowExceptionCode(code, QStringList {tabex_detail::toText(arguments)...});
}

// Throws a finished text: "DATABASE - " is put before it, the whole message goes
// to the conversion log with "ERRORE: " in front, and it is thrown unchanged.
[[noreturn]] TABEX_EXPORT void TabexThrowText(const QString& text);

// The library's string in the current interface language.
TABEX_EXPORT QString TabexLoadString(unsigned id);

// The conversion log: a profile file "Quarvel.log" in the user's data folder,
// section "Conversione database", one "Entry<n>" per logged text. The file of the
// previous run is deleted at the first write of a process. Line breaks become
// "-->". Never pass it a connection string: passwords must not reach the log.
TABEX_EXPORT void TabexConversionLog(const QString& text);
TABEX_EXPORT void TabexConversionLogException(const DException& exception);
TABEX_EXPORT QString TabexConversionLogPath();

// Numbers of the library's own strings.
namespace TabexString {
enum : unsigned {
    PasswordNotConfirmed = 1007,
    SearchMoreServers = 1008,
    SizeUnknown = 1030,
    DatabaseNameMissing = 1031,
    ConversionAsk = 1032,
    ConversionConfirm = 1033,
    DatabaseTooNew = 1034,
    ConversionNotAllowed = 1035,
    ReadOnlyDatabase = 1036,
    ColumnNotInQuery = 2001,
    ColumnTypeDiffers = 2003,
    NoTableInFrom = 2004,
    NoBookmarks = 2005,
    UnknownElement = 2006,
    UnknownColumnType = 2007,
    NotSupportedDatabase = 2008,
    UnknownElement2 = 2009,
    DatabaseNotOpen = 2010,
    ReferencedElement = 2011,
    QueryNotOpen = 2012,
    TableOpenCancelled = 2014,
    GeneralError = 2015,
    ScriptError = 2016,
    CommandNotOpen = 2017,
    NoIndex = 2018,
    NotSupported = 2019,
    NoElement = 2020,
    TwoColumnInstances = 2021,
    ColumnNotConvertible = 2022,
    FileExists = 2023,
    ProcedureUnknown = 2024,
    FileMissing = 2025,
    DatabaseInUse = 2026,
    UseCreateOrBrowse = 15000,
    JetFileFilter = 15001,
    LocalServer = 15002,
    TimeoutNegative = 15003,
    DatabaseNotInList = 15004,
    LoginMissing = 15005,
    ReindexTitle = 15006,
    ReindexTable = 15007,
    DatabasePrefix = 15008,
    ProviderErrorHeading = 15009,
    CompactStatus = 15010,
    CompactTitle = 15011,
    NotClosedMessage = 15012,
    ReportNotGrouped = 15014,
    ReportRemoving = 15015,
    ReportNoGroup = 15016,
    ReportOptions = 15017,
    ReportOptionsTitle = 15018,
    ReportGroupTitle = 15019,
    EmptyPassword = 15100,
    InvalidName = 15101,
    ProgramMissing = 15102,
    ProgramFailed = 15103,
};
}
