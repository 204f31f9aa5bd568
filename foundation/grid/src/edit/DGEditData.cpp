// Cell handlers of plain values. Every handler answers the kinds it knows and
// leaves the others alone; the editor is the grid's one text editor.

#include <lattix/DGEditData.h>
#include <lattix/LattixCore.h>

#include <kernix/DDataSource.h>
#include <kernix/DDate.h>
#include <kernix/DNumber.h>
#include <kernix/DNumberControl.h>
#include <kernix/DParserExpression.h>
#include <kernix/DPicture.h>
#include <kernix/DXMLDocument.h>
#include <kernix/DXMLValue.h>

#include "core/LattixStrings.h"

#include <QFontMetrics>

#include <climits>
#include <cmath>
#include <limits>

namespace {

DGCtrlEdit* Editor(LattixData& data)
{
    return DGCtrlEdit::Get(data.GetGrid());
}

bool IsPassword(const DGEditStyle* style)
{
    return style && (style->flags & DGEditStyle::flagPassword);
}

// Paint, cursor, tooltip and sort value of a cell shown as a text.
bool ServeShownText(LattixData& data, const QString* shown, const DGEditStyle* style)
{
    switch (data.GetType()) {
    case LattixData::typePaint:
    case LattixData::typeRollover:
        if (data.GetDrawDC())
            DGCtrlEdit::EditPaint(data, shown, style);
        return true;
    case LattixData::typeCursor:
        data.SetCursor(Qt::IBeamCursor);
        return true;
    case LattixData::typeTooltipHitTest:
        if (shown && !IsPassword(style) && data.GetTooltipRect()
            && QFontMetrics(data.GetGrid()->GetGridFont()).horizontalAdvance(*shown)
                > data.GetTooltipRect()->width() - 3)
            data.ShowTooltip();
        return true;
    case LattixData::typeTooltipText:
        if (shown && !IsPassword(style))
            data.SetTooltipText(*shown);
        return true;
    default:
        return false;
    }
}

void FailInteger(LattixData& data)
{
    data.Fail(LattixLoadString(LattixString::TypeInteger));
}

} // namespace

void DGEditData(LattixData& data, QString& text, const DGEditStyle* style, unsigned limit)
{
    const bool password = IsPassword(style);
    const QString* shown = data.IsNull() || text.isEmpty() ? nullptr : &text;
    if (ServeShownText(data, shown, style))
        return;
    switch (data.GetType()) {
    case LattixData::typeEditBegin: {
        DGEditStyle edit = style ? *style : DGEditStyle();
        if (limit != 0xFFFFFFFF)
            edit.maxLength = static_cast<int>(std::min<unsigned>(limit, INT_MAX));
        Editor(data)->SetText(data, data.IsNull() ? QString() : text, &edit);
        break;
    }
    case LattixData::typeEditSave: {
        QString typed = Editor(data)->GetText();
        if (limit != 0xFFFFFFFF && static_cast<unsigned>(typed.size()) > limit)
            typed.truncate(static_cast<int>(limit));
        if (typed != text || data.IsNull() != typed.isEmpty()) {
            text = typed;
            data.SetModify(1);
        }
        data.SetNull(text.isEmpty());
        break;
    }
    case LattixData::typeClipboardWrite:
        // A password leaves an empty cell on the clipboard: the columns keep their
        // places and nothing of the secret goes out.
        data.ClipboardWrite(password ? nullptr : shown);
        break;
    case LattixData::typeClipboardRead: {
        QString pasted;
        if (!data.ClipboardRead(pasted))
            break;
        if (limit != 0xFFFFFFFF && static_cast<unsigned>(pasted.size()) > limit)
            pasted.truncate(static_cast<int>(limit));
        text = pasted;
        data.SetNull(text.isEmpty());
        data.SetModify(1);
        break;
    }
    case LattixData::typeDropQuery:
        data.SetDropEffect(data.DropKind(false) != LattixData::dropNone ? 1 : 0);
        break;
    case LattixData::typeDrop: {
        QString dropped;
        if (!data.DropRead(dropped, nullptr, limit))
            break;
        text = dropped;
        data.SetNull(text.isEmpty());
        // An editor open on the cell shows what was dropped, so that ending
        // the edit keeps it.
        LattixCore* grid = data.GetGrid();
        if (!dropped.isEmpty() && grid->IsEdit() && grid->RowGetFocus() == data.GetRow()
            && grid->ColGetFocus() == data.GetColumn()
            && grid->GetCurrentEdit() == DGCtrlEdit::Get(grid))
            DGCtrlEdit::Get(grid)->setPlainText(dropped);
        break;
    }
    case LattixData::typeOrderValue:
        if (shown && !password)
            data.SetOrderValue(text);
        break;
    case LattixData::typeDrag:
        // A password cell gives nothing away by a drag either.
        if (shown && !password && data.GetDataSource())
            data.GetDataSource()->CacheTEXTData(text);
        break;
    case LattixData::typeViewRowData:
        // A password shows only that the column is there.
        if (password) {
            data.ViewRowDataAddHead();
            data.ViewRowDataAddNewParagraph();
        } else {
            data.ViewRowDataAdd(shown ? *shown : QString());
        }
        break;
    default:
        break;
    }
}

