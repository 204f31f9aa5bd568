// Parsing and applying number-format texts, reading typed numbers, rounding and
// comparing doubles.
//
// Formatting is on the path of every grid cell and printed figure, so a call
// parses only the section that applies, collects literal text on the stack and
// writes the result into the caller's string in place (its buffer is reused when
// the caller passes the same string again).

#include <kernix/DNumber.h>

#include "format/NumberInternational.h"
#include "library/KernixStrings.h"

#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

using Chars = QVarLengthArray<char16_t, 64>;

bool SameText(const Chars& a, const QString& b)
{
    return a.size() == b.size()
        && std::memcmp(a.constData(), b.utf16(), size_t(a.size()) * sizeof(char16_t)) == 0;
}

bool SameChars(const Chars& a, const Chars& b)
{
    return a.size() == b.size()
        && std::memcmp(a.constData(), b.constData(), size_t(a.size()) * sizeof(char16_t)) == 0;
}

// Separators are nearly always the system's: sharing those strings saves an
// allocation per parsed section.
void AssignText(QString& target, const Chars& text)
{
    if (SameText(text, target))
        return;
    const DNumberInternationalInfo& in = NumberIntl().info;
    if (SameText(text, in.m_strDecimal))
        target = in.m_strDecimal;
    else if (SameText(text, in.m_strThousand))
        target = in.m_strThousand;
    else
        target = QString(reinterpret_cast<const QChar*>(text.constData()), text.size());
}

