// Turns what the RTF reader collected into a QTextDocument.
//
// A QTextDocument always keeps a block before and after each table; a row that
// follows a paragraph with text goes behind that paragraph's block, an empty
// paragraph gets a block of its own before the table's, and the paragraph after
// a table fills the block that the table left, so a file read, written and read
// again gives the same blocks.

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
    void row(QTextCursor& cursor, const ScribaRtfItem& item);

    QTextDocument& m_document;
    const ScribaRtfBody& m_body;
    QTextTable* m_table = nullptr;
    QTextList* m_list = nullptr;
    int m_listStyle = 0;
    int m_listLevel = 0;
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
        if (m_list && m_listStyle == p.list && m_listLevel == p.listLevel) {
            m_list->add(cursor.block());
        } else {
            QTextListFormat lf;
            lf.setStyle(QTextListFormat::Style(p.list));
            lf.setIndent(p.listLevel + 1);
            m_list = cursor.createList(lf);
            m_listStyle = p.list;
            m_listLevel = p.listLevel;
        }
    } else {
        m_list = nullptr;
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

void Builder::row(QTextCursor& cursor, const ScribaRtfItem& item)
{
    const int cells = int(item.cells.size());
    int r;
    if (!m_table) {
        QTextTableFormat tf;
        tf.setCellPadding(2);
        tf.setCellSpacing(0);
        tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        tf.setBorderCollapse(true);
        tf.setBorder(1);
        m_table = cursor.insertTable(1, cells, tf);
        r = 0;
    } else {
        if (cells > m_table->columns())
            m_table->appendColumns(cells - m_table->columns());
        m_table->appendRows(1);
        r = m_table->rows() - 1;
    }

    // Column widths come from \cellx, right edges measured from the row's left.
    QTextTableFormat tf = m_table->format();
    QList<QTextLength> widths = tf.columnWidthConstraints();
    while (widths.size() < m_table->columns())
        widths.append(QTextLength());
    int left = item.leftTwips;
    for (int c = 0; c < cells; ++c) {
        const int right = item.cells[size_t(c)].rightTwips;
        if (right > left && widths[c].type() != QTextLength::FixedLength)
            widths[c] = QTextLength(QTextLength::FixedLength, (right - left) / kScribaTwipsPerUnit);
        left = std::max(left, right);
    }
    tf.setColumnWidthConstraints(widths);
    m_table->setFormat(tf);

    for (int c = 0; c < cells; ++c) {
        QTextCursor cc = m_table->cellAt(r, c).firstCursorPosition();
        bool fresh = true;
        m_list = nullptr;
        for (const ScribaRtfParagraph& p : item.cells[size_t(c)].paragraphs) {
            paragraph(cc, p, fresh);
            fresh = false;
        }
    }
    m_list = nullptr;
    cursor.setPosition(m_table->lastPosition() + 1);
}

void Builder::Build()
{
    const bool undo = m_document.isUndoRedoEnabled();
    m_document.setUndoRedoEnabled(false);
    m_document.clear();
    QTextCursor cursor(&m_document);
    cursor.beginEditBlock();
    bool fresh = true;
    for (const ScribaRtfItem& item : m_body.items) {
        if (item.row) {
            m_list = nullptr;
            // A table needs a block of its own before it: an empty paragraph that
            // precedes the table must not serve as that block, or it would be
            // taken for it and lost.
            if (!m_table && !fresh && cursor.block().length() <= 1)
                cursor.insertBlock();
            row(cursor, item);
            fresh = true;
        } else {
            m_table = nullptr;
            paragraph(cursor, item.paragraph, fresh);
            fresh = false;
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
