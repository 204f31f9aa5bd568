// Number formats: format texts and their outputs, typed numbers and their values,
// rounding, comparison, integers and the format texts built from settings.

#include <kernix/DNumber.h>

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// Italian regional settings, fixed so that the cases do not depend on the
// machine's locale.
DNumberInternationalInfo ItalianSettings()
{
    DNumberInternationalInfo info;
    info.m_strDecimal = QStringLiteral(",");
    info.m_strThousand = QStringLiteral(".");
    info.m_nDecimals = 2;
    info.m_nLeadingZero = 1;
    info.m_nNegativeFormat = 1;
    info.m_strCurrencyDecimal = QStringLiteral(",");
    info.m_strCurrencyThousand = QStringLiteral(".");
    info.m_nCurrencyDecimals = 2;
    info.m_strCurrency = QStringLiteral("€");
    info.m_nPositiveCurrencyFormat = 2;
    info.m_nNegativeCurrencyFormat = 9;
    return info;
}

class NumberFormat : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = DNumberGetInternational();
        DNumberSetInternational(ItalianSettings());
    }
    void TearDown() override { DNumberSetInternational(m_saved); }

private:
    DNumberInternationalInfo m_saved;
};

struct FormatCase
{
    const char16_t* format;
    double value;
    const char16_t* text;
    int color;
};

TEST_F(NumberFormat, FormatsValuesByFormatTexts)
{
    const FormatCase cases[] = {
        {u"#.##0,00", 1234567.891, u"1.234.567,89", 0},
        {u"#.##0,00", -5, u"-5,00", 0},
        {u"0,?", 2.5, u"2,5", 0},
        {u"0,?", 2, u"2", 0},
        {u"#,00", 0.5, u",50", 0},
        {u"#.##0,00;[Rosso](#.##0,00);\"-\"", -3, u"(3,00)", 4},
        {u"#.##0,00;[Rosso](#.##0,00);\"-\"", 0, u"-", 0},
        {u"#.##0,00;[Rosso](#.##0,00);\"-\"", 1234.5, u"1.234,50", 0},
        {u"00000", 42, u"00042", 0},
        {u"00-00", 1234, u"12-34", 0},
        {u"00-00", 5, u"00-05", 0},
        {u"##-##", 5, u"  - 5", 0},
        {u"00-00", 123456, u"1234-56", 0},
        {u"0,00&D", 2.999, u"2,99", 0},
        {u"0,00&E", 2.001, u"2,01", 0},
        {u"0&3", 2.3, u"3", 0},
        {u"0&3", 2.29, u"2", 0},
        {u"0;0;0;0", 5, u"5", 0},
        {u"0;0;0;0", -5, u"5", 0},
        {u"0,0?", 2, u"2,0", 0},
        {u"0,0?", 2.125, u"2,125", 0},
        {u"#.##0,00 \"m\"", 1500, u"1.500,00 m", 0},
        {u"[blu]0", 7, u"7", 2},
        {u"\\#0", 7, u"#7", 0},
        {u"* #.##0,00", 12, u"12,00", 0},
        {u"0", -0.2, u"0", 0},
        {u"0,00", 2.675, u"2,68", 0},
        {u"0", 1e20, u"100000000000000000000", 0},
        {u"", 1234.5, u"1.234,5", 0},
        {u"#", 0.4, u"", 0},
        {u"0,00", 0.001, u"0,00", 0},
    };
    for (const auto& c : cases) {
        QString text;
        DNumberDraw draw;
        const QString format = QString::fromUtf16(c.format);
        EXPECT_TRUE(DNumber(c.value, format, text, &draw)) << qPrintable(format);
        EXPECT_EQ(text, QString::fromUtf16(c.text)) << qPrintable(format) << " " << c.value;
        EXPECT_EQ(draw.m_nColor, c.color) << qPrintable(format);
    }
}

