#include <folion/DAvedeer.h>
#include <folion/DPColumn.h>
#include <folion/DPExcelWriteArchive.h>
#include <folion/DPHeadFoot.h>
#include <folion/DPHeadFootCommon.h>
#include <folion/DPObjectProperty.h>
#include <folion/DPPSheetPages.h>
#include <folion/DPPropertyExchange.h>
#include <folion/DPRtfWriteArchive.h>
#include <folion/DPSection.h>
#include <folion/Folion.h>

#include <kernix/DArchive.h>
#include <kernix/DException.h>
#include <kernix/DParserToken.h>
#include <kernix/DXMLDocument.h>
#include <kernix/DXMLValue.h>

#include <utility>

#include "document/DPRecordList.h"

// ---- DPRowInfo -------------------------------------------------------------------

void DPRowInfo::Reset(int columns)
{
    m_columns.resize(columns);
    for (Column& c : m_columns) {
        c.lineHeights.clear();
        c.height = 0;
    }
    m_nHead = 0;
    m_nFoot = 0;
}

void DPRowInfo::AddLine(int column, int height)
{
    if (column < 0 || column >= m_columns.size())
        return;
    m_columns[column].lineHeights.append(height);
    m_columns[column].height += height;
}

int DPRowInfo::GetHeight() const
{
    int height = 0;
    for (const Column& c : m_columns)
        height = std::max(height, c.height);
    return height + m_nHead + m_nFoot;
}

int DPRowInfo::LinesIn(int column, int from, int height) const
{
    const QList<int>& lines = m_columns[column].lineHeights;
    int used = 0;
    int count = 0;
    for (int i = from; i < lines.size(); ++i) {
        if (used + lines[i] > height)
            break;
        used += lines[i];
        ++count;
    }
    return count;
}

int DPRowInfo::HeightOf(int column, int from, int to) const
{
    const QList<int>& lines = m_columns[column].lineHeights;
    int height = 0;
    for (int i = from; i < to && i < lines.size(); ++i)
        height += lines[i];
    return height;
}

// ---- DPRow -----------------------------------------------------------------------

DPRow::DPRow() = default;

DPRow::DPRow(long id, const QString& name)
    : m_nId(id)
    , m_strName(name)
{
}

DPRow::~DPRow()
{
    StopPagination();
}

void DPRow::SetId(long id, const QString& name)
{
    m_nId = id;
    m_strName = name;
}

QString DPRow::GetName() const
{
    return m_strName;
}

QString DPRow::GetType() const
{
    return FolionLoadString(15309);
}

DPObject* DPRow::GetParentObject() const
{
    return m_pSection;
}

Folion* DPRow::GetPrint() const
{
    return m_pSection ? m_pSection->GetPrint() : nullptr;
}

void DPRow::ColumnAdd(DPColumn& column, long id, const QString& name, const DPSize& size)
{
    if (m_columns.size() >= maxColumns)
        throw DGenericException(FolionLoadString(15300).arg(maxColumns).arg(name));
    column.SetId(id, name);
    ColumnAdd(&column, size);
}

void DPRow::ColumnAdd(DPColumn& column, long id, const DPSize& size)
{
    ColumnAdd(column, id, QString(), size);
}

void DPRow::ColumnAdd(DPColumn* column, const DPSize& size)
{
    if (m_columns.size() >= maxColumns)
        throw DGenericException(FolionLoadString(15300).arg(maxColumns).arg(column->GetName()));
    column->SetSize(size);
    ColumnAdd(column);
}

void DPRow::ColumnAdd(DPColumn* column)
{
    if (m_columns.size() >= maxColumns)
        throw DGenericException(FolionLoadString(15300).arg(maxColumns).arg(column->GetName()));
    column->SetRow(this);
    m_columns.append(column);
    m_nArrange = 0;
}

DPColumn* DPRow::ColumnFind(long id) const
{
    for (DPColumn* column : m_columns)
        if (column->GetId() == id)
            return column;
    return nullptr;
}

int DPRow::ColumnIndex(const DPColumn* column) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i] == column)
            return i;
    return -1;
}

void DPRow::ColumnSetSize(DPColumn& column, const DPSize& size)
{
    Folion* print = GetPrint();
    if (size.IsReference() && (!print || print->CheckWidthLoop(size, this, &column)))
        throw DGenericException(FolionLoadString(15301));
    column.SetSize(size);
    m_nArrange = 0;
}

bool DPRow::ColumnRange(long first, long last, int& from, int& to) const
{
    from = -1;
    to = -1;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (from < 0 && m_columns[i]->GetId() == first)
            from = i;
        if (to < 0 && m_columns[i]->GetId() == last)
            to = i;
    }
    if (from < 0 || to < 0)
        return false;
    if (from > to)
        std::swap(from, to);
    return true;
}

