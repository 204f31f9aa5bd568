#pragma once

// Administration of the shared PostgreSQL server: its databases, the logins and
// the roles that use them. Each class holds a small list of names loaded from the
// server's catalogue, with one flag per name, plus static operations that change
// the server.
//
// Every name that reaches a statement (database, login, role) is first checked
// (TabexCheckedName: letters, digits, blanks, '_' and '-', at most 63 bytes) and
// then written quoted through the dialect. Passwords reach the server only as
// SCRAM-SHA-256 verifiers computed here, so the clear text is never sent, stored
// or logged; the server's own password rules stay in force.
//
// Backups are the server's own archive format, written and read by pg_dump and
// pg_restore started with argument lists (never through a shell); the password
// goes to the child process only, in its environment.
//
// The operations that take a connection string open their own temporary
// connection: without a catalogue (server-level work goes to the "postgres"
// maintenance database) or with the named one.

#include <tabex/tabex_export.h>

#include <QMap>
#include <QString>
#include <QStringList>

class DProgress;
class TabexDatabase;

// The name checked for use as a database, login or role name; throws a
// TabexException with the library's message when it is not acceptable.
TABEX_EXPORT QString TabexCheckedName(const QString& name);

// The connection text with the catalogue set to `database`, or to the server's
// maintenance database when `database` is empty.
TABEX_EXPORT QString TabexServerConnection(const QString& connection, const QString& database = {});

// The SCRAM-SHA-256 verifier of a password, as the server stores it. `salt` and
// `iterations` are for tests; an empty salt draws 16 random bytes.
TABEX_EXPORT QString TabexScramVerifier(
    const QString& password, const QByteArray& salt = {}, int iterations = 4096);

// A server program (pg_dump, pg_restore) of the installed PostgreSQL, newest
// version first, else from the search path; empty when there is none.
TABEX_EXPORT QString TabexServerProgram(const QString& name);

// Names compared without regard to case, in ascending order.
TABEX_EXPORT void TabexOrderText(QStringList& names);

class TABEX_EXPORT TabexDatabases
{
public:
    // The server's databases other than its own ("postgres" and the templates);
    // the flag says that `login` was granted access to it.
    void Load(TabexDatabase& server, const QString& login = {});
    void Load(const QString& connection, const QString& login = {});

    QStringList GetAllDatabases() const;
    QStringList GetUserDatabases() const;
    bool IsDatabase(const QString& name) const { return m_map.contains(name); }
    bool IsUserDatabase(const QString& name) const { return m_map.value(name, 0) != 0; }

    // The server's major version; 0 on any error.
    static long GetVersion(TabexDatabase& server);
    // A new database, then opened with its schema check; "DataPath" of its
    // "DatabaseInfo" row is set when the application made that table.
    static void CreateDatabase(
        const QString& connection, const QString& name, const QString& dataPath = {});
    static void RemoveDatabase(TabexDatabase& server, const QString& name);
    static void RemoveDatabase(const QString& connection, const QString& name);
    // The database into `file` in the server's archive format, without owners
    // and rights; the file is replaced only by a complete archive.
    static void BackupDatabase(TabexDatabase& server, const QString& name, const QString& file);
    static void BackupDatabase(const QString& connection, const QString& name, const QString& file);
    // The archive `file` into the database `name`, made when missing and
    // replaced object by object when it exists, in one transaction. The objects
    // belong to the restoring login; the users with access to the database get
    // their rights on them again.
    static void RestoreDatabase(TabexDatabase& server, const QString& name, const QString& file);
    static void RestoreDatabase(
        const QString& connection, const QString& name, const QString& file);
    static void RenameDatabase(
        TabexDatabase& server, const QString& oldName, const QString& newName);
    static void RenameDatabase(
        const QString& connection, const QString& oldName, const QString& newName);
    // Gives the unused space of the database back (VACUUM FULL).
    static void ShrinkDatabase(TabexDatabase& server, const QString& name);
    static void ShrinkDatabase(const QString& connection, const QString& name);
    // Rebuilds the indexes of every table of the database, one table at a time,
    // under the progress (which may cancel between tables).
    static void ReindexDatabase(TabexDatabase& database, DProgress* progress = nullptr);
    static bool HasTable(TabexDatabase& database, const QString& table);

private:
    QMap<QString, unsigned char> m_map;
};

class TABEX_EXPORT TabexUsers
{
public:
    enum Kind {
        kindPassword = 0, // a login with a password
        kindPeer = 1, // a login of the server's peer authentication (no password)
        kindDenied = 2, // a role that may not log in
    };

    // The server's logins; the flag says that the login has access to `database`.
    void Load(TabexDatabase& server, const QString& database = {});
    void Load(const QString& connection, const QString& database = {});
    // The logins with access to the database of the connection.
    void LoadAccess(TabexDatabase& database);
    // The members of a role.
    void LoadFromGroup(TabexDatabase& database, const QString& role);

    QStringList GetAllUsers() const;
    QStringList GetDatabaseUsers() const;
    QStringList GetGroupUsers(TabexDatabase& database, const QString& role) const;
    bool IsUser(const QString& name) const { return m_map.contains(name); }
    bool IsDatabaseUser(const QString& name) const { return m_map.value(name, 0) != 0; }

    // A new login; a password login needs a password that is not empty.
    static void AddUser(
        TabexDatabase& server, int kind, const QString& login, const QString& password = {});
    // Hands what the login owns in every database to that database's owner (a
    // database it owns to the administrator), revokes its rights and drops it:
    // no data goes with it. The session's own login and the server's superusers
    // are never removed.
    static void RemoveUser(TabexDatabase& server, const QString& login);
    // Access to the database of the connection: connect, and read and write the
    // application's tables (those there now and those made later by the
    // administrator), never ownership.
    static void AddDatabaseAccess(TabexDatabase& database, const QString& user);
    static void AddDatabaseAccess(
        const QString& connection, const QString& database, const QString& user);
    static void RemoveDatabaseAccess(TabexDatabase& database, const QString& user);
    // Gives every user and group with access to the database of the connection
    // its rights again on the tables and sequences this login may grant (those
    // of its roles; all of them for a superuser), and on those it makes later.
    // Rights given at access time cover only the tables of the administrator who
    // gave them: a schema conversion, which may run under another
    // administrator's login, calls this when it is done.
    static void RenewDatabaseAccess(TabexDatabase& database);
    static void RemoveDatabaseAccess(
        const QString& connection, const QString& database, const QString& user);
    static void AddGroupMember(TabexDatabase& database, const QString& role, const QString& member);
    static void RemoveGroupMember(
        TabexDatabase& database, const QString& role, const QString& member);
    // The new password, which may not be empty, as a verifier.
    static void ChangeUserPassword(
        TabexDatabase& server, const QString& login, const QString& newPassword);
    static void ChangeUserPassword(
        const QString& connection, const QString& login, const QString& newPassword);
    static int HasPermission(TabexDatabase& database);

private:
    QMap<QString, unsigned char> m_map;
};

class TABEX_EXPORT TabexGroups
{
public:
    // The roles that cannot log in, other than the server's own.
    void Load(TabexDatabase& database);
    void Load(const QString& connection, const QString& database = {});
    QStringList GetGroups() const;
    bool IsGroup(const QString& name) const { return m_map.contains(name); }

    // A new role with the same rights on the database as a user given access.
    static void AddGroup(TabexDatabase& database, const QString& role);
    // As RemoveUser: what the role owns stays, with the databases' owners.
    static void RemoveGroup(TabexDatabase& database, const QString& role);

private:
    QMap<QString, unsigned char> m_map;
};
