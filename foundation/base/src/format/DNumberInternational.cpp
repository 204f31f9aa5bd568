// The number settings of the user's locale and the format texts built from
// settings: the system formats, DNumberNumber, DNumberCreate and the list of
// predefined formats offered by the format dialog.
//
// The locale gives separators, signs and the currency symbol directly; the
// negative-number mode and the currency modes are recognised by formatting -1 and
// 1 with the locale and matching the result against the patterns of each mode.

#include "format/NumberInternational.h"

#include "library/KernixStrings.h"

#include <QLocale>

namespace {

const char* const kPositivePatterns[4] = {"%C%A%N", "%A%N%C", "%C %A%N", "%A%N %C"};
const char* const kNegativePatterns[12] = {
    "%A(%C%N)",
    "%M%C%A%N",
    "%C%A%M%N",
    "%C%A%N%M",
    "%A(%N%C)",
    "%A%M%N%C",
    "%A%N%M%C",
    "%A%N%C%M",
    "%A%M%N %C",
    "%M%C %A%N",
    "%A%N %C%M",
    "%C %A%N%M",
};

// Negative number modes 0 to 4 as currency negative formats without a symbol.
const int kNegativeNumberToCurrency[5] = {0, 2, 9, 3, 10};

// Separators and currency symbols with characters that mean something in a
// format text are written as literal text. Quoted text cannot hold a double
// quote, so each one is written escaped between the quoted runs ("a"\""b" for
// a"b), and the text reads back as it was.
QString QuoteIfNeeded(const QString& text)
{
    static const QString special = QStringLiteral("[]\\*#0;?&\"");
    bool needs = false;
    for (QChar c : text) {
        if (special.contains(c)) {
            needs = true;
            break;
        }
    }
    if (!needs)
        return text;
    QString quoted;
    const QStringList runs = text.split(u'"');
    for (qsizetype k = 0; k < runs.size(); ++k) {
        if (k > 0)
            quoted += QStringLiteral("\\\"");
        if (!runs[k].isEmpty())
            quoted += u'"' + runs[k] + u'"';
    }
    return quoted;
}

QString NormaliseSpaces(QString text)
{
    for (QChar& c : text) {
        if (c == QChar(0x00A0) || c == QChar(0x202F))
            c = u' ';
    }
    return text;
}

// The name of a colour as written in format texts. Format texts are stored data,
// so they always carry the Italian names, whatever the interface language.
QString StoredColorName(int index)
{
    static const char* const names[7]
        = {"Automatico", "Nero", "Blu", "Verde", "Rosso", "Bianco", "Giallo"};
    return (index >= 1 && index <= 6) ? QString::fromLatin1(names[index]) : QString();
}

QString ColorCode(int index)
{
    if (index < 1 || index > 6)
        return QString();
    return u'[' + StoredColorName(index) + u']';
}

QString RoundCode(int threshold)
{
    if (threshold == 0)
        return QStringLiteral("&E");
    if (threshold == 10)
        return QStringLiteral("&D");
    if (threshold >= 1 && threshold <= 9 && threshold != 5)
        return QStringLiteral("&") + QChar(u'0' + threshold);
    return QString();
}

struct Expansion
{
    QString number;
    QString currency;
    QChar fill;
    int color = 0;
};

void Expand(QString& out, const char* pattern, const Expansion& e)
{
    for (const char* p = pattern; *p; ++p) {
        if (*p != '%' || !p[1]) {
            out += QLatin1Char(*p);
            continue;
        }
        ++p;
        switch (*p) {
        case 'N':
            out += e.number;
            break;
        case 'C':
            out += QuoteIfNeeded(e.currency);
            break;
        case 'M':
            out += NumberIntl().info.m_strNegativeSign;
            break;
        case 'O':
            out += ColorCode(e.color);
            break;
        case 'A':
            if (!e.fill.isNull()) {
                if (out.endsWith(u' '))
                    out.chop(1);
                out += u'*';
                out += e.fill;
            }
            break;
        default:
            out += u'%';
            out += QLatin1Char(*p);
            break;
        }
    }
}

// Mode of a locale's text for a value among the given patterns, or -1.
int MatchMode(const QString& text, const char* const* patterns, int count, const QString& number,
    const QString& symbol, const QString& negative)
{
    for (int mode = 0; mode < count; ++mode) {
        QString candidate;
        for (const char* p = patterns[mode]; *p; ++p) {
            if (*p == '%' && p[1]) {
                ++p;
                if (*p == 'N')
                    candidate += number;
                else if (*p == 'C')
                    candidate += symbol;
                else if (*p == 'M')
                    candidate += negative;
                continue;
            }
            candidate += QLatin1Char(*p);
        }
        if (candidate == text)
            return mode;
    }
    return -1;
}

void Normalise(DNumberInternationalInfo& info)
{
    if (info.m_strPositiveSign.isEmpty())
        info.m_strPositiveSign = QStringLiteral("+");
    if (info.m_strNegativeSign.isEmpty())
        info.m_strNegativeSign = QStringLiteral("-");
    if (info.m_strDecimal.isEmpty())
        info.m_strDecimal
            = info.m_strCurrencyDecimal.isEmpty() ? QStringLiteral(".") : info.m_strCurrencyDecimal;
    if (info.m_strThousand == info.m_strDecimal)
        info.m_strThousand.clear();
    if (info.m_nDecimals < 0)
        info.m_nDecimals = DNUMBER_VARIABLE;
    if (info.m_nLeadingZero != 0 && info.m_nLeadingZero != 1)
        info.m_nLeadingZero = 1;
    if (info.m_nNegativeFormat < 0 || info.m_nNegativeFormat > 4)
        info.m_nNegativeFormat = 2;
    if (info.m_strCurrencyDecimal.isEmpty())
        info.m_strCurrencyDecimal = info.m_strDecimal;
    if (info.m_nCurrencyDecimals < 0)
        info.m_nCurrencyDecimals = DNUMBER_VARIABLE;
    if (info.m_strCurrencyThousand == info.m_strCurrencyDecimal)
        info.m_strCurrencyThousand.clear();
    if (info.m_nPositiveCurrencyFormat < 0 || info.m_nPositiveCurrencyFormat > 3)
        info.m_nPositiveCurrencyFormat = 2;
    if (info.m_nNegativeCurrencyFormat < 0 || info.m_nNegativeCurrencyFormat > 11)
        info.m_nNegativeCurrencyFormat = 9;
}

DNumberInternationalInfo ReadLocale(const QLocale& locale)
{
    DNumberInternationalInfo info;
    info.m_strPositiveSign = locale.positiveSign();
    info.m_strNegativeSign = locale.negativeSign();
    info.m_strDecimal = locale.decimalPoint();
    if (!(locale.numberOptions() & QLocale::OmitGroupSeparator))
        info.m_strThousand = NormaliseSpaces(locale.groupSeparator());
    // The locale data carry no count of decimals for plain numbers or currency;
    // two is what regional settings propose for both.
    info.m_nDecimals = 2;
    info.m_nLeadingZero = 1;
    info.m_strCurrencyDecimal = info.m_strDecimal;
    info.m_nCurrencyDecimals = 2;
    info.m_strCurrencyThousand = info.m_strThousand;
    info.m_strCurrency = locale.currencySymbol();

    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    const QString one = plain.toString(1.0, 'f', 2);
    const QString negativeText = NormaliseSpaces(plain.toString(-1.0, 'f', 2));
    for (int mode = 0; mode < 5; ++mode) {
        const int currencyMode = kNegativeNumberToCurrency[mode];
        if (MatchMode(negativeText, kNegativePatterns + currencyMode, 1, one, QString(),
                info.m_strNegativeSign)
            == 0) {
            info.m_nNegativeFormat = mode;
            break;
        }
    }
    const QString positiveMoney
        = NormaliseSpaces(plain.toCurrencyString(1.0, info.m_strCurrency, 2));
    const QString negativeMoney
        = NormaliseSpaces(plain.toCurrencyString(-1.0, info.m_strCurrency, 2));
    const int positive
        = MatchMode(positiveMoney, kPositivePatterns, 4, one, info.m_strCurrency, QString());
    if (positive >= 0)
        info.m_nPositiveCurrencyFormat = positive;
    const int negative = MatchMode(
        negativeMoney, kNegativePatterns, 12, one, info.m_strCurrency, info.m_strNegativeSign);
    if (negative >= 0)
        info.m_nNegativeCurrencyFormat = negative;
    return info;
}

void BuildPredefined(NumberSettings& s)
{
    const DNumberInternationalInfo& in = s.info;
    const int lz = in.m_nLeadingZero;
    QString a, b;
    if (!in.m_strThousand.isEmpty()) {
        a = DNumberNumber(0, DNumberSeparator(), DNumberSeparator(QString()), lz);
        if (in.m_nDecimals > 0)
            b = DNumberNumber(
                in.m_nDecimals, DNumberSeparator::SystemNumber(), DNumberSeparator(QString()), lz);
    }
    const QString c
        = DNumberNumber(0, DNumberSeparator::SystemNumber(), DNumberSeparator::SystemNumber(), lz);
    const QString d = DNumberNumber(
        in.m_nDecimals, DNumberSeparator::SystemNumber(), DNumberSeparator::SystemNumber(), lz);
    const QString e = DNumberNumber(in.m_nCurrencyDecimals, DNumberSeparator::SystemCurrency(),
        DNumberSeparator::SystemCurrency(), lz);
    const struct
    {
        const char* pattern;
        const QString* number;
    } list[] = {
        {"%N", &a},
        {"%A%N", &a},
        {"%N", &b},
        {"%A%N", &b},
        {"%N", &c},
        {"%A%N", &c},
        {"%N", &d},
        {"%A%N", &d},
        {"%N;%O%M%N", &c},
        {"%A%N;%O%A%M%N", &c},
        {"%N;%O%M%N", &d},
        {"%A%N;%O%A%M%N", &d},
        {"%C%N", &e},
        {"%C%A%N", &e},
        {"%A%C%N", &e},
        {"%C%N;%O%M%C%N", &e},
        {"%C%A%N;%O%M%C%A%N", &e},
        {"%A%C%N;%O%A%M%C%N", &e},
    };
    s.predefined.clear();
    for (const auto& item : list) {
        if (item.number->isEmpty())
            continue;
        Expansion ex;
        ex.number = *item.number;
        ex.currency = in.m_strCurrency;
        ex.fill = u' ';
        ex.color = 4;
        QString text;
        Expand(text, item.pattern, ex);
        s.predefined.append(text);
    }
    s.predefinedBuilt = true;
}

void Rebuild(NumberSettings& s)
{
    DNumberCreateInfo create;
    DNumberDefaultCreateInfo(dnumberCurrency, create);
    s.currencyFormat = DNumberCreate(create);
    DNumberDefaultCreateInfo(dnumberNumber, create);
    s.numberFormat = DNumberCreate(create);
    s.generalFormat = DNumberNumber(DNUMBER_VARIABLE, DNumberSeparator::SystemNumber(),
        DNumberSeparator::SystemNumber(), s.info.m_nLeadingZero);
    if (s.predefinedBuilt)
        BuildPredefined(s);
}

NumberSettings CreateSettings()
{
    NumberSettings settings;
    settings.info = ReadLocale(QLocale());
    Normalise(settings.info);
    return settings;
}

// The system formats are built on first use rather than with the settings, since
// building them reads the settings again.
const NumberSettings& Formats()
{
    NumberSettings& s = NumberIntl();
    if (!s.formatsBuilt) {
        s.formatsBuilt = true;
        Rebuild(s);
    }
    return s;
}

// Settings and formats are made when the library loads.
[[maybe_unused]] const bool s_loaded = (Formats(), true);

} // namespace

