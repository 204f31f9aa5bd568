#include <folion/DAvedeer.h>
#include <folion/DPExcelWriteArchive.h>
#include <folion/DPHeadFoot.h>
#include <folion/DPHeadFootCommon.h>
#include <folion/DPHeadFootList.h>
#include <folion/DPPage.h>
#include <folion/DPPropertyExchange.h>
#include <folion/DPRtfWriteArchive.h>
#include <folion/DPSection.h>
#include <folion/Folion.h>

#include <kernix/DArchive.h>
#include <kernix/DXMLDocument.h>
#include <kernix/DXMLValue.h>

#include <algorithm>
#include <stdexcept>

#include "document/DPRecordList.h"
#include "paginate/DPHeadFootLayout.h"

// ---- DPHeadFootInfo ------------------------------------------------------------------

void DPHeadFootInfo::SetCarry(int margin, int carryHeight, int carryMargin)
{
    m_nMargin = std::max(m_nMargin, margin);
    m_nCarryHeight = std::max(m_nCarryHeight, carryHeight);
    m_nCarryMargin = std::max(m_nCarryMargin, carryMargin);
}

int DPHeadFootInfo::GetHeight() const
{
    const int lines = m_nLinesHeight > 0 ? m_nLinesHeight + m_nMargin : 0;
    const int carry = m_nCarryHeight > 0 ? m_nCarryHeight + m_nCarryMargin : 0;
    return lines + carry;
}

// ---- DPHeadFootList::Line_t ------------------------------------------------------------

DPHeadFootList::Line_t::Line_t(DPHeadFootList* list, int line, unsigned char flags)
    : m_pList(list)
    , m_nLine(line)
    , m_nFlags(flags)
{
}

DPHeadFootList::Line_t::~Line_t() = default;

QString DPHeadFootList::Line_t::GetName() const
{
    return QStringLiteral("%1 %2").arg(GetType()).arg(m_nLine + 1);
}

QString DPHeadFootList::Line_t::GetType() const
{
    return FolionLoadString(15078);
}

DPObject* DPHeadFootList::Line_t::GetParentObject() const
{
    return GetRow();
}

DPRow* DPHeadFootList::Line_t::GetRow() const
{
    return m_pList && m_pList->GetContainer() ? m_pList->GetContainer()->GetRow() : nullptr;
}

bool DPHeadFootList::Line_t::IsFoot() const
{
    return m_pList && m_pList->IsFoot();
}

bool DPHeadFootList::Line_t::HasLook() const
{
    return !m_leftBorder.IsNull() || !m_rightBorder.IsNull() || !IsBackColorAutomatic();
}

void DPHeadFootList::Line_t::PropertyExchange(DPPropertyExchange& exchange)
{
    DPObject::PropertyExchange(exchange);
    exchange.EX_HFLineBorderAndBackground(
        exchange.EX_CategoryAppearance(), FolionLoadString(15079), *this);
    // When the line prints is the module's choice: shown, not edited.
    int page = (m_nFlags & kindPage) != 0;
    int rowUse = (m_nFlags & kindRowUse) != 0;
    int user = (m_nFlags & kindUser) != 0;
    int fill = (m_nFlags & fillPage) != 0;
    DPPropertyItem* misc = exchange.EX_CategoryMisc();
    exchange.EX_Bool(misc, FolionLoadString(15080), page, true);
    exchange.EX_Bool(misc, FolionLoadString(15081), rowUse, true);
    exchange.EX_Bool(misc, FolionLoadString(15082), user, true);
    exchange.EX_Bool(misc, FolionLoadString(15083), fill, true);
}

void DPHeadFootList::Line_t::LoadFromXML(const DXMLNodePtr& node)
{
    DPBorder border;
    if (border.XMLLoad(node, "LeftBorder"))
        m_leftBorder = border;
    if (border.XMLLoad(node, "RightBorder"))
        m_rightBorder = border;
    long back = 0;
    if (DXMLGetValue(node, "BackColor", back))
        m_nBackColor = static_cast<unsigned>(back);
}

