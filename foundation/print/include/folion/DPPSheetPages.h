#pragma once

// The property sheets of the layout's sections, rows, columns and heads and
// feet, and their pages: the general pages (a name shown, flags), the list of a
// section's tables, the size of a column or of a head or foot (fixed,
// automatic, hidden, or the width of a span of columns), the overflow of a
// number, the carried totals, a head or foot line's flags, the fixed texts of
// an object. The owner sets the pages' values, runs the sheet, and after OK
// reads them back and writes them into the object (the sheets of columns and
// heads and feet do that themselves).

#include <folion/DPFixedText.h>
#include <folion/DPPLayoutPages.h>
#include <folion/DPPropertySheet.h>
#include <folion/DPSize.h>
#include <folion/folion_export.h>

#include <memory>

class DPColumn;
class DPHeadFoot;
class DPRow;
class DPSection;
class Folion;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// "Generale" of a section: its name (shown only) and "Inizia a nuova pagina".
class FOLION_EXPORT DPPSectionType : public DPPropertyPage
{
    Q_OBJECT
public:
    DPPSectionType();
    QString m_strName;
    bool m_bNewPage = false;
    QString m_strDescription;
    QCheckBox* GetNewPage() const { return m_pNewPage; }
    void OnInitDialog() override;
    bool OnKillActive() override;

private:
    QLabel* m_pName;
    QCheckBox* m_pNewPage;
};

// "Righe": the section's tables; "Proprietà..." opens the chosen one's sheet.
class FOLION_EXPORT DPPListRows : public DPPropertyPage
{
    Q_OBJECT
public:
    DPPListRows();
    void AttachSection(DPSection* section) { m_pSection = section; }
    void SetSection(DPSection* section) { m_pSection = section; }
    QListWidget* GetList() const { return m_pList; }
    QPushButton* GetButton() const { return m_pProperty; }
    void OnInitDialog() override;

private:
    DPSection* m_pSection = nullptr;
    QListWidget* m_pList;
    QPushButton* m_pProperty;
};

// "Generale" of a row: its name (shown), "Riempi la pagina", the alignment (0
// left, 1 centre, 2 right).
class FOLION_EXPORT DPPRowType : public DPPropertyPage
{
    Q_OBJECT
public:
    DPPRowType();
    QString m_strName;
    bool m_bFillPage = false;
    int m_nAlign = 0;
    QCheckBox* GetFillPage() const { return m_pFill; }
    QComboBox* GetAlign() const { return m_pAlign; }
    void OnInitDialog() override;
    bool OnKillActive() override;

private:
    QCheckBox* m_pFill;
    QComboBox* m_pAlign;
};

// "Assestamento": what a number that does not fit does (0 overwrite the next
// column, 1 wrap, 2 hash marks; -1 none chosen).
class FOLION_EXPORT DPPDoubleAssest : public DPPropertyPage
{
    Q_OBJECT
public:
    DPPDoubleAssest();
    void SetType(int type) { m_nType = type; }
    int GetType() const { return m_nType; }
    QComboBox* GetList() const { return m_pList; }
    void OnInitDialog() override;
    bool OnKillActive() override;

private:
    int m_nType = -1;
    QComboBox* m_pList;
};

// The span of columns of a size page: section, row, first and last column ids
// chosen in four lists; a change of section or row empties what follows it.
class FOLION_EXPORT DPPSpanLists : public QObject
{
    Q_OBJECT
public:
    DPPSpanLists(QWidget* page, Folion* print);
    long m_nSection = 0;
    long m_nRow = 0;
    long m_nFrom = 0;
    long m_nTo = 0;
    QComboBox* m_pSection;
    QComboBox* m_pRow;
    QComboBox* m_pFrom;
    QComboBox* m_pTo;
    void Load();
    void ChooseSection(int index);
    void ChooseRow(int index);
    void SetVisible(bool visible);
    // "Specificare le colonne" / "Le colonne specificate creano un ciclo".
    bool Validate(DPRow* row, DPColumn* column, QWidget* parent) const;

private:
    void FillRows();
    void FillColumns();
    static int Find(QComboBox* list, long& id);
    Folion* m_pPrint;
    bool m_bLoading = false;
};

// "Dimensione" of a column: the size kind (0 fixed, 1 automatic, 2 hidden, 3
// span of columns) with the width, and the vertical alignment (0 top, 1
// centre, 2 bottom).
class FOLION_EXPORT DPPColSize : public DPPropertyPage
{
    Q_OBJECT
public:
    DPPColSize();
    ~DPPColSize() override;
    void SetColumn(DPColumn* column);
    void GetColumn(DPColumn* column) const;
    int m_nType = -1;
    int m_nWidth = 0;
    int m_nVAlign = -1;
    DPPSpanLists* GetSpan() const { return m_pSpan.get(); }
    QComboBox* GetTypeList() const { return m_pType; }
    QLineEdit* GetWidth() const { return m_pWidth; }
    void OnInitDialog() override;
    bool OnKillActive() override;

private:
    void ShowFields();
    DPColumn* m_pColumn = nullptr;
    long m_ids[4] = {};
    std::unique_ptr<DPPSpanLists> m_pSpan;
    QComboBox* m_pType = nullptr;
    QLineEdit* m_pWidth = nullptr;
    QComboBox* m_pVAlign = nullptr;
};

// "Generale" of a column or of a head or foot: its kind and name, shown.
class FOLION_EXPORT DPPColType : public DPPropertyPage
{
    Q_OBJECT
public:
    DPPColType(const QString& type, const QString& name, const QString& typeLabel);
};

