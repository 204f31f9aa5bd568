// The date value CDate and the time value DTime, and the conversions between
// them.
//
// An OLE day count stores a day before 30 December 1899 as a negative whole part
// with a positive time fraction (-1.25 is 29 December 1899 at 6:00), so
// arithmetic and ordering go through the continuous scale (-0.75 for that
// moment) and back.

#include <kernix/DDate.h>

#include <kernix/DException.h>

#include "library/KernixStrings.h"

#include <QTimeZone>

#include <cmath>
#include <ctime>

namespace {

constexpr qint64 kJulianDayZero = 2415019; // 30 December 1899
constexpr int kOleYearMin = 100;
constexpr int kOleYearMax = 9999;

double ToContinuous(double dt)
{
    const double days = std::trunc(dt);
    return days + std::fabs(dt - days);
}

double FromContinuous(double scale)
{
    const double days = std::floor(scale);
    const double fraction = scale - days;
    return days >= 0 ? days + fraction : days - fraction;
}

struct Parts
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    QDate date;
};

// The calendar parts of an OLE day count, rounded to the second.
bool SplitDate(double dt, Parts& parts)
{
    // Beyond any calendar date (stored or pasted values can hold anything): the
    // conversion to a whole day count below would not fit.
    if (!std::isfinite(dt) || std::fabs(dt) > 1e9)
        return false;
    qint64 days = qint64(std::trunc(dt));
    qint64 seconds = std::llround(std::fabs(dt - double(days)) * 86400.0);
    if (seconds >= 86400) {
        seconds -= 86400;
        days += 1;
    }
    parts.date = QDate::fromJulianDay(days + kJulianDayZero);
    if (!parts.date.isValid())
        return false;
    parts.year = parts.date.year();
    parts.month = parts.date.month();
    parts.day = parts.date.day();
    parts.hour = int(seconds / 3600);
    parts.minute = int(seconds / 60 % 60);
    parts.second = int(seconds % 60);
    return true;
}

bool JoinDate(int year, int month, int day, int hour, int minute, int second, double& dt)
{
    if (year < kOleYearMin || year > kOleYearMax || hour < 0 || hour > 23 || minute < 0
        || minute > 59 || second < 0 || second > 59)
        return false;
    const QDate date(year, month, day);
    if (!date.isValid())
        return false;
    const double days = double(date.toJulianDay() - kJulianDayZero);
    const double fraction = (hour * 3600 + minute * 60 + second) / 86400.0;
    dt = days >= 0 ? days + fraction : days - fraction;
    return true;
}

} // namespace

// ---- DTime -----------------------------------------------------------------------------

DTime DTime::FromDateTime(const QDateTime& value)
{
    const QDateTime plain = DDateTimePlain(value);
    if (!plain.isValid())
        return DTime();
    const QDateTime local(plain.date(), plain.time(), Qt::LocalTime);
    if (local.isValid())
        return DTime(local.toSecsSinceEpoch());
    // Qt holds a clock time that local clocks skipped as invalid: it is read with
    // the offset in force before the skip, as the C library reads it. A day
    // before, that offset still holds: the rules never change twice in a day.
    const qint64 clock = plain.toSecsSinceEpoch();
    const int before = QDateTime::fromSecsSinceEpoch(clock - 86400, Qt::LocalTime).offsetFromUtc();
    return DTime(clock - before);
}

DTime DTime::FromLocal(int year, int month, int day, int hour, int minute, int second)
{
    return FromDateTime(DDateTimeMake(QDate(year, month, day), QTime(hour, minute, second)));
}

QDateTime DTime::ToLocal() const
{
    return QDateTime::fromSecsSinceEpoch(m_time);
}

// ---- CDate -----------------------------------------------------------------------------

CDate::CDate(const DTime& time)
{
    *this = DDateConvert(time, 0);
}

CDate::CDate(int year, int month, int day)
{
    SetDate(year, month, day);
}

CDate::CDate(double dt, DateTimeStatus status)
    : m_dt(dt)
    , m_status(status)
{
}

