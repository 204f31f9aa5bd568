#pragma once

// The paragraphs of a document as the paragraph classes see them: the blocks of
// the body, less the empty block before each table, and the rows of its tables.

#include <QTextBlock>
#include <QTextTableFormat>

#include <vector>

class QTextDocument;
class QTextTable;

struct ScribaItem
{
    QTextBlock block;
    QTextTable* table = nullptr;
    int row = 0;

    bool IsRow() const { return table != nullptr; }
};

std::vector<ScribaItem> ScribaItems(const QTextDocument& document);
// One paragraph by its index; false when there is none.
bool ScribaItemAt(const QTextDocument& document, int index, ScribaItem& item);
int ScribaItemCount(const QTextDocument& document);
// The paragraph, cell and offset of a document position; false when it lies in
// no paragraph (a nested table's cell counts as its outer cell).
bool ScribaItemOf(const QTextDocument& document, int position, class ScribaPosition& result);

// The look of a table made of rows, whether added to a document or read from
// RTF: thin solid borders, collapsed, with a little padding.
QTextTableFormat ScribaRowTableFormat();

// The text of an item: a block's text, or the row's cells joined by tabs.
QString ScribaItemText(const ScribaItem& item);

// The plain text of a document as ScribaDocument::WriteText gives it, uncut.
QString ScribaPlainText(const QTextDocument& document);
