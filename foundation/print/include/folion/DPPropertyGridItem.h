#pragma once

// Items of the print objects' property grid with behaviour of their own: a
// modified flag set when the user commits a value (OnValueChanged), and a way to
// show that several exchanged objects disagree (SetMultipleValues).
//
// - choice lists with typed stored values, among them the alignment items that
//   edit only their own bits of an alignment word, and the text orientation;
// - Yes/No with dependants that are read-only while it says No;
// - lengths in the user's unit (DUnit: one centimetre is 568 twips), a height
//   that may be automatic or hidden, and four margins edited as one text or one
//   side at a time;
// - colours, line styles, borders and the border-and-background group;
// - fonts.
//
// Sound forms kept here: an unreadable measurement is refused and the old value
// stays (it is not taken as 0); editing one margin side writes that side only
// (the others keep their exact twips, never re-read through a rounded text); a
// border remembers which of its parts the user changed, so that on several
// objects only those parts are written to each; a font or border choice that is
// cancelled leaves the item unmodified.

#include <folion/DPPropertyExchange.h>
#include <folion/DPSize.h>
#include <folion/folion_export.h>

#include <QList>
#include <QRect>

#include <functional>

class DAvedeer;

class FOLION_EXPORT DPPropertyGridItem : public DPPropertyItem
{
public:
    explicit DPPropertyGridItem(const QString& caption);
    ~DPPropertyGridItem() override;

    QString GetValueText() const override { return m_strValue; }
    // The user's commit: the item becomes modified, takes the text (SetValue),
    // and the grid reports the change.
    void OnValueChanged(const QString& text) override;
    // Reads a typed or picked text into the item.
    virtual void SetValue(const QString& text);
    virtual void SetMultipleValues();
    bool IsModified() const { return IsChanged(); }
    void SetModified(bool modified) { SetChanged(modified); }

protected:
    void SetValueText(const QString& text);
    void NotifyGrid();

private:
    QString m_strValue;
};

// A choice list whose choices store values of T.
template <typename T> class DPPropertyGridItemGenericComboBox : public DPPropertyGridItem
{
public:
    explicit DPPropertyGridItemGenericComboBox(const QString& caption)
        : DPPropertyGridItem(caption)
    {
        SetEditFlags(5);
    }
    void AddChoice(const QString& text, T value)
    {
        m_texts.append(text);
        m_values.append(value);
        SetEntries(m_texts);
    }
    virtual int FindValue(T value) const { return static_cast<int>(m_values.indexOf(value)); }
    virtual T GetValueAt(int index) const { return m_values.value(index); }
    virtual void StoreValue(T& target, T value) { target = value; }
    void SetDataValue(T value)
    {
        StoreValue(m_stored, value);
        const int index = FindValue(value);
        SetValueText(m_texts.value(index));
    }
    T GetDataValue() const { return m_stored; }
    void SetValue(const QString& text) override
    {
        const int index = static_cast<int>(m_texts.indexOf(text));
        if (index >= 0)
            SetDataValue(GetValueAt(index));
    }

protected:
    T m_stored {};
    QStringList m_texts;
    QList<T> m_values;
};

class FOLION_EXPORT DPPropertyGridItemOrientation : public DPPropertyGridItemGenericComboBox<int>
{
public:
    DPPropertyGridItemOrientation(const QString& caption, int angle);
};

// Bits 0x0F of an alignment word: "Automatico" 0 (when allowed), "Sinistra" 1,
// "Centrato" 2, "Destra" 4, "Giustificato" 8.
class FOLION_EXPORT DPPropertyGridItemHorizontalAlign
    : public DPPropertyGridItemGenericComboBox<unsigned>
{
public:
    DPPropertyGridItemHorizontalAlign(const QString& caption, unsigned word, bool allowAutomatic);
    int FindValue(unsigned value) const override;
    void StoreValue(unsigned& target, unsigned value) override;
    // The object's word with the item's bits.
    unsigned Merge(unsigned word) const { return (word & ~0x0Fu) | (m_stored & 0x0Fu); }

private:
    bool m_bAutomatic;
};

// Bits 0x30: "Superiore" 0, "Centrato" 0x20, "Inferiore" 0x10.
class FOLION_EXPORT DPPropertyGridItemVerticalAlign
    : public DPPropertyGridItemGenericComboBox<unsigned>
{
public:
    DPPropertyGridItemVerticalAlign(const QString& caption, unsigned word);
    int FindValue(unsigned value) const override;
    void StoreValue(unsigned& target, unsigned value) override;
    unsigned Merge(unsigned word) const { return (word & ~0x30u) | (m_stored & 0x30u); }
};

