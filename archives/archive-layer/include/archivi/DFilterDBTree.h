#pragma once

// Database tree filters: the rows of a recordset as the choices of a tree
// filter (one item per row, in the recordset's own tree and order, with an
// optional first item for rows without a value), which also edit their
// recordset from the pane: insert, delete, move, rename, properties, copy,
// paste, drag and drop and restore from the recycle bin. Changes are told to
// the other views of the same data through change notification and changes
// made elsewhere are mirrored into the tree.
//
// Commands are pairs on one operation with an int flag: 0 asks whether the
// command is available now, 1 carries it out.
//
// Rows travel as references under the filter's clipboard format (a MIME type):
// the database's identity (without credentials), the archive id, 1 and the row
// id. A reference is taken only from this filter's database or one the program
// already has open (OnFindOpenDatabase): nothing named by the data is opened.
//
// A recordset that a filter opens on demand (OpenRecordset with a database) is
// open only while an operation runs, and a recordset the filter made is closed
// and freed by the filter at the latest when the filter goes.

#include <archivi/archivi_export.h>

#include <archivi/DBreve.h>
#include <archivi/DFilterItem.h>
#include <archivi/DFilterValue.h>
#include <archivi/TabexCopyWizard.h>

#include <kernix/DSinkServer.h>

#include <tabex/TabexBookmark.h>

#include <QDialog>
#include <QHash>

#include <memory>

class DByteBuffer;
class DDataObject;
class DProgress;
class QLineEdit;
class ScribaChange;
class ScribaView;
class TabexDatabase;
class TabexRecordset;

class DFilterDBTree;

class ARCHIVI_EXPORT DFilterDBTreeCopyWizard : public TabexCopyWizard
{
    Q_OBJECT
public:
    explicit DFilterDBTreeCopyWizard(DFilterDBTree* filter);
    ~DFilterDBTreeCopyWizard() override;
    QString OnTextItem(TabexRecordset* source, const TabexBookmark& bookmark) override;
    void OnRtfItem(
        TabexRecordset* source, const TabexBookmark& bookmark, ScribaView* view) override;

private:
    DFilterDBTree* m_pFilter;
};

class ARCHIVI_EXPORT DFilterDBTree : public DFilterTree, public DSinkClient
{
public:
    enum CommandType { cmdInsertAt = 0, cmdInsertAfter = 1, cmdInsertChild = 2, cmdEdit = 3 };
    enum MoveType { moveLevelUp = 0, moveLevelDown = 1, moveUp = 2, moveDown = 3 };
    enum : unsigned {
        menuItem = 32118,
        idInsert = 49101,
        idInsertAfter = 49103,
        idInsertChild = 49102,
        idDelete = 49104,
        idLevelUp = 49105,
        idLevelDown = 49100,
        idMoveUp = 49107,
        idMoveDown = 49106,
        idCopy = 57634,
        idPaste = 57637,
        idRecycled = 49131,
        idRecode = 49134,
        idRtfFormat = 49245,
        idBreve = 49140,
        idProperty = 49137,
    };
    enum : unsigned char { flagEditable = 1, flagDataTree = 2, flagLabelProperty = 4 };

    DFilterDBTree();
    ~DFilterDBTree() override;

    // ---- configuration ----
    // The code, description and rich-text columns; the text of an item is
    // "#code# - #description#", or the one column given.
    void SetRecordsetColumns(const QString& code, const QString& description = QString(),
        const QString& rtf = QString());
    QStringList GetRecordsetColumns() const;
    QString GetCodeColumn() const { return m_strCodeColumn; }
    QString GetDescriptionColumn() const { return m_strDescriptionColumn; }
    QString GetRtfColumn() const { return m_strRtfColumn; }
    void SetTextItem(const QString& text) { m_strTextItem = text; }
    QString GetTextItem() const { return m_strTextItem; }
    void SetNullItem(const QString& text) { m_strNullItem = text; }
    void SetDefaultNullItem();
    bool HasDefaultNullItem() const { return !m_strNullItem.isEmpty(); }
    QTreeWidgetItem* GetNullItem() const { return m_hNullItem; }
    void SetFilterData(DFilterTreeData* data, TabexRecordset* recordset, int editable);
    void SetFilterData(DFilterTreeData* data, TabexDatabase* database, int editable);
    using DFilterTree::SetFilterData;
    void SetRecycled(const QString& format) { m_strRecycledFormat = format; }
    void SetLabelProperty(int on);
    void SinkSetServer(DSinkServer* server);
    DSinkServer* GetSinkServer() const { return m_pSinkServer; }
    TabexRecordset* GetRecordset() const { return m_pRecordset; }
    TabexDatabase* GetDatabase() const { return m_pDatabase; }
    int IsEditable() const { return (m_nFlags & flagEditable) != 0; }
    int IsDataTree() const { return (m_nFlags & flagDataTree) != 0; }
    int IsLabelProperty() const { return (m_nFlags & flagLabelProperty) != 0; }
    int IsRecycledSupported() const { return !m_strRecycledFormat.isEmpty(); }
    QString GetRecycledFormat() const { return m_strRecycledFormat; }
    void SetOptions(unsigned options) { m_nFlags = static_cast<unsigned char>(options); }
    // Loads the rows when the item is put on a pane.
    void SetLoadOnCreate(bool on) { m_bLoadOnCreate = on; }
    bool IsLoadOnCreate() const { return m_bLoadOnCreate; }

