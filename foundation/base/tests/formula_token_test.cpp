#include <kernix/DParserToken.h>

#include <gtest/gtest.h>

#include "KernixTestHelpers.h"

#include <QDateTime>

#include <cmath>

namespace {

struct Token
{
    int type;
    QString text;
    double number;
};

std::vector<Token> tokens(const DParserString& s, QString* convert = nullptr)
{
    std::vector<Token> out;
    DParserToken t;
    t.Begin(s);
    for (int guard = 0; guard < 100 && !t.IsTypeEnd(); ++guard) {
        out.push_back({t.GetType(), t.GetString(), t.GetNumberValue()});
        if (t.GetType() == DParserToken::typeInvalid)
            break;
        t.Next();
    }
    if (convert)
        *convert = t.GetConvert();
    return out;
}

} // namespace

TEST(FormulaToken, NumbersAndConvertedText)
{
    struct Case
    {
        const char* formula;
        double value;
        const char* convert;
        bool thousand;
    } cases[] = {
        {"2,5", 2.5, "2\\d5", false},
        {"\\d5", 0.5, "\\d5", false},
        {"1.234,5", 1234.5, "1234\\d5", true},
        {"1.2.34", 1234, "1234", true},
        {"0,05", 0.05, "0\\d05", false},
        {"007", 7, "007", false},
        {"1E5", 100000, "1E5", false},
        {"1e-2", 0.01, "1e-2", false},
        {"2,5D+1", 25, "2\\d5D+1", false},
        {"1E-99999", 0, "1E-99999", false},
        {"1234567890123456789", 1234567890123456789.0, "1234567890123456789", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        DParserToken t;
        t.Begin(italian(QString::fromUtf8(c.formula)));
        ASSERT_TRUE(t.IsTypeNumber());
        EXPECT_DOUBLE_EQ(t.GetNumberValue(), c.value);
        t.Next();
        EXPECT_TRUE(t.IsTypeEnd());
        EXPECT_EQ(t.GetConvert(), QString::fromUtf8(c.convert));
        EXPECT_EQ(t.IsInputThousand(), c.thousand);
    }
}

TEST(FormulaToken, ExponentOverflowIsInfinite)
{
    DParserToken t;
    t.Begin(italian(QStringLiteral("1E99999")));
    ASSERT_TRUE(t.IsTypeNumber());
    EXPECT_TRUE(std::isinf(t.GetNumberValue()));
    EXPECT_GT(t.GetNumberValue(), 0);
}

TEST(FormulaToken, TwentyFiguresAreInvalid)
{
    DParserToken t;
    t.Begin(italian(QStringLiteral("12345678901234567890")));
    EXPECT_EQ(t.GetType(), DParserToken::typeInvalid);
}

TEST(FormulaToken, ExponentWithoutFiguresIsAWord)
{
    const auto list = tokens(italian(QStringLiteral("2E")));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].type, DParserToken::typeNumber);
    EXPECT_EQ(list[0].number, 2);
    EXPECT_EQ(list[1].type, DParserToken::typeString);
    EXPECT_EQ(list[1].text, QStringLiteral("E"));
    // Six exponent figures are not an exponent either.
    const auto six = tokens(italian(QStringLiteral("3E123456")));
    ASSERT_EQ(six.size(), 2u);
    EXPECT_EQ(six[0].number, 3);
    EXPECT_EQ(six[1].text, QStringLiteral("E123456"));
}

TEST(FormulaToken, CommentsAreKeptAndPrintedWithoutBrackets)
{
    QString convert;
    const auto list = tokens(italian(QStringLiteral("10 [m] * 2")), &convert);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].number, 10);
    EXPECT_EQ(list[1].text, QStringLiteral("*"));
    EXPECT_EQ(list[2].number, 2);
    EXPECT_EQ(convert, QStringLiteral("10 [m] * 2"));
    EXPECT_EQ(DParserPrint(convert, QStringLiteral(","), QStringLiteral(".")),
        QStringLiteral("10 m * 2"));
}