void DGEditData(LattixData& data, long& value, const DGEditStyle* style, long min, long max)
{
    QString digits;
    if (!data.IsNull())
        digits = QString::number(value);
    if (ServeShownText(data, data.IsNull() ? nullptr : &digits, style))
        return;
    switch (data.GetType()) {
    case LattixData::typeEditBegin:
        Editor(data)->SetText(data, digits, style);
        break;
    case LattixData::typeEditSave: {
        int32_t typed = 0;
        int empty = 0;
        const QString text = Editor(data)->GetText();
        if (!DNumberLong(text, typed, &empty) || typed < min || typed > max)
            FailInteger(data);
        if (typed != value || data.IsNull() != (empty != 0)) {
            value = typed;
            data.SetModify(1);
        }
        data.SetNull(empty != 0);
        break;
    }
    case LattixData::typeClipboardWrite:
        data.ClipboardWrite(value);
        break;
    case LattixData::typeClipboardRead: {
        long pasted = 0;
        if (!data.ClipboardRead(pasted))
            break;
        if (!data.IsNull() && (pasted < min || pasted > max))
            FailInteger(data);
        value = pasted;
        data.SetModify(1);
        break;
    }
    case LattixData::typeDropQuery:
        data.SetDropEffect(data.DropKind(true) != LattixData::dropNone ? 1 : 0);
        break;
    case LattixData::typeDrop: {
        QString dropped;
        QString format;
        const int kind = data.DropRead(dropped, &format);
        if (kind == LattixData::dropNone)
            break;
        int32_t typed = 0;
        int empty = 0;
        if (kind == LattixData::dropNumber) {
            // A dropped number loses its fraction.
            double number = 0.0;
            if (!DNumberEdit(dropped, format, number))
                data.Fail(DNumberMessage());
            if (number < static_cast<double>(min) || number > static_cast<double>(max))
                FailInteger(data);
            typed = static_cast<int32_t>(std::trunc(number));
        } else if (!DNumberLong(dropped, typed, &empty) || typed < min || typed > max) {
            FailInteger(data);
        }
        value = typed;
        data.SetNull(empty != 0);
        break;
    }
    case LattixData::typeOrderValue:
        if (!data.IsNull())
            data.SetOrderValue(value);
        break;
    case LattixData::typeViewRowData:
        data.ViewRowDataAdd(data.IsNull() ? QString() : digits);
        break;
    case LattixData::typeDrag:
        if (!data.IsNull() && data.GetDataSource())
            data.GetDataSource()->CacheTEXTData(digits);
        break;
    default:
        break;
    }
}

