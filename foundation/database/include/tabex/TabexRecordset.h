#pragma once

// The table class of the suite: a recordset with bound typed columns, a
// declarative open, and, when the table has an id column, every row held in
// memory as a node of a list (or of a tree, with a parent-id column). Nodes keep
// the row's id, its place among its siblings, selection marks, the module's own
// data and the buffered field values, so navigation by id, by tree position and
// by sibling order touches no database. An insertion-order column keeps the
// user's order of siblings: a new row takes a value between its neighbours and
// the following siblings are pushed only as far as needed.
//
// After every move the columns load the row (or take their defaults when there
// is none); Update saves the columns, writes the row, saves the dynamic columns
// (stored by id apart from the row) and loads every column again.
//
// Bookmarks of rows in memory hold their node; tables without an id column use
// the positions of the base recordset.

#include <tabex/tabex_export.h>

#include <tabex/TabexRecordsetBase.h>
#include <tabex/TabexRecordsetDeleteCheck.h>

#include <kernix/DVariant.h>

#include <QHash>
#include <QList>
#include <QVector>

#include <deque>
#include <functional>
#include <vector>

class DArchive;
class DProgress;
class TabexColumn;
class QWidget;
class TabexRecordsetUpgrade;
class TabexRecycled;
class TabexTableMaps;
class TabexTransaction;
class TabexLongColumn;

class TABEX_EXPORT TabexRecordset : public TabexRecordsetBase, public TabexRecordsetDeleteCheck
{
public:
    // One row in memory.
    struct Node
    {
        Node* pNext = nullptr;
        Node* pPrev = nullptr;
        Node* pFirstChild = nullptr;
        Node* pParent = nullptr;
        qsizetype row = -1; // position in the base recordset; -1 for a placeholder
        long lId = 0;
        long lAttributes = 0;
        bool bLinked = false;
        unsigned char* pExtra = nullptr;
        QVector<DVariant> buffered;
    };

    // Ways of making a selection consistent over a tree.
    enum AnalizeType {
        analizeBranch = 0, // whole branches below rows selected with nothing inside
        analizePath = 1, // rows selected or containing selections; bit 1 on the chosen
        analizeContaining = 2, // every branch that contains a selection
        analizeAncestors = 3, // the ancestors of selected rows too
    };
    enum : long {
        attribSelected = 0x01,
        attribOwnSelected = 0x02,
    };

    explicit TabexRecordset(TabexDatabase* database = nullptr);
    ~TabexRecordset() override;

    // ---- declarative open ----
    // The source table; with `all` the bound columns cover every column.
    void SetOpenTable(const QString& table, int all = 1);
    void SetOpenQuery(const QString& query) { m_strOpenQuery = query; }
    // A condition of code with "?" for its values, which go as parameters.
    void SetOpenFilter(const QString& filter, const QVariantList& parameters = {});
    // Joins a condition to the filter: "(old) AND (new)".
    void AddOpenFilter(const QString& filter, const QVariantList& parameters = {});
    void EmptyOpenFilter() { SetOpenFilter(QString()); }
    void SetOpenOrder(const QString& order) { m_strOpenOrder = order; }
    void EmptyOpenOrder() { m_strOpenOrder.clear(); }
    QString GetOpenQuery() const { return m_strOpenQuery; }
    QString GetOpenFilter() const { return m_strOpenFilter; }
    QString GetOpenOrder() const { return m_strOpenOrder; }
    void SetOpenAllTableColumns(int all) { m_bAllTableColumns = all ? 1 : 0; }
    // The text the declarative open runs (parameters in GetOpenParameters).
    QString GetOpenText() const;
    QVariantList GetOpenParameters() const;

