// Date formats: the international date settings, the writer of dates by a
// format text, the edit picture of a format and the reader of typed dates.
//
// The locale's formats come in Qt's letters (d, M, y, h/H, m, s, AP, t for the
// time zone, '...' for literals) and are translated once into the suite's
// letters (g, M, a, H/h, m, s, t, "..." for literals).

#include <kernix/DDate.h>

#include <kernix/DException.h>
#include <kernix/DNumber.h>

#include "library/KernixStrings.h"

#include <QLocale>

#include <cstring>

namespace {

struct DateSettings
{
    DDateInternationalInfo info;
    QString editPicture;
    char dateChar = '/';
    char timeChar = '.';
    QStringList proposed;
};

// Element letters by date order: (first, second, third).
const int kOrder[3][3] = {{1, 0, 2}, {0, 1, 2}, {2, 1, 0}};
const char16_t kLetter[3] = {u'g', u'M', u'a'};

QString DatePattern(const DateSettings& s, int day, int month, int year, const QString& separator)
{
    const int counts[3] = {day, month, year};
    const int order = s.info.m_nOrder <= 2 ? s.info.m_nOrder : 1;
    QString pattern;
    for (int k = 0; k < 3; ++k) {
        const int element = kOrder[order][k];
        if (counts[element] <= 0)
            continue;
        if (!pattern.isEmpty())
            pattern += separator;
        pattern += QString(counts[element], QChar(kLetter[element]));
    }
    return pattern;
}

char SeparatorChar(const QString& text, const char* accepted, char fallback)
{
    for (QChar c : text) {
        if (c.isSpace())
            continue;
        if (c.unicode() < 128 && std::strchr(accepted, char(c.unicode())))
            return char(c.unicode());
        return fallback;
    }
    return fallback;
}

void Complete(DateSettings& s)
{
    s.dateChar = SeparatorChar(s.info.m_strDateSeparator, "/-", '/');
    s.timeChar = SeparatorChar(s.info.m_strTimeSeparator, ".:", '.');
    s.editPicture = DatePattern(s, 1, 1, 2, QString(QChar(s.dateChar))) + u' ' + u'H'
        + QChar(s.timeChar) + u'm' + QChar(s.timeChar) + u's';
    if (!s.proposed.isEmpty())
        return;
    const QString sep = s.info.m_strDateSeparator;
    const QString blank = QStringLiteral(" ");
    s.proposed = {
        DatePattern(s, 1, 1, 2, sep),
        DatePattern(s, 1, 1, 4, sep),
        DatePattern(s, 2, 2, 2, sep),
        DatePattern(s, 2, 2, 4, sep),
        DatePattern(s, 2, 3, 4, blank),
        DatePattern(s, 2, 4, 4, blank),
        DatePattern(s, 0, 3, 4, blank),
        DatePattern(s, 0, 4, 4, blank),
        QStringLiteral("ggg ") + DatePattern(s, 1, 3, 4, blank),
        QStringLiteral("ggg ") + DatePattern(s, 1, 4, 4, blank),
        QStringLiteral("gggg ") + DatePattern(s, 1, 3, 4, blank),
        QStringLiteral("gggg ") + DatePattern(s, 1, 4, 4, blank),
    };
}

// A locale format in the suite's letters.
QString TranslateQtFormat(const QString& qt)
{
    const bool twelveHours = qt.contains(QLatin1String("AP"), Qt::CaseInsensitive)
        || qt.contains(u'A') || qt.contains(u'a');
    QString out;
    for (qsizetype i = 0; i < qt.size(); ++i) {
        const QChar c = qt[i];
        if (c == u'\'') {
            qsizetype j = i + 1;
            QString literal;
            while (j < qt.size()) {
                if (qt[j] == u'\'') {
                    if (j + 1 < qt.size() && qt[j + 1] == u'\'') {
                        literal += u'\'';
                        j += 2;
                        continue;
                    }
                    break;
                }
                literal += qt[j++];
            }
            if (j == i + 1) // '' is a quote
                out += u'\'';
            else if (!literal.isEmpty())
                out += u'"' + literal + u'"';
            i = j;
            continue;
        }
        switch (c.unicode()) {
        case u'd':
            out += u'g';
            break;
        case u'y':
            out += u'a';
            break;
        case u'h':
            out += twelveHours ? u'h' : u'H';
            break;
        case u'A':
        case u'a':
            out += u't';
            if (i + 1 < qt.size() && (qt[i + 1] == u'P' || qt[i + 1] == u'p')) {
                out += u't';
                ++i;
            }
            break;
        case u't':
        case u'z':
            break; // time zone and milliseconds have no place in the suite's formats
        default:
            out += c;
            break;
        }
    }
    return out.trimmed();
}

// The text between the first and second element runs of a Qt format.
QString SeparatorOf(const QString& qt, const QString& letters)
{
    qsizetype i = 0;
    while (i < qt.size() && !letters.contains(qt[i]))
        ++i;
    if (i >= qt.size())
        return QString();
    const QChar run = qt[i];
    while (i < qt.size() && qt[i] == run)
        ++i;
    QString separator;
    while (i < qt.size() && !letters.contains(qt[i])) {
        if (qt[i] != u'\'')
            separator += qt[i];
        ++i;
    }
    return separator;
}

DDateInternationalInfo ReadLocale(const QLocale& locale)
{
    DDateInternationalInfo info;
    const QString qtShort = locale.dateFormat(QLocale::ShortFormat);
    const QString qtLong = locale.dateFormat(QLocale::LongFormat);
    const QString qtTime = locale.timeFormat(QLocale::LongFormat);
    if (!qtLong.isEmpty())
        info.m_strLong = TranslateQtFormat(qtLong);
    if (!qtShort.isEmpty())
        info.m_strShort = TranslateQtFormat(qtShort);
    if (!qtTime.isEmpty())
        info.m_strTime = TranslateQtFormat(qtTime);
    info.m_strDateSeparator = SeparatorOf(qtShort, QStringLiteral("dMy"));
    info.m_strTimeSeparator
        = SeparatorOf(locale.timeFormat(QLocale::ShortFormat), QStringLiteral("hHms"));
    info.m_strAM = locale.amText();
    info.m_strPM = locale.pmText();
    const qsizetype day = qtShort.indexOf(u'd');
    const qsizetype month = qtShort.indexOf(u'M');
    const qsizetype year = qtShort.indexOf(u'y');
    if (day >= 0 && month >= 0 && year >= 0) {
        if (month < day && day < year)
            info.m_nOrder = 0;
        else if (day < month && month < year)
            info.m_nOrder = 1;
        else if (year < month && month < day)
            info.m_nOrder = 2;
    }
    return info;
}

DateSettings& Settings()
{
    static DateSettings settings = [] {
        DateSettings s;
        s.info = ReadLocale(QLocale());
        Complete(s);
        return s;
    }();
    return settings;
}

[[maybe_unused]] const bool s_loaded = (Settings(), true);

void AppendNumber(QString& out, int value, bool twoDigits)
{
    if (twoDigits && value < 10 && value >= 0)
        out += u'0';
    out += QString::number(value);
}

int RunLength(const QString& text, qsizetype i)
{
    const QChar c = text[i];
    qsizetype j = i;
    while (j < text.size() && text[j] == c)
        ++j;
    return int(j - i);
}

} // namespace

