#include <kernix/DArchive.h>
#include <kernix/DByteBuffer.h>
#include <kernix/DDate.h>
#include <kernix/DException.h>
#include <kernix/DNumber.h>
#include <kernix/DVariant.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDataStream>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace {

const QString conversionError = QStringLiteral("Non è possibile eseguire la conversione del dato.");

template <typename T> QString conversionFailure(const DVariant& v)
{
    T value {};
    try {
        v.GetValue(value);
    } catch (const DGenericException& e) {
        return e.GetErrorMessage();
    }
    return QString();
}

QByteArray streamed(const DVariant& v)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        DArchive ar(&buffer, DArchive::store);
        ar << v;
    }
    return bytes;
}

DVariant unstreamed(const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    DArchive ar(&buffer, DArchive::load);
    DVariant v;
    ar >> v;
    EXPECT_TRUE(buffer.atEnd());
    return v;
}

DVariant of(auto value)
{
    DVariant v;
    v.SetValue(value);
    return v;
}

QDateTime local(int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime);
}

QDateTime plain(int y, int m, int d, int h = 0, int min = 0)
{
    return DDateTimeMake(QDate(y, m, d), QTime(h, min));
}

} // namespace

TEST(Variant, NullAndEmptyValues)
{
    DVariant v;
    EXPECT_TRUE(v.IsNull());
    v.SetValue("");
    EXPECT_TRUE(v.IsNull());
    v.SetValue(QString());
    EXPECT_TRUE(v.IsNull());
    QString text = QStringLiteral("x");
    v.GetValue(text);
    EXPECT_TRUE(text.isEmpty());
    long n = 5;
    v.GetValue(n);
    EXPECT_EQ(n, 0);
    bool b = true;
    v.GetValue(b);
    EXPECT_FALSE(b);
    QDateTime date = QDateTime::currentDateTime();
    v.GetValue(date);
    EXPECT_FALSE(date.isValid());
    qint64 time = 7;
    v.GetTimeValue(time, 1);
    EXPECT_EQ(time, 0);

    EXPECT_TRUE(of(QDateTime()).IsNull());
    DVariant t;
    t.SetTimeValue(0, 1);
    EXPECT_TRUE(t.IsNull());
    t.SetTimeValue(-1, 1);
    EXPECT_TRUE(t.IsNull());
    EXPECT_TRUE(of(DByteBuffer()).IsNull());
    EXPECT_TRUE(of(QUuid()).IsNull());
}

TEST(Variant, TypesOfSetters)
{
    EXPECT_EQ(of(2.5).GetType(), DVariant::typeDouble);
    EXPECT_EQ(of(7L).GetType(), DVariant::typeLong);
    EXPECT_EQ(of(7).GetType(), DVariant::typeLong);
    EXPECT_EQ(of(short(7)).GetType(), DVariant::typeShort);
    EXPECT_EQ(of((unsigned char)7).GetType(), DVariant::typeByte);
    EXPECT_EQ(of(7UL).GetType(), DVariant::typeULong);
    EXPECT_EQ(of(true).GetType(), DVariant::typeBool);
    EXPECT_EQ(of("a").GetType(), DVariant::typeString);
    EXPECT_EQ(of(local(2005, 3, 5)).GetType(), DVariant::typeDate);
    EXPECT_TRUE(of(7).IsNumber());
    EXPECT_TRUE(of(2.5).IsFloat());
    EXPECT_TRUE(of(true).IsBoolean());
    EXPECT_TRUE(of("a").IsString());
    EXPECT_TRUE(of(local(2005, 3, 5)).IsDate());
}