class FOLION_EXPORT DPPropertyGridItemBool : public DPPropertyGridItem
{
public:
    DPPropertyGridItemBool(const QString& caption, int value);
    void SetCheck(int value);
    int GetCheck() const { return m_nValue; }
    void SetValue(const QString& text) override;
    void OnValueChanged(const QString& text) override;
    void SetMultipleValues() override;
    void AddDependent(DPPropertyItem* item);
    void RemoveDependent(DPPropertyItem* item);
    void UpdateDependents();

private:
    int m_nValue = 0;
    QList<DPPropertyItem*> m_dependents;
};

class FOLION_EXPORT DPPropertyGridItemText : public DPPropertyGridItem
{
public:
    DPPropertyGridItemText(const QString& caption, const QString& text);
    void SetValue(const QString& text) override { SetValueText(text); }
};

// A length in twips, shown and typed in a unit (-1 the user's) with 2 decimals.
class FOLION_EXPORT DPPropertyGridItemTwips : public DPPropertyGridItem
{
public:
    DPPropertyGridItemTwips(const QString& caption, long value, int unit, long lower, long upper);
    virtual void SetTwips(long value);
    long GetDataValue() const { return m_nValue; }
    // An empty text is 0; a text that is not a measurement is refused.
    void SetValue(const QString& text) override;
    void OnValueChanged(const QString& text) override;
    // Reads a measurement as the item does; false when it is not one.
    bool ParseText(const QString& text, long& twips) const;
    int GetUnit() const { return m_nUnit; }
    long GetLower() const { return m_nLower; }
    long GetUpper() const { return m_nUpper; }

protected:
    long m_nValue = 0;
    long m_nLower;
    long m_nUpper;
    int m_nUnit;
};

// A height: negative automatic ("Autodimensione"), 0 hidden ("Nascosta"), else
// twips.
class FOLION_EXPORT DPPropertyGridItemVerticalDimension : public DPPropertyGridItemTwips
{
public:
    DPPropertyGridItemVerticalDimension(const QString& caption, long value);
    void SetTwips(long value) override;
    void SetValue(const QString& text) override;
};

// Four lengths (left, top, right, bottom) as "l; t; r; b" and as four children.
class FOLION_EXPORT DPPropertyGridItemTwipsRect : public DPPropertyGridItem
{
public:
    DPPropertyGridItemTwipsRect(
        const QString& caption, const QRect& rect, int unit, long lower, long upper);
    // The rectangle holds the four distances: left and top in its first corner,
    // right and bottom in its second.
    static QRect Make(long left, long top, long right, long bottom);
    QString FormatRect(long left, long top, long right, long bottom) const;
    void SetRect(long left, long top, long right, long bottom);
    QRect GetRect() const { return Make(m_nLeft, m_nTop, m_nRight, m_nBottom); }
    void SetValue(const QString& text) override;
    void OnValueChanged(const QString& text) override;
    // A child's side changed: only that side is taken.
    void OnSideChanged(int side, long value);
    DPPropertyGridItemTwips* GetChild(int side) const { return m_children[side]; }
    void SetMultipleValues() override;
    // Writes into the target only the sides the user changed (bits 1 left, 2
    // top, 4 right, 8 bottom; a whole text typed changes all four).
    void ApplyTo(QRect& target) const;
    unsigned GetChangedSides() const { return m_nSides; }

private:
    unsigned m_nSides = 0;
    long m_nLeft, m_nTop, m_nRight, m_nBottom;
    int m_nUnit;
    long m_nLower, m_nUpper;
    DPPropertyGridItemTwips* m_children[4] = {};
};

// A colour (0x00BBGGRR; -1 none) as "#RRGGBB".
class FOLION_EXPORT DPPropertyGridItemColor : public DPPropertyGridItem
{
public:
    DPPropertyGridItemColor(
        const QString& caption, unsigned long value, unsigned long defaultColor, int popupStyle);
    void SetColor(unsigned long value);
    unsigned long GetDataValue() const { return m_nValue; }
    void SetValue(const QString& text) override;
    static QString RGBToString(unsigned long value);
    // -1 for a text that is not a colour.
    static unsigned long StringToRGB(const QString& text);

private:
    unsigned long m_nValue = 0;
    unsigned long m_nDefault;
    int m_nStyle;
};

