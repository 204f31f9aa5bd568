#pragma once

// The small value types that carry the geometry and look of every print object:
// a requested width (twips, negative for automatic, or a reference to a range of
// columns whose widths add up to it), a print font (tenths of a point, with the
// printer's head and standard styles as special sizes) and a border line.

#include <folion/folion_export.h>

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

class DArchive;
class ScribaWriteRtfArchive;
class DXMLNodePtr;

// A colour stored as 0x00BBGGRR, as fonts, borders and backgrounds keep it.
inline QColor DPColor(unsigned long word)
{
    return QColor(int(word & 0xFF), int((word >> 8) & 0xFF), int((word >> 16) & 0xFF));
}

class FOLION_EXPORT DPSize
{
public:
    enum Kind : unsigned char { kindReference = 0, kindValue = 1 };

    DPSize() = default;
    explicit DPSize(int twips)
        : m_nKind(kindValue)
        , m_nValue1(twips)
    {
    }
    DPSize(long section, long row, long firstColumn, long lastColumn)
        : m_nKind(kindReference)
        , m_nValue1(section)
        , m_nValue2(row)
        , m_nValue3(firstColumn)
        , m_nValue4(lastColumn)
    {
    }

    bool IsValue() const { return m_nKind == kindValue; }
    bool IsReference() const { return m_nKind == kindReference; }
    bool IsAutomatic() const { return m_nKind == kindValue && m_nValue1 < 0; }
    int GetValue() const { return m_nValue1; }
    long GetSection() const { return m_nValue1; }
    long GetRow() const { return m_nValue2; }
    long GetFirstColumn() const { return m_nValue3; }
    long GetLastColumn() const { return m_nValue4; }

    bool operator==(const DPSize& other) const;
    bool operator!=(const DPSize& other) const { return !(*this == other); }

    void Serialize(DArchive& ar);

private:
    unsigned char m_nKind = kindValue;
    qint32 m_nValue1 = -1;
    qint32 m_nValue2 = 0;
    qint32 m_nValue3 = 0;
    qint32 m_nValue4 = 0;
};

class FOLION_EXPORT DPFont
{
public:
    enum Style : unsigned char {
        styleItalic = 1,
        styleBold = 2,
        styleUnderline = 4,
        styleStrikeOut = 8
    };
    enum : short { sizeHead = -1, sizeDefault = -2 };

    DPFont(short size = sizeDefault, const QString& face = QString(), unsigned char style = 0,
        unsigned char charSet = 1);

    void SetHead();
    void SetDefault();
    bool IsHead() const { return m_nSize == sizeHead; }
    bool IsDefault() const { return m_nSize == sizeDefault; }

    const QString& GetName() const { return m_strFace; }
    short GetSize() const { return m_nSize; }
    unsigned char GetStyle() const { return m_nStyle; }
    unsigned char GetCharSet() const { return m_nCharSet; }
    unsigned long GetColor() const { return m_nColor; }
    void SetColor(unsigned long color) { m_nColor = color; }
    QColor GetQColor() const;

    // Half points, rounded to nearest.
    int GetRtfSize() const;
    // 1 bold, 2 italic, 4 underline, 8 strike-out.
    unsigned short GetRtfAttrib() const;
    // The font's face, size, style and colour (its own unless given) as RTF
    // character controls, from the archive's font and colour tables.
    void WriteRtf(ScribaWriteRtfArchive& ar) const;
    void WriteRtf(ScribaWriteRtfArchive& ar, const QColor& color) const;

    // "Arial, 10, Grassetto" or the style name; SetText reads the same form.
    QString GetText() const;
    void SetText(const QString& text);

    // The font at a resolution: its size becomes a pixel size, so that measuring does
    // not depend on the resolution of whatever device measures it.
    QFont ToQFont(int ppi) const;
    // The font as a platform font of no device: face, italic, bold, underline and
    // strike-out, and the size in points (tenths / 10) when it is a size of its
    // own; the caller makes it a size of its device. SetLogFont takes them back,
    // bold only for the bold weight, with colour 0.
    void GetLogFont(QFont& font) const;
    void SetLogFont(const QFont& font);

    bool operator!=(const DPFont& other) const;
    bool operator==(const DPFont& other) const { return !(*this != other); }