    // ---- overridden operations of the tree filter ----
    void OnCreate() override;
    int OnDragOver(const QMimeData* data, QTreeWidgetItem* item) override;
    int OnDropEx(
        const QMimeData* data, int defaultEffect, int allowed, QTreeWidgetItem* item) override;
    void OnBeginDrag(QTreeWidgetItem* item) override;
    int OnBeginLabelEdit(QTreeWidgetItem* item) override;
    int OnEndLabelEdit(QTreeWidgetItem* item, const QString& text) override;
    int OnItemCommand(QTreeWidgetItem* item, unsigned id) override;
    int OnItemCommandMenu(QTreeWidgetItem* item, DMenu& menu, QPoint& point) override;
    int OnItemCommandUpdate(
        QTreeWidgetItem* item, unsigned id, DCommandUpdateEvent* update) override;
    void SerializeItem(DDataSource& source, long id) override;
    void OnSinkUpdate(DSinkServer* server, long hint) override;

    // ---- operations of database tree filters ----
    virtual void Load();
    virtual QString TextItem(TabexRecordset* recordset, const TabexBookmark& bookmark);
    virtual void RtfItem(
        TabexRecordset* recordset, const TabexBookmark& bookmark, ScribaView* view);
    virtual int IsBreveSupported() { return 0; }
    virtual int AddItem(QTreeWidgetItem* item, CommandType type, int run);
    virtual int DeleteItem(QTreeWidgetItem* item, int run);
    virtual int MoveItem(QTreeWidgetItem* item, MoveType type, int run);
    virtual int PropertyItem(QTreeWidgetItem* item, int run);
    virtual int CopyItem(QTreeWidgetItem* item, int run);
    virtual int PasteItem(QTreeWidgetItem* item, int run);
    virtual int RecycledItem(QTreeWidgetItem* item, int run);
    virtual int RtfFormatAllFont(QTreeWidgetItem* item, int run);
    // Asks what to change (the selected row `id` is offered when not 0) and
    // changes the rich texts; 1 when it ran to the end.
    virtual int OnRtfFormatAllFont(long id);
    // Applies an answered change to row `id` (IsSelect) or to every row, with
    // the description rebuilt from the new text; 0 when cancelled half-way.
    int ApplyRtfFormatAllFont(ScribaChange& change, long id);
    virtual int Recode(QTreeWidgetItem* item, int run);
    virtual int Breve(QTreeWidgetItem* item, int run);
    virtual int OnRecode(long id, int run);
    virtual long OnDataItem(CommandType type, QTreeWidgetItem* item);
    virtual QDialog* GetEditDialog(CommandType type, long id);
    virtual void WriteEditDialog(QDialog* dialog);
    virtual int CheckEditDialog(QDialog* dialog, CommandType type, long id);
    virtual int WriteTextItem(const QString& text);
    virtual unsigned CommandItem(long id);
    // Reads a row reference: an identity into `database` (not opened), the
    // archive and the row id; throws on damaged data.
    virtual int DeserializeItem(
        DDataObject& data, TabexDatabase& database, long& archive, long& id);
    virtual int IsReadOnly();
    // The open database of the program with that identity (other than the
    // filter's own): the current database or one of an open archive.
    virtual TabexDatabase* OnFindOpenDatabase(const TabexDatabase& identity);
    // The source recordset of a reference; `created` when it was made here
    // (the caller closes and frees it). 0 when the reference cannot be used.
    virtual int GetSourceRecordset(
        DDataObject& data, TabexRecordset*& recordset, int& created, long& id);
    virtual long CopyData(DDataObject& data, QTreeWidgetItem* target, int move, int& moved);
    virtual DFilterDBTreeCopyWizard* GetCopyWizard();
    virtual void OnDataChange() { }
    virtual int OnLoadSelected() { return 0; }
    virtual int OpenRecordset();
    virtual void CloseRecordset();
    virtual void OnSinkItemAdd(long id);
    virtual void OnSinkItemRemove(long id);
    virtual void OnSinkItemEdit(long id);
    virtual void OnSinkItemReparent(long id);
    virtual void OnItemSetAttrib(QTreeWidgetItem* item);

