#pragma once

// Number and date helpers that the formula language and the variant need from
// the number-format and date-format parts of the library. They stand here, small
// and private, until those parts are in; each one is then a forwarding line.

#include <QDateTime>
#include <QString>

namespace kernix::pending {

// Decimals given as "as many as the value needs".
constexpr int variableDecimals = int(0x80000000);

// Decimal and thousands separators of plain numbers.
QString numberDefaultDecimal();
QString numberDefaultThousand();

// Separators and decimals of the first section of a number format; the plain
// numbers' ones when the format does not say.
void numberFormatSeparators(const QString& format, QString& decimal, QString& thousand);
int numberFormatDecimals(const QString& format);

// Equality within 256 units in the last place; zero by the same test.
bool numberEqual(double a, double b);
bool numberIsZero(double x);

// Whole number, halves away from zero.
double numberRoundWhole(double x);

// The value with that many decimals (or variable), the decimal separator, no
// thousands separator, a leading zero below 1; trailing zero decimals dropped.
QString numberPlain(double value, int decimals, const QString& decimal);

// The value written by a number format (the system's number format when empty).
QString numberFormat(double value, const QString& format);

// Order of day, month and year in typed dates: 0 M/D/Y, 1 D/M/Y, 2 Y/M/D.
unsigned char dateOrder();
int dateDays(int month, int year);

// The date written by a date format (the short format when empty).
QString dateFormat(const QDateTime& date, const QString& format);

} // namespace kernix::pending
