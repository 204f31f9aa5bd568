#pragma once

// The payment terms of a database ("Pagamenti"): a name and a rich-text
// description with its plain view. The family follows the pattern of the VAT
// rates (DIVA.h) without a cache, and adds a filter of the filter pane.
//
// Export file ("pag"): the banner "Pagamenti File Export - " with the maker's
// notice, the version 101, then per term 1, the id (null flag and value), the
// name and (from version 101) the description; 0 at the end.

#include <archivi/archivi_export.h>

#include <archivi/DFilterDBTree.h>

#include <kernix/DSinkServer.h>

#include <lattix/LattixDbList.h>
#include <lattix/LattixDbRtfColumn.h>

#include <tabex/TabexColumn.h>
#include <tabex/TabexListRecordset.h>
#include <tabex/TabexTableMaps.h>

#include <QDialog>
#include <QString>

class DArchiviCopyMap;
class DArchive;
class DProgress;
class QWidget;
class TabexDatabase;

struct ARCHIVI_EXPORT DPagamentiItem_t
{
    QString m_strNome;
};

class ARCHIVI_EXPORT DPagamentiTable : public TabexListRecordset<DPagamentiItem_t>
{
public:
    using Item = TabexListRecordset<DPagamentiItem_t>::Item_t;
    enum : int { viewLength = 250 };

    explicit DPagamentiTable(TabexDatabase* database = nullptr);
    ~DPagamentiTable() override;

    void Open() override;
    using TabexListRecordset<DPagamentiItem_t>::Open;
    void GetDescr();
    void SetDescr();

    void OnItemGetData(Item* item) override;
    void OnExport(DArchive& archive, Item* item, long hook) override;
    void OnImport(unsigned version, DArchive& archive, long hook) override;
    QString GetMessageName(TabexRecordset* recordset, long id, long archiveId) override;
    QString GetMessageDetail(TabexDatabase* database, long value, AddDelete_t& reference) override;

    TabexLongColumn m_Id;
    TabexLongColumn m_InsOrder;
    TabexTextColumn m_Nome;
    TabexLongBinaryColumn m_Descrizione;
    TabexTextColumn m_DescrizioneView;
};

class ARCHIVI_EXPORT DPagamentiTableUpgrade : public TabexListRecordsetUpgrade<DPagamentiItem_t>
{
public:
    explicit DPagamentiTableUpgrade(TabexTableMaps::CTableMap* ids = nullptr)
        : m_pIds(ids)
    {
    }
    // Version 100 records carry no description.
    void Load(unsigned version, DArchive& archive, long hook) override;
    void Save(unsigned version, DArchive& archive, long hook) override;
    QString GetSearchCode(Item_t* item) override { return item->m_strNome; }
    QString GetCode() override { return m_Nome.GetValue(); }
    using TabexListRecordsetUpgrade<DPagamentiItem_t>::GetCode;
    using TabexListRecordsetUpgrade<DPagamentiItem_t>::GetSearchCode;

    TabexLongColumn m_Id;
    TabexTextColumn m_Nome;
    TabexLongBinaryColumn m_Descrizione;

private:
    TabexTableMaps::CTableMap* m_pIds = nullptr;
};

class ARCHIVI_EXPORT DPagamenti
{
public:
    enum : int { exportVersion = 101 };

    explicit DPagamenti(TabexDatabase* database = nullptr);
    DPagamenti(const DPagamenti& other) = default;
    DPagamenti& operator=(const DPagamenti& other) = default;
    virtual ~DPagamenti();

    static QString GetBanner();

    int Export(DArchive& archive, DProgress* progress, const QString* queries, long archiveId);
    int Import(DArchive& archive, DProgress* progress, TabexTableMaps::CTableMap* ids);
    int Export(QWidget* parent = nullptr);
    int Import(QWidget* parent = nullptr);
    int ExportFile(const QString& path);
    int ImportFile(const QString& path);
    // The dialog, then the update bracket to every client of s_Sink.
    void View(QWidget* parent);
    static int Copy(TabexDatabase* to, long toArchive, TabexDatabase* from, long fromArchive,
        const QString& queries, DArchiviCopyMap& map, DProgress& progress);

    TabexDatabase* GetDatabase() const { return m_pDatabase; }

    static DSinkServer s_Sink;

private:
    TabexDatabase* m_pDatabase = nullptr;
};

class ARCHIVI_EXPORT DPagamentiGrid : public LattixDbList<DPagamentiItem_t>
{
    Q_OBJECT

public:
    explicit DPagamentiGrid(QWidget* parent = nullptr);
    ~DPagamentiGrid() override;

    LattixDbTextColumn* m_pNome;
    LattixDbListRtfColumn<DPagamentiItem_t>* m_pDescrizione;
};

class ARCHIVI_EXPORT DPagamentiDlg : public QDialog
{
    Q_OBJECT

public:
    DPagamentiDlg(QWidget* parent, TabexDatabase* database);
    ~DPagamentiDlg() override;

    void SetOwner(DPagamenti* owner) { m_pOwner = owner; }
    int Load();
    DPagamentiGrid* GetGrid() const { return m_pGrid; }
    void OnImport();
    void OnExport();

private:
    DPagamenti* m_pOwner = nullptr;
    DPagamentiTable m_table;
    DPagamentiGrid* m_pGrid = nullptr;
};

// The payment terms of the filter's database as the choices of a filter.
class ARCHIVI_EXPORT DPagamentiFilter : public DFilterDBTree
{
public:
    enum : unsigned { cmdShow = 100 };

    DPagamentiFilter();
    ~DPagamentiFilter() override;

    void OnCreate() override;
    int OnItemCommand(QTreeWidgetItem* item, unsigned id) override;
    int OnItemCommandUpdate(
        QTreeWidgetItem* item, unsigned id, DCommandUpdateEvent* update) override;
    int OpenRecordset() override;
    virtual int Show();
};
