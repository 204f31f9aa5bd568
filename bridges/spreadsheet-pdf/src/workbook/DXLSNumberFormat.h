#pragma once

// Numbers as a workbook shows them: the built-in number formats, the format codes
// the bridge meets (fixed decimals, thousands, percent, scientific, dates and times)
// and serial day numbers of dates. Texts follow the program's locale, so an Italian
// user reads "5.600,00" and "07/03/2014".

#include <QDateTime>
#include <QString>

// The code of a built-in format id; empty for an id without one.
QString DXLSBuiltinFormat(int id);
// The built-in id of a code, or -1.
int DXLSBuiltinFormatId(const QString& code);
// True when the code shows dates or times.
bool DXLSIsDateFormat(const QString& code);
// The value under the code ("General" or empty for the general form).
QString DXLSFormatValue(double value, const QString& code);
// The value without grouping, up to 15 significant digits, with the locale's
// decimal separator.
QString DXLSPlainNumber(double value);
// Serial day numbers of the 1900 date system (day 1 is 1 January 1900; the
// workbook's phantom 29 February 1900 is day 60).
QDateTime DXLSSerialToDate(double serial);
double DXLSDateToSerial(const QDateTime& date);
