#pragma once

// Head and foot elements: texts printed at the top or bottom of pages (common
// heads and feet of a document) or above and below the instances of a row
// (column titles, row-use heads and feet). Texts may hold print fields in braces,
// such as "Pagina {stampa.numeropagina}".

#include <folion/DPLanguageText.h>
#include <folion/DPObject.h>
#include <folion/DPSize.h>
#include <folion/folion_export.h>

#include <kernix/DDate.h>

#include <QColor>
#include <QString>

#include <functional>

class DArchive;
class ScribaWriteRtfArchive;
class DAvedeer;
class DPPage;
class QRect;
class DPHeadFootCommon;
class DPHeadFootContainer;
class DPExcelWriteArchive;
class DPRow;
class Folion;

// The base of every head or foot element: where it stands (a row's container,
// or a set of common heads and feet), its size in the line, margins, fixed
// height, borders, background, and the font and alignment its kinds print with.
// The base prints nothing: DPHeadFootText prints a plain text, DPHeadFootRtf a
// rich text, and the data kinds the values the module gives while printing.
class FOLION_EXPORT DPHeadFoot : public DPObject
{
public:
    // Kinds are bits: 1 page head or foot, 2 row-use head or foot, 4 user.
    enum : unsigned char { kindPage = 1, kindRowUse = 2, kindUser = 4 };

    DPHeadFoot(long id = 0, const QString& name = QString());
    ~DPHeadFoot() override;

    void SetId(long id, const QString& name);
    long GetId() const { return m_nId; }
    QString GetName() const override;
    QString GetType() const override;
    DPObject* GetParentObject() const override;
    // The element's sheet: general, size and border pages.
    int Property(QWidget* parent) override;
    void SetPrint(Folion* print) { m_pPrint = print; }
    Folion* GetPrint() const;
    // The document's printer, through the document or the row; null outside one.
    DAvedeer* GetPrinter() const;
    // The row container that holds the element (DPHeadFootContainer::HeadAdd
    // with a size); null for a common element.
    void SetContainer(DPHeadFootContainer* container) { m_pContainer = container; }
    DPHeadFootContainer* GetContainer() const { return m_pContainer; }
    // The set of common heads and feet the element was registered in; rows that
    // show the element record themselves there.
    void SetCommon(DPHeadFootCommon* common) { m_pCommon = common; }
    DPHeadFootCommon* GetCommon() const { return m_pCommon; }
    DPHeadFootCommon* GetGeneral() const { return m_pCommon; }
    // 1 when the element belongs to a set of common heads and feet.
    int IsGeneral() const { return m_pCommon != nullptr; }
    // 1 when the element belongs to its document's own set.
    int IsCommon() const;

    // The element's data changed while the document is filled, or its height may
    // have changed while it is paginated: the lines that hold it hand the data
    // over, or are measured again (every row showing a common element).
    void ProcessChange();
    void PaginateChange();

    void SetSize(const DPSize& size) { m_size = size; }
    const DPSize& GetSize() const { return m_size; }
    // Common elements that no row shows stand at the top of every page, or at
    // its foot.
    void SetFoot(bool foot) { m_bFoot = foot; }
    bool IsFoot() const { return m_bFoot; }
    // The column whose cell the element takes (its text inside the column's
    // margins); 0: the element is placed by its size.
    void SetColumn(long id) { m_nColumn = id; }
    long GetColumn() const { return m_nColumn; }
    // The element's width is fixed by the module (a column's cell): the property
    // grid offers no width or height, and a saved state's size is read and
    // dropped. With a column, the element takes that column's cell; with two,
    // it spans that range of its row's columns.
    void SetSizeToColumn() { m_nSizeToColumn = 1; }
    void SetSizeToColumn(long column)
    {
        m_nColumn = column;
        m_size = DPSize(0, 0, column, column);
        m_nSizeToColumn = 1;
    }
    void SetSizeToColumns(long first, long last)
    {
        m_size = DPSize(0, 0, first, last);
        m_nSizeToColumn = 1;
    }
    int IsSizeToColumn() const { return m_nSizeToColumn; }

