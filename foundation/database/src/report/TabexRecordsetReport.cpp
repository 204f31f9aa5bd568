// The report tree. Elements come from a pool in blocks of ten with a free list;
// each element's module data lives in a zeroed block beside it, so filing many
// thousands of rows allocates nothing per row. Children are kept sorted as they
// are filed: every lookup is a scan of one parent's children.

#include <tabex/TabexRecordsetReport.h>

#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>
#include <tabex/TabexRecordset.h>

#include "library/TabexProgressSlot.h"

#include <kernix/DByteBuffer.h>
#include <kernix/DProgress.h>

#include <scriba/ScribaDocument.h>

#include <tabex/TabexBookmark.h>

#include <QPair>

#include <cstring>
#include <utility>

namespace {

constexpr int kBlock = 10;
constexpr int kAlign = 16;

// The rows of a group's recordset as the tree needs them, from the rows the
// recordset holds in memory: whether a row is there, its ancestors, whether it
// has children and its insertion order.
struct RecordsetRows
{
    TabexRecordset* rs;

    TabexBookmark Bookmark(long id) const { return rs->GetBookmark(id); }
    bool Exists(long id) const { return !Bookmark(id).IsNull(); }
    bool HasChildren(long id) const
    {
        const TabexBookmark b = Bookmark(id);
        return !b.IsNull() && !rs->GetFirstChildren(b).IsNull();
    }
    long InsOrder(const TabexBookmark& b) const
    {
        if (rs->GetInsOrderIndex() < 0)
            return 0;
        try {
            rs->MoveBookmark(b);
            return rs->GetInsOrderValue();
        } catch (const DException&) {
            return 0;
        }
    }
    // The row and its ancestors, the topmost first, with their orders.
    QList<QPair<long, long>> Path(long id) const
    {
        QList<TabexBookmark> chain;
        for (TabexBookmark b = Bookmark(id); !b.IsNull(); b = rs->GetParent(b))
            chain.prepend(b);
        QList<QPair<long, long>> path;
        for (const TabexBookmark& b : std::as_const(chain))
            path.append({rs->GetId(b), InsOrder(b)});
        return path;
    }
};

// The first node from `x` on, stepping along `link`, that the report prints.
TabexReportPosition* firstPrintable(TabexRecordsetReport& report, TabexReportPosition* x,
    TabexReportPosition* TabexReportPosition::*link)
{
    while (x && !report.IsPrintable(x))
        x = x->*link;
    return x;
}

} // namespace

// ---- group ----

TabexRecordsetReportGroup::TabexRecordsetReportGroup() = default;

// A copy is a group of no report until it is added to one: only the groups in a
// report's list are known to it, and only those are told when it goes.
TabexRecordsetReportGroup::TabexRecordsetReportGroup(const TabexRecordsetReportGroup& other)
    : m_lId(other.m_lId)
    , m_strName(other.m_strName)
    , m_strShortName(other.m_strShortName)
    , m_pRecordset(other.m_pRecordset)
{
}

TabexRecordsetReportGroup& TabexRecordsetReportGroup::operator=(
    const TabexRecordsetReportGroup& other)
{
    m_lId = other.m_lId;
    m_strName = other.m_strName;
    m_strShortName = other.m_strShortName;
    m_pRecordset = other.m_pRecordset;
    return *this;
}

// Modules often keep their groups as members of their report, or declare them
// after it: such a group dies first, and the report must not reach it later.
TabexRecordsetReportGroup::~TabexRecordsetReportGroup()
{
    if (m_pReport)
        m_pReport->ForgetGroup(this);
}

void TabexRecordsetReportGroup::RemoveAll()
{
}

TabexReportPosition* TabexRecordsetReportGroup::GetNode(KeyBase* key, TabexReportPosition* parent)
{
    if (m_pRecordset && key) {
        const auto* row = dynamic_cast<KeyRecordset*>(key);
        return GetNodeRecordsetInsOrder(m_pRecordset, row ? row->m_lId : 0, parent, 0, -1, false);
    }
    return GetNodeLevelNull(parent, -1, 0, m_pRecordset);
}

TabexRecordsetReportGroup::KeyBase* TabexRecordsetReportGroup::KeyCreate()
{
    return new KeyRecordset(0);
}

int TabexRecordsetReportGroup::GetKey(TabexReportPosition* position, KeyBase* key)
{
    auto* row = dynamic_cast<KeyRecordset*>(key);
    if (!row || !position)
        return 0;
    row->m_lId = position->id;
    return 1;
}

QString TabexRecordsetReportGroup::GetCode(TabexReportPosition*)
{
    return {};
}

void TabexRecordsetReportGroup::GetText(
    TabexReportPosition*, QString*, DByteBuffer*, int, QStringList*)
{
}

int TabexRecordsetReportGroup::OnGetNodeLevelOrder(long, long)
{
    return 0;
}

long TabexRecordsetReportGroup::GetNodeRecordsetLongOrderValue(TabexRecordset*, long id, long)
{
    return id;
}

