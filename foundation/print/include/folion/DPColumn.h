#pragma once

// Columns of a row. Every value that module code hands over while printing exists
// twice: a process copy set by SetData on the interface thread, written into the
// process file by ProcessWrite, and a pagination copy read back by ProcessRead on
// the pagination thread. Each phase touches only its own copy.
//
// Kinds: plain text (DPColumnText), indented text for outlines (DPColumnTextTree),
// Code 128 bar codes (DPColumnTextBar), numbers (DPColumnDouble), numbers with
// running totals carried over page breaks (DPColumnTotal) and page numbers
// (DPColumnPageNumber).

#include <folion/DPLanguageText.h>
#include <folion/DPObject.h>
#include <folion/DPPage.h>
#include <folion/DPSize.h>
#include <folion/folion_export.h>

#include <kernix/DDate.h>

#include <QString>

class DArchive;
class DAvedeer;
class DParserResult;
class DPExcelWriteArchive;
class DPHeadFootInfo;
class DPRow;
class DPRowInfo;
class DPSection;
class Folion;
class ScribaDocument;
class ScribaWriteRtfArchive;

class FOLION_EXPORT DPColumn : public DPObject
{
public:
    DPColumn(long id = 0, const QString& name = QString());
    ~DPColumn() override;

    void SetId(long id, const QString& name);
    long GetId() const { return m_nId; }
    QString GetName() const override;
    QString GetType() const override;
    void PropertyExchange(DPPropertyExchange& exchange) override;
    // The column's property sheet ("Proprietà colonna: " and its name).
    int Property(QWidget* parent) override;
    DPObject* GetParentObject() const override;

    void SetRow(DPRow* row) { m_pRow = row; }
    DPRow* GetRow() const { return m_pRow; }
    DPSection* GetSection() const;
    Folion* GetPrint() const;
    DAvedeer* GetPrinter() const;

    void SetSize(const DPSize& size) { m_size = size; }
    const DPSize& GetSize() const { return m_size; }
    // The whole alignment word: bits 0-3 across (0 automatic, 1 left, 2 centre,
    // 4 right, 8 justified), bits 4-5 down (0 top, 16 bottom, 32 centre); the
    // DPPage::align values.
    void SetAlign(unsigned align) { m_nAlign = align; }
    unsigned GetAlign() const { return m_nAlign; }
    unsigned GetVerticalAlign() const { return m_nAlign & DPPage::alignVMask; }
    // The column's own lines at its left and right edge. Between two columns the
    // row draws one line: the left one's right border, or the right one's left
    // border when that is empty (DPRow::GetLeftBorder, DPRow::SetLeftBorder).
    void SetLeftBorder(const DPBorder& border) { m_leftBorder = border; }
    const DPBorder& GetLeftBorder() const { return m_leftBorder; }
    void SetRightBorder(const DPBorder& border) { m_rightBorder = border; }
    const DPBorder& GetRightBorder() const { return m_rightBorder; }
    // Inner margins, twips.
    void SetMargin(const QRect& twips) { m_margins = twips; }
    // Background of the column's cells, 0x00BBGGRR; 0xFFFFFFFF automatic (none).
    void SetBackColor(unsigned color) { m_nBackColor = color; }
    void SetBackColorAutomatic() { m_nBackColor = 0xFFFFFFFFu; }
    unsigned GetBackColor() const { return m_nBackColor; }
    bool IsBackColorAutomatic() const { return m_nBackColor == 0xFFFFFFFFu; }
    // Fills a rectangle with the background unless it is automatic.
    void DrawBackground(DPPage& page, const QRect& rect) const;
    const QRect& GetMargin() const { return m_margins; }
    QRect GetPixelMargin() const;
    void SetFont(const DPFont& font) { m_font = font; }
    const DPFont& GetFont() const { return m_font; }
    // The font at the page's resolution, styles resolved by the printer.
    QFont GetQFont(const DPFont& font) const;
    // Selects the font for drawing, with its colour, or the colour of a number
    // format's section (its index, 0 for none) over it.
    void SelectFont(DPPage& page, const DPFont& font, int colorIndex = 0) const;

