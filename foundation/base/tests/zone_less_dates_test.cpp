// Dates keep their calendar day and clock time in the tests' zone, Europe/Rome,
// on the days its clocks changed: midnights that never happened (31 May 1970,
// 27 May 1979), an hour skipped (26 March 2023 2:30) and an hour shown twice
// (29 October 2023 2:30), beside a plain time of such a day.

#include <kernix/DArchive.h>
#include <kernix/DDate.h>
#include <kernix/DParserToken.h>
#include <kernix/DVariant.h>
#include <kernix/DXMLDocument.h>
#include <kernix/DXMLValue.h>

#include <gtest/gtest.h>

#include <QBuffer>

namespace {

struct Case
{
    int year, month, day, hour, minute;
    const char* shown; // by "gg/MM/aaaa HH.mm"
    const char* xml;
    const char* typed; // as a formula takes it
};

const Case cases[] = {
    {1970, 5, 31, 0, 0, "31/05/1970 00.00", "1970-05-31", "31/5/1970"},
    {1979, 5, 27, 0, 0, "27/05/1979 00.00", "1979-05-27", "27/5/1979"},
    {2023, 3, 26, 2, 30, "26/03/2023 02.30", "2023-03-26T02:30:00", "26/3/2023 2:30"},
    {2023, 10, 29, 12, 30, "29/10/2023 12.30", "2023-10-29T12:30:00", "29/10/2023 12:30"},
    {2023, 10, 29, 2, 30, "29/10/2023 02.30", "2023-10-29T02:30:00", "29/10/2023 2:30"},
};

const QString format = QStringLiteral("gg/MM/aaaa HH.mm");

CDate dateOf(const Case& c)
{
    CDate date;
    EXPECT_EQ(date.SetDateTime(c.year, c.month, c.day, c.hour, c.minute, 0), 1);
    return date;
}

DVariant streamedBack(const DVariant& value)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        DArchive ar(&buffer, DArchive::store);
        ar << value;
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    DArchive ar(&buffer, DArchive::load);
    DVariant back;
    ar >> back;
    return back;
}

} // namespace

TEST(ZoneLessDates, ShownTextAndTypedText)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        const CDate date = dateOf(c);
        QString text;
        DDate(date, format, text);
        EXPECT_EQ(text, QString::fromLatin1(c.shown));
        CDate typed;
        ASSERT_EQ(DDateEdit(text, format, typed), 1);
        EXPECT_TRUE(typed == date);
        DVariant value;
        value.SetValue(date);
        EXPECT_EQ(value.ToString(QString(), format), QString::fromLatin1(c.shown));
    }
}

TEST(ZoneLessDates, QtValuesAndStreams)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        const CDate date = dateOf(c);
        const QDateTime qt = date.ToQDateTime();
        ASSERT_TRUE(qt.isValid());
        EXPECT_EQ(qt.date(), QDate(c.year, c.month, c.day));
        EXPECT_EQ(qt.time(), QTime(c.hour, c.minute));
        EXPECT_TRUE(CDate::FromQDateTime(qt) == date);
        // What Qt makes of the clock reading in local time, even where it calls
        // it invalid, keeps the day and clock time too.
        const QDateTime local(QDate(c.year, c.month, c.day), QTime(c.hour, c.minute));
        EXPECT_TRUE(CDate::FromQDateTime(local) == date);

        DVariant fromQt;
        fromQt.SetValue(local);
        ASSERT_TRUE(fromQt.IsDate());
        EXPECT_DOUBLE_EQ(DVariant::DateToOle(qt), date.m_dt);
        const DVariant back = streamedBack(fromQt);
        CDate read;
        back.GetValue(read);
        EXPECT_TRUE(read == date);
        QDateTime readQt;
        back.GetValue(readQt);
        EXPECT_EQ(readQt, qt);
        EXPECT_EQ(QVariant(back).toDateTime(), qt);

        DVariant day(QVariant(QDate(c.year, c.month, c.day)));
        CDate readDay;
        day.GetValue(readDay);
        EXPECT_TRUE(readDay == CDate(c.year, c.month, c.day));

        // A moment keeps the day, also where its midnight never happened.
        const DTime moment = DDateConvert(date, 0);
        EXPECT_TRUE(DDateConvert(moment, 0) == CDate(c.year, c.month, c.day));
        DVariant fromMoment;
        fromMoment.SetTimeValue(moment.GetTime(), 0);
        fromMoment.GetValue(readDay);
        EXPECT_TRUE(readDay == CDate(c.year, c.month, c.day));
        qint64 seconds = 0;
        fromMoment.GetTimeValue(seconds, 0);
        EXPECT_EQ(seconds, moment.GetTime());
    }
}

TEST(ZoneLessDates, XmlRoundTrip)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        const CDate date = dateOf(c);
        DXMLDocumentPtr document = DXMLCreate();
        DXMLNodePtr root = DXMLCreate(document, "R");
        DXMLSetValue(root, "D", date.ToQDateTime());
        DXMLSetValue(root, "V", QVariant(QDate(c.year, c.month, c.day)));
        QString saved;
        DXMLSave(document, saved);
        DXMLDocumentPtr reopened = DXMLOpenText(saved);
        QString text;
        ASSERT_EQ(DXMLGetValue(reopened, "R/D", text), 1);
        EXPECT_EQ(text, QString::fromLatin1(c.xml));
        QDateTime read;
        ASSERT_EQ(DXMLGetValue(reopened, "R/D", read), 1);
        EXPECT_TRUE(CDate::FromQDateTime(read) == date);
        ASSERT_EQ(DXMLGetValue(reopened, "R/V", read), 1);
        EXPECT_EQ(read, DDateTimeMake(QDate(c.year, c.month, c.day)));
    }
}

TEST(ZoneLessDates, FormulaValue)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        DParserString s;
        s.m_strDecimal = QStringLiteral(",");
        s.m_nDateFormat = 1;
        DParserToken token;
        token.Begin(s);
        DParserResult r;
        r.m_nKind = DParserResult::kindText;
        r.m_strText = QString::fromLatin1(c.typed);
        token.ReadDelimiter(r);
        EXPECT_EQ(int(r.m_nKind), DParserResult::kindDate);
        const qint64 clock = QDate(1970, 1, 1).daysTo(QDate(c.year, c.month, c.day)) * 86400
            + c.hour * 3600 + c.minute * 60;
        EXPECT_EQ(r.m_dValue, double(clock));
    }
}

TEST(ZoneLessDates, NowIsTheLocalClock)
{
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = DDateTimeNow();
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_EQ(now.timeSpec(), Qt::UTC);
    EXPECT_LE(DDateTimePlain(before), now);
    EXPECT_LE(now, DDateTimePlain(after));
    EXPECT_TRUE(DDateGetCurrentDate() == CDate::FromQDate(now.date())
        || DDateGetCurrentDate() == CDate::FromQDate(after.date()));
}