QString TabexRecordsetReportGroup::GetNodeRecordsetStringOrderValue(TabexRecordset*, long id, long)
{
    return QString::number(id);
}

bool TabexRecordsetReportGroup::IsPrintable(TabexReportPosition*)
{
    return true;
}

QString TabexRecordsetReportGroup::GetIndexPrintName()
{
    return {};
}

void TabexRecordsetReportGroup::Print(TabexReportPosition*, ScribaDocument&)
{
}

bool TabexRecordsetReportGroup::Print(TabexReportPosition* position, int typePrint)
{
    if (!IsPrintable(position))
        return false;
    if (m_pReport) {
        m_pReport->OnPrintBegin(position, typePrint);
        m_pReport->OnPrint(position, typePrint);
        m_pReport->OnPrintEnd(position, typePrint);
    }
    return true;
}

bool TabexRecordsetReportGroup::PrintHead(TabexReportPosition*, int)
{
    return false;
}

bool TabexRecordsetReportGroup::IsPrintNewPage(TabexReportPosition*, int)
{
    return false;
}

void TabexRecordsetReportGroup::SetCanPrintOption(bool)
{
}

void TabexRecordsetReportGroup::SetCanPrintOptionSummary(bool can)
{
    if (Option* option = GetOption()) {
        option->m_bCanPrintSummary = can;
        option->m_bCanPrintTotal = can;
    }
}

TabexRecordsetReportGroup::Option* TabexRecordsetReportGroup::GetOption()
{
    return nullptr;
}

TabexReportPosition* TabexRecordsetReportGroup::GetNodeLevelNull(
    TabexReportPosition* parent, int nullPosition, long type, TabexRecordset* recordset)
{
    return m_pReport ? m_pReport->GetNodeLevelNull(m_nIndex, parent, nullPosition, type, recordset)
                     : nullptr;
}

TabexReportPosition* TabexRecordsetReportGroup::GetNodeLevelIdOrder(
    long id, TabexReportPosition* parent, long type, int nullPosition)
{
    return m_pReport ? m_pReport->GetNodeLevelIdOrder(m_nIndex, id, parent, type, nullPosition)
                     : nullptr;
}

TabexReportPosition* TabexRecordsetReportGroup::GetNodeLevelLongOrder(long id,
    TabexReportPosition* parent, long order, bool merge, long type, TabexRecordset* recordset,
    int nullPosition)
{
    return m_pReport ? m_pReport->GetNodeLevelLongOrder(
               m_nIndex, id, parent, order, merge, type, recordset, nullPosition)
                     : nullptr;
}

TabexReportPosition* TabexRecordsetReportGroup::GetNodeLevelStringOrder(long id,
    TabexReportPosition* parent, const QString& order, bool merge, long type,
    TabexRecordset* recordset, int nullPosition)
{
    return m_pReport ? m_pReport->GetNodeLevelStringOrder(
               m_nIndex, id, parent, order, merge, type, recordset, nullPosition)
                     : nullptr;
}

TabexReportPosition* TabexRecordsetReportGroup::GetNodeLevelOrder(long id,
    TabexReportPosition* parent, bool merge, long type, TabexRecordset* recordset, int nullPosition)
{
    return m_pReport
        ? m_pReport->GetNodeLevelOrder(m_nIndex, id, parent, merge, type, recordset, nullPosition)
        : nullptr;
}

TabexReportPosition* TabexRecordsetReportGroup::GetNodeRecordsetInsOrder(TabexRecordset* recordset,
    long id, TabexReportPosition* parent, long type, int nullPosition, bool children)
{
    return m_pReport ? m_pReport->GetNodeRecordsetInsOrder(
               m_nIndex, recordset, id, parent, type, nullPosition, children)
                     : nullptr;
}

TabexReportPosition* TabexRecordsetReportGroup::GetNodeRecordset(TabexRecordset* recordset, long id,
    TabexReportPosition* parent, bool stringOrder, bool merge, long type, int nullPosition)
{
    return m_pReport ? m_pReport->GetNodeRecordset(
               m_nIndex, recordset, id, parent, stringOrder, merge, type, nullPosition)
                     : nullptr;
}

TabexReportPosition* TabexRecordsetReportGroup::GetNodeRecordset(
    TabexRecordset* recordset, long id, TabexReportPosition* parent, long type, int nullPosition)
{
    return GetNodeRecordset(recordset, id, parent, false, true, type, nullPosition);
}

// ---- report: groups ----

TabexRecordsetReport::TabexRecordsetReport() = default;

TabexRecordsetReport::~TabexRecordsetReport()
{
    RemoveAll();
}

void TabexRecordsetReport::RemoveAll()
{
    RemoveAllNodes();
    const QList<TabexRecordsetReportGroup*> groups = std::exchange(m_groups, {});
    for (TabexRecordsetReportGroup* g : groups) {
        g->RemoveAll();
        if (g->m_pReport == this) {
            g->m_pReport = nullptr;
            g->m_nIndex = -1;
        }
    }
}

