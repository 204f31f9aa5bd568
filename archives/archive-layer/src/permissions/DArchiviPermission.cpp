// Permissions of a shared database. Every statement passes login and role names
// as bound parameters. The standing of a login (administrator, roles) is read
// from the server's catalogue of roles; a failure anywhere answers no.

#include <archivi/DArchiviPermission.h>

#include <archivi/Archivi.h>
#include <archivi/DArchiviComponents.h>
#include <archivi/DArchiviCreate.h>

#include <kernix/DResourceLanguage.h>

#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>

#include <QSqlQuery>

namespace {

const QString inForceProperty = QStringLiteral("archivi-permission-in-force");
const QString table = QStringLiteral("DatabasePermission");

QString componentCondition(int component, QVariantList& parameters)
{
    if (component) {
        parameters << component;
        return QStringLiteral("[Component]=?");
    }
    return QStringLiteral("([Component]=0 OR [Component] IS NULL)");
}

QString levelCondition(long level, QVariantList& parameters)
{
    if (!level)
        return QStringLiteral("[IdArchivio] IS NULL");
    parameters << qlonglong(level);
    return QStringLiteral("[IdArchivio]=?");
}

long parentOf(TabexDatabase* database, long id)
{
    long parent = 0;
    database->Lookup(parent, QStringLiteral("IdParent"), QStringLiteral("Archivi"),
        QStringLiteral("[Id]=?"), {qlonglong(id)});
    return parent;
}

// The kinds of archive permissions in list order, with their captions.
struct Kind
{
    int kind;
    unsigned caption;
};
const Kind archiveKinds[] = {{2, 15201}, {5, 15202}, {1, 15203}, {3, 15204}, {4, 15205}};
const Kind componentKinds[] = {{5, 15206}, {1, 15207}, {4, 15208}};

} // namespace

bool DArchiviPermissionInForce(TabexDatabase* database)
{
    if (!database || !database->IsOpen() || !database->IsSQLServer())
        return false;
    const QString cached = database->GetProperty(inForceProperty);
    if (!cached.isEmpty())
        return cached == u'1';
    bool inForce = true;
    try {
        QSqlQuery q = database->Query(QStringLiteral("SELECT 1 FROM [DatabasePermission] LIMIT 1"));
        inForce = q.next();
    } catch (const DException&) {
        // A question that cannot be answered keeps the restrictions on.
        inForce = true;
    }
    database->SetProperty(inForceProperty, inForce ? QStringLiteral("1") : QStringLiteral("0"));
    return inForce;
}

void DArchiviPermissionResetInForce(TabexDatabase* database)
{
    if (database)
        database->RemoveProperty(inForceProperty);
}

// ---- standing of a login ----

DArchiviPermissionInfo::DArchiviPermissionInfo(TabexDatabase* database, long idArchivio)
{
    Load(database, idArchivio);
}

void DArchiviPermissionInfo::Load(TabexDatabase* database, long idArchivio)
{
    m_bAdministrator = m_bOwner = 0;
    m_roles.clear();
    m_strOwner.clear();
    m_strUser.clear();
    if (!database || !DArchiviPermissionInForce(database))
        return;
    if (idArchivio)
        database->Lookup(m_strOwner, QStringLiteral("Owner"), QStringLiteral("Archivi"),
            QStringLiteral("[Id]=?"), {qlonglong(idArchivio)});
    Load(database, database->GetUser());
}

void DArchiviPermissionInfo::Load(TabexDatabase* database, const QString& login)
{
    m_bAdministrator = m_bOwner = 0;
    m_roles.clear();
    m_strUser = login;
    if (!database || !DArchiviPermissionInForce(database) || login.isEmpty())
        return;
    m_bOwner = !m_strOwner.isEmpty() && m_strOwner.compare(login, Qt::CaseInsensitive) == 0;
    try {
        {
            QSqlQuery q = database->Query(
                QStringLiteral(
                    "SELECT r.rolsuper, (SELECT pg_get_userbyid(d.datdba) FROM pg_database d "
                    "WHERE d.datname = current_database()) FROM pg_roles r WHERE r.rolname = ?"),
                {login});
            if (!q.next())
                return;
            if (q.value(0).toBool()
                || q.value(1).toString().compare(login, Qt::CaseInsensitive) == 0) {
                m_bAdministrator = 1;
                return;
            }
        }
        QSqlQuery q = database->Query(
            QStringLiteral(
                "SELECT r.rolname FROM pg_roles r WHERE r.rolname <> ? AND "
                "r.rolname NOT LIKE 'pg\\_%' AND pg_has_role(CAST(? AS name), r.oid, 'MEMBER') "
                "ORDER BY r.rolname"),
            {login, login});
        while (q.next()) {
            const QString role = q.value(0).toString();
            if (role.isEmpty())
                continue;
            m_roles << role;
            if (role.compare(QLatin1String("QuarvelAdmin"), Qt::CaseInsensitive) == 0)
                m_bAdministrator = 1;
        }
    } catch (const DException&) {
        // What was gathered stands: no roles read means no roles' rights.
    }
}

