#pragma once

// The edit controls through which dialogs and views enter dates: DDateControl is
// bound to a time value (DTime, date only), DOleDateTimeControl to a CDate and
// keeps the time of day. Without the focus a control shows its date written by
// its date format; with the focus it shows the format's edit picture, lets the
// user type freely and, through the edit-validation gate (DEdit.h), refuses to
// let the focus go while the text does not read as a date. Dates can be dropped
// on the controls (from the calendar, for one); a context menu offers the edit
// commands, a change of format and the calendar. Each class keeps a list of its
// live controls for RefreshAllEditControls.
//
// DDX_Date exchanges a dialog's values with its date controls; every saving call
// first reads the text of a control that is still being edited, so that Enter in
// a dialog keeps the date that was typed.

#include <kernix/DDate.h>
#include <kernix/DEdit.h>
#include <kernix/DNumberControl.h>
#include <kernix/kernix_export.h>

#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QString>

class QMenu;

// The format source a date control makes for itself: one format text, the
// short date format at first.
class KERNIX_EXPORT DDateControlFormatEdit : public KernixEditControlFormat
{
public:
    DDateControlFormatEdit();
    ~DDateControlFormatEdit() override;
    QString GetControlFormat(int index) override;
    void SetControlFormat(int index, const QString& format) override;

private:
    QString m_strFormat;
};

// What the two date controls share: the format source, the focus and validation
// handling, the context menu and the drop of dates.
class KERNIX_EXPORT DDateEditBase : public QLineEdit
{
    Q_OBJECT

public:
    ~DDateEditBase() override;

    QString GetFormat() const;
    void SetFormat(const QString& format);
    void SetChangeFormat() { m_nFlags |= FlagChangeFormat; }
    void ResetChangeFormat() { m_nFlags &= ~FlagChangeFormat; }
    bool IsChangeFormat() const { return m_nFlags & FlagChangeFormat; }

    // Reads the text into the value when the control is being edited (or when
    // forced); text that does not read leaves the value as it was.
    void Parse(int force);
    void SetCtrlText();
    // The context menu with its states set, as the right button shows it.
    QMenu* CreateContextMenu();

    // The value as a CDate (no date: null status).
    virtual CDate GetCDate() const = 0;

    bool m_bExchangeBound = false;

Q_SIGNALS:
    // After a dropped date: the text changed, then the edit ended.
    void DateChanged();
    void DateEditEnded();

protected:
    explicit DDateEditBase(QWidget* parent);

    enum : unsigned char { FlagOwnValue = 1, FlagOwnSource = 2, FlagChangeFormat = 4 };

    void SetSource(KernixEditControlFormat* source, int index);
    // The value written (edit false) or in the edit picture (edit true).
    virtual QString ValueText(bool edit) const = 0;
    // Reads text; with store the value takes it. False when it does not read.
    virtual bool ReadText(const QString& text, bool store) = 0;
    virtual void SetCDate(const CDate& date) = 0;

    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    unsigned char m_nFlags = 0;
    int m_nFormat = 0;
    KernixEditControlFormat* m_pSource = nullptr;

private:
    void OnCommand(unsigned id);
};

class KERNIX_EXPORT DDateControl : public DDateEditBase
{
    Q_OBJECT

public:
    explicit DDateControl(QWidget* parent = nullptr);
    DDateControl(DTime* value, const QString* format, QWidget* parent = nullptr);
    DDateControl(
        DTime* value, KernixEditControlFormat* source, int index, QWidget* parent = nullptr);
    ~DDateControl() override;

    void Data(DTime* value, KernixEditControlFormat* source, int index);
    void Data(DTime* value, const QString* format);
    DTime GetDate() const { return *m_pValue; }
    // A null format leaves the format as it is.
    void SetDate(const DTime& value, const QString& format = QString());
    CDate GetCDate() const override;

    static void RefreshAllEditControls();
    static DDateControl* GetFirst() { return s_pFirstEditor; }
    DDateControl* GetNext() const { return m_pNext; }

protected:
    QString ValueText(bool edit) const override;
    bool ReadText(const QString& text, bool store) override;
    void SetCDate(const CDate& date) override;

private:
    DTime* m_pValue = nullptr;
    DDateControl* m_pNext = nullptr;
    static DDateControl* s_pFirstEditor;
};

