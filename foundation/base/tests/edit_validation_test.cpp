// The edit-validation gate and the number edit control, driven as a user would:
// typing, Tab, clicks, Enter and closing windows.

#include <kernix/DEdit.h>
#include <kernix/DException.h>
#include <kernix/DNumber.h>
#include <kernix/DNumberControl.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace {

DNumberInternationalInfo ItalianSettings()
{
    DNumberInternationalInfo info;
    info.m_strDecimal = QStringLiteral(",");
    info.m_strThousand = QStringLiteral(".");
    info.m_nDecimals = 2;
    info.m_nLeadingZero = 1;
    info.m_nNegativeFormat = 1;
    return info;
}

// Answers the error dialog the next time it shows: keeps its message and presses OK.
class ErrorWatcher
{
public:
    ErrorWatcher() { Arm(); }
    void Arm()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QDialog* dialog = EDITErrorDialog();
            if (EDITIsErrorShowing() && dialog->isVisible()) {
                m_message = dialog->findChild<QLabel*>(QStringLiteral("message"))->text();
                m_title = dialog->windowTitle();
                ++m_count;
                dialog->accept();
            }
        });
        m_timer.start();
    }
    QString m_message;
    QString m_title;
    int m_count = 0;

private:
    QTimer m_timer;
};

// A plain edit that joins the gate and accepts only texts without 'x'.
class TestEdit : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    std::function<void()> onValidate;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == DEditValidateEvent::EventType()) {
            if (onValidate)
                onValidate();
            else if (text().contains(QLatin1Char('x')))
                EDITError(QStringLiteral("Testo errato"));
            return true;
        }
        return QLineEdit::event(e);
    }
    void focusInEvent(QFocusEvent* e) override
    {
        if (EDITBegin(this, this))
            QLineEdit::focusInEvent(e);
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        // As the suite's controls do: a popup does not end the edit.
        if (e->reason() == Qt::PopupFocusReason && EDITGetActive() == this)
            return;
        if (EDITEnd())
            QLineEdit::focusOutEvent(e);
    }
};

// A dialog with a number control, a plain edit and OK/Cancel; OK runs the
// saving exchange of the chosen form.
class NumberDialog : public QDialog
{
public:
    explicit NumberDialog(bool withNull)
        : m_bWithNull(withNull)
    {
        number = new DNumberControl(this);
        other = new QLineEdit(this);
        buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(number);
        layout->addWidget(other);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        Exchange(0);
    }

    void Exchange(int save)
    {
        DDataExchange dx;
        dx.m_bSaveAndValidate = save;
        if (m_bWithNull)
            DDX_Number(&dx, number, value, null, format, 0, 0);
        else
            DDX_Number(&dx, number, value, format, 0, 0);
    }

    void accept() override
    {
        Exchange(1);
        QDialog::accept();
    }

    DNumberControl* number;
    QLineEdit* other;
    QDialogButtonBox* buttons;
    double value = 7;
    int null = 0;
    QString format = QStringLiteral("#.##0,00");

private:
    bool m_bWithNull;
};

// A click as the system delivers it: to the top-level window, at the widget.
void Click(QWidget* w, Qt::MouseButton button = Qt::LeftButton)
{
    QWidget* top = w->window();
    QTest::mouseClick(top->windowHandle(), button, {}, w->mapTo(top, w->rect().center()));
}

// The focus comes back through the window system after the error dialog.
bool HasFocusSoon(QWidget* w)
{
    return QTest::qWaitFor([w] { return w->hasFocus(); }, 2000);
}

void ShowActive(QWidget* w)
{
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

class EditValidation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = DNumberGetInternational();
        DNumberSetInternational(ItalianSettings());
    }
    void TearDown() override
    {
        EDITEnd();
        DNumberSetInternational(m_saved);
    }

private:
    DNumberInternationalInfo m_saved;
};

