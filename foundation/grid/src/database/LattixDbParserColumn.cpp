#include <lattix/DGEditData.h>
#include <lattix/LattixClipboard.h>
#include <lattix/LattixCore.h>
#include <lattix/LattixData.h>
#include <lattix/LattixDbColumn.h>
#include <lattix/LattixDbParserColumn.h>
#include <lattix/LattixEdit.h>

#include <tabex/TabexColumn.h>
#include <tabex/TabexException.h>
#include <tabex/TabexRecordset.h>

#include <kernix/DException.h>
#include <kernix/DNumber.h>
#include <kernix/DParserExpression.h>
#include <kernix/DParserToken.h>
#include <kernix/DVariant.h>
#include <kernix/DXMLDocument.h>
#include <kernix/DXMLValue.h>

#include <new>

#include "core/LattixStrings.h"

// The state byte: stateNull marks a row without formula, stateModified a row
// whose slice differs from its record.

namespace {

QString columnText(TabexColumn* column)
{
    if (!column)
        return QString();
    DVariant value;
    column->GetValue(value);
    QString text;
    if (!value.IsNull())
        value.GetValue(text);
    return text;
}

QString columnDefaultText(TabexColumn* column)
{
    if (!column)
        return QString();
    DVariant value;
    column->GetDefaultValue(value);
    QString text;
    if (!value.IsNull())
        value.GetValue(text);
    return text;
}

// Whether the cell being pasted holds a number written by a number cell.
bool isNumberCell(const LattixData& data)
{
    if (data.GetClipboardType() == LattixData::clipBinary)
        return data.GetArg(9) == LattixClipboardTag::Double;
    if (!data.IsClipboardXML())
        return false;
    const DXMLNodePtr* cell = data.GetClipboardCell();
    QString type;
    return cell && *cell && DXMLGetAttrib(*cell, "type", type)
        && type == LattixClipboardTypeName(LattixClipboardTag::Double);
}

} // namespace

LattixDbParserColumn::LattixDbParserColumn()
    : m_strFormat(DNumberNumber())
{
}

LattixDbParserColumn::~LattixDbParserColumn() = default;

void LattixDbParserColumn::SetDbColumn(
    const QString& formula, const QString& value, const QString& format)
{
    dbSetColumn(formula, GetDataSet());
    m_strValueField = value;
    m_strFormatField = format;
    m_bUseGeneralFormat = format.isEmpty() ? 1 : 0;
}

void LattixDbParserColumn::SetRange(double min, double max)
{
    m_bRange = true;
    m_dMin = min;
    m_dMax = max;
}

int LattixDbParserColumn::dbIsBindable()
{
    return !dbGetField().isEmpty();
}

int LattixDbParserColumn::dbIsBind()
{
    return m_pFormula != nullptr;
}

int LattixDbParserColumn::dbBind()
{
    // Over an open recordset a field that is missing or of another kind is
    // reported: a formula column that stayed unbound would keep what the
    // user types nowhere. What was bound before the failure stays bound.
    auto* source = dynamic_cast<LattixDbSource*>(GetGrid());
    TabexRecordset* recordset = source ? source->dbGetSourceRecordset(GetDataSet()) : nullptr;
    const bool check = recordset && recordset->IsOpen();
    auto isText
        = [](TabexColumn* column) { return column->GetType() == 202 || column->GetType() == 203; };
    m_pFormula = LattixDbBinding::Find(this);
    m_pValue = m_pFormat = nullptr;
    if (check && !m_pFormula)
        TabexThrowException(2, dbGetField());
    if (check && !isText(m_pFormula))
        TabexThrowException(3, dbGetField());
    m_pFormat = m_pFormula ? LattixDbBinding::Find(this, m_strFormatField) : nullptr;
    if (check && !m_strFormatField.isEmpty()) {
        if (!m_pFormat)
            TabexThrowException(2, m_strFormatField);
        if (!isText(m_pFormat))
            TabexThrowException(3, m_strFormatField);
    }
    m_pValue = m_pFormula ? LattixDbBinding::Find(this, m_strValueField) : nullptr;
    if (check && !m_strValueField.isEmpty()) {
        if (!m_pValue)
            TabexThrowException(2, m_strValueField);
        // A number, or a byte (then held to 0 to 255).
        if (m_pValue->GetType() != 5 && m_pValue->GetType() != 17)
            TabexThrowException(3, m_strValueField);
    }
    // A byte field takes only what a byte holds.
    if (m_pValue && m_pValue->GetType() == 17 && !m_bRange)
        SetRange(0, 255);
    return m_pFormula != nullptr;
}

