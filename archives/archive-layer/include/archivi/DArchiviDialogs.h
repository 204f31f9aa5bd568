#pragma once

// The archive dialogs that opening and creating archives show, in the small form
// they have until the archive dialogs are built in full: the catalogue chooser
// (a tree of the catalogue's folders, jobs and archives of the allowed types) and
// the new-archive sheet (type, name and an optional model file; on OK it adds the
// catalogue row). The name typed for a new archive is checked before it reaches
// the catalogue. Also the id maps of a copy and the list of import and export
// types that the archive types fill.

#include <archivi/archivi_export.h>

#include <tabex/TabexTableMaps.h>

#include <QDialog>
#include <QList>
#include <QString>

#include <memory>

class DArchiviTable;
class QComboBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class TabexDatabase;

class ARCHIVI_EXPORT DArchiviCopyMap : public TabexTableMaps
{
public:
    explicit DArchiviCopyMap(
        int flag = 0, DArchiviTable* to = nullptr, DArchiviTable* from = nullptr);
    ~DArchiviCopyMap();
    DArchiviTable* m_pTo;
    DArchiviTable* m_pFrom;
};

// Copies a catalogue node under a parent of another (or the same) catalogue:
// the row, its components and formats and, through its archive type, its data;
// with `subtree` its descendants too. A node that the map of "Archivi" maps to
// itself is left out with its descendants. In one transaction of the destination:
// on any failure nothing stays and 0 is answered; otherwise the new id of the
// node (also in `result`).
ARCHIVI_EXPORT long DArchiviCopy(DArchiviTable* from, long id, DArchiviTable* to, long parent,
    DArchiviCopyMap& map, int subtree, long* result);

class ARCHIVI_EXPORT DArchiviImportExport
{
public:
    struct Item_t
    {
        int nType;
        QString strFilter;
    };
    QList<Item_t> m_aList;
    int m_nIndex = -1;
    int m_bImport = 0;

    int IsImport() const { return m_bImport; }
    int IsExport() const { return !m_bImport; }
    // The type and the file-name filter of the chosen entry; std::out_of_range
    // when no entry of the list is chosen.
    int GetType() const;
    QString GetFileNameType() const;
};

// The new-archive sheet.
class ARCHIVI_EXPORT CArchivioNewSheet : public QDialog
{
    Q_OBJECT
public:
    CArchivioNewSheet(TabexDatabase* database, long parent, const QList<int>& types = {},
        QWidget* owner = nullptr);
    ~CArchivioNewSheet() override;

    int DoModal();
    // Deletes the row the sheet added.
    void Delete();

    TabexDatabase* m_pDatabase;
    long m_lParent;
    long m_lId = 0;
    long m_lIdLavoro = 0;
    int m_nType = 255;
    QString m_strPath; // folder path, ending with "\" unless empty
    QString m_strName;
    QString m_strModel;

    QComboBox* m_pType;
    QLineEdit* m_pName;
    QLineEdit* m_pModel;

protected:
    void accept() override;
};

// The catalogue chooser: 0 open, 1 new, 2 select, 3 select or create.
class ARCHIVI_EXPORT COpenSaveArchivio : public QDialog
{
    Q_OBJECT
public:
    enum Mode { modeOpen = 0, modeNew = 1, modeSelect = 2, modeSelectCreate = 3 };
    enum ChangeDatabase { changeEnabled = 0, changeDisabled = 1, changeOwnDatabase = 2 };

    COpenSaveArchivio(int mode, TabexDatabase* database, QWidget* parent = nullptr);
    ~COpenSaveArchivio() override;

    int DoModal();

    QList<int> m_aTypes; // allowed types; empty: all
    long m_lStart = 0; // starting job or folder
    int m_bOnlyStart = 0; // show only its content
    int m_nChangeDatabase = changeEnabled;
    static int& s_nPresetType();
    QString m_strPresetName;

    TabexDatabase* m_pDatabase;
    long m_lId = 0;
    long m_lIdLavoro = 0;
    int m_nType = 255;
    QString m_strName;
    QString m_strPath;

    // The type, name and model of a new archive (modes 1 and 3); false when the
    // user gave up. By default the new-archive sheet asks.
    virtual bool OnNewArchive(int& type, QString& name, QString& model);

    QTreeWidget* m_pTree;

protected:
    void accept() override;

private:
    void Fill();
    bool Choose(QTreeWidgetItem* item);
    int m_nMode;
};

// The chooser of DArchiviSelectCreateInWork: with a name and exactly one allowed
// type, a new archive is that type with that name, without the sheet.
class ARCHIVI_EXPORT DArchiviSelectCreateInWorkDialog : public COpenSaveArchivio
{
    Q_OBJECT
public:
    DArchiviSelectCreateInWorkDialog(TabexDatabase* database, const QString& name);
    bool OnNewArchive(int& type, QString& name, QString& model) override;

private:
    QString m_strNewName;
};
