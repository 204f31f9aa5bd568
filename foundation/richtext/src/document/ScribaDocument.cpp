#include <scriba/ScribaDocument.h>

#include <scriba/ScribaRtf.h>
#include <scriba/ScribaWriteRtfArchive.h>

#include "document/ScribaItems.h"
#include "document/ScribaTextDocument.h"

#include <kernix/DByteBuffer.h>
#include <kernix/DCodePage.h>
#include <kernix/DCompressFile.h>
#include <kernix/DTextUtil.h>

#include <QAbstractTextDocumentLayout>
#include <QAtomicInteger>
#include <QBuffer>
#include <QDataStream>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <variant>

// Rows of a table being built, kept apart until the table goes in at once.
struct ScribaDocument::PendingCell
{
    int width = 0; // twips, 0 when not given
    // Plain texts and rich texts in their order.
    std::vector<std::variant<QString, QTextDocumentFragment>> pieces;

    int TextLength() const
    {
        int length = 0;
        for (const auto& piece : pieces) {
            if (const QString* text = std::get_if<QString>(&piece))
                length += int(text->size());
            else
                return -1;
        }
        return length;
    }
};

struct ScribaDocument::Pending
{
    int first = 0; // the paragraph index of the first row
    std::vector<std::vector<PendingCell>> rows;
    bool claimed = false; // the paragraph after the rows was handed out
};

namespace {

// Walks the body: blocks (less the one before each table) and tables, stopping
// when the visitor returns false. Rows are counted per table, not listed, so
// finding a paragraph costs the number of blocks and tables, not of rows.
template <class Visit> void walkBody(const QTextDocument& document, Visit visit)
{
    const QTextFrame* root = document.rootFrame();
    for (auto it = root->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* frame = it.currentFrame()) {
            if (auto* table = qobject_cast<QTextTable*>(frame))
                if (!visit(QTextBlock(), table))
                    return;
            continue;
        }
        const QTextBlock block = it.currentBlock();
        auto next = it;
        ++next;
        if (block.length() <= 1 && !next.atEnd() && next.currentFrame())
            continue;
        if (!visit(block, nullptr))
            return;
    }
}

} // namespace

std::vector<ScribaItem> ScribaItems(const QTextDocument& document)
{
    std::vector<ScribaItem> items;
    walkBody(document, [&items](const QTextBlock& block, QTextTable* table) {
        if (!table)
            items.push_back(ScribaItem {block, nullptr, 0});
        else
            for (int r = 0; r < table->rows(); ++r)
                items.push_back(ScribaItem {QTextBlock(), table, r});
        return true;
    });
    return items;
}

bool ScribaItemAt(const QTextDocument& document, int index, ScribaItem& item)
{
    if (index < 0)
        return false;
    int count = 0;
    bool found = false;
    walkBody(document, [&](const QTextBlock& block, QTextTable* table) {
        const int size = table ? table->rows() : 1;
        if (index < count + size) {
            item = table ? ScribaItem {QTextBlock(), table, index - count}
                         : ScribaItem {block, nullptr, 0};
            found = true;
            return false;
        }
        count += size;
        return true;
    });
    return found;
}

bool ScribaItemOf(const QTextDocument& document, int position, ScribaPosition& result)
{
    int count = 0;
    bool found = false;
    walkBody(document, [&](const QTextBlock& block, QTextTable* table) {
        if (table) {
            if (position >= table->firstPosition() && position <= table->lastPosition()) {
                const QTextTableCell cell = table->cellAt(position);
                if (cell.isValid()) {
                    result.m_nParagraph = count + cell.row();
                    result.m_nCell = cell.column();
                    result.m_nOffset = position - cell.firstPosition();
                    found = true;
                }
                return false;
            }
            count += table->rows();
            return true;
        }
        if (position >= block.position() && position < block.position() + block.length()) {
            result.m_nParagraph = count;
            result.m_nCell = -1;
            result.m_nOffset = position - block.position();
            found = true;
            return false;
        }
        ++count;
        return true;
    });
    return found;
}

int ScribaItemCount(const QTextDocument& document)
{
    int count = 0;
    walkBody(document, [&](const QTextBlock&, QTextTable* table) {
        count += table ? table->rows() : 1;
        return true;
    });
    return count;
}

namespace {

QString cellText(const QTextTableCell& cell)
{
    QString text;
    for (auto it = cell.begin(); !it.atEnd(); ++it) {
        const QTextBlock b = it.currentBlock();
        if (!b.isValid())
            continue;
        if (!text.isEmpty())
            text += u' ';
        text += b.text();
    }
    return text;
}

// Plain text of a block's characters: line breaks as "\r\n", object marks left out.
QString plainOf(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() == 0x2028) {
            out += QStringLiteral("\r\n");
        } else if (c.unicode() != 0xFFFC) {
            out += c;
        }
    }
    return out;
}

int justifyOf(Qt::Alignment a)
{
    if (a & Qt::AlignRight)
        return 1;
    if (a & Qt::AlignHCenter)
        return 2;
    if (a & Qt::AlignJustify)
        return 3;
    return 0;
}

Qt::Alignment alignmentOf(int justify)
{
    switch (justify) {
    case 1:
        return Qt::AlignRight;
    case 2:
        return Qt::AlignHCenter;
    case 3:
        return Qt::AlignJustify;
    default:
        return Qt::AlignLeft;
    }
}

QTextTable* tableBefore(const QTextBlock& block)
{
    const QTextBlock previous = block.previous();
    if (!previous.isValid())
        return nullptr;
    QTextTable* table = QTextCursor(previous).currentTable();
    if (table && table->lastPosition() + 1 == block.position())
        return table;
    return nullptr;
}

void setBlockAlignment(const QTextBlock& block, int justify)
{
    QTextCursor cursor(block);
    QTextBlockFormat format = cursor.blockFormat();
    format.setAlignment(alignmentOf(justify));
    cursor.setBlockFormat(format);
}

// Hands change the block of each paragraph from first to last; table rows are
// passed over.
template <class Change>
void forEachParagraph(const QTextDocument& document, int first, int last, Change change)
{
    const std::vector<ScribaItem> items = ScribaItems(document);
    for (int i = std::max(0, first); i < int(items.size()) && i <= last; ++i) {
        if (!items[size_t(i)].IsRow())
            change(items[size_t(i)].block);
    }
}

