#include <lattix/LattixCore.h>
#include <lattix/LattixDbColumn.h>

#include <lattix/DGCtrlCombo.h>
#include <lattix/DGEditData.h>
#include <lattix/DGStaticData.h>
#include <lattix/LattixData.h>

#include <tabex/TabexColumn.h>
#include <tabex/TabexDatabase.h>
#include <tabex/TabexRecordset.h>
#include <tabex/TabexRecordsetBase.h>

#include <kernix/DException.h>
#include <kernix/DVariant.h>
#include <kernix/Kernix.h>

#include <QSqlQuery>

#include <algorithm>
#include <memory>
#include <new>

#include "core/LattixStrings.h"
#include "database/LattixReferenceLoad.h"

namespace {

template <typename V> DVariant variantOf(const V& value)
{
    DVariant variant;
    variant = value;
    return variant;
}

} // namespace

LattixDbSource::~LattixDbSource() = default;

bool LattixDbBinding::Default(TabexColumn* column, DVariant& value)
{
    value.SetNull();
    column->GetDefaultValue(value);
    return !value.IsNull();
}

void LattixDbBinding::MarkLoaded(LattixDataColumn* data, void* record, bool null)
{
    data->ModifyState(record,
        LattixDataColumn::stateModified | LattixDataColumn::stateNull
            | LattixDataColumn::stateNotLoaded,
        null ? LattixDataColumn::stateNull : 0);
}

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

TabexColumn* LattixDbBinding::FindDateTime(LattixDataColumn* data, const QString& field)
{
    auto* source = dynamic_cast<LattixDbSource*>(data->GetGrid());
    TabexRecordset* recordset
        = source && !field.isEmpty() ? source->dbGetSourceRecordset(data->GetDataSet()) : nullptr;
    if (!recordset)
        return nullptr;
    if (TabexColumn* column = recordset->GetColumn(field))
        return column;
    if (!recordset->IsOpen())
        return nullptr;
    auto column = std::make_unique<TabexOleDateTimeColumn>();
    column->SetAutoDestroy();
    try {
        recordset->Bind(column.get(), field);
    } catch (const DException&) {
        recordset->RemoveColumn(column.get());
        return nullptr;
    }
    // Bound: the recordset owns it now.
    return column.release();
}