    // ---- tree maintenance ----
    QTreeWidgetItem* AddTreeItem(long id, bool single);
    QTreeWidgetItem* GetItemOfId(long id, QTreeWidgetItem* otherwise = nullptr) const;
    void DeleteTreeItem(long id);
    void ReparentTreeItem(long id);
    const QHash<long, QTreeWidgetItem*>& GetItemMap() const { return m_mapItems; }

    void SinkAdviseItemAdd(long id);
    void SinkAdviseItemRemove(long id);
    void SinkAdviseItemRemoveEnd();
    void SinkAdviseItemEdit(long id);
    void SinkAdviseItemReparent(long id);

    // Opens the recordset when needed and marks its rows of the ticked ids (or
    // the item's own rule, OnLoadSelected); the ids of the marked rows, in the
    // tree's order. Works without a pane.
    QList<long> LoadSelected();

    // While it lives the recordset is available: opened on demand when the
    // filter had none and closed again at its end.
    class ARCHIVI_EXPORT Guard
    {
    public:
        explicit Guard(DFilterDBTree* filter);
        ~Guard();
        bool IsOk() const;

    private:
        DFilterDBTree* m_pFilter;
        bool m_bOpened = false;
    };

protected:
    // Takes a recordset the filter made (closed and freed by the filter).
    void SetRecordset(std::unique_ptr<TabexRecordset> recordset);
    // The messages of the commands, for subclasses.
    static void ReportError(const class DException& e);
    // The row id of the recycle-bin and paste destination (see the copy).
    bool Destination(QTreeWidgetItem* target, long& parent, long& after);
    int RecycledDrop(const QMimeData* data, int allowed, QTreeWidgetItem* target);

private:
    struct StackAddItem
    {
        TabexBookmark bookmark;
        QTreeWidgetItem* parent = nullptr;
        QTreeWidgetItem* after = nullptr;
    };
    void RefreshParentImage(QTreeWidgetItem* parent);
    void CollectSubtree(long id, QList<long>& ids);
    void SetItemTextOf(QTreeWidgetItem* item, long id);

    QTreeWidgetItem* m_hNullItem = nullptr;
    QHash<long, QTreeWidgetItem*> m_mapItems;
    TabexRecordset* m_pRecordset = nullptr;
    std::unique_ptr<TabexRecordset> m_pOwnRecordset;
    TabexDatabase* m_pDatabase = nullptr;
    DSinkServer* m_pSinkServer = nullptr;
    QString m_strNullItem;
    QString m_strTextItem;
    QString m_strCodeColumn;
    QString m_strDescriptionColumn;
    QString m_strRtfColumn;
    QString m_strRecycledFormat;
    unsigned char m_nFlags = 0;
    bool m_bLoadOnCreate = false;
};

// The dialog of a row's code and description ("Proprietà"); with a rich text
// the description changes only through "Edita".
class ARCHIVI_EXPORT DFilterDBTreePropertyDlg : public QDialog
{
    Q_OBJECT
public:
    DFilterDBTreePropertyDlg(DFilterDBTree* filter, DFilterDBTree::CommandType type, long id);
    explicit DFilterDBTreePropertyDlg(QWidget* parent);
    ~DFilterDBTreePropertyDlg() override;
    void SetDescrizioneLimit(int limit) { m_nLimit = limit; }
    void SetReadOnly(bool readOnly) { m_bReadOnly = readOnly; }
    int DoModal();
    void accept() override;
    void OnEdita();
    QLineEdit* GetCodeEdit() const { return m_pCode; }
    QLineEdit* GetDescriptionEdit() const { return m_pDescription; }

