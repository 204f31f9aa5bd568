#include <kernix/DTextUtil.h>

#include <kernix/DResourceHandle.h>

#include "library/KernixStrings.h"

#include <climits>
#include <cstdarg>

namespace {

bool isTrimmed(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

QString trimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmed(text[begin]))
        ++begin;
    while (end > begin && isTrimmed(text[end - 1]))
        --end;
    return text.mid(begin, end - begin).toString();
}

// The integer at the start of the text as the C library reads it: leading blanks,
// an optional sign, then figures; 0 without figures. Values beyond int saturate.
int leadingInt(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            break;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

} // namespace

QString DLoadString(const DResourceHandle* module, unsigned id)
{
    return module ? module->LoadString(id) : QString();
}

void DLimitString(QString& text, unsigned max, int keepLines)
{
    if (!keepLines) {
        qsizetype cut = text.indexOf(u'\r');
        if (cut >= 0)
            text.truncate(cut);
        cut = text.indexOf(u'\n');
        if (cut >= 0)
            text.truncate(cut);
    }
    if (quint64(text.size()) > max)
        text.truncate(qsizetype(max));
}

QString DTokenString(QString& text, const QString& defaultToken, QChar separator)
{
    const qsizetype pos = text.indexOf(separator);
    QString token;
    if (pos >= 0) {
        token = text.left(pos);
        text.remove(0, pos + 1);
    } else if (text.isEmpty()) {
        token = defaultToken;
    } else {
        token = text;
        text.clear();
    }
    return trimBlanks(token);
}

int DTokenInt(QString& text, int defaultValue, QChar separator)
{
    const qsizetype pos = text.indexOf(separator);
    if (pos >= 0) {
        const int value = leadingInt(QStringView(text).left(pos));
        text.remove(0, pos + 1);
        return value;
    }
    if (text.isEmpty())
        return defaultValue;
    const int value = leadingInt(text);
    text.clear();
    return value;
}

QString DFormatString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    QString text = QString::vasprintf(format, args);
    va_end(args);
    return text;
}

QString DFormatString(const QStringList& items, int count, const char* separator)
{
    const QString sep = separator ? QString::fromUtf8(separator) : QStringLiteral("\r\n");
    const int n = std::min<qsizetype>(std::max(count, 0), items.size());
    QString result;
    for (int i = 0; i < n; ++i) {
        if (!result.isEmpty())
            result += sep;
        result += items[i];
    }
    return result;
}

QString DCreateTextVersion(const char* stamp, const char* prefix, const char* suffix)
{
    static const char* const kMonths[]
        = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
    const QString text = QString::fromLatin1(stamp ? stamp : "");

    int month = 0;
    if (text.size() >= 7) {
        const QString name = text.mid(4, 3).toLower();
        for (int m = 0; m < 12; ++m) {
            if (name == QLatin1String(kMonths[m])) {
                month = m + 1;
                break;
            }
        }
    }
    const int day = text.size() > 7 ? leadingInt(QStringView(text).mid(7)) : 0;
    int year = 0;
    const qsizetype colon = text.indexOf(u':', 7);
    if (colon >= 0) {
        const qsizetype blank = text.indexOf(u' ', colon);
        if (blank >= 0)
            year = leadingInt(QStringView(text).mid(blank + 1));
    }

    QString version;
    if (prefix)
        version += QString::fromUtf8(prefix);
    version += KernixFormatString(KernixString::VersionDate, day, month, year);
    if (suffix)
        version += QString::fromUtf8(suffix);
    return version;
}
