#pragma once

// The recycle bin of a table: deleted rows wait in the companion table
// "Recycled<Table>" (one per deletable table, same layout for all), serialised
// with their subtree, and are listed in the "Cestino" window, from which the
// user drags them back onto a grid (which restores them through the table's
// recordset), deletes some for good or empties the bin.
//
// Each lookup re-reads the bin of the archive from the database, so entries
// added or removed by other users of a shared database show at once.

#include <tabex/tabex_export.h>

#include <tabex/TabexColumn.h>
#include <tabex/TabexRecordset.h>
#include <tabex/TabexSchema.h>

#include <QHash>
#include <QList>

class QWidget;
class TabexRecycledDialog;

class TABEX_EXPORT TabexRecycledRecordset : public TabexRecordset
{
public:
    // The layout of every recycle table, for the modules' schemas.
    static const TabexFieldDef s_fieldDef[];
    static const TabexIndexDef s_indexDef[];

    explicit TabexRecycledRecordset(TabexDatabase* database = nullptr);
    ~TabexRecycledRecordset() override;

    // The recycle table to open, as a whole table.
    virtual void SetName(const QString& table);
    QString GetName() const { return GetOpenQuery(); }
    // Prepares the bin of an archive (0: of every archive) without opening it.
    using TabexRecordset::Open;
    virtual void Open(long archiveId);
    // An archive id given as a literal is not taken for a recordset to share.
    void Open(int archiveId) { Open(long(archiveId)); }
    // Reads the bin again (opening it the first time) and its id map.
    void ForceOpen();
    void Requery() override;
    // 1 and the entry current, or 0 when it is no longer there.
    virtual int MoveTo(long id);
    virtual int Exist(long id);
    virtual void Delete(long id);
    void AddNew() override;
    void Update() override;
    void Delete() override;
    QList<long> GetIds() const;

    TabexLongColumn m_Id;
    TabexLongColumn m_IdArchive;
    TabexTextColumn m_Name;
    TabexTextColumn m_Position;
    TabexDateColumn m_Deleted;
    TabexLongBinaryColumn m_Value;
    TabexLongBinaryColumn m_Restore;

protected:
    void LoadList();

    QHash<long, TabexBookmark> m_map;
    QList<long> m_order;
    // Set while the bin is read again: closing then is no closing of the bin.
    bool m_bReopening = false;
};

class TABEX_EXPORT TabexRecycled : public TabexRecycledRecordset
{
public:
    explicit TabexRecycled(TabexDatabase* database = nullptr);
    ~TabexRecycled() override;

    void SetName(const QString& table) override;
    void Requery() override;
    void Close() override;
    void Update() override;
    void Delete() override;
    using TabexRecycledRecordset::Delete;

    // Opens the "Cestino" window, or closes it when it is open; 1 when shown.
    int Show(QWidget* parent, const QString& title = QString());
    int IsShow() const;
    TabexRecycledDialog* GetDialog() const { return m_pDialog; }
    // The drag format of this table's bin.
    QString GetClipboardFormat() const { return m_strFormat; }
    // What a drag of entries carries: the database's identity (without any
    // credentials), the archive id, each entry id, then 0.
    QByteArray DragData(const QList<long>& ids);

private:
    TabexRecycledDialog* m_pDialog = nullptr;
    QString m_strFormat;
};
