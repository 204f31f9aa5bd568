#pragma once

// The grids of module tables: LattixDbList<T> shows a TabexListRecordset<T>,
// LattixDbTree<T> a TabexTreeRecordset<T>. Each grid row is a row of the core's
// row store that holds its record's id; the records themselves stay in the
// recordset's memory. The core's record cache loads and saves rows through the
// db... hooks, which these templates point at their recordset; bound columns
// (LattixDbColumn.h) copy the fields.
//
// Writes of several rows run in one transaction: moving a row (up, down, out
// of or into a parent) writes its parent and insertion order and may push the
// insertion orders of the following siblings; when any of it fails, nothing is
// kept, the rows are read again from the database and the user is told.
//
// A change server, when set, hears of every record the grid adds, edits,
// moves or removes; a removal that fails is followed by an add notice for the
// same record, so views that already let the record go show it again.

#include <lattix/Lattix.h>
#include <lattix/LattixDbColumn.h>
#include <lattix/lattix_export.h>

#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>
#include <tabex/TabexListRecordset.h>

#include <kernix/DSinkServer.h>

#include <QIcon>
#include <QList>

#include <memory>
#include <unordered_map>
#include <vector>

class DProgress;
class LattixCopyWizard;
class ScribaView;
class LattixDataObject;

class LATTIX_EXPORT LattixDbGridBase : public Lattix, public LattixDbSource
{
    Q_OBJECT
public:
    explicit LattixDbGridBase(QWidget* parent = nullptr);
    ~LattixDbGridBase() override;

    TabexRecordset* dbGetSourceRecordset(int dataSet) override;
    TabexRecordset* GetRecordset() const { return m_pRecordset; }

    void SetSinkServer(DSinkServer* server) { m_pSinkServer = server; }
    // Tells the server of the grid's changes and follows its notices (the
    // grid leaves the preceding server).
    void RowSetSinkServer(DSinkServer* server);
    // The recordset is read again on a bulk update's re-query notice.
    void dbSetAutoRequery(bool on) { m_bAutoRequery = on; }
    DSinkServer* GetSinkServer() const { return m_pSinkServer; }

    // ---- secondary recordsets ----
    // A secondary recordset follows the main one: on every row the grid moves
    // to, it is positioned on its record whose key (an index of the recordset
    // when it has one by that name, else the field) equals the main record's
    // link field. Bound columns read it as data set `index`. A recordset
    // registered twice keeps its index; a null one is created and owned by the
    // grid (and re-queried with the main one). Removed entries keep their place.
    int dbAddRecordset(const QString& linkField, const QString& keyName,
        TabexRecordset* recordset = nullptr, bool autoRequery = false);
    int dbRemoveRecordset(TabexRecordset* recordset);
    void dbSetAutoRequery(int index, bool on);
    // Positions the secondary recordset; 1 when its linked record was found.
    int dbSyncRecordset(int index);
    void dbBindRecordset();
    void dbBindRecordset(int index);
    void dbUnbindRecordset();
    int dbGetRecordsetCount() const { return int(m_recordsets.size()) + 1; }
    // The recordset of an entry (0 the main one, made and owned by the grid
    // when it has none); null for an index out of the list or a removed entry.
    TabexRecordset* dbGetRecordset(int index);
    TabexRecordset* dbAllocRecordset();
    // Every recordset of the list reads from the database.
    void dbSetDatabase(TabexDatabase* database);
    // Opens the main recordset (closing it first when open) and every
    // secondary one, each with its stored query; the rows are not loaded.
    void dbOpen();
    // Lets the rows go and closes every recordset of the list.
    void dbClose();

