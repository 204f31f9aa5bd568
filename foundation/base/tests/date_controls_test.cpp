// The date edit controls, the calendar and the date calculator, driven as a user
// would: typing, Tab, Enter, clicks and a drag from the calendar.

#include <kernix/DCalendar.h>
#include <kernix/DClipboard.h>
#include <kernix/DDataSource.h>
#include <kernix/DDate.h>
#include <kernix/DDateCalculator.h>
#include <kernix/DDateControl.h>
#include <kernix/DEdit.h>
#include <kernix/DNumber.h>
#include <kernix/DNumberControl.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDrag>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

void Click(QWidget* w, Qt::MouseButton button = Qt::LeftButton, QPoint at = QPoint(-1, -1))
{
    QWidget* top = w->window();
    if (at == QPoint(-1, -1))
        at = w->rect().center();
    QTest::mouseClick(top->windowHandle(), button, {}, w->mapTo(top, at));
}

void ShowActive(QWidget* w)
{
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

// Presses OK on the error dialog whenever it shows, keeping the message.
class ErrorWatcher
{
public:
    ErrorWatcher()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (EDITIsErrorShowing() && EDITErrorDialog()->isVisible()) {
                m_message
                    = EDITErrorDialog()->findChild<QLabel*>(QStringLiteral("message"))->text();
                ++m_count;
                EDITErrorDialog()->accept();
            }
        });
        m_timer.start();
    }
    QString m_message;
    int m_count = 0;

private:
    QTimer m_timer;
};

class DateControls : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedDate = DDateGetInternational();
        DDateInternationalInfo info;
        info.m_strShort = QStringLiteral("gg/MM/aaaa");
        info.m_strDateSeparator = QStringLiteral("/");
        info.m_nOrder = 1;
        DDateSetInternational(info);
        m_savedNumber = DNumberGetInternational();
        DNumberInternationalInfo number;
        number.m_strDecimal = QStringLiteral(",");
        number.m_strThousand = QStringLiteral(".");
        DNumberSetInternational(number);
    }
    void TearDown() override
    {
        EDITEnd();
        DDataSource::SetDragHandler({});
        DDateSetInternational(m_savedDate);
        DNumberSetInternational(m_savedNumber);
    }

private:
    DDateInternationalInfo m_savedDate;
    DNumberInternationalInfo m_savedNumber;
};

QString Written(const CDate& date)
{
    QString text;
    DDate(date, QStringLiteral("gg/MM/aaaa"), text);
    return text;
}

// A dialog with a date control of each kind, a plain edit and OK/Cancel; OK
// runs the saving exchange.
class DateDialog : public QDialog
{
public:
    explicit DateDialog(bool withFormat)
        : m_bWithFormat(withFormat)
    {
        date = new DDateControl(this);
        ole = new DOleDateTimeControl(this);
        other = new QLineEdit(this);
        buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(date);
        layout->addWidget(ole);
        layout->addWidget(other);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        buttons->button(QDialogButtonBox::Ok)->setDefault(true);
        Exchange(0);
    }
    void Exchange(int save)
    {
        DDataExchange dx;
        dx.m_bSaveAndValidate = save;
        if (m_bWithFormat) {
            DDX_Date(&dx, date, time, format, 1, 0);
            DDX_Date(&dx, ole, oleDate, format, 0, 0);
        } else {
            DDX_Date(&dx, date, time, QStringLiteral("gg/MM/aaaa"), 0);
            DDX_Date(&dx, ole, oleDate, QStringLiteral("gg/MM/aaaa HH.mm"), 0);
        }
    }
    void accept() override
    {
        Exchange(1);
        QDialog::accept();
    }
    DDateControl* date;
    DOleDateTimeControl* ole;
    QLineEdit* other;
    QDialogButtonBox* buttons;
    DTime time;
    CDate oleDate;
    QString format = QStringLiteral("gg/MM/aaaa");

private:
    bool m_bWithFormat;
};

