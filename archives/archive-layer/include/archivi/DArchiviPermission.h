#pragma once

// Users, groups and permissions of a shared database. A setting of the table
// "DatabasePermission" is stored for a login (IsUser set) or for a role of the
// server, for one archive type, one permission kind, optionally one component,
// and either one catalogue node or the whole database (IdArchivio null). A check
// takes the nearest setting along the catalogue tree, the login's own setting
// before its roles' (among roles the highest value, so a deny outweighs an
// allow), and the database-wide setting last; where nothing is set the answer is
// no. Administrators and the owner of an archive are never restricted.
//
// Permissions are in force only on a shared (server) database whose
// "DatabasePermission" holds a row; a single-user file is never restricted. On
// the server the standing of a login comes from the server's own catalogue of
// roles: a superuser, the owner of the database and a member of the role
// "QuarvelAdmin" are administrators, and the roles a login is a member of are its
// groups. No login or role name is special by itself.
//
// Every question whose query fails is answered no: a failing in-force question
// counts as in force, a failing check refuses, and a list that could not be
// loaded keeps its unset rows, which refuse.
//
// Archive kinds: 2 create, 5 open, 1 modify data, 3 delete, 4 change permissions;
// component kinds: 5 view, 1 modify, 4 configure. Access: 0 unset, 1 allow, 2
// deny.

#include <archivi/archivi_export.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class DArchiviCreate;
class DXMLNodePtr;
class TabexDatabase;

ARCHIVI_EXPORT bool DArchiviPermissionInForce(TabexDatabase* database);
// Forgets the in-force answer kept for the database (the database check does it).
ARCHIVI_EXPORT void DArchiviPermissionResetInForce(TabexDatabase* database);
ARCHIVI_EXPORT int DArchiviPermission(
    TabexDatabase* database, long archiveType, long kind, long idArchivio, int component);
ARCHIVI_EXPORT void DArchiviPermissionShowMessage(const QString& what = QString());

class ARCHIVI_EXPORT DArchiviPermissionInfo
{
public:
    explicit DArchiviPermissionInfo(TabexDatabase* database = nullptr, long idArchivio = 0);

    void Load(TabexDatabase* database, long idArchivio);
    void Load(TabexDatabase* database, const QString& login);

    // The condition that matches a row of any of the roles, with its parameters;
    // empty when the login has no roles.
    QString GetUserNameRoles(QVariantList* parameters = nullptr) const;
    QString GetOwner() const { return m_strOwner; }
    void SetOwner(const QString& owner) { m_strOwner = owner; }
    QString GetCurUser() const { return m_strUser; }
    QStringList GetRoles() const { return m_roles; }
    int IsAdministrator() const { return m_bAdministrator; }
    int IsOwner() const { return m_bOwner; }

private:
    QString m_strOwner;
    QString m_strUser;
    QStringList m_roles;
    int m_bAdministrator = 0;
    int m_bOwner = 0;
};

class ARCHIVI_EXPORT DArchiviPermissionItem
{
public:
    QString m_strCaption;
    int m_nArchiveType = 0;
    int m_nComponent = 0;
    int m_nPermission = 0;
    int m_nAccess = 0; // as stored
    int m_nEditAccess = 0; // as edited; for a group row the summary of its rows
};

class ARCHIVI_EXPORT DArchiviPermissionItems : public QList<DArchiviPermissionItem>
{
public:
    DArchiviPermissionItems();
    virtual ~DArchiviPermissionItems();
    bool IsEmpty() const { return isEmpty(); }

    int Populate(DArchiviCreate* type, int archiveSpecific, int withReferenced);
    int Populate(int archiveType, int archiveSpecific, int withReferenced);
    void Populate(int allTypes);
    void Populate(TabexDatabase* database, long idArchivio, int withReferenced);

    void LoadUser(TabexDatabase& database, const QString& login, long level);
    void LoadGroup(TabexDatabase& database, const QString& role, long level);
    void LoadArchive(TabexDatabase* database, long idArchivio, long archiveType);

    int IsPermission(int kind, int component, long archiveType) const;
    void SetPermission(int kind, int component, long archiveType, int access);
    void GrantAll();
    void Analize();
    int HasInheritsPermission() const;
    void Save(TabexDatabase& database, const QString& name, bool isUser, long level);

    // The stored settings as "grant" (allow) and "deny" children of an element
    // of a permission file; reading marks the matching items' edited access.
    void SaveXML(const DXMLNodePtr& node) const;
    void LoadXML(const DXMLNodePtr& node);

protected:
    int PopulateComponent(DArchiviCreate* type);
    void LoadGroups(TabexDatabase& database, const QString& rolesCondition,
        const QVariantList& rolesParameters, long level);
    void AnalizeComponent(int& index);

private:
    void Fill(int archiveType, int component, int kind, int access);
};
