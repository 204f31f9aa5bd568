#include <tabex/TabexException.h>

#include <kernix/DResourceHandle.h>
#include <kernix/DResourceLanguage.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

const DResourceHandle& tabexResources()
{
    static const DResourceHandle resources(QStringLiteral(":/tabex"));
    return resources;
}

// The library's strings in the interface language, Italian where a language
// lacks one.
DResourceLanguage& tabexLanguage()
{
    static DResourceLanguage language(tabexResources(), QStringLiteral("tabex"));
    return language;
}

// Codes of TabexThrowException and their strings; 2002 and 2013 do not exist.
unsigned stringOfCode(long code)
{
    if (code == 2)
        return 2001;
    if (code >= 3 && code <= 12)
        return unsigned(2000 + code);
    if (code >= 13 && code <= 20)
        return unsigned(2001 + code);
    return TabexString::GeneralError;
}

struct ConversionLogState
{
    bool started = false;
    long counter = 0;
    QString path;
};

ConversionLogState& logState()
{
    static ConversionLogState state;
    return state;
}

} // namespace

TabexException::TabexException() = default;

TabexException::TabexException(QString message)
    : m_strMessage(std::move(message))
{
}

TabexException::TabexException(const TabexException&) = default;
TabexException& TabexException::operator=(const TabexException&) = default;
TabexException::~TabexException() = default;

QString TabexException::GetErrorMessage() const
{
    return m_strMessage;
}

int TabexException::ReportError() const
{
    if (m_strMessage.isEmpty())
        return 1;
    if (qobject_cast<QApplication*>(QCoreApplication::instance())
        && QGuiApplication::platformName() != QLatin1String("offscreen"))
        DResourceLanguage::MessageBoxA(m_strMessage, DMB::OK | DMB::ICONERROR);
    return 1;
}

QString TabexFormat(const QString& format, const QStringList& arguments)
{
    QString out;
    out.reserve(format.size() + 32);
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c != u'%' || i + 1 == format.size()) {
            out.append(c);
            continue;
        }
        if (format[i + 1] == u'%') {
            out.append(u'%');
            ++i;
            continue;
        }
        // A conversion: flags, width and length modifiers up to the letter.
        qsizetype j = i + 1;
        while (j < format.size() && !format[j].isLetter())
            ++j;
        while (j < format.size() && (format[j] == u'l' || format[j] == u'h'))
            ++j;
        if (j == format.size()) {
            out.append(format.mid(i));
            break;
        }
        if (next < arguments.size())
            out.append(arguments[next]);
        ++next;
        i = j;
    }
    return out;
}

QString TabexLoadString(unsigned id)
{
    return tabexLanguage().LoadStringA(id);
}

void TabexThrowExceptionCode(long code, const QStringList& arguments)
{
    if (code == -1)
        throw TabexException();
    TabexThrowText(TabexFormat(TabexLoadString(stringOfCode(code)), arguments));
}

void TabexThrowText(const QString& text)
{
    const QString message = TabexLoadString(TabexString::DatabasePrefix) + text;
    TabexConversionLog(QStringLiteral("ERRORE: ") + message);
    throw TabexException(message);
}

QString TabexConversionLogPath()
{
    ConversionLogState& state = logState();
    if (state.path.isEmpty()) {
        QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        if (folder.isEmpty())
            folder = QDir::tempPath();
        QDir().mkpath(folder);
        state.path = folder + QStringLiteral("/Quarvel.log");
    }
    return state.path;
}

void TabexConversionLog(const QString& text)
{
    ConversionLogState& state = logState();
    const QString path = TabexConversionLogPath();
    if (!state.started) {
        state.started = true;
        QFile::remove(path);
    }
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral("-->"));
    line.replace(u'\n', QStringLiteral("-->"));
    if (line.contains(QLatin1String("ERRORE: DATABASE - ADODB.Fields")))
        return;
    // The log is one profile section written from the top: a header once, then
    // one key per entry, so appending keeps it a valid profile file.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    QByteArray out;
    if (file.size() == 0)
        out += "[Conversione database]\n";
    out += "Entry" + QByteArray::number(qlonglong(state.counter++)) + "=\"" + line.toUtf8()
        + "\"\n";
    file.write(out);
}

void TabexConversionLogException(const DException& exception)
{
    TabexConversionLog(exception.GetErrorMessage().left(255));
}
