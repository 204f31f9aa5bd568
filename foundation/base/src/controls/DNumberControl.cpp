// The number edit control and its dialog exchange.

#include <kernix/DNumberControl.h>

#include <kernix/DException.h>
#include <kernix/DNumber.h>

#include "controls/DEditBinding.h"
#include "controls/DEditMenu.h"
#include "library/KernixStrings.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPalette>

DNumberControl* DNumberControl::s_pFirstEditor = nullptr;

KernixEditControlFormatNum::KernixEditControlFormatNum()
    : m_strFormat(DNumberNumber())
{
}

KernixEditControlFormatNum::~KernixEditControlFormatNum() = default;

QString KernixEditControlFormatNum::GetControlFormat(int)
{
    return m_strFormat;
}

void KernixEditControlFormatNum::SetControlFormat(int, const QString& format)
{
    m_strFormat = format;
}

QString DNumberMessage()
{
    return KernixLoadString(KernixString::NumberType);
}

DNumberControl::DNumberControl(QWidget* parent)
    : DNumberControl(nullptr, static_cast<const QString*>(nullptr), parent)
{
}

DNumberControl::DNumberControl(double* value, const QString* format, QWidget* parent)
    : DNumberControl(value, nullptr, 0, parent)
{
    if (format)
        SetFormat(*format);
}

DNumberControl::DNumberControl(
    double* value, KernixEditControlFormat* source, int index, QWidget* parent)
    : QLineEdit(parent)
{
    Data(value, nullptr, source, index);
    AddInList();
}

DNumberControl::~DNumberControl()
{
    if (EDITGetActive() == this) {
        // A control destroyed while it is edited must not leave the gate behind.
        EDITEnd();
    }
    if (m_nFlags & FlagOwnSource)
        delete m_pSource;
    if (m_nFlags & FlagOwnValue)
        delete m_pValue;
    RemoveInList();
}

void DNumberControl::Data(double* value, int* null, KernixEditControlFormat* source, int index)
{
    m_nFormat = index;
    DEditSetFlag(m_nFlags, FlagOwnSource,
        DEditBindOwned(m_pSource, source, m_nFlags & FlagOwnSource,
            [] { return new KernixEditControlFormatNum; }));
    DEditSetFlag(m_nFlags, FlagOwnValue,
        DEditBindOwned(m_pValue, value, m_nFlags & FlagOwnValue, [] { return new double(0); }));
    m_pNull = null;
    if (!hasFocus())
        ComputeColor();
    SetCtrlText();
}

void DNumberControl::Data(double* value, const QString* format)
{
    Data(value, nullptr, nullptr, 0);
    if (format)
        SetFormat(*format);
}

void DNumberControl::Data(double* value, int* null, const QString* format)
{
    Data(value, null, nullptr, 0);
    if (format)
        SetFormat(*format);
}

QString DNumberControl::GetFormat() const
{
    return m_pSource ? m_pSource->GetControlFormat(m_nFormat) : QString();
}

void DNumberControl::SetFormat(const QString& format)
{
    if (m_pSource)
        m_pSource->SetControlFormat(m_nFormat, format);
    SetCtrlText();
}

QString DNumberControl::EditText(double value) const
{
    QString text;
    if (!DNumberEdit(value, GetFormat(), text))
        DNumberEdit(value, QString(), text);
    return text;
}

void DNumberControl::ComputeColor()
{
    DNumberInfo info;
    m_nColor = DNumberGetInfo(*m_pValue, GetFormat(), info) ? info.m_nColor : 0;
    ApplyColor();
}

void DNumberControl::ApplyColor()
{
    QPalette palette = QApplication::palette(this);
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    const QColor base = palette.color(group, QPalette::Text);
    const QColor color = DNumberColor(m_nColor, base);
    palette.setColor(QPalette::Active, QPalette::Text, color);
    palette.setColor(QPalette::Inactive, QPalette::Text, color);
    setPalette(palette);
}

void DNumberControl::SetCtrlText()
{
    if (!m_pValue)
        return;
    if (m_pNull && *m_pNull) {
        setText(QString());
        return;
    }
    if (hasFocus()) {
        setText(EditText(*m_pValue));
        return;
    }
    DNumber(*m_pValue, GetFormat(), static_cast<QWidget*>(this));
    setCursorPosition(0);
}

void DNumberControl::SetNumber(double value, const QString& format)
{
    SetNumber(value, 0, format);
}

void DNumberControl::SetNumber(double value, int null, const QString& format)
{
    if (!format.isNull() && m_pSource)
        m_pSource->SetControlFormat(m_nFormat, format);
    if (hasFocus()) {
        setText(null ? QString() : EditText(value));
        return;
    }
    *m_pValue = value;
    if (m_pNull)
        *m_pNull = null;
    ComputeColor();
    SetCtrlText();
}

void DNumberControl::Parse(int force)
{
    if (!hasFocus() && !force)
        return;
    const QString typed = text().trimmed();
    if (typed.isEmpty()) {
        *m_pValue = 0;
        if (m_pNull)
            *m_pNull = 1;
        return;
    }
    if (m_pNull)
        *m_pNull = 0;
    double value = 0;
    // Text that does not read keeps the last good value; the gate has refused it
    // before the focus could leave.
    if (DNumberEdit(typed, GetFormat(), value))
        *m_pValue = value;
}

bool DNumberControl::IsChange() const
{
    return !DNumberEqual(*m_pValue, m_dFocus);
}

void DNumberControl::AddInList()
{
    m_pNext = s_pFirstEditor;
    s_pFirstEditor = this;
}

void DNumberControl::RemoveInList()
{
    DEditUnlink(s_pFirstEditor, this, &DNumberControl::m_pNext);
    m_pNext = nullptr;
}

