#include <lattix/DGCtrlButton.h>
#include <lattix/LattixCore.h>

#include "core/LattixStrings.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace {
constexpr int kGlyph = 13;

DGButtonStyle Normalized(const DGButtonStyle* style, int type, LattixData& data)
{
    DGButtonStyle result = style ? *style : DGButtonStyle();
    if (type >= 0)
        result.type = type;
    if (result.back == 0xFFFFFFFF)
        result.back = data.GetBackColor();
    if (result.text == 0xFFFFFFFF)
        result.text = data.GetForeColor();
    if (!result.font)
        result.font = &data.GetGrid()->GetGridFont();
    return result;
}
} // namespace

DGCtrlButton::LattixEditCreateDGCtrlButton DGCtrlButton::s_create;

LattixEdit* DGCtrlButton::LattixEditCreateDGCtrlButton::Create(LattixCore* grid)
{
    auto* button = new DGCtrlButton;
    button->EditCreate(grid, GetNumber());
    return button;
}

DGCtrlButton::DGCtrlButton()
{
    setFocusPolicy(Qt::StrongFocus);
}

DGCtrlButton::~DGCtrlButton() = default;

DGCtrlButton* DGCtrlButton::Get(LattixCore* grid)
{
    return static_cast<DGCtrlButton*>(grid->GetEdit(s_create));
}

void DGCtrlButton::EditCreate(LattixCore* grid, unsigned kind)
{
    LattixEdit::EditCreate(grid, kind);
    setParent(grid->GetWnd());
    hide();
}

void DGCtrlButton::EditShow(QRect cell)
{
    m_cell = cell;
    setGeometry(GlyphRect(m_style.type, cell));
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
}

void DGCtrlButton::EditHide()
{
    hide();
}

QWidget* DGCtrlButton::EditWindow()
{
    return this;
}

int DGCtrlButton::Reduce(int state, int type)
{
    const int states = type == DGButtonStyle::typeCheck3 ? 3 : 2;
    return ((state % states) + states) % states;
}

QRect DGCtrlButton::GlyphRect(int type, const QRect& cell)
{
    if (type == DGButtonStyle::typePush)
        return cell;
    const int top = cell.top() + (cell.height() - kGlyph) / 2;
    const int left = type == DGButtonStyle::typeCheckText
        ? cell.left() + 1
        : cell.left() + (cell.width() - kGlyph) / 2;
    return QRect(left, top, kGlyph, kGlyph).intersected(cell);
}

void DGCtrlButton::ButtonPaint(QPainter& dc, int state, const QString& caption, const QRect& rect,
    const DGButtonStyle& style, bool pressed)
{
    dc.save();
    dc.setClipRect(rect, Qt::IntersectClip);
    dc.fillRect(rect, QColor::fromRgb(style.back));
    state = Reduce(state, style.type);
    QStyleOptionButton option;
    option.rect = GlyphRect(style.type, rect);
    option.state = QStyle::State_Enabled;
    if (pressed)
        option.state |= QStyle::State_Sunken;
    option.state |= state == 1 ? QStyle::State_On
        : state == 2           ? QStyle::State_NoChange
                               : QStyle::State_Off;
    QStyle* painter = QApplication::style();
    switch (style.type) {
    case DGButtonStyle::typePush:
        option.text = caption;
        painter->drawControl(QStyle::CE_PushButton, &option, &dc);
        break;
    case DGButtonStyle::typeRadio:
        painter->drawPrimitive(QStyle::PE_IndicatorRadioButton, &option, &dc);
        break;
    default:
        painter->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &dc);
        break;
    }
    if (style.type == DGButtonStyle::typeCheckText && !caption.isEmpty()) {
        dc.setPen(QColor::fromRgb(style.text));
        if (style.font)
            dc.setFont(*style.font);
        dc.drawText(rect.adjusted(kGlyph + 4, 0, 0, 0),
            Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, caption);
    }
    dc.restore();
}

void DGCtrlButton::SetData(
    LattixData& data, int state, const QString& caption, const DGButtonStyle* style, int type)
{
    m_style = Normalized(style, type, data);
    if (data.IsNull())
        state = m_style.type == DGButtonStyle::typeCheck3 ? 2 : 0;
    m_nState = Reduce(state, m_style.type);
    m_strCaption = caption;
    update();
}

void DGCtrlButton::Press()
{
    if (!m_pGrid)
        return;
    if (m_pGrid->OnEditEvent(1, 0, 0) != 0)
        return;
    if (m_style.type == DGButtonStyle::typePush)
        return;
    m_nState = Reduce(m_nState + 1, m_style.type);
    m_pGrid->SetEditModify(1);
    update();
    m_pGrid->OnEditEvent(2, 0, 0);
}

void DGCtrlButton::paintEvent(QPaintEvent*)
{
    QPainter dc(this);
    ButtonPaint(dc, m_nState, m_strCaption, rect(), m_style, isDown());
}

void DGCtrlButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && !(event->modifiers() & ~Qt::KeypadModifier)) {
        Press();
        return;
    }
    if (m_pGrid && m_pGrid->TranslateAccelerator(event))
        return;
    QAbstractButton::keyPressEvent(event);
}

void DGCtrlButton::mouseReleaseEvent(QMouseEvent* event)
{
    const bool inside = rect().contains(event->position().toPoint());
    QAbstractButton::mouseReleaseEvent(event);
    setDown(false);
    if (inside)
        Press();
}

// ---- Cell handlers -----------------------------------------------------------------------------

