#include <folion/DPSize.h>
#include <folion/Folion.h>

#include <kernix/DArchive.h>
#include <kernix/DXMLDocument.h>
#include <kernix/DXMLValue.h>

#include <scriba/ScribaWriteRtfArchive.h>

#include <QStringList>

namespace {

enum : unsigned {
    strHead = 15061,
    strDefault = 15062,
    strBold = 15063,
    strItalic = 15064,
    strUnderline = 15065,
    strStrikeOut = 15066,
};

QString CutFace(const QString& face)
{
    return face.left(31);
}

DXMLNodePtr Target(const DXMLNodePtr& node, const char* name, bool create)
{
    if (!name)
        return node;
    if (create)
        return DXMLCreate(node, name);
    return DXMLSelectSingle(node, name);
}

struct BorderStyle
{
    int lines;
    int logical;
    int line1;
    int space;
    int line2;
};

constexpr BorderStyle s_styles[] = {
    {0, 1, 0, 0, 0},
    {1, 1, 1, 0, 0},
    {1, 1, 1, 0, 0},
    {1, 1, 1, 0, 0},
    {1, 1, 1, 0, 0},
    {1, 1, 1, 0, 0},
    {2, 5, 1, 3, 1},
    {2, 6, 3, 2, 1},
    {2, 6, 1, 2, 3},
    {2, 8, 3, 4, 1},
    {2, 8, 1, 4, 3},
};

int MulDiv(long long a, long long b, long long c)
{
    if (c == 0)
        return 0;
    const long long v = a * b;
    return static_cast<int>(v >= 0 ? (v + c / 2) / c : (v - c / 2) / c);
}

} // namespace

// ---- DPSize ----------------------------------------------------------------------

bool DPSize::operator==(const DPSize& other) const
{
    if (m_nKind != other.m_nKind)
        return false;
    if (m_nKind == kindValue)
        return m_nValue1 == other.m_nValue1;
    return m_nValue1 == other.m_nValue1 && m_nValue2 == other.m_nValue2
        && m_nValue3 == other.m_nValue3 && m_nValue4 == other.m_nValue4;
}

void DPSize::Serialize(DArchive& ar)
{
    if (ar.IsStoring()) {
        ar << quint8(m_nKind);
        if (m_nKind == kindReference)
            ar << m_nValue1 << m_nValue2 << m_nValue3 << m_nValue4;
        else if (m_nKind == kindValue)
            ar << m_nValue1;
    } else {
        quint8 kind = 0;
        ar >> kind;
        m_nKind = kind;
        if (m_nKind == kindReference)
            ar >> m_nValue1 >> m_nValue2 >> m_nValue3 >> m_nValue4;
        else if (m_nKind == kindValue)
            ar >> m_nValue1;
    }
}

// ---- DPFont ----------------------------------------------------------------------

DPFont::DPFont(short size, const QString& face, unsigned char style, unsigned char charSet)
    : m_nSize(size)
    , m_nStyle(style)
    , m_nCharSet(charSet)
    , m_strFace(CutFace(face))
{
}

void DPFont::SetHead()
{
    m_nSize = sizeHead;
    m_nStyle = 0;
    m_nCharSet = 1;
    m_strFace.clear();
    m_nColor = 0;
}

void DPFont::SetDefault()
{
    SetHead();
    m_nSize = sizeDefault;
}

QColor DPFont::GetQColor() const
{
    if (m_nColor == 0xFFFFFFFFul)
        return QColor(Qt::black);
    return DPColor(m_nColor);
}

int DPFont::GetRtfSize() const
{
    const long long v = static_cast<long long>(m_nSize) * 2;
    return static_cast<int>(v >= 0 ? (v + 5) / 10 : (v - 5) / 10);
}

unsigned short DPFont::GetRtfAttrib() const
{
    unsigned short attrib = 0;
    if (m_nStyle & styleBold)
        attrib |= 1;
    if (m_nStyle & styleItalic)
        attrib |= 2;
    if (m_nStyle & styleUnderline)
        attrib |= 4;
    if (m_nStyle & styleStrikeOut)
        attrib |= 8;
    return attrib;
}

void DPFont::WriteRtf(ScribaWriteRtfArchive& ar) const
{
    WriteRtf(ar, GetQColor());
}

