#pragma once

// The archive dialogs that opening and creating archives show: the catalogue
// chooser (COpenSaveArchivio.h) and the new-archive sheet (CArchivioNew.h). Also
// the copy of catalogue rows with its id maps, and the list of import and export
// types that the archive types fill.

#include <archivi/CArchivioNew.h>
#include <archivi/COpenSaveArchivio.h>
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

// Copies a catalogue row with everything below it into a folder (0: the root) of
// the same or another catalogue, with the archives' data; between databases the
// archives it refers to come along. `map` (null: one of this call) keeps the new
// ids across calls: a row it holds already is not copied again (its new id is
// answered) and a row it holds under "ArchiviEsclusi" is left out with what it
// holds. With
// `ask`, a row of the same name in the destination is replaced after a
// question (only once the copy is complete); otherwise the copy is named "Copia
// di ...". In one transaction: the new id, or 0 with nothing left behind. The
// result: 6 when the copy completed, 7 when not, 2 when the question was
// cancelled.
ARCHIVI_EXPORT long DArchiviCopy(DArchiviTable* from, long id, DArchiviTable* to, long parent,
    DArchiviCopyMap* map, int ask, long* result);
// Records an estimate (1) or works accounting (2) in its job's data when the job
// has none yet; failures are passed over.
ARCHIVI_EXPORT void DArchiviSetLavoroDati(TabexDatabase* database, long id, int type, long job);

class DArchivi;
class QFileDialog;

// The file dialog of a module's import (open) or export (save): the caller adds
// typed entries (its own archive file, XML, foreign formats, XSLT style sheets
// of a module folder), runs it, and branches on the chosen entry's number. An
// entry without a file pattern closes the dialog when chosen, with no file.
class ARCHIVI_EXPORT DArchiviImportExport
{
public:
    struct Item_t
    {
        int nType;
        QString strFilter; // the line of the type list, as the file dialog takes it
        QString strDescription;
        QString strPattern;
        QString strExtension;
        QString strStyleSheet;
    };

    explicit DArchiviImportExport(int import = 0, QWidget* parent = nullptr);
    ~DArchiviImportExport();

    QList<Item_t> m_aList;
    int m_nIndex = -1;
    int m_bImport = 0;
    int m_nPreferred = -1;
    QWidget* m_pParent = nullptr;
    QString m_strPathName;

    void AddType(
        int type, const QString& description, const QString& pattern, const QString& extension);
    void AddTypeXML(int type);
    void AddTypeArchive(int type, int archiveType);
    void AddTypeArchive(int type, DArchivi* archive);
    // One entry per style sheet of the module's folder (numbered from first);
    // the number added.
    int AddTypeXSLT(int first, const QString& name);
    int AddTypeXSLTFrom(int first, const QString& folder);
    // "FogliStile/<name>-i/" (import) or "-e/" beside the program.
    static QString GetXSLTPath(const QString& name, int import);

    // Sorts the entries by description and preselects the first archive entry
    // added; then the system dialog. QDialog::Accepted or Rejected.
    int DoModal();
    // The sorted entries and the index DoModal starts on (for its own use).
    void Prepare();
    // The type list moved to an entry: an entry without a pattern closes.
    bool OnTypeChanged(int index);

    int IsImport() const { return m_bImport; }
    int IsExport() const { return !m_bImport; }
    // The type and the style sheet (the filter for other entries) of the chosen
    // entry; std::out_of_range when no entry of the list is chosen.
    int GetType() const;
    QString GetFileNameType() const;
    QString GetPathName() const { return m_strPathName; }

private:
    QFileDialog* m_pDialog = nullptr;
    bool m_bClosedByChoice = false;
};
