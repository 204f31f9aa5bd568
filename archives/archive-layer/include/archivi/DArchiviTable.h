#pragma once

// The catalogue of a database: the table "Archivi", one row per node of a tree of
// folders, jobs (type 250), accounts (251) and archives (an archive type number).
// DArchiviTable holds the whole filtered tree in memory, finds nodes by name,
// builds their display paths ("Scuola\Progetti\Stima.cmp") and keeps the
// document folder of a folder or job in step with its name.
//
// The free functions split a catalogue path text into folder, name and type.

#include <archivi/archivi_export.h>

#include <tabex/TabexColumn.h>
#include <tabex/TabexListRecordset.h>

#include <QSet>
#include <QString>
#include <QStringList>

class DByteBuffer;
class DProgress;
class QIODevice;

struct ARCHIVI_EXPORT DArchiviTableItem
{
    enum : unsigned {
        flagLavoro = 1,
        flagDeleted = 2,
        flagUnico = 4,
        flagBancaDati = 8,
    };
    QString m_strName;
    long m_lType = 0;
    unsigned m_nFlags = 0;

    bool IsLavoro() const { return m_nFlags & flagLavoro; }
    bool IsDeleted() const { return m_nFlags & flagDeleted; }
    bool IsUnico() const { return m_nFlags & flagUnico; }
    bool IsBancaDati() const { return m_nFlags & flagBancaDati; }
};

class ARCHIVI_EXPORT DArchiviTable : public TabexTreeRecordset<DArchiviTableItem>
{
public:
    using Item = TabexTreeRecordset<DArchiviTableItem>::Item_t;

    // Deletion state and uniqueness of the rows an open loads.
    enum TOpen { openLive = 0, openDeleted = 1, openAll = 2 };
    enum TUnici { unicoNo = 0, unicoSi = 1, unicoAll = 2 };

    explicit DArchiviTable(TabexDatabase* database = nullptr);
    ~DArchiviTable() override;

    void Open(
        int open, int unici, const QString& extra = QString(), const QVariantList& parameters = {});
    using TabexTreeRecordset<DArchiviTableItem>::Open;

    static QString FormatOpenOrder();
    static QString FormatOpenFilterUnici(int unici);
    static QString FormatOpenFilterDelete(int open);
    static QString FormatOpenFilterType(TabexDatabase* database);
    static QString FormatOpenFilter(
        TabexDatabase* database, int open, int unici, const QString& extra);

    // The first child of `parent` (a root node when null) with the name, ignoring
    // case, and the type (255: any).
    Item* Find(const QString& name, Item* parent, long type);
    Item* Find(const QString& name, long parentId, long type);
    // The display path: folder names and the name, "\" between them, the
    // extension after a dot when asked; `clean` removes what a file name may not
    // hold.
    QString GetPath(Item* item, int withExtension, int clean = 0);
    QString DArchiviPathName(long id, int withExtension);

    int Compare(Item* a, Item* b) override;
    void OnItemGetData(Item* item) override;
    // Saves the row; a folder or job whose name changed takes its document
    // folder along. When the folder cannot be moved the row is not saved: the
    // failure is shown and a silent exception ends the update.
    void Update() override;
    using TabexTreeRecordset<DArchiviTableItem>::Update;

    // ---- recycle bin, moves and deletion ----
    // Each of these keeps the documents on disk in step with the catalogue: the
    // files move first, the rows follow, and a failure on either side puts the
    // files back; a document folder or file that cannot be moved leaves the
    // catalogue as it was and is shown to the user (1 done, 0 not). Only files
    // that lie inside a node's own documents folder are ever moved or deleted.

