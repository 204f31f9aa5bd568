// The users and groups of the database, their members and permissions.

#include "users/CDatabaseAccessDialog.h"

#include "app/SuiteResources.h"

#include <archivi/DArchiviDatabase.h>
#include <archivi/DArchiviPermissionEdit.h>

#include <kernix/DException.h>
#include <kernix/DRegistry.h>
#include <kernix/DResourceLanguage.h>

#include <tabex/TabexAdmin.h>
#include <tabex/TabexDatabase.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSettings>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

CDatabaseAccessDialog::SheetScript& sheetScript()
{
    static CDatabaseAccessDialog::SheetScript script;
    return script;
}

QTableWidgetItem* linkItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    QFont font = item->font();
    font.setUnderline(true);
    item->setFont(font);
    item->setForeground(QColor(0x1f, 0x4e, 0x8c));
    return item;
}

QTableWidgetItem* staticItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

void restorePlacement(QWidget* window, const QString& key)
{
    const QByteArray geometry
        = QSettings().value(QStringLiteral("WindowData/") + key).toByteArray();
    if (!geometry.isEmpty())
        window->restoreGeometry(geometry);
}

void savePlacement(QWidget* window, const QString& key)
{
    QSettings().setValue(QStringLiteral("WindowData/") + key, window->saveGeometry());
}

// The grid keeps its column widths under its name.
void saveColumns(QTableWidget* grid, const QString& key)
{
    QSettings().setValue(
        QStringLiteral("LattixState/") + key, grid->horizontalHeader()->saveState());
}

void loadColumns(QTableWidget* grid, const QString& key)
{
    const QByteArray state = QSettings().value(QStringLiteral("LattixState/") + key).toByteArray();
    if (!state.isEmpty())
        grid->horizontalHeader()->restoreState(state);
}

// A grid whose Delete key drops the row's record through the dialog.
class GroupGrid : public QTableWidget
{
public:
    GroupGrid(CDatabaseAccessDialog* dialog, QWidget* parent)
        : QTableWidget(parent)
        , m_pDialog(dialog)
    {
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Delete && state() != QAbstractItemView::EditingState) {
            const int row = currentRow();
            if (row >= 0 && row < rowCount() - 1)
                m_pDialog->RemoveGroup(row);
            return;
        }
        QTableWidget::keyPressEvent(event);
    }

private:
    CDatabaseAccessDialog* m_pDialog;
};

} // namespace

// ---- members ----

CDatabaseGroupMemberDialog::CDatabaseGroupMemberDialog(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CDatabaseGroupMemberDialog"));
    m_pGrid = new QTableWidget(0, 2, this);
    m_pGrid->setHorizontalHeaderLabels({SuiteLoadString(15030), SuiteLoadString(15032)});
    m_pGrid->setColumnWidth(0, 100);
    m_pGrid->setColumnWidth(1, 50);
    m_pGrid->verticalHeader()->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pGrid);
}

CDatabaseGroupMemberDialog::~CDatabaseGroupMemberDialog() = default;

void CDatabaseGroupMemberDialog::SetMembers(
    const QList<CDatabaseGroupMemberItem>& members, const QString& group)
{
    if (!members.isEmpty()) {
        m_aMembers = members;
    } else {
        m_aMembers.clear();
        TabexDatabase* database = DArchiviGetCurDatabase(0);
        if (database) {
            TabexUsers inGroup;
            inGroup.LoadFromGroup(*database, group);
            TabexUsers all;
            all.LoadAccess(*database);
            for (const QString& name : all.GetAllUsers()) {
                CDatabaseGroupMemberItem item;
                item.m_strName = name;
                item.m_strDisplayName = name;
                item.m_bWasMember = item.m_bMember = inGroup.IsUser(name);
                m_aMembers.append(item);
            }
        }
    }
    Fill();
}

void CDatabaseGroupMemberDialog::Fill()
{
    m_pGrid->setRowCount(int(m_aMembers.size()));
    for (int i = 0; i < m_aMembers.size(); ++i) {
        m_pGrid->setItem(i, 0, staticItem(m_aMembers.at(i).m_strDisplayName));
        auto* check = new QTableWidgetItem;
        check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        check->setCheckState(m_aMembers.at(i).m_bMember ? Qt::Checked : Qt::Unchecked);
        m_pGrid->setItem(i, 1, check);
    }
}