TEST(Variant, StrictGetters)
{
    double d = 0;
    of(3).GetValue(d);
    EXPECT_EQ(d, 3.0);
    const QString typed = QStringLiteral(" 1") + DNumberDefaultThousand() + QStringLiteral("234")
        + DNumberDefaultDecimal() + QStringLiteral("5 ");
    of(typed).GetValue(d);
    EXPECT_EQ(d, 1234.5);
    EXPECT_EQ(conversionFailure<double>(of("abc")), conversionError);
    EXPECT_EQ(conversionFailure<double>(of("12 m")), conversionError);
    EXPECT_EQ(conversionFailure<double>(of("-")), conversionError);

    EXPECT_EQ(conversionFailure<long>(of(2.5)), conversionError);
    EXPECT_EQ(conversionFailure<unsigned long>(of(5)), conversionError);
    EXPECT_EQ(conversionFailure<short>(of(5)), conversionError);
    EXPECT_EQ(conversionFailure<bool>(of(1)), conversionError);
    EXPECT_EQ(conversionFailure<QString>(of(1)), conversionError);
    EXPECT_EQ(conversionFailure<QDateTime>(of("1/1/2000")), conversionError);

    int i = 0;
    of(true).GetValue(i);
    EXPECT_EQ(i, 1);
    long l = 0;
    of(4000000000UL).GetValue(l);
    EXPECT_EQ(l, 4000000000L);
    unsigned char c = 0;
    of(0x1234).GetValue(c);
    EXPECT_EQ(c, 0x34);
    // A failed getter keeps the variant's value.
    DVariant v = of(2.5);
    EXPECT_FALSE(conversionFailure<long>(v).isEmpty());
    EXPECT_EQ(v.GetType(), DVariant::typeDouble);
}

TEST(Variant, SettersRefuseWhatTheyCannotHold)
{
    DVariant v;
    EXPECT_THROW(v.SetValue(long(1) << 40), DGenericException);
    EXPECT_THROW(v.SetValue((unsigned long)(1UL << 40)), DGenericException);
    EXPECT_TRUE(v.IsNull());
}

TEST(Variant, Texts)
{
    EXPECT_EQ(of(true).ToString(), QStringLiteral("Vero"));
    EXPECT_EQ(of(false).ToString(), QStringLiteral("Falso"));
    EXPECT_EQ(of(-12).ToString(), QStringLiteral("-12"));
    EXPECT_EQ(of(4000000000UL).ToString(), QStringLiteral("4000000000"));
    EXPECT_EQ(of("abc").ToString(), QStringLiteral("abc"));
    EXPECT_EQ(DVariant().ToString(), QString());
    EXPECT_EQ(of(2.5).ToString(QStringLiteral("0,00")), QStringLiteral("2,50"));
}

TEST(Variant, ByteBuffersAndGuids)
{
    DByteBuffer three;
    three.SetData("\x01\x02\x03", 3);
    DByteBuffer back;
    of(three).GetValue(back);
    EXPECT_EQ(back.ToByteArray(), QByteArray("\x01\x02\x03", 3));
    of("ab").GetValue(back);
    EXPECT_EQ(back.ToByteArray(), QByteArray("ab\0", 3));

    const QUuid id = QUuid::fromString(QStringLiteral("{0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0}"));
    const DVariant v = of(id);
    QString text;
    v.GetValue(text);
    EXPECT_EQ(text, QStringLiteral("{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}"));
    QUuid read;
    v.GetValue(read);
    EXPECT_EQ(read, id);
}

TEST(Variant, Dates)
{
    const QDateTime when = local(2005, 3, 5, 12, 30);
    QDateTime back;
    of(when).GetValue(back);
    EXPECT_EQ(back, plain(2005, 3, 5, 12, 30));
    EXPECT_DOUBLE_EQ(DVariant::DateToOle(local(1900, 1, 1, 12)), 2.5);
    EXPECT_DOUBLE_EQ(DVariant::DateToOle(local(1899, 12, 29, 6)), -1.25);
    EXPECT_EQ(DVariant::OleToDate(-1.25), plain(1899, 12, 29, 6));

    DVariant t;
    const qint64 secs = when.toSecsSinceEpoch();
    t.SetTimeValue(secs, 0);
    qint64 got = 0;
    t.GetTimeValue(got, 1);
    EXPECT_EQ(got, local(2005, 3, 5).toSecsSinceEpoch());
    t.SetTimeValue(secs, 1);
    t.GetTimeValue(got, 1);
    EXPECT_EQ(got, secs);
}

