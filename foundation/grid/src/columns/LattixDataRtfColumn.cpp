#include <lattix/LattixCore.h>
#include <lattix/LattixDataRtfColumn.h>
#include <lattix/LattixDbColumn.h>
#include <lattix/LattixDbList.h>

#include <scriba/Scriba.h>

#include <tabex/TabexColumn.h>
#include <tabex/TabexException.h>

#include <kernix/DException.h>
#include <kernix/DTextUtil.h>
#include <kernix/DVariant.h>

#include <new>

LattixDataRtfColumn::LattixDataRtfColumn()
{
    m_style.runtime = &m_runtime;
}

LattixDataRtfColumn::~LattixDataRtfColumn() = default;

bool LattixDataRtfColumn::IsEditInPlace() const
{
    return m_bEditInPlace && (!GetGrid() || !GetGrid()->ColHasAttrib(LattixCore::colRtfSeparate));
}

void LattixDataRtfColumn::SetDefaultValue(const DByteBuffer& rtf, const QString* text)
{
    m_defaultValue = rtf;
    m_strDefaultText = text ? *text : ScribaRtfToText(rtf, m_style.limit, m_style.multiLine);
    ResetDefaultNull();
}

// ---- The row record's slice -------------------------------------------------------------

void LattixDataRtfColumn::ConstructRecord(void* record)
{
    new (Slot(record)) Value_t();
    ConstructState(record);
}

void LattixDataRtfColumn::DestructRecord(void* record)
{
    Slot(record)->~Value_t();
}

int LattixDataRtfColumn::GetRecordSize()
{
    return int(sizeof(Value_t));
}

void LattixDataRtfColumn::SyncDocument(void* record)
{
    Value_t* slot = Slot(record);
    if (IsEditInPlace())
        slot->document.Load(slot->value);
    slot->wrapWidth = 0;
}

void LattixDataRtfColumn::NewRecord(void* record)
{
    Value_t* slot = Slot(record);
    if (IsDefaultNull()) {
        slot->value.RemoveAll();
        slot->text.clear();
        slot->document.Empty();
        ModifyState(record, stateModified | stateNull | stateNotLoaded, stateNull);
    } else {
        slot->value = m_defaultValue;
        slot->text = m_strDefaultText;
        if (IsEditInPlace())
            slot->document.Load(slot->value);
        ModifyState(record, stateNull | stateNotLoaded, stateModified);
    }
    slot->wrapWidth = 0;
}

int LattixDataRtfColumn::IsNullableRecord(void*) const
{
    return IsNullable();
}

void LattixDataRtfColumn::SetNull(void* record)
{
    Value_t* slot = Slot(record);
    slot->value.RemoveAll();
    slot->text.clear();
    slot->document.Empty();
    slot->wrapWidth = 0;
    ModifyState(
        record, stateNull, IsNullableRecord(record) ? stateModified | stateNull : stateModified);
}

void LattixDataRtfColumn::SetValue(void* record, const DByteBuffer& rtf)
{
    Slot(record)->value = rtf;
    SyncDocument(record);
    ModifyState(record, stateNull, stateModified);
}

void LattixDataRtfColumn::SetValue(void* record, const DByteBuffer& rtf, const QString& text)
{
    Slot(record)->text = text;
    SetValue(record, rtf);
}

void LattixDataRtfColumn::SetViewText(void* record, const QString& text)
{
    Slot(record)->text = text;
    ModifyState(record, 0, stateModified);
}

// ---- Cell requests ---------------------------------------------------------------------

void LattixDataRtfColumn::DataExchange(LattixData& data)
{
    DataExchangeBefore(data);
    void* record = data.GetRecord();
    Value_t scratch;
    Value_t* slot = record ? Slot(record) : &scratch;
    if (IsEditInPlace())
        DGRtfEditInPlaceData(
            data, slot->document, slot->wrapWidth, &slot->value, &slot->text, &m_style);
    else
        DGRtfEditData(data, slot->value, slot->text, &m_style);
    DataExchangeAfter(data);
}

void LattixDataRtfColumn::DataExchangeBefore(LattixData& data)
{
    void* record = data.GetRecord();
    if (!record) {
        if (!data.IsSave())
            data.SetNull(1);
        return;
    }
    if (!IsEditInPlace() && data.IsLoad() && (GetState(record) & stateNotLoaded) && dbIsBind()) {
        try {
            auto* grid = dynamic_cast<LattixDbGridBase*>(GetGrid());
            if (grid && grid->dbMove(data.GetRow(), 1)) {
                if (GetDataSet() > 0)
                    grid->dbSyncRecordset(GetDataSet());
                m_pRtf->Load(1);
                ReadRtf(record);
                ModifyState(record, stateNotLoaded, 0);
            }
        } catch (const DException&) {
            // The cell keeps what the row holds; the next request tries again.
        }
    }
    if (!data.IsSave())
        data.SetNull(IsNull(record) && IsNullableRecord(record));
}

