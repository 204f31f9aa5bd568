#pragma once

// The edit-validation gate: while one of the suite's edit controls holds the
// focus (between EDITBegin and EDITEnd), every attempt of the user to take the
// focus elsewhere (Tab, a click on another widget, a shortcut, Enter in a dialog)
// or to close a window first asks the control's notify object to validate the
// text. The notify object receives a DEditValidateEvent; when its handler reports
// an error with EDITError, the attempt is dropped, the message is shown in the one
// error dialog of the process ("Editazione") and the focus stays in the control.
//
// The gate is an event filter on the application, installed by EDITBegin and
// removed by EDITEnd. A Cancel button (a QDialogButtonBox button with the reject
// role, or any button with the property "kernixCancel" set) and the drop-down
// list of a combo box never trigger a validation. A click on a tool button passes
// its action's command number (the action's data) to the handler through
// EDITGetId.
//
// EDITError is also the place where caught exceptions are shown to the user.

#include <kernix/kernix_export.h>

#include <QEvent>
#include <QString>

class DException;
class QDialog;
class QObject;
class QWidget;

// Sent synchronously to the notify object when the text must be validated.
class KERNIX_EXPORT DEditValidateEvent : public QEvent
{
public:
    explicit DEditValidateEvent(QWidget* edit);
    ~DEditValidateEvent() override;

    static QEvent::Type EventType();
    QWidget* GetEdit() const { return m_pEdit; }

private:
    QWidget* m_pEdit;
};

// Creates the error dialog when it does not exist; 1 when it exists.
KERNIX_EXPORT int EDITInitialize();
// Leaves the active edit and destroys the error dialog.
KERNIX_EXPORT void EDITUnitialize();

// Makes the control the active edit; the notify object (the control's parent
// when null) receives the validate events. 0 when another edit is active.
KERNIX_EXPORT int EDITBegin(QWidget* edit, QObject* notify = nullptr);
// Ends the active edit: 1 when none is active afterwards, 0 while the error
// dialog is showing or a refused focus move is being undone (the control keeps
// its edit state).
KERNIX_EXPORT int EDITEnd();
KERNIX_EXPORT int EDITIsEnd();
KERNIX_EXPORT QWidget* EDITGetActive();

// Asks the notify object to validate before the focus moves to the widget (null
// when a window closes) or the command runs; 1 when the move may go on.
KERNIX_EXPORT int EDITValidate(QWidget* next, unsigned id);
KERNIX_EXPORT int EDITIsValidate();
KERNIX_EXPORT QWidget* EDITNextFocus();
KERNIX_EXPORT unsigned EDITGetId();

// Shows the message in the error dialog (nothing for an empty message) and marks
// the current validation failed.
KERNIX_EXPORT void EDITError(const QString& message);
KERNIX_EXPORT void EDITError(const DException& exception);

// The error dialog (tests and callers that place it); created on first use.
KERNIX_EXPORT QDialog* EDITErrorDialog();
KERNIX_EXPORT int EDITIsErrorShowing();

// The format source that the number and date edit controls take: the format text
// for a format index, and where a changed format goes.
class KERNIX_EXPORT KernixEditControlFormat
{
public:
    KernixEditControlFormat() = default;
    KernixEditControlFormat(const KernixEditControlFormat&) { }
    KernixEditControlFormat& operator=(const KernixEditControlFormat&) { return *this; }
    virtual ~KernixEditControlFormat();

    virtual QString GetControlFormat(int index) = 0;
    virtual void SetControlFormat(int index, const QString& format);
};