// ---- settings ---------------------------------------------------------------------------

char DDateCharSeparator(DDatePart_e part)
{
    return part == ddatePartDate ? Settings().dateChar : Settings().timeChar;
}

QString DDateSeparator(DDatePart_e part)
{
    return part == ddatePartDate ? Settings().info.m_strDateSeparator
                                 : Settings().info.m_strTimeSeparator;
}

unsigned char DDateFormat()
{
    return Settings().info.m_nOrder;
}

void DDateLoadInternational()
{
    DDateSetInternational(ReadLocale(QLocale()));
}

void DDateSetInternational(const DDateInternationalInfo& info)
{
    DateSettings& s = Settings();
    s.info = info;
    if (s.info.m_nOrder > 2)
        s.info.m_nOrder = 1;
    Complete(s);
}

DDateInternationalInfo DDateGetInternational()
{
    return Settings().info;
}

QString DDateDefaultEditPicture()
{
    return Settings().editPicture;
}

QStringList& DDateProposedFormats()
{
    return Settings().proposed;
}

QString DDateLong(int withTime)
{
    const auto& in = Settings().info;
    return withTime ? in.m_strLong + u' ' + in.m_strTime : in.m_strLong;
}

QString DDateShort(int withTime)
{
    const auto& in = Settings().info;
    return withTime ? in.m_strShort + u' ' + in.m_strTime : in.m_strShort;
}

QString DDateMonth(int month, int abbreviated)
{
    if (month < 1 || month > 12)
        return QString();
    return QLocale().monthName(month, abbreviated ? QLocale::ShortFormat : QLocale::LongFormat);
}

