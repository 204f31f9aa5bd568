#pragma once

// A mouse track follows one mouse gesture of a grid from the press to its end:
// resizing a column, a row or a head strip, selecting rows by their heads,
// clicking a cell. While it lives it is the grid's current track and receives
// the mouse events first; it ends itself with Cancel or Destroy.

#include <lattix/lattix_export.h>

#include <QPoint>
#include <QRect>
#include <QTimer>

#include <functional>

class LattixCore;
class QPainter;
class QWidget;

class LATTIX_EXPORT LattixMouseTrack
{
public:
    explicit LattixMouseTrack(LattixCore* grid);
    virtual ~LattixMouseTrack();

    virtual void LButtonDown(Qt::KeyboardModifiers mods, QPoint point);
    virtual void RButtonDown(Qt::KeyboardModifiers mods, QPoint point);
    virtual bool OnTimer(unsigned id);
    virtual void OnMouseMove(Qt::KeyboardModifiers mods, QPoint point);
    virtual void LButtonUp(Qt::KeyboardModifiers mods, QPoint point);
    virtual void RButtonUp(Qt::KeyboardModifiers mods, QPoint point);
    virtual void LButtonDblClk(Qt::KeyboardModifiers mods, QPoint point);
    virtual void RButtonDblClk(Qt::KeyboardModifiers mods, QPoint point);
    virtual void Cancel();
    virtual void Destroy();
    // What the track shows over the grid while it runs (a move's insertion line).
    virtual void Paint(QPainter& dc);

protected:
    // What every menu track does once its menu has closed.
    static void AfterMenu(LattixCore* grid);

    LattixCore* m_pGrid;
};

// Drags a border between two limits; the subclasses apply the new size.
class LATTIX_EXPORT LattixResize : public LattixMouseTrack
{
public:
    // No line drawn.
    static constexpr int NoLine = 0x7FFFFFFF;

    LattixResize(LattixCore* grid, QPoint point, int minimum, int maximum, bool vertical);
    void OnMouseMove(Qt::KeyboardModifiers mods, QPoint point) override;
    void LButtonUp(Qt::KeyboardModifiers mods, QPoint point) override;
    void Cancel() override;
    void Paint(QPainter& dc) override;
    // Where the line stands now, NoLine when none is drawn.
    int GetLine() const { return m_nLine; }
    virtual void OnMove(int position);

protected:
    virtual void Apply(int position) = 0;
    int Clamp(int value) const;

    QPoint m_start;
    int m_nMin;
    int m_nMax;
    bool m_bVertical;
    int m_nLine = NoLine;
};

class LATTIX_EXPORT LattixResizeHeadRow : public LattixResize
{
public:
    LattixResizeHeadRow(LattixCore* grid, QPoint point, int minimum, int maximum);

protected:
    void Apply(int position) override;
};

class LATTIX_EXPORT LattixResizeRow : public LattixResize
{
public:
    LattixResizeRow(LattixCore* grid, QPoint point, int row, int minimum, int maximum);

protected:
    void Apply(int position) override;
    int m_nRow;
};

class LATTIX_EXPORT LattixResizeHeadCol : public LattixResize
{
public:
    LattixResizeHeadCol(LattixCore* grid, QPoint point, int minimum, int maximum);

protected:
    void Apply(int position) override;
};

class LATTIX_EXPORT LattixResizeCol : public LattixResize
{
public:
    LattixResizeCol(LattixCore* grid, QPoint point, int col, int minimum, int maximum);

protected:
    void Apply(int position) override;
    int m_nCol;
};

// Selects rows by their heads: a click selects one row (Ctrl toggles it,
// Shift selects from the anchor), moving while held extends the span from the
// clicked row, and holding the pointer above or below the rows scrolls them.
// Where rows may be dragged, moving beyond the drag distance drags them.
class LATTIX_EXPORT LattixSelectRow : public LattixMouseTrack
{
public:
    // The scrolling timer's id.
    static constexpr unsigned timerScroll = 1;

    LattixSelectRow(LattixCore* grid, int row, Qt::KeyboardModifiers mods, QPoint point);
    void OnMouseMove(Qt::KeyboardModifiers mods, QPoint point) override;
    bool OnTimer(unsigned id) override;
    void LButtonUp(Qt::KeyboardModifiers mods, QPoint point) override;

private:
    void Take(int row);

    int m_nLast;
    QPoint m_start;
    QPoint m_point;
    QTimer m_timer;
};

