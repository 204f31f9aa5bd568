// The tokenizer writes the neutral form of the formula while it reads, so that a
// formula is stored exactly as typed apart from its separators: white space and
// comments are copied, figures are copied, the decimal separator becomes "\d",
// thousands separators are dropped and backslashes are doubled. A caller that
// rewrites a token (a module renaming a reference) replaces only what that token
// wrote, from the token start on.

#include <kernix/DParserToken.h>

#include <kernix/DDate.h>
#include <kernix/DNumber.h>

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int maxFigures = 19;

inline bool isFigure(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

inline bool isEscape(const QChar* at, const QChar* end, char16_t letter)
{
    return end - at >= 2 && at[0].unicode() == '\\' && at[1].unicode() == letter;
}

inline bool isExponentLetter(QChar c)
{
    const char16_t u = c.unicode();
    return u == 'E' || u == 'e' || u == 'D' || u == 'd';
}

// The integer times ten to the power given, correctly rounded; 0 on underflow and
// an infinity on overflow.
double scaleByTen(std::uint64_t figures, long long power)
{
    static const double exact[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (figures == 0)
        return 0.0;
    if (figures <= (std::uint64_t(1) << 53) && power >= -22 && power <= 22)
        return power >= 0 ? double(figures) * exact[power] : double(figures) / exact[-power];
    if (power > 100000)
        return HUGE_VAL;
    if (power < -100000)
        return 0.0;
    char text[64];
    std::snprintf(text, sizeof text, "%llue%lld", static_cast<unsigned long long>(figures), power);
    return std::strtod(text, nullptr);
}

// The separators of the first section of a number format; those of plain numbers
// when the format is invalid.
void formatSeparators(const QString& format, QString& decimal, QString& thousand)
{
    DNumberInfo info;
    if (DNumberGetInfo(format, info)) {
        decimal = info.m_strDecimal;
        thousand = info.m_strThousand;
    } else {
        decimal = DNumberDefaultDecimal();
        thousand = DNumberDefaultThousand();
    }
}

// A value in the neutral form: "\d" as decimal separator, no thousands separator.
QString neutralNumber(double value, int decimals, int leadingZero)
{
    QString text;
    DNumber(value,
        DNumberNumber(
            decimals, DNumberSeparator(QStringLiteral("\\d")), DNumberSeparator(), leadingZero),
        text);
    return text;
}

} // namespace

// ---- DParserString ------------------------------------------------------------

DParserString::DParserString()
    : m_strDecimal(DNumberDefaultDecimal())
    , m_strThousand(DNumberDefaultThousand())
    , m_nDateFormat(DDateFormat())
{
}

DParserString::DParserString(const QString& neutral, const QString& numberFormat)
    : DParserString()
{
    if (neutral.isNull() || numberFormat.isNull())
        return;
    formatSeparators(numberFormat, m_strDecimal, m_strThousand);
    m_strFormula = DParserConvert(neutral, m_strDecimal, m_strThousand);
}

// ---- DParserToken -------------------------------------------------------------

DParserToken::DParserToken()
    : m_nDateFormat(DDateFormat())
{
}

// The position points into the formula's text, which is shared and never changed
// while it is read, so copies may point into it as well.
DParserToken::DParserToken(const DParserToken& other) = default;
DParserToken& DParserToken::operator=(const DParserToken& other) = default;
DParserToken::~DParserToken() = default;

void DParserToken::Begin(const DParserString& formula)
{
    m_strDecimal = formula.m_strDecimal;
    if (m_strDecimal.isEmpty())
        m_strDecimal = DNumberDefaultDecimal();
    m_strThousand = formula.m_strThousand;
    if (m_strThousand == m_strDecimal)
        m_strThousand.clear();
    m_nDateFormat = formula.m_nDateFormat;
    m_strText = formula.m_strFormula;
    m_pPosition = m_strText.constData();
    m_pEnd = m_pPosition + m_strText.size();
    m_nLength = 0;
    m_pPrevious = nullptr;
    m_nPreviousLength = 0;
    if (m_strConvert.capacity() < 256)
        m_strConvert.reserve(256);
    m_strConvert.resize(0);
    m_nTokenStart = 0;
    m_bInputThousand = false;
    Next();
}

void DParserToken::Begin(const char* text, char decimal, char thousand, unsigned char dateFormat)
{
    DParserString formula;
    formula.m_strFormula = QString::fromUtf8(text);
    formula.m_strDecimal = decimal ? QString(QLatin1Char(decimal)) : QString();
    formula.m_strThousand = thousand ? QString(QLatin1Char(thousand)) : QString();
    formula.m_nDateFormat = dateFormat;
    Begin(formula);
}

bool DParserToken::MatchAt(const QChar* at, const QString& text) const
{
    const qsizetype n = text.size();
    if (n == 0 || m_pEnd - at < n)
        return false;
    const QChar* t = text.constData();
    for (qsizetype i = 0; i < n; ++i)
        if (at[i] != t[i])
            return false;
    return true;
}

void DParserToken::AddConvert(const char* text, int length)
{
    if (length > 0)
        m_strConvert.append(QString::fromUtf8(text, length));
}

void DParserToken::Next()
{
    m_nType = typeEnd;
    if (!m_pPosition)
        return;
    const QChar* p = m_pPosition + m_nLength;
    if (m_nLength > 0) {
        m_pPrevious = m_pPosition;
        m_nPreviousLength = m_nLength;
    }
    m_nLength = 0;
    for (;;) {
        while (p < m_pEnd && p->isSpace())
            AddConvert((p++)->unicode());
        if (p >= m_pEnd || p->unicode() != '[')
            break;
        const QChar* close = p;
        while (close < m_pEnd && close->unicode() != ']')
            ++close;
        if (close >= m_pEnd) {
            // A comment that the text ends before closing.
            m_nTokenStart = int(m_strConvert.size());
            AddConvert(p, int(m_pEnd - p));
            m_pPosition = p;
            m_nLength = int(m_pEnd - p);
            m_nType = typeInvalid;
            return;
        }
        // Backslashes in a comment are doubled like everywhere else, so that the
        // shown form gives the comment back as typed.
        for (; p <= close; ++p) {
            AddConvert(p->unicode());
            if (p->unicode() == '\\')
                AddConvert(u'\\');
        }
    }
    m_pPosition = p;
    m_nTokenStart = int(m_strConvert.size());
    if (p >= m_pEnd)
        return;

    if (isFigure(*p)
        || ((MatchAt(p, m_strDecimal) && p + m_strDecimal.size() < m_pEnd
                && isFigure(p[m_strDecimal.size()]))
            || (isEscape(p, m_pEnd, 'd') && p + 2 < m_pEnd && isFigure(p[2])))) {
        ReadNumber();
        return;
    }

    m_nType = typeString;
    const QChar* q = p + 1;
    if (p->isLetter()) {
        while (q < m_pEnd
            && (q->isLetter() || isFigure(*q) || q->unicode() == '_' || q->unicode() == '.'))
            ++q;
        AddConvert(p, int(q - p));
    } else {
        AddConvert(p->unicode());
        if (p->unicode() == '\\')
            AddConvert(u'\\');
    }
    m_nLength = int(q - p);
}

void DParserToken::ReadNumber()
{
    m_nType = typeNumber;
    const QChar* q = m_pPosition;
    std::uint64_t value = 0;
    int figures = 0;
    long long decimals = 0;
    bool integerSeen = false;

    auto takeFigure = [&](bool decimal) {
        if (figures == maxFigures) {
            m_nType = typeInvalid;
            return false;
        }
        value = value * 10 + (q->unicode() - '0');
        ++figures;
        if (decimal)
            ++decimals;
        AddConvert((q++)->unicode());
        return true;
    };
    auto finish = [&]() {
        m_nLength = int(q - m_pPosition);
        m_dNumber = m_nType == typeNumber ? scaleByTen(value, -decimals) : 0.0;
    };

    while (q < m_pEnd && q->unicode() == '0') {
        AddConvert((q++)->unicode());
        integerSeen = true;
    }
    for (;;) {
        while (q < m_pEnd && isFigure(*q)) {
            if (!takeFigure(false))
                return finish();
            integerSeen = true;
        }
        if (!integerSeen)
            break;
        if (MatchAt(q, m_strThousand)) {
            q += m_strThousand.size();
        } else if (isEscape(q, m_pEnd, 't')) {
            q += 2;
        } else {
            break;
        }
        m_bInputThousand = true;
    }

    int separator = MatchAt(q, m_strDecimal) ? int(m_strDecimal.size())
        : isEscape(q, m_pEnd, 'd')           ? 2
                                             : 0;
    if (separator) {
        q += separator;
        AddConvert(u'\\');
        AddConvert(u'd');
        if (value == 0) {
            while (q < m_pEnd && q->unicode() == '0') {
                AddConvert((q++)->unicode());
                ++decimals;
            }
        }
        while (q < m_pEnd && isFigure(*q))
            if (!takeFigure(true))
                return finish();
    }

    if (q < m_pEnd && isExponentLetter(*q)) {
        const QChar* r = q + 1;
        bool negative = false;
        if (r < m_pEnd && (r->unicode() == '+' || r->unicode() == '-'))
            negative = (r++)->unicode() == '-';
        const QChar* digits = r;
        long long exponent = 0;
        while (r < m_pEnd && isFigure(*r) && r - digits <= 5)
            exponent = exponent * 10 + ((r++)->unicode() - '0');
        const long long count = r - digits;
        if (count >= 1 && count <= 5 && !(r < m_pEnd && isFigure(*r))) {
            AddConvert(q, int(r - q));
            decimals += negative ? exponent : -exponent;
            q = r;
        }
    }
    finish();
}

bool DParserToken::IsString(QStringView text, int caseSensitive) const
{
    if (!m_pPosition || m_nType == typeEnd || text.size() != m_nLength)
        return false;
    return QStringView(m_pPosition, m_nLength)
               .compare(text, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive)
        == 0;
}

bool DParserToken::IsString(const char* text, int caseSensitive) const
{
    if (!text || !m_pPosition || m_nType == typeEnd)
        return false;
    // Keywords are ASCII almost always: compare without building a string.
    if (text[0] && m_nLength > 0 && static_cast<unsigned char>(text[0]) < 0x80) {
        // A different first letter settles most comparisons at once.
        char16_t t = m_pPosition[0].unicode() | (caseSensitive ? 0 : 0x20);
        char16_t k = static_cast<unsigned char>(text[0]) | (caseSensitive ? 0 : 0x20);
        if (t != k)
            return false;
    }
    int i = 0;
    for (; text[i]; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80)
            return IsString(QString::fromUtf8(text), caseSensitive);
        if (i >= m_nLength)
            return false;
        char16_t t = m_pPosition[i].unicode();
        char16_t k = c;
        if (!caseSensitive) {
            if (t >= 'A' && t <= 'Z')
                t += 'a' - 'A';
            if (k >= 'A' && k <= 'Z')
                k += 'a' - 'A';
        }
        if (t != k)
            return false;
    }
    return i == m_nLength;
}

