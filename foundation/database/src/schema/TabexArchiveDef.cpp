#include <tabex/TabexSchema.h>

#include <QByteArray>
#include <QHash>

#include <memory>

TabexArchiveDef* TabexArchiveDef::s_pFirstArchiveDef = nullptr;

TabexArchiveDef::TabexArchiveDef() = default;

TabexArchiveDef::TabexArchiveDef(const char* name, long version)
    : m_lpszName(name)
    , m_lVersion(version)
{
}

TabexArchiveDef::~TabexArchiveDef()
{
    Unlink();
}

void TabexArchiveDef::Link()
{
    Unlink();
    m_pNext = s_pFirstArchiveDef;
    s_pFirstArchiveDef = this;
}

void TabexArchiveDef::Unlink()
{
    for (TabexArchiveDef** link = &s_pFirstArchiveDef; *link; link = &(*link)->m_pNext) {
        if (*link == this) {
            *link = m_pNext;
            m_pNext = nullptr;
            return;
        }
    }
}

namespace {

constexpr TabexFieldDef kRecycledFields[] = {
    {"Id", TabexFieldDef::typeLong, 0, TabexFieldDef::flagIdentity, nullptr, nullptr, 0, 0},
    {"IdArchive", TabexFieldDef::typeLong, 0, TabexFieldDef::flagArchive, "Archivi", "Id", 1, 1},
    {"Name", TabexFieldDef::typeMemo, 0, TabexFieldDef::flagNullable, nullptr, nullptr, 0, 0},
    {"Position", TabexFieldDef::typeMemo, 0, TabexFieldDef::flagNullable, nullptr, nullptr, 0, 0},
    {"Deleted", TabexFieldDef::typeDate, 0, TabexFieldDef::flagNullable, nullptr, nullptr, 0, 0},
    {"Value", TabexFieldDef::typeLongBinary, 0, TabexFieldDef::flagNullable, nullptr, nullptr, 0,
        0},
    {"Restore", TabexFieldDef::typeLongBinary, 0, TabexFieldDef::flagNullable, nullptr, nullptr, 0,
        0},
    {nullptr, TabexFieldDef::typeNone, 0, 0, nullptr, nullptr, 0, 0},
};

constexpr TabexIndexDef kRecycledIndexes[] = {
    {0, "PrimaryKey", 1, 1, 0, 0, {{"Id", 0}}},
    {0, "IdArchive", 0, 0, 0, 0, {{"IdArchive", 0}}},
    {0, "Deleted", 0, 0, 0, 0, {{"Deleted", 0}}},
    {0, nullptr, 0, 0, 0, 0, {}},
};

struct RecycledDef
{
    QByteArray tableName;
    QByteArray schemaName;
    TabexArchiveDef def;
};

} // namespace

TabexArchiveDef* TabexRecycledArchiveDef(const char* sourceTable)
{
    // Built on first use for each table and never freed, so the definitions that
    // modules merge stay valid whatever order the modules unload in.
    static QHash<QByteArray, RecycledDef*> defs;
    const QByteArray key(sourceTable);
    if (RecycledDef* found = defs.value(key))
        return &found->def;
    auto* made = new RecycledDef;
    made->tableName = "Recycled" + key;
    made->schemaName = "r" + made->tableName;
    made->def.m_lpszName = made->schemaName.constData();
    made->def.m_lVersion = 1;
    made->def.m_aTable.push_back({made->tableName.constData(), kRecycledFields, kRecycledIndexes});
    defs.insert(key, made);
    return &made->def;
}
