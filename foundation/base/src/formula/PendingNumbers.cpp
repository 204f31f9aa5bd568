#include "formula/PendingNumbers.h"

#include <QLocale>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace kernix::pending {

QString numberDefaultDecimal()
{
    const QString decimal = QLocale::system().decimalPoint();
    return decimal.isEmpty() ? QStringLiteral(".") : decimal;
}

QString numberDefaultThousand()
{
    const QString thousand = QLocale::system().groupSeparator();
    return thousand == numberDefaultDecimal() ? QString() : thousand;
}

void numberFormatSeparators(const QString& format, QString& decimal, QString& thousand)
{
    // The common shape "#<t>##0<d>00": the text between the first '#' and the next
    // '#' is the thousands separator, the text between the last integer placeholder
    // and the first decimal '0' the decimal separator.
    decimal = numberDefaultDecimal();
    thousand = numberDefaultThousand();
    const qsizetype end = format.indexOf(QLatin1Char(';'));
    const QString section = end < 0 ? format : format.left(end);
    const qsizetype first = section.indexOf(QLatin1Char('#'));
    if (first >= 0) {
        qsizetype i = first + 1;
        QString text;
        while (
            i < section.size() && section[i] != QLatin1Char('#') && section[i] != QLatin1Char('0'))
            text += section[i++];
        if (i < section.size() && section[i] == QLatin1Char('#'))
            thousand = text;
    }
    qsizetype zero = section.indexOf(QLatin1Char('0'));
    if (zero >= 0) {
        qsizetype i = zero + 1;
        QString text;
        while (i < section.size() && section[i] != QLatin1Char('0')
            && section[i] != QLatin1Char('?') && section[i] != QLatin1Char('"'))
            text += section[i++];
        if (!text.isEmpty() && i < section.size())
            decimal = text;
    }
    if (thousand == decimal)
        thousand.clear();
}

int numberFormatDecimals(const QString& format)
{
    const qsizetype end = format.indexOf(QLatin1Char(';'));
    const QString section = end < 0 ? format : format.left(end);
    if (section.contains(QLatin1Char('?')) || section.isEmpty())
        return variableDecimals;
    QString decimal, thousand;
    numberFormatSeparators(format, decimal, thousand);
    const qsizetype at = section.indexOf(decimal);
    if (at < 0)
        return 0;
    int count = 0;
    for (qsizetype i = at + decimal.size(); i < section.size() && section[i] == QLatin1Char('0');
         ++i)
        ++count;
    return count;
}

static std::int64_t orderedBits(double x)
{
    std::int64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits < 0 ? -(bits & INT64_MAX) : bits;
}

bool numberEqual(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return false;
    const std::int64_t x = orderedBits(a);
    const std::int64_t y = orderedBits(b);
    return (x > y ? std::uint64_t(x) - std::uint64_t(y) : std::uint64_t(y) - std::uint64_t(x))
        <= 256;
}

bool numberIsZero(double x)
{
    return numberEqual(x, 0.0);
}

double numberRoundWhole(double x)
{
    return std::round(x);
}

static int decimalsFor(double value)
{
    if (std::fabs(value) < 2.220446049250313e-16)
        return 0;
    int e = 0;
    std::frexp(value, &e);
    const int n = 15 - int(e * 0.301029995664 + (e < 0 ? 0.0 : 0.999999999999999));
    return n < 0 ? 0 : n;
}

QString numberPlain(double value, int decimals, const QString& decimal)
{
    int n = decimalsFor(value);
    if (decimals != variableDecimals && decimals < n)
        n = decimals < 0 ? 0 : decimals;
    QString text = QString::number(value, 'f', n);
    if (n > 0) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    text.replace(QLatin1Char('.'), decimal);
    return text;
}

QString numberFormat(double value, const QString& format)
{
    QString decimal, thousand;
    numberFormatSeparators(format, decimal, thousand);
    const int decimals = format.isEmpty() ? variableDecimals : numberFormatDecimals(format);
    QString text = numberPlain(value, decimals, decimal);
    if (decimals > 0) {
        qsizetype at = text.indexOf(decimal);
        if (at < 0) {
            at = text.size();
            text += decimal;
        }
        const qsizetype have = text.size() - at - decimal.size();
        if (have < decimals)
            text += QString(decimals - have, QLatin1Char('0'));
    }
    return text;
}

unsigned char dateOrder()
{
    return 1;
}

int dateDays(int month, int year)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return days[month - 1] + (month == 2 && leap ? 1 : 0);
}

QString dateFormat(const QDateTime& date, const QString& format)
{
    Q_UNUSED(format);
    if (!date.isValid())
        return QString();
    return date.date().toString(QStringLiteral("d/M/yy"));
}

} // namespace kernix::pending