TEST(Variant, LibraryDates)
{
    const CDate day(2005, 3, 5);
    DVariant v = of(day);
    EXPECT_TRUE(v.IsDate());
    CDate back;
    v.GetValue(back);
    EXPECT_TRUE(back == day);
    EXPECT_EQ(v.ToString(QString(), QStringLiteral("gg/MM/aaaa")), QStringLiteral("05/03/2005"));

    CDate invalid(2005, 2, 30);
    EXPECT_TRUE(of(invalid).IsNull());
    EXPECT_TRUE(of(CDate()).IsNull());
    DVariant t;
    t.SetValue(DTime(0), 1);
    EXPECT_TRUE(t.IsNull());
    t.SetValue(DTime(-1), 1);
    EXPECT_TRUE(t.IsNull());

    const DTime noon = DTime::FromLocal(2005, 3, 5, 12, 30);
    t.SetValue(noon, 1);
    DTime got;
    t.GetValue(got, 1);
    EXPECT_EQ(got, noon);
    t.SetValue(noon, 0);
    t.GetValue(got, 1);
    EXPECT_EQ(got, DTime::FromLocal(2005, 3, 5));
    DVariant().GetValue(got, 1);
    EXPECT_TRUE(got.IsNoDate());
    CDate none(2005, 1, 1);
    DVariant().GetValue(none);
    EXPECT_TRUE(none.IsNull());
    EXPECT_THROW(of(3).GetValue(none), DGenericException);
}

TEST(Variant, QtVariants)
{
    EXPECT_TRUE(DVariant(QVariant()).IsNull());
    EXPECT_EQ(DVariant(QVariant(qlonglong(42))).GetType(), DVariant::typeLong);
    EXPECT_EQ(DVariant(QVariant(qlonglong(1) << 40)).GetType(), DVariant::typeDouble);
    EXPECT_EQ(DVariant(QVariant(QStringLiteral("x"))).GetType(), DVariant::typeString);
    EXPECT_EQ(QVariant(of(42)), QVariant(42));
    EXPECT_EQ(QVariant(of(true)), QVariant(true));
}

TEST(Variant, Comparison)
{
    // Different kinds order by kind, the same way in both directions.
    EXPECT_LT(of(1).Compare(of(1.0)), 0);
    EXPECT_GT(of(1.0).Compare(of(1)), 0);
    EXPECT_EQ(of("abc").Compare(of("ABC")), 0);
    EXPECT_EQ(of(local(2005, 3, 5, 8)).Compare(of(local(2005, 3, 5, 20))), 0);
    EXPECT_LT(of(local(2005, 3, 4, 23)).Compare(of(local(2005, 3, 5, 1))), 0);
    EXPECT_EQ(DVariant().Compare(DVariant()), 0);
    EXPECT_LT(DVariant().Compare(of(0)), 0);
    EXPECT_GT(of(0).Compare(DVariant()), 0);
    // Unsigned values (colours) compare as unsigned.
    EXPECT_GT(of(0xFF000000UL).Compare(of(0x00FFFFFFUL)), 0);
    EXPECT_GT(of(0xFF000000UL).Compare(of(-1)), 0);
    EXPECT_EQ(of(short(3)).Compare(of(3)), 0);
    EXPECT_GT(of(true).Compare(of(false)), 0);
    EXPECT_TRUE(of(2.5) == of(2.5));
    EXPECT_TRUE(of(2.5) != of(2.6));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(of(nan).Compare(of(nan)), 0);
    EXPECT_GT(of(nan).Compare(of(1e308)), 0);
}