    // The four lines around the element; SetBorder and GetBorder name the bottom
    // one, the line under the element. The left and right lines are shared with
    // the neighbours in the lines that show the element: setting one through
    // SetLeftBorder and SetRightBorder of the container (or of the common set)
    // sets the neighbour's too.
    void SetBorder(const DPBorder& border) { m_bottomBorder = border; }
    const DPBorder& GetBorder() const { return m_bottomBorder; }
    void SetLeftBorder(const DPBorder& border) { m_leftBorder = border; }
    const DPBorder& GetLeftBorder() const { return m_leftBorder; }
    void SetRightBorder(const DPBorder& border) { m_rightBorder = border; }
    const DPBorder& GetRightBorder() const { return m_rightBorder; }
    void SetTopBorder(const DPBorder& border) { m_topBorder = border; }
    const DPBorder& GetTopBorder() const { return m_topBorder; }
    void SetBottomBorder(const DPBorder& border) { m_bottomBorder = border; }
    const DPBorder& GetBottomBorder() const { return m_bottomBorder; }
    // Inner margins in twips (left, top, right, bottom corners of the rectangle).
    void SetMargin(const QRect& twips) { m_margins = twips; }
    const QRect& GetMargin() const { return m_margins; }
    QRect GetPixelMargin(int ppi) const;
    // Fixed height in twips; -1 (automatic) measures the content.
    void SetHeight(int twips) { m_nHeight = twips; }
    int GetFixedHeight() const { return m_nHeight; }
    // Background, 0x00BBGGRR; 0xFFFFFFFF automatic (nothing painted).
    void SetBackColor(unsigned color) { m_nBackColor = color; }
    void SetBackColorAutomatic() { m_nBackColor = 0xFFFFFFFFu; }
    unsigned GetBackColor() const { return m_nBackColor; }
    bool IsBackColorAutomatic() const { return m_nBackColor == 0xFFFFFFFFu; }
    void DrawBackground(DPPage& page, const QRect& rect) const;

    // Takes what the printer's languages print (start of a pagination).
    virtual void OnPaginateInit(const QStringList* languages);

    void SetFont(const DPFont& font) { m_font = font; }
    const DPFont& GetFont() const { return m_font; }
    void SetStyle(unsigned style) { m_nStyle = style; }
    unsigned GetStyle() const { return m_nStyle; }
    // The vertical alignment of the style: 0x10 bottom, 0x20 middle, 0 top.
    virtual unsigned char GetAlign() const { return 0; }
    // The text's angle in tenths of a degree, counter-clockwise: 0, 900, 1800 or
    // 2700 (other values are taken as 0). A text turned by a quarter is printed
    // turned only with a fixed height; with an automatic one it lies flat.
    void SetOrientation(int orientation)
    {
        m_nOrientation
            = (orientation == 900 || orientation == 1800 || orientation == 2700) ? orientation : 0;
    }
    int GetOrientation() const { return m_nOrientation; }
    // The angle the text is drawn at.
    int GetDrawOrientation() const;

    // The text with its print fields replaced for the page; pageNumber 0 leaves the
    // page fields as written. totalPages < 0: not known (9999 is printed). The
    // base has none.
    virtual QString GetText(int pageNumber, int totalPages) const;
    // Whether the text asks for the total page count.
    virtual bool UsesTotalPages() const;
    // Whether the element shows the index entry of the page (rich texts only).
    virtual bool IsIndexRef() const { return false; }
    // The colour the text prints in: the font's (resolved by the printer).
    virtual QColor GetTextColor(const DPFont& font) const;
    // The height of the element in a width (pixels of a page of that resolution)
    // and its drawing into a rectangle, for the page of that number; font is the
    // element's font with the styles resolved by the printer.
    virtual int CalcolateHeight(
        DPPage& page, const DPFont& font, int ppi, int width, int pageNumber, int totalPages);
    virtual void Draw(DPPage& page, const DPFont& font, int ppi, const QRect& area, int pageNumber,
        int totalPages);
    // The element as the lines place it: the height of its block in a width
    // (pixels, borders and margins included; 0 when the content is empty and no
    // fixed height is set), and the drawing of the block into a rectangle: the
    // background inside the borders, the content inside the margins, the borders
    // on the edges. Without 'ownLines' the width and the rectangle are those
    // inside the element's four lines, which are left out: the lines of a row's
    // heads draw them, merged with their neighbours' into separators and edges.
    int GetBlockHeight(DPPage& page, const DPFont& font, int ppi, int width, int pageNumber,
        int totalPages, bool ownLines = true);
    void DrawBlock(DPPage& page, const DPFont& font, int ppi, const QRect& area, int pageNumber,
        int totalPages, bool ownLines = true);
    void PropertyExchange(DPPropertyExchange& exchange) override;
    // The element as RTF, for the export that reads the print again: a paragraph
    // of its text (fields of the page left as written) aligned by its style, in
    // its font as the printer resolves it; nothing when the text is empty.
    virtual void WriteRtf(ScribaWriteRtfArchive& ar);
    // The element as a cell of the workbook export.
    virtual void WriteExcel(DPExcelWriteArchive& ar);

