#include "DXLSCellRef.h"

namespace {

bool IsLetter(QChar ch)
{
    return (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z'))
        || (ch >= QLatin1Char('a') && ch <= QLatin1Char('z'));
}

bool IsDigit(QChar ch)
{
    return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
}

bool IsNameChar(QChar ch)
{
    return IsLetter(ch) || IsDigit(ch) || ch == QLatin1Char('_') || ch == QLatin1Char('.');
}

} // namespace

bool DXLSParseCell(QStringView text, int& row, int& col)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && text[i] == QLatin1Char('$'))
        ++i;
    qint64 c = 0;
    int letters = 0;
    while (i < n && IsLetter(text[i])) {
        c = c * 26 + (text[i].toUpper().unicode() - 'A' + 1);
        if (++letters > 3)
            return false;
        ++i;
    }
    if (letters == 0)
        return false;
    if (i < n && text[i] == QLatin1Char('$'))
        ++i;
    qint64 r = 0;
    int digits = 0;
    while (i < n && IsDigit(text[i])) {
        r = r * 10 + (text[i].unicode() - '0');
        if (++digits > 7)
            return false;
        ++i;
    }
    if (digits == 0 || i != n || r < 1 || r > kXLSMaxRows || c > kXLSMaxCols)
        return false;
    row = int(r - 1);
    col = int(c - 1);
    return true;
}

bool DXLSParseRange(QStringView text, DXLSRange& range)
{
    text = text.trimmed();
    const qsizetype bang = text.lastIndexOf(QLatin1Char('!'));
    if (bang >= 0)
        text = text.sliced(bang + 1);
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    DXLSRange r;
    if (colon < 0) {
        if (!DXLSParseCell(text, r.r1, r.c1))
            return false;
        r.r2 = r.r1;
        r.c2 = r.c1;
    } else if (!DXLSParseCell(text.first(colon), r.r1, r.c1)
        || !DXLSParseCell(text.sliced(colon + 1), r.r2, r.c2)) {
        return false;
    }
    range.r1 = qMin(r.r1, r.r2);
    range.r2 = qMax(r.r1, r.r2);
    range.c1 = qMin(r.c1, r.c2);
    range.c2 = qMax(r.c1, r.c2);
    return true;
}

QString DXLSColumnName(int col)
{
    QString name;
    for (int c = col + 1; c > 0; c = (c - 1) / 26)
        name.prepend(QChar(u'A' + (c - 1) % 26));
    return name;
}

QString DXLSCellName(int row, int col)
{
    return DXLSColumnName(col) + QString::number(row + 1);
}

QString DXLSRangeName(const DXLSRange& range)
{
    const QString first = DXLSCellName(range.r1, range.c1);
    if (range.r1 == range.r2 && range.c1 == range.c2)
        return first;
    return first + QLatin1Char(':') + DXLSCellName(range.r2, range.c2);
}

QString DXLSShiftFormulaRows(const QString& formula, int afterRow, int count, const QString& sheet)
{
    QString out;
    const qsizetype n = formula.size();
    qsizetype i = 0;
    // The sheet named before the reference being read (null: none), kept across the
    // ":" of a range so that both corners belong to it.
    QString pending;
    bool hasPending = false;
    while (i < n) {
        const QChar ch = formula[i];
        if (ch == QLatin1Char('"') || ch == QLatin1Char('\'')) {
            // A text constant or a quoted sheet name; a doubled quote stands for one.
            QString inner;
            qsizetype j = i + 1;
            while (j < n) {
                if (formula[j] == ch) {
                    if (j + 1 < n && formula[j + 1] == ch) {
                        inner += ch;
                        j += 2;
                        continue;
                    }
                    break;
                }
                inner += formula[j++];
            }
            out += formula.mid(i, j + 1 - i);
            i = j + 1;
            if (ch == QLatin1Char('\'') && i < n && formula[i] == QLatin1Char('!')) {
                out += QLatin1Char('!');
                ++i;
                pending = inner;
                hasPending = true;
            } else {
                hasPending = false;
            }
            continue;
        }
        if (!IsNameChar(ch) && ch != QLatin1Char('$')) {
            out += ch;
            ++i;
            if (ch != QLatin1Char(':'))
                hasPending = false;
            continue;
        }
        qsizetype j = i;
        while (j < n && (IsNameChar(formula[j]) || formula[j] == QLatin1Char('$')))
            ++j;
        const QString word = formula.mid(i, j - i);
        i = j;
        if (i < n && formula[i] == QLatin1Char('!')) {
            out += word + QLatin1Char('!');
            ++i;
            pending = word;
            hasPending = true;
            continue;
        }
        const bool isFunction = i < n && formula[i] == QLatin1Char('(');
        const bool sameSheet = !hasPending || pending.compare(sheet, Qt::CaseInsensitive) == 0;
        int r = 0;
        int c = 0;
        if (!isFunction && sameSheet && DXLSParseCell(word, r, c) && r > afterRow) {
            qsizetype digits = word.size();
            while (digits > 0 && IsDigit(word[digits - 1]))
                --digits;
            out += word.first(digits) + QString::number(qMin(r + count, kXLSMaxRows - 1) + 1);
        } else {
            out += word;
        }
        if (i >= n || formula[i] != QLatin1Char(':'))
            hasPending = false;
    }
    return out;
}
