#include <folion/DPPage.h>
#include <folion/DPSize.h>

#include <QPen>

DPPageLayout::~DPPageLayout() = default;

void DPPage::AddUserPart(int height)
{
    if (m_pLayout)
        m_pLayout->AddLayoutUserPart(height);
    else
        AddPart(DPPagePart::kindUser, 0, height);
}

DPPage::DPPage() = default;

DPPage::~DPPage()
{
    if (m_painter)
        m_painter->end();
}

void DPPage::Begin(int number, const QSize& size, int ppi)
{
    if (m_painter)
        m_painter->end();
    m_painter.reset();
    m_picture = std::make_unique<QPicture>();
    m_picture->setBoundingRect(QRect(QPoint(0, 0), size));
    m_painter = std::make_unique<QPainter>(m_picture.get());
    m_nPage = number;
    m_nPPI = ppi;
    m_parts.clear();
    m_pMetrics = nullptr;
    m_font = QFont();
    m_painter->setFont(m_font);
}

QPicture DPPage::End()
{
    if (!m_painter)
        return QPicture();
    m_painter->end();
    m_painter.reset();
    QPicture picture = *m_picture;
    m_picture.reset();
    return picture;
}

void DPPage::SelectFont(const QFont& font)
{
    if (m_pMetrics && font == m_font)
        return;
    m_font = font;
    const QString key = font.key();
    auto it = m_metrics.find(key);
    if (it == m_metrics.end())
        it = m_metrics.insert(key, QFontMetricsF(font));
    m_pMetrics = &it.value();
    auto advances = m_advances.find(key);
    if (advances == m_advances.end()) {
        advances = m_advances.insert(key, Advances());
        std::fill(std::begin(advances->width), std::end(advances->width), -1.0);
    }
    m_pAdvances = &advances.value();
    if (m_painter)
        m_painter->setFont(font);
}

const QFontMetricsF& DPPage::GetMetrics()
{
    if (!m_pMetrics)
        SelectFont(m_font);
    return *m_pMetrics;
}

double DPPage::TextWidth(QStringView text)
{
    const QFontMetricsF& metrics = GetMetrics();
    // Fonts are built without kerning, so a Latin-1 text that cannot form a ligature
    // (they all begin with "f") is as wide as the sum of its characters' advances;
    // anything else is shaped.
    double sum = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 256 || u == u'f' || !m_pAdvances || m_font.kerning())
            return metrics.horizontalAdvance(text.toString());
        double& advance = m_pAdvances->width[u];
        if (advance < 0)
            advance = metrics.horizontalAdvance(c);
        sum += advance;
    }
    return sum;
}

void DPPage::CalcolateText(const QString& text, int width, TextLines& lines)
{
    const QFontMetricsF& metrics = GetMetrics();
    lines.lines.clear();
    lines.text = text;
    if (text.isEmpty()) {
        lines.lineHeight = 0;
        lines.ascent = 0;
        return;
    }
    // The common case: one line that fits, measured from the advances.
    if (!text.contains(QLatin1Char('\n')) && !text.endsWith(QLatin1Char(' '))) {
        const double whole = TextWidth(text);
        if (whole <= std::max(1, width)) {
            lines.lineHeight
                = static_cast<int>(std::ceil(metrics.height() + std::max(0.0, metrics.leading())));
            lines.ascent = static_cast<int>(std::ceil(metrics.ascent()));
            TextLine line;
            line.length = static_cast<int>(text.size());
            line.breaks = static_cast<int>(text.count(QLatin1Char(' ')));
            line.width = static_cast<int>(std::ceil(whole));
            lines.lines.append(line);
            return;
        }
    }
    CalcolateText(text, metrics, width, lines);
}

