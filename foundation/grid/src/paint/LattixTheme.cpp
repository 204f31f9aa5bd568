// The two shared colour sets. Their values are the built-in look; saved themes
// and their editor come with the grid's property dialog.

#include <lattix/LattixTheme.h>

#include <QPainter>

LattixTheme::LattixTheme()
{
    LattixTheme::Init();
}

LattixTheme::~LattixTheme() = default;

void LattixTheme::Init()
{
    grdColHead = {QColor(0xFA, 0xFB, 0xFD), QColor(0xDC, 0xE3, 0xEE)};
    grdColHeadFocused = {QColor(0xFF, 0xE9, 0xA8), QColor(0xF9, 0xC8, 0x5E)};
    grdColHeadSelected = {QColor(0xE8, 0xF1, 0xFC), QColor(0xC3, 0xD8, 0xF2)};
    grdColHeadFocusedSelected = {QColor(0xFF, 0xDA, 0x86), QColor(0xF0, 0xB0, 0x3E)};
    grdRowHead = grdColHead;
    grdRowHeadSelected = grdColHeadSelected;
    grdRowHeadFocused = grdColHeadFocused;
    grdRowHeadFocusedSelected = grdColHeadFocusedSelected;
    grdHead = {QColor(0xF0, 0xF3, 0xF8), QColor(0xD0, 0xD9, 0xE6)};
    grdHeadSelected = grdColHeadSelected;
    clrBorderHead = QColor(0x9E, 0xAE, 0xC4);
    clrBorderHeadFocused = QColor(0xC2, 0x8A, 0x1E);
    clrBorderHeadSelected = QColor(0x6F, 0x95, 0xC9);
    clrTextHead = QColor(0x1E, 0x2B, 0x3C);
    clrBorderGrid = QColor(0x9E, 0xAE, 0xC4);
    clrCellBorder = QColor(0xD4, 0xDB, 0xE5);
    clrSpace = QColor(0xF4, 0xF6, 0xF9);
    clrCellFocusedBorder = QColor(0x1F, 0x4E, 0x9C);
    clrCellKillFocusedBorder = QColor(0x9A, 0xA8, 0xBC);
    clrCellRowFocused = QColor(0xFF, 0xF6, 0xD8);
    clrCellRowKillFocused = QColor(0xEE, 0xF1, 0xF5);
    clrCelleRowOdd = QColor(0xFF, 0xFF, 0xFF);
    clrCellRowEven = QColor(0xF3, 0xF7, 0xFC);
    clrCellRowFocusedText = QColor(0x00, 0x00, 0x00);
    clrCellRowKillFocusedText = QColor(0x20, 0x20, 0x20);
    clrCellRowOddText = QColor(0x10, 0x10, 0x10);
    clrCellRowEvenText = QColor(0x10, 0x10, 0x11);
    clrCellRowOddDisabledText = QColor(0x80, 0x80, 0x80);
    clrCellRowEvenDisabledText = QColor(0x80, 0x80, 0x81);
}

void LattixTheme::DrawLine(QPainter* painter, int x, int y, int cx, int cy, QColor color)
{
    painter->fillRect(QRect(x, y, std::max(cx, 1), std::max(cy, 1)), color);
}

LattixThemeDialog* LattixThemeDialog::GetInstance()
{
    static LattixThemeDialog theme;
    return &theme;
}

void LattixThemeDialog::Init()
{
    LattixTheme::Init();
}

LattixThemeView* LattixThemeView::GetInstance()
{
    static LattixThemeView theme;
    return &theme;
}

void LattixThemeView::Init()
{
    LattixTheme::Init();
    clrSpace = QColor(0xFF, 0xFF, 0xFF);
}
