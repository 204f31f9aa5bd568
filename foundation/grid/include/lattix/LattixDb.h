#pragma once

// The grid of a module view over one recordset walked through its cursor:
// each grid row stands for one bookmark of the recordset and its cells are
// the bound columns of LattixDbGridBase. On top of that it keeps the
// insertion order: an integer field of the recordset that holds the order in
// which the user arranged the rows. New rows take their place in it, rows
// move up and down by exchanging their values, the rows can be read again
// sorted by it or by an order the user composes from the grid's sort choices,
// and the order shown can be stored as the new insertion order.
//
// Text forms, fields separated by "|":
//   sort choices  title|query name|title|query name...
//   stored order  query name|direction|query name|direction...  where the
//                 direction is "descent" (any case) or anything else for
//                 ascending.
// The stored order comes back from saved grid states ("dbOrder"), so it is
// outside input: only query names that are among the grid's own sort choices
// reach the recordset's ORDER BY, and only when they are plain identifiers.

#include <lattix/LattixDbList.h>
#include <lattix/lattix_export.h>

#include <QString>
#include <QStringView>

#include <vector>

class DProgress;
class QMenu;

class LATTIX_EXPORT LattixDb : public LattixDbGridBase
{
    Q_OBJECT
public:
    // Head commands of the grid's sort sub-menu.
    enum : unsigned {
        cmdOrderInsert = 32776,
        cmdOrderCompose = 32777,
        cmdOrderSave = 32778,
    };

    explicit LattixDb(QWidget* parent = nullptr);
    ~LattixDb() override;

    // Opens the recordset as a cursor (without id column) sorted by the stored
    // order and loads its rows; a database failure is shown and gives 0.
    int dbOpen(TabexRecordset* recordset, DProgress* progress, unsigned flags);
    // Loads the rows of an open recordset; `flags` gives the editing row
    // attributes (remove, insert, append row, change). The insertion order is
    // kept only for a recordset opened without id column; one that holds its
    // rows as a list by id is shown as LattixDbGridBase shows it. A cursor
    // that hands out no bookmarks raises the database error "Il database non
    // supporta i bookmark" to the caller, the rows shown left as they were.
    int dbLoad(TabexRecordset* recordset, DProgress* progress, unsigned flags);

    // The integer field that holds the insertion order; empty for none.
    void SetColumnOrder(const QString& field) { m_strColumnOrder = field; }
    const QString& GetColumnOrder() const { return m_strColumnOrder; }
    // Whether the insertion orders met by the last load rose strictly: only
    // then rows can move and an insertion pushes only the rows it must.
    bool IsOrderConsecutive() const { return m_bConsecutive; }

    const QString& RowGetOrder() const { return m_strOrder; }
    void RowSetOrder(const QString& order) { m_strOrder = order; }
    const QString& RowGetCanOrder() const { return m_strCanOrder; }
    void RowSetCanOrder(const QString& choices) { m_strCanOrder = choices; }

    // The ORDER BY list for an order in stored form; the insertion order closes
    // it (and is then added to the stored order) when the order lacks it.
    QString dbGetOrder(const QString& order);
    // The field of `text` up to the next "|" or the end; `text` moves past the
    // "|" when there is one.
    static QString OrderParser(QStringView& text);
    static int OrderIsDescent(QStringView direction);

    // Moves the row one place down (or up) by exchanging the insertion orders
    // of the two records, in one transaction.
    virtual int RowCanMove(int row, int down);
    virtual int RowMove(int row, int down);
    // Reads the rows again sorted by the order (stored form), which the grid
    // keeps; then by the insertion order alone.
    virtual void RowOrder(const QString& order);
    virtual void RowOrderInsert();
    // Writes the order shown as the insertion order, 1 up, in one transaction.
    int RowOrderSave();

    // ---- overrides ----
    void OnPropertyExchange(LattixPropExchange& px) override;
    void OnHeadTrackMenuLoad(QMenu& menu) override;
    int OnHeadCanCommand(unsigned id, LattixCmdState& state) override;
    int OnHeadCommand(unsigned id) override;
    int OnRowCanCommand(unsigned id, int row, LattixCmdState& state) override;
    int OnRowCommand(unsigned id, int row) override;
    int OnRecordSave(LattixDataRow* dataRow, int row, void* record) override;
    int dbUpdate() override;
    int dbCancelUpdate() override;
    void OnRowAdd(int row) override;
    // Rows inserted by command get their records at once, with the insertion
    // orders of their place, in one transaction with the room they make.
    int RowAdd(int row, int count, int how) override;
    void OnDataRowAddData(LattixDataRow* row) override;
    // With requery the records are read again from the database first.
    void RowReload(int row, bool requery) override;
    void RowReload(bool requery) override;
    // The cell's record is read again from the database first.
    void CellReload(int row, int col) override;

protected:
    // The insertion order of a row's record; `ok` false when it has none.
    long ReadOrder(int row, bool& ok);
    void WriteOrder(int row, long value);
    // Makes room for `count` rows inserted at `row` and gives the first
    // insertion order they take; the rows that follow the inserted ones start
    // at `following`. Throws on a database failure.
    long InsertOrder(int row, int count, int following);

    // Sets what the cursor load of the base leaves out: the consecutive flag
    // and, with an insertion order, the right to insert rows.
    void OnRowsLoaded(unsigned flags) override;

private:
    // Runs the reload of a new sort order under the progress title.
    void Reorder(const QString& openOrder, unsigned titleId);
    // The records written by an insertion still to be committed: read again
    // from the database when it is rolled back.
    void ResyncTouched();

    QString m_strColumnOrder;
    bool m_bConsecutive = false;
    bool m_bRenumbered = false;
    QString m_strOrder;
    QString m_strCanOrder;
    std::vector<TabexBookmark> m_touched;
    // Row ids of records made by RowAdd, handed to the rows it inserts.
    std::vector<long> m_pendingIds;
};

// The standard context menus of the database grids: the row menu and the
// head menu, without the items a list or a tree does not offer. 1 when the
// menu was loaded.
LATTIX_EXPORT int LattixDbTreeRowMenuLoad(QMenu& menu);
LATTIX_EXPORT int LattixDbListRowMenuLoad(QMenu& menu);
LATTIX_EXPORT int LattixDbTreeHeadMenuLoad(QMenu& menu);
LATTIX_EXPORT int LattixDbListHeadMenuLoad(QMenu& menu);