void DPRow::RemoveAll()
{
    m_columns.clear();
    RemoveAllHead();
    RemoveAllFoot();
    m_nArrange = 0;
}

void DPRow::SetBorder(bool foot, const BorderPage_t& page, int common)
{
    if (common != 0 && common != 1)
        return;
    DPHeadFootList& list = foot ? GetFoot() : GetHead();
    QList<int> counted;
    for (int number = 0; number < list.LineCount(); ++number) {
        if (list.IsCommon(number) != common)
            continue;
        DPHeadFootList::Line_t& line = *list.LineObject(number);
        line.SetLeftBorder(page.left);
        line.SetRightBorder(page.right);
        line.SetProperty(propertyCustom | propertyChanged);
        const int count = list.HeadFootCount(number);
        for (int i = 0; i < count; ++i) {
            DPHeadFoot* element = list.HeadFootGet(number, i);
            element->SetLeftBorder(page.vertical);
            element->SetRightBorder(page.vertical);
            element->SetTopBorder(page.horizontal);
            element->SetBottomBorder(page.horizontal);
            element->SetBackColor(page.back);
            element->SetProperty(propertyCustom | propertyChanged);
        }
        if (count == 0)
            line.SetBackColor(page.back);
        if (count == 0 || (line.GetKinds() & DPHeadFootList::kindPage))
            counted.append(number);
    }
    if (counted.isEmpty())
        return;
    for (int i = 0; i < list.HeadFootCount(counted.first()); ++i)
        list.HeadFootGet(counted.first(), i)->SetTopBorder(page.top);
    for (int i = 0; i < list.HeadFootCount(counted.last()); ++i)
        list.HeadFootGet(counted.last(), i)->SetBottomBorder(page.bottom);
    m_nArrange = 0;
}

void DPRow::GetHeadInfo(DPPage& page, unsigned char kind, DPHeadFootInfo& info)
{
    DPPageLayout* layout = page.GetLayout();
    info.SetLinesHeight(layout ? layout->GetHeadFootHeight(this, false, kind) : 0);
    ArrangeColumn();
    for (int c = 0; c < ColumnCount(); ++c)
        if (GetColumnPixelWidth(c) > 0)
            m_columns[c]->GetHeadInfo(page, kind, info);
}

void DPRow::GetFootInfo(DPPage& page, unsigned char kind, DPHeadFootInfo& info)
{
    ArrangeColumn();
    for (int c = 0; c < ColumnCount(); ++c)
        if (GetColumnPixelWidth(c) > 0)
            m_columns[c]->GetFootInfo(page, kind, info);
    DPPageLayout* layout = page.GetLayout();
    info.SetLinesHeight(layout ? layout->GetHeadFootHeight(this, true, kind) : 0);
}

void DPRow::CalcolateHeightHead(DPPage& page, int reset)
{
    // The lines and the bands of the columns, measured together: the
    // container's own measure would give the lines only.
    if (reset)
        GetHead().HeightChange();
    int* heights[] = {&m_nPageHeightHead, &m_nRowUseHeightHead, &m_nUserHeightHead};
    const unsigned char kinds[]
        = {DPHeadFootList::kindPage, DPHeadFootList::kindRowUse, DPHeadFootList::kindUser};
    for (int k = 0; k < 3; ++k) {
        DPHeadFootInfo info;
        GetHeadInfo(page, kinds[k], info);
        *heights[k] = info.GetHeight();
    }
    GetHead().HeightChangeReset();
}

void DPRow::CalcolateHeightFoot(DPPage& page, int reset)
{
    // The lines and the bands of the columns, measured together: the
    // container's own measure would give the lines only.
    if (reset)
        GetFoot().HeightChange();
    int* heights[] = {&m_nPageHeightFoot, &m_nRowUseHeightFoot, &m_nUserHeightFoot};
    const unsigned char kinds[]
        = {DPHeadFootList::kindPage, DPHeadFootList::kindRowUse, DPHeadFootList::kindUser};
    for (int k = 0; k < 3; ++k) {
        DPHeadFootInfo info;
        GetFootInfo(page, kinds[k], info);
        *heights[k] = info.GetHeight();
    }
    GetFoot().HeightChangeReset();
}