void LattixDbParserColumn::dbUnbind()
{
    m_pFormula = m_pValue = m_pFormat = nullptr;
    LattixDataColumn::dbUnbind();
}

void LattixDbParserColumn::ConstructRecord(void* record)
{
    new (Slot(record)) Value_t();
    ModifyState(record, 0xFF, stateNull);
}

void LattixDbParserColumn::DestructRecord(void* record)
{
    Slot(record)->~Value_t();
}

int LattixDbParserColumn::GetRecordSize()
{
    return int(sizeof(Value_t));
}

QString LattixDbParserColumn::DefaultFormat() const
{
    const QString text = columnDefaultText(m_pFormat);
    if (m_pFormat && !text.isEmpty())
        return text;
    return m_strDefaultFormat.isEmpty() ? m_strFormat : m_strDefaultFormat;
}

QString LattixDbParserColumn::ResolveFormat(void* record) const
{
    if (m_bUseGeneralFormat)
        return m_strFormat;
    const QString& own = Slot(record)->format;
    return own.isEmpty() ? DefaultFormat() : own;
}

QString LattixDbParserColumn::GetFormat(void* record) const
{
    return ResolveFormat(record);
}

QString LattixDbParserColumn::GetFormula(void* record, int display) const
{
    const QString& stored = Slot(record)->formula;
    if (!display || stored.isEmpty())
        return stored;
    return DParserConvert(stored, ResolveFormat(record));
}

void LattixDbParserColumn::SetFormula(void* record, const QString& text, LattixData* data)
{
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    const QString copy = text.mid(start);
    if (copy.isEmpty()) {
        if (!IsNullable())
            DThrowGenericException(LattixLoadString(LattixString::NotNullable));
        SetNull(record);
        return;
    }
    const QString format = ResolveFormat(record);
    DNumberInfo info;
    DNumberGetInfo(format, info);
    DParserString formula;
    formula.m_strDecimal = info.m_strDecimal;
    formula.m_strThousand = info.m_strThousand;
    formula.m_strFormula = copy;
    DParserExpression* parser = GetParser(record);
    if (!parser)
        DThrowGenericException(LattixLoadString(LattixString::DbFormulaNotComputable));
    DParserResult result;
    parser->Evaluate(formula, result);
    if (data) {
        LattixCore* grid = data->GetGrid();
        grid->LoseFocusEdit();
        const int answer = parser->CheckInputThousand();
        grid->SetFocusEdit();
        if (answer == 2)
            data->Fail(QString());
    }
    double value = 0.0;
    if (result.m_nKind != DParserResult::kindNone) {
        if (!result.IsNumber())
            throw DParserException(DParserExpression::errorValue, copy);
        value = DNumberRound(result.GetValue(), format);
    }
    if (m_bRange && (value < m_dMin || value > m_dMax))
        DThrowGenericException(
            LattixLoadString(LattixString::DbValueRange).arg(m_dMin).arg(m_dMax));
    // The stored form is what the field keeps, and it is longer than the typed
    // text when the formula has decimals.
    const QString stored = parser->GetConvert();
    if (const int limit = FormulaLimit(); limit >= 0 && stored.size() > limit)
        DThrowGenericException(LattixLoadString(LattixString::DbFormulaTooLong).arg(limit));
    // Every check passed: the row takes the new value, formula and format.
    Value_t* slot = Slot(record);
    if (!m_bUseGeneralFormat && slot->format.isEmpty())
        slot->format = format;
    slot->value = value;
    slot->formula = stored;
    ModifyState(record, stateNull, stateModified);
}