namespace {

void PaintCell(
    LattixData& data, int state, const QString& caption, const DGButtonStyle* style, int type)
{
    if (!data.GetDrawDC())
        return;
    DGButtonStyle normal = Normalized(style, type, data);
    if (data.IsNull())
        state = normal.type == DGButtonStyle::typeCheck3 ? 2 : 0;
    DGCtrlButton::ButtonPaint(
        *data.GetDrawDC(), state, caption, *data.GetDrawRect(), normal, false);
    data.SetDrawDone();
}

void BeginEdit(
    LattixData& data, int state, const QString& caption, const DGButtonStyle* style, int type)
{
    DGCtrlButton* button = DGCtrlButton::Get(data.GetGrid());
    button->SetData(data, state, caption, style, type);
    data.SetEdit(button);
}

QString YesNo(bool yes)
{
    return LattixLoadString(yes ? LattixString::Yes : LattixString::No);
}

// The check, caption and radio forms: a value that is on when not 0.
void ValueData(LattixData& data, int& value, const QString& caption, int type)
{
    switch (data.GetType()) {
    case LattixData::typePaint:
    case LattixData::typeRollover:
        PaintCell(data, value != 0, caption, nullptr, type);
        break;
    case LattixData::typeCursor:
        data.SetCursor(Qt::ArrowCursor);
        break;
    case LattixData::typeEditBegin:
        BeginEdit(data, value != 0, caption, nullptr, type);
        break;
    case LattixData::typeEditSave: {
        const int on = DGCtrlButton::Get(data.GetGrid())->GetDataCheck() != 0;
        if (on != (value != 0) || data.IsNull()) {
            value = on;
            data.SetModify(1);
        }
        data.SetNull(0);
        break;
    }
    case LattixData::typeClipboardWrite: {
        const bool wasNull = data.IsNull();
        data.SetNull(0);
        data.ClipboardWrite(static_cast<long>(!wasNull && value != 0));
        data.SetNull(wasNull);
        break;
    }
    case LattixData::typeClipboardRead: {
        long pasted = 0;
        if (!data.ClipboardRead(pasted))
            break;
        value = (pasted & 1) != 0;
        data.SetNull(0);
        data.SetModify(1);
        break;
    }
    case LattixData::typeViewRowData:
        data.ViewRowDataAdd(YesNo(value != 0));
        break;
    case LattixData::typeOrderValue:
        data.SetOrderValue(static_cast<long>(value));
        break;
    default:
        break;
    }
}

} // namespace

void DGButtonData(LattixData& data, int& state, const DGButtonStyle* style)
{
    const int type = style ? style->type : DGButtonStyle::typeCheck;
    const bool three = type == DGButtonStyle::typeCheck3;
    switch (data.GetType()) {
    case LattixData::typePaint:
    case LattixData::typeRollover:
        PaintCell(data, state, QString(), style, -1);
        break;
    case LattixData::typeCursor:
        data.SetCursor(Qt::ArrowCursor);
        break;
    case LattixData::typeEditBegin:
        BeginEdit(data, state, QString(), style, -1);
        break;
    case LattixData::typeEditSave: {
        const int chosen = DGCtrlButton::Get(data.GetGrid())->GetDataCheck();
        if (chosen != state || data.IsNull() != (three && chosen == 2)) {
            state = chosen;
            data.SetModify(1);
        }
        data.SetNull(three && state == 2);
        break;
    }
    case LattixData::typeClipboardWrite: {
        const int shown = data.IsNull() ? (three ? 2 : 0) : DGCtrlButton::Reduce(state, type);
        const bool wasNull = data.IsNull();
        data.SetNull(0);
        data.ClipboardWrite(static_cast<long>(shown));
        data.SetNull(wasNull);
        break;
    }
    case LattixData::typeClipboardRead: {
        long pasted = 0;
        if (!data.ClipboardRead(pasted))
            break;
        if (three) {
            state = data.IsNull() ? 2 : DGCtrlButton::Reduce(static_cast<int>(pasted % 3), type);
            data.SetNull(state == 2);
        } else {
            state = (pasted & 1) != 0;
            data.SetNull(0);
        }
        data.SetModify(1);
        break;
    }
    case LattixData::typeViewRowData:
        if (type != DGButtonStyle::typePush)
            data.ViewRowDataAdd(YesNo(state == 1));
        break;
    case LattixData::typeOrderValue:
        data.SetOrderValue(static_cast<long>(state));
        break;
    default:
        break;
    }
}

void DGButtonData(LattixData& data, const DGButtonStyle* style)
{
    DGButtonStyle push = style ? *style : DGButtonStyle();
    push.type = DGButtonStyle::typePush;
    switch (data.GetType()) {
    case LattixData::typePaint:
    case LattixData::typeRollover:
        PaintCell(data, 0, QString(), &push, DGButtonStyle::typePush);
        break;
    case LattixData::typeCursor:
        data.SetCursor(Qt::ArrowCursor);
        break;
    case LattixData::typeEditBegin:
        BeginEdit(data, 0, QString(), &push, DGButtonStyle::typePush);
        break;
    default:
        break;
    }
}

void DGButtonCheck(LattixData& data, int& value)
{
    ValueData(data, value, QString(), DGButtonStyle::typeCheck);
}

void DGButtonCheckText(LattixData& data, int& value, const QString& caption)
{
    ValueData(data, value, caption, DGButtonStyle::typeCheckText);
}

void DGButtonRadio(LattixData& data, int& value)
{
    ValueData(data, value, QString(), DGButtonStyle::typeRadio);
}

void DGButtonPush(LattixData& data)
{
    DGButtonData(data, nullptr);
}