QString DArchiviPermissionInfo::GetUserNameRoles(QVariantList* parameters) const
{
    if (m_roles.isEmpty())
        return QString();
    QStringList terms;
    for (const QString& role : m_roles) {
        terms << QStringLiteral("[UserName]=?");
        if (parameters)
            *parameters << role;
    }
    return u'(' + terms.join(QStringLiteral(" OR ")) + u')';
}

// ---- the one-shot check ----

int DArchiviPermission(
    TabexDatabase* database, long archiveType, long kind, long idArchivio, int component)
{
    if (!database)
        return 0;
    if (!DArchiviPermissionInForce(database))
        return 1;
    try {
        const DArchiviPermissionInfo info(database, idArchivio);
        if (info.IsAdministrator() || info.IsOwner())
            return 1;
        QVariantList roleParameters;
        const QString roles = info.GetUserNameRoles(&roleParameters);
        // The access set at one level (0: the database) for the login, else the
        // highest of its roles'.
        auto accessAt = [&](long level) {
            long value = 0;
            QVariantList p {info.GetCurUser(), true};
            QString where = QStringLiteral("[UserName]=? AND [IsUser]=? AND ")
                + levelCondition(level, p) + QStringLiteral(" AND [Permission]=? AND ");
            p << qlonglong(kind);
            where += componentCondition(component, p) + QStringLiteral(" AND [Archive]=?");
            p << qlonglong(archiveType);
            database->Lookup(value, QStringLiteral("Access"), table, where, p);
            if (value || roles.isEmpty())
                return value;
            QVariantList r = roleParameters;
            r << false;
            QString rolesWhere = roles + QStringLiteral(" AND [IsUser]=? AND ")
                + levelCondition(level, r) + QStringLiteral(" AND [Permission]=? AND ");
            r << qlonglong(kind);
            rolesWhere += componentCondition(component, r) + QStringLiteral(" AND [Archive]=?");
            r << qlonglong(archiveType);
            database->Lookup(value, QStringLiteral("MAX([Access])"), table, rolesWhere, r);
            return value;
        };
        long value = 0;
        for (long level = idArchivio; level && !value; level = parentOf(database, level))
            value = accessAt(level);
        if (!value)
            value = accessAt(0);
        return value == 1 ? 1 : 0;
    } catch (const DException&) {
        return 0;
    }
}

void DArchiviPermissionShowMessage(const QString& what)
{
    DResourceLanguage::MessageBoxA(ArchiviLoadString(ArchiviString::PermessoEseguire)
            + (what.isEmpty() ? ArchiviLoadString(ArchiviString::ComandoRichiesto) : what),
        DMB::OK);
}

// ---- permission lists ----

DArchiviPermissionItems::DArchiviPermissionItems() = default;
DArchiviPermissionItems::~DArchiviPermissionItems() = default;

int DArchiviPermissionItems::Populate(DArchiviCreate* type, int archiveSpecific, int withReferenced)
{
    if (!type)
        return 0;
    const int number = type->GetType();
    append({type->GetName(), number, 0, 0, 0, 0});
    for (const Kind& k : archiveKinds) {
        const bool add = archiveSpecific
            ? k.kind != 2
            : (type->IsMultiArchive() || number == DArchiviCreate::typeLavoro
                || (k.kind != 2 && k.kind != 3));
        if (add)
            append({ArchiviLoadString(k.caption), number, 0, k.kind, 0, 0});
    }
    if (withReferenced) {
        QList<long> references;
        type->ArchiveTypeReference(references);
        for (const long reference : references)
            Populate(int(reference), 1, 0);
    }
    PopulateComponent(type);
    return 1;
}

int DArchiviPermissionItems::Populate(int archiveType, int archiveSpecific, int withReferenced)
{
    return Populate(DArchiviCreate::Find(archiveType), archiveSpecific, withReferenced);
}