QString DDateWeekday(int weekday, int abbreviated)
{
    if (weekday < 1 || weekday > 7)
        return QString();
    const int qtDay = weekday == 1 ? 7 : weekday - 1;
    return QLocale().dayName(qtDay, abbreviated ? QLocale::ShortFormat : QLocale::LongFormat);
}

// ---- writing -----------------------------------------------------------------------------

int DDate(const CDate& date, const QString& format, QString& text)
{
    text.clear();
    if (date.m_status == CDate::null)
        return 1;
    const QDateTime moment = date.ToQDateTime();
    if (date.m_status != CDate::valid || !moment.isValid()) {
        text = KernixLoadString(KernixString::DateInvalid);
        return 1;
    }
    const QString& f = format.isNull() ? Settings().info.m_strShort : format;
    const QDate d = moment.date();
    const QTime t = moment.time();
    const auto& in = Settings().info;
    for (qsizetype i = 0; i < f.size(); ++i) {
        const QChar c = f[i];
        if (c == u'"') {
            qsizetype j = i + 1;
            while (j < f.size() && f[j] != u'"')
                text += f[j++];
            i = j;
            continue;
        }
        const char16_t code = c.unicode();
        if (code != u'g' && code != u'M' && code != u'a' && code != u'H' && code != u'h'
            && code != u'm' && code != u's' && code != u't') {
            text += c;
            continue;
        }
        const int run = RunLength(f, i);
        i += run - 1;
        switch (code) {
        case u'g':
            if (run <= 2)
                AppendNumber(text, d.day(), run == 2);
            else
                text += DDateWeekday(d.dayOfWeek() % 7 + 1, run == 3);
            break;
        case u'M':
            if (run <= 2)
                AppendNumber(text, d.month(), run == 2);
            else
                text += DDateMonth(d.month(), run == 3);
            break;
        case u'a':
            if (run <= 2) {
                AppendNumber(text, d.year() % 100, true);
            } else {
                AppendNumber(text, d.year() / 100, true);
                AppendNumber(text, d.year() % 100, true);
            }
            break;
        case u'H':
            AppendNumber(text, t.hour(), run == 2);
            break;
        case u'h': {
            const int hour = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
            AppendNumber(text, hour, run == 2);
            break;
        }
        case u'm':
            AppendNumber(text, t.minute(), run == 2);
            break;
        case u's':
            AppendNumber(text, t.second(), run == 2);
            break;
        case u't':
            text += (t.hour() < 12 ? in.m_strAM : in.m_strPM).left(run);
            break;
        }
    }
    return 1;
}

int DDate(const DTime& time, const QString& format, QString& text)
{
    if (time.IsNoDate()) {
        text.clear();
        return 1;
    }
    return DDate(DDateConvert(time, 0), format, text);
}

// ---- edit pictures ----------------------------------------------------------------------

