#pragma once

// A short rich-text notice in a popup over a window: it fades in, stays five
// seconds (longer while the mouse rests on it), can be moved with the mouse and
// closed with its button.
//
// The notice's content is RTF. The foundation does not read RTF itself: the
// rich-text library installs its reader with DSetRichTextReader when it starts;
// without one the content is shown as plain text.

#include <kernix/kernix_export.h>

#include <QByteArray>

#include <functional>

class QTextDocument;
class QWidget;

using DRichTextReader = std::function<bool(QTextDocument& document, const QByteArray& rtf)>;

KERNIX_EXPORT void DSetRichTextReader(DRichTextReader reader);
// Fills the document from RTF with the installed reader; false when it failed.
KERNIX_EXPORT bool DReadRichText(QTextDocument& document, const QByteArray& rtf);

// The RTF resource with that number in the resources current at the call, or the
// RTF text itself, shown over the window (the active window when null). Returns
// the popup, which deletes itself when closed.
KERNIX_EXPORT QWidget* DShowPopupInfo(unsigned rtfResource, QWidget* window = nullptr);
KERNIX_EXPORT QWidget* DShowPopupInfo(const QByteArray& rtf, QWidget* window = nullptr);
