#pragma once

// Number formats: the short texts that modules store with their data to say how a
// number is shown (decimals, separators, rounding, negative and zero forms,
// colour, fixed text and fill), the defaults taken from the user's locale, the
// formatting of values, the reading of typed numbers, rounding and the tolerant
// comparison of doubles used by the whole suite.
//
// A format text has one to three sections separated by ';' (positive, negative,
// zero). In a section: '#' and '0' are figures of the number, '?' asks for as
// many decimals as the value needs, text between placeholders is the thousands or
// decimal separator, "..." and \x are literal text, [Rosso] and the other colour
// names give the colour, *x fills with x, &x gives the rounding threshold (&E or
// &0, &1 to &9, &D) and any other character is literal text. Placeholders that do
// not form a number pattern ("00-00", "##") are a picture: each one takes one
// figure of the rounded integer value.

#include <kernix/kernix_export.h>

#include <QColor>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>

class QFontMetrics;
class QWidget;

// Special numbers of decimals.
constexpr int DNUMBER_VARIABLE = INT32_MIN; // as many as the value needs
constexpr int DNUMBER_CURRENCY_DIGITS = INT32_MIN + 1; // the system's currency decimals
constexpr int DNUMBER_NUMBER_DIGITS = INT32_MIN + 2; // the system's number decimals

// Values whose magnitude is below this count as zero when a section is chosen.
constexpr double DNUMBER_ZERO_TOLERANCE = 2.220446049250313e-16;

enum dnumberType_e { dnumberNumber = 0, dnumberCurrency = 1 };

// One parsed section of a format text. A new one reads section 0 on its first
// DNumberGetInfo; later calls read the following sections.
struct KERNIX_EXPORT DNumberInfo
{
    int m_nPlaceholders = 0; // integer placeholders; in picture mode all of them
    int m_nDecimals = 0; // decimals to round to, or DNUMBER_VARIABLE
    int m_nMinDecimals = 0; // decimals always shown
    int m_nLeadingZero = 0; // the integer part shows "0" for values below 1
    int m_nGroupSize = 0; // figures per thousands group, 0 for none
    QString m_strThousand;
    QString m_strDecimal;
    QChar m_cFill; // null for no fill
    int m_nColor = 0; // 0 automatic, 1 to 6 the colour table
    int m_nRound = 5; // rounding threshold 0 to 10
    int m_nPatternStart = -1; // position of the first placeholder; -1 in picture mode
    int m_nPatternEnd = -1; // position of the last placeholder
    int m_nSectionStart = -2;
    int m_nSectionEnd = -2; // position of the last character before the ';'
    int m_nSection = -1; // 0 positive, 1 negative, 2 zero

    bool IsPicture() const { return m_nPatternStart < 0 && m_nPatternEnd >= 0; }
};

// The rounding of each section: (decimals, threshold) for positive values, for
// zero and for negative values.
struct DNumberRoundInfo
{
    int m_nPositiveDecimals = DNUMBER_VARIABLE;
    int m_nPositiveRound = 5;
    int m_nZeroDecimals = DNUMBER_VARIABLE;
    int m_nZeroRound = 5;
    int m_nNegativeDecimals = DNUMBER_VARIABLE;
    int m_nNegativeRound = 5;
};

// In: the font to measure the fill with and the width available, in pixels.
// Out: the colour index of the section used and whether it has a fill.
struct DNumberDraw
{
    DNumberDraw() = default;
    DNumberDraw(const QFontMetrics* metrics, int width)
        : m_pMetrics(metrics)
        , m_nWidth(width)
    {
    }

    const QFontMetrics* m_pMetrics = nullptr;
    int m_nWidth = 0;
    int m_nColor = 0;
    int m_bFill = 0;
};

// Out: the colour of the section that applies, the text before its number
// pattern and the text after its last placeholder.
struct DNumberStruct
{
    int m_nColor = 0;
    QString m_strBefore;
    QString m_strAfter;
};

