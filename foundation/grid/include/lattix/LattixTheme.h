#pragma once

// The colour set a grid paints with. Two shared themes exist: the dialog theme
// (grids inside dialogs, built on the system colours) and the view theme (grids
// that fill a view, with a palette chosen by the system colour scheme). Every
// colour has a standard value decided by the theme and an optional custom value
// set by the user; only custom values are saved.

#include <lattix/lattix_export.h>

#include <QColor>
#include <QIcon>
#include <QString>

#include <map>

class QImage;
class QPainter;
class DRegistry;
class LattixPropExchange;

// A theme colour: it is the effective colour (the custom value when set, else the
// standard one), so the paint code uses it as a plain colour.
class LATTIX_EXPORT LattixThemeColor : public QColor
{
public:
    LattixThemeColor() = default;
    LattixThemeColor(const QColor& standard)
        : QColor(standard)
        , m_standard(standard)
    {
    }

    void SetStandardValue(const QColor& color);
    void SetCustomValue(const QColor& color);
    void SetDefaultValue();
    bool IsCustomValue() const { return m_custom.isValid(); }
    QColor GetStandardColor() const { return m_standard; }
    QColor GetCustomColor() const { return m_custom; }

private:
    void Refresh() { QColor::operator=(m_custom.isValid() ? m_custom : m_standard); }

    QColor m_standard;
    QColor m_custom; // invalid: no custom value
};

// The text under which a colour is saved: "-1" for none, else the Windows colour
// word (blue in the high byte, red in the low one) as six hexadecimal digits.
LATTIX_EXPORT QString LattixColorToText(const QColor& color);
// The reverse: blanks removed, "-1" is none (an invalid colour), otherwise the
// hexadecimal digits up to the first other character (none: black).
LATTIX_EXPORT QColor LattixColorFromText(const QString& text);

class LATTIX_EXPORT LattixTheme
{
public:
    struct Gradient
    {
        LattixThemeColor from; // light colour
        LattixThemeColor to; // dark colour
    };

    LattixTheme();
    virtual ~LattixTheme();
    LattixTheme(const LattixTheme&) = delete;
    LattixTheme& operator=(const LattixTheme&) = delete;

    // Picture strips of the library, each cut into icons of one size.
    enum : int {
        stripOrder = 2017, // 10 and 11, 14 x 12: order set, no order
        stripRowHead = 4002, // 6 and 7, 11 x 11: modified focus row, append row
        stripNavigationGrey = 4005, // 1 to 5, 10 x 7, for the grey colour scheme
        stripNavigation = 4006, // 1 to 5, 10 x 7, otherwise
        stripFilter = 4007, // 8 and 9, 14 x 12: filter set, no filter
    };

    virtual void Init();
    // The image of the id (1-5 the status line's navigation buttons, 6 and 7 the
    // row-head marks, 8 and 9 the filter marks, 10 and 11 the sort marks); null
    // while the theme has not loaded it.
    virtual const QIcon* GetImage(unsigned id, int width);
    // Draws an image centred in the rectangle (never above its top), in its
    // disabled, pressed, hot or normal form.
    void DrawImage(QPainter& dc, unsigned id, const QRect& rect, bool enabled = true,
        bool pressed = false, bool hot = false);
    static QSize ImageSize(unsigned id);
    virtual void DrawLine(QPainter* painter, int x, int y, int cx, int cy, QColor color);
    void DrawHLine(QPainter* painter, int x, int y, int length, QColor color)
    {
        DrawLine(painter, x, y, length, 0, color);
    }
    void DrawVLine(QPainter* painter, int x, int y, int length, QColor color)
    {
        DrawLine(painter, x, y, 0, length, color);
    }
    static void GradientFill(QPainter* painter, const QRect& rect, const Gradient& gradient);

    // The 52 saved colours, in their fixed order, each with no standard passed.
    void OnPropertyExchange(LattixPropExchange& px);
    // The per-user settings section: the theme's name followed by the interface
    // language code (none for Italian). Failures are shown, never thrown.
    QString GetSectionName() const;
    void Save();
    void Load();

