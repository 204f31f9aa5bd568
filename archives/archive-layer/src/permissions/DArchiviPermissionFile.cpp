#include <archivi/DArchiviPermissionEdit.h>

#include <archivi/DArchiviCreate.h>

#include <kernix/DXMLValue.h>

#include <tabex/TabexAdmin.h>
#include <tabex/TabexDatabase.h>

namespace {

// The list a file's settings are read into and written from: every registered
// type 0 to 16, then the job type, each without the kinds of one archive.
void populate(DArchiviPermissionItems& items)
{
    items.clear();
    for (int type = 0; type <= 16; ++type)
        if (DArchiviCreate::Find(type))
            items.Populate(type, 0, 0);
    items.Populate(DArchiviCreate::typeLavoro, 0, 0);
}

QString attribute(const DXMLNodePtr& node, const char* name)
{
    QString value;
    DXMLGetAttrib(node, name, value);
    return value;
}

} // namespace

void DArchiviPermissionItems::SaveXML(const DXMLNodePtr& node) const
{
    for (const DArchiviPermissionItem& item : *this) {
        if (item.m_nAccess == 0)
            continue;
        const DXMLNodePtr element = DXMLCreate(node, item.m_nAccess == 1 ? "grant" : "deny");
        DXMLSetAttrib(element, "type", item.m_nPermission);
        if (item.m_nComponent != 0)
            DXMLSetAttrib(element, "component", item.m_nComponent);
        DXMLSetAttrib(element, "archive", item.m_nArchiveType);
    }
}

void DArchiviPermissionItems::LoadXML(const DXMLNodePtr& node)
{
    for (const char* kind : {"grant", "deny"}) {
        const int access = kind[0] == 'g' ? 1 : 2;
        for (const DXMLNodePtr& element : DXMLSelect(node, kind)) {
            int type = 0, archive = 0, component = 0;
            if (!DXMLGetAttrib(element, "type", type)
                || !DXMLGetAttrib(element, "archive", archive))
                continue;
            if (!DXMLGetAttrib(element, "component", component))
                component = 0;
            for (DArchiviPermissionItem& item : *this)
                if (item.m_nPermission == type && item.m_nComponent == component
                    && item.m_nArchiveType == archive) {
                    item.m_nEditAccess = access;
                    break;
                }
        }
    }
}

void DArchiviPermissionSaveXML(TabexDatabase& database, TabexUsers& users,
    const DXMLNodePtr& usersNode, int withSettings, const QString& role)
{
    if (usersNode.IsEmpty())
        return;
    const QStringList names
        = role.isEmpty() ? users.GetDatabaseUsers() : users.GetGroupUsers(database, role);
    for (const QString& name : names) {
        const DXMLNodePtr element = DXMLCreate(usersNode, "user");
        DXMLSetAttrib(element, "name", name);
        if (!withSettings)
            continue;
        DArchiviPermissionItems items;
        populate(items);
        try {
            items.LoadUser(database, name, 0);
        } catch (const DException&) {
            // This user goes without settings; the others follow.
            continue;
        }
        items.SaveXML(element);
    }
}

void DArchiviPermissionSaveXML(TabexDatabase& database, TabexGroups& groups, TabexUsers& users,
    const DXMLNodePtr& groupsNode, int withSettings)
{
    if (groupsNode.IsEmpty())
        return;
    for (const QString& name : groups.GetGroups()) {
        const DXMLNodePtr element = DXMLCreate(groupsNode, "group");
        DXMLSetAttrib(element, "name", name);
        if (withSettings) {
            DArchiviPermissionItems items;
            populate(items);
            bool loaded = true;
            try {
                items.LoadGroup(database, name, 0);
            } catch (const DException&) {
                loaded = false;
            }
            if (loaded)
                items.SaveXML(element);
        }
        DArchiviPermissionSaveXML(database, users, element, 0, name);
    }
}

namespace {

void loadUsers(TabexDatabase& database, TabexUsers& users, const DXMLNodePtr& usersNode,
    int withSettings, const QString& role)
{
    if (usersNode.IsEmpty() || users.GetAllUsers().isEmpty())
        return;
    for (const DXMLNodePtr& element : DXMLSelect(usersNode, "user")) {
        const QString name = attribute(element, "name");
        if (name.isEmpty() || !users.IsUser(name))
            continue;
        if (!users.IsDatabaseUser(name))
            TabexUsers::AddDatabaseAccess(database, name);
        if (!role.isEmpty())
            TabexUsers::AddGroupMember(database, role, name);
        if (withSettings) {
            DArchiviPermissionItems items;
            populate(items);
            items.LoadXML(element);
            items.Save(database, name, true, 0);
        }
    }
}

} // namespace

void DArchiviPermissionLoadXML(TabexDatabase& database, TabexUsers& users,
    const DXMLNodePtr& usersNode, int withSettings, const QString& role)
{
    TabexTransaction transaction(&database, 0, 1);
    loadUsers(database, users, usersNode, withSettings, role);
    transaction.CommitTrans();
}

void DArchiviPermissionLoadXML(TabexDatabase& database, TabexGroups& groups, TabexUsers& users,
    const DXMLNodePtr& groupsNode, int withSettings)
{
    if (groupsNode.IsEmpty())
        return;
    TabexTransaction transaction(&database, 0, 1);
    for (const DXMLNodePtr& element : DXMLSelect(groupsNode, "group")) {
        const QString name = attribute(element, "name");
        if (name.isEmpty())
            continue;
        // Checked and quoted by the administration before anything changes.
        TabexCheckedName(name);
        if (groups.IsGroup(name)) {
            TabexGroups::RemoveGroup(database, name);
            database.Delete(QStringLiteral("DatabasePermission"),
                QStringLiteral("[UserName]=? AND [IsUser]=?"), {name, false});
        }
        TabexGroups::AddGroup(database, name);
        loadUsers(database, users, element, 0, name);
        if (withSettings) {
            DArchiviPermissionItems items;
            populate(items);
            items.LoadXML(element);
            items.Save(database, name, false, 0);
        }
    }
    transaction.CommitTrans();
}
