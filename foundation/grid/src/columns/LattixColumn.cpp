// The column object and its data object: slices of the row record, options,
// the null column's do-nothing behaviour.

#include <lattix/LattixColumn.h>
#include <lattix/LattixCore.h>
#include <lattix/LattixDataColumn.h>

#include "core/LattixStrings.h"

LattixColumn::~LattixColumn() = default;

LattixColumn* LattixColumn::SetData(LattixDataColumn* data)
{
    if (IsNullColumn())
        return this;
    if (m_pData && m_pData != data) {
        LattixDataColumn* old = m_pData;
        m_pData = nullptr;
        bool shared = false;
        for (int i = 0; i < m_pGrid->ColCount(); ++i)
            shared = shared || m_pGrid->ColGet(i)->m_pData == old;
        if (old->IsAutoDelete() && !shared) {
            m_pGrid->ColDataColumnUnregister(old);
            delete old;
        }
    }
    m_pData = data;
    if (data)
        m_pGrid->ColDataColumnRegister(data);
    return this;
}

LattixColumn* LattixColumn::SetTitle(const QString& title)
{
    if (IsNullColumn())
        return this;
    m_strTitle = title;
    m_pGrid->ColRedrawHead(m_nIndex, 0);
    m_pGrid->StateChange();
    return this;
}

LattixColumn* LattixColumn::SetDefaultTitle(const QString& title)
{
    if (!IsNullColumn())
        m_strDefaultTitle = title;
    return this;
}

QString LattixColumn::GetTitleName() const
{
    const int tab = m_strTitle.indexOf(QLatin1Char('\t'));
    return tab < 0 ? m_strTitle : m_strTitle.left(tab);
}

QString LattixColumn::GetTitleTooltip() const
{
    const int tab = m_strTitle.indexOf(QLatin1Char('\t'));
    return tab < 0 ? m_strTitle : m_strTitle.mid(tab + 1);
}

LattixColumn* LattixColumn::ModifyState(unsigned set, unsigned reset)
{
    if (IsNullColumn())
        return this;
    m_nState = (m_nState & ~reset) | set;
    const unsigned changed = set | reset;
    if ((changed
            & (stateOrderAsc | stateOrderDesc | stateFiltered | stateStatusCustom
                | stateButtonHead))
        && m_pGrid->ColIsVisible(m_nIndex))
        m_pGrid->ColRedrawHead(m_nIndex, 0);
    if ((changed & stateNoRowData) && m_pGrid->RowGetPosition() != LattixCore::NoIndex)
        m_pGrid->OnViewRowData(m_pGrid->RowGetPosition());
    // The status line says whether any column filters the rows.
    if (changed & stateFiltered)
        m_pGrid->RowSetFilter(0);
    return this;
}

LattixColumn* LattixColumn::SetSortable()
{
    if (IsNullColumn())
        return this;
    m_nState |= stateSortable | stateButtonHead;
    if (m_pGrid->ColIsVisible(m_nIndex))
        m_pGrid->ColRedrawHead(m_nIndex, 0);
    return this;
}

LattixColumn* LattixColumn::SetButtonHeadMenu(const DResourceHandle* module, unsigned menuId)
{
    if (IsNullColumn())
        return this;
    m_hButtonHeadModule = module;
    m_nButtonHeadMenu = menuId;
    if (!(m_nState & stateButtonHead)) {
        m_nState |= stateButtonHead;
        if (m_pGrid->ColIsVisible(m_nIndex))
            m_pGrid->ColRedrawHead(m_nIndex, 0);
    }
    return this;
}

LattixColumn* LattixColumn::SetInfoHead(const QString& info)
{
    if (IsNullColumn())
        return this;
    m_strInfo = info;
    m_pGrid->ColRedrawHead(m_nIndex, 0);
    return this;
}

LattixColumn* LattixColumn::SetXMLNodeName(const QString& name)
{
    if (!IsNullColumn())
        m_strXMLNodeName = name;
    return this;
}

LattixColumn* LattixColumn::SetParserName(const QString& name)
{
    if (!IsNullColumn())
        m_strParserName = name;
    return this;
}

// ---- LattixDataColumn ----------------------------------------------------------------

LattixDataColumn::LattixDataColumn() = default;

LattixDataColumn::~LattixDataColumn()
{
    if (m_pGrid)
        m_pGrid->ColDataColumnUnregister(this);
}

long LattixDataColumn::OnEditEvent(LattixCore*, unsigned, unsigned, long)
{
    return 0;
}

void LattixDataColumn::LoadRecord(void* record)
{
    ModifyState(record, stateModified | stateNull | stateNotLoaded, IsNullable() ? stateNull : 0);
}

void LattixDataColumn::SaveRecord(void* record)
{
    if (IsModified(record))
        SetModified(record, false);
}

int LattixDataColumn::dbIsBindable()
{
    return !m_strField.isEmpty();
}

int LattixDataColumn::dbIsBind()
{
    return 0;
}

int LattixDataColumn::dbBind()
{
    return 0;
}

void LattixDataColumn::dbUnbind()
{
    SetNullable();
    SetUpdatable();
}

int LattixDataColumn::Command(unsigned, int)
{
    return 0;
}

void LattixDataColumn::TrackMenuLoad(QMenu&, int)
{
}

int LattixDataColumn::CanCommand(unsigned, int, LattixCmdState&)
{
    return 0;
}

QString LattixDataColumn::GetOrderName(int order, bool ascendingName)
{
    if (order < 0)
        return LattixLoadString(LattixString::Descending);
    return ascendingName ? LattixLoadString(LattixString::Ascending) : QString();
}

void LattixDataColumn::GetOrderList(QList<int>& orders)
{
    orders.append(1);
    orders.append(-1);
}

void LattixDataColumn::dbSetColumn(const QString& field, int dataSet)
{
    m_strField = field;
    m_nDataSet = dataSet;
}

unsigned char LattixDataColumn::GetState(void* record) const
{
    return static_cast<unsigned char*>(record)[m_nRecordOffset];
}

void LattixDataColumn::ModifyState(void* record, int clear, int set)
{
    unsigned char& state = static_cast<unsigned char*>(record)[m_nRecordOffset];
    state = static_cast<unsigned char>((state & ~clear) | set);
}

void LattixDataColumn::ConstructState(void* record)
{
    unsigned char state = stateNull | stateNotLoaded;
    if (!IsUpdatable() || IsReadOnly())
        state |= stateReadOnly;
    static_cast<unsigned char*>(record)[m_nRecordOffset] = state;
}

void LattixDataColumn::SetModified(void* record, bool modified)
{
    ModifyState(record, modified ? 0 : stateModified, modified ? stateModified : 0);
}

void* LattixDataColumn::GetValue(void* record) const
{
    return static_cast<unsigned char*>(record) + m_nRecordOffset + 1;
}
