#include <archivi/DArchiviPermissionEdit.h>

#include "ArchiviInternal.h"

#include <archivi/Archivi.h>
#include <archivi/DArchiviCreate.h>

#include <kernix/DResourceLanguage.h>
#include <kernix/DSystemInfo.h>

#include <tabex/TabexAdmin.h>
#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

// ---- the user-selection dialog ----

CPermissionUserSelDialog::CPermissionUserSelDialog(TabexDatabase* database, QWidget* parent)
    : QDialog(parent)
    , m_pDatabase(database)
{
    setWindowTitle(ArchiviLoadString(ArchiviString::SelezioneUtente));
    auto* layout = new QVBoxLayout(this);
    m_pList = new QListWidget(this);
    m_pList->setSortingEnabled(true);
    layout->addWidget(m_pList);
    auto* buttons = new QDialogButtonBox(this);
    m_pOK = buttons->addButton(QDialogButtonBox::Ok);
    buttons->addButton(ArchiviLoadString(ArchiviString::Annulla), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pList, &QListWidget::itemSelectionChanged, this,
        &CPermissionUserSelDialog::OnSelectionChanged);
}

CPermissionUserSelDialog::~CPermissionUserSelDialog() = default;

void CPermissionUserSelDialog::Fill()
{
    m_pList->clear();
    if (!m_pDatabase)
        return;
    try {
        TabexUsers users;
        users.LoadAccess(*m_pDatabase);
        for (const QString& name : users.GetAllUsers()) {
            auto* item = new QListWidgetItem(DSystemInfo::Remove360Domain(name), m_pList);
            item->setData(Qt::UserRole, 1);
        }
        if (m_bGroupsAllowed) {
            TabexGroups groups;
            groups.Load(*m_pDatabase);
            for (const QString& name : groups.GetGroups()) {
                auto* item = new QListWidgetItem(name, m_pList);
                item->setData(Qt::UserRole, 0);
            }
        }
    } catch (const DException& e) {
        archivi_internal::Report(e);
    }
}

int CPermissionUserSelDialog::DoModal()
{
    Fill();
    m_pOK->setEnabled(false);
    return exec();
}

void CPermissionUserSelDialog::OnSelectionChanged()
{
    const QList<QListWidgetItem*> selected = m_pList->selectedItems();
    m_pOK->setEnabled(!selected.isEmpty());
    if (selected.isEmpty()) {
        m_strName.clear();
        m_bIsUser = 1;
        return;
    }
    m_bIsUser = selected.first()->data(Qt::UserRole).toInt();
    m_strName = m_bIsUser ? DSystemInfo::Add360Domain(selected.first()->text())
                          : selected.first()->text();
}

int DArchiviPermissionUserSelect(TabexDatabase* database, int groupsAllowed, QString& name)
{
    CPermissionUserSelDialog dialog(database);
    dialog.m_bGroupsAllowed = groupsAllowed;
    if (dialog.DoModal() != QDialog::Accepted)
        return 0;
    name = dialog.m_strName;
    return 1;
}

// ---- the protection page ----

CPermissionDialog::CPermissionDialog(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(ArchiviLoadString(ArchiviString::Protezione));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(ArchiviLoadString(ArchiviString::UtentiGruppi), this), 0, 0, 1, 2);
    m_pList = new QListWidget(this);
    layout->addWidget(m_pList, 1, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_pAdd = new QPushButton(ArchiviLoadString(ArchiviString::Aggiungi), this);
    m_pRemove = new QPushButton(ArchiviLoadString(ArchiviString::Rimuovi), this);
    buttons->addWidget(m_pAdd);
    buttons->addWidget(m_pRemove);
    layout->addLayout(buttons, 2, 0, 1, 2);
    layout->addWidget(
        new QLabel(ArchiviLoadString(ArchiviString::Autorizzazioni), this), 3, 0, 1, 2);
    m_pGrid = new DArchiviPermissionGrid(this);
    layout->addWidget(m_pGrid, 4, 0, 1, 2);
    m_pInherit = new QCheckBox(ArchiviLoadString(ArchiviString::Eredita), this);
    layout->addWidget(m_pInherit, 5, 0, 1, 2);
    layout->addWidget(new QLabel(ArchiviLoadString(ArchiviString::Proprietario), this), 6, 0);
    auto* owner = new QHBoxLayout;
    m_pOwner = new QLineEdit(this);
    m_pOwner->setEnabled(false);
    m_pChange = new QPushButton(ArchiviLoadString(ArchiviString::Cambia), this);
    owner->addWidget(m_pOwner, 1);
    owner->addWidget(m_pChange);
    layout->addLayout(owner, 6, 1);
    layout->setRowStretch(1, 1);
    layout->setRowStretch(4, 1);

    connect(m_pList, &QListWidget::currentRowChanged, this, [this] { OnSelChange(); });
    connect(m_pAdd, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_pRemove, &QPushButton::clicked, this, [this] { OnRemove(); });
    connect(m_pInherit, &QCheckBox::clicked, this, [this](bool on) { OnInherit(on); });
    connect(m_pChange, &QPushButton::clicked, this, [this] { OnChangeOwner(); });
}