void DNumberControl::RefreshAllEditControls()
{
    DEditRefreshAll(s_pFirstEditor, &DNumberControl::m_pNext);
}

bool DNumberControl::event(QEvent* event)
{
    if (event->type() == DEditValidateEvent::EventType()) {
        const QString typed = text().trimmed();
        double value = 0;
        if (!typed.isEmpty() && !DNumberEdit(typed, GetFormat(), value))
            EDITError(DNumberMessage());
        return true;
    }
    return QLineEdit::event(event);
}

void DNumberControl::focusInEvent(QFocusEvent* event)
{
    if (!EDITBegin(this, this))
        return; // still the active edit (or another one is): nothing changes
    m_nColor = 0;
    ApplyColor();
    QLineEdit::focusInEvent(event);
    setText(m_pNull && *m_pNull ? QString() : EditText(*m_pValue));
    m_dFocus = *m_pValue;
}

void DNumberControl::focusOutEvent(QFocusEvent* event)
{
    // A popup (a menu, a list) takes the focus for a moment: the edit goes on.
    if (event->reason() == Qt::PopupFocusReason && EDITGetActive() == this) {
        QLineEdit::focusOutEvent(event);
        return;
    }
    if (!EDITEnd())
        return; // the error dialog is showing: the control keeps its edit state
    Parse(1);
    QLineEdit::focusOutEvent(event);
    ComputeColor();
    SetCtrlText();
}

void DNumberControl::keyPressEvent(QKeyEvent* event)
{
    // The keypad's decimal key types the format's decimal separator, whatever
    // the keyboard layout makes of it.
    if ((event->modifiers() & Qt::KeypadModifier)
        && (event->key() == Qt::Key_Period || event->key() == Qt::Key_Comma
            || event->key() == Qt::Key_Delete)
        && !event->text().isEmpty()) {
        DNumberInfo info;
        QString separator;
        if (DNumberGetInfo(GetFormat(), info))
            separator = info.m_strDecimal;
        if (separator.isEmpty())
            separator = DNumberDefaultDecimal(dnumberNumber);
        insert(separator);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DNumberControl::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        ApplyColor();
}

QMenu* DNumberControl::CreateContextMenu()
{
    return DEditMenuCreateFor(
        this, IsChangeFormat(), false, [this](unsigned id) { OnCommand(id); });
}

void DNumberControl::contextMenuEvent(QContextMenuEvent* event)
{
    DEditMenuExec(this, CreateContextMenu(), event->globalPos());
}

void DNumberControl::OnCommand(unsigned id)
{
    if (id == DEditMenuCommand::Format) {
        EDITEnd();
        QString format = GetFormat();
        if (DEditMenuSelectNumberFormat(this, format) && m_pSource)
            m_pSource->SetControlFormat(m_nFormat, format);
        setFocus(Qt::OtherFocusReason);
        SetCtrlText();
        return;
    }
    DEditMenuRun(this, id);
}

void DDXThrowNotSupported()
{
    DThrowGenericException(QStringLiteral("Operazione non supportata"));
}

namespace {

void exchangeNumber(DDataExchange* dx, DNumberControl* control, double& value, int* null,
    QString& format, int changeFormat, int bind)
{
    if (!dx || !control)
        DDXThrowNotSupported();
    if (dx->m_bSaveAndValidate) {
        // What was typed in a control that still has the focus (Enter in a
        // dialog) is read before the values are taken, in every form.
        if (!control->m_bExchangeBound)
            return;
        control->Parse(control->hasFocus() || EDITGetActive() == control);
        if (bind)
            return;
        value = control->GetNumber();
        if (null)
            *null = control->IsNull();
        format = control->GetFormat();
        return;
    }
    if (!control->m_bExchangeBound) {
        if (bind)
            control->Data(&value, null, &format);
        else
            control->Data(nullptr, null ? &control->m_nExchangeNull : nullptr,
                static_cast<const QString*>(nullptr));
        if (changeFormat)
            control->SetChangeFormat();
        control->m_bExchangeBound = true;
    }
    control->SetNumber(value, null ? *null : 0, format);
}

} // namespace

void DDX_Number(DDataExchange* dx, DNumberControl* control, double& value, int& null,
    QString& format, int changeFormat, int bind)
{
    exchangeNumber(dx, control, value, &null, format, changeFormat, bind);
}

void DDX_Number(DDataExchange* dx, DNumberControl* control, double& value, QString& format,
    int changeFormat, int bind)
{
    exchangeNumber(dx, control, value, nullptr, format, changeFormat, bind);
}

QString DNumberGetMaxPrecisionFormat(const QString& a, const QString& b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    DNumberInfo infoA;
    DNumberInfo infoB;
    DNumberGetInfo(a, infoA);
    DNumberGetInfo(b, infoB);
    if (infoA.m_nDecimals == DNUMBER_VARIABLE)
        return a;
    if (infoB.m_nDecimals == DNUMBER_VARIABLE)
        return b;
    return infoA.m_nDecimals > infoB.m_nDecimals ? a : b;
}

QString DNumberBrackets(const QString& format)
{
    const QString source = format.isEmpty() ? DNumberGeneral() : format;
    QString copy = source;
    DNumberInfo info;
    quint8 count = 0;
    while (DNumberGetInfo(source, info) && info.m_nSectionEnd < source.size()) {
        if (info.m_nSectionStart < info.m_nSectionEnd && info.m_nSectionEnd < copy.size()) {
            copy.insert(info.m_nSectionStart + 2 * count, QLatin1Char('('));
            copy.insert(info.m_nSectionEnd + 2 * count + 2, QLatin1Char(')'));
        }
        ++count;
        if (info.m_nSection >= 2)
            break;
    }
    return copy;
}
