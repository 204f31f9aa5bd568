#pragma once

// One row of a grid's row store: a node of a tree of rows linked as siblings and
// children, followed in memory by the grid's per-row data area. A row also
// stands for a recordset position: it holds the row's id (or a pointer kept as
// that id), or nothing when the row has no database row.

#include <lattix/lattix_export.h>

#include <cstdint>

class LATTIX_EXPORT LattixDataRow
{
public:
    enum : unsigned char { flagExpanded = 0x01, flagChildrenOrdered = 0x02, flagSelected = 0x04 };

    LattixDataRow() = default;
    virtual ~LattixDataRow();

    LattixDataRow(const LattixDataRow&) = delete;
    LattixDataRow& operator=(const LattixDataRow&) = delete;

    LattixDataRow* GetNext() const { return m_pNext; }
    LattixDataRow* GetPrev() const { return m_pPrev; }
    LattixDataRow* GetFirstChildren() const { return m_pFirstChild; }
    LattixDataRow* GetLastChildren() const;
    LattixDataRow* GetParent() const { return m_pParent; }

    bool IsExpanded() const { return (m_flags & flagExpanded) && m_pFirstChild; }
    void SetExpanded() { m_flags |= flagExpanded; }
    void ResetExpanded() { m_flags &= ~flagExpanded; }
    bool IsChildrenOrdered() const { return (m_flags & flagChildrenOrdered) != 0; }
    void SetChildrenOrdered() { m_flags |= flagChildrenOrdered; }
    void ResetChildrenOrdered() { m_flags &= ~flagChildrenOrdered; }
    bool IsSelected() const { return (m_flags & flagSelected) != 0; }
    void SetSelected() { m_flags |= flagSelected; }
    void ResetSelected() { m_flags &= ~flagSelected; }

    // The recordset position: an id, or nothing.
    bool IsNull() const { return !m_bHasValue; }
    long GetId() const { return m_bHasValue ? static_cast<long>(m_nValue) : 0; }
    void SetId(long id);
    void SetNull()
    {
        m_bHasValue = false;
        m_nValue = 0;
    }
    void SetPointer(void* pointer);
    void* GetPointer() const;

    unsigned char* GetData() { return reinterpret_cast<unsigned char*>(this + 1); }

private:
    friend class LattixCore;

    LattixDataRow* m_pNext = nullptr;
    LattixDataRow* m_pPrev = nullptr;
    LattixDataRow* m_pFirstChild = nullptr;
    LattixDataRow* m_pParent = nullptr;
    unsigned char m_flags = flagSelected;
    bool m_bHasValue = false;
    // The row's block of values while a sort runs (-1 otherwise).
    int m_nSortBlock = -1;
    std::intptr_t m_nValue = 0;
};