// The elements were filed by levels that no longer stand: they go with the
// group.
void TabexRecordsetReport::ForgetGroup(TabexRecordsetReportGroup* group)
{
    const qsizetype index = m_groups.indexOf(group);
    if (index < 0)
        return;
    RemoveAllNodes();
    m_groups.removeAt(index);
    for (qsizetype i = index; i < m_groups.size(); ++i)
        if (m_groups[i]->m_pReport == this)
            m_groups[i]->m_nIndex = int(i);
    group->m_pReport = nullptr;
    group->m_nIndex = -1;
}

void TabexRecordsetReport::AddGroup(long id, const QString& name, TabexRecordsetReportGroup* group)
{
    if (!group)
        return;
    group->m_lId = id;
    group->m_strName = name;
    group->m_pReport = this;
    m_groups.append(group);
    group->m_nIndex = int(m_groups.size()) - 1;
}

void TabexRecordsetReport::AddAllGroups(TabexRecordsetReportOption* option)
{
    m_pOption = option;
    if (!option)
        return;
    for (int i = 0; i < option->CountGroup(); ++i)
        AddGroup(option->GetGroup(i)->GetId(), option->GetGroup(i)->GetName(), option->GetGroup(i));
}

void TabexRecordsetReport::AddGroups(TabexRecordsetReportOption* option)
{
    m_pOption = option;
    if (option)
        AddGroups(option, option->GetSelected());
}

void TabexRecordsetReport::AddGroups(
    TabexRecordsetReportOption* option, const TabexRecordsetReportOptionSelected& selected)
{
    m_pOption = option;
    if (!option)
        return;
    for (int i = 0; i < selected.GetSize(); ++i) {
        const int index = option->FindGroup(selected.GetAt(i));
        if (index >= 0) {
            TabexRecordsetReportGroup* g = option->GetGroup(index);
            AddGroup(g->GetId(), g->GetName(), g);
        }
    }
}

void TabexRecordsetReport::GetSelected(TabexRecordsetReportOptionSelected& selected) const
{
    selected.RemoveAll();
    for (const TabexRecordsetReportGroup* g : m_groups)
        selected.Add(g->GetId());
}

TabexRecordsetReportGroup* TabexRecordsetReport::GetGroupIndex(int index) const
{
    if (index < 0 || index >= m_groups.size())
        return nullptr;
    return m_groups[index];
}

TabexRecordsetReportGroup* TabexRecordsetReport::GetGroup(long id) const
{
    for (TabexRecordsetReportGroup* g : m_groups)
        if (g->GetId() == id)
            return g;
    return nullptr;
}

int TabexRecordsetReport::IndexGroup(long id) const
{
    const TabexRecordsetReportGroup* g = GetGroup(id);
    return g ? g->m_nIndex : -1;
}

int TabexRecordsetReport::IndexGroup(POSITION* p) const
{
    return !p || IsGroupNull(p) ? -1 : p->group;
}

TabexRecordsetReportGroup* TabexRecordsetReport::GetGroup(POSITION* p) const
{
    return !p || IsGroupNull(p) ? nullptr : m_groups[p->group];
}

long TabexRecordsetReport::GetGroupId(POSITION* p) const
{
    const TabexRecordsetReportGroup* g = GetGroup(p);
    return g ? g->GetId() : 0;
}

// ---- report: element pool ----

TabexReportPosition* TabexRecordsetReport::NewNode(
    int group, long id, long order, const QString& text)
{
    if (!m_pFree) {
        auto block = std::make_unique<TabexRecordsetReportNode[]>(kBlock);
        unsigned char* extra = nullptr;
        const int stride = (m_nExtraData + kAlign - 1) / kAlign * kAlign;
        if (stride > 0) {
            auto bytes = std::make_unique<unsigned char[]>(size_t(stride) * kBlock + kAlign);
            extra = bytes.get();
            m_extraBlocks.push_back(std::move(bytes));
        }
        for (int i = 0; i < kBlock; ++i) {
            block[i].extra = extra ? extra + size_t(i) * size_t(stride) : nullptr;
            block[i].next = m_pFree;
            m_pFree = &block[i];
        }
        m_blocks.push_back(std::move(block));
    }
    POSITION* p = m_pFree;
    m_pFree = p->next;
    unsigned char* extra = p->extra;
    *p = TabexRecordsetReportNode();
    p->extra = extra;
    p->group = group;
    p->id = id;
    p->numberOrder = order;
    p->stringOrder = text;
    if (extra) {
        std::memset(extra, 0, size_t(m_nExtraData));
        ConstructExtraData(extra);
    }
    ++m_nNodes;
    return p;
}

void TabexRecordsetReport::Unlink(POSITION* p)
{
    if (p->prev)
        p->prev->next = p->next;
    else if (p->parent)
        p->parent->child = p->next;
    if (p->next)
        p->next->prev = p->prev;
    if (p == m_pRoot)
        m_pRoot = nullptr;
    p->next = p->prev = p->parent = nullptr;
}

