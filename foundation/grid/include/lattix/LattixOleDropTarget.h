#pragma once

// The drop target of a grid window: what a drag over the grid would do, and the
// drop itself. A point over a cell asks the rows first (RowHasData at that
// row); rows of a grid go in as rows, while text and rich text go into the
// cell when its column takes them (CellHasData) and in as rows otherwise. A
// point on a row head, on the border below a row or under the last row asks
// the rows at the row the drop goes before. A grid refuses what it is dragging
// itself when dropped back onto its own selected rows, onto the cell it came
// from or under its rows. A read-only grid, or one whose rows may not be
// dragged and dropped, takes nothing.
//
// While a drag is over the grid the pointer near an edge scrolls it
// (LattixCore::DragAutoScroll).

#include <lattix/lattix_export.h>

#include <QPoint>

#include <memory>

class LattixCore;
class LattixDataObject;
class QMimeData;
class QWidget;

class LATTIX_EXPORT LattixOleDropTarget
{
public:
    explicit LattixOleDropTarget(LattixCore* grid);
    virtual ~LattixOleDropTarget();

    LattixCore* GetGrid() const { return m_pGrid; }

    // The effect a drop at the point would have (1 copy, 0 none); the window is
    // the one dragged over (another than the grid's takes nothing here).
    virtual int OnDragOver(QWidget* window, const QMimeData* data, unsigned keyState, QPoint point);
    // The drop at the point with the drop's default and allowed effects: the
    // effect performed, 0 when nothing was dropped. After rows were dropped the
    // focus goes to the first of them, in the focus column when there is one.
    virtual int OnDropEx(
        QWidget* window, const QMimeData* data, int dropDefault, int dropList, QPoint point);

    // The key state of a drag as the drop target gets it: 1 left button, 2
    // right button, 4 Shift, 8 Ctrl.
    static unsigned KeyState(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

private:
    // What a drop at the point would do: the data object chosen (a cell's, when
    // toCell, else the rows'), null when nothing there takes the data.
    std::unique_ptr<LattixDataObject> Query(const QMimeData* data, unsigned keyState,
        int dropDefault, int dropList, QPoint point, bool& toCell);

    LattixCore* m_pGrid = nullptr;
};