TEST_F(EditValidation, TabFromAWrongNumberKeepsTheFocusAndShowsTheMessage)
{
    NumberDialog dialog(false);
    ShowActive(&dialog);
    dialog.number->setFocus();
    ASSERT_TRUE(dialog.number->hasFocus());
    EXPECT_EQ(dialog.number->text(), QStringLiteral("7"));
    dialog.number->selectAll();
    QTest::keyClicks(dialog.number, QStringLiteral("12a"));

    ErrorWatcher watcher;
    QTest::keyClick(dialog.number, Qt::Key_Tab);
    EXPECT_EQ(watcher.m_count, 1);
    EXPECT_EQ(watcher.m_message, QStringLiteral("Digitare un numero."));
    EXPECT_EQ(watcher.m_title, QStringLiteral("Editazione"));
    EXPECT_TRUE(HasFocusSoon(dialog.number));
    EXPECT_FALSE(dialog.other->hasFocus());
    EXPECT_EQ(dialog.number->text(), QStringLiteral("12a"));
    EXPECT_EQ(EDITGetActive(), dialog.number);

    // Corrected, the same Tab moves on and the value is read.
    dialog.number->selectAll();
    QTest::keyClicks(dialog.number, QStringLiteral("1234,5"));
    QTest::keyClick(dialog.number, Qt::Key_Tab);
    EXPECT_EQ(watcher.m_count, 1);
    EXPECT_TRUE(dialog.other->hasFocus());
    EXPECT_EQ(dialog.number->GetNumber(), 1234.5);
    EXPECT_EQ(dialog.number->text(), QStringLiteral("1.234,50"));
    EXPECT_EQ(EDITGetActive(), nullptr);
}

TEST_F(EditValidation, ClicksOnCancelPassAndClicksOnOkAreValidated)
{
    NumberDialog dialog(false);
    ShowActive(&dialog);
    dialog.number->setFocus();
    dialog.number->selectAll();
    QTest::keyClicks(dialog.number, QStringLiteral("abc"));

    ErrorWatcher watcher;
    QPushButton* ok = dialog.buttons->button(QDialogButtonBox::Ok);
    Click(ok);
    EXPECT_EQ(watcher.m_count, 1);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(HasFocusSoon(dialog.number));

    Click(dialog.other);
    EXPECT_EQ(watcher.m_count, 2);
    EXPECT_TRUE(HasFocusSoon(dialog.number));

    Click(dialog.buttons->button(QDialogButtonBox::Cancel));
    EXPECT_EQ(watcher.m_count, 2);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(EditValidation, AFocusMoveByTheProgramIsCheckedToo)
{
    NumberDialog dialog(false);
    ShowActive(&dialog);
    dialog.number->setFocus();
    dialog.number->selectAll();
    QTest::keyClicks(dialog.number, QStringLiteral("x1"));
    ErrorWatcher watcher;
    dialog.other->setFocus();
    // The edit keeps its edit state until the move is checked, then gets the
    // focus back.
    EXPECT_EQ(EDITGetActive(), dialog.number);
    EXPECT_TRUE(QTest::qWaitFor([&watcher] { return watcher.m_count == 1; }, 2000));
    EXPECT_EQ(watcher.m_message, QStringLiteral("Digitare un numero."));
    EXPECT_TRUE(HasFocusSoon(dialog.number));
    EXPECT_EQ(dialog.number->text(), QStringLiteral("x1"));

    // With a right text the same move goes through and the control ends its edit.
    dialog.number->selectAll();
    QTest::keyClicks(dialog.number, QStringLiteral("4"));
    dialog.other->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([] { return EDITGetActive() == nullptr; }, 2000));
    EXPECT_TRUE(dialog.other->hasFocus());
    EXPECT_EQ(dialog.number->GetNumber(), 4);
    EXPECT_EQ(watcher.m_count, 1);
}

