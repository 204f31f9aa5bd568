// Dates: the CDate value, date-format texts and their outputs, edit pictures and
// the reading of typed dates.

#include <kernix/DDate.h>

#include <gtest/gtest.h>

#include <QLocale>

namespace {

class DateFormat : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        m_saved = DDateGetInternational();
        m_savedProposed = DDateProposedFormats();
        DDateSetInternational(DDateInternationalInfo());
    }
    void TearDown() override
    {
        DDateProposedFormats() = m_savedProposed;
        DDateSetInternational(m_saved);
        QLocale::setDefault(m_savedLocale);
    }

    static void SetOrder(unsigned char order)
    {
        DDateInternationalInfo info;
        info.m_nOrder = order;
        DDateSetInternational(info);
    }

private:
    QLocale m_savedLocale;
    DDateInternationalInfo m_saved;
    QStringList m_savedProposed;
};

CDate At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    CDate date;
    date.SetDateTime(year, month, day, hour, minute, second);
    return date;
}

TEST_F(DateFormat, EditPictureOfFormats)
{
    const struct
    {
        const char* format;
        const char* picture;
    } cases[] = {
        {"gggg g MMMM aaaa", "g/M/aaaa"},
        {"gg/MM/aa", "g/M/aa"},
        {"MMMM aaaa", "M/aaaa"},
        {"aaaa-MM-gg", "aaaa/M/g"},
        {"gg/MM/aaaa HH:mm", "g/M/aaaa H.m"},
        {"H.mm.ss", "H.m.s"},
        {"gggg", "g/M/aa"},
        {"hh:mm tt gg/MM", "H.m g/M/aa"},
        {"\"gg\" MMMM", "M/aa"},
        {"xyz", "g/M/aa H.m.s"},
        {"aa aaaa aa", "aaaa"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DDateGetEditPicture(QString::fromUtf8(c.format)), QString::fromUtf8(c.picture))
            << c.format;
    EXPECT_EQ(DDateGetEditPicture(QString()), QStringLiteral("g/M/aa H.m.s"));
    SetOrder(0);
    EXPECT_EQ(DDateGetEditPicture(QStringLiteral("gggg")), QStringLiteral("M/g/aa"));
}

TEST_F(DateFormat, ReadsTypedDates)
{
    const struct
    {
        const char* text;
        const char* format;
        int ok;
        int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    } cases[] = {
        {"5/3/2005", "gg/MM/aaaa", 1, 2005, 3, 5, 0, 0},
        {"5-3-2005", "gg/MM/aaaa", 1, 2005, 3, 5, 0, 0},
        {"5.3.2005", "gg/MM/aaaa", 1, 2005, 3, 5, 0, 0},
        {"  5 / 3 / 05  ", "gg/MM/aaaa", 1, 2005, 3, 5, 0, 0},
        {"29/2/2004", "gg/MM/aaaa", 1, 2004, 2, 29, 0, 0},
        {"29/2/2005", "gg/MM/aaaa", 0},
        {"31/4/2005", "gg/MM/aaaa", 0},
        {"0/1/2005", "gg/MM/aaaa", 0},
        {"1/13/2005", "gg/MM/aaaa", 0},
        {"5/3", "gg/MM/aaaa", 0},
        {"5/3/", "gg/MM/aaaa", 0},
        {"5/3/2005 x", "gg/MM/aaaa", 0},
        {"1/1/49", "gg/MM/aaaa", 1, 2049, 1, 1, 0, 0},
        {"1/1/70", "gg/MM/aaaa", 1, 1970, 1, 1, 0, 0},
        {"1/1/50", "gg/MM/aaaa", 0},
        {"1/1/69", "gg/MM/aaaa", 0},
        {"1/1/975", "gg/MM/aaaa", 1, 1975, 1, 1, 0, 0},
        {"1/1/123", "gg/MM/aaaa", 0},
        {"31/12/3000", "gg/MM/aaaa", 1, 3000, 12, 31, 0, 0},
        {"1/1/3001", "gg/MM/aaaa", 0},
        {"1/1/99999999999", "gg/MM/aaaa", 0},
        {"3/2010", "MMMM aaaa", 1, 2010, 3, 1, 0, 0},
        {"5/3/2005 14.30", "gg/MM/aaaa HH:mm", 1, 2005, 3, 5, 14, 30},
        {"5/3/2005 24.00", "gg/MM/aaaa HH:mm", 0},
        {"12.30.15", "H.mm.ss", 1, 1899, 12, 30, 12, 30},
        {"2005/3/5", "aaaa-MM-gg", 1, 2005, 3, 5, 0, 0},
    };
    for (const auto& c : cases) {
        CDate date = At(2001, 1, 1);
        const int ok = DDateEdit(QString::fromUtf8(c.text), QString::fromUtf8(c.format), date);
        EXPECT_EQ(ok, c.ok) << c.text << " " << c.format;
        if (ok) {
            EXPECT_EQ(date.GetYear(), c.year) << c.text;
            EXPECT_EQ(date.GetMonth(), c.month) << c.text;
            EXPECT_EQ(date.GetDay(), c.day) << c.text;
            EXPECT_EQ(date.GetHour(), c.hour) << c.text;
            EXPECT_EQ(date.GetMinute(), c.minute) << c.text;
        } else {
            EXPECT_TRUE(date == At(2001, 1, 1)) << c.text; // target unchanged
        }
    }
    CDate date = At(2001, 1, 1);
    EXPECT_EQ(DDateEdit(u" \t ", QStringLiteral("gg/MM/aaaa"), date), 1);
    EXPECT_TRUE(date.IsNull());

    DTime time(5);
    ASSERT_EQ(DDateEdit(u"5/3/2005", QStringLiteral("gg/MM/aaaa"), time), 1);
    EXPECT_EQ(time, DTime::FromLocal(2005, 3, 5));
    EXPECT_EQ(DDateEdit(u"", QString(), time), 1);
    EXPECT_TRUE(time.IsNoDate());
}

TEST_F(DateFormat, ExpandsTypedYearsByOneRule)
{
    const int cases[][2] = {{0, 2000}, {49, 2049}, {50, 1950}, {99, 1999}, {100, 1100}, {975, 1975},
        {999, 1999}, {1000, 1000}, {2005, 2005}};
    for (const auto& c : cases)
        EXPECT_EQ(DDateExpandYear(c[0]), c[1]) << c[0];
}

TEST_F(DateFormat, ReadsFreeFormDatesAndTimes)
{
    const struct
    {
        const char* text;
        unsigned char order;
        int ok;
        int year = 0, month = 0, day = 0, hour = 0, minute = 0;
        int date = 0, time = 0;
        int end = 0;
    } cases[] = {
        {"31/12/99", 1, 1, 1999, 12, 31, 0, 0, 1, 0, 8},
        {"1/1/49", 1, 1, 2049, 1, 1, 0, 0, 1, 0, 6},
        {"5/3", 1, 1, 2000, 3, 5, 0, 0, 1, 0, 3},
        {"5 - 3 - 975", 1, 1, 1975, 3, 5, 0, 0, 1, 0, 11},
        {"12/31/1999", 0, 1, 1999, 12, 31, 0, 0, 1, 0, 10},
        {"1999-12-31", 2, 1, 1999, 12, 31, 0, 0, 1, 0, 10},
        {"30/2/2001", 1, 0},
        {"12:30", 1, 1, 1899, 12, 30, 12, 30, 0, 1, 5},
        {"31/12/1999 12:30", 1, 1, 1999, 12, 31, 12, 30, 1, 1, 16},
        {"12:30 31/12/1999 x", 1, 1, 1999, 12, 31, 12, 30, 1, 1, 16},
        {"12.30.15 ", 1, 1, 1899, 12, 30, 12, 30, 0, 1, 8},
        {"1/1/1/1", 1, 1, 2001, 1, 1, 0, 0, 1, 0, 5},
        {"1/1/50", 1, 0},
        {"42", 1, 0},
        {"5/", 1, 0},
        {"5/3 6/4", 1, 0},
        {"25:00", 1, 0},
        {"5/3/99999999999", 1, 0},
    };
    for (const auto& c : cases) {
        DDateTyped typed;
        qsizetype end = -1;
        const int ok = DDateReadGroups(QString::fromUtf8(c.text), c.order, typed, &end);
        EXPECT_EQ(ok, c.ok) << c.text;
        if (!ok || !c.ok)
            continue;
        EXPECT_EQ(typed.m_date.GetYear(), c.year) << c.text;
        EXPECT_EQ(typed.m_date.GetMonth(), c.month) << c.text;
        EXPECT_EQ(typed.m_date.GetDay(), c.day) << c.text;
        EXPECT_EQ(typed.m_date.GetHour(), c.hour) << c.text;
        EXPECT_EQ(typed.m_date.GetMinute(), c.minute) << c.text;
        EXPECT_EQ(typed.m_bDate, c.date) << c.text;
        EXPECT_EQ(typed.m_bTime, c.time) << c.text;
        EXPECT_EQ(end, c.end) << c.text;
    }
}

TEST_F(DateFormat, WritesDatesByFormats)
{
    const CDate date = At(2005, 3, 5, 9, 5, 7);
    const struct
    {
        const char* format;
        const char* text;
    } cases[] = {
        {"gg/MM/aaaa", "05/03/2005"},
        {"g/M/aa", "5/3/05"},
        {"aaa", "2005"},
        {"HHH", "9"},
        {"HH.mm.ss", "09.05.07"},
        {"h", "9"},
        {"tt", ""},
        {"\"il\" g MMMM", "il 5 marzo"},
        {"gggg g MMMM aaaa", "sabato 5 marzo 2005"},
        {"ggg g MMM", "sab 5 mar"},
        {"\"aperto", "aperto"},
    };
    for (const auto& c : cases) {
        QString text;
        EXPECT_EQ(DDate(date, QString::fromUtf8(c.format), text), 1);
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.format;
    }
    QString text;
    DDate(date, QString(), text);
    EXPECT_EQ(text, QStringLiteral("5/3/05"));
    DDate(At(2005, 3, 5, 0, 0, 0), QStringLiteral("h"), text);
    EXPECT_EQ(text, QStringLiteral("12"));
    DDate(CDate(), QStringLiteral("gg"), text);
    EXPECT_TRUE(text.isEmpty());
    DDate(CDate(2005, 2, 30), QStringLiteral("gg"), text);
    EXPECT_EQ(text, QStringLiteral("Non valida!"));
    DDate(DTime(0), QStringLiteral("gg"), text);
    EXPECT_TRUE(text.isEmpty());
    DDate(DTime(-1), QStringLiteral("gg"), text);
    EXPECT_EQ(text, QStringLiteral("Non valida!"));
    DDateEdit(date, QStringLiteral("gggg g MMMM aaaa"), text);
    EXPECT_EQ(text, QStringLiteral("5/3/2005"));

    DDateInternationalInfo info;
    info.m_strPM = QStringLiteral("PM");
    info.m_strAM = QStringLiteral("AM");
    DDateSetInternational(info);
    DDate(At(2005, 3, 5, 15, 0, 0), QStringLiteral("h t tt"), text);
    EXPECT_EQ(text, QStringLiteral("3 P PM"));

    EXPECT_TRUE(DDateMonth(13).isEmpty());
    EXPECT_TRUE(DDateWeekday(0).isEmpty());
    EXPECT_EQ(DDateWeekday(1), QStringLiteral("domenica"));
}

TEST_F(DateFormat, SettingsAndProposedFormats)
{
    DDateProposedFormats().clear();
    DDateInternationalInfo info;
    info.m_strDateSeparator = QStringLiteral(".");
    DDateSetInternational(info);
    EXPECT_EQ(DDateSeparator(ddatePartDate), QStringLiteral("."));
    EXPECT_EQ(DDateCharSeparator(ddatePartDate), '/');
    EXPECT_EQ(DDateCharSeparator(ddatePartTime), '.');
    const QStringList& proposed = DDateProposedFormats();
    ASSERT_EQ(proposed.size(), 12);
    EXPECT_EQ(proposed[0], QStringLiteral("g.M.aa"));
    EXPECT_EQ(proposed[3], QStringLiteral("gg.MM.aaaa"));
    EXPECT_EQ(proposed[4], QStringLiteral("gg MMM aaaa"));
    EXPECT_EQ(proposed[6], QStringLiteral("MMM aaaa"));
    EXPECT_EQ(proposed[8], QStringLiteral("ggg g MMM aaaa"));
    EXPECT_EQ(proposed[11], QStringLiteral("gggg g MMMM aaaa"));
    EXPECT_EQ(DDateGetEditPicture(QStringLiteral("gg.MM.aaaa")), QStringLiteral("g/M/aaaa"));
    EXPECT_EQ(DDateShort(1), QStringLiteral("g/M/aa H.mm.ss"));
    EXPECT_EQ(DDateLong(0), QStringLiteral("gggg g MMMM aaaa"));

    EXPECT_EQ(DDateMessage(QStringLiteral("gg/MM/aaaa HH:mm")),
        QStringLiteral("Digitare una data e un'ora."));
    EXPECT_EQ(DDateMessage(QStringLiteral("HH:mm")), QStringLiteral("Digitare un'ora"));
    EXPECT_EQ(DDateMessage(QStringLiteral("\"ore\" gg")), QStringLiteral("Digitare una data."));
    EXPECT_EQ(DDateMessage(QString()), QStringLiteral("Digitare una data."));
}

TEST_F(DateFormat, ReadsTheLocale)
{
    DDateLoadInternational(); // Italian: day-month-year, "/" and ":"
    EXPECT_EQ(DDateFormat(), 1);
    EXPECT_EQ(DDateSeparator(ddatePartDate), QStringLiteral("/"));
    EXPECT_EQ(DDateCharSeparator(ddatePartTime), ':');
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    DDateLoadInternational();
    EXPECT_EQ(DDateFormat(), 0);
    EXPECT_FALSE(DDateShort().contains(u'y'));
    EXPECT_TRUE(DDateShort().contains(u'a'));
}

TEST(CDateValue, StatusesAndComparisons)
{
    CDate a, b;
    EXPECT_TRUE(a.IsNull());
    EXPECT_TRUE(a == b);
    CDate bad(2005, 2, 30);
    EXPECT_EQ(bad.GetStatus(), CDate::invalid);
    EXPECT_EQ(bad.SetDate(2005, 2, 30), 0);
    EXPECT_FALSE(bad == CDate(2005, 2, 31));
    const CDate valid(2005, 3, 5);
    EXPECT_FALSE(a < valid);
    EXPECT_FALSE(a > valid);
    EXPECT_FALSE(a == valid);
    EXPECT_TRUE(valid <= CDate(2005, 3, 5));
    EXPECT_TRUE(CDate(2005, 3, 4) < valid);
    EXPECT_TRUE(CDate(1899, 12, 29) < CDate(1899, 12, 30));
    EXPECT_TRUE(At(1899, 12, 29, 18) > At(1899, 12, 29, 6));
    EXPECT_EQ(valid.GetDayOfWeek(), 7); // Saturday
    EXPECT_EQ(valid.GetDayOfYear(), 64);
    EXPECT_EQ(bad.GetYear(), -1);
    // Day counts beyond any calendar have no parts.
    for (const double far : { -7.8e298, 1e300, 1e10 })
        EXPECT_EQ(CDate(far, CDate::valid).GetYear(), -1) << far;
}

TEST(CDateValue, ValidOverTheReadersRange)
{
    EXPECT_TRUE(CDate(2050, 6, 1).IsValid());
    EXPECT_TRUE(CDate(3000, 12, 31).IsValid());
    EXPECT_TRUE(CDate(1970, 1, 1).IsValid());
    EXPECT_FALSE(CDate(1969, 12, 31).IsValid());
    EXPECT_FALSE(CDate(3001, 1, 1).IsValid());
    EXPECT_FALSE(CDate().IsValid());
}

TEST(CDateValue, CountsDays)
{
    EXPECT_TRUE(CDate(2005, 3, 1) - 1 == CDate(2005, 2, 28));
    EXPECT_TRUE(CDate(1899, 12, 29) + 2 == CDate(1899, 12, 31));
    EXPECT_EQ(CDate(1900, 1, 1) - CDate(1899, 12, 25), 7);
    EXPECT_EQ(CDate(1899, 12, 25) - CDate(1900, 1, 1), -7);
    EXPECT_EQ(CDate(2006, 1, 1) - CDate(2005, 1, 1), 365);
    const CDate early = At(1899, 12, 29, 6);
    EXPECT_DOUBLE_EQ(early.m_dt, -1.25);
    const CDate next = early + 1;
    EXPECT_DOUBLE_EQ(next.m_dt, 0.25);
    EXPECT_EQ(next.GetHour(), 6);
    CDate moved = CDate();
    moved += 3;
    EXPECT_EQ(moved.GetStatus(), CDate::valid); // always marked valid
    EXPECT_EQ(DDateDays(2, 2004), 29);
    EXPECT_EQ(DDateDays(2, 1900), 28);
    EXPECT_EQ(DDateDays(2, 2000), 29);
    EXPECT_EQ(DDateDays(4, 2005), 30);
}

TEST(CDateValue, ConvertsTimeValues)
{
    EXPECT_TRUE(CDate(DTime(0)).IsNull());
    EXPECT_EQ(CDate(DTime(-1)).GetStatus(), CDate::invalid);
    const DTime noon = DTime::FromLocal(2005, 3, 5, 12, 30, 0);
    const CDate day(noon);
    EXPECT_TRUE(day == CDate(2005, 3, 5));
    EXPECT_EQ(DDateConvert(noon, 1).GetMinute(), 30);
    EXPECT_EQ(DTime(CDate(2005, 3, 5)), DTime::FromLocal(2005, 3, 5));
    EXPECT_EQ(DDateConvert(At(2005, 3, 5, 12, 30), 1), noon);
    EXPECT_EQ(DDateConvert(CDate(), 0).GetTime(), 0);
    EXPECT_EQ(DDateConvert(CDate(2005, 2, 30), 0).GetTime(), -1);
    EXPECT_ANY_THROW(DDateConvert(CDate(1850, 1, 1), 0));
    EXPECT_EQ(DDateCompareDate(At(2005, 3, 5, 1), At(2005, 3, 5, 23)), 0);
    EXPECT_GT(DDateCompareDate(CDate(2006, 1, 1), CDate(2005, 12, 31)), 0);
    EXPECT_EQ(DDateCompareDate(CDate(2005, 3, 1), CDate(2005, 3, 5)), -4);
    const QString text = CDate(2005, 3, 5).Format("%Y-%m-%d");
    EXPECT_EQ(text, QStringLiteral("2005-03-05"));
}

} // namespace
