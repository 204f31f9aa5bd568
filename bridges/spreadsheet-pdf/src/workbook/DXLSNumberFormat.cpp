// A small formatter, not a complete one: codes with conditions, colours, fractions
// or text sections fall back to their first section or to the general form, which
// keeps every value readable.

#include "DXLSNumberFormat.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace {

struct Builtin
{
    int id;
    const char* code;
};

const Builtin kBuiltins[] = {
    {0, "General"},
    {1, "0"},
    {2, "0.00"},
    {3, "#,##0"},
    {4, "#,##0.00"},
    {9, "0%"},
    {10, "0.00%"},
    {11, "0.00E+00"},
    {12, "# ?/?"},
    {13, "# ?\?/??"},
    {14, "dd/mm/yyyy"},
    {15, "d-mmm-yy"},
    {16, "d-mmm"},
    {17, "mmm-yy"},
    {18, "h:mm AM/PM"},
    {19, "h:mm:ss AM/PM"},
    {20, "h:mm"},
    {21, "h:mm:ss"},
    {22, "dd/mm/yyyy hh:mm"},
    {37, "#,##0 ;(#,##0)"},
    {38, "#,##0 ;[Red](#,##0)"},
    {39, "#,##0.00;(#,##0.00)"},
    {40, "#,##0.00;[Red](#,##0.00)"},
    {45, "mm:ss"},
    {46, "[h]:mm:ss"},
    {47, "mmss.0"},
    {48, "##0.0E+0"},
    {49, "@"},
};

// The code's sections, split at ";" outside quotes and brackets.
QStringList Sections(const QString& code)
{
    QStringList sections;
    QString current;
    bool quoted = false;
    bool bracket = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar ch = code[i];
        if (ch == QLatin1Char('\\') && i + 1 < code.size() && !quoted) {
            current += ch;
            current += code[++i];
            continue;
        }
        if (ch == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && ch == QLatin1Char('['))
            bracket = true;
        else if (!quoted && ch == QLatin1Char(']'))
            bracket = false;
        if (ch == QLatin1Char(';') && !quoted && !bracket) {
            sections.append(current);
            current.clear();
            continue;
        }
        current += ch;
    }
    sections.append(current);
    return sections;
}