void DPPage::CalcolateText(
    const QString& text, const QFontMetricsF& metrics, int width, TextLines& lines)
{
    lines.lines.clear();
    lines.text = text;
    if (text.isEmpty()) {
        lines.lineHeight = 0;
        lines.ascent = 0;
        return;
    }
    lines.lineHeight
        = static_cast<int>(std::ceil(metrics.height() + std::max(0.0, metrics.leading())));
    lines.ascent = static_cast<int>(std::ceil(metrics.ascent()));
    const int n = static_cast<int>(text.size());
    const double limit = std::max(1, width);
    // Most cells hold one short line: measured whole, without walking it.
    if (!text.contains(QLatin1Char('\n')) && !text.endsWith(QLatin1Char(' '))) {
        const double whole = metrics.horizontalAdvance(text);
        if (whole <= limit) {
            TextLine line;
            line.start = 0;
            line.length = n;
            line.breaks = static_cast<int>(text.count(QLatin1Char(' ')));
            line.width = static_cast<int>(std::ceil(whole));
            lines.lines.append(line);
            return;
        }
    }
    // A line from its start to where it breaks, without its trailing blanks.
    auto addLine = [&](int lineStart, int stop) {
        while (stop > lineStart && text[stop - 1] == QLatin1Char(' '))
            --stop;
        TextLine line;
        line.start = lineStart;
        line.length = stop - lineStart;
        line.breaks = static_cast<int>(
            QStringView(text).mid(lineStart, line.length).count(QLatin1Char(' ')));
        line.width = static_cast<int>(
            std::ceil(metrics.horizontalAdvance(text.mid(lineStart, line.length))));
        lines.lines.append(line);
    };
    int start = 0;
    while (start <= n) {
        // One paragraph: up to the next line feed.
        int end = static_cast<int>(text.indexOf(QLatin1Char('\n'), start));
        if (end < 0)
            end = n;
        int lineStart = start;
        while (true) {
            int paraEnd = end;
            while (paraEnd > lineStart && text[paraEnd - 1] == QLatin1Char('\r'))
                --paraEnd;
            double advance = 0;
            int lastBlank = -1;
            int i = lineStart;
            int fitEnd = paraEnd;
            for (; i < paraEnd; ++i) {
                const double w = metrics.horizontalAdvance(text[i]);
                if (advance + w > limit && i > lineStart && text[i] != QLatin1Char(' ')) {
                    fitEnd = i;
                    break;
                }
                if (text[i] == QLatin1Char(' '))
                    lastBlank = i;
                advance += w;
            }
            if (i >= paraEnd) {
                addLine(lineStart, paraEnd);
                break;
            }
            int breakAt = lastBlank > lineStart ? lastBlank : fitEnd;
            addLine(lineStart, breakAt);
            lineStart = breakAt;
            while (lineStart < paraEnd && text[lineStart] == QLatin1Char(' '))
                ++lineStart;
            if (lineStart >= paraEnd)
                break;
        }
        if (end >= n)
            break;
        start = end + 1;
    }
}

void DPPage::SetTextColor(const QColor& color)
{
    if (m_painter)
        m_painter->setPen(color);
}

unsigned DPPage::HorizontalAlign(unsigned align)
{
    if (align & alignCenter)
        return alignCenter;
    if (align & alignRight)
        return alignRight;
    if (align & alignJustify)
        return alignJustify;
    return alignLeft;
}

void DPPage::DrawTextA(
    const QRect& rect, unsigned align, const TextLines& lines, int first, int last)
{
    if (!m_painter)
        return;
    last = std::min(last, static_cast<int>(lines.lines.size()));
    if ((align & alignClip) && lines.lineHeight > 0)
        last = std::min(last, first + std::max(0, rect.height() / lines.lineHeight));
    int y = rect.top();
    if (align & alignVMask) {
        const int free = rect.height() - std::max(0, last - first) * lines.lineHeight;
        if (free > 0)
            y += (align & alignVCenter) ? free / 2 : free;
    }
    for (int i = first; i < last; ++i) {
        const TextLine& line = lines.lines[i];
        int x = rect.left();
        switch (HorizontalAlign(align)) {
        case alignCenter:
            x += (rect.width() - line.width) / 2;
            break;
        case alignRight:
            x += rect.width() - line.width;
            break;
        case alignJustify:
            if (line.breaks > 0 && rect.width() > line.width) {
                DrawJustified(QPoint(x, y + lines.ascent), rect.width() - line.width,
                    lines.text.mid(line.start, line.length), line.breaks);
                y += lines.lineHeight;
                continue;
            }
            break;
        default:
            break;
        }
        m_painter->drawText(QPoint(x, y + lines.ascent), lines.text.mid(line.start, line.length));
        y += lines.lineHeight;
    }
}

