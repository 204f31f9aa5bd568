#pragma once

// "Accesso database": the users and groups (roles) of the current shared
// database for its administrator. Groups are created and dropped at once;
// memberships and permissions, edited in the sheet of a user or group, are
// held in the dialog and written when it closes with OK, all in one
// transaction: a failure leaves the database as it was and the dialog open, so
// that OK can be pressed again without anything being applied twice.

#include <archivi/DArchiviPermission.h>

#include <QDialog>
#include <QList>
#include <QString>

class DArchiviPermissionGrid;
class QComboBox;
class QStackedWidget;
class QTableWidget;
class QTableWidgetItem;
class QTabWidget;
class TabexDatabase;

struct CDatabaseGroupMemberItem
{
    QString m_strName;
    QString m_strDisplayName;
    bool m_bWasMember = false;
    bool m_bMember = false;
};

struct CDatabaseAccessUserItem
{
    QString m_strName;
    QString m_strDisplayName;
    DArchiviPermissionItems m_aPermissions;
    bool m_bModified = false;
};

struct CDatabaseAccessGroupItem
{
    QString m_strName;
    DArchiviPermissionItems m_aPermissions;
    bool m_bModified = false;
    QList<CDatabaseGroupMemberItem> m_aMembers;
};

// The members of a group: every user of the database, checked when a member.
class CDatabaseGroupMemberDialog : public QWidget
{
    Q_OBJECT

public:
    explicit CDatabaseGroupMemberDialog(QWidget* parent = nullptr);
    ~CDatabaseGroupMemberDialog() override;
    void SetMembers(const QList<CDatabaseGroupMemberItem>& members, const QString& group);
    void GetMembers(QList<CDatabaseGroupMemberItem>& members) const;
    QTableWidget* GetGrid() const { return m_pGrid; }

private:
    void Fill();
    QTableWidget* m_pGrid;
    QList<CDatabaseGroupMemberItem> m_aMembers;
};

class CDatabasePermssionDialog : public QWidget
{
    Q_OBJECT

public:
    explicit CDatabasePermssionDialog(QWidget* parent = nullptr);
    ~CDatabasePermssionDialog() override;
    DArchiviPermissionGrid* GetGrid() const { return m_pPermissions; }

private:
    DArchiviPermissionGrid* m_pPermissions;
};

class CDatabasePropertySheet : public QDialog
{
    Q_OBJECT

public:
    CDatabasePropertySheet(const QString& caption, QWidget* parent, const QString& placementKey);
    ~CDatabasePropertySheet() override;
    void AddPage(QWidget* page, const QString& title);
    QTabWidget* GetTabs() const { return m_pTabs; }

protected:
    void done(int result) override;

private:
    QString m_strPlacementKey;
    QTabWidget* m_pTabs;
};

class CDatabaseAccessDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CDatabaseAccessDialog(QWidget* parent = nullptr, TabexDatabase* database = nullptr);
    ~CDatabaseAccessDialog() override;

    void OnInitDialog();
    // 0 users, 1 groups.
    void SetView(int view);
    // The sheet of a user or a group (the edit event of its link).
    void OpenUserSheet(int row);
    void OpenGroupSheet(int row);
    // The new group typed in the append row; false when refused.
    bool AddGroup(const QString& name);
    // Drops a group; false when refused.
    bool RemoveGroup(int row);
    // Writes the pending changes in one transaction; false (and nothing
    // written) on failure.
    bool ApplyChanges();

    QList<CDatabaseAccessUserItem>& Users() { return m_aUsers; }
    QList<CDatabaseAccessGroupItem>& Groups() { return m_aGroups; }
    QTableWidget* GetUserGrid() const { return m_pUsers; }
    QTableWidget* GetGroupGrid() const { return m_pGroups; }

    // For tests: a sheet's work in place of its modal run. The callback fills
    // the pages as the user would; returning false stands for Cancel.
    using SheetScript = std::function<bool(CDatabasePropertySheet&)>;
    static void SetSheetScript(SheetScript script);

public Q_SLOTS:
    void accept() override;

private:
    void FillUsers();
    void FillGroups();
    int RunSheet(CDatabasePropertySheet& sheet);

    TabexDatabase* m_pDatabase;
    QComboBox* m_pView;
    QStackedWidget* m_pStack;
    QTableWidget* m_pUsers;
    QTableWidget* m_pGroups;
    QList<CDatabaseAccessUserItem> m_aUsers;
    QList<CDatabaseAccessGroupItem> m_aGroups;
    int m_nView = 0;
    bool m_bFilling = false;
};
