// The RTF writer: a QTextDocument as RTF that the reader, and word processors,
// take back. Each run of text is a group of its own with its whole character
// format, so no run depends on the one before it.

#include <scriba/ScribaRtf.h>

#include "rtf/ScribaRtfTables.h"

#include <kernix/DCodePage.h>

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <array>

namespace {

// Unicode to code page 1252 for the characters that have a byte there.
const QHash<char16_t, unsigned char>& ansiBytes()
{
    static const QHash<char16_t, unsigned char> map = [] {
        QHash<char16_t, unsigned char> m;
        QByteArray all(128, '\0');
        for (int i = 0; i < 128; ++i)
            all[i] = char(128 + i);
        const QString text = DFromAnsi(all);
        for (int i = 0; i < 128 && i < text.size(); ++i) {
            const char16_t u = text[i].unicode();
            // The bytes that the code page leaves undefined read as controls.
            if (u >= 0x80 && u < 0xA0)
                continue;
            m.insert(u, (unsigned char)(128 + i));
        }
        return m;
    }();
    return map;
}

bool isBulletStyle(int style)
{
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle
        || style == QTextListFormat::ListSquare;
}

class Writer
{
public:
    Writer(const QTextDocument& document, ScribaRtfTables& tables)
        : m_document(document)
        , m_tables(tables)
    {
    }

    QByteArray WriteBody();

private:
    void collect(const QTextFrame* frame);
    void collectBlock(const QTextBlock& block);
    int fontIndex(const QString& family);
    int colorIndex(const QColor& color);
    void frame(const QTextFrame* frame);
    void table(const QTextTable* table);
    void block(const QTextBlock& block, bool inTable);
    void paragraphFormat(const QTextBlock& block, bool inTable);
    void charFormat(const QTextCharFormat& format);
    void text(QStringView text);
    void image(const QTextImageFormat& format);
    void number(const char* word, qint64 value);
    QString familyOf(const QTextCharFormat& format) const;
    qreal sizeOf(const QTextCharFormat& format) const;

    const QTextDocument& m_document;
    QByteArray m_out;
    ScribaRtfTables& m_tables;
    QHash<const QTextList*, int> m_itemNumbers;
    QTextBlock m_last;
};

QString Writer::familyOf(const QTextCharFormat& format) const
{
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.front().isEmpty())
        return families.front();
    return m_document.defaultFont().family();
}

qreal Writer::sizeOf(const QTextCharFormat& format) const
{
    if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0)
        return format.fontPointSize();
    const qreal size = m_document.defaultFont().pointSizeF();
    return size > 0 ? size : 12;
}

int Writer::fontIndex(const QString& family)
{
    return m_tables.FontIndex(family);
}

int Writer::colorIndex(const QColor& color)
{
    return m_tables.ColorIndex(color);
}

void Writer::collectBlock(const QTextBlock& b)
{
    if (QTextList* list = b.textList(); list && isBulletStyle(list->format().style()))
        m_tables.SymbolFont();
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat f = fragment.charFormat();
        fontIndex(familyOf(f));
        if (f.foreground().style() != Qt::NoBrush)
            colorIndex(f.foreground().color());
        if (f.background().style() != Qt::NoBrush)
            colorIndex(f.background().color());
    }
}

void Writer::collect(const QTextFrame* f)
{
    for (auto it = f->begin(); !it.atEnd(); ++it) {
        if (const QTextFrame* child = it.currentFrame())
            collect(child);
        else
            collectBlock(it.currentBlock());
    }
}

void Writer::number(const char* word, qint64 value)
{
    m_out += '\\';
    m_out += word;
    m_out += QByteArray::number(value);
}

void Writer::text(QStringView s)
{
    ScribaRtfEscape(m_out, s);
}