    void LoadFromXML(const DXMLNodePtr& node) override;
    void SaveToXML(const DXMLNodePtr& node) override;

    // The element's record in the saved state (record version 2): margins (four
    // signed 32: left, top, right, bottom), size (dropped on reading when the
    // element is sized by code), the left, right, top and bottom borders, the
    // height (signed 32, -1 automatic, not in version 100 streams) and the
    // background (32 bits, 0xFFFFFFFF automatic; absent before record version 2).
    // Before stream version 103 the record has no version byte. The kinds append
    // their own part.
    virtual void SerializeProperty(DArchive& ar, unsigned version);

    // Values handed over while printing (data heads and feet): written with each
    // instance of the row that holds the element, and read back by the pagination.
    virtual void ProcessWrite(DArchive& ar);
    virtual void ProcessRead(DArchive& ar);
    virtual void OnProcessInit();

protected:
    // Tells the document that the element takes new data (process phase): the
    // row whose lines hold it comes into use and holds data.
    void MarkRow();
    // The base part of the saved record (see SerializeProperty).
    void SerializeBase(DArchive& ar, unsigned version);
    // What the grid edits of a text element beside its appearance: 2 the
    // text, its font and alignment; 1 the font and alignment only (the text comes
    // from the module while printing); 0 nothing (kinds with items of their own).
    enum : int { textItemsNone = 0, textItemsLook = 1, textItemsAll = 2 };
    virtual int GetTextItems() const { return textItemsNone; }

private:
    long m_nId = 0;
    QString m_strName;
    Folion* m_pPrint = nullptr;
    DPHeadFootContainer* m_pContainer = nullptr;
    DPHeadFootCommon* m_pCommon = nullptr;
    DPSize m_size;
    long m_nColumn = 0;
    int m_nSizeToColumn = 0;
    QRect m_margins = QRect(QPoint(40, 40), QPoint(40, 40));
    int m_nHeight = -1;
    unsigned m_nBackColor = 0xFFFFFFFFu;
    DPBorder m_leftBorder;
    DPBorder m_rightBorder;
    DPBorder m_topBorder;
    DPBorder m_bottomBorder;
    bool m_bFoot = false;
    DPFont m_font = DPFont(DPFont::sizeHead);
    unsigned m_nStyle = 34;
    int m_nOrientation = 0;
};

// A head or foot of a plain text held once per list of languages, with the print
// fields of the page ("Pagina {stampa.numeropagina}").
class FOLION_EXPORT DPHeadFootText : public DPHeadFoot
{
public:
    DPHeadFootText(long id = 0, const QString& name = QString());
    ~DPHeadFootText() override;

    QString GetDataType() const override;
    // The text being printed, also stored as the standard-language text.
    void SetText(const QString& text);
    const QString& GetText() const { return m_strText; }
    DPLanguageText& GetTexts() { return m_texts; }
    unsigned char GetAlign() const override { return GetStyle() & 0x30; }
    // Takes the text of the printer's languages (start of a pagination).
    void OnPaginateInit(const QStringList* languages) override;

    int FTCount() override { return 1; }
    int FTType(int) override { return 2; }
    int FTGet(int index, QString& text, const QStringList* languages) override;
    void FTSet(int index, const QString& text, const QStringList* languages) override;

    QString GetText(int pageNumber, int totalPages) const override;
    bool UsesTotalPages() const override;

    // "text" beside the base's content.
    void LoadFromXML(const DXMLNodePtr& node) override;
    void SaveToXML(const DXMLNodePtr& node) override;
    // After the base record: record version 2, the texts in languages, the font,
    // the style (signed 32) and the orientation (signed 32, from stream version
    // 102). Before stream version 103 it has no version byte; a text part older
    // than 2 holds one string, the standard-language text.
    void SerializeProperty(DArchive& ar, unsigned version) override;

protected:
    int GetTextItems() const override { return textItemsAll; }

private:
    friend class DPHeadFoot;
    QString m_strText;
    DPLanguageText m_texts;
};

// A head or foot showing a text that the module gives while printing.
class FOLION_EXPORT DPHeadFootDataText : public DPHeadFoot
{
public:
    DPHeadFootDataText(long id = 0, const QString& name = QString());
    ~DPHeadFootDataText() override;
    void SetData(const QString& text);
    void ResetData() { m_strProcess.clear(); }
    QString GetText(int pageNumber, int totalPages) const override;
    unsigned char GetAlign() const override { return GetStyle() & 0x30; }
    void ProcessWrite(DArchive& ar) override;
    void ProcessRead(DArchive& ar) override;
    void OnProcessInit() override;
    // Each pagination starts without a value.
    void OnPaginateInit(const QStringList* languages) override;
    // After the base record: record version 3, the font, the style and the
    // orientation (signed 32, written 0); style from version 2, orientation from 3.
    void SerializeProperty(DArchive& ar, unsigned version) override;

