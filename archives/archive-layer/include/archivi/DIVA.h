#pragma once

// The VAT rates of a database ("Iva"), shared by every archive in it: a code,
// a rich-text description with its plain view and a percentage. This family
// sets the pattern of the shared reference tables: a recordset with its delete
// check, an upgrade that merges an export file by code, a services class with
// a process-wide change server, the export file ("iva"), the copy of the rates
// an archive uses into another database and the editing dialog. The VAT
// family also keeps a cache of the rates.
//
// Export file: the banner "IVA File Export - " with the maker's notice, the
// version 100, then per rate 1, the id (null flag and value), the code, the
// description (byte count and bytes) and the rate (null flag and value); 0 at
// the end.

#include <archivi/archivi_export.h>

#include <kernix/DSinkServer.h>

#include <lattix/LattixDbList.h>
#include <lattix/LattixDbRtfColumn.h>

#include <tabex/TabexColumn.h>
#include <tabex/TabexListRecordset.h>
#include <tabex/TabexTableMaps.h>

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>

class DArchiviCopyMap;
class DArchive;
class DByteBuffer;
class DProgress;
class QWidget;
class TabexDatabase;

struct ARCHIVI_EXPORT DIVAItem_t
{
    QString m_strCodice;
};

class ARCHIVI_EXPORT DIVATable : public TabexListRecordset<DIVAItem_t>
{
public:
    using Item = TabexListRecordset<DIVAItem_t>::Item_t;
    enum : int { viewLength = 250 };

    explicit DIVATable(TabexDatabase* database = nullptr);
    ~DIVATable() override;

    // The whole table, in list order.
    void Open() override;
    using TabexListRecordset<DIVAItem_t>::Open;
    void GetDescr();
    // An empty description leaves description and view null; otherwise both
    // are written by the next update.
    void SetDescr();

    void OnItemGetData(Item* item) override;
    void OnExport(DArchive& archive, Item* item, long hook) override;
    void OnImport(unsigned version, DArchive& archive, long hook) override;
    QString GetMessageName(TabexRecordset* recordset, long id, long archiveId) override;
    QString GetMessageDetail(TabexDatabase* database, long value, AddDelete_t& reference) override;

    TabexLongColumn m_Id;
    TabexLongColumn m_InsOrder;
    TabexTextColumn m_Codice;
    TabexLongBinaryColumn m_Descrizione;
    TabexTextColumn m_DescrizioneView;
    TabexDoubleColumn m_Aliquota;
};

// Merges an export file: a record overwrites the row with the same code (case
// counts) or is added after the previous record's row.
class ARCHIVI_EXPORT DIVATableUpgrade : public TabexListRecordsetUpgrade<DIVAItem_t>
{
public:
    explicit DIVATableUpgrade(TabexTableMaps::CTableMap* ids = nullptr)
        : m_pIds(ids)
    {
    }
    void Load(unsigned version, DArchive& archive, long hook) override;
    void Save(unsigned version, DArchive& archive, long hook) override;
    QString GetSearchCode(Item_t* item) override { return item->m_strCodice; }
    QString GetCode() override { return m_Codice.GetValue(); }
    using TabexListRecordsetUpgrade<DIVAItem_t>::GetCode;
    using TabexListRecordsetUpgrade<DIVAItem_t>::GetSearchCode;

    TabexLongColumn m_Id;
    TabexTextColumn m_Codice;
    TabexLongBinaryColumn m_Descrizione;
    TabexDoubleColumn m_Aliquota;

private:
    TabexTableMaps::CTableMap* m_pIds = nullptr;
};

class ARCHIVI_EXPORT DIVA
{
public:
    enum : int { exportVersion = 100 };

    struct IVA
    {
        long Id = 0;
        QString strCodice;
        QString strDescrizione;
        double dAliquota = 0.0;
    };

    explicit DIVA(TabexDatabase* database = nullptr);
    virtual ~DIVA();

    static QString GetBanner();

    void Load(TabexDatabase* database);
    void RemoveAll();
    int Lookup(long id, IVA& out) const;
    // The first cached rate with the code, ignoring case; 0 when none.
    long FindByCode(const QString& code) const;
    const QList<IVA>& GetRates() const { return m_aIVA; }
    void GetDescrizione(long id, DByteBuffer& out);

    // Every rate, or (with queries) the rates they select for the archive.
    int Export(DArchive& archive, DProgress* progress, const QString* queries, long archiveId);
    int Import(DArchive& archive, DProgress* progress, TabexTableMaps::CTableMap* ids);
    // The file commands: ask for a file (or take the one given).
    int Export(QWidget* parent = nullptr);
    int Import(QWidget* parent = nullptr);
    int ExportFile(const QString& path);
    int ImportFile(const QString& path);
    void View(QWidget* parent);

    // Copies the rates that the queries select; 0, with nothing recorded in
    // the map, when the export or the import failed.
    static int Copy(TabexDatabase* to, long toArchive, TabexDatabase* from, long fromArchive,
        const QString& queries, DArchiviCopyMap& map, DProgress& progress);

    TabexDatabase* GetDatabase() const { return m_pDatabase; }

    static DSinkServer s_Sink;

private:
    TabexDatabase* m_pDatabase = nullptr;
    QList<IVA> m_aIVA;
    QHash<long, int> m_index;
};

class ARCHIVI_EXPORT DIVAGrid : public LattixDbList<DIVAItem_t>
{
    Q_OBJECT

public:
    explicit DIVAGrid(QWidget* parent = nullptr);
    ~DIVAGrid() override;

    LattixDbTextColumn* m_pCodice;
    LattixDbListRtfColumn<DIVAItem_t>* m_pDescrizione;
    LattixDbDoubleColumn* m_pAliquota;
};

class ARCHIVI_EXPORT DIVADlg : public QDialog
{
    Q_OBJECT

public:
    DIVADlg(QWidget* parent, TabexDatabase* database);
    ~DIVADlg() override;

    void SetOwner(DIVA* owner) { m_pOwner = owner; }
    int Load();
    DIVAGrid* GetGrid() const { return m_pGrid; }
    DIVATable& GetTable() { return m_table; }
    void OnImport();
    void OnExport();

private:
    DIVA* m_pOwner = nullptr;
    DIVATable m_table;
    DIVAGrid* m_pGrid = nullptr;
};
