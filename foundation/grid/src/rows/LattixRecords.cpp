// Row records: one block per row made of one slice per data object, built,
// loaded, saved and destroyed through the data objects; the window of cached
// records of the laid-out rows; the focus-row and exchange records.
//
// A record is owned by exactly one place at a time: a window entry, the
// focus-row record or the exchange record (the last two may share one record
// when they are the same row; only one of them releases it).

#include <lattix/LattixCore.h>

#include <kernix/DResourceLanguage.h>

#include <QMessageBox>
#include <QWidget>

#include <cstring>
#include <unordered_set>

#include "core/LattixStrings.h"

void LattixCore::ForEachDataObject(const std::function<void(LattixDataColumn*)>& visit) const
{
    std::unordered_set<LattixDataColumn*> seen;
    seen.reserve(10);
    for (const LattixColumn* column : m_columns)
        if (column->m_pData && seen.insert(column->m_pData).second)
            visit(column->m_pData);
    for (LattixDataColumn* data : m_dataColumns)
        if (seen.insert(data).second)
            visit(data);
}

void* LattixCore::RecordGet(int row) const
{
    if (row == m_nRowFocus && row != NoIndex)
        return m_pRecordFocus;
    if (row == m_nRecordExchangeRow && row != NoIndex)
        return m_pRecordExchange;
    const int index = row - m_nRecordFirst;
    if (index < 0 || index >= static_cast<int>(m_records.size()))
        return nullptr;
    return m_records[index];
}

void LattixCore::RecordSet(int row, void* record)
{
    void** slot = nullptr;
    if (row == m_nRowFocus && row != NoIndex)
        slot = &m_pRecordFocus;
    else if (row == m_nRecordExchangeRow && row != NoIndex)
        slot = &m_pRecordExchange;
    else {
        const int index = row - m_nRecordFirst;
        if (index < 0 || index >= static_cast<int>(m_records.size()))
            return;
        slot = &m_records[index];
    }
    if (*slot && *slot != record)
        RecordDestroy(row, *slot);
    *slot = record;
}

void LattixCore::RecordUseInternal(int use)
{
    if (!use)
        Rollover(nullptr);
    RecordDestroyAll();
    m_records.clear();
    m_nRecordCount = use ? 0 : -1;
}

void LattixCore::RecordAdd(int row, int count)
{
    const int size = static_cast<int>(m_records.size());
    const int index = row - m_nRecordFirst;
    if (count <= 0 || index < 0 || index >= size)
        return;
    count = std::min(count, size - index);
    for (int i = size - count; i < size; ++i)
        if (m_records[i])
            RecordDestroy(m_nRecordFirst + i, m_records[i]);
    std::move_backward(m_records.begin() + index, m_records.end() - count, m_records.end());
    std::fill(m_records.begin() + index, m_records.begin() + index + count, nullptr);
}

void LattixCore::RecordRemove(int row, int count)
{
    const int size = static_cast<int>(m_records.size());
    const int index = row - m_nRecordFirst;
    if (count <= 0 || index < 0 || index >= size)
        return;
    count = std::min(count, size - index);
    for (int i = index; i < index + count; ++i)
        if (m_records[i])
            RecordDestroy(m_nRecordFirst + i, m_records[i]);
    std::move(m_records.begin() + index + count, m_records.end(), m_records.begin() + index);
    std::fill(m_records.end() - count, m_records.end(), nullptr);
}

void LattixCore::RecordDestroy(int row, int count)
{
    for (int r = row; r < row + count; ++r) {
        const int index = r - m_nRecordFirst;
        if (index < 0 || index >= static_cast<int>(m_records.size()))
            continue;
        if (m_records[index]) {
            RecordDestroy(r, m_records[index]);
            m_records[index] = nullptr;
        }
    }
}

void LattixCore::RecordDestroyAll()
{
    RecordDestroy(m_nRecordFirst, static_cast<int>(m_records.size()));
}

void LattixCore::RecordDestroy(int, void* record)
{
    if (!record)
        return;
    ForEachDataObject([record](LattixDataColumn* data) { data->DestructRecord(record); });
    delete[] static_cast<unsigned char*>(record);
}

void* LattixCore::RecordConstruct(int)
{
    if (m_nRecordSize <= 0)
        return nullptr;
    auto* record = new unsigned char[m_nRecordSize]();
    std::vector<LattixDataColumn*> built;
    try {
        ForEachDataObject([&](LattixDataColumn* data) {
            data->ConstructState(record);
            data->ConstructRecord(record);
            built.push_back(data);
        });
    } catch (const DException& e) {
        for (LattixDataColumn* data : built)
            data->DestructRecord(record);
        delete[] record;
        EditError(e.GetErrorMessage());
        return nullptr;
    }
    return record;
}

