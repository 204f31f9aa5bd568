// Groups, their print options and key values, the chosen selection of a report
// option, and the stored forms of selections, options and keys.

#include <tabex/TabexRecordsetReport.h>

#include <tabex/TabexException.h>

#include <kernix/DArchive.h>

#include <QBuffer>

#include <algorithm>

namespace {

QString noneName()
{
    return TabexLoadString(TabexString::ReportNoGroup);
}

} // namespace

// ---- group option and key values ----

TabexRecordsetReportGroup::Option::Option() = default;
TabexRecordsetReportGroup::Option::Option(const Option&) = default;
TabexRecordsetReportGroup::Option& TabexRecordsetReportGroup::Option::operator=(const Option&)
    = default;
TabexRecordsetReportGroup::Option::~Option() = default;

void TabexRecordsetReportGroup::Option::Serialize(DArchive&)
{
}

QWidget* TabexRecordsetReportGroup::Option::GetDialog(QWidget*)
{
    return nullptr;
}

TabexRecordsetReportGroup::KeyBase::~KeyBase() = default;

void TabexRecordsetReportGroup::KeyBase::ReMap(TabexTableMaps&)
{
}

TabexRecordsetReportGroup::KeyRecordset::~KeyRecordset() = default;

void TabexRecordsetReportGroup::KeyRecordset::Serialize(DArchive& archive)
{
    quint8 version = 100;
    DSerializeVersion(archive, version, 100, 100);
    if (archive.IsStoring()) {
        archive << qint32(m_lId);
    } else {
        qint32 id = 0;
        archive >> id;
        m_lId = id;
    }
}

bool TabexRecordsetReportGroup::KeyRecordset::IsEqual(KeyBase& other)
{
    const auto* o = dynamic_cast<KeyRecordset*>(&other);
    return o && o->m_lId == m_lId;
}

TabexRecordsetReportGroup::KeyBase* TabexRecordsetReportGroup::KeyRecordset::Clone()
{
    return new KeyRecordset(m_lId);
}

// ---- selection ----

void TabexRecordsetReportOptionSelected::Add(long id)
{
    if (!m_ids.contains(id))
        m_ids.append(id);
}

void TabexRecordsetReportOptionSelected::Verify(const TabexRecordsetReportOption& option)
{
    m_ids.removeIf([&](long id) { return option.FindGroup(id) < 0; });
}

QString TabexRecordsetReportOptionSelected::GetName(
    const TabexRecordsetReportOption& option, bool shortName) const
{
    if (m_ids.isEmpty())
        return noneName();
    QStringList names;
    for (long id : m_ids) {
        const int index = option.FindGroup(id);
        if (index >= 0)
            names << option.GetGroup(index)->GetName(shortName);
    }
    return names.join(QStringLiteral("; "));
}

DArchive& operator<<(DArchive& archive, const TabexRecordsetReportOptionSelected& s)
{
    archive << qint32(100);
    for (int i = 0; i < s.GetSize(); ++i)
        archive << qint32(s.GetAt(i));
    archive << qint32(0);
    return archive;
}

DArchive& operator>>(DArchive& archive, TabexRecordsetReportOptionSelected& s)
{
    qint32 version = 0;
    archive >> version;
    s.RemoveAll();
    for (;;) {
        qint32 id = 0;
        archive >> id;
        if (id == 0)
            break;
        s.Add(id);
    }
    return archive;
}

int TabexRecordsetReportOptionSelectedList::Add(
    long id, const QString& name, const TabexRecordsetReportOptionSelected& selected)
{
    m_items.append(Item_t {id, name, selected});
    return int(m_items.size()) - 1;
}

int TabexRecordsetReportOptionSelectedList::Add(const Item_t& item)
{
    m_items.append(item);
    return int(m_items.size()) - 1;
}

void TabexRecordsetReportOptionSelectedList::Order()
{
    std::sort(m_items.begin(), m_items.end(),
        [](const Item_t& a, const Item_t& b) { return a.name < b.name; });
}

// ---- option ----

TabexRecordsetReportOption::TabexRecordsetReportOption() = default;
TabexRecordsetReportOption::~TabexRecordsetReportOption() = default;