void DPHeadFootList::Line_t::SaveToXML(const DXMLNodePtr& node)
{
    m_leftBorder.XMLWrite(node, "LeftBorder");
    m_rightBorder.XMLWrite(node, "RightBorder");
    DXMLSetValue(node, "BackColor", long(static_cast<qint32>(m_nBackColor)));
}

// ---- DPHeadFootList --------------------------------------------------------------------

DPHeadFootList::DPHeadFootList(DPHeadFootContainer* container, bool foot)
    : m_pContainer(container)
    , m_bFoot(foot)
{
}

DPHeadFootList::~DPHeadFootList() = default;

QString DPHeadFootList::GetType() const
{
    return FolionLoadString(m_bFoot ? 15069 : 15068);
}

DPObject* DPHeadFootList::GetParentObject() const
{
    return m_pContainer ? m_pContainer->GetRow() : nullptr;
}

void DPHeadFootList::AddLine(unsigned char kind)
{
    m_lines.append(std::make_shared<Line_t>(this, LineCount(), kind & kindMask));
    HeightChange();
}

void DPHeadFootList::AddFillPage(unsigned char kind)
{
    m_lines.append(std::make_shared<Line_t>(this, LineCount(), (kind & kindMask) | fillPage));
    HeightChange();
}

void DPHeadFootList::Add(DPHeadFoot* hf, const DPSize* size, DPRow*)
{
    if (m_lines.isEmpty() || !hf)
        throw std::invalid_argument("DPHeadFootList::Add");
    ++m_lines.last()->m_nCount;
    m_elements.append(hf);
    if (size)
        hf->SetSize(*size);
    HeightChange();
}

void DPHeadFootList::RemoveAll()
{
    m_lines.clear();
    m_elements.clear();
    HeightChange();
    DataChangeReset();
}

void DPHeadFootList::CheckLine(int line) const
{
    if (line < 0 || line >= m_lines.size())
        throw std::invalid_argument("DPHeadFootList: line");
}

DPHeadFootList::Line_t* DPHeadFootList::LineObject(int line) const
{
    return line >= 0 && line < m_lines.size() ? m_lines[line].get() : nullptr;
}

int DPHeadFootList::FirstOf(int line) const
{
    int first = 0;
    for (int i = 0; i < line; ++i)
        first += m_lines[i]->m_nCount;
    return first;
}

int DPHeadFootList::HeadFootCount(int line) const
{
    return line >= 0 && line < m_lines.size() ? m_lines[line]->m_nCount : 0;
}

DPHeadFoot* DPHeadFootList::HeadFootGet(int line, int index) const
{
    if (index < 0 || index >= HeadFootCount(line))
        return nullptr;
    return m_elements.value(FirstOf(line) + index);
}

int DPHeadFootList::IsAttrib(int line, unsigned char mask) const
{
    const Line_t* object = LineObject(line);
    return object && (object->m_nFlags & mask) ? 1 : 0;
}

int DPHeadFootList::FindLine(const DPHeadFoot* hf) const
{
    int first = 0;
    for (int line = 0; line < m_lines.size(); ++line) {
        const int count = m_lines[line]->m_nCount;
        for (int i = first; i < first + count; ++i)
            if (m_elements[i] == hf)
                return line;
        first += count;
    }
    return -1;
}

unsigned char DPHeadFootList::GetKinds(const DPHeadFoot* hf) const
{
    unsigned char kinds = 0;
    int first = 0;
    for (const auto& line : m_lines) {
        for (int i = first; i < first + line->m_nCount; ++i)
            if (m_elements[i] == hf)
                kinds |= line->GetKinds();
        first += line->m_nCount;
    }
    return kinds;
}

int DPHeadFootList::IsIndexRef() const
{
    for (const DPHeadFoot* element : m_elements)
        if (element->IsIndexRef())
            return 1;
    return 0;
}

int DPHeadFootList::IsCommon(int line) const
{
    if (HeadFootCount(line) > 0)
        return HeadFootGet(line, 0)->IsCommon();
    for (int next = line + 1; next < m_lines.size(); ++next)
        if (HeadFootCount(next) > 0 && !HeadFootGet(next, 0)->IsCommon())
            return 0;
    return 1;
}