    // Width of the text area of a cell of the given pixel width: less the margins
    // and the room the row gives the border lines at the cell's edges.
    int GetDrawWidth(int cellWidth) const;
    QRect GetPosition(const QRect& cell) const;

    // Index entries and bookmarks of the row being filled: their page becomes the
    // page on which the row begins. The index name loses its blanks and case (an
    // empty name is the main index); the entry's text is the text, then " - "
    // (only between two texts) and the second text, or the plain text of the
    // document's first paragraph. The entry or bookmark index, -1 (nothing done)
    // for a column outside a printer's document.
    int IndexAdd(const QString& index, const QString& text, int level);
    int IndexAdd(const QString& index, const QString& text, const QString& text2, int level);
    int IndexAdd(
        const QString& index, const QString& text, const ScribaDocument& document, int level);
    int IndexAdd(const QString& index, const ScribaDocument& document, int level);
    int BookmarkAdd(int kind, long key);

    // Measuring and drawing a cell (pagination thread).
    virtual void GetRowInfo(DPPage& page, DPRowInfo& info, int index, int cellWidth);
    virtual void DrawRow(DPPage& page, int first, int last, const QRect& cell);
    // The column's part of its row's head or foot of a kind (bits: 1 page, 2 row
    // use, 4 user) on the page being paginated: the carried-total band of a page
    // head or foot, whose height the column raises and in which it says whether
    // it has a carried total to show; then its drawing in the column's stretch of
    // the band (rect), only when some column of the row has a total to show.
    virtual void GetHeadInfo(DPPage& page, unsigned char kind, DPHeadFootInfo& info);
    virtual void DrawHead(
        DPPage& page, const QRect& rect, unsigned char kind, const DPHeadFootInfo& info);
    virtual void GetFootInfo(DPPage& page, unsigned char kind, DPHeadFootInfo& info);
    virtual void DrawFoot(
        DPPage& page, const QRect& rect, unsigned char kind, const DPHeadFootInfo& info);
    // Applies the instance to running values (totals): once per instance and pass.
    virtual void ApplyPaginate();
    // The paginate value for a formula of the row: a number (kind 3) when the
    // instance has one, else no value (kind 1). A column calculates once per row
    // instance; one being calculated is a cycle and leaves the result as it is.
    virtual void PaginateCalcolate(DParserResult& result);
    int PaginateIsCalcolated() const { return (m_nPaginateFlags & 3) == 1; }
    int PaginateIsCalcolating() const { return (m_nPaginateFlags & 3) == 2; }
    void PaginateSetCalcolated() { m_nPaginateFlags = (m_nPaginateFlags & ~3) | 1; }
    void PaginateSetCalcolating() { m_nPaginateFlags = (m_nPaginateFlags & ~3) | 2; }
    void PaginateResetCalcolated() { m_nPaginateFlags &= ~3; }

    // The paginate value as RTF, into a file the export writes piece by piece.
    virtual void WriteRtf(ScribaWriteRtfArchive& ar);
    // The paginate value as a cell of the workbook export.
    virtual void WriteExcel(DPExcelWriteArchive& ar);

    // Hand-over between the phases.
    virtual void ProcessWrite(DArchive& ar);
    virtual void ProcessRead(DArchive& ar);
    virtual void OnProcessInit();
    virtual void OnPaginateInit();
    // Whether the instance being paginated has something to print.
    virtual bool HasData() const;
    // The paginate value as text (exports).
    virtual QString GetPaginateText() const;