void LattixCore::RecordLoad(int row, void* record, LattixDataColumn* data)
{
    const bool isNew = m_bDataRowUsed ? DataRowGet(row) == nullptr : RowIsAppend(row);
    if (isNew || !data->dbIsBind())
        data->NewRecord(record);
    else
        data->LoadRecord(record);
}

void* LattixCore::RecordLoad(int row)
{
    m_bRecordLoadFailed = false;
    LattixDataRow* dataRow = m_bDataRowUsed ? DataRowGet(row) : nullptr;
    if (dataRow && dbIsUsed() && !dbMove(row, 0)) {
        m_bRecordLoadFailed = true;
        return nullptr;
    }
    void* record = nullptr;
    if (m_nRecordSize > 0) {
        record = RecordConstruct(row);
        if (!record) {
            m_bRecordLoadFailed = true;
            return nullptr;
        }
        try {
            ForEachDataObject([&](LattixDataColumn* data) { RecordLoad(row, record, data); });
        } catch (const DException& e) {
            RecordDestroy(row, record);
            EditError(e.GetErrorMessage());
            m_bRecordLoadFailed = true;
            return nullptr;
        }
    }
    if (!OnRecordLoad(dataRow, row, record)) {
        if (record)
            RecordDestroy(row, record);
        m_bRecordLoadFailed = true;
        return nullptr;
    }
    return record;
}

void LattixCore::RecordSave(int, void* record, LattixDataColumn* data)
{
    if (data->dbIsBind() && dbCanUpdate())
        data->SaveRecord(record);
}

int LattixCore::RecordSave(int row, void* record)
{
    const bool isNew = m_bDataRowUsed ? DataRowGet(row) == nullptr : RowIsAppend(row);
    LattixDataRow* dataRow = nullptr;
    bool made = false;
    try {
        if (dbIsUsed() && !dbCanUpdate())
            return 0;
        if (m_bDataRowUsed) {
            if (!isNew) {
                dataRow = DataRowGet(row);
                if (dbIsUsed()) {
                    if (!dbMove(row, 1))
                        return 0;
                    dbEdit();
                }
            } else {
                LattixDataRow* after = nullptr;
                LattixDataRow* parent = nullptr;
                DataRowGetInsertPosition(row, after, parent);
                dataRow = DataRowNew();
                made = true;
                DataRowSetLink(dataRow, after, parent);
                if (dbIsUsed())
                    dbAddNewAfter(after ? after->GetId() : 0);
            }
        }
        if (!OnRecordSave(dataRow, row, record)) {
            if (dbIsUsed())
                dbCancelUpdate();
            if (made)
                DataRowDelete(dataRow);
            return 0;
        }
        if (record && m_nRecordSize > 0)
            ForEachDataObject([&](LattixDataColumn* data) {
                if (data->IsModified(record))
                    RecordSave(row, record, data);
            });
        if (dbIsUsed())
            dbUpdate();
    } catch (const DException& e) {
        EditError(e.GetErrorMessage());
        if (dbIsUsed())
            dbCancelUpdate();
        if (made)
            DataRowDelete(dataRow);
        return 0;
    }
    if (!isNew) {
        OnRowEdit(row);
    } else {
        if (m_bDataRowUsed) {
            const int index = row - 1;
            if (index >= 0 && index < static_cast<int>(m_dataRowIndex.size()))
                m_dataRowIndex[index] = dataRow;
            else
                DataRowInsert(row, dataRow);
            OnDataRowAddData(dataRow);
        }
        OnRowAdd(row);
    }
    return 1;
}

int LattixCore::OnRecordLoad(LattixDataRow*, int, void*)
{
    return 1;
}

int LattixCore::OnRecordSave(LattixDataRow*, int, void*)
{
    return 1;
}

// ---- Data-exchange buffers -----------------------------------------------------------------

unsigned char* LattixCore::DataExchangeGet(int row)
{
    if (row != NoIndex && row == m_nExchangeRowA)
        return m_pExchangeA;
    if (row != NoIndex && row == m_nExchangeRowB)
        return m_pExchangeB;
    if (m_nExchangeSize == -1) {
        LattixDataRow* dataRow = DataRowGet(row);
        return dataRow ? dataRow->GetData() : nullptr;
    }
    return OnDataExchangeGetData(row);
}