    // Puts a node with its subtree in the recycle bin: the node is marked 1 and
    // goes to the root, remembering where it was, its descendants are marked 2,
    // its documents go to its recycled folder.
    int MarkAsDelete(Item* item);
    // Restores a node under the parent (0: the root); throws DGenericException
    // (string 15282) when a live node of the same type and name is there.
    int MarkAsUndelete(Item* item, long parentId);
    // Moves a node under a new parent (0: the root) as its last child.
    int ReParent(long id, long parentId);
    using TabexRecordset::ReParent;
    // Deletes a node and its subtree for good, after the delete check across the
    // archive types; with a progress window when asked. The files of the deleted
    // nodes go once the rows are gone.
    void Delete(long id, int withProgress);
    using TabexTreeRecordset<DArchiviTableItem>::Delete;
    // Deletes the data of one node (files, side rows, module data) but not its
    // row; failures are shown.
    void DeleteData(long id);
    // The data of the current row.
    void ExecuteDelete();
    int OnDelete(Item* item, DProgress* progress) override;

    // The delete check: no live archive outside the subtree being deleted may
    // still refer to one of its nodes. References of modules whose tables the
    // database does not hold are passed over.
    int DeleteCheck(long id) override;
    using TabexRecordset::DeleteCheck;
    QString GetMessageName(TabexRecordset* recordset, long id, long archiveId) override;
    QString GetMessageDetail(TabexDatabase* database, long value, AddDelete_t& reference) override;

    static TabexLongColumn* AddColumnType(
        TabexRecordset* recordset, TabexLongColumn* column = nullptr);
    static TabexTextColumn* AddColumnName(
        TabexRecordset* recordset, TabexTextColumn* column = nullptr);
    static TabexBoolColumn* AddColumnLavoro(
        TabexRecordset* recordset, TabexBoolColumn* column = nullptr);

    static void GetFieldInformation(TabexDatabase* database, long id, DByteBuffer& buffer);
    static void SetFieldInformation(TabexDatabase* database, long id, const DByteBuffer& buffer);
    static void SetFieldInformation(TabexDatabase* database, long id, QIODevice* file);
    static void GetRevitFieldInformation(TabexDatabase* database, long id, DByteBuffer& buffer);
    static void SetRevitFieldInformation(
        TabexDatabase* database, long id, const DByteBuffer& buffer);
    static void SetRevitFieldInformation(TabexDatabase* database, long id, QIODevice* file);

    TabexLongColumn m_Id;
    TabexLongColumn m_IdParent;
    TabexLongColumn m_Type;
    TabexTextColumn m_Name;
    TabexDateColumn m_Creation;
    TabexLongBinaryColumn m_Information;
    TabexDoubleColumn m_Importo;
    TabexByteColumn m_Delete;
    TabexDateColumn m_DeleteDate;
    TabexTextColumn m_DeletePath;
    TabexTextColumn m_Note;
    TabexByteColumn m_IsUnico;
    TabexBoolColumn m_BancaDati;
    TabexBoolColumn m_HideStruct;
    TabexLongColumn m_LastView;
    TabexLongColumn m_IdTipologia;
    TabexBoolColumn m_Lavoro;
    TabexTextColumn m_Modello;
    TabexBoolColumn m_IncludiInGantt;

protected:
    // Marks the descendants of a node 2 (on) or live (off).
    void MarkAsSubDelete(Item* item, int on);

private:
    struct OpenArgs
    {
        int open = openLive;
        int unici = unicoNo;
        QString extra;
        QVariantList parameters;
    };
    // Reads the rows again as the last open did.
    void Reload();

    OpenArgs m_openArgs;
    QSet<long> m_checkIds;
    DProgress* m_pDeleteProgress = nullptr;
    bool m_bDeferRemovals = false;
    QStringList m_pendingRemovals;
};

// Splits a catalogue path; 0 for an empty path. The type is -1 when the
// extension is no registered type's (the text then has no extension).
ARCHIVI_EXPORT int DArchiviSplitPath(
    const QString& path, QString* folder, QString* name, int* type);
ARCHIVI_EXPORT QString DArchiviGetPath(const QString& path);
ARCHIVI_EXPORT QString DArchiviGetName(const QString& path);
ARCHIVI_EXPORT int DArchiviGetType(const QString& path);

// The document folder of a row, or of the job that contains it: the root path of
// the database, "/Elaborati" and the node's path with file-safe names (empty when
// the database has no root path). The folder is created when missing.
ARCHIVI_EXPORT QString DArchiviGetElaboratiPath(DArchiviTable* table, long id, int jobFolder);
