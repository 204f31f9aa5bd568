#include <lattix/LattixCore.h>
#include <lattix/LattixDbColumn.h>

#include <tabex/TabexColumn.h>
#include <tabex/TabexRecordset.h>

#include <kernix/DException.h>
#include <kernix/DVariant.h>

// A value read from the recordset replaces the slice as it is stored: not
// modified, loaded, null or not.
namespace {

void markLoaded(LattixDataColumn* column, void* record, bool null)
{
    column->ModifyState(record,
        LattixDataColumn::stateModified | LattixDataColumn::stateNull
            | LattixDataColumn::stateNotLoaded,
        null ? LattixDataColumn::stateNull : 0);
}

template <typename V> DVariant variantOf(const V& value)
{
    DVariant variant;
    variant = value;
    return variant;
}

} // namespace

LattixDbSource::~LattixDbSource() = default;

TabexColumn* LattixDbBinding::Find(LattixDataColumn* data)
{
    return Find(data, data->dbGetField());
}

TabexColumn* LattixDbBinding::Find(LattixDataColumn* data, const QString& field)
{
    auto* source = dynamic_cast<LattixDbSource*>(data->GetGrid());
    if (!source || field.isEmpty())
        return nullptr;
    TabexRecordset* recordset = source->dbGetSourceRecordset(data->GetDataSet());
    if (!recordset)
        return nullptr;
    if (TabexColumn* column = recordset->GetColumn(field))
        return column;
    // A field that no column object reads yet gets one of its own type, owned
    // by the recordset.
    if (!recordset->IsOpen())
        return nullptr;
    try {
        return recordset->Bind(static_cast<TabexColumn*>(nullptr), field);
    } catch (const DException&) {
        return nullptr;
    }
}

bool LattixDbBinding::Read(TabexColumn* column, DVariant& value)
{
    column->GetValue(value);
    return !value.IsNull();
}

void LattixDbBinding::Write(TabexColumn* column, const DVariant& value)
{
    column->SetValue(value);
}

void LattixDbBinding::WriteNull(TabexColumn* column)
{
    column->SetNull();
}

void LattixDbTextColumn::LoadRecord(void* record)
{
    DVariant value;
    if (m_pColumn && LattixDbBinding::Read(m_pColumn, value)) {
        QString text;
        value.GetValue(text);
        SetValue(record, text);
        markLoaded(this, record, false);
    } else {
        SetNull(record);
        markLoaded(this, record, true);
    }
}

void LattixDbTextColumn::SaveRecord(void* record)
{
    if (m_pColumn) {
        if (IsNull(record))
            LattixDbBinding::WriteNull(m_pColumn);
        else
            LattixDbBinding::Write(m_pColumn, variantOf(GetValue(record)));
    }
    LattixDataColumn::SaveRecord(record);
}

void LattixDbLongColumn::LoadRecord(void* record)
{
    DVariant value;
    if (m_pColumn && LattixDbBinding::Read(m_pColumn, value)) {
        long number = 0;
        value.GetValue(number);
        SetValue(record, number);
        markLoaded(this, record, false);
    } else {
        SetNull(record);
        markLoaded(this, record, true);
    }
}

void LattixDbLongColumn::SaveRecord(void* record)
{
    if (m_pColumn) {
        if (IsNull(record))
            LattixDbBinding::WriteNull(m_pColumn);
        else
            LattixDbBinding::Write(m_pColumn, variantOf(GetValue(record)));
    }
    LattixDataColumn::SaveRecord(record);
}

void LattixDbDoubleColumn::LoadRecord(void* record)
{
    DVariant value;
    if (m_pColumn && LattixDbBinding::Read(m_pColumn, value)) {
        double number = 0.0;
        value.GetValue(number);
        SetValue(record, number);
        markLoaded(this, record, false);
    } else {
        SetNull(record);
        markLoaded(this, record, true);
    }
}

void LattixDbDoubleColumn::SaveRecord(void* record)
{
    if (m_pColumn) {
        if (IsNull(record))
            LattixDbBinding::WriteNull(m_pColumn);
        else
            LattixDbBinding::Write(m_pColumn, variantOf(GetValue(record)));
    }
    LattixDataColumn::SaveRecord(record);
}

void LattixDbDateColumn::LoadRecord(void* record)
{
    DVariant value;
    if (m_pColumn && LattixDbBinding::Read(m_pColumn, value)) {
        CDate date;
        value.GetValue(date);
        SetValue(record, date);
        markLoaded(this, record, false);
    } else {
        SetNull(record);
        markLoaded(this, record, true);
    }
}

void LattixDbDateColumn::SaveRecord(void* record)
{
    if (m_pColumn) {
        if (IsNull(record))
            LattixDbBinding::WriteNull(m_pColumn);
        else
            LattixDbBinding::Write(m_pColumn, variantOf(GetValue(record)));
    }
    LattixDataColumn::SaveRecord(record);
}
