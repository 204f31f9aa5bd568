#pragma once

// The head and foot lines of a row. Every row is a head/foot container (a base
// of DPRow) that keeps two lists: the head lines, printed above the row's
// instances, and the foot lines, printed below them. A list is an ordered set of
// lines; each line holds, left to right, head or foot elements and says when it
// prints by its kind bits: 1 with each new page, 2 when the row comes into use, 4
// when the module asks for the user head or foot. A fill-page line (0x80) holds
// no elements: it takes the height left on the page, so that the lines after it
// stand at the foot of the page.
//
// Lines are added first and elements go into the last line added:
//
//     row.HeadLinePageAdd();              // a line printed with each new page
//     row.HeadAdd(document.m_pageHead);   // a common head of the document
//     row.HeadLineAdd(3);                 // page and row use
//     row.HeadAdd(title, 1, "Descrizione", DPSize(0, 0, 1, 1));
//     row.FootFillPagePageAdd();          // pushes what follows to the foot
//     row.FootLinePageAdd();
//     row.FootAdd(document.m_pageFoot);
//
// The lists do not own their elements: module code does, and keeps them as long
// as the document.

#include <folion/DPObject.h>
#include <folion/DPSize.h>
#include <folion/folion_export.h>

#include <QList>
#include <QString>

#include <memory>

class DArchive;
class DAvedeer;
class DPExcelWriteArchive;
class DPRtfWriteArchive;
class DPSection;
class DPHeadFoot;
class DPHeadFootContainer;
class DPPage;
class DPRow;
class DXMLNodePtr;
class Folion;

// The measurement of a row's head or foot area on a page: the height of its
// lines and the carried-total band that the columns add.
class FOLION_EXPORT DPHeadFootInfo
{
public:
    DPHeadFootInfo() = default;
    void Reset() { *this = DPHeadFootInfo(); }
    // A column has a carried total to show in the band.
    void SetPrintCarry() { m_nPrintCarry = 1; }
    int IsPrintCarry() const { return m_nPrintCarry; }
    // Raises the margin, the carried-total height and the carried-total margin,
    // in this order, each to at least the value given.
    void SetCarry(int margin, int carryHeight, int carryMargin);
    void SetLinesHeight(int height) { m_nLinesHeight = height; }
    int GetLinesHeight() const { return m_nLinesHeight; }
    int GetMargin() const { return m_nMargin; }
    int GetCarryHeight() const { return m_nCarryHeight; }
    int GetCarryMargin() const { return m_nCarryMargin; }
    // The lines with the margin (when they take room), then the band with its
    // margin (when it takes room).
    int GetHeight() const;

private:
    int m_nPrintCarry = 0;
    int m_nMargin = 0;
    int m_nCarryHeight = 0;
    int m_nCarryMargin = 0;
    int m_nLinesHeight = 0;
};

class FOLION_EXPORT DPHeadFootList : public DPObject
{
public:
    // Kind bits of a line, and the fill-page bit.
    enum : unsigned char { kindPage = 1, kindRowUse = 2, kindUser = 4, kindMask = 7 };
    enum : unsigned char { fillPage = 0x80 };

    // One line of the list: its kind bits, the number of its elements, its outer
    // left and right lines (drawn at the outer edges of its first and last
    // element in place of the elements' own) and its background (painted behind
    // its elements, and the band of a fill-page line).
    class FOLION_EXPORT Line_t : public DPObject
    {
    public:
        Line_t(DPHeadFootList* list = nullptr, int line = 0, unsigned char flags = 0);
        ~Line_t() override;

        QString GetName() const override;
        QString GetType() const override;
        DPObject* GetParentObject() const override;
        // "Bordi e sfondo" and, read-only, the kinds and the fill-page flag.
        void PropertyExchange(DPPropertyExchange& exchange) override;

