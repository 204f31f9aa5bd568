// Administration of the PostgreSQL server. Statements here are utility
// statements (CREATE DATABASE, CREATE ROLE, GRANT ...), which the server does not
// accept with bound parameters: names therefore pass TabexCheckedName and the
// dialect's quoting, and a password only ever appears as its SCRAM verifier,
// whose characters (base 64, '$', ':') are checked before use. Catalogue reads
// bind their values as usual.

#include <tabex/TabexAdmin.h>

#include <tabex/TabexConnectionString.h>
#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>

#include "dialect/TabexDialect.h"

#include <kernix/DProgress.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QVersionNumber>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

const QString kMaintenance = QStringLiteral("postgres");

QString q(const QString& name)
{
    return TabexDialect::Quote(TabexCheckedName(name));
}

bool isServerDatabase(const QString& name)
{
    return name.compare(kMaintenance, Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("template0"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("template1"), Qt::CaseInsensitive) == 0;
}

// A temporary connection without schema check, closed at the end of scope.
struct TempDatabase
{
    TabexDatabase db;
    TempDatabase(const QString& connection, const QString& database)
    {
        db.Open(TabexServerConnection(connection, database), 0);
    }
};

void requirePostgres(TabexDatabase& db)
{
    if (!db.IsOpen())
        TabexThrowException(10);
    if (!db.IsSQLServer())
        TabexThrowException(19);
}

QStringList sorted(const QMap<QString, unsigned char>& map, bool flaggedOnly)
{
    QStringList out;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        if (!flaggedOnly || it.value())
            out << it.key();
    TabexOrderText(out);
    return out;
}

QByteArray hmac(const QByteArray& key, const QByteArray& message)
{
    return QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha256);
}

// PBKDF2 with HMAC-SHA-256, one block (the length of the hash).
QByteArray pbkdf2(const QByteArray& password, const QByteArray& salt, int iterations)
{
    QByteArray u = hmac(password, salt + QByteArray("\0\0\0\1", 4));
    QByteArray t = u;
    for (int i = 1; i < iterations; ++i) {
        u = hmac(password, u);
        for (qsizetype k = 0; k < t.size(); ++k)
            t[k] = char(t[k] ^ u[k]);
    }
    return t;
}

QString verifierLiteral(const QString& password)
{
    if (password.isEmpty())
        TabexThrowText(TabexLoadString(TabexString::EmptyPassword));
    const QString verifier = TabexScramVerifier(password);
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9+/=$:-]+$"));
    if (!safe.match(verifier).hasMatch())
        TabexThrowException(15);
    return u'\'' + verifier + u'\'';
}

struct ServerAddress
{
    QString host;
    QString port;
    QString user;
    QString password;
};

ServerAddress addressOf(const QString& connection)
{
    const TabexConnectionString cs(connection);
    ServerAddress a;
    a.host = cs.GetDataSource();
    static const QRegularExpression withPort(QStringLiteral("^(.*)[,:](\\d+)$"));
    if (const auto m = withPort.match(a.host); m.hasMatch()) {
        a.host = m.captured(1);
        a.port = m.captured(2);
    }
    if (!cs.IsIntegratedSecurity()) {
        a.user = cs.GetUser();
        a.password = cs.GetPassword();
    }
    return a;
}

// Runs a server program with an argument list; the password reaches only the
// child's environment. Failures throw with the program's own message.
void runServerProgram(const QString& name, const QString& connection, QStringList arguments)
{
    const QString program = TabexServerProgram(name);
    if (program.isEmpty())
        TabexThrowText(TabexFormat(TabexLoadString(TabexString::ProgramMissing), {name}));
    const ServerAddress a = addressOf(connection);
    QStringList head;
    if (!a.host.isEmpty())
        head << QStringLiteral("--host") << a.host;
    if (!a.port.isEmpty())
        head << QStringLiteral("--port") << a.port;
    if (!a.user.isEmpty())
        head << QStringLiteral("--username") << a.user;
    head << QStringLiteral("--no-password");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("PGPASSWORD"));
    if (!a.password.isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), a.password);
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProgram(program);
    process.setArguments(head + arguments);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(-1) || !process.waitForFinished(-1)
        || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        QString error = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        if (error.isEmpty())
            error = process.errorString();
        TabexThrowText(TabexFormat(TabexLoadString(TabexString::ProgramFailed), {name, error}));
    }
}