    // Adds a bound column under a grid column; the grid deletes it with the column.
    LattixColumn* ColAddBound(int id, LattixDataColumn* column, const QString& title, int width);
    // Adds a bound column that takes part in the row record without a grid
    // column of its own (its field is read and written with the row); the grid
    // deletes it. 1 when added.
    int ColRecordAdd(LattixDataColumn* column);
    // A grid column over a field of the main recordset, its data column made
    // and owned by the grid. The format adders name the text field that holds
    // each row's format; the rich-text adder the field of the plain text.
    LattixColumn* ColTextAdd(int id, const QString& field, const QString& title, int width);
    LattixColumn* ColLongAdd(int id, const QString& field, const QString& title, int width);
    LattixColumn* ColDoubleAdd(int id, const QString& field, const QString& title, int width);
    LattixColumn* ColDoubleFormatAdd(
        int id, const QString& field, const QString& formatField, const QString& title, int width);
    LattixColumn* ColDateAdd(int id, const QString& field, const QString& title, int width);
    LattixColumn* ColDateFormatAdd(
        int id, const QString& field, const QString& formatField, const QString& title, int width);
    LattixColumn* ColRtfAdd(
        int id, const QString& field, const QString& textField, const QString& title, int width);
    LattixColumn* ColBoolAdd(int id, const QString& field, const QString& title, int width);
    LattixColumn* ColByteAdd(int id, const QString& field, const QString& title, int width);
    LattixColumn* ColColorAdd(int id, const QString& field, const QString& title, int width);

    // Shows the records of any open recordset. A recordset with an id column
    // holds its rows in memory (as a list or a tree) and the rows follow its
    // order and shape; one without is walked through its cursor, its rows keep
    // the recordset's order and no row can be inserted between them.
    int dbLoad(TabexRecordset* recordset, unsigned flags)
    {
        m_bSelectMode = false;
        return LoadRows(recordset, flags & 0x40Fu);
    }
    // With select on, only the records the recordset marks as selected are
    // shown, with their ancestors so a tree keeps its shape (a recordset with
    // id column only); the mode lasts until the next plain load.
    int dbLoad(TabexRecordset* recordset, unsigned flags, bool select)
    {
        m_bSelectMode = select;
        return LoadRows(recordset, flags & 0x40Fu);
    }
    // The same over the main recordset.
    int dbLoad(unsigned flags, bool select)
    {
        m_bSelectMode = select;
        return LoadRows(m_pRecordset, flags & 0x40Fu);
    }
    bool dbIsSelectMode() const { return m_bSelectMode; }
    // Asked by a load that did not ask for the select mode, over a recordset
    // with id column: non-zero turns it on. 0 here.
    virtual int dbLoadSelect(TabexRecordset* recordset);
    // Lets the rows go; only when they could go, the columns and the secondary
    // recordsets are unbound and the select mode ends. Whether they went.
    int dbUnload();
    // The recordset the next load shows (the rows shown go first); a recordset
    // the grid made goes when another takes its place. With autoRequery it is
    // read again on a bulk update's re-query notice. 0, changing nothing, when
    // the rows cannot go.
    int dbSetRecordset(TabexRecordset* recordset, bool autoRequery);
    void dbBindCol() { BindColumns(); }
    void dbUnbindCol() { UnbindColumns(); }
    // A query of code for the next open of the main recordset; values go
    // through the filters' parameters, never into its text.
    void dbSetOpenQuery(const QString& query);

    // ---- the main recordset's records (one must be set) ----
    void dbAddNewAt(long id);
    int dbReParent(long id, long afterId, long parentId);
    void dbResync();
    void dbResyncAll();
    // The recycle bin of the main recordset; 0 or empty without one.
    int dbIsRecycledSupported() const;
    int dbShowRecycledDialog(QWidget* parent);
    int dbIsRecycledDialogShow() const;
    QString dbGetRecycledClipboardFormat() const;
    // The id of the restored record; 0 when nothing was restored.
    long dbRecycledRestore(long recycledId, long hook, long afterId, long parentId);
    // True while the rows come from a recordset without id column.
    bool dbIsCursor() const { return m_bCursor; }

    // The id of the record of a row; 0 for a row without record (and for every
    // row of a recordset without id column).
    long dbGetId(int row) const;
    // The bookmark of a row's record, also for a recordset without id column;
    // null for a row without record.
    TabexBookmark dbGetBookmark(int row) const;
    // The row that shows a record; NoIndex when none does.
    int dbGetRow(long id) const;
    // The same, and with expand non-zero a record inside collapsed branches of
    // a tree is brought into view by expanding every collapsed ancestor.
    int dbGetRow(long id, int expand);
    int dbGetRow(const TabexBookmark& bookmark, int expand);
    // The row whose record is the given one, looked for only among the rows
    // whose records the grid holds (the record window, the focus row, the
    // exchange row), never over the whole grid; NoIndex when none.
    int dbGetRowRecord(const TabexBookmark& bookmark) const;
    int dbGetRowRecord(long id) const;
    // Marks records selected in a recordset (the grid's own when null): with
    // source 0, after a select-mode load only, the records of every row
    // loaded, shown or inside a collapsed branch; otherwise those of the rows
    // selected in the grid. In another
    // recordset the record with the same id is marked, when it holds one.
    // Marks are only added. 1 when at least one record was marked.
    int dbRecordsetSelect(TabexRecordset* recordset, int source);

