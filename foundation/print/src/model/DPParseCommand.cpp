#include <folion/DPHeadFoot.h>

#include <kernix/DDate.h>
#include <kernix/DNumber.h>

#include <QDateTime>

#include <algorithm>
#include <climits>

namespace {

bool IsWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

} // namespace

QString DPParseCommand(QString& text)
{
    int i = 0;
    const int n = static_cast<int>(text.size());
    while (i < n && text[i].isSpace())
        ++i;
    if (i >= n) {
        text.clear();
        return QString();
    }
    QString token;
    if (IsWordChar(text[i])) {
        // Blanks inside a word do not break it.
        while (i < n && (IsWordChar(text[i]) || text[i].isSpace())) {
            if (!text[i].isSpace())
                token += text[i].toLower();
            ++i;
        }
    } else {
        token = text[i];
        ++i;
    }
    text.remove(0, i);
    return token;
}

int DPParseCommandInt(QString& text, int& value)
{
    int i = 0;
    const int n = static_cast<int>(text.size());
    while (i < n && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    const int digits = i;
    qint64 number = 0;
    while (i < n && text[i].isDigit() && number < 100000000000LL) {
        number = number * 10 + (text[i].unicode() - u'0');
        ++i;
    }
    if (i == digits)
        return 0;
    value = static_cast<int>(std::clamp<qint64>(negative ? -number : number, INT_MIN, INT_MAX));
    text.remove(0, i);
    return 1;
}

int DPParseCommandString(QString& text, QString& out)
{
    out.clear();
    int i = 0;
    const int n = static_cast<int>(text.size());
    while (i < n) {
        if (text[i] == QLatin1Char('"')) {
            if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                out += QLatin1Char('"');
                i += 2;
                continue;
            }
            text.remove(0, i + 1);
            return 1;
        }
        out += text[i];
        ++i;
    }
    return 0;
}

namespace {

enum FieldKind { fieldNone, fieldPage, fieldTotal, fieldDate, fieldIndex };

// Reads a key; a field only when its tokens are exactly a field with its arguments.
// The index reference is a field of rich texts only (withIndex); its level comes
// back in offset.
FieldKind ReadKey(QString key, QString& format, int& offset, bool withIndex = false)
{
    format.clear();
    offset = 0;
    if (DPParseCommand(key) != QLatin1String("stampa") || DPParseCommand(key) != QLatin1String("."))
        return fieldNone;
    const QString word = DPParseCommand(key);
    FieldKind kind = fieldNone;
    if (word == QLatin1String("numeropagina"))
        kind = fieldPage;
    else if (word == QLatin1String("numerototalepagine"))
        kind = fieldTotal;
    else if (word == QLatin1String("data"))
        kind = fieldDate;
    else if (withIndex && word == QLatin1String("riferimentoindice"))
        kind = fieldIndex;
    else
        return fieldNone;
    QString token = DPParseCommand(key);
    if (kind == fieldIndex && token == QLatin1String("(")) {
        // One token of digits only: the level.
        const QString level = DPParseCommand(key);
        if (level.isEmpty() || level.size() > 9)
            return fieldNone;
        for (const QChar c : level)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return fieldNone;
        offset = level.toInt();
        if (DPParseCommand(key) != QLatin1String(")"))
            return fieldNone;
        token = DPParseCommand(key);
    } else if (token == QLatin1String("(")) {
        token = DPParseCommand(key);
        if (token == QLatin1String("\"")) {
            if (!DPParseCommandString(key, format))
                return fieldNone;
            token = DPParseCommand(key);
        }
        if (kind == fieldTotal && token == QLatin1String(";")) {
            // One token, so a minus sign (a token of its own) makes the key ordinary.
            int32_t n = 0;
            const QString number = DPParseCommand(key);
            if (number.isEmpty() || !DNumberLong(number, n))
                return fieldNone;
            offset = n;
            token = DPParseCommand(key);
        }
        if (token != QLatin1String(")"))
            return fieldNone;
        token = DPParseCommand(key);
    }
    if (!token.isEmpty())
        return fieldNone;
    return kind;
}

} // namespace

namespace {

QString ExpandFields(const QString& text, int pageNumber, int totalPages,
    const std::function<QString(int)>* indexText, bool* usesPage, bool* usesTotal, bool* usesIndex)
{
    QString result;
    const int n = static_cast<int>(text.size());
    int i = 0;
    while (i < n) {
        if (text[i] != QLatin1Char('{')) {
            result += text[i++];
            continue;
        }
        int depth = 0;
        int close = -1;
        for (int j = i; j < n; ++j) {
            if (text[j] == QLatin1Char('{'))
                ++depth;
            else if (text[j] == QLatin1Char('}') && --depth == 0) {
                close = j;
                break;
            }
        }
        if (close < 0) {
            result += text.mid(i);
            break;
        }
        const QString key = text.mid(i + 1, close - i - 1);
        QString format;
        int offset = 0;
        QString value;
        switch (ReadKey(key, format, offset, indexText != nullptr)) {
        case fieldPage:
            if (usesPage)
                *usesPage = true;
            if (pageNumber <= 0) {
                value = text.mid(i, close - i + 1);
                break;
            }
            DNumber(double(pageNumber), format.isEmpty() ? QStringLiteral("0") : format, value);
            break;
        case fieldTotal:
            if (usesTotal)
                *usesTotal = true;
            DNumber(double(totalPages < 0 ? 9999 : totalPages),
                format.isEmpty() ? QStringLiteral("0") : format, value);
            break;
        case fieldDate:
            DDate(DTime::FromDateTime(QDateTime::currentDateTime()),
                format.isEmpty() ? DDateShort(0) : format, value);
            break;
        case fieldIndex:
            if (usesIndex)
                *usesIndex = true;
            if (indexText && *indexText)
                value = (*indexText)(offset);
            break;
        case fieldNone:
            value = text.mid(i, close - i + 1);
            break;
        }
        result += value;
        i = close + 1;
    }
    return result;
}

} // namespace

QString DPExpandFields(
    const QString& text, int pageNumber, int totalPages, bool* usesPage, bool* usesTotal)
{
    return ExpandFields(text, pageNumber, totalPages, nullptr, usesPage, usesTotal, nullptr);
}

QString DPExpandFieldsIndex(const QString& text, int pageNumber, int totalPages,
    const std::function<QString(int)>& indexText, bool* usesIndex, bool* usesTotal)
{
    return ExpandFields(text, pageNumber, totalPages, &indexText, nullptr, usesTotal, usesIndex);
}