void TabexRecordsetReport::FreeSubtree(POSITION* p)
{
    for (POSITION* c = p->child; c;) {
        POSITION* next = c->next;
        FreeSubtree(c);
        c = next;
    }
    if (p->extra)
        DestructExtraData(p->extra);
    p->child = nullptr;
    p->stringOrder.clear();
    p->next = m_pFree;
    m_pFree = p;
    --m_nNodes;
}

void TabexRecordsetReport::RemoveAllNodes()
{
    if (m_pRoot) {
        POSITION* root = m_pRoot;
        Unlink(root);
        FreeSubtree(root);
    }
    m_pFree = nullptr;
    m_blocks.clear();
    m_extraBlocks.clear();
    m_nNodes = 0;
}

void TabexRecordsetReport::TestRoot()
{
    if (!m_pRoot)
        m_pRoot = NewNode(-1, 0, 0, QString());
}

// ---- report: filing ----

TabexReportPosition* TabexRecordsetReport::Level(Kind kind, int g, long id, POSITION* parent,
    long order, const QString& text, bool merge, long type, TabexRecordset* recordset,
    int nullPosition)
{
    if (!parent)
        return nullptr;
    POSITION* last = nullptr;
    POSITION* x = parent->child;
    while (x && x->group < g) {
        last = x;
        x = x->next;
    }
    while (x && x->group == g && x->type < type) {
        last = x;
        x = x->next;
    }
    POSITION* first = x;
    const auto inRun = [&](POSITION* n) { return n && n->group == g && n->type == type; };
    for (POSITION* m = first; inRun(m); m = m->next) {
        const bool match = kind == Kind::Null ? m->id == 0
            : kind == Kind::Id                ? m->id == id
                                              : m->recordset == recordset && m->id == id;
        if (match)
            return m;
    }
    const int np = nullPosition == -1 ? m_nNullPosition : nullPosition;
    if (kind == Kind::Null) {
        if (np == 1)
            while (inRun(x)) {
                last = x;
                x = x->next;
            }
    } else {
        if (inRun(x) && x->id == 0 && np == 0) {
            last = x;
            x = x->next;
        }
        while (inRun(x) && x->id != 0) {
            int cmp;
            switch (kind) {
            case Kind::Id:
                cmp = x->id < id ? -1 : (x->id > id ? 1 : 0);
                break;
            case Kind::Long:
                cmp = x->numberOrder < order ? -1 : (x->numberOrder > order ? 1 : 0);
                break;
            case Kind::String:
                cmp = x->stringOrder.compare(text, Qt::CaseSensitive);
                break;
            default:
                cmp = m_groups[g]->OnGetNodeLevelOrder(x->id, id);
                break;
            }
            if (cmp > 0)
                break;
            if (cmp == 0 && merge)
                return x;
            last = x;
            x = x->next;
        }
    }
    POSITION* n = nullptr;
    switch (kind) {
    case Kind::Null:
        n = NewNode(g, 0, 0, QString());
        n->recordset = recordset;
        break;
    case Kind::Id:
        n = NewNode(g, id, id, QString());
        break;
    case Kind::Long:
        n = NewNode(g, id, order, QString());
        n->recordset = recordset;
        break;
    case Kind::String:
        n = NewNode(g, id, 0, text);
        n->recordset = recordset;
        break;
    case Kind::Custom:
        n = NewNode(g, id, 0, QString());
        n->recordset = recordset;
        break;
    }
    n->type = type;
    n->parent = parent;
    if (last) {
        n->next = last->next;
        n->prev = last;
        if (last->next)
            last->next->prev = n;
        last->next = n;
    } else {
        n->next = parent->child;
        if (parent->child)
            parent->child->prev = n;
        parent->child = n;
    }
    return n;
}

TabexReportPosition* TabexRecordsetReport::GetNodeLevelNull(
    int g, POSITION* parent, int nullPosition, long type, TabexRecordset* recordset)
{
    return Level(Kind::Null, g, 0, parent, 0, QString(), false, type, recordset, nullPosition);
}

TabexReportPosition* TabexRecordsetReport::GetNodeLevelIdOrder(
    int g, long id, POSITION* parent, long type, int nullPosition)
{
    return Level(Kind::Id, g, id, parent, id, QString(), false, type, nullptr, nullPosition);
}

TabexReportPosition* TabexRecordsetReport::GetNodeLevelLongOrder(int g, long id, POSITION* parent,
    long order, bool merge, long type, TabexRecordset* recordset, int nullPosition)
{
    return Level(Kind::Long, g, id, parent, order, QString(), merge, type, recordset, nullPosition);
}

TabexReportPosition* TabexRecordsetReport::GetNodeLevelStringOrder(int g, long id, POSITION* parent,
    const QString& order, bool merge, long type, TabexRecordset* recordset, int nullPosition)
{
    return Level(Kind::String, g, id, parent, 0, order, merge, type, recordset, nullPosition);
}

TabexReportPosition* TabexRecordsetReport::GetNodeLevelOrder(int g, long id, POSITION* parent,
    bool merge, long type, TabexRecordset* recordset, int nullPosition)
{
    if (g < 0 || g >= m_groups.size())
        return nullptr;
    return Level(Kind::Custom, g, id, parent, 0, QString(), merge, type, recordset, nullPosition);
}

