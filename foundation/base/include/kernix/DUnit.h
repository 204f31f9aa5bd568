#pragma once

// Lengths on pages are held in twips (1/1440 inch) and shown in one measurement
// unit chosen by the user: inches, centimetres, points or picas. DUnit holds the
// table of the four units and the current unit (from the locale and the saved
// setting "Program/Unit"), and converts between twips and texts made of a number
// and a unit symbol ("2,5 cm"). Wherever a unit number is asked for, -1 means
// the current unit.

#include <kernix/kernix_export.h>

#include <QString>
#include <QStringView>

// Twips for "no measurement".
constexpr long DUNIT_NO_MEASURE = 2147483647L;

enum DUnitNumber_e { dunitInch = 0, dunitCentimetre = 1, dunitPoint = 2, dunitPica = 3 };

class KERNIX_EXPORT DUnit
{
public:
    DUnit();
    DUnit(int twipsPerUnit, int smallDiv, int mediumDiv, int largeDiv, int minMove,
        unsigned abbrevId, int space);
    DUnit(const DUnit&) = default;
    DUnit& operator=(const DUnit&) = default;

    int m_nTPU = 0; // twips per unit
    int m_nSmallDiv = 0; // twips between the smallest ruler marks
    int m_nMediumDiv = 0; // twips between medium ruler marks
    int m_nLargeDiv = 0; // twips between numbered ruler marks
    int m_nMinMove = 0; // smallest drag step on a ruler
    unsigned m_nAbbrevID = 0; // string of the unit symbol
    int m_bSpace = 0; // a blank separates number and symbol
    QString m_strAbbrev; // the unit symbol in the interface language

    // Chooses the current unit (once) and loads the unit symbols; run by the
    // library start.
    static void InitUnit();
    // Forgets the current unit, so that InitUnit chooses it again (tests, or a
    // program that switches settings stores).
    static void ResetUnit();
    static int GetUnits();
    // Sets the current unit and saves it in the setting; no range check.
    static void SetUnits(int unit);
    static int GetTPU();
    static int GetTPU(int unit);
    static QString GetAbbrev();
    static QString GetAbbrev(int unit);
    static const DUnit& GetUnit();
    static const DUnit& GetUnit(int unit);

    // "4,99 cm": the value in the unit with that many decimals, trailing zeros
    // removed, the user's decimal separator, then the symbol.
    static QString PrintTwips(long twips, int decimals, int unit = -1);
    // Reads a number and an optional unit symbol (which overrides the unit);
    // false for text that is not a measurement.
    static bool ParseMeasurement(QStringView text, long& twips, int unit = -1);
};

// Multiplies and divides rounding half away from zero, as spin positions need.
KERNIX_EXPORT long DUnitMulDiv(long value, long multiplier, long divisor);
// Twips to a spin position in hundredths of the unit, and back.
KERNIX_EXPORT long DUnitTwipsToSpin(long twips, int unit = -1);
KERNIX_EXPORT long DUnitSpinToTwips(long position, int unit = -1);
