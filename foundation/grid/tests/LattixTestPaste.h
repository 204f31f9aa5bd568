#pragma once

// Pastes and drops as the grid's paste command and drop target make them: a
// data object at the target, the grid's choice among the forms it takes, then
// the load.

#include <lattix/LattixCore.h>
#include <lattix/LattixDataObject.h>

class QMimeData;

// The rows a paste of the data before the row added; 0 when nothing was
// placed, and then the paste's effect is 0 too.
inline int LattixPasteRows(LattixCore& grid, const QMimeData* data, int row,
    int dropList = Qt::CopyAction, int* effect = nullptr)
{
    LattixDataObject object(&grid, row, LattixCore::NoIndex, data, 0, Qt::CopyAction, dropList);
    grid.RowAskHasData(object);
    const int before = grid.RowLast();
    const int done = grid.RowDataLoad(object);
    if (effect)
        *effect = done;
    return done ? grid.RowLast() - before : 0;
}

// Whether the cell takes the data dropped onto it.
inline int LattixCellTakes(LattixCore& grid, int row, int col, const QMimeData* data)
{
    LattixDataObject object(&grid, row, col, data, 0, Qt::CopyAction, Qt::CopyAction);
    grid.CellHasData(object);
    return object.IsDataFormatAvailable();
}

// The drop of the data onto the cell with the drop's effects; the effect done.
inline int LattixDropOnCell(LattixCore& grid, int row, int col, const QMimeData* data,
    int dropDefault = Qt::CopyAction, int dropList = Qt::CopyAction)
{
    LattixDataObject object(&grid, row, col, data, 0, dropDefault, dropList);
    return grid.CellDataLoad(object);
}