int LattixDbParserColumn::FormulaLimit() const
{
    const auto* text = dynamic_cast<const TabexTextColumn*>(m_pFormula);
    if (!text || text->GetType() != 202 || text->GetMaxTextSize() <= 0
        || text->GetMaxTextSize() >= 2147483647)
        return -1;
    return int(text->GetMaxTextSize());
}

void LattixDbParserColumn::SetValue(void* record, double value)
{
    const QString format = ResolveFormat(record);
    Value_t* slot = Slot(record);
    if (!m_bUseGeneralFormat && slot->format.isEmpty())
        slot->format = format;
    slot->value = value;
    slot->formula = DParserConvert(value, format);
    ModifyState(record, stateNull, stateModified);
}

void LattixDbParserColumn::SetNull(void* record)
{
    Value_t* slot = Slot(record);
    slot->value = 0.0;
    slot->formula.clear();
    if (m_pFormat)
        slot->format.clear();
    ModifyState(record, 0, stateModified | (IsNullable() ? stateNull : 0));
}

void LattixDbParserColumn::SetFormat(void* record, const QString& format)
{
    const QString previous = Slot(record)->format;
    Slot(record)->format = format;
    try {
        // Shown with the separators of the new format, so that it reads back
        // under that format as the same formula.
        SetFormula(record, GetFormula(record, 1), nullptr);
    } catch (...) {
        Slot(record)->format = previous;
        throw;
    }
    ModifyState(record, 0, stateModified);
}

void LattixDbParserColumn::NewRecord(void* record)
{
    Value_t* slot = Slot(record);
    DVariant value;
    if (m_pFormula)
        m_pFormula->GetDefaultValue(value);
    slot->formula.clear();
    if (!value.IsNull())
        value.GetValue(slot->formula);
    slot->value = 0.0;
    if (m_pValue) {
        DVariant number;
        m_pValue->GetDefaultValue(number);
        if (!number.IsNull())
            number.GetValue(slot->value);
    }
    slot->format = m_pFormat ? columnDefaultText(m_pFormat) : DefaultFormat();
    ModifyState(record, 0xFF, value.IsNull() ? stateNull : 0);
}

void LattixDbParserColumn::LoadRecord(void* record)
{
    Value_t* slot = Slot(record);
    slot->formula = columnText(m_pFormula);
    slot->value = 0.0;
    if (slot->formula.isEmpty()) {
        slot->format = m_pFormat ? columnDefaultText(m_pFormat) : m_strFormat;
        ModifyState(record, 0xFF, stateNull);
        return;
    }
    if (m_pFormat) {
        slot->format = columnText(m_pFormat);
        if (slot->format.isEmpty())
            slot->format = columnDefaultText(m_pFormat);
    } else {
        slot->format = m_strFormat;
    }
    if (m_pValue) {
        DVariant number;
        m_pValue->GetValue(number);
        if (!number.IsNull())
            number.GetValue(slot->value);
    } else {
        try {
            SetFormula(record, GetFormula(record, 1), nullptr);
        } catch (const DException&) {
            // The row keeps its value; the formula shows as stored.
        }
    }
    ModifyState(record, 0xFF, 0);
}

void LattixDbParserColumn::SaveRecord(void* record)
{
    if (m_pFormula) {
        const Value_t* slot = Slot(record);
        if (IsNull(record)) {
            m_pFormula->SetNull();
            if (m_pValue)
                m_pValue->SetNull();
            if (m_pFormat)
                m_pFormat->SetNull();
        } else {
            DVariant value;
            value = slot->formula;
            m_pFormula->SetValue(value);
            if (m_pValue) {
                value = slot->value;
                m_pValue->SetValue(value);
            }
            if (m_pFormat) {
                value = slot->format;
                m_pFormat->SetValue(value);
            }
        }
    }
    ModifyState(record, stateModified, 0);
}

