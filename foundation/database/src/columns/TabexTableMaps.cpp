#include <tabex/TabexTableMaps.h>

#include <tabex/TabexColumn.h>

#include <kernix/DArchive.h>

TabexTableMaps::TabexTableMaps(int copy)
    : m_bCopy(copy)
{
}

TabexTableMaps::TabexTableMaps(TabexTableMaps* master, int copy)
    : m_bCopy(copy)
{
    SetMasterTableMaps(master);
}

TabexTableMaps::~TabexTableMaps()
{
    RemoveAll();
}

void TabexTableMaps::SetMasterTableMaps(TabexTableMaps* master)
{
    RemoveAll();
    m_pMaster = master && master->m_pMaster ? master->m_pMaster : master;
}

TabexTableMaps::CTableMap* TabexTableMaps::GetMap(
    const QString& table, int create, unsigned hashSize)
{
    if (m_pMaster)
        return m_pMaster->GetMap(table, create, hashSize);
    CTableMap* map = m_tables.value(table, nullptr);
    if (!map && create) {
        map = new CTableMap;
        map->reserve(qsizetype(hashSize));
        m_tables.insert(table, map);
    }
    return map;
}

void TabexTableMaps::SetMap(const QString& table, CTableMap* map, bool owned)
{
    if (m_pMaster)
        return m_pMaster->SetMap(table, map, owned);
    RemoveTable(table);
    if (map) {
        map->bOwned = owned;
        m_tables.insert(table, map);
    }
}

void TabexTableMaps::RemoveTable(const QString& table)
{
    if (m_pMaster)
        return m_pMaster->RemoveTable(table);
    CTableMap* map = m_tables.take(table);
    if (map && map->bOwned)
        delete map;
}

void TabexTableMaps::ClearTable(const QString& table)
{
    if (CTableMap* map = GetMap(table, 0))
        map->clear();
}

void TabexTableMaps::RemoveAll()
{
    for (CTableMap* map : std::as_const(m_tables))
        if (map->bOwned)
            delete map;
    m_tables.clear();
}

void TabexTableMaps::Set(const QString& table, long oldId, long newId)
{
    GetMap(table, 1)->insert(qint32(oldId), qint32(newId));
}

void TabexTableMaps::Set(
    const QString& table, TabexLongColumn& oldColumn, TabexLongColumn& newColumn)
{
    Set(table, oldColumn.GetValue(), newColumn.GetValue());
}

int TabexTableMaps::Get(const QString& table, long oldId, long& newId)
{
    CTableMap* map = GetMap(table, 0);
    if (map) {
        const auto it = map->constFind(qint32(oldId));
        if (it != map->constEnd()) {
            newId = it.value();
            return 1;
        }
    }
    if (m_bCopy)
        newId = oldId;
    return 0;
}

int TabexTableMaps::Get(
    const QString& table, TabexLongColumn& oldColumn, TabexLongColumn& newColumn)
{
    long newId = 0;
    if (Get(table, oldColumn.GetValue(), newId) && !oldColumn.IsNull()) {
        newColumn = newId;
        return 1;
    }
    if (m_bCopy) {
        if (oldColumn.IsNull())
            newColumn.SetNull();
        else
            newColumn = oldColumn.GetValue();
    }
    return 0;
}

int TabexTableMaps::IsSet(const QString& table, long oldId)
{
    CTableMap* map = GetMap(table, 0);
    return map && map->contains(qint32(oldId));
}

void TabexTableMaps::SetInitHashTable(const QString& table, unsigned hashSize)
{
    GetMap(table, 1, hashSize);
}

int TabexTableMaps::Load(DArchive& archive, const QString& table, TabexLongColumn& column)
{
    TabexLongColumn read;
    archive >> read;
    return Get(table, read, column);
}

void TabexTableMaps::Save(DArchive& archive, TabexLongColumn& column)
{
    archive << column;
}