void DArchiviPermissionItems::Populate(int allTypes)
{
    for (int number = 0; number <= 16; ++number)
        if (DArchiviCreate* type = DArchiviCreate::Find(number))
            if (allTypes || type->IsMultiArchive())
                Populate(type, 0, 0);
    if (!allTypes) {
        Populate(8, 0, 0);
        Populate(15, 0, 0);
    }
    Populate(DArchiviCreate::typeLavoro, 0, 0);
}

void DArchiviPermissionItems::Populate(TabexDatabase* database, long idArchivio, int withReferenced)
{
    if (!idArchivio || !database || !DArchiviPermissionInForce(database))
        return;
    long type = 0;
    database->Lookup(type, QStringLiteral("Type"), QStringLiteral("Archivi"),
        QStringLiteral("[Id]=?"), {qlonglong(idArchivio)});
    Populate(int(type), 1, withReferenced);
}

int DArchiviPermissionItems::PopulateComponent(DArchiviCreate* type)
{
    DArchiviComponents components;
    type->GetSupportedComponents(components);
    const int number = type->GetType();
    for (const int c : std::as_const(components)) {
        append({DArchiviComponents::GetName(c), number, c, 0, 0, 0});
        for (const Kind& k : componentKinds)
            append({ArchiviLoadString(k.caption), number, c, k.kind, 0, 0});
    }
    return 1;
}

void DArchiviPermissionItems::Fill(int archiveType, int component, int kind, int access)
{
    for (DArchiviPermissionItem& item : *this)
        if (item.m_nArchiveType == archiveType && item.m_nComponent == component
            && item.m_nPermission == kind && item.m_nAccess == 0)
            item.m_nAccess = item.m_nEditAccess = access;
}

void DArchiviPermissionItems::LoadUser(TabexDatabase& database, const QString& login, long level)
{
    QVariantList p {login, true};
    const QString where
        = QStringLiteral("[UserName]=? AND [IsUser]=? AND ") + levelCondition(level, p);
    QSqlQuery q = database.Query(
        QStringLiteral("SELECT [Archive], [Component], [Permission], [Access] FROM "
                       "[DatabasePermission] WHERE ")
            + where,
        p);
    while (q.next())
        Fill(q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt());
    Analize();
}

void DArchiviPermissionItems::LoadGroups(TabexDatabase& database, const QString& rolesCondition,
    const QVariantList& rolesParameters, long level)
{
    if (rolesCondition.isEmpty())
        return;
    QVariantList p = rolesParameters;
    p << false;
    const QString where
        = rolesCondition + QStringLiteral(" AND [IsUser]=? AND ") + levelCondition(level, p);
    QSqlQuery q = database.Query(
        QStringLiteral("SELECT [Archive], COALESCE([Component], 0), [Permission], MAX([Access]) "
                       "AS [MaxAccess] FROM [DatabasePermission] WHERE ")
            + where + QStringLiteral(" GROUP BY [Archive], COALESCE([Component], 0), [Permission]"),
        p);
    while (q.next())
        Fill(q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt());
    Analize();
}

void DArchiviPermissionItems::LoadGroup(TabexDatabase& database, const QString& role, long level)
{
    LoadGroups(database, QStringLiteral("([UserName]=?)"), {role}, level);
}

void DArchiviPermissionItems::LoadArchive(TabexDatabase* database, long idArchivio, long)
{
    if (!idArchivio || !database || !DArchiviPermissionInForce(database))
        return;
    try {
        const DArchiviPermissionInfo info(database, idArchivio);
        if (info.IsAdministrator() || info.IsOwner()) {
            for (DArchiviPermissionItem& item : *this)
                item.m_nAccess = 1;
            return;
        }
        QVariantList roleParameters;
        const QString roles = info.GetUserNameRoles(&roleParameters);
        for (long level = idArchivio; level; level = parentOf(database, level)) {
            LoadUser(*database, info.GetCurUser(), level);
            LoadGroups(*database, roles, roleParameters, level);
            bool any = false;
            for (const DArchiviPermissionItem& item : std::as_const(*this))
                any = any || item.m_nAccess != 0;
            if (any)
                break;
        }
        if (HasInheritsPermission()) {
            LoadUser(*database, info.GetCurUser(), 0);
            if (HasInheritsPermission())
                LoadGroups(*database, roles, roleParameters, 0);
        }
    } catch (const DException&) {
        // Rows not reached stay unset, which refuses them.
    }
}