void CDatabaseGroupMemberDialog::GetMembers(QList<CDatabaseGroupMemberItem>& members) const
{
    members = m_aMembers;
    for (int i = 0; i < members.size() && i < m_pGrid->rowCount(); ++i)
        if (QTableWidgetItem* check = m_pGrid->item(i, 1))
            members[i].m_bMember = check->checkState() == Qt::Checked;
}

// ---- permissions ----

CDatabasePermssionDialog::CDatabasePermssionDialog(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CDatabasePermssionDialog"));
    m_pPermissions = new DArchiviPermissionGrid(this);
    m_pPermissions->setObjectName(QStringLiteral("CDatabasePermssionGrid"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pPermissions);
}

CDatabasePermssionDialog::~CDatabasePermssionDialog() = default;

// ---- the sheet ----

CDatabasePropertySheet::CDatabasePropertySheet(
    const QString& caption, QWidget* parent, const QString& placementKey)
    : QDialog(parent)
    , m_strPlacementKey(placementKey)
{
    setWindowTitle(caption);
    m_pTabs = new QTabWidget(this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    DResourceLanguage::SetPropertySheetText(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTabs);
    layout->addWidget(buttons);
    resize(520, 420);
    restorePlacement(this, m_strPlacementKey);
}

CDatabasePropertySheet::~CDatabasePropertySheet() = default;

void CDatabasePropertySheet::AddPage(QWidget* page, const QString& title)
{
    m_pTabs->addTab(page, title);
}

void CDatabasePropertySheet::done(int result)
{
    savePlacement(this, m_strPlacementKey);
    QDialog::done(result);
}

// ---- the dialog ----

CDatabaseAccessDialog::CDatabaseAccessDialog(QWidget* parent, TabexDatabase* database)
    : QDialog(parent)
    , m_pDatabase(database ? database : DArchiviGetCurDatabase(0))
{
    setObjectName(QStringLiteral("CDatabaseAccessDialog"));
    setWindowTitle(SuiteLoadString(15122));
    m_pStack = new QStackedWidget(this);
    m_pUsers = new QTableWidget(0, 2, this);
    m_pUsers->setObjectName(QStringLiteral("CDatabaseAccessUserGrid"));
    m_pUsers->setHorizontalHeaderLabels({SuiteLoadString(15030), SuiteLoadString(15023)});
    m_pUsers->verticalHeader()->hide();
    m_pGroups = new GroupGrid(this, this);
    m_pGroups->setObjectName(QStringLiteral("CDatabaseAccessGroupGrid"));
    m_pGroups->setColumnCount(2);
    m_pGroups->setHorizontalHeaderLabels({SuiteLoadString(15031), SuiteLoadString(15026)});
    m_pGroups->verticalHeader()->hide();
    m_pStack->addWidget(m_pUsers);
    m_pStack->addWidget(m_pGroups);
    m_pView = new QComboBox(this);
    m_pView->setObjectName(QStringLiteral("Combo1009"));
    m_pView->addItems({SuiteLoadString(15123), SuiteLoadString(15124)});
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    DResourceLanguage::SetPropertySheetText(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDatabaseAccessDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_pView);
    bottom->addStretch(1);
    bottom->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pStack);
    layout->addLayout(bottom);
    connect(m_pView, &QComboBox::currentIndexChanged, this, [this](int index) { SetView(index); });
    connect(m_pUsers, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column == 1)
            OpenUserSheet(row);
    });
    connect(m_pGroups, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column == 1 && row < m_aGroups.size())
            OpenGroupSheet(row);
    });
    connect(m_pGroups, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (m_bFilling || !item || item->row() != m_pGroups->rowCount() - 1 || item->column() != 0)
            return;
        const QString name = item->text();
        if (!AddGroup(name)) {
            QSignalBlocker block(m_pGroups);
            if (name.isEmpty())
                return;
            item->setText(QString());
            m_pGroups->editItem(item);
        }
    });
    resize(420, 360);
    OnInitDialog();
}

CDatabaseAccessDialog::~CDatabaseAccessDialog()
{
    saveColumns(m_pUsers, QStringLiteral("CDatabaseAccessUserGrid"));
    saveColumns(m_pGroups, QStringLiteral("CDatabaseAccessGroupGrid"));
    savePlacement(this, QStringLiteral("CDatabaseAccessDialog"));
}