    // The print model keeps, beside the name: "Width", "Align", "Margin", the
    // border elements "LeftBorder" and "RightBorder", "BackColor" (0x00BBGGRR, -1
    // automatic) and "Font".
    void LoadFromXML(const DXMLNodePtr& node) override;
    void SaveToXML(const DXMLNodePtr& node) override;
    // Record version 2: the size, the margins (four signed 32: left, top, right,
    // bottom), the alignment (32 bits), the left and right borders and the
    // background (32 bits). The version byte is read only from stream version 103;
    // version 100 streams hold the alignment as one byte (1 bottom, 2 centre, 0
    // top; other values leave it); records before version 2 have no background.
    virtual void SerializeProperty(DArchive& ar, unsigned version);

protected:
    // Indent levels of the tree columns in the process stream: written within
    // 0 to maxLevel, and a level read outside them is damage (DArchiveException).
    static constexpr qint32 maxLevel = 255;
    static void WriteLevel(DArchive& ar, qint32 level);
    static qint32 ReadLevel(DArchive& ar);
    // Marks the row in use and holding data (process phase).
    void MarkRow();
    // Whether the grid offers "Automatico" across: kinds whose text aligns itself.
    virtual bool HasAutomaticAlign() const { return false; }
    // The pixel width of the column's cell in its arranged row; 0 outside one.
    int CellWidth() const;
    // The room the row gives the border lines at the edges of this column.
    int LeftShare() const;
    int RightShare() const;

    long m_nId = 0;
    QString m_strName;
    DPRow* m_pRow = nullptr;
    // Calculated (1) or being calculated (2) in this row instance.
    unsigned char m_nPaginateFlags = 0;
    // The last font resolved, kept for the pagination of one run.
    mutable DPFont m_cacheFont;
    mutable int m_nCachePPI = 0;
    mutable QFont m_cacheQFont;
    DPSize m_size;
    unsigned m_nAlign = DPPage::alignAutomatic;
    QRect m_margins = QRect(QPoint(57, 0), QPoint(57, 0));
    unsigned m_nBackColor = 0xFFFFFFFFu;
    DPFont m_font;
    DPBorder m_leftBorder;
    DPBorder m_rightBorder;
};

// The two labels of the carried-total bands of a text column.
class FOLION_EXPORT DPCarry
{
public:
    DPCarry();
    void SetUse(int use);
    int GetUse() const { return m_nUse; }
    // The labels for a list of languages (none: the standard texts).
    void SetTexts(const QString& head, const QString& foot, const QStringList* languages = nullptr);
    const QString& GetHeadText() const { return m_strHead; }
    const QString& GetFootText() const { return m_strFoot; }
    DPLanguageText& GetHeadTexts() { return m_headTexts; }
    DPLanguageText& GetFootTexts() { return m_footTexts; }
    void SetFont(const DPFont& font) { m_font = font; }
    const DPFont& GetFont() const { return m_font; }
    // The labels printed: those of the printer's languages.
    void OnPaginateInit(const QStringList* languages);
    // The band of a page head or foot takes the label; it is drawn at the foot of
    // the band, right-aligned in the column, when the row has a total to show.
    void GetHeadInfo(DPColumn* column, DPPage& page, unsigned char kind, DPHeadFootInfo& info);
    void DrawHead(DPColumn* column, DPPage& page, const QRect& rect, unsigned char kind,
        const DPHeadFootInfo& info);
    void GetFootInfo(DPColumn* column, DPPage& page, unsigned char kind, DPHeadFootInfo& info);
    void DrawFoot(DPColumn* column, DPPage& page, const QRect& rect, unsigned char kind,
        const DPHeadFootInfo& info);
    void Serialize(DArchive& ar);

    int FTGet(int index, QString& text, const QStringList* languages) const;
    void FTSet(int index, const QString& text, const QStringList* languages);

private:
    void Draw(DPColumn* column, DPPage& page, const QRect& band, bool head);

    DPLanguageText m_headTexts;
    DPLanguageText m_footTexts;
    QString m_strHead;
    QString m_strFoot;
    int m_nUse = 0;
    DPFont m_font;
};

class FOLION_EXPORT DPColumnText : public DPColumn
{
public:
    DPColumnText(long id = 0, const QString& name = QString());
    ~DPColumnText() override;

    QString GetDataType() const override;
    virtual void SetData(const QString& text);
    void ResetData() { m_strProcess.clear(); }
    void SetUseCarry() { m_carry.SetUse(1); }
    DPCarry& GetCarry() { return m_carry; }