TabexReportPosition* TabexRecordsetReport::GetNodeRecordsetInsOrder(int g,
    TabexRecordset* recordset, long id, POSITION* parent, long type, int nullPosition,
    bool children)
{
    const RecordsetRows rows {recordset};
    if (id == 0 || !recordset || !rows.Exists(id))
        return GetNodeLevelNull(g, parent, nullPosition, type, recordset);
    for (const auto& [row, order] : rows.Path(id))
        parent = GetNodeLevelLongOrder(g, row, parent, order, false, type, recordset, -1);
    if (children && rows.HasChildren(id))
        parent = GetNodeLevelNull(g, parent, nullPosition, type, recordset);
    return parent;
}

TabexReportPosition* TabexRecordsetReport::GetNodeRecordset(int g, TabexRecordset* recordset,
    long id, POSITION* parent, bool stringOrder, bool merge, long type, int nullPosition)
{
    const RecordsetRows rows {recordset};
    if (id == 0 || !recordset || !rows.Exists(id) || g < 0 || g >= m_groups.size())
        return GetNodeLevelNull(g, parent, nullPosition, type, recordset);
    TabexRecordsetReportGroup* group = m_groups[g];
    for (const auto& step : rows.Path(id)) {
        const long row = step.first;
        if (stringOrder)
            parent = GetNodeLevelStringOrder(g, row, parent,
                group->GetNodeRecordsetStringOrderValue(recordset, row, type), merge, type,
                recordset, -1);
        else
            parent = GetNodeLevelLongOrder(g, row, parent,
                group->GetNodeRecordsetLongOrderValue(recordset, row, type), merge, type, recordset,
                -1);
    }
    return parent;
}

TabexReportPosition* TabexRecordsetReport::GetNode(TabexRecordsetReportKey& key, bool data)
{
    TestRoot();
    POSITION* p = m_pRoot;
    for (TabexRecordsetReportGroup* g : std::as_const(m_groups))
        p = g->GetNode(key.Get(g->GetId()), p);
    if (data && p)
        p->data = true;
    return p;
}

int TabexRecordsetReport::GetKey(POSITION* position, TabexRecordsetReportKey& key)
{
    key.RemoveAll();
    if (!position)
        return 0;
    int previous = -2;
    for (POSITION* e = position; e; e = e->parent) {
        if (e->group >= 0 && e->group != previous && e->group < m_groups.size()) {
            TabexRecordsetReportGroup* g = m_groups[e->group];
            TabexRecordsetReportGroup::KeyBase* value = key.Create(g);
            if (!value || !g->GetKey(e, value))
                return 0;
        }
        previous = e->group;
    }
    return 1;
}

int TabexRecordsetReport::RemoveNode(POSITION* p)
{
    if (!p || p == m_pRoot || IsGroupNull(p))
        return 0;
    POSITION* parent = p->parent;
    Unlink(p);
    FreeSubtree(p);
    while (parent && parent != m_pRoot && !parent->data && !parent->child) {
        POSITION* up = parent->parent;
        Unlink(parent);
        FreeSubtree(parent);
        parent = up;
    }
    return 1;
}

int TabexRecordsetReport::RemoveNodes(DProgress* progress)
{
    TabexRecordsetReportForEach walk(*this, true, false);
    if (progress)
        walk.SetProgress(progress, TabexLoadString(TabexString::ReportRemoving));
    POSITION* pending = nullptr;
    POSITION* when = nullptr;
    while (walk.next()) {
        if (progress && progress->CheckCancel())
            return 0;
        POSITION* e = walk.position();
        if (pending && e == when) {
            RemoveNode(pending);
            pending = when = nullptr;
        }
        if (!pending && walk.IsEnd() && IsPrintable(e) && !GetFirstChildrenPrintable(e)
            && OnRemoveNodes(e)) {
            pending = e;
            when = e->next;
            if (!when) {
                for (POSITION* up = e->parent; up && !up->data; up = up->parent) {
                    if (up->next) {
                        when = up->next;
                        break;
                    }
                    if (up->prev) {
                        when = up->parent;
                        break;
                    }
                }
            }
        }
    }
    if (pending)
        RemoveNode(pending);
    return 1;
}

// ---- report: navigation ----

TabexReportPosition* TabexRecordsetReport::GetFirstChildren(POSITION* p, long groupId) const
{
    const int index = IndexGroup(groupId);
    if (!p || index < 0)
        return nullptr;
    for (POSITION* c = p->child; c; c = c->next)
        if (c->group == index)
            return c;
    return nullptr;
}

int TabexRecordsetReport::CountChildren(POSITION* p) const
{
    int n = 0;
    for (POSITION* c = p ? p->child : nullptr; c; c = c->next)
        ++n;
    return n;
}

int TabexRecordsetReport::CountChildren(POSITION* p, long groupId) const
{
    const int index = IndexGroup(groupId);
    int n = 0;
    for (POSITION* c = p ? p->child : nullptr; c; c = c->next)
        if (index >= 0 && c->group == index)
            ++n;
    return n;
}

