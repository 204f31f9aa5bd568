#include <lattix/DGCtrlColor.h>
#include <lattix/LattixCore.h>

#include <kernix/DNumber.h>

#include <QColorDialog>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>

DGCtrlColor::LattixEditCreateDGCtrlColor DGCtrlColor::s_create;

LattixEdit* DGCtrlColor::LattixEditCreateDGCtrlColor::Create(LattixCore* grid)
{
    auto* editor = new DGCtrlColor;
    editor->EditCreate(grid, GetNumber());
    return editor;
}

DGCtrlColor::DGCtrlColor()
{
    setFocusPolicy(Qt::StrongFocus);
}

DGCtrlColor::~DGCtrlColor() = default;

DGCtrlColor* DGCtrlColor::Get(LattixCore* grid)
{
    return static_cast<DGCtrlColor*>(grid->GetEdit(s_create));
}

QRgb DGCtrlColor::ToRgb(unsigned long colour)
{
    return qRgb(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
        static_cast<int>((colour >> 16) & 0xFF));
}

unsigned long DGCtrlColor::FromRgb(QRgb rgb)
{
    return static_cast<unsigned long>(qRed(rgb)) | (static_cast<unsigned long>(qGreen(rgb)) << 8)
        | (static_cast<unsigned long>(qBlue(rgb)) << 16);
}

void DGCtrlColor::EditPaint(
    QPainter& dc, const QRect& rect, unsigned long colour, unsigned long background)
{
    QColor fill;
    if (colour != 0xFFFFFFFF)
        fill = QColor::fromRgb(ToRgb(colour));
    else if (background != 0xFFFFFFFF)
        fill = QColor::fromRgb(ToRgb(background));
    else
        fill = QPalette().color(QPalette::Base);
    dc.fillRect(rect, fill);
}

void DGCtrlColor::EditCreate(LattixCore* grid, unsigned kind)
{
    LattixEdit::EditCreate(grid, kind);
    setParent(grid->GetWnd());
    hide();
}

void DGCtrlColor::EditShow(QRect cell)
{
    setGeometry(cell);
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
}

void DGCtrlColor::EditHide()
{
    hide();
}

QWidget* DGCtrlColor::EditWindow()
{
    return this;
}

int DGCtrlColor::EditButtonGet()
{
    return LattixCore::buttonDropDown;
}

QRgb DGCtrlColor::EditGetBackColor()
{
    if (m_nColor != 0xFFFFFFFF)
        return ToRgb(m_nColor);
    return m_nBackground != 0xFFFFFFFF ? ToRgb(m_nBackground)
                                       : QPalette().color(QPalette::Base).rgb();
}

int DGCtrlColor::EditWithKey()
{
    return 0;
}

void DGCtrlColor::SetColor(unsigned long colour, unsigned long background)
{
    m_nColor = colour;
    m_nBackground = background;
    update();
}

void DGCtrlColor::Choose(unsigned long colour)
{
    m_nColor = colour;
    if (m_pGrid)
        m_pGrid->SetEditModify(1);
    update();
}

void DGCtrlColor::EditButtonEvent()
{
    if (!m_pGrid)
        return;
    m_pGrid->LoseFocusEdit();
    const QColor initial = QColor::fromRgb(EditGetBackColor());
    const QColor chosen = QColorDialog::getColor(initial, this);
    if (chosen.isValid())
        Choose(FromRgb(chosen.rgb()));
    m_pGrid->SetFocusEdit();
}

void DGCtrlColor::paintEvent(QPaintEvent*)
{
    QPainter dc(this);
    EditPaint(dc, rect(), m_nColor, m_nBackground);
}

