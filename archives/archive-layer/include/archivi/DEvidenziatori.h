#pragma once

// Highlighters: named colour marks that the user defines per archive and per
// kind of list. Module rows refer to one through their column IdEvidenziatore;
// grids paint a marked row in its colour, hide the rows of highlighters that are
// not visible and leave out of prints those that are not to be printed.
//
// They live in table Evidenziatori (one archive and list type per open), are
// loaded into a small in-memory set for painting, edited in a dialog with a
// grid, exported, imported and copied with their archive (the old ids mapped
// to the new ones, so the module can rewrite its references), and offered as a
// database tree filter.
//
// Colours are 32-bit numbers with red in the low byte, blue in the third.
//
// Export record (after the version 100 as a 32-bit integer, in the frame of the
// recordset export): the old id as a 32-bit integer, then the name, the colour
// and the visible, locked and print flags in the columns' stream form. The
// archive, the order and the list type come from the importing context.

#include <archivi/archivi_export.h>

#include <archivi/DFilterDBTree.h>

#include <tabex/TabexColumn.h>
#include <tabex/TabexRecordset.h>

#include <lattix/LattixDBGrid.h>

#include <QColor>
#include <QDialog>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

class DArchive;
class DArchiviCopyMap;
class QCheckBox;
class QLineEdit;
class QPushButton;
class TabexDatabase;

class ARCHIVI_EXPORT DEvidenziatori
{
public:
    struct Evidenziatore
    {
        long Id = 0;
        long lColor = -1;
        QString strName;
        int bVisible = 1;
        int bLock = 0;
        int bPrint = 1;
    };

    DEvidenziatori();
    ~DEvidenziatori();

    // Every highlighter of the archive and list type in their order; a database
    // error ends the loading with the rows read so far.
    void Load(TabexDatabase* database, long archive, unsigned char listType);
    // Stores a new highlighter last; its index, -1 on a database error.
    int Add(Evidenziatore& record);
    int GetSize() const { return int(m_aRecords.size()); }
    const Evidenziatore& Get(int index) const { return m_aRecords.at(index); }
    // The first of that name, ignoring case; -1 for none.
    int Find(const QString& name) const;
    int Lookup(long id, Evidenziatore& record) const;
    // The flags of a highlighter; 1 for an id not in the set (a row without a
    // highlighter has id 0 and counts as visible and printed).
    int IsVisible(long id) const;
    int IsLock(long id) const;
    int IsPrint(long id) const;
    // 1 when some highlighter of the set is not visible.
    int IsHidden() const;
    void RemoveAll();

    static int IsHidden(TabexDatabase* database, long archive, unsigned char listType);
    // The dialog over the highlighters of the archive and list type.
    static int Show(TabexDatabase* database, long archive, unsigned char listType, QWidget* parent);
    static int Export(DArchive& ar, TabexDatabase* database, long archive, unsigned char listType);
    // Old ids to new ones in `map` when given. 0 on an error, with nothing
    // written.
    static int Import(DArchive& ar, TabexDatabase* database, long archive, unsigned char listType,
        QHash<long, long>* map);
    // Copies the source archive's highlighters after the target's, recording
    // the ids under "Evidenziatori" in the map; database errors reach the caller.
    static int Copy(TabexDatabase* targetDatabase, long targetArchive,
        TabexDatabase* sourceDatabase, long sourceArchive, unsigned char listType,
        DArchiviCopyMap* map);

    static QColor ToColor(long color);
    static long FromColor(const QColor& color);

private:
    QList<Evidenziatore> m_aRecords;
    QHash<long, int> m_mapIds;
    TabexDatabase* m_pDatabase = nullptr;
    long m_lArchive = 0;
    unsigned char m_nListType = 0;
};

class ARCHIVI_EXPORT DEvidenziatoriTable : public TabexRecordset
{
public:
    enum : qint32 { exportVersion = 100 };

    explicit DEvidenziatoriTable(TabexDatabase* database = nullptr);
    ~DEvidenziatoriTable() override;

    // The highlighters of the archive and list type; new rows go to them.
    void Open(long archive, unsigned char listType);
    using TabexRecordset::Open;
    void GetEvidenziatore(DEvidenziatori::Evidenziatore& record);
    void SetEvidenziatore(const DEvidenziatori::Evidenziatore& record);