void CDatabaseAccessDialog::SetSheetScript(SheetScript script)
{
    sheetScript() = std::move(script);
}

void CDatabaseAccessDialog::OnInitDialog()
{
    m_aUsers.clear();
    m_aGroups.clear();
    if (m_pDatabase) {
        try {
            TabexUsers users;
            users.LoadAccess(*m_pDatabase);
            for (const QString& name : users.GetAllUsers())
                m_aUsers.append({name, name, {}, false});
            TabexGroups groups;
            groups.Load(*m_pDatabase);
            for (const QString& name : groups.GetGroups())
                m_aGroups.append({name, {}, false, {}});
        } catch (const DException& error) {
            SuiteReport(error);
        }
    }
    m_pUsers->setColumnWidth(0, 150);
    m_pUsers->setColumnWidth(1, 50);
    m_pGroups->setColumnWidth(0, 130);
    m_pGroups->setColumnWidth(1, 100);
    loadColumns(m_pUsers, QStringLiteral("CDatabaseAccessUserGrid"));
    loadColumns(m_pGroups, QStringLiteral("CDatabaseAccessGroupGrid"));
    FillUsers();
    FillGroups();
    SetView(0);
    restorePlacement(this, QStringLiteral("CDatabaseAccessDialog"));
}

void CDatabaseAccessDialog::FillUsers()
{
    m_pUsers->setRowCount(int(m_aUsers.size()));
    for (int i = 0; i < m_aUsers.size(); ++i) {
        m_pUsers->setItem(i, 0, staticItem(m_aUsers.at(i).m_strDisplayName));
        m_pUsers->setItem(i, 1, linkItem(SuiteLoadString(15023)));
    }
}

void CDatabaseAccessDialog::FillGroups()
{
    m_bFilling = true;
    // The rows of the groups, then the append row for a new one.
    m_pGroups->setRowCount(int(m_aGroups.size()) + 1);
    for (int i = 0; i < m_aGroups.size(); ++i) {
        m_pGroups->setItem(i, 0, staticItem(m_aGroups.at(i).m_strName));
        m_pGroups->setItem(i, 1, linkItem(SuiteLoadString(15026)));
    }
    auto* append = new QTableWidgetItem;
    append->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    m_pGroups->setItem(int(m_aGroups.size()), 0, append);
    m_pGroups->setItem(int(m_aGroups.size()), 1, staticItem(QString()));
    m_bFilling = false;
}

void CDatabaseAccessDialog::SetView(int view)
{
    m_nView = view;
    if (m_pView->currentIndex() != view) {
        QSignalBlocker block(m_pView);
        m_pView->setCurrentIndex(view);
    }
    m_pStack->setCurrentIndex(view == 1 ? 1 : 0);
}

bool CDatabaseAccessDialog::AddGroup(const QString& name)
{
    if (name.isEmpty()) {
        DResourceLanguage::MessageBoxA(SuiteLoadString(15028), DMB::OK);
        return false;
    }
    if (!m_pDatabase)
        return false;
    try {
        TabexGroups::AddGroup(*m_pDatabase, name);
    } catch (const DException& error) {
        SuiteReport(error);
        return false;
    }
    m_aGroups.append({name, {}, false, {}});
    FillGroups();
    return true;
}

bool CDatabaseAccessDialog::RemoveGroup(int row)
{
    if (row < 0 || row >= m_aGroups.size())
        return false;
    const QString name = m_aGroups.at(row).m_strName;
    if (!name.isEmpty()) {
        if (name.compare(QLatin1String("QuarvelAdmin"), Qt::CaseInsensitive) == 0) {
            DResourceLanguage::MessageBoxA(SuiteLoadString(15027), DMB::OK);
            return false;
        }
        if (!m_pDatabase)
            return false;
        try {
            TabexGroups::RemoveGroup(*m_pDatabase, name);
        } catch (const DException& error) {
            SuiteReport(error);
            return false;
        }
    }
    m_aGroups.removeAt(row);
    FillGroups();
    return true;
}

int CDatabaseAccessDialog::RunSheet(CDatabasePropertySheet& sheet)
{
    if (sheetScript())
        return sheetScript()(sheet) ? QDialog::Accepted : QDialog::Rejected;
    return sheet.exec();
}