QList<DPRow::HeadFootPlace_t> DPRow::PlaceHeadFootLine(
    bool foot, unsigned char kind, int line) const
{
    QList<HeadFootPlace_t> placed;
    QList<int> automatic;
    int fixed = 0;
    const DPHeadFootList& list = foot ? GetFoot() : GetHead();
    if (!list.IsAttrib(line, kind))
        return placed;
    for (int i = 0; i < list.HeadFootCount(line); ++i) {
        DPHeadFoot* element = list.HeadFootGet(line, i);
        HeadFootPlace_t place;
        place.element = element;
        const DPSize& size = element->GetSize();
        if (element->GetColumn() != 0) {
            DPColumn* column = ColumnFind(element->GetColumn());
            const int index = ColumnIndex(column);
            if (index < 0 || m_width.value(index) <= 0)
                continue;
            place.cell = column;
            place.left = m_left.value(index);
            place.width = m_width.value(index);
        } else if (size.IsReference()) {
            int from = -1, to = -1;
            const bool own = (size.GetSection() == 0 || !m_pSection
                                 || size.GetSection() == m_pSection->GetId())
                && (size.GetRow() == 0 || size.GetRow() == m_nId);
            if (!own || !ColumnRange(size.GetFirstColumn(), size.GetLastColumn(), from, to))
                continue;
            place.left = m_left.value(from);
            for (int i = from; i <= to; ++i)
                place.width += std::max(0, m_width.value(i));
            if (place.width <= 0)
                continue;
        } else if (size.GetValue() == 0) {
            continue;
        } else if (size.GetValue() > 0) {
            place.width = m_pSection ? m_pSection->MetricToPixel(size.GetValue()) : size.GetValue();
            place.left = -1;
            fixed += place.width;
        } else {
            place.left = -1;
            place.width = -1;
            automatic.append(static_cast<int>(placed.size()));
        }
        placed.append(place);
    }
    const int free = std::max(0, m_nTotal - fixed);
    const int share = automatic.isEmpty() ? 0 : free / static_cast<int>(automatic.size());
    for (int i = 0; i < automatic.size(); ++i)
        placed[automatic[i]].width
            = i == 0 ? free - share * (static_cast<int>(automatic.size()) - 1) : share;
    // The elements that share the row go left to right.
    int x = m_nStart;
    for (HeadFootPlace_t& place : placed) {
        if (place.left != -1)
            continue;
        place.left = x;
        x += place.width;
    }
    placed.erase(std::remove_if(placed.begin(), placed.end(),
                     [](const HeadFootPlace_t& p) { return p.width <= 0; }),
        placed.end());
    return placed;
}

void DPRow::ResetArrange()
{
    m_nArrange = 0;
    GetHead().HeightChange();
    GetFoot().HeightChange();
}

int DPRow::GetColumnWidth(const DPColumn* column) const
{
    const DPSize& size = column->GetSize();
    if (size.IsValue())
        return size.GetValue();
    Folion* print = GetPrint();
    if (!print)
        return -1;
    DPRow* target = print->GetRow(const_cast<DPRow*>(this), size);
    int from = 0, to = 0;
    if (!target || !target->ColumnRange(size.GetFirstColumn(), size.GetLastColumn(), from, to))
        return -1;
    if (print->CheckWidthLoop(size, const_cast<DPRow*>(this), const_cast<DPColumn*>(column)))
        return -1;
    if (target->m_nArrange == 0)
        target->ArrangeColumn();
    if (target->m_nArrange == 1) {
        int sum = 0;
        for (int i = from; i <= to; ++i)
            sum += std::max(0, target->m_width.value(i));
        return target->m_pSection ? target->m_pSection->PixelToMetric(sum) : sum;
    }
    int sum = 0;
    for (int i = from; i <= to; ++i) {
        const int width = target->GetColumnWidth(target->m_columns[i]);
        if (width < 0)
            return -1;
        sum += width;
    }
    return sum;
}