    // The font's values inside the given element, or inside its first child of that
    // name (nothing happens when there is none).
    void XMLLoad(const DXMLNodePtr& node, const char* name = nullptr);
    void XMLWrite(const DXMLNodePtr& node, const char* name = nullptr) const;

    void Serialize(DArchive& ar);

private:
    short m_nSize;
    unsigned char m_nStyle;
    unsigned char m_nCharSet;
    unsigned long m_nColor = 0;
    QString m_strFace;
};

class FOLION_EXPORT DPBorder
{
public:
    enum LineStyle_e {
        none = 0,
        solid = 1,
        dash = 2,
        dot = 3,
        dashDot = 4,
        dashDotDot = 5,
        doubleLine = 6,
        thinThickMedium = 7,
        thickThinMedium = 8,
        thinThickLarge = 9,
        thickThinLarge = 10,
    };

    DPBorder() = default;
    DPBorder(int size, LineStyle_e style)
        : m_nSize(size)
        , m_nStyle(style)
    {
    }

    bool IsNull() const { return m_nStyle == none || m_nSize <= 0; }
    int GetSize() const { return m_nSize; }
    void SetSize(int size);
    LineStyle_e GetStyle() const { return m_nStyle; }
    void SetStyle(LineStyle_e style) { m_nStyle = style; }
    unsigned long GetColor() const { return m_nColor; }
    void SetColor(unsigned long color) { m_nColor = color; }

    int CountLine() const;
    int GetLogicalSize() const;
    // Pixels of line 0 or 1 and of the space between, at a resolution.
    int GetLineSize(int line, int ppi) const;
    int GetSpaceSize(int ppi) const;
    // Extent across the line at a resolution (all lines and the space).
    int GetExtent(int ppi) const;
    // The dash pattern of the style along the line: alternating dash and gap
    // lengths in pixels at a resolution (each pattern unit is the border's size,
    // at least 1 pixel); empty for a continuous line.
    QList<int> GetDashPattern(int ppi) const;
    // The border as RTF: the caller's control word (the side it stands on), the
    // style's word, "brdrw" with the width in twips and "brdrcf" with the colour
    // in the file's colour table; nothing for a null border.
    void WriteRtf(ScribaWriteRtfArchive& ar, const char* word) const;

    bool operator==(const DPBorder& other) const;
    bool operator!=(const DPBorder& other) const { return !(*this == other); }

    void Serialize(DArchive& ar);
    // 1 when the element held a valid style; the border is null otherwise.
    int XMLLoad(const DXMLNodePtr& node, const char* name = nullptr);
    void XMLWrite(const DXMLNodePtr& node, const char* name = nullptr) const;

    static const DPBorder Null;

private:
    int m_nSize = 0;
    unsigned long m_nColor = 0;
    LineStyle_e m_nStyle = none;
};

// The horizontal pieces of one border line (the separator under a line of
// heads, say): segments sorted by start that never overlap. A segment added
// fills only what is free, and touching segments of equal borders merge. The
// flags of a segment: 0x10 its start joins the border it continues from, 0x20
// its end joins the border that follows.
class FOLION_EXPORT DPBorderList
{
public:
    struct BorderSize_t
    {
        int start = 0;
        int length = 0;
        unsigned char flags = 0;
        DPBorder border;
        int End() const { return start + length; }
    };

    void RemoveAll() { m_segments.clear(); }
    int GetSize() const { return static_cast<int>(m_segments.size()); }
    const BorderSize_t& operator[](int index) const { return m_segments[index]; }
    void Add(int start, int length, const DPBorder& border, unsigned char flags);
    void Add(const DPBorderList& other);
    // The largest extent across among the segments' borders at a resolution.
    int GetHeight(int ppi) const;

private:
    QList<BorderSize_t> m_segments;
};

// twips to pixels at a resolution, rounded to nearest.
inline int DPMetricToPixel(int twips, int ppi)
{
    const long long v = static_cast<long long>(twips) * ppi;
    return static_cast<int>(v >= 0 ? (v + 720) / 1440 : (v - 720) / 1440);
}
inline int DPPixelToMetric(int pixels, int ppi)
{
    if (ppi <= 0)
        return 0;
    const long long v = static_cast<long long>(pixels) * 1440;
    return static_cast<int>(v >= 0 ? (v + ppi / 2) / ppi : (v - ppi / 2) / ppi);
}