// The section without quoted texts, escapes and brackets: what decides its kind.
QString Bare(const QString& section)
{
    QString bare;
    bool quoted = false;
    bool bracket = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar ch = section[i];
        if (!quoted && ch == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        if (ch == QLatin1Char('"')) {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (ch == QLatin1Char('['))
            bracket = true;
        else if (ch == QLatin1Char(']'))
            bracket = false;
        else if (!bracket)
            bare += ch;
    }
    return bare;
}

QString General(double value)
{
    if (value == std::floor(value) && std::fabs(value) < 1e11)
        return QLocale().toString(qint64(value)).remove(QLocale().groupSeparator());
    QString text = QString::number(value, 'G', 10);
    text.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return text;
}

QString FormatDate(double serial, const QString& section)
{
    const QDateTime date = DXLSSerialToDate(serial);
    if (!date.isValid())
        return General(serial);
    const QLocale locale;
    const bool ampm = section.contains(QLatin1String("AM/PM"), Qt::CaseInsensitive);
    QString out;
    const QString lower = section.toLower();
    bool lastWasHour = false;
    for (qsizetype i = 0; i < section.size();) {
        const QChar ch = lower[i];
        if (section[i] == QLatin1Char('"')) {
            const qsizetype end = section.indexOf(QLatin1Char('"'), i + 1);
            out += section.mid(i + 1, (end < 0 ? section.size() : end) - i - 1);
            i = end < 0 ? section.size() : end + 1;
            continue;
        }
        if (section[i] == QLatin1Char('\\') && i + 1 < section.size()) {
            out += section[i + 1];
            i += 2;
            continue;
        }
        if (section[i] == QLatin1Char('[')) {
            const qsizetype end = section.indexOf(QLatin1Char(']'), i);
            const QString inside = lower.mid(i + 1, (end < 0 ? section.size() : end) - i - 1);
            if (inside == QLatin1String("h") || inside == QLatin1String("hh"))
                out += QString::number(qint64(std::floor(serial * 24)));
            i = end < 0 ? section.size() : end + 1;
            continue;
        }
        if (lower.mid(i, 5) == QLatin1String("am/pm")) {
            out += date.time().hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            i += 5;
            continue;
        }
        qsizetype run = 1;
        while (i + run < section.size() && lower[i + run] == ch)
            ++run;
        if (ch == QLatin1Char('y')) {
            out += run <= 2
                ? QStringLiteral("%1").arg(date.date().year() % 100, 2, 10, QLatin1Char('0'))
                : QString::number(date.date().year());
        } else if (ch == QLatin1Char('d')) {
            if (run == 1)
                out += QString::number(date.date().day());
            else if (run == 2)
                out += QStringLiteral("%1").arg(date.date().day(), 2, 10, QLatin1Char('0'));
            else
                out += locale.dayName(
                    date.date().dayOfWeek(), run == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
        } else if (ch == QLatin1Char('m')) {
            // Minutes after an hour or before seconds, else the month.
            qsizetype k = i + run;
            while (k < section.size() && !lower[k].isLetter())
                ++k;
            const bool minutes
                = run <= 2 && (lastWasHour || (k < section.size() && lower[k] == QLatin1Char('s')));
            if (minutes)
                out += QStringLiteral("%1").arg(
                    date.time().minute(), run == 2 ? 2 : 1, 10, QLatin1Char('0'));
            else if (run <= 2)
                out += QStringLiteral("%1").arg(date.date().month(), run, 10, QLatin1Char('0'));
            else
                out += locale.monthName(
                    date.date().month(), run == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
        } else if (ch == QLatin1Char('h')) {
            int hour = date.time().hour();
            if (ampm)
                hour = hour % 12 == 0 ? 12 : hour % 12;
            out += QStringLiteral("%1").arg(hour, run >= 2 ? 2 : 1, 10, QLatin1Char('0'));
        } else if (ch == QLatin1Char('s')) {
            out += QStringLiteral("%1").arg(
                date.time().second(), run >= 2 ? 2 : 1, 10, QLatin1Char('0'));
        } else {
            out += section.mid(i, run);
        }
        if (ch.isLetter())
            lastWasHour = ch == QLatin1Char('h');
        i += run;
    }
    return out;
}

QString FormatNumber(double value, const QString& section, bool negativeSection)
{
    const QString bare = Bare(section);
    const QLocale locale;
    double v = negativeSection ? std::fabs(value) : value;
    const bool percent = bare.contains(QLatin1Char('%'));
    if (percent)
        v *= 100;
    const qsizetype point = bare.indexOf(QLatin1Char('.'));
    int decimals = 0;
    if (point >= 0)
        for (qsizetype i = point + 1; i < bare.size() && QStringLiteral("0#?").contains(bare[i]);
             ++i)
            ++decimals;
    const qsizetype exponent = bare.indexOf(QLatin1Char('E'), Qt::CaseInsensitive);
    QString number;
    if (exponent >= 0) {
        number = QString::number(v, 'E', decimals);
        number.replace(QLatin1Char('.'), locale.decimalPoint());
    } else {
        const qsizetype integerEnd = point >= 0 ? point : bare.size();
        const bool grouping = bare.left(integerEnd).contains(QLatin1Char(','));
        QLocale shown = locale;
        if (!grouping)
            shown.setNumberOptions(QLocale::OmitGroupSeparator);
        number = shown.toString(v, 'f', decimals);
    }
    // The literal texts before and after the digits.
    QString prefix;
    QString suffix;
    bool digitsSeen = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar ch = section[i];
        QString literal;
        if (ch == QLatin1Char('"')) {
            const qsizetype end = section.indexOf(QLatin1Char('"'), i + 1);
            literal = section.mid(i + 1, (end < 0 ? section.size() : end) - i - 1);
            i = end < 0 ? section.size() : end;
        } else if (ch == QLatin1Char('\\') && i + 1 < section.size()) {
            literal = section[++i];
        } else if (ch == QLatin1Char('[')) {
            const qsizetype end = section.indexOf(QLatin1Char(']'), i);
            const QString inside = section.mid(i + 1, (end < 0 ? section.size() : end) - i - 1);
            // A currency in brackets: [$€-410]
            if (inside.startsWith(QLatin1Char('$')))
                literal = inside.mid(1).section(QLatin1Char('-'), 0, 0);
            i = end < 0 ? section.size() : end;
        } else if (QStringLiteral("0#?.,Ee+-").contains(ch)) {
            if (ch != QLatin1Char('-') && ch != QLatin1Char('+'))
                digitsSeen = true;
            else if (!digitsSeen)
                literal = ch;
            continue;
        } else if (ch == QLatin1Char('_') || ch == QLatin1Char('*')) {
            ++i;
            if (ch == QLatin1Char('_'))
                literal = QStringLiteral(" ");
        } else if (ch == QLatin1Char('%')) {
            literal = QStringLiteral("%");
        } else {
            literal = ch;
        }
        (digitsSeen ? suffix : prefix) += literal;
    }
    return prefix + number + suffix;
}

} // namespace

QString DXLSBuiltinFormat(int id)
{
    for (const Builtin& b : kBuiltins)
        if (b.id == id)
            return QString::fromLatin1(b.code);
    return QString();
}

int DXLSBuiltinFormatId(const QString& code)
{
    for (const Builtin& b : kBuiltins)
        if (code == QLatin1String(b.code))
            return b.id;
    return -1;
}

bool DXLSIsDateFormat(const QString& code)
{
    const QString bare = Bare(Sections(code).first()).toLower();
    if (bare == QLatin1String("general"))
        return false;
    for (const QChar ch : bare)
        if (ch == QLatin1Char('d') || ch == QLatin1Char('m') || ch == QLatin1Char('y')
            || ch == QLatin1Char('h') || ch == QLatin1Char('s'))
            return true;
    // [h]:mm:ss keeps its hours in brackets.
    return code.contains(QLatin1String("[h]"), Qt::CaseInsensitive);
}

QString DXLSFormatValue(double value, const QString& code)
{
    if (!std::isfinite(value))
        return QStringLiteral("#NUM!");
    if (code.isEmpty() || code.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0
        || code == QLatin1String("@"))
        return General(value);
    const QStringList sections = Sections(code);
    QString section = sections.first();
    bool negativeSection = false;
    if (value < 0 && sections.size() > 1) {
        section = sections.at(1);
        negativeSection = true;
    } else if (value == 0 && sections.size() > 2) {
        section = sections.at(2);
    }
    if (section.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return General(value);
    if (DXLSIsDateFormat(section))
        return FormatDate(value, section);
    if (!Bare(section).contains(QRegularExpression(QStringLiteral("[0#?]"))))
        return Bare(section).isEmpty() && !section.contains(QLatin1Char('"'))
            ? General(value)
            : FormatNumber(value, section, negativeSection);
    return FormatNumber(value, section, negativeSection);
}

QString DXLSPlainNumber(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("#NUM!");
    QString text = QString::number(value, 'g', 15);
    text.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return text;
}

QDateTime DXLSSerialToDate(double serial)
{
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466)
        return QDateTime();
    double day = std::floor(serial);
    const double fraction = serial - day;
    // Day 60 is the phantom 29 February 1900; days after it are one day late.
    if (day >= 61)
        day -= 1;
    else if (day == 60)
        day = 59;
    const QDate date = QDate(1899, 12, 31).addDays(qint64(day));
    const qint64 msecs = qint64(std::llround(fraction * 86400.0)) * 1000;
    return QDateTime(date, QTime(0, 0), Qt::UTC).addMSecs(msecs);
}

double DXLSDateToSerial(const QDateTime& date)
{
    qint64 days = QDate(1899, 12, 31).daysTo(date.date());
    if (days >= 60)
        days += 1;
    return double(days) + date.time().msecsSinceStartOfDay() / 86400000.0;
}