// Colour names as format texts carry them (stored data: always Italian).
int ColorIndex(QStringView name)
{
    static const char16_t* const names[7]
        = {u"Automatico", u"Nero", u"Blu", u"Verde", u"Rosso", u"Bianco", u"Giallo"};
    for (int i = 1; i < 7; ++i) {
        if (name.compare(QStringView(names[i]), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

enum Phase { PhaseNone, PhaseIntOpen, PhaseIntEnded, PhaseDecimal, PhasePicture };

// Parses the section after the one recorded in info. See the header for the
// language; the states follow the integer part, the decimals and picture mode.
bool ParseSection(QStringView f, DNumberInfo& info)
{
    const int n = int(f.size());
    const int start = info.m_nSectionEnd + 2;
    info.m_nSection += 1;
    info.m_nSectionStart = start;
    info.m_nPlaceholders = 0;
    info.m_nDecimals = 0;
    info.m_nMinDecimals = 0;
    info.m_nLeadingZero = 0;
    info.m_nGroupSize = 0;
    info.m_strThousand.clear();
    info.m_strDecimal.clear();
    info.m_cFill = QChar();
    info.m_nColor = 0;
    info.m_nRound = 5;
    info.m_nPatternStart = -1;
    info.m_nPatternEnd = -1;
    if (start > n) {
        info.m_nSectionEnd = n;
        return false;
    }

    Chars pending;
    Chars thousand;
    Phase phase = PhaseNone;
    bool ended = false;
    bool valid = true;
    int i = start;

    auto endPattern = [&] {
        if (phase != PhaseNone)
            ended = true;
    };
    auto beginPicture = [&] {
        info.m_nPatternStart = -1;
        thousand.clear();
        info.m_strDecimal.clear();
        info.m_nGroupSize = 0;
        if (info.m_nDecimals > 0)
            info.m_nPlaceholders += info.m_nDecimals;
        info.m_nDecimals = 0;
        info.m_nMinDecimals = 0;
        phase = PhasePicture;
    };

    for (; valid && i < n && f[i] != u';'; ++i) {
        const char16_t c = f[i].unicode();
        switch (c) {
        case u'"': {
            int j = i + 1;
            while (j < n && f[j] != u'"')
                pending.append(f[j++].unicode());
            if (j >= n)
                valid = false;
            i = j;
            break;
        }
        case u'\\':
            if (i + 1 < n)
                pending.append(f[++i].unicode());
            break;
        case u'&': {
            endPattern();
            if (i + 1 >= n) {
                valid = false;
                break;
            }
            const char16_t code = f[++i].toUpper().unicode();
            if (code == u'E' || code == u'0')
                info.m_nRound = 0;
            else if (code >= u'1' && code <= u'9')
                info.m_nRound = code - u'0';
            else if (code == u'D')
                info.m_nRound = 10;
            else
                valid = false;
            break;
        }
        case u'*':
            endPattern();
            if (i + 1 >= n || !info.m_cFill.isNull())
                valid = false;
            else
                info.m_cFill = f[++i];
            break;
        case u'[': {
            endPattern();
            const int close = int(f.indexOf(u']', i + 1));
            const int color = close < 0 ? -1 : ColorIndex(f.mid(i + 1, close - i - 1));
            if (color < 0)
                valid = false;
            else {
                info.m_nColor = color;
                i = close;
            }
            break;
        }
        case u'?':
            if (!ended && (phase == PhaseIntOpen || phase == PhaseIntEnded) && !pending.isEmpty()
                && !SameChars(pending, thousand)) {
                AssignText(info.m_strDecimal, pending);
            } else if (!(!ended && phase == PhaseDecimal && pending.isEmpty())) {
                valid = false;
                break;
            }
            info.m_nDecimals = DNUMBER_VARIABLE;
            phase = PhaseDecimal;
            ended = true;
            info.m_nPatternEnd = i;
            pending.clear();
            break;
        case u'#':
        case u'0': {
            if (ended) {
                valid = false;
                break;
            }
            switch (phase) {
            case PhaseNone:
                info.m_nPatternStart = i;
                info.m_nPlaceholders = 1;
                if (c == u'0') {
                    info.m_nLeadingZero = 1;
                    phase = PhaseIntEnded;
                } else {
                    phase = PhaseIntOpen;
                }
                break;
            case PhaseIntOpen:
                if (!pending.isEmpty() && c == u'#') {
                    thousand = pending;
                    int j = i;
                    while (j < n && f[j] == u'#') {
                        ++info.m_nPlaceholders;
                        ++info.m_nGroupSize;
                        ++j;
                    }
                    if (j < n && f[j] == u'0') {
                        ++info.m_nPlaceholders;
                        ++info.m_nGroupSize;
                        info.m_nLeadingZero = 1;
                        ++j;
                    }
                    i = j - 1;
                    phase = PhaseIntEnded;
                } else if (!pending.isEmpty()) {
                    AssignText(info.m_strDecimal, pending);
                    info.m_nDecimals = 1;
                    info.m_nMinDecimals = 1;
                    phase = PhaseDecimal;
                } else {
                    beginPicture();
                    ++info.m_nPlaceholders;
                }
                break;
            case PhaseIntEnded:
                if (!pending.isEmpty() && c == u'0' && !SameChars(pending, thousand)) {
                    AssignText(info.m_strDecimal, pending);
                    info.m_nDecimals = 1;
                    info.m_nMinDecimals = 1;
                    phase = PhaseDecimal;
                } else {
                    beginPicture();
                    ++info.m_nPlaceholders;
                }
                break;
            case PhaseDecimal:
                if (pending.isEmpty() && c == u'0') {
                    ++info.m_nDecimals;
                    ++info.m_nMinDecimals;
                } else {
                    beginPicture();
                    ++info.m_nPlaceholders;
                }
                break;
            case PhasePicture:
                ++info.m_nPlaceholders;
                break;
            }
            info.m_nPatternEnd = i;
            pending.clear();
            break;
        }
        default:
            pending.append(c);
            break;
        }
    }
    info.m_nSectionEnd = i - 1;
    if (!valid) {
        // Leave the end where the section's ';' (or the end of the text) is, so a
        // caller walking sections does not loop on the failed one.
        int j = i;
        while (j < n && f[j] != u';')
            ++j;
        info.m_nSectionEnd = j - 1;
        return false;
    }

    AssignText(info.m_strThousand, thousand);
    const DNumberInternationalInfo& in = NumberIntl().info;
    if (info.m_strDecimal.isEmpty())
        info.m_strDecimal = in.m_strDecimal;
    if (info.m_strThousand == info.m_strDecimal) {
        info.m_strThousand = in.m_strThousand;
        if (info.m_strThousand == info.m_strDecimal)
            info.m_strThousand.clear();
    }
    return true;
}

bool HasNextSection(QStringView f, const DNumberInfo& info)
{
    return info.m_nSectionEnd + 1 < f.size();
}

bool ChooseSection(double value, QStringView f, DNumberInfo& info)
{
    info = DNumberInfo();
    if (!ParseSection(f, info))
        return false;
    if (!HasNextSection(f, info) || value >= DNUMBER_ZERO_TOLERANCE)
        return true;
    if (!ParseSection(f, info))
        return false;
    if (value <= -DNUMBER_ZERO_TOLERANCE)
        return true;
    if (!HasNextSection(f, info)) {
        info = DNumberInfo();
        return ParseSection(f, info);
    }
    if (!ParseSection(f, info))
        return false;
    return !HasNextSection(f, info);
}

// ---- writing -----------------------------------------------------------------------

// Output buffer on the stack; long results spill to the heap.
using Out = QVarLengthArray<char16_t, 256>;

void Append(Out& out, QStringView text)
{
    out.append(reinterpret_cast<const char16_t*>(text.data()), text.size());
}

// The figures of |value| with a number of decimals, as the C library's
// fixed-point conversion gives them: integer figures without leading zeros and
// fractional figures without trailing zeros.
struct Figures
{
    char buffer[400 + 360];
    const char* integer = buffer;
    int integerLength = 0;
    const char* fraction = buffer;
    int fractionLength = 0;
    bool nonZero = false;
};

// The figures of a value already rounded to its decimals, when they fit in an
// integer that a double holds exactly: the scaled value is then within a hair of
// a whole number, which is what the fixed-point conversion would give.
bool MakeRoundedFigures(double magnitude, int decimals, Figures& fig)
{
    static const double powers[]
        = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (decimals < 0 || decimals > 15)
        return false;
    const double scaled = magnitude * powers[decimals];
    if (!(scaled < 4.0e15))
        return false;
    unsigned long long whole = static_cast<unsigned long long>(std::llround(scaled));
    // Figures from the right: the decimals, then the integer part.
    char* end = fig.buffer + 40;
    char* p = end;
    for (int k = 0; k < decimals; ++k) {
        *--p = char('0' + whole % 10);
        whole /= 10;
    }
    char* fractionStart = p;
    char* fractionEnd = end;
    while (fractionEnd > fractionStart && fractionEnd[-1] == '0')
        --fractionEnd;
    while (whole) {
        *--p = char('0' + whole % 10);
        whole /= 10;
    }
    fig.integer = p;
    fig.integerLength = int(fractionStart - p);
    fig.fraction = fractionStart;
    fig.fractionLength = int(fractionEnd - fractionStart);
    fig.nonZero = fig.integerLength > 0 || fig.fractionLength > 0;
    return true;
}

void MakeFigures(double magnitude, int decimals, Figures& fig)
{
    if (!std::isfinite(magnitude)) {
        const char* text = std::isnan(magnitude) ? "nan" : "inf";
        std::memcpy(fig.buffer, text, 3);
        fig.integer = fig.buffer;
        fig.integerLength = 3;
        fig.fractionLength = 0;
        fig.nonZero = true;
        return;
    }
    if (decimals > 340)
        decimals = 340;
    auto result = std::to_chars(
        fig.buffer, fig.buffer + sizeof fig.buffer, magnitude, std::chars_format::fixed, decimals);
    const char* end = result.ptr;
    const char* point
        = static_cast<const char*>(std::memchr(fig.buffer, '.', size_t(end - fig.buffer)));
    const char* intEnd = point ? point : end;
    const char* p = fig.buffer;
    while (p < intEnd && *p == '0')
        ++p;
    fig.integer = p;
    fig.integerLength = int(intEnd - p);
    if (point) {
        const char* fracEnd = end;
        while (fracEnd > point + 1 && fracEnd[-1] == '0')
            --fracEnd;
        fig.fraction = point + 1;
        fig.fractionLength = int(fracEnd - (point + 1));
    } else {
        fig.fractionLength = 0;
    }
    fig.nonZero = fig.integerLength > 0 || fig.fractionLength > 0;
}

void WriteNumber(Out& out, const DNumberInfo& info, const Figures& fig, bool negative)
{
    if (negative && info.m_nSection == 0 && fig.nonZero)
        Append(out, NumberIntl().info.m_strNegativeSign);
    if (fig.integerLength == 0) {
        if (info.m_nLeadingZero)
            out.append(u'0');
    } else {
        const int group = info.m_strThousand.isEmpty() ? 0 : info.m_nGroupSize;
        for (int k = 0; k < fig.integerLength; ++k) {
            if (group > 0 && k > 0 && (fig.integerLength - k) % group == 0)
                Append(out, info.m_strThousand);
            out.append(char16_t(fig.integer[k]));
        }
    }
    if (info.m_nMinDecimals > 0 || fig.fractionLength > 0) {
        Append(out, info.m_strDecimal);
        for (int k = 0; k < fig.fractionLength; ++k)
            out.append(char16_t(fig.fraction[k]));
        for (int k = fig.fractionLength; k < info.m_nMinDecimals; ++k)
            out.append(u'0');
    }
}

// Copies one literal element starting at i (quoted text, an escaped character or
// a plain one; codes write nothing) and returns the position of its last
// character. A fill code records the output position in fillAt.
int WriteLiteral(Out& out, QStringView f, int i, int to, qsizetype& fillAt)
{
    const char16_t c = f[i].unicode();
    switch (c) {
    case u'"':
        for (++i; i < to && f[i] != u'"'; ++i)
            out.append(f[i].unicode());
        return i;
    case u'\\':
        if (i + 1 < to)
            out.append(f[++i].unicode());
        return i;
    case u'&':
        return i + 1;
    case u'*':
        fillAt = out.size();
        return i + 1;
    case u'[': {
        const int close = int(f.indexOf(u']', i + 1));
        return close < 0 ? to : close;
    }
    case u'?':
    case u'#':
    case u'0':
        return i;
    default:
        out.append(c);
        return i;
    }
}

// Copies the literal text of a range of the section. Returns the output position
// of a fill marker met in the range, or -1.
qsizetype WriteLiterals(Out& out, QStringView f, int from, int to)
{
    qsizetype fillAt = -1;
    for (int i = from; i < to; ++i)
        i = WriteLiteral(out, f, i, to, fillAt);
    return fillAt;
}

// Writes the section for the value; returns the output position of the fill.
qsizetype WriteSection(Out& out, QStringView f, const DNumberInfo& info, double value)
{
    double shown = value;
    int decimals;
    if (info.m_nDecimals != DNUMBER_VARIABLE) {
        shown = DNumberRound(value, info);
        decimals = std::min(info.m_nDecimals, DNumberDecimal(value));
    } else {
        decimals = DNumberDecimal(value);
    }
    Figures fig;
    const bool rounded = info.m_nDecimals != DNUMBER_VARIABLE && decimals == info.m_nDecimals;
    if (!rounded || !MakeRoundedFigures(std::fabs(shown), decimals, fig))
        MakeFigures(std::fabs(shown), std::max(decimals, 0), fig);
    const bool negative = std::signbit(shown);
    const int end = info.m_nSectionEnd + 1;

    if (!info.IsPicture()) {
        if (info.m_nPatternStart < 0)
            return WriteLiterals(out, f, info.m_nSectionStart, end);
        qsizetype fill = WriteLiterals(out, f, info.m_nSectionStart, info.m_nPatternStart);
        WriteNumber(out, info, fig, negative);
        const qsizetype after = WriteLiterals(out, f, info.m_nPatternEnd + 1, end);
        return after >= 0 ? after : fill;
    }

    // Picture: each placeholder takes one figure of the integer value.
    qsizetype fill = -1;
    int placeholdersLeft = info.m_nPlaceholders;
    int figure = 0;
    bool first = true;
    for (int i = info.m_nSectionStart; i < end; ++i) {
        const char16_t c = f[i].unicode();
        if (c == u'#' || c == u'0') {
            if (first) {
                first = false;
                if (negative && info.m_nSection == 0 && fig.nonZero)
                    Append(out, NumberIntl().info.m_strNegativeSign);
                while (fig.integerLength - figure > placeholdersLeft)
                    out.append(char16_t(fig.integer[figure++]));
            }
            if (placeholdersLeft > fig.integerLength - figure)
                out.append(c == u'#' ? u' ' : u'0');
            else
                out.append(char16_t(fig.integer[figure++]));
            --placeholdersLeft;
            continue;
        }
        i = WriteLiteral(out, f, i, end, fill);
    }
    return fill;
}

void SetText(QString& text, const Out& out)
{
    text.resize(out.size());
    std::memcpy(
        static_cast<void*>(text.data()), out.constData(), size_t(out.size()) * sizeof(char16_t));
}

QStringView EffectiveFormat(QStringView format)
{
    return format.isEmpty() ? QStringView(DNumberGeneral()) : format;
}

} // namespace

bool DNumberGetInfo(QStringView format, DNumberInfo& info)
{
    return ParseSection(format, info);
}

bool DNumberGetInfo(double value, QStringView format, DNumberInfo& info)
{
    return ChooseSection(value, format, info);
}

bool DNumberCheck(QStringView format)
{
    DNumberInfo info;
    if (!ParseSection(format, info))
        return false;
    if (!HasNextSection(format, info))
        return true;
    const QString decimal = info.m_strDecimal;
    const QString thousand = info.m_strThousand;
    if (!ParseSection(format, info) || info.m_strDecimal != decimal
        || info.m_strThousand != thousand)
        return false;
    if (!HasNextSection(format, info))
        return true;
    return ParseSection(format, info) && !HasNextSection(format, info);
}

bool DNumberGetRoundInfo(QStringView format, DNumberRoundInfo& round)
{
    DNumberInfo info;
    if (!ParseSection(format, info))
        return false;
    round.m_nPositiveDecimals = round.m_nZeroDecimals = round.m_nNegativeDecimals
        = info.m_nDecimals;
    round.m_nPositiveRound = round.m_nZeroRound = round.m_nNegativeRound = info.m_nRound;
    if (!HasNextSection(format, info))
        return true;
    if (!ParseSection(format, info))
        return false;
    round.m_nNegativeDecimals = info.m_nDecimals;
    round.m_nNegativeRound = info.m_nRound;
    if (!HasNextSection(format, info))
        return true;
    if (!ParseSection(format, info))
        return false;
    round.m_nZeroDecimals = info.m_nDecimals;
    round.m_nZeroRound = info.m_nRound;
    return true;
}

bool DNumber(
    double value, QStringView format, QString& text, DNumberDraw* draw, DNumberInfo* infoOut)
{
    const QStringView f = EffectiveFormat(format);
    DNumberInfo info;
    if (!ChooseSection(value, f, info)) {
        text = KernixLoadString(KernixString::InvalidFormat);
        if (draw) {
            draw->m_nColor = 4;
            draw->m_bFill = 0;
        }
        if (infoOut)
            *infoOut = info;
        return false;
    }
    Out out;
    const qsizetype fillAt = WriteSection(out, f, info, value);
    SetText(text, out);
    if (draw) {
        draw->m_nColor = info.m_nColor;
        draw->m_bFill = info.m_cFill.isNull() ? 0 : 1;
        if (draw->m_pMetrics && draw->m_nWidth > 0 && !info.m_cFill.isNull() && fillAt >= 0)
            DNumberInsertFill(text, fillAt, info.m_cFill, *draw->m_pMetrics, draw->m_nWidth);
    }
    if (infoOut)
        *infoOut = info;
    return true;
}

bool DNumber(double value, QStringView format, DNumberStruct* parts)
{
    const QStringView f = EffectiveFormat(format);
    DNumberInfo info;
    if (!ChooseSection(value, f, info)) {
        if (parts) {
            parts->m_nColor = 4;
            parts->m_strBefore = KernixLoadString(KernixString::InvalidFormat);
            parts->m_strAfter.clear();
        }
        return false;
    }
    if (!parts)
        return true;
    parts->m_nColor = info.m_nColor;
    int first = info.m_nPatternStart;
    if (first < 0 && info.m_nPatternEnd >= 0) {
        for (int i = info.m_nSectionStart; i <= info.m_nPatternEnd; ++i) {
            if (f[i] == u'"') {
                while (++i <= info.m_nPatternEnd && f[i] != u'"') { }
            } else if (f[i] == u'\\' || f[i] == u'&' || f[i] == u'*') {
                ++i;
            } else if (f[i] == u'[') {
                while (++i <= info.m_nPatternEnd && f[i] != u']') { }
            } else if (f[i] == u'#' || f[i] == u'0') {
                first = i;
                break;
            }
        }
    }
    Out before, after;
    const int end = info.m_nSectionEnd + 1;
    if (first < 0) {
        WriteLiterals(before, f, info.m_nSectionStart, end);
    } else {
        WriteLiterals(before, f, info.m_nSectionStart, first);
        WriteLiterals(after, f, info.m_nPatternEnd + 1, end);
    }
    SetText(parts->m_strBefore, before);
    SetText(parts->m_strAfter, after);
    return true;
}

bool DNumberEdit(double value, QStringView format, QString& text, DNumberInfo* infoOut)
{
    DNumberInfo info;
    if (format.isEmpty() || !ChooseSection(value, format, info))
        return DNumber(value, DNumberGeneral(), text);
    const QString pattern = DNumberNumber(DNUMBER_VARIABLE, DNumberSeparator(info.m_strDecimal),
        info.m_nGroupSize > 0 ? DNumberSeparator(info.m_strThousand) : DNumberSeparator(QString()),
        info.m_nLeadingZero);
    if (infoOut)
        *infoOut = info;
    return DNumber(value, pattern, text);
}

bool DNumberEdit(QStringView text, QStringView format, double& value)
{
    DNumberInfo info;
    if (!ParseSection(EffectiveFormat(format), info))
        return false;
    qsizetype end = 0;
    const QStringView thousand
        = info.m_strThousand.isEmpty() ? DNumberNoThousand() : QStringView(info.m_strThousand);
    const double read = DNumber(text, &end, info.m_strDecimal, thousand);
    for (qsizetype i = end; i < text.size(); ++i) {
        if (!text[i].isSpace())
            return false;
    }
    value = read;
    return true;
}

// ---- reading typed numbers -----------------------------------------------------------

double DNumber(QStringView text, qsizetype* endOut, QStringView decimal, QStringView thousand)
{
    const DNumberInternationalInfo& in = NumberIntl().info;
    if (decimal.isEmpty())
        decimal = in.m_strDecimal;
    if (thousand.isNull())
        thousand = in.m_strThousand;
    if (thousand == decimal)
        thousand = QStringView();

    const qsizetype n = text.size();
    qsizetype i = 0;
    auto isDigit = [&](qsizetype k) {
        return k < n && text[k].unicode() >= u'0' && text[k].unicode() <= u'9';
    };
    while (i < n && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    bool sawFigure = false;
    while (i < n && text[i] == u'0') {
        sawFigure = true;
        ++i;
    }

    char mantissa[24];
    int figures = 0;
    int64_t exponent = 0;
    for (;;) {
        if (isDigit(i)) {
            const char d = char(text[i].unicode());
            sawFigure = true;
            if (figures == 0 && d == '0') {
                // zeros before the first significant figure add nothing
            } else if (figures < 19) {
                mantissa[figures++] = d;
            } else {
                ++exponent;
            }
            ++i;
        } else if (sawFigure && !thousand.isEmpty() && text.mid(i).startsWith(thousand)
            && isDigit(i + thousand.size())) {
            i += thousand.size();
        } else {
            break;
        }
    }
    if (text.mid(i).startsWith(decimal)) {
        i += decimal.size();
        while (isDigit(i)) {
            const char d = char(text[i].unicode());
            if (figures == 0 && d == '0') {
                --exponent;
            } else if (figures < 19) {
                mantissa[figures++] = d;
                --exponent;
            }
            ++i;
        }
    }
    if (i < n) {
        const char16_t e = text[i].toUpper().unicode();
        if (e == u'E' || e == u'D') {
            qsizetype j = i + 1;
            bool expNegative = false;
            if (j < n && (text[j] == u'+' || text[j] == u'-')) {
                expNegative = text[j] == u'-';
                ++j;
            }
            // Without figures the letter is not part of the number ("5E" is 5).
            if (isDigit(j)) {
                int64_t typed = 0;
                while (isDigit(j)) {
                    if (typed < 1000000000)
                        typed = typed * 10 + (text[j].unicode() - u'0');
                    ++j;
                }
                exponent += expNegative ? -typed : typed;
                i = j;
            }
        }
    }
    if (endOut)
        *endOut = i;
    if (figures == 0)
        return 0.0;

    double value;
    const int64_t magnitude = figures + exponent; // decimal digits before the point
    if (magnitude > 310) {
        value = std::numeric_limits<double>::infinity();
    } else if (magnitude < -330) {
        value = 0.0;
    } else {
        char buffer[48];
        std::memcpy(buffer, mantissa, size_t(figures));
        std::snprintf(buffer + figures, sizeof buffer - size_t(figures), "e%lld",
            static_cast<long long>(exponent));
        // No decimal point in the text, so the C library's locale plays no part.
        value = std::strtod(buffer, nullptr);
    }
    return negative ? -value : value;
}

int DNumberDecimal(double value)
{
    if (std::fabs(value) < DNUMBER_ZERO_TOLERANCE || !std::isfinite(value))
        return 0;
    int e = 0;
    std::frexp(value, &e);
    const int result = 15 - int(e * 0.301029995664 + (e < 0 ? 0.0 : 0.999999999999999));
    return result < 0 ? 0 : result;
}

namespace {

bool ReadWhole(
    QStringView text, bool allowNegative, int64_t low, int64_t high, int64_t& value, int* empty)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i].isSpace())
        ++i;
    if (empty)
        *empty = i >= n ? 1 : 0;
    if (i >= n) {
        value = 0;
        return true;
    }
    bool negative = false;
    if (text[i] == u'+' || text[i] == u'-') {
        negative = text[i] == u'-';
        if (negative && !allowNegative)
            return false;
        ++i;
    }
    int64_t magnitude = 0;
    while (i < n && text[i].unicode() >= u'0' && text[i].unicode() <= u'9') {
        magnitude = magnitude * 10 + (text[i].unicode() - u'0');
        // Refuse values that do not fit rather than wrapping them.
        if (magnitude > high + 1)
            return false;
        ++i;
    }
    while (i < n && text[i].isSpace())
        ++i;
    if (i < n)
        return false;
    const int64_t signedValue = negative ? -magnitude : magnitude;
    if (signedValue < low || signedValue > high)
        return false;
    value = signedValue;
    return true;
}

} // namespace

bool DNumberLong(QStringView text, int32_t& value, int* empty)
{
    int64_t read = 0;
    if (!ReadWhole(text, true, INT32_MIN, INT32_MAX, read, empty))
        return false;
    value = int32_t(read);
    return true;
}

bool DNumberULong(QStringView text, uint32_t& value, int* empty)
{
    int64_t read = 0;
    if (!ReadWhole(text, false, 0, UINT32_MAX, read, empty))
        return false;
    value = uint32_t(read);
    return true;
}

void DNumberLong(int32_t value, QString& text, int empty)
{
    text = empty ? QString() : QString::number(value);
}

void DNumberULong(uint32_t value, QString& text, int empty)
{
    text = empty ? QString() : QString::number(value);
}

// ---- rounding and comparing ------------------------------------------------------------

double DNumberRound(double value, int decimals, int threshold)
{
    if (decimals == DNUMBER_VARIABLE || !std::isfinite(value))
        return value;
    decimals = std::abs(decimals);
    if (decimals > 300)
        return value;
    threshold = std::clamp(threshold, 0, 10);
    static const double powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const double scale = decimals < 23 ? powers[decimals] : std::pow(10.0, decimals);
    const double scaled = std::fabs(value) * scale;
    // Beyond 2^52 the scaled value has no fraction left to round.
    if (!std::isfinite(scaled) || scaled >= 4503599627370496.0)
        return value;
    double whole = 0;
    double fraction = std::modf(scaled, &whole);
    const double limit = threshold / 10.0;
    // The fraction to six decimals, as printed, so that representation noise
    // (267.49999999999997 for 2.675) does not decide the rounding. Only a
    // fraction within a millionth of zero or of the threshold can change side.
    if (fraction < 1e-6 || std::fabs(fraction - limit) < 1e-6) {
        char buffer[32];
        auto printed
            = std::to_chars(buffer, buffer + sizeof buffer, fraction, std::chars_format::fixed, 6);
        std::from_chars(buffer, printed.ptr, fraction);
    }
    double result;
    if (fraction == 0.0 || fraction < limit)
        result = whole / scale;
    else
        result = (whole + 1.0) / scale;
    return value < 0 ? -result : result;
}

double DNumberRound(double value, const DNumberInfo& info)
{
    if (info.m_nDecimals == DNUMBER_VARIABLE)
        return value;
    return DNumberRound(value, info.m_nDecimals, info.m_nRound);
}

double DNumberRound(double value, const DNumberRoundInfo& info)
{
    if (value >= DNUMBER_ZERO_TOLERANCE)
        return DNumberRound(value, info.m_nPositiveDecimals, info.m_nPositiveRound);
    if (value <= -DNUMBER_ZERO_TOLERANCE)
        return DNumberRound(value, info.m_nNegativeDecimals, info.m_nNegativeRound);
    return DNumberRound(value, info.m_nZeroDecimals, info.m_nZeroRound);
}

double DNumberRound(double value, QStringView format)
{
    DNumberInfo info;
    if (!ChooseSection(value, EffectiveFormat(format), info))
        return value;
    return DNumberRound(value, info);
}

bool DNumberEqual(double a, double b)
{
    auto ordered = [](double x) {
        int64_t bits;
        std::memcpy(&bits, &x, sizeof bits);
        if (bits < 0)
            bits = -(bits & INT64_MAX);
        return bits;
    };
    const __int128 difference = __int128(ordered(a)) - __int128(ordered(b));
    return difference <= 256 && difference >= -256;
}

bool DNumberIsZero(double value)
{
    return DNumberEqual(value, 0.0);
}
