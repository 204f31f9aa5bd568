#include <lattix/LattixDataParserColumn.h>

#include <kernix/DException.h>
#include <kernix/DParserToken.h>

LattixDataParserColumn::LattixDataParserColumn() = default;

LattixDataParserColumn::~LattixDataParserColumn() = default;

DParserExpression* LattixDataParserColumn::GetParser(void* record)
{
    return m_source ? m_source(*this, record) : nullptr;
}

void LattixDataParserColumn::SetDefaultFormula(const QString& formula)
{
    m_strDefaultFormula = formula;
}

void LattixDataParserColumn::NewRecord(void* record)
{
    LattixDbParserColumn::NewRecord(record);
    if (!m_strDefaultFormula.isEmpty()) {
        LoadFormula(record, m_strDefaultFormula, m_dDefaultValue);
    } else if (m_dDefaultValue != 0.0) {
        SetValue(record, m_dDefaultValue);
    } else {
        SetNull(record);
    }
    ModifyState(record, 0xFF, m_strDefaultFormula.isEmpty() && IsNullable() ? stateNull : 0);
}

void LattixDataParserColumn::LoadFormula(void* record, const QString& stored, double value)
{
    if (stored.isEmpty()) {
        SetNull(record);
        return;
    }
    try {
        SetFormula(record, DParserConvert(stored, GetFormat(record)), nullptr);
    } catch (const DException&) {
        // A formula that can no longer be evaluated keeps the value it had;
        // the number written from it stands in for the formula.
        SetValue(record, value);
    }
}

void LattixDataParserColumn::RecalcFormula(void* record)
{
    const QString display = GetFormula(record, 1);
    if (!display.isEmpty())
        SetFormula(record, display, nullptr);
}
