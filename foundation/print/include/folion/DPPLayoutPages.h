#pragma once

// The layout pages that the property sheets and the layout tools share: lines,
// inner margins and background (DPPBorder), page margins (DPPMargin), paper and
// orientation (DPPSize), line spacing (DPPInterlinea), several named fonts
// (DPPMultiFont) and the rich-text forcing of the font tool (DPPFontRtf).
//
// Pages report changes, not values: their owner sets the values, runs the
// sheet, and after OK reads back only what the user changed or a format model
// loaded (the Get functions leave the argument alone otherwise). Each page also
// writes and reads its content as XML, the form of the format model files.

#include <folion/DPPropertySheet.h>
#include <folion/DPSize.h>
#include <folion/folion_export.h>

#include <QList>
#include <QRect>
#include <QString>

class DAvedeer;
class DPSection;
class DXMLNodePtr;
class Folion;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// Lines, inner margins and background of a print object.
class FOLION_EXPORT DPPBorder : public DPPropertyPage
{
    Q_OBJECT

public:
    // Line bits: the lines offered, selected and changed.
    enum : unsigned char {
        lineTop = 1,
        lineBottom = 2,
        lineLeft = 4,
        lineRight = 8,
        lineHCenter = 16,
        lineVCenter = 32,
    };
    // Parts of the page.
    enum : unsigned char { partLines = 1, partMargins = 2, partBack = 4 };

    DPPBorder();
    ~DPPBorder() override;

    void SetTop(const DPBorder& border) { SetLine(lineTop, border); }
    void SetBottom(const DPBorder& border) { SetLine(lineBottom, border); }
    void SetLeft(const DPBorder& border) { SetLine(lineLeft, border); }
    void SetRight(const DPBorder& border) { SetLine(lineRight, border); }
    void SetVCenter(const DPBorder& border) { SetLine(lineVCenter, border); }
    void SetHCenter(const DPBorder& border) { SetLine(lineHCenter, border); }
    void GetTop(DPBorder& border) const { GetLine(lineTop, border); }
    void GetBottom(DPBorder& border) const { GetLine(lineBottom, border); }
    void GetLeft(DPBorder& border) const { GetLine(lineLeft, border); }
    void GetRight(DPBorder& border) const { GetLine(lineRight, border); }
    void GetVCenter(DPBorder& border) const { GetLine(lineVCenter, border); }
    void GetHCenter(DPBorder& border) const { GetLine(lineHCenter, border); }
    int IsLineModified(unsigned char line) const { return (m_nChanged & line) ? 1 : 0; }
    void SetLineModified(unsigned char line, int modified);
    void SetLine(unsigned char line, const DPBorder& border);
    // The line's value, changed or not.
    const DPBorder& GetLineValue(unsigned char line) const;
    // Copies the line out only when it is marked changed.
    void GetLine(unsigned char line, DPBorder& border) const;
    unsigned char GetOffered() const { return m_nOffered; }
    unsigned char GetParts() const { return m_nParts; }

    // Margins in twips shown in a unit within bounds; each side is given back
    // only when changed.
    void SetMargin(const QRect& margins, int unit = 2, long min = 0, long max = 620);
    void GetMargin(QRect& margins) const;
    int IsMarginModified() const { return m_nMarginChanged != 0; }
    void SetMarginModified(int modified) { m_nMarginChanged = modified ? 15 : 0; }
    const QRect& GetMarginValue() const { return m_margins; }

    // -1 (none) is held as white; white is given back as -1.
    void SetBackColor(unsigned long color);
    void GetBackColor(unsigned long& color) const;
    int IsBackColorModified() const { return m_bBackChanged ? 1 : 0; }
    void SetBackColorModified(int modified) { m_bBackChanged = modified != 0; }

    // The user's work: the lines picked (replacing the selection, or toggled),
    // the current line's style, size and colour, each applied to the selection.
    void SelectLines(unsigned char lines, bool toggle = false);
    unsigned char GetSelection() const { return m_nSelected; }
    void SetCurrentStyle(int style);
    void SetCurrentSize(int twips);
    void SetCurrentColor(unsigned long color);
    const DPBorder& GetCurrent() const { return m_current; }
    void ChooseBackColor(unsigned long color);

    // Lines offered (left, top, right, bottom, vertical, horizontal), then
    // "Margin" and "BackColor" when the page has them; with a name, inside a new
    // child of that name.
    void XMLWrite(const DXMLNodePtr& node) const;
    void XMLWrite(const DXMLNodePtr& node, const char* name) const;
    // A line missing inside the element reads as none; every value read is
    // marked changed. With a name, nothing when that child is absent.
    void XMLLoad(const DXMLNodePtr& node);
    void XMLLoad(const DXMLNodePtr& node, const char* name);

    void OnInitDialog() override;
    bool OnKillActive() override;

private:
    int Index(unsigned char line) const;
    void ApplyCurrent();
    void ShowLines();
    void ShowMargins();

