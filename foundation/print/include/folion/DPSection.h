#pragma once

// Sections and rows of a print document. A section carries its page setup
// (orientation, margins, begin on a new page) and its rows; a row carries its
// columns (at most DPRow::maxColumns), its alignment, its line spacing and its
// head and foot elements, and arranges the column widths over the drawing area.

#include <folion/DPHeadFootCommon.h>
#include <folion/DPHeadFootList.h>
#include <folion/DPObject.h>
#include <folion/DPSize.h>
#include <folion/folion_export.h>

#include <QHash>
#include <QList>
#include <QMap>
#include <QRect>
#include <QString>

#include <memory>

class DArchive;
class DPColumn;
class DPExcelWriteArchive;
class DPRtfWriteArchive;
class DPHeadFoot;
class DPRow;
class DPSection;
class Folion;

// The measurement of one printed row instance: lines and heights per column.
class FOLION_EXPORT DPRowInfo
{
public:
    struct Column
    {
        QList<int> lineHeights;
        int height = 0;
    };

    void Reset(int columns);
    void AddLine(int column, int height);
    void SetHeadRow(int pixels) { m_nHead = std::max(m_nHead, pixels); }
    void SetFootRow(int pixels) { m_nFoot = std::max(m_nFoot, pixels); }
    int GetHeight() const;
    int GetHead() const { return m_nHead; }
    int GetFoot() const { return m_nFoot; }
    int CountColumns() const { return static_cast<int>(m_columns.size()); }
    const Column& GetColumn(int index) const { return m_columns[index]; }
    // The number of lines of each column that fit in a height from line 'from'.
    int LinesIn(int column, int from, int height) const;
    int HeightOf(int column, int from, int to) const;

private:
    QList<Column> m_columns;
    int m_nHead = 0;
    int m_nFoot = 0;
};

// A row of a section: its columns and, through its head/foot container, its head
// and foot lines.
class FOLION_EXPORT DPRow : public DPObject, public DPHeadFootContainer
{
public:
    enum : int { maxColumns = 40 };

    DPRow();
    DPRow(long id, const QString& name);
    ~DPRow() override;

    void SetId(long id, const QString& name);
    long GetId() const { return m_nId; }
    QString GetName() const override;
    QString GetType() const override;
    void PropertyExchange(DPPropertyExchange& exchange) override;
    // The row's property sheet ("Proprietà riga: " and its name).
    int Property(QWidget* parent) override;
    DPObject* GetParentObject() const override;
    void SetSection(DPSection* section) { m_pSection = section; }
    DPSection* GetSection() const { return m_pSection; }
    Folion* GetPrint() const;

    // Adds a column; a row holds at most maxColumns and refuses one more with a
    // DGenericException, leaving the row as it was.
    void ColumnAdd(DPColumn& column, long id, const QString& name, const DPSize& size);
    void ColumnAdd(DPColumn& column, long id, const DPSize& size);
    void ColumnAdd(DPColumn* column, const DPSize& size);
    void ColumnAdd(DPColumn* column);
    DPColumn* ColumnFind(long id) const;
    int ColumnCount() const { return static_cast<int>(m_columns.size()); }
    DPColumn* ColumnGet(int index) const { return m_columns.value(index); }
    int ColumnIndex(const DPColumn* column) const;
    // Gives a column of this row a new width; a reference that points nowhere or
    // forms a cycle is refused with "Le colonne specificate creano un ciclo" and
    // the column keeps its width.
    void ColumnSetSize(DPColumn& column, const DPSize& size);
    // The positions of two column ids in ascending order; false when either is missing.
    bool ColumnRange(long first, long last, int& from, int& to) const;
    void RemoveAll();

