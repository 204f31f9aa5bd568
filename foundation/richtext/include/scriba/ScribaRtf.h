#pragma once

// The stored form of rich text: RTF, read into and written from a QTextDocument.
//
// The writer puts out what the reader takes back unchanged: text, fonts, sizes,
// bold, italic, underline, strike-out, super- and subscript, text and background
// colours, links, paragraph alignment, indents and spacing, bullet and numbered
// lists, tables with their column widths, and PNG and JPEG pictures. Text is
// written in code page 1252, with \uN escapes for the characters it lacks.
//
// The reader also takes RTF written by common word processors. What the document
// cannot hold is kept as text where it has any (nested tables, unknown list
// marks, field results) and otherwise left out (headers, footers, notes, pictures
// in metafile formats, hidden text).
//
// Lengths: RTF measures in twips (1/1440 inch); the document in units of 1/96
// inch, 15 twips each. Font sizes are points in both.

#include <scriba/scriba_export.h>

#include <QByteArray>
#include <QByteArrayView>

class QTextDocument;

constexpr double kScribaTwipsPerUnit = 15.0;

// True when the bytes (after leading blanks) open an RTF document.
SCRIBA_EXPORT bool ScribaIsRtf(QByteArrayView bytes);

// Replaces the document's content with the RTF; false, with the document left
// unchanged, when the bytes are not RTF.
SCRIBA_EXPORT bool ScribaReadRtf(QTextDocument& document, QByteArrayView rtf);

// The whole document as RTF.
SCRIBA_EXPORT QByteArray ScribaWriteRtf(const QTextDocument& document);