void DPHeadFootList::HeightChange(int line)
{
    CheckLine(line);
    const unsigned char flags = m_lines[line]->m_nFlags;
    if (flags & kindPage)
        HeightPageChange();
    if (flags & kindRowUse)
        HeightRowUseChange();
}

void DPHeadFootList::DataChange(int line)
{
    CheckLine(line);
    const unsigned char flags = m_lines[line]->m_nFlags;
    if (flags & kindPage)
        DataPageChange();
    if (flags & kindRowUse)
        DataRowUseChange();
    if (flags & kindUser)
        DataUserChange();
}

void DPHeadFootList::OnProcessInit()
{
    for (DPHeadFoot* element : std::as_const(m_elements))
        if (!element->IsGeneral())
            element->OnProcessInit();
}

void DPHeadFootList::OnPaginateInit()
{
    const DAvedeer* printer = m_pContainer ? m_pContainer->GetPrinter() : nullptr;
    const QStringList* languages = printer ? &printer->GetLanguage() : nullptr;
    for (DPHeadFoot* element : std::as_const(m_elements))
        if (!element->IsGeneral())
            element->OnPaginateInit(languages);
}

int DPHeadFootList::IsProperty(int mask) const
{
    if (DPObject::IsProperty(mask))
        return 1;
    for (const DPHeadFoot* element : m_elements)
        if (!element->IsGeneral() && element->IsProperty(mask))
            return 1;
    for (const auto& line : m_lines)
        if (line->IsProperty(mask))
            return 1;
    return 0;
}

void DPHeadFootList::SetUsed()
{
    // Called while the pagination thread reads the list: walked without
    // detaching it.
    for (DPHeadFoot* element : std::as_const(m_elements))
        element->SetUsed();
}

void DPHeadFootList::SerializeProperty(DArchive& ar, unsigned version)
{
    if (ar.IsStoring()) {
        ar << quint8(4);
        // Common elements are kept by their set, once for every row; an element
        // standing in two lines once.
        QList<DPHeadFoot*> own;
        for (DPHeadFoot* element : m_elements)
            if (!element->IsGeneral() && element->IsProperty(propertyCustom)
                && !own.contains(element))
                own.append(element);
        ar << qint32(own.size());
        for (DPHeadFoot* element : own) {
            ar << qint32(element->GetId());
            const long position = ar.BeginSession();
            element->SerializeProperty(ar, version);
            ar.EndSession(position);
        }
        for (const auto& line : m_lines) {
            ar << qint32(1);
            DPBorder left = line->m_leftBorder;
            DPBorder right = line->m_rightBorder;
            left.Serialize(ar);
            right.Serialize(ar);
            if (line->IsFillPage())
                ar << quint32(line->m_nBackColor);
        }
        ar << qint32(0);
        return;
    }
    quint8 record = 0;
    if (version > 102)
        ar >> record;
    qint32 count = 0;
    ar >> count;
    QList<DPHeadFoot*> read;
    for (qint32 i = 0; i < count; ++i) {
        qint32 id = 0;
        ar >> id;
        const long length = ar.ReadSession();
        DPHeadFoot* match = nullptr;
        for (DPHeadFoot* element : m_elements) {
            if (element->GetId() == id && !element->IsGeneral() && !read.contains(element)) {
                match = element;
                break;
            }
        }
        if (!match) {
            ar.SkipSession(length);
            continue;
        }
        read.append(match);
        match->SerializeProperty(ar, version);
        match->SetProperty(propertyCustom);
    }
    if (record < 2)
        return;
    // The lines in order; records beyond the lines, and those of older lists,
    // whose lines were another layout's, are read past.
    qint32 marker = 0;
    ar >> marker;
    for (int index = 0; marker != 0; ++index) {
        DPBorder left;
        DPBorder right;
        left.Serialize(ar);
        right.Serialize(ar);
        Line_t* line = LineObject(index);
        // Only a fill-page line stores its background, and only a line that is
        // one now can tell the record holds it.
        quint32 back = 0xFFFFFFFFu;
        if (line && line->IsFillPage() && record >= 4)
            ar >> back;
        if (record >= 4 && line) {
            line->m_leftBorder = left;
            line->m_rightBorder = right;
            if (line->IsFillPage())
                line->m_nBackColor = back;
            line->SetProperty(propertyCustom);
        }
        ar >> marker;
    }
}