    // The lines of a border page, for the table formats: the outer lines of the
    // whole area, the lines between neighbouring elements (vertical centre) and
    // between lines (horizontal centre), and the background.
    struct BorderPage_t
    {
        DPBorder left;
        DPBorder right;
        DPBorder top;
        DPBorder bottom;
        DPBorder vertical;
        DPBorder horizontal;
        unsigned back = 0xFFFFFFFFu;
    };
    // Gives a border page to the lines of the heads or feet whose IsCommon
    // equals 'common' (1 the common lines, 0 the row's own, other values none):
    // the elements take the centre lines and the background, the lines the
    // outer left and right lines; the top and bottom lines go to the elements
    // of the first and last of those lines that print with each page (or fill
    // it). Everything given is marked customised.
    void SetBorder(bool foot, const BorderPage_t& page, int common);
    using DPHeadFootContainer::GetLeftBorder;
    using DPHeadFootContainer::GetRightBorder;
    using DPHeadFootContainer::SetLeftBorder;
    using DPHeadFootContainer::SetRightBorder;
    // The measurement of the row's heads or feet of a kind on the page being
    // paginated: the height of the lines, and the carried-total band that the
    // visible columns add for a page head or foot.
    void GetHeadInfo(DPPage& page, unsigned char kind, DPHeadFootInfo& info);
    void GetFootInfo(DPPage& page, unsigned char kind, DPHeadFootInfo& info);
    // The heights that the container gives include the carried-total bands.
    void CalcolateHeightHead(DPPage& page, int reset) override;
    void CalcolateHeightFoot(DPPage& page, int reset) override;
    // Where the elements of a line of a kind stand across the arranged row
    // (pixels): an element of a column takes that column's cell (cell set, its
    // text inside the column's margins); one sized on a range of this row's
    // columns spans them; the others share the row's width from its left edge,
    // a length taking its pixels and the automatic ones equal shares of what is
    // left (the leftmost one the remainder). A width of 0, a missing column or a
    // range that is not this row's leaves the element out.
    struct HeadFootPlace_t
    {
        DPHeadFoot* element = nullptr;
        int left = 0;
        int width = 0;
        DPColumn* cell = nullptr;
    };
    QList<HeadFootPlace_t> PlaceHeadFootLine(bool foot, unsigned char kind, int line) const;

    // 0 left, 1 centre, 2 right.
    void SetAlign(int align) { m_nAlign = align; }
    int GetAlign() const { return m_nAlign; }
    // The horizontal border: the line between the instances of the row.
    void SetBorder(const DPBorder& border) { m_border = border; }
    const DPBorder& GetBorder() const { return m_border; }
    void SetLeftBorder(const DPBorder& border) { m_leftBorder = border; }
    const DPBorder& GetLeftBorder() const { return m_leftBorder; }
    void SetRightBorder(const DPBorder& border) { m_rightBorder = border; }
    const DPBorder& GetRightBorder() const { return m_rightBorder; }
    // The line between two neighbouring visible columns is the left one's right
    // border, or the right one's left border when that is empty; the row's own
    // left and right borders stand outside the first and last visible column.
    // Setting by column id: the row's outer border when no visible column lies on
    // that side, else the line shared with the neighbour, set on both; both get
    // property bits 1 and 2. An unknown id changes nothing and reads empty.
    void SetLeftBorder(long column, const DPBorder& border);
    void SetRightBorder(long column, const DPBorder& border);
    DPBorder GetLeftBorder(long column) const;
    DPBorder GetRightBorder(long column) const;
    void SetBorder2(const DPBorder& border) { m_border2 = border; }
    const DPBorder& GetBorder2() const { return m_border2; }
    // Whether the instances are repeated empty down to the foot of the page.
    void SetFillPage(int fill) { m_nFillPage = fill; }
    int GetFillPage() const { return m_nFillPage; }
    // Line spacing in percent of the font height.
    void SetLineSpacing(int percent) { m_nLineSpacing = percent; }
    int GetLineSpacing() const { return m_nLineSpacing; }

    // Arranging the columns over the drawing area (pixels of the section).
    void ResetArrange();
    void ArrangeColumn();
    int GetArrangeState() const { return m_nArrange; }
    // The requested width of a column in twips (references resolved), -1 automatic.
    int GetColumnWidth(const DPColumn* column) const;
    int GetColumnLeft(int index) const { return m_left.value(index); }
    int GetColumnPixelWidth(int index) const { return m_width.value(index); }
    // Pixels of the border lines taken inside a column's cell at its left and
    // right edge: the outer borders whole, a shared line split between the two
    // columns (the left one takes the smaller half).
    int GetColumnLeftShare(int index) const { return m_leftShare.value(index); }
    int GetColumnRightShare(int index) const { return m_rightShare.value(index); }
    int GetRowLeft() const { return m_nStart; }
    int GetRowWidth() const { return m_nTotal; }

