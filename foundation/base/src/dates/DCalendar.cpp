// The month calendar: a grid painted by hand, a month list and a year field.

#include <kernix/DCalendar.h>

#include <kernix/DDataSource.h>

#include "library/KernixStrings.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int YearFirst = 1970;
constexpr int YearLast = 2035;

QPointer<DCalendar>& openCalendar()
{
    static QPointer<DCalendar> calendar;
    return calendar;
}

} // namespace

// ---- DCalendarDay --------------------------------------------------------------

DCalendarDay::DCalendarDay(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(7 * 22, 7 * 18);
}

DCalendarDay::~DCalendarDay() = default;

int DCalendarDay::FirstWeekday() const
{
    return CDate(m_nYear, m_nMonth, 1).GetDayOfWeek();
}

int DCalendarDay::DayAt(const QPoint& point) const
{
    const int rowHeight = height() / 7;
    const int columnWidth = width() / 7;
    if (rowHeight <= 0 || columnWidth <= 0 || point.x() < 0 || point.y() < 0)
        return 0;
    const int row = point.y() / rowHeight;
    const int column = point.x() / columnWidth;
    if (row > 6 || column > 6)
        return 0;
    const int day = 7 * row + column - FirstWeekday() - 5;
    return day >= 1 && day <= DDateDays(m_nMonth, m_nYear) ? day : 0;
}

QRect DCalendarDay::CellOfDay(int day) const
{
    const int rowHeight = height() / 7;
    const int columnWidth = width() / 7;
    const int k = FirstWeekday() - 2 + day;
    return QRect((k % 7) * columnWidth, (1 + k / 7) * rowHeight, columnWidth, rowHeight);
}

CDate DCalendarDay::GetSelectedDate() const
{
    return CDate(m_nYear, m_nMonth, m_nDay);
}

void DCalendarDay::paintEvent(QPaintEvent*)
{
    m_nRowHeight = height() / 7;
    m_nColumnWidth = width() / 7;
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.fillRect(QRect(0, 0, width(), m_nRowHeight), QColor(128, 128, 128));
    painter.setFont(font());
    painter.setPen(QColor(192, 192, 192));
    for (int j = 0; j < 7; ++j) {
        const QString name = DDateWeekday(j + 1, 0);
        painter.drawText(QRect(j * m_nColumnWidth, 0, m_nColumnWidth, m_nRowHeight),
            Qt::AlignCenter, name.left(1).toUpper());
    }
    painter.setPen(Qt::black);
    const int days = DDateDays(m_nMonth, m_nYear);
    for (int d = 1; d <= days; ++d)
        painter.drawText(CellOfDay(d), Qt::AlignCenter, QString::number(d));
    if (m_nDay >= 1 && m_nDay <= days) {
        const QRect cell = CellOfDay(m_nDay);
        painter.fillRect(cell, palette().color(QPalette::Highlight));
        painter.setPen(palette().color(QPalette::HighlightedText));
        painter.drawText(cell, Qt::AlignCenter, QString::number(m_nDay));
    }
}

void DCalendarDay::mousePressEvent(QMouseEvent* event)
{
    m_nPressDay = 0;
    if (event->button() == Qt::LeftButton) {
        const int day = DayAt(event->position().toPoint());
        if (day) {
            m_nDay = day;
            m_nPressDay = day;
            update();
        }
    }
    QWidget::mousePressEvent(event);
}

void DCalendarDay::mouseMoveEvent(QMouseEvent* event)
{
    // The drag of the pressed day begins when the mouse leaves its cell.
    if (m_nPressDay && (event->buttons() & Qt::LeftButton)
        && !CellOfDay(m_nPressDay).contains(event->position().toPoint())) {
        const int day = m_nPressDay;
        m_nPressDay = 0;
        DDataSource source;
        source.CacheDATEData(CDate(m_nYear, m_nMonth, day), DDateShort(0));
        source.DoDragDrop(this, Qt::CopyAction);
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void DCalendarDay::mouseReleaseEvent(QMouseEvent* event)
{
    m_nPressDay = 0;
    QWidget::mouseReleaseEvent(event);
}

void DCalendarDay::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_bPickCloses && event->button() == Qt::LeftButton) {
        const int day = DayAt(event->position().toPoint());
        if (day) {
            m_nDay = day;
            update();
            if (auto* dialog = qobject_cast<QDialog*>(window()))
                dialog->done(QDialog::Accepted);
            return;
        }
    }
    QWidget::mouseDoubleClickEvent(event);
}