void DGEditData(LattixData& data, int& value, const DGEditStyle* style)
{
    long wide = value;
    DGEditData(data, wide, style, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    value = static_cast<int>(wide);
}

void DGEditData(LattixData& data, unsigned long& value, const DGEditStyle* style, unsigned long min,
    unsigned long max)
{
    QString digits;
    if (!data.IsNull())
        digits = QString::number(value);
    if (ServeShownText(data, data.IsNull() ? nullptr : &digits, style))
        return;
    switch (data.GetType()) {
    case LattixData::typeEditBegin:
        Editor(data)->SetText(data, digits, style);
        break;
    case LattixData::typeEditSave: {
        uint32_t typed = 0;
        int empty = 0;
        if (!DNumberULong(Editor(data)->GetText(), typed, &empty) || typed < min || typed > max)
            data.Fail(LattixLoadString(LattixString::TypePositiveInteger));
        if (typed != value || data.IsNull() != (empty != 0)) {
            value = typed;
            data.SetModify(1);
        }
        data.SetNull(empty != 0);
        break;
    }
    case LattixData::typeClipboardWrite:
        data.ClipboardWrite(value);
        break;
    case LattixData::typeClipboardRead: {
        unsigned long pasted = 0;
        if (!data.ClipboardRead(pasted))
            break;
        if (!data.IsNull() && (pasted < min || pasted > max))
            FailInteger(data);
        value = pasted;
        data.SetModify(1);
        break;
    }
    case LattixData::typeOrderValue:
        if (!data.IsNull())
            data.SetOrderValue(static_cast<double>(value));
        break;
    case LattixData::typeViewRowData:
        data.ViewRowDataAdd(data.IsNull() ? QString() : digits);
        break;
    case LattixData::typeDrag:
        if (!data.IsNull() && data.GetDataSource())
            data.GetDataSource()->CacheTEXTData(digits);
        break;
    default:
        break;
    }
}

namespace {
// A format chosen in the editor reaches the column when the edit is saved, cut
// to what the column keeps.
void WriteBackFormat(LattixData& data, QString& format, int formatLimit)
{
    if (formatLimit == 0)
        return;
    QString chosen = Editor(data)->GetFormat();
    if (formatLimit > 0 && formatLimit != INT_MAX)
        chosen = chosen.left(formatLimit);
    if (chosen == format)
        return;
    format = chosen;
    data.SetModify(1);
}
} // namespace

void DGEditData(
    LattixData& data, double& value, QString& format, const DGEditStyle* style, int formatLimit)
{
    QString shown;
    if (!data.IsNull())
        DNumber(value, format, shown);
    if (ServeShownText(data, data.IsNull() ? nullptr : &shown, style))
        return;
    switch (data.GetType()) {
    case LattixData::typeEditBegin: {
        QString edit;
        if (!data.IsNull())
            DNumberEdit(value, format, edit);
        Editor(data)->SetText(data, edit, style);
        Editor(data)->SetFormat(1, format, formatLimit, false);
        break;
    }
    case LattixData::typeEditSave: {
        const QString text = Editor(data)->GetText().trimmed();
        double typed = 0.0;
        if (!text.isEmpty() && !DNumberEdit(text, format, typed))
            data.Fail(DNumberMessage());
        if (typed != value || data.IsNull() != text.isEmpty()) {
            value = typed;
            data.SetModify(1);
        }
        data.SetNull(text.isEmpty());
        WriteBackFormat(data, format, formatLimit);
        break;
    }
    case LattixData::typeClipboardWrite:
        data.ClipboardWrite(value, format);
        break;
    case LattixData::typeClipboardRead: {
        double pasted = 0.0;
        QString pastedFormat;
        if (!data.ClipboardRead(pasted, pastedFormat))
            break;
        value = pasted;
        if (formatLimit != 0 && !pastedFormat.isEmpty())
            format = formatLimit > 0 ? pastedFormat.left(formatLimit) : pastedFormat;
        data.SetModify(1);
        break;
    }
    case LattixData::typeDropQuery:
        data.SetDropEffect(data.DropKind(true) != LattixData::dropNone ? 1 : 0);
        break;
    case LattixData::typeDrop: {
        QString dropped;
        QString own;
        const int kind = data.DropRead(dropped, &own);
        if (kind == LattixData::dropNone)
            break;
        // A number is read by its own format, anything else by the cell's.
        const QString& by = kind == LattixData::dropNumber ? own : format;
        const QString text = dropped.trimmed();
        double typed = 0.0;
        if (!text.isEmpty() && !DNumberEdit(text, by, typed))
            data.Fail(DNumberMessage());
        value = typed;
        data.SetNull(text.isEmpty());
        if (kind == LattixData::dropNumber && formatLimit != 0 && !own.isEmpty())
            format = formatLimit > 0 && formatLimit != INT_MAX ? own.left(formatLimit) : own;
        break;
    }
    case LattixData::typeOrderValue:
        if (!data.IsNull())
            data.SetOrderValue(value);
        break;
    case LattixData::typeViewRowData:
        data.ViewRowDataAdd(data.IsNull() ? QString() : shown);
        break;
    case LattixData::typeDrag:
        if (!data.IsNull() && data.GetDataSource())
            data.GetDataSource()->CacheNUMBERData(value, format);
        break;
    default:
        break;
    }
}

void DGEditData(
    LattixData& data, CDate& value, QString& format, const DGEditStyle* style, int formatLimit)
{
    const bool null = data.IsNull() || value.IsNull();
    QString shown;
    if (!null)
        DDate(value, format, shown);
    if (ServeShownText(data, null ? nullptr : &shown, style))
        return;
    switch (data.GetType()) {
    case LattixData::typeEditBegin: {
        QString edit;
        if (!null)
            DDateEdit(value, format, edit);
        Editor(data)->SetText(data, edit, style);
        Editor(data)->SetFormat(2, format, formatLimit, false);
        break;
    }
    case LattixData::typeEditSave: {
        const QString text = Editor(data)->GetText().trimmed();
        CDate typed;
        if (!text.isEmpty() && !DDateEdit(text, format, typed))
            data.Fail(DDateMessage(format));
        if (text.isEmpty())
            typed.SetNull();
        if (typed != value || null != text.isEmpty()) {
            value = typed;
            data.SetModify(1);
        }
        data.SetNull(text.isEmpty());
        WriteBackFormat(data, format, formatLimit);
        break;
    }
    case LattixData::typeClipboardWrite:
        data.ClipboardWrite(value, format);
        break;
    case LattixData::typeClipboardRead: {
        CDate pasted;
        if (!data.ClipboardRead(pasted, format, formatLimit))
            break;
        value = pasted;
        data.SetModify(1);
        break;
    }
    case LattixData::typeDropQuery:
        data.SetDropEffect(data.DropKind(true) != LattixData::dropNone ? 1 : 0);
        break;
    case LattixData::typeDrop: {
        QString dropped;
        QString own;
        const int kind = data.DropRead(dropped, &own);
        if (kind == LattixData::dropNone)
            break;
        const QString& by = kind == LattixData::dropDate ? own : format;
        const QString text = dropped.trimmed();
        CDate typed;
        if (!text.isEmpty() && !DDateEdit(text, by, typed))
            data.Fail(DDateMessage(format));
        if (text.isEmpty())
            typed.SetNull();
        value = typed;
        data.SetNull(text.isEmpty());
        if (kind == LattixData::dropDate && formatLimit != 0 && !own.isEmpty())
            format = formatLimit > 0 && formatLimit != INT_MAX ? own.left(formatLimit) : own;
        break;
    }
    case LattixData::typeOrderValue:
        if (!null)
            data.SetOrderValue(value);
        break;
    case LattixData::typeViewRowData:
        data.ViewRowDataAdd(null ? QString() : shown);
        break;
    case LattixData::typeDrag:
        if (!null && data.GetDataSource())
            data.GetDataSource()->CacheDATEData(value, format);
        break;
    default:
        break;
    }
}

void DGEditDataEvaluate(QString& expr, double& value, const QString& format,
    DParserExpression* parser, LattixData* data)
{
    qsizetype start = 0;
    while (start < expr.size() && expr.at(start).isSpace())
        ++start;
    const QString text = expr.mid(start);
    if (data)
        data->SetNull(text.isEmpty());
    if (text.isEmpty() || !parser) {
        value = 0.0;
        expr = text;
        return;
    }
    DParserString formula;
    DNumberInfo info;
    if (DNumberGetInfo(format, info)) {
        if (!info.m_strDecimal.isEmpty())
            formula.m_strDecimal = info.m_strDecimal;
        formula.m_strThousand = info.m_strThousand;
    }
    formula.m_strFormula = text;
    DParserResult result;
    parser->Evaluate(formula, result);
    if (data && data->GetGrid()) {
        data->GetGrid()->LoseFocusEdit();
        const int answer = parser->CheckInputThousand();
        data->GetGrid()->SetFocusEdit();
        // Refused: the editor stays open for the user to correct the formula.
        if (answer == 2)
            data->Fail(QString());
    }
    if (result.m_nKind == DParserResult::kindNone) {
        value = 0.0;
    } else {
        if (!result.IsNumber())
            throw DParserException(DParserExpression::errorValue, QString());
        value = DNumberRound(result.GetValue(), format);
    }
    expr = parser->GetConvert();
}

void DGEditCheckPicture(LattixData& data, const QString& picture)
{
    if (data.GetType() != LattixData::typeEditSave)
        return;
    DGEditCheckPicture(data, picture, Editor(data)->GetText());
}

void DGEditCheckPicture(LattixData& data, const QString& picture, const QString& value)
{
    if (!data.IsSave() || picture.isEmpty())
        return;
    QString input = value;
    if (!DPicture(input, picture))
        data.Fail(LattixLoadString(LattixString::WrongInput));
}

void DGEditDataListBox(LattixData& data)
{
    if (data.GetType() == LattixData::typeEditBegin)
        if (auto* edit = dynamic_cast<DGCtrlEdit*>(data.GetEdit()))
            edit->SetListBox();
}

void DGEditDataTreeBox(LattixData& data)
{
    if (data.GetType() == LattixData::typeEditBegin)
        if (auto* edit = dynamic_cast<DGCtrlEdit*>(data.GetEdit()))
            edit->SetTreeBox();
}

void DGEditCheckMinMax(LattixData& data, long value, long min, long max)
{
    if (!data.IsSave() || (value >= min && value <= max))
        return;
    data.Fail(LattixLoadString(LattixString::TypeIntegerRange)
                  .replace(QLatin1String("%1"), QString::number(min))
                  .replace(QLatin1String("%2"), QString::number(max)));
}

void DGEditCheckMinMax(LattixData& data, double value, double min, double max)
{
    if (!data.IsSave() || (value >= min && value <= max))
        return;
    data.Fail(LattixLoadString(LattixString::TypeNumberRange)
                  .replace(QLatin1String("%1"), QString::number(min, 'g', 15))
                  .replace(QLatin1String("%2"), QString::number(max, 'g', 15)));
}

void DGExtendedButtonData(LattixData& data, LattixCore::buttonType type)
{
    if (data.GetType() == LattixData::typeButtonType)
        data.SetButtonType(type);
}

void DGTooltipData(LattixData& data, const QString* text)
{
    switch (data.GetType()) {
    case LattixData::typeTooltipHitTest:
        if (text && !text->isEmpty())
            data.ShowTooltip();
        break;
    case LattixData::typeTooltipText:
        if (text)
            data.SetTooltipText(*text);
        break;
    default:
        break;
    }
}

namespace {
// The decimal separator of a number format, or the default one.
QString FormatDecimal(const QString& format)
{
    DNumberInfo info;
    if (!format.isEmpty() && DNumberGetInfo(format, info) && !info.m_strDecimal.isEmpty())
        return info.m_strDecimal;
    return DNumberDefaultDecimal();
}
} // namespace

void DGEditDataFormat(LattixData& data, QString& format, int kind, int formatLimit)
{
    switch (data.GetType()) {
    case LattixData::typeEditBegin:
        if (auto* edit = dynamic_cast<DGCtrlEdit*>(data.GetEdit())) {
            edit->SetFormat(kind, format, formatLimit, true);
            edit->SetDecimal(FormatDecimal(format));
        }
        break;
    case LattixData::typeEditSave:
        WriteBackFormat(data, format, formatLimit);
        break;
    case LattixData::typeClipboardRead: {
        const DXMLNodePtr* cell = data.IsClipboardXML() ? data.GetClipboardCell() : nullptr;
        QString pasted;
        if (formatLimit != 0 && cell && *cell && DXMLGetAttrib(*cell, "format", pasted)) {
            if (formatLimit > 0 && formatLimit != INT_MAX)
                pasted = pasted.left(formatLimit);
            if (pasted != format) {
                format = pasted;
                data.SetModify(1);
            }
        }
        break;
    }
    default:
        break;
    }
}

void DGEditDataDecimal(LattixData& data, const QString& format)
{
    if (data.GetType() == LattixData::typeEditBegin)
        if (auto* edit = dynamic_cast<DGCtrlEdit*>(data.GetEdit()))
            edit->SetDecimal(FormatDecimal(format));
}
