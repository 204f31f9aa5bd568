// The reference data column: the lookup list and the cells. Each row keeps the
// text of its id cached with the id it was made for and the generation of the
// list it came from, so that a reloaded list (a change notice of the
// referenced data) makes every row's text anew at its next use while painting
// a row touches no list at all.

#include <lattix/DGCtrlCombo.h>
#include <lattix/DGEditData.h>
#include <lattix/DGStaticData.h>
#include <lattix/LattixCore.h>
#include <lattix/LattixData.h>
#include <lattix/LattixDataReferenceColumn.h>
#include <lattix/LattixDbColumn.h>
#include <lattix/LattixEdit.h>

#include <tabex/TabexColumn.h>
#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>
#include <tabex/TabexRecordset.h>

#include <kernix/DExist.h>
#include <kernix/DVariant.h>
#include <kernix/Kernix.h>

#include "core/LattixStrings.h"
#include "database/LattixReferenceLoad.h"

#include <new>

namespace {

// The cell that stands for several values.
QString multiText()
{
    return LattixLoadString(15022);
}

} // namespace

QString LattixDataReferenceColumn::ItemData_t::GetText() const
{
    if (text.isEmpty())
        return code;
    if (code.isEmpty())
        return text;
    return code + QStringLiteral(" - ") + text;
}

LattixDataReferenceColumn::LattixDataReferenceColumn() = default;

LattixDataReferenceColumn::~LattixDataReferenceColumn() = default;

void LattixDataReferenceColumn::Add(long id, const QString& text, int level)
{
    qsizetype tabs = 0;
    while (tabs < text.size() && text.at(tabs) == QLatin1Char('\t'))
        ++tabs;
    m_items.append(
        ItemData_t {id, QString(), text.mid(tabs), static_cast<unsigned char>(level + tabs)});
    m_nContent |= 2;
    ++m_nGeneration;
}

void LattixDataReferenceColumn::Add(long id, const QString& code, const QString& text, int level)
{
    m_items.append(ItemData_t {id, code, text, static_cast<unsigned char>(level)});
    m_nContent |= 3;
    ++m_nGeneration;
}

void LattixDataReferenceColumn::Reset()
{
    m_items.clear();
    m_nContent = 0;
    ++m_nGeneration;
}

int LattixDataReferenceColumn::FindItemData(long id) const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items.at(i).id == id)
            return i;
    return -1;
}

