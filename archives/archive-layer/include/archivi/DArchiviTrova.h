#pragma once

// Two ways of picking catalogue nodes:
// - the tree filters: the catalogue of a database as a filter tree whose rows the
//   user ticks (every live node, read only); the jobs filter ticks every job of
//   the database, with the folders that lead to it, when it loads;
// - the find dialog: the catalogue searched by name, optionally for one archive
//   type, with the matches' position, type and creation date; a double click on
//   an archive chooses it.
//
// The text typed in the find dialog is a whole name in which "*" stands for any
// run of characters and "?" for any one character; every other character,
// "%", "_" and brackets included, stands for itself.

#include <archivi/archivi_export.h>

#include <archivi/DArchiviImages.h>
#include <archivi/DFilter.h>

#include <QDialog>

#include <memory>

class DArchiviTable;
class QComboBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

class ARCHIVI_EXPORT DArchiviTreeFilter : public DFilterDBTree
{
public:
    DArchiviTreeFilter();
    ~DArchiviTreeFilter() override;

    void SetFilterData(DFilterTreeData* data, TabexDatabase* database);
    int OpenRecordset() override;
    void CloseRecordset() override;
    // Image 3 + t for type t (0 to 16), 20 a job, 21 a folder or any other node.
    int GetImageCollapsed(long id) override;
    int GetImageExpanded(long id) override;
    int GetImageLeaf(long id) override;
    int IsReadOnly() override { return 1; }

protected:
    DArchiviTable* GetTable() const;

private:
    int ImageOf(long id);
};

class ARCHIVI_EXPORT DLavoriTreeFilter : public DArchiviTreeFilter
{
public:
    DLavoriTreeFilter();
    ~DLavoriTreeFilter() override;
    int OnLoadSelected() override;
};

// The LIKE pattern of a find text, with "!" as its escape character.
ARCHIVI_EXPORT QString DArchiviLikePattern(const QString& text);

class ARCHIVI_EXPORT DArchiviTrovaDlg : public QDialog
{
    Q_OBJECT
public:
    enum : int { columnNome = 0, columnLavoro = 1, columnTipo = 2, columnCreazione = 3 };

    explicit DArchiviTrovaDlg(QWidget* parent, TabexDatabase* database);
    ~DArchiviTrovaDlg() override;

    int DoModal() { return exec(); }
    // Runs the search with the text and the chosen type.
    void Search();
    // Takes the selected result; an archive ends the dialog with OK.
    void Choose();

    TabexDatabase* m_pDatabase;
    long m_lId = 0;
    long m_lIdLavoro = 0;
    unsigned char m_nType = 0;
    QString m_strName;
    QString m_strPath;

    QLineEdit* m_pText;
    QComboBox* m_pType;
    QTreeWidget* m_pList;

private:
    std::unique_ptr<DArchiviTable> m_pTable;
    DArchiviImageList m_images;
};
