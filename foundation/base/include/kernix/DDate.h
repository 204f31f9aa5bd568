#pragma once

// Dates: the date value CDate, the time value DTime, the international date
// settings read from the user's locale, the date-format language, the writer of
// dates by a format, the edit picture a date control shows while the user types,
// and the reader of typed dates.
//
// CDate is an OLE day count: days since 30 December 1899, the fraction being the
// time of day (dates before that day store a negative day with a positive time
// fraction), with a status valid, invalid or null (no date).
//
// DTime is a count of seconds since 1 January 1970 UTC, read in local time; 0
// stands for no date and -1 for an invalid date.
//
// Zone-less dates. The suite's dates carry no time zone: a date that is typed,
// shown, stored in a file or a database, exported or computed in a formula is a
// calendar day and a clock time, the same in every zone. Where such a date
// travels as a QDateTime, its time spec is Qt::UTC and its date() and time() are
// that day and clock time: the UTC spec is only a carrier that has no rules of
// its own, so the value never passes through local time, whose rules would lose
// the days whose midnight never happened (31 May 1970 in Rome, when clocks went
// from 0:00 to 1:00) and move the clock times of the days the hour changes.
// DDateTimeMake makes such a value, DDateTimePlain takes the day and clock time
// that any QDateTime shows (a local one too, even one in a skipped hour, which Qt
// holds as invalid), and DDateTimeNow gives the current local day and clock time
// in this form, so that a date compares with the present as two clock readings.
// Only DTime, a moment, goes through local time.
//
// Date formats use Italian code letters: g (giorno) day, M month, a (anno) year,
// H hour 0-23, h hour 1-12, m minute, s second, t the AM/PM designator; a run of
// equal letters is one element whose length chooses its form ("gg/MM/aaaa",
// "gggg g MMMM aaaa"); text between double quotes is literal.
//
// Years typed with one or two figures mean 2000 to 2049 (00 to 49) and 1950 to
// 1999 (50 to 99); with three figures, 1000 plus the number (975 is 1975); four
// figures are taken as typed. DDateExpandYear is that one rule; every reader of
// typed dates uses it.

#include <kernix/kernix_export.h>

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>

// Dates the suite reads, writes and counts as valid.
constexpr int DDATE_YEAR_MIN = 1970;
constexpr int DDATE_YEAR_MAX = 3000;

class KERNIX_EXPORT DTime
{
public:
    DTime() = default;
    explicit DTime(int64_t seconds)
        : m_time(seconds)
    {
    }
    // The moment at which local clocks showed the day and clock time of the value
    // (DDateTimePlain); a clock time that local clocks skipped counts as read
    // before the change (2:30 on the day summer time starts is 3:30 summer time),
    // one they showed twice as one of those two moments, which both read back as
    // that clock time. No date gives 0.
    static DTime FromDateTime(const QDateTime& value);
    static DTime FromLocal(
        int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    int64_t GetTime() const { return m_time; }
    bool IsNoDate() const { return m_time == 0; }
    bool IsInvalid() const { return m_time == -1; }
    // The moment in local time (a time spec of Qt::LocalTime).
    QDateTime ToLocal() const;

    bool operator==(const DTime& other) const { return m_time == other.m_time; }
    bool operator!=(const DTime& other) const { return m_time != other.m_time; }

private:
    int64_t m_time = 0;
};

class KERNIX_EXPORT CDate
{
public:
    enum DateTimeStatus { valid = 0, invalid = 1, null = 2 };

    CDate() = default;
    explicit CDate(const DTime& time);
    CDate(int year, int month, int day);
    // Day count and status as they stand.
    CDate(double dt, DateTimeStatus status);

    int SetDate(int year, int month, int day);
    // Date and time; 1 when they exist, else 0 with the status invalid.
    int SetDateTime(int year, int month, int day, int hour, int minute, int second);
    void SetNull() { m_status = null; }
    void SetStatus(DateTimeStatus status) { m_status = status; }
    DateTimeStatus GetStatus() const { return m_status; }
    int IsNull() const { return m_status == null ? 1 : 0; }
    // Valid status and a year from DDATE_YEAR_MIN to DDATE_YEAR_MAX.
    int IsValid() const;

    operator DTime() const;

    // Parts of the date; -1 when the status is not valid. Weekday 1 is Sunday.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;
    int GetDayOfYear() const;

    // The day and time as Qt values, the date-time zone-less (DDateTimeMake);
    // null when the status is not valid.
    QDate ToQDate() const;
    QDateTime ToQDateTime() const;
    static CDate FromQDate(const QDate& date);
    // The day and clock time the value shows (DDateTimePlain).
    static CDate FromQDateTime(const QDateTime& dateTime);

    // The C library's strftime codes (not the suite's code letters); empty text
    // for a null date.
    QString Format(const char* format) const;

    // Moved by whole days; the result is always marked valid.
    CDate operator+(int days) const;
    CDate operator-(int days) const;
    CDate& operator+=(int days);
    CDate& operator-=(int days);
    // Whole days from the other date to this one.
    int operator-(const CDate& other) const;

    int operator==(const CDate& other) const;
    int operator!=(const CDate& other) const { return !(*this == other); }
    int operator<(const CDate& other) const;
    int operator<=(const CDate& other) const;
    int operator>(const CDate& other) const;
    int operator>=(const CDate& other) const;