void DPRow::ArrangeColumn()
{
    if (m_nArrange != 0 || !m_pSection)
        return;
    m_nArrange = 2;
    const DPSection& section = *m_pSection;
    int leftMargin = 0, rightMargin = 0;
    if (DAvedeer* printer = GetPrint() ? GetPrint()->GetPrinter() : nullptr) {
        leftMargin = section.MetricToPixel(printer->GetPaginateLeftRowMargin());
        rightMargin = section.MetricToPixel(printer->GetPaginateRightRowMargin());
    }
    const int count = static_cast<int>(m_columns.size());
    QList<int> widths(count, -1);
    int automatic = 0, fixed = 0;
    for (int i = 0; i < count; ++i) {
        const int twips = GetColumnWidth(m_columns[i]);
        widths[i] = twips > 0 ? section.MetricToPixel(twips) : twips;
        if (widths[i] < 0)
            ++automatic;
        else
            fixed += widths[i];
    }
    const QRect area = section.GetDrawRect();
    const int available = area.width() - leftMargin - rightMargin;

    // The free width goes to the automatic columns; the leftmost takes what the
    // integer division leaves over, so the width is used exactly.
    auto distribute = [&]() {
        const int free = available - fixed;
        const int share = free / (automatic < 2 ? 1 : automatic);
        int met = 0;
        for (int i = count - 1; i >= 0; --i) {
            if (widths[i] >= 0)
                continue;
            if (share < 0) {
                widths[i] = 0;
                continue;
            }
            ++met;
            widths[i] = met == automatic ? free - (automatic - 1) * share : share;
        }
    };
    QList<bool> wasAutomatic(count);
    for (int i = 0; i < count; ++i)
        wasAutomatic[i] = widths[i] < 0;
    distribute();
    // A column too narrow for its margins is hidden; the automatic columns to its
    // left share the free width again.
    for (int pass = 0; pass < count; ++pass) {
        int hidden = -1;
        for (int i = count - 1; i >= 0; --i) {
            if (widths[i] <= 0)
                continue;
            const QRect margin = m_columns[i]->GetPixelMargin();
            if (widths[i] - margin.left() - margin.right() <= 0) {
                hidden = i;
                break;
            }
        }
        if (hidden < 0)
            break;
        const bool hiddenAutomatic = wasAutomatic[hidden];
        widths[hidden] = 0;
        wasAutomatic[hidden] = false;
        automatic = 0;
        fixed = 0;
        for (int i = 0; i < count; ++i) {
            if (wasAutomatic[i] && (!hiddenAutomatic || i < hidden)) {
                widths[i] = -1;
                ++automatic;
            } else {
                fixed += std::max(0, widths[i]);
            }
        }
        if (automatic == 0)
            break;
        distribute();
    }
    m_left.resize(count);
    m_width.resize(count);
    int x = area.left() + leftMargin;
    int total = 0;
    for (int i = 0; i < count; ++i) {
        m_left[i] = x;
        m_width[i] = std::max(0, widths[i]);
        x += m_width[i];
        total += m_width[i];
    }
    m_nStart = area.left() + leftMargin;
    if (count == 0) {
        total = area.width();
    } else if (m_nAlign == 1 || m_nAlign == 2) {
        const int free = available - total;
        if (free > 0) {
            const int move = m_nAlign == 2 ? free : free / 2;
            for (int& left : m_left)
                left += move;
            m_nStart += move;
        }
    }
    m_nTotal = total;
    m_nArrange = 1;
    // The lines are laid out over the new columns: their heights go.
    GetHead().HeightChange();
    GetFoot().HeightChange();
    // The room of the border lines inside the visible cells.
    const int ppi = section.GetPPIx();
    m_leftShare.fill(0, count);
    m_rightShare.fill(0, count);
    int first = -1;
    for (int i = 0; i < count; ++i) {
        if (m_width[i] <= 0)
            continue;
        if (first < 0)
            first = i;
        const int next = NextVisible(i);
        if (next < 0) {
            m_rightShare[i] = m_rightBorder.GetExtent(ppi);
            break;
        }
        const int line = GetRightBorder(m_columns[i]->GetId()).GetExtent(ppi);
        m_rightShare[i] = line / 2;
        m_leftShare[next] = line - line / 2;
    }
    if (first >= 0)
        m_leftShare[first] = m_leftBorder.GetExtent(ppi);
}

bool DPRow::IsColumnVisible(int index) const
{
    if (index < 0 || index >= m_columns.size())
        return false;
    if (m_nArrange == 1)
        return m_width.value(index) > 0;
    return GetColumnWidth(m_columns[index]) != 0;
}

int DPRow::PreviousVisible(int index) const
{
    for (int i = index - 1; i >= 0; --i)
        if (IsColumnVisible(i))
            return i;
    return -1;
}

int DPRow::NextVisible(int index) const
{
    for (int i = index + 1; i < m_columns.size(); ++i)
        if (IsColumnVisible(i))
            return i;
    return -1;
}

void DPRow::SetLeftBorder(long column, const DPBorder& border)
{
    const int index = ColumnIndex(ColumnFind(column));
    if (index < 0)
        return;
    const int previous = PreviousVisible(index);
    if (previous < 0) {
        m_leftBorder = border;
        SetProperty(3);
    } else {
        m_columns[previous]->SetRightBorder(border);
        m_columns[previous]->SetProperty(3);
        m_columns[index]->SetLeftBorder(border);
        m_columns[index]->SetProperty(3);
    }
    m_nArrange = 0;
}

void DPRow::SetRightBorder(long column, const DPBorder& border)
{
    const int index = ColumnIndex(ColumnFind(column));
    if (index < 0)
        return;
    const int next = NextVisible(index);
    if (next < 0) {
        m_rightBorder = border;
        SetProperty(3);
    } else {
        m_columns[next]->SetLeftBorder(border);
        m_columns[next]->SetProperty(3);
        m_columns[index]->SetRightBorder(border);
        m_columns[index]->SetProperty(3);
    }
    m_nArrange = 0;
}

DPBorder DPRow::GetLeftBorder(long column) const
{
    const int index = ColumnIndex(ColumnFind(column));
    if (index < 0)
        return DPBorder();
    const int previous = PreviousVisible(index);
    if (previous < 0)
        return m_leftBorder;
    const DPBorder& shared = m_columns[previous]->GetRightBorder();
    return shared.IsNull() ? m_columns[index]->GetLeftBorder() : shared;
}