void Writer::charFormat(const QTextCharFormat& f)
{
    number("f", fontIndex(familyOf(f)));
    number("fs", qRound(sizeOf(f) * 2));
    if (f.fontWeight() >= QFont::DemiBold)
        m_out += "\\b";
    if (f.fontItalic())
        m_out += "\\i";
    if (f.fontUnderline())
        m_out += "\\ul";
    if (f.fontStrikeOut())
        m_out += "\\strike";
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        m_out += "\\super";
    else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        m_out += "\\sub";
    if (f.hasProperty(QTextFormat::FontLetterSpacing)
        && f.fontLetterSpacingType() == QFont::AbsoluteSpacing)
        if (const qint64 twips = qRound64(f.fontLetterSpacing() * 20))
            number("expndtw", twips);
    if (f.foreground().style() != Qt::NoBrush)
        number("cf", colorIndex(f.foreground().color()));
    if (f.background().style() != Qt::NoBrush)
        number("highlight", colorIndex(f.background().color()));
    m_out += ' ';
}

void Writer::image(const QTextImageFormat& format)
{
    const QVariant resource
        = m_document.resource(QTextDocument::ImageResource, QUrl(format.name()));
    QByteArray data;
    QImage picture;
    if (resource.userType() == QMetaType::QByteArray) {
        data = resource.toByteArray();
        picture.loadFromData(data);
    } else if (resource.canConvert<QImage>()) {
        picture = resource.value<QImage>();
    }
    const bool png = data.startsWith("\x89PNG");
    const bool jpeg = data.startsWith("\xFF\xD8");
    if (!png && !jpeg) {
        if (picture.isNull())
            return;
        data.clear();
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
    }
    const int w = picture.isNull() ? 0 : picture.width();
    const int h = picture.isNull() ? 0 : picture.height();
    m_out += jpeg ? "{\\pict\\jpegblip" : "{\\pict\\pngblip";
    number("picw", w);
    number("pich", h);
    number("picwgoal", qRound((format.width() > 0 ? format.width() : w) * kScribaTwipsPerUnit));
    number("pichgoal", qRound((format.height() > 0 ? format.height() : h) * kScribaTwipsPerUnit));
    m_out += '\n';
    static const char hex[] = "0123456789abcdef";
    QByteArray encoded(data.size() * 2 + data.size() / 64 + 1, '\0');
    char* o = encoded.data();
    for (qsizetype i = 0; i < data.size(); ++i) {
        const unsigned char b = (unsigned char)data[i];
        *o++ = hex[b >> 4];
        *o++ = hex[b & 15];
        if (i % 64 == 63)
            *o++ = '\n';
    }
    encoded.truncate(o - encoded.data());
    m_out += encoded;
    m_out += "}";
}

void Writer::paragraphFormat(const QTextBlock& b, bool inTable)
{
    m_out += "\\pard";
    if (inTable)
        m_out += "\\intbl";
    const QTextBlockFormat f = b.blockFormat();
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignRight)
        m_out += "\\qr";
    else if (a & Qt::AlignHCenter)
        m_out += "\\qc";
    else if (a & Qt::AlignJustify)
        m_out += "\\qj";
    else
        m_out += "\\ql";
    if (const qint64 v = qRound64(f.leftMargin() * kScribaTwipsPerUnit))
        number("li", v);
    if (const qint64 v = qRound64(f.rightMargin() * kScribaTwipsPerUnit))
        number("ri", v);
    if (const qint64 v = qRound64(f.textIndent() * kScribaTwipsPerUnit))
        number("fi", v);
    if (const qint64 v = qRound64(f.topMargin() * kScribaTwipsPerUnit))
        number("sb", v);
    if (const qint64 v = qRound64(f.bottomMargin() * kScribaTwipsPerUnit))
        number("sa", v);

    if (QTextList* list = b.textList()) {
        const int style = list->format().style();
        const int level = std::max(0, list->format().indent() - 1);
        // The item's mark for readers without lists, then the list itself.
        m_out += "{\\pntext";
        if (isBulletStyle(style)) {
            number("f", m_tables.SymbolFont());
            m_out += "\\'b7\\tab}";
        } else {
            // The item's number for readers without lists; counted here, as the
            // list's own count walks the whole list for each item.
            m_out += ' ';
            m_out += QByteArray::number(++m_itemNumbers[list]);
            m_out += ".\\tab}";
        }
        m_out += "{\\*\\pn";
        switch (style) {
        case QTextListFormat::ListDecimal:
            m_out += "\\pnlvlbody\\pndec";
            break;
        case QTextListFormat::ListLowerAlpha:
            m_out += "\\pnlvlbody\\pnlcltr";
            break;
        case QTextListFormat::ListUpperAlpha:
            m_out += "\\pnlvlbody\\pnucltr";
            break;
        case QTextListFormat::ListLowerRoman:
            m_out += "\\pnlvlbody\\pnlcrm";
            break;
        case QTextListFormat::ListUpperRoman:
            m_out += "\\pnlvlbody\\pnucrm";
            break;
        default:
            m_out += "\\pnlvlblt";
            number("pnf", m_tables.SymbolFont());
            break;
        }
        m_out += "\\pnindent360";
        if (isBulletStyle(style))
            m_out += "{\\pntxtb\\'b7}";
        else
            m_out += "{\\pntxta .}";
        m_out += "}";
        if (level > 0)
            number("ilvl", level);
    }
    // A space ends the last control word; after a group it would be text.
    if (!m_out.endsWith('}'))
        m_out += ' ';
}