// A press on a cell: a double click asks the grid to edit the cell.
class LATTIX_EXPORT LattixOnCell : public LattixMouseTrack
{
public:
    LattixOnCell(LattixCore* grid, int row, int col);
    void LButtonUp(Qt::KeyboardModifiers mods, QPoint point) override;
    void LButtonDblClk(Qt::KeyboardModifiers mods, QPoint point) override;

private:
    int m_nRow;
    int m_nCol;
};

// A press on a cell with no editor open: moving the pointer beyond the drag
// distance drags the cell's value (when the cell offers one); a double click
// on the same cell asks the grid's double-click hook. The track outlives the
// release by the double-click time, so that the second click of a double
// click still reaches it; a press on another cell ends it at once.
class LATTIX_EXPORT LattixDragCell : public LattixMouseTrack
{
public:
    // The click-waiting timer's id.
    static constexpr unsigned timerClick = 3;

    LattixDragCell(LattixCore* grid, int row, int col, QPoint point);
    void LButtonDown(Qt::KeyboardModifiers mods, QPoint point) override;
    bool OnTimer(unsigned id) override;
    void OnMouseMove(Qt::KeyboardModifiers mods, QPoint point) override;
    void LButtonUp(Qt::KeyboardModifiers mods, QPoint point) override;
    void LButtonDblClk(Qt::KeyboardModifiers mods, QPoint point) override;
    void Cancel() override;
    bool IsTimerRunning() const { return m_bTimer; }
    bool IsReleased() const { return m_bReleased; }

private:
    bool IsCell(QPoint point, int row, int col) const;
    void StopTimer();

    int m_nRow;
    int m_nCol;
    QPoint m_start;
    bool m_bTimer = false;
    // The button went up, or the drag started: moves no longer drag.
    bool m_bReleased = false;
    QTimer m_timer;
};

// A right press on a row head: letting go over the same row opens the row menu;
// moving beyond the drag distance first drags the row (with the rows selected
// with it), a drag that may move as well as copy.
class LATTIX_EXPORT LattixMenuRow : public LattixMouseTrack
{
public:
    LattixMenuRow(LattixCore* grid, int row, QPoint point);
    void OnMouseMove(Qt::KeyboardModifiers mods, QPoint point) override;
    void RButtonUp(Qt::KeyboardModifiers mods, QPoint point) override;

private:
    int m_nRow;
    QPoint m_start;
};

// A right press on a column head: letting go over the same column opens the
// column menu, letting go elsewhere does nothing.
class LATTIX_EXPORT LattixMenuCol : public LattixMouseTrack
{
public:
    LattixMenuCol(LattixCore* grid, int col);
    void RButtonUp(Qt::KeyboardModifiers mods, QPoint point) override;

private:
    int m_nCol;
};

// A right press on a cell: letting go over the same cell asks the cell for
// its menu.
class LATTIX_EXPORT LattixMenuCell : public LattixMouseTrack
{
public:
    LattixMenuCell(LattixCore* grid, int row, int col);
    void RButtonUp(Qt::KeyboardModifiers mods, QPoint point) override;

private:
    int m_nRow;
    int m_nCol;
};

// A right press on the top-left head: the head menu opens on the release,
// wherever the pointer then is.
class LATTIX_EXPORT LattixMenuHead : public LattixMouseTrack
{
public:
    explicit LattixMenuHead(LattixCore* grid);
    void RButtonUp(Qt::KeyboardModifiers mods, QPoint point) override;
};

// A left press on the focus cell while its editor is open. The press, and the
// release and double click that follow, go on to the editor's window at the
// same place, so the caret lands where the user clicked. The release is held
// back until the double-click time has passed, so that a second click can still
// reach the grid's double-click hook; while the button stays down the pointer's
// moves go to the editor too (a drag selecting text).
class LATTIX_EXPORT LattixEditCell : public LattixMouseTrack
{
public:
    enum Flags_e { flagCaptured = 1, flagTimer = 2, flagDown = 4 };
    // The click-waiting timer's id.
    static constexpr unsigned timerClick = 3;

    LattixEditCell(LattixCore* grid, int row, int col, Qt::KeyboardModifiers mods, QPoint point);
    void LButtonDown(Qt::KeyboardModifiers mods, QPoint point) override;
    bool OnTimer(unsigned id) override;
    void OnMouseMove(Qt::KeyboardModifiers mods, QPoint point) override;
    void LButtonUp(Qt::KeyboardModifiers mods, QPoint point) override;
    void LButtonDblClk(Qt::KeyboardModifiers mods, QPoint point) override;
    void Cancel() override;
    unsigned GetFlags() const { return m_nFlags; }
    // True while a mouse event handed on by a click track is being delivered, so
    // that an editor does not answer it as if it came from the user.
    static bool IsForwarding();

private:
    // Sends a mouse event to the editor's window, the point taken from the
    // grid window into the editor's own coordinates.
    void Forward(QEvent::Type type, QPoint point, Qt::KeyboardModifiers mods = {});
    static void SendMouse(
        QWidget* editor, QEvent::Type type, QPoint global, Qt::KeyboardModifiers mods);
    bool IsFocusCell(QPoint point) const;
    void StopTimer();
    void Release(QPoint point);