        DPHeadFootList* GetList() const { return m_pList; }
        // The row whose heads or feet hold the line; null outside a row.
        DPRow* GetRow() const;
        bool IsFoot() const;
        int GetLine() const { return m_nLine; }
        unsigned char GetFlags() const { return m_nFlags; }
        unsigned char GetKinds() const { return m_nFlags & kindMask; }
        bool IsFillPage() const { return (m_nFlags & fillPage) != 0; }
        int GetCount() const { return m_nCount; }
        void SetLeftBorder(const DPBorder& border) { m_leftBorder = border; }
        const DPBorder& GetLeftBorder() const { return m_leftBorder; }
        void SetRightBorder(const DPBorder& border) { m_rightBorder = border; }
        const DPBorder& GetRightBorder() const { return m_rightBorder; }
        void SetBackColor(unsigned color) { m_nBackColor = color; }
        void SetBackColorAutomatic() { m_nBackColor = 0xFFFFFFFFu; }
        unsigned GetBackColor() const { return m_nBackColor; }
        bool IsBackColorAutomatic() const { return m_nBackColor == 0xFFFFFFFFu; }
        // Whether the line's look differs from a new line's.
        bool HasLook() const;

        // "LeftBorder", "RightBorder" and "BackColor" in the print model.
        void LoadFromXML(const DXMLNodePtr& node) override;
        void SaveToXML(const DXMLNodePtr& node) override;

    private:
        friend class DPHeadFootList;
        DPHeadFootList* m_pList = nullptr;
        int m_nLine = 0;
        unsigned char m_nFlags = 0;
        int m_nCount = 0;
        DPBorder m_leftBorder;
        DPBorder m_rightBorder;
        unsigned m_nBackColor = 0xFFFFFFFFu;
    };

    explicit DPHeadFootList(DPHeadFootContainer* container = nullptr, bool foot = false);
    ~DPHeadFootList() override;
    DPHeadFootList(const DPHeadFootList&) = delete;
    DPHeadFootList& operator=(const DPHeadFootList&) = delete;

    DPHeadFootContainer* GetContainer() const { return m_pContainer; }
    bool IsFoot() const { return m_bFoot; }
    QString GetType() const override;
    DPObject* GetParentObject() const override;

    // Building: a line of the kinds given (bits 1, 2 and 4 are kept); a fill-page
    // line of those kinds; an element appended to the last line, taking the size
    // when one is given. Adding an element to a list without lines raises
    // std::invalid_argument and adds nothing.
    void AddLine(unsigned char kind);
    void AddFillPage(unsigned char kind);
    void Add(DPHeadFoot* hf, const DPSize* size, DPRow* row);
    // Drops the lines and the elements; the elements are not destroyed.
    void RemoveAll();

    // Reading.
    int LineCount() const { return static_cast<int>(m_lines.size()); }
    // The line as an object (property dialogs and tools); null outside the list.
    Line_t* LineObject(int line) const;
    int HeadFootCount(int line) const;
    DPHeadFoot* HeadFootGet(int line, int index) const;
    // The elements of all lines in line order; an element standing in several
    // lines is there as many times.
    const QList<DPHeadFoot*>& GetHeadFoot() const { return m_elements; }
    // 1 when the line's flags and the mask share a bit.
    int IsAttrib(int line, unsigned char mask) const;
    int IsFillPage(int line) const { return IsAttrib(line, fillPage); }
    // The first line holding the element, else -1.
    int FindLine(const DPHeadFoot* hf) const;
    // The kinds of all the lines that hold the element; 0 when none does.
    unsigned char GetKinds(const DPHeadFoot* hf) const;
    // 1 when an element of the list shows the index entry of the page.
    int IsIndexRef() const;
    // For a line with elements, 1 when its first element is a common element of
    // the document; for a line without, 1 when the first element of every
    // following line that has elements is common.
    int IsCommon(int line) const;