void Writer::block(const QTextBlock& b, bool inTable)
{
    paragraphFormat(b, inTable);
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat f = fragment.charFormat();
        const bool link = f.isAnchor() && !f.anchorHref().isEmpty();
        if (link) {
            m_out += "{\\field{\\*\\fldinst HYPERLINK \"";
            text(f.anchorHref());
            m_out += "\"}{\\fldrslt";
        }
        m_out += '{';
        charFormat(f);
        if (f.isImageFormat()) {
            const QString t = fragment.text();
            for (qsizetype i = 0; i < t.size(); ++i)
                image(f.toImageFormat());
        } else {
            text(fragment.text());
        }
        m_out += '}';
        if (link)
            m_out += "}}";
    }
}

void Writer::table(const QTextTable* t)
{
    const QTextTableFormat tf = t->format();
    const QList<QTextLength> widths = tf.columnWidthConstraints();
    // Columns without a fixed width share a 16 cm line.
    const int columns = t->columns();
    qint64 fixed = 0;
    int free = 0;
    for (int c = 0; c < columns; ++c) {
        if (c < widths.size() && widths[c].type() == QTextLength::FixedLength)
            fixed += qRound64(widths[c].rawValue() * kScribaTwipsPerUnit);
        else
            ++free;
    }
    const qint64 share = free ? std::max<qint64>(720, (9070 - fixed) / free) : 0;
    QByteArray definition = "\\trowd\\trgaph70";
    {
        QByteArray saved = std::move(m_out);
        m_out.clear();
        qint64 right = 0;
        for (int c = 0; c < columns; ++c) {
            if (c < widths.size() && widths[c].type() == QTextLength::FixedLength)
                right += qRound64(widths[c].rawValue() * kScribaTwipsPerUnit);
            else
                right += share;
            m_out += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
                     "\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10";
            number("cellx", right);
        }
        definition += m_out;
        m_out = std::move(saved);
    }

    for (int r = 0; r < t->rows(); ++r) {
        m_out += definition;
        m_out += '\n';
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = t->cellAt(r, c);
            if (cell.row() == r && cell.column() == c) {
                for (auto it = cell.begin(); !it.atEnd(); ++it) {
                    const QTextBlock b = it.currentBlock();
                    if (!b.isValid())
                        continue; // a table inside a cell is not written
                    if (it != cell.begin())
                        m_out += "\\par\n";
                    block(b, true);
                }
            } else {
                m_out += "\\pard\\intbl ";
            }
            m_out += "\\cell\n";
        }
        m_out += "\\row\n";
    }
}

