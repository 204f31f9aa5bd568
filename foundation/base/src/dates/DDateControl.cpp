// The date edit controls and their dialog exchange.

#include <kernix/DDateControl.h>

#include <kernix/DCalendar.h>
#include <kernix/DClipboard.h>
#include <kernix/DDataSource.h>
#include <kernix/DDateSelect.h>
#include <kernix/DException.h>

#include "controls/DEditBinding.h"
#include "controls/DEditMenu.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>

DDateControl* DDateControl::s_pFirstEditor = nullptr;
DOleDateTimeControl* DOleDateTimeControl::s_pFirstEditor = nullptr;

namespace {

bool offersDate(const QMimeData* data)
{
    return data && data->hasFormat(QLatin1String(DClipboard::s_nDATEFormat));
}

// A drag is taken, as a copy, only when it offers a date.
void acceptDateDrag(QDragMoveEvent* event)
{
    if (offersDate(event->mimeData()) && (event->possibleActions() & Qt::CopyAction)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    event->ignore();
}

// Takes a drop that offers a date and hands the date to apply; true when it was
// applied. Dropped data comes from outside: a block that does not read is
// shown, and the drop counts as done.
template <class Apply> bool applyDroppedDate(QDropEvent* event, Apply apply)
{
    if (!offersDate(event->mimeData())) {
        event->ignore();
        return false;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    try {
        DDataObject data(event->mimeData());
        CDate date;
        QString unused;
        if (!data.GetDATEData(date, unused, 0))
            return false;
        apply(date);
    } catch (const DException& e) {
        EDITError(e);
        return false;
    }
    return true;
}

// The value written (edit false) or in the format's edit picture (edit true).
template <class Value> QString dateText(const Value& value, const QString& format, bool edit)
{
    QString text;
    if (edit)
        DDateEdit(value, format, text);
    else
        DDate(value, format, text);
    return text;
}

// Reads text as a time value. A time value holds the date only, whatever the
// format shows.
bool readTime(const QString& text, const QString& format, DTime& time)
{
    CDate date;
    if (!DDateEdit(QStringView(text), format, date))
        return false;
    time = DTime(0);
    try {
        if (!date.IsNull())
            time = DDateConvert(date, 0);
    } catch (const DException&) {
        return false;
    }
    return true;
}

} // namespace

DDateControlFormatEdit::DDateControlFormatEdit()
    : m_strFormat(DDateShort(0))
{
}

DDateControlFormatEdit::~DDateControlFormatEdit() = default;

QString DDateControlFormatEdit::GetControlFormat(int)
{
    return m_strFormat;
}

void DDateControlFormatEdit::SetControlFormat(int, const QString& format)
{
    m_strFormat = format;
}

// ---- DDateEditBase -------------------------------------------------------------

DDateEditBase::DDateEditBase(QWidget* parent)
    : QLineEdit(parent)
{
    setAcceptDrops(true);
}

DDateEditBase::~DDateEditBase()
{
    if (EDITGetActive() == this)
        EDITEnd();
    if (m_nFlags & FlagOwnSource)
        delete m_pSource;
}

void DDateEditBase::SetSource(KernixEditControlFormat* source, int index)
{
    m_nFormat = index;
    DEditSetFlag(m_nFlags, FlagOwnSource,
        DEditBindOwned(m_pSource, source, m_nFlags & FlagOwnSource,
            [] { return new DDateControlFormatEdit; }));
}

QString DDateEditBase::GetFormat() const
{
    return m_pSource ? m_pSource->GetControlFormat(m_nFormat) : QString();
}

void DDateEditBase::SetFormat(const QString& format)
{
    if (m_pSource)
        m_pSource->SetControlFormat(m_nFormat, format);
    SetCtrlText();
}

void DDateEditBase::SetCtrlText()
{
    setText(ValueText(hasFocus()));
    if (!hasFocus())
        setCursorPosition(0);
}

void DDateEditBase::Parse(int force)
{
    if (!force && !hasFocus() && EDITGetActive() != this)
        return;
    ReadText(text(), true);
}

bool DDateEditBase::event(QEvent* event)
{
    if (event->type() == DEditValidateEvent::EventType()) {
        if (!ReadText(text(), false))
            EDITError(DDateMessage(GetFormat()));
        return true;
    }
    return QLineEdit::event(event);
}

void DDateEditBase::focusInEvent(QFocusEvent* event)
{
    if (!EDITBegin(this, this))
        return;
    setText(ValueText(true));
    QLineEdit::focusInEvent(event);
    const CDate date = GetCDate();
    DDateCalendarSet(date);
}

void DDateEditBase::focusOutEvent(QFocusEvent* event)
{
    // A popup (a menu, a list) takes the focus for a moment: the edit goes on.
    if (event->reason() == Qt::PopupFocusReason && EDITGetActive() == this) {
        QLineEdit::focusOutEvent(event);
        return;
    }
    if (!EDITEnd())
        return;
    ReadText(text(), true);
    setText(ValueText(false));
    setCursorPosition(0);
    QLineEdit::focusOutEvent(event);
}

QMenu* DDateEditBase::CreateContextMenu()
{
    return DEditMenuCreateFor(this, IsChangeFormat(), true, [this](unsigned id) { OnCommand(id); });
}

void DDateEditBase::contextMenuEvent(QContextMenuEvent* event)
{
    DEditMenuExec(this, CreateContextMenu(), event->globalPos());
}

void DDateEditBase::OnCommand(unsigned id)
{
    if (id == DEditMenuCommand::Format) {
        EDITEnd();
        QString format = GetFormat();
        if (DDateSelect(this, format) && m_pSource)
            m_pSource->SetControlFormat(m_nFormat, format);
        setFocus(Qt::OtherFocusReason);
        SetCtrlText();
        return;
    }
    if (id == DEditMenuCommand::Calendar) {
        EDITEnd();
        DDateCalendar();
        setFocus(Qt::OtherFocusReason);
        return;
    }
    DEditMenuRun(this, id);
}

void DDateEditBase::dragEnterEvent(QDragEnterEvent* event)
{
    acceptDateDrag(event);
}

void DDateEditBase::dragMoveEvent(QDragMoveEvent* event)
{
    acceptDateDrag(event);
}

void DDateEditBase::dropEvent(QDropEvent* event)
{
    if (!applyDroppedDate(event, [this](const CDate& date) { SetCDate(date); }))
        return;
    Q_EMIT DateChanged();
    Q_EMIT DateEditEnded();
}

// ---- DDateControl --------------------------------------------------------------

DDateControl::DDateControl(QWidget* parent)
    : DDateControl(nullptr, static_cast<const QString*>(nullptr), parent)
{
}

DDateControl::DDateControl(DTime* value, const QString* format, QWidget* parent)
    : DDateControl(value, nullptr, 0, parent)
{
    if (format)
        SetFormat(*format);
}

DDateControl::DDateControl(
    DTime* value, KernixEditControlFormat* source, int index, QWidget* parent)
    : DDateEditBase(parent)
{
    Data(value, source, index);
    m_pNext = s_pFirstEditor;
    s_pFirstEditor = this;
}

DDateControl::~DDateControl()
{
    if (m_nFlags & FlagOwnValue)
        delete m_pValue;
    DEditUnlink(s_pFirstEditor, this, &DDateControl::m_pNext);
}

void DDateControl::Data(DTime* value, KernixEditControlFormat* source, int index)
{
    SetSource(source, index);
    DEditSetFlag(m_nFlags, FlagOwnValue,
        DEditBindOwned(m_pValue, value, m_nFlags & FlagOwnValue, [] { return new DTime(0); }));
    setText(ValueText(false));
}

void DDateControl::Data(DTime* value, const QString* format)
{
    Data(value, nullptr, 0);
    if (format)
        SetFormat(*format);
}

void DDateControl::SetDate(const DTime& value, const QString& format)
{
    if (!format.isNull() && m_pSource)
        m_pSource->SetControlFormat(m_nFormat, format);
    *m_pValue = value;
    setText(ValueText(hasFocus()));
    setModified(false);
}

CDate DDateControl::GetCDate() const
{
    return DDateConvert(*m_pValue, 0);
}

QString DDateControl::ValueText(bool edit) const
{
    return dateText(*m_pValue, GetFormat(), edit);
}

bool DDateControl::ReadText(const QString& text, bool store)
{
    DTime time(0);
    if (!readTime(text, GetFormat(), time))
        return false;
    if (store)
        *m_pValue = time;
    return true;
}

void DDateControl::SetCDate(const CDate& date)
{
    DTime time(0);
    if (!date.IsNull())
        time = DDateConvert(date, 0);
    SetDate(time, GetFormat());
}

void DDateControl::RefreshAllEditControls()
{
    DEditRefreshAll(s_pFirstEditor, &DDateControl::m_pNext);
}

// ---- DOleDateTimeControl -------------------------------------------------------

DOleDateTimeControl::DOleDateTimeControl(QWidget* parent)
    : DOleDateTimeControl(nullptr, static_cast<const QString*>(nullptr), parent)
{
}

DOleDateTimeControl::DOleDateTimeControl(CDate* value, const QString* format, QWidget* parent)
    : DOleDateTimeControl(value, nullptr, 0, parent)
{
    if (format)
        SetFormat(*format);
}

DOleDateTimeControl::DOleDateTimeControl(
    CDate* value, KernixEditControlFormat* source, int index, QWidget* parent)
    : DDateEditBase(parent)
{
    Data(value, source, index);
    m_pNext = s_pFirstEditor;
    s_pFirstEditor = this;
}

DOleDateTimeControl::~DOleDateTimeControl()
{
    if (m_nFlags & FlagOwnValue)
        delete m_pValue;
    DEditUnlink(s_pFirstEditor, this, &DOleDateTimeControl::m_pNext);
}

void DOleDateTimeControl::Data(CDate* value, KernixEditControlFormat* source, int index)
{
    SetSource(source, index);
    DEditSetFlag(m_nFlags, FlagOwnValue,
        DEditBindOwned(m_pValue, value, m_nFlags & FlagOwnValue, [] { return new CDate; }));
    setText(ValueText(false));
}

void DOleDateTimeControl::Data(CDate* value, const QString* format)
{
    Data(value, nullptr, 0);
    if (format)
        SetFormat(*format);
}

void DOleDateTimeControl::SetDate(const CDate& value, const QString& format)
{
    if (!format.isNull() && m_pSource)
        m_pSource->SetControlFormat(m_nFormat, format);
    *m_pValue = value;
    setText(ValueText(hasFocus()));
    setModified(false);
}

bool DOleDateTimeControl::event(QEvent* event)
{
    if (event->type() == DEditValidateEvent::EventType()) {
        DDateEditBase::event(event);
        // A date that reads is passed on, so that the dialog can check further.
        if (EDITIsValidate() && parentWidget()) {
            DEditValidateEvent forward(this);
            QCoreApplication::sendEvent(parentWidget(), &forward);
        }
        return true;
    }
    return DDateEditBase::event(event);
}

QString DOleDateTimeControl::ValueText(bool edit) const
{
    return dateText(*m_pValue, GetFormat(), edit);
}

bool DOleDateTimeControl::ReadText(const QString& text, bool store)
{
    CDate date;
    if (!DDateEdit(QStringView(text), GetFormat(), date))
        return false;
    if (store)
        *m_pValue = date;
    return true;
}

void DOleDateTimeControl::SetCDate(const CDate& date)
{
    SetDate(date, GetFormat());
}

void DOleDateTimeControl::RefreshAllEditControls()
{
    DEditRefreshAll(s_pFirstEditor, &DOleDateTimeControl::m_pNext);
}

// ---- exchange ------------------------------------------------------------------

namespace {

template <typename Control, typename Value>
void exchangeDate(DDataExchange* dx, Control* control, Value& value, QString* format,
    const QString& fixedFormat, int changeFormat, int bind)
{
    if (!dx || !control)
        DDXThrowNotSupported();
    if (dx->m_bSaveAndValidate) {
        if (!control->m_bExchangeBound)
            return;
        // A date typed in a control that is still being edited (Enter in a
        // dialog) counts, in every form of the exchange.
        control->Parse(0);
        if (bind)
            return;
        value = control->GetDate();
        if (format)
            *format = control->GetFormat();
        return;
    }
    if (!control->m_bExchangeBound) {
        if (bind) {
            control->Data(&value, format);
        } else {
            control->Data(nullptr, static_cast<const QString*>(nullptr));
        }
        if (changeFormat)
            control->SetChangeFormat();
        control->m_bExchangeBound = true;
    }
    control->SetDate(value, format ? *format : fixedFormat);
}

} // namespace

void DDX_Date(DDataExchange* dx, DDateControl* control, DTime& value, QString& format,
    int changeFormat, int bind)
{
    exchangeDate(dx, control, value, &format, QString(), changeFormat, bind);
}

void DDX_Date(
    DDataExchange* dx, DDateControl* control, DTime& value, const QString& format, int bind)
{
    exchangeDate(dx, control, value, nullptr, format, 0, bind);
}

void DDX_Date(DDataExchange* dx, DOleDateTimeControl* control, CDate& value, QString& format,
    int changeFormat, int bind)
{
    exchangeDate(dx, control, value, &format, QString(), changeFormat, bind);
}

void DDX_Date(
    DDataExchange* dx, DOleDateTimeControl* control, CDate& value, const QString& format, int bind)
{
    exchangeDate(dx, control, value, nullptr, format, 0, bind);
}

// ---- DDateComboControl ---------------------------------------------------------

DDateComboControl* DDateComboControl::s_pFirstEditor = nullptr;

DDateComboControl::DDateComboControl(QWidget* parent)
    : DDateComboControl(nullptr, static_cast<const QString*>(nullptr), parent)
{
}

DDateComboControl::DDateComboControl(DTime* value, const QString* format, QWidget* parent)
    : DDateComboControl(value, nullptr, 0, parent)
{
    if (format)
        SetFormat(*format);
}

DDateComboControl::DDateComboControl(
    DTime* value, KernixEditControlFormat* source, int index, QWidget* parent)
    : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setAcceptDrops(true);
    lineEdit()->setAcceptDrops(false);
    Data(value, source, index);
    m_pNext = s_pFirstEditor;
    s_pFirstEditor = this;
}

DDateComboControl::~DDateComboControl()
{
    if (EDITGetActive() == this)
        EDITEnd();
    delete m_pPicker;
    if (m_bOwnSource)
        delete m_pSource;
    if (m_bOwnValue)
        delete m_pValue;
    DEditUnlink(s_pFirstEditor, this, &DDateComboControl::m_pNext);
}

void DDateComboControl::Data(DTime* value, KernixEditControlFormat* source, int index)
{
    m_nFormat = index;
    m_bOwnSource = DEditBindOwned(
        m_pSource, source, m_bOwnSource, [] { return new DDateControlFormatEdit; });
    m_bOwnValue = DEditBindOwned(m_pValue, value, m_bOwnValue, [] { return new DTime(0); });
    setEditText(ValueText(false));
}

void DDateComboControl::Data(DTime* value, const QString* format)
{
    Data(value, nullptr, 0);
    if (format)
        SetFormat(*format);
}

QString DDateComboControl::GetFormat() const
{
    return m_pSource ? m_pSource->GetControlFormat(m_nFormat) : QString();
}

void DDateComboControl::SetFormat(const QString& format)
{
    if (m_pSource)
        m_pSource->SetControlFormat(m_nFormat, format);
    SetCtrlText();
}

void DDateComboControl::SetCtrlText()
{
    setEditText(ValueText(hasFocus()));
}

void DDateComboControl::SetDate(const DTime& value, const QString& format)
{
    if (!format.isNull() && m_pSource)
        m_pSource->SetControlFormat(m_nFormat, format);
    *m_pValue = value;
    setEditText(ValueText(hasFocus()));
}

QString DDateComboControl::ValueText(bool edit) const
{
    return dateText(*m_pValue, GetFormat(), edit);
}

bool DDateComboControl::ReadText(const QString& text, bool store)
{
    DTime time(0);
    if (!readTime(text, GetFormat(), time))
        return false;
    if (store)
        *m_pValue = time;
    return true;
}

void DDateComboControl::Parse(int force)
{
    if (!force && !hasFocus() && EDITGetActive() != this)
        return;
    ReadText(currentText(), true);
}

bool DDateComboControl::event(QEvent* event)
{
    if (event->type() == DEditValidateEvent::EventType()) {
        if (!ReadText(currentText(), false))
            EDITError(DDateMessage(GetFormat()));
        return true;
    }
    return QComboBox::event(event);
}

void DDateComboControl::focusInEvent(QFocusEvent* event)
{
    if (!EDITBegin(this, this))
        return;
    setEditText(ValueText(true));
    QComboBox::focusInEvent(event);
    DDateCalendarSet(*m_pValue);
}

void DDateComboControl::focusOutEvent(QFocusEvent* event)
{
    if (event->reason() == Qt::PopupFocusReason && EDITGetActive() == this)
        return; // a popup (the calendar of the drop-down) has it for the moment
    if (!EDITEnd())
        return;
    if (!ReadText(currentText(), true)) {
        // The gate was passed by: the combo reports it and takes the focus back.
        EDITError(DDateMessage(GetFormat()));
        setFocus(Qt::OtherFocusReason);
        return;
    }
    setEditText(ValueText(false));
    QComboBox::focusOutEvent(event);
}

void DDateComboControl::showPopup()
{
    if (m_pPicker)
        return;
    auto* picker = new QCalendarWidget(nullptr);
    picker->setWindowFlags(Qt::Popup);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    picker->setSelectionMode(QCalendarWidget::SingleSelection);
    CDate current = DDateConvert(*m_pValue, 0);
    if (current.GetStatus() == CDate::valid)
        picker->setSelectedDate(current.ToQDate());
    connect(picker, &QCalendarWidget::activated, this, [this](const QDate& date) { Picked(date); });
    connect(picker, &QCalendarWidget::clicked, this, [this](const QDate& date) { Picked(date); });
    m_pPicker = picker;
    const QSize size = picker->minimumSizeHint() + QSize(4, 4);
    const QPoint bottomRight = mapToGlobal(QPoint(width(), height()));
    picker->setGeometry(
        bottomRight.x() - size.width(), bottomRight.y(), size.width(), size.height());
    picker->show();
}

void DDateComboControl::hidePopup()
{
    if (QCalendarWidget* picker = m_pPicker) {
        m_pPicker = nullptr;
        picker->close();
    }
    QComboBox::hidePopup();
}

void DDateComboControl::Picked(const QDate& date)
{
    CDate day = CDate::FromQDate(date);
    try {
        *m_pValue = DDateConvert(day, 0);
    } catch (const DException& e) {
        EDITError(e);
    }
    hidePopup();
    setFocus(Qt::PopupFocusReason);
    setEditText(ValueText(true));
    lineEdit()->selectAll();
}

void DDateComboControl::dragEnterEvent(QDragEnterEvent* event)
{
    acceptDateDrag(event);
}

void DDateComboControl::dragMoveEvent(QDragMoveEvent* event)
{
    acceptDateDrag(event);
}

void DDateComboControl::dropEvent(QDropEvent* event)
{
    if (!applyDroppedDate(event, [this](const CDate& date) {
            SetDate(date.IsNull() ? DTime(0) : DDateConvert(date, 0), GetFormat());
        }))
        return;
    Q_EMIT DateChanged();
    Q_EMIT DateEditEnded();
}

void DDateComboControl::RefreshAllEditControls()
{
    DEditRefreshAll(s_pFirstEditor, &DDateComboControl::m_pNext);
}

void DDX_Date(DDataExchange* dx, DDateComboControl* control, DTime& value, QString& format,
    int changeFormat, int bind)
{
    exchangeDate(dx, control, value, &format, QString(), changeFormat, bind);
}
