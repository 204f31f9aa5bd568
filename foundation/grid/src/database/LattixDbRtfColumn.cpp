#include <lattix/LattixData.h>
#include <lattix/LattixDbColumn.h>
#include <lattix/LattixDbRtfColumn.h>

#include <tabex/TabexColumn.h>
#include <tabex/TabexRecordset.h>

#include <kernix/DException.h>
#include <kernix/DTextUtil.h>
#include <kernix/DVariant.h>

#include <optional>

namespace {

// The text field's size; 0xFFFFFFFF for none or a memo.
unsigned TextLimit(TabexColumn* column)
{
    auto* text = dynamic_cast<TabexTextColumn*>(column);
    if (!text || text->GetMaxTextSize() <= 0 || text->GetMaxTextSize() >= 2147483647)
        return 0xFFFFFFFF;
    return unsigned(text->GetMaxTextSize());
}

} // namespace

LattixDbRtfColumn::LattixDbRtfColumn(const QString& rtfField, const QString& textField, int dataSet)
{
    if (!rtfField.isEmpty())
        dbSetColumn(rtfField, textField, dataSet);
}

LattixDbRtfColumn::~LattixDbRtfColumn() = default;

void LattixDbRtfColumn::SetDbColumn(TabexLongBinaryColumn* rtf, TabexTextColumn* text)
{
    m_pRtf = rtf;
    m_pText = text;
    m_bGiven = rtf || text;
    m_style.limit = TextLimit(text);
}

int LattixDbRtfColumn::dbIsBind()
{
    return m_pRtf && m_pText;
}

int LattixDbRtfColumn::dbBind()
{
    if (m_bGiven)
        return dbIsBind();
    return LattixDataRtfColumn::dbBind();
}

void LattixDbRtfColumn::dbUnbind()
{
    // Columns given by the module stay until it gives others.
    if (!m_bGiven)
        LattixDataRtfColumn::dbUnbind();
}

int LattixDbRtfColumn::IsNullable(void*) const
{
    return m_pRtf ? m_pRtf->IsNullable() : 1;
}

int LattixDbRtfColumn::IsUpdatable(void*) const
{
    return m_pRtf ? m_pRtf->IsUpdatable() : 1;
}

void LattixDbRtfColumn::SetEditor(ScribaRuntime::Factory factory)
{
    m_runtime = ScribaRuntime(std::move(factory));
}

void LattixDbRtfColumn::ConstructRecord(void* record)
{
    LattixDataRtfColumn::ConstructRecord(record);
    ModifyState(record, 0xFF, stateNull);
}

void LattixDbRtfColumn::NewRecord(void* record)
{
    Value_t* slot = Slot(record);
    DVariant value;
    bool null = true;
    slot->value.RemoveAll();
    if (m_pRtf) {
        m_pRtf->GetDefaultValue(value);
        if (!value.IsNull()) {
            value.GetValue(slot->value);
            null = false;
        }
    }
    slot->text.clear();
    if (m_pText) {
        m_pText->GetDefaultValue(value);
        if (!value.IsNull())
            value.GetValue(slot->text);
    }
    SyncDocument(record);
    ModifyState(record, 0xFF, null ? stateNull : stateModified);
}

void LattixDbRtfColumn::LoadRecord(void* record)
{
    Value_t* slot = Slot(record);
    slot->value.RemoveAll();
    bool null = true;
    bool known = false;
    if (m_pRtf) {
        // In place the laid-out copy needs the RTF now; in frame mode it is
        // taken only when the recordset has already read it.
        if (IsEditInPlace())
            m_pRtf->Load(1);
        if (m_pRtf->IsLoad()) {
            DVariant value;
            if (LattixDbBinding::Read(m_pRtf, value)) {
                value.GetValue(slot->value);
                null = false;
            }
            known = true;
        }
    }
    SyncDocument(record);
    slot->text.clear();
    if (m_pText) {
        DVariant text;
        if (LattixDbBinding::Read(m_pText, text))
            text.GetValue(slot->text);
    }
    if (!known)
        null = slot->text.isEmpty();
    ModifyState(record, 0xFF, stateNotLoaded | (null ? stateNull : 0));
}

void LattixDbRtfColumn::DataExchangeBefore(LattixData& data)
{
    void* record = data.GetRecord();
    if (record && m_pRtf && !IsEditInPlace() && data.IsLoad()
        && (GetState(record) & stateNotLoaded)) {
        try {
            // Only the RTF field is read: the other fields of the record stay unread.
            std::optional<TabexNoLoadColumn> noLoad;
            if (TabexRecordset* recordset = m_pRtf->GetRecordset())
                noLoad.emplace(recordset);
            if (dbMoveRow(data)) {
                m_pRtf->Load(1);
                DVariant value;
                Value_t* slot = Slot(record);
                slot->value.RemoveAll();
                if (LattixDbBinding::Read(m_pRtf, value))
                    value.GetValue(slot->value);
                ModifyState(record, stateNotLoaded, 0);
            }
        } catch (const DException& e) {
            OnLateLoadError(e);
        }
    }
    if (!data.IsSave())
        data.SetNull(record ? IsNull(record) && IsNullable(record) : 1);
}

int LattixDbRtfColumn::dbMoveRow(LattixData& data)
{
    auto* grid = dynamic_cast<LattixDbGridBase*>(data.GetGrid());
    return grid ? grid->dbMove(data.GetRow(), 1) : 0;
}

void LattixDbRtfColumn::OnLateLoadError(const DException&)
{
    // The cell shows its plain text until a later request reads the RTF.
}

void LattixDbRtfColumn::SaveRecord(void* record)
{
    if (!(GetState(record) & stateModified))
        return;
    const Value_t* slot = Slot(record);
    if (GetState(record) & stateNull) {
        if (m_pRtf)
            LattixDbBinding::WriteNull(m_pRtf);
        if (m_pText)
            LattixDbBinding::WriteNull(m_pText);
        return;
    }
    if (m_pRtf) {
        DVariant value;
        value = slot->value;
        LattixDbBinding::Write(m_pRtf, value);
    }
    if (m_pText) {
        QString text = slot->text;
        // The field's size holds whatever the text was made with: a longer
        // text would make the server refuse the whole row.
        if (TextLimit(m_pText) != 0xFFFFFFFF)
            DLimitString(text, TextLimit(m_pText), m_style.multiLine);
        DVariant value;
        value = text;
        LattixDbBinding::Write(m_pText, value);
    }
}
