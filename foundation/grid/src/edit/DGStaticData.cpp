#include <lattix/DGStaticData.h>
#include <lattix/LattixCore.h>

#include <kernix/DDate.h>
#include <kernix/DNumber.h>

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <functional>

namespace {

constexpr QRgb kLinkBlue = 0xFF0000FF;

bool ShowsTooltip(const QString& text, const QFont& font, int width)
{
    if (text.isEmpty())
        return false;
    if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')))
        return true;
    return QFontMetrics(font).horizontalAdvance(text) > width;
}

// Paint, tooltip, row data and sort value of a static cell; text is null for a
// null value.
void StaticCell(LattixData& data, const QString* text, const DGStaticStyle* styleIn,
    const std::function<void()>& clipboard, const std::function<void()>& order)
{
    DGStaticStyle style = styleIn ? *styleIn : DGStaticStyle();
    const QFont& font = style.font ? *style.font : data.GetGrid()->GetGridFont();
    switch (data.GetType()) {
    case LattixData::typePaint: {
        if (!data.GetDrawDC())
            break;
        QPainter* dc = data.GetDrawDC();
        const QRect rect = *data.GetDrawRect();
        dc->save();
        dc->setClipRect(rect, Qt::IntersectClip);
        dc->fillRect(
            rect, QColor::fromRgb(style.back == 0xFFFFFFFF ? data.GetBackColor() : style.back));
        if (text && !text->isEmpty()) {
            dc->setPen(
                QColor::fromRgb(style.text == 0xFFFFFFFF ? data.GetForeColor() : style.text));
            dc->setFont(font);
            dc->drawText(rect.adjusted(2, 0, -1, 0), style.align, *text);
        }
        dc->restore();
        data.SetDrawDone();
        break;
    }
    case LattixData::typeClipboardWrite:
        clipboard();
        break;
    case LattixData::typeTooltipHitTest:
        if (text && data.GetTooltipRect()
            && ShowsTooltip(*text, font, data.GetTooltipRect()->width() - 1))
            data.ShowTooltip();
        break;
    case LattixData::typeTooltipText:
        if (text)
            data.SetTooltipText(*text);
        break;
    case LattixData::typeViewRowData:
        data.ViewRowDataAdd(text ? *text : QString());
        break;
    case LattixData::typeOrderValue:
        if (text)
            order();
        break;
    default:
        // A static cell never opens an editor.
        break;
    }
}

} // namespace

void DGStaticData(LattixData& data, const QString& text, const DGStaticStyle* style)
{
    const bool null = data.IsNull();
    StaticCell(
        data, null ? nullptr : &text, style, [&] { data.ClipboardWrite(null ? nullptr : &text); },
        [&] { data.SetOrderValue(text); });
}

void DGStaticData(LattixData& data, long value, const DGStaticStyle* style)
{
    const QString text = data.IsNull() ? QString() : QString::number(value);
    StaticCell(
        data, data.IsNull() ? nullptr : &text, style, [&] { data.ClipboardWrite(value); },
        [&] { data.SetOrderValue(value); });
}

void DGStaticData(LattixData& data, unsigned long value, const DGStaticStyle* style)
{
    const QString text = data.IsNull() ? QString() : QString::number(value);
    StaticCell(
        data, data.IsNull() ? nullptr : &text, style, [&] { data.ClipboardWrite(value); },
        [&] { data.SetOrderValue(static_cast<double>(value)); });
}

void DGStaticData(LattixData& data, double value, const QString& format, const DGStaticStyle* style)
{
    QString text;
    if (!data.IsNull())
        DNumber(value, format, text);
    StaticCell(
        data, data.IsNull() ? nullptr : &text, style, [&] { data.ClipboardWrite(value, format); },
        [&] { data.SetOrderValue(value); });
}

void DGStaticData(LattixData& data, double value, int decimals, const DGStaticStyle* style)
{
    DGStaticData(
        data, value, DNumberNumber(decimals, DNumberSeparator(), DNumberSeparator(), 2), style);
}

void DGStaticData(
    LattixData& data, const CDate& value, const QString& format, const DGStaticStyle* style)
{
    const bool null = data.IsNull() || value.IsNull();
    QString text;
    if (!null)
        DDate(value, format, text);
    StaticCell(
        data, null ? nullptr : &text, style, [&] { data.ClipboardWrite(value, format); },
        [&] { data.SetOrderValue(value); });
}

// ---- Hyperlinks
// ----------------------------------------------------------------------------------

DGCtrlHyperLink::LattixEditCreateDGCtrlHyperLink DGCtrlHyperLink::s_create;

LattixEdit* DGCtrlHyperLink::LattixEditCreateDGCtrlHyperLink::Create(LattixCore* grid)
{
    auto* link = new DGCtrlHyperLink;
    link->EditCreate(grid, GetNumber());
    return link;
}

DGCtrlHyperLink::DGCtrlHyperLink()
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
}

DGCtrlHyperLink::~DGCtrlHyperLink() = default;

DGCtrlHyperLink* DGCtrlHyperLink::Get(LattixCore* grid)
{
    return static_cast<DGCtrlHyperLink*>(grid->GetEdit(s_create));
}

void DGCtrlHyperLink::EditCreate(LattixCore* grid, unsigned kind)
{
    LattixEdit::EditCreate(grid, kind);
    setParent(grid->GetWnd());
    hide();
}