DPBorder DPRow::GetRightBorder(long column) const
{
    const int index = ColumnIndex(ColumnFind(column));
    if (index < 0)
        return DPBorder();
    const int next = NextVisible(index);
    if (next < 0)
        return m_rightBorder;
    const DPBorder& own = m_columns[index]->GetRightBorder();
    return own.IsNull() ? m_columns[next]->GetLeftBorder() : own;
}

int DPRow::IsProperty(int mask) const
{
    if (DPObject::IsProperty(mask))
        return 1;
    for (DPColumn* column : m_columns)
        if (column->IsProperty(mask))
            return 1;
    if (IsPropertyHead(mask) || IsPropertyFoot(mask))
        return 1;
    return 0;
}

void DPRow::SetUsed()
{
    // Called while the pagination thread reads these lists: they are walked
    // without detaching them.
    DPObject::SetUsed();
    for (DPColumn* column : std::as_const(m_columns))
        column->SetUsed();
    GetHead().SetUsed();
    GetFoot().SetUsed();
}

void DPRow::ProcessRead(DArchive& ar)
{
    for (DPColumn* column : std::as_const(m_columns)) {
        column->PaginateResetCalcolated();
        column->ProcessRead(ar);
    }
    // Columns that calculate from the others do so once all the data is read.
    for (DPColumn* column : std::as_const(m_columns)) {
        if (!column->PaginateIsCalcolated()) {
            DParserResult result;
            column->PaginateCalcolate(result);
        }
    }
}

namespace {

void WriteTableBorder(ScribaWriteRtfArchive& ar, const DPBorder& border, const char* word)
{
    border.WriteRtf(ar, word);
}

} // namespace

void DPRow::WriteRtf(DPRtfWriteArchive& ar)
{
    ArrangeColumn();
    QList<int> visible;
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_width.value(c) > 0)
            visible.append(c);
    ScribaWriteRtfArchive& rtf = ar.m_archive;
    if (visible.size() <= 1 && m_leftBorder.IsNull() && m_rightBorder.IsNull()) {
        for (int c : std::as_const(visible))
            m_columns[c]->WriteRtf(rtf);
    } else {
        rtf.Control("trowd");
        rtf.Control("trgaph", 70);
        rtf.Control("trleft", -70);
        rtf.Control(m_nAlign == 1 ? "trqc" : m_nAlign == 2 ? "trqr" : "trql");
        WriteTableBorder(rtf, m_leftBorder, "trbrdrl");
        WriteTableBorder(rtf, m_rightBorder, "trbrdrr");
        int right = 0;
        for (int c : std::as_const(visible)) {
            const long id = m_columns[c]->GetId();
            WriteTableBorder(rtf, GetLeftBorder(id), "clbrdrl");
            WriteTableBorder(rtf, GetRightBorder(id), "clbrdrr");
            const unsigned vertical = m_columns[c]->GetVerticalAlign();
            if (vertical == DPPage::alignBottom)
                rtf.Control("clvertalb");
            else if (vertical == DPPage::alignVCenter)
                rtf.Control("clvertalc");
            right += m_pSection ? m_pSection->PixelToMetric(m_width[c]) : m_width[c];
            rtf.Control("cellx", right);
        }
        for (int c : std::as_const(visible)) {
            rtf.Control("pard");
            rtf.Control("intbl");
            {
                DPRtfCell cell(rtf);
                m_columns[c]->WriteRtf(rtf);
            }
            rtf.Control("cell");
        }
        rtf.Control("row");
        rtf.Control("pard");
    }
    for (int c : std::as_const(visible))
        m_columns[c]->ApplyPaginate();
}

void DPRow::WriteExcel(DPExcelWriteArchive& ar)
{
    ArrangeColumn();
    ar.BeginRow();
    int counter = 0;
    for (int c = 0; c < m_columns.size(); ++c) {
        if (m_width.value(c) <= 0)
            continue;
        ar.SetColumn(counter, counter);
        m_columns[c]->WriteExcel(ar);
        ++counter;
    }
    ar.EndRow();
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_width.value(c) > 0)
            m_columns[c]->ApplyPaginate();
}

void DPRow::OnRtfInit()
{
    ResetArrange();
    for (DPColumn* column : std::as_const(m_columns))
        column->OnPaginateInit();
    OnRtfInitHead();
    OnRtfInitFoot();
}

void DPRow::OnExcelInit()
{
    ResetArrange();
    for (DPColumn* column : std::as_const(m_columns))
        column->OnPaginateInit();
    OnExcelInitHead();
    OnExcelInitFoot();
}

