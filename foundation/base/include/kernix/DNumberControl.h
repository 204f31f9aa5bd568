#pragma once

// The edit control through which dialogs and views enter real numbers. It is
// bound to a double (and optionally to a "no value" flag) and to a number format
// given by a format source. Without the focus it shows the value in the format's
// display form and colour; with the focus it shows the edit form, lets the user
// type freely and, through the edit-validation gate (DEdit.h), refuses to let the
// focus go while the text is not a number. All live number controls are linked
// so that RefreshAllEditControls can redraw them when formats change.
//
// Dialogs exchange values with their number controls through DDX_Number: the
// first loading call binds the control (to the caller's variables or to storage
// of its own), and every saving call first reads the text typed in a control that
// still has the focus, so that Enter in a dialog keeps what was typed.

#include <kernix/DEdit.h>
#include <kernix/kernix_export.h>

#include <QLineEdit>
#include <QPushButton>
#include <QString>

class QMenu;

// The format source a number control makes for itself when given none: one
// format text, the system's number format at first.
class KERNIX_EXPORT KernixEditControlFormatNum : public KernixEditControlFormat
{
public:
    KernixEditControlFormatNum();
    ~KernixEditControlFormatNum() override;
    QString GetControlFormat(int index) override;
    void SetControlFormat(int index, const QString& format) override;

private:
    QString m_strFormat;
};

class KERNIX_EXPORT DNumberControl : public QLineEdit
{
    Q_OBJECT

public:
    explicit DNumberControl(QWidget* parent = nullptr);
    DNumberControl(double* value, const QString* format, QWidget* parent = nullptr);
    DNumberControl(
        double* value, KernixEditControlFormat* source, int index, QWidget* parent = nullptr);
    ~DNumberControl() override;

    // Rebinds the value (owned storage when null), the null flag (none when
    // null) and the format source (an owned one when null).
    void Data(double* value, int* null, KernixEditControlFormat* source, int index);
    void Data(double* value, const QString* format);
    void Data(double* value, int* null, const QString* format);

    QString GetFormat() const;
    void SetFormat(const QString& format);
    double GetNumber() const { return *m_pValue; }
    int IsNull() const { return m_pNull ? *m_pNull : 0; }
    // A null format leaves the format as it is.
    void SetNumber(double value, const QString& format = QString());
    void SetNumber(double value, int null, const QString& format);
    // Reads the text into the value (only with the focus unless forced); blank
    // text is 0 and "no value".
    void Parse(int force);

    void SetChangeFormat() { m_nFlags |= FlagChangeFormat; }
    void ResetChangeFormat() { m_nFlags &= ~FlagChangeFormat; }
    bool IsChangeFormat() const { return m_nFlags & FlagChangeFormat; }
    bool IsChange() const;
    int GetColorIndex() const { return m_nColor; }
    void SetCtrlText();

    void AddInList();
    void RemoveInList();
    static void RefreshAllEditControls();
    static DNumberControl* GetFirst() { return s_pFirstEditor; }
    DNumberControl* GetNext() const { return m_pNext; }

    // The context menu with its states set, as the right button shows it.
    QMenu* CreateContextMenu();

    // Whether the exchange has set the control up already, and the null flag it
    // keeps for a control with storage of its own (so that the saving exchange
    // of the form with a null flag reports blank text as no value).
    bool m_bExchangeBound = false;
    int m_nExchangeNull = 0;

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    enum : unsigned char { FlagOwnValue = 1, FlagOwnSource = 2, FlagChangeFormat = 4 };

    void Init();
    void ComputeColor();
    void ApplyColor();
    QString EditText(double value) const;
    void OnCommand(unsigned id);

    double* m_pValue = nullptr;
    int* m_pNull = nullptr;
    unsigned char m_nFlags = 0;
    int m_nColor = 0;
    double m_dFocus = 0;
    int m_nFormat = 0;
    KernixEditControlFormat* m_pSource = nullptr;
    DNumberControl* m_pNext = nullptr;

    static DNumberControl* s_pFirstEditor;
};

// "Digitare un numero."
KERNIX_EXPORT QString DNumberMessage();

// The direction of a dialog's exchange with its controls.
struct DDataExchange
{
    int m_bSaveAndValidate = 0;
};

// Raised when an exchange is given no control.
[[noreturn]] KERNIX_EXPORT void DDXThrowNotSupported();

KERNIX_EXPORT void DDX_Number(DDataExchange* dx, DNumberControl* control, double& value, int& null,
    QString& format, int changeFormat, int bind);
KERNIX_EXPORT void DDX_Number(DDataExchange* dx, DNumberControl* control, double& value,
    QString& format, int changeFormat, int bind);

// The one of two formats that shows more decimals (the second on a tie).
KERNIX_EXPORT QString DNumberGetMaxPrecisionFormat(const QString& a, const QString& b);
// The format with each section in parentheses.
KERNIX_EXPORT QString DNumberBrackets(const QString& format);
