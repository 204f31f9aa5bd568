#pragma once

// The standard chapters of a database ("CapitoliStandard"): one tree shared by
// every archive, whose top level holds one main chapter per main type (nine
// built in: labour, materials, hire and equipment, transport, overheads, profit,
// safety costs, services, other). Every sub-chapter carries the type of its
// main chapter. Only one main chapter of a type may exist: on PostgreSQL a
// trigger of the catalogue schema refuses a second one, on SQLite the table's
// Update does.
//
// Export file ("cst"): the banner "CapitoliStandard File Export - " with the
// maker's notice, the version 101 (100 for ExportLT), then the tree depth
// first: per chapter 1, the id and the type (null flag and value), the code,
// the description (byte count and bytes) and a children flag followed, when 1,
// by the children's list; each list ends with 0.

#include <archivi/archivi_export.h>

#include <archivi/DFilterDBTree.h>

#include <kernix/DSinkServer.h>

#include <tabex/TabexColumn.h>
#include <tabex/TabexListRecordset.h>
#include <tabex/TabexTableMaps.h>

#include <QString>

#include <memory>

class DArchiviCopyMap;
class DArchive;
class DByteBuffer;
class DProgress;
class ScribaDocument;
class TabexDatabase;

struct ARCHIVI_EXPORT DCapitoliStandardItem_t
{
    QString m_strCodice;
    unsigned char m_nTipo = 0;
};

class ARCHIVI_EXPORT DCapitoliStandardTable : public TabexTreeRecordset<DCapitoliStandardItem_t>
{
public:
    using Item = TabexTreeRecordset<DCapitoliStandardItem_t>::Item_t;
    enum : int { viewLength = 255, exportVersion = 101, exportVersionLT = 100, builtInTypes = 9 };

    // The import context: the pairs of file ids and row ids under
    // "CapitoliStandard", over an optional master set of maps.
    struct ARCHIVI_EXPORT IEData_t
    {
        explicit IEData_t(TabexTableMaps* master = nullptr);
        TabexTableMaps maps;
        TabexTableMaps::CTableMap* pMap = nullptr;
    };

    explicit DCapitoliStandardTable(TabexDatabase* database = nullptr);
    ~DCapitoliStandardTable() override;

    // The whole tree; with addBuiltIns, first the built-in main chapters whose
    // type has none yet.
    void Open(int addBuiltIns);
    int Open(long archiveId = 0, DProgress* progress = nullptr) override;
    using TabexTreeRecordset<DCapitoliStandardItem_t>::Open;
    void GetText();
    void SetText();

    // Refuses a second main chapter of a type (SQLite; PostgreSQL's trigger
    // does it there) and gives a sub-chapter the type of its parent.
    void Update() override;
    // A main chapter is not deleted on SQLite.
    void Delete(long id, DProgress* progress = nullptr) override;
    using TabexTreeRecordset<DCapitoliStandardItem_t>::Delete;

    long GetMainType(int type) const;
    long GetMainTypeFromCapIncMan(int chapter) const;
    unsigned char GetCapIncManFromType(const TabexBookmark& bookmark) const;
    unsigned char GetCapIncManFromType();
    QString GetBufferedCodice(const TabexBookmark& bookmark) const;
    // Depth first, ignoring case; a null bookmark when none.
    TabexBookmark FindCodice(const QString& code) const;
    // The id here of the chapter with the code of row `id` of the other table;
    // the id itself when either is closed or both are on one database.
    long Lookup(DCapitoliStandardTable* other, long id);
    QString ToString() override;
    // The bin entry belongs to the whole database, not to one archive.
    void RecycledBackup() override;
    static QString AnalizeDescrizione(ScribaDocument& document);
    static QString AnalizeDescrizione(const DByteBuffer& text);

    void OnItemGetData(Item* item) override;
    void OnExport(DArchive& archive, Item* item, long hook) override;
    void OnImport(unsigned version, DArchive& archive, long hook) override;
    QString GetMessageName(TabexRecordset* recordset, long id, long archiveId) override;
    QString GetMessageDetail(TabexDatabase* database, long value, AddDelete_t& reference) override;

    // The id of the main chapter of a type (0 to 9) of a database, cached per
    // database object; a failed reading is not cached, and any notice of the
    // chapters' server empties the cache.
    static long GetID(TabexDatabase& database, unsigned char type);
    static void ResetID();
    static QString GetBanner();
    static int Export(TabexDatabase* database, DArchive& archive, const QString* queries,
        long archiveId, DProgress* progress);
    static int ExportLT(TabexDatabase* database, DArchive& archive, const QString* queries,
        long archiveId, DProgress* progress);
    static int Import(
        TabexDatabase* database, DArchive& archive, IEData_t* context, DProgress* progress);
    static int ExportFile(TabexDatabase* database, const QString& path);
    static int ImportFile(TabexDatabase* database, const QString& path);
    static int Export(TabexDatabase* database);
    static int Import(TabexDatabase* database);
    static int Copy(TabexDatabase* to, TabexDatabase* from, long fromArchive,
        const QString& queries, DArchiviCopyMap& map, DProgress* progress);

    static DSinkServer s_Sink;

    TabexLongColumn m_Id;
    TabexLongColumn m_IdParent;
    TabexLongColumn m_InsOrder;
    TabexByteColumn m_Tipo;
    TabexTextColumn m_Codice;
    TabexLongBinaryColumn m_Text;
    TabexTextColumn m_ViewText;

protected:
    void AddStandard(unsigned char type, const QString& code, const QString& caption);

private:
    static int ExportVersion(TabexDatabase* database, DArchive& archive, const QString* queries,
        long archiveId, DProgress* progress, int version);
};

// Merges an export file: a main chapter is matched by its type, a sub-chapter
// by type and code among the children of its parent's row.
class ARCHIVI_EXPORT DCapitoliStandardTableUpgrade : public TabexRecordsetUpgrade
{
public:
    explicit DCapitoliStandardTableUpgrade(TabexTableMaps::CTableMap* ids = nullptr)
        : m_pIds(ids)
    {
    }
    void Load(unsigned version, DArchive& archive, long hook) override;
    QString GetCode(int underParent) override;
    void Save(unsigned version, DArchive& archive, long hook) override;
    QString GetSearchCode(const TabexBookmark& bookmark) override;

    TabexLongColumn m_Id;
    TabexByteColumn m_Tipo;
    TabexTextColumn m_Codice;
    TabexLongBinaryColumn m_Text;

private:
    TabexTableMaps::CTableMap* m_pIds = nullptr;
};

// The chapter tree of the filter's database as the choices of a filter.
class ARCHIVI_EXPORT DCapitoliStandardFilter : public DFilterDBTree
{
public:
    DCapitoliStandardFilter();
    ~DCapitoliStandardFilter() override;

    int OpenRecordset() override;
    int IsReadOnly() override;
    int AddItem(QTreeWidgetItem* item, CommandType type, int run) override;
    int DeleteItem(QTreeWidgetItem* item, int run) override;
    int MoveItem(QTreeWidgetItem* item, MoveType type, int run) override;
    int PasteItem(QTreeWidgetItem* item, int run) override;
    int OnDragOver(const QMimeData* data, QTreeWidgetItem* item) override;

private:
    // 0 the root item, 1 a main chapter, 2 a chapter below a main one, and so on.
    int LevelOf(QTreeWidgetItem* item) const;
    bool m_bBuiltInsAdded = false;
};