void DPPage::DrawJustified(const QPoint& origin, int extra, const QString& text, int breaks)
{
    // The free width goes to the blanks, the first ones taking what the division
    // leaves over, so that the line ends exactly at the right edge.
    const QFontMetricsF& metrics = GetMetrics();
    const int share = extra / breaks;
    int rest = extra % breaks;
    double x = origin.x();
    int start = 0;
    for (int i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != QLatin1Char(' '))
            continue;
        const QString word = text.mid(start, i - start);
        if (!word.isEmpty())
            m_painter->drawText(QPointF(x, origin.y()), word);
        x += metrics.horizontalAdvance(word);
        if (i < text.size()) {
            x += metrics.horizontalAdvance(QLatin1Char(' ')) + share + (rest > 0 ? 1 : 0);
            if (rest > 0)
                --rest;
        }
        start = i + 1;
    }
}

void DPPage::DrawText(const QRect& rect, unsigned align, const QString& text)
{
    if (!m_painter || text.isEmpty())
        return;
    const QFontMetricsF& metrics = GetMetrics();
    const int width = static_cast<int>(std::ceil(metrics.horizontalAdvance(text)));
    int x = rect.left();
    if (HorizontalAlign(align) == alignCenter)
        x += (rect.width() - width) / 2;
    else if (HorizontalAlign(align) == alignRight)
        x += rect.width() - width;
    m_painter->drawText(
        QPoint(x, rect.top() + static_cast<int>(std::ceil(metrics.ascent()))), text);
}

namespace {

// Lays a line of a border along its length: whole, or in the dashes of its
// pattern, restarting the pattern at the line's start.
void DrawBorderLine(QPainter& painter, const QColor& color, const QList<int>& pattern,
    bool vertical, int from, int to, int across, int size)
{
    auto piece = [&](int start, int length) {
        if (length <= 0)
            return;
        painter.fillRect(
            vertical ? QRect(across, start, size, length) : QRect(start, across, length, size),
            color);
    };
    if (pattern.isEmpty()) {
        piece(from, to - from);
        return;
    }
    int at = from;
    for (int i = 0; at < to; i = (i + 1) % pattern.size()) {
        if (i % 2 == 0)
            piece(at, std::min(pattern[i], to - at));
        at += pattern[i];
    }
}

} // namespace

void DPPage::HBorder(const DPBorder& border, int left, int right, int y)
{
    Border(border, left, right, y, false);
}

void DPPage::VBorder(const DPBorder& border, int top, int bottom, int x)
{
    Border(border, top, bottom, x, true);
}

void DPPage::Border(const DPBorder& border, int from, int to, int at, bool vertical)
{
    if (!m_painter || border.IsNull())
        return;
    const QColor color = DPColor(border.GetColor());
    const QList<int> pattern = border.GetDashPattern(m_nPPI);
    const int line1 = border.GetLineSize(0, m_nPPI);
    DrawBorderLine(*m_painter, color, pattern, vertical, from, to, at, line1);
    if (border.CountLine() > 1) {
        const int at2 = at + line1 + border.GetSpaceSize(m_nPPI);
        DrawBorderLine(
            *m_painter, color, pattern, vertical, from, to, at2, border.GetLineSize(1, m_nPPI));
    }
}

void DPPage::FillBackground(const QRect& rect, unsigned long color)
{
    if (!m_painter || (color & 0xFFFFFFFFu) == 0xFFFFFFFFu || rect.isEmpty())
        return;
    m_painter->fillRect(rect, DPColor(color));
}

void DPPage::AddPart(unsigned char kind, qint32 id, qint32 extent)
{
    DPPagePart part;
    part.kind = kind;
    part.id = id;
    part.extent = extent;
    m_parts.append(part);
}

void DPMemPage::Clear()
{
    *this = DPMemPage();
}
