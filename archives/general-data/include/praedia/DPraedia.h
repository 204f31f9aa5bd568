#pragma once

// The general-data component that every module archive embeds. The archive
// opens it while it opens (inside its progress), closes it while it closes,
// keeps its small saved state with its own data, and calls its exchange
// operations at its place in the module's stream and its copier when it copies
// an archive. The component owns the data tree in use: the archive's own, or,
// for an archive that uses its job's data, the job's (then the archive's own
// tree stays open beside it).
//
// General-data block of an exchange stream (32-bit integers):
//   format (105 Export, 103 ExportLT), present flags (bit 0: general data),
//   then with bit 0 a section holding: the inherits mark; with format 105 and
//   mark 1 the archive's own tree in a section; the tree in use (in a section
//   with 105); the work data of the archive whose data are in use.
// Formats read: 100 (no mark, a tree), 101 (mark; tree with mark 0), 102 (and
// work data), 103 (with mark 1 the own tree), 104 (with mark 1 also the tree
// and work data), 105 (as 104 with the inner sections).
//
// Switching between own data and the job's (SetDatiDaLavoro) runs in one
// transaction of the archive's database: on any failure the rows, the stored
// mark and the open trees are as they were before.

#include <praedia/praedia_export.h>

#include <praedia/DDatiTable.h>

#include <kernix/DSinkServer.h>
#include <kernix/DState.h>
#include <kernix/DXMLDocument.h>

#include <tabex/TabexTableMaps.h>

#include <memory>

class DArchive;
class DArchivi;
class DArchiviCopyMap;
class DExist;
class DArchiviComponents;
class DCreateControlEvent;
class DProgress;
class TabexDatabase;
struct DArchiviPrintCommands_t;
struct DDockingPaneFrameInfo;

class PRAEDIA_EXPORT DPraediaData
{
public:
    void LoadData(DArchive& ar);
    void SaveData(DArchive& ar);
    void SaveDataLT(DArchive& ar) { SaveData(ar); }
    void InitData();

    qint32 m_bModified = 0;
    DState m_State;
};

class PRAEDIA_EXPORT DPraedia : public DPraediaData
{
public:
    struct OperationData
    {
        int nKind = 0; // 1 aligned, 2 data source changed
        int nOperation = 0; // kind 2: 2 closing, 0 own data deleted, 1 copied, 3 reopened
        long idArchivio = 0;
        long idLavoro = 0;
    };

    // The exchange context, built on the caller's table maps.
    class PRAEDIA_EXPORT IEData_t : public TabexTableMaps
    {
    public:
        explicit IEData_t(TabexTableMaps* master);
        ~IEData_t();
        quint32 m_dwWanted = 0;
        quint32 m_dwPresent = 0;
        DPraedia* m_pOwner = nullptr;
    };
    enum : quint32 { dataPraedia = 0x01 };
    enum : qint32 { formatExport = 105, formatExportLT = 103, formatFirst = 100 };

    DPraedia();
    virtual ~DPraedia();
    DPraedia(const DPraedia&) = delete;
    DPraedia& operator=(const DPraedia&) = delete;

    int Open(DArchivi* archive, DProgress* progress);
    void Close();
    int CloseData() const { return m_bModified; }
    void Load();
    void OnUpdate();

    DArchivi* GetArchive() const { return m_pArchive; }
    DDatiTable* GetTable() const { return m_pTable.get(); }
    DDatiTable* GetArchiveTable() const { return m_pArchiveTable.get(); }
    long GetDataId() const { return m_lDataId; }
    DSinkServer& GetSink() { return m_Sink; }
    int IsModify() const { return m_bModifyMark; }
    void SetModify(int modified = 1) { m_bModifyMark = modified; }

    // ---- frames ----
    static const DDockingPaneFrameInfo& AltroFrame();
    static const DDockingPaneFrameInfo& OperaFrame();
    static const DDockingPaneFrameInfo& ArchiviRifFrame();
    bool IsAltroFrameVisible() const;
    bool IsOperaFrameVisible() const;
    bool IsArchiviRifFrameVisible() const;
    int HasOpera() const;

    void OperationSink(OperationData& data);
    void OperationSink(int kind);
    virtual void OnPrintCommandPraedia(DArchiviPrintCommands_t& commands);
    static void GetSupportedFormat(DExist&, DArchiviComponents*) { }

