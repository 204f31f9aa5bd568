#pragma once

// The rows of one query on an open database, with the current row, moves,
// bookmarks, typed field values and editing. The rows are read whole when the
// recordset opens (the client-side cursor the suite always used); writes go back
// through parameterised statements on the recordset's table, keyed by its
// primary key, and the written row is read again so that identity values, column
// defaults and triggers show.
//
// Sources: an SQL text of code (identifiers in brackets, values as parameters), a
// table name (option 0x10), a stored procedure (0x20, PostgreSQL) or a command.

#include <tabex/tabex_export.h>

#include <tabex/TabexBookmark.h>

#include <kernix/DVariant.h>

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVector>

#include <memory>
#include <vector>

class TabexCommand;
class TabexDatabase;
class TabexRowStore;

// A field's description; attributes: 0x04 updatable, 0x20 may be null.
struct TABEX_EXPORT TabexFieldInfo
{
    enum : long {
        adFldUpdatable = 0x04,
        adFldIsNullable = 0x20,
    };
    QString name;
    long type = 0;
    long attributes = 0;
    long size = 0;
};

class TABEX_EXPORT TabexRecordsetBase
{
public:
    enum State : unsigned char {
        stateEdit = 0x01,
        stateAdd = 0x02,
        stateOpen = 0x04,
        stateUpdatable = 0x08,
        stateShared = 0x10,
        stateWaitOpen = 0x20,
    };
    enum : unsigned {
        optionTable = 0x10,
        optionProcedure = 0x20,
    };
    // Parts of GetFieldInfo.
    enum : unsigned {
        infoName = 1,
        infoType = 2,
        infoAttributes = 4,
        infoSize = 8,
    };

    explicit TabexRecordsetBase(TabexDatabase* database = nullptr);
    virtual ~TabexRecordsetBase();

    TabexRecordsetBase(const TabexRecordsetBase&) = delete;
    TabexRecordsetBase& operator=(const TabexRecordsetBase&) = delete;

    virtual void SetDatabase(TabexDatabase* database) { m_pDatabase = database; }
    TabexDatabase* GetDatabase() const { return m_pDatabase; }

    // Throws code 10 when the database is missing or closed.
    virtual void Open(TabexDatabase* database, const QString& source, unsigned option,
        const QVariantList& parameters = {});
    // Throws code 16 for a command never opened; runs it when not yet run.
    virtual void Open(TabexCommand* command, unsigned option);
    // Works on the rows of another open recordset: this one keeps its own
    // current row, its own pending edit, filter and order, and writes through the
    // same table; rows it adds or deletes are added to or deleted from the
    // other's rows too. Closing it leaves the other's rows alone. When the other
    // reads its rows again or closes, this one goes on with the rows it has (a
    // pending edit stays on its record); it takes the other's new rows when it
    // reads again itself. Throws code 10 when the other is missing or not open.
    virtual void Open(TabexRecordsetBase* other);
    virtual void Close();
    // Carries out an open that was deferred, then tells whether it is open.
    int IsOpen();

    virtual long CountField() const { return long(m_fields.size()); }
    virtual void GetFieldInfo(long index, TabexFieldInfo& info, unsigned what) const;
    virtual void GetFieldInfo(const QString& name, TabexFieldInfo& info, unsigned what) const;
    // Exact name; -1 for an empty name; a name no field has throws code 2.
    virtual long GetFieldIndex(const QString& name) const;

    virtual int CanUpdate() const { return (m_bState & stateUpdatable) != 0; }
    virtual int IsEOF() const;
    virtual int IsBOF() const;
    virtual long GetCount();

    virtual void MoveFirst();
    virtual void MoveLast();
    virtual void MoveNext();
    virtual void MovePrevious();
    virtual void MoveBookmark(const TabexBookmark& bookmark);
    virtual TabexBookmark GetBookmark() const;
    virtual int IsSameBookmark(const TabexBookmark& a, const TabexBookmark& b) const;