int CDate::SetDate(int year, int month, int day)
{
    return SetDateTime(year, month, day, 0, 0, 0);
}

int CDate::SetDateTime(int year, int month, int day, int hour, int minute, int second)
{
    double dt = 0;
    if (!JoinDate(year, month, day, hour, minute, second, dt)) {
        m_dt = 0;
        m_status = invalid;
        return 0;
    }
    m_dt = dt;
    m_status = valid;
    return 1;
}

int CDate::IsValid() const
{
    if (m_status != valid)
        return 0;
    const int year = GetYear();
    return (year >= DDATE_YEAR_MIN && year <= DDATE_YEAR_MAX) ? 1 : 0;
}

CDate::operator DTime() const
{
    return DDateConvert(*this, 0);
}

#define CDATE_PART(name, member)                                                                   \
    int CDate::name() const                                                                        \
    {                                                                                              \
        Parts parts;                                                                               \
        if (m_status != valid || !SplitDate(m_dt, parts))                                          \
            return -1;                                                                             \
        return parts.member;                                                                       \
    }

CDATE_PART(GetYear, year)
CDATE_PART(GetMonth, month)
CDATE_PART(GetDay, day)
CDATE_PART(GetHour, hour)
CDATE_PART(GetMinute, minute)
CDATE_PART(GetSecond, second)
#undef CDATE_PART

int CDate::GetDayOfWeek() const
{
    Parts parts;
    if (m_status != valid || !SplitDate(m_dt, parts))
        return -1;
    return parts.date.dayOfWeek() % 7 + 1;
}

int CDate::GetDayOfYear() const
{
    Parts parts;
    if (m_status != valid || !SplitDate(m_dt, parts))
        return -1;
    return parts.date.dayOfYear();
}

QDate CDate::ToQDate() const
{
    Parts parts;
    if (m_status != valid || !SplitDate(m_dt, parts))
        return QDate();
    return parts.date;
}

QDateTime CDate::ToQDateTime() const
{
    Parts parts;
    if (m_status != valid || !SplitDate(m_dt, parts))
        return QDateTime();
    return DDateTimeMake(parts.date, QTime(parts.hour, parts.minute, parts.second));
}

CDate CDate::FromQDate(const QDate& date)
{
    CDate result;
    if (date.isValid())
        result.SetDate(date.year(), date.month(), date.day());
    return result;
}

CDate CDate::FromQDateTime(const QDateTime& dateTime)
{
    CDate result;
    const QDateTime plain = DDateTimePlain(dateTime);
    if (plain.isValid()) {
        const QDate d = plain.date();
        const QTime t = plain.time();
        result.SetDateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
    }
    return result;
}

QString CDate::Format(const char* format) const
{
    if (m_status == null)
        return QString();
    Parts parts;
    if (m_status != valid || !SplitDate(m_dt, parts) || !format)
        return QString();
    std::tm tm {};
    tm.tm_year = parts.year - 1900;
    tm.tm_mon = parts.month - 1;
    tm.tm_mday = parts.day;
    tm.tm_hour = parts.hour;
    tm.tm_min = parts.minute;
    tm.tm_sec = parts.second;
    tm.tm_wday = parts.date.dayOfWeek() % 7;
    tm.tm_yday = parts.date.dayOfYear() - 1;
    tm.tm_isdst = -1;
    char buffer[512];
    const size_t length = std::strftime(buffer, sizeof buffer, format, &tm);
    return QString::fromLocal8Bit(buffer, qsizetype(length));
}

CDate CDate::operator+(int days) const
{
    return CDate(FromContinuous(ToContinuous(m_dt) + days), valid);
}

CDate CDate::operator-(int days) const
{
    return CDate(FromContinuous(ToContinuous(m_dt) - days), valid);
}

CDate& CDate::operator+=(int days)
{
    *this = *this + days;
    return *this;
}

CDate& CDate::operator-=(int days)
{
    *this = *this - days;
    return *this;
}

int CDate::operator-(const CDate& other) const
{
    double difference = ToContinuous(m_dt) - ToContinuous(other.m_dt);
    difference += difference >= 0 ? 0.5 / 86400.0 : -0.5 / 86400.0;
    return int(std::trunc(difference));
}

