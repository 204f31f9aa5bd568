#pragma once

// A page being drawn: a QPicture recorded in the device pixels of its section, with
// the measuring of plain texts into lines (TextLines) and the drawing of texts and
// borders. A page held in memory after storing is a DPMemPage.

#include <folion/folion_export.h>

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QList>
#include <QPainter>
#include <QPicture>
#include <QRect>
#include <QString>

#include <memory>

class DPBorder;
class DPRow;
class DPSection;

// What the pagination tells the page it draws: where drawing stands, how far
// down it may go, and the heights of a row's heads and feet on this page. Rows
// of modules that draw content of their own while the page is paginated ask the
// page (DPPage::GetDrawBottom, GetDrawHeight, AddUserPart).
class FOLION_EXPORT DPPageLayout
{
public:
    virtual ~DPPageLayout();
    // The row and section being paginated; null none.
    virtual DPRow* GetLayoutRow() const = 0;
    virtual DPSection* GetLayoutSection() const = 0;
    // The drawing position (pixels from the top of the sheet).
    virtual int GetLayoutPosition() const = 0;
    // The lowest the content may reach: the drawing area's bottom less the page
    // feet and the carried-total band of the row being paginated.
    virtual int GetLayoutBottom() const = 0;
    // The height of the drawing area less the page heads and feet of the row
    // being paginated: what a whole page gives the row's content.
    virtual int GetLayoutHeight() const = 0;
    // A band drawn by the caller: recorded as a user part, the position moves
    // down by its height.
    virtual void AddLayoutUserPart(int height) = 0;
    // The height of the lines of a kind of a row's heads or feet on the page.
    virtual int GetHeadFootHeight(DPRow* row, bool foot, unsigned char kind) = 0;
};

// One band of a page, as the layout tools find the objects under the mouse.
struct FOLION_EXPORT DPPagePart
{
    enum Kind : unsigned char {
        kindPageHead = 1,
        kindRowHead = 2,
        kindRow = 3,
        kindRowFoot = 4,
        kindPageFoot = 5,
        kindUser = 9,
        kindBlank = 15
    };
    unsigned char kind = kindBlank;
    qint32 id = 0;
    qint32 extent = 0;
};

class FOLION_EXPORT DPPage
{
public:
    // Alignment bits of texts, shared by the style of heads and feet and the
    // alignment word of columns. Across: 0 automatic (left for texts), 1 left,
    // 2 centred, 4 right (centred wins when both are set), 8 justified. Down: 0 top,
    // 0x10 bottom, 0x20 centred. 0x40 clipped: the lines that do not fit in the
    // rectangle are not drawn.
    enum : unsigned {
        alignAutomatic = 0,
        alignLeft = 1,
        alignCenter = 2,
        alignRight = 4,
        alignJustify = 8,
        alignMask = 0x0F,
        alignBottom = 0x10,
        alignVCenter = 0x20,
        alignVMask = 0x30,
        alignClip = 0x40
    };
    // The horizontal part of an alignment word reduced to one of left, centre,
    // right or justified (automatic and unknown bits read as left).
    static unsigned HorizontalAlign(unsigned align);

    struct TextLine
    {
        int start = 0;
        int length = 0;
        int breaks = 0;
        int width = 0;
    };
    struct TextLines
    {
        int lineHeight = 0;
        int ascent = 0;
        QList<TextLine> lines;
        QString text;
        void Clear()
        {
            lineHeight = 0;
            ascent = 0;
            lines.clear();
            text.clear();
        }
    };

    DPPage();
    ~DPPage();
    DPPage(const DPPage&) = delete;
    DPPage& operator=(const DPPage&) = delete;

    // Starts recording page number on a sheet of that size (pixels) at a resolution.
    void Begin(int number, const QSize& size, int ppi);
    // Ends the recording and hands the picture over.
    QPicture End();
    bool IsOpen() const { return m_painter != nullptr; }

    int GetPage() const { return m_nPage; }
    void SetPage(int number) { m_nPage = number; }