    // Moves by n rows from the current one (forward when positive).
    virtual void MoveRelative(long n);
    // The current row's place as a percentage of the rows; 100 when empty.
    float GetPercentPosition() const;
    // Reads the rows again from the database; one working on another's rows
    // takes the rows that the other read last.
    virtual void RequeryBase();

    // Finding, filtering and ordering the rows read. A criteria is one
    // comparison or several joined by AND: a field ([name] or name), one of = <>
    // < > <= >= LIKE, and a value: "?" for the next of the bound parameters, a
    // number, or a text between apostrophes (an apostrophe doubled inside). LIKE
    // takes * or % for any characters and compares without case. Values are
    // compared in the rows read; nothing reaches the database.
    virtual int FindFirst(const QString& criteria, const QVariantList& parameters = {});
    virtual int FindLast(const QString& criteria, const QVariantList& parameters = {});
    virtual int FindNext(const QString& criteria, const QVariantList& parameters = {});
    virtual int FindPrevious(const QString& criteria, const QVariantList& parameters = {});
    // Shows only the rows that meet the criteria (empty: every row).
    virtual void SetFilterV(const QString& filter, const QVariantList& parameters = {});
    QString GetFilter() const { return m_strFilter; }
    // Orders the rows: "field [ASC|DESC], ..." (empty: the order read).
    virtual void SetOrder(const QString& sort);
    QString GetOrder() const { return m_strSort; }

    virtual void Edit();
    virtual void AddNew();
    // Update and Delete of a record that is no longer in the table (deleted
    // through another connection) throw code 19; an edit stays pending.
    virtual void Update();
    virtual void CancelUpdate();
    virtual void Delete();
    // Read the current row, or every row, again from the database (a pending
    // edit or add is given up); rows that are no longer there keep the values
    // last read. Needs the table's key; without one nothing is read.
    virtual void Resync();
    virtual void ResyncAll();

    QVariant GetFieldValue(long index) const;
    QVariant GetFieldValue(const QString& name) const;
    int GetFieldValueNull(long index) const { return GetFieldValue(index).isNull(); }
    void SetFieldValue(long index, const QVariant& value);
    void SetFieldValue(const QString& name, const QVariant& value);
    void SetFieldValueNull(long index) { SetFieldValue(index, QVariant()); }
    // The typed value of a field, as the columns and the grids pass it around.
    void GetFieldValue(long index, DVariant& value) const { value = GetFieldValue(index); }
    void GetFieldValue(const QString& name, DVariant& value) const { value = GetFieldValue(name); }
    void SetFieldValue(long index, const DVariant& value)
    {
        SetFieldValue(index, static_cast<QVariant>(value));
    }
    void SetFieldValue(const QString& name, const DVariant& value)
    {
        SetFieldValue(name, static_cast<QVariant>(value));
    }

    int IsStateOpen() const { return (m_bState & stateOpen) != 0; }
    int IsShared() const { return (m_bState & stateShared) != 0; }
    int IsUpdate() const { return (m_bState & 0x03) != 0; }
    int IsUpdateEdit() const { return (m_bState & 0x03) == stateEdit; }
    int IsUpdateAdd() const { return (m_bState & 0x03) == stateAdd; }
    void SetReadOnly() { m_bState &= ~stateUpdatable; }
    void SetWaitOpen() { m_bState |= stateWaitOpen; }
    int IsWaitOpen() const { return (m_bState & stateWaitOpen) != 0; }
    // The table that writes go to, and its key column; empty when the source is
    // not one table with a primary key.
    QString GetTableName() const { return m_strTable; }
    QString GetKeyName() const { return m_strKey; }