    static bool s_bForwarding;
    unsigned m_nFlags = 0;
    int m_nRow;
    int m_nCol;
    QPoint m_start;
    QPoint m_last;
    QTimer m_timer;
};

// A press on the focus cell's button: it shows pressed while held over it;
// letting go over it presses the button (the editor's, or the grid's edit event
// 2 without an editor), letting go elsewhere does nothing.
class LATTIX_EXPORT LattixMouseButtonCell : public LattixMouseTrack
{
public:
    explicit LattixMouseButtonCell(LattixCore* grid);
    void OnMouseMove(Qt::KeyboardModifiers mods, QPoint point) override;
    void LButtonUp(Qt::KeyboardModifiers mods, QPoint point) override;
    void Cancel() override;

private:
    QRect m_rect;
};

// A press on a status-line button or area: it shows pressed (and hot while the
// pointer stays over it); letting go over it runs what it stands for, letting
// go elsewhere does nothing.
class LATTIX_EXPORT LattixMouseStatusArea : public LattixMouseTrack
{
public:
    LattixMouseStatusArea(LattixCore* grid, const QRect& rect);
    void OnMouseMove(Qt::KeyboardModifiers mods, QPoint point) override;
    void LButtonUp(Qt::KeyboardModifiers mods, QPoint point) override;
    void Cancel() override;
    void Paint(QPainter& dc) override;
    bool IsHot() const { return m_bHot; }

protected:
    // Draws the area pressed, and hot while the pointer is over it.
    virtual void Draw(QPainter& dc, bool hot) = 0;
    // What a release over the area does; it runs once the track is gone.
    virtual std::function<void(LattixCore*)> Action() const = 0;

    QRect m_rect;
    bool m_bHot = true;
};

// A navigation button: its command.
class LATTIX_EXPORT LattixMouseStatusButton : public LattixMouseStatusArea
{
public:
    LattixMouseStatusButton(LattixCore* grid, unsigned id);

protected:
    void Draw(QPainter& dc, bool hot) override;
    std::function<void(LattixCore*)> Action() const override;

private:
    unsigned m_nId;
};

// The filter area while a filter is set: the filter is cancelled.
class LATTIX_EXPORT LattixMouseStatusFilter : public LattixMouseStatusArea
{
public:
    explicit LattixMouseStatusFilter(LattixCore* grid);

protected:
    void Draw(QPainter& dc, bool hot) override;
    std::function<void(LattixCore*)> Action() const override;
};

// The sort area while an order is set: the focus leaves the cells and the rows
// go back to the order they had without it.
class LATTIX_EXPORT LattixMouseStatusOrder : public LattixMouseStatusArea
{
public:
    explicit LattixMouseStatusOrder(LattixCore* grid);

protected:
    void Draw(QPainter& dc, bool hot) override;
    std::function<void(LattixCore*)> Action() const override;
};

// Moves a column by its head: a line shows where the column will go (before the
// column under the pointer, or after the last one); the release puts it there.
// Fixed columns neither move nor take others among them.
class LATTIX_EXPORT LattixMoveCol : public LattixMouseTrack
{
public:
    LattixMoveCol(LattixCore* grid, int col);
    void OnMouseMove(Qt::KeyboardModifiers mods, QPoint point) override;
    void LButtonUp(Qt::KeyboardModifiers mods, QPoint point) override;
    void Cancel() override;
    void Paint(QPainter& dc) override;
    int GetPosition() const { return m_nPosition; }

private:
    void OnMove(int position);

    int m_nCol;
    int m_nPosition;
};

// A press on a selected row head: moving the pointer beyond the drag distance
// drags the selected rows; letting go without moving selects the row alone.
class LATTIX_EXPORT LattixDragRows : public LattixMouseTrack
{
public:
    LattixDragRows(LattixCore* grid, int row, QPoint point);
    void OnMouseMove(Qt::KeyboardModifiers mods, QPoint point) override;
    void LButtonUp(Qt::KeyboardModifiers mods, QPoint point) override;

private:
    int m_nRow;
    QPoint m_start;
};