    // The pagination that draws the page; null outside one (then the page has no
    // row, the positions are 0 and a user part moves nothing).
    void SetLayout(DPPageLayout* layout) { m_pLayout = layout; }
    DPPageLayout* GetLayout() const { return m_pLayout; }
    DPRow* GetRow() const { return m_pLayout ? m_pLayout->GetLayoutRow() : nullptr; }
    DPSection* GetSection() const { return m_pLayout ? m_pLayout->GetLayoutSection() : nullptr; }
    int GetCurrDrawPosition() const { return m_pLayout ? m_pLayout->GetLayoutPosition() : 0; }
    // The bottom of the drawing area less, with a row, its page feet.
    int GetDrawBottom() const { return m_pLayout ? m_pLayout->GetLayoutBottom() : 0; }
    // The height of the drawing area less, with a row, its page heads and feet.
    int GetDrawHeight() const { return m_pLayout ? m_pLayout->GetLayoutHeight() : 0; }
    // A band the caller drew itself: a user part of that height, and the drawing
    // position moves down by it (the height is not tested).
    void AddUserPart(int height);
    int GetPPI() const { return m_nPPI; }
    QPainter* GetDC() const { return m_painter.get(); }

    void SelectFont(const QFont& font);
    // The colour texts are drawn in from now on.
    void SetTextColor(const QColor& color);
    const QFont& GetFont() const { return m_font; }
    const QFontMetricsF& GetMetrics();

    // Breaks the text into lines no wider than width pixels with the selected font:
    // at line feeds, else after the last blank that fits, else (a word wider than
    // the line) at the last character that fits; blanks at a break are dropped.
    void CalcolateText(const QString& text, int width, TextLines& lines);
    static void CalcolateText(
        const QString& text, const QFontMetricsF& metrics, int width, TextLines& lines);
    // The width of a text with the selected font.
    double TextWidth(QStringView text);
    // Draws lines first to last (exclusive) of the measured text in the rectangle;
    // with a vertical alignment bit the block of lines moves down to the bottom of
    // the rectangle or to its middle (never above its top). Clipped, the drawing
    // ends at the first line that does not fit, and the lines that fit are the
    // block that is aligned.
    void DrawTextA(const QRect& rect, unsigned align, const TextLines& lines, int first, int last);
    // One line of text without measuring, clipped to nothing.
    void DrawText(const QRect& rect, unsigned align, const QString& text);

    // A horizontal border with its top at y, and a vertical one with its left at x.
    void HBorder(const DPBorder& border, int left, int right, int y);
    void VBorder(const DPBorder& border, int top, int bottom, int x);
    // Paints a rectangle with a colour 0x00BBGGRR; 0xFFFFFFFF (automatic) paints nothing.
    void FillBackground(const QRect& rect, unsigned long color);

    void AddPart(unsigned char kind, qint32 id, qint32 extent);
    const QList<DPPagePart>& GetParts() const { return m_parts; }

private:
    // One border line (or two for a double one) along from..to at the position.
    void Border(const DPBorder& border, int from, int to, int at, bool vertical);
    void DrawJustified(const QPoint& origin, int extra, const QString& text, int breaks);

    std::unique_ptr<QPicture> m_picture;
    std::unique_ptr<QPainter> m_painter;
    DPPageLayout* m_pLayout = nullptr;
    int m_nPage = 0;
    int m_nPPI = 600;
    QFont m_font;
    QHash<QString, QFontMetricsF> m_metrics;
    const QFontMetricsF* m_pMetrics = nullptr;
    // Advances of the Latin-1 characters of the selected font, -1 until measured.
    struct Advances
    {
        double width[256];
    };
    QHash<QString, Advances> m_advances;
    Advances* m_pAdvances = nullptr;
    QList<DPPagePart> m_parts;
};

// A stored page loaded again: its picture and what the layout tools need of it.
class FOLION_EXPORT DPMemPage
{
public:
    void Clear();

    int m_nPage = 0;
    QPicture m_picture;
    qint32 m_nDocument = 0;
    qint32 m_nSection = 0;
    qint32 m_nRow = 0;
    QRect m_margins;
    QList<DPPagePart> m_parts;
    // The section's sheet: printable size, physical size, resolution, orientation.
    QSize m_pageSize;
    QSize m_physicalSize;
    int m_nPPIx = 600;
    int m_nPPIy = 600;
    quint16 m_nOrientation = 1;
};