    // Whether the open recordset can come back to a row by its bookmark: every
    // open recordset can, since its rows stay with it.
    int CanBookmark() const { return IsStateOpen(); }

protected:
    // Takes the rows of an open query in (the rows read, or the rows of another
    // recordset this one works on) with their fields: the recordset is open
    // afterwards, on its first row (on no row yet when it works on another's).
    // Subclasses that bind their columns or load their rows override it and
    // call it first.
    virtual void SetOpen(std::shared_ptr<TabexRowStore> rows, const QList<TabexFieldInfo>& fields);
    // Called after every move; subclasses load their columns.
    virtual void OnMove() { }
    // True for a row the subclass hides: moves, finds, filters and the rows in
    // memory pass over it, and a bookmark of it is refused. Called with the row
    // current and no edit pending, before any column is loaded: decide from
    // GetFieldValue.
    virtual bool OnCurRecordSkip() { return false; }
    // Whether some row was passed over since the rows were read.
    int HasSkippedRows() const { return m_bSkipped; }

    // The rows as read, by position: positions stay fixed until the rows are read
    // again (a deleted row keeps its place, marked). No move, no load.
    qsizetype CountRows() const;
    int IsRowDeleted(qsizetype row) const;
    qsizetype GetCurrentRow() const { return m_nCurrent; }
    QVariant GetRowValue(qsizetype row, long field) const;
    qint64 GetRowLong(qsizetype row, long field) const;
    // The rows shown (not deleted, not filtered out) in their order; FirstRow and
    // NextRow give CountRows() after the last, LastRow and PrevRow -1 before the
    // first.
    qsizetype FirstRow() const;
    qsizetype LastRow() const;
    qsizetype NextRow(qsizetype row) const;
    qsizetype PrevRow(qsizetype row) const;
    int IsRowShown(qsizetype row) const;
    // Sets the filter and the order and builds the shown rows, with no move.
    void ApplyView(const QString& filter, const QVariantList& parameters, const QString& sort);
    // Makes a row current (cancelling an edit) and tells the subclass.
    void MoveRow(qsizetype row);
    // Writes a value read back from the database into a row (no statement).
    void SetRowValue(qsizetype row, long field, const QVariant& value);
    // Takes back the deletion mark of a row whose delete was undone.
    void RestoreRow(qsizetype row);
    // Working on another's rows: takes the rows that the other read last,
    // keeping the current record when it is still there (else the first row);
    // false when the rows are still the other's latest. No move is told.
    bool FollowRows();
    // The position a base bookmark stands for, -1 for none.
    static qsizetype RowOfBookmark(const TabexBookmark& bookmark);
    static TabexBookmark BookmarkOfRow(qsizetype row);

private:
    void OpenNow();
    void ReadRows(class QSqlQuery& query);
    void DescribeFields();
    bool ReloadRow(qsizetype row, const QVariant& key);
    bool SkipRow(qsizetype row) const;

    unsigned char m_bState = 0;
    TabexDatabase* m_pDatabase = nullptr;
    QString m_strSource;
    QVariantList m_parameters;
    unsigned m_nOption = 0;
    QString m_strTable;
    QString m_strKey;
    long m_nKeyField = -1;
    QList<TabexFieldInfo> m_fields;
    // Shared with the recordsets opened over this one.
    std::shared_ptr<TabexRowStore> m_pRows;
    bool m_bInSkip = false;
    bool m_bSkipped = false;
    // The shown rows when a filter or an order is set: positions in order, and
    // for each position its place in that list (-1: filtered out).
    bool m_bView = false;
    mutable std::vector<qsizetype> m_view;
    mutable std::vector<qsizetype> m_viewIndex;
    // The fields of the rows this recordset last closed, to tell its rows read
    // again from another query's.
    std::weak_ptr<TabexRowStore> m_pClosedRows;
    QStringList m_closedFields;
    QString m_strFilter;
    QVariantList m_filterParameters;
    QString m_strSort;

    void BuildView();
    // Rows added through another recordset on the same rows join the shown
    // rows at their end, as rows added through this one do.
    void SyncView() const;
    int FindFrom(
        qsizetype row, bool forward, const QString& criteria, const QVariantList& parameters);
    qsizetype m_nCurrent = 0;
    QVector<QVariant> m_pending;
    QVector<bool> m_dirty;
};