// "Riporti" of a column's carried totals: used, the texts at the start and end
// of a page and the font (0 standard, 1 heading, 2 its own).
class FOLION_EXPORT DPPCarry : public DPPropertyPage
{
    Q_OBJECT
public:
    DPPCarry();
    void SetFont(Folion* print, const DPFont& font);
    void GetFont(DPFont& font) const;
    void SetCarry(int use, const QString& head, const QString& foot);
    void GetCarry(int& use, QString& head, QString& foot) const;
    void ChooseFontType(int type);
    int GetFontType() const { return m_nFontType; }
    QCheckBox* GetUse() const { return m_pUse; }
    void OnInitDialog() override;
    bool OnKillActive() override;

private:
    void Enable();
    int m_nUse = 0;
    QString m_strHead;
    QString m_strFoot;
    int m_nFontType = -1;
    bool m_bFontChanged = false;
    Folion* m_pPrint = nullptr;
    DPFont m_font;
    QCheckBox* m_pUse;
    QLineEdit* m_pHead;
    QLineEdit* m_pFoot;
    QComboBox* m_pType;
    QLabel* m_pText;
};

// "Testo Fisso": the fixed texts of an object, each rewritten in the rich-text
// editor for the chosen languages. The page edits a copy of the texts.
class FOLION_EXPORT DPPFixedText : public DPPropertyPage
{
    Q_OBJECT
public:
    DPPFixedText();
    void SetData(const DPFixedText* texts, const QStringList* languages);
    void GetData(DPFixedText* texts) const;
    // Edits the text of a row; a cancelled edit changes nothing.
    void Change(int index);
    QListWidget* GetList() const { return m_pList; }
    void OnInitDialog() override;

private:
    DPFixedText m_texts;
    QStringList m_languages;
    bool m_bLanguages = false;
    QListWidget* m_pList;
};

// The sheet of a column: "Proprietà colonna: " and the column's name. On OK the
// pages it made write into the column and its row, and the column is marked
// changed.
class FOLION_EXPORT DPPColProperty : public DPPropertySheet
{
    Q_OBJECT
public:
    DPPColProperty(DPColumn* column, QWidget* parent, int first = 0);
    ~DPPColProperty() override;
    void AddType(const QString& type);
    void AddBorder();
    void AddSize();
    DPPBorder* GetBorderPage() const { return m_pBorder.get(); }
    DPPColSize* GetSizePage() const { return m_pSize.get(); }
    int exec() override;

private:
    DPColumn* m_pColumn;
    std::unique_ptr<DPPColType> m_pType;
    std::unique_ptr<DPPBorder> m_pBorder;
    std::unique_ptr<DPPColSize> m_pSize;
};

// "Dimensione" of a head or foot: horizontal kind (0 fixed, 1 automatic, 2
// hidden, 3 span of columns) with the width, vertical kind (0 fixed, 1
// automatic) with the height.
class FOLION_EXPORT DPPHFSize : public DPPropertyPage
{
    Q_OBJECT
public:
    DPPHFSize();
    ~DPPHFSize() override;
    void SetHeadFoot(DPHeadFoot* element);
    void ApplyHeadFoot(DPHeadFoot* element) const;
    int m_nHorizontal = 0;
    int m_nVertical = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    long m_ids[4] = {}; // section, row, from, to
    DPPSpanLists* GetSpan() const { return m_pSpan.get(); }
    QComboBox* GetHorizontal() const { return m_pHorizontal; }
    void OnInitDialog() override;
    bool OnKillActive() override;

private:
    void ShowFields();
    DPHeadFoot* m_pElement = nullptr;
    std::unique_ptr<DPPSpanLists> m_pSpan;
    QComboBox* m_pHorizontal = nullptr;
    QComboBox* m_pVertical = nullptr;
    QLineEdit* m_pWidth = nullptr;
    QLineEdit* m_pHeight = nullptr;
};

// The sheet of a head or foot element ("Proprietà intestazione o piè pagina: "
// and its name).
class FOLION_EXPORT DPPHeadFootProperty : public DPPropertySheet
{
    Q_OBJECT
public:
    DPPHeadFootProperty(DPHeadFoot* element, QWidget* parent, int first = 0);
    ~DPPHeadFootProperty() override;
    void AddType(const QString& typeName);
    void AddSize();
    void AddBorder();
    DPPHFSize* GetSizePage() const { return m_pSize.get(); }
    DPPBorder* GetBorderPage() const { return m_pBorder.get(); }
    int exec() override;

private:
    DPHeadFoot* m_pElement;
    std::unique_ptr<DPPColType> m_pType;
    std::unique_ptr<DPPHFSize> m_pSize;
    std::unique_ptr<DPPBorder> m_pBorder;
};

// "Generale" of a head or foot line: its name and flags (fill page bit 7, new
// page bit 0, line break bit 1, user bit 2).
class FOLION_EXPORT DPPHFLineType : public DPPropertyPage
{
    Q_OBJECT
public:
    DPPHFLineType();
    QString m_strName;
    int m_bFillPageAllowed = 0;
    int m_bFillPage = 0;
    int m_bNewPage = 0;
    int m_bLineBreak = 0;
    int m_bUser = 0;
    void SetLineFlags(unsigned char flags);
    unsigned char GetLineFlags() const;
    void OnInitDialog() override;
    bool OnKillActive() override;

private:
    QCheckBox* m_pFill;
};

// The section's and the row's sheets, as their Property hooks run them.
FOLION_EXPORT int DPSectionPropertySheet(DPSection& section, QWidget* parent);
FOLION_EXPORT int DPRowPropertySheet(DPRow& row, QWidget* parent);