    QString m_strCodice;
    QString m_strDescrizione;
    DByteBuffer* m_pRtf;
    int m_bRtf = 0;
    QString m_strCaption;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Build();
    DFilterDBTree* m_pFilter = nullptr;
    DFilterDBTree::CommandType m_nType = DFilterDBTree::cmdEdit;
    long m_lId = 0;
    int m_nLimit = -1;
    bool m_bReadOnly = false;
    QLineEdit* m_pCode = nullptr;
    QLineEdit* m_pDescription = nullptr;
    QPushButton* m_pEdita = nullptr;
    QPushButton* m_pOk = nullptr;
};

// The short-description sheet over a tree filter's rows: all of them, or the
// checked ones. A row that fails is left as it was and the run goes on.
class ARCHIVI_EXPORT DFilterDBTreeBreve : public DBreve
{
    Q_OBJECT
public:
    DFilterDBTreeBreve(DFilterDBTree* filter, QWidget* parent, unsigned flags = 0);
    int IsElementSelected() override;
    void LoopSelected(DProgress& progress) override;
    void LoopAll(DProgress& progress) override;

private:
    void Loop(DProgress& progress, bool selected);
    void DoRow(long id);
    DFilterDBTree* m_pFilter;
    int m_nRtf = -1;
    int m_nDescription = -1;
    unsigned m_nLimit = 0xFFFFFFFF;
    bool m_bIndexes = false;
};

ARCHIVI_EXPORT int DEditCodeAndDescription(QWidget* parent, const QString& caption, QString& code,
    DByteBuffer& rtf, QString* description, int limit);
ARCHIVI_EXPORT int DEditCodeAndDescription(
    QWidget* parent, const QString& caption, QString& code, QString& description, int limit);

// ---- radio filters ----

class ARCHIVI_EXPORT DFilterDBRadioData : public DFilterItemData
{
public:
    void Reset() override { m_lId = 0; }
    int IsApplied() override { return m_lId != 0; }
    int Select(int& result, long id);
    int Select(int& result, TabexLongColumn& column);

    long m_lId = 0;
};

ARCHIVI_EXPORT DArchive& operator<<(DArchive& ar, const DFilterDBRadioData& data);
ARCHIVI_EXPORT DArchive& operator>>(DArchive& ar, DFilterDBRadioData& data);

// The rows of a flat recordset as radio buttons: exactly one is chosen.
class ARCHIVI_EXPORT DFilterDBRadio : public DFilterItem, public DSinkClient
{
public:
    enum CommandType { cmdInsertAt = 0, cmdInsertAfter = 1, cmdEdit = 2 };
    enum MoveType { moveUp = 0, moveDown = 1 };
    enum : unsigned { menuItem = 32119 };

    DFilterDBRadio();
    ~DFilterDBRadio() override;
    DFilterDBRadioData* GetFilterData()
    {
        return static_cast<DFilterDBRadioData*>(GetFilterDataInternal());
    }
    void SetFilterData(DFilterDBRadioData* data) { SetFilterDataInternal(data); }
    void SetFilterData(DFilterDBRadioData* data, TabexRecordset* recordset, int editable);
    void SetRecordsetColumns(const QString& code, const QString& description = QString(),
        const QString& rtf = QString());
    QString GetCodeColumn() const { return m_strCodeColumn; }
    QString GetDescriptionColumn() const { return m_strDescriptionColumn; }
    QString GetRtfColumn() const { return m_strRtfColumn; }
    void SetTextItem(const QString& text) { m_strTextItem = text; }
    void SetLabelProperty(int on) { m_nFlags = on ? (m_nFlags | 2) : (m_nFlags & ~2); }
    void SinkSetServer(DSinkServer* server);
    TabexRecordset* GetRecordset() const { return m_pRecordset; }
    int IsEditable() const { return (m_nFlags & 1) != 0; }
    int IsLabelProperty() const { return (m_nFlags & 2) != 0; }
    void SetClipFormat(const QString& format);
    QString GetClipFormat() const { return m_strClipFormat; }
    // The recycle bin's drag format; taken from the recordset when it has a bin.
    void SetRecycled(const QString& format) { m_strRecycledFormat = format; }
    int IsRecycledSupported() const { return !m_strRecycledFormat.isEmpty(); }
    QString GetRecycledFormat() const { return m_strRecycledFormat; }
    int Select(int& result, long id) { return GetFilterData()->Select(result, id); }