    using TabexRecordsetBase::Open;
    // Throws code 4 for an empty source, 10 for a closed database.
    virtual void Open();
    // Works on the rows of another open recordset (see the base), with this
    // recordset's own columns and rows in memory; takes the other's archive
    // column and archive, and uses its extra delete check, which stays the
    // other's. Each keeps its own rows in memory: a row one adds shows in the
    // other's after that one's Requery.
    virtual void Open(TabexRecordset* other);
    void Close() override;
    // Reads the rows again and rebuilds the rows in memory; one working on
    // another's rows takes the rows that the other read last.
    virtual void Requery();
    void RequeryBase() override;
    // A filter or an order of the rows read also rebuilds the rows in memory: a
    // tree then shows the rows whose parent is filtered out at its top.
    void SetFilterV(const QString& filter, const QVariantList& parameters = {}) override;
    void SetOrder(const QString& sort) override;
    // Also give the rows in memory their new values.
    void Resync() override;
    void ResyncAll() override;

    // ---- special columns ----
    void SetIdName(const QString& name) { m_strIdName = name; }
    QString GetIdName() const { return m_strIdName; }
    void SetArchiveName(const QString& name) { m_strArchiveName = name; }
    QString GetArchiveName() const { return m_strArchiveName; }
    void SetInsOrderName(const QString& name) { m_strInsOrderName = name; }
    QString GetInsOrderName() const { return m_strInsOrderName; }
    void SetIdParentName(const QString& name) { m_strIdParentName = name; }
    QString GetIdParentName() const { return m_strIdParentName; }
    void SetTree(
        const QString& id, const QString& parent, const QString& order, const QString& archive);
    void SetList(const QString& id, const QString& order, const QString& archive);
    long GetIdIndex() const { return m_lIdIndex; }
    long GetArchiveIndex() const { return m_lArchiveIndex; }
    long GetInsOrderIndex() const { return m_lInsOrderIndex; }
    long GetIdParentIndex() const { return m_lIdParentIndex; }
    void SetArchiveDefault(long id);
    long GetArchiveDefault() const { return m_lArchiveDefault; }
    long GetIdValue() const;
    long GetIdParentValue() const;
    long GetInsOrderValue() const;
    long GetArchiveValue() const;
    void SetIdParentValue(long value);
    void SetInsOrderValue(long value);
    void SetArchiveValue(long value);

    // Kinds of recordset, after carrying out a deferred open: rows with an id
    // (data, in memory), without a parent (list) or with one (tree).
    int IsData() { return IsOpen() && m_lIdIndex >= 0; }
    int IsList() { return IsData() && m_lIdParentIndex < 0; }
    int IsTree() { return IsData() && m_lIdParentIndex >= 0; }
    int IsIncrementOrderEdit() const { return m_bIncrementOrderEdit; }
    int IsRecycledSupported() const { return m_pRecycled != nullptr; }

    // ---- columns ----
    // The field index of a column name: tried as "table.name", then as given,
    // then without brackets. An empty name is -1; an unknown one throws code 2.
    long Bind(const QString& name, const QString& table = QString()) const;
    // Binds a column object (one is made for the field's type when none is given,
    // owned by the recordset); a second object on the same field throws code 20.
    TabexColumn* Bind(TabexColumn* column, const QString& name, const QString& table = QString());
    // Tells the column its recordset, name and table; it binds at open.
    void AddColumn(TabexColumn* column, const QString& name, const QString& table = QString());
    void AddColumn(TabexColumn* column);
    void RemoveColumn(TabexColumn* column);
    TabexColumn* GetColumn(int index) const;
    TabexColumn* GetColumn(const QString& name) const;
    TabexColumn* GetColumnIndex(long fieldIndex) const;
    int CountColumn() const { return int(m_columns.size()); }

    // ---- moves (columns loaded after each) ----
    long GetCount() override;
    void MoveBookmark(const TabexBookmark& bookmark) override;
    TabexBookmark GetBookmark() const override;
    int IsSameBookmark(const TabexBookmark& a, const TabexBookmark& b) const override;
    virtual void Load();