TabexRecordsetReportOption& TabexRecordsetReportOption::operator=(
    const TabexRecordsetReportOption& other)
{
    if (this != &other)
        Copy(other, true);
    return *this;
}

void TabexRecordsetReportOption::RemoveAll()
{
    m_selected.RemoveAll();
    m_groups.clear();
}

void TabexRecordsetReportOption::AddGroup(
    long id, const QString& name, TabexRecordsetReportGroup* group, const QString& shortName)
{
    const QString shortText = shortName.isNull() ? name : shortName;
    const int index = FindGroup(id);
    if (index >= 0) {
        m_groups[index]->m_strName = name;
        m_groups[index]->m_strShortName = shortText;
        return;
    }
    if (!group)
        return;
    group->m_lId = id;
    group->m_strName = name;
    group->m_strShortName = shortText;
    m_groups.append(group);
}

void TabexRecordsetReportOption::RemoveGroup(long id)
{
    const int index = FindGroup(id);
    if (index >= 0)
        m_groups.removeAt(index);
}

int TabexRecordsetReportOption::FindGroup(long id) const
{
    for (int i = 0; i < m_groups.size(); ++i)
        if (m_groups[i]->GetId() == id)
            return i;
    return -1;
}

void TabexRecordsetReportOption::AddSelected(long id)
{
    if (FindGroup(id) >= 0)
        m_selected.Add(id);
}

void TabexRecordsetReportOption::SetSelected(const TabexRecordsetReportOptionSelected& selected)
{
    m_selected.RemoveAll();
    for (int i = 0; i < selected.GetSize(); ++i)
        AddSelected(selected.GetAt(i));
}

TabexRecordsetReportGroup* TabexRecordsetReportOption::GetSelectedGroup(int index) const
{
    if (index < 0 || index >= m_selected.GetSize())
        return nullptr;
    const int group = FindGroup(m_selected.GetAt(index));
    return group >= 0 ? m_groups[group] : nullptr;
}

QString TabexRecordsetReportOption::GetName(bool shortName) const
{
    return m_selected.GetName(*this, shortName);
}

void TabexRecordsetReportOption::SetCanPrintOption(bool can)
{
    for (TabexRecordsetReportGroup* g : std::as_const(m_groups))
        g->SetCanPrintOption(can);
}

void TabexRecordsetReportOption::SetCanPrintOptionSummary(bool can)
{
    for (TabexRecordsetReportGroup* g : std::as_const(m_groups))
        g->SetCanPrintOptionSummary(can);
}

bool TabexRecordsetReportOption::operator==(const TabexRecordsetReportOption& other) const
{
    if (CountSelected() != other.CountSelected())
        return false;
    for (int i = 0; i < CountSelected(); ++i) {
        const TabexRecordsetReportGroup* a = GetSelectedGroup(i);
        const TabexRecordsetReportGroup* b = other.GetSelectedGroup(i);
        if (!a || !b || a->GetId() != b->GetId())
            return false;
    }
    return true;
}

void TabexRecordsetReportOption::Copy(const TabexRecordsetReportOption& other, bool groups)
{
    if (groups)
        m_groups = other.m_groups;
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    {
        DArchive out(&buffer, DArchive::store);
        const_cast<TabexRecordsetReportOption&>(other).Store(out);
        out.Flush();
    }
    buffer.seek(0);
    DArchive in(&buffer, DArchive::load);
    Load(in);
}

void TabexRecordsetReportOption::Store(DArchive& archive)
{
    m_selected.Verify(*this);
    archive << qint32(101);
    archive << m_selected;
    for (TabexRecordsetReportGroup* g : std::as_const(m_groups)) {
        TabexRecordsetReportGroup::Option* option = g->GetOption();
        archive << qint32(g->GetId()) << qint32(option ? 1 : 0);
        const long session = archive.BeginSession();
        if (option) {
            archive << quint8(option->m_bPrintSummary ? 1 : 0)
                    << quint8(option->m_bPrintTotal ? 1 : 0);
            option->Serialize(archive);
        }
        archive.EndSession(session);
    }
    archive << qint32(0);
}

