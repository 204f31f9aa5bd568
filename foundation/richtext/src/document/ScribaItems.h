#pragma once

// The paragraphs of a document as the paragraph classes see them: the blocks of
// the body, less the empty block before each table, and the rows of its tables.

#include <QTextBlock>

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

// The text of an item: a block's text, or the row's cells joined by tabs.
QString ScribaItemText(const ScribaItem& item);
