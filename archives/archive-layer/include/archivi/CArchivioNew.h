#pragma once

// A new archive from a model. A model is the export file of one archive, kept in
// the user's models folder (or below it): its name is the model's name and its
// extension the archive type's. The model page (CNew) shows a bar of archive
// types and the folders and models of the chosen type; the new-archive sheet
// (CArchivioNewSheet) shows it first and then the chooser in its "new" mode as
// the destination page, where the user names the archive and picks its folder.
// The chooser makes the archive complete (from the model) before it replaces a
// same-named one; the callers then open it. In its model-only form the sheet
// shows the model page alone and only answers a type and a model file.
//
// The page is also a small file manager of the models folder (cut, copy, paste
// with the format "BrontelModelli", delete to the desktop trash, rename), for a
// user who may change the configuration; names stay inside the models folder.
//
// The modeless message window shows one line of text while long work runs.

#include <archivi/CFSFilesTree.h>
#include <archivi/CTooltipListControl.h>
#include <archivi/archivi_export.h>

#include <QDialog>
#include <QList>
#include <QString>

class CArchivioNewSheet;
class COpenSaveArchivio;
class CNew;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolBox;
class TabexDatabase;

// The model list: a model's tooltip is the note stored in its file.
class ARCHIVI_EXPORT CNewListControl : public CTooltipListControl
{
    Q_OBJECT
public:
    explicit CNewListControl(CNew* owner);
    QString GetItemTip(int item) override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    CNew* m_pOwner;
};

class ARCHIVI_EXPORT CNew : public QDialog
{
    Q_OBJECT
public:
    explicit CNew(QWidget* parent = nullptr);
    ~CNew() override;

    int DoModal();
    // The start: type, list columns, models tree, view, bar (done once).
    void Init();

    // ---- in / out ----
    QString m_strModelPath; // out: the chosen model file; empty without one
    int m_nType = 0; // the type whose models show; out: the type chosen
    QList<int> m_aTypesA; // when not empty, only these types are offered
    QList<int> m_aTypesB;
    CArchivioNewSheet* m_pSheet = nullptr;

    FSFolderInfo_t* m_pCurrent = nullptr;
    int m_nSelected = -1;
    CFSFilesTree m_tree;

    bool IsOffered(int type) const;
    // Whether the type can be chosen: offered, registered and, in a sheet,
    // supported by the sheet's database.
    bool IsUsable(int type) const;
    void FillBar();
    // The bar's item of that type became the highlighted one.
    void SelectType(int type);
    void FillList();
    void EnterFolder(FSFolderInfo_t* folder);
    void OnUp();
    void SetView(int mode, int store);
    // The model file of a list item; empty for folders and invalid items.
    QString ModelPath(int item) const;
    bool IsFolderItem(int item) const;
    // Takes the selected model (data exchange); false when the user stays.
    bool DataExchange();
    // The double click: a folder is entered, a model is accepted.
    void OnActivated(int item);
    // Loads the tree again and returns to the same folder (or the nearest).
    void Reload();

    // ---- file commands ----
    void OnCopy(int cut);
    bool OnPaste();
    bool OnDelete();
    bool RenameItem(int item, const QString& name);
    // The full path of a list item's file or folder; empty when it is none.
    QString ItemFile(int item) const;

    QToolBox* m_pBar;
    CNewListControl* m_pList;
    QComboBox* m_pPath;
    QPushButton* m_pUp;
    QPushButton* m_pBrowse;
    QRadioButton* m_pViews[3];
    QPushButton* m_pOk;
    QPushButton* m_pCancel;

protected:
    void accept() override;
    void reject() override;

private:
    void OnBrowse();
    bool m_bInit = false;
    bool m_bFilling = false;
};

// The sheet "Nuovo": the model page, then (unless model-only) the destination
// page. After an accepted run the results name the complete new archive (row
// id, type, name, folder path, job and database) and the model it came from.
class ARCHIVI_EXPORT CArchivioNewSheet : public QDialog
{
    Q_OBJECT
public:
    // A non-zero job locks the destination to that job or folder.
    CArchivioNewSheet(
        TabexDatabase* database, int modelOnly = 0, long job = 0, QWidget* owner = nullptr);
    ~CArchivioNewSheet() override;

    // The allowed types (both pages) and an unlocked start folder; before the run.
    void SetTypes(const QList<int>& types);
    void SetStart(long folder);

    int DoModal();
    int GetPageCount() const;
    int GetActivePage() const;
    // The wizard's buttons: Back and Next between the pages, Finish at the end.
    bool OnNext();
    void OnBack();
    bool OnFinish();
    // The destination page's commit came to an end.
    void OnDestinationDone(bool accepted);
    // Deletes the new archive again (a caller that could not open it).
    void Delete();

    // ---- out ----
    TabexDatabase* m_pDatabase;
    long m_lId = 0;
    long m_lIdLavoro = 0;
    int m_nType = 255;
    QString m_strPath; // folder path, ending with "\" unless empty
    QString m_strName;
    QString m_strModel;

    CNew* m_pNew;
    COpenSaveArchivio* m_pDest;
    QStackedWidget* m_pPages;
    QPushButton* m_pBack;
    QPushButton* m_pNext;
    QPushButton* m_pFinish;

private:
    void UpdateButtons();
    int m_bModelOnly;
    bool m_bDestInit = false;
};

// The model page alone: 1 with the chosen model (empty path: none), 0 when
// cancelled.
ARCHIVI_EXPORT int DArchiviSelectModels(int type, QString& model, QWidget* parent = nullptr);

// The model page for another module's own wizard; it belongs to the stack it is
// added to.
class ARCHIVI_EXPORT DArchiviSelectModelsPPage : public CNew
{
    Q_OBJECT
public:
    explicit DArchiviSelectModelsPPage(int type, QWidget* parent = nullptr);
    QString GetModelName() const { return m_strModelPath; }
};
ARCHIVI_EXPORT int DArchiviAddSelectModelsPPage(int type, QStackedWidget* sheet);

// One line of text while long work runs; a second call while one shows keeps
// the first text.
class ARCHIVI_EXPORT MessageModlessDlg : public QDialog
{
    Q_OBJECT
public:
    MessageModlessDlg();
    void SetText(const QString& text);
    QString GetText() const;

private:
    QLabel* m_pText;
};
ARCHIVI_EXPORT void ShowModelessMessage(const QString& text);
ARCHIVI_EXPORT void HideModelessMessage();
ARCHIVI_EXPORT MessageModlessDlg* GetModelessMessage();