// A line style from 0 ("Nessuno") to 10.
class FOLION_EXPORT DPPropertyGridItemBorderType : public DPPropertyGridItem
{
public:
    explicit DPPropertyGridItemBorderType(const QString& caption);
    void SetType(int style);
    int GetDataValue() const { return m_nStyle; }
    void SetValue(const QString& text) override;
    void SetMultipleValues() override;
    static QStringList StyleNames();

private:
    int m_nStyle = 0;
};

// A border: "Tipo", "Spessore" (points, 0 to 120 twips) and "Colore".
class FOLION_EXPORT DPPropertyGridItemBorder : public DPPropertyGridItem
{
public:
    enum Part { partType = 1, partSize = 2, partColor = 4 };
    DPPropertyGridItemBorder(const QString& caption, const DPBorder& border);
    // multiple: an earlier object of the same exchange showed its border here.
    void SetBorder(const DPBorder& border, int multiple);
    void GetBorder(DPBorder& border) const { border = m_border; }
    // Writes into the target only the parts the user changed.
    void ApplyTo(DPBorder& target) const;
    unsigned GetChangedParts() const { return m_nParts; }
    void UpdateChildren();
    // A child's change: the part goes into the border, the item is modified.
    void OnPartChanged(Part part);
    DPPropertyGridItemBorderType* GetTypeItem() const { return m_pType; }
    DPPropertyGridItemTwips* GetSizeItem() const { return m_pSize; }
    DPPropertyGridItemColor* GetColorItem() const { return m_pColor; }
    void SetMultipleValues() override;

private:
    DPBorder m_border;
    unsigned m_nParts = 0;
    DPPropertyGridItemBorderType* m_pType = nullptr;
    DPPropertyGridItemTwips* m_pSize = nullptr;
    DPPropertyGridItemColor* m_pColor = nullptr;
};

// The borders, inner margins and background of one object, each part a child
// that exists only when the object has it; a change in any child marks the group.
class FOLION_EXPORT DPPropertyGridItemBorderAndBackground : public DPPropertyGridItem
{
public:
    enum Slot { slotTop, slotLeft, slotBottom, slotRight, slotVCenter, slotHCenter, slotCount };
    explicit DPPropertyGridItemBorderAndBackground(const QString& caption);
    // A missing child is created with the value; an existing one takes it
    // (multiple 0) or shows that the objects disagree.
    void SetBorder(Slot slot, const DPBorder& border, int multiple);
    void SetMargin(const QRect& rect, int unit, long lower, long upper, int multiple);
    void SetBackColor(unsigned long value, int multiple);
    DPPropertyGridItemBorder* GetBorderItem(Slot slot) const { return m_borders[slot]; }
    DPPropertyGridItemTwipsRect* GetMarginItem() const { return m_pMargin; }
    DPPropertyGridItemColor* GetColorItem() const { return m_pColor; }
    bool IsBorderModified(Slot slot) const;
    bool IsMarginModified() const;
    bool IsBackColorModified() const;
    static QString SlotCaption(Slot slot);

private:
    DPPropertyGridItemBorder* m_borders[slotCount] = {};
    DPPropertyGridItemTwipsRect* m_pMargin = nullptr;
    DPPropertyGridItemColor* m_pColor = nullptr;
};

// A font: "Stile standard", "Stile intestazione" or a font of its own chosen in
// the font dialog ("Personalizza...").
class FOLION_EXPORT DPPropertyGridItemFont : public DPPropertyGridItem
{
public:
    DPPropertyGridItemFont(const QString& caption, const DPFont& font, DAvedeer* printer);
    void SetFont(const DPFont& font);
    void GetFont(DPFont& font) const { font = m_font; }
    void OnValueChanged(const QString& text) override;
    void OnInplaceButtonDown() override;
    // The font dialog; false when the user cancelled. Tests put their own.
    static std::function<bool(DPFont&, DAvedeer*)>& FontChooser();

private:
    DPFont m_font;
    DAvedeer* m_pPrinter;
};

// The font and alignment page of a head or foot text: the style word as list
// indexes (horizontal "Sinistra", "Centrato", "Destra", "Assestato"; vertical
// "Superiore", "Centrato", "Inferiore").
class FOLION_EXPORT DPPText
{
public:
    void SetHAlign(int style);
    void SetVAlign(int style);
    int GetHAlign() const;
    int GetVAlign() const;
    void SetStyle(int style)
    {
        SetHAlign(style);
        SetVAlign(style);
    }
    int GetStyle() const { return GetHAlign() | GetVAlign(); }
    int GetHAlignIndex() const { return m_nHAlign; }
    int GetVAlignIndex() const { return m_nVAlign; }

private:
    int m_nHAlign = -1;
    int m_nVAlign = -1;
};
