#pragma once

// The PDF engine of the print library: a small layer with the entry points that
// the PDF output calls, in this order for one document: WPDF_SetIProp (the PDF
// kind, before the engine exists), WPDF_InitializeEx (with the information
// record below; the result is the engine's handle), WPDF_BeginDoc (the file),
// WPDF_DrawMetafile once per page (the page's picture and its size in points),
// WPDF_EndDoc and WPDF_Finalize. It draws through Qt's PDF writer into a file
// beside the chosen one; a protected document is then encrypted (libqpdf) with
// its passwords and permissions; only a document written and encrypted whole
// takes the chosen name, and an engine finalized before its end leaves nothing.
//
// Information record, 2056 bytes, all 0 but for (little-endian 32-bit numbers;
// 8-bit texts, zero-terminated unless they fill their field):
//    0   4  2056, the record size
//    8   4  3
//   20   4  font option (0 to 3: True Type, all embedded, symbols embedded, Base14)
//   36   4  2      40 4  72      44 4  72
//  196   4  the error callback's entry in the engine's table (0 none)
//  216   4  protection: 0, or 1 + 2 (no printing) + 4 (no changes) + 8 (no copying)
//  220  20  user password (with protection)
//  240  20  owner password (with protection)
//  260 256  the maker's name    1028 256  the product's name    1284 256  the title
//
// Of the PDF kinds (property 23: 0 PDF, 1 PDF/A-1a, 2 PDF/A-1b, 3 PDF/A-3b) Qt's
// writer produces PDF and PDF/A-1b; the others are refused, and so is a
// protected PDF/A document (PDF/A allows no encryption). Fonts are always
// embedded as the symbols they use, whatever the option.

#include <QByteArray>
#include <QString>

class DPMemPage;

namespace DPPdfEngine {

enum : int { recordSize = 2056, propertyPdfKind = 23 };
enum : int {
    offsetSize = 0,
    offsetFontOption = 20,
    offsetCallback = 196,
    offsetProtection = 216,
    offsetUserPassword = 220,
    offsetOwnerPassword = 240,
    passwordSize = 20,
    offsetMaker = 260,
    offsetProduct = 1028,
    offsetTitle = 1284,
    textSize = 256
};
enum : int { protect = 1, denyPrint = 2, denyModify = 4, denyCopy = 8 };

// The engine's errors: a code and a text. Code 5 is a notice.
using ErrorCallback = void (*)(long engine, long code, const char* text, long data);
// The entry of a callback in the engine's table (for offset 196).
long RegisterCallback(ErrorCallback callback);

long WPDF_SetIProp(long engine, long property, long value);
long WPDF_InitializeEx(const void* info);
// 1 when the file beside the chosen one could be opened, else 0.
long WPDF_BeginDoc(long engine, const char* file, long flags);
// 1 when the page (its picture, at its resolution) was drawn, else 0.
long WPDF_DrawMetafile(
    long engine, const DPMemPage* page, long x, long y, long widthPoints, long heightPoints);
// 1 when the document was written (and encrypted) whole and took its name; 0
// when its file could not be written; -1 when it could not be made.
long WPDF_EndDoc(long engine);
// Ends the engine; a document not ended leaves no file.
long WPDF_Finalize(long engine);

} // namespace DPPdfEngine