NumberSettings& NumberIntl()
{
    static NumberSettings settings = CreateSettings();
    return settings;
}

void DNumberInternational()
{
    DNumberInternationalInfo info = ReadLocale(QLocale());
    DNumberSetInternational(info);
}

void DNumberSetInternational(const DNumberInternationalInfo& info)
{
    NumberSettings& s = NumberIntl();
    s.info = info;
    Normalise(s.info);
    s.formatsBuilt = true;
    Rebuild(s);
}

DNumberInternationalInfo DNumberGetInternational()
{
    return NumberIntl().info;
}

const QString& DNumberCurrency()
{
    return Formats().currencyFormat;
}

const QString& DNumberNumber()
{
    return Formats().numberFormat;
}

const QString& DNumberGeneral()
{
    return Formats().generalFormat;
}

QString DNumberDefaultDecimal(dnumberType_e type)
{
    const auto& in = NumberIntl().info;
    return type == dnumberCurrency ? in.m_strCurrencyDecimal : in.m_strDecimal;
}

QString DNumberDefaultThousand(dnumberType_e type)
{
    const auto& in = NumberIntl().info;
    return type == dnumberCurrency ? in.m_strCurrencyThousand : in.m_strThousand;
}

int DNumberDefaultDigits(dnumberType_e type)
{
    const auto& in = NumberIntl().info;
    return type == dnumberCurrency ? in.m_nCurrencyDecimals : in.m_nDecimals;
}