TEST_F(EditValidation, APopupDoesNotEndTheEdit)
{
    NumberDialog dialog(false);
    ShowActive(&dialog);
    dialog.number->setFocus();
    dialog.number->selectAll();
    QTest::keyClicks(dialog.number, QStringLiteral("2x"));
    ErrorWatcher watcher;
    QMenu menu;
    menu.addAction(QStringLiteral("Voce"));
    menu.popup(dialog.mapToGlobal(QPoint(5, 5)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    EXPECT_EQ(EDITGetActive(), dialog.number);
    menu.close();
    EXPECT_EQ(dialog.number->text(), QStringLiteral("2x"));
    EXPECT_TRUE(HasFocusSoon(dialog.number));
    EXPECT_EQ(watcher.m_count, 0);
    QTest::keyClick(dialog.number, Qt::Key_Tab);
    EXPECT_EQ(watcher.m_count, 1);
}

TEST_F(EditValidation, EnterKeepsTheTypedNumberInEveryFormOfTheExchange)
{
    for (bool withNull : {false, true}) {
        SCOPED_TRACE(withNull);
        NumberDialog dialog(withNull);
        ShowActive(&dialog);
        dialog.buttons->button(QDialogButtonBox::Ok)->setDefault(true);
        dialog.number->setFocus();
        dialog.number->selectAll();
        QTest::keyClicks(dialog.number, QStringLiteral("1.234,5"));
        QTest::keyClick(dialog.number, Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.value, 1234.5);
        EXPECT_EQ(dialog.null, 0);
        EXPECT_EQ(EDITGetActive(), nullptr);
    }
}

TEST_F(EditValidation, EnterWithAWrongNumberIsRefused)
{
    NumberDialog dialog(true);
    ShowActive(&dialog);
    dialog.buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    dialog.number->setFocus();
    dialog.number->selectAll();
    QTest::keyClicks(dialog.number, QStringLiteral("1,2,3"));
    ErrorWatcher watcher;
    QTest::keyClick(dialog.number, Qt::Key_Return);
    EXPECT_EQ(watcher.m_count, 1);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.value, 7);
}

TEST_F(EditValidation, BlankTextMeansNoValue)
{
    NumberDialog dialog(true);
    ShowActive(&dialog);
    dialog.number->setFocus();
    dialog.number->selectAll();
    QTest::keyClicks(dialog.number, QStringLiteral("   "));
    ErrorWatcher watcher;
    QTest::keyClick(dialog.number, Qt::Key_Tab);
    EXPECT_EQ(watcher.m_count, 0);
    dialog.Exchange(1);
    EXPECT_EQ(dialog.value, 0);
    EXPECT_EQ(dialog.null, 1);
    EXPECT_EQ(dialog.number->text(), QString());
}

TEST_F(EditValidation, ToolbarClicksCarryTheirCommandAndCanBeRefused)
{
    QMainWindow window;
    auto* edit = new TestEdit(&window);
    window.setCentralWidget(edit);
    QToolBar* bar = window.addToolBar(QStringLiteral("bar"));
    QAction* action = bar->addAction(QStringLiteral("Elimina"));
    action->setData(49104u);
    int runs = 0;
    QObject::connect(action, &QAction::triggered, [&runs] { ++runs; });
    unsigned seen = 0;
    edit->onValidate = [&seen, edit] {
        seen = EDITGetId();
        if (edit->text() == QStringLiteral("x"))
            EDITError(QStringLiteral("Testo errato"));
    };
    ShowActive(&window);
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("x"));

    ErrorWatcher watcher;
    Click(bar->widgetForAction(action));
    EXPECT_EQ(seen, 49104u);
    EXPECT_EQ(watcher.m_count, 1);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(HasFocusSoon(edit));

    edit->setText(QStringLiteral("y"));
    Click(bar->widgetForAction(action));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(EDITGetId(), 0u);
}

TEST_F(EditValidation, ClosingAWindowWithAWrongTextIsRefused)
{
    QMainWindow window;
    auto* edit = new TestEdit(&window);
    window.setCentralWidget(edit);
    ShowActive(&window);
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("x"));
    ErrorWatcher watcher;
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(watcher.m_count, 1);
    edit->setText(QStringLiteral("ok"));
    EXPECT_TRUE(window.close());
}

TEST_F(EditValidation, OneEditAtATimeAndAnEmptyErrorShowsNothing)
{
    QWidget window;
    auto* a = new QLineEdit(&window);
    auto* b = new QLineEdit(&window);
    EXPECT_EQ(EDITBegin(a, nullptr), 1);
    EXPECT_EQ(EDITBegin(b, nullptr), 0);
    EXPECT_EQ(EDITGetActive(), a);
    EXPECT_EQ(EDITIsValidate(), 1);
    EDITError(QString());
    EXPECT_EQ(EDITIsValidate(), 0);
    EXPECT_FALSE(EDITErrorDialog()->isVisible());
    EXPECT_EQ(EDITEnd(), 1);
    EXPECT_EQ(EDITEnd(), 1);
    EXPECT_EQ(EDITBegin(b, nullptr), 1);
    EXPECT_EQ(EDITEnd(), 1);
}