void LattixDataRtfColumn::DataExchangeAfter(LattixData& data)
{
    void* record = data.GetRecord();
    if (!record || !data.IsModified())
        return;
    if (data.IsNull() && !IsNullableRecord(record))
        data.FailNoNullable();
    ModifyState(record, stateNull, data.IsNull() ? stateModified | stateNull : stateModified);
}

// ---- The recordset -----------------------------------------------------------------------

void LattixDataRtfColumn::dbSetColumn(
    const QString& rtfColumn, const QString& textColumn, int dataSet)
{
    LattixDataColumn::dbSetColumn(rtfColumn, dataSet);
    m_strTextField = textColumn;
}

int LattixDataRtfColumn::dbIsBindable()
{
    return !dbGetField().isEmpty() && !m_strTextField.isEmpty();
}

int LattixDataRtfColumn::dbIsBind()
{
    return m_pRtf && m_pText;
}

int LattixDataRtfColumn::dbBind()
{
    m_pRtf = LattixDbBinding::Find(this);
    if (!m_pRtf)
        return 0;
    if (m_pRtf->GetType() != 205) {
        const QString name = dbGetField();
        m_pRtf = nullptr;
        TabexThrowException(3, name);
    }
    m_pText = LattixDbBinding::Find(this, m_strTextField);
    auto* text = dynamic_cast<TabexTextColumn*>(m_pText);
    if (!m_pText) {
        m_pRtf = nullptr;
        TabexThrowException(2, m_strTextField);
    }
    if (!text) {
        m_pRtf = m_pText = nullptr;
        TabexThrowException(3, m_strTextField);
    }
    m_style.limit = text->GetMaxTextSize() <= 0 || text->GetMaxTextSize() >= 2147483647
        ? 0xFFFFFFFF
        : unsigned(text->GetMaxTextSize());
    return 205;
}

void LattixDataRtfColumn::dbUnbind()
{
    m_pRtf = m_pText = nullptr;
    LattixDataColumn::dbUnbind();
}

void LattixDataRtfColumn::ReadRtf(void* record)
{
    Value_t* slot = Slot(record);
    DVariant value;
    if (LattixDbBinding::Read(m_pRtf, value)) {
        value.GetValue(slot->value);
        ModifyState(record, stateNull, 0);
    } else {
        slot->value.RemoveAll();
        ModifyState(record, 0, stateNull);
    }
    SyncDocument(record);
}

void LattixDataRtfColumn::LoadRecord(void* record)
{
    Value_t* slot = Slot(record);
    bool read = false;
    if (m_pRtf && (IsEditInPlace() || !IsLoadOnUse())) {
        m_pRtf->Load(1);
        ReadRtf(record);
        read = true;
    } else {
        slot->value.RemoveAll();
        slot->document.Empty();
        slot->wrapWidth = 0;
    }
    slot->text.clear();
    if (m_pText) {
        DVariant text;
        m_pText->Load(1);
        if (LattixDbBinding::Read(m_pText, text))
            text.GetValue(slot->text);
    }
    if (read) {
        ModifyState(record, stateModified | stateNotLoaded, 0);
    } else {
        // Until the RTF is read, the plain text tells whether the cell holds anything.
        ModifyState(record, stateModified | stateNotLoaded | stateNull,
            stateNotLoaded | (slot->text.isEmpty() ? stateNull : 0));
    }
}

void LattixDataRtfColumn::SaveRecord(void* record)
{
    if (!IsModified(record))
        return;
    if (m_pRtf) {
        const Value_t* slot = Slot(record);
        if (IsNull(record)) {
            LattixDbBinding::WriteNull(m_pRtf);
            if (m_pText)
                LattixDbBinding::WriteNull(m_pText);
        } else {
            DVariant value;
            value = slot->value;
            LattixDbBinding::Write(m_pRtf, value);
            if (m_pText) {
                // The field's size holds whatever the text was made with.
                QString plain = slot->text;
                if (auto* field = dynamic_cast<TabexTextColumn*>(m_pText);
                    field && field->GetMaxTextSize() > 0 && field->GetMaxTextSize() < 2147483647)
                    DLimitString(plain, unsigned(field->GetMaxTextSize()), m_style.multiLine);
                DVariant text;
                text = plain;
                LattixDbBinding::Write(m_pText, text);
            }
        }
    }
    ModifyState(record, stateModified, 0);
}