QString DDateGetEditPicture(const QString& format)
{
    const DateSettings& s = Settings();
    if (format.isNull())
        return s.editPicture;

    enum { Day, Month, Year, Hour, Minute, Second };
    int position[6] = {0, 0, 0, 0, 0, 0};
    int counter = 0;
    int yearLength = 2;
    int longestYear = 2;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'"') {
            while (++i < format.size() && format[i] != u'"') { }
            continue;
        }
        const char16_t code = c.unicode();
        if (code != u'g' && code != u'M' && code != u'a' && code != u'H' && code != u'h'
            && code != u'm' && code != u's') {
            continue;
        }
        const int run = RunLength(format, i);
        i += run - 1;
        switch (code) {
        case u'g':
        case u'M': {
            int& p = position[code == u'g' ? Day : Month];
            if (run <= 2 || p == 0)
                p = ++counter;
            break;
        }
        case u'a':
            if ((run == 2 || run == 4) && run >= longestYear) {
                longestYear = run;
                yearLength = run;
                position[Year] = ++counter;
            }
            break;
        default: {
            int& p = position[code == u'm' ? Minute : code == u's' ? Second : Hour];
            if (run == 2 || p == 0)
                p = ++counter;
            break;
        }
        }
    }

    const QChar dateChar(s.dateChar);
    const QChar timeChar(s.timeChar);
    QString datePart;
    int dateStart = 0;
    if (position[Day] && (!position[Month] || !position[Year])) {
        datePart = DatePattern(s, 1, 1, yearLength, QString(dateChar));
        dateStart = position[Day];
    } else if (!position[Day] && position[Month] && !position[Year]) {
        datePart = DatePattern(s, 0, 1, yearLength, QString(dateChar));
        dateStart = position[Month];
    } else {
        const QString letters[3]
            = {QStringLiteral("g"), QStringLiteral("M"), QString(yearLength, u'a')};
        int taken[3] = {0, 0, 0};
        for (int pass = 0; pass < 3; ++pass) {
            int best = -1;
            for (int e = Day; e <= Year; ++e) {
                if (position[e] && !taken[e] && (best < 0 || position[e] < position[best]))
                    best = e;
            }
            if (best < 0)
                break;
            taken[best] = 1;
            if (!datePart.isEmpty())
                datePart += dateChar;
            else
                dateStart = position[best];
            datePart += letters[best];
        }
    }

    QString timePart;
    int timeStart = 0;
    {
        const char16_t letters[3] = {u'H', u'm', u's'};
        int taken[3] = {0, 0, 0};
        for (int pass = 0; pass < 3; ++pass) {
            int best = -1;
            for (int e = 0; e < 3; ++e) {
                if (position[Hour + e] && !taken[e]
                    && (best < 0 || position[Hour + e] < position[Hour + best]))
                    best = e;
            }
            if (best < 0)
                break;
            taken[best] = 1;
            if (!timePart.isEmpty())
                timePart += timeChar;
            else
                timeStart = position[Hour + best];
            timePart += QChar(letters[best]);
        }
    }

    if (!datePart.isEmpty() && !timePart.isEmpty())
        return dateStart <= timeStart ? datePart + u' ' + timePart : timePart + u' ' + datePart;
    if (!datePart.isEmpty())
        return datePart;
    if (!timePart.isEmpty())
        return timePart;
    return s.editPicture;
}

int DDateEdit(const CDate& date, const QString& format, QString& text)
{
    return DDate(date, DDateGetEditPicture(format), text);
}

int DDateEdit(const DTime& time, const QString& format, QString& text)
{
    if (time.IsNoDate()) {
        text.clear();
        return 1;
    }
    return DDateEdit(DDateConvert(time, 0), format, text);
}

// ---- reading -------------------------------------------------------------------------------

int DDateEdit(QStringView text, const QString& format, CDate& date)
{
    const QString picture = DDateGetEditPicture(format);
    auto isBlank = [](QChar c) { return c == u' ' || c == u'\t'; };

    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isBlank(text[i]))
        ++i;
    if (i >= n) {
        date.SetNull();
        return 1;
    }

    enum { Day, Month, Year, Hour, Minute, Second };
    int expected[6];
    int count = 0;
    for (qsizetype k = 0; k < picture.size(); ++k) {
        const char16_t c = picture[k].unicode();
        int element = -1;
        switch (c) {
        case u'g':
            element = Day;
            break;
        case u'M':
            element = Month;
            break;
        case u'a':
            element = Year;
            break;
        case u'H':
            element = Hour;
            break;
        case u'm':
            element = Minute;
            break;
        case u's':
            element = Second;
            break;
        default:
            continue;
        }
        k += RunLength(picture, k) - 1;
        if (count < 6)
            expected[count++] = element;
    }
    if (count == 0) {
        date.SetNull();
        return 1;
    }

    bool present[6] = {false, false, false, false, false, false};
    int value[6] = {0, 0, 0, 0, 0, 0};
    for (int e = 0; e < count; ++e) {
        int number = 0;
        int figures = 0;
        while (i < n && text[i].unicode() >= u'0' && text[i].unicode() <= u'9') {
            // Numbers longer than any date part are refused rather than wrapped.
            if (++figures > 9)
                return 0;
            number = number * 10 + (text[i].unicode() - u'0');
            ++i;
        }
        while (i < n && isBlank(text[i]))
            ++i;
        if (i < n && (text[i] == u'/' || text[i] == u'-' || text[i] == u'.' || text[i] == u':'))
            ++i;
        while (i < n && isBlank(text[i]))
            ++i;
        if (i >= n && e + 1 < count)
            return 0;
        present[expected[e]] = true;
        value[expected[e]] = number;
    }
    if (i < n)
        return 0;

    const bool hasDate = present[Day] || present[Month] || present[Year];
    const bool hasTime = present[Hour] || present[Minute] || present[Second];
    const int year = present[Year] ? DDateExpandYear(value[Year]) : QDate::currentDate().year();
    const int month = present[Month] ? value[Month] : 1;
    if (month < 1 || month > 12)
        return 0;
    const int day = present[Day] ? value[Day] : 1;
    if (day < 1 || day > DDateDays(month, year))
        return 0;
    if (value[Hour] > 23 || value[Minute] > 59 || value[Second] > 59)
        return 0;
    if (year < DDATE_YEAR_MIN || year > DDATE_YEAR_MAX)
        return 0;
    CDate result;
    if (hasDate) {
        if (!DDateMake(year, month, day, value[Hour], value[Minute], value[Second], result))
            return 0;
    } else if (hasTime) {
        if (!result.SetDateTime(1899, 12, 30, value[Hour], value[Minute], value[Second]))
            return 0;
    }
    date = result;
    return 1;
}