void DPHeadFootList::LoadFromXML(const DXMLNodePtr& node, const char* name)
{
    for (const DXMLNodePtr& child : DXMLSelect(node, name)) {
        long id = 0;
        DXMLGetAttrib(child, "id", id);
        if (id == 0)
            continue;
        for (DPHeadFoot* element : std::as_const(m_elements)) {
            if (element->GetId() == id && !element->IsGeneral()) {
                element->LoadFromXML(child);
                break;
            }
        }
    }
}

void DPHeadFootList::SaveToXML(const DXMLNodePtr& node, const char* name)
{
    // Common elements are saved by their document, not by every row showing them.
    for (DPHeadFoot* element : std::as_const(m_elements)) {
        if (element->IsGeneral())
            continue;
        const DXMLNodePtr child = DXMLCreate(node, name);
        DXMLSetAttrib(child, "id", element->GetId());
        element->SaveToXML(child);
    }
}

void DPHeadFootList::LoadLinesFromXML(const DXMLNodePtr& node, const char* name)
{
    for (const DXMLNodePtr& child : DXMLSelect(node, name)) {
        long line = -1;
        if (DXMLGetAttrib(child, "line", line))
            if (Line_t* object = LineObject(static_cast<int>(std::clamp(line, -1L, 100000L))))
                object->LoadFromXML(child);
    }
}

void DPHeadFootList::SaveLinesToXML(const DXMLNodePtr& node, const char* name)
{
    for (const auto& line : std::as_const(m_lines)) {
        if (!line->HasLook() && !line->IsFillPage())
            continue;
        const DXMLNodePtr child = DXMLCreate(node, name);
        DXMLSetAttrib(child, "line", long(line->GetLine()));
        line->SaveToXML(child);
    }
}

// ---- DPHeadFootContainer -----------------------------------------------------------

DPHeadFootContainer::DPHeadFootContainer()
    : m_head(this, false)
    , m_foot(this, true)
{
}

DPHeadFootContainer::~DPHeadFootContainer() = default;

namespace {

unsigned char KindOf(int page, int rowUse, int user)
{
    return static_cast<unsigned char>((page ? DPHeadFootList::kindPage : 0)
        | (rowUse ? DPHeadFootList::kindRowUse : 0) | (user ? DPHeadFootList::kindUser : 0));
}

} // namespace

void DPHeadFootContainer::HeadLineAdd(unsigned char kind)
{
    m_head.AddLine(kind);
}

void DPHeadFootContainer::HeadLineAdd(int page, int rowUse, int user)
{
    m_head.AddLine(KindOf(page, rowUse, user));
}

void DPHeadFootContainer::FootLineAdd(unsigned char kind)
{
    m_foot.AddLine(kind);
}

void DPHeadFootContainer::FootLineAdd(int page, int rowUse, int user)
{
    m_foot.AddLine(KindOf(page, rowUse, user));
}

void DPHeadFootContainer::FootFillPageAdd(unsigned char kind)
{
    m_foot.AddFillPage(kind);
}

void DPHeadFootContainer::FootFillPageAdd(int page, int rowUse, int user)
{
    m_foot.AddFillPage(KindOf(page, rowUse, user));
}

void DPHeadFootContainer::Add(DPHeadFootList& list, DPHeadFoot* hf, const DPSize* size)
{
    if (size) {
        // Checked first: a list without a line takes nothing, and the element
        // keeps its place.
        if (list.LineCount() == 0)
            throw std::invalid_argument("DPHeadFootContainer: no line");
        hf->SetContainer(this);
        if (Folion* print = GetPrint())
            hf->SetPrint(print);
        list.Add(hf, size, GetRow());
        return;
    }
    list.Add(hf, nullptr, nullptr);
    if (DPHeadFootCommon* common = hf->GetGeneral())
        common->Add(hf, this);
}