int DNumberDefaultNegativeFormat(dnumberType_e type)
{
    const auto& in = NumberIntl().info;
    return type == dnumberCurrency ? in.m_nNegativeCurrencyFormat : in.m_nNegativeFormat;
}

QString DNumberDefaultCurrency()
{
    return NumberIntl().info.m_strCurrency;
}

int DNumberDefaultLZero()
{
    return NumberIntl().info.m_nLeadingZero;
}

int DNumberDefaultPositiveFormat()
{
    return NumberIntl().info.m_nPositiveCurrencyFormat;
}

QString DNumberDefaultNegativeSign()
{
    return NumberIntl().info.m_strNegativeSign;
}

QString DNumberDefaultPositiveSign()
{
    return NumberIntl().info.m_strPositiveSign;
}

const QStringList& DNumberPredefinedFormats()
{
    NumberSettings& s = NumberIntl();
    if (!s.predefinedBuilt)
        BuildPredefined(s);
    return s.predefined;
}

QString DNumberNumber(int decimals, const DNumberSeparator& decimal,
    const DNumberSeparator& thousand, int leadingZero)
{
    const auto& in = NumberIntl().info;
    QString pattern;
    QString thousandText;
    switch (thousand.GetKind()) {
    case DNumberSeparator::Number:
        thousandText = in.m_strThousand;
        break;
    case DNumberSeparator::Currency:
        thousandText = in.m_strCurrencyThousand;
        break;
    case DNumberSeparator::Text:
        thousandText = thousand.GetText();
        break;
    case DNumberSeparator::None:
        break;
    }
    if (!thousandText.isEmpty())
        pattern += u'#' + QuoteIfNeeded(thousandText) + QStringLiteral("##");

    if (leadingZero == 2)
        leadingZero = in.m_nLeadingZero;
    pattern += leadingZero ? u'0' : u'#';

    if (decimals == DNUMBER_NUMBER_DIGITS)
        decimals = in.m_nDecimals;
    else if (decimals == DNUMBER_CURRENCY_DIGITS)
        decimals = in.m_nCurrencyDecimals;
    if (decimals > 0 || decimals == DNUMBER_VARIABLE) {
        QString decimalText;
        switch (decimal.GetKind()) {
        case DNumberSeparator::Currency:
            decimalText = in.m_strCurrencyDecimal;
            break;
        case DNumberSeparator::Number:
            decimalText = in.m_strDecimal;
            break;
        case DNumberSeparator::Text:
            decimalText = decimal.GetText();
            break;
        case DNumberSeparator::None:
            break;
        }
        if (decimalText.isEmpty()) {
            const bool numberThousand = thousand.GetKind() == DNumberSeparator::Number
                || ((thousand.GetKind() == DNumberSeparator::None
                        || thousand.GetKind() == DNumberSeparator::Text)
                    && thousand.GetText().isEmpty());
            decimalText = numberThousand ? in.m_strDecimal : in.m_strCurrencyDecimal;
        }
        pattern += QuoteIfNeeded(decimalText);
        if (decimals == DNUMBER_VARIABLE)
            pattern += u'?';
        else
            pattern += QString(decimals, u'0');
    }
    return pattern;
}