bool databaseExists(TabexDatabase& server, const QString& name)
{
    QSqlQuery query
        = server.Query(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {name});
    return query.next();
}

// The rights of a user given access, on the database of the connection: connect,
// use the schema, read and write the tables and use their sequences, now and for
// the tables the administrator makes later.
void grantAccess(TabexDatabase& db, const QString& grantee)
{
    const QString who = q(grantee);
    const QString database
        = TabexDialect::Quote(TabexConnectionString(db.GetName()).GetInitialCatalog());
    TabexTransaction transaction(&db, 1, 1);
    db.Execute(QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2").arg(database, who));
    db.Execute(QStringLiteral("GRANT USAGE ON SCHEMA public TO %1").arg(who));
    db.Execute(
        QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO %1")
            .arg(who));
    db.Execute(QStringLiteral("GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA public TO %1")
                   .arg(who));
    db.Execute(QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT SELECT, INSERT, "
                              "UPDATE, DELETE ON TABLES TO %1")
                   .arg(who));
    db.Execute(QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT USAGE, SELECT, "
                              "UPDATE ON SEQUENCES TO %1")
                   .arg(who));
    transaction.CommitTrans();
}

void revokeAccess(TabexDatabase& db, const QString& grantee)
{
    const QString who = q(grantee);
    const QString database
        = TabexDialect::Quote(TabexConnectionString(db.GetName()).GetInitialCatalog());
    TabexTransaction transaction(&db, 1, 1);
    db.Execute(
        QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA public REVOKE ALL ON TABLES FROM %1")
            .arg(who));
    db.Execute(
        QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA public REVOKE ALL ON SEQUENCES FROM %1")
            .arg(who));
    db.Execute(QStringLiteral("REVOKE ALL ON ALL TABLES IN SCHEMA public FROM %1").arg(who));
    db.Execute(QStringLiteral("REVOKE ALL ON ALL SEQUENCES IN SCHEMA public FROM %1").arg(who));
    db.Execute(QStringLiteral("REVOKE USAGE ON SCHEMA public FROM %1").arg(who));
    db.Execute(QStringLiteral("REVOKE CONNECT ON DATABASE %1 FROM %2").arg(database, who));
    transaction.CommitTrans();
}

// The databases that the role owns pass to the administrator: each database's
// owner is the heir of what the role owns inside it, and REASSIGN OWNED would
// otherwise hand the role's databases to the owner of whichever database it
// runs in.
void takeDatabasesFrom(TabexDatabase& server, const QString& role)
{
    QStringList owned;
    {
        QSqlQuery query = server.Query(
            QStringLiteral(
                "SELECT d.datname FROM pg_database d JOIN pg_roles r ON r.oid = d.datdba "
                "WHERE r.rolname = ? ORDER BY d.datname"),
            {role});
        while (query.next())
            owned << query.value(0).toString();
    }
    for (const QString& name : std::as_const(owned))
        server.Execute(QStringLiteral("ALTER DATABASE %1 OWNER TO CURRENT_USER")
                           .arg(TabexDialect::Quote(name)));
}

// What the role owns in the database of the connection goes to the database's
// owner, then the role's rights there are dropped: removing a role never
// removes data.
void handOverOwned(TabexDatabase& db, const QString& role)
{
    QString heir;
    {
        QSqlQuery owner = db.Query(QStringLiteral(
            "SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = current_database()"));
        if (owner.next())
            heir = owner.value(0).toString();
    }
    const QString who = q(role);
    const QString to = heir.isEmpty() || heir == role ? QStringLiteral("CURRENT_USER")
                                                      : TabexDialect::Quote(heir);
    TabexTransaction transaction(&db, 1, 1);
    db.Execute(QStringLiteral("REASSIGN OWNED BY %1 TO %2").arg(who, to));
    db.Execute(QStringLiteral("DROP OWNED BY ") + who);
    transaction.CommitTrans();
}