void LattixCore::DataExchangeAlloc(unsigned char*& buffer)
{
    DataExchangeFree(buffer);
    const int size = DataExchangeGetSize();
    if (size <= 0)
        return;
    buffer = new unsigned char[size]();
    if (m_nExchangeSize == -1)
        OnDataRowConstructData(buffer);
    else
        OnDataExchangeConstructData(buffer);
}

void LattixCore::DataExchangeFree(unsigned char*& buffer)
{
    if (!buffer)
        return;
    if (m_nExchangeSize == -1)
        OnDataRowDestructData(buffer);
    else
        OnDataExchangeDestructData(buffer);
    delete[] buffer;
    buffer = nullptr;
}

void LattixCore::DataExchangeCopy(unsigned char* dst, unsigned char* src)
{
    if (!dst || !src)
        return;
    if (m_nExchangeSize == -1)
        OnDataRowCopyData(dst, src);
    else
        OnDataExchangeCopyData(dst, src);
}

void LattixCore::OnDataExchangeConstructData(unsigned char*)
{
}
void LattixCore::OnDataExchangeDestructData(unsigned char*)
{
}
unsigned char* LattixCore::OnDataExchangeGetData(int)
{
    return nullptr;
}
void LattixCore::OnDataExchangeSetData(int, unsigned char*)
{
}
void LattixCore::OnDataExchangeCopyData(unsigned char* dst, unsigned char* src)
{
    std::memcpy(dst, src, std::max(m_nExchangeSize, 0));
}
void LattixCore::OnDataRowCopyData(unsigned char* dst, unsigned char* src)
{
    std::memcpy(dst, src, std::max(m_nDataRowSize, 0));
}

// ---- Focus-row and exchange data ---------------------------------------------------------------

int LattixCore::DataLoad(int row, void** record, int focus)
{
    if (!RecordIsUsed()) {
        if (!OnRecordLoad(m_bDataRowUsed ? DataRowGet(row) : nullptr, row, nullptr))
            return 0;
        if (!focus)
            m_nRecordExchangeRow = row;
        if (DataExchangeIsUsed()) {
            unsigned char*& buffer = focus ? m_pExchangeA : m_pExchangeB;
            // The source is read before the buffer takes the row over.
            unsigned char* source = nullptr;
            if (!focus && row == m_nExchangeRowA)
                source = m_pExchangeA;
            else if (focus && row == m_nExchangeRowB)
                source = m_pExchangeB;
            else if (m_nExchangeSize == -1)
                source = DataRowGet(row) ? DataRowGet(row)->GetData() : nullptr;
            else
                source = OnDataExchangeGetData(row);
            unsigned char* fresh = nullptr;
            DataExchangeAlloc(fresh);
            DataExchangeCopy(fresh, source);
            DataExchangeFree(buffer);
            buffer = fresh;
            (focus ? m_nExchangeRowA : m_nExchangeRowB) = row;
        }
        return 1;
    }
    if (!focus) {
        m_nRecordExchangeRow = row;
        if (row == m_nRowFocus) {
            m_pRecordExchange = m_pRecordFocus;
            *record = m_pRecordExchange;
            return m_pRecordExchange != nullptr || m_nRecordSize == 0;
        }
    } else if (row == m_nRecordExchangeRow && m_pRecordExchange) {
        m_pRecordFocus = m_pRecordExchange;
        *record = m_pRecordFocus;
        return 1;
    }
    void* loaded = nullptr;
    const int index = row - m_nRecordFirst;
    if (index >= 0 && index < static_cast<int>(m_records.size()) && m_records[index]) {
        loaded = m_records[index];
        m_records[index] = nullptr;
    } else {
        loaded = RecordLoad(row);
        if (!loaded && m_bRecordLoadFailed) {
            *record = nullptr;
            if (focus)
                m_pRecordFocus = nullptr;
            else
                m_pRecordExchange = nullptr;
            return 0;
        }
    }
    if (focus)
        m_pRecordFocus = loaded;
    else
        m_pRecordExchange = loaded;
    *record = loaded;
    return loaded != nullptr || m_nRecordSize == 0;
}