    // Change flags: the height of the lines of a kind must be measured again
    // (bits 0-2), the data of elements in lines of a kind changed and must be
    // handed over (bits 4-6).
    void HeightPageChange() { m_nChange |= 0x01; }
    void HeightRowUseChange() { m_nChange |= 0x02; }
    void HeightUserChange() { m_nChange |= 0x04; }
    void HeightChange() { m_nChange |= 0x07; }
    void HeightChangeReset() { m_nChange &= ~0x07; }
    int IsHeightPageChange() const { return (m_nChange & 0x01) != 0; }
    int IsHeightRowUseChange() const { return (m_nChange & 0x02) != 0; }
    int IsHeightUserChange() const { return (m_nChange & 0x04) != 0; }
    int IsHeightChange() const { return (m_nChange & 0x07) != 0; }
    void DataPageChange() { m_nChange |= 0x10; }
    void DataRowUseChange() { m_nChange |= 0x20; }
    void DataUserChange() { m_nChange |= 0x40; }
    void DataChange() { m_nChange |= 0x70; }
    void DataChangeReset() { m_nChange &= ~0x70; }
    int IsDataPageChange() const { return (m_nChange & 0x10) != 0; }
    int IsDataRowUseChange() const { return (m_nChange & 0x20) != 0; }
    int IsDataUserChange() const { return (m_nChange & 0x40) != 0; }
    int IsDataChange() const { return (m_nChange & 0x70) != 0; }
    int GetDataChange() const { return m_nChange & 0x70; }
    void SetDataChange(int bits) { m_nChange = (m_nChange & ~0x70) | (bits & 0x70); }
    // The height bits of the line's page and row-use kinds (a user line marks
    // none), and the data bits of all its kinds. A line outside the list raises
    // std::invalid_argument.
    void HeightChange(int line);
    void DataChange(int line);

    // The phase starts of the elements that are not common (the document or
    // section starts its common ones).
    void OnProcessInit();
    void OnPaginateInit();
    void OnRtfInit() { OnPaginateInit(); }
    void OnExcelInit() { OnPaginateInit(); }
    // The row-use or user lines laid out as the pages lay them out, one table row
    // of RTF per line that shows something (fill-page lines and lines of empty
    // elements left out; an element over several lines merged down), or one row
    // of worksheet cells per such line, on a grid of the pieces' edges.
    void WriteRowUseRtf(DPRtfWriteArchive& ar, DPSection* section);
    void WriteUserRtf(DPRtfWriteArchive& ar, DPSection* section);
    void WriteRowUseExcel(DPExcelWriteArchive& ar);
    void WriteUserExcel(DPExcelWriteArchive& ar);
    // 1 when the list's own flag byte, a line or an element that is not common
    // has a bit of the mask.
    int IsProperty(int mask) const override;
    void SetUsed() override;

    // The saved state of the list: record version 4, the count of customised
    // elements that are not common (each once), per element its id and a session
    // with its record, per line the marker 1, its left and right borders and, for
    // a fill-page line, its background (32 bits), then the end marker 0. Lists of
    // record version 3 or older held the lines of another layout: their borders
    // are read past.
    void SerializeProperty(DArchive& ar, unsigned version);
    // The elements that are not common as children of the node with the name
    // ("Head", "Foot"), matched by "id" (an element standing in two lines is
    // written twice); the looks of the lines that have one, or fill the page, as
    // children of the other name ("HeadLine", "FootLine") with the attribute
    // "line".
    void LoadFromXML(const DXMLNodePtr& node, const char* name);
    void SaveToXML(const DXMLNodePtr& node, const char* name);
    void LoadLinesFromXML(const DXMLNodePtr& node, const char* name);
    void SaveLinesToXML(const DXMLNodePtr& node, const char* name);
    using DPObject::LoadFromXML;
    using DPObject::SaveToXML;

private:
    void WriteRtf(DPRtfWriteArchive& ar, DPSection* section, unsigned char kind);
    void WriteExcel(DPExcelWriteArchive& ar, unsigned char kind);
    // The position of the line's first element in the array.
    int FirstOf(int line) const;
    void CheckLine(int line) const;

    DPHeadFootContainer* m_pContainer = nullptr;
    bool m_bFoot = false;
    unsigned char m_nChange = 0x07;
    QList<std::shared_ptr<Line_t>> m_lines;
    QList<DPHeadFoot*> m_elements;
};