// Removes a login or a group from the whole server: in every database what it
// owns is handed over and its rights are dropped, then the role goes.
void removeRole(TabexDatabase& server, const QString& role)
{
    const QString who = q(role);
    takeDatabasesFrom(server, role);
    TabexDatabases databases;
    databases.Load(server);
    for (const QString& name : databases.GetAllDatabases()) {
        // A database dropped meanwhile, or one this login may not enter, is
        // passed over: if the role still owns something or holds rights there,
        // DROP ROLE below refuses and says so.
        TabexDatabase db;
        try {
            db.Open(TabexServerConnection(server.GetName(), name), 0);
        } catch (const TabexException&) {
            continue;
        }
        try {
            handOverOwned(db, role);
        } catch (const TabexException&) {
            // Dropped while we were in it (the server ends the connections of a
            // database it drops): nothing of the role is left there. Any other
            // failure is the user's to know.
            if (!db.ExecuteMayFail(QStringLiteral("SELECT 1")))
                continue;
            QSqlQuery still = server.Query(
                QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {name});
            if (still.next())
                throw;
        }
    }
    handOverOwned(server, role);
    server.Execute(QStringLiteral("DROP ROLE ") + who);
}

// Roles with an explicit right to connect to the database.
const char* const kHasAccess
    = "EXISTS (SELECT 1 FROM pg_database d, aclexplode(d.datacl) a "
      "WHERE d.datname = ? AND a.grantee = r.oid AND a.privilege_type = 'CONNECT')";

} // namespace

// ---------------------------------------------------------------------------

QString TabexCheckedName(const QString& name)
{
    static const QRegularExpression valid(QStringLiteral("^[\\p{L}\\p{N}_][\\p{L}\\p{N}_ -]*$"));
    if (name.isEmpty() || name.toUtf8().size() > 63 || !valid.match(name).hasMatch()
        || name.endsWith(u' '))
        TabexThrowText(TabexFormat(TabexLoadString(TabexString::InvalidName), {name}));
    return name;
}

QString TabexServerConnection(const QString& connection, const QString& database)
{
    TabexConnectionString cs(connection);
    cs.SetInitialCatalog(database.isEmpty() ? kMaintenance : database);
    return cs.GetText();
}

QString TabexScramVerifier(const QString& password, const QByteArray& saltIn, int iterations)
{
    QByteArray salt = saltIn;
    if (salt.isEmpty()) {
        salt.resize(16);
        for (qsizetype i = 0; i < salt.size(); ++i)
            salt[i] = char(QRandomGenerator::system()->bounded(256));
    }
    // The server prepares the password with SASLprep; for the texts users type
    // that is the compatibility normal form.
    const QByteArray bytes = password.normalized(QString::NormalizationForm_KC).toUtf8();
    const QByteArray salted = pbkdf2(bytes, salt, iterations);
    const QByteArray clientKey = hmac(salted, "Client Key");
    const QByteArray storedKey = QCryptographicHash::hash(clientKey, QCryptographicHash::Sha256);
    const QByteArray serverKey = hmac(salted, "Server Key");
    return QStringLiteral("SCRAM-SHA-256$%1:%2$%3:%4")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(storedKey.toBase64()),
            QString::fromLatin1(serverKey.toBase64()));
}

QString TabexServerProgram(const QString& name)
{
    QList<QPair<QVersionNumber, QString>> found;
    const QDir root(QStringLiteral("/usr/lib/postgresql"));
    for (const QString& version : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString path = root.filePath(version + QStringLiteral("/bin/") + name);
        if (QFileInfo(path).isExecutable())
            found.append({QVersionNumber::fromString(version), path});
    }
    if (!found.isEmpty()) {
        std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
        return found.first().second;
    }
    return QStandardPaths::findExecutable(name);
}

void TabexOrderText(QStringList& names)
{
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
}

// ---- databases ----

void TabexDatabases::Load(TabexDatabase& server, const QString& login)
{
    requirePostgres(server);
    m_map.clear();
    QSqlQuery query = server.Query(
        QStringLiteral("SELECT datname FROM pg_database WHERE NOT datistemplate ORDER BY datname"));
    while (query.next()) {
        const QString name = query.value(0).toString();
        if (!isServerDatabase(name))
            m_map.insert(name, 0);
    }
    if (login.isEmpty())
        return;
    QSqlQuery access = server.Query(
        QStringLiteral(
            "SELECT d.datname FROM pg_database d, aclexplode(d.datacl) a, pg_roles r "
            "WHERE a.grantee = r.oid AND r.rolname = ? AND a.privilege_type = 'CONNECT'"),
        {login});
    while (access.next()) {
        const QString name = access.value(0).toString();
        if (m_map.contains(name))
            m_map[name] = 1;
    }
}