    // ---- hooks of the core ----
    bool dbIsUsed() const override;
    int dbMove(int row, int report) override;
    int dbEdit() override;
    int dbAddNewAfter(long id) override;
    int dbUpdate() override;
    int dbCancelUpdate() override;
    int dbDelete() override;
    int dbCanUpdate() override;
    int OnRecordSave(LattixDataRow* dataRow, int row, void* record) override;
    void OnDataRowAddData(LattixDataRow* row) override;
    void OnRowAdd(int row) override;
    void OnRowEdit(int row) override;
    void OnRowRemove(int row) override;
    void OnRowReparent(int row) override;
    void OnRowRemoveEnd(int first, int count) override;
    // A failure met while rows are pasted undoes the whole paste.
    void EditError(const QString& message) override;
    // A tree's expanded rows are marked in their records (bit 0x4 of the
    // record's attributes), so the branches open again at the next load.
    int RowExpand(int row, int redraw) override;
    int RowCollapse(int row, int redraw) override;
    void RowExpandAll(int redraw) override;
    void RowCollapseAll(int redraw) override;
    // Notices of other views over the same records: each record added,
    // removed, edited or moved is followed in place, one at a time; a plain
    // hint reads the rows again, and the bulk bracket empties the grid, lets
    // the recordsets re-query and reloads.
    void OnSinkUpdate(DSinkServer* server, long hint) override;
    // Rebuilds the rows from the recordset as they are now.
    int RefreshRows();
    // One record changed elsewhere: an added record is shown after its
    // earlier sibling or under its parent (collapsed, with its subtree), a
    // removed one (still held by the recordset, about to go) is taken away
    // with its subtree, an edited one is read again, a moved one shown at its
    // new place. Nothing else is reloaded; the focus stays on its record, and
    // when the focus cannot leave its cell (an edit that cannot be saved) the
    // rows stay as they were. Nothing for id 0, an id the recordset does not
    // hold, or a recordset without id column.
    void RowSinkAdd(long id);
    void RowSinkRemove(long id);
    void RowSinkEdit(long id);
    void RowSinkReparent(long id);
    // The data row of a record, shown or inside a collapsed branch. Found
    // through a map of the rows by id, made again when rows entered or left
    // the store since.
    LattixDataRow* dbFindDataRow(long id) const;
    // Applies the column filters and reads the records again, each asked to
    // dbLoadFilterRecord (a select-mode load becomes a plain one).
    int RowFilterUpdate() override;

    // ---- insertion order ----
    // Writes the order shown as the insertion order (1, 2, 3 ... within each
    // parent), and renumbers the insertion order (1, 51, 101 ...); each in one
    // transaction: on a failure nothing is kept, the rows are read again and
    // the user is told. 1 on success.
    int RowOrderSave();
    int dbOptimizeInsOrder();
    int dbCanOptimizeInsOrder();

    // ---- filters and queries ----
    // Conditions are code with "?" where values go; the values (a user's text
    // above all) travel only as bound parameters, never inside the SQL text.
    // The open filter applies at the next open of the recordset; SetFilter
    // filters the rows read at once and rebuilds the rows shown.
    void dbSetOpenFilter(const QString& condition, const QVariantList& values = {});
    void dbAddOpenFilter(const QString& condition, const QVariantList& values = {});
    int dbSetFilter(const QString& condition, const QVariantList& values = {});