// ---- DCalendar -----------------------------------------------------------------

DCalendar::DCalendar(QWidget* parent, int pickCloses)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(KernixLoadString(KernixString::CalendarCaption));
    m_pMonth = new QComboBox(this);
    for (int month = 1; month <= 12; ++month) {
        QString name = DDateMonth(month, 0);
        if (!name.isEmpty())
            name[0] = name[0].toUpper();
        m_pMonth->addItem(name);
    }
    m_pYear = new QSpinBox(this);
    m_pYear->setRange(YearFirst, YearLast);
    m_pYear->setGroupSeparatorShown(false);
    m_pDay = new DCalendarDay(this);
    m_pDay->m_bPickCloses = pickCloses;
    auto* top = new QHBoxLayout;
    top->addWidget(m_pMonth, 1);
    top->addWidget(m_pYear);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_pDay, 1);

    SetDate(DDateGetCurrentDate());

    connect(m_pMonth, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0)
            return;
        m_pDay->m_nMonth = index + 1;
        m_pDay->m_nDay = qMin(m_pDay->m_nDay, DDateDays(m_pDay->m_nMonth, m_pDay->m_nYear));
        m_pDay->update();
    });
    connect(m_pYear, &QSpinBox::textChanged, this, [this](const QString& text) {
        bool ok = false;
        const int year = text.toInt(&ok);
        if (!ok || year < YearFirst || year > YearLast)
            return;
        m_pDay->m_nYear = year;
        m_pDay->m_nDay = qMin(m_pDay->m_nDay, DDateDays(m_pDay->m_nMonth, m_pDay->m_nYear));
        m_pDay->update();
    });
}

DCalendar::~DCalendar()
{
    if (openCalendar() == this)
        openCalendar() = nullptr;
}

void DCalendar::SetDate(const CDate& date)
{
    if (date.GetStatus() != CDate::valid)
        return;
    m_pDay->m_nYear = date.GetYear();
    m_pDay->m_nMonth = date.GetMonth();
    m_pDay->m_nDay = date.GetDay();
    const QSignalBlocker blockMonth(m_pMonth);
    const QSignalBlocker blockYear(m_pYear);
    m_pMonth->setCurrentIndex(date.GetMonth() - 1);
    m_pYear->setValue(date.GetYear());
    m_pDay->update();
}

void DCalendar::accept()
{
    // Enter closes a calendar of its own; a modal one waits for a double click.
    if (m_pDay->m_bPickCloses)
        return;
    if (openCalendar() == this)
        openCalendar() = nullptr;
    QDialog::accept();
    deleteLater();
}

void DCalendar::reject()
{
    if (m_pDay->m_bPickCloses) {
        QDialog::reject();
        return;
    }
    if (openCalendar() == this)
        openCalendar() = nullptr;
    QDialog::reject();
    deleteLater();
}

void DDateCalendar()
{
    if (DCalendar* calendar = openCalendar()) {
        calendar->activateWindow();
        calendar->setFocus();
        return;
    }
    auto* calendar = new DCalendar(nullptr, 0);
    openCalendar() = calendar;
    calendar->show();
}

int DDateCalendar(CDate& date)
{
    DCalendar calendar(QApplication::activeWindow(), 1);
    if (calendar.exec() != QDialog::Accepted)
        return 0;
    date = calendar.GetDayGrid()->GetSelectedDate();
    return 1;
}

int DDateCalendar(DTime& time)
{
    CDate date;
    if (!DDateCalendar(date))
        return 0;
    time = DDateConvert(date, 0);
    return 1;
}

void DDateCalendarSet(const CDate& date)
{
    if (DCalendar* calendar = openCalendar(); calendar && date.IsValid())
        calendar->SetDate(date);
}

void DDateCalendarSet(const DTime& time)
{
    DDateCalendarSet(DDateConvert(time, 0));
}

DCalendar* DDateCalendarWindow()
{
    return openCalendar();
}
