#pragma once

// The grid's property dialog: the options the grid's owner lets the user change
// (font, rollover, row and column permissions, one-shot restores) and the colours
// of the grid's theme, shown as one tree of items and applied only on OK.
//
// The tree is the property grid: column 0 holds the captions (a yes/no option is
// its caption's check box), column 1 the values. Every item carries the string
// id of its caption, so the dialog, the grid and module grids find it by id.

#include <lattix/LattixTheme.h>
#include <lattix/lattix_export.h>

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QFrame>
#include <QTreeWidgetItem>

#include <vector>

class LattixCore;
class QAction;
class QLabel;
class QPushButton;
class QSpinBox;
class QToolBar;
class QToolButton;
class QTreeWidget;

// The role under which every item of the property grid keeps its caption id.
constexpr int LattixPropertyIdRole = Qt::UserRole + 1;
// Set on the categories of the property grid.
constexpr int LattixPropertyCategoryRole = Qt::UserRole + 2;

// A yes/no option shown as a check box, with the caption (and description, after
// a line feed) of a string of the grid library.
class LATTIX_EXPORT CPropertyItemSiNo : public QTreeWidgetItem
{
public:
    enum { Type = QTreeWidgetItem::UserType + 1 };
    CPropertyItemSiNo(QTreeWidgetItem* parent, unsigned id, bool value);

    bool GetValue() const { return checkState(0) == Qt::Checked; }
    void SetValue(bool value) { setCheckState(0, value ? Qt::Checked : Qt::Unchecked); }
    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const { return !(flags() & Qt::ItemIsUserCheckable); }
};

// A colour of a theme: the chosen colour (invalid: none) beside the standard
// colour of the theme colour it edits. The value column shows a swatch (the
// standard colour when none is chosen) and the colour as text; its drop button
// opens the shared colour popup.
class LATTIX_EXPORT CPropertyItemColor : public QTreeWidgetItem
{
public:
    enum { Type = QTreeWidgetItem::UserType + 2 };
    CPropertyItemColor(QTreeWidgetItem* parent, unsigned id, const LattixThemeColor& colour);
    CPropertyItemColor(QTreeWidgetItem* parent, const QString& caption,
        const LattixThemeColor& colour, int id = 0);

    QColor GetColor() const { return m_color; }
    QColor GetStandardColor() const { return m_standard; }
    // Stores the colour, shows it and lets the property grid tell its listeners.
    void SetColor(const QColor& colour);
    // Takes a colour in its text form (the form RGBToString writes).
    void SetValue(const QString& text);
    // What the popup calls for a choice: the text goes through SetValue.
    void OnValueChanged(const QString& text) { SetValue(text); }
    // Writes the item into the theme colour: a colour equal to the standard one
    // leaves no custom value, so the colour follows the standard colour again.
    void ReadBack(LattixThemeColor& colour) const;
    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const { return m_bReadOnly; }
    // Opens the shared colour popup under the value (nothing when read-only).
    void OnInplaceButtonDown();

    // "r; g; b" and back; text that is not three numbers gives an invalid colour.
    static QString RGBToString(const QColor& colour);
    static QColor StringToRGB(const QString& text);
    // The swatch: a frame in the text colour filled with the colour.
    static QPixmap Swatch(const QColor& colour, const QColor& frame, int height);

    // The value column's widget: swatch and text, and the drop button.
    QToolButton* GetButton() const { return m_pButton; }
    // Creates the value widget once the item is in its tree.
    void Attach();
    // Lets the value widget go, before the item moves in its tree.
    void Detach();

protected:
    virtual void Refresh();

    QColor m_color;
    QColor m_standard;
    bool m_bReadOnly = false;
    QToolButton* m_pButton = nullptr;
};

// A theme gradient (light and dark colour) with the two colours as its children
// "Da" and "A"; the value column shows the gradient.
class LATTIX_EXPORT CPropertyItemGradient : public QTreeWidgetItem
{
public:
    enum { Type = QTreeWidgetItem::UserType + 3 };
    CPropertyItemGradient(
        QTreeWidgetItem* parent, unsigned id, const LattixTheme::Gradient& gradient);

    // Creates the children's widgets once the item is in its tree.
    void Attach();
    // The gradient with the children's colours copied back (read-back rule of
    // the colour items).
    LattixTheme::Gradient GetGradient() const;
    void ReadBack(LattixTheme::Gradient& gradient) const;
    void Refresh();
    CPropertyItemColor* GetFrom() const { return m_pFrom; }
    CPropertyItemColor* GetTo() const { return m_pTo; }

private:
    LattixTheme::Gradient m_gradient;
    CPropertyItemColor* m_pFrom;
    CPropertyItemColor* m_pTo;
};