    // ---- copy, move and restore of records by paste and drop ----
    // The data of copied rows names their records: the database's identity
    // (without credentials), the archive, the record ids, then 0. A paste takes
    // records only from this grid's database or a database the program already
    // has open (OnFindOpenDatabase); it never opens one named by the data.
    // Copies, moves and restores run in one transaction.
    void SetClipboardName(const QString& name);
    QString GetRowFormat() const { return m_strRowFormat; }
    int RowDataSave(int first, int last, int withHeadings) override;
    // The record list is a form of the row copy, written by the copy hooks: the
    // database, the archive, whatever OnRowDataDatabaseSaveBegin adds, the id
    // of each copied row that has a record, then 0.
    void OnRowDataSaveBegin(ClipboardData_t& data) override;
    void OnRowDataSave(int row, ClipboardData_t& data) override;
    void OnRowDataSaveEnd(ClipboardData_t& data) override;
    // Besides the grid's forms, a paste or drop takes the recycle bin's entries
    // (moved back) and the grid's record lists (inserted), in that order.
    void RowHasData(LattixDataObject& data) override;
    // Pasted cell values are written in one transaction; record lists and bin
    // entries go through dbRowDataLoad and dbRowDataLoadRecycled.
    int RowDataLoad(LattixDataObject& data) override;
    // Copies the records of a record list before the object's row, or moves
    // them there when they come from this grid's archive by a drag out of this
    // grid (a move only relinks records); the effect chosen, 0 when nothing
    // was placed.
    int dbRowDataLoad(LattixDataObject& data) override;
    // Restores entries dragged out of the recycle bin before the object's row;
    // 2 (move, so the bin lets them go) when any was restored, else 0.
    int dbRowDataLoadRecycled(LattixDataObject& data) override;
    // Dragged rows leave as records too. A drop that moves them relinks them
    // (within their table and archive) or copies them; the grid they came from
    // never deletes its rows after the drop, so a drop that placed nothing
    // loses nothing. Rows dropped on their own grid are moved there.
    void RowDragBegin(QPoint point, Qt::MouseButtons buttons) override;
    // The record list of rows first to last (or of the selected rows).
    QByteArray RecordDataCreate(int first, int last);
    // An open database of the program, other than the grid's, with the
    // identity; none here.
    virtual TabexDatabase* OnFindOpenDatabase(const TabexDatabase& identity);
    // The recordset pasted records are read from, asked once the list has named
    // its source: `list` stands after the source's archive id (a grid that
    // wrote data of its own in OnRowDataDatabaseSaveBegin reads it here), the
    // database is the open one the records come from, the mode is 0 for
    // another archive or database, 1 for a copy and 2 for a move within this
    // grid's archive. `copyData` is the hooks' own: every later hook gets it
    // and OnRowDataCopyClose releases it. The grid's own recordset for its own
    // archive; none (nothing is pasted) for others unless a module grid opens
    // one.
    virtual TabexRecordset* OnRowDataCopyOpen(
        DArchive& list, TabexDatabase* source, int mode, long archiveId, long& copyData);
    // Prepares the selection marks of the source before records are copied
    // from it (the copy wizard offers the marked ones): the analysis chosen
    // with SetRowDataCopyAnalize over its tree.
    virtual void OnRowDataCopyAnalize(long copyData, TabexRecordset* source);
    // Copies one record of the source after `idAfter` (under `idParent` when
    // `idAfter` is 0): the fields of the bound columns; the new record's id, 0
    // for none. asChild is set for a record copied under another copy; flags
    // belong to the module.
    virtual long OnRowDataCopy(
        long copyData, TabexBookmark record, long idAfter, long idParent, int asChild, int& flags);
    // Releases what OnRowDataCopyOpen handed out; failed when nothing was kept.
    virtual void OnRowDataCopyClose(long copyData, int failed);
    // The analysis of the source's selection before a copy (the types of
    // TabexRecordset::AnalizeSelect); 0 by default.
    void SetRowDataCopyAnalize(int type) { m_nCopyAnalize = type; }
    int GetRowDataCopyAnalize() const { return m_nCopyAnalize; }
    // The source of the copy under way (for the copy hooks), null when none;
    // a copy made outside a paste (a copy wizard of its own) names its source
    // for its length with a CopySource_t.
    TabexRecordset* GetRowDataCopySource() const { return m_pCopySource; }
    class CopySource_t
    {
    public:
        CopySource_t(LattixDbGridBase* grid, TabexRecordset* source)
            : m_pGrid(grid)
            , m_pPrevious(grid->m_pCopySource)
        {
            grid->m_pCopySource = source;
        }
        ~CopySource_t() { m_pGrid->m_pCopySource = m_pPrevious; }
        CopySource_t(const CopySource_t&) = delete;
        CopySource_t& operator=(const CopySource_t&) = delete;

    private:
        LattixDbGridBase* m_pGrid;
        TabexRecordset* m_pPrevious;
    };