class KERNIX_EXPORT DOleDateTimeControl : public DDateEditBase
{
    Q_OBJECT

public:
    explicit DOleDateTimeControl(QWidget* parent = nullptr);
    DOleDateTimeControl(CDate* value, const QString* format, QWidget* parent = nullptr);
    DOleDateTimeControl(
        CDate* value, KernixEditControlFormat* source, int index, QWidget* parent = nullptr);
    ~DOleDateTimeControl() override;

    void Data(CDate* value, KernixEditControlFormat* source, int index);
    void Data(CDate* value, const QString* format);
    CDate GetDate() const { return *m_pValue; }
    void SetDate(const CDate& value, const QString& format = QString());
    CDate GetCDate() const override { return *m_pValue; }

    static void RefreshAllEditControls();
    static DOleDateTimeControl* GetFirst() { return s_pFirstEditor; }
    DOleDateTimeControl* GetNext() const { return m_pNext; }

protected:
    bool event(QEvent* event) override;
    QString ValueText(bool edit) const override;
    bool ReadText(const QString& text, bool store) override;
    void SetCDate(const CDate& date) override;

private:
    CDate* m_pValue = nullptr;
    DOleDateTimeControl* m_pNext = nullptr;
    static DOleDateTimeControl* s_pFirstEditor;
};

// A date in a combo box whose drop-down is a month calendar; the same binding,
// validation and drop of dates as DDateControl, without a context menu.
class KERNIX_EXPORT DDateComboControl : public QComboBox
{
    Q_OBJECT

public:
    explicit DDateComboControl(QWidget* parent = nullptr);
    DDateComboControl(DTime* value, const QString* format, QWidget* parent = nullptr);
    DDateComboControl(
        DTime* value, KernixEditControlFormat* source, int index, QWidget* parent = nullptr);
    ~DDateComboControl() override;

    void Data(DTime* value, KernixEditControlFormat* source, int index);
    void Data(DTime* value, const QString* format);
    DTime GetDate() const { return *m_pValue; }
    void SetDate(const DTime& value, const QString& format = QString());
    QString GetFormat() const;
    void SetFormat(const QString& format);
    void SetChangeFormat() { m_bChangeFormat = true; }
    void ResetChangeFormat() { m_bChangeFormat = false; }
    void Parse(int force);
    void SetCtrlText();

    // The calendar shown by the drop-down; null while closed.
    QCalendarWidget* GetPicker() const { return m_pPicker; }
    void showPopup() override;
    void hidePopup() override;

    static void RefreshAllEditControls();

    bool m_bExchangeBound = false;

Q_SIGNALS:
    void DateChanged();
    void DateEditEnded();

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QString ValueText(bool edit) const;
    bool ReadText(const QString& text, bool store);
    void Picked(const QDate& date);

    DTime* m_pValue = nullptr;
    bool m_bOwnValue = false;
    KernixEditControlFormat* m_pSource = nullptr;
    bool m_bOwnSource = false;
    int m_nFormat = 0;
    bool m_bChangeFormat = false;
    QPointer<QCalendarWidget> m_pPicker;
    DDateComboControl* m_pNext = nullptr;
    static DDateComboControl* s_pFirstEditor;
};

KERNIX_EXPORT void DDX_Date(DDataExchange* dx, DDateComboControl* control, DTime& value,
    QString& format, int changeFormat, int bind);
KERNIX_EXPORT void DDX_Date(DDataExchange* dx, DDateControl* control, DTime& value, QString& format,
    int changeFormat, int bind);
KERNIX_EXPORT void DDX_Date(
    DDataExchange* dx, DDateControl* control, DTime& value, const QString& format, int bind);
KERNIX_EXPORT void DDX_Date(DDataExchange* dx, DOleDateTimeControl* control, CDate& value,
    QString& format, int changeFormat, int bind);
KERNIX_EXPORT void DDX_Date(
    DDataExchange* dx, DOleDateTimeControl* control, CDate& value, const QString& format, int bind);
