#pragma once

// Measurements in dialog fields: a line edit holding a length as text in a unit,
// optionally with a spin box beside it that steps the length in hundredths of the
// unit. The exchange functions take the direction as a flag (true saves the
// field into the value, false loads the value into the field) and answer false
// when saving fails, after telling the user why and putting the focus back on
// the field.

#include <kernix/DUnit.h>

class QLineEdit;
class QSpinBox;
class QWidget;

// Reads the field: empty is no measurement (DUNIT_NO_MEASURE); otherwise the
// measurement rounded to hundredths of the unit. False when the text is not a
// measurement, with twips untouched.
KERNIX_EXPORT bool DUnitGetTwips(const QLineEdit* edit, long& twips, int unit = -1);
// Writes the field: empty for no measurement, else the text with 2 decimals.
KERNIX_EXPORT void DUnitSetTwips(QLineEdit* edit, long twips, int unit = -1);
// True when min <= twips <= max; otherwise warns with the limits in the unit.
KERNIX_EXPORT bool DUnitMinMaxTwips(
    long twips, long min, long max, int unit = -1, QWidget* parent = nullptr);

KERNIX_EXPORT bool DDX_Twips(
    bool save, QLineEdit* edit, long& twips, int unit = -1, QSpinBox* spin = nullptr);
KERNIX_EXPORT bool DDX_Twips(
    bool save, QLineEdit* edit, int& twips, int unit = -1, QSpinBox* spin = nullptr);
// Saving: the range check. Loading: the spin range becomes min to max.
KERNIX_EXPORT bool DDV_MinMaxTwips(bool save, QLineEdit* edit, long twips, long min, long max,
    int unit = -1, QSpinBox* spin = nullptr);

// For the field's text changes: empty reads as 0; text that is not a
// measurement answers false and changes nothing; otherwise the twips go to
// *twips and the spin follows.
KERNIX_EXPORT bool DUnitEditChange(const QLineEdit* edit, int unit, QSpinBox* spin, long* twips);
// For a step of the spin: the position moves by step x change within the spin's
// range, the field shows the new length with 2 decimals and the twips are
// returned.
KERNIX_EXPORT long DUnitSpinDeltaPos(
    QSpinBox* spin, QLineEdit* buddy, int change, int unit = -1, int step = 1);
