#pragma once

// Report grouping levels over the shared tables: rows grouped by VAT rate, by
// payment term and by standard chapter. A node stands for one referenced row or,
// with id 0, for the rows without a reference ("Altro"). The three groups share
// their options, their key and the key's exchange form, which carries the
// referenced row's code so that report options can travel to another database;
// there a code that no row has gives the key 0 (the rows without a reference)
// rather than an id that may belong to an unrelated row.

#include <archivi/Archivi.h>
#include <archivi/DIVA.h>

#include <tabex/TabexRecordsetReport.h>
#include <tabex/TabexTableMaps.h>

#include <QHash>
#include <QString>

class DCapitoliStandardTable;
class DPagamentiTable;
class TabexDatabase;

class ARCHIVI_EXPORT DReferenceReportGroup : public TabexRecordsetReportGroup
{
public:
    // The node options; availability flags are not stored.
    class ARCHIVI_EXPORT OptionData : public TabexRecordsetReportGroup::Option
    {
    public:
        bool IsNewPage() const { return m_bCanNewPage && m_bNewPage; }
        bool IsInHead() const { return m_bCanInHead && m_bInHead; }
        bool IsBreve() const { return m_bCanBreve && m_bBreve; }
        // A 32-bit version 100 (ignored on reading), then the three chosen flags.
        void Serialize(DArchive& archive) override;

        unsigned char m_bCanNewPage = 0;
        unsigned char m_bCanInHead = 0;
        unsigned char m_bCanBreve = 0;
        unsigned char m_bNewPage = 0;
        unsigned char m_bInHead = 0;
        unsigned char m_bBreve = 0;
    };

    // The id of the referenced row; carried through copy maps under the table.
    class ARCHIVI_EXPORT Key : public TabexRecordsetReportGroup::KeyRecordset
    {
    public:
        explicit Key(const QString& table, long id = 0)
            : KeyRecordset(id)
            , m_strTable(table)
        {
        }
        KeyBase* Clone() override { return new Key(m_strTable, m_lId); }
        void ReMap(TabexTableMaps& maps) override;

    private:
        QString m_strTable;
    };

    explicit DReferenceReportGroup(const QString& table);
    ~DReferenceReportGroup() override;

    void SetOptionData(OptionData* option) { m_pOption = option; }
    Option* GetOption() override { return m_pOption; }

    void RemoveAll() override { }
    KeyBase* KeyCreate() override { return new Key(m_strTable); }
    int GetKey(TabexReportPosition* position, KeyBase* key) override;
    TabexReportPosition* GetNode(KeyBase* key, TabexReportPosition* parent) override;
    int OnGetNodeLevelOrder(long, long) override { return 0; }
    // "Altro" for id 0; otherwise the row's code (empty when not found).
    QString GetCode(TabexReportPosition* position) override;
    // "Altro" for id 0 into both outputs; a row that is not found leaves them.
    void GetText(TabexReportPosition* position, QString* text, DByteBuffer* rtf, int n,
        QStringList* array) override;
    bool IsPrintNewPage(TabexReportPosition* position, int typePrint) override;
    void SetCanPrintOption(bool can) override;
    void SetCanPrintOptionSummary(bool can) override;

    // The key of this group in the key set, in its exchange form: a version
    // byte 100, the id and, for a non-zero id, the row's code. Reading maps the
    // id through `ids` when it holds it, else looks the code up here.
    void KeyIESerialize(
        TabexRecordsetReportKey& keys, DArchive& archive, TabexTableMaps::CTableMap* ids);

protected:
    // The code, plain text and description of a row; false when not found.
    virtual bool ReadRow(long id, QString* code, QString* text, DByteBuffer* description) = 0;
    // The row id whose code matches; 0 when none.
    virtual long FindCode(const QString& code) = 0;
    // The order of a row among the nodes; -1 when the row is not found.
    virtual long RowOrder(long id) = 0;

    OptionData* m_pOption = nullptr;

private:
    QString m_strTable;
};

// Rows grouped by VAT rate, in the order of the rates' list.
class ARCHIVI_EXPORT DIVAReportGroup : public DReferenceReportGroup
{
public:
    DIVAReportGroup();
    ~DIVAReportGroup() override;
    void Data(TabexDatabase* database);
    DIVA& GetIVA() { return m_IVA; }

protected:
    bool ReadRow(long id, QString* code, QString* text, DByteBuffer* description) override;
    // Ignores case.
    long FindCode(const QString& code) override { return m_IVA.FindByCode(code); }
    long RowOrder(long id) override;

private:
    DIVA m_IVA;
};

// Rows grouped by payment term, in the terms' insertion order.
class ARCHIVI_EXPORT DPagamentiReportGroup : public DReferenceReportGroup
{
public:
    DPagamentiReportGroup();
    // A copy shares the table; only the group that opened it frees it.
    DPagamentiReportGroup(const DPagamentiReportGroup& other)
        : DReferenceReportGroup(other)
        , m_pTable(other.m_pTable)
    {
    }
    DPagamentiReportGroup& operator=(const DPagamentiReportGroup&) = delete;
    ~DPagamentiReportGroup() override;
    // A table of the group's own on the database.
    void DataOpen(TabexDatabase* database);
    // A table of the caller, not owned.
    void Data(DPagamentiTable* table);
    void DataClose();
    DPagamentiTable* GetTable() const { return m_pTable; }

protected:
    bool ReadRow(long id, QString* code, QString* text, DByteBuffer* description) override;
    // Case counts.
    long FindCode(const QString& code) override;
    long RowOrder(long id) override;

private:
    DPagamentiTable* m_pTable = nullptr;
    bool m_bOwned = false;
};

// Rows grouped by standard chapter, in the tree's insertion order.
class ARCHIVI_EXPORT DCapitoliStandardReportGroup : public DReferenceReportGroup
{
public:
    DCapitoliStandardReportGroup();
    // A copy shares the table; only the group that opened it frees it.
    DCapitoliStandardReportGroup(const DCapitoliStandardReportGroup& other)
        : DReferenceReportGroup(other)
        , m_pTable(other.m_pTable)
    {
    }
    DCapitoliStandardReportGroup& operator=(const DCapitoliStandardReportGroup&) = delete;
    ~DCapitoliStandardReportGroup() override;
    // A table of the group's own on the database, with the built-ins added.
    void DataOpen(TabexDatabase* database);
    void Data(DCapitoliStandardTable* table);
    void DataClose();
    DCapitoliStandardTable* GetTable() const { return m_pTable; }

protected:
    bool ReadRow(long id, QString* code, QString* text, DByteBuffer* description) override;
    // Ignores case; the whole tree.
    long FindCode(const QString& code) override;
    long RowOrder(long id) override;

private:
    DCapitoliStandardTable* m_pTable = nullptr;
    bool m_bOwned = false;
};
