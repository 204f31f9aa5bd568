// Turns what the RTF reader collected into a QTextDocument.
//
// A QTextDocument always keeps a block before and after each table; a row that
// follows a paragraph with text goes behind that paragraph's block, an empty
// paragraph gets a block of its own before the table's, and the paragraph after
// a table fills the block that the table left, so a file read, written and read
// again gives the same blocks.

#include "document/ScribaItems.h"
#include "rtf/ScribaRtfModel.h"

#include <scriba/ScribaRtf.h>

#include <QAtomicInteger>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

namespace {

class Builder
{
public:
    Builder(QTextDocument& document, const ScribaRtfBody& body)
        : m_document(document)
        , m_body(body)
    {
    }

    void Build();

private:
    QTextCharFormat charFormat(const ScribaRtfChar& f);
    QTextBlockFormat blockFormat(const ScribaRtfParagraph& p) const;
    void paragraph(QTextCursor& cursor, const ScribaRtfParagraph& p, bool fresh);
    void table(QTextCursor& cursor, const ScribaRtfItem* first, const ScribaRtfItem* last);

    QTextDocument& m_document;
    const ScribaRtfBody& m_body;
    // The lists open at each level of nesting: an item of a level goes on with
    // its level's list across the items of deeper levels between, which end
    // there (a sub-list after the next item starts again).
    struct OpenList
    {
        QTextList* list = nullptr;
        int style = 0;
        int items = 0;
    };
    std::vector<OpenList> m_lists;
    std::vector<std::pair<ScribaRtfChar, QTextCharFormat>> m_formats;
};

QTextCharFormat Builder::charFormat(const ScribaRtfChar& f)
{
    for (const auto& [key, format] : m_formats)
        if (key == f)
            return format;

    QTextCharFormat c;
    const int font = f.font >= 0 ? f.font : m_body.defaultFont;
    const auto it = m_body.fonts.constFind(font);
    if (it != m_body.fonts.cend() && !it->name.isEmpty())
        c.setFontFamilies(QStringList {it->name});
    c.setFontPointSize(f.halfPoints / 2.0);
    c.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
    c.setFontItalic(f.italic);
    c.setFontUnderline(f.underline);
    c.setFontStrikeOut(f.strike);
    if (f.fore > 0 && size_t(f.fore) < m_body.colors.size()
        && m_body.colors[size_t(f.fore)].isValid())
        c.setForeground(m_body.colors[size_t(f.fore)]);
    if (f.back > 0 && size_t(f.back) < m_body.colors.size()
        && m_body.colors[size_t(f.back)].isValid())
        c.setBackground(m_body.colors[size_t(f.back)]);
    if (f.vertical > 0)
        c.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (f.vertical < 0)
        c.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (f.spacingTwips != 0) {
        c.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        c.setFontLetterSpacing(f.spacingTwips / 20.0);
    }
    if (!f.link.isEmpty()) {
        c.setAnchor(true);
        c.setAnchorHref(f.link);
    }
    if (m_formats.size() < 64)
        m_formats.emplace_back(f, c);
    return c;
}

QTextBlockFormat Builder::blockFormat(const ScribaRtfParagraph& p) const
{
    QTextBlockFormat b;
    switch (p.alignment) {
    case 1:
        b.setAlignment(Qt::AlignRight);
        break;
    case 2:
        b.setAlignment(Qt::AlignHCenter);
        break;
    case 3:
        b.setAlignment(Qt::AlignJustify);
        break;
    default:
        b.setAlignment(Qt::AlignLeft);
        break;
    }
    if (p.leftTwips)
        b.setLeftMargin(p.leftTwips / kScribaTwipsPerUnit);
    if (p.rightTwips)
        b.setRightMargin(p.rightTwips / kScribaTwipsPerUnit);
    if (p.firstTwips)
        b.setTextIndent(p.firstTwips / kScribaTwipsPerUnit);
    if (p.beforeTwips)
        b.setTopMargin(p.beforeTwips / kScribaTwipsPerUnit);
    if (p.afterTwips)
        b.setBottomMargin(p.afterTwips / kScribaTwipsPerUnit);
    return b;
}

void Builder::paragraph(QTextCursor& cursor, const ScribaRtfParagraph& p, bool fresh)
{
    const QTextBlockFormat format = blockFormat(p);
    const QTextCharFormat first
        = p.runs.empty() ? QTextCharFormat() : charFormat(p.runs.front().format);
    if (fresh) {
        cursor.setBlockFormat(format);
        cursor.setBlockCharFormat(first);
    } else {
        cursor.insertBlock(format, first);
    }

    if (p.list != 0) {
        // Each item added to a list touches every item before it, so long bullet
        // lists are held as several lists that look as one; numbered lists stay
        // whole for their numbers.
        const bool bullets = p.list == QTextListFormat::ListDisc
            || p.list == QTextListFormat::ListCircle || p.list == QTextListFormat::ListSquare;
        const size_t level = size_t(std::max(0, p.listLevel));
        m_lists.resize(level + 1);
        OpenList& open = m_lists[level];
        if (open.list && open.style == p.list && (!bullets || open.items < 256)) {
            open.list->add(cursor.block());
            ++open.items;
        } else {
            QTextListFormat lf;
            lf.setStyle(QTextListFormat::Style(p.list));
            lf.setIndent(p.listLevel + 1);
            open = OpenList {cursor.createList(lf), p.list, 1};
        }
    } else {
        m_lists.clear();
    }

    static QAtomicInteger<quint64> imageCounter;
    for (const ScribaRtfRun& run : p.runs) {
        if (!run.image.isEmpty()) {
            const QString name = QStringLiteral("scriba-image-%1").arg(++imageCounter);
            m_document.addResource(QTextDocument::ImageResource, QUrl(name), run.image);
            QTextImageFormat image;
            image.setName(name);
            if (run.widthTwips > 0)
                image.setWidth(run.widthTwips / kScribaTwipsPerUnit);
            if (run.heightTwips > 0)
                image.setHeight(run.heightTwips / kScribaTwipsPerUnit);
            cursor.insertImage(image);
        } else if (!run.text.isEmpty()) {
            cursor.insertText(run.text, charFormat(run.format));
        }
    }
}

void Builder::table(QTextCursor& cursor, const ScribaRtfItem* first, const ScribaRtfItem* last)
{
    // The rows are inserted at once: a table grown row by row costs time in
    // proportion to its size at each row.
    const int rows = int(last - first);
    int columns = 1;
    for (const ScribaRtfItem* item = first; item != last; ++item)
        columns = std::max(columns, int(item->cells.size()));
    QTextTableFormat tf = ScribaRowTableFormat();

    // Column widths come from \cellx, right edges measured from the row's left;
    // the first row that gives a column its width decides it.
    QList<QTextLength> widths(columns);
    for (const ScribaRtfItem* item = first; item != last; ++item) {
        int left = item->leftTwips;
        for (size_t c = 0; c < item->cells.size(); ++c) {
            const int right = item->cells[c].rightTwips;
            if (right > left && widths[qsizetype(c)].type() != QTextLength::FixedLength)
                widths[qsizetype(c)]
                    = QTextLength(QTextLength::FixedLength, (right - left) / kScribaTwipsPerUnit);
            left = std::max(left, right);
        }
    }
    tf.setColumnWidthConstraints(widths);
    QTextTable* table = cursor.insertTable(rows, columns, tf);

    for (int r = 0; r < rows; ++r) {
        const ScribaRtfItem& item = first[r];
        for (size_t c = 0; c < item.cells.size(); ++c) {
            QTextCursor cc = table->cellAt(r, int(c)).firstCursorPosition();
            bool fresh = true;
            m_lists.clear();
            for (const ScribaRtfParagraph& p : item.cells[c].paragraphs) {
                paragraph(cc, p, fresh);
                fresh = false;
            }
        }
    }
    m_lists.clear();
    cursor.setPosition(table->lastPosition() + 1);
}

void Builder::Build()
{
    const bool undo = m_document.isUndoRedoEnabled();
    m_document.setUndoRedoEnabled(false);
    m_document.clear();
    QTextCursor cursor(&m_document);
    cursor.beginEditBlock();
    bool fresh = true;
    const std::vector<ScribaRtfItem>& items = m_body.items;
    for (size_t i = 0; i < items.size();) {
        if (items[i].row) {
            m_lists.clear();
            // A table needs a block of its own before it: an empty paragraph that
            // precedes the table must not serve as that block, or it would be
            // taken for it and lost.
            if (!fresh && cursor.block().length() <= 1)
                cursor.insertBlock();
            size_t end = i;
            while (end < items.size() && items[end].row)
                ++end;
            table(cursor, items.data() + i, items.data() + end);
            i = end;
            fresh = true;
        } else {
            paragraph(cursor, items[i].paragraph, fresh);
            fresh = false;
            ++i;
        }
    }
    cursor.endEditBlock();
    m_document.setUndoRedoEnabled(undo);
    m_document.setModified(false);
}

} // namespace

void ScribaBuildDocument(QTextDocument& document, const ScribaRtfBody& body)
{
    Builder(document, body).Build();
}

bool ScribaIsRtf(QByteArrayView bytes)
{
    qsizetype start = 0;
    while (start < bytes.size()
        && (bytes[start] == ' ' || bytes[start] == '\r' || bytes[start] == '\n'
            || bytes[start] == '\t'))
        ++start;
    return bytes.sliced(start).startsWith("{\\rtf");
}

bool ScribaReadRtf(QTextDocument& document, QByteArrayView rtf)
{
    ScribaRtfBody body;
    if (!ScribaParseRtf(rtf, body))
        return false;
    ScribaBuildDocument(document, body);
    return true;
}