    double m_dt = 0;
    DateTimeStatus m_status = null;
};

enum DDatePart_e { ddatePartDate = 0, ddatePartTime = 1 };

// International date settings, read from the user's locale when the library
// loads and by DDateLoadInternational; DDateSetInternational sets them as given
// (tests, or a program with its own regional choices).
struct DDateInternationalInfo
{
    QString m_strLong = QStringLiteral("gggg g MMMM aaaa");
    QString m_strShort = QStringLiteral("g/M/aa");
    QString m_strTime = QStringLiteral("H.mm.ss");
    QString m_strTimeSeparator = QStringLiteral(".");
    QString m_strDateSeparator = QStringLiteral("/");
    QString m_strAM;
    QString m_strPM;
    unsigned char m_nOrder = 1; // 0 month-day-year, 1 day-month-year, 2 year-month-day
};

// A zone-less date-time (see the opening note): the day and clock time as given,
// with the time spec Qt::UTC; invalid when the day or the time is.
KERNIX_EXPORT QDateTime DDateTimeMake(const QDate& date, const QTime& time = QTime(0, 0));
// The day and clock time that the value shows, in any time spec, as a zone-less
// date-time; a value without a day or a time gives an invalid one.
KERNIX_EXPORT QDateTime DDateTimePlain(const QDateTime& value);
// The current local day and clock time, zone-less.
KERNIX_EXPORT QDateTime DDateTimeNow();

KERNIX_EXPORT CDate DDateGetCurrentDate();
KERNIX_EXPORT CDate DDateConvert(const DTime& time, int withTime);
// Raises DGenericException when the date cannot be held as a time value.
KERNIX_EXPORT DTime DDateConvert(const CDate& date, int withTime);
KERNIX_EXPORT int DDateCompareDate(const DTime& a, const DTime& b);
KERNIX_EXPORT int DDateCompareDate(const CDate& a, const CDate& b);

KERNIX_EXPORT char DDateCharSeparator(DDatePart_e part);
KERNIX_EXPORT QString DDateSeparator(DDatePart_e part);
KERNIX_EXPORT unsigned char DDateFormat();
KERNIX_EXPORT void DDateLoadInternational();
KERNIX_EXPORT void DDateSetInternational(const DDateInternationalInfo& info);
KERNIX_EXPORT DDateInternationalInfo DDateGetInternational();
KERNIX_EXPORT QString DDateDefaultEditPicture();
// The formats offered by the date-format dialog.
KERNIX_EXPORT QStringList& DDateProposedFormats();

KERNIX_EXPORT QString DDateLong(int withTime = 0);
KERNIX_EXPORT QString DDateShort(int withTime = 0);
KERNIX_EXPORT QString DDateMonth(int month, int abbreviated = 0);
KERNIX_EXPORT QString DDateWeekday(int weekday, int abbreviated = 0);

// Writes the date by the format (a null format: the short format). Null dates
// write nothing, invalid ones "Non valida!".
KERNIX_EXPORT int DDate(const CDate& date, const QString& format, QString& text);
KERNIX_EXPORT int DDate(const DTime& time, const QString& format, QString& text);

// The edit picture of a format; the default edit picture for a null format.
KERNIX_EXPORT QString DDateGetEditPicture(const QString& format);
KERNIX_EXPORT int DDateEdit(const CDate& date, const QString& format, QString& text);
KERNIX_EXPORT int DDateEdit(const DTime& time, const QString& format, QString& text);
// Reads typed text by the edit picture of the format: 1 and the target set, or 0
// and the target unchanged. Blank text reads as no date.
KERNIX_EXPORT int DDateEdit(QStringView text, const QString& format, CDate& date);
KERNIX_EXPORT int DDateEdit(QStringView text, const QString& format, DTime& time);

// The year meant by a typed year number (see the header's opening note).
KERNIX_EXPORT int DDateExpandYear(int typed);
// The date and time of the parts when they exist and the year lies from
// DDATE_YEAR_MIN to DDATE_YEAR_MAX; 0 otherwise, with date untouched.
KERNIX_EXPORT int DDateMake(
    int year, int month, int day, int hour, int minute, int second, CDate& date);

// A date and time typed free-form, as formulas and cells accept them: one or
// two groups, a date group of two or three numbers separated by '/' or '-' and
// a time group of two or three numbers separated by '.' or ':', white space
// allowed around every separator, in either order ("31/12/99 12:30",
// "12:30 31/12/1999"). The date group is read in the given date order (0
// month-day-year, 1 day-month-year, 2 year-month-day) with a missing third
// number taken as 0, so "5/3" is 5 March 2000; years go through
// DDateExpandYear. Reading stops after the last number; *end receives that
// position. A time alone is that time on 30 December 1899 (day 0). Returns 1 with
// the result set, or 0 for anything else (one group kind twice, a missing number,
// a number beyond 2147483647, a day that does not exist, a year outside
// DDATE_YEAR_MIN to DDATE_YEAR_MAX).
struct DDateTyped
{
    int m_bDate = 0; // a date group was read
    int m_bTime = 0; // a time group was read
    CDate m_date;
};
KERNIX_EXPORT int DDateReadGroups(
    QStringView text, unsigned char order, DDateTyped& result, qsizetype* end = nullptr);

KERNIX_EXPORT bool DDateIsLeapYear(int year);
KERNIX_EXPORT int DDateDays(int month, int year);
// The prompt for typed text that does not fit the format.
KERNIX_EXPORT QString DDateMessage(const QString& format);
