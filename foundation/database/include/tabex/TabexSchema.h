#pragma once

// Schema definitions: each module describes the tables it owns in one static
// TabexArchiveDef (name, version, tables with their fields and indexes, merged
// schemas of other modules, upgrade steps, procedures and triggers). The database
// compares a definition with an open database and creates or upgrades what is
// missing (TabexDatabase::CheckSchema), and deletes one archive's rows table by
// table (TabexDatabase::ArchiveDelete). The definitions are constant data.
//
// Names of tables, fields and indexes are used exactly as written, quoted, in the
// same case on both back ends. SQL texts of upgrade steps, index column lists and
// procedure and trigger texts write identifiers in square brackets ([Lista].[Id]);
// the database's dialect turns them into its own quoting.

#include <tabex/tabex_export.h>

#include <vector>

class TabexDatabase;

struct TabexFieldDef
{
    // Column types as the ADO data-type numbers, shared with the typed columns.
    enum ColumnType_e : short {
        typeNone = 0,
        typeShort = 2,
        typeLong = 3,
        typeDouble = 5,
        typeDate = 7,
        typeBool = 11,
        typeByte = 17,
        typeGUID = 72,
        typeText = 202,
        typeMemo = 203,
        typeLongBinary = 205,
    };
    enum : unsigned {
        flagIdentity = 0x02,
        flagNullable = 0x04,
        flagFixed = 0x08, // kept for the definitions; not applied
        flagArchive = 0x10,
    };

    const char* lpszName; // null ends the array
    ColumnType_e eType;
    long lSize; // characters of a typeText column; 0 otherwise
    unsigned dwFlags;
    const char* lpszRefTable;
    const char* lpszRefField;
    int bReference;
    int bArchiveReference;
};

struct TabexIndexDef
{
    struct Column_t
    {
        const char* lpszName;
        int bDescending;
    };

    // 0: every database; -1: SQLite only; a positive n: PostgreSQL only, and then
    // aColumn[0] holds the whole column list as SQL text and aColumn[1] an
    // optional list of included columns.
    int nVersion;
    const char* lpszName; // null ends the array
    int bPrimary;
    int bUnique;
    int bIgnoreNulls;
    unsigned dwReserved;
    Column_t aColumn[11];
};

struct TabexTableDef
{
    const char* lpszName;
    const TabexFieldDef* pFieldDef;
    const TabexIndexDef* pIndexDef; // may be null: no indexes
};

// An upgrade step: run when a database whose stored version is at least 1 and
// below lVersion is upgraded; the routine when given, else the SQL text. A routine
// returning false stops the check (result 1) and nothing of the definition's
// conversion is kept.
struct TabexExecuteDef
{
    long lVersion;
    const char* lpszSQL;
    bool (*pfnExecute)(TabexDatabase* database, long storedVersion);
    unsigned char bBeforeTables;
};

// A stored procedure or trigger (PostgreSQL only; SQLite files have none, as the
// single-user files never had).
//   procedure: lpszText is what follows "CREATE OR REPLACE FUNCTION <name>": the
//     parameter list, RETURNS, LANGUAGE and the body.
//   trigger: lpszText is "<BEFORE|AFTER> <events> ON [Table] FOR EACH ROW" followed
//     by the word AS and the PL/pgSQL body of the trigger function; the function
//     and the trigger both take the trigger's name.
struct TabexProcedureDef
{
    long lVersion;
    const char* lpszName;
    const char* lpszText;
};

class TABEX_EXPORT TabexArchiveDef
{
public:
    TabexArchiveDef();
    TabexArchiveDef(const char* name, long version);
    virtual ~TabexArchiveDef();

    TabexArchiveDef(const TabexArchiveDef&) = delete;
    TabexArchiveDef& operator=(const TabexArchiveDef&) = delete;

    // Links this definition at the head of the process-wide chain; the destructor
    // unlinks it again wherever it stands.
    void Link();
    void Unlink();

    const char* m_lpszName = nullptr;
    long m_lVersion = 0;
    TabexArchiveDef* m_pNext = nullptr;
    std::vector<TabexTableDef> m_aTable;
    std::vector<TabexArchiveDef*> m_aArchiveDef;
    std::vector<TabexExecuteDef> m_aExecute;
    std::vector<TabexProcedureDef> m_aProcedure;
    std::vector<TabexProcedureDef> m_aTrigger;

    static TabexArchiveDef* s_pFirstArchiveDef;
};

// The recycle table of a source table: "Recycled<Table>" with the bin's fixed
// layout (Id identity with primary index "PrimaryKey", IdArchive the archive key,
// Name, Position, Deleted, Value, Restore), in a definition of its own named
// "rRecycled<Table>", version 1, which the module merges into its schema. Built
// once per table name and kept for the life of the process; not linked into the
// chain.
TABEX_EXPORT TabexArchiveDef* TabexRecycledArchiveDef(const char* sourceTable);