void DPHeadFootContainer::HeadAdd(DPHeadFoot& hf, long id, const QString& name, const DPSize& size)
{
    hf.SetId(id, name);
    Add(m_head, &hf, &size);
}

void DPHeadFootContainer::HeadAdd(DPHeadFoot& hf, long id, const DPSize& size)
{
    HeadAdd(hf, id, QString(), size);
}

void DPHeadFootContainer::HeadAdd(DPHeadFoot* hf, const DPSize& size)
{
    Add(m_head, hf, &size);
}

void DPHeadFootContainer::HeadAdd(DPHeadFoot& hf)
{
    Add(m_head, &hf, nullptr);
}

void DPHeadFootContainer::HeadAdd(DPHeadFoot* hf)
{
    Add(m_head, hf, nullptr);
}

void DPHeadFootContainer::FootAdd(DPHeadFoot& hf, long id, const QString& name, const DPSize& size)
{
    hf.SetId(id, name);
    Add(m_foot, &hf, &size);
}

void DPHeadFootContainer::FootAdd(DPHeadFoot& hf, long id, const DPSize& size)
{
    FootAdd(hf, id, QString(), size);
}

void DPHeadFootContainer::FootAdd(DPHeadFoot* hf, const DPSize& size)
{
    Add(m_foot, hf, &size);
}

void DPHeadFootContainer::FootAdd(DPHeadFoot& hf)
{
    Add(m_foot, &hf, nullptr);
}

void DPHeadFootContainer::FootAdd(DPHeadFoot* hf)
{
    Add(m_foot, hf, nullptr);
}

DPRow* DPHeadFootContainer::GetRow() const
{
    // Every container is the head-and-foot half of a row.
    return static_cast<DPRow*>(const_cast<DPHeadFootContainer*>(this));
}

Folion* DPHeadFootContainer::GetPrint() const
{
    return GetRow()->GetPrint();
}

DAvedeer* DPHeadFootContainer::GetPrinter() const
{
    Folion* print = GetPrint();
    return print ? print->GetPrinter() : nullptr;
}

int DPHeadFootContainer::GetPageHeightHead(DPPage& page)
{
    if (m_head.IsHeightPageChange())
        CalcolateHeightHead(page, 0);
    return m_nPageHeightHead;
}

int DPHeadFootContainer::GetRowUseHeightHead(DPPage& page)
{
    if (m_head.IsHeightRowUseChange())
        CalcolateHeightHead(page, 0);
    return m_nRowUseHeightHead;
}

int DPHeadFootContainer::GetUserHeightHead(DPPage& page)
{
    if (m_head.IsHeightUserChange())
        CalcolateHeightHead(page, 0);
    return m_nUserHeightHead;
}

int DPHeadFootContainer::GetPageHeightFoot(DPPage& page)
{
    if (m_foot.IsHeightPageChange())
        CalcolateHeightFoot(page, 0);
    return m_nPageHeightFoot;
}

int DPHeadFootContainer::GetRowUseHeightFoot(DPPage& page)
{
    if (m_foot.IsHeightRowUseChange())
        CalcolateHeightFoot(page, 0);
    return m_nRowUseHeightFoot;
}

int DPHeadFootContainer::GetUserHeightFoot(DPPage& page)
{
    if (m_foot.IsHeightUserChange())
        CalcolateHeightFoot(page, 0);
    return m_nUserHeightFoot;
}

void DPHeadFootContainer::CalcolateHeightHead(DPPage& page, int)
{
    DPPageLayout* layout = page.GetLayout();
    DPRow* row = GetRow();
    m_nPageHeightHead
        = layout ? layout->GetHeadFootHeight(row, false, DPHeadFootList::kindPage) : 0;
    m_nRowUseHeightHead
        = layout ? layout->GetHeadFootHeight(row, false, DPHeadFootList::kindRowUse) : 0;
    m_nUserHeightHead
        = layout ? layout->GetHeadFootHeight(row, false, DPHeadFootList::kindUser) : 0;
    m_head.HeightChangeReset();
}

