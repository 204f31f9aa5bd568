#pragma once

// Two stores that modules keep per archive:
// - DArchiviData, the base of the small data blocks that a module keeps in the
//   blob "Information" of the archive's catalogue row: the module serializes its
//   members in SerializeData, the base loads and saves the blob;
// - DArchiviInformationTable, the recordset of "ArchiviInformation", one typed
//   blob per archive and kind of data, with its exchange form inside archive
//   exports: per row 1, the kind and the blob, then 0.

#include <archivi/archivi_export.h>

#include <archivi/DFilter.h>

#include <tabex/TabexColumn.h>
#include <tabex/TabexRecordset.h>

class DArchive;
class DProgress;
class TabexDatabase;

class ARCHIVI_EXPORT DArchiviData : public DFilterSinkChange
{
public:
    DArchiviData();
    DArchiviData(const DArchiviData& other);
    DArchiviData& operator=(const DArchiviData& other);
    ~DArchiviData() override;

    void OnFilterSinkChange() override { ChangeData(); }
    // Back to the empty block, not modified.
    virtual void InitData();
    // Reads the block from the row; an unreadable block is reported and leaves
    // the data initialised and marked modified, so that saving repairs the row.
    virtual void LoadData(TabexDatabase* database, long id);
    // Writes the block into the row; nothing on a read-only database.
    virtual void SaveData(TabexDatabase* database, long id);
    virtual void ChangeData() { m_bModified = 1; }
    // The module's members in both directions; here it clears the modified flag.
    virtual void SerializeData(DArchive& archive);

    int IsModified() const { return m_bModified; }

protected:
    int m_bModified = 0;
};

class ARCHIVI_EXPORT DArchiviInformationTable : public TabexRecordset
{
public:
    explicit DArchiviInformationTable(TabexDatabase* database = nullptr);
    ~DArchiviInformationTable() override;

    // The rows of one archive and kind; new rows take both.
    virtual void Open(long id, unsigned char type);
    using TabexRecordset::Open;
    virtual int Export(DArchive& archive, long hook, DProgress* progress);
    virtual int Import(DArchive& archive, long hook, DProgress* progress);
    using TabexRecordset::Export;
    using TabexRecordset::Import;
    // Takes over the kind and the data of the other table's rows (this one holds
    // at most one); 0 when the user cancels.
    int Copy(DArchiviInformationTable* from, long hook, DProgress* progress);
    using TabexRecordset::Copy;

    TabexLongColumn m_IdArchivio;
    TabexByteColumn m_TypeArchivio;
    TabexLongBinaryColumn m_DatiArchivio;

protected:
    void OnCopy(TabexRecordset* source, long hook) override;
};