// The head and foot lines of a row; DPRow derives from it.
class FOLION_EXPORT DPHeadFootContainer
{
public:
    DPHeadFootContainer();
    virtual ~DPHeadFootContainer();
    DPHeadFootContainer(const DPHeadFootContainer&) = delete;
    DPHeadFootContainer& operator=(const DPHeadFootContainer&) = delete;

    // Lines, each appended at the end of its list: the kinds given, 1 (page), 2
    // (row use), or built from three switches. A fill-page foot line of those
    // kinds pushes the lines after it to the foot of the page.
    void HeadLineAdd(unsigned char kind);
    void HeadLinePageAdd() { HeadLineAdd(DPHeadFootList::kindPage); }
    void HeadLineRowUseAdd() { HeadLineAdd(DPHeadFootList::kindRowUse); }
    void HeadLineAdd(int page, int rowUse, int user);
    void FootLineAdd(unsigned char kind);
    void FootLinePageAdd() { FootLineAdd(DPHeadFootList::kindPage); }
    void FootLineRowUseAdd() { FootLineAdd(DPHeadFootList::kindRowUse); }
    void FootLineAdd(int page, int rowUse, int user);
    void FootFillPageAdd(unsigned char kind);
    void FootFillPagePageAdd() { FootFillPageAdd(DPHeadFootList::kindPage); }
    void FootFillPageRowUseAdd() { FootFillPageAdd(DPHeadFootList::kindRowUse); }
    void FootFillPageAdd(int page, int rowUse, int user);

    // Elements, always into the last line added. With an id the element takes
    // the id and the name, then the size, this row as its container and the
    // row's document. The common form (no size) shows a common head or foot of
    // the document or section: the element keeps its own size, container and
    // document, and its set records this row. Without a line raises
    // std::invalid_argument.
    void HeadAdd(DPHeadFoot& hf, long id, const QString& name, const DPSize& size);
    void HeadAdd(DPHeadFoot& hf, long id, const DPSize& size);
    void HeadAdd(DPHeadFoot* hf, const DPSize& size);
    void HeadAdd(DPHeadFoot& hf);
    void HeadAdd(DPHeadFoot* hf);
    void FootAdd(DPHeadFoot& hf, long id, const QString& name, const DPSize& size);
    void FootAdd(DPHeadFoot& hf, long id, const DPSize& size);
    void FootAdd(DPHeadFoot* hf, const DPSize& size);
    void FootAdd(DPHeadFoot& hf);
    void FootAdd(DPHeadFoot* hf);

    DPHeadFootList& GetHead() { return m_head; }
    const DPHeadFootList& GetHead() const { return m_head; }
    DPHeadFootList& GetFoot() { return m_foot; }
    const DPHeadFootList& GetFoot() const { return m_foot; }
    DPRow* GetRow() const;
    Folion* GetPrint() const;
    DAvedeer* GetPrinter() const;
    void RemoveAllHead() { m_head.RemoveAll(); }
    void RemoveAllFoot() { m_foot.RemoveAll(); }

    // Heights of the lines of each kind on the page being paginated (pixels),
    // kept until the list reports a change: a new page, new data of its elements
    // or a new layout measures them again.
    int GetPageHeightHead(DPPage& page);
    int GetRowUseHeightHead(DPPage& page);
    int GetUserHeightHead(DPPage& page);
    int GetPageHeightFoot(DPPage& page);
    int GetRowUseHeightFoot(DPPage& page);
    int GetUserHeightFoot(DPPage& page);
    // Measures the three kinds again (with reset, all of them).
    virtual void CalcolateHeightHead(DPPage& page, int reset);
    virtual int IsHeadIndexRef();
    virtual void CalcolateHeightFoot(DPPage& page, int reset);
    virtual int IsFootIndexRef();