TEST_F(EditValidation, ExceptionsAreShownWithTheirMessage)
{
    ErrorWatcher watcher;
    try {
        DThrowGenericException(QStringLiteral("Archivio in sola lettura"));
    } catch (const DException& e) {
        EDITError(e);
    }
    EXPECT_EQ(watcher.m_count, 1);
    EXPECT_EQ(watcher.m_message, QStringLiteral("Archivio in sola lettura"));
}

TEST_F(EditValidation, SetNumberWithTheFocusChangesOnlyTheText)
{
    NumberDialog dialog(false);
    ShowActive(&dialog);
    dialog.number->setFocus();
    dialog.number->SetNumber(3.25);
    EXPECT_EQ(dialog.number->text(), QStringLiteral("3,25"));
    EXPECT_EQ(dialog.number->GetNumber(), 7);
    QTest::keyClick(dialog.number, Qt::Key_Tab);
    EXPECT_EQ(dialog.number->GetNumber(), 3.25);
}

TEST_F(EditValidation, KeypadDecimalTypesTheFormatsSeparator)
{
    NumberDialog dialog(false);
    ShowActive(&dialog);
    dialog.number->setFocus();
    dialog.number->selectAll();
    QTest::keyClicks(dialog.number, QStringLiteral("3"));
    QTest::keyClick(dialog.number, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClicks(dialog.number, QStringLiteral("5"));
    EXPECT_EQ(dialog.number->text(), QStringLiteral("3,5"));
}

TEST_F(EditValidation, ContextMenuStatesAndRefresh)
{
    DNumberControl control;
    QMenu* menu = control.CreateContextMenu();
    QAction* format = nullptr;
    QAction* calendar = nullptr;
    for (QAction* a : menu->actions()) {
        if (a->data().toUInt() == 15017)
            format = a;
        if (a->data().toUInt() == 15018)
            calendar = a;
    }
    ASSERT_NE(format, nullptr);
    EXPECT_FALSE(format->isEnabled());
    EXPECT_EQ(calendar, nullptr);
    delete menu;
    control.SetChangeFormat();
    menu = control.CreateContextMenu();
    for (QAction* a : menu->actions()) {
        if (a->data().toUInt() == 15017) {
            EXPECT_TRUE(a->isEnabled());
        }
    }
    delete menu;

    control.SetNumber(2.5, QStringLiteral("0,0"));
    EXPECT_EQ(control.text(), QStringLiteral("2,5"));
    {
        DNumberControl second;
        EXPECT_EQ(DNumberControl::GetFirst(), &second);
        EXPECT_EQ(second.GetNext(), &control);
    }
    EXPECT_EQ(DNumberControl::GetFirst(), &control);
    control.SetFormat(QStringLiteral("0,000"));
    DNumberControl::RefreshAllEditControls();
    EXPECT_EQ(control.text(), QStringLiteral("2,500"));
}

TEST(NumberFormatHelpers, MaxPrecisionAndBrackets)
{
    EXPECT_EQ(
        DNumberGetMaxPrecisionFormat(QString(), QStringLiteral("0,0")), QStringLiteral("0,0"));
    EXPECT_EQ(DNumberGetMaxPrecisionFormat(QStringLiteral("0,00"), QStringLiteral("0,0")),
        QStringLiteral("0,00"));
    EXPECT_EQ(DNumberGetMaxPrecisionFormat(QStringLiteral("0,0"), QStringLiteral("0,00")),
        QStringLiteral("0,00"));
    EXPECT_EQ(DNumberGetMaxPrecisionFormat(QStringLiteral("0,00"), QStringLiteral("#.##0,00")),
        QStringLiteral("#.##0,00"));
    EXPECT_EQ(DNumberBrackets(QStringLiteral("0,00;-0,00")), QStringLiteral("(0,00);(-0,00)"));
}

} // namespace
