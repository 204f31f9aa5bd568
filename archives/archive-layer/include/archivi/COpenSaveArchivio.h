#pragma once

// The archive chooser: the user walks the catalogue tree of a database (the
// current folder's content in a list, the path to it in "Cerca in:") and picks
// an archive, or names a new one. Modes: 0 open, 1 new (replacing a same-named
// archive after confirmation, only once the new one is complete), 2 select, 3
// select or create. Callers set the allowed types, the start folder and its
// lock and the database change before the run and read the chosen row after it.
//
// The list is also a small editor of the catalogue: new folder and job, rename,
// delete to the recycle bin, cut, copy and paste (format "BrontelArchivi": the
// database identity, cut flag, source folder, count and ids; only from a
// database already open in the program), and the restore of rows dragged from
// the recycle-bin window. Every command that writes checks the database's
// read-only state and the user's rights where it writes.
//
// The current folder, the type filter and the sort outlive the dialog for as
// long as the program runs.

#include <archivi/CTooltipListControl.h>
#include <archivi/DArchiviTable.h>
#include <archivi/archivi_export.h>

#include <QDialog>
#include <QList>
#include <QString>

#include <memory>

class CArchivioNewSheet;
class COpenSaveArchivio;
class DRecycledArcDialog;
class QComboBox;
class QLineEdit;
class QMimeData;
class QPushButton;
class QRadioButton;
class QToolButton;
class TabexDatabase;

// The chooser's list: an item's tooltip is its archive's note; rows dragged from
// the recycle bin are restored where they are dropped.
class ARCHIVI_EXPORT COpenSaveListControl : public CTooltipListControl
{
    Q_OBJECT
public:
    explicit COpenSaveListControl(COpenSaveArchivio* owner);
    QString GetItemTip(int item) override;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    COpenSaveArchivio* m_pOwner;
};

class ARCHIVI_EXPORT COpenSaveArchivio : public QDialog
{
    Q_OBJECT
public:
    enum Mode { modeOpen = 0, modeNew = 1, modeSelect = 2, modeSelectCreate = 3 };
    enum ChangeDatabase { changeEnabled = 0, changeDisabled = 1, changeOwnDatabase = 2 };
    struct PrevItem
    {
        QString strName;
        long lId;
        int bLavoro;
    };

    COpenSaveArchivio(int mode, TabexDatabase* database, QWidget* parent = nullptr);
    ~COpenSaveArchivio() override;

    // Prepares the page (as the run does first) and runs it.
    int DoModal();
    void Init();

    // ---- in ----
    QList<int> m_aTypes; // allowed types; empty: all registered and supported
    long m_lStart = 0; // the start folder, with m_bOnlyStart or when not 0
    int m_bOnlyStart = 0; // the user stays in the start folder
    int m_nChangeDatabase = changeEnabled;
    int m_bCreateFolder = 1;
    QString m_strPresetName;
    // The model file a new archive imports (mode 1), and the new-archive sheet
    // that shows the chooser as its destination page (null when alone).
    QString m_strModel;
    CArchivioNewSheet* m_pSheet = nullptr;
    // ---- out ----
    TabexDatabase* m_pDatabase;
    long m_lId = 0;
    long m_lIdLavoro = 0;
    int m_nType = 255;
    QString m_strName;
    QString m_strPath;

    // Process-wide: the type filter (255 all) and the current folder.
    static int& s_nPresetType();
    static long& s_lCurrent();

    // The type and model of a new archive in mode 3; false when the user gave
    // up. By default the model page of the new-archive sheet asks (and asks
    // whether to go on without a model).
    virtual bool ChooseNewArchive(int& type, QString& model);

    // The commit of a typed name: true when the dialog may close.
    bool Commit(const QString& text);
    void EnterFolder(long id);
    void OnUp();
    void OnItemActivated(QTreeWidgetItem* item);
    void FillList();
    void BuildHistory();
    void FillTypes();
    long GetCurrentFolder() const { return s_lCurrent(); }
    DArchiviTable& GetTable() { return m_table; }
    int GetMode() const { return m_nMode; }

    // The name box's menu.
    void OnUltimoArchivio();
    void OnNumeroProgressivo();
    // The largest number among the names plus one ("1" without any).
    static QString NextProgressive(const QStringList& names);

    // ---- catalogue commands ----
    long OnNewFolder();
    long OnNewJob();
    bool RenameItem(QTreeWidgetItem* item, const QString& text);
    void OnDelete();
    void OnCopy(int cut);
    void OnPaste();
    bool CanPaste();
    bool OnDropRecycled(const QMimeData* data);
    void OnCestino();
    void SetView(int details, int store);
    // "Proprietà" of the selected row; true when the sheet was closed with OK.
    bool OnProperties();

    COpenSaveListControl* m_pList;
    QComboBox* m_pCercaIn;
    QComboBox* m_pType;
    QLineEdit* m_pName;
    QToolButton* m_pNameMenu;
    QPushButton* m_pUp;
    QPushButton* m_pChangeDb;
    QPushButton* m_pNewFolder;
    QPushButton* m_pCestino;
    QRadioButton* m_pElenco;
    QRadioButton* m_pDettagli;
    QPushButton* m_pOk;
    DRecycledArcDialog* m_pRecycled = nullptr;
    QList<PrevItem> m_aPrev;

protected:
    void accept() override;
    void reject() override;

private:
    void AddListItem(DArchiviTable::Item* item, const QList<long>& cut);
    QList<long> CutIds();
    bool IsAllowed(int type);
    bool Create(const QString& name, int type, long replace);
    void OnChangeDatabase();
    void UpdateOk();

    DArchiviTable m_table;
    int m_nMode;
    bool m_bUsable = false;
    bool m_bInit = false;
    bool m_bModelAsked = false;
};

// The chooser of DArchiviSelectCreateInWork: with exactly one allowed type a new
// archive is that type (with the preset model), without the sheet.
class ARCHIVI_EXPORT DArchiviSelectCreateInWorkDialog : public COpenSaveArchivio
{
    Q_OBJECT
public:
    DArchiviSelectCreateInWorkDialog(
        TabexDatabase* database, const QString& name, const QString& model = QString());
    bool ChooseNewArchive(int& type, QString& model) override;

private:
    QString m_strModel;
};
