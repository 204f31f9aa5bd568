#pragma once

// The data object behind one grid column. It owns one slice of every row record
// of its grid (a state byte followed by GetRecordSize() bytes of value), builds
// and destroys the value in place, serves the cell requests of its column and
// names the column's sort orders. Typed columns derive from it.
//
// Database binding (a field of one of the grid's recordsets) is declared here
// as hooks; a grid without recordsets leaves every column unbound.

#include <lattix/lattix_export.h>

#include <QList>
#include <QString>

class LattixCore;
class LattixData;
class QMenu;
struct LattixCmdState;

class LATTIX_EXPORT LattixDataColumn
{
public:
    // Option flags.
    enum : unsigned char {
        optNullable = 0x01,
        optUpdatable = 0x02,
        optLoadOnUse = 0x04,
        optDefaultNull = 0x08,
        optAutoDelete = 0x10,
        optReadOnly = 0x20,
    };
    // State byte of a slice.
    enum : unsigned char {
        stateModified = 0x01,
        stateNull = 0x02,
        stateNotLoaded = 0x04,
        stateReadOnly = 0x10,
    };

    LattixDataColumn();
    virtual ~LattixDataColumn();

    LattixDataColumn(const LattixDataColumn&) = delete;
    LattixDataColumn& operator=(const LattixDataColumn&) = delete;

    virtual void DataExchange(LattixData& data) = 0;
    virtual long OnEditEvent(LattixCore* grid, unsigned code, unsigned, long);
    virtual void ConstructRecord(void* record) = 0;
    virtual void DestructRecord(void* record) = 0;
    virtual int GetRecordSize() = 0;
    virtual void NewRecord(void* record) = 0;
    virtual void LoadRecord(void* record);
    virtual void SaveRecord(void* record);
    virtual int dbIsBindable();
    virtual int dbIsBind();
    virtual int dbBind();
    virtual void dbUnbind();
    virtual int Command(unsigned id, int column);
    // The column's own items of its head menu, after the grid's; and their
    // state (non-zero when the command is the column's).
    virtual void TrackMenuLoad(QMenu& menu, int column);
    virtual int CanCommand(unsigned id, int column, LattixCmdState& state);
    virtual QString GetOrderName(int order, bool ascendingName);
    virtual void GetOrderList(QList<int>& orders);

    int IsNullable() const { return (m_options & optNullable) != 0; }
    void SetNullable() { m_options |= optNullable; }
    void ResetNullable() { m_options &= ~optNullable; }
    int IsUpdatable() const { return (m_options & optUpdatable) != 0; }
    void SetUpdatable() { m_options |= optUpdatable; }
    void ResetUpdatable() { m_options &= ~optUpdatable; }
    int IsLoadOnUse() const { return (m_options & optLoadOnUse) != 0; }
    void SetLoadOnUse() { m_options |= optLoadOnUse; }
    void ResetLoadOnUse() { m_options &= ~optLoadOnUse; }
    int IsDefaultNull() const { return (m_options & optDefaultNull) != 0; }
    void SetDefaultNull() { m_options |= optDefaultNull; }
    void ResetDefaultNull() { m_options &= ~optDefaultNull; }
    int IsAutoDelete() const { return (m_options & optAutoDelete) != 0; }
    void SetAutoDelete() { m_options |= optAutoDelete; }
    int IsReadOnly() const { return (m_options & optReadOnly) != 0; }
    void SetReadOnly() { m_options |= optReadOnly; }
    void ResetReadOnly() { m_options &= ~optReadOnly; }

    int IsRecordable() const { return m_nRecordOffset >= 0; }
    int GetRecordOffset() const { return m_nRecordOffset; }
    LattixCore* GetGrid() const { return m_pGrid; }
    int GetDataSet() const { return m_nDataSet; }
    void SetDataSet(int set) { m_nDataSet = set; }
    int dbGetRecordset() const { return m_nDataSet; }
    void dbSetColumn(const QString& field, int dataSet);
    const QString& dbGetField() const { return m_strField; }

    // The slice of a record: its state byte and the value area after it.
    unsigned char GetState(void* record) const;
    void ModifyState(void* record, int clear, int set);
    void ConstructState(void* record);
    int IsNull(void* record) const { return (GetState(record) & stateNull) != 0; }
    int IsModified(void* record) const { return (GetState(record) & stateModified) != 0; }
    void SetModified(void* record, bool modified);
    void* GetValue(void* record) const;

private:
    friend class LattixCore;

    unsigned char m_options = optNullable | optUpdatable | optDefaultNull;
    int m_nRecordOffset = -1;
    LattixCore* m_pGrid = nullptr;
    int m_nDataSet = 0;
    QString m_strField;
};