int DParserToken::ReadDelimiterString(char delimiter, int escapes)
{
    const char16_t d = static_cast<unsigned char>(delimiter);
    m_cDelimiter = d;
    m_nType = escapes ? typeDelimiterEscape : typeDelimiter;
    if (!m_pPosition || m_pPosition >= m_pEnd) {
        m_bClosed = false;
        m_nLength = 0;
        return 0;
    }
    const QChar* q = m_pPosition + 1;
    while (q < m_pEnd) {
        const char16_t c = q->unicode();
        if (c == d) {
            if (escapes && q - 1 > m_pPosition && q[-1].unicode() == '\\') {
                AddConvert(c);
                ++q;
                continue;
            }
            AddConvert(c);
            ++q;
            m_nLength = int(q - m_pPosition);
            m_bClosed = true;
            return -1;
        }
        AddConvert(c);
        if (c == '\\')
            AddConvert(c);
        ++q;
    }
    m_nLength = int(m_pEnd - m_pPosition);
    m_bClosed = false;
    return m_nLength;
}

QString DParserToken::GetString() const
{
    if (!m_pPosition)
        return QString();
    if (!IsTypeDelimiter())
        return QString(m_pPosition, m_nLength);
    if (m_nLength < 1)
        return QString();
    const int inner = m_nLength - 1 - (m_bClosed ? 1 : 0);
    QString text(m_pPosition + 1, inner);
    if (m_nType == typeDelimiterEscape) {
        const QChar escaped[2] = {QLatin1Char('\\'), QChar(m_cDelimiter)};
        text.replace(QString(escaped, 2), QString(QChar(m_cDelimiter)));
    }
    return text;
}

