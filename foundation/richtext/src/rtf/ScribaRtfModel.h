#pragma once

// What the RTF reader hands to the document builder: the body of an RTF file as
// a flat list of paragraphs and table rows. The reader collects a whole row before
// it knows the cells' widths (word processors give them before or after the
// cells), so it cannot write into a QTextDocument as it goes.

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// Character formatting as RTF states it: indices into the file's tables.
struct ScribaRtfChar
{
    int font = -1;
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    int fore = 0;
    int back = 0;
    int vertical = 0; // 1 superscript, -1 subscript
    int spacingTwips = 0; // added between letters
    QString link;

    bool operator==(const ScribaRtfChar&) const = default;
};

struct ScribaRtfRun
{
    ScribaRtfChar format;
    QString text;
    // A picture instead of text: its encoded bytes and shown size in twips.
    QByteArray image;
    int widthTwips = 0;
    int heightTwips = 0;
};

struct ScribaRtfParagraph
{
    int alignment = 0; // 0 left, 1 right, 2 centre, 3 justified
    int leftTwips = 0;
    int rightTwips = 0;
    int firstTwips = 0;
    int beforeTwips = 0;
    int afterTwips = 0;
    int list = 0; // a QTextListFormat::Style, 0 for none
    int listLevel = 0;
    int listId = -1; // the list of the list table (\ls) whose levels give the style
    std::vector<ScribaRtfRun> runs;
};

struct ScribaRtfCell
{
    int rightTwips = 0; // right edge from the row's left, as \cellx gives it
    std::vector<ScribaRtfParagraph> paragraphs;
};

struct ScribaRtfItem
{
    bool row = false;
    int leftTwips = 0; // the row's left edge (\trleft)
    ScribaRtfParagraph paragraph;
    std::vector<ScribaRtfCell> cells;
};

struct ScribaRtfFont
{
    QString name;
    int charset = 0;
};

struct ScribaRtfBody
{
    std::vector<ScribaRtfItem> items;
    QHash<int, ScribaRtfFont> fonts;
    std::vector<QColor> colors; // index 0 is the automatic colour (invalid)
    int defaultFont = 0;
};

// Parses RTF; false when the bytes do not start as RTF. Damaged input never
// fails past the header: what can be read is kept.
bool ScribaParseRtf(QByteArrayView rtf, ScribaRtfBody& body);

class QTextDocument;
// Replaces the document's content with the body.
void ScribaBuildDocument(QTextDocument& document, const ScribaRtfBody& body);