int TabexRecordsetReport::CountAllChildren(POSITION* p) const
{
    int n = 0;
    for (POSITION* c = p ? p->child : nullptr; c; c = c->next)
        n += 1 + CountAllChildren(c);
    return n;
}

int TabexRecordsetReport::GetLevel(POSITION* p) const
{
    if (!p)
        return -1;
    int n = 0;
    for (POSITION* a = p->parent; a; a = a->parent)
        ++n;
    return n;
}

int TabexRecordsetReport::GetLevelSameGroup(POSITION* p) const
{
    if (!p)
        return -1;
    int n = 0;
    for (POSITION* a = p->parent; a && a->group == p->group; a = a->parent)
        ++n;
    return n;
}

int TabexRecordsetReport::GetLevelSameGroupAndType(POSITION* p) const
{
    if (!p)
        return -1;
    int n = 0;
    for (POSITION* a = p->parent; a && a->group == p->group && a->type == p->type; a = a->parent)
        ++n;
    return n;
}

bool TabexRecordsetReport::IsPrintable(POSITION* p)
{
    if (!p)
        return false;
    TabexRecordsetReportGroup* g = GetGroup(p);
    return !g || g->IsPrintable(p);
}

TabexReportPosition* TabexRecordsetReport::GetParentPrintable(POSITION* p)
{
    return firstPrintable(*this, p ? p->parent : nullptr, &POSITION::parent);
}

TabexReportPosition* TabexRecordsetReport::GetFirstChildrenPrintable(POSITION* p)
{
    return firstPrintable(*this, p ? p->child : nullptr, &POSITION::next);
}

TabexReportPosition* TabexRecordsetReport::GetNextPrintable(POSITION* p)
{
    return firstPrintable(*this, p ? p->next : nullptr, &POSITION::next);
}

TabexReportPosition* TabexRecordsetReport::GetPrevPrintable(POSITION* p)
{
    return firstPrintable(*this, p ? p->prev : nullptr, &POSITION::prev);
}

int TabexRecordsetReport::GetLevelPrintable(POSITION* p)
{
    int n = 0;
    for (POSITION* a = p ? p->parent : nullptr; a && a != m_pRoot; a = a->parent)
        if (IsPrintable(a))
            ++n;
    return n;
}

int TabexRecordsetReport::CountChildrenPrintable(POSITION* p)
{
    int n = 0;
    for (POSITION* c = GetFirstChildrenPrintable(p); c; c = GetNextPrintable(c))
        ++n;
    return n;
}

// ---- report: printing queries ----

void TabexRecordsetReport::Print(POSITION* p, ScribaDocument& document)
{
    document.Empty();
    document.InitTable();
    if (!p || IsRoot(p))
        return;
    QList<POSITION*> levels;
    for (POSITION* x = IsPrintable(p) ? p : GetParentPrintable(p); x && !IsRoot(x);
         x = GetParentPrintable(x))
        levels.prepend(x);
    for (POSITION* x : std::as_const(levels))
        if (TabexRecordsetReportGroup* g = GetGroup(x))
            g->Print(x, document);
}

bool TabexRecordsetReport::Print(POSITION* p, int type)
{
    TabexRecordsetReportGroup* g = GetGroup(p);
    return g && g->Print(p, type);
}

bool TabexRecordsetReport::PrintHead(POSITION* p, int type)
{
    if (type == typePrintHead || type == typePrintDetail) {
        for (qsizetype i = m_groups.size() - 1; i >= 0; --i)
            if (m_groups[i]->PrintHead(p, type))
                return true;
        return false;
    }
    if (type == typePrintSummary) {
        TabexRecordsetReportGroup* g = GetGroup(p);
        return g && g->PrintHead(p, type);
    }
    return false;
}

TabexReportPosition* TabexRecordsetReportGroup::GetPrintHead(TabexReportPosition* p, int type)
{
    if (!m_pReport || !p)
        return nullptr;
    if (type == TabexRecordsetReport::typePrintHead
        || type == TabexRecordsetReport::typePrintDetail) {
        if (m_nIndex < m_pReport->IndexGroup(p)) {
            while (p && m_pReport->IndexGroup(p) > m_nIndex)
                p = m_pReport->GetParentPrintable(p);
        } else {
            while (p && m_pReport->IndexGroup(p) < m_nIndex)
                p = m_pReport->GetFirstChildrenPrintable(p);
        }
    }
    return p && m_pReport->GetGroupId(p) == m_lId ? p : nullptr;
}

int TabexRecordsetReport::GetIndexPrintLevel(POSITION* p)
{
    int n = 0;
    for (POSITION* a = p ? p->parent : nullptr; a; a = a->parent) {
        TabexRecordsetReportGroup* g = GetGroup(a);
        if (g && g->IsPrintable(a) && !g->GetIndexPrintName().isEmpty())
            ++n;
    }
    return n;
}