    // ---- rows in memory ----
    // Bytes of module data in every node; set before the rows are loaded.
    void SetExtraData(int size) { m_nExtraData = size; }
    int GetExtraDataSize() const { return m_nExtraData; }
    unsigned char* GetExtraData(const TabexBookmark& bookmark) const;
    TabexBookmark GetFirst() const { return NodeToBookmark(m_pFirst); }
    TabexBookmark GetLast() const { return NodeToBookmark(m_pLast); }
    TabexBookmark GetRoot() const { return TabexBookmark(); }
    TabexBookmark GetNext(const TabexBookmark& bookmark) const;
    TabexBookmark GetPrev(const TabexBookmark& bookmark) const;
    TabexBookmark GetParent(const TabexBookmark& bookmark) const;
    TabexBookmark GetFirstChildren(const TabexBookmark& bookmark) const;
    TabexBookmark GetLastChildren(const TabexBookmark& bookmark) const;
    TabexBookmark GetBookmark(long id) const { return NodeToBookmark(GetData(id)); }
    long GetId(const TabexBookmark& bookmark) const;
    // Makes the row of an id current; code 9 when it has no node.
    void Move(long id);
    int GetLevel(const TabexBookmark& bookmark) const;
    int MaxLevel() const;
    int MaxLevel(const TabexBookmark& bookmark) const;
    long CountChildren() const;
    long CountChildren(const TabexBookmark& bookmark) const;
    long CountAllChildren(const TabexBookmark& bookmark) const;
    // 1-based positions among siblings from the top-level row's child down to
    // the row; [0] for a top-level row.
    int GetPath(const TabexBookmark& bookmark, QList<unsigned>& path) const;

    static Node* BookmarkToNode(const TabexBookmark& bookmark);
    static TabexBookmark NodeToBookmark(const Node* node);

    // ---- editing ----
    void Edit() override;
    void AddNew() override;
    void Update() override;
    void CancelUpdate() override;
    // Deletes the current row with its subtree, after the delete checks, in one
    // transaction: a check or a delete hook that refuses throws the silent
    // exception and leaves every row in place.
    void Delete() override;
    virtual void AddNewAfter(long id);
    virtual void AddNewAt(long id);
    virtual void AddNewLast(long parentId);
    virtual void AddNewFirst(long parentId);
    virtual int ReParent(const TabexBookmark& node, const TabexBookmark& after,
        const TabexBookmark& parent, long order);
    virtual int ReParent(long id, long afterId, long parentId);
    // A positive result sorts the first row after the second (used by Order).
    virtual int OrderCompare(const TabexBookmark& a, const TabexBookmark& b);
    // Renumbers every sibling group 1, 51, 101, ...
    void OptimizeOrder();
    // Sorts the top level, or a row's children, in memory only.
    void Order();
    void Order(const TabexBookmark& parent);

    // ---- selection marks ----
    void ResetSelect();
    int IsSelected(const TabexBookmark& bookmark) const;
    void SetSelected(const TabexBookmark& bookmark);
    void ResetSelected(const TabexBookmark& bookmark);
    long GetAttrib(const TabexBookmark& bookmark) const;
    void SetAttrib(const TabexBookmark& bookmark, long attributes);
    int HaveChildrenSelected() const;
    int HaveChildrenSelected(const TabexBookmark& bookmark) const;
    int HaveSelected() const;
    int HaveSelected(const TabexBookmark& bookmark) const;
    long AnalizeSelect(int type);

    // ---- indexes ----
    int AddIndex(const QString& field, unsigned hashSize = 0);
    void RemoveAllIndex() { m_indexes.clear(); }
    int GetIndex(const QString& field) const;
    void MoveIndex(int position, long value);
    void MoveIndex(const QString& field, long value) { MoveIndex(GetIndex(field), value); }
    int FindIndex(int position, long value) const;
    int FindIndex(const QString& field, long value) const
    {
        return FindIndex(GetIndex(field), value);
    }
    TabexBookmark GetIndexBookmark(int position, long value) const;
    TabexBookmark GetIndexBookmark(const QString& field, long value) const
    {
        return GetIndexBookmark(GetIndex(field), value);
    }