TEST(Variant, SortingIsAStrictOrder)
{
    std::vector<DVariant> values;
    std::mt19937 random(7);
    for (int i = 0; i < 400; ++i) {
        switch (random() % 7) {
        case 0:
            values.push_back(DVariant());
            break;
        case 1:
            values.push_back(of(int(random() % 5) - 2));
            break;
        case 2:
            values.push_back(of((unsigned long)(random() % 2) * 0x80000000UL));
            break;
        case 3:
            values.push_back(of(0.1 * (random() % 5) + ((random() % 2) ? 1e-17 : 0.0)));
            break;
        case 4:
            values.push_back(of(bool(random() % 2)));
            break;
        case 5:
            values.push_back(of(QString(QChar(char16_t(u'a' + random() % 3))).toUpper()));
            break;
        default:
            values.push_back(of(local(2005, 3, 1 + random() % 3, random() % 24)));
            break;
        }
    }
    // Irreflexive, antisymmetric and transitive over the sample.
    for (const DVariant& a : values) {
        EXPECT_EQ(a.Compare(a), 0);
        for (const DVariant& b : values)
            ASSERT_EQ(a.Compare(b) < 0, b.Compare(a) > 0);
    }
    std::sort(values.begin(), values.end(),
        [](const DVariant& a, const DVariant& b) { return a.Compare(b) < 0; });
    for (size_t i = 1; i < values.size(); ++i)
        EXPECT_LE(values[i - 1].Compare(values[i]), 0);
}

TEST(Variant, StreamFormBytes)
{
    DByteBuffer buffer;
    buffer.SetData("\xAA\xBB", 2);
    const struct
    {
        DVariant value;
        QByteArray bytes;
    } cases[] = {
        {DVariant(), QByteArray("\x01\x00", 2)},
        {of(short(-2)), QByteArray("\x02\x00\xFE\xFF", 4)},
        {of(0x01020304), QByteArray("\x03\x00\x04\x03\x02\x01", 6)},
        {of(1.0), QByteArray("\x05\x00\x00\x00\x00\x00\x00\x00\xF0\x3F", 10)},
        {of(local(1900, 1, 1, 12)), QByteArray("\x07\x00\x00\x00\x00\x00\x00\x00\x04\x40", 10)},
        {of(QStringLiteral("però")), QByteArray("\x08\x00\x04per\xF2", 7)},
        {of(true), QByteArray("\x0B\x00\xFF\xFF", 4)},
        {of(false), QByteArray("\x0B\x00\x00\x00", 4)},
        {of((unsigned char)0x7F), QByteArray("\x11\x00\x7F", 3)},
        {of(0xFFFFFFFEUL), QByteArray("\x13\x00\xFE\xFF\xFF\xFF", 6)},
        {of(buffer), QByteArray("\x11\x20\x02\x00\x00\x00\xAA\xBB", 8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.GetType());
        EXPECT_EQ(streamed(c.value), c.bytes);
        const DVariant back = unstreamed(c.bytes);
        EXPECT_EQ(back.GetType(), c.value.GetType());
        EXPECT_EQ(back.Compare(c.value), 0);
    }
}

TEST(Variant, StreamFormLongTexts)
{
    const QString text300(300, QLatin1Char('x'));
    const QByteArray bytes = streamed(of(text300));
    EXPECT_EQ(bytes.left(5), QByteArray("\x08\x00\xFF\x2C\x01", 5));
    EXPECT_EQ(bytes.size(), 5 + 300);
    QString back;
    unstreamed(bytes).GetValue(back);
    EXPECT_EQ(back, text300);

    const QString text70000(70000, QLatin1Char('y'));
    const QByteArray big = streamed(of(text70000));
    EXPECT_EQ(big.left(9), QByteArray("\x08\x00\xFF\xFF\xFF\x70\x11\x01\x00", 9));
    unstreamed(big).GetValue(back);
    EXPECT_EQ(back, text70000);
}

TEST(Variant, StreamFormRejectsBadData)
{
    QByteArray bad("\x63\x00", 2);
    QBuffer buffer(&bad);
    buffer.open(QIODevice::ReadOnly);
    DArchive ar(&buffer, DArchive::load);
    DVariant v;
    EXPECT_THROW(ar >> v, DArchiveException);

    QByteArray shortArray("\x11\x20\xFF\xFF\xFF\x7F\x01", 7);
    QBuffer buffer2(&shortArray);
    buffer2.open(QIODevice::ReadOnly);
    DArchive ar2(&buffer2, DArchive::load);
    EXPECT_THROW(ar2 >> v, DArchiveException);
}