    // ---- the copy wizard ----
    // With the option on, records pasted or dropped from another archive or
    // database are first shown in a copy wizard (LattixCopyWizard.h) with
    // their subtrees, and only the rows the user keeps ticked are copied; a
    // move never shows it. The wizard's context is the copy data of OnRowDataCopyOpen.
    void SetRowDataCopyWizard(int show) { m_bCopyWizard = show != 0; }
    int GetRowDataCopyWizard() const { return m_bCopyWizard ? 1 : 0; }
    // The label and description of a row: the text with each field name
    // between "#" signs replaced by the row's value of that field.
    void SetRowDataCopyWizardAddItem(const QString& text) { m_strCopyWizardAddItem = text; }
    void SetRowDataCopyWizardViewItem(const QString& text) { m_strCopyWizardViewItem = text; }
    const QString& GetRowDataCopyWizardAddItem() const { return m_strCopyWizardAddItem; }
    const QString& GetRowDataCopyWizardViewItem() const { return m_strCopyWizardViewItem; }
    // The images of the wizard's rows (groups of closed-branch, open-branch and
    // leaf images): the grid's tree images.
    virtual void OnRowDataCopyWizardLoadImage(
        long context, TabexRecordset* source, QList<QIcon>& images);
    // A row's label (the label text filled in) and image group (0).
    virtual void OnRowDataCopyWizardAddItem(long context, TabexRecordset* source,
        const TabexBookmark& bookmark, QString& text, int& image);
    // A row's description (the description text filled in) into the view.
    virtual void OnRowDataCopyWizardViewItem(
        long context, TabexRecordset* source, const TabexBookmark& bookmark, ScribaView* view);
    // A new wizard over the grid window; the caller deletes it.
    virtual LattixCopyWizard* OnRowDataCopyWizardGetDialog(long context, TabexRecordset* source);
    // A template filled in from the source's record (fields that the source
    // does not have stay as written).
    static QString FillCopyTemplate(
        const QString& text, TabexRecordset* source, const TabexBookmark& bookmark);

protected:
    // Whether an OnRowAdd tells of a row that stays because its removal failed,
    // rather than of a new record.
    bool RowAddIsKept(int row);
    // Rebuilds the rows from the recordset; `flags` gives the editing rows
    // attributes (remove, insert, append row, change, move).
    int LoadRows(TabexRecordset* recordset, unsigned flags);
    // Remembers the focus cell and takes the focus off the cells for a
    // notice; false when the focus cannot leave (the rows must stay).
    bool SinkFocusOff(int& row, int& col);
    // Updates the grid and puts the focus back, when the row is still one.
    void SinkFocusBack(int row, int col);
    // Called when a load has built the rows of an open recordset, with the
    // flags it was given; a grid that derives adds its own state here.
    virtual void OnRowsLoaded(unsigned flags);
    // Whether a record becomes a row (with its subtree in a tree).
    virtual int dbLoadFilterRecord(const TabexBookmark& bookmark);
    void BindColumns();
    void UnbindColumns();

