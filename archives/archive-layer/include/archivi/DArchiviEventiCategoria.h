#pragma once

// The event categories of a database ("EventiCategoria"): names with which the
// agenda of the jobs classifies its appointments (LavoroAgenda.Categoria). A
// deleted category leaves the appointments that used it without one, in the
// same transaction as the deletion.
//
// Category file ("cat"): the banner "Eventi Categoria File Export - " with the
// maker's notice, the version 100, then per category 1 and its name; 0 at the
// end. Imported categories are always added.

#include <archivi/archivi_export.h>

#include <archivi/DFilterDBTree.h>

#include <lattix/LattixDbList.h>

#include <tabex/TabexColumn.h>
#include <tabex/TabexListRecordset.h>

#include <QDialog>
#include <QString>

class DArchive;
class DProgress;
class QWidget;
class TabexDatabase;

struct ARCHIVI_EXPORT DArchiviEventiCategoriaItem_t
{
    QString m_strNome;
};

class ARCHIVI_EXPORT DArchiviEventiCategoriaTable
    : public TabexListRecordset<DArchiviEventiCategoriaItem_t>
{
public:
    using Item = TabexListRecordset<DArchiviEventiCategoriaItem_t>::Item_t;

    explicit DArchiviEventiCategoriaTable(TabexDatabase* database = nullptr);
    ~DArchiviEventiCategoriaTable() override;

    // Every row by name, then insertion order.
    void Open() override;
    using TabexListRecordset<DArchiviEventiCategoriaItem_t>::Open;
    void OnItemGetData(Item* item) override;
    void OnExport(DArchive& archive, Item* item, long hook) override;
    void OnImport(unsigned version, DArchive& archive, long hook) override;
    int OnDelete(Item* item) override;

    TabexLongColumn m_Id;
    TabexLongColumn m_InsOrder;
    TabexTextColumn m_Nome;
};

class ARCHIVI_EXPORT DArchiviEventiCategoria
{
public:
    enum : int { exportVersion = 100 };

    explicit DArchiviEventiCategoria(TabexDatabase* database);
    virtual ~DArchiviEventiCategoria();

    static QString GetBanner();
    int Export(DArchive& archive, DProgress* progress);
    int Import(DArchive& archive, DProgress* progress);
    bool Export(QWidget* parent = nullptr);
    bool Import(QWidget* parent = nullptr);
    int ExportFile(const QString& path);
    int ImportFile(const QString& path);
    void View(QWidget* parent);
    TabexDatabase* GetDatabase() const { return m_pDatabase; }

private:
    TabexDatabase* m_pDatabase;
};

class ARCHIVI_EXPORT DArchiviEventiCategoriaGrid
    : public LattixDbList<DArchiviEventiCategoriaItem_t>
{
    Q_OBJECT

public:
    explicit DArchiviEventiCategoriaGrid(QWidget* parent = nullptr);
    ~DArchiviEventiCategoriaGrid() override;
    LattixDbTextColumn* m_pNome;
};

class ARCHIVI_EXPORT DArchiviEventiCategoriaDlg : public QDialog
{
    Q_OBJECT

public:
    DArchiviEventiCategoriaDlg(DArchiviEventiCategoria* owner, QWidget* parent = nullptr);
    ~DArchiviEventiCategoriaDlg() override;
    int Load();
    DArchiviEventiCategoriaGrid* GetGrid() const { return m_pGrid; }

private:
    DArchiviEventiCategoria* m_pOwner;
    DArchiviEventiCategoriaTable m_table;
    DArchiviEventiCategoriaGrid* m_pGrid = nullptr;
};

// The categories as the choices of the agenda's filter; renaming an item
// renames its category.
class ARCHIVI_EXPORT DArchiviEventiCategoriaFilter : public DFilterDBTree
{
public:
    enum : unsigned { cmdCategorie = 32787 };

    DArchiviEventiCategoriaFilter();
    ~DArchiviEventiCategoriaFilter() override;

    int OnItemCommand(QTreeWidgetItem* item, unsigned id) override;
    int OnItemCommandUpdate(
        QTreeWidgetItem* item, unsigned id, DCommandUpdateEvent* update) override;
    int WriteTextItem(const QString& text) override;
    int OpenRecordset() override;
    virtual int Show();
};