// Fixed decimals are written from the rounded value; the figures must be those
// the C library's fixed-point conversion gives, for small and large values.
TEST_F(NumberFormat, FixedDecimalsMatchTheExactExpansion)
{
    unsigned state = 7;
    for (int i = 0; i < 20000; ++i) {
        state = state * 1103515245u + 12345u;
        const int decimals = int(state % 7);
        const double scale = std::pow(10.0, double(state % 17)) / 1000.0;
        const double value = (double(state % 1000003) / 7.0) * scale * ((i % 3) ? 1 : -1);
        const QString format
            = decimals ? QStringLiteral("0,") + QString(decimals, u'0') : QStringLiteral("0");
        QString text;
        ASSERT_TRUE(DNumber(value, format, text));
        const double rounded = DNumberRound(value, decimals, 5);
        const int shown = std::min(decimals, DNumberDecimal(value));
        char printed[512];
        std::snprintf(printed, sizeof printed, "%.*f", shown, std::fabs(rounded));
        // The C library writes its locale's decimal point.
        QString expected = QString::fromLatin1(printed).replace(u',', u'.');
        if (expected.contains(u'.')) {
            while (expected.endsWith(u'0'))
                expected.chop(1);
            if (expected.endsWith(u'.'))
                expected.chop(1);
        }
        qsizetype point = expected.indexOf(u'.');
        QString fraction = point < 0 ? QString() : expected.mid(point + 1);
        QString integer = point < 0 ? expected : expected.left(point);
        while (fraction.size() < decimals)
            fraction += u'0';
        expected = integer + (decimals ? u',' + fraction : QString());
        if (rounded < 0
            && (integer != QStringLiteral("0") || fraction.count(u'0') != fraction.size()))
            expected.prepend(u'-');
        ASSERT_EQ(text, expected) << value << " " << decimals;
    }
}

TEST_F(NumberFormat, InvalidFormatsShowFormatoInRed)
{
    const char16_t* invalid[]
        = {u"[Viola]0", u"0\"", u"0&X", u"0*", u"*a*b0", u"?0", u"0,00 ?", u"[Rosso"};
    for (const char16_t* f : invalid) {
        QString text;
        DNumberDraw draw;
        EXPECT_FALSE(DNumber(3, QString::fromUtf16(f), text, &draw))
            << qPrintable(QString::fromUtf16(f));
        EXPECT_EQ(text, QStringLiteral("#FORMATO"));
        EXPECT_EQ(draw.m_nColor, 4);
        EXPECT_FALSE(DNumberCheck(QString::fromUtf16(f)));
    }
    QString text;
    EXPECT_FALSE(DNumber(0, u"0;0;0;0", text));
    EXPECT_FALSE(DNumberCheck(u"0;0;0;0"));
    EXPECT_TRUE(DNumberCheck(u"#.##0,00;[Rosso](#.##0,00);\"-\""));
    EXPECT_FALSE(DNumberCheck(u"#.##0,00;0.00")); // separators differ between sections
}

TEST_F(NumberFormat, ParsesSections)
{
    DNumberInfo info;
    ASSERT_TRUE(DNumberGetInfo(u"#.##0,00&3;[Rosso]-0", info));
    EXPECT_EQ(info.m_nSection, 0);
    EXPECT_EQ(info.m_nPlaceholders, 4);
    EXPECT_EQ(info.m_nGroupSize, 3);
    EXPECT_EQ(info.m_nDecimals, 2);
    EXPECT_EQ(info.m_nMinDecimals, 2);
    EXPECT_EQ(info.m_nLeadingZero, 1);
    EXPECT_EQ(info.m_strThousand, QStringLiteral("."));
    EXPECT_EQ(info.m_strDecimal, QStringLiteral(","));
    EXPECT_EQ(info.m_nRound, 3);
    EXPECT_EQ(info.m_nPatternStart, 0);
    EXPECT_EQ(info.m_nPatternEnd, 7);
    EXPECT_EQ(info.m_nSectionStart, 0);
    EXPECT_EQ(info.m_nSectionEnd, 9);
    ASSERT_TRUE(DNumberGetInfo(u"#.##0,00&3;[Rosso]-0", info));
    EXPECT_EQ(info.m_nSection, 1);
    EXPECT_EQ(info.m_nColor, 4);
    EXPECT_EQ(info.m_nSectionStart, 11);
    EXPECT_EQ(info.m_nPatternStart, 19);

    DNumberInfo picture;
    ASSERT_TRUE(DNumberGetInfo(u"0,0#", picture));
    EXPECT_TRUE(picture.IsPicture());
    EXPECT_EQ(picture.m_nPlaceholders, 3);
    EXPECT_EQ(picture.m_nDecimals, 0);

    DNumberRoundInfo round;
    ASSERT_TRUE(DNumberGetRoundInfo(u"0,00&D;0,0", round));
    EXPECT_EQ(round.m_nPositiveDecimals, 2);
    EXPECT_EQ(round.m_nPositiveRound, 10);
    EXPECT_EQ(round.m_nNegativeDecimals, 1);
    EXPECT_EQ(round.m_nZeroDecimals, 2); // no third section: as the positive one
}