void DPHeadFootContainer::CalcolateHeightFoot(DPPage& page, int)
{
    DPPageLayout* layout = page.GetLayout();
    DPRow* row = GetRow();
    m_nPageHeightFoot = layout ? layout->GetHeadFootHeight(row, true, DPHeadFootList::kindPage) : 0;
    m_nRowUseHeightFoot
        = layout ? layout->GetHeadFootHeight(row, true, DPHeadFootList::kindRowUse) : 0;
    m_nUserHeightFoot = layout ? layout->GetHeadFootHeight(row, true, DPHeadFootList::kindUser) : 0;
    m_foot.HeightChangeReset();
}

int DPHeadFootContainer::IsHeadIndexRef()
{
    return m_head.IsIndexRef();
}

int DPHeadFootContainer::IsFootIndexRef()
{
    return m_foot.IsIndexRef();
}

void DPHeadFootContainer::ProcessHeadFootChange(DPHeadFoot* hf)
{
    const int line = m_head.FindLine(hf);
    if (line >= 0)
        m_head.DataChange(line);
    else
        m_foot.DataChange(m_foot.FindLine(hf));
}

void DPHeadFootContainer::PaginateHeadFootChange(DPHeadFoot* hf)
{
    const int line = m_head.FindLine(hf);
    if (line >= 0)
        m_head.HeightChange(line);
    else
        m_foot.HeightChange(m_foot.FindLine(hf));
}

int DPHeadFootContainer::ProcessHeadFootIsChange(DPHeadFoot* hf)
{
    return m_head.FindLine(hf) >= 0 ? m_head.IsDataChange() : m_foot.IsDataChange();
}

namespace {

// The places of a line from left to right, and the position of an element there.
QList<DPRow::HeadFootPlace_t> SortedPlaces(const DPRow& row, bool foot, int line)
{
    QList<DPRow::HeadFootPlace_t> places = row.PlaceHeadFootLine(foot, 7, line);
    std::stable_sort(places.begin(), places.end(),
        [](const DPRow::HeadFootPlace_t& a, const DPRow::HeadFootPlace_t& b) {
            return a.left < b.left;
        });
    return places;
}

int PlaceOf(const QList<DPRow::HeadFootPlace_t>& places, const DPHeadFoot* element)
{
    for (int i = 0; i < places.size(); ++i)
        if (places[i].element == element)
            return i;
    return -1;
}

} // namespace

void DPHeadFootContainer::SetLeftBorder(DPHeadFoot* hf, const DPBorder& border)
{
    SetSideBorder(hf, border, false);
}

void DPHeadFootContainer::SetRightBorder(DPHeadFoot* hf, const DPBorder& border)
{
    SetSideBorder(hf, border, true);
}

void DPHeadFootContainer::SetSideBorder(DPHeadFoot* hf, const DPBorder& border, bool right)
{
    // The line between two neighbours is one: the neighbour on that side takes
    // it too, or the line's own edge when the element stands at the end.
    DPRow* row = GetRow();
    row->ArrangeColumn();
    for (const bool foot : {false, true}) {
        DPHeadFootList& list = foot ? m_foot : m_head;
        for (int number = 0; number < list.LineCount(); ++number) {
            const QList<DPRow::HeadFootPlace_t> places = SortedPlaces(*row, foot, number);
            const int at = PlaceOf(places, hf);
            if (at < 0)
                continue;
            DPHeadFoot* own = places[at].element;
            right ? own->SetRightBorder(border) : own->SetLeftBorder(border);
            own->SetProperty(DPObject::propertyCustom | DPObject::propertyChanged);
            const int next = right ? at + 1 : at - 1;
            if (next >= 0 && next < places.size()) {
                DPHeadFoot* neighbour = places[next].element;
                right ? neighbour->SetLeftBorder(border) : neighbour->SetRightBorder(border);
                neighbour->SetProperty(DPObject::propertyCustom | DPObject::propertyChanged);
            } else {
                DPHeadFootList::Line_t& line = *list.LineObject(number);
                right ? line.SetRightBorder(border) : line.SetLeftBorder(border);
                line.SetProperty(DPObject::propertyCustom | DPObject::propertyChanged);
            }
        }
    }
}

