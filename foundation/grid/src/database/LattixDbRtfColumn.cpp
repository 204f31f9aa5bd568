#include <lattix/LattixData.h>
#include <lattix/LattixDbColumn.h>
#include <lattix/LattixDbRtfColumn.h>

#include <scriba/ScribaDocument.h>

#include <tabex/TabexColumn.h>

#include <kernix/DVariant.h>

#include <new>

#include "core/LattixStrings.h"

LattixDbRtfColumn::LattixDbRtfColumn(const QString& rtfField, const QString& textField, int dataSet)
    : m_strTextField(textField)
{
    dbSetColumn(rtfField, dataSet);
}

LattixDbRtfColumn::~LattixDbRtfColumn() = default;

int LattixDbRtfColumn::dbIsBindable()
{
    return !dbGetField().isEmpty() && !m_strTextField.isEmpty();
}

int LattixDbRtfColumn::dbIsBind()
{
    return m_pRtf && m_pText;
}

int LattixDbRtfColumn::dbBind()
{
    m_pRtf = LattixDbBinding::Find(this);
    m_pText = m_pRtf ? LattixDbBinding::Find(this, m_strTextField) : nullptr;
    return dbIsBind();
}

void LattixDbRtfColumn::dbUnbind()
{
    m_pRtf = m_pText = nullptr;
    LattixDataColumn::dbUnbind();
}

void LattixDbRtfColumn::ConstructRecord(void* record)
{
    new (Slot(record)) Value_t();
    ModifyState(record, 0xFF, stateNull);
}

void LattixDbRtfColumn::DestructRecord(void* record)
{
    Slot(record)->~Value_t();
}

int LattixDbRtfColumn::GetRecordSize()
{
    return int(sizeof(Value_t));
}

void LattixDbRtfColumn::NewRecord(void* record)
{
    Slot(record)->rtf.RemoveAll();
    Slot(record)->text.clear();
    ModifyState(record, 0xFF, stateNull);
}

void LattixDbRtfColumn::LoadRecord(void* record)
{
    Value_t* slot = Slot(record);
    DVariant value;
    slot->rtf.RemoveAll();
    slot->text.clear();
    if (m_pRtf) {
        m_pRtf->GetValue(value);
        if (!value.IsNull())
            value.GetValue(slot->rtf);
    }
    if (m_pText) {
        m_pText->GetValue(value);
        if (!value.IsNull())
            value.GetValue(slot->text);
    }
    ModifyState(record, 0xFF, slot->rtf.GetSize() == 0 && slot->text.isEmpty() ? stateNull : 0);
}

void LattixDbRtfColumn::SaveRecord(void* record)
{
    if (m_pRtf && m_pText) {
        const Value_t* slot = Slot(record);
        if (IsNull(record) || slot->rtf.GetSize() == 0) {
            m_pRtf->SetNull();
            m_pText->SetNull();
        } else {
            DVariant value;
            value = slot->rtf;
            m_pRtf->SetValue(value);
            value = slot->text;
            m_pText->SetValue(value);
        }
    }
    ModifyState(record, stateModified, 0);
}

void LattixDbRtfColumn::SetDocument(void* record, const ScribaDocument& document)
{
    Value_t* slot = Slot(record);
    if (document.IsEmpty()) {
        slot->rtf.RemoveAll();
        slot->text.clear();
        ModifyState(record, 0, stateNull | stateModified);
        return;
    }
    DByteBuffer stored;
    document.Save(stored);
    QString text;
    document.WriteText(text);
    slot->rtf = stored;
    slot->text = text;
    ModifyState(record, stateNull, stateModified);
}

void LattixDbRtfColumn::SetRtf(void* record, const DByteBuffer& rtf)
{
    ScribaDocument document;
    if (rtf.GetSize() && !document.Load(rtf))
        DThrowGenericException(LattixLoadString(LattixString::DbRtfUnreadable));
    SetDocument(record, document);
}

void LattixDbRtfColumn::SetText(void* record, const QString& text)
{
    ScribaDocument document;
    if (!text.isEmpty())
        document.Load(text);
    SetDocument(record, document);
}

bool LattixDbRtfColumn::HasFormatting(void* record) const
{
    const Value_t* slot = Slot(record);
    if (slot->rtf.GetSize() == 0)
        return false;
    ScribaDocument stored;
    stored.Load(slot->rtf);
    ScribaDocument plain;
    plain.Load(slot->text);
    return stored.GetRtf() != plain.GetRtf();
}

void LattixDbRtfColumn::DataExchange(LattixData& data)
{
    void* record = data.GetRecord();
    QString text = record ? Slot(record)->text : QString();
    // Paragraph ends show as line ends in the cell.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    switch (data.GetType()) {
    case LattixData::typeEditSave:
    case LattixData::typeClipboardRead:
    case LattixData::typeDrop: {
        if (record && HasFormatting(record))
            data.Fail(LattixLoadString(LattixString::DbRtfEditorOnly));
        DGEditData(data, text, &m_style);
        if (data.IsModified() && record) {
            if (text.isEmpty() && !IsNullable())
                data.FailNoNullable();
            SetText(record, text);
        }
        break;
    }
    default:
        data.SetNull(!record || IsNull(record));
        DGEditData(data, text, &m_style);
        break;
    }
}