// The character format that sets the styles in mask as style has them.
QTextCharFormat styleFormat(int mask, int style)
{
    QTextCharFormat f;
    if (mask & ScribaAttrib::Bold)
        f.setFontWeight(style & ScribaAttrib::Bold ? QFont::Bold : QFont::Normal);
    if (mask & ScribaAttrib::Italic)
        f.setFontItalic(style & ScribaAttrib::Italic);
    if (mask & ScribaAttrib::Underline)
        f.setFontUnderline(style & ScribaAttrib::Underline);
    if (mask & ScribaAttrib::StrikeOut)
        f.setFontStrikeOut(style & ScribaAttrib::StrikeOut);
    return f;
}

void mergeIntoWholeDocument(QTextDocument& document, const QTextCharFormat& format)
{
    QTextCursor cursor(&document);
    cursor.select(QTextCursor::Document);
    cursor.mergeCharFormat(format);
}

} // namespace

QTextTableFormat ScribaRowTableFormat()
{
    QTextTableFormat format;
    format.setCellPadding(2);
    format.setCellSpacing(0);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderCollapse(true);
    format.setBorder(1);
    return format;
}

QString ScribaItemText(const ScribaItem& item)
{
    if (!item.IsRow())
        return item.block.text();
    QString text;
    for (int c = 0; c < item.table->columns(); ++c) {
        const QTextTableCell cell = item.table->cellAt(item.row, c);
        if (c > 0)
            text += u'\t';
        if (cell.row() == item.row && cell.column() == c)
            text += cellText(cell);
    }
    return text;
}

// --- ScribaPosition, ScribaKey ---------------------------------------------------

ScribaPosition::~ScribaPosition() = default;

void ScribaPosition::Reset()
{
    m_nParagraph = 0;
    m_nCell = -1;
    m_nOffset = 0;
}

ScribaKey::~ScribaKey() = default;

void ScribaKey::Reset()
{
    ScribaPosition::Reset();
    m_nStart = -1;
    m_nLength = 0;
    m_nSearch = 0;
    m_strText.clear();
}

QString ScribaKey::GetText(bool braces) const
{
    if (braces || m_strText.size() < 2)
        return m_strText;
    return m_strText.mid(1, m_strText.size() - 2);
}

void ScribaKey::Skip()
{
    if (m_nStart >= 0)
        m_nSearch = m_nStart + m_nLength;
}

// --- Objects, rows and cells -----------------------------------------------------

ScribaObject::~ScribaObject() = default;
ScribaRow::~ScribaRow() = default;

namespace {

bool rowOf(ScribaDocument* document, int paragraph, QTextTable*& table, int& row)
{
    ScribaItem item;
    if (!ScribaItemAt(document->GetTextDocument(), paragraph, item) || !item.IsRow())
        return false;
    table = item.table;
    row = item.row;
    return true;
}

} // namespace

int ScribaCell::GetWidth() const
{
    if (auto* row = m_pDocument->PendingRow(m_nParagraph))
        return m_nCell < int(row->size()) ? (*row)[size_t(m_nCell)].width : 0;
    QTextTable* table;
    int row;
    if (!rowOf(m_pDocument, m_nParagraph, table, row))
        return 0;
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    if (m_nCell >= widths.size() || widths[m_nCell].type() != QTextLength::FixedLength)
        return 0;
    return qRound(widths[m_nCell].rawValue() * kScribaTwipsPerUnit);
}

void ScribaCell::SetWidth(int twips)
{
    if (auto* row = m_pDocument->PendingRow(m_nParagraph)) {
        if (m_nCell < int(row->size()))
            (*row)[size_t(m_nCell)].width = std::max(0, twips);
        return;
    }
    QTextTable* table;
    int row;
    if (!rowOf(m_pDocument, m_nParagraph, table, row) || m_nCell >= table->columns())
        return;
    QTextTableFormat format = table->format();
    QList<QTextLength> widths = format.columnWidthConstraints();
    while (widths.size() < table->columns())
        widths.append(QTextLength());
    widths[m_nCell]
        = QTextLength(QTextLength::FixedLength, std::max(0, twips) / kScribaTwipsPerUnit);
    format.setColumnWidthConstraints(widths);
    table->setFormat(format);
}

ScribaCell* ScribaRow::AddCell()
{
    if (auto* row = m_pDocument->PendingRow(m_nParagraph)) {
        if (row->size() >= 64)
            return nullptr;
        row->emplace_back();
        m_pDocument->m_cells.push_back(
            std::make_unique<ScribaCell>(m_pDocument, m_nParagraph, int(row->size()) - 1));
        return m_pDocument->m_cells.back().get();
    }
    QTextTable* table;
    int row;
    if (!rowOf(m_pDocument, m_nParagraph, table, row))
        return nullptr;
    const int used = m_pDocument->UsedCells(table, row);
    if (used >= table->columns())
        table->appendColumns(1);
    m_pDocument->SetUsedCells(table, row, used + 1);
    m_pDocument->m_cells.push_back(std::make_unique<ScribaCell>(m_pDocument, m_nParagraph, used));
    return m_pDocument->m_cells.back().get();
}

int ScribaRow::GetCellCount() const
{
    if (auto* row = m_pDocument->PendingRow(m_nParagraph))
        return int(row->size());
    QTextTable* table;
    int row;
    if (!rowOf(m_pDocument, m_nParagraph, table, row))
        return 0;
    return m_pDocument->UsedCells(table, row);
}

ScribaCell* ScribaRow::GetCell(int index)
{
    if (index < 0 || index >= GetCellCount())
        return nullptr;
    m_pDocument->m_cells.push_back(std::make_unique<ScribaCell>(m_pDocument, m_nParagraph, index));
    return m_pDocument->m_cells.back().get();
}

// --- ScribaParagraph ---------------------------------------------------------------

namespace {

bool blockOf(const ScribaDocument* document, int paragraph, QTextBlock& block)
{
    ScribaItem item;
    if (!ScribaItemAt(document->GetTextDocument(), paragraph, item) || item.IsRow())
        return false;
    block = item.block;
    return true;
}

} // namespace