void DPRow::LoadFromXML(const DXMLNodePtr& node)
{
    QString name;
    if (DXMLGetAttrib(node, "name", name))
        m_strName = name;
    long align = 0;
    if (DXMLGetValue(node, "Align", align) && align >= 0 && align <= 2)
        m_nAlign = static_cast<int>(align);
    DPBorder border;
    if (border.XMLLoad(node, "Border"))
        m_border = border;
    for (const DXMLNodePtr& child : DXMLSelect(node, "Column")) {
        long id = 0;
        DXMLGetAttrib(child, "id", id);
        if (id == 0)
            continue;
        if (DPColumn* column = ColumnFind(id))
            column->LoadFromXML(child);
    }
    GetHead().LoadFromXML(node, "Head");
    GetFoot().LoadFromXML(node, "Foot");
    if (border.XMLLoad(node, "LeftBorder"))
        m_leftBorder = border;
    if (border.XMLLoad(node, "RightBorder"))
        m_rightBorder = border;
    GetHead().LoadLinesFromXML(node, "HeadLine");
    GetFoot().LoadLinesFromXML(node, "FootLine");
    m_nArrange = 0;
}

void DPRow::SaveToXML(const DXMLNodePtr& node)
{
    DXMLSetAttrib(node, "name", m_strName);
    DXMLSetValue(node, "Align", long(m_nAlign));
    m_border.XMLWrite(node, "Border");
    for (DPColumn* column : m_columns) {
        const DXMLNodePtr child = DXMLCreate(node, "Column");
        DXMLSetAttrib(child, "id", column->GetId());
        column->SaveToXML(child);
    }
    GetHead().SaveToXML(node, "Head");
    GetFoot().SaveToXML(node, "Foot");
    m_leftBorder.XMLWrite(node, "LeftBorder");
    m_rightBorder.XMLWrite(node, "RightBorder");
    GetHead().SaveLinesToXML(node, "HeadLine");
    GetFoot().SaveLinesToXML(node, "FootLine");
}

void DPRow::SerializeProperty(DArchive& ar, unsigned version)
{
    if (ar.IsStoring()) {
        ar << quint8(5) << qint32(m_nFillPage);
        qint32 count = 0;
        for (DPColumn* column : m_columns)
            if (column->IsProperty(propertyCustom))
                ++count;
        ar << count;
        m_leftBorder.Serialize(ar);
        m_rightBorder.Serialize(ar);
        m_border.Serialize(ar);
        m_border2.Serialize(ar);
        for (DPColumn* column : m_columns) {
            if (!column->IsProperty(propertyCustom))
                continue;
            ar << qint32(column->GetId());
            const long position = ar.BeginSession();
            column->SerializeProperty(ar, version);
            ar.EndSession(position);
        }
        ar << qint32(m_nLineSpacing) << quint8(m_nAlign);
    } else {
        quint8 record = 0;
        if (version > 102)
            ar >> record;
        qint32 fill = 0, count = 0;
        ar >> fill >> count;
        m_nFillPage = fill;
        m_leftBorder.Serialize(ar);
        m_rightBorder.Serialize(ar);
        m_border.Serialize(ar);
        m_border2.Serialize(ar);
        if (record < 4) {
            m_border = DPBorder();
            m_border2 = DPBorder();
        }
        DPReadRecords(ar, version, count, [this](qint32 id) { return ColumnFind(id); });
        m_nLineSpacing = 80;
        if (record >= 2) {
            qint32 spacing = 80;
            ar >> spacing;
            m_nLineSpacing = spacing;
        }
        m_nAlign = 0;
        if (record >= 3) {
            quint8 align = 0;
            ar >> align;
            m_nAlign = align <= 2 ? align : 0;
        }
        m_nArrange = 0;
    }
    SerializePropertyHead(ar, version);
    SerializePropertyFoot(ar, version);
}

// ---- DPSection -------------------------------------------------------------------

DPSection::DPSection() = default;

DPSection::DPSection(long id, const QString& name)
    : m_nId(id)
    , m_strName(name)
{
}

DPSection::~DPSection()
{
    StopPagination();
}

void DPSection::SetId(long id, const QString& name)
{
    m_nId = id;
    m_strName = name;
}

QString DPSection::GetName() const
{
    return m_strName;
}

QString DPSection::GetType() const
{
    return FolionLoadString(15308);
}

DPObject* DPSection::GetParentObject() const
{
    return m_pPrint;
}

void DPSection::RowAdd(DPRow& row, long id, const QString& name)
{
    row.SetId(id, name);
    RowAdd(&row);
}

void DPSection::RowAdd(DPRow* row)
{
    row->SetSection(this);
    m_rows.append(row);
}

DPRow* DPSection::RowFind(long id) const
{
    for (DPRow* row : m_rows)
        if (row->GetId() == id)
            return row;
    return nullptr;
}