    // ---- buffered fields ----
    long SetFieldBuffered(const QString& field);
    long GetFieldBufferedIndex(const QString& field) const;
    void GetFieldBufferedValue(const TabexBookmark& bookmark, long position, DVariant& value);
    int GetFieldBufferedValueNull(const TabexBookmark& bookmark, long position);
    // The first row in walk order whose buffered value equals the text (exact, or
    // ignoring case); null for none and for an empty text.
    TabexBookmark FindFieldBuffered(long position, const QString& text, int caseSensitive);
    TabexBookmark FindFieldBuffered(long position, long value);

    // ---- delete checks ----
    virtual int DeleteCheck(const TabexBookmark& bookmark);
    virtual int DeleteCheck(long id);
    using TabexRecordsetDeleteCheck::DeleteCheck;
    // Replaces the extra check object (deleting the old one when it was owned).
    void SetDeleteCheck(TabexRecordsetDeleteCheck* check, int owned);

    // ---- export, import and copy ----
    // Copies one row's fields between recordsets with remapped ids; 0 here.
    virtual int CopyFields(TabexRecordset* from, TabexRecordset* to, TabexTableMaps* maps);
    // Writes the rows (all, or the subtree of `rootId`; only the selected ones and
    // their ancestors with `selectedOnly`) in the frame: per row 1 and the
    // module's record (and in a tree its has-children flag, then its children's
    // level), 0 after each level. 0 when cancelled; a row that cannot be read
    // throws.
    virtual int Export(DArchive& archive, long hook, DProgress* progress = nullptr, long rootId = 0,
        int selectedOnly = 0);
    // Reads such a frame, adding rows after `afterId` under `parentId` (or
    // matching them through `upgrade` with `merge`). In one transaction: a damaged
    // stream or a failing hook throws and writes nothing; a cancel returns 0 and
    // writes nothing.
    virtual int Import(unsigned version, DArchive& archive, long hook,
        DProgress* progress = nullptr, long afterId = 0, long parentId = 0,
        TabexRecordsetUpgrade* upgrade = nullptr, int merge = 0);
    // Copies every row of the source after the existing ones, keeping its order
    // and shape; all or nothing, like Import.
    virtual int Copy(TabexRecordset* source, long hook, DProgress* progress = nullptr);
    virtual void OnExport(DArchive& archive, long hook);
    // Reads one record into the row being added and saves it; here only Update.
    virtual void OnImport(unsigned version, DArchive& archive, long hook);
    // Fills the row being added from the source's current row and saves it.
    virtual void OnCopy(TabexRecordset* source, long hook);

    // ---- recycle bin ----
    // Deleted rows of this table go to the recycle table `table`, each stored
    // after the record version.
    void DefineRecycled(const QString& table, unsigned version = 100);
    TabexRecycled* GetRecycled() const { return m_pRecycled; }
    int ShowRecycledDialog(QWidget* parent);
    int IsRecycledDialogShow() const;
    QString GetRecycledClipboardFormat() const;
    // Restores a bin entry after `afterId` under `parentId`; the id of the first
    // restored row as found by position, or 0.
    virtual long RecycledRestore(long recycledId, long hook, long afterId, long parentId);
    // Stores the current row with its subtree in the bin.
    virtual void RecycledBackup();

    // The row's description (the recycle bin shows it); empty here.
    virtual QString ToString() { return QString(); }

protected:
    void SetOpen(std::shared_ptr<TabexRowStore> rows, const QList<TabexFieldInfo>& fields) override;
    void OnMove() override;

    // Called with the recordset on the row each time the row has been read into
    // its node (at load and after Update).
    virtual void OnNodeGetData(const TabexBookmark& bookmark);
    virtual void ConstructExtraData(unsigned char* data);
    virtual void DestructExtraData(unsigned char* data);
    // Deletes one row in the database; 0 refuses (the whole deletion is then
    // undone).
    virtual int OnDelete(const TabexBookmark& bookmark);
    virtual void LoadCurIndex();
    virtual void RemoveCurIndex();
    virtual long OnRecycledImport(DArchive& archive, long hook, long afterId, long parentId);
    virtual int OnRecycledExport(DArchive& archive, long hook);