bool ScribaParagraph::IsRow() const
{
    if (m_pDocument->PendingRow(m_nIndex))
        return true;
    ScribaItem item;
    return ScribaItemAt(m_pDocument->GetTextDocument(), m_nIndex, item) && item.IsRow();
}

int ScribaParagraph::GetLength() const
{
    QTextBlock block;
    return blockOf(m_pDocument, m_nIndex, block) ? block.length() - 1 : 0;
}

QString ScribaParagraph::GetTextString(int from, int to) const
{
    QTextBlock block;
    if (!blockOf(m_pDocument, m_nIndex, block))
        return QString();
    const QString text = block.text();
    from = std::clamp(from, 0, int(text.size()));
    to = to < 0 ? int(text.size()) : std::clamp(to, from, int(text.size()));
    return text.mid(from, to - from);
}

void ScribaParagraph::ReplaceTextA(int start, int count, const QString& text, int length)
{
    QTextBlock block;
    if (!blockOf(m_pDocument, m_nIndex, block))
        return;
    const int size = block.length() - 1;
    start = std::clamp(start, 0, size);
    count = std::clamp(count, 0, size - start);
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + start);
    if (start < size) {
        // The new text takes the format of the first character it replaces.
        cursor.setPosition(block.position() + start + 1);
        const QTextCharFormat format = cursor.charFormat();
        cursor.setPosition(block.position() + start);
        cursor.setPosition(block.position() + start + count, QTextCursor::KeepAnchor);
        cursor.insertText(length < 0 ? text : text.left(length), format);
    } else {
        cursor.insertText(length < 0 ? text : text.left(length));
    }
}

void ScribaParagraph::AddText(const QString& text)
{
    ReplaceTextA(GetLength(), 0, text, -1);
}

ScribaObject* ScribaParagraph::AddObject(ScribaObject::ObjectType type, int)
{
    if (type != ScribaObject::Row)
        return nullptr;
    if (ScribaDocument::Pending* pending = m_pDocument->m_pPending.get();
        pending && pending->claimed && m_nIndex == pending->first + int(pending->rows.size())) {
        pending->rows.emplace_back();
        pending->claimed = false;
        m_pDocument->m_rows.push_back(std::make_unique<ScribaRow>(m_pDocument, m_nIndex));
        return m_pDocument->m_rows.back().get();
    }
    QTextBlock block;
    if (!blockOf(m_pDocument, m_nIndex, block) || block.length() > 1)
        return nullptr;
    if (QTextTable* table = tableBefore(block)) {
        table->appendRows(1);
        m_pDocument->SetUsedCells(table, table->rows() - 1, 0);
    } else {
        QTextCursor cursor(block);
        QTextTable* created = cursor.insertTable(1, 1, ScribaRowTableFormat());
        m_pDocument->SetUsedCells(created, 0, 0);
    }
    m_pDocument->m_nClaimedBlock = -1;
    m_pDocument->m_rows.push_back(std::make_unique<ScribaRow>(m_pDocument, m_nIndex));
    return m_pDocument->m_rows.back().get();
}

ScribaRow* ScribaParagraph::GetRow()
{
    if (!IsRow())
        return nullptr;
    m_pDocument->m_rows.push_back(std::make_unique<ScribaRow>(m_pDocument, m_nIndex));
    return m_pDocument->m_rows.back().get();
}

int ScribaParagraph::GetJustify() const
{
    QTextBlock block;
    if (!blockOf(m_pDocument, m_nIndex, block))
        return 0;
    return justifyOf(block.blockFormat().alignment());
}

void ScribaParagraph::SetJustify(int justify)
{
    QTextBlock block;
    if (!blockOf(m_pDocument, m_nIndex, block))
        return;
    setBlockAlignment(block, justify);
}

void ScribaParagraph::merge(const QTextCharFormat& format, bool automaticColor)
{
    ScribaItem item;
    if (!ScribaItemAt(m_pDocument->GetTextDocument(), m_nIndex, item))
        return;
    QTextCursor cursor(&m_pDocument->GetTextDocument());
    std::vector<std::pair<int, int>> ranges;
    if (item.IsRow()) {
        for (int c = 0; c < item.table->columns(); ++c) {
            const QTextTableCell cell = item.table->cellAt(item.row, c);
            if (cell.row() == item.row && cell.column() == c)
                ranges.emplace_back(cell.firstPosition(), cell.lastPosition());
        }
    } else {
        ranges.emplace_back(item.block.position(), item.block.position() + item.block.length() - 1);
    }
    for (const auto& [from, to] : ranges) {
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        if (automaticColor) {
            // Clearing a property takes each fragment's own format: a merge only adds.
            std::vector<std::tuple<int, int, QTextCharFormat>> parts;
            QTextDocument& text = m_pDocument->GetTextDocument();
            for (QTextBlock b = text.findBlock(from); b.isValid() && b.position() <= to;
                 b = b.next())
                for (auto it = b.begin(); !it.atEnd(); ++it) {
                    const QTextFragment fragment = it.fragment();
                    const int a = std::max(from, fragment.position());
                    const int z = std::min(to, fragment.position() + fragment.length());
                    if (a < z)
                        parts.emplace_back(a, z, fragment.charFormat());
                }
            for (auto& [a, z, f] : parts) {
                f.clearForeground();
                cursor.setPosition(a);
                cursor.setPosition(z, QTextCursor::KeepAnchor);
                cursor.setCharFormat(f);
            }
        } else {
            cursor.mergeCharFormat(format);
        }
    }
}

void ScribaParagraph::SetFont(int font)
{
    const QStringList& fonts = m_pDocument->GetFontTable();
    if (font < 0 || font >= fonts.size())
        return;
    QTextCharFormat f;
    f.setFontFamilies(QStringList {fonts[font]});
    merge(f);
}

void ScribaParagraph::SetFontSize(int points)
{
    if (points <= 0)
        return;
    QTextCharFormat f;
    f.setFontPointSize(points);
    merge(f);
}