CPermissionDialog::~CPermissionDialog() = default;

bool CPermissionDialog::SelectUser(int groupsAllowed, QString& name, int& isUser)
{
    CPermissionUserSelDialog dialog(m_pDatabase, this);
    dialog.m_bGroupsAllowed = groupsAllowed;
    if (dialog.DoModal() != QDialog::Accepted)
        return false;
    name = dialog.m_strName;
    isUser = dialog.m_bIsUser;
    return !name.isEmpty();
}

void CPermissionDialog::FillEntry(User_t& entry, long level)
{
    entry.items.clear();
    if (m_nArchiveType == DArchiviCreate::typeLavoro)
        entry.items.Populate(0);
    else
        entry.items.Populate(m_nArchiveType, 1, 0);
    entry.bUnrestricted = 0;
    if (entry.bIsUser) {
        m_info.SetOwner(m_strOwner);
        m_info.Load(m_pDatabase, entry.strName);
        if (m_info.IsAdministrator() || m_info.IsOwner()) {
            entry.bUnrestricted = 1;
            entry.items.GrantAll();
        } else {
            entry.items.LoadUser(*m_pDatabase, entry.strName, level);
        }
    } else {
        entry.items.LoadGroup(*m_pDatabase, entry.strName, level);
    }
}

void CPermissionDialog::ReadLevel(long level)
{
    m_aUsers.clear();
    try {
        QSqlQuery q = level
            ? m_pDatabase->Query(QStringLiteral("SELECT DISTINCT [UserName], [IsUser] FROM "
                                                "[DatabasePermission] WHERE [IdArchivio]=?"),
                {qlonglong(level)})
            : m_pDatabase->Query(QStringLiteral("SELECT DISTINCT [UserName], [IsUser] FROM "
                                                "[DatabasePermission] WHERE [IdArchivio] IS NULL "
                                                "AND [Archive]=?"),
                {m_nArchiveType});
        while (q.next()) {
            User_t entry;
            entry.strName = q.value(0).toString();
            entry.bIsUser = q.value(1).toBool() ? 1 : 0;
            m_aUsers << entry;
        }
        for (User_t& entry : m_aUsers)
            FillEntry(entry, level);
    } catch (const DException& e) {
        archivi_internal::Report(e);
    }
}

void CPermissionDialog::ComputeInherited()
{
    if (m_bInheritedComputed) {
        m_aUsers = m_aInherited;
        return;
    }
    m_aUsers.clear();
    long level = m_lIdArchivio;
    try {
        while (level && m_aUsers.isEmpty()) {
            long parent = 0;
            m_pDatabase->Lookup(parent, QStringLiteral("IdParent"), QStringLiteral("Archivi"),
                QStringLiteral("[Id]=?"), {qlonglong(level)});
            level = parent;
            if (level)
                ReadLevel(level);
        }
    } catch (const DException& e) {
        archivi_internal::Report(e);
    }
    if (m_aUsers.isEmpty())
        ReadLevel(0);
    if (m_aUsers.isEmpty()) {
        User_t entry;
        entry.strName = m_pDatabase->GetUser();
        entry.bIsUser = 1;
        try {
            FillEntry(entry, 0);
        } catch (const DException& e) {
            archivi_internal::Report(e);
        }
        m_aUsers << entry;
    }
    m_aInherited = m_aUsers;
    m_bInheritedComputed = true;
}

void CPermissionDialog::ReadOwnLevel()
{
    ReadLevel(m_lIdArchivio);
    m_bInherit = m_aUsers.isEmpty() ? 1 : 0;
    if (m_bInherit)
        ComputeInherited();
}

void CPermissionDialog::OnInitDialog()
{
    try {
        m_info.Load(m_pDatabase, m_lIdArchivio);
        m_strOwner = DSystemInfo::Remove360Domain(m_info.GetOwner());
        ReadOwnLevel();
    } catch (const DException& e) {
        archivi_internal::Report(e);
    }
    m_pOwner->setText(DSystemInfo::Remove360Domain(m_strOwner));
    FillList();
    m_pInherit->setChecked(m_bInherit);
    m_pInherit->setEnabled(!m_bReadOnly);
    m_pChange->setEnabled(!m_bReadOnly);
}

void CPermissionDialog::ClearSelection()
{
    const QSignalBlocker block(m_pList);
    m_pList->setCurrentRow(-1);
    OnSelChange();
}

void CPermissionDialog::FillList()
{
    ClearSelection();
    {
        const QSignalBlocker block(m_pList);
        m_pList->clear();
        for (int i = 0; i < m_aUsers.size(); ++i) {
            auto* item = new QListWidgetItem(
                DSystemInfo::Remove360Domain(m_aUsers.at(i).strName), m_pList);
            item->setData(Qt::UserRole, i);
        }
    }
    if (m_pList->count() > 0) {
        const QSignalBlocker block(m_pList);
        m_pList->setCurrentRow(0);
    }
    OnSelChange();
    const bool editable = !m_bInherit && !m_bReadOnly;
    m_pAdd->setEnabled(editable);
    m_pRemove->setEnabled(editable);
}

