#pragma once

// The small month calendar, "Calendario", that stays on top of the other
// windows. Opened as a window of its own (DDateCalendar()) it follows the date
// control that has the focus, and the user drags a day from it onto any date
// control. Opened modally (DDateCalendar with a date) the user picks a day by
// double-clicking it.
//
// The grid has 7 rows of 7 cells: row 0 the weekday initials, rows 1 to 6 the
// days, column 0 Sunday. Day d of a month whose first day has weekday w
// (1 Sunday) lies at index k = w - 2 + d: row 1 + k / 7, column k % 7.

#include <kernix/DDate.h>
#include <kernix/kernix_export.h>

#include <QDialog>
#include <QPoint>
#include <QWidget>

class QComboBox;
class QSpinBox;

class KERNIX_EXPORT DCalendarDay : public QWidget
{
    Q_OBJECT

public:
    explicit DCalendarDay(QWidget* parent = nullptr);
    ~DCalendarDay() override;

    int m_nMonth = 1;
    int m_nYear = 2000;
    int m_nDay = 1;
    int m_bPickCloses = 0;

    // The day in the cell at the point; 0 for a weekday initial or an empty cell.
    int DayAt(const QPoint& point) const;
    // The cell of a day of the shown month.
    QRect CellOfDay(int day) const;
    // The shown year, month and selected day at midnight.
    CDate GetSelectedDate() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int FirstWeekday() const;
    int m_nRowHeight = 0;
    int m_nColumnWidth = 0;
    int m_nPressDay = 0; // the day pressed, whose drag starts once the mouse leaves its cell
};

class KERNIX_EXPORT DCalendar : public QDialog
{
    Q_OBJECT

public:
    explicit DCalendar(QWidget* parent = nullptr, int pickCloses = 0);
    ~DCalendar() override;

    // Shows the date (month list, year field and grid).
    void SetDate(const CDate& date);
    DCalendarDay* GetDayGrid() const { return m_pDay; }
    QComboBox* GetMonthList() const { return m_pMonth; }
    QSpinBox* GetYearField() const { return m_pYear; }

    void accept() override;
    void reject() override;

private:
    QComboBox* m_pMonth = nullptr;
    QSpinBox* m_pYear = nullptr;
    DCalendarDay* m_pDay = nullptr;
};

// Opens the calendar as a window of its own, or gives the open one the focus.
KERNIX_EXPORT void DDateCalendar();
// Runs a calendar modally; 1 and the picked day at midnight, 0 when cancelled.
KERNIX_EXPORT int DDateCalendar(CDate& date);
KERNIX_EXPORT int DDateCalendar(DTime& time);
// Moves the calendar open as a window of its own to the date (valid dates only).
KERNIX_EXPORT void DDateCalendarSet(const CDate& date);
KERNIX_EXPORT void DDateCalendarSet(const DTime& time);
// The calendar open as a window of its own; null when none.
KERNIX_EXPORT DCalendar* DDateCalendarWindow();