TEST_F(NumberFormat, PartsAroundTheNumber)
{
    DNumberStruct parts;
    ASSERT_TRUE(DNumber(-2, u"\"€ \"0,00 \"m\";[Rosso]\"meno \"0,00\" m\"", &parts));
    EXPECT_EQ(parts.m_nColor, 4);
    EXPECT_EQ(parts.m_strBefore, QStringLiteral("meno "));
    EXPECT_EQ(parts.m_strAfter, QStringLiteral(" m"));
    EXPECT_FALSE(DNumber(1, u"[Viola]0", &parts));
    EXPECT_EQ(parts.m_strBefore, QStringLiteral("#FORMATO"));
}

TEST_F(NumberFormat, EditFormKeepsSeparatorsOnly)
{
    QString text;
    ASSERT_TRUE(DNumberEdit(-1234.5678, u"#.##0,00 \"m\";[Rosso](#.##0,00)", text));
    EXPECT_EQ(text, QStringLiteral("-1.234,5678"));
    double value = 0;
    EXPECT_TRUE(DNumberEdit(u" 1.234,5 ", u"#.##0,00", value));
    EXPECT_DOUBLE_EQ(value, 1234.5);
    EXPECT_FALSE(DNumberEdit(u"12 x", u"#.##0,00", value));
    EXPECT_TRUE(DNumberEdit(u"1,234.5", u"#,##0.00", value));
    EXPECT_DOUBLE_EQ(value, 1234.5);
}

TEST_F(NumberFormat, FillsToTheWidth)
{
    QFont font;
    const QFontMetrics metrics(font);
    const int space = metrics.horizontalAdvance(u' ');
    ASSERT_GT(space, 0);
    const int width = metrics.horizontalAdvance(QStringLiteral("€12,00")) + 5 * space;
    DNumberDraw draw(&metrics, width);
    QString text;
    ASSERT_TRUE(DNumber(12, u"€* 0,00", text, &draw));
    EXPECT_EQ(text, QStringLiteral("€     12,00"));
    EXPECT_EQ(draw.m_bFill, 1);
}

struct ReadCase
{
    const char16_t* text;
    double value;
    int end;
};

TEST_F(NumberFormat, ReadsTypedNumbers)
{
    const double inf = std::numeric_limits<double>::infinity();
    const ReadCase cases[] = {
        {u" -1.234,5e2 ", -123450, 11},
        {u"5E", 5, 1}, // an exponent letter without figures is not read
        {u"5E+", 5, 1},
        {u"5e3x", 5000, 3},
        {u"2,5", 2.5, 3},
        {u"0,000125", 0.000125, 8},
        {u"+007", 7, 4},
        {u"1.2.3", 123, 5}, // thousands separators anywhere between figures
        {u"12.", 12, 2},
        {u"1d2", 100, 3},
        {u"1e-400", 0, 6}, // underflow gives 0
        {u"-1e400", -inf, 6},
        {u"1e9999999999", inf, 12},
        {u"-2e-9999999999", -0.0, 14},
        {u"12345678901234567890123", 1.234567890123456789e22, 23},
        {u"abc", 0, 0},
        {u"", 0, 0},
    };
    for (const auto& c : cases) {
        qsizetype end = -1;
        const double value = DNumber(QString::fromUtf16(c.text), &end);
        EXPECT_EQ(value, c.value) << qPrintable(QString::fromUtf16(c.text));
        EXPECT_EQ(end, c.end) << qPrintable(QString::fromUtf16(c.text));
    }
    qsizetype end = 0;
    EXPECT_EQ(DNumber(u"1,234.5", &end, u".", u","), 1234.5);
    EXPECT_EQ(DNumber(u"1.234", &end, u",", DNumberNoThousand()), 1);
    EXPECT_EQ(end, 1);
}