    int IsProperty(int mask) const override;
    void SetUsed() override;
    // Reads an instance handed over by the processing into the columns'
    // pagination copies; then the columns that calculate from the others (their
    // PaginateCalcolate) do so.
    void ProcessRead(DArchive& ar);
    // The instance read, as RTF: one paragraph per visible column when at most
    // one is visible and the row has no outer lines, else one table row (the
    // cells' widths, lines and vertical alignment); as a band of the workbook,
    // the visible columns in consecutive columns from A. The running values
    // (totals) take the instance.
    void WriteRtf(DPRtfWriteArchive& ar);
    void WriteExcel(DPExcelWriteArchive& ar);
    // The exports start from scratch, as a pagination does: the columns and the
    // row's own heads and feet.
    void OnRtfInit();
    void OnExcelInit();
    void LoadFromXML(const DXMLNodePtr& node) override;
    void SaveToXML(const DXMLNodePtr& node) override;
    // The row's record in the saved state (record version 5): fill page (signed
    // 32), the count of customised columns, the left, right, horizontal and
    // second horizontal borders, per column its id and a session with its record,
    // the line spacing (signed 32, from record version 2), the alignment (8 bits,
    // from record version 3); then the record of the head list and of the foot
    // list: record version 4, the count of customised elements that are not
    // common, per element its id and a session with its record, per line from
    // the first to the last holding elements or filling the page the marker 1,
    // its left and right borders and, for a fill-page line, its background (32
    // bits), the end marker 0. Lists of record version 3 or older held the
    // lines of another layout: their borders are read past.
    void SerializeProperty(DArchive& ar, unsigned version);

private:
    bool IsColumnVisible(int index) const;
    int PreviousVisible(int index) const;
    int NextVisible(int index) const;

    long m_nId = 0;
    QString m_strName;
    DPSection* m_pSection = nullptr;
    QList<DPColumn*> m_columns;
    int m_nAlign = 0;
    DPBorder m_border;
    DPBorder m_leftBorder;
    DPBorder m_rightBorder;
    DPBorder m_border2;
    int m_nFillPage = 0;
    int m_nLineSpacing = 80;
    int m_nArrange = 0;
    QList<int> m_left;
    QList<int> m_width;
    QList<int> m_leftShare;
    QList<int> m_rightShare;
    int m_nStart = 0;
    int m_nTotal = 0;
};

class FOLION_EXPORT DPSection : public DPObject
{
public:
    DPSection();
    DPSection(long id, const QString& name);
    ~DPSection() override;

    void SetId(long id, const QString& name);
    long GetId() const { return m_nId; }
    QString GetName() const override;
    QString GetType() const override;
    void PropertyExchange(DPPropertyExchange& exchange) override;
    // The section's property sheet ("Proprietà sessione: " and its name).
    int Property(QWidget* parent) override;
    DPObject* GetParentObject() const override;
    // The document of the section and of its common heads and feet.
    void SetPrint(Folion* print);
    Folion* GetPrint() const { return m_pPrint; }

    void RowAdd(DPRow& row, long id, const QString& name = QString());
    void RowAdd(DPRow* row);
    DPRow* RowFind(long id) const;
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    DPRow* RowGet(int index) const { return m_rows.value(index); }
    // Empties the rows, the row list and the section's common heads and feet.
    void RemoveAll();

    // Heads and feet shared by the rows of this section only: registered here
    // with their size, then taken into rows' lines (DPRow::HeadAdd and FootAdd
    // with a line). Unlike the document's, they are never drawn at the page's
    // edges by themselves.
    void HeadFootAdd(DPHeadFoot& element, long id, const QString& name, const DPSize& size);
    void HeadFootAdd(DPHeadFoot& element, long id, const DPSize& size);
    void HeadFootAdd(DPHeadFoot* element, const DPSize& size);
    DPHeadFoot* HeadFootFind(long id) const { return m_common.Find(id); }
    void HeadFootChangeAlign() { m_common.ProcessHeadFootChangeAlign(); }
    DPHeadFootCommon& GetHeadFootCommon() { return m_common; }
    const DPHeadFootCommon& GetHeadFootCommon() const { return m_common; }