    TabexRecordset* m_pRecordset = nullptr;
    DSinkServer* m_pSinkServer = nullptr;
    long m_lSavedId = 0;
    bool m_bAddPending = false;
    bool m_bReloading = false;
    unsigned m_nLoadFlags = 0;
    QString m_strRowFormat;
    bool m_bAutoRequery = false;
    // Rows of a recordset without id column hold the position of their bookmark
    // here, plus one.
    bool m_bCursor = false;
    bool m_bSelectMode = false;
    std::vector<TabexBookmark> m_bookmarks;
    // Shown and asked for a cancel by the walk of a cursor load, when set.
    DProgress* m_pLoadProgress = nullptr;
    std::unique_ptr<TabexTransaction> m_pAddTransaction;
    // While rows are pasted: whether a step failed, its message, and the
    // notices for other views, sent once the paste is written.
    bool m_bPasting = false;
    bool m_bPasteFailed = false;
    QString m_strPasteError;
    std::vector<std::pair<int, long>> m_pasteNotices;
    // The rows by id, as of a version of the store; `whole` when every row had
    // an id then (a record not found is then not among the rows).
    mutable std::unordered_map<long, LattixDataRow*> m_rowsById;
    mutable unsigned m_nRowsByIdVersion = 0;
    mutable bool m_bRowsByIdMade = false;
    mutable bool m_bRowsByIdWhole = false;
    void RowsByIdMake() const;
    // The map follows rows this grid itself takes out of or adds to the store.
    void RowsByIdForget(LattixDataRow* row, bool current);
    void RowsByIdLearn(LattixDataRow* row, bool current);
    bool RowsByIdCurrent() const
    {
        return m_bRowsByIdMade && m_nRowsByIdVersion == DataRowStoreVersion();
    }
    bool m_bCopyWizard = false;
    int m_nCopyAnalize = 0;
    long m_lRemovingId = 0;
    TabexRecordset* m_pCopySource = nullptr;
    QString m_strCopyWizardAddItem;
    QString m_strCopyWizardViewItem;
    struct DbRecordset_t
    {
        bool owned = false;
        bool autoRequery = false;
        TabexRecordset* recordset = nullptr;
        QString linkField;
        long linkIndex = -1;
        QString keyName;
        int keyIndex = -1;
    };
    // Entries 1 and up; the main recordset is entry 0.
    std::vector<DbRecordset_t> m_recordsets;
    std::unique_ptr<TabexRecordset> m_pOwnedRecordset;
    void SyncRecordsets();

private:
    // Where records dropped before a row go: after `afterId` under `parentId`.
    void InsertPlace(int row, long& afterId, long& parentId) const;
    bool IsInSubtree(long id, long ancestorId) const;
    // Copies a source record and, in a tree, its subtree; the new root's id.
    long CopySubtree(long copyData, TabexRecordset* source, long id, long afterId, long parentId);
    // Places the records of a record list before the row (a move only within
    // this grid's archive, told in `moved`); the number of records placed.
    int RecordsPlace(const QByteArray& data, int row, int move, bool* moved);
    // Restores the entries of a bin list before the row; the number restored.
    int RecycledPlace(const QByteArray& data, int row);
    void AddNewPlaced(long afterId, long parentId);
    // Marks the records and their subtrees selected in the source; `marked`
    // gets the marks that were not there before.
    static void MarkCopySource(
        TabexRecordset* source, const QList<long>& ids, std::vector<TabexBookmark>& marked);
    void AddChildren(LattixDataRow* parentRow, const TabexBookmark& first);
    void MarkExpanded(LattixDataRow* row);
    void MarkAllExpanded();
    void ReloadAfterFailure(const QString& message);
    void ReloadAfterFailure(const QString& title, const QString& message);
};

template <typename T> class LattixDbList : public LattixDbGridBase
{
public:
    using Recordset_t = TabexListRecordset<T>;
    using Item_t = typename Recordset_t::Item_t;

    explicit LattixDbList(QWidget* parent = nullptr)
        : LattixDbGridBase(parent)
    {
    }

    virtual int LoadRecordset(Recordset_t* recordset, unsigned flags)
    {
        return LoadRows(recordset, flags & 0x40Fu);
    }
    Recordset_t* GetListRecordset() const { return static_cast<Recordset_t*>(m_pRecordset); }
    Item_t* GetItem(int row) const
    {
        const long id = dbGetId(row);
        return id ? GetListRecordset()->Get(id) : nullptr;
    }
    virtual int dbLoadFilter(Item_t*) { return 1; }

    // The item of a row: a record was added for it, its record was saved, or
    // its record is about to be deleted. Nothing here.
    virtual void OnItemAdd(Item_t*) { }
    virtual void OnItemEdit(Item_t*) { }
    virtual void OnItemRemove(Item_t*) { }

    // The id of the record after which a record for the row goes: the nearest
    // item above the row in the grid, or for a row with none above the item
    // before it in the recordset; for a new row the recordset's last item; 0
    // for none.
    void GetInsertAfterId(int row, long* id) const
    {
        *id = 0;
        Recordset_t* recordset = GetListRecordset();
        if (!recordset || !recordset->IsOpen())
            return;
        Item_t* item = GetItem(row);
        if (!item) {
            Item_t* last = recordset->GetLast();
            *id = last ? last->GetId() : 0;
            return;
        }
        for (int above = row - 1; above >= RowFirst(); --above)
            if (Item_t* previous = GetItem(above)) {
                *id = previous->GetId();
                return;
            }
        Item_t* previous = item->GetPrev();
        *id = previous ? previous->GetId() : 0;
    }

    void OnRowAdd(int row) override
    {
        LattixDbGridBase::OnRowAdd(row);
        if (!RowAddIsKept(row))
            if (Item_t* item = GetItem(row))
                OnItemAdd(item);
    }
    void OnRowEdit(int row) override
    {
        LattixDbGridBase::OnRowEdit(row);
        if (Item_t* item = GetItem(row))
            OnItemEdit(item);
    }
    void OnRowRemove(int row) override
    {
        if (Item_t* item = GetItem(row))
            OnItemRemove(item);
        LattixDbGridBase::OnRowRemove(row);
    }

protected:
    int dbLoadFilterRecord(const TabexBookmark& bookmark) override
    {
        return dbLoadFilter(GetListRecordset()->Get(bookmark));
    }
};

