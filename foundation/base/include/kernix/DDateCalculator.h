#pragma once

// The date calculator, "Calcolatrice Date": a window of its own in which the
// user adds days to a date, subtracts them, or counts the days between two
// dates, as construction contracts need when a contract time is given in natural
// consecutive days. Beside the result it shows the working days (Monday to
// Friday, no holidays) in the period, the natural consecutive days and the day
// the works end (the last day of the period). At most one is open at a time.
//
// In the mode of two dates the working days counted are those from the second
// date up to the day before the first: the same period whose natural days
// (first minus second) and end of works (the day before the first) are shown.

#include <kernix/DDate.h>
#include <kernix/kernix_export.h>

#include <QDialog>
#include <QString>

class DNumberControl;
class DOleDateTimeControl;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The results of one computation.
struct DDateCalculation
{
    int m_bHasDate = 0; // a result date (days added or subtracted)
    CDate m_result; // the result date
    int m_nDays = 0; // the days between the dates (mode of two dates)
    CDate m_end; // the end of works
    int m_nWorking = 0;
    int m_nNatural = 0;
};

// subtract: 0 "+", 1 "-"; modeDays: 1 the second operand is a number of days
// (cut to a whole number toward zero), 0 it is a date.
KERNIX_EXPORT DDateCalculation DDateCalculate(
    const CDate& first, int subtract, int modeDays, const CDate& second, double days);

// The days from Monday to Friday in [start, start + count).
KERNIX_EXPORT int DDateWorkingDays(const CDate& start, int count);

class KERNIX_EXPORT DDateCalculatorDlg : public QDialog
{
    Q_OBJECT

public:
    DDateCalculatorDlg(const QString& format, int* openFlag, QWidget* parent = nullptr);
    ~DDateCalculatorDlg() override;

    DOleDateTimeControl* m_pFirst = nullptr;
    QComboBox* m_pOperation = nullptr;
    QComboBox* m_pMode = nullptr;
    DOleDateTimeControl* m_pSecond = nullptr;
    DNumberControl* m_pDays = nullptr;
    QPushButton* m_pEquals = nullptr;
    QLabel* m_pDaysLabel = nullptr;
    QLineEdit* m_pResult = nullptr;
    QLineEdit* m_pWorking = nullptr;
    QLineEdit* m_pNatural = nullptr;
    QLineEdit* m_pEnd = nullptr;
    QPushButton* m_pClose = nullptr;

private:
    void OnModeChange();
    void OnOperationChange();
    void UpdateEquals();
    void Compute();

    QString m_strFormat;
    int* m_pOpenFlag;
    bool m_bFirstEntered = false;
    bool m_bSecondEntered = false;
};

// Opens the calculator with the date format, unless one is open already.
KERNIX_EXPORT void DDateCalculator(const QString& format);
// The open calculator; null when none.
KERNIX_EXPORT DDateCalculatorDlg* DDateCalculatorWindow();