    DPBorder m_lines[6];
    unsigned char m_nOffered = 0;
    unsigned char m_nSelected = 0;
    unsigned char m_nChanged = 0;
    unsigned char m_nParts = partLines;
    DPBorder m_current = DPBorder(5, DPBorder::none);
    QRect m_margins = QRect(QPoint(40, 40), QPoint(40, 40));
    int m_nMarginChanged = 0;
    int m_nMarginUnit = 2;
    long m_nMarginMin = 0;
    long m_nMarginMax = 620;
    unsigned long m_nBackColor = 0xFFFFFF;
    bool m_bBackChanged = false;
    QListWidget* m_pLines = nullptr;
    QComboBox* m_pStyle = nullptr;
    QLineEdit* m_pSize = nullptr;
    QLineEdit* m_pMargin[4] = {};
    QPushButton* m_pColor = nullptr;
    QPushButton* m_pBack = nullptr;
    bool m_bShowing = false;
};

// Page margins (twips): the rectangle's left, top, right and bottom are the four
// margins.
class FOLION_EXPORT DPPMargin : public DPPropertyPage
{
    Q_OBJECT

public:
    DPPMargin();
    void SetMargin(const QRect& margins) { m_margins = margins; }
    void GetMargin(QRect& margins) const { margins = m_margins; }
    void XMLWrite(const DXMLNodePtr& node, const char* name) const;
    void XMLLoad(const DXMLNodePtr& node, const char* name);
    QLineEdit* GetEdit(int side) const { return m_pEdit[side]; }
    void OnInitDialog() override;
    bool OnKillActive() override;

private:
    QRect m_margins;
    QLineEdit* m_pEdit[4] = {};
};

// Paper and orientation: the paper of the printer, portrait (1) or landscape (2),
// landscape only where the printer allows orientation.
class FOLION_EXPORT DPPSize : public DPPropertyPage
{
    Q_OBJECT

public:
    DPPSize();
    void SetData(DAvedeer* printer);
    void SetData(DPSection* section);
    void GetData(DPSection* section) const;
    void SetOrientation(int orientation);
    int GetOrientation() const { return m_nOrientation; }
    bool IsOrientationAllowed() const { return m_bAllowed; }
    void SetOrientationAllowed(bool allowed) { m_bAllowed = allowed; }
    const QString& GetPaperName() const { return m_strPaper; }
    // The paper's sizes as shown (swapped for landscape).
    QString GetShownWidth() const;
    QString GetShownHeight() const;
    void XMLWrite(const DXMLNodePtr& node, const char* name) const;
    void XMLLoad(const DXMLNodePtr& node, const char* name);
    void OnInitDialog() override;

private:
    void Show();
    int m_nOrientation = 1;
    bool m_bAllowed = false;
    QString m_strPaper;
    QString m_strWidth;
    QString m_strHeight;
    QRadioButton* m_pPortrait = nullptr;
    QRadioButton* m_pLandscape = nullptr;
    QLabel* m_pInfo = nullptr;
};

// A measurement page ("Interlinea", "Rientro"): one length in twips, 0 to 31680.
class FOLION_EXPORT DPPInterlinea : public DPPropertyPage
{
    Q_OBJECT

public:
    explicit DPPInterlinea(const QString& caption = QString(), const QString& label = QString());
    int m_nValue = 0;
    QLineEdit* GetEdit() const { return m_pEdit; }
    void OnInitDialog() override;
    bool OnKillActive() override;

private:
    QLineEdit* m_pEdit;
};

// The indentation of a tree column's levels.
class FOLION_EXPORT DPPTreeTabSize : public DPPInterlinea
{
    Q_OBJECT

public:
    DPPTreeTabSize();
};

// Several named fonts, each with a style choice as the font page's.
class FOLION_EXPORT DPPMultiFont : public DPPropertyPage
{
    Q_OBJECT

public:
    DPPMultiFont();
    void SetPrint(Folion* print) { m_pPrint = print; }
    void AddElement(
        const QString& caption, const DPFont& font, int* automatic, const QString& model);
    int GetElementCount() const { return static_cast<int>(m_elements.size()); }
    // Copies the element's font out only when it was changed.
    void GetElement(int index, DPFont& font, int* automatic) const;
    // 0 standard style, 1 heading style, 2 a font of its own.
    void ChooseStyle(int index, int choice);
    void ChooseFont(int index, const DPFont& font);
    int GetChoice(int index) const;
    bool IsElementModified(int index) const { return m_elements.value(index).changed; }
    void XMLLoad(const DXMLNodePtr& node);
    void XMLWrite(const DXMLNodePtr& node) const;
    void OnInitDialog() override;

private:
    struct Element_t
    {
        QString caption;
        DPFont font;
        bool automaticOffered = false;
        int automatic = 1;
        QString model;
        bool changed = false;
    };
    void ShowElement();
    QList<Element_t> m_elements;
    Folion* m_pPrint = nullptr;
    QListWidget* m_pList = nullptr;
    QComboBox* m_pStyle = nullptr;
    QLabel* m_pText = nullptr;
};

// "Forza il carattere anche i contenuti RTF".
class FOLION_EXPORT DPPFontRtf : public DPPropertyPage
{
    Q_OBJECT

public:
    DPPFontRtf();
    int m_nFlag = 0;
    QCheckBox* GetCheck() const { return m_pCheck; }
    void OnInitDialog() override;
    bool OnKillActive() override;

private:
    QCheckBox* m_pCheck;
};