void TabexDatabases::Load(const QString& connection, const QString& login)
{
    TempDatabase server(connection, {});
    Load(server.db, login);
}

QStringList TabexDatabases::GetAllDatabases() const
{
    return sorted(m_map, false);
}

QStringList TabexDatabases::GetUserDatabases() const
{
    return sorted(m_map, true);
}

long TabexDatabases::GetVersion(TabexDatabase& server)
{
    try {
        QSqlQuery query = server.Query(QStringLiteral("SHOW server_version"));
        if (!query.next())
            return 0;
        const QString text = query.value(0).toString();
        qsizetype n = 0;
        while (n < text.size() && text[n] >= u'0' && text[n] <= u'9')
            ++n;
        return n ? text.left(n).toLong() : 0;
    } catch (const DException&) {
        return 0;
    }
}

void TabexDatabases::CreateDatabase(
    const QString& connection, const QString& name, const QString& dataPath)
{
    {
        TempDatabase server(connection, {});
        requirePostgres(server.db);
        server.db.Execute(QStringLiteral("CREATE DATABASE ") + q(name));
    }
    TabexDatabase db;
    db.Open(TabexServerConnection(connection, name), 1);
    if (!db.IsOpen() || !HasTable(db, QStringLiteral("DatabaseInfo")))
        return;
    long rows = 0;
    db.Lookup(rows, QStringLiteral("COUNT(*)"), QStringLiteral("DatabaseInfo"));
    if (rows == 0)
        db.Execute(
            QStringLiteral("INSERT INTO [DatabaseInfo] ([DataPath]) VALUES (?)"), {dataPath});
    else
        db.Update(dataPath, QStringLiteral("DataPath"), QStringLiteral("DatabaseInfo"));
}

void TabexDatabases::RemoveDatabase(TabexDatabase& server, const QString& name)
{
    requirePostgres(server);
    server.Execute(QStringLiteral("DROP DATABASE ") + q(name));
}

void TabexDatabases::RemoveDatabase(const QString& connection, const QString& name)
{
    TempDatabase server(connection, {});
    RemoveDatabase(server.db, name);
}

void TabexDatabases::BackupDatabase(TabexDatabase& server, const QString& name, const QString& file)
{
    requirePostgres(server);
    TabexCheckedName(name);
    // The archive is written beside the target and takes its place only once
    // complete: a failed backup leaves the earlier one as it was. Owners and
    // rights stay out of it, so that it restores on a server where those logins
    // do not exist.
    const QString target = QFileInfo(file).absoluteFilePath();
    QTemporaryFile partial(target + QStringLiteral(".XXXXXX"));
    if (!partial.open())
        TabexThrowText(TabexFormat(TabexLoadString(TabexString::ProgramFailed),
            {QStringLiteral("pg_dump"), partial.errorString()}));
    partial.close();
    runServerProgram(QStringLiteral("pg_dump"), server.GetName(),
        {QStringLiteral("--format=custom"), QStringLiteral("--no-owner"),
            QStringLiteral("--no-privileges"), QStringLiteral("--file"), partial.fileName(),
            QStringLiteral("--dbname"), name});
    if (std::rename(QFile::encodeName(partial.fileName()).constData(),
            QFile::encodeName(target).constData())
        != 0)
        TabexThrowText(TabexFormat(TabexLoadString(TabexString::ProgramFailed),
            {QStringLiteral("pg_dump"), QString::fromLocal8Bit(std::strerror(errno))}));
    partial.setAutoRemove(false);
}

void TabexDatabases::BackupDatabase(
    const QString& connection, const QString& name, const QString& file)
{
    TempDatabase server(connection, {});
    BackupDatabase(server.db, name, file);
}