// A separator argument of DNumberNumber: a text, or the system's separator of
// numbers or of currency.
class KERNIX_EXPORT DNumberSeparator
{
public:
    DNumberSeparator() = default; // none given
    DNumberSeparator(const QString& text)
        : m_kind(Text)
        , m_strText(text)
    {
    }
    DNumberSeparator(const char* text)
        : m_kind(text ? Text : None)
        , m_strText(QString::fromUtf8(text))
    {
    }
    static DNumberSeparator SystemNumber() { return DNumberSeparator(Number); }
    static DNumberSeparator SystemCurrency() { return DNumberSeparator(Currency); }

    enum Kind { None, Text, Number, Currency };
    Kind GetKind() const { return m_kind; }
    const QString& GetText() const { return m_strText; }

private:
    explicit DNumberSeparator(Kind kind)
        : m_kind(kind)
    {
    }
    Kind m_kind = None;
    QString m_strText;
};

// Settings from which DNumberCreate builds a format text.
struct DNumberCreateInfo
{
    int m_nPositiveFormat = 0; // 0 to 3, the positive currency modes
    int m_nNegativeFormat = 0; // 0 to 11, the negative currency modes
    QString m_strThousand;
    int m_nDecimals = DNUMBER_VARIABLE;
    QString m_strDecimal;
    int m_nLeadingZero = 2; // 0, 1 or 2 for the system's
    QString m_strCurrency;
    int m_nPositiveColor = 0;
    int m_nNegativeColor = 0;
    int m_nRound = 5;
    QChar m_cFill;
};

// The international settings of numbers. Read from the user's locale when the
// library loads; DNumberSetInternational replaces them (tests, or a program that
// keeps its own regional choices).
struct DNumberInternationalInfo
{
    QString m_strPositiveSign = QStringLiteral("+");
    QString m_strNegativeSign = QStringLiteral("-");
    QString m_strDecimal = QStringLiteral(".");
    QString m_strThousand;
    int m_nDecimals = DNUMBER_VARIABLE;
    int m_nLeadingZero = 1;
    int m_nNegativeFormat = 2; // 0 "(1,1)", 1 "-1,1", 2 "- 1,1", 3 "1,1-", 4 "1,1 -"
    QString m_strCurrencyDecimal = QStringLiteral(".");
    int m_nCurrencyDecimals = DNUMBER_VARIABLE;
    QString m_strCurrencyThousand;
    QString m_strCurrency;
    int m_nPositiveCurrencyFormat = 2;
    int m_nNegativeCurrencyFormat = 9;
};

// ---- international settings ----------------------------------------------------

// Reads the user's locale (QLocale()) again and rebuilds the system formats.
KERNIX_EXPORT void DNumberInternational();
// Sets the settings as given (empty separators and out-of-range modes are
// corrected as when reading the locale) and rebuilds the system formats.
KERNIX_EXPORT void DNumberSetInternational(const DNumberInternationalInfo& info);
KERNIX_EXPORT DNumberInternationalInfo DNumberGetInternational();

KERNIX_EXPORT const QString& DNumberCurrency();
KERNIX_EXPORT const QString& DNumberNumber();
KERNIX_EXPORT const QString& DNumberGeneral();
KERNIX_EXPORT QString DNumberDefaultDecimal(dnumberType_e type = dnumberNumber);
KERNIX_EXPORT QString DNumberDefaultThousand(dnumberType_e type = dnumberNumber);
KERNIX_EXPORT int DNumberDefaultDigits(dnumberType_e type = dnumberNumber);
KERNIX_EXPORT int DNumberDefaultNegativeFormat(dnumberType_e type = dnumberNumber);
KERNIX_EXPORT QString DNumberDefaultCurrency();
KERNIX_EXPORT int DNumberDefaultLZero();
KERNIX_EXPORT int DNumberDefaultPositiveFormat();
KERNIX_EXPORT QString DNumberDefaultNegativeSign();
KERNIX_EXPORT QString DNumberDefaultPositiveSign();

// The predefined formats offered by the format dialog; built on first use.
KERNIX_EXPORT const QStringList& DNumberPredefinedFormats();

// ---- building format texts -----------------------------------------------------

// The number pattern for a number of decimals (or a special value), a decimal
// and a thousands separator and a leading-zero setting (2 the system's).
KERNIX_EXPORT QString DNumberNumber(int decimals, const DNumberSeparator& decimal,
    const DNumberSeparator& thousand, int leadingZero);