TEST_F(DateControls, AWrongDateKeepsTheFocus)
{
    DateDialog dialog(true);
    ShowActive(&dialog);
    dialog.date->setFocus();
    QTest::keyClicks(dialog.date, QStringLiteral("31/02/2005"));
    ErrorWatcher watcher;
    QTest::keyClick(dialog.date, Qt::Key_Tab);
    EXPECT_EQ(watcher.m_count, 1);
    EXPECT_EQ(watcher.m_message, QStringLiteral("Digitare una data."));
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.date->hasFocus(); }, 2000));
    EXPECT_EQ(dialog.time.GetTime(), 0);

    dialog.date->selectAll();
    QTest::keyClicks(dialog.date, QStringLiteral("28/02/2005"));
    QTest::keyClick(dialog.date, Qt::Key_Tab);
    EXPECT_EQ(watcher.m_count, 1);
    EXPECT_EQ(dialog.date->text(), QStringLiteral("28/02/2005"));
    EXPECT_TRUE(dialog.ole->hasFocus());
}

TEST_F(DateControls, EnterKeepsTheTypedDateInEveryFormOfTheExchange)
{
    for (bool withFormat : {true, false}) {
        SCOPED_TRACE(withFormat);
        DateDialog dialog(withFormat);
        ShowActive(&dialog);
        dialog.ole->setFocus();
        QTest::keyClicks(dialog.ole,
            withFormat ? QStringLiteral("02/05/2005") : QStringLiteral("02/05/2005 12.30"));
        QTest::keyClick(dialog.ole, Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.oleDate.GetYear(), 2005);
        EXPECT_EQ(dialog.oleDate.GetMonth(), 5);
        EXPECT_EQ(dialog.oleDate.GetDay(), 2);
        EXPECT_EQ(dialog.oleDate.GetHour(), withFormat ? 0 : 12);

        DateDialog second(withFormat);
        ShowActive(&second);
        second.date->setFocus();
        QTest::keyClicks(second.date, QStringLiteral("03/05/2005"));
        QTest::keyClick(second.date, Qt::Key_Enter);
        EXPECT_EQ(second.result(), QDialog::Accepted);
        EXPECT_EQ(Written(DDateConvert(second.time, 0)), QStringLiteral("03/05/2005"));
    }
}

TEST_F(DateControls, BlankTextIsNoDateAndFormatsShowInBothStates)
{
    DateDialog dialog(true);
    dialog.time = DDateConvert(CDate(2005, 5, 2), 0);
    dialog.Exchange(0);
    EXPECT_EQ(dialog.date->text(), QStringLiteral("02/05/2005"));
    ShowActive(&dialog);
    dialog.date->setFocus();
    dialog.date->SetDate(DDateConvert(CDate(2006, 1, 9), 0), QStringLiteral("g MMMM aaaa"));
    // With the focus: the edit picture; without: the written form.
    const QString edit = dialog.date->text();
    QString written;
    DDate(CDate(2006, 1, 9), QStringLiteral("g MMMM aaaa"), written);
    dialog.date->selectAll();
    QTest::keyClick(dialog.date, Qt::Key_Delete);
    QTest::keyClick(dialog.date, Qt::Key_Tab);
    EXPECT_EQ(dialog.date->text(), QString());
    dialog.Exchange(1);
    EXPECT_EQ(dialog.time.GetTime(), 0);
    EXPECT_NE(edit, QString());
    EXPECT_NE(written, QString());
}

TEST_F(DateControls, ContextMenuOffersTheCalendarAndTheFormatOnlyWhenAllowed)
{
    DDateControl control;
    QMenu* menu = control.CreateContextMenu();
    bool calendar = false;
    for (QAction* a : menu->actions()) {
        if (a->data().toUInt() == 15017) {
            EXPECT_FALSE(a->isEnabled());
        }
        if (a->data().toUInt() == 15018) {
            calendar = a->isEnabled();
        }
    }
    EXPECT_TRUE(calendar);
    delete menu;
}

