// Measurements in line edits and spin boxes.
//
// The spin box carries positions in hundredths of the unit; its range is a
// full int, so the widest range (±31680 twips in points, ±158400 hundredths) is
// carried as it is.

#include <kernix/DUnitControls.h>

#include "library/KernixStrings.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {

constexpr long kSpinLimit = 31680; // twips either side of zero

void SetSpinRange(QSpinBox* spin, long min, long max, int unit)
{
    const QSignalBlocker block(spin);
    spin->setRange(int(DUnitTwipsToSpin(min, unit)), int(DUnitTwipsToSpin(max, unit)));
}

void SetSpinPosition(QSpinBox* spin, long twips, int unit)
{
    const QSignalBlocker block(spin);
    spin->setValue(int(DUnitTwipsToSpin(twips == DUNIT_NO_MEASURE ? 0 : twips, unit)));
}

// The library's message box is the interface-language one when present; a plain
// box with the program's name carries the same text meanwhile.
void ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text)
{
    QMessageBox box(icon, QCoreApplication::applicationName(), text, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace

bool DUnitGetTwips(const QLineEdit* edit, long& twips, int unit)
{
    const QString text = edit->text().left(63);
    if (text.isEmpty()) {
        twips = DUNIT_NO_MEASURE;
        return true;
    }
    long read = 0;
    if (!DUnit::ParseMeasurement(text, read, unit))
        return false;
    // Through the text with 2 decimals, so the value is always whole hundredths.
    const QString rounded = DUnit::PrintTwips(read, 2, unit);
    if (!DUnit::ParseMeasurement(rounded, read, unit))
        return false;
    twips = read;
    return true;
}

void DUnitSetTwips(QLineEdit* edit, long twips, int unit)
{
    edit->setText(twips == DUNIT_NO_MEASURE ? QString() : DUnit::PrintTwips(twips, 2, unit));
}

bool DUnitMinMaxTwips(long twips, long min, long max, int unit, QWidget* parent)
{
    if (min <= twips && twips <= max)
        return true;
    QString message = KernixLoadString(KernixString::MeasureRange);
    message.replace(QLatin1String("%1"), DUnit::PrintTwips(min, 2, unit));
    message.replace(QLatin1String("%2"), DUnit::PrintTwips(max, 2, unit));
    ShowMessage(parent, QMessageBox::Warning, message);
    return false;
}

bool DDX_Twips(bool save, QLineEdit* edit, long& twips, int unit, QSpinBox* spin)
{
    if (save) {
        if (!DUnitGetTwips(edit, twips, unit)) {
            ShowMessage(
                edit, QMessageBox::Information, KernixLoadString(KernixString::MeasureInvalid));
            edit->setFocus();
            edit->selectAll();
            return false;
        }
        return true;
    }
    if (twips != DUNIT_NO_MEASURE)
        DUnitSetTwips(edit, twips, unit);
    if (spin) {
        SetSpinRange(spin, -kSpinLimit, kSpinLimit, unit);
        SetSpinPosition(spin, twips, unit);
    }
    return true;
}

bool DDX_Twips(bool save, QLineEdit* edit, int& twips, int unit, QSpinBox* spin)
{
    long value = twips;
    if (!DDX_Twips(save, edit, value, unit, spin))
        return false;
    if (save)
        twips = int(value);
    return true;
}

bool DDV_MinMaxTwips(
    bool save, QLineEdit* edit, long twips, long min, long max, int unit, QSpinBox* spin)
{
    if (save) {
        if (DUnitMinMaxTwips(twips, min, max, unit, edit))
            return true;
        if (edit)
            edit->setFocus();
        return false;
    }
    if (spin)
        SetSpinRange(spin, min, max, unit);
    return true;
}

bool DUnitEditChange(const QLineEdit* edit, int unit, QSpinBox* spin, long* twips)
{
    const QString text = edit->text().left(63);
    long value = 0;
    if (!text.isEmpty() && !DUnit::ParseMeasurement(text, value, unit))
        return false;
    if (twips)
        *twips = value;
    if (spin)
        SetSpinPosition(spin, value, unit);
    return true;
}

long DUnitSpinDeltaPos(QSpinBox* spin, QLineEdit* buddy, int change, int unit, int step)
{
    long position = long(spin->value()) + long(step) * change;
    position = std::min<long>(position, spin->maximum());
    position = std::max<long>(position, spin->minimum());
    {
        const QSignalBlocker block(spin);
        spin->setValue(int(position));
    }
    const long twips = DUnitSpinToTwips(position, unit);
    if (buddy)
        buddy->setText(DUnit::PrintTwips(twips, 2, unit));
    return twips;
}