int DArchiviPermissionItems::IsPermission(int kind, int component, long archiveType) const
{
    for (const DArchiviPermissionItem& item : *this)
        if (item.m_nPermission == kind && item.m_nComponent == component
            && item.m_nArchiveType == archiveType)
            return item.m_nAccess == 1;
    return 0;
}

void DArchiviPermissionItems::SetPermission(int kind, int component, long archiveType, int access)
{
    for (DArchiviPermissionItem& item : *this)
        if (item.m_nPermission == kind && item.m_nComponent == component
            && item.m_nArchiveType == archiveType) {
            item.m_nEditAccess = access;
            return;
        }
}

void DArchiviPermissionItems::GrantAll()
{
    for (DArchiviPermissionItem& item : *this)
        item.m_nAccess = item.m_nEditAccess = 1;
}

namespace {
int summary(bool allAllow, bool allDeny)
{
    return allAllow ? 1 : (allDeny ? 2 : 0);
}
} // namespace

void DArchiviPermissionItems::AnalizeComponent(int& index)
{
    DArchiviPermissionItem& head = (*this)[index];
    bool allow = true, deny = true;
    int i = index + 1;
    for (; i < size() && at(i).m_nArchiveType == head.m_nArchiveType
         && at(i).m_nComponent == head.m_nComponent && at(i).m_nPermission != 0;
         ++i) {
        allow = allow && at(i).m_nEditAccess == 1;
        deny = deny && at(i).m_nEditAccess == 2;
    }
    head.m_nEditAccess = i == index + 1 ? 1 : summary(allow, deny);
    index = i;
}

void DArchiviPermissionItems::Analize()
{
    int index = 0;
    while (index < size()) {
        const int first = index;
        const int type = at(first).m_nArchiveType;
        AnalizeComponent(index);
        bool allow = at(first).m_nEditAccess == 1, deny = at(first).m_nEditAccess == 2;
        while (index < size() && at(index).m_nArchiveType == type && at(index).m_nPermission == 0) {
            const int head = index;
            AnalizeComponent(index);
            allow = allow && at(head).m_nEditAccess == 1;
            deny = deny && at(head).m_nEditAccess == 2;
        }
        (*this)[first].m_nEditAccess = summary(allow, deny);
        // Rows that belong to no group head (a malformed list) are passed over.
        while (index < size() && at(index).m_nArchiveType == type && at(index).m_nPermission != 0)
            ++index;
    }
}

int DArchiviPermissionItems::HasInheritsPermission() const
{
    for (int i = 0; i < size(); ++i)
        if (at(i).m_nAccess == 0 && !(at(i).m_nPermission == 0 && at(i).m_nComponent == 0))
            return 1;
    return 0;
}

void DArchiviPermissionItems::Save(
    TabexDatabase& database, const QString& name, bool isUser, long level)
{
    for (const DArchiviPermissionItem& item : std::as_const(*this)) {
        if (item.m_nPermission <= 0 || item.m_nEditAccess == item.m_nAccess)
            continue;
        QVariantList p {
            name, isUser, qlonglong(item.m_nArchiveType), qlonglong(item.m_nPermission)};
        QString where
            = QStringLiteral("[UserName]=? AND [IsUser]=? AND [Archive]=? AND [Permission]=? AND ");
        where += componentCondition(item.m_nComponent, p) + QStringLiteral(" AND ")
            + levelCondition(level, p);
        long id = 0;
        database.Lookup(id, QStringLiteral("Id"), table, where, p);
        if (id) {
            if (item.m_nEditAccess < 1)
                database.Delete(table, QStringLiteral("[Id]=?"), {qlonglong(id)});
            else
                database.Update(item.m_nEditAccess, QStringLiteral("Access"), table,
                    QStringLiteral("[Id]=?"), {qlonglong(id)});
        } else if (item.m_nEditAccess >= 1) {
            database.Execute(
                QStringLiteral("INSERT INTO [DatabasePermission] ([UserName], [IsUser], [Archive], "
                               "[Component], [Permission], [Access], [IdArchivio]) VALUES (?, ?, "
                               "?, ?, ?, ?, ?)"),
                {name, isUser, item.m_nArchiveType, item.m_nComponent, item.m_nPermission,
                    item.m_nEditAccess, level ? QVariant(qlonglong(level)) : QVariant()});
        }
    }
}
