#pragma once

// The maps from old ids to new ids that a copy or an import builds, one per
// table: every copied row gets a new id, and every reference to an old id (a
// parent, a row of another table) is rewritten through them. Cooperating copy
// steps share one set of maps by giving the others a master, to which every
// table-level operation goes.

#include <tabex/tabex_export.h>

#include <QHash>
#include <QString>

class DArchive;
class TabexLongColumn;

class TABEX_EXPORT TabexTableMaps
{
public:
    class CTableMap : public QHash<qint32, qint32>
    {
    public:
        bool bOwned = true;
    };

    explicit TabexTableMaps(int copy = 0);
    TabexTableMaps(TabexTableMaps* master, int copy);
    ~TabexTableMaps();

    TabexTableMaps(const TabexTableMaps&) = delete;
    TabexTableMaps& operator=(const TabexTableMaps&) = delete;

    // The master's own master when it has one, so a chain points at its root.
    void SetMasterTableMaps(TabexTableMaps* master);
    TabexTableMaps* GetMasterTableMaps() const { return m_pMaster; }
    void SetCopy(int copy) { m_bCopy = copy; }

    CTableMap* GetMap(const QString& table, int create, unsigned hashSize = 2999);
    void SetMap(const QString& table, CTableMap* map, bool owned);
    void RemoveTable(const QString& table);
    void ClearTable(const QString& table);
    // Drops this object's own maps (never the master's).
    void RemoveAll();

    void Set(const QString& table, long oldId, long newId);
    void Set(const QString& table, TabexLongColumn& oldColumn, TabexLongColumn& newColumn);
    // 1 when the old id is mapped; otherwise 0, and with the copy flag the old id
    // itself is the answer.
    int Get(const QString& table, long oldId, long& newId);
    int Get(const QString& table, TabexLongColumn& oldColumn, TabexLongColumn& newColumn);
    int IsSet(const QString& table, long oldId);
    void SetInitHashTable(const QString& table, unsigned hashSize);

    // Reads a long column in its stream form and maps it into `column`.
    int Load(DArchive& archive, const QString& table, TabexLongColumn& column);
    static void Save(DArchive& archive, TabexLongColumn& column);

private:
    QHash<QString, CTableMap*> m_tables;
    int m_bCopy = 0;
    TabexTableMaps* m_pMaster = nullptr;
};
