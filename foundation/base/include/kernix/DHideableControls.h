#pragma once

// Closes the gaps in a dialog when optional groups of controls are not wanted:
// the dialog names the area to hide and the area whose controls move into its
// place; every control of the hidden area is hidden and every control of the
// moving area is shifted by the hidden area's height or width. One object per
// dialog, set up in the dialog's initialisation.
//
// Rectangles are kept as the classic window rectangles, in the dialog's
// coordinates: left and top inclusive, right and bottom exclusive (a widget at x
// with width w ends at x + w).

#include <kernix/kernix_export.h>

#include <QList>
#include <QPoint>
#include <QPointer>

class QWidget;

enum THideableDir : unsigned char {
    hideableUp = 0,
    hideableLeft = 1,
    hideableRight = 2,
    hideableDown = 3,
};

struct KERNIX_EXPORT DHideableRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static DHideableRect Of(const QWidget* widget);
    bool IsEmpty() const { return right <= left || bottom <= top; }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    // Left and top inclusive, right and bottom exclusive.
    bool Contains(const QPoint& point) const
    {
        return point.x() >= left && point.x() < right && point.y() >= top && point.y() < bottom;
    }
    bool operator==(const DHideableRect&) const = default;
};

struct KERNIX_EXPORT DHideableInfo
{
    DHideableRect hidden;
    DHideableRect move;
    unsigned char dir = hideableUp;

    void Reset();
    void AddHiddenArea(const DHideableRect& r);
    void AddMoveArea(const DHideableRect& r);
    // Moves the edge of the hidden rectangle that faces the moving controls to the
    // near edge of `r`, so that the gap up to it closes too.
    void AddHiddenMargin(const DHideableRect& r);
};

class KERNIX_EXPORT DHideableControls
{
public:
    explicit DHideableControls(QWidget* dialog);

    void BeginDefineAree(THideableDir dir);
    void AddHiddenArea(QWidget* control);
    // The control's rectangle widened by one pixel right and down, so that a
    // control ending exactly at its edge still counts.
    void AddMoveArea(QWidget* control);
    void AddHiddenMargin(QWidget* control);
    void EndDefineAree();
    // One area in one call; nothing without a hidden control.
    void AddAree(QWidget* hidden, QWidget* move, THideableDir dir, QWidget* margin = nullptr);
    void AddAree(const DHideableInfo& area);

    // Sorts the dialog's own children (not deeper ones) into the windows to hide
    // and to move, then adjusts them. The lists are not emptied: a second call
    // appends again.
    void AnalizeControls();
    void AdjustChildWindows();
    // Shifts a point lying in the area's move rectangle by the hidden rectangle's
    // size in the area's direction; true when it moved.
    static bool AdjustPoint(QPoint& point, const DHideableInfo& area);
    static void UnionRectArea(DHideableRect& a, const DHideableRect& b);

    const QList<DHideableInfo>& Aree() const { return m_aree; }

private:
    QList<DHideableInfo> m_aree;
    QList<QPointer<QWidget>> m_hide;
    QList<QPointer<QWidget>> m_move;
    QPointer<QWidget> m_dialog;
    DHideableInfo m_current;
};