void TabexDatabases::RestoreDatabase(
    TabexDatabase& server, const QString& name, const QString& file)
{
    requirePostgres(server);
    const QString quoted = q(name);
    const QFileInfo info(file);
    if (!info.isFile())
        TabexThrowText(TabexFormat(TabexLoadString(TabexString::FileMissing), {file}));
    if (!databaseExists(server, name))
        server.Execute(QStringLiteral("CREATE DATABASE ") + quoted);
    // The objects take the restoring administrator as owner and no rights of
    // the archive (whose logins may be gone); the users with access to the
    // database get theirs again.
    runServerProgram(QStringLiteral("pg_restore"), server.GetName(),
        {QStringLiteral("--clean"), QStringLiteral("--if-exists"),
            QStringLiteral("--single-transaction"), QStringLiteral("--no-owner"),
            QStringLiteral("--no-privileges"), QStringLiteral("--dbname"), name,
            info.absoluteFilePath()});
    TempDatabase db(server.GetName(), name);
    QStringList grantees;
    {
        QSqlQuery query = db.db.Query(
            QStringLiteral("SELECT r.rolname FROM pg_roles r WHERE NOT r.rolsuper AND ")
                + QLatin1String(kHasAccess),
            {name});
        while (query.next())
            grantees << query.value(0).toString();
    }
    // Only names that this library could have given access to.
    for (const QString& grantee : std::as_const(grantees)) {
        try {
            TabexCheckedName(grantee);
        } catch (const TabexException&) {
            continue;
        }
        grantAccess(db.db, grantee);
    }
}

void TabexDatabases::RestoreDatabase(
    const QString& connection, const QString& name, const QString& file)
{
    TempDatabase server(connection, {});
    RestoreDatabase(server.db, name, file);
}

void TabexDatabases::RenameDatabase(
    TabexDatabase& server, const QString& oldName, const QString& newName)
{
    requirePostgres(server);
    server.Execute(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(q(oldName), q(newName)));
}

void TabexDatabases::RenameDatabase(
    const QString& connection, const QString& oldName, const QString& newName)
{
    TempDatabase server(connection, {});
    RenameDatabase(server.db, oldName, newName);
}

void TabexDatabases::ShrinkDatabase(TabexDatabase& server, const QString& name)
{
    requirePostgres(server);
    TempDatabase db(server.GetName(), TabexCheckedName(name));
    db.db.Execute(QStringLiteral("VACUUM (FULL, ANALYZE)"));
}

void TabexDatabases::ShrinkDatabase(const QString& connection, const QString& name)
{
    TempDatabase server(connection, {});
    ShrinkDatabase(server.db, name);
}

void TabexDatabases::ReindexDatabase(TabexDatabase& database, DProgress* progress)
{
    requirePostgres(database);
    QStringList tables;
    QSqlQuery query = database.Query(QStringLiteral(
        "SELECT tablename FROM pg_tables WHERE schemaname = current_schema() ORDER BY tablename"));
    while (query.next())
        tables << query.value(0).toString();
    if (tables.isEmpty())
        return;
    DProgress::SafeSetTitle(progress, TabexLoadString(TabexString::ReindexTitle));
    DProgress::SafeSetRange(progress, 0, int(tables.size()));
    for (const QString& table : std::as_const(tables)) {
        if (progress && progress->CheckCancel())
            break;
        DProgress::SafeSetStatus(
            progress, TabexFormat(TabexLoadString(TabexString::ReindexTable), {table}));
        database.Execute(QStringLiteral("REINDEX TABLE ") + TabexDialect::Quote(table));
        if (progress)
            progress->StepIt();
    }
}

bool TabexDatabases::HasTable(TabexDatabase& database, const QString& table)
{
    try {
        return database.Dialect().TableExists(database, table);
    } catch (const DException&) {
        return false;
    }
}

// ---- users ----

void TabexUsers::Load(TabexDatabase& server, const QString& database)
{
    requirePostgres(server);
    m_map.clear();
    QSqlQuery query = server.Query(QStringLiteral("SELECT r.rolname, ") + QLatin1String(kHasAccess)
            + QStringLiteral(
                " FROM pg_roles r WHERE r.rolcanlogin AND r.rolname NOT LIKE 'pg\\_%'"),
        {database});
    while (query.next())
        m_map.insert(query.value(0).toString(), !database.isEmpty() && query.value(1).toBool());
}