void ScribaParagraph::SetFontForeColor(int color)
{
    if (color == ScribaAttrib::m_nAutomatic) {
        merge(QTextCharFormat(), true);
        return;
    }
    const QList<QColor>& colors = m_pDocument->GetColorTable();
    if (color < 0 || color >= colors.size())
        return;
    QTextCharFormat f;
    f.setForeground(colors[color]);
    merge(f);
}

void ScribaParagraph::SetFontStyle(int mask, int style)
{
    merge(styleFormat(mask, style));
}

QString ScribaParagraph::GetAttribText(int offset, ScribaCharAttrib& attrib) const
{
    attrib = ScribaCharAttrib();
    QTextBlock block;
    if (!blockOf(m_pDocument, m_nIndex, block))
        return QString();
    const int size = block.length() - 1;
    offset = std::clamp(offset, 0, size);
    QTextCharFormat format = block.charFormat();
    QString text;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const int first = fragment.position() - block.position();
        const int end = first + fragment.length();
        if (offset < end || end == size) {
            format = fragment.charFormat();
            if (offset < end) {
                text = fragment.text().mid(offset - first);
                break;
            }
        }
    }
    const QStringList families = format.fontFamilies().toStringList();
    const QString family = families.isEmpty()
        ? m_pDocument->GetTextDocument().defaultFont().family()
        : families.first();
    attrib.nFont = m_pDocument->AddFont(family);
    const double points = format.fontPointSize() > 0
        ? format.fontPointSize()
        : m_pDocument->GetTextDocument().defaultFont().pointSizeF();
    attrib.nSize = int(std::lround(points));
    attrib.nStyle = (format.fontWeight() >= QFont::Bold ? ScribaAttrib::Bold : 0)
        | (format.fontItalic() ? ScribaAttrib::Italic : 0)
        | (format.fontUnderline() ? ScribaAttrib::Underline : 0)
        | (format.fontStrikeOut() ? ScribaAttrib::StrikeOut : 0);
    if (format.hasProperty(QTextFormat::ForegroundBrush)
        && format.foreground().style() != Qt::NoBrush)
        attrib.nColor = m_pDocument->AddColor(format.foreground().color());
    return text;
}

void ScribaParagraph::SplitAttrib(int from, int to, const ScribaCharAttrib& attrib, int mask)
{
    QTextBlock block;
    if (!blockOf(m_pDocument, m_nIndex, block))
        return;
    const int size = block.length() - 1;
    from = std::clamp(from, 0, size);
    to = to < 0 ? size : std::clamp(to, from, size);
    if (from == to)
        return;
    QTextCharFormat format;
    if (mask & ScribaCharAttrib::MaskFont) {
        const QStringList& fonts = m_pDocument->GetFontTable();
        if (attrib.nFont >= 0 && attrib.nFont < fonts.size())
            format.setFontFamilies(QStringList {fonts[attrib.nFont]});
    }
    if ((mask & ScribaCharAttrib::MaskSize) && attrib.nSize > 0)
        format.setFontPointSize(attrib.nSize);
    if (mask & ScribaCharAttrib::MaskStyle)
        format.merge(styleFormat(ScribaAttrib::Bold | ScribaAttrib::Italic | ScribaAttrib::Underline
                | ScribaAttrib::StrikeOut,
            attrib.nStyle));
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + from);
    cursor.setPosition(block.position() + to, QTextCursor::KeepAnchor);
    if (mask & ScribaCharAttrib::MaskColor) {
        const QList<QColor>& colors = m_pDocument->GetColorTable();
        if (attrib.nColor >= 0 && attrib.nColor < colors.size()) {
            format.setForeground(colors[attrib.nColor]);
        } else if (attrib.nColor == ScribaAttrib::m_nAutomatic) {
            // Taking the colour away needs each fragment's own format: a merge
            // only adds properties.
            std::vector<std::pair<std::pair<int, int>, QTextCharFormat>> parts;
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const int a = std::max(block.position() + from, fragment.position());
                const int z
                    = std::min(block.position() + to, fragment.position() + fragment.length());
                if (a < z)
                    parts.push_back({{a, z}, fragment.charFormat()});
            }
            for (auto& [range, f] : parts) {
                f.clearForeground();
                f.merge(format);
                QTextCursor part(block);
                part.setPosition(range.first);
                part.setPosition(range.second, QTextCursor::KeepAnchor);
                part.setCharFormat(f);
            }
            return;
        }
    }
    cursor.mergeCharFormat(format);
}

// --- ScribaListParagraph -------------------------------------------------------

int ScribaListParagraph::GetCount() const
{
    if (const ScribaDocument::Pending* pending = m_pDocument->m_pPending.get())
        return pending->first + int(pending->rows.size()) + 1;
    return ScribaItemCount(m_pDocument->GetTextDocument());
}

ScribaParagraph* ScribaListParagraph::GetParagraph(int index)
{
    if (m_pDocument->m_pPending) {
        // Handles of the rows being built, and of the paragraph after them.
        if (index < 0 || index >= GetCount())
            return nullptr;
        m_pDocument->m_paragraphs.push_back(std::make_unique<ScribaParagraph>(m_pDocument, index));
        return m_pDocument->m_paragraphs.back().get();
    }
    if (index < 0 || index >= GetCount())
        return nullptr;
    m_pDocument->m_paragraphs.push_back(std::make_unique<ScribaParagraph>(m_pDocument, index));
    return m_pDocument->m_paragraphs.back().get();
}

int ScribaListParagraph::AddParagraph()
{
    if (ScribaDocument::Pending* pending = m_pDocument->m_pPending.get()) {
        if (!pending->claimed) {
            pending->claimed = true;
            return pending->first + int(pending->rows.size());
        }
        m_pDocument->Flush();
    }
    QTextDocument& document = m_pDocument->GetTextDocument();
    const QTextBlock last = document.lastBlock();
    const bool lone = document.blockCount() == 1 && document.rootFrame()->childFrames().isEmpty();
    if (last.length() <= 1 && (lone || tableBefore(last))
        && m_pDocument->m_nClaimedBlock != last.blockNumber()) {
        m_pDocument->m_nClaimedBlock = last.blockNumber();
        return GetCount() - 1;
    }
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
    m_pDocument->m_nClaimedBlock = document.lastBlock().blockNumber();
    return GetCount() - 1;
}