void DPFont::WriteRtf(ScribaWriteRtfArchive& ar, const QColor& color) const
{
    ar.Control("f", ar.GetFontTable(GetName()));
    ar.Control("fs", m_nSize > 0 ? GetRtfSize() : 20);
    const unsigned short attrib = GetRtfAttrib();
    if (attrib & 1)
        ar.Control("b");
    if (attrib & 2)
        ar.Control("i");
    if (attrib & 4)
        ar.Control("ul");
    if (attrib & 8)
        ar.Control("strike");
    ar.Control("cf", ar.GetColorTable(color));
}

QString DPFont::GetText() const
{
    if (m_nSize == sizeHead)
        return FolionLoadString(strHead);
    if (m_nSize == sizeDefault)
        return FolionLoadString(strDefault);
    QString text = QStringLiteral("%1, %2").arg(m_strFace).arg(m_nSize / 10);
    if (m_nStyle & styleBold)
        text += QStringLiteral(", ") + FolionLoadString(strBold);
    if (m_nStyle & styleItalic)
        text += QStringLiteral(", ") + FolionLoadString(strItalic);
    if (m_nStyle & styleUnderline)
        text += QStringLiteral(", ") + FolionLoadString(strUnderline);
    if (m_nStyle & styleStrikeOut)
        text += QStringLiteral(", ") + FolionLoadString(strStrikeOut);
    return text;
}

void DPFont::SetText(const QString& text)
{
    m_nColor = 0;
    if (text.compare(FolionLoadString(strHead), Qt::CaseInsensitive) == 0) {
        m_nSize = sizeHead;
        return;
    }
    if (text.compare(FolionLoadString(strDefault), Qt::CaseInsensitive) == 0) {
        m_nSize = sizeDefault;
        return;
    }
    if (text.isEmpty()) {
        m_strFace = QStringLiteral("Times New Roman");
        m_nSize = 100;
        m_nStyle = 0;
        m_nCharSet = 1;
        return;
    }
    const QStringList parts = text.split(QLatin1Char(','));
    m_strFace = CutFace(parts.value(0).trimmed());
    int points = 10;
    if (parts.size() > 1)
        points = parts[1].trimmed().toInt();
    m_nSize = static_cast<short>(points * 10);
    m_nCharSet = 1;
    m_nStyle = 0;
    for (int i = 2; i < parts.size(); ++i) {
        const QString word = parts[i].trimmed();
        if (word.compare(FolionLoadString(strBold), Qt::CaseInsensitive) == 0)
            m_nStyle |= styleBold;
        else if (word.compare(FolionLoadString(strItalic), Qt::CaseInsensitive) == 0)
            m_nStyle |= styleItalic;
        else if (word.compare(FolionLoadString(strUnderline), Qt::CaseInsensitive) == 0)
            m_nStyle |= styleUnderline;
        else if (word.compare(FolionLoadString(strStrikeOut), Qt::CaseInsensitive) == 0)
            m_nStyle |= styleStrikeOut;
    }
}

