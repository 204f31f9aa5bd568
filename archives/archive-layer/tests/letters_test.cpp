#include <archivi/DDoubleLetters.h>

#include <kernix/DNumber.h>

#include <gtest/gtest.h>

namespace {

QString format(int decimals)
{
    return DNumberNumber(
        decimals, DNumberSeparator(QStringLiteral(",")), DNumberSeparator(QStringLiteral(".")), 1);
}

struct Case
{
    double value;
    int decimals;
    unsigned char language;
    int marks;
    const char* expected;
};

} // namespace

TEST(Letters, AmountsAreSpelledOutInFourLanguages)
{
    const Case cases[] = {
        {0, 0, 0, 0, "zero"},
        {1, 0, 0, 0, "uno"},
        {21, 0, 0, 0, "ventuno"},
        {28, 0, 0, 0, "ventotto"},
        {101, 0, 0, 0, "centouno"},
        {108, 0, 0, 0, "centotto"},
        {180, 0, 0, 0, "centottanta"},
        {1000, 0, 0, 0, "mille"},
        {1001, 0, 0, 0, "milleuno"},
        {2000, 0, 0, 0, "duemila"},
        {21000, 0, 0, 0, "ventunmila"},
        {108000, 0, 0, 0, "centottomila"},
        {1000000, 0, 0, 0, "unmilione"},
        {2000000, 0, 0, 0, "duemilioni"},
        {1000000000, 0, 0, 0, "unmiliardo"},
        {1234.5, 2, 0, 0, "milleduecentotrentaquattro/50"},
        {-1234, 0, 0, 0, "menomilleduecentotrentaquattro"},
        {1, 0, 0, 1, "~uno"},
        {21, 0, 0, 1, "~ven~t~uno"},
        {180, 0, 0, 1, "~cen~t~ot~tan~ta"},
        {-2, 0, 0, 1, "~me~no~due"},
        {100, 0, 1, 0, "onehundred"},
        {1000, 0, 1, 0, "onethousand"},
        {1000000, 0, 1, 0, "onemillion"},
        {2000000, 0, 1, 0, "twomillions"},
        {71, 0, 2, 0, "soixantedixun"},
        {81, 0, 2, 0, "quatrevingtsun"},
        {1000, 0, 2, 0, "mille"},
        {2000, 0, 2, 0, "deuxmille"},
        {1, 0, 3, 0, "eins"},
        {21, 0, 3, 0, "einundzwanzig"},
        {101, 0, 3, 0, "hunderteins"},
        {101000, 0, 3, 0, "hunderteintausend"},
        {1000000, 0, 3, 0, "einemillion"},
        {3.25, 2, 3, 0, "drei/25"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DDoubleLettersMultiLanguage(c.value, format(c.decimals), c.language, c.marks),
            QString::fromUtf8(c.expected))
            << c.value << " language " << int(c.language);
}

TEST(Letters, TheFormatDecidesTheFractionAndTheNamesTheLanguages)
{
    EXPECT_EQ(DDoubleLetters(7.4, format(0), 0), QStringLiteral("sette"));
    EXPECT_EQ(DDoubleLetters(7.4, format(1), 0), QStringLiteral("sette/4"));
    EXPECT_EQ(DDoubleLetters(21, format(0), QStringList {}, 0), QStringLiteral("ventuno"));
    EXPECT_EQ(DDoubleLetters(21, format(0),
                  QStringList {QStringLiteral("Inglese"), QStringLiteral("tedesco"),
                      QStringLiteral("Spagnolo")},
                  0),
        QStringLiteral("twentyone\r\neinundzwanzig\r\nventuno"));
}