int DDateEdit(QStringView text, const QString& format, DTime& time)
{
    CDate date;
    if (!DDateEdit(text, format, date))
        return 0;
    if (date.IsNull()) {
        time = DTime(0);
        return 1;
    }
    try {
        time = DDateConvert(date, 0);
    } catch (const DException&) {
        return 0;
    }
    return 1;
}

int DDateReadGroups(QStringView text, unsigned char order, DDateTyped& result, qsizetype* end)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto skipSpace = [&] {
        while (i < n && text[i].isSpace())
            ++i;
    };
    auto isDigit = [&](qsizetype k) {
        return k < n && text[k].unicode() >= u'0' && text[k].unicode() <= u'9';
    };
    auto readNumber = [&](long long& value) {
        if (!isDigit(i))
            return false;
        value = 0;
        while (isDigit(i)) {
            value = value * 10 + (text[i].unicode() - u'0');
            if (value > 2147483647LL)
                return false;
            ++i;
        }
        return true;
    };
    auto kindOf = [](QChar c) {
        if (c == u'/' || c == u'-')
            return 1; // date
        if (c == u'.' || c == u':')
            return 2; // time
        return 0;
    };

    long long date[3] = {0, 0, 0};
    long long time[3] = {0, 0, 0};
    int kinds = 0;
    skipSpace();
    for (int group = 0; group < 2; ++group) {
        if (group == 1) {
            const qsizetype mark = i;
            skipSpace();
            if (!isDigit(i)) {
                i = mark;
                break;
            }
        }
        long long numbers[3] = {0, 0, 0};
        if (!readNumber(numbers[0]))
            return 0;
        skipSpace();
        const int kind = i < n ? kindOf(text[i]) : 0;
        if (kind == 0 || (kinds & kind))
            return 0;
        int count = 1;
        while (count < 3) {
            qsizetype mark = i;
            skipSpace();
            if (i >= n || kindOf(text[i]) != kind) {
                i = mark;
                break;
            }
            ++i;
            skipSpace();
            if (!readNumber(numbers[count]))
                return 0;
            ++count;
        }
        kinds |= kind;
        std::copy(numbers, numbers + 3, kind == 1 ? date : time);
    }

    int day = 1, month = 1, year = DDATE_YEAR_MIN;
    if (kinds & 1) {
        static const int roles[3][3] = {{1, 0, 2}, {0, 1, 2}, {2, 1, 0}}; // 0 day 1 month 2 year
        int parts[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k)
            parts[roles[order <= 2 ? order : 1][k]] = int(date[k]);
        day = parts[0];
        month = parts[1];
        year = DDateExpandYear(parts[2]);
    }
    if (time[0] > 23 || time[1] > 59 || time[2] > 59)
        return 0;
    CDate value;
    if (kinds & 1) {
        if (!DDateMake(year, month, day, int(time[0]), int(time[1]), int(time[2]), value))
            return 0;
    } else if (!value.SetDateTime(1899, 12, 30, int(time[0]), int(time[1]), int(time[2]))) {
        return 0;
    }
    result.m_bDate = (kinds & 1) ? 1 : 0;
    result.m_bTime = (kinds & 2) ? 1 : 0;
    result.m_date = value;
    if (end)
        *end = i;
    return 1;
}

QString DDateMessage(const QString& format)
{
    bool hasDate = false;
    bool hasTime = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'"') {
            while (++i < format.size() && format[i] != u'"') { }
            continue;
        }
        if (c == u'g' || c == u'M' || c == u'a')
            hasDate = true;
        else if (c == u'H' || c == u'h' || c == u'm' || c == u's')
            hasTime = true;
    }
    if (hasDate && hasTime)
        return KernixLoadString(KernixString::DateTypeDateTime);
    if (hasTime)
        return KernixLoadString(KernixString::DateTypeTime);
    return KernixLoadString(KernixString::DateTypeDate);
}
