#pragma once

// The data tree of the general data of one archive: the rows of "Praedia" with
// that archive id, held in memory as a tree. Each row is an item with a name,
// an optional typed value and optional notes (a rich text, "Description").
// Other code reads values by dotted paths of names (FindKey), each segment
// compared through scriba's KeyTextTransform.
//
// Value kinds: 0 rich text, 1 text, 2 number, 3 date, 4 table, 5 check box,
// 255 row item of a table. The rows of a table are row items under the table
// item, named "1", "2", ... in tree order; their children are the non-empty
// cells, named after their column, of the column's kind.
//
// Stored value (column "Value"): the value written by a DArchive into memory,
// then compressed with DByteBuffer::Compress (200 bytes or fewer stay as they
// are); an empty buffer is NULL. Encodings before compression:
//   1 text                the text
//   2 number              double, then the format text
//   3 date                64-bit seconds of the zone-less day and clock time
//                         (DDateTimeMake; 0 no date), then the format text
//   5 check               32-bit integer
//   0 rich text           the plain text, then the RTF bytes (byte buffer);
//                         bytes that begin with "{\rtf", or 5 bytes or fewer,
//                         are RTF alone with an empty plain text
//   4 table               32-bit version 101, then three state blobs: the rows'
//                         print properties (written by the documents module and
//                         carried unchanged here), the column definitions, the
//                         grid layout. Version 100 or less is the older layout
//                         (version, next id, count, column records, grid state)
//                         and reads as the current one.
// Column blob: 32-bit version 101, next column id, count, then per column its
// 32-bit grid position (version over 100) and the record Id, Name, Type, Format.
//
// A rich-text or table value that cannot be decoded reads as a failure
// (ReadValue 0, IsValueDamaged true): callers show the item empty and
// read-only, and WriteValue refuses to replace those stored bytes.

#include <praedia/praedia_export.h>

#include <kernix/DByteBuffer.h>
#include <kernix/DState.h>

#include <tabex/TabexColumn.h>
#include <tabex/TabexListRecordset.h>

#include <QDateTime>
#include <QList>
#include <QString>

class DArchive;
class DProgress;
class ScribaDocument;

struct PRAEDIA_EXPORT DDatiTableItem
{
    QString m_strName; // at most 250 characters
    unsigned char m_nValueType = 0;
    quintptr m_hTree = 0; // the node of the tree view that shows the item
};