int CDate::operator==(const CDate& other) const
{
    if (m_status != other.m_status)
        return 0;
    if (m_status == null)
        return 1;
    return (m_status == valid && m_dt == other.m_dt) ? 1 : 0;
}

int CDate::operator<(const CDate& other) const
{
    return (m_status == valid && other.m_status == valid
               && ToContinuous(m_dt) < ToContinuous(other.m_dt))
        ? 1
        : 0;
}

int CDate::operator>(const CDate& other) const
{
    return other < *this;
}

int CDate::operator<=(const CDate& other) const
{
    return (*this < other || *this == other) ? 1 : 0;
}

int CDate::operator>=(const CDate& other) const
{
    return (*this > other || *this == other) ? 1 : 0;
}

// ---- conversions ------------------------------------------------------------------------

QDateTime DDateTimeMake(const QDate& date, const QTime& time)
{
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(date, time, Qt::UTC);
}

QDateTime DDateTimePlain(const QDateTime& value)
{
    // date() and time() hold the clock reading even when Qt calls a local value
    // invalid because local clocks skipped it.
    return DDateTimeMake(value.date(), value.time());
}

QDateTime DDateTimeNow()
{
    return DDateTimePlain(QDateTime::currentDateTime());
}

CDate DDateGetCurrentDate()
{
    return CDate::FromQDate(QDate::currentDate());
}

CDate DDateConvert(const DTime& time, int withTime)
{
    if (time.IsNoDate())
        return CDate();
    if (time.IsInvalid())
        return CDate(0, CDate::invalid);
    const QDateTime local = time.ToLocal();
    CDate result;
    const QDate d = local.date();
    if (withTime) {
        const QTime t = local.time();
        result.SetDateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
    } else {
        result.SetDate(d.year(), d.month(), d.day());
    }
    return result;
}

DTime DDateConvert(const CDate& date, int withTime)
{
    if (date.m_status == CDate::null)
        return DTime(0);
    Parts parts;
    if (date.m_status != CDate::valid || !SplitDate(date.m_dt, parts))
        return DTime(-1);
    if (parts.year < 1900 || parts.year > DDATE_YEAR_MAX)
        throw DGenericException(KernixLoadString(KernixString::DateInvalid));
    const QTime time = withTime ? QTime(parts.hour, parts.minute, parts.second) : QTime(0, 0);
    const qint64 seconds = DTime::FromDateTime(DDateTimeMake(parts.date, time)).GetTime();
    // 0 and -1 mean no date and invalid date: a time value must come after them.
    if (seconds < 1)
        throw DGenericException(KernixLoadString(KernixString::DateInvalid));
    return DTime(seconds);
}

int DDateCompareDate(const DTime& a, const DTime& b)
{
    return DDateCompareDate(DDateConvert(a, 0), DDateConvert(b, 0));
}

int DDateCompareDate(const CDate& a, const CDate& b)
{
    if (a.GetYear() != b.GetYear())
        return a.GetYear() - b.GetYear();
    if (a.GetMonth() != b.GetMonth())
        return a.GetMonth() - b.GetMonth();
    return a.GetDay() - b.GetDay();
}

bool DDateIsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DDateDays(int month, int year)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return days[month - 1] + ((month == 2 && DDateIsLeapYear(year)) ? 1 : 0);
}

int DDateExpandYear(int typed)
{
    if (typed < 0)
        return typed;
    if (typed < 50)
        return 2000 + typed;
    if (typed < 100)
        return 1900 + typed;
    if (typed < 1000)
        return 1000 + typed;
    return typed;
}

int DDateMake(int year, int month, int day, int hour, int minute, int second, CDate& date)
{
    if (year < DDATE_YEAR_MIN || year > DDATE_YEAR_MAX || month < 1 || month > 12 || day < 1
        || day > DDateDays(month, year))
        return 0;
    CDate made;
    if (!made.SetDateTime(year, month, day, hour, minute, second))
        return 0;
    date = made;
    return 1;
}
