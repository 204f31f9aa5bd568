#pragma once

// The property grid of print objects and the two-way exchange that fills it from
// objects and writes it back into them.
//
// DPPropertyGrid is a tree of categories (top-level rows) and items (their
// children), with a caption column and a value column edited in place by an editor
// chosen by the item's kind. An item keeps the value it was filled with and reports
// a change once the user edits it, so the save direction writes back only what the
// user actually touched.
//
// DPPropertyExchange is built in one direction. Filling (save flag 0), every EX_
// call creates its item or refreshes it and counts one more hit; when the exchange
// ends, items met fewer times than the threshold and categories left empty are
// removed, so that with several objects exchanged in turn only the items that all
// of them have stay. Saving (save flag 1), every EX_ call finds its item and writes
// the bound variable only when the item reports a change. An object's
// PropertyExchange makes the same calls in the same order in both directions.
//
// Lengths in twips are shown and typed in the user's unit (kernix's DUnit: a
// centimetre is 568 twips) with two decimals; a typed text that is not a
// measurement is refused and the value stays.

#include <folion/DPHeadFootList.h>
#include <folion/folion_export.h>

#include <QRect>
#include <QStringList>
#include <QTreeWidget>
#include <QVariant>

class DAvedeer;
class DPBorder;
class DPCarry;
class DPColumn;
class DPHeadFoot;
class DPRow;
class DPFont;
class DPObject;
class DPSection;
class DPSize;
class ScribaDocument;

class FOLION_EXPORT DPPropertyItem : public QTreeWidgetItem
{
public:
    enum Kind {
        kindCategory,
        kindText,
        kindMultiLine,
        kindBool,
        kindInteger,
        kindTwips,
        kindList,
        // An item of its own kind (DPPropertyGridItem): it shows its own text and
        // reads what the user types or picks.
        kindCustom,
    };

    DPPropertyItem(Kind kind, const QString& caption);
    ~DPPropertyItem() override;

    Kind GetKind() const { return m_kind; }
    QString GetCaption() const { return text(0); }
    bool IsReadOnly() const { return m_bReadOnly; }
    void SetReadOnly(bool readOnly);
    // Bounds of integer and twips items, in the stored unit.
    void SetRange(int minimum, int maximum);
    int GetMinimum() const { return m_nMin; }
    int GetMaximum() const { return m_nMax; }
    // Entries of a list item; its value is the index.
    void SetEntries(const QStringList& entries);
    const QStringList& GetEntries() const { return m_entries; }

    QVariant GetValue() const { return m_value; }
    // Filling: refreshes the value without marking a change.
    void SetValue(const QVariant& value);
    // The user's edit: marks the change when the value differs.
    void EditValue(const QVariant& value);
    bool IsChanged() const { return m_bChanged; }
    void ResetChanged() { m_bChanged = false; }

    int GetHits() const { return m_nHits; }
    void AddHit() { ++m_nHits; }
    void RemoveHit() { --m_nHits; }
    void ResetHits() { m_nHits = 0; }

    // The value as the grid shows it.
    virtual QString GetValueText() const;
    // A text typed or picked by the user (items of their own kind).
    virtual void OnValueChanged(const QString& text);
    // The "..." button of an item of its own kind.
    virtual void OnInplaceButtonDown() { }
    // Style of the in-place editing: 5 text and drop-down, 4 drop-down only, 2
    // "..." only; 0 a plain text field.
    int GetEditFlags() const { return m_nEditFlags; }
    void SetEditFlags(int flags) { m_nEditFlags = flags; }

protected:
    void SetChanged(bool changed) { m_bChanged = changed; }
    void Refresh();

private:
    Kind m_kind;
    QVariant m_value;
    QStringList m_entries;
    int m_nMin = 0;
    int m_nMax = 0;
    int m_nHits = 0;
    bool m_bReadOnly = false;
    bool m_bChanged = false;
    int m_nEditFlags = 0;
};

class FOLION_EXPORT DPPropertyGrid : public QTreeWidget
{
    Q_OBJECT
public:
    explicit DPPropertyGrid(QWidget* parent = nullptr);
    ~DPPropertyGrid() override;

    DPPropertyItem* FindCategory(const QString& caption) const;
    DPPropertyItem* FindItem(DPPropertyItem* category, const QString& caption) const;
    // "Category/Item", for callers and tests that know the captions.
    DPPropertyItem* FindItem(const QString& category, const QString& caption) const;
    DPPropertyItem* ItemAt(const QModelIndex& index) const;