QString DParserToken::GetPreviousString() const
{
    return m_pPrevious ? QString(m_pPrevious, m_nPreviousLength) : QString();
}

QStringView DParserToken::GetText() const
{
    if (!m_pPosition)
        return QStringView();
    return QStringView(m_pPosition, m_pEnd);
}

void DParserToken::ConvertReplaceToken(QStringView text)
{
    m_strConvert.truncate(m_nTokenStart);
    m_strConvert.append(text);
}

void DParserToken::ConvertReplaceToken(const char* text, int length)
{
    m_strConvert.truncate(m_nTokenStart);
    AddConvert(text, length);
}

void DParserToken::ConvertReplaceToken(double value)
{
    // Written in the neutral form, like everything else in the converted text.
    ConvertReplaceToken(neutralNumber(value, DNUMBER_VARIABLE, 2));
}

// ---- Text to number or date --------------------------------------------------

namespace {

struct TextReader
{
    const QChar* p;
    const QChar* end;

    bool atEnd() const { return p >= end; }
    void skipSpace()
    {
        while (p < end && p->isSpace())
            ++p;
    }
    bool onlySpaceLeft() const
    {
        for (const QChar* q = p; q < end; ++q)
            if (!q->isSpace())
                return false;
        return true;
    }
    bool match(const QString& text) const
    {
        const qsizetype n = text.size();
        if (n == 0 || end - p < n)
            return false;
        for (qsizetype i = 0; i < n; ++i)
            if (p[i] != text[i])
                return false;
        return true;
    }
};

} // namespace