KERNIX_EXPORT void DNumberDefaultCreateInfo(dnumberType_e type, DNumberCreateInfo& info);
KERNIX_EXPORT QString DNumberCreate(const DNumberCreateInfo& info);

// ---- reading format texts ------------------------------------------------------

// Parses the section after the one info holds; true when it is valid.
KERNIX_EXPORT bool DNumberGetInfo(QStringView format, DNumberInfo& info);
// Parses the section that applies to the value; false when the format is invalid.
KERNIX_EXPORT bool DNumberGetInfo(double value, QStringView format, DNumberInfo& info);
KERNIX_EXPORT bool DNumberCheck(QStringView format);
KERNIX_EXPORT bool DNumberGetRoundInfo(QStringView format, DNumberRoundInfo& info);

// ---- formatting and reading values ---------------------------------------------

// Formats the value; an empty format means the general format. On an invalid
// format the text is "#FORMATO", the colour 4 and the result false.
KERNIX_EXPORT bool DNumber(double value, QStringView format, QString& text,
    DNumberDraw* draw = nullptr, DNumberInfo* info = nullptr);
KERNIX_EXPORT bool DNumber(double value, QStringView format, DNumberStruct* parts);
// Formats the value for a widget (an edit or a label) and sets it as its text,
// filling to the widget's width with its font.
KERNIX_EXPORT bool DNumber(double value, QStringView format, QWidget* widget);

// The edit form: the separators and leading zero of the section that applies,
// variable decimals and nothing else.
KERNIX_EXPORT bool DNumberEdit(
    double value, QStringView format, QString& text, DNumberInfo* info = nullptr);
// Reads a typed number under the separators of the format's first section; true
// when the format is valid and nothing but white space follows the number.
KERNIX_EXPORT bool DNumberEdit(QStringView text, QStringView format, double& value);

// Reads a number from the start of a text (after white space): sign, figures with
// thousands separators anywhere between them, decimals, and an exponent (E or D,
// an optional sign and figures). *end receives the position after what was read;
// an 'E' with no figures after it is not part of the number. Exponents beyond the
// range of doubles give 0 (underflow) or an infinity of the number's sign.
// A null or empty decimal separator means the system's; a null thousands
// separator the system's, an empty (non-null) one none: pass DNumberNoThousand().
KERNIX_EXPORT double DNumber(QStringView text, qsizetype* end = nullptr, QStringView decimal = {},
    QStringView thousand = {});
inline QStringView DNumberNoThousand()
{
    return QStringView(u"", 0);
}

// The number of decimals that keep 15 figures of precision.
KERNIX_EXPORT int DNumberDecimal(double value);

// Whole numbers (32-bit, the size they have in every stored form). White space
// around, one sign; an empty text gives 0, true and *empty set. A value that does
// not fit gives false and leaves value untouched.
KERNIX_EXPORT bool DNumberLong(QStringView text, int32_t& value, int* empty = nullptr);
KERNIX_EXPORT bool DNumberULong(QStringView text, uint32_t& value, int* empty = nullptr);
KERNIX_EXPORT void DNumberLong(int32_t value, QString& text, int empty = 0);
KERNIX_EXPORT void DNumberULong(uint32_t value, QString& text, int empty = 0);

// Colour of an index (the default for 0 and for unknown indexes) and its name.
KERNIX_EXPORT QColor DNumberColor(int index, const QColor& defaultColor);
KERNIX_EXPORT QString DNumberColorText(int index);

// ---- rounding and comparing ----------------------------------------------------

// Rounds to a number of decimals (DNUMBER_VARIABLE: unchanged) with a threshold
// in tenths: 5 rounds halves away from zero, 0 any fraction away from zero, 10
// always toward zero. The fraction is taken to six decimals before the test, so
// that representation noise does not tip it (2.675 rounds to 2.68).
KERNIX_EXPORT double DNumberRound(double value, int decimals, int threshold);
KERNIX_EXPORT double DNumberRound(double value, const DNumberInfo& info);
KERNIX_EXPORT double DNumberRound(double value, const DNumberRoundInfo& info);
KERNIX_EXPORT double DNumberRound(double value, QStringView format);

// True when the two values lie within 256 units in the last place.
KERNIX_EXPORT bool DNumberEqual(double a, double b);
KERNIX_EXPORT bool DNumberIsZero(double value);
