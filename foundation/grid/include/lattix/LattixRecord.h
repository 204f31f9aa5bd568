#pragma once

// LattixRecord<T> shows and edits a module's array of records kept in memory
// (lines of an import list, summary lines, sub-centres): one root row of the
// row store per element, in array order, whose id is the element's index. A row
// being edited works on an exchange copy of its element, written back when the
// row is saved; rows inserted and removed through the grid insert and remove
// their elements, and the ids of the rows after them follow.

#include <lattix/Lattix.h>

#include <new>
#include <vector>

template <typename T, typename Base = Lattix> class LattixRecord : public Base
{
public:
    explicit LattixRecord(QWidget* parent = nullptr)
        : Base(parent)
    {
        this->DataExchangeSetDataSize(int(sizeof(T)));
    }

    // The record of a row: the exchange copy while the row is edited, else the
    // element; null for a row without element.
    virtual T* GetRecord(int row) { return reinterpret_cast<T*>(this->DataExchangeGet(row)); }
    // Fills a new record before it goes into the array.
    virtual void OnRecordNew(LattixDataRow*, T&) { }

    // Shows the array; 0 when the focus cannot leave an edited cell (nothing
    // changes then). A null array empties the grid.
    virtual int LoadArray(std::vector<T>* array, unsigned attrib, int useRecords)
    {
        if (!this->DataRowUnload())
            return 0;
        this->DataRowRemoveAll();
        m_pArray = array;
        if (!array)
            return 1;
        LattixDataRow* previous = nullptr;
        for (size_t i = 0; i < array->size(); ++i) {
            previous = this->DataRowAdd(previous, nullptr);
            previous->SetId(long(i));
        }
        return this->DataRowLoad(attrib, useRecords);
    }
    virtual int UnloadArray() { return LoadArray(nullptr, 0, 0); }
    std::vector<T>* GetArray() const { return m_pArray; }

    int OnDataRowDeleteData(LattixDataRow* row) override
    {
        if (!m_pArray || row->IsNull())
            return 1;
        const long id = row->GetId();
        for (LattixDataRow* r = this->DataRowGetFirst(); r; r = r->GetNext())
            if (!r->IsNull() && r->GetId() > id)
                r->SetId(r->GetId() - 1);
        if (id >= 0 && size_t(id) < m_pArray->size())
            m_pArray->erase(m_pArray->begin() + id);
        return 1;
    }
    void OnDataRowAddData(LattixDataRow* row) override
    {
        if (!m_pArray || !row)
            return;
        LattixDataRow* previous = row->GetPrev();
        long id = previous && !previous->IsNull() ? previous->GetId() + 1 : 0;
        id = std::min(id, long(m_pArray->size()));
        for (LattixDataRow* r = this->DataRowGetFirst(); r; r = r->GetNext())
            if (r != row && !r->IsNull() && r->GetId() >= id)
                r->SetId(r->GetId() + 1);
        T record {};
        OnRecordNew(row, record);
        m_pArray->insert(m_pArray->begin() + id, record);
        row->SetId(id);
    }
    void OnDataExchangeDestructData(unsigned char* data) override
    {
        reinterpret_cast<T*>(data)->~T();
    }
    void OnDataExchangeConstructData(unsigned char* data) override { new (data) T(); }
    unsigned char* OnDataExchangeGetData(int row) override
    {
        LattixDataRow* data = this->RowIsNull(row) ? nullptr : this->DataRowGet(row);
        if (!m_pArray || !data || data->IsNull() || data->GetId() < 0
            || size_t(data->GetId()) >= m_pArray->size())
            return nullptr;
        return reinterpret_cast<unsigned char*>(&(*m_pArray)[size_t(data->GetId())]);
    }
    void OnDataExchangeSetData(int row, unsigned char* data) override
    {
        if (unsigned char* element = OnDataExchangeGetData(row))
            *reinterpret_cast<T*>(element) = *reinterpret_cast<T*>(data);
    }
    void OnDataExchangeCopyData(unsigned char* to, unsigned char* from) override
    {
        *reinterpret_cast<T*>(to) = *reinterpret_cast<T*>(from);
    }

private:
    std::vector<T>* m_pArray = nullptr;
};