    void GetRowInfo(DPPage& page, DPRowInfo& info, int index, int cellWidth) override;
    void DrawRow(DPPage& page, int first, int last, const QRect& cell) override;
    void GetHeadInfo(DPPage& page, unsigned char kind, DPHeadFootInfo& info) override;
    void DrawHead(
        DPPage& page, const QRect& rect, unsigned char kind, const DPHeadFootInfo& info) override;
    void GetFootInfo(DPPage& page, unsigned char kind, DPHeadFootInfo& info) override;
    void DrawFoot(
        DPPage& page, const QRect& rect, unsigned char kind, const DPHeadFootInfo& info) override;
    void ProcessWrite(DArchive& ar) override;
    void ProcessRead(DArchive& ar) override;
    void OnProcessInit() override;
    void OnPaginateInit() override;
    bool HasData() const override { return !m_strPaginate.isEmpty(); }
    QString GetPaginateText() const override { return m_strPaginate; }
    // A paragraph of the text in the column's font; nothing when it is empty.
    void WriteRtf(ScribaWriteRtfArchive& ar) override;
    // The text as a cell, aligned as the column.
    void WriteExcel(DPExcelWriteArchive& ar) override;
    void SerializeProperty(DArchive& ar, unsigned version) override;

    int FTCount() override { return 2; }
    int FTType(int) override { return 1; }
    int FTGet(int index, QString& text, const QStringList* languages) override;
    void FTSet(int index, const QString& text, const QStringList* languages) override;

protected:
    QString m_strProcess;
    QString m_strPaginate;
    DPPage::TextLines m_lines;
    DPCarry m_carry;
};

class FOLION_EXPORT DPColumnTextTree : public DPColumnText
{
public:
    DPColumnTextTree(long id = 0, const QString& name = QString());
    ~DPColumnTextTree() override;
    QString GetDataType() const override;
    using DPColumnText::SetData;
    void SetData(const QString& text, unsigned level);
    void SetDataLevel(int level);
    void SetTabSize(int twips) { m_nIndent = twips; }
    int GetTabSize() const { return m_nIndent; }
    // Pixels the text moves right at the section's resolution.
    int GetIndentPixels() const;

    void GetRowInfo(DPPage& page, DPRowInfo& info, int index, int cellWidth) override;
    void DrawRow(DPPage& page, int first, int last, const QRect& cell) override;
    void ProcessWrite(DArchive& ar) override;
    void ProcessRead(DArchive& ar) override;

private:
    int m_nIndent = 284;
    qint32 m_nLevelProcess = 0;
    qint32 m_nLevelPaginate = 0;
};

class FOLION_EXPORT DPColumnTextBar : public DPColumnText
{
public:
    DPColumnTextBar(long id = 0, const QString& name = QString());
    ~DPColumnTextBar() override;
    void SetData(const QString& text) override;
    // One character per symbol value for a font mapping value v to v + 32 (v <= 94)
    // or v + 105 (v >= 95): start, data, check and stop characters; empty for an
    // empty text or one with a character outside 32-126 and 203.
    static QString FunctionCode128(const QString& text);
};

// A number with a format (the foundation's number formats).
class FOLION_EXPORT DPColumnDouble : public DPColumn
{
public:
    enum : quint32 {
        flagValue = 1,
        flagLineAbove = 2,
        flagLineBelow = 4,
        flagAbsolute = 2048,
        flagZeroNoPrint = 4096
    };

    // A number wider than its cell: 0 printed on one line across the border, 1 broken
    // over several lines, 2 replaced by '#' characters filling the cell.
    enum FitMode { fitOverwrite = 0, fitLines = 1, fitHash = 2 };

    // A font the module can choose for single values, by id.
    struct DataFont_t
    {
        long id = 0;
        DPFont font;
        QString name;
    };