    // The text without the style's alignment.
    void WriteRtf(ScribaWriteRtfArchive& ar) override;

protected:
    int GetTextItems() const override { return textItemsLook; }

private:
    QString m_strProcess;
    QString m_strPaginate;
};

// A head or foot showing a number that the module gives while printing.
class FOLION_EXPORT DPHeadFootDataDouble : public DPHeadFoot
{
public:
    DPHeadFootDataDouble(long id = 0, const QString& name = QString());
    ~DPHeadFootDataDouble() override;
    void SetData(double value, const QString& format);
    void ResetData();
    QString GetText(int pageNumber, int totalPages) const override;
    // The colour of the format's section that prints the value, else the font's.
    QColor GetTextColor(const DPFont& font) const override;
    unsigned char GetAlign() const override { return GetStyle() & 0x30; }
    void ProcessWrite(DArchive& ar) override;
    void ProcessRead(DArchive& ar) override;
    void OnProcessInit() override;
    // Each pagination starts without a value.
    void OnPaginateInit(const QStringList* languages) override;
    // After the base record: record version 1, the font and the style.
    void SerializeProperty(DArchive& ar, unsigned version) override;

protected:
    int GetTextItems() const override { return textItemsLook; }

private:
    double m_dProcess = 0;
    QString m_strFormatProcess;
    quint8 m_nHasProcess = 0;
    double m_dPaginate = 0;
    QString m_strFormatPaginate;
    quint8 m_nHasPaginate = 0;
};

// A head or foot showing a date and time that the module gives while printing; a
// date that is not valid shows nothing. Process record: the date (64-bit days and
// the status, signed 32) and, when valid, the format.
class FOLION_EXPORT DPHeadFootDataDateTime : public DPHeadFoot
{
public:
    DPHeadFootDataDateTime(long id = 0, const QString& name = QString());
    ~DPHeadFootDataDateTime() override;
    void SetData(const CDate& value, const QString& format);
    void ResetData();
    QString GetText(int pageNumber, int totalPages) const override;
    unsigned char GetAlign() const override { return GetStyle() & 0x30; }
    void ProcessWrite(DArchive& ar) override;
    void ProcessRead(DArchive& ar) override;
    void OnProcessInit() override;
    // Each pagination starts without a value.
    void OnPaginateInit(const QStringList* languages) override;
    // After the base record: record version 1, the font and the style.
    void SerializeProperty(DArchive& ar, unsigned version) override;

protected:
    int GetTextItems() const override { return textItemsLook; }

private:
    CDate m_valueProcess;
    QString m_strFormatProcess;
    CDate m_valuePaginate;
    QString m_strFormatPaginate;
};

// One RTF paragraph of a plain text: aligned by the bits of DPPage (left, centre,
// right, justified), in the font given (face, size, style, colour).
FOLION_EXPORT void DPWriteRtfParagraph(
    ScribaWriteRtfArchive& ar, unsigned align, const DPFont& font, const QString& text);

// Print fields: the characters between braces read as tokens: blanks are skipped,
// a token is a run of letters, digits and underscores in lower case, or one other
// character.
FOLION_EXPORT QString DPParseCommand(QString& text);
FOLION_EXPORT int DPParseCommandInt(QString& text, int& value);
// A quoted string whose opening mark was taken; two marks stand for one.
FOLION_EXPORT int DPParseCommandString(QString& text, QString& out);

// Replaces the fields of a text: "stampa.numeropagina" with an optional format,
// "stampa.numerototalepagine" and "stampa.data"; other keys stay as written.
// usesPage and usesTotal, when given, are set when such a field was met.
FOLION_EXPORT QString DPExpandFields(const QString& text, int pageNumber, int totalPages,
    bool* usesPage = nullptr, bool* usesTotal = nullptr);
// The fields of rich texts: those of DPExpandFields and "stampa.riferimentoindice"
// with an optional level of digits only ("(2)"; 1 the top level of the index, 0
// any), replaced by what indexText gives for the level (the index entry current
// on the page; empty for none). usesIndex is set when such a field was met.
FOLION_EXPORT QString DPExpandFieldsIndex(const QString& text, int pageNumber, int totalPages,
    const std::function<QString(int)>& indexText, bool* usesIndex = nullptr,
    bool* usesTotal = nullptr);
