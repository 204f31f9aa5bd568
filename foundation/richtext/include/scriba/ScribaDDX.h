#pragma once

// Dialog data exchange of rich texts, in the foundation's manner (DDX_Twips):
// the direction is a flag, true saving the control into the values, false
// loading the values into the control.
//
// A rich text is edited in a dialog either in place, in an editor control, or
// through a button that opens the frame editor on it. The button keeps the text
// between loading and saving: each click edits what it holds, and saving gives
// the latest confirmed text. The button's tool tip shows the start of the plain
// text. The plain text given back is cut to the limit (0xFFFFFFFF: none), to its
// first line when whole is 0.

#include <scriba/scriba_export.h>

#include <QString>

class DByteBuffer;
class QAbstractButton;
class ScribaCore;

// The editor control: loading replaces its text and clears its modified mark.
SCRIBA_EXPORT bool DDX_Editor(bool save, ScribaCore* editor, DByteBuffer& rich, QString& text,
    unsigned limit = 0xFFFFFFFF, int whole = 1);

// The button: a click opens the frame editor titled with the caption (read-only
// while the button's dialog holds it so: readOnly non-zero).
SCRIBA_EXPORT bool DDX_Editor(bool save, QAbstractButton* button, DByteBuffer& rich, QString& text,
    const QString& caption, unsigned limit = 254, int whole = 1, int readOnly = 0);