    DPColumnDouble(long id = 0, const QString& name = QString());
    ~DPColumnDouble() override;
    QString GetDataType() const override;
    void SetData(double value, const QString& format = QString());
    // With dot lines above 0 the cell prints that many lines of dots filling its
    // width instead of the value (forms filled in by hand); below 1 the column's
    // default dot lines are taken.
    void SetData(double value, const QString& format, int dotLines);
    // Indentation level of the value (0 none) and the data font it prints with.
    void SetDataLevel(int level);
    void SetDataFont(long id);
    void ResetData() { m_nFlagsProcess = 0; }
    void SetFitMode(int mode) { m_nFitMode = mode; }
    int GetFitMode() const { return m_nFitMode; }
    // Twips the value moves per level: from the right when the format fills the
    // value to the width, else from the left.
    void SetIndent(int twips) { m_nIndent = twips; }
    int GetIndent() const { return m_nIndent; }

    using DPColumn::SetFont;
    // The font of the first data font with the id; an unknown id changes nothing.
    void SetFont(long id, const DPFont& font);
    void DefineDataFont(long id, const QString& name);
    // Nine data fonts, ids first to first + 8, one per level 1 to 9, named from the
    // format ("%1" the level; empty: "Livello %1").
    void DefineDataFontLevel(long first, const QString& nameFormat = QString());
    const QList<DataFont_t>& GetDataFonts() const { return m_dataFonts; }
    // The font a value prints with: the data font (or, with id 0 and level fonts
    // defined, the level's), else the column font.
    const DPFont& GetDataFont(long id, int level) const;

    // Used when SetData is given fewer than one dot line.
    int m_nDefaultDotLines = 0;

    void GetRowInfo(DPPage& page, DPRowInfo& info, int index, int cellWidth) override;
    void DrawRow(DPPage& page, int first, int last, const QRect& cell) override;
    void ProcessWrite(DArchive& ar) override;
    void ProcessRead(DArchive& ar) override;
    void OnProcessInit() override;
    void OnPaginateInit() override;
    bool HasData() const override;
    QString GetPaginateText() const override;
    // A paragraph of the value (ten dots for dot lines) in its font, aligned as
    // the column; nothing without a value.
    void WriteRtf(ScribaWriteRtfArchive& ar) override;
    // The value as a number cell (ten dots as a text for dot lines).
    void WriteExcel(DPExcelWriteArchive& ar) override;
    void PaginateCalcolate(DParserResult& result) override;
    double GetPaginateValue() const { return m_dPaginate; }
    quint32 GetPaginateFlags() const { return m_nFlagsPaginate; }
    int GetPaginateLevel() const { return m_nLevelPaginate; }
    int GetPaginateDotLines() const { return m_nDotLinesPaginate; }
    // The value as laid out by the last measuring.
    const DPPage::TextLines& GetPaginateLines() const { return m_lines; }
    // After the column's own: record version 3, the font, the fit mode, the indent,
    // the count of data fonts and per data font its id and font.
    void SerializeProperty(DArchive& ar, unsigned version) override;

protected:
    // Bits of the process record saying which optional fields follow.
    enum : quint32 { flagLevel = 65536, flagDataFont = 131072, flagDotLines = 262144 };

    QString FormatValue(double value, const QString& format) const;
    // The font the paginate value prints with.
    virtual DPFont PaginateFont() const;
    int IndentPixels(const DPPage& page) const;
    // Lays a formatted value out by the fit mode.
    void Layout(DPPage& page, const QString& text, int width, DPPage::TextLines& lines) const;

    int m_nFitMode = fitOverwrite;
    int m_nIndent = 284;
    QList<DataFont_t> m_dataFonts;
    long m_nFirstLevelFont = 0;
    int m_nLevelProcess = 0;
    long m_nDataFontProcess = 0;
    int m_nDotLinesProcess = 0;
    int m_nLevelPaginate = 0;
    long m_nDataFontPaginate = 0;
    int m_nDotLinesPaginate = 0;
    // Whether the laid-out value was filled to the width by its format, and the
    // colour of the format's section that printed it.
    bool m_bFill = false;
    int m_nColorPaginate = 0;

    double m_dProcess = 0;
    quint32 m_nFlagsProcess = 0;
    QString m_strFormatProcess;
    double m_dPaginate = 0;
    quint32 m_nFlagsPaginate = 0;
    QString m_strFormatPaginate;
    QString m_strText;
    DPPage::TextLines m_lines;
};