void DPSection::RemoveAll()
{
    for (DPRow* row : m_rows)
        row->RemoveAll();
    m_rows.clear();
    for (DPHeadFoot* element : m_common.Elements())
        element->SetCommon(nullptr);
    m_common.RemoveAll();
}

void DPSection::WriteRtf(DPRtfWriteArchive& ar)
{
    ar.Section(this);
}

void DPSection::WriteExcel(DPExcelWriteArchive&)
{
}

void DPSection::OnRtfInit()
{
    const DAvedeer* printer = m_pPrint ? m_pPrint->GetPrinter() : nullptr;
    for (DPRow* row : std::as_const(m_rows))
        row->OnRtfInit();
    for (DPHeadFoot* element : m_common.Elements())
        element->OnPaginateInit(printer ? &printer->GetLanguage() : nullptr);
}

void DPSection::OnExcelInit()
{
    OnRtfInit();
}

void DPSection::SetPrint(Folion* print)
{
    m_pPrint = print;
    for (DPHeadFoot* element : m_common.Elements())
        element->SetPrint(print);
}

void DPSection::HeadFootAdd(DPHeadFoot& element, long id, const QString& name, const DPSize& size)
{
    element.SetId(id, name);
    HeadFootAdd(&element, size);
}

void DPSection::HeadFootAdd(DPHeadFoot& element, long id, const DPSize& size)
{
    HeadFootAdd(element, id, QString(), size);
}

void DPSection::HeadFootAdd(DPHeadFoot* element, const DPSize& size)
{
    element->SetSize(size);
    element->SetPrint(m_pPrint);
    element->SetContainer(nullptr);
    element->SetCommon(&m_common);
    m_common.Add(element);
}

void DPSection::LoadAvedeer(int ppi, const QSize& physicalPixels)
{
    m_nPPI = ppi;
    m_physical = physicalPixels;
    for (DPRow* row : m_rows)
        row->ResetArrange();
}

QRect DPSection::GetDrawRect() const
{
    const int left = MetricToPixel(m_margins.left());
    const int top = MetricToPixel(m_margins.top());
    const int right = MetricToPixel(m_margins.right());
    const int bottom = MetricToPixel(m_margins.bottom());
    return QRect(left, top, std::max(0, m_physical.width() - left - right),
        std::max(0, m_physical.height() - top - bottom));
}

int DPSection::IsProperty(int mask) const
{
    if (DPObject::IsProperty(mask))
        return 1;
    for (DPRow* row : m_rows)
        if (row->IsProperty(mask))
            return 1;
    for (DPHeadFoot* element : m_common.Elements())
        if (element->IsProperty(mask))
            return 1;
    return 0;
}

void DPSection::LoadFromXML(const DXMLNodePtr& node)
{
    QString name;
    if (DXMLGetAttrib(node, "name", name))
        m_strName = name;
    QRect margins;
    if (DXMLGetValue(node, "Margin", margins))
        m_margins = QRect(QPoint(margins.left(), margins.top()),
            QPoint(margins.right() + 1, margins.bottom() + 1));
    bool landscape = false;
    if (DXMLGetValue(node, "Landscape", landscape))
        m_nOrientation = landscape ? 2 : 1;
    bool newPage = false;
    if (DXMLGetValue(node, "NewPage", newPage))
        m_bNewPage = newPage;
    for (const DXMLNodePtr& child : DXMLSelect(node, "Row")) {
        long id = 0;
        DXMLGetAttrib(child, "id", id);
        if (id == 0)
            continue;
        if (DPRow* row = RowFind(id))
            row->LoadFromXML(child);
    }
}

void DPSection::SaveToXML(const DXMLNodePtr& node)
{
    DXMLSetAttrib(node, "name", m_strName);
    DXMLSetValue(node, "Margin",
        QRect(QPoint(m_margins.left(), m_margins.top()),
            QPoint(m_margins.right() - 1, m_margins.bottom() - 1)));
    DXMLSetValue(node, "Landscape", m_nOrientation == 2);
    DXMLSetValue(node, "NewPage", m_bNewPage);
    for (DPRow* row : m_rows) {
        const DXMLNodePtr child = DXMLCreate(node, "Row");
        DXMLSetAttrib(child, "id", row->GetId());
        row->SaveToXML(child);
    }
}