void DGCtrlHyperLink::EditShow(QRect cell)
{
    setGeometry(cell);
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
}

void DGCtrlHyperLink::EditHide()
{
    hide();
}

QWidget* DGCtrlHyperLink::EditWindow()
{
    return this;
}

void DGCtrlHyperLink::EditButtonEvent()
{
    if (m_pGrid)
        m_pGrid->OnEditEvent(2, 0, 0);
}

void DGCtrlHyperLink::SetText(LattixData& data, const QString& text, const DGHyperLinkStyle* style)
{
    m_style = style ? *style : DGHyperLinkStyle();
    if (m_style.back == 0xFFFFFFFF)
        m_style.back = data.GetBackColor();
    m_font = m_style.font ? *m_style.font : data.GetGrid()->GetGridFont();
    m_style.font = nullptr;
    m_strText = text;
    update();
}

QRect DGCtrlHyperLink::GetLinkRect(
    const QString& text, const QRect& cell, const QFont& font, int align)
{
    if (text.isEmpty())
        return QRect();
    const QRect inner = cell.adjusted(2, 0, -1, 0);
    return QFontMetrics(font).boundingRect(inner, align | Qt::TextSingleLine, text);
}

bool DGCtrlHyperLink::IsPtOnLink(QPoint point) const
{
    return rect().contains(point)
        && GetLinkRect(m_strText, rect(), m_font, m_style.align).contains(point);
}

void DGCtrlHyperLink::Paint(
    QPainter& dc, const QRect& rect, const QString& text, const DGHyperLinkStyle& style, bool hot)
{
    dc.save();
    dc.setClipRect(rect, Qt::IntersectClip);
    dc.fillRect(rect, QColor::fromRgb(style.back));
    if (!text.isEmpty()) {
        QFont font = style.font ? *style.font : dc.font();
        font.setUnderline(hot);
        dc.setFont(font);
        const QRgb colour = hot ? style.hot : style.link;
        dc.setPen(QColor::fromRgb(colour == 0xFFFFFFFF ? kLinkBlue : colour));
        dc.drawText(rect.adjusted(2, 0, -1, 0), style.align | Qt::TextSingleLine, text);
    }
    dc.restore();
}

void DGCtrlHyperLink::paintEvent(QPaintEvent*)
{
    QPainter dc(this);
    dc.setFont(m_font);
    // The open link always shows its hot look.
    Paint(dc, rect(), m_strText, m_style, true);
}

void DGCtrlHyperLink::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && m_pGrid) {
        if (m_pGrid->OnEditEvent(1, 0, 0) == 0)
            return;
    }
    if (m_pGrid && m_pGrid->TranslateAccelerator(event))
        return;
    QWidget::keyPressEvent(event);
}

void DGCtrlHyperLink::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_pGrid && event->button() == Qt::LeftButton && IsPtOnLink(event->position().toPoint()))
        m_pGrid->OnEditEvent(1, 0, 0);
    QWidget::mouseReleaseEvent(event);
}

void DGCtrlHyperLink::mouseMoveEvent(QMouseEvent* event)
{
    setCursor(IsPtOnLink(event->position().toPoint()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void DGHyperLinkData(LattixData& data, const QString& text, const DGHyperLinkStyle* styleIn)
{
    DGHyperLinkStyle style = styleIn ? *styleIn : DGHyperLinkStyle();
    if (style.back == 0xFFFFFFFF)
        style.back = data.GetBackColor();
    const QFont& font = style.font ? *style.font : data.GetGrid()->GetGridFont();
    if (!style.font)
        style.font = &font;
    switch (data.GetType()) {
    case LattixData::typePaint:
        if (data.GetDrawDC()) {
            DGCtrlHyperLink::Paint(
                *data.GetDrawDC(), *data.GetDrawRect(), text, style, data.IsDrawRollover() != 0);
            data.SetDrawDone();
        }
        break;
    case LattixData::typeRollover:
        if (data.GetRolloverDC() && data.GetRolloverRect())
            DGCtrlHyperLink::Paint(*data.GetRolloverDC(), *data.GetRolloverRect(), text, style,
                data.IsRolloverIn() != 0);
        break;
    case LattixData::typeEditBegin: {
        DGCtrlHyperLink* link = DGCtrlHyperLink::Get(data.GetGrid());
        link->SetText(data, text, styleIn);
        data.SetEdit(link);
        break;
    }
    case LattixData::typeCursor: {
        const QRect* cell = data.GetCursorRect();
        const QPoint* point = data.GetCursorPos();
        bool onLink = false;
        if (cell && point)
            onLink = DGCtrlHyperLink::GetLinkRect(
                text, QRect(QPoint(0, 0), cell->size()), font, style.align)
                         .contains(*point);
        data.SetCursor(onLink ? Qt::PointingHandCursor : Qt::ArrowCursor);
        break;
    }
    case LattixData::typeClipboardWrite:
        data.ClipboardWrite(data.IsNull() ? nullptr : &text);
        break;
    case LattixData::typeTooltipHitTest:
        if (!data.IsNull() && data.GetTooltipRect()
            && ShowsTooltip(text, font, data.GetTooltipRect()->width() - 1))
            data.ShowTooltip();
        break;
    case LattixData::typeTooltipText:
        if (!data.IsNull())
            data.SetTooltipText(text);
        break;
    case LattixData::typeOrderValue:
        if (!data.IsNull())
            data.SetOrderValue(text);
        break;
    default:
        break;
    }
}