// A number column keeping a running total and subtotal, carried over page breaks.
class FOLION_EXPORT DPColumnTotal : public DPColumnDouble
{
public:
    enum : quint32 {
        flagAddTotal = 8,
        flagResetTotal = 16,
        flagSetTotal = 32,
        flagPrintTotal = 64,
        flagAddSub = 128,
        flagResetSub = 256,
        flagSetSub = 512,
        flagPrintSub = 1024,
        flagDataPrint = 8192,
        flagTotalFormat = 32768,
        flagUseCarry = 524288,
    };

    DPColumnTotal(long id = 0, const QString& name = QString());
    ~DPColumnTotal() override;
    QString GetDataType() const override;

    // Totals take no dot lines: the third argument of SetData is the flags.
    void SetData(double value, const QString& format = QString())
    {
        DPColumnDouble::SetData(value, format);
    }
    void SetData(double value, const QString& format, unsigned flags);
    void SetDataFlags(unsigned flags);
    void SetDataValue(double value, const QString& format);
    void SetDataParziale(bool reset);
    void SetDataSommano(bool reset);
    void SetDataTotale();
    void SetDataTotaleZeroNoPrint();
    void SetDataTotaleDataPrint();
    void SetDataTotale(double value, bool set, bool printZero);
    void SetDataTotalFormat(const QString& format, bool nextPhase);
    void SetDataUseCarry(bool use);

    double GetTotal() const { return m_dTotalProcess; }
    double GetSubTotal() const { return m_dSubProcess; }
    int HasPrintableTotal() const { return m_nHasTotalProcess; }
    double GetPaginateTotal() const { return m_dTotalPaginate; }
    double GetPaginateSubTotal() const { return m_dSubPaginate; }
    void SetTotalFormat(const QString& format) { m_strTotalFormat = format; }
    void SetLineAbove(const DPBorder& border) { m_lineAbove = border; }
    // The fonts of the total and subtotal values and of the carried total; until
    // one is given, the column's font serves.
    void SetTotalFont(const DPFont& font)
    {
        m_totalFont = font;
        m_bTotalFont = true;
    }
    void SetCarryFont(const DPFont& font)
    {
        m_carryFont = font;
        m_bCarryFont = true;
    }
    const DPFont& GetTotalFont() const { return m_bTotalFont ? m_totalFont : m_font; }
    const DPFont& GetCarryFont() const { return m_bCarryFont ? m_carryFont : m_font; }
    void SetLineBelow(const DPBorder& border) { m_lineBelow = border; }

    void GetRowInfo(DPPage& page, DPRowInfo& info, int index, int cellWidth) override;
    void DrawRow(DPPage& page, int first, int last, const QRect& cell) override;
    // The running total in the carried-total band of a page head or foot (in the
    // carry font), while the column carries; the band is reserved also while the
    // total is 0, and then the column has nothing to show.
    void GetHeadInfo(DPPage& page, unsigned char kind, DPHeadFootInfo& info) override;
    void DrawHead(
        DPPage& page, const QRect& rect, unsigned char kind, const DPHeadFootInfo& info) override;
    void GetFootInfo(DPPage& page, unsigned char kind, DPHeadFootInfo& info) override;
    void DrawFoot(
        DPPage& page, const QRect& rect, unsigned char kind, const DPHeadFootInfo& info) override;
    void ApplyPaginate() override;
    void ProcessWrite(DArchive& ar) override;
    void ProcessRead(DArchive& ar) override;
    void OnProcessInit() override;
    void OnPaginateInit() override;
    bool HasData() const override;

protected:
    DPFont PaginateFont() const override;

private:
    void SetFlags(quint32 flags);
    // The height of the carried total in the cell's text width.
    int CarryHeight(DPPage& page);
    bool HasCarryValue() const;
    void DrawCarry(DPPage& page, const QRect& band);
    // The rounding applied to an instance's value before it enters the sums.
    static double RoundFor(
        double value, quint32 flags, const QString& format, const QString& totalFormat);