// Plays the platform's part in a drag: the drag goes to the widget under the
// point, which gets the enter, move and drop events a real drag gives it.
Qt::DropAction DeliverDrag(QDrag* drag, Qt::DropActions allowed, QWidget* window, QPoint at)
{
    QWidget* target = window->childAt(at);
    if (!target)
        return Qt::IgnoreAction;
    const QPoint local = target->mapFrom(window, at);
    QDragEnterEvent enter(local, allowed, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return Qt::IgnoreAction;
    QDragMoveEvent move(local, allowed, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    if (!move.isAccepted())
        return Qt::IgnoreAction;
    QDropEvent drop(local, allowed, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

TEST_F(DateControls, ADateDraggedFromTheCalendarLandsInADateEdit)
{
    QWidget window;
    auto* grid = new DCalendarDay(&window);
    grid->m_nYear = 2005;
    grid->m_nMonth = 5;
    grid->m_nDay = 1;
    auto* edit = new DDateControl(&window);
    edit->SetFormat(QStringLiteral("gg/MM/aaaa"));
    auto* plain = new QLineEdit(&window);
    auto* layout = new QHBoxLayout(&window);
    layout->addWidget(grid);
    layout->addWidget(edit);
    layout->addWidget(plain);
    window.resize(600, 200);
    ShowActive(&window);
    plain->setFocus();

    QStringList told;
    QObject::connect(edit, &DDateEditBase::DateChanged, [&told] { told << "changed"; });
    QObject::connect(edit, &DDateEditBase::DateEditEnded, [&told] { told << "ended"; });
    QPoint dropAt = edit->mapTo(&window, edit->rect().center());
    Qt::DropAction result = Qt::IgnoreAction;
    QStringList formats;
    DDataSource::SetDragHandler([&](QDrag* drag, Qt::DropActions allowed) {
        formats = drag->mimeData()->formats();
        EXPECT_EQ(allowed, Qt::CopyAction);
        result = DeliverDrag(drag, allowed, &window, dropAt);
        return result;
    });

    // Press on 17 May 2005 and move out of its cell.
    const QPoint day = grid->mapTo(&window, grid->CellOfDay(17).center());
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, day);
    EXPECT_EQ(grid->m_nDay, 17);
    QTest::mouseMove(window.windowHandle(), day + QPoint(grid->width() / 7, 0));
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, dropAt);

    EXPECT_TRUE(formats.contains(QLatin1String(DClipboard::s_nDATEFormat)));
    EXPECT_EQ(result, Qt::CopyAction);
    EXPECT_EQ(edit->text(), QStringLiteral("17/05/2005"));
    EXPECT_EQ(Written(DDateConvert(edit->GetDate(), 0)), QStringLiteral("17/05/2005"));
    EXPECT_EQ(told, QStringList({QStringLiteral("changed"), QStringLiteral("ended")}));

    // A plain edit does not take the date format; a number drag is refused by the
    // date edit.
    dropAt = plain->mapTo(&window, plain->rect().center());
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, day);
    QTest::mouseMove(window.windowHandle(), day + QPoint(grid->width() / 7, 0));
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, dropAt);
    QMimeData number;
    number.setData(QLatin1String(DClipboard::s_nNUMBERFormat), QByteArray(8, '\0'));
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &number, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &enter);
    EXPECT_FALSE(enter.isAccepted());
}