// The drop-down colour picker of the colour items: "Automatico" (the standard
// colour), a palette, and "Altri colori..." for any colour. One popup is open at
// a time; opening it again closes the earlier one.
class LATTIX_EXPORT CPropertyInplaceColor : public QFrame
{
    Q_OBJECT
public:
    static CPropertyInplaceColor* Show(CPropertyItemColor* item, QWidget* view, const QRect& below);
    // The popup open now, or null.
    static CPropertyInplaceColor* Current();
    ~CPropertyInplaceColor() override;

    CPropertyItemColor* GetItem() const { return m_pItem; }
    // A choice: the item gets the colour's text, as from a click on the palette.
    void Choose(const QColor& colour);
    // Opens the full colour chooser for the item, without waiting for it.
    void ChooseOther();

private:
    CPropertyInplaceColor(CPropertyItemColor* item, QWidget* view);

    CPropertyItemColor* m_pItem;
    QWidget* m_pView;
};

class LATTIX_EXPORT LattixProperty : public QDialog
{
    Q_OBJECT
public:
    LattixProperty(LattixCore* grid, QWidget* parent);
    ~LattixProperty() override;

    QTreeWidget* GetPropertyGrid() const { return m_pPropertyGrid; }
    // The item of a caption id, or null.
    QTreeWidgetItem* FindItem(int id) const;
    QSpinBox* GetFixedBox() const { return m_pFixed; }
    // The font shown in the "Carattere" item, and a change of it (what the font
    // chooser of the item does).
    QFont GetFont() const { return m_font; }
    void SetFont(const QFont& font);
    QPushButton* GetFontButton() const { return m_pFontButton; }
    QPushButton* GetKeyboardButton() const { return m_pKeyboardButton; }
    // The order of the items: by category (the start) or alphabetical, where the
    // items stand at the top level sorted by caption, their children under them.
    void SetAlphabetical(bool alphabetical);
    bool IsAlphabetical() const { return m_bAlphabetical; }
    QToolBar* GetToolBar() const { return m_pToolBar; }
    // The pane under the grid with the caption and description of the current item.
    void ShowHelp(bool show);
    bool IsHelpShown() const { return !m_pHelp->isHidden(); }
    QString GetHelpTitle() const;
    QString GetHelpText() const;
    void accept() override;
    // Remembers the size and place for the next opening, whichever button closed it.
    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

public:
    // Finds a colour item of the property grid by caption id.
    static CPropertyItemColor* FindColor(QTreeWidget* propertyGrid, int id);
    static QTreeWidgetItem* FindItem(QTreeWidget* propertyGrid, int id);

private:
    QTreeWidgetItem* AddCategory(unsigned id, QTreeWidgetItem* parent = nullptr);
    CPropertyItemSiNo* AddYesNo(QTreeWidgetItem* parent, int id, bool value, bool editable);
    bool IsOn(int id) const;
    void OnItemChanged(QTreeWidgetItem* item, int column);
    void ShowFont();
    void AttachFont();
    void AttachFixed(QTreeWidgetItem* item, int value, bool enabled);
    void ShowHelpOf(QTreeWidgetItem* item);
    static bool IsCategory(const QTreeWidgetItem* item);

    LattixCore* m_pGrid;
    QTreeWidget* m_pPropertyGrid;
    QSpinBox* m_pFixed = nullptr;
    QPushButton* m_pFontButton = nullptr;
    QPushButton* m_pKeyboardButton = nullptr;
    QFont m_font;
    bool m_bAutoResize = false;
    // Where each item stood among the categories while the order is alphabetical.
    struct Placed
    {
        QTreeWidgetItem* item;
        QTreeWidgetItem* parent;
        int index;
    };
    std::vector<Placed> m_placed;
    std::vector<QTreeWidgetItem*> m_categories;
    bool m_bAlphabetical = false;
    QToolBar* m_pToolBar = nullptr;
    QAction* m_pCategorized = nullptr;
    QAction* m_pAlphabetical = nullptr;
    QAction* m_pHelpAction = nullptr;
    QFrame* m_pHelp = nullptr;
    QLabel* m_pHelpTitle = nullptr;
    QLabel* m_pHelpText = nullptr;
};

// Runs the property dialog for the grid, modally, over the grid window.
LATTIX_EXPORT int LattixPropertyRun(LattixCore* grid);