void CPermissionDialog::OnSelChange()
{
    QListWidgetItem* current = m_pList->currentItem();
    const int entry = current ? current->data(Qt::UserRole).toInt() : -1;
    if (entry == m_nShown)
        return;
    if (m_nShown >= 0 && m_nShown < m_aUsers.size())
        m_pGrid->GetPermissionList(m_aUsers[m_nShown].items);
    m_nShown = entry;
    if (entry < 0 || entry >= m_aUsers.size()) {
        m_nShown = -1;
        m_pGrid->ResetData();
        return;
    }
    m_pGrid->LoadPermissionList(m_aUsers.at(entry).items);
    m_pGrid->SetEditable(!m_bInherit && !m_bReadOnly && !m_aUsers.at(entry).bUnrestricted);
}

void CPermissionDialog::OnAdd()
{
    QString name;
    int isUser = 1;
    if (m_bInherit || m_bReadOnly || !SelectUser(1, name, isUser))
        return;
    for (int i = 0; i < m_aUsers.size(); ++i)
        if (m_aUsers.at(i).strName == name && m_aUsers.at(i).bIsUser == isUser) {
            m_pList->setCurrentRow(i);
            return;
        }
    User_t entry;
    entry.strName = name;
    entry.bIsUser = isUser;
    if (m_nArchiveType == DArchiviCreate::typeLavoro)
        entry.items.Populate(0);
    else
        entry.items.Populate(m_nArchiveType, 1, 0);
    m_aUsers << entry;
    auto* item = new QListWidgetItem(DSystemInfo::Remove360Domain(name), m_pList);
    item->setData(Qt::UserRole, int(m_aUsers.size()) - 1);
    m_pList->setCurrentItem(item);
}

void CPermissionDialog::OnRemove()
{
    if (m_bInherit || m_bReadOnly)
        return;
    QListWidgetItem* current = m_pList->currentItem();
    if (!current)
        return;
    const int entry = current->data(Qt::UserRole).toInt();
    {
        const QSignalBlocker block(m_pList);
        m_pList->setCurrentRow(-1);
    }
    m_nShown = -1;
    m_pGrid->ResetData();
    if (entry >= 0 && entry < m_aUsers.size())
        m_aUsers.removeAt(entry);
    FillList();
}

void CPermissionDialog::OnInherit(bool inherit)
{
    if (m_bReadOnly)
        return;
    ClearSelection();
    m_bInherit = inherit ? 1 : 0;
    if (m_bInherit)
        ComputeInherited();
    m_pInherit->setChecked(m_bInherit);
    FillList();
}

void CPermissionDialog::OnChangeOwner()
{
    QString name;
    int isUser = 1;
    if (m_bReadOnly || !SelectUser(0, name, isUser))
        return;
    m_strOwner = name;
    m_pOwner->setText(DSystemInfo::Remove360Domain(name));
    ClearSelection();
    m_bInheritedComputed = false;
    try {
        ReadOwnLevel();
    } catch (const DException& e) {
        archivi_internal::Report(e);
    }
    m_pInherit->setChecked(m_bInherit);
    FillList();
}

int CPermissionDialog::OnApply()
{
    if (m_bReadOnly)
        return 1;
    ClearSelection();
    TabexDatabase* database = m_pDatabase;
    if (!database)
        return 0;
    try {
        // All or nothing: the node's old settings go only with the new ones.
        TabexTransaction transaction(database, 0, 1);
        if (m_nArchiveType == DArchiviCreate::typeLavoro)
            database->Delete(QStringLiteral("DatabasePermission"), QStringLiteral("[IdArchivio]=?"),
                {qlonglong(m_lIdArchivio)});
        else
            database->Delete(QStringLiteral("DatabasePermission"),
                QStringLiteral("[IdArchivio]=? AND [Archive]=?"),
                {qlonglong(m_lIdArchivio), m_nArchiveType});
        if (!m_bInherit)
            for (const User_t& entry : std::as_const(m_aUsers))
                for (const DArchiviPermissionItem& item : entry.items)
                    if (item.m_nEditAccess >= 1)
                        database->Execute(
                            QStringLiteral("INSERT INTO [DatabasePermission] ([UserName], "
                                           "[IsUser], [Archive], [Permission], [Component], "
                                           "[Access], [IdArchivio]) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                            {entry.strName, entry.bIsUser != 0, item.m_nArchiveType,
                                item.m_nPermission, item.m_nComponent, item.m_nEditAccess,
                                qlonglong(m_lIdArchivio)});
        database->Execute(QStringLiteral("UPDATE [Archivi] SET [Owner]=? WHERE [Id]=?"),
            {DSystemInfo::Add360Domain(m_strOwner), qlonglong(m_lIdArchivio)});
        transaction.CommitTrans();
    } catch (const DException& e) {
        DResourceLanguage::MessageBoxA(ArchiviLoadString(ArchiviString::PermessiNonApplicati)
                + QStringLiteral("\r\n\r\n") + e.GetErrorMessage(),
            DMB::OK | DMB::ICONERROR);
        return 0;
    }
    DArchiviPermissionResetInForce(database);
    return 1;
}
