#pragma once

// The sort keys of a grid: an ordered list of (column id, direction) pairs, the
// first deciding before all others. Column id 0 stands for the insertion order of
// the rows. The module owns the object and hands it to its grid; the grid changes
// it when the user sorts and sorts by it.
//
// The saved text form is the declaration line
//     <?xml version="1.0" encoding="iso-8859-1" ?> CR LF
// followed by <order><column id=".." type=".."/>...</order>, one element per key
// in key order.

#include <lattix/lattix_export.h>

#include <QString>

#include <vector>

class DState;
class LattixCore;

class LATTIX_EXPORT LattixOrderState
{
public:
    struct OrderItem_t
    {
        int column = 0;
        int type = 0;
        bool operator==(const OrderItem_t&) const = default;
    };

    LattixOrderState();
    virtual ~LattixOrderState();

    int Count() const { return static_cast<int>(m_items.size()); }
    OrderItem_t& operator[](int index) { return m_items[index]; }
    const OrderItem_t& operator[](int index) const { return m_items[index]; }
    bool IsChanged() const { return m_bChanged; }

    // Removes the column's key, then puts (column, type) first unless type is 0:
    // the key added last decides first.
    void Add(int column, int type);
    void Remove(int column);
    void RemoveAll();
    // Empties the list without marking a change.
    void Init() { m_items.clear(); }
    void RemoveAt(int index);

    // The saved text; a grid given to FromText drops keys of columns it lacks.
    QString ToText() const;
    // Replaces the keys by those of the text; 0 (and no keys) when the text does
    // not read as a saved order.
    int FromText(const QString& text, LattixCore* grid = nullptr);
    void Save(DState& state);
    int Load(DState& state);

private:
    std::vector<OrderItem_t> m_items;
    bool m_bChanged = false;
};