    double m_dTotalProcess = 0;
    int m_nHasTotalProcess = 0;
    double m_dSubProcess = 0;
    double m_dTotalPaginate = 0;
    double m_dSubPaginate = 0;
    bool m_bDataSinceReset = false;
    QString m_strTotalFormat;
    QString m_strTotalFormatProcess;
    QString m_strTotalFormatPaginate;
    bool m_bUseCarryProcess = true;
    bool m_bUseCarryChanged = false;
    bool m_bUseCarryPaginate = true;
    bool m_bApplied = true;
    DPBorder m_lineAbove = DPBorder(5, DPBorder::solid);
    DPBorder m_lineBelow = DPBorder(40, DPBorder::doubleLine);
    DPPage::TextLines m_carryLines;
    DPFont m_totalFont;
    DPFont m_carryFont;
    bool m_bTotalFont = false;
    bool m_bCarryFont = false;
};

// The page on which a bookmark landed (tables of contents, indexes), through a
// number format; kind -1 means no bookmark.
class FOLION_EXPORT DPColumnPageNumber : public DPColumn
{
public:
    DPColumnPageNumber(long id = 0, const QString& name = QString());
    ~DPColumnPageNumber() override;
    QString GetDataType() const override;
    void SetFormat(const QString& format) { m_strFormat = format; }
    const QString& GetFormat() const { return m_strFormat; }
    // A link to the bookmark: the page prints in pure blue, and its RTF page
    // reference is wrapped in a hyperlink to the bookmark.
    void SetLink(int link) { m_nLink = link; }
    int GetLink() const { return m_nLink; }
    // The bookmark whose page is printed: category and number (0 and the entry for
    // an index entry).
    void SetData(int kind, long key);
    // A paragraph holding a page-reference field to the bookmark (inside a
    // hyperlink field with the link flag), with the page known now as its
    // result, in the column's font and colour; right-aligned when the format
    // fills (holds a '*'); nothing without a bookmark.
    void WriteRtf(ScribaWriteRtfArchive& ar) override;
    // The page as a text cell.
    void WriteExcel(DPExcelWriteArchive& ar) override;
    // After the column's own: record version 1, the font and the number format.
    void SerializeProperty(DArchive& ar, unsigned version) override;
    void GetRowInfo(DPPage& page, DPRowInfo& info, int index, int cellWidth) override;
    void DrawRow(DPPage& page, int first, int last, const QRect& cell) override;
    void ProcessWrite(DArchive& ar) override;
    void ProcessRead(DArchive& ar) override;
    void OnProcessInit() override;
    void OnPaginateInit() override;
    bool HasData() const override { return m_nKindPaginate >= 0; }
    QString GetPaginateText() const override;

private:
    QString m_strFormat;
    int m_nLink = 0;
    qint32 m_nKindProcess = -1;
    qint32 m_nKeyProcess = 0;
    qint32 m_nKindPaginate = -1;
    qint32 m_nKeyPaginate = 0;
    DPPage::TextLines m_lines;
};

// A date and time through a date format.
class FOLION_EXPORT DPColumnDateTime : public DPColumn
{
public:
    DPColumnDateTime(long id = 0, const QString& name = QString());
    ~DPColumnDateTime() override;
    QString GetDataType() const override;
    void SetData(const CDate& value, const QString& format);
    void ResetData();
    // After the column's own: record version 1 and the font; the version byte is
    // there in every stream version.
    void SerializeProperty(DArchive& ar, unsigned version) override;
    void GetRowInfo(DPPage& page, DPRowInfo& info, int index, int cellWidth) override;
    void DrawRow(DPPage& page, int first, int last, const QRect& cell) override;
    void ProcessWrite(DArchive& ar) override;
    void ProcessRead(DArchive& ar) override;
    void OnProcessInit() override;
    void OnPaginateInit() override;
    bool HasData() const override;
    QString GetPaginateText() const override;
    void WriteRtf(ScribaWriteRtfArchive& ar) override;
    // The date as a date cell.
    void WriteExcel(DPExcelWriteArchive& ar) override;

private:
    CDate m_valueProcess;
    QString m_strFormatProcess;
    CDate m_valuePaginate;
    QString m_strFormatPaginate;
    DPPage::TextLines m_lines;
};