    void RemoveData();
    void LoadData();
    void IncrementOrder(Node* node, long value);
    int DeleteCheck(Node* node);
    Node* GetData(long id) const;
    Node* FirstNode() const { return m_pFirst; }

private:
    struct Index_t
    {
        QString strField;
        long lIndex = -1;
        unsigned nHashSize = 0;
        QHash<long, TabexBookmark> map;
    };
    struct FieldBuffered_t
    {
        QString strField;
        long lIndex = -1;
    };

    void BindSpecial();
    void UnbindSpecial();
    void BindColumns();
    Node* NewData();
    void FreeData(Node* node);
    Node* CreateData(long id);
    Node* AddData(long id, Node* after, Node* parent);
    void AddLinkData(Node* node, Node* after, Node* parent);
    void RemoveLinkData(Node* node);
    void LoadNodeRow(Node* node);
    void LoadFieldBuffered(Node* node);
    long NodeLong(const Node* node, long field) const;
    Node* NodeOf(const TabexBookmark& bookmark) const;
    long ValueOfSpecial(TabexLongColumn* column, long index) const;
    void SetValueOfSpecial(TabexLongColumn* column, long index, long value);
    void StartAdd(long parentId, long order, Node* after);
    // Starts a row among the siblings of row `id`: after it, or in its place
    // (it and those after it move down one).
    void StartAddBeside(long id, bool after);
    void CollectSubtree(Node* node, std::vector<Node*>& out) const;
    long CountAll(const Node* node) const;
    int Levels(const Node* node) const;
    bool AnySelectedBelow(const Node* node) const;
    bool IsWholeTableLoaded() const;
    void AfterExplicitWrites();
    void UndoWrites(TabexTransaction& transaction);
    // Runs rows written with their own ids in one transaction: committed, with
    // the identity brought past them and the progress at its end, when `write`
    // returns true; undone when it returns false (cancelled) or throws. 1 when
    // committed, 0 when cancelled.
    int ExplicitWrites(DProgress* progress, int offset, const std::function<bool()>& write);

    QString m_strOpenQuery;
    QString m_strOpenFilter;
    QVariantList m_openParameters;
    QVariantList m_filterParameters;
    QString m_strOpenOrder;
    int m_bAllTableColumns = 0;
    QList<TabexColumn*> m_columns;
    QString m_strIdName = QStringLiteral("Id");
    QString m_strArchiveName;
    QString m_strInsOrderName;
    QString m_strIdParentName;
    long m_lIdIndex = -1;
    long m_lArchiveIndex = -1;
    long m_lInsOrderIndex = -1;
    long m_lIdParentIndex = -1;
    TabexLongColumn* m_pIdColumn = nullptr;
    TabexLongColumn* m_pArchiveColumn = nullptr;
    TabexLongColumn* m_pInsOrderColumn = nullptr;
    TabexLongColumn* m_pIdParentColumn = nullptr;
    int m_bIncrementOrderEdit = 0;
    long m_lArchiveDefault = 0;
    int m_nExtraData = 0;

    QList<Index_t> m_indexes;
    QList<FieldBuffered_t> m_buffered;
    TabexRecordsetDeleteCheck* m_pDeleteCheck = nullptr;
    bool m_bDeleteCheckBorrowed = false;
    TabexRecycled* m_pRecycled = nullptr;
    unsigned m_nRecycledVersion = 100;

    // The node store: nodes live in a deque (their addresses never change) and
    // are reused through a free list; ids find nodes through the hash.
    std::deque<Node> m_nodes;
    std::vector<Node*> m_free;
    QHash<long, Node*> m_hash;
    long m_lNodeCount = 0;
    long m_lPlaceholders = 0;
    Node* m_pFirst = nullptr;
    Node* m_pLast = nullptr;
    Node* m_pAddAfter = nullptr;
    bool m_bAdding = false;
};