    // Share of the width given to the captions (0.65 in the property dialog).
    void SetDividerPosition(double share);
    // True when any item reports a change.
    bool IsChanged() const;

Q_SIGNALS:
    // An item's value was changed by the user.
    void itemValueChanged(DPPropertyItem* item);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnItemChanged(QTreeWidgetItem* item, int column);

    double m_dDivider = 0.5;
};

class FOLION_EXPORT DPPropertyExchange
{
public:
    DPPropertyExchange(DAvedeer* printer, DPPropertyGrid* grid, int save, int threshold = 1);
    DPPropertyExchange(const DPPropertyExchange&) = delete;
    DPPropertyExchange& operator=(const DPPropertyExchange&) = delete;
    // In the filling direction: drops the items met fewer times than the threshold
    // and the categories left empty.
    virtual ~DPPropertyExchange();

    bool IsGridLoad() const { return !m_bSave; }
    bool IsGridSave() const { return m_bSave; }
    bool IsSave() const { return m_bSave; }
    DAvedeer* GetPrinter() const { return m_pPrinter; }
    DPPropertyGrid* GetGrid() const { return m_pGrid; }

    // Categories: created when filling, found when saving (null when missing).
    DPPropertyItem* EX_Category(const QString& caption);
    DPPropertyItem* EX_CategoryAppearance();
    DPPropertyItem* EX_CategoryFont();
    DPPropertyItem* EX_CategoryMisc();

    // The object's identity: a category named by its type with "Nome" and "Tipo".
    void EX_Object(DPObject* object);

    DPPropertyItem* EX_Text(
        DPPropertyItem* category, const QString& caption, QString& value, bool readOnly = false);
    DPPropertyItem* EX_Bool(
        DPPropertyItem* category, const QString& caption, int& value, bool readOnly = false);
    DPPropertyItem* EX_Integer(
        DPPropertyItem* category, const QString& caption, int& value, int minimum, int maximum);
    // ";"-separated entries, bound to the index of the chosen one.
    DPPropertyItem* EX_DropListComboBox(
        DPPropertyItem* category, const QString& caption, const QString& entries, int& index);
    DPPropertyItem* EX_MultiLineText(
        DPPropertyItem* category, const QString& caption, QString& value);
    DPPropertyItem* EX_NumberFormat(
        DPPropertyItem* category, const QString& caption, QString& format);
    DPPropertyItem* EX_Twips(DPPropertyItem* category, const QString& caption, int& twips, int unit,
        int minimum, int maximum);
    // Fit mode of number cells: overwrite 0, several lines 1, '#' characters 2.
    DPPropertyItem* EX_DoubleAssest(DPPropertyItem* category, const QString& caption, int& mode);
    // Bits 4 and 5 of the style word: top 0, centre 32, bottom 16.
    DPPropertyItem* EX_VerticalAlign(
        DPPropertyItem* category, const QString& caption, unsigned& style);
    // Bits 0 to 3: left 1, centre 2, right 4, justified 8; "Automatico" 0 when the
    // automatic flag is given.
    DPPropertyItem* EX_HorizontalAlign(
        DPPropertyItem* category, const QString& caption, unsigned& style, bool automatic);
    // A text's angle: 0, 900, 1800 or 2700 tenths of a degree.
    DPPropertyItem* EX_Orientation(
        DPPropertyItem* category, const QString& caption, int& orientation);
    // "Verticale" 1, "Orizzontale" 2; read-only unless the driver can turn pages.
    DPPropertyItem* EX_PaperOrientation(
        DPPropertyItem* category, const QString& caption, short& orientation, bool editable);
    // The four forcing bits (1, 2, 4, 8) of rich text, one check box each.
    void EX_FontRTFAttrib(DPPropertyItem* category, int& mask);
    // A font in its written form ("DejaVu Sans, 10, Grassetto" or a style name). A
    // form that names no face or no size from 1 to 999 points leaves the font as
    // it was.
    DPPropertyItem* EX_Font(DPPropertyItem* category, const QString& caption, DPFont& font);
    // A font and the forcing bits of rich text (EX_FontRTFAttrib).
    DPPropertyItem* EX_RtfFont(
        DPPropertyItem* category, const QString& caption, DPFont& font, int& mask);
    // A requested width: a length (negative: automatic, shown as 0) or, read-only,
    // the reference to a range of columns.
    DPPropertyItem* EX_Dimension(DPPropertyItem* category, const QString& caption, DPSize& size);
    // A rich text, shown and edited as its plain text; an edit replaces the
    // document with the plain text typed (never read as RTF). The item's changed
    // flag tells whether the document was edited.
    DPPropertyItem* EX_Rtf(
        DPPropertyItem* category, const QString& caption, ScribaDocument& document);
    // Page-break texts: their own category with the use flag, the two texts (in
    // the printer's languages) and their font.
    DPPropertyItem* EX_Carry(DPCarry& carry);
    // An object's plain fixed texts in the languages (none: the standard ones), one
    // item each, captioned "Testo" and numbered when there are several; an edited
    // text is stored for those languages and marks the object changed. Rich fixed
    // texts are edited in their own page, not here.
    void EX_FixedText(DPPropertyItem* category, DPObject& object, const QStringList* languages);
    // The lines, margins and background of a section's drawing rectangle: an item
    // summing them up, with one item below it for each edge's line style and
    // thickness, each margin (twips, 0 to 31680) and the background ("#RRGGBB" or
    // "Automatico"; a text that is neither leaves it as it was).
    DPPropertyItem* EX_SectionBorderAndBackground(
        DPPropertyItem* category, const QString& caption, DPSection& section);
    // A column's look in the appearance category: its size ("Dimensione"), the
    // vertical and horizontal alignment (with "Automatico" when automatic is
    // set) and "Bordi e sfondo": the left and right lines as the row draws them
    // (an edit goes to the line shared with the neighbour), the background and
    // the margins (twips, 0 to 620). Whatever changed marks the column (bits 1, 2).
    void EX_Appearance(DPColumn* column, bool automatic);
    // A head or foot element's look: its width ("Larghezza") and fixed height
    // ("Altezza", 0 automatic) unless a column or the module sizes it, then
    // "Bordi e sfondo": the four lines, the background and the margins (0 to 620).
    void EX_Appearance(DPHeadFoot* element);
    // A row's lines and its columns' inner look: the row's left, right and
    // horizontal lines; from the first column (or a new column's defaults) the
    // line between columns, the margins and the background, which an edit gives
    // to every column.
    DPPropertyItem* EX_RowBorderAndBackground(
        DPPropertyItem* category, const QString& caption, DPRow& row);
    // A line of heads or feet: its left and right lines and its background.
    DPPropertyItem* EX_HFLineBorderAndBackground(
        DPPropertyItem* category, const QString& caption, DPHeadFootList::Line_t& line);
    // One line: its style from a list and its thickness (twips, 0 to 1000). In
    // the save direction, the item that changed when the user edited the line
    // (the border then holds the edit), else null.
    DPPropertyItem* EX_Border(DPPropertyItem* group, const QString& caption, DPBorder& border);
    // Four margins in twips from 0 to a maximum; true when an edit changed them.
    bool EX_Margins(DPPropertyItem* group, QRect& margins, int maximum);
    // A background ("#RRGGBB" or "Automatico"); true when an edit changed it.
    bool EX_BackColor(DPPropertyItem* group, unsigned& color);