void TabexUsers::Load(const QString& connection, const QString& database)
{
    TempDatabase server(connection, {});
    Load(server.db, database);
}

void TabexUsers::LoadAccess(TabexDatabase& database)
{
    requirePostgres(database);
    m_map.clear();
    const QString name = TabexConnectionString(database.GetName()).GetInitialCatalog();
    QSqlQuery query
        = database.Query(QStringLiteral("SELECT r.rolname FROM pg_roles r WHERE r.rolcanlogin AND ")
                + QLatin1String(kHasAccess),
            {name});
    while (query.next())
        m_map.insert(query.value(0).toString(), 1);
}

void TabexUsers::LoadFromGroup(TabexDatabase& database, const QString& role)
{
    requirePostgres(database);
    m_map.clear();
    QSqlQuery query = database.Query(
        QStringLiteral(
            "SELECT m.rolname FROM pg_auth_members a JOIN pg_roles g ON g.oid = a.roleid "
            "JOIN pg_roles m ON m.oid = a.member WHERE g.rolname = ?"),
        {role});
    while (query.next())
        m_map.insert(query.value(0).toString(), 1);
}

QStringList TabexUsers::GetAllUsers() const
{
    return sorted(m_map, false);
}

QStringList TabexUsers::GetDatabaseUsers() const
{
    return sorted(m_map, true);
}

QStringList TabexUsers::GetGroupUsers(TabexDatabase& database, const QString& role) const
{
    TabexUsers members;
    members.LoadFromGroup(database, role);
    QStringList out;
    for (const QString& name : members.GetAllUsers())
        if (m_map.contains(name))
            out << name;
    TabexOrderText(out);
    return out;
}

void TabexUsers::AddUser(
    TabexDatabase& server, int kind, const QString& login, const QString& password)
{
    requirePostgres(server);
    const QString who = q(login);
    switch (kind) {
    case kindPassword:
        server.Execute(
            QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD %2").arg(who, verifierLiteral(password)));
        break;
    case kindPeer:
        server.Execute(QStringLiteral("CREATE ROLE %1 LOGIN").arg(who));
        break;
    default:
        server.Execute(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(who));
        break;
    }
}

void TabexUsers::RemoveUser(TabexDatabase& server, const QString& login)
{
    requirePostgres(server);
    TabexCheckedName(login);
    {
        QSqlQuery query = server.Query(
            QStringLiteral(
                "SELECT rolsuper OR rolname = current_user FROM pg_roles WHERE rolname = ?"),
            {login});
        if (!query.next() || query.value(0).toBool())
            return;
    }
    // Rights and objects live per database: each database gives them up before
    // the login goes.
    removeRole(server, login);
}

void TabexUsers::AddDatabaseAccess(TabexDatabase& database, const QString& user)
{
    requirePostgres(database);
    grantAccess(database, user);
}

void TabexUsers::AddDatabaseAccess(
    const QString& connection, const QString& database, const QString& user)
{
    TempDatabase db(connection, TabexCheckedName(database));
    AddDatabaseAccess(db.db, user);
}

void TabexUsers::RenewDatabaseAccess(TabexDatabase& database)
{
    requirePostgres(database);
    const QString name = TabexConnectionString(database.GetName()).GetInitialCatalog();
    QStringList grantees;
    {
        QSqlQuery query = database.Query(
            QStringLiteral("SELECT r.rolname FROM pg_roles r WHERE NOT r.rolsuper AND ")
                + QLatin1String(kHasAccess) + QStringLiteral(" ORDER BY r.rolname"),
            {name});
        while (query.next())
            grantees << query.value(0).toString();
    }
    QStringList tables;
    QStringList sequences;
    {
        QSqlQuery query = database.Query(QStringLiteral(
            "SELECT c.relname, c.relkind = 'S' FROM pg_class c JOIN pg_namespace n "
            "ON n.oid = c.relnamespace WHERE n.nspname = 'public' AND c.relkind IN "
            "('r', 'p', 'v', 'S') AND pg_has_role(c.relowner, 'USAGE') ORDER BY c.relname"));
        while (query.next())
            (query.value(1).toBool() ? sequences : tables)
                << TabexDialect::Quote(query.value(0).toString());
    }
    TabexTransaction transaction(&database, 1, 1);
    for (const QString& grantee : std::as_const(grantees)) {
        // Only names that this library could have given access to.
        try {
            TabexCheckedName(grantee);
        } catch (const TabexException&) {
            continue;
        }
        const QString who = q(grantee);
        if (!tables.isEmpty())
            database.Execute(
                QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON TABLE %1 TO %2")
                    .arg(tables.join(QStringLiteral(", ")), who));
        if (!sequences.isEmpty())
            database.Execute(QStringLiteral("GRANT USAGE, SELECT, UPDATE ON SEQUENCE %1 TO %2")
                                 .arg(sequences.join(QStringLiteral(", ")), who));
        database.Execute(QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT SELECT, "
                                        "INSERT, UPDATE, DELETE ON TABLES TO %1")
                             .arg(who));
        database.Execute(QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT USAGE, "
                                        "SELECT, UPDATE ON SEQUENCES TO %1")
                             .arg(who));
    }
    transaction.CommitTrans();
}