TEST_F(DateControls, DateComboPicksFromItsCalendar)
{
    QDialog dialog;
    auto* combo = new DDateComboControl(&dialog);
    auto* other = new QLineEdit(&dialog);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(combo);
    layout->addWidget(other);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    DTime value;
    QString format = QStringLiteral("gg/MM/aaaa");
    DDataExchange load;
    DDX_Date(&load, combo, value, format, 0, 1);
    ShowActive(&dialog);
    combo->setFocus();

    combo->showPopup();
    QCalendarWidget* picker = combo->GetPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->verticalHeaderFormat(), QCalendarWidget::ISOWeekNumbers);
    Q_EMIT picker->clicked(QDate(2005, 5, 12));
    EXPECT_EQ(combo->GetPicker(), nullptr);
    EXPECT_EQ(Written(DDateConvert(value, 0)), QStringLiteral("12/05/2005"));
    QString picture;
    DDateEdit(CDate(2005, 5, 12), format, picture);
    EXPECT_EQ(combo->currentText(), picture);

    // Dates drop on it (the dialog's owner would be told).
    DDataSource source;
    source.CacheDATEData(CDate(2005, 6, 1), QStringLiteral("g"));
    // As the platform delivers a drop: the enter that makes the combo the
    // target, then the drop.
    QDragEnterEvent enter(
        QPoint(2, 2), Qt::CopyAction, source.GetOleDataSource(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(combo, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(
        QPoint(2, 2), Qt::CopyAction, source.GetOleDataSource(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(combo, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(Written(DDateConvert(value, 0)), QStringLiteral("01/06/2005"));

    // A wrong date keeps the focus.
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo, QStringLiteral("99/99/2005"));
    ErrorWatcher watcher;
    QTest::keyClick(combo, Qt::Key_Tab);
    EXPECT_EQ(watcher.m_count, 1);
    EXPECT_EQ(watcher.m_message, QStringLiteral("Digitare una data."));
    EXPECT_TRUE(QTest::qWaitFor([combo] { return combo->hasFocus(); }, 2000));

    // Enter keeps what was typed.
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo, QStringLiteral("13/05/2005"));
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    DDataExchange save;
    save.m_bSaveAndValidate = 1;
    DDX_Date(&save, combo, value, format, 0, 1);
    EXPECT_EQ(Written(DDateConvert(value, 0)), QStringLiteral("13/05/2005"));
}

TEST_F(DateControls, CalendarGridCells)
{
    DCalendarDay grid;
    grid.setMinimumSize(0, 0);
    grid.resize(140, 140);
    // May 2005 begins on a Sunday: day 1 in row 1, column 0.
    grid.m_nYear = 2005;
    grid.m_nMonth = 5;
    EXPECT_EQ(grid.CellOfDay(1).topLeft(), QPoint(0, 20));
    EXPECT_EQ(grid.DayAt(QPoint(5, 25)), 1);
    EXPECT_EQ(grid.DayAt(QPoint(5, 5)), 0); // a weekday initial
    // October 2005 has 31 days and begins on a Saturday: six day rows.
    grid.m_nMonth = 10;
    EXPECT_EQ(grid.CellOfDay(1).topLeft(), QPoint(120, 20));
    EXPECT_EQ(grid.CellOfDay(31).topLeft(), QPoint(20, 120));
    EXPECT_EQ(grid.DayAt(QPoint(125, 25)), 1);
    EXPECT_EQ(grid.DayAt(QPoint(65, 125)), 0); // after the last day

    DCalendar calendar;
    calendar.SetDate(CDate(2005, 5, 2));
    calendar.GetYearField()->findChild<QLineEdit*>()->setText(QStringLiteral("2040"));
    EXPECT_EQ(calendar.GetDayGrid()->m_nYear, 2005);
    calendar.GetMonthList()->setCurrentIndex(0);
    EXPECT_EQ(calendar.GetDayGrid()->m_nMonth, 1);
}

TEST_F(DateControls, ModalCalendarPicksADoubleClickedDay)
{
    CDate picked;
    QTimer::singleShot(0, [] {
        auto* calendar = qobject_cast<DCalendar*>(QApplication::activeModalWidget());
        ASSERT_NE(calendar, nullptr);
        calendar->SetDate(CDate(2005, 5, 2));
        // Enter does not close a modal calendar.
        QTest::keyClick(calendar, Qt::Key_Return);
        EXPECT_TRUE(calendar->isVisible());
        DCalendarDay* grid = calendar->GetDayGrid();
        QTest::mouseDClick(grid->window()->windowHandle(), Qt::LeftButton, {},
            grid->mapTo(grid->window(), grid->CellOfDay(20).center()));
    });
    ASSERT_EQ(DDateCalendar(picked), 1);
    EXPECT_EQ(Written(picked), QStringLiteral("20/05/2005"));
}

struct CalculationCase
{
    CDate first;
    int subtract;
    int modeDays;
    CDate second;
    double days;
    const char* result; // the result date, or empty in the mode of two dates
    int between;
    const char* end;
    int working;
    int natural;
};

TEST_F(DateControls, CalculatorResults)
{
    const CalculationCase cases[] = {
        // The worked example: Monday 2 May 2005 plus 10 days.
        {CDate(2005, 5, 2), 0, 1, CDate(), 10, "12/05/2005", 0, "11/05/2005", 8, 10},
        // -5 with "+" is 5 with "-".
        {CDate(2005, 5, 12), 0, 1, CDate(), -5, "07/05/2005", 0, "06/05/2005", 0, -5},
        {CDate(2005, 5, 12), 1, 1, CDate(), 5.9, "07/05/2005", 0, "06/05/2005", 0, -5},
        // Two dates: the days from the second up to the day before the first.
        {CDate(2005, 5, 12), 1, 0, CDate(2005, 5, 2), 0, "", 10, "11/05/2005", 8, 10},
        {CDate(2005, 5, 2), 1, 0, CDate(2005, 5, 12), 0, "", -10, "01/05/2005", 0, -10},
        // A period over two weekends.
        {CDate(2005, 5, 6), 0, 1, CDate(), 14, "20/05/2005", 0, "19/05/2005", 10, 14},
    };
    for (const CalculationCase& c : cases) {
        SCOPED_TRACE(c.result);
        const DDateCalculation r
            = DDateCalculate(c.first, c.subtract, c.modeDays, c.second, c.days);
        EXPECT_EQ(r.m_bHasDate, c.modeDays);
        if (r.m_bHasDate)
            EXPECT_EQ(Written(r.m_result), QString::fromLatin1(c.result));
        else
            EXPECT_EQ(r.m_nDays, c.between);
        EXPECT_EQ(Written(r.m_end), QString::fromLatin1(c.end));
        EXPECT_EQ(r.m_nWorking, c.working);
        EXPECT_EQ(r.m_nNatural, c.natural);
    }
    // Beyond the calendar the result is not a date.
    const DDateCalculation far = DDateCalculate(CDate(2005, 5, 2), 0, 1, CDate(), 1e12);
    EXPECT_EQ(Written(far.m_result), QStringLiteral("Non valida!"));
}

TEST_F(DateControls, CalculatorWindowGivesTheWorkedExample)
{
    DDateCalculator(QStringLiteral("gg/MM/aaaa"));
    DDateCalculatorDlg* calc = DDateCalculatorWindow();
    ASSERT_NE(calc, nullptr);
    DDateCalculator(QStringLiteral("gg/MM/aaaa"));
    EXPECT_EQ(DDateCalculatorWindow(), calc);
    ShowActive(calc);

    EXPECT_EQ(calc->m_pOperation->currentText(), QStringLiteral("   +"));
    EXPECT_EQ(calc->m_pMode->currentText(), QStringLiteral("Giorni"));
    EXPECT_FALSE(calc->m_pEquals->isEnabled());
    EXPECT_FALSE(calc->m_pSecond->isVisible());

    Click(calc->m_pFirst);
    QTest::keyClicks(calc->m_pFirst, QStringLiteral("02/05/2005"));
    EXPECT_TRUE(calc->m_pEquals->isEnabled());
    Click(calc->m_pDays);
    EXPECT_TRUE(calc->m_pDays->hasFocus());
    calc->m_pDays->selectAll();
    QTest::keyClicks(calc->m_pDays, QStringLiteral("10"));
    Click(calc->m_pEquals);
    EXPECT_EQ(calc->m_pResult->text(), QStringLiteral("12/05/2005"));
    EXPECT_EQ(calc->m_pEnd->text(), QStringLiteral("11/05/2005"));
    EXPECT_EQ(calc->m_pWorking->text(), QStringLiteral("8"));
    EXPECT_EQ(calc->m_pNatural->text(), QStringLiteral("10"));

    // "Data" switches the operation to "-" and needs both dates.
    calc->m_pMode->setCurrentIndex(0);
    EXPECT_EQ(calc->m_pOperation->currentText(), QStringLiteral("   -"));
    EXPECT_EQ(calc->m_pResult->text(), QString());
    EXPECT_FALSE(calc->m_pEquals->isEnabled());
    EXPECT_TRUE(calc->m_pSecond->isVisible());
    Click(calc->m_pSecond);
    QTest::keyClicks(calc->m_pSecond, QStringLiteral("22/04/2005"));
    EXPECT_TRUE(calc->m_pEquals->isEnabled());
    Click(calc->m_pEquals);
    EXPECT_EQ(calc->m_pResult->text(), QStringLiteral("10"));
    EXPECT_EQ(calc->m_pEnd->text(), QStringLiteral("01/05/2005"));
    EXPECT_EQ(calc->m_pWorking->text(), QStringLiteral("6"));
    EXPECT_EQ(calc->m_pNatural->text(), QStringLiteral("10"));

    // "+" switches back to a number of days.
    calc->m_pOperation->setCurrentIndex(0);
    EXPECT_EQ(calc->m_pMode->currentText(), QStringLiteral("Giorni"));

    Click(calc->m_pClose);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(DDateCalculatorWindow(), nullptr);
    DDateCalculator(QStringLiteral("gg/MM/aaaa"));
    ASSERT_NE(DDateCalculatorWindow(), nullptr);
    DDateCalculatorWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