int LattixCore::DataSave(int row, void** record, int focus, int release)
{
    const bool shared = focus ? row == m_nRecordExchangeRow : row == m_nRowFocus;
    if (!shared && RowGetState(row, stateModified)) {
        if (!RecordSave(row, *record) || !OnRowSave(row))
            return 0;
        unsigned char* buffer = focus ? m_pExchangeA : m_pExchangeB;
        if (DataExchangeIsUsed() && buffer) {
            LattixDataRow* dataRow = DataRowGet(row);
            if (m_nExchangeSize == -1 && dataRow)
                DataExchangeCopy(dataRow->GetData(), buffer);
            else
                OnDataExchangeSetData(row, buffer);
        }
        if (m_bDataRowUsed)
            if (LattixDataRow* dataRow = DataRowGet(row))
                OnDataRowSaveData(dataRow);
        if (RowGetState(row, stateAppend) && !RowIsNull(row + 1)) {
            RowResetState(row + 1, stateAppend | stateAppendProvisional);
            RowSetState(row + 1, stateAppend);
        }
        RowResetState(row, stateAppend | stateNew | stateAppendProvisional);
        RowSetModify(row, 0);
    }
    if (release) {
        if (RecordIsUsed() && !shared && *record) {
            const int index = row - m_nRecordFirst;
            if (index < 0 || index >= static_cast<int>(m_records.size())) {
                RecordDestroy(row, *record);
            } else {
                if (m_records[index] && m_records[index] != *record)
                    RecordDestroy(row, m_records[index]);
                m_records[index] = *record;
            }
        }
        *record = nullptr;
        if (focus) {
            m_pRecordFocus = nullptr;
            DataExchangeFree(m_pExchangeA);
            m_nExchangeRowA = NoIndex;
        } else {
            m_pRecordExchange = nullptr;
            m_nRecordExchangeRow = NoIndex;
            DataExchangeFree(m_pExchangeB);
            m_nExchangeRowB = NoIndex;
        }
    }
    return 1;
}

int LattixCore::RowSetFocus(int row, int show)
{
    if (!RowIsNull(row) && show)
        RowSetAllVisible(row);
    if (row != m_nRowFocus) {
        if (!RowIsNull(m_nRowFocus) && !DataSave(m_nRowFocus, &m_pRecordFocus, 1, 1))
            return 0;
        m_nRowFocus = row;
        RowNumberEdit(row);
        if (!RowIsNull(row) && !DataLoad(row, &m_pRecordFocus, 1))
            return 0;
    }
    return 1;
}

void LattixCore::RowRestoreFocus()
{
    const int row = m_nRowFocus;
    if (RowIsNull(row) || !RowGetState(row, stateModified))
        return;
    LoseFocusEdit();
    const bool ok = !m_pWnd
        || LattixResourceLanguage().MessageBoxA(
               LattixString::UndoChanges, DMB::OKCANCEL | DMB::ICONQUESTION)
            == DID::OK;
    SetFocusEdit();
    if (!ok)
        return;
    UndoEdit();
    RowSetModify(row, 0);
    void* old = m_pRecordFocus;
    m_pRecordFocus = nullptr;
    if (!DataLoad(row, &m_pRecordFocus, 1)) {
        m_pRecordFocus = old;
    } else if (old) {
        RecordDestroy(row, old);
    }
    RowRedraw(row, 0);
    MoveFocus(row, m_nColFocus, 1, 1, 0);
}

void LattixCore::RowReload(int row, bool)
{
    if (RowIsNull(m_nRowFirstVisible) || !RecordGet(row))
        return;
    const bool editing = row == m_nRowFocus && m_pEdit;
    if (editing)
        UndoEdit();
    RecordSet(row, RecordLoad(row));
    RowRedraw(row, 0);
    if (editing)
        BeginEdit(0, 0);
}

void LattixCore::RowReload(bool)
{
    if (RowIsNull(m_nRowFirstVisible))
        return;
    if (RecordIsUsed())
        RecordDestroyAll();
    RowLoad(m_nRowFirstVisible, m_nRowVisible);
    if (m_pRecordFocus && !RowIsNull(m_nRowFocus)) {
        const bool editing = m_pEdit != nullptr;
        if (editing)
            UndoEdit();
        RecordSet(m_nRowFocus, RecordLoad(m_nRowFocus));
        if (editing)
            BeginEdit(0, 0);
    }
    if (m_pRecordExchange && !RowIsNull(m_nRecordExchangeRow)
        && m_nRecordExchangeRow != m_nRowFocus)
        RecordSet(m_nRecordExchangeRow, RecordLoad(m_nRecordExchangeRow));
    const int last = m_nRowFirstVisible + m_nRowVisible - 1;
    RowInvalidate(
        RowGetStart(m_nRowFirstVisible), std::min(RowGetFinish(last), m_rectPosition.bottom() + 1));
}