int DPHeadFootContainer::GetLeftBorder(const DPHeadFoot* hf, DPBorder& border) const
{
    return GetSideBorder(hf, border, false);
}

int DPHeadFootContainer::GetRightBorder(const DPHeadFoot* hf, DPBorder& border) const
{
    return GetSideBorder(hf, border, true);
}

int DPHeadFootContainer::GetSideBorder(const DPHeadFoot* hf, DPBorder& border, bool right) const
{
    DPRow* row = GetRow();
    row->ArrangeColumn();
    for (const bool foot : {false, true}) {
        const DPHeadFootList& list = foot ? m_foot : m_head;
        for (int number = 0; number < list.LineCount(); ++number) {
            const QList<DPRow::HeadFootPlace_t> places = SortedPlaces(*row, foot, number);
            const int at = PlaceOf(places, hf);
            if (at < 0)
                continue;
            const DPHeadFootList::Line_t* line = list.LineObject(number);
            if (!right) {
                if (at > 0 && !places[at - 1].element->GetRightBorder().IsNull())
                    border = places[at - 1].element->GetRightBorder();
                else if (at == 0 && !line->GetLeftBorder().IsNull())
                    border = line->GetLeftBorder();
                else
                    border = hf->GetLeftBorder();
                return 1;
            }
            const bool last = at + 1 == places.size();
            if (last && !line->GetRightBorder().IsNull())
                border = line->GetRightBorder();
            else if (!hf->GetRightBorder().IsNull() || last)
                border = hf->GetRightBorder();
            else
                border = places[at + 1].element->GetLeftBorder();
            return 1;
        }
    }
    return 0;
}

// ---- exports -------------------------------------------------------------------------

namespace {

// The pieces of a line from left to right.
QList<int> LeftToRight(const DPHeadFootLine_t& line)
{
    QList<int> order;
    for (int p = 0; p < line.pieces.size(); ++p)
        order.append(p);
    std::stable_sort(order.begin(), order.end(),
        [&line](int a, int b) { return line.pieces[a].place.left < line.pieces[b].place.left; });
    return order;
}

// A line that exports nothing: a fill-page line, one without pieces, or one whose
// elements have nothing to show.
bool ExportsNothing(const DPHeadFootLine_t& line)
{
    if (line.fill || line.pieces.isEmpty())
        return true;
    for (const DPHeadFootPiece_t& piece : line.pieces)
        if (!piece.place.element->GetText(0, -1).isEmpty())
            return false;
    return true;
}

} // namespace

void DPHeadFootList::WriteRowUseRtf(DPRtfWriteArchive& ar, DPSection* section)
{
    WriteRtf(ar, section, kindRowUse);
}

void DPHeadFootList::WriteUserRtf(DPRtfWriteArchive& ar, DPSection* section)
{
    WriteRtf(ar, section, kindUser);
}

void DPHeadFootList::WriteRowUseExcel(DPExcelWriteArchive& ar)
{
    WriteExcel(ar, kindRowUse);
}

void DPHeadFootList::WriteUserExcel(DPExcelWriteArchive& ar)
{
    WriteExcel(ar, kindUser);
}