    QString GetMessageName(TabexRecordset* recordset, long id, long archiveId) override;
    QString GetMessageDetail(TabexDatabase* database, long value, AddDelete_t& reference) override;

    void OnExport(DArchive& ar, long hook) override;
    void OnImport(unsigned version, DArchive& ar, long hook) override;
    void OnCopy(TabexRecordset* source, long hook) override;

    TabexLongColumn m_Id;
    TabexLongColumn m_IdArchivio;
    TabexLongColumn m_InsOrder;
    TabexByteColumn m_ListType;
    TabexTextColumn m_Nome;
    TabexLongColumn m_Color;
    TabexBoolColumn m_Visible;
    TabexBoolColumn m_Lock;
    TabexBoolColumn m_Print;
};

class ARCHIVI_EXPORT DEvidenziatoriGrid : public LattixDB
{
    Q_OBJECT
public:
    explicit DEvidenziatoriGrid(QWidget* parent = nullptr);
    ~DEvidenziatoriGrid() override;
};

class ARCHIVI_EXPORT DEvidenziatoriDlg : public QDialog
{
    Q_OBJECT
public:
    DEvidenziatoriDlg(
        TabexDatabase* database, long archive, unsigned char listType, QWidget* parent = nullptr);
    ~DEvidenziatoriDlg() override;
    DEvidenziatoriGrid* GetGrid() const { return m_pGrid; }
    DEvidenziatoriTable& GetTable() { return m_table; }

private:
    DEvidenziatoriTable m_table;
    DEvidenziatoriGrid* m_pGrid = nullptr;
};

class DEvidenziatoriFilter;

class ARCHIVI_EXPORT DEvidenziatoriFilterPropDlg : public QDialog
{
    Q_OBJECT
public:
    DEvidenziatoriFilterPropDlg(DEvidenziatoriFilter* filter, DFilterDBTree::CommandType type);
    ~DEvidenziatoriFilterPropDlg() override;
    void accept() override;
    void SetColor(long color);

    long m_lColor = -1;
    QString m_strName;
    int m_bVisible = 1;
    int m_bLock = 0;
    int m_bPrint = 1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnColor();
    DEvidenziatoriFilter* m_pFilter;
    DFilterDBTree::CommandType m_nType;
    bool m_bReadOnly = false;
    QPushButton* m_pColor = nullptr;
    QLineEdit* m_pName = nullptr;
    QCheckBox* m_pVisible = nullptr;
    QCheckBox* m_pLock = nullptr;
    QCheckBox* m_pPrint = nullptr;
    QPushButton* m_pOk = nullptr;
};

// The highlighters of an archive and list type as a database tree filter: each
// item on its highlighter's colour, red text and the second image when hidden.
class ARCHIVI_EXPORT DEvidenziatoriFilter : public DFilterDBTree
{
public:
    enum : unsigned { menuRoot = 8023, idShow = 32783 };

    DEvidenziatoriFilter();
    ~DEvidenziatoriFilter() override;
    void SetFilterData(DFilterTreeData* data, TabexDatabase* database, long archive,
        unsigned char listType, int editable);
    using DFilterDBTree::SetFilterData;
    long GetArchive() const { return m_lArchive; }
    unsigned char GetListType() const { return m_nListType; }
    // The highlighter dialog, then the tree reloaded and the other views told.
    virtual void Show();

    void OnCreate() override;
    int OpenRecordset() override;
    QDialog* GetEditDialog(CommandType type, long id) override;
    void WriteEditDialog(QDialog* dialog) override;
    void OnItemSetAttrib(QTreeWidgetItem* item) override;
    // The tree's colours of checked rows, then the red text of hidden ones.
    void SetTreeItemColor() override;
    int OnItemCommand(QTreeWidgetItem* item, unsigned id) override;
    int OnItemCommandUpdate(
        QTreeWidgetItem* item, unsigned id, DCommandUpdateEvent* update) override;

private:
    long m_lArchive = 0;
    unsigned char m_nListType = 0;
    // Hidden highlighters whose text is red (not those that are red themselves).
    QSet<long> m_setRedText;
};