template <typename T> class LattixDbTree : public LattixDbGridBase
{
public:
    using Recordset_t = TabexTreeRecordset<T>;
    using Item_t = typename Recordset_t::Item_t;

    explicit LattixDbTree(QWidget* parent = nullptr)
        : LattixDbGridBase(parent)
    {
    }

    virtual int LoadRecordset(Recordset_t* recordset, unsigned flags)
    {
        return LoadRows(recordset, flags & 0x40Fu);
    }
    Recordset_t* GetTreeRecordset() const { return static_cast<Recordset_t*>(m_pRecordset); }
    Item_t* GetItem(int row) const
    {
        const long id = dbGetId(row);
        return id ? GetTreeRecordset()->Get(id) : nullptr;
    }
    virtual int dbLoadFilter(Item_t*) { return 1; }

    // The item of a row: a record was added for it, its record was saved, or
    // its record is about to be deleted. Nothing here.
    virtual void OnItemAdd(Item_t*) { }
    virtual void OnItemEdit(Item_t*) { }
    virtual void OnItemRemove(Item_t*) { }

    // Where records dropped at the row go in the tree: under `*parentId` after
    // `*afterId` (0: none). After the row above, on its level, or as the first
    // child of an expanded row above; a drop below the last child of a subtree
    // goes after the outermost ancestor that ends there.
    void GetInsertPosition(int row, long* parentId, long* afterId) const
    {
        *parentId = 0;
        *afterId = 0;
        Recordset_t* recordset = GetTreeRecordset();
        if (!recordset || !recordset->IsOpen())
            return;
        Item_t* item = GetItem(row);
        Item_t* above = nullptr;
        if (item)
            above = row > RowFirst() ? GetItem(row - 1) : item->GetPrev();
        for (int r = item ? row - 2 : row - 1; !above && r >= RowFirst(); --r)
            above = GetItem(r);
        if (above) {
            if (above->GetAttrib() & 0x4) {
                // An expanded row takes the record as its first child.
                *parentId = above->GetId();
            } else {
                Item_t* parent = above->GetParent();
                *parentId = parent ? parent->GetId() : 0;
                if (!item)
                    above = parent ? parent->GetLastChild() : recordset->GetLast();
                *afterId = above ? above->GetId() : 0;
            }
        } else if (!item) {
            Item_t* last = recordset->GetLast();
            *afterId = last ? last->GetId() : 0;
        }
        // A place at the end of a sibling run climbs out of the branches that
        // end there.
        Item_t* place = *afterId ? recordset->Get(*afterId) : recordset->Get(*parentId);
        if (!*afterId && place && place->GetFirstChild())
            place = nullptr;
        while (place && !place->GetNext()) {
            *afterId = place->GetId();
            place = place->GetParent();
            *parentId = place ? place->GetId() : 0;
        }
    }

    void OnRowAdd(int row) override
    {
        LattixDbGridBase::OnRowAdd(row);
        if (!RowAddIsKept(row))
            if (Item_t* item = GetItem(row))
                OnItemAdd(item);
    }
    void OnRowEdit(int row) override
    {
        LattixDbGridBase::OnRowEdit(row);
        if (Item_t* item = GetItem(row))
            OnItemEdit(item);
    }
    void OnRowRemove(int row) override
    {
        if (Item_t* item = GetItem(row))
            OnItemRemove(item);
        LattixDbGridBase::OnRowRemove(row);
    }

protected:
    int dbLoadFilterRecord(const TabexBookmark& bookmark) override
    {
        return dbLoadFilter(GetTreeRecordset()->Get(bookmark));
    }
};