void DParserToken::ReadDelimiter(DParserResult& result) const
{
    result.m_nKind = DParserResult::kindText;
    result.m_dValue = 0.0;
    const QString text = result.m_strText;
    TextReader in {text.constData(), text.constData() + text.size()};

    in.skipSpace();
    bool negative = false;
    bool signed_ = false;
    if (!in.atEnd() && (in.p->unicode() == '+' || in.p->unicode() == '-')) {
        negative = in.p->unicode() == '-';
        signed_ = true;
        ++in.p;
    }
    if (in.atEnd() || !isFigure(*in.p))
        return;
    const QChar* firstFigure = in.p;
    while (!in.atEnd() && in.p->unicode() == '0')
        ++in.p;
    std::uint64_t value = 0;
    int figures = 0;
    for (;;) {
        while (!in.atEnd() && isFigure(*in.p)) {
            if (figures == maxFigures)
                return;
            value = value * 10 + ((in.p++)->unicode() - '0');
            ++figures;
        }
        int skip = in.match(m_strThousand) ? int(m_strThousand.size())
            : isEscape(in.p, in.end, 't')  ? 2
                                           : 0;
        if (skip && in.p + skip < in.end && isFigure(in.p[skip])) {
            in.p += skip;
            continue;
        }
        break;
    }
    auto setNumber = [&](double number) {
        result.m_nKind = DParserResult::kindNumber;
        result.m_dValue = negative ? -number : number;
    };
    if (in.onlySpaceLeft())
        return setNumber(double(value));

    int separator = in.match(m_strDecimal) ? int(m_strDecimal.size())
        : isEscape(in.p, in.end, 'd')      ? 2
                                           : 0;
    long long decimals = 0;
    const bool hasDecimals = separator && in.p + separator < in.end && isFigure(in.p[separator]);
    if (hasDecimals) {
        in.p += separator;
        if (value == 0)
            while (!in.atEnd() && in.p->unicode() == '0') {
                ++in.p;
                ++decimals;
            }
        while (!in.atEnd() && isFigure(*in.p)) {
            if (figures == maxFigures)
                return;
            value = value * 10 + ((in.p++)->unicode() - '0');
            ++figures;
            ++decimals;
        }
    }
    // An exponent follows the integer or the decimal figures, as typed numbers are
    // read everywhere: a letter without figures ("5E") adds nothing to the number,
    // and a sixth figure makes the text no number.
    bool exponentLetter = false;
    bool exponentRead = false;
    if (!in.atEnd() && isExponentLetter(*in.p)) {
        const QChar* r = in.p + 1;
        bool expNegative = false;
        if (r < in.end && (r->unicode() == '+' || r->unicode() == '-'))
            expNegative = (r++)->unicode() == '-';
        const QChar* digits = r;
        long long exponent = 0;
        while (r < in.end && isFigure(*r)) {
            if (r - digits == 5)
                return;
            exponent = exponent * 10 + ((r++)->unicode() - '0');
        }
        decimals += expNegative ? exponent : -exponent;
        exponentLetter = true;
        exponentRead = r > digits;
        in.p = r;
    }
    if ((hasDecimals || exponentLetter) && in.onlySpaceLeft())
        return setNumber(scaleByTen(value, -decimals));
    if (exponentRead)
        return;

    // A date, a time, or both, read as typed dates are read everywhere.
    if (signed_ || value >= (std::uint64_t(1) << 32))
        return;
    DDateTyped typed;
    qsizetype end = 0;
    const QStringView rest(firstFigure, in.end);
    if (!DDateReadGroups(rest, m_nDateFormat, typed, &end))
        return;
    in.p = firstFigure + end;
    if (!in.onlySpaceLeft())
        return;
    // Clock seconds, zone-less: the day's midnight counts even where local clocks
    // skipped it, and the time of day adds to it whatever the clocks did that day.
    double seconds = 0.0;
    if (typed.m_bDate) {
        const QDateTime midnight = DDateTimeMake(typed.m_date.ToQDate());
        if (!midnight.isValid() || midnight.toSecsSinceEpoch() < 0)
            return;
        seconds = double(midnight.toSecsSinceEpoch());
    }
    if (typed.m_bTime)
        seconds += typed.m_date.GetHour() * 3600.0 + typed.m_date.GetMinute() * 60.0
            + typed.m_date.GetSecond();
    result.m_nKind = DParserResult::kindDate;
    result.m_dValue = seconds;
}