class PRAEDIA_EXPORT DDatiTable : public TabexTreeRecordset<DDatiTableItem>,
                                  public TabexOpenList<DDatiTable>
{
public:
    using Item_t = TabexTreeRecordset<DDatiTableItem>::Item_t;
    enum ValueType_e : unsigned char {
        typeRtf = 0,
        typeText = 1,
        typeNum = 2,
        typeDate = 3,
        typeTable = 4,
        typeCheck = 5,
        typeRow = 255,
    };
    static constexpr qint32 m_nVersionTable = 101;
    static constexpr qint32 recycledVersion = 100;

    struct DataEditRtf
    {
        QString strText;
        DByteBuffer rtf;
    };
    struct DataEditNum
    {
        double dValue = 0;
        QString strFormat;
    };
    struct DataEditDate
    {
        QDateTime date; // zone-less (DDateTimeMake); invalid: no date
        QString strFormat;
    };
    struct DataEditCheck
    {
        qint32 nCheck = 0;
    };
    struct DataEditTable
    {
        DState rows; // print properties of the rows (block 1)
        DState columns; // column definitions (block 2)
        DState grid; // grid layout (block 3)
        void Reset()
        {
            rows.Reset();
            columns.Reset();
            grid.Reset();
        }
    };
    struct Column_t
    {
        QString Name;
        qint32 Type = 0;
        QString Format;
        qint32 Id = 0;
    };
    // The column blob's contents.
    struct ColumnList_t
    {
        qint32 nVersion = m_nVersionTable;
        qint32 nNextId = 100;
        QList<Column_t> columns;
    };

    explicit DDatiTable(TabexDatabase* database = nullptr);
    ~DDatiTable() override;

    int Open(long archiveId, DProgress* progress = nullptr) override;
    using TabexTreeRecordset<DDatiTableItem>::Open;
    void Close() override;

    void OnItemGetData(Item_t* item) override;

    // Loads the column of the current row when not loaded yet.
    DByteBuffer& GetValue();
    DByteBuffer& GetDescription();
    // Marks the column set (or NULL for an empty buffer).
    void SetValue();
    void SetDescription();

    // 0 when the current row's kind is not the structure's (and for a table
    // also when nothing is stored), or when the stored bytes cannot be decoded
    // (IsValueDamaged then tells); 1 when read.
    int ReadValue(QString& text);
    int ReadValue(DataEditNum& value);
    int ReadValue(DataEditDate& value);
    int ReadValue(DataEditCheck& value);
    int ReadValue(DataEditRtf& value);
    int ReadValue(DataEditTable& value);
    // 0 when the current row's kind differs or its stored value is damaged;
    // otherwise encodes and compresses into Value and marks it set (the caller
    // updates the row). Compression errors raise DCompressException.
    int WriteValue(const QString& text);
    int WriteValue(const DataEditNum& value);
    int WriteValue(const DataEditDate& value);
    int WriteValue(const DataEditCheck& value);
    int WriteValue(const DataEditRtf& value);
    int WriteValue(const DataEditTable& value);
    // Whether the current row's stored rich-text or table value cannot be read.
    bool IsValueDamaged();

    // The value as display text, cut by DLimitString.
    QString ValueToString(unsigned maxLength = 0xFFFFFFFF, int keepLines = 1);
    // Loads the value as a document (kind 4: nothing).
    void ValueToRTF(ScribaDocument& document);
    static QString GetTypeName(int kind);

    // The item of a dotted path; see the algorithm in the source. intoTable
    // tells that the key addresses a table's contents.
    Item_t* FindKey(const QString& key, Item_t* start = nullptr, int* intoTable = nullptr);
    // The names from the root down to the item joined by "."; empty for an
    // unknown id.
    QString NameString(long id);
    int HasViewChildren(Item_t* item);

    // Saves the item to the recycle table, then deletes it with its subtree.
    void Delete(long id, DProgress* progress = nullptr) override;
    void Delete(long id, int showProgress);
    using TabexTreeRecordset<DDatiTableItem>::Delete;
    void RecycledBackup() override;
    void RecycledSave();
    // Restores the recycle entry that is current in the bin after `afterId`
    // under `parentId`; the first restored item or null.
    Item_t* RecycledLoad(long afterId, long parentId);
    long RecycledRestore(long recycledId, long hook, long afterId, long parentId) override;

    // Exchange hooks; the hook is the caller's TabexTableMaps (exchange
    // context or copy map), where the old id -> new id of "Praedia" goes.
    void OnExport(DArchive& archive, Item_t* item, long hook) override;
    using TabexTreeRecordset<DDatiTableItem>::OnExport;
    void OnImport(unsigned version, DArchive& archive, long hook) override;
    virtual void OnSkipImport(unsigned version, DArchive& archive, long hook);
    void OnCopy(void* source, Item_t* item, long hook) override;
    using TabexTreeRecordset<DDatiTableItem>::OnCopy;

    // Decoding helpers shared by the readers, the grid, the XML and the fuzz
    // target: each throws DException for damaged bytes.
    static void DecodeTable(const DByteBuffer& plain, DataEditTable& value);
    static void EncodeTable(const DataEditTable& value, DByteBuffer& plain);
    static void DecodeRtf(const DByteBuffer& plain, DataEditRtf& value);
    static ColumnList_t ReadColumns(DState& columns);
    static void WriteColumns(DState& columns, const ColumnList_t& list);

    TabexLongColumn m_Id;
    TabexLongColumn m_IdParent;
    TabexLongColumn m_IdArchivio;
    TabexLongColumn m_Order;
    TabexTextColumn m_Name;
    TabexLongBinaryColumn m_Description;
    TabexLongBinaryColumn m_Value;
    TabexByteColumn m_ValueType;

protected:
    int OnDelete(Item_t* item, DProgress* progress) override;

private:
    int CurrentKind();
    bool LoadPlain(DByteBuffer& plain);
    void StoreValue(DByteBuffer& plain);

    DProgress* m_pDeleteProgress = nullptr;
};

PRAEDIA_EXPORT DArchive& operator<<(DArchive& ar, const DDatiTable::Column_t& column);
PRAEDIA_EXPORT DArchive& operator>>(DArchive& ar, DDatiTable::Column_t& column);