void TabexRecordsetReportOption::Load(DArchive& archive)
{
    qint32 version = 0;
    archive >> version;
    archive >> m_selected;
    m_selected.Verify(*this);
    for (;;) {
        qint32 id = 0;
        archive >> id;
        if (id == 0)
            break;
        qint32 hasBlock = 0;
        archive >> hasBlock;
        const long length = archive.ReadSession();
        const long start = archive.SavePosition();
        const int index = FindGroup(id);
        TabexRecordsetReportGroup::Option* option
            = index >= 0 ? m_groups[index]->GetOption() : nullptr;
        if (index >= 0 && hasBlock && option) {
            if (version > 100) {
                quint8 summary = 0;
                quint8 total = 0;
                archive >> summary >> total;
                option->m_bPrintSummary = summary != 0;
                option->m_bPrintTotal = total != 0;
            }
            option->Serialize(archive);
            // A block that read less than it wrote must not shift the records
            // that follow.
            if (archive.SavePosition() != start + length)
                archive.RestorePosition(start + length);
        } else {
            archive.SkipSession(length);
        }
    }
}

DArchive& operator<<(DArchive& archive, TabexRecordsetReportOption& option)
{
    option.Store(archive);
    return archive;
}

DArchive& operator>>(DArchive& archive, TabexRecordsetReportOption& option)
{
    option.Load(archive);
    return archive;
}

// ---- key ----

TabexRecordsetReportKey::TabexRecordsetReportKey(TabexRecordsetReport* report, bool all)
{
    Init(report, all);
}

TabexRecordsetReportKey::TabexRecordsetReportKey(TabexRecordsetReportOption* option, bool all)
{
    Init(option, all);
}

TabexRecordsetReportKey::TabexRecordsetReportKey(const TabexRecordsetReportKey& other)
{
    *this = other;
}

TabexRecordsetReportKey& TabexRecordsetReportKey::operator=(const TabexRecordsetReportKey& other)
{
    if (this == &other)
        return *this;
    RemoveAll();
    for (auto it = other.m_map.cbegin(); it != other.m_map.cend(); ++it)
        m_map.insert(it.key(), it.value() ? it.value()->Clone() : nullptr);
    return *this;
}

TabexRecordsetReportKey::~TabexRecordsetReportKey()
{
    RemoveAll();
}

void TabexRecordsetReportKey::Init(TabexRecordsetReport* report, bool all)
{
    RemoveAll();
    if (!report)
        return;
    if (all && report->GetOption()) {
        Init(report->GetOption(), true);
        return;
    }
    for (int i = 0; i < report->CountGroup(); ++i) {
        TabexRecordsetReportGroup* g = report->GetGroupIndex(i);
        m_map.insert(g->GetId(), g->KeyCreate());
    }
}

void TabexRecordsetReportKey::Init(TabexRecordsetReportOption* option, bool all)
{
    RemoveAll();
    if (!option)
        return;
    if (all) {
        for (int i = 0; i < option->CountGroup(); ++i)
            m_map.insert(option->GetGroup(i)->GetId(), option->GetGroup(i)->KeyCreate());
    } else {
        for (int i = 0; i < option->CountSelected(); ++i)
            if (TabexRecordsetReportGroup* g = option->GetSelectedGroup(i))
                m_map.insert(g->GetId(), g->KeyCreate());
    }
}

TabexRecordsetReportGroup::KeyBase* TabexRecordsetReportKey::Get(long id) const
{
    return m_map.value(id, nullptr);
}

TabexRecordsetReportGroup::KeyBase* TabexRecordsetReportKey::Get(
    const TabexRecordsetReportGroup* group) const
{
    return group ? Get(group->GetId()) : nullptr;
}

TabexRecordsetReportGroup::KeyBase* TabexRecordsetReportKey::Create(
    TabexRecordsetReportGroup* group)
{
    if (!group)
        return nullptr;
    auto it = m_map.find(group->GetId());
    if (it != m_map.end() && it.value())
        return it.value();
    TabexRecordsetReportGroup::KeyBase* value = group->KeyCreate();
    m_map.insert(group->GetId(), value);
    return value;
}

TabexRecordsetReportGroup::KeyBase* TabexRecordsetReportKey::Create(
    TabexRecordsetReport* report, long id)
{
    return report ? Create(report->GetGroup(id)) : nullptr;
}