TEST_F(NumberFormat, RoundsByThreshold)
{
    struct
    {
        double value;
        int decimals, threshold;
        double result;
    } cases[] = {
        {2.675, 2, 5, 2.68},
        {-2.5, 0, 5, -3},
        {2.4999, 0, 5, 2},
        {2.001, 2, 0, 2.01},
        {2.999, 2, 10, 2.99},
        {2.3, 0, 3, 3},
        {2.29, 0, 3, 2},
        {-2.01, 0, 0, -3},
        {1.005, 2, 5, 1.01},
        {123.456, -1, 5, 123.5},
        {7.25, DNUMBER_VARIABLE, 5, 7.25},
        {0.0, 2, 0, 0.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(DNumberRound(c.value, c.decimals, c.threshold), c.result)
            << c.value << " " << c.decimals << " " << c.threshold;

    DNumberRoundInfo info;
    ASSERT_TRUE(DNumberGetRoundInfo(u"0&D;0&E;0,0", info));
    EXPECT_DOUBLE_EQ(DNumberRound(2.9, info), 2);
    EXPECT_DOUBLE_EQ(DNumberRound(-2.1, info), -3);
    EXPECT_DOUBLE_EQ(DNumberRound(2.9, u"0&D"), 2);
    EXPECT_DOUBLE_EQ(DNumberRound(2.9, u"[Viola]0"), 2.9);
}

TEST_F(NumberFormat, ComparesWithinUnitsInTheLastPlace)
{
    EXPECT_TRUE(DNumberEqual(0.1 + 0.2, 0.3));
    EXPECT_FALSE(DNumberEqual(1.0, 1.0000001));
    EXPECT_TRUE(DNumberIsZero(0.0));
    EXPECT_TRUE(DNumberIsZero(-0.0));
    EXPECT_TRUE(DNumberIsZero(std::numeric_limits<double>::denorm_min() * 200));
    EXPECT_FALSE(DNumberIsZero(1e-300));
    EXPECT_FALSE(DNumberEqual(-1.0, 1.0));
    EXPECT_EQ(DNumberDecimal(2.999), 14);
    EXPECT_EQ(DNumberDecimal(1234567.891), 8);
    EXPECT_EQ(DNumberDecimal(1e-20), 0);
    EXPECT_EQ(DNumberDecimal(1e20), 0);
}

TEST_F(NumberFormat, ReadsWholeNumbersThatFit)
{
    struct
    {
        const char16_t* text;
        bool ok;
        int32_t value;
        int empty;
    } cases[] = {
        {u"-", true, 0, 0},
        {u"", true, 0, 1},
        {u"  ", true, 0, 1},
        {u" 42 ", true, 42, 0},
        {u"-17", true, -17, 0},
        {u"+5", true, 5, 0},
        {u"2147483647", true, INT32_MAX, 0},
        {u"-2147483648", true, INT32_MIN, 0},
        {u"2147483648", false, 0, 0},
        {u"99999999999999999999", false, 0, 0},
        {u"4x", false, 0, 0},
        {u"4 4", false, 0, 0},
    };
    for (const auto& c : cases) {
        int32_t value = 99;
        int empty = -1;
        EXPECT_EQ(DNumberLong(QString::fromUtf16(c.text), value, &empty), c.ok)
            << qPrintable(QString::fromUtf16(c.text));
        if (c.ok) {
            EXPECT_EQ(value, c.value);
            EXPECT_EQ(empty, c.empty);
        } else {
            EXPECT_EQ(value, 99);
        }
    }
    uint32_t u = 0;
    EXPECT_FALSE(DNumberULong(u"-1", u));
    EXPECT_TRUE(DNumberULong(u"4294967295", u));
    EXPECT_EQ(u, UINT32_MAX);
    EXPECT_FALSE(DNumberULong(u"4294967296", u));
    QString text;
    DNumberLong(-12, text);
    EXPECT_EQ(text, QStringLiteral("-12"));
    DNumberULong(12u, text, 1);
    EXPECT_TRUE(text.isEmpty());
}

TEST_F(NumberFormat, BuildsFormatTextsFromSettings)
{
    DNumberCreateInfo info;
    DNumberDefaultCreateInfo(dnumberNumber, info);
    EXPECT_EQ(DNumberCreate(info), QStringLiteral("* #.##0,00"));
    info.m_nNegativeColor = 4;
    EXPECT_EQ(DNumberCreate(info), QStringLiteral("* #.##0,00;[Rosso]* -#.##0,00"));
    EXPECT_EQ(DNumberCurrency(), QStringLiteral("€* #.##0,00;-€* #.##0,00"));
    EXPECT_EQ(DNumberNumber(), QStringLiteral("* #.##0,00"));
    EXPECT_EQ(DNumberGeneral(), QStringLiteral("#.##0,?"));

    DNumberDefaultCreateInfo(dnumberNumber, info);
    info.m_nRound = 10;
    info.m_cFill = QChar();
    info.m_nPositiveColor = 2;
    EXPECT_EQ(DNumberCreate(info), QStringLiteral("[Blu]#.##0,00&D;-#.##0,00&D"));

    EXPECT_EQ(
        DNumberNumber(3, DNumberSeparator(","), DNumberSeparator(""), 0), QStringLiteral("#,000"));
    EXPECT_EQ(DNumberNumber(DNUMBER_NUMBER_DIGITS, DNumberSeparator::SystemNumber(),
                  DNumberSeparator::SystemNumber(), 2),
        QStringLiteral("#.##0,00"));
    // Separators that mean something in a format are written as literal text
    // that reads back as the same separators.
    const QString quoted = DNumberNumber(1, DNumberSeparator("#"), DNumberSeparator("a\"b"), 1);
    EXPECT_EQ(quoted, QStringLiteral("#\"a\"\\\"\"b\"##0\"#\"0"));
    DNumberInfo parsed;
    ASSERT_TRUE(DNumberGetInfo(quoted, parsed));
    EXPECT_EQ(parsed.m_strThousand, QStringLiteral("a\"b"));
    EXPECT_EQ(parsed.m_strDecimal, QStringLiteral("#"));
    EXPECT_EQ(parsed.m_nDecimals, 1);
    QString formatted;
    ASSERT_TRUE(DNumber(1234.5, quoted, formatted));
    EXPECT_EQ(formatted, QStringLiteral("1a\"b234#5"));

    const QStringList& predefined = DNumberPredefinedFormats();
    ASSERT_EQ(predefined.size(), 18);
    EXPECT_EQ(predefined[0], QStringLiteral("0"));
    EXPECT_EQ(predefined[3], QStringLiteral("* 0,00"));
    EXPECT_EQ(predefined[9], QStringLiteral("* #.##0;[Rosso]* -#.##0"));
    EXPECT_EQ(predefined[17], QStringLiteral("* €#.##0,00;[Rosso]* -€#.##0,00"));
}

TEST_F(NumberFormat, ReadsTheLocale)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    DNumberInternational();
    EXPECT_EQ(DNumberDefaultDecimal(), QStringLiteral(","));
    EXPECT_EQ(DNumberDefaultThousand(), QStringLiteral("."));
    EXPECT_EQ(DNumberDefaultCurrency(), QStringLiteral("€"));
    EXPECT_EQ(DNumberDefaultNegativeFormat(dnumberNumber), 1);
    EXPECT_EQ(DNumberDefaultPositiveFormat(), 3); // "1,00 €"
    EXPECT_EQ(DNumberDefaultNegativeFormat(dnumberCurrency), 8); // "-1,00 €"
    EXPECT_EQ(DNumberNumber(), QStringLiteral("* #.##0,00"));
    EXPECT_EQ(DNumberCurrency(), QStringLiteral("* #.##0,00 €"));

    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    DNumberInternational();
    EXPECT_EQ(DNumberDefaultDecimal(), QStringLiteral("."));
    EXPECT_EQ(DNumberDefaultThousand(), QStringLiteral(","));
    EXPECT_EQ(DNumberDefaultCurrency(), QStringLiteral("$"));
    EXPECT_EQ(DNumberDefaultPositiveFormat(), 0); // "$1.00"
    QString text;
    DNumber(-1234.5, DNumberCurrency(), text);
    EXPECT_TRUE(text.contains(QStringLiteral("1,234.50"))) << qPrintable(text);
    QLocale::setDefault(saved);
}

TEST_F(NumberFormat, FormatsIntoAWidget)
{
    QLineEdit edit;
    edit.resize(200, 24);
    edit.show();
    EXPECT_TRUE(DNumber(12.5, u"€* 0,00", &edit));
    EXPECT_TRUE(edit.text().startsWith(QStringLiteral("€ ")));
    EXPECT_TRUE(edit.text().endsWith(QStringLiteral(" 12,50")));
    const QFontMetrics metrics(edit.font());
    EXPECT_LE(metrics.horizontalAdvance(edit.text()), 200);
    EXPECT_GT(metrics.horizontalAdvance(edit.text()), 100);
    QLabel label;
    EXPECT_FALSE(DNumber(1, u"[Viola]0", &label));
    EXPECT_EQ(label.text(), QStringLiteral("#FORMATO"));
}

TEST_F(NumberFormat, ColoursByIndex)
{
    EXPECT_EQ(DNumberColor(4, Qt::black), QColor(255, 0, 0));
    EXPECT_EQ(DNumberColor(0, QColor(1, 2, 3)), QColor(1, 2, 3));
    EXPECT_EQ(DNumberColorText(6), QStringLiteral("Giallo"));
    EXPECT_EQ(DNumberColorText(0), QStringLiteral("Automatico"));
}

} // namespace