    // ---- data source ----
    static int IsDatiDaLavoro(TabexDatabase* database, long idArchivio);
    int IsDatiDaLavoro(int fromDatabase);
    // 1 when switched (or nothing to do), 0 when refused, cancelled or failed.
    int SetDatiDaLavoro(int useJob, int ask, int deleteOwn, int copyFromJob);
    // Command 1 align, 2 data source: whether enabled.
    int OnUpdateOperation(int command);
    void OnOperation(int command, long value);
    // The data-source combo box ("Archivio", "Lavoro") that a command bar asks for.
    void CreateControlOrigineDati(DCreateControlEvent* create);

    // ---- exchange ----
    int Export(DArchive& ar, IEData_t& ie, DProgress* progress, int check = -1);
    int ExportLT(DArchive& ar, IEData_t& ie, DProgress* progress, int check = -1);
    int Import(DArchive& ar, IEData_t& ie, DProgress* progress);
    void ExportData(DArchive& ar, IEData_t& ie, DProgress* progress);
    void ImportData(DArchive& ar, IEData_t& ie, DProgress* progress);

    // ---- XML ----
    int ExportXML(const DXMLNodePtr& parent, DProgress* progress, int binary);
    int ImportXML(const DXMLNodePtr& parent, DArchiviCopyMap& map, DProgress* progress, int binary);

    // The open component of an archive object, or of an archive id on a database.
    static DPraedia* GetInstance(DArchivi* archive);
    static DPraedia* GetInstance(TabexDatabase* database, long idArchivio);

    // Tree helpers of the alignment.
    static void DeleteAllTableSons(DDatiTable* table, DDatiTable::Item_t* item);
    static long CopyElement(DDatiTable* src, DDatiTable::Item_t* item, DDatiTable* dst,
        long parentId, long afterId, unsigned char flags);
    static void CopyAllRowElements(DDatiTable* src, DDatiTable::Item_t* item, DDatiTable* dst,
        DDatiTable::Item_t* target, unsigned char flags);

private:
    int OpenTables(DProgress* progress);
    void CloseTables();
    int ExportTree(DDatiTable* table, DArchive& ar, IEData_t& ie, DProgress* progress);
    int ImportTree(qint32 format, DArchive& ar, IEData_t& ie, DProgress* progress);
    void CreateNodesFromType(
        DDatiTable::Item_t* item, const DXMLNodePtr& node, int flat, int binary);
    void CreateNodesForTabellaType(DDatiTable::Item_t* item, const DXMLNodePtr& node, int binary);
    void ImportNode(const QString& kind, const DXMLNodePtr& node, int flat);
    void ImportTable(const DXMLNodePtr& node, long tableId);

    DArchivi* m_pArchive = nullptr;
    std::unique_ptr<DDatiTable> m_pTable;
    std::unique_ptr<DDatiTable> m_pArchiveTable;
    long m_lDataId = 0;
    int m_bModifyMark = 0;
    bool m_bListed = false;
    DSinkServer m_Sink;
};

inline DPraedia* DPraediaGetInstance(DArchivi* archive)
{
    return DPraedia::GetInstance(archive);
}
inline DPraedia* DPraediaGetInstance(TabexDatabase* database, long idArchivio)
{
    return DPraedia::GetInstance(database, idArchivio);
}

// Copies the general data of one archive into another within a database or
// between databases, deciding once per source archive whether the copy keeps
// using its job's data (same database and its job is the same or was copied
// earlier in the operation) or receives the job's data as its own.
class PRAEDIA_EXPORT DPraediaCopy : public DPraediaData
{
public:
    DPraediaCopy();
    ~DPraediaCopy();
    DPraediaCopy& operator=(const DPraediaCopy& other);

    int Copy(TabexDatabase* dstDb, long dstId, TabexDatabase* srcDb, long srcId,
        DArchiviCopyMap& map, DProgress& progress);
    static long GetArchiveDatiDaLavoro(
        TabexDatabase* dstDb, long dstId, TabexDatabase* srcDb, long srcId, DArchiviCopyMap& map);
    static int IsDatiDaLavoro(long dstId, DArchiviCopyMap& map);
    static long GetLavoroDatiDaLavoro(long srcId, DArchiviCopyMap& map);
    static int GetProgressRange() { return 200; }

    DArchiviCopyMap* m_pMap = nullptr;
};