    // Page setup: orientation 1 portrait, 2 landscape; margins in twips.
    void SetOrientation(int orientation) { m_nOrientation = orientation; }
    int GetOrientation() const { return m_nOrientation; }
    void SetMargin(const QRect& twips) { m_margins = twips; }
    const QRect& GetMargin() const { return m_margins; }
    void SetNewPage(bool newPage) { m_bNewPage = newPage; }
    bool BeginOnNewPage() const { return m_bNewPage; }
    // Lines drawn around the drawing rectangle of every page of the section.
    void SetLeftBorder(const DPBorder& border) { m_leftBorder = border; }
    const DPBorder& GetLeftBorder() const { return m_leftBorder; }
    void SetRightBorder(const DPBorder& border) { m_rightBorder = border; }
    const DPBorder& GetRightBorder() const { return m_rightBorder; }
    void SetTopBorder(const DPBorder& border) { m_topBorder = border; }
    const DPBorder& GetTopBorder() const { return m_topBorder; }
    void SetBottomBorder(const DPBorder& border) { m_bottomBorder = border; }
    const DPBorder& GetBottomBorder() const { return m_bottomBorder; }
    // Background of the drawing rectangle; 0xFFFFFFFF (automatic) paints nothing.
    void SetBackColor(unsigned color) { m_nBackColor = color; }
    void SetBackColorAutomatic() { m_nBackColor = 0xFFFFFFFFu; }
    unsigned GetBackColor() const { return m_nBackColor; }
    bool IsBackColorAutomatic() const { return m_nBackColor == 0xFFFFFFFFu; }

    // Printer metrics, taken when printing starts: resolution and sheet in pixels.
    void LoadAvedeer(int ppi, const QSize& physicalPixels);
    int GetPPIx() const { return m_nPPI; }
    int GetPPIy() const { return m_nPPI; }
    int MetricToPixel(int twips) const { return DPMetricToPixel(twips, m_nPPI); }
    int PixelToMetric(int pixels) const { return DPPixelToMetric(pixels, m_nPPI); }
    QSize GetPhysicalPageSize() const { return m_physical; }
    QSize GetPageSize() const { return m_physical; }
    // The drawing rectangle: the sheet inside the margins.
    QRect GetDrawRect() const;

    int IsProperty(int mask) const override;
    // The section's page set-up as RTF (DPRtfWriteArchive::Section); nothing in a
    // workbook.
    void WriteRtf(DPRtfWriteArchive& ar);
    void WriteExcel(DPExcelWriteArchive& ar);
    // The exports start: the rows and the section's common heads and feet.
    void OnRtfInit();
    void OnExcelInit();
    void LoadFromXML(const DXMLNodePtr& node) override;
    void SaveToXML(const DXMLNodePtr& node) override;
    // The section's record in the saved state (record version 3): orientation
    // (16 bits), margins (four signed 32), begin on a new page (signed 32), the
    // left, right, top and bottom borders (from record version 2), the background
    // (32 bits, from record version 3), the count of customised rows, per row its
    // id and a session with its record, and the record of the section's common
    // heads and feet (DPHeadFootCommon::SerializeProperty).
    void SerializeProperty(DArchive& ar, unsigned version);

private:
    long m_nId = 0;
    QString m_strName;
    Folion* m_pPrint = nullptr;
    QList<DPRow*> m_rows;
    DPHeadFootCommon m_common;
    int m_nOrientation = 1;
    QRect m_margins = QRect(QPoint(1134, 1134), QPoint(1134, 1134));
    bool m_bNewPage = false;
    DPBorder m_leftBorder;
    DPBorder m_rightBorder;
    DPBorder m_topBorder;
    DPBorder m_bottomBorder;
    unsigned m_nBackColor = 0xFFFFFFFFu;
    int m_nPPI = 600;
    QSize m_physical = QSize(4961, 7016);
};