void TabexUsers::RemoveDatabaseAccess(TabexDatabase& database, const QString& user)
{
    requirePostgres(database);
    revokeAccess(database, user);
    if (HasPermission(database))
        database.ExecuteMayFail(
            QStringLiteral(
                "DELETE FROM [DatabasePermission] WHERE [UserName] = ? AND [IsUser] <> 0"),
            {user});
}

void TabexUsers::RemoveDatabaseAccess(
    const QString& connection, const QString& database, const QString& user)
{
    TempDatabase db(connection, TabexCheckedName(database));
    RemoveDatabaseAccess(db.db, user);
}

void TabexUsers::AddGroupMember(TabexDatabase& database, const QString& role, const QString& member)
{
    requirePostgres(database);
    database.Execute(QStringLiteral("GRANT %1 TO %2").arg(q(role), q(member)));
}

void TabexUsers::RemoveGroupMember(
    TabexDatabase& database, const QString& role, const QString& member)
{
    requirePostgres(database);
    database.Execute(QStringLiteral("REVOKE %1 FROM %2").arg(q(role), q(member)));
}

void TabexUsers::ChangeUserPassword(
    TabexDatabase& server, const QString& login, const QString& newPassword)
{
    requirePostgres(server);
    const QString who = q(login);
    server.Execute(
        QStringLiteral("ALTER ROLE %1 PASSWORD %2").arg(who, verifierLiteral(newPassword)));
}

void TabexUsers::ChangeUserPassword(
    const QString& connection, const QString& login, const QString& newPassword)
{
    TempDatabase server(connection, {});
    ChangeUserPassword(server.db, login, newPassword);
}

int TabexUsers::HasPermission(TabexDatabase& database)
{
    try {
        if (!TabexDatabases::HasTable(database, QStringLiteral("Program")))
            return 0;
        long version = 0;
        database.Lookup(version, QStringLiteral("Version"), QStringLiteral("Program"),
            QStringLiteral("[Name] = ?"), {QStringLiteral("Archivi")});
        return version > 11;
    } catch (const DException&) {
        return 0;
    }
}

// ---- groups ----

void TabexGroups::Load(TabexDatabase& database)
{
    requirePostgres(database);
    m_map.clear();
    QSqlQuery query = database.Query(QStringLiteral(
        "SELECT rolname FROM pg_roles WHERE NOT rolcanlogin AND rolname NOT LIKE 'pg\\_%'"));
    while (query.next())
        m_map.insert(query.value(0).toString(), 1);
}

void TabexGroups::Load(const QString& connection, const QString& database)
{
    TempDatabase db(connection, database);
    Load(db.db);
}

QStringList TabexGroups::GetGroups() const
{
    return sorted(m_map, false);
}

void TabexGroups::AddGroup(TabexDatabase& database, const QString& role)
{
    requirePostgres(database);
    database.Execute(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(q(role)));
    grantAccess(database, role);
}

void TabexGroups::RemoveGroup(TabexDatabase& database, const QString& role)
{
    requirePostgres(database);
    TempDatabase server(database.GetName(), {});
    removeRole(server.db, TabexCheckedName(role));
}