    void GetTooltip(DStringBuffer& text) override;
    void OnCreate() override;
    int OnButtonChanged(QTreeWidgetItem* item = nullptr) override;
    int OnBeginLabelEdit(QTreeWidgetItem* item) override;
    int OnEndLabelEdit(QTreeWidgetItem* item, const QString& text) override;
    int OnItemCommand(QTreeWidgetItem* item, unsigned id) override;
    int OnItemCommandMenu(QTreeWidgetItem* item, DMenu& menu, QPoint& point) override;
    int OnItemCommandUpdate(
        QTreeWidgetItem* item, unsigned id, DCommandUpdateEvent* update) override;
    void LoadData() override;
    void OnSinkUpdate(DSinkServer* server, long hint) override;
    // Drags offer copying only; drops of the filter's own rows copy or move
    // them, drops from the recycle bin restore rows at the top level.
    int OnDragOver(const QMimeData* data, QTreeWidgetItem* item) override;
    using DFilterItem::OnDropEx;
    int OnDropEx(
        const QMimeData* data, int defaultEffect, int allowed, QTreeWidgetItem* item) override;
    void OnBeginDrag(QTreeWidgetItem* item) override;

    virtual void Load();
    virtual QString TextItem(TabexRecordset* recordset, const TabexBookmark& bookmark);
    virtual int AddItem(QTreeWidgetItem* item, CommandType type, int run);
    virtual int DeleteItem(QTreeWidgetItem* item, int run);
    virtual int MoveItem(QTreeWidgetItem* item, MoveType type, int run);
    virtual int PropertyItem(QTreeWidgetItem* item, int run);
    virtual int RtfFormatAllFont(QTreeWidgetItem* item, int run);
    virtual int OnRtfFormatAllFont(long id);
    int ApplyRtfFormatAllFont(ScribaChange& change, long id);
    // Inserts (no dialog) or, for cmdEdit, edits the row through GetEditDialog;
    // the row's id, 0 when nothing was done.
    virtual long OnDataItem(CommandType type, QTreeWidgetItem* item);
    // The dialog of cmdEdit: the property dialog over the code, description and
    // rich-text columns, none when no column is set.
    virtual QDialog* GetEditDialog(CommandType type, long id);
    virtual void WriteEditDialog(QDialog* dialog);
    // Stores a label typed in place into the current row; 0 here (nothing
    // stored), so a subclass that turns label-property mode on overrides it.
    virtual int WriteTextItem(const QString& text);
    virtual void OnItemSetAttrib(QTreeWidgetItem*) { }
    virtual int OpenRecordset() { return m_pRecordset ? 1 : 0; }
    virtual void CloseRecordset() { }
    virtual unsigned CommandItem(long id);
    virtual int CopyItem(QTreeWidgetItem* item, int run);
    virtual int PasteItem(QTreeWidgetItem* item, int run);
    virtual int RecycledItem(QTreeWidgetItem* item, int run);
    virtual int IsReadOnly();
    // The row reference of the tree filters: the database's identity, the
    // archive, 1 and the row id.
    virtual void SerializeItem(DDataSource& source, long id);
    virtual int DeserializeItem(
        DDataObject& data, TabexDatabase& database, long& archive, long& id);
    // Only a database the program already has open.
    virtual TabexDatabase* OnFindOpenDatabase(const TabexDatabase& identity);
    // Copies or moves the referenced row after the target's preceding row (after
    // the last for the root); the row's id, 0 when nothing was done. `moved`
    // when the row moved inside this recordset.
    virtual long CopyData(DDataObject& data, QTreeWidgetItem* target, int move, int& moved);
    virtual void OnDataChange() { }
    // Copies one row of another recordset after `after` at the top level; the
    // new id.
    virtual long OnCopy(
        TabexRecordset* source, const TabexBookmark& bookmark, TabexRecordset* target, long after);

    void AddTreeItem(long id);
    void DeleteTreeItem(long id);
    QTreeWidgetItem* GetItemOfId(long id) const { return m_mapItems.value(id); }

protected:
    DFilterItemData* NewFilterData() override { return new DFilterDBRadioData; }
    // The row to insert after for a drop or paste on the target; false (after
    // telling the user) where nothing may be inserted.
    bool Destination(QTreeWidgetItem* target, long& after);
    int RecycledDrop(const QMimeData* data, int allowed, QTreeWidgetItem* target);

private:
    void SetItemTextOf(QTreeWidgetItem* item, long id);
    QHash<long, QTreeWidgetItem*> m_mapItems;
    TabexRecordset* m_pRecordset = nullptr;
    DSinkServer* m_pSinkServer = nullptr;
    QString m_strTextItem;
    QString m_strCodeColumn;
    QString m_strDescriptionColumn;
    QString m_strRtfColumn;
    QString m_strClipFormat;
    QString m_strRecycledFormat;
    unsigned char m_nFlags = 0;
};