void LattixDbParserColumn::DataExchange(LattixData& data)
{
    void* record = data.GetRecord();
    if (!record)
        return;
    switch (data.GetType()) {
    case LattixData::typeEditBegin:
    case LattixData::typeClipboardWrite:
    case LattixData::typeDrag: {
        QString text = GetFormula(record, 1);
        const int limit = FormulaLimit();
        DGEditData(data, text, &m_style, limit < 0 ? 0xFFFFFFFF : unsigned(limit));
        // Rows with a format of their own let the editor choose another one.
        if (!m_bUseGeneralFormat) {
            QString format = ResolveFormat(record);
            DGEditDataFormat(data, format, 1, -1);
        } else {
            DGEditDataDecimal(data, ResolveFormat(record));
        }
        break;
    }
    case LattixData::typeEditSave:
    case LattixData::typeClipboardRead:
    case LattixData::typeDrop: {
        QString text = GetFormula(record, 1);
        QString pastedFormat;
        if (data.GetType() == LattixData::typeClipboardRead && isNumberCell(data)) {
            // A copied number is written with the separators of the format it
            // is read under, never with the clipboard's decimal point, which
            // the formula would take for a thousands separator.
            double number = 0.0;
            data.ClipboardRead(number, pastedFormat);
            if (m_bUseGeneralFormat)
                pastedFormat.clear();
            text.clear();
            if (!data.IsNull()) {
                DNumberInfo info;
                DNumberGetInfo(pastedFormat.isEmpty() ? ResolveFormat(record) : pastedFormat, info);
                text = QString::number(number, 'g', 15);
                text.replace(QLatin1Char('.'), info.m_strDecimal);
            }
            data.SetModify(1);
        } else {
            DGEditData(data, text, &m_style);
        }
        // A format chosen in the editor: the typed text is read under the
        // format it was shown in, then the row takes the new format, which
        // rounds the value anew.
        QString chosenFormat;
        if (data.GetType() == LattixData::typeEditSave && !m_bUseGeneralFormat) {
            const DGCtrlEdit* edit = DGCtrlEdit::Get(data.GetGrid());
            if (edit->GetKind() == 1 && !edit->GetFormat().isEmpty()
                && edit->GetFormat() != ResolveFormat(record)) {
                chosenFormat = edit->GetFormat();
                data.SetModify(1);
            }
        }
        if (data.IsModified()) {
            // A pasted number brings its format along for rows that carry
            // their own; the row keeps its old one when the formula is refused.
            Value_t* slot = Slot(record);
            const QString previous = slot->format;
            if (!pastedFormat.isEmpty())
                slot->format = pastedFormat;
            try {
                SetFormula(record, text, &data);
            } catch (const LattixData::Error&) {
                slot->format = previous;
                throw;
            } catch (const DException& e) {
                slot->format = previous;
                data.Fail(e.GetErrorMessage().left(128));
            }
            if (!chosenFormat.isEmpty()) {
                try {
                    SetFormat(record, chosenFormat);
                } catch (const DException& e) {
                    data.Fail(e.GetErrorMessage().left(128));
                }
            }
        }
        break;
    }
    case LattixData::typePaint:
    case LattixData::typeTooltipHitTest:
    case LattixData::typeTooltipText:
        if (m_bViewFormule) {
            QString text = GetFormula(record, 1);
            DGEditData(data, text, &m_style);
        } else {
            data.SetNull(IsNull(record) && IsNullable() ? 1 : 0);
            double value = Slot(record)->value;
            QString format = ResolveFormat(record);
            DGEditData(data, value, format, &m_style, 0);
        }
        break;
    default: {
        QString text = GetFormula(record, 1);
        DGEditData(data, text, &m_style);
        break;
    }
    }
}