    // Items of their own kind (DPPropertyGridItem): in the filling direction an
    // item met again shows that the objects disagree; saving writes the field
    // only when the user changed the item.
    // "Riporti".
    DPPropertyItem* EX_CategoryCarry();
    // A read-only text; nothing in the save direction.
    DPPropertyItem* EX_StaticText(
        DPPropertyItem* category, const QString& caption, const QString& text);
    // Four lengths in twips (left and top in the rectangle's first corner, right
    // and bottom in its second) in a unit, limited to lower..upper.
    DPPropertyItem* EX_TwipsRect(DPPropertyItem* category, const QString& caption, QRect& rect,
        int unit, long lower, long upper);
    // A height: -1 automatic, 0 hidden, else twips.
    DPPropertyItem* EX_VerticalDimension(
        DPPropertyItem* category, const QString& caption, int& height);

    // Counting of the items that several objects present: an item added with a
    // count, found again (one more), or taken out of the count.
    void AddChildItem(DPPropertyItem* parent, DPPropertyItem* item, int count);
    DPPropertyItem* AddFindItem(DPPropertyItem* parent, const QString& caption);
    void AddRemoveItem(DPPropertyItem* item);
    // A column's left and right lines (as its row draws them), background and
    // margins (0 to 620 twips); saving writes, to each object, only the parts the
    // user changed, and marks the column changed.
    DPPropertyItem* EX_ColumnBorderAndBackground(
        DPPropertyItem* parent, const QString& caption, DPColumn* column);
    // A head or foot element's four lines, background and margins (0 to 620).
    DPPropertyItem* EX_HeadFootBorderAndBackground(
        DPPropertyItem* parent, const QString& caption, DPHeadFoot* element);

private:
    DPPropertyItem* Item(DPPropertyItem* category, const QString& caption,
        DPPropertyItem::Kind kind, const QVariant& value, bool readOnly);

    DAvedeer* m_pPrinter;
    DPPropertyGrid* m_pGrid;
    bool m_bSave;
    int m_nThreshold;
};