TEST(FormulaToken, OpenCommentIsInvalid)
{
    DParserToken t;
    t.Begin(italian(QStringLiteral("[abc")));
    EXPECT_EQ(t.GetType(), DParserToken::typeInvalid);
}

TEST(FormulaToken, WordsWithDotsAndSigns)
{
    const auto list = tokens(italian(QStringLiteral("pi.greco( a\\b")));
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0].text, QStringLiteral("pi.greco"));
    EXPECT_EQ(list[1].text, QStringLiteral("("));
    EXPECT_EQ(list[2].text, QStringLiteral("a"));
    EXPECT_EQ(list[3].text, QStringLiteral("\\"));
    EXPECT_EQ(list[4].text, QStringLiteral("b"));
    DParserToken t;
    t.Begin(italian(QStringLiteral("a\\b")));
    while (!t.IsTypeEnd())
        t.Next();
    EXPECT_EQ(t.GetConvert(), QStringLiteral("a\\\\b"));
}

TEST(FormulaToken, LoneDecimalSeparatorIsASign)
{
    const auto list = tokens(italian(QStringLiteral(", ,5 1,")));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].type, DParserToken::typeString);
    EXPECT_EQ(list[0].text, QStringLiteral(","));
    EXPECT_EQ(list[1].number, 0.5);
    EXPECT_EQ(list[2].number, 1);
}

TEST(FormulaToken, IsStringIgnoresCaseUnlessAsked)
{
    DParserToken t;
    t.Begin(italian(QStringLiteral("PI.Greco")));
    EXPECT_TRUE(t.IsString("pi.greco"));
    EXPECT_FALSE(t.IsString("pi.greco", 1));
    EXPECT_FALSE(t.IsString("pi"));
    EXPECT_TRUE(t.IsString(QStringLiteral("PI.GRECO")));
}

TEST(FormulaToken, DelimitedTexts)
{
    DParserToken t;
    t.Begin(italian(QStringLiteral("\"a\\\"b\\c\"+1")));
    ASSERT_TRUE(t.IsChar(u'"'));
    EXPECT_EQ(t.ReadDelimiterString('"', 1), -1);
    EXPECT_EQ(t.GetType(), DParserToken::typeDelimiterEscape);
    EXPECT_EQ(t.GetString(), QStringLiteral("a\"b\\c"));
    t.Next();
    EXPECT_TRUE(t.IsChar(u'+'));
    t.Next();
    t.Next();
    EXPECT_TRUE(t.IsTypeEnd());
    // Content backslashes are doubled in the neutral form.
    EXPECT_EQ(t.GetConvert(), QStringLiteral("\"a\\\\\"b\\\\c\"+1"));

    DParserToken open;
    open.Begin(italian(QStringLiteral("'abc")));
    EXPECT_EQ(open.ReadDelimiterString('\'', 0), 4);
    EXPECT_EQ(open.GetType(), DParserToken::typeDelimiter);
    EXPECT_EQ(open.GetString(), QStringLiteral("abc"));
    open.Next();
    EXPECT_TRUE(open.IsTypeEnd());
}

TEST(FormulaToken, ReplacingATokenKeepsWhatCameBefore)
{
    DParserToken t;
    t.Begin(italian(QStringLiteral("2 * [nota] 3,5")));
    t.Next();
    t.Next();
    ASSERT_TRUE(t.IsTypeNumber());
    t.ConvertReplaceToken(4.25);
    EXPECT_EQ(t.GetConvert(), QStringLiteral("2 * [nota] 4\\d25"));
    t.ConvertReplaceToken(QStringLiteral("X"));
    EXPECT_EQ(t.GetConvert(), QStringLiteral("2 * [nota] X"));
}

TEST(FormulaToken, CopiesAreIndependent)
{
    DParserToken a;
    a.Begin(italian(QStringLiteral("1+2")));
    DParserToken b(a);
    b.Next();
    b.Next();
    EXPECT_TRUE(a.IsTypeNumber());
    EXPECT_EQ(a.GetConvert(), QStringLiteral("1"));
    EXPECT_EQ(b.GetConvert(), QStringLiteral("1+2"));
}

