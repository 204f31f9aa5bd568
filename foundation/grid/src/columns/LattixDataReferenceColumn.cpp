#include <lattix/DGEditData.h>
#include <lattix/DGStaticData.h>
#include <lattix/LattixCore.h>
#include <lattix/LattixData.h>
#include <lattix/LattixDataReferenceColumn.h>

#include "core/LattixStrings.h"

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
}

void LattixDataReferenceColumn::Add(long id, const QString& code, const QString& text, int level)
{
    m_items.append(ItemData_t {id, code, text, static_cast<unsigned char>(level)});
    m_nContent |= 3;
}

void LattixDataReferenceColumn::Reset()
{
    m_items.clear();
    m_nContent = 0;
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
    Slot(record)->id = m_nDefault;
    ModifyState(record, 0xFF, m_nDefault ? stateModified : stateNull);
    SetText(record, m_nDefault);
}

void LattixDataReferenceColumn::SetText(void* record, long id)
{
    Slot_t* slot = Slot(record);
    if (slot->textId == id)
        return;
    slot->text = GetText(id);
    slot->textId = id;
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

void LattixDataReferenceColumn::DataExchange(LattixData& data)
{
    void* record = data.GetRecord();
    if (!record)
        return;
    const long id = Slot(record)->id;
    switch (data.GetType()) {
    case LattixData::typeEditBegin:
    case LattixData::typeClipboardWrite:
    case LattixData::typeDrag: {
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
        // The row changes only once the code is known to be acceptable.
        const long found = text.isEmpty() ? 0 : FindId(text);
        if (!found) {
            if (!IsNullable())
                data.FailNoNullable();
            SetNull(record);
        } else {
            SetValue(record, found);
        }
        break;
    }
    case LattixData::typeOrderValue:
        data.SetOrderValue(OrderKey(data, id));
        break;
    default:
        SetText(record, id);
        DGStaticData(data, Slot(record)->text);
        break;
    }
}
