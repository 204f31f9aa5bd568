#pragma once

// The colour set a grid paints with. Two shared themes exist: the dialog theme
// (grids inside dialogs) and the view theme (grids that fill a view). The
// saved-theme editor and the themes' own files come with the grid's property
// dialog; here the colours have their built-in values.

#include <lattix/lattix_export.h>

#include <QColor>

class QPainter;

class LATTIX_EXPORT LattixTheme
{
public:
    struct Gradient
    {
        QColor from;
        QColor to;
    };

    LattixTheme();
    virtual ~LattixTheme();
    LattixTheme(const LattixTheme&) = delete;
    LattixTheme& operator=(const LattixTheme&) = delete;

    virtual void Init();
    virtual void DrawLine(QPainter* painter, int x, int y, int cx, int cy, QColor color);

    Gradient grdColHead, grdColHeadFocused, grdColHeadSelected, grdColHeadFocusedSelected;
    Gradient grdRowHead, grdRowHeadSelected, grdRowHeadFocused, grdRowHeadFocusedSelected;
    Gradient grdHead, grdHeadSelected;
    QColor clrBorderHead, clrBorderHeadFocused, clrBorderHeadSelected, clrTextHead;
    QColor clrBorderGrid, clrCellBorder, clrSpace;
    QColor clrCellFocusedBorder, clrCellKillFocusedBorder;
    QColor clrCellRowFocused, clrCellRowKillFocused, clrCelleRowOdd, clrCellRowEven;
    QColor clrCellRowFocusedText, clrCellRowKillFocusedText, clrCellRowOddText, clrCellRowEvenText;
    QColor clrCellRowOddDisabledText, clrCellRowEvenDisabledText;
};

class LATTIX_EXPORT LattixThemeDialog : public LattixTheme
{
public:
    static LattixThemeDialog* GetInstance();
    void Init() override;
};

class LATTIX_EXPORT LattixThemeView : public LattixTheme
{
public:
    static LattixThemeView* GetInstance();
    void Init() override;
};
