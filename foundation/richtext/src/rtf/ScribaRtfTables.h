#pragma once

// The font and colour tables of an RTF file being written, shared by the
// document writer and the streaming writer, so that several documents written
// into one file share one pair of tables.

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QStringList>
#include <QStringView>

class QTextDocument;

struct ScribaRtfTables
{
    QStringList fonts;
    QList<QColor> colors; // written from index 1: index 0 is the automatic colour
    int symbolFont = -1; // the font of list marks, an entry of its own

    int FontIndex(const QString& family);
    int ColorIndex(const QColor& color);
    int SymbolFont();
    // "{\fonttbl...}\n{\colortbl...}\n"
    QByteArray Tables() const;
};

// Text as RTF: code page 1252 with \'hh, \uN? for the rest, escapes for the
// characters RTF reserves.
void ScribaRtfEscape(QByteArray& out, QStringView text);

// The body of the document (no header, no closing brace), its fonts and colours
// added to the tables.
QByteArray ScribaWriteRtfBody(const QTextDocument& document, ScribaRtfTables& tables);