void DNumberDefaultCreateInfo(dnumberType_e type, DNumberCreateInfo& info)
{
    const auto& in = NumberIntl().info;
    if (type == dnumberCurrency) {
        info.m_nPositiveFormat = in.m_nPositiveCurrencyFormat;
        info.m_nNegativeFormat = in.m_nNegativeCurrencyFormat;
        info.m_nDecimals = in.m_nCurrencyDecimals;
        info.m_strCurrency = in.m_strCurrency;
        info.m_strDecimal = in.m_strCurrencyDecimal;
        info.m_strThousand = in.m_strCurrencyThousand;
    } else {
        info.m_nPositiveFormat = 0;
        const int mode = in.m_nNegativeFormat;
        info.m_nNegativeFormat = kNegativeNumberToCurrency[(mode >= 0 && mode <= 4) ? mode : 1];
        info.m_nDecimals = in.m_nDecimals;
        info.m_strCurrency.clear();
        info.m_strDecimal = in.m_strDecimal;
        info.m_strThousand = in.m_strThousand;
    }
    info.m_nLeadingZero = in.m_nLeadingZero;
    info.m_nPositiveColor = 0;
    info.m_nNegativeColor = 0;
    info.m_cFill = u' ';
    info.m_nRound = 5;
}

QString DNumberCreate(const DNumberCreateInfo& info)
{
    Expansion ex;
    ex.number = DNumberNumber(info.m_nDecimals, DNumberSeparator(info.m_strDecimal),
        DNumberSeparator(info.m_strThousand), info.m_nLeadingZero);
    ex.currency = info.m_strCurrency;
    ex.fill = info.m_cFill;
    const int positive
        = (info.m_nPositiveFormat >= 0 && info.m_nPositiveFormat <= 3) ? info.m_nPositiveFormat : 0;
    const int negative = (info.m_nNegativeFormat >= 0 && info.m_nNegativeFormat <= 11)
        ? info.m_nNegativeFormat
        : 1;
    const QString round = RoundCode(info.m_nRound);

    QString text = ColorCode(info.m_nPositiveColor);
    Expand(text, kPositivePatterns[positive], ex);
    text += round;

    static const int plainCounterpart[4] = {2, 5, -1, 8};
    if (info.m_nNegativeColor != info.m_nPositiveColor || negative != plainCounterpart[positive]) {
        text += u';';
        text += ColorCode(info.m_nNegativeColor);
        Expand(text, kNegativePatterns[negative], ex);
        text += round;
    }
    return text;
}

QColor DNumberColor(int index, const QColor& defaultColor)
{
    switch (index) {
    case 1:
        return QColor(0, 0, 0);
    case 2:
        return QColor(0, 0, 255);
    case 3:
        return QColor(0, 255, 0);
    case 4:
        return QColor(255, 0, 0);
    case 5:
        return QColor(255, 255, 255);
    case 6:
        return QColor(255, 255, 0);
    default:
        return defaultColor;
    }
}

QString DNumberColorText(int index)
{
    if (index == 0)
        return KernixLoadString(KernixString::ColorAutomatic);
    if (index >= 1 && index <= 6)
        return KernixLoadString(KernixString::ColorBlack + unsigned(index - 1));
    return QString();
}