TabexRecordsetReportGroup::KeyBase* TabexRecordsetReportKey::Create(
    TabexRecordsetReportOption* option, long id)
{
    if (!option)
        return nullptr;
    const int index = option->FindGroup(id);
    if (index < 0 || option->GetSelected().Find(id) < 0)
        return nullptr;
    return Create(option->GetGroup(index));
}

void TabexRecordsetReportKey::Remove(long id)
{
    delete m_map.take(id);
}

void TabexRecordsetReportKey::RemoveAll()
{
    qDeleteAll(m_map);
    m_map.clear();
}

void TabexRecordsetReportKey::Copy(
    const TabexRecordsetReportKey& other, const TabexRecordsetReportOptionSelected& ids)
{
    RemoveAll();
    for (int i = 0; i < ids.GetSize(); ++i)
        if (TabexRecordsetReportGroup::KeyBase* v = other.Get(ids.GetAt(i)))
            m_map.insert(ids.GetAt(i), v->Clone());
}

void TabexRecordsetReportKey::Copy(
    const TabexRecordsetReportKey& other, TabexRecordsetReport* report)
{
    TabexRecordsetReportOptionSelected ids;
    if (report)
        report->GetSelected(ids);
    Copy(other, ids);
}

void TabexRecordsetReportKey::Copy(
    const TabexRecordsetReportKey& other, TabexRecordsetReportOption& option)
{
    Copy(other, option.GetSelected());
}

void TabexRecordsetReportKey::ReMap(TabexTableMaps& maps)
{
    for (TabexRecordsetReportGroup::KeyBase* v : std::as_const(m_map))
        if (v)
            v->ReMap(maps);
}

bool TabexRecordsetReportKey::operator==(const TabexRecordsetReportKey& other) const
{
    if (m_map.size() != other.m_map.size())
        return false;
    for (auto it = m_map.cbegin(); it != m_map.cend(); ++it) {
        TabexRecordsetReportGroup::KeyBase* o = other.Get(it.key());
        if (!it.value() != !o)
            return false;
        if (o && !it.value()->IsEqual(*o))
            return false;
    }
    return true;
}

bool TabexRecordsetReportKey::Inside(
    const TabexRecordsetReportKey& other, const TabexRecordsetReportOptionSelected& selected) const
{
    for (int i = 0; i < selected.GetSize(); ++i) {
        TabexRecordsetReportGroup::KeyBase* o = other.Get(selected.GetAt(i));
        if (!o)
            return true;
        TabexRecordsetReportGroup::KeyBase* mine = Get(selected.GetAt(i));
        if (!mine || !mine->IsEqual(*o))
            return false;
    }
    return true;
}

bool TabexRecordsetReportKey::Inside(
    const TabexRecordsetReportKey& other, const TabexRecordsetReportOption& option) const
{
    return Inside(other, option.GetSelected());
}

void TabexRecordsetReportKey::Save(DArchive& archive) const
{
    archive << quint8(100);
    for (auto it = m_map.cbegin(); it != m_map.cend(); ++it) {
        if (!it.value())
            continue;
        archive << qint32(it.key());
        const long session = archive.BeginSession();
        it.value()->Serialize(archive);
        archive.EndSession(session);
    }
    archive << qint32(0);
}

namespace {

template <typename Source>
void loadKey(DArchive& archive, TabexRecordsetReportKey& key, Source* source)
{
    quint8 version = 0;
    archive >> version;
    key.RemoveAll();
    for (;;) {
        qint32 id = 0;
        archive >> id;
        if (id == 0)
            break;
        const long length = archive.ReadSession();
        const long start = archive.SavePosition();
        if (TabexRecordsetReportGroup::KeyBase* value = key.Create(source, id)) {
            value->Serialize(archive);
            if (archive.SavePosition() != start + length)
                archive.RestorePosition(start + length);
        } else {
            archive.SkipSession(length);
        }
    }
}

} // namespace

void TabexRecordsetReportKey::Load(DArchive& archive, TabexRecordsetReport* report)
{
    loadKey(archive, *this, report);
}

void TabexRecordsetReportKey::Load(DArchive& archive, TabexRecordsetReportOption* option)
{
    loadKey(archive, *this, option);
}