void DPHeadFootList::WriteRtf(DPRtfWriteArchive& ar, DPSection* section, unsigned char kind)
{
    DPRow* row = m_pContainer ? m_pContainer->GetRow() : nullptr;
    if (!row || m_lines.isEmpty())
        return;
    const DPHeadFootLayout_t layout = DPArrangeHeadFoot(row, m_bFoot, kind);
    ScribaWriteRtfArchive& rtf = ar.m_archive;
    for (const DPHeadFootLine_t& line : layout.lines) {
        if (ExportsNothing(line))
            continue;
        const QList<int> order = LeftToRight(line);
        rtf.Control("trowd");
        rtf.Control("trgaph", 70);
        rtf.Control("trleft", -70);
        const int align = row->GetAlign();
        rtf.Control(align == 1 ? "trqc" : align == 2 ? "trqr" : "trql");
        rtf.Control("trhdr");
        int right = 0;
        for (int p : order) {
            const DPHeadFootPiece_t& piece = line.pieces[p];
            const DPHeadFoot* element = piece.place.element;
            // An element over several lines is one cell merged down.
            if (piece.below >= 0 && piece.above < 0)
                rtf.Control("clvmgf");
            else if (piece.above >= 0)
                rtf.Control("clvmrg");
            if (element->GetAlign() == DPPage::alignBottom)
                rtf.Control("clvertalb");
            else if (element->GetAlign() == DPPage::alignVCenter)
                rtf.Control("clvertalc");
            if (element->GetOrientation() == 900)
                rtf.Control("cltxbtlr");
            else if (element->GetOrientation() == 2700)
                rtf.Control("cltxtbrl");
            DPHeadFootLeftEdge(line, piece).WriteRtf(rtf, "clbrdrl");
            DPHeadFootRightEdge(line, piece).WriteRtf(rtf, "clbrdrr");
            element->GetTopBorder().WriteRtf(rtf, "clbrdrt");
            element->GetBottomBorder().WriteRtf(rtf, "clbrdrb");
            right += section ? section->PixelToMetric(piece.place.width) : piece.place.width;
            rtf.Control("cellx", right);
        }
        for (int p : order) {
            const DPHeadFootPiece_t& piece = line.pieces[p];
            rtf.Control("pard");
            rtf.Control("intbl");
            if (piece.above < 0) {
                DPRtfCell cell(rtf);
                piece.place.element->WriteRtf(rtf);
            }
            rtf.Control("cell");
        }
        rtf.Control("row");
        rtf.Control("pard");
    }
}

void DPHeadFootList::WriteExcel(DPExcelWriteArchive& ar, unsigned char kind)
{
    DPRow* row = m_pContainer ? m_pContainer->GetRow() : nullptr;
    if (!row || m_lines.isEmpty())
        return;
    const DPHeadFootLayout_t layout = DPArrangeHeadFoot(row, m_bFoot, kind);
    // The grid: every edge of a piece of the lines that stand on the columns.
    QList<int> grid;
    for (const DPHeadFootLine_t& line : layout.lines) {
        if (line.fill || !line.bound)
            continue;
        for (const DPHeadFootPiece_t& piece : line.pieces) {
            grid.append(piece.place.left);
            grid.append(piece.place.left + piece.place.width);
        }
    }
    std::sort(grid.begin(), grid.end());
    grid.erase(std::unique(grid.begin(), grid.end()), grid.end());
    for (int l = 0; l < layout.lines.size(); ++l) {
        const DPHeadFootLine_t& line = layout.lines[l];
        if (ExportsNothing(line))
            continue;
        ar.AddRow();
        int index = 0;
        for (int p : LeftToRight(line)) {
            const DPHeadFootPiece_t& piece = line.pieces[p];
            if (piece.above < 0) {
                const int firstRow = ar.GetRowStart();
                int lastRow = firstRow;
                for (int below = piece.below, n = l + 1; below >= 0 && n < layout.lines.size();
                     below = layout.lines[n++].pieces[below].below)
                    ++lastRow;
                int firstColumn = index;
                int lastColumn = index;
                if (line.bound) {
                    firstColumn = static_cast<int>(grid.indexOf(piece.place.left));
                    lastColumn
                        = static_cast<int>(grid.indexOf(piece.place.left + piece.place.width)) - 1;
                }
                ar.SetColumn(firstColumn, std::max(firstColumn, lastColumn));
                ar.SetRow(firstRow, lastRow);
                piece.place.element->WriteExcel(ar);
                ar.SetRow(firstRow, -1);
                index = firstColumn;
            }
            ++index;
        }
    }
}
