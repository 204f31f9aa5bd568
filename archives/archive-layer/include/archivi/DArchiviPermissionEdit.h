#pragma once

// Editing permission lists and exchanging them as permission files.
//
// DArchiviPermissionGrid shows a permission list as a tree: one row per archive
// type, its archive kinds and its component rows, each component with its kinds;
// an allow and a deny box per row. Ticking a type or component row sets every
// row below it; the summary rows show ticked only when all their rows agree.
//
// CPermissionDialog is the "Protezione" page of a catalogue node: the users and
// roles that have settings on the node (or, inheriting, those of the nearest
// ancestor, of the database level of its type, or the connection's own login),
// each with its list in the grid, and the node's owner. Applying writes the
// node's settings in one transaction: on any failure nothing is changed and the
// user is told.
//
// Permission files (XML, extension "dbp"): the database-level settings of every
// user and role, with the roles' members. Role and login names read from a file
// reach the server only through the database layer's administration, which
// checks each name and writes it as a quoted identifier; every setting goes in
// as bound values. Reading a file runs in one transaction.

#include <archivi/archivi_export.h>

#include <archivi/DArchiviPermission.h>

#include <kernix/DXMLDocument.h>

#include <lattix/Lattix.h>

#include <QDialog>
#include <QList>
#include <QWidget>

class LattixDataRow;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class TabexDatabase;
class TabexGroups;
class TabexUsers;

class ARCHIVI_EXPORT DArchiviPermissionGrid : public Lattix
{
    Q_OBJECT
public:
    enum : int { colAutorizzazione = 101, colConsenti = 102, colNega = 103 };
    enum : unsigned { cmdConsenti = 32807, cmdNega = 32808 };

    explicit DArchiviPermissionGrid(QWidget* parent = nullptr);
    ~DArchiviPermissionGrid() override;

    // Every registered type 0 to 16, then the job type; or one type.
    void LoadPermissionList();
    void LoadPermissionList(int archiveType, int archiveSpecific);
    void LoadPermissionList(const DArchiviPermissionItems& items);
    void GetPermissionList(DArchiviPermissionItems& items) const;
    const DArchiviPermissionItems& GetItems() const { return m_items; }

    // The settings of a user or role at a level into the list built before.
    void Load(TabexDatabase& database, const QString& name, bool isUser, long level);
    void Save(TabexDatabase& database, const QString& name, bool isUser, long level);
    // Removes every row, the list stays.
    void ResetData();
    // The old value; a change is signalled, so that the page can enable its
    // apply button.
    int SetModified(int modified);
    int IsModified() const { return m_bModified; }
    // Whether the boxes can be ticked.
    void SetEditable(bool editable);

    // Sets the edited access of the item at an index, and of every item below a
    // type or component row, then the summaries.
    void SetAccess(int index, int access);
    // The item index of a grid row; -1 for none.
    int ItemOfRow(int row) const;

    void DataExchange(LattixData& data) override;
    long OnEditEvent(unsigned code, unsigned, long) override;
    int OnTreeGetImage(int row, unsigned attrib) override;
    void OnRowTrackMenuLoad(QMenu& menu, int row) override;
    int OnRowCanCommand(unsigned id, int row, LattixCmdState& state) override;
    int OnRowCommand(unsigned id, int row) override;

Q_SIGNALS:
    void ModifiedChanged(int modified);

private:
    void CreateDataRowTree();

    TabexDatabase* m_pDatabase = nullptr;
    QString m_strName;
    DArchiviPermissionItems m_items;
    int m_bModified = 0;
};

// Picks a login (and, when allowed, a role) of the database.
class ARCHIVI_EXPORT CPermissionUserSelDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CPermissionUserSelDialog(TabexDatabase* database, QWidget* parent = nullptr);
    ~CPermissionUserSelDialog() override;

    int DoModal();

    TabexDatabase* m_pDatabase;
    int m_bGroupsAllowed = 1;
    QString m_strName;
    int m_bIsUser = 1;
    QListWidget* m_pList = nullptr;

private:
    void Fill();
    void OnSelectionChanged();
    QPushButton* m_pOK = nullptr;
};

// 1 and the name chosen, or 0 with the name untouched.
ARCHIVI_EXPORT int DArchiviPermissionUserSelect(
    TabexDatabase* database, int groupsAllowed, QString& name);

class ARCHIVI_EXPORT CPermissionDialog : public QWidget
{
    Q_OBJECT
public:
    struct User_t
    {
        QString strName;
        int bIsUser = 1;
        int bUnrestricted = 0;
        DArchiviPermissionItems items;
    };

    explicit CPermissionDialog(QWidget* parent = nullptr);
    ~CPermissionDialog() override;

    // Set by the property sheet before the page shows.
    TabexDatabase* m_pDatabase = nullptr;
    long m_lIdArchivio = 0;
    int m_nArchiveType = 0;
    int m_bReadOnly = 0;

    void OnInitDialog();
    // 1 when the page's settings were written (or nothing was to be written).
    int OnApply();

    // What the page's controls do.
    void OnSelChange();
    void OnAdd();
    void OnRemove();
    void OnInherit(bool inherit);
    void OnChangeOwner();

    QList<User_t> m_aUsers;
    QList<User_t> m_aInherited;
    bool m_bInheritedComputed = false;
    int m_nShown = -1;
    int m_bInherit = 0;
    QString m_strOwner;

    QListWidget* m_pList;
    QPushButton* m_pAdd;
    QPushButton* m_pRemove;
    DArchiviPermissionGrid* m_pGrid;
    QCheckBox* m_pInherit;
    QLineEdit* m_pOwner;
    QPushButton* m_pChange;

protected:
    // Asks for a user or role; by default with the user-selection dialog.
    virtual bool SelectUser(int groupsAllowed, QString& name, int& isUser);

private:
    void ReadLevel(long level);
    void FillEntry(User_t& entry, long level);
    void ComputeInherited();
    void FillList();
    void ClearSelection();
    void ReadOwnLevel();

    DArchiviPermissionInfo m_info;
};

// Permission files: the containers "users" and "groups" of the root element
// "bronteldatabasepermission". The users and groups objects are loaded by the
// caller for the database.
ARCHIVI_EXPORT void DArchiviPermissionSaveXML(TabexDatabase& database, TabexUsers& users,
    const DXMLNodePtr& usersNode, int withSettings, const QString& role = QString());
ARCHIVI_EXPORT void DArchiviPermissionSaveXML(TabexDatabase& database, TabexGroups& groups,
    TabexUsers& users, const DXMLNodePtr& groupsNode, int withSettings);
ARCHIVI_EXPORT void DArchiviPermissionLoadXML(TabexDatabase& database, TabexUsers& users,
    const DXMLNodePtr& usersNode, int withSettings, const QString& role = QString());
ARCHIVI_EXPORT void DArchiviPermissionLoadXML(TabexDatabase& database, TabexGroups& groups,
    TabexUsers& users, const DXMLNodePtr& groupsNode, int withSettings);