void DGCtrlColor::keyPressEvent(QKeyEvent* event)
{
    if (m_pGrid && m_pGrid->TranslateAccelerator(event))
        return;
    if (event->key() == Qt::Key_Space || (event->key() == Qt::Key_F2 && !event->modifiers())) {
        EditButtonEvent();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- Cell handlers -----------------------------------------------------------------------------

void DGColorData(LattixData& data, unsigned long& colour, unsigned long background)
{
    switch (data.GetType()) {
    case LattixData::typePaint:
    case LattixData::typeRollover:
        if (data.GetDrawDC()) {
            DGCtrlColor::EditPaint(*data.GetDrawDC(), *data.GetDrawRect(), colour, background);
            data.SetDrawDone();
        }
        break;
    case LattixData::typeEditBegin: {
        DGCtrlColor* editor = DGCtrlColor::Get(data.GetGrid());
        editor->SetColor(colour, background);
        data.SetEdit(editor);
        break;
    }
    case LattixData::typeEditSave: {
        const unsigned long chosen = DGCtrlColor::Get(data.GetGrid())->GetColor();
        if (chosen != colour) {
            colour = chosen;
            data.SetModify(1);
        }
        break;
    }
    case LattixData::typeCursor:
        data.SetCursor(Qt::ArrowCursor);
        break;
    case LattixData::typeClipboardWrite:
        data.ClipboardWrite(colour);
        break;
    case LattixData::typeClipboardRead: {
        unsigned long pasted = 0;
        if (!data.ClipboardRead(pasted))
            break;
        colour = data.IsNull() ? 0xFFFFFFFF : pasted;
        data.SetModify(1);
        break;
    }
    default:
        break;
    }
}

void DGPercentData(LattixData& data, double value, const QString& format)
{
    QString text;
    if (!data.IsNull())
        DNumber(value, format, text);
    switch (data.GetType()) {
    case LattixData::typePaint: {
        if (!data.GetDrawDC())
            break;
        QPainter& dc = *data.GetDrawDC();
        const QRect rect = *data.GetDrawRect();
        dc.save();
        dc.setClipRect(rect, Qt::IntersectClip);
        const QColor back = QColor::fromRgb(data.GetBackColor());
        dc.fillRect(rect, back);
        const QRect area = rect.adjusted(1, 1, -1, -1);
        QColor border(99, 142, 198), start(99, 142, 198), end(224, 233, 243);
        double shown = value;
        bool right = false;
        if (value > 100) {
            shown = 100;
            border = start = QColor(255, 85, 90);
            end = QColor(255, 224, 225);
        } else if (value < 0) {
            shown = std::min(-value, 100.0);
            border = end = QColor(255, 85, 90);
            start = QColor(255, 224, 225);
            right = true;
        }
        const int width = data.IsNull() ? 0 : static_cast<int>(area.width() * shown / 100.0);
        if (width > 0) {
            QRect bar(
                right ? area.right() - width + 1 : area.left(), area.top(), width, area.height());
            dc.setPen(border);
            dc.drawRect(bar.adjusted(0, 0, -1, -1));
            const QRect inside = bar.adjusted(1, 1, -1, -1);
            QLinearGradient gradient(inside.topLeft(), inside.topRight());
            gradient.setColorAt(0, start);
            gradient.setColorAt(1, end);
            dc.fillRect(inside, gradient);
        }
        if (!data.IsNull() && !text.isEmpty()) {
            dc.setPen(Qt::black);
            dc.setFont(data.GetGrid()->GetGridFont());
            dc.drawText(rect.adjusted(0, 0, -1, 0), Qt::AlignCenter | Qt::TextSingleLine, text);
        }
        dc.restore();
        data.SetDrawDone();
        break;
    }
    case LattixData::typeClipboardWrite:
        data.ClipboardWrite(value, format);
        break;
    case LattixData::typeTooltipText:
        if (!data.IsNull())
            data.SetTooltipText(text);
        break;
    case LattixData::typeViewRowData:
        data.ViewRowDataAdd(text);
        break;
    case LattixData::typeOrderValue:
        if (!data.IsNull())
            data.SetOrderValue(value);
        break;
    default:
        break;
    }
}