void CDatabaseAccessDialog::OpenUserSheet(int row)
{
    if (row < 0 || row >= m_aUsers.size() || !m_pDatabase)
        return;
    CDatabaseAccessUserItem& item = m_aUsers[row];
    try {
        CDatabasePropertySheet sheet(
            SuiteLoadString(15025), m_pUsers, QStringLiteral("CDatabaseAccessUserProerty"));
        auto* page = new CDatabasePermssionDialog;
        sheet.AddPage(page, SuiteLoadString(15023));
        if (item.m_aPermissions.IsEmpty()) {
            page->GetGrid()->LoadPermissionList();
            page->GetGrid()->Load(*m_pDatabase, item.m_strName, true, 0);
        } else {
            page->GetGrid()->LoadPermissionList(item.m_aPermissions);
        }
        if (RunSheet(sheet) != QDialog::Rejected) {
            page->GetGrid()->GetPermissionList(item.m_aPermissions);
            item.m_bModified = true;
        }
    } catch (const DException& error) {
        SuiteReport(error);
    }
}

void CDatabaseAccessDialog::OpenGroupSheet(int row)
{
    if (row < 0 || row >= m_aGroups.size() || !m_pDatabase)
        return;
    CDatabaseAccessGroupItem& item = m_aGroups[row];
    try {
        CDatabasePropertySheet sheet(SuiteLoadString(15029) + item.m_strName + QStringLiteral("'"),
            m_pGroups, QStringLiteral("CDatabaseAccessGroupProerty"));
        auto* members = new CDatabaseGroupMemberDialog;
        sheet.AddPage(members, SuiteLoadString(15125));
        auto* page = new CDatabasePermssionDialog;
        sheet.AddPage(page, SuiteLoadString(15023));
        members->SetMembers(item.m_aMembers, item.m_strName);
        if (item.m_aPermissions.IsEmpty()) {
            page->GetGrid()->LoadPermissionList();
            page->GetGrid()->Load(*m_pDatabase, item.m_strName, false, 0);
        } else {
            page->GetGrid()->LoadPermissionList(item.m_aPermissions);
        }
        if (RunSheet(sheet) != QDialog::Rejected) {
            members->GetMembers(item.m_aMembers);
            page->GetGrid()->GetPermissionList(item.m_aPermissions);
            item.m_bModified = true;
        }
    } catch (const DException& error) {
        SuiteReport(error);
    }
}

bool CDatabaseAccessDialog::ApplyChanges()
{
    if (!m_pDatabase)
        return false;
    // Everything in one transaction; the dialog's lists take the written state
    // only once it is committed, so that a second OK after a failure writes
    // everything once.
    QList<CDatabaseAccessUserItem> users = m_aUsers;
    QList<CDatabaseAccessGroupItem> groups = m_aGroups;
    TabexTransaction transaction(m_pDatabase, 0, 1);
    try {
        for (CDatabaseAccessUserItem& user : users)
            if (user.m_bModified) {
                user.m_aPermissions.Save(*m_pDatabase, user.m_strName, true, 0);
                for (DArchiviPermissionItem& permission : user.m_aPermissions)
                    permission.m_nAccess = permission.m_nEditAccess;
                user.m_bModified = false;
            }
        for (CDatabaseAccessGroupItem& group : groups) {
            for (CDatabaseGroupMemberItem& member : group.m_aMembers) {
                if (member.m_bMember == member.m_bWasMember)
                    continue;
                if (member.m_bMember)
                    TabexUsers::AddGroupMember(*m_pDatabase, group.m_strName, member.m_strName);
                else
                    TabexUsers::RemoveGroupMember(*m_pDatabase, group.m_strName, member.m_strName);
                member.m_bWasMember = member.m_bMember;
            }
            if (group.m_bModified) {
                group.m_aPermissions.Save(*m_pDatabase, group.m_strName, false, 0);
                for (DArchiviPermissionItem& permission : group.m_aPermissions)
                    permission.m_nAccess = permission.m_nEditAccess;
                group.m_bModified = false;
            }
        }
        transaction.CommitTrans();
    } catch (const DException& error) {
        transaction.RollbackTrans();
        DResourceLanguage::MessageBoxA(
            SuiteLoadString(15086) + QStringLiteral("\n\n") + error.GetErrorMessage(), DMB::OK);
        return false;
    }
    m_aUsers = users;
    m_aGroups = groups;
    return true;
}

void CDatabaseAccessDialog::accept()
{
    if (ApplyChanges())
        QDialog::accept();
}