bool LattixDbBinding::Read(TabexColumn* column, DVariant& value)
{
    // A secondary recordset without a record linked to the row stands past its end.
    if (TabexRecordset* recordset = column->GetRecordset(); recordset && recordset->IsEOF()) {
        value.SetNull();
        return false;
    }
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

int LattixDbTextColumn::dbBind()
{
    if (m_nOwnMaxSize < 0)
        m_nOwnMaxSize = GetMaxTextSize();
    LattixDbColumnOf::dbBind();
    long limit = m_nOwnMaxSize;
    if (const auto* text = dynamic_cast<const TabexTextColumn*>(m_pColumn);
        text && text->GetMaxTextSize() > 0)
        limit = std::min(limit, text->GetMaxTextSize());
    SetMaxTextSize(limit);
    return dbIsBind();
}

void LattixDbTextColumn::dbUnbind()
{
    if (m_nOwnMaxSize >= 0)
        SetMaxTextSize(m_nOwnMaxSize);
    m_nOwnMaxSize = -1;
    LattixDbColumnOf::dbUnbind();
}

void LattixDbTextColumn::NewRecord(void* record)
{
    LattixDataTextColumn::NewRecord(record);
    LattixDbBinding::NewValue<QString>(this, m_pColumn, record);
}

void LattixDbTextColumn::LoadRecord(void* record)
{
    LattixDbBinding::LoadValue<QString>(this, m_pColumn, record);
}

void LattixDbTextColumn::SaveRecord(void* record)
{
    LattixDbBinding::SaveValue(this, m_pColumn, record);
    LattixDataColumn::SaveRecord(record);
}

void LattixDbByteColumn::NewRecord(void* record)
{
    LattixDataByteColumn::NewRecord(record);
    LattixDbBinding::NewValue<unsigned char>(this, m_pColumn, record);
}

void LattixDbByteColumn::LoadRecord(void* record)
{
    LattixDbBinding::LoadValue<unsigned char>(this, m_pColumn, record);
}

void LattixDbByteColumn::SaveRecord(void* record)
{
    LattixDbBinding::SaveValue(this, m_pColumn, record);
    LattixDataColumn::SaveRecord(record);
}

// A colour travels as the 32 bits of a signed integer field, so no colour
// (0xFFFFFFFF) is stored as -1 rather than overflowing the field.
void LattixDbColorColumn::NewRecord(void* record)
{
    LattixDataColorColumn::NewRecord(record);
    DVariant value;
    if (m_pColumn)
        m_pColumn->GetDefaultValue(value);
    if (value.IsNull())
        return;
    long stored = 0;
    value.GetValue(stored);
    SetValue(record, static_cast<quint32>(stored));
    ModifyState(record, 0xFF, stateModified);
}

void LattixDbColorColumn::LoadRecord(void* record)
{
    DVariant value;
    if (m_pColumn && LattixDbBinding::Read(m_pColumn, value)) {
        long stored = 0;
        value.GetValue(stored);
        SetValue(record, static_cast<quint32>(stored));
        LattixDbBinding::MarkLoaded(this, record, false);
    } else {
        SetNull(record);
        LattixDbBinding::MarkLoaded(this, record, true);
    }
}

void LattixDbColorColumn::SaveRecord(void* record)
{
    if (m_pColumn) {
        if (IsNull(record))
            LattixDbBinding::WriteNull(m_pColumn);
        else
            LattixDbBinding::Write(m_pColumn, variantOf(long(qint32(quint32(GetValue(record))))));
    }
    LattixDataColumn::SaveRecord(record);
}

// ---- Values with the row's format ------------------------------------------------------

namespace {

QString formatText(TabexColumn* column, bool defaultValue)
{
    DVariant value;
    if (defaultValue)
        column->GetDefaultValue(value);
    else
        column->GetValue(value);
    QString text;
    if (!value.IsNull())
        value.GetValue(text);
    return text;
}

int formatLength(TabexColumn* column)
{
    auto* text = dynamic_cast<TabexTextColumn*>(column);
    if (!text || text->GetMaxTextSize() >= 2147483647)
        return -1;
    return int(text->GetMaxTextSize());
}

void saveFormat(TabexColumn* column, const QString& format)
{
    if (!column)
        return;
    if (format.isEmpty())
        column->SetNull();
    else
        column->SetValue(variantOf(format));
}

// The cell request of a value with its format: the row's format goes to the
// cell function and comes back changed when the user typed another one.
template <typename Slot_t, typename Column>
void exchangeFormatted(
    Column& column, Slot_t* slot, TabexColumn* format, LattixData& data, DGEditStyle& style)
{
    void* record = data.GetRecord();
    data.SetNull(!record || column.IsNull(record));
    Slot_t scratch;
    Slot_t& value = slot ? *slot : scratch;
    auto edited = value.value;
    QString text = value.format;
    DGEditData(data, edited, text, &style, formatLength(format));
    if (data.IsModified() && record) {
        if (data.IsNull() && !column.IsNullable())
            data.FailNoNullable();
        value.value = edited;
        value.format = text;
        column.ModifyState(record, LattixDataColumn::stateNull,
            data.IsNull() ? LattixDataColumn::stateNull | LattixDataColumn::stateModified
                          : LattixDataColumn::stateModified);
    }
}

// A new row of a formatted column takes the format field's default; a format
// given marks the row modified.
void newFormatted(LattixDataColumn* data, TabexColumn* format, QString& slotFormat, void* record)
{
    if (!format)
        return;
    slotFormat = formatText(format, true);
    if (!slotFormat.isNull())
        data->ModifyState(record, 0, LattixDataColumn::stateModified);
}

// The value and its format into the bound fields of the current record.
template <typename V>
void saveFormatted(LattixDataColumn* data, TabexColumn* column, TabexColumn* format, const V& value,
    const QString& slotFormat, void* record)
{
    if (!column)
        return;
    if (data->IsNull(record))
        LattixDbBinding::WriteNull(column);
    else
        LattixDbBinding::Write(column, variantOf(value));
    saveFormat(format, slotFormat);
}

} // namespace

void LattixDbDoubleFormatColumn::DataExchange(LattixData& data)
{
    exchangeFormatted(
        *this, data.GetRecord() ? Slot(data.GetRecord()) : nullptr, m_pFormat, data, GetStyle());
}

void LattixDbDoubleFormatColumn::NewRecord(void* record)
{
    LattixDataDoubleColumn::NewRecord(record);
    newFormatted(this, m_pFormat, Slot(record)->format, record);
}

void LattixDbDoubleFormatColumn::LoadRecord(void* record)
{
    DVariant value;
    const bool has = m_pColumn && LattixDbBinding::Read(m_pColumn, value);
    double number = 0.0;
    if (has)
        value.GetValue(number);
    Slot(record)->value = number;
    if (m_pFormat) {
        QString text = formatText(m_pFormat, false);
        if (text.isEmpty())
            text = formatText(m_pFormat, true);
        Slot(record)->format = text;
    }
    LattixDbBinding::MarkLoaded(this, record, !has);
}

void LattixDbDoubleFormatColumn::SaveRecord(void* record)
{
    saveFormatted(this, m_pColumn, m_pFormat, Slot(record)->value, Slot(record)->format, record);
    LattixDataColumn::SaveRecord(record);
}

void LattixDbDateFormatColumn::DataExchange(LattixData& data)
{
    exchangeFormatted(
        *this, data.GetRecord() ? Slot(data.GetRecord()) : nullptr, m_pFormat, data, GetStyle());
}

void LattixDbDateFormatColumn::NewRecord(void* record)
{
    LattixDataDateColumn::NewRecord(record);
    newFormatted(this, m_pFormat, Slot(record)->format, record);
}

void LattixDbDateFormatColumn::LoadRecord(void* record)
{
    DVariant value;
    const bool has = m_pColumn && LattixDbBinding::Read(m_pColumn, value);
    CDate date;
    if (has)
        value.GetValue(date);
    Slot(record)->value = date;
    if (m_pFormat)
        Slot(record)->format = formatText(m_pFormat, false);
    LattixDbBinding::MarkLoaded(this, record, !has);
}

void LattixDbDateFormatColumn::SaveRecord(void* record)
{
    saveFormatted(this, m_pColumn, m_pFormat, Slot(record)->value, Slot(record)->format, record);
    LattixDataColumn::SaveRecord(record);
}

int LattixDbOleDateTimeColumn::dbBind()
{
    m_pColumn = LattixDbBinding::FindDateTime(this, dbGetField());
    return m_pColumn != nullptr;
}

int LattixDbOleDateTimeFormatColumn::dbBind()
{
    m_pColumn = LattixDbBinding::FindDateTime(this, dbGetField());
    m_pFormat = m_pColumn ? LattixDbBinding::Find(this, m_strFormatField) : nullptr;
    return dbIsBind();
}

// ---- References to rows of another table ---------------------------------------------

LattixDbReferenceColumn::~LattixDbReferenceColumn() = default;

void LattixDbReferenceColumn::Add(
    long id, const QString& codice, const QString& text, unsigned char level)
{
    if (!m_index.contains(id))
        m_index.insert(id, int(m_items.size()));
    m_items.append({id, codice, text, level});
    ++m_nGeneration;
}

void LattixDbReferenceColumn::Reset()
{
    m_items.clear();
    m_index.clear();
    ++m_nGeneration;
}

void LattixDbReferenceColumn::ConstructRecord(void* record)
{
    LattixDbLongColumn::ConstructRecord(record);
    new (Cache(record)) Cache_t();
    SetText(record, 0);
}

void LattixDbReferenceColumn::DestructRecord(void* record)
{
    Cache(record)->~Cache_t();
    LattixDbLongColumn::DestructRecord(record);
}

int LattixDbReferenceColumn::GetRecordSize()
{
    return kCacheOffset + int(sizeof(Cache_t));
}

void LattixDbReferenceColumn::NewRecord(void* record)
{
    LattixDbLongColumn::NewRecord(record);
    SetText(record, IsNull(record) ? 0 : GetValue(record));
}

void LattixDbReferenceColumn::LoadRecord(void* record)
{
    LattixDbLongColumn::LoadRecord(record);
    SetText(record, IsNull(record) ? 0 : GetValue(record));
}

void LattixDbReferenceColumn::SetValue(void* record, long id)
{
    LattixDbLongColumn::SetValue(record, id);
    SetText(record, id);
}

void LattixDbReferenceColumn::SetNull(void* record)
{
    LattixDbLongColumn::SetNull(record);
    SetText(record, 0);
}

void LattixDbReferenceColumn::SetText(void* record, long id)
{
    Cache_t* cache = Cache(record);
    if (cache->textId == id && cache->generation == m_nGeneration)
        return;
    cache->text = GetText(id);
    cache->textId = id;
    cache->generation = m_nGeneration;
}

void LattixDbReferenceColumn::SetText(void* record, long id, const QString& text)
{
    Cache_t* cache = Cache(record);
    cache->text = text;
    cache->textId = id;
    cache->generation = m_nGeneration;
}

int LattixDbReferenceColumn::FindCodice(const QString& codice) const
{
    for (const ItemData_t& item : m_items)
        if (item.codice.compare(codice, Qt::CaseInsensitive) == 0)
            return 1;
    return 0;
}

QString LattixDbReferenceColumn::GetText(long id) const
{
    // The cell that stands for several values.
    if (id == -1)
        return LattixLoadString(15022);
    const int index = FindItemData(id);
    if (!id || index < 0)
        return QString();
    return m_items[index].codice + QStringLiteral(" - ") + m_items[index].text;
}

QString LattixDbReferenceColumn::GetCodice(long id) const
{
    const int index = FindItemData(id);
    return !id || index < 0 ? QString() : m_items[index].codice;
}

long LattixDbReferenceColumn::FindId(const QString& codice) const
{
    for (const ItemData_t& item : m_items)
        if (item.codice == codice)
            return item.id;
    return 0;
}

void LattixDbReferenceColumn::Load(TabexRecordsetBase* recordset, const QString& id,
    const QString& codice, const QString& text, const QString& extra)
{
    Reset();
    lattix_reference::ReadQuery(recordset, id, codice, text, extra,
        [this](long rowId, const QString& rowCode, const QString& rowText, int) {
            Add(rowId, rowCode, rowText, 0);
        });
}

void LattixDbReferenceColumn::Load(TabexDatabase* database, const QString& sql, const QString& id,
    const QString& codice, const QString& text, const QVariantList& parameters)
{
    TabexRecordsetBase query;
    query.Open(database, sql, 0, parameters);
    Load(&query, id, codice, text);
    query.Close();
}

void LattixDbReferenceColumn::OnLoad(TabexDatabase*, long)
{
}

long LattixDbReferenceColumn::GetMultiValue(LattixData& data)
{
    void* record = data.GetRecord();
    return record && !IsNull(record) ? GetValue(record) : 0;
}

void LattixDbReferenceColumn::LoadEvent(long hint)
{
    TabexRecordset* recordset = m_pColumn ? m_pColumn->GetRecordset() : nullptr;
    OnLoad(recordset ? recordset->GetDatabase() : nullptr, hint);
}

void LattixDbReferenceColumn::OnSinkUpdate(DSinkServer* server, long hint)
{
    if (server && server->SinkGetItemData())
        hint = 0;
    LoadEvent(hint);
    if (LattixCore* grid = GetGrid())
        grid->RowReload(false);
}

void LattixDbReferenceColumn::DataExchange(LattixData& data)
{
    void* record = data.GetRecord();
    const long id = GetMultiValue(data);
    // The row's text, made anew only when its id or the list changed.
    auto shown = [&]() -> QString {
        if (!record)
            return GetText(id);
        SetText(record, id);
        return GetValueText(record);
    };
    if (data.GetType() == LattixData::typeViewRowData) {
        data.ViewRowDataAdd(shown());
        return;
    }
    // Without code input the cell only shows its text: nothing to type, no
    // drop-down.
    if (!InputCodeGetState()) {
        DGStaticData(data, shown());
        return;
    }
    switch (data.GetType()) {
    case LattixData::typeEditBegin:
    case LattixData::typeClipboardWrite:
    case LattixData::typeDropQuery:
    case LattixData::typeDrag: {
        QString codice = id == -1 ? QString() : GetCodice(id);
        DGEditData(data, codice, &GetStyle());
        break;
    }
    case LattixData::typeEditSave:
    case LattixData::typeClipboardRead:
    case LattixData::typeDrop: {
        QString codice = GetCodice(id);
        DGEditData(data, codice, &GetStyle());
        if (!data.IsModified() || !record)
            break;
        const QString typed = codice.trimmed();
        if (typed.isEmpty()) {
            if (!IsNullable())
                data.FailNoNullable();
            SetNull(record);
            break;
        }
        const long found = FindId(typed);
        if (!found)
            data.Fail(LattixLoadString(LattixString::DbCodeMissing).arg(typed));
        SetValue(record, found);
        if (data.GetType() == LattixData::typeDrop)
            if (LattixCore* grid = data.GetGrid())
                grid->CellRedraw(data.GetRow(), data.GetColumn(), 0);
        break;
    }
    default: {
        data.SetNull(id == 0);
        QString text = shown();
        DGEditData(data, text, &GetStyle());
        break;
    }
    }
    if (m_bViewMode == 1)
        DGEditDataTreeBox(data);
    else if (m_bViewMode == 2)
        DGEditDataListBox(data);
}

void LattixDbTableBindColumn::Load(TabexRecordsetBase* recordset, const QString& idField,
    const QString& nameField, const QString& extraField, LattixCore* grid)
{
    QStringList names;
    QList<long> ids;
    if (recordset) {
        try {
            if (!recordset->IsBOF())
                recordset->MoveFirst();
            while (!recordset->IsEOF()) {
                const QVariant id = recordset->GetFieldValue(idField);
                QString name = recordset->GetFieldValue(nameField).toString();
                if (!extraField.isEmpty())
                    name += QStringLiteral(" - ") + recordset->GetFieldValue(extraField).toString();
                ids << (id.isNull() ? 0 : long(id.toLongLong()));
                names << name;
                recordset->MoveNext();
            }
        } catch (const DException&) {
            // What was read stays; the list simply ends there.
        }
    }
    SetEntries(names, ids, grid);
}

void LattixDbTableBindColumn::SetEntries(
    const QStringList& names, const QList<long>& ids, LattixCore* grid)
{
    DGCtrlCombo* combo = grid ? dynamic_cast<DGCtrlCombo*>(grid->GetCurrentEdit()) : nullptr;
    long chosen = 0;
    if (combo) {
        const int selected = combo->GetCurSel();
        if (selected >= 0 && selected < m_ids.size())
            chosen = m_ids.at(selected);
    }
    m_names = names;
    m_ids = ids;
    if (combo) {
        combo->SetItems(m_names, false);
        combo->setCurrentIndex(chosen ? int(m_ids.indexOf(chosen)) : -1);
        combo->update();
    }
}

void LattixDbTableBindColumn::DataExchange(LattixData& data)
{
    void* record = data.GetRecord();
    if (!data.IsSave())
        data.SetNull(!record || IsNull(record));
    int index = record && !IsNull(record) ? int(m_ids.indexOf(GetValue(record))) : -1;
    DGComboData(data, m_names, index, false);
    if (!data.IsModified() || !record)
        return;
    if (data.IsNull() || index < 0 || index >= m_ids.size()) {
        if (!IsNullable())
            data.FailNoNullable();
        SetNull(record);
        return;
    }
    SetValue(record, m_ids.at(index));
}