    // The element's data changed while the document is filled (the line that
    // holds it is marked to hand it over), or its height may have changed while
    // it is paginated: the head list's line when one holds it, else the foot
    // list's; an element that neither holds raises std::invalid_argument.
    void ProcessHeadFootChange(DPHeadFoot* hf);
    void PaginateHeadFootChange(DPHeadFoot* hf);
    // Whether the list that holds the element has data to hand over.
    int ProcessHeadFootIsChange(DPHeadFoot* hf);
    int IsDataChangeHead() const { return m_head.IsDataChange(); }
    int IsDataChangeFoot() const { return m_foot.IsDataChange(); }

    // The line at an element's side in every line that holds it: the element's
    // own, and the one of the element touching it on that side, or else the
    // line's outer one (property bits 1 and 2 on each). Reading gives the line
    // drawn at that side of the first place of the element (heads before feet):
    // 1 with the line copied, 0 when the row does not show it.
    void SetLeftBorder(DPHeadFoot* hf, const DPBorder& border);
    void SetRightBorder(DPHeadFoot* hf, const DPBorder& border);
    int GetLeftBorder(const DPHeadFoot* hf, DPBorder& border) const;
    int GetRightBorder(const DPHeadFoot* hf, DPBorder& border) const;

    void SerializePropertyHead(DArchive& ar, unsigned version)
    {
        m_head.SerializeProperty(ar, version);
    }
    void SerializePropertyFoot(DArchive& ar, unsigned version)
    {
        m_foot.SerializeProperty(ar, version);
    }
    void OnProcessInitHead() { m_head.OnProcessInit(); }
    void OnProcessInitFoot() { m_foot.OnProcessInit(); }
    void OnPaginateInitHead() { m_head.OnPaginateInit(); }
    void OnPaginateInitFoot() { m_foot.OnPaginateInit(); }
    void OnRtfInitHead() { m_head.OnRtfInit(); }
    void OnRtfInitFoot() { m_foot.OnRtfInit(); }
    void OnExcelInitHead() { m_head.OnExcelInit(); }
    void OnExcelInitFoot() { m_foot.OnExcelInit(); }
    // Only the row-use and user heads and feet are exported.
    void WriteRowUseRtfHead(DPRtfWriteArchive& ar, DPSection* section)
    {
        m_head.WriteRowUseRtf(ar, section);
    }
    void WriteUserRtfHead(DPRtfWriteArchive& ar, DPSection* section)
    {
        m_head.WriteUserRtf(ar, section);
    }
    void WriteRowUseRtfFoot(DPRtfWriteArchive& ar, DPSection* section)
    {
        m_foot.WriteRowUseRtf(ar, section);
    }
    void WriteUserRtfFoot(DPRtfWriteArchive& ar, DPSection* section)
    {
        m_foot.WriteUserRtf(ar, section);
    }
    void WriteRowUseExcelHead(DPExcelWriteArchive& ar) { m_head.WriteRowUseExcel(ar); }
    void WriteUserExcelHead(DPExcelWriteArchive& ar) { m_head.WriteUserExcel(ar); }
    void WriteRowUseExcelFoot(DPExcelWriteArchive& ar) { m_foot.WriteRowUseExcel(ar); }
    void WriteUserExcelFoot(DPExcelWriteArchive& ar) { m_foot.WriteUserExcel(ar); }
    int IsPropertyHead(int bits) const { return m_head.IsProperty(bits); }
    int IsPropertyFoot(int bits) const { return m_foot.IsProperty(bits); }

protected:
    // The heights that the getters give; the row's measuring replaces them.
    int m_nPageHeightHead = 0;
    int m_nRowUseHeightHead = 0;
    int m_nUserHeightHead = 0;
    int m_nPageHeightFoot = 0;
    int m_nRowUseHeightFoot = 0;
    int m_nUserHeightFoot = 0;

private:
    void Add(DPHeadFootList& list, DPHeadFoot* hf, const DPSize* size);
    void SetSideBorder(DPHeadFoot* hf, const DPBorder& border, bool right);
    int GetSideBorder(const DPHeadFoot* hf, DPBorder& border, bool right) const;

    DPHeadFootList m_head;
    DPHeadFootList m_foot;
};