// ---- Free functions -----------------------------------------------------------

QString DParserConvert(const QString& neutral, const QString& decimal, const QString& thousand)
{
    const QString dec = decimal.isEmpty() ? DNumberDefaultDecimal() : decimal;
    const bool withThousand = !thousand.isEmpty() && thousand != dec;
    QString text;
    text.reserve(neutral.size() + 8);
    const QChar* p = neutral.constData();
    const QChar* end = p + neutral.size();
    while (p < end) {
        if (p->unicode() == '\\' && p + 1 < end) {
            const char16_t next = p[1].unicode();
            if (next == 'd') {
                text += dec;
                p += 2;
                continue;
            }
            if (next == 't') {
                if (withThousand)
                    text += thousand;
                p += 2;
                continue;
            }
            if (next == '\\') {
                text += QLatin1Char('\\');
                p += 2;
                continue;
            }
        }
        text += *p++;
    }
    return text;
}

QString DParserConvert(const QString& neutral, const QString& numberFormat)
{
    QString decimal, thousand;
    formatSeparators(numberFormat, decimal, thousand);
    return DParserConvert(neutral, decimal, thousand);
}

QString DParserConvert(double value, const QString& numberFormat)
{
    DNumberInfo info;
    if (!DNumberGetInfo(numberFormat, info))
        return neutralNumber(value, DNUMBER_VARIABLE, 2);
    return neutralNumber(value, info.m_nDecimals, info.m_nLeadingZero);
}

static QString withoutBrackets(QString text)
{
    text.remove(QLatin1Char('['));
    text.remove(QLatin1Char(']'));
    return text;
}

QString DParserPrint(const QString& neutral, const QString& decimal, const QString& thousand)
{
    return withoutBrackets(DParserConvert(neutral, decimal, thousand));
}

QString DParserPrint(const QString& neutral, const QString& numberFormat)
{
    return withoutBrackets(DParserConvert(neutral, numberFormat));
}

bool DParserIsFormula(const DParserString& formula)
{
    DParserToken token;
    token.Begin(formula);
    if (token.IsChar(u'-') || token.IsChar(u'+'))
        token.Next();
    if (token.IsTypeEnd())
        return false;
    if (token.IsTypeNumber())
        token.Next();
    return !token.IsTypeEnd();
}

bool DParserIsFormula(const QString& neutral, const QString& numberFormat)
{
    return DParserIsFormula(DParserString(neutral, numberFormat));
}