void Writer::frame(const QTextFrame* f)
{
    const QList<QTextFrame*> children = f->childFrames();
    for (auto it = f->begin(); !it.atEnd(); ++it) {
        if (const QTextFrame* child = it.currentFrame()) {
            if (const auto* t = qobject_cast<const QTextTable*>(child))
                table(t);
            else
                frame(child);
            continue;
        }
        const QTextBlock b = it.currentBlock();
        // The block that a document keeps before each table has no content of its own.
        auto next = it;
        ++next;
        if (b.length() <= 1 && !next.atEnd() && next.currentFrame())
            continue;
        block(b, false);
        if (b != m_last)
            m_out += "\\par\n";
    }
}

QByteArray Writer::WriteBody()
{
    m_last = m_document.lastBlock();
    fontIndex(m_document.defaultFont().family());
    collect(m_document.rootFrame());
    m_out.reserve(qsizetype(m_document.characterCount()) * 2 + 1024);
    frame(m_document.rootFrame());
    return std::move(m_out);
}

} // namespace

int ScribaRtfTables::FontIndex(const QString& family)
{
    for (qsizetype i = 0; i < fonts.size(); ++i)
        if (i != symbolFont && fonts[i] == family)
            return int(i);
    fonts.append(family);
    return int(fonts.size() - 1);
}

int ScribaRtfTables::ColorIndex(const QColor& color)
{
    const QColor c = color.toRgb();
    for (qsizetype i = 0; i < colors.size(); ++i)
        if (colors[i].rgb() == c.rgb())
            return int(i) + 1;
    colors.append(c);
    return int(colors.size());
}

int ScribaRtfTables::SymbolFont()
{
    // Text in a font named alike keeps its own entry and code page.
    if (symbolFont < 0) {
        fonts.append(QStringLiteral("Symbol"));
        symbolFont = int(fonts.size() - 1);
    }
    return symbolFont;
}

QByteArray ScribaRtfTables::Tables() const
{
    QByteArray out = "{\\fonttbl";
    for (qsizetype i = 0; i < fonts.size(); ++i) {
        out += "{\\f" + QByteArray::number(i);
        out += i == symbolFont ? "\\ftech\\fcharset2 " : "\\fnil\\fcharset0 ";
        ScribaRtfEscape(out, fonts[i]);
        out += ";}";
    }
    out += "}\n{\\colortbl;";
    for (const QColor& c : colors)
        out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green())
            + "\\blue" + QByteArray::number(c.blue()) + ';';
    out += "}\n";
    return out;
}

void ScribaRtfEscape(QByteArray& out, QStringView s)
{
    const auto& bytes = ansiBytes();
    for (const QChar qc : s) {
        const char16_t c = qc.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += '\\';
            out += char(c);
        } else if (c == u'\t') {
            out += "\\tab ";
        } else if (c == 0x2028 || c == u'\n') {
            out += "\\line ";
        } else if (c == 0x00A0) {
            out += "\\~";
        } else if (c == 0xFFFC || c == 0x2029 || c == u'\r' || c < 0x20) {
            // Object marks and stray controls carry no text.
        } else if (c < 0x80) {
            out += char(c);
        } else if (const auto it = bytes.constFind(c); it != bytes.cend()) {
            static const char hex[] = "0123456789abcdef";
            out += "\\'";
            out += hex[*it >> 4];
            out += hex[*it & 15];
        } else {
            out += "\\u" + QByteArray::number(qint16(c)) + '?';
        }
    }
}

QByteArray ScribaWriteRtfBody(const QTextDocument& document, ScribaRtfTables& tables)
{
    return Writer(document, tables).WriteBody();
}

QByteArray ScribaWriteRtf(const QTextDocument& document)
{
    ScribaRtfTables tables;
    const QByteArray body = ScribaWriteRtfBody(document, tables);
    QByteArray out;
    out.reserve(body.size() + 1024);
    out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n";
    out += tables.Tables();
    out += "\\viewkind4\n";
    out += body;
    out += "}\n";
    return out;
}