QFont DPFont::ToQFont(int ppi) const
{
    QFont font(m_strFace.isEmpty() ? QStringLiteral("DejaVu Sans") : m_strFace);
    const int tenths = m_nSize > 0 ? m_nSize : 100;
    font.setPixelSize(std::max(1, MulDiv(tenths, ppi, 720)));
    font.setBold((m_nStyle & styleBold) != 0);
    font.setItalic((m_nStyle & styleItalic) != 0);
    font.setUnderline((m_nStyle & styleUnderline) != 0);
    font.setStrikeOut((m_nStyle & styleStrikeOut) != 0);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

void DPFont::GetLogFont(QFont& font) const
{
    font = QFont();
    font.setFamily(m_strFace);
    font.setItalic((m_nStyle & styleItalic) != 0);
    font.setWeight((m_nStyle & styleBold) ? QFont::Bold : QFont::Normal);
    font.setUnderline((m_nStyle & styleUnderline) != 0);
    font.setStrikeOut((m_nStyle & styleStrikeOut) != 0);
    if (m_nSize > 0)
        font.setPointSizeF(m_nSize / 10.0);
}

void DPFont::SetLogFont(const QFont& font)
{
    m_nColor = 0;
    m_strFace = font.family().left(31);
    m_nStyle = 0;
    if (font.italic())
        m_nStyle |= styleItalic;
    if (font.weight() == QFont::Bold)
        m_nStyle |= styleBold;
    if (font.underline())
        m_nStyle |= styleUnderline;
    if (font.strikeOut())
        m_nStyle |= styleStrikeOut;
    if (font.pointSizeF() > 0)
        m_nSize = static_cast<short>(qRound(font.pointSizeF() * 10));
}

bool DPFont::operator!=(const DPFont& other) const
{
    return m_nSize != other.m_nSize || m_nStyle != other.m_nStyle || m_nCharSet != other.m_nCharSet
        || m_nColor != other.m_nColor
        || m_strFace.compare(other.m_strFace, Qt::CaseInsensitive) != 0;
}

void DPFont::XMLLoad(const DXMLNodePtr& node, const char* name)
{
    const DXMLNodePtr element = Target(node, name, false);
    if (element.IsEmpty())
        return;
    long defStyle = 0;
    if (DXMLGetValue(element, "defstyle", defStyle) && defStyle > 0) {
        SetDefault();
        m_nSize = static_cast<short>(-defStyle);
        return;
    }
    QString face;
    if (!DXMLGetValue(element, "face", face) || face.isEmpty())
        return;
    m_strFace = CutFace(face);
    // A hand-made model may leave the size out: the font keeps the size it had,
    // rather than taking a tenfold one.
    long points = 0;
    if (DXMLGetValue(element, "size", points)) {
        const long size = points * 10;
        if (size <= 0 || size > 32767) {
            SetDefault();
            return;
        }
        m_nSize = static_cast<short>(size);
    } else if (m_nSize <= 0) {
        SetDefault();
        return;
    }
    long charSet = 0;
    if (DXMLGetValue(element, "charset", charSet))
        m_nCharSet = static_cast<unsigned char>(charSet);
    unsigned long color = 0;
    if (DXMLGetColorValue(element, "color", color))
        m_nColor = color;
    m_nStyle = 0;
    QString styles;
    if (DXMLGetValue(element, "style", styles)) {
        for (const QString& piece : styles.split(QLatin1Char(','))) {
            const QString word = piece.trimmed();
            if (word.compare(QLatin1String("bold"), Qt::CaseInsensitive) == 0)
                m_nStyle |= styleBold;
            else if (word.compare(QLatin1String("italic"), Qt::CaseInsensitive) == 0)
                m_nStyle |= styleItalic;
            else if (word.compare(QLatin1String("underline"), Qt::CaseInsensitive) == 0)
                m_nStyle |= styleUnderline;
            else if (word.compare(QLatin1String("strikeout"), Qt::CaseInsensitive) == 0)
                m_nStyle |= styleStrikeOut;
        }
    }
}

void DPFont::XMLWrite(const DXMLNodePtr& node, const char* name) const
{
    const DXMLNodePtr element = Target(node, name, true);
    if (element.IsEmpty())
        return;
    if (m_nSize == sizeHead || m_nSize == sizeDefault) {
        DXMLSetValue(element, "defstyle", long(m_nSize == sizeHead ? 1 : 2));
        return;
    }
    if (m_nSize <= 0)
        return;
    DXMLSetValue(element, "face", m_strFace);
    DXMLSetValue(element, "size", long(m_nSize / 10));
    DXMLSetValue(element, "charset", long(m_nCharSet));
    DXMLSetColorValue(element, "color", m_nColor);
    QStringList words;
    if (m_nStyle & styleBold)
        words << QStringLiteral("bold");
    if (m_nStyle & styleItalic)
        words << QStringLiteral("italic");
    if (m_nStyle & styleUnderline)
        words << QStringLiteral("underline");
    if (m_nStyle & styleStrikeOut)
        words << QStringLiteral("strikeout");
    if (!words.isEmpty())
        DXMLSetValue(element, "style", words.join(QStringLiteral(", ")));
}

void DPFont::Serialize(DArchive& ar)
{
    if (ar.IsStoring()) {
        ar << qint16(m_nSize);
        if (m_nSize != sizeHead && m_nSize != sizeDefault)
            ar << quint8(m_nStyle) << quint8(m_nCharSet) << quint32(m_nColor) << m_strFace;
        ar << qint32(0);
    } else {
        qint16 size = 0;
        ar >> size;
        m_nSize = size;
        if (m_nSize != sizeHead && m_nSize != sizeDefault) {
            quint8 style = 0, charSet = 0;
            quint32 color = 0;
            QString face;
            ar >> style >> charSet >> color >> face;
            m_nStyle = style;
            m_nCharSet = charSet;
            m_nColor = color;
            m_strFace = CutFace(face);
        } else {
            m_nStyle = 0;
            m_nCharSet = 1;
            m_nColor = 0;
            m_strFace.clear();
        }
        qint32 reserved = 0;
        ar >> reserved;
    }
}

// ---- DPBorder --------------------------------------------------------------------

const DPBorder DPBorder::Null;

void DPBorder::SetSize(int size)
{
    m_nSize = size;
}

int DPBorder::CountLine() const
{
    return (m_nStyle >= 0 && m_nStyle <= 10) ? s_styles[m_nStyle].lines : 0;
}

int DPBorder::GetLogicalSize() const
{
    return (m_nStyle >= 0 && m_nStyle <= 10) ? s_styles[m_nStyle].logical : 1;
}

int DPBorder::GetLineSize(int line, int ppi) const
{
    if (m_nStyle < 0 || m_nStyle > 10)
        return 0;
    const BorderStyle& s = s_styles[m_nStyle];
    const int relative = line == 0 ? s.line1 : s.line2;
    if (relative <= 0)
        return 0;
    return std::max(1,
        MulDiv(static_cast<long long>(relative) * m_nSize, ppi,
            static_cast<long long>(s.logical) * 1440));
}

int DPBorder::GetSpaceSize(int ppi) const
{
    if (m_nStyle < 0 || m_nStyle > 10)
        return 0;
    const BorderStyle& s = s_styles[m_nStyle];
    if (s.space <= 0)
        return 0;
    return std::max(1,
        MulDiv(static_cast<long long>(s.space) * m_nSize, ppi,
            static_cast<long long>(s.logical) * 1440));
}

int DPBorder::GetExtent(int ppi) const
{
    if (IsNull())
        return 0;
    return GetLineSize(0, ppi) + GetSpaceSize(ppi) + GetLineSize(1, ppi);
}

QList<int> DPBorder::GetDashPattern(int ppi) const
{
    QList<int> units;
    switch (m_nStyle) {
    case dash:
        units = {6, 2};
        break;
    case dot:
        units = {2, 2};
        break;
    case dashDot:
        units = {10, 2, 2, 2};
        break;
    case dashDotDot:
        units = {10, 2, 2, 2, 2, 2};
        break;
    default:
        break;
    }
    for (int& unit : units)
        unit = std::max(
            1, static_cast<int>(MulDiv(static_cast<long long>(unit) * m_nSize, ppi, 1440)));
    return units;
}

void DPBorder::WriteRtf(ScribaWriteRtfArchive& ar, const char* word) const
{
    if (IsNull())
        return;
    static const char* const words[] = {"", "brdrs", "brdrdash", "brdrdot", "brdrdashd",
        "brdrdashdd", "brdrdb", "brdrtnthmg", "brdrthtnmg", "brdrtnthlg", "brdrthtnlg"};
    ar.Control(word);
    ar.Control(words[m_nStyle]);
    int width = m_nSize;
    if (m_nStyle == doubleLine)
        width = m_nSize / 4;
    else if (m_nStyle >= thinThickMedium)
        width = m_nSize / 2;
    ar.Control("brdrw", width);
    ar.Control("brdrcf", ar.GetColorTable(DPColor(m_nColor)));
}

bool DPBorder::operator==(const DPBorder& other) const
{
    if (m_nStyle != other.m_nStyle)
        return false;
    return m_nStyle == none || (m_nSize == other.m_nSize && m_nColor == other.m_nColor);
}

void DPBorder::Serialize(DArchive& ar)
{
    if (ar.IsStoring()) {
        ar << qint32(m_nSize) << quint32(m_nColor) << qint32(m_nStyle);
    } else {
        qint32 size = 0, style = 0;
        quint32 color = 0;
        ar >> size >> color >> style;
        m_nSize = size;
        m_nColor = color;
        m_nStyle = (style >= 0 && style <= 10) ? LineStyle_e(style) : none;
    }
}

int DPBorder::XMLLoad(const DXMLNodePtr& node, const char* name)
{
    *this = Null;
    const DXMLNodePtr element = Target(node, name, false);
    if (element.IsEmpty())
        return 0;
    long style = -1;
    if (!DXMLGetValue(element, "Style", style) || style < 0 || style > 10)
        return 0;
    m_nStyle = LineStyle_e(style);
    long size = 0;
    if (DXMLGetValue(element, "Size", size))
        m_nSize = static_cast<int>(size);
    unsigned long color = 0;
    if (DXMLGetColorValue(element, "Color", color))
        m_nColor = color;
    return 1;
}

void DPBorder::XMLWrite(const DXMLNodePtr& node, const char* name) const
{
    const DXMLNodePtr element = Target(node, name, true);
    if (element.IsEmpty())
        return;
    DXMLSetValue(element, "Style", long(m_nStyle));
    if (!IsNull()) {
        DXMLSetValue(element, "Size", long(m_nSize));
        DXMLSetColorValue(element, "Color", m_nColor);
    }
}

// ---- DPBorderList -------------------------------------------------------------------

void DPBorderList::Add(int start, int length, const DPBorder& border, unsigned char flags)
{
    if (border.IsNull() || length <= 0)
        return;
    int pos = start;
    int remaining = length;
    unsigned char piece = flags;
    int i = 0;
    while (i < m_segments.size() && m_segments[i].End() < pos)
        ++i;
    while (i < m_segments.size() && remaining > 0) {
        if (i > 0) {
            BorderSize_t& previous = m_segments[i - 1];
            if (pos < previous.End()) {
                remaining -= previous.End() - pos;
                if (remaining <= 0)
                    return;
                pos = previous.End();
                piece &= ~0x10;
            }
            if (previous.border == border && previous.End() == pos) {
                const int growth = std::min(m_segments[i].start, pos + remaining) - pos;
                previous.length += growth;
                remaining -= growth;
                pos += growth;
                piece &= ~0x10;
                BorderSize_t& current = m_segments[i];
                if (current.border == border && current.start == pos) {
                    // The gap closed: the two become one.
                    previous.length = current.End() - previous.start;
                    previous.flags = (previous.flags & ~0x20) | (current.flags & 0x20);
                    remaining -= current.length;
                    pos = previous.End();
                    m_segments.removeAt(i);
                    continue;
                }
                if (growth > 0 && remaining <= 0) {
                    previous.flags = (previous.flags & ~0x20) | (piece & 0x20);
                    return;
                }
            }
        }
        BorderSize_t& current = m_segments[i];
        const int currentLength = current.length;
        if (pos < current.start) {
            const int gap = current.start - pos;
            if (current.border == border && current.start < pos + remaining) {
                current.length += gap;
                current.start = pos;
                current.flags = (current.flags & ~0x10) | (piece & 0x10);
            } else {
                BorderSize_t inserted;
                inserted.start = pos;
                inserted.length = std::min(gap, remaining);
                inserted.border = border;
                inserted.flags = (piece & 0x10) | (gap >= remaining ? (piece & 0x20) : 0);
                m_segments.insert(i, inserted);
                ++i;
            }
            remaining -= gap;
            remaining -= currentLength;
        } else {
            remaining -= m_segments[i].End() - pos;
        }
        pos = m_segments[i].End();
        piece &= ~0x10;
        ++i;
    }
    if (remaining <= 0)
        return;
    if (!m_segments.isEmpty() && m_segments.last().border == border
        && m_segments.last().End() == pos) {
        m_segments.last().length += remaining;
        m_segments.last().flags = (m_segments.last().flags & ~0x20) | (piece & 0x20);
        return;
    }
    BorderSize_t appended;
    appended.start = pos;
    appended.length = remaining;
    appended.border = border;
    appended.flags = piece;
    m_segments.append(appended);
}

void DPBorderList::Add(const DPBorderList& other)
{
    if (m_segments.isEmpty()) {
        m_segments = other.m_segments;
        return;
    }
    for (const BorderSize_t& segment : other.m_segments)
        Add(segment.start, segment.length, segment.border, segment.flags);
}

int DPBorderList::GetHeight(int ppi) const
{
    int height = 0;
    for (const BorderSize_t& segment : m_segments)
        height = std::max(height, segment.border.GetExtent(ppi));
    return height;
}