void DPSection::SerializeProperty(DArchive& ar, unsigned version)
{
    if (ar.IsStoring()) {
        ar << quint8(3) << qint16(m_nOrientation) << qint32(m_margins.left())
           << qint32(m_margins.top()) << qint32(m_margins.right()) << qint32(m_margins.bottom())
           << qint32(m_bNewPage ? 1 : 0);
        m_leftBorder.Serialize(ar);
        m_rightBorder.Serialize(ar);
        m_topBorder.Serialize(ar);
        m_bottomBorder.Serialize(ar);
        ar << quint32(m_nBackColor);
        qint32 count = 0;
        for (DPRow* row : m_rows)
            if (row->IsProperty(propertyCustom))
                ++count;
        ar << count;
        for (DPRow* row : m_rows) {
            if (!row->IsProperty(propertyCustom))
                continue;
            ar << qint32(row->GetId());
            const long position = ar.BeginSession();
            row->SerializeProperty(ar, version);
            ar.EndSession(position);
        }
        m_common.SerializeProperty(ar, version);
        return;
    }
    quint8 record = 0;
    if (version > 102)
        ar >> record;
    qint16 orientation = 1;
    qint32 left = 0, top = 0, right = 0, bottom = 0, newPage = 0;
    ar >> orientation >> left >> top >> right >> bottom >> newPage;
    m_nOrientation = orientation == 2 ? 2 : 1;
    m_margins = QRect(QPoint(left, top), QPoint(right, bottom));
    m_bNewPage = newPage != 0;
    if (record >= 2) {
        m_leftBorder.Serialize(ar);
        m_rightBorder.Serialize(ar);
        m_topBorder.Serialize(ar);
        m_bottomBorder.Serialize(ar);
    } else {
        m_leftBorder = m_rightBorder = m_topBorder = m_bottomBorder = DPBorder();
    }
    m_nBackColor = 0xFFFFFFFFu;
    if (record >= 3)
        ar >> m_nBackColor;
    qint32 count = 0;
    ar >> count;
    DPReadRecords(ar, version, count, [this](qint32 id) { return RowFind(id); });
    m_common.SerializeProperty(ar, version);
}

// ---- property grid ------------------------------------------------------------------

namespace {

// Margins as four lengths, written back side by side; bounds in twips.
void ExchangeMargins(
    DPPropertyExchange& exchange, DPPropertyItem* category, QRect& margins, int maximum)
{
    int left = margins.left(), top = margins.top();
    int right = margins.right(), bottom = margins.bottom();
    exchange.EX_Twips(category, FolionLoadString(15319), left, -1, 0, maximum);
    exchange.EX_Twips(category, FolionLoadString(15320), top, -1, 0, maximum);
    exchange.EX_Twips(category, FolionLoadString(15321), right, -1, 0, maximum);
    exchange.EX_Twips(category, FolionLoadString(15322), bottom, -1, 0, maximum);
    margins = QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

void DPRow::PropertyExchange(DPPropertyExchange& exchange)
{
    DPObject::PropertyExchange(exchange);
    DPPropertyItem* appearance = exchange.EX_CategoryAppearance();
    int align = m_nAlign;
    exchange.EX_DropListComboBox(
        appearance, FolionLoadString(15323), FolionLoadString(15324), align);
    int spacing = m_nLineSpacing;
    exchange.EX_Twips(appearance, FolionLoadString(15325), spacing, -1, 0, 31680);
    int fill = m_nFillPage;
    exchange.EX_Bool(appearance, FolionLoadString(15326), fill);
    exchange.EX_RowBorderAndBackground(appearance, FolionLoadString(15079), *this);
    if (exchange.IsGridSave()) {
        m_nAlign = qBound(0, align, 2);
        m_nLineSpacing = spacing;
        m_nFillPage = fill;
        m_nArrange = 0;
    }
    // The widths of the columns, each under its name (a width taken from other
    // columns is shown, not edited).
    DPPropertyItem* columns = exchange.EX_Category(FolionLoadString(15045));
    for (DPColumn* column : m_columns) {
        DPSize size = column->GetSize();
        DPPropertyItem* item = exchange.EX_Dimension(columns, column->GetName(), size);
        if (exchange.IsGridSave() && item && item->IsChanged() && size != column->GetSize()) {
            ColumnSetSize(*column, size);
            column->SetProperty(3);
        }
    }
}

int DPRow::Property(QWidget* parent)
{
    return DPRowPropertySheet(*this, parent);
}

int DPSection::Property(QWidget* parent)
{
    return DPSectionPropertySheet(*this, parent);
}

void DPSection::PropertyExchange(DPPropertyExchange& exchange)
{
    DPObject::PropertyExchange(exchange);
    DPPropertyItem* page = exchange.EX_CategoryAppearance();
    short orientation = static_cast<short>(m_nOrientation);
    exchange.EX_PaperOrientation(page, FolionLoadString(15327), orientation, true);
    QRect margins = m_margins;
    ExchangeMargins(exchange, page, margins, 31680);
    int newPage = m_bNewPage ? 1 : 0;
    exchange.EX_Bool(page, FolionLoadString(15328), newPage);
    if (exchange.IsGridSave()) {
        m_nOrientation = orientation == 2 ? 2 : 1;
        m_margins = margins;
        m_bNewPage = newPage != 0;
    }
}