bool LattixDataReferenceColumn::FindCodice(const QString& code) const
{
    for (const ItemData_t& item : m_items)
        if (item.code.compare(code, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

long LattixDataReferenceColumn::FindId(const QString& code) const
{
    for (const ItemData_t& item : m_items)
        if (item.code == code)
            return item.id;
    return 0;
}

QString LattixDataReferenceColumn::GetText(long id) const
{
    if (id == -1)
        return multiText();
    const int index = id ? FindItemData(id) : -1;
    return index < 0 ? QString() : m_items.at(index).GetText();
}

QString LattixDataReferenceColumn::GetCodice(long id) const
{
    const int index = id ? FindItemData(id) : -1;
    return index < 0 ? QString() : m_items.at(index).code;
}

void LattixDataReferenceColumn::SetDefault(const DExist& ids)
{
    if (ids.GetCount() == 1) {
        DExistForEach walk(ids);
        if (walk.next()) {
            SetDefaultValue(walk.id());
            return;
        }
    }
    SetDefaultNull();
}

// ---- Loading the list ----------------------------------------------------------------

void LattixDataReferenceColumn::LoadBegin()
{
    Reset();
    if (!m_strNull.isEmpty())
        Add(0, m_strNull, 0);
}

void LattixDataReferenceColumn::Load(TabexRecordset* recordset, const QString& idField,
    const QString& codeField, const QString& textField, const QString& extraField)
{
    LoadBegin();
    lattix_reference::ReadRows(recordset, idField, codeField, textField, extraField,
        m_bViewMode == viewTree,
        [this](long id, const QString& code, const QString& text, int level) {
            Add(id, code, text, level);
        });
}

void LattixDataReferenceColumn::Load(TabexRecordsetBase* recordset, const QString& idField,
    const QString& codeField, const QString& textField, const QString& extraField)
{
    LoadBegin();
    lattix_reference::ReadQuery(recordset, idField, codeField, textField, extraField,
        [this](long id, const QString& code, const QString& text, int level) {
            Add(id, code, text, level);
        });
}

void LattixDataReferenceColumn::Load(TabexDatabase* database, const QString& sql,
    const QString& idField, const QString& codeField, const QString& textField,
    const QVariantList& parameters)
{
    LoadBegin();
    TabexRecordsetBase query;
    try {
        query.Open(database, sql, 0, parameters);
    } catch (const DException&) {
        return;
    }
    lattix_reference::ReadQuery(&query, idField, codeField, textField, QString(),
        [this](long id, const QString& code, const QString& text, int level) {
            Add(id, code, text, level);
        });
    query.Close();
}

void LattixDataReferenceColumn::OnLoad(TabexDatabase*, long)
{
}

void LattixDataReferenceColumn::LoadEvent(long hint)
{
    TabexRecordset* recordset = m_pColumn ? m_pColumn->GetRecordset() : nullptr;
    OnLoad(recordset ? recordset->GetDatabase() : nullptr, hint);
}

void LattixDataReferenceColumn::OnSinkUpdate(DSinkServer* server, long hint)
{
    if (server && server->SinkGetItemData())
        hint = 0;
    LoadEvent(hint);
    if (LattixCore* grid = GetGrid())
        grid->RowReload(false);
}

long LattixDataReferenceColumn::GetMultiValue(LattixData& data)
{
    void* record = data.GetRecord();
    return record ? Slot(record)->id : 0;
}

// ---- Binding -------------------------------------------------------------------------

int LattixDataReferenceColumn::dbBind()
{
    m_pColumn = LattixDbBinding::Find(this);
    if (!m_pColumn)
        return 0;
    const int type = m_pColumn->GetType();
    if (type != 3 && type != 17) {
        m_pColumn = nullptr;
        TabexThrowException(3, dbGetField());
    }
    LoadEvent(0);
    return type;
}

void LattixDataReferenceColumn::dbUnbind()
{
    m_pColumn = nullptr;
    LattixDataColumn::dbUnbind();
}

void LattixDataReferenceColumn::LoadRecord(void* record)
{
    if (!m_pColumn) {
        LattixDataColumn::LoadRecord(record);
        return;
    }
    DVariant value;
    if (LattixDbBinding::Read(m_pColumn, value)) {
        long id = 0;
        value.GetValue(id);
        SetValue(record, id);
    } else {
        SetNull(record);
    }
    ModifyState(record, stateModified | stateNotLoaded, 0);
}

void LattixDataReferenceColumn::SaveRecord(void* record)
{
    if (!IsModified(record))
        return;
    if (m_pColumn) {
        if (IsNull(record)) {
            LattixDbBinding::WriteNull(m_pColumn);
        } else {
            DVariant value;
            value = Slot(record)->id;
            LattixDbBinding::Write(m_pColumn, value);
        }
    }
    SetModified(record, false);
}

// ---- Rows ----------------------------------------------------------------------------

void LattixDataReferenceColumn::ConstructRecord(void* record)
{
    new (Slot(record)) Slot_t();
    ModifyState(record, 0xFF, stateNull);
    SetText(record, 0);
}

void LattixDataReferenceColumn::DestructRecord(void* record)
{
    Slot(record)->~Slot_t();
}

int LattixDataReferenceColumn::GetRecordSize()
{
    return int(sizeof(Slot_t));
}

void LattixDataReferenceColumn::NewRecord(void* record)
{
    if (IsDefaultNull()) {
        Slot(record)->id = 0;
        ModifyState(record, stateModified | stateNull | stateNotLoaded, stateNull);
    } else {
        Slot(record)->id = m_nDefault;
        ModifyState(record, 0, stateModified);
    }
    SetText(record, Slot(record)->id);
}

void LattixDataReferenceColumn::SetText(void* record, long id)
{
    Slot_t* slot = Slot(record);
    if (slot->textId == id && slot->generation == m_nGeneration)
        return;
    slot->text = GetText(id);
    slot->textId = id;
    slot->generation = m_nGeneration;
}

void LattixDataReferenceColumn::SetText(void* record, long id, const QString& text)
{
    Slot_t* slot = Slot(record);
    slot->text = text;
    slot->textId = id;
    slot->generation = m_nGeneration;
}

void LattixDataReferenceColumn::SetNull(void* record)
{
    Slot(record)->id = 0;
    SetText(record, 0);
    ModifyState(record, 0, stateModified | (IsNullable() ? stateNull : 0));
}

void LattixDataReferenceColumn::SetValue(void* record, long id)
{
    Slot(record)->id = id;
    SetText(record, id);
    ModifyState(record, stateNull, stateModified);
}

void* LattixDataReferenceColumn::FocusRecord(LattixCore* grid) const
{
    return grid ? grid->GetEditRecord() : nullptr;
}

// ---- Cells ---------------------------------------------------------------------------

QString LattixDataReferenceColumn::OrderKey(const LattixData& data, long id) const
{
    // Empty cells sort before filled ones, cells of several values after them.
    if (id == 0)
        return QStringLiteral("0");
    if (id == -1)
        return QStringLiteral("2");
    QString key = QStringLiteral("1");
    const int index = FindItemData(id);
    LattixCore* grid = data.GetGrid();
    if (index < 0 || !grid || data.GetColumn() < 0)
        return key;
    const ItemData_t& item = m_items.at(index);
    const int order = grid->ColGetOrder(grid->ColGetId(data.GetColumn()));
    if (order == 1 || order == -1)
        key += item.code + QStringLiteral(" - ") + item.text;
    else if (order == 2 || order == -2)
        key += item.text + QStringLiteral(" - ") + item.code;
    return key;
}

void LattixDataReferenceColumn::ComboExchange(LattixData& data, void* record)
{
    if (!data.IsSave() && !m_items.isEmpty() && m_items.first().id != 0)
        data.SetNull(IsNull(record) && IsNullable());
    int index = FindItemData(Slot(record)->id);
    if (data.GetType() == LattixData::typeEditBegin) {
        DGCtrlCombo* combo = DGCtrlCombo::Get(data.GetGrid());
        if (m_nMinVisibleItems > 0)
            combo->setMaxVisibleItems(m_nMinVisibleItems);
        QStringList texts;
        texts.reserve(m_items.size());
        for (const ItemData_t& item : m_items)
            texts << QString(item.level, QLatin1Char('\t')) + item.GetText();
        DGComboList(data, texts, m_bViewMode == viewTree);
    }
    const QString text = index >= 0 ? m_items.at(index).GetText() : QString();
    DGComboData(data, index, text);
    if (!data.IsModified())
        return;
    if (data.IsNull() && !IsNullable())
        data.FailNoNullable();
    ModifyState(record, 0, stateModified | (data.IsNull() ? stateNull : 0));
    if (!data.IsNull() && index >= 0 && index < m_items.size() && m_items.at(index).id != 0)
        SetValue(record, m_items.at(index).id);
    else
        SetNull(record);
}

void LattixDataReferenceColumn::CodeExchange(LattixData& data, void* record)
{
    const long id = Slot(record)->id;
    switch (data.GetType()) {
    case LattixData::typeEditBegin:
    case LattixData::typeClipboardWrite:
    case LattixData::typeDropQuery:
    case LattixData::typeDrag: {
        if (data.GetType() == LattixData::typeEditBegin)
            m_pick = Pick_t();
        QString code = id == -1 ? QString() : GetCodice(id);
        DGEditData(data, code);
        break;
    }
    case LattixData::typeEditSave:
    case LattixData::typeClipboardRead:
    case LattixData::typeDrop: {
        QString text;
        DGEditData(data, text);
        if (!data.IsModified())
            break;
        // An entry picked from the drop-down stays picked while the editor
        // still shows what the pick put there: entries without a code, or
        // sharing one, are kept as chosen.
        if (data.GetType() == LattixData::typeEditSave && m_pick.record == record
            && m_pick.text == text && FindItemData(m_pick.id) >= 0) {
            SetValue(record, m_pick.id);
            m_pick = Pick_t();
            break;
        }
        // The row changes only once the code is known to be acceptable.
        const long found = text.isEmpty() ? 0 : FindId(text);
        if (!found) {
            if (!IsNullable())
                data.FailNoNullable();
            SetNull(record);
        } else {
            SetValue(record, found);
        }
        if (data.GetType() == LattixData::typeDrop)
            if (LattixCore* grid = data.GetGrid())
                grid->CellRedraw(data.GetRow(), data.GetColumn(), 0);
        break;
    }
    default: {
        const long shown = GetMultiValue(data);
        SetText(record, shown);
        DGStaticData(data, Slot(record)->text);
        break;
    }
    }
}

void LattixDataReferenceColumn::DataExchange(LattixData& data)
{
    void* record = data.GetRecord();
    if (!record)
        return;
    if (data.GetType() == LattixData::typeViewRowData) {
        const long id = GetMultiValue(data);
        SetText(record, id);
        data.ViewRowDataAdd(Slot(record)->text);
        return;
    }
    if (!m_bCodeInput) {
        ComboExchange(data, record);
        return;
    }
    if (data.GetType() == LattixData::typeOrderValue) {
        data.SetOrderValue(OrderKey(data, GetMultiValue(data)));
        return;
    }
    const LattixData::Type_e type = data.GetType();
    if (!InputCodeGetState() && m_bViewMode != viewPlain
        && (type == LattixData::typeEditBegin || type == LattixData::typeEditSave)) {
        // No code can be typed, yet the drop-down box still offers the entries:
        // its pick reaches the row through an editor that takes no keys.
        CodeExchange(data, record);
        if (type == LattixData::typeEditBegin)
            if (auto* edit = dynamic_cast<DGCtrlEdit*>(data.GetEdit()))
                edit->setReadOnly(true);
    } else if (!InputCodeGetState()) {
        const long id = GetMultiValue(data);
        SetText(record, id);
        DGStaticData(data, Slot(record)->text);
    } else {
        CodeExchange(data, record);
    }
    if (m_bViewMode == viewTree)
        DGEditDataTreeBox(data);
    else if (m_bViewMode == viewList)
        DGEditDataListBox(data);
}