TEST(FormulaToken, BeginFromCharacters)
{
    DParserToken t;
    t.Begin("1.5", '.', ',', 1);
    EXPECT_DOUBLE_EQ(t.GetNumberValue(), 1.5);
    // A thousands separator equal to the decimal one is dropped.
    t.Begin("1,5", ',', ',', 1);
    EXPECT_DOUBLE_EQ(t.GetNumberValue(), 1.5);
}

TEST(FormulaConvert, NeutralToDisplay)
{
    struct Case
    {
        const char* neutral;
        const char* decimal;
        const char* thousand;
        const char* display;
    } cases[] = {
        {"1\\d5", ",", ".", "1,5"},
        {"1\\d5", ".", ",", "1.5"},
        {"1\\t000\\d5", ",", ".", "1.000,5"},
        {"1\\t000\\d5", ",", "", "1000,5"},
        {"1\\t000\\d5", ",", ",", "1000,5"},
        {"a\\\\b", ",", ".", "a\\b"},
        // A doubled backslash never pairs with the letter after it.
        {"\"C:\\\\dati\"", ",", ".", "\"C:\\dati\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.neutral);
        EXPECT_EQ(DParserConvert(QString::fromUtf8(c.neutral), QString::fromUtf8(c.decimal),
                      QString::fromUtf8(c.thousand)),
            QString::fromUtf8(c.display));
    }
}

TEST(FormulaConvert, RoundTripThroughTheTokenizer)
{
    const QString typed = QStringLiteral("se(\"C:\\dati\"=\"x\";1,5;2) [nota \\d]");
    DParserToken t;
    t.Begin(italian(typed));
    while (!t.IsTypeEnd()) {
        if (t.IsChar(u'"'))
            t.ReadDelimiterString('"', 1);
        t.Next();
    }
    EXPECT_EQ(DParserConvert(t.GetConvert(), QStringLiteral(","), QStringLiteral(".")), typed);
}

TEST(FormulaConvert, ValueToNeutral)
{
    EXPECT_EQ(DParserConvert(2.5, QStringLiteral("0,00")), QStringLiteral("2\\d50"));
    EXPECT_EQ(DParserConvert(2.0, QStringLiteral("0,00")), QStringLiteral("2\\d00"));
    EXPECT_EQ(DParserConvert(2.5, QStringLiteral("0,?")), QStringLiteral("2\\d5"));
    EXPECT_EQ(DParserConvert(0.5, QStringLiteral("#,00")), QStringLiteral("\\d50"));
    EXPECT_EQ(DParserConvert(1.23456, QStringLiteral("0,00")), QStringLiteral("1\\d23"));
}

TEST(FormulaConvert, IsFormula)
{
    const struct
    {
        const char* text;
        bool formula;
    } cases[] = {
        {"", false},
        {"-", false},
        {"-12,5", false},
        {"3", false},
        {"  3  ", false},
        {"3+1", true},
        {"a", true},
        {"3 a", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DParserIsFormula(italian(QString::fromUtf8(c.text))), c.formula);
    }
}

// ---- Text to number or date ----------------------------------------------------

namespace {

DParserResult readText(const QString& text, const QString& decimal = QStringLiteral(","),
    const QString& thousand = QString(), unsigned char order = 1)
{
    DParserString s;
    s.m_strDecimal = decimal;
    s.m_strThousand = thousand;
    s.m_nDateFormat = order;
    DParserToken t;
    t.Begin(s);
    DParserResult r;
    r.m_nKind = DParserResult::kindText;
    r.m_strText = text;
    t.ReadDelimiter(r);
    return r;
}

// Clock seconds of a day and time: every day counts 86,400 of them, whatever the
// clocks of the zone did that day.
double clockSeconds(int y, int m, int d, int h = 0, int min = 0)
{
    return double(QDate(1970, 1, 1).daysTo(QDate(y, m, d))) * 86400 + h * 3600 + min * 60;
}

} // namespace

TEST(FormulaReadDelimiter, NumbersDatesAndTimes)
{
    struct Case
    {
        const char* text;
        int kind;
        double value;
    } cases[] = {
        {" 42 ", DParserResult::kindNumber, 42},
        {"-42", DParserResult::kindNumber, -42},
        {"2,5", DParserResult::kindNumber, 2.5},
        {"2,5e2", DParserResult::kindNumber, 250},
        {"5,0E", DParserResult::kindNumber, 5},
        {"5E", DParserResult::kindNumber, 5},
        {"5e3", DParserResult::kindNumber, 5000},
        {"-5E-1", DParserResult::kindNumber, -0.5},
        {"1E-99999", DParserResult::kindNumber, 0},
        {"5E3 m", DParserResult::kindText, 0},
        {"5Ex", DParserResult::kindText, 0},
        {"2,5e1234567", DParserResult::kindText, 0},
        {"2,5 m", DParserResult::kindText, 0},
        {"abc", DParserResult::kindText, 0},
        {"12345678901234567890", DParserResult::kindText, 0},
        {"31/12/99", DParserResult::kindDate, clockSeconds(1999, 12, 31)},
        {"1/1/49", DParserResult::kindDate, clockSeconds(2049, 1, 1)},
        {"5/3", DParserResult::kindDate, clockSeconds(2000, 3, 5)},
        {"5 - 3 - 2005", DParserResult::kindDate, clockSeconds(2005, 3, 5)},
        {"29/2/2004", DParserResult::kindDate, clockSeconds(2004, 2, 29)},
        // Three-digit years read as the date fields read them.
        {"1/6/975", DParserResult::kindDate, clockSeconds(1975, 6, 1)},
        {"1/6/123", DParserResult::kindText, 0},
        {"30/2/2001", DParserResult::kindText, 0},
        {"1/13/2001", DParserResult::kindText, 0},
        {"1/1/1960", DParserResult::kindText, 0},
        {"12:30", DParserResult::kindDate, 45000},
        {"12.30", DParserResult::kindDate, 45000},
        {"1:2:3", DParserResult::kindDate, 3723},
        {"31/12/1999 12:30", DParserResult::kindDate, clockSeconds(1999, 12, 31, 12, 30)},
        {"12:30 31/12/1999", DParserResult::kindDate, clockSeconds(1999, 12, 31, 12, 30)},
        {"-5/1/2000", DParserResult::kindText, 0},
        {"5/1/2000 x", DParserResult::kindText, 0},
        {"5/1/2000 6/1/2000", DParserResult::kindText, 0},
        {"5/", DParserResult::kindText, 0},
        {"5/99999999999", DParserResult::kindText, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const DParserResult r = readText(QString::fromUtf8(c.text));
        EXPECT_EQ(int(r.m_nKind), c.kind);
        EXPECT_DOUBLE_EQ(r.m_dValue, c.value);
    }
}

TEST(FormulaReadDelimiter, ExponentOverflowKeepsTheSign)
{
    const DParserResult plus = readText(QStringLiteral("2E99999"));
    EXPECT_EQ(int(plus.m_nKind), DParserResult::kindNumber);
    EXPECT_TRUE(std::isinf(plus.m_dValue) && plus.m_dValue > 0);
    const DParserResult minus = readText(QStringLiteral("-2E99999"));
    EXPECT_TRUE(std::isinf(minus.m_dValue) && minus.m_dValue < 0);
}

TEST(FormulaReadDelimiter, SeparatorsAndDateOrder)
{
    EXPECT_EQ(readText(QStringLiteral("12.30"), QStringLiteral(".")).m_dValue, 12.3);
    EXPECT_EQ(
        readText(QStringLiteral("1.234,5"), QStringLiteral(","), QStringLiteral(".")).m_dValue,
        1234.5);
    const DParserResult us
        = readText(QStringLiteral("12/31/99"), QStringLiteral(","), QString(), 0);
    EXPECT_EQ(int(us.m_nKind), DParserResult::kindDate);
    EXPECT_EQ(us.m_dValue, clockSeconds(1999, 12, 31));
    const DParserResult iso
        = readText(QStringLiteral("2005-3-5"), QStringLiteral(","), QString(), 2);
    EXPECT_EQ(iso.m_dValue, clockSeconds(2005, 3, 5));
}