bool TabexRecordsetReport::IsPrintNewPage(POSITION* p, int type)
{
    if (m_groups.isEmpty())
        return false;
    if (type == typePrintSummary) {
        const int index = p && IndexGroup(p) >= 0 ? IndexGroup(p) + 1 : 0;
        return index < m_groups.size() && m_groups[index]->IsPrintNewPage(p, type);
    }
    if ((type != typePrintHead && type != typePrintDetail) || !p)
        return false;
    // The first element of a group under its parent never breaks the page, nor
    // does one below a printable element of its own group.
    bool stopped = false;
    for (POSITION* x = p; x && x->group == p->group; x = x->parent) {
        if (x != p && IsPrintable(x))
            return false;
        if (x->prev) {
            stopped = true;
            break;
        }
    }
    if (!stopped)
        return false;
    if (p != m_pRoot && !IsGroupNull(p))
        return m_groups[p->group]->IsPrintNewPage(p, type);
    POSITION* c = GetFirstChildrenPrintable(p);
    return c && !IsGroupNull(c) && m_groups[c->group]->IsPrintNewPage(c, type);
}

bool TabexRecordsetReport::IsGroupOptionSummary(POSITION* p)
{
    if (!p)
        return true;
    for (POSITION* x = GetFirstChildrenPrintable(p); x; x = GetFirstChildrenPrintable(x)) {
        TabexRecordsetReportGroup* g = GetGroup(x);
        TabexRecordsetReportGroup::Option* o = g ? g->GetOption() : nullptr;
        if (o && o->m_bCanPrintSummary)
            return o->IsPrintSummary();
    }
    return false;
}

bool TabexRecordsetReport::IsGroupOptionSummary(int index)
{
    for (qsizetype i = qMax(index + 1, 0); i < m_groups.size(); ++i) {
        TabexRecordsetReportGroup::Option* o = m_groups[i]->GetOption();
        if (o && o->m_bCanPrintSummary)
            return o->IsPrintSummary();
    }
    return false;
}

bool TabexRecordsetReport::IsGroupOptionSummaryTotal(POSITION* p)
{
    return !p || IsGroupOptionSummaryTotal(p->group);
}

bool TabexRecordsetReport::IsGroupOptionSummaryTotal(int index)
{
    TabexRecordsetReportGroup* g = GetGroupIndex(index);
    if (!g)
        return true;
    TabexRecordsetReportGroup::Option* o = g->GetOption();
    return !o || o->IsPrintSummaryTotal();
}

QString TabexRecordsetReport::GetCode(POSITION* p)
{
    QString out;
    int lastGroup = -2;
    for (POSITION* e = p; e; e = e->parent) {
        if (IsGroupNull(e) || e->group == lastGroup)
            continue;
        lastGroup = e->group;
        const QString code = m_groups[e->group]->GetCode(e);
        if (code.isEmpty())
            continue;
        out = out.isEmpty() ? code : code + QStringLiteral(" - ") + out;
    }
    return out;
}

TabexReportPosition* TabexRecordsetReport::Find(const QString& code)
{
    if (code.isEmpty() || !m_pRoot || !m_pRoot->child)
        return nullptr;
    struct FindStack_t
    {
        POSITION* node;
        QString text;
    };
    QList<FindStack_t> stack {{m_pRoot->child, code.trimmed()}};
    while (!stack.isEmpty()) {
        const FindStack_t top = stack.last();
        if (top.node->next)
            stack.last().node = top.node->next;
        else
            stack.removeLast();
        POSITION* e = top.node;
        const QString& t = top.text;
        if (IsPrintable(e)) {
            const QString c = GetGroup(e) ? GetGroup(e)->GetCode(e) : QString();
            const bool sameGroupChild = e->child && e->child->group == e->group;
            if (t.left(c.size()).compare(c, Qt::CaseInsensitive) != 0) {
                if (sameGroupChild)
                    stack.append({e->child, t});
            } else if (t.size() == c.size()) {
                return e;
            } else if (t.size() > c.size() + 2 && t.mid(c.size(), 3) == QLatin1String(" - ")) {
                if (e->child)
                    stack.append({e->child, t.mid(c.size() + 3)});
            } else if (sameGroupChild) {
                stack.append({e->child, t});
            }
        } else if (e->child) {
            stack.append({e->child, t});
        }
    }
    return nullptr;
}

void TabexRecordsetReport::GetText(
    POSITION* p, QString* text, DByteBuffer* rtf, int n, QStringList* array)
{
    if (!p)
        return;
    if (p == m_pRoot) {
        const QString none = TabexLoadString(TabexString::ReportNotGrouped);
        if (text)
            *text = none;
        if (rtf) {
            const QByteArray bytes = none.toLatin1();
            rtf->SetData(bytes.constData(), unsigned(bytes.size()));
        }
        return;
    }
    if (TabexRecordsetReportGroup* g = GetGroup(p))
        g->GetText(p, text, rtf, n, array);
}

bool TabexRecordsetReport::HaveChildAvedeable(POSITION* p)
{
    for (POSITION* c = p ? p->child : nullptr; c; c = c->next)
        if (IsPrintable(c) || HaveChildAvedeable(c))
            return true;
    return false;
}