int ScribaListParagraph::InsertParagraph(int index)
{
    ScribaItem item;
    if (!ScribaItemAt(m_pDocument->GetTextDocument(), index, item))
        return AddParagraph();
    if (item.IsRow())
        return -1;
    QTextCursor cursor(item.block);
    cursor.insertBlock();
    return index;
}

void ScribaListParagraph::RemoveParagraph(int index)
{
    ScribaItem item;
    if (!ScribaItemAt(m_pDocument->GetTextDocument(), index, item))
        return;
    if (item.IsRow()) {
        item.table->removeRows(item.row, 1);
        return;
    }
    QTextCursor cursor(item.block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    if (item.block.next().isValid() && !QTextCursor(item.block.next()).currentTable())
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    else if (item.block.previous().isValid() && !tableBefore(item.block)) {
        cursor.setPosition(item.block.position() - 1);
        cursor.setPosition(
            item.block.position() + item.block.length() - 1, QTextCursor::KeepAnchor);
    }
    cursor.removeSelectedText();
}

void ScribaListParagraph::RemoveAll()
{
    m_pDocument->Empty();
}

int ScribaListParagraph::Find(const QString& text, int matchCase) const
{
    if (text.isEmpty())
        return 0;
    int count = 0;
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (QTextBlock b = m_pDocument->GetTextDocument().begin(); b.isValid(); b = b.next())
        count += int(b.text().count(text, cs));
    return count;
}

void ScribaListParagraph::SetParagraphJustify(int justify)
{
    QTextDocument& document = m_pDocument->GetTextDocument();
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        setBlockAlignment(b, justify);
}

void ScribaListParagraph::SetParagraphJustify(int justify, int first, int last)
{
    forEachParagraph(m_pDocument->GetTextDocument(), first, last,
        [justify](const QTextBlock& block) { setBlockAlignment(block, justify); });
}

void ScribaListParagraph::AddParagraphIndent(int first, int leftTwips, int firstLineTwips, int last)
{
    forEachParagraph(m_pDocument->GetTextDocument(), first, last, [&](const QTextBlock& block) {
        QTextCursor cursor(block);
        QTextBlockFormat format = cursor.blockFormat();
        format.setLeftMargin(format.leftMargin() + leftTwips / kScribaTwipsPerUnit);
        format.setTextIndent(format.textIndent() + firstLineTwips / kScribaTwipsPerUnit);
        cursor.setBlockFormat(format);
    });
}

void ScribaListParagraph::SetAttrib(int attrib, int mask)
{
    const QTextCharFormat f = styleFormat(mask, attrib);
    if (!f.properties().isEmpty())
        mergeIntoWholeDocument(m_pDocument->GetTextDocument(), f);
}

void ScribaListParagraph::RemoveAllLine()
{
    m_pDocument->m_lines.clear();
    m_pDocument->m_nLayoutWidth = 0;
}

void ScribaListParagraph::SetFontSize(int points)
{
    if (points <= 0)
        return;
    QTextCharFormat format;
    format.setFontPointSize(points);
    mergeIntoWholeDocument(m_pDocument->GetTextDocument(), format);
}

// --- ScribaDocument ----------------------------------------------------------------

ScribaDocument::ScribaDocument()
    : m_pDocument(std::make_unique<ScribaTextDocument>())
    , m_list(this)
{
    m_pDocument->setUndoRedoEnabled(false);
}

ScribaDocument::ScribaDocument(const ScribaDocument& other)
    : ScribaDocument()
{
    Copy(&other);
}

ScribaDocument& ScribaDocument::operator=(const ScribaDocument& other)
{
    if (this != &other)
        Copy(&other);
    return *this;
}

ScribaDocument::~ScribaDocument() = default;

void ScribaDocument::ResetHandles()
{
    m_used.clear();
    m_lines.clear();
    m_nClaimedBlock = -1;
}

int ScribaDocument::UsedCells(const void* table, int row) const
{
    for (const UsedCell& u : m_used)
        if (u.table == table && u.row == row)
            return u.count;
    const auto* t = static_cast<const QTextTable*>(table);
    return t->columns();
}

void ScribaDocument::SetUsedCells(const void* table, int row, int count) const
{
    for (UsedCell& u : m_used)
        if (u.table == table && u.row == row) {
            u.count = count;
            return;
        }
    m_used.push_back(UsedCell {table, row, count});
}

void ScribaDocument::Empty()
{
    m_pPending.reset();
    m_pDocument->clear();
    m_colors.clear();
    m_fonts.clear();
    ResetHandles();
}

bool ScribaDocument::IsEmpty() const
{
    Flush();
    return m_pDocument->blockCount() <= 1 && m_pDocument->characterCount() <= 1
        && m_pDocument->rootFrame()->childFrames().isEmpty();
}

void ScribaDocument::Copy(const ScribaDocument* other)
{
    if (!other || other == this)
        return;
    other->Flush();
    m_pPending.reset();
    const auto* source = dynamic_cast<const ScribaTextDocument*>(other->m_pDocument.get());
    m_pDocument.reset(source ? source->Clone() : other->m_pDocument->clone());
    m_pDocument->setUndoRedoEnabled(false);
    m_colors = other->m_colors;
    m_fonts = other->m_fonts;
    ResetHandles();
}

void ScribaDocument::Move(ScribaDocument& other)
{
    if (&other == this)
        return;
    Flush();
    other.Flush();
    std::swap(m_pDocument, other.m_pDocument);
    m_colors = std::move(other.m_colors);
    m_fonts = std::move(other.m_fonts);
    ResetHandles();
    other.Empty();
}

int ScribaDocument::Load(const DByteBuffer& buffer)
{
    Empty();
    QByteArray bytes;
    if (buffer.IsCompressed()) {
        try {
            DByteBuffer plain;
            plain.Decompress(buffer);
            bytes = plain.ToByteArray();
        } catch (const DCompressException&) {
            return 0;
        }
    } else {
        bytes = buffer.ToByteArray();
    }
    while (bytes.endsWith('\0'))
        bytes.chop(1);
    if (ScribaIsRtf(bytes))
        return ScribaReadRtf(*m_pDocument, bytes) ? 1 : 0;
    // Not RTF: plain text, in UTF-8 when it is valid UTF-8, else in code page 1252.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = DFromAnsi(bytes);
    return Load(text, -1);
}

int ScribaDocument::Load(const QString& text, int length)
{
    Empty();
    QString t = length < 0 ? text : text.left(length);
    // RTF held as text reads as the document it describes.
    if (t.startsWith(QLatin1String("{\\rtf")))
        return ScribaReadRtf(*m_pDocument, DToAnsi(t)) ? 1 : 0;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    m_pDocument->setPlainText(t);
    return 1;
}

QByteArray ScribaDocument::GetRtf() const
{
    Flush();
    return ScribaWriteRtf(*m_pDocument);
}

void ScribaDocument::WriteRtf(ScribaWriteRtfArchive& archive) const
{
    archive.WriteDocument(*this);
}

bool ScribaDocument::SetRtf(QByteArrayView rtf)
{
    Flush();
    ResetHandles();
    return ScribaReadRtf(*m_pDocument, rtf);
}

void ScribaDocument::Save(DByteBuffer& buffer) const
{
    const QByteArray rtf = GetRtf();
    buffer.SetData(rtf.constData(), unsigned(rtf.size()));
    try {
        buffer.Compress();
    } catch (const DCompressException&) {
        // Compress leaves the buffer plain when it fails: still a stored form.
    }
}

QString ScribaPlainText(const QTextDocument& document)
{
    const std::vector<ScribaItem> items = ScribaItems(document);
    QString text;
    for (size_t i = 0; i < items.size(); ++i) {
        const bool last = i + 1 == items.size();
        // The block that closes a document behind a table is no line of text.
        if (last && !items[i].IsRow() && items[i].block.length() <= 1 && i > 0
            && items[i - 1].IsRow())
            break;
        if (i > 0)
            text += QStringLiteral("\r\n");
        text += plainOf(ScribaItemText(items[i]));
    }
    return text;
}

void ScribaDocument::WriteText(QString& text, unsigned limit, int whole) const
{
    Flush();
    text = ScribaPlainText(*m_pDocument);
    DLimitString(text, limit, whole);
}

bool ScribaDocument::CursorAt(const ScribaPosition& position, QTextCursor& cursor) const
{
    Flush();
    // A key just found knows its place in the text.
    if (const auto* key = dynamic_cast<const ScribaKey*>(&position);
        key && key->m_nStart >= 0 && key->m_nStart < m_pDocument->characterCount()) {
        cursor = QTextCursor(m_pDocument.get());
        cursor.setPosition(key->m_nStart);
        return true;
    }
    ScribaItem item;
    if (!ScribaItemAt(*m_pDocument, position.m_nParagraph, item))
        return false;
    int first;
    int last;
    if (item.IsRow()) {
        if (position.m_nCell < 0 || position.m_nCell >= item.table->columns())
            return false;
        const QTextTableCell cell = item.table->cellAt(item.row, position.m_nCell);
        first = cell.firstPosition();
        last = cell.lastPosition();
    } else {
        first = item.block.position();
        last = first + item.block.length() - 1;
    }
    cursor = QTextCursor(m_pDocument.get());
    cursor.setPosition(position.m_nOffset < 0 ? last : std::min(first + position.m_nOffset, last));
    return true;
}

QString ScribaDocument::GetText(const ScribaPosition& from, const ScribaPosition& to) const
{
    Flush();
    QTextCursor a;
    QTextCursor b;
    if (!CursorAt(from, a) || !CursorAt(to, b))
        return QString();
    a.setPosition(b.position(), QTextCursor::KeepAnchor);
    QString text = a.selectedText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return plainOf(text);
}

void ScribaDocument::Add(const QString& text, int length)
{
    Flush();
    QString t = length < 0 ? text : text.left(length);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QTextCursor cursor(m_pDocument.get());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(t);
}

void ScribaDocument::AddDocument(const ScribaDocument& other)
{
    Flush();
    other.Flush();
    if (other.IsEmpty())
        return;
    if (IsEmpty()) {
        Copy(&other);
        return;
    }
    QTextCursor cursor(m_pDocument.get());
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
    cursor.insertFragment(QTextDocumentFragment(other.m_pDocument.get()));
}

void ScribaDocument::InsertDocument(const ScribaPosition& position, const ScribaDocument& other)
{
    Flush();
    other.Flush();
    QTextCursor cursor;
    if (CursorAt(position, cursor))
        cursor.insertFragment(QTextDocumentFragment(other.m_pDocument.get()));
}

int ScribaDocument::Insert(ScribaPosition& position, const QString& text, int length)
{
    if (auto* row = PendingRow(position.m_nParagraph)) {
        if (position.m_nCell < 0 || position.m_nCell >= int(row->size()))
            return 0;
        PendingCell& cell = (*row)[size_t(position.m_nCell)];
        QString t = length < 0 ? text : text.left(std::max(0, length));
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        const int size = cell.TextLength();
        if (position.m_nOffset == 0 || position.m_nOffset < 0 || position.m_nOffset == size) {
            if (position.m_nOffset == 0)
                cell.pieces.insert(cell.pieces.begin(), t);
            else
                cell.pieces.emplace_back(t);
            if (position.m_nOffset >= 0 && !t.contains(u'\n'))
                position.m_nOffset += int(t.size());
            return 1;
        }
    }
    Flush();
    QTextCursor cursor;
    if (!CursorAt(position, cursor))
        return 0;
    QString t = length < 0 ? text : text.left(std::max(0, length));
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const int before = cursor.position();
    cursor.insertText(t);
    if (position.m_nOffset >= 0 && !t.contains(u'\n'))
        position.m_nOffset += cursor.position() - before;
    return 1;
}

int ScribaDocument::Insert(ScribaPosition& position, const DByteBuffer& richText)
{
    ScribaDocument other;
    if (!other.Load(richText))
        return 0;
    if (auto* row = PendingRow(position.m_nParagraph)) {
        if (position.m_nCell < 0 || position.m_nCell >= int(row->size()))
            return 0;
        PendingCell& cell = (*row)[size_t(position.m_nCell)];
        const QTextDocumentFragment fragment(other.m_pDocument.get());
        if (position.m_nOffset == 0) {
            cell.pieces.insert(cell.pieces.begin(), fragment);
            return 1;
        }
        if (position.m_nOffset < 0) {
            cell.pieces.emplace_back(fragment);
            return 1;
        }
    }
    Flush();
    QTextCursor cursor;
    if (!CursorAt(position, cursor))
        return 0;
    cursor.insertFragment(QTextDocumentFragment(other.m_pDocument.get()));
    return 1;
}

void ScribaDocument::Remove(const ScribaPosition& from, const ScribaPosition& to)
{
    Flush();
    QTextCursor a;
    QTextCursor b;
    if (!CursorAt(from, a) || !CursorAt(to, b))
        return;
    a.setPosition(b.position(), QTextCursor::KeepAnchor);
    a.removeSelectedText();
}

int ScribaDocument::DocumentPosition(const ScribaPosition& position) const
{
    Flush();
    if (const auto* key = dynamic_cast<const ScribaKey*>(&position); key && key->m_nStart >= 0)
        return std::min(key->m_nStart, m_pDocument->characterCount() - 1);
    QTextCursor cursor;
    return CursorAt(position, cursor) ? cursor.position() : -1;
}

void ScribaDocument::ExtractRange(int from, int to, ScribaDocument& target)
{
    if (&target == this || from < 0 || to < 0)
        return;
    if (to < from)
        std::swap(from, to);
    auto remove = [](QTextDocument& document, int a, int b) {
        if (b <= a)
            return;
        QTextCursor cursor(&document);
        cursor.setPosition(a);
        cursor.setPosition(b, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    };
    target.Copy(this);
    QTextDocument& part = *target.m_pDocument;
    remove(part, to, part.characterCount() - 1);
    remove(part, 0, from);
    target.ResetHandles();
    remove(*m_pDocument, from, to);
    ResetHandles();
}

void ScribaDocument::Extract(
    const ScribaPosition& from, const ScribaPosition& to, ScribaDocument& target)
{
    ExtractRange(DocumentPosition(from), DocumentPosition(to), target);
}

void ScribaDocument::Extract(const ScribaKey& from, const ScribaKey& to, ScribaDocument& target)
{
    int start = DocumentPosition(from);
    if (start >= 0 && from.m_nStart >= 0)
        start += from.m_nLength;
    ExtractRange(start, DocumentPosition(to), target);
}

void ScribaDocument::Split(const ScribaPosition& position, ScribaDocument& rest)
{
    const int at = DocumentPosition(position);
    if (at < 0 || &rest == this)
        return;
    ExtractRange(at, m_pDocument->characterCount() - 1, rest);
    // The paragraph break in front of the split goes too, unless a table ends
    // there.
    const QTextBlock last = m_pDocument->lastBlock();
    if (at > 0 && last.position() == at && last.length() <= 1 && last.previous().isValid()
        && !QTextCursor(last.previous()).currentTable()) {
        QTextCursor cursor(m_pDocument.get());
        cursor.setPosition(at - 1);
        cursor.setPosition(at, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        ResetHandles();
    }
}

bool ScribaDocument::AddMetafile(const QPicture& picture)
{
    const QRect bounds = picture.boundingRect();
    if (bounds.isEmpty())
        return false;
    QImage image(bounds.size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(2, 2);
        painter.translate(-bounds.topLeft());
        painter.drawPicture(0, 0, picture);
    }
    QByteArray png;
    QBuffer device(&png);
    device.open(QIODevice::WriteOnly);
    if (!image.save(&device, "PNG"))
        return false;

    Flush();
    static QAtomicInteger<quint64> counter;
    const QString name = QStringLiteral("scriba-metafile-%1").arg(++counter);
    m_pDocument->addResource(QTextDocument::ImageResource, QUrl(name), png);
    QTextImageFormat format;
    format.setName(name);
    // The picture's units are those of its device, shown in the document's.
    const double scale = 96.0 / std::max(1, picture.logicalDpiX());
    format.setWidth(bounds.width() * scale);
    format.setHeight(bounds.height() * 96.0 / std::max(1, picture.logicalDpiY()));
    QTextCursor cursor(m_pDocument.get());
    cursor.movePosition(QTextCursor::End);
    if (cursor.block().length() > 1 || cursor.currentTable())
        cursor.insertBlock();
    cursor.insertImage(format);
    ResetHandles();
    return true;
}

void ScribaDocument::InitTable()
{
    Empty();
    m_pPending = std::make_unique<Pending>();
}

QTextDocument& ScribaDocument::GetTextDocument()
{
    Flush();
    return *m_pDocument;
}

const QTextDocument& ScribaDocument::GetTextDocument() const
{
    Flush();
    return *m_pDocument;
}

std::vector<ScribaDocument::PendingCell>* ScribaDocument::PendingRow(int paragraph) const
{
    if (!m_pPending)
        return nullptr;
    const int row = paragraph - m_pPending->first;
    if (row < 0 || row >= int(m_pPending->rows.size()))
        return nullptr;
    return &m_pPending->rows[size_t(row)];
}

void ScribaDocument::Flush() const
{
    if (!m_pPending)
        return;
    const std::unique_ptr<Pending> pending = std::move(m_pPending);
    if (pending->rows.empty()) {
        m_nClaimedBlock = pending->claimed ? m_pDocument->lastBlock().blockNumber() : -1;
        return;
    }
    int columns = 1;
    for (const auto& row : pending->rows)
        columns = std::max(columns, int(row.size()));

    QTextTableFormat format = ScribaRowTableFormat();
    // A column takes the width of the first row that gives one.
    QList<QTextLength> widths(columns);
    for (const auto& row : pending->rows)
        for (size_t c = 0; c < row.size(); ++c)
            if (row[c].width > 0 && widths[qsizetype(c)].type() != QTextLength::FixedLength)
                widths[qsizetype(c)]
                    = QTextLength(QTextLength::FixedLength, row[c].width / kScribaTwipsPerUnit);
    format.setColumnWidthConstraints(widths);

    QTextCursor cursor(m_pDocument.get());
    cursor.movePosition(QTextCursor::End);
    QTextTable* table = cursor.insertTable(int(pending->rows.size()), columns, format);
    for (size_t r = 0; r < pending->rows.size(); ++r) {
        const auto& row = pending->rows[r];
        SetUsedCells(table, int(r), int(row.size()));
        for (size_t c = 0; c < row.size(); ++c) {
            QTextCursor cell = table->cellAt(int(r), int(c)).firstCursorPosition();
            for (const auto& piece : row[c].pieces) {
                if (const QString* text = std::get_if<QString>(&piece))
                    cell.insertText(*text);
                else
                    cell.insertFragment(std::get<QTextDocumentFragment>(piece));
            }
        }
    }
    // The paragraph handed out after the rows is the block the table leaves.
    m_nClaimedBlock = pending->claimed ? m_pDocument->lastBlock().blockNumber() : -1;
}

int ScribaDocument::FindKey(QChar open, QChar close, ScribaKey& key) const
{
    Flush();
    const int from = std::max(0, key.m_nSearch);
    for (QTextBlock b = m_pDocument->findBlock(from); b.isValid(); b = b.next()) {
        const QString text = b.text();
        qsizetype start = std::max(0, from - b.position());
        while (start < text.size()) {
            const qsizetype o = text.indexOf(open, start);
            if (o < 0)
                break;
            const qsizetype c = text.indexOf(close, o + 1);
            if (c < 0)
                break;
            // The innermost pair: a key never holds the opening character.
            const qsizetype inner = text.lastIndexOf(open, c - 1);
            const qsizetype begin = std::max(o, inner);
            key.m_nStart = b.position() + int(begin);
            key.m_nLength = int(c - begin + 1);
            key.m_strText = text.mid(begin, c - begin + 1);
            // Without tables every block is a paragraph; with them the key is
            // placed by paragraph and cell as the other calls count them.
            key.m_nParagraph = b.blockNumber();
            key.m_nCell = -1;
            key.m_nOffset = int(begin);
            if (!m_pDocument->rootFrame()->childFrames().isEmpty())
                ScribaItemOf(*m_pDocument, key.m_nStart, key);
            key.m_nSearch = key.m_nStart;
            return 1;
        }
    }
    return 0;
}

void ScribaDocument::ReplaceKey(ScribaKey& key, const QString* text)
{
    Flush();
    if (key.m_nStart < 0)
        return;
    QTextCursor cursor(m_pDocument.get());
    cursor.setPosition(key.m_nStart + 1);
    const QTextCharFormat format = cursor.charFormat();
    cursor.setPosition(key.m_nStart);
    cursor.setPosition(key.m_nStart + key.m_nLength, QTextCursor::KeepAnchor);
    if (text) {
        QString t = *text;
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        cursor.insertText(t, format);
    } else {
        cursor.removeSelectedText();
    }
    key.m_nSearch = cursor.position();
    key.m_nStart = -1;
    key.m_nLength = 0;
}

void ScribaDocument::ReplaceKey(ScribaKey& key, const ScribaDocument& document)
{
    Flush();
    document.Flush();
    if (key.m_nStart < 0)
        return;
    QTextCursor cursor(m_pDocument.get());
    cursor.setPosition(key.m_nStart);
    cursor.setPosition(key.m_nStart + key.m_nLength, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.insertFragment(QTextDocumentFragment(document.m_pDocument.get()));
    key.m_nSearch = cursor.position();
    key.m_nStart = -1;
    key.m_nLength = 0;
}

int ScribaDocument::AddColor(const QColor& color)
{
    for (qsizetype i = 0; i < m_colors.size(); ++i)
        if (m_colors[i].rgb() == color.rgb())
            return int(i);
    m_colors.append(color);
    return int(m_colors.size() - 1);
}

int ScribaDocument::AddFont(const QString& family)
{
    qsizetype i = m_fonts.indexOf(family);
    if (i < 0) {
        m_fonts.append(family);
        i = m_fonts.size() - 1;
    }
    return int(i);
}

int ScribaDocument::WordWrap(QPaintDevice* device, int width)
{
    Flush();
    m_lines.clear();
    m_pDocument->documentLayout()->setPaintDevice(device);
    m_pDocument->setDocumentMargin(0);
    m_pDocument->setTextWidth(width);
    QAbstractTextDocumentLayout* layout = m_pDocument->documentLayout();
    for (QTextBlock b = m_pDocument->begin(); b.isValid(); b = b.next()) {
        const QRectF box = layout->blockBoundingRect(b);
        const QTextLayout* lines = b.layout();
        for (int i = 0; lines && i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            m_lines.push_back(Line {b.blockNumber(), i, box.top() + line.y(), line.height(),
                line.textStart(), line.textLength()});
        }
    }
    std::stable_sort(
        m_lines.begin(), m_lines.end(), [](const Line& a, const Line& b) { return a.top < b.top; });
    m_nLayoutWidth = width;
    return int(m_lines.size());
}

ScribaDocument::LineInfo ScribaDocument::GetLine(int index) const
{
    if (index < 0 || size_t(index) >= m_lines.size())
        return LineInfo {};
    const Line& l = m_lines[size_t(index)];
    return LineInfo {l.block, l.first, l.length, l.height};
}

void ScribaDocument::Draw(QPainter& painter, const QRect& rect, int first, int last) const
{
    Flush();
    if (m_lines.empty())
        return;
    first = std::clamp(first, 0, int(m_lines.size()) - 1);
    last = std::clamp(last, first, int(m_lines.size()) - 1);
    const qreal top = m_lines[size_t(first)].top;
    const qreal bottom = m_lines[size_t(last)].top + m_lines[size_t(last)].height;
    painter.save();
    painter.translate(rect.left(), rect.top() - top);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, top, m_nLayoutWidth, bottom - top);
    painter.setClipRect(context.clip);
    m_pDocument->documentLayout()->draw(&painter, context);
    painter.restore();
}

QDataStream& operator<<(QDataStream& ar, const ScribaDocument& document)
{
    DByteBuffer buffer;
    document.Save(buffer);
    return ar << buffer;
}

QDataStream& operator>>(QDataStream& ar, ScribaDocument& document)
{
    DByteBuffer buffer;
    ar >> buffer;
    document.Load(buffer);
    return ar;
}
