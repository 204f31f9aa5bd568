#pragma once

#include <lattix/lattix_export.h>

#include <tabex/TabexBookmark.h>

class LattixCore;

// Visits the selected rows of a grid, or one given row:
//     for (LattixSelectedForEach it(grid, row); it.next();) ... it.GetRow() ...
// A row of the grid yields that row only; a row before the first (-1) yields
// every selected row in ascending order; a row beyond the last yields nothing.
// The record members need a database grid (LattixDbGridBase).
class LATTIX_EXPORT LattixSelectedForEach
{
public:
    LattixSelectedForEach(LattixCore* grid, int row);
    ~LattixSelectedForEach();

    void start(LattixCore* grid, int row);
    bool next();
    bool operator++() { return next(); }
    bool operator++(int) { return next(); }

    int GetRow() const { return m_nRow; }
    // The record id and bookmark of the current row (0 and null for a grid
    // without records).
    long GetId() const;
    TabexBookmark GetBookmark() const;
    // Positions the grid's recordset on the current row; the database layer's
    // exception (code 6) when it cannot.
    void MoveRecordset();

private:
    int m_nRow = 0;
    LattixCore* m_pGrid = nullptr;
    unsigned char m_nPhase = 0;
};
