// The unit table, the current unit and the conversions between twips and texts.

#include <kernix/DUnit.h>

#include <kernix/DNumber.h>

#include "library/KernixStrings.h"

#include <QLocale>
#include <QSettings>

#include <algorithm>
#include <cmath>

namespace {

// The centimetre is 568 twips rather than 567 so that its ruler divisions are
// whole twips.
DUnit* Table()
{
    static DUnit table[4] = {
        DUnit(1440, 180, 720, 1440, 90, KernixString::UnitInch, 0),
        DUnit(568, 142, 284, 568, 142, KernixString::UnitCentimetre, 1),
        DUnit(20, 120, 720, 720, 100, KernixString::UnitPoint, 1),
        DUnit(240, 240, 1440, 1440, 120, KernixString::UnitPica, 1),
    };
    return table;
}

int& CurrentUnit()
{
    static int unit = -1;
    return unit;
}

const QString kUnitKey = QStringLiteral("Program/Unit");

int Resolve(int unit)
{
    if (unit == -1) {
        DUnit::InitUnit();
        unit = CurrentUnit();
    }
    return (unit >= 0 && unit <= 3) ? unit : 1;
}

} // namespace

DUnit::DUnit() = default;

DUnit::DUnit(int twipsPerUnit, int smallDiv, int mediumDiv, int largeDiv, int minMove,
    unsigned abbrevId, int space)
    : m_nTPU(twipsPerUnit)
    , m_nSmallDiv(smallDiv)
    , m_nMediumDiv(mediumDiv)
    , m_nLargeDiv(largeDiv)
    , m_nMinMove(minMove)
    , m_nAbbrevID(abbrevId)
    , m_bSpace(space)
{
}

void DUnit::InitUnit()
{
    if (CurrentUnit() != -1)
        return;
    int fallback = 1;
    switch (QLocale().measurementSystem()) {
    case QLocale::ImperialUSSystem:
        fallback = 0;
        break;
    default:
        fallback = 1;
        break;
    }
    bool ok = false;
    int unit = QSettings().value(kUnitKey, fallback).toInt(&ok);
    if (!ok)
        unit = fallback;
    CurrentUnit() = std::clamp(unit, 0, 3);
    for (int i = 0; i < 4; ++i)
        Table()[i].m_strAbbrev = KernixLoadString(Table()[i].m_nAbbrevID);
}

void DUnit::ResetUnit()
{
    CurrentUnit() = -1;
}

int DUnit::GetUnits()
{
    InitUnit();
    return CurrentUnit();
}

void DUnit::SetUnits(int unit)
{
    InitUnit();
    CurrentUnit() = unit;
    QSettings().setValue(kUnitKey, unit);
}

int DUnit::GetTPU()
{
    return GetTPU(-1);
}

int DUnit::GetTPU(int unit)
{
    return Table()[Resolve(unit)].m_nTPU;
}

QString DUnit::GetAbbrev()
{
    return GetAbbrev(-1);
}

QString DUnit::GetAbbrev(int unit)
{
    InitUnit();
    return Table()[Resolve(unit)].m_strAbbrev;
}

const DUnit& DUnit::GetUnit()
{
    return GetUnit(-1);
}

const DUnit& DUnit::GetUnit(int unit)
{
    InitUnit();
    return Table()[Resolve(unit)];
}

QString DUnit::PrintTwips(long twips, int decimals, int unit)
{
    const DUnit& u = GetUnit(unit);
    QString text = QString::number(double(twips) / u.m_nTPU, 'f', std::clamp(decimals, 0, 15));
    const qsizetype point = text.indexOf(u'.');
    if (point >= 0) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
        else
            text.replace(point, 1, DNumberDefaultDecimal(dnumberNumber));
    }
    if (u.m_bSpace)
        text += u' ';
    return text + u.m_strAbbrev;
}

bool DUnit::ParseMeasurement(QStringView text, long& twips, int unit)
{
    if (text.isEmpty())
        return false;
    qsizetype end = 0;
    const float number = float(DNumber(text, &end));
    // A text without a single figure is not a measurement ("cm" alone).
    bool figures = false;
    for (qsizetype i = 0; i < end; ++i) {
        if (text[i].isDigit()) {
            figures = true;
            break;
        }
    }
    if (!figures || !std::isfinite(number))
        return false;
    while (end < text.size() && (text[end] == u' ' || text[end] == u'\t'))
        ++end;
    int chosen = Resolve(unit);
    if (end < text.size()) {
        const QStringView rest = text.mid(end);
        chosen = -1;
        for (int i = 0; i < 4; ++i) {
            if (rest.compare(GetAbbrev(i), Qt::CaseInsensitive) == 0) {
                chosen = i;
                break;
            }
        }
        if (chosen < 0)
            return false;
    }
    const double product = double(number) * Table()[chosen].m_nTPU;
    const double rounded = product >= 0 ? product + 0.5 : product - 0.5;
    if (rounded >= 2147483647.0 || rounded <= -2147483648.0)
        return false;
    twips = long(std::trunc(rounded));
    return true;
}

long DUnitMulDiv(long value, long multiplier, long divisor)
{
    if (divisor == 0)
        return -1;
    const long long product = static_cast<long long>(value) * multiplier;
    const long long half = (divisor < 0 ? -divisor : divisor) / 2;
    const bool negative = (product < 0) != (divisor < 0);
    const long long magnitude = (product < 0 ? -product : product) + half;
    const long long quotient = magnitude / (divisor < 0 ? -divisor : divisor);
    return long(negative ? -quotient : quotient);
}

long DUnitTwipsToSpin(long twips, int unit)
{
    return DUnitMulDiv(twips, 100, DUnit::GetTPU(unit));
}

long DUnitSpinToTwips(long position, int unit)
{
    return position * DUnit::GetTPU(unit) / 100;
}