bool TabexRecordsetReport::IsLeaf(POSITION* p)
{
    if (!p)
        return true;
    if (IsPrintable(p) || IsGroupNull(p))
        return !HaveChildAvedeable(p);
    QList<POSITION*> stack;
    for (POSITION* c = p->child; c; c = c->next)
        stack.append(c);
    while (!stack.isEmpty()) {
        POSITION* e = stack.takeFirst();
        if (IsPrintable(e)) {
            if (HaveChildAvedeable(e))
                return false;
            continue;
        }
        for (POSITION* c = e->child; c; c = c->next)
            stack.append(c);
    }
    return true;
}

// ---- walk ----

TabexRecordsetReportForEach::TabexRecordsetReportForEach(
    TabexRecordsetReport& report, bool twice, bool printable)
    : m_pReport(&report)
    , m_bTwice(twice)
    , m_bPrintable(printable)
{
    start(nullptr, false);
}

TabexRecordsetReportForEach::TabexRecordsetReportForEach(TabexRecordsetReport& report,
    POSITION* startNode, bool includeStart, bool twice, bool printable)
    : m_pReport(&report)
    , m_bTwice(twice)
    , m_bPrintable(printable)
{
    start(startNode, includeStart);
}

TabexRecordsetReportForEach::~TabexRecordsetReportForEach()
{
    HideProgress();
}

void TabexRecordsetReportForEach::start(POSITION* startNode, bool includeStart)
{
    m_stack.clear();
    m_pCurrent = nullptr;
    if (!startNode) {
        m_pFirst = m_pReport->GetRoot();
        m_bSingle = false;
    } else if (includeStart) {
        m_pFirst = startNode;
        m_bSingle = true;
    } else {
        m_pFirst = startNode->child;
        m_bSingle = false;
    }
    if (m_pFirst)
        m_stack.append({m_pFirst, true});
    if (m_pProgress)
        InitProgress(m_pProgress->GetStatus());
}

bool TabexRecordsetReportForEach::next()
{
    while (!m_stack.isEmpty()) {
        const StackItem top = m_stack.last();
        POSITION* e = top.node;
        m_pCurrent = e;
        m_bEntering = top.entering;
        if (m_pProgress && top.entering)
            m_pProgress->StepIt();
        POSITION* child = top.entering ? e->child : nullptr;
        if (m_bTwice && top.entering && e->child) {
            m_stack.last().entering = false;
        } else {
            POSITION* sibling = m_bSingle && m_stack.size() == 1 ? nullptr : e->next;
            if (sibling)
                m_stack.last() = {sibling, true};
            else
                m_stack.removeLast();
        }
        if (child)
            m_stack.append({child, true});
        if (!m_bPrintable || m_pReport->IsPrintable(e))
            return true;
    }
    m_pCurrent = nullptr;
    return false;
}

bool TabexRecordsetReportForEach::next(POSITION*& position)
{
    const bool more = next();
    position = m_pCurrent;
    return more;
}

bool TabexRecordsetReportForEach::IsBegin() const
{
    return !(m_bTwice && !m_bEntering && m_pCurrent && m_pCurrent->child);
}

bool TabexRecordsetReportForEach::IsEnd() const
{
    return !(m_bTwice && m_bEntering && m_pCurrent && m_pCurrent->child);
}

TabexRecordset* TabexRecordsetReportForEach::MoveToRecordset()
{
    if (!m_pCurrent || !m_pCurrent->recordset)
        return nullptr;
    TabexRecordset* rs = m_pCurrent->recordset;
    if (m_pCurrent->id != 0)
        rs->Move(m_pCurrent->id);
    return rs;
}

void TabexRecordsetReportForEach::InitProgress(const QString& text)
{
    if (!m_pProgress)
        return;
    int n = 0;
    if (m_bSingle)
        n = m_pFirst ? 1 + m_pReport->CountAllChildren(m_pFirst) : 0;
    else
        for (POSITION* s = m_pFirst; s; s = s->next)
            n += 1 + m_pReport->CountAllChildren(s);
    if (!text.isEmpty())
        m_pProgress->SetStatus(text);
    m_pProgress->SetRange(0, n);
    m_pProgress->SetPos(0);
    m_pProgress->SetStep(1);
}

void TabexRecordsetReportForEach::SetProgress(DProgress* progress, const QString& text)
{
    if (!progress) {
        ShowProgress(text);
        return;
    }
    tabex_progress::Borrow(m_pProgress, m_bOwnProgress, progress);
    InitProgress(text);
}

void TabexRecordsetReportForEach::ShowProgress(const QString& text)
{
    tabex_progress::Own(m_pProgress, m_bOwnProgress);
    InitProgress(text);
}

void TabexRecordsetReportForEach::HideProgress()
{
    tabex_progress::Release(m_pProgress, m_bOwnProgress);
}

void TabexRecordsetReportForEach::EnableProgressCancel(int enable)
{
    if (m_pProgress)
        m_pProgress->EnableCancel(enable);
}