    const QString& GetName() const { return m_strName; }

    Gradient grdHead, grdHeadSelected;
    Gradient grdRowHead, grdRowHeadSelected, grdRowHeadFocused, grdRowHeadFocusedSelected;
    Gradient grdColHead, grdColHeadSelected, grdColHeadFocused, grdColHeadFocusedSelected;
    LattixThemeColor clrBorderHead, clrBorderHeadFocused, clrBorderHeadSelected, clrTextHead;
    LattixThemeColor clrCellRowEven, clrCelleRowOdd, clrCellRowFocused, clrCellRowKillFocused;
    LattixThemeColor clrCellEdit, clrCellBorder, clrCellFocusedBorder, clrCellKillFocusedBorder;
    LattixThemeColor clrCellRowEvenText, clrCellRowOddText, clrCellRowFocusedText;
    LattixThemeColor clrCellRowKillFocusedText, clrCellEditText;
    LattixThemeColor clrBorderGrid, clrSpace;
    LattixThemeColor clrCellRowEvenDisabledText, clrCellRowOddDisabledText;
    LattixThemeColor clrStatusBarText, clrStatusBarShadow;
    Gradient grdStatusBarTop, grdStatusBarBottom;
    Gradient grdStatusBarTopSelected, grdStatusBarBottomSelected;
    Gradient grdStatusBarTopFocusedSelected, grdStatusBarBottomFocusedSelected;
    LattixThemeColor clrStatusBarBorderSelected, clrStatusBarBorderFocusedSelected;
    LattixThemeColor clrStatusBarBorderFocused, clrStatusBarBorderNumber, clrStatusBarNumber;
    Gradient grdStatusBarTopFilter, grdStatusBarBottomFilter;
    Gradient grdStatusBarTopFilterHotPressed, grdStatusBarBottomFilterHotPressed;
    Gradient grdStatusBarTopFilterHot, grdStatusBarBottomFilterHot;
    LattixThemeColor clrStatusBarTextFilter, clrStatusBarTextFilterDisabled;
    Gradient grdStatusBarTopOrder, grdStatusBarBottomOrder;
    Gradient grdStatusBarTopOrderHotPressed, grdStatusBarBottomOrderHotPressed;
    Gradient grdStatusBarTopOrderHot, grdStatusBarBottomOrderHot;
    LattixThemeColor clrStatusBarTextOrder, clrStatusBarTextOrderDisabled;

protected:
    // Exchanges every saved key under the section; false when a write failed.
    bool ExchangeSettings(DRegistry& registry, const QString& section, bool loading);
    // Cuts the strips into the images: the navigation buttons from the strip given.
    void LoadImages(int navigationStrip);
    bool m_bLoaded = false;
    QString m_strName;
    std::map<unsigned, QIcon> m_images;
    int m_nNavigationStrip = stripNavigation;
};

// The picture strip of the resource number (empty for another number).
LATTIX_EXPORT QImage LattixThemeStrip(int resource);

// Exchanges one colour under the key; a valid standard becomes the colour's
// standard value when loading and is the value that loads as no custom value.
LATTIX_EXPORT int PX_Color(
    LattixPropExchange* px, const char* key, LattixThemeColor& color, const QColor& standard);
LATTIX_EXPORT int PX_Color(LattixPropExchange* px, const char* key, LattixTheme::Gradient& gradient,
    const QColor& standardLight, const QColor& standardDark);

class LATTIX_EXPORT LattixThemeDialog : public LattixTheme
{
public:
    static LattixThemeDialog* GetInstance();
    void Init() override;
};

class LATTIX_EXPORT LattixThemeView : public LattixTheme
{
public:
    LattixThemeView();
    static LattixThemeView* GetInstance();
    void Init() override;
    // The palette the view theme takes: the neutral grey one when the system colour
    // scheme is grey, the blue one otherwise.
    static bool IsGreySystemScheme();
};
