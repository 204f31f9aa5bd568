#pragma once

// The cell handlers of plain values: a column answers each request of its cell by
// calling the handler of its value type, which paints the value, loads it into
// the grid's text editor and reads it back, checks what was typed or pasted
// (refusing it with the Italian message through LattixData::Fail), and serves the
// clipboard, tooltips and sorting. Validators check bounds after a handler.
//
// A text cell with the password style (DGEditStyle::flagPassword) shows stars and
// gives nothing readable away: no clipboard text, no tooltip, no sort value.

#include <lattix/LattixCore.h>
#include <lattix/LattixData.h>
#include <lattix/LattixEdit.h>
#include <lattix/lattix_export.h>

#include <QString>

class CDate;
class DParserExpression;

// Text; limit is the greatest length, 0xFFFFFFFF none.
LATTIX_EXPORT void DGEditData(LattixData& data, QString& text, const DGEditStyle* style = nullptr,
    unsigned limit = 0xFFFFFFFF);
// Signed and unsigned integers within inclusive bounds.
LATTIX_EXPORT void DGEditData(
    LattixData& data, long& value, const DGEditStyle* style, long min, long max);
LATTIX_EXPORT void DGEditData(LattixData& data, int& value, const DGEditStyle* style = nullptr);
LATTIX_EXPORT void DGEditData(LattixData& data, unsigned long& value, const DGEditStyle* style,
    unsigned long min, unsigned long max);
// A number under its number format; formatLimit above 0 writes the editor's
// format back cut to that length, below 0 whole, 0 not at all.
LATTIX_EXPORT void DGEditData(LattixData& data, double& value, QString& format,
    const DGEditStyle* style = nullptr, int formatLimit = 0);
// A date under its date format (the status null for an empty cell).
LATTIX_EXPORT void DGEditData(LattixData& data, CDate& value, QString& format,
    const DGEditStyle* style = nullptr, int formatLimit = 0);

// Add-ons after the text handler: the edited cell gets a drop-down button whose
// list or tree the column fills (edit events 3 to 6).
LATTIX_EXPORT void DGEditDataListBox(LattixData& data);
LATTIX_EXPORT void DGEditDataTreeBox(LattixData& data);
// A text cell whose value has a format of its own (a formula shown as a number
// of the row's format): on an edit the editor offers the format for the kind
// (1 number, 2 date) and types the format's decimal separator (the default one
// when the format has none); the format chosen in the editor, or the one a
// pasted XML cell carries, comes back into `format` when the edit is saved,
// cut to formatLimit characters (whole below 0, not at all for 0).
LATTIX_EXPORT void DGEditDataFormat(LattixData& data, QString& format, int kind, int formatLimit);
// On an edit only, the editor types the format's decimal separator (the
// default one when the format has none).
LATTIX_EXPORT void DGEditDataDecimal(LattixData& data, const QString& format);

// Helpers for a data column that answers some requests itself: the button
// request (typeButtonType) with the given kind of cell button, and the tooltip
// requests with the text (a tooltip shows only for a text that is not empty);
// any other request is left alone.
LATTIX_EXPORT void DGExtendedButtonData(LattixData& data, LattixCore::buttonType type);
LATTIX_EXPORT void DGTooltipData(LattixData& data, const QString* text);

// Bounds checks for the requests that bring a value in (typed, pasted, dropped).
LATTIX_EXPORT void DGEditCheckMinMax(LattixData& data, long value, long min, long max);
LATTIX_EXPORT void DGEditCheckMinMax(LattixData& data, double value, double min, double max);
// Evaluates a formula typed with the separators of the number format: the value
// rounded by the format (0.0 for an empty formula) and the formula in the
// parser's neutral form. With a request, its null flag follows the text, and a
// formula whose thousands separators the user refuses to correct fails it with
// no message. The parser's errors are raised as they come.
LATTIX_EXPORT void DGEditDataEvaluate(QString& expr, double& value, const QString& format,
    DParserExpression* parser, LattixData* data);

// The text must match the input picture: on an edit, the editor's text; with a
// value, that value, so that pasted and dropped texts are held to it as well.
LATTIX_EXPORT void DGEditCheckPicture(LattixData& data, const QString& picture);
LATTIX_EXPORT void DGEditCheckPicture(
    LattixData& data, const QString& picture, const QString& value);
