#include <folion/DAvedeer.h>
#include <folion/DPPreview.h>
#include <folion/DPRulerBar.h>
#include <folion/DPSection.h>
#include <folion/Folion.h>

#include <QPainter>
#include <QScrollBar>

namespace {

int MulDiv(long long a, long long b, long long c)
{
    return c == 0 ? 0 : static_cast<int>((a * b + (a * b >= 0 ? c / 2 : -c / 2)) / c);
}

} // namespace

DPRulerBar::DPRulerBar(DPPreview* preview, Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent)
    , m_pPreview(preview)
    , m_orientation(orientation)
    , m_unit(DUnit::GetUnit())
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(false);
}

int DPRulerBar::TwipsToPixels(int twips, int slot) const
{
    const QSize res = m_pPreview->GetScreenResolution();
    const int dpi = m_orientation == Qt::Horizontal ? res.width() : res.height();
    return MulDiv(MulDiv(twips, dpi, 1440), m_pPreview->GetPageInfo(slot).scale, 100);
}

int DPRulerBar::PixelsToTwips(int pixels, int slot) const
{
    const QSize res = m_pPreview->GetScreenResolution();
    const int dpi = m_orientation == Qt::Horizontal ? res.width() : res.height();
    const int scale = std::max(1, m_pPreview->GetPageInfo(slot).scale);
    return MulDiv(MulDiv(pixels, 1440, std::max(1, dpi)), 100, scale);
}

void DPRulerBar::CheckUnit()
{
    if (DUnit::GetTPU() != m_unit.m_nTPU) {
        m_unit = DUnit::GetUnit();
        update();
    }
}

void DPRulerBar::FollowPreview()
{
    CheckUnit();
    const QPoint scroll(
        m_pPreview->horizontalScrollBar()->value(), m_pPreview->verticalScrollBar()->value());
    if (m_nZoomState == m_pPreview->GetZoomState()
        && m_nPages == static_cast<int>(m_pPreview->GetPagesShown())
        && m_nPage == static_cast<int>(m_pPreview->GetCurrentPage())) {
        if (scroll != m_scroll) {
            m_scroll = scroll;
            update();
        }
        return;
    }
    m_nZoomState = m_pPreview->GetZoomState();
    m_nPages = static_cast<int>(m_pPreview->GetPagesShown());
    m_nPage = static_cast<int>(m_pPreview->GetCurrentPage());
    m_scroll = scroll;
    update();
}

void DPRulerBar::DrawMarker(int position)
{
    m_nMarker = position;
    update();
}

QList<DPRulerBar::Tick_t> DPRulerBar::Ticks(int slot) const
{
    QList<Tick_t> ticks;
    const DPPreview::PageInfo_t& info = m_pPreview->GetPageInfo(slot);
    if (!info.IsPositioned() || m_unit.m_nTPU == 0)
        return ticks;
    const QFontMetrics metrics(font());
    const int t = metrics.horizontalAdvance(QStringLiteral("000"));
    const int length
        = m_orientation == Qt::Horizontal ? info.rectContent.width() : info.rectContent.height();
    const int L = PixelsToTwips(length, slot);
    const int small = std::max(1, m_unit.m_nSmallDiv);
    const int medium = std::max(1, m_unit.m_nMediumDiv);
    const int large = std::max(1, m_unit.m_nLargeDiv);
    if (TwipsToPixels(small * std::max(1, large / (2 * small)), slot) > t)
        for (int v = small; v < L; v += small)
            if (v % large)
                ticks.append({TwipsToPixels(v, slot), 2, QString()});
    if (TwipsToPixels(2 * medium, slot) > t)
        for (int v = medium; v < L; v += medium)
            if (v % large)
                ticks.append({TwipsToPixels(v, slot), 5, QString()});
    int step = large;
    while (step > 0 && TwipsToPixels(step, slot) <= t && step < (1 << 28))
        step *= 2;
    if (step > 0)
        for (int v = step; v < L; v += step)
            ticks.append({TwipsToPixels(v, slot), 0, QString::number(v / m_unit.m_nTPU)});
    return ticks;
}

void DPRulerBar::paintEvent(QPaintEvent*)
{
    ++m_nPaints;
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    if (m_unit.m_nTPU == 0)
        return;
    const bool horizontal = m_orientation == Qt::Horizontal;
    const QPoint origin = m_pPreview->GetScrollOrigin();
    DAvedeer* printer = m_pPreview->GetPrinter();
    for (int slot = 0; slot < static_cast<int>(m_pPreview->GetPagesShown()); ++slot) {
        const DPPreview::PageInfo_t& info = m_pPreview->GetPageInfo(slot);
        if (!info.IsPositioned())
            continue;
        // The paper's edge along the ruler, in the ruler's coordinates.
        const QRect content = info.rectContent.translated(origin);
        const int start = horizontal ? content.left() : content.top();
        const int w = horizontal ? content.width() : content.height();
        const int p
            = (horizontal ? info.sizePrintableOffset.width() : info.sizePrintableOffset.height())
            - 1;
        const auto band = [&](int from, int to, const QBrush& brush) {
            if (to <= from)
                return;
            if (horizontal)
                painter.fillRect(QRect(start + from, 6, to - from, 13), brush);
            else
                painter.fillRect(QRect(6, start + from, 13, to - from), brush);
        };
        const QColor marginColor = palette().color(QPalette::Mid);
        band(0, p, marginColor);
        band(w - p, w, marginColor);
        int low = p;
        int high = w - p;
        // The section's margins, halftone.
        if (printer) {
            const DPMemPage& mem = info.memPage;
            if (Folion* print = printer->PrintFind(mem.m_nDocument))
                if (DPSection* section = print->SectionFind(mem.m_nSection)) {
                    const QRect margin = section->GetMargin();
                    const int before
                        = TwipsToPixels(horizontal ? margin.left() : margin.top(), slot);
                    const int after
                        = TwipsToPixels(horizontal ? margin.right() : margin.bottom(), slot);
                    const QBrush halftone(marginColor, Qt::Dense4Pattern);
                    if (before > 0) {
                        band(low, low + before, halftone);
                        low += before;
                    }
                    if (after > 0) {
                        band(high - after, high, halftone);
                        high -= after;
                    }
                }
        }
        band(low, high, palette().color(QPalette::Base));
        painter.setPen(palette().color(QPalette::WindowText));
        QFont small = font();
        small.setPixelSize(9);
        painter.setFont(small);
        for (const Tick_t& tick : Ticks(slot)) {
            const int at = start + tick.position;
            if (tick.length > 0) {
                const int half = tick.length / 2;
                if (horizontal)
                    painter.drawLine(at, 12 - half, at, 12 - half + tick.length);
                else
                    painter.drawLine(12 - half, at, 12 - half + tick.length, at);
            } else {
                const QRect box
                    = horizontal ? QRect(at - 20, 6, 40, 13) : QRect(6, at - 20, 13, 40);
                painter.drawText(box, Qt::AlignCenter, tick.label);
            }
        }
    }
    if (m_nMarker != 2147483647) {
        painter.setPen(Qt::black);
        if (horizontal)
            painter.drawLine(m_nMarker, 0, m_nMarker, height());
        else
            painter.drawLine(0, m_nMarker, width(), m_nMarker);
    }
}
