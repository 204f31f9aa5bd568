#include "SampleSchema.h"
#include "TabexTestDatabase.h"

#include <tabex/TabexAdmin.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace {

// Administration is the shared server's: these tests run on the PostgreSQL test
// cluster only.
class AdminTest : public TabexBackendTest
{
protected:
    QString Server() const { return TabexServerConnection(m_strConnection); }
    QString Name(const QString& stem) const
    {
        return QStringLiteral("%1_%2_%3")
            .arg(stem)
            .arg(QCoreApplication::applicationPid())
            .arg(++m_nNames);
    }
    // A database of the test, dropped at the end.
    QString Track(const QString& name)
    {
        m_created << TabexServerConnection(m_strConnection, name);
        return name;
    }
    // A role of the test, dropped at the end (roles belong to the whole cluster).
    QString TrackRole(const QString& name)
    {
        m_roles << name;
        return name;
    }
    void TearDown() override
    {
        for (const QString& role : m_roles) {
            try {
                TabexDatabase server;
                server.Open(Server(), 0);
                for (const QString& c : m_created) {
                    TabexDatabase db;
                    try {
                        db.Open(c, 0);
                        db.ExecuteMayFail(
                            QStringLiteral("DROP OWNED BY ") + TabexDialect::Quote(role));
                    } catch (const DException&) {
                    }
                }
                server.ExecuteMayFail(
                    QStringLiteral("DROP ROLE IF EXISTS ") + TabexDialect::Quote(role));
            } catch (const DException&) {
            }
        }
        TabexBackendTest::TearDown();
    }
    QString LoginAs(const QString& database, const QString& user, const QString& password) const
    {
        TabexConnectionString cs(TabexServerConnection(m_strConnection, database));
        cs.SetUser(user);
        cs.SetPassword(password);
        return cs.GetText();
    }

    mutable int m_nNames = 0;
    QStringList m_roles;
};

} // namespace

TEST_P(AdminTest, CreateBackUpDropRestoreFindsTheSameRows)
{
    const QString name = Track(Name(QStringLiteral("Adm Copia")));
    TabexDatabases::CreateDatabase(Server(), name);
    {
        TabexDatabase db;
        db.Open(TabexServerConnection(m_strConnection, name), 0);
        db.Execute(
            QStringLiteral("CREATE TABLE [Lista] ([Codice] integer PRIMARY KEY, [Nome] text)"));
        for (int i = 1; i <= 3; ++i)
            db.Execute(QStringLiteral("INSERT INTO [Lista] VALUES (?, ?)"),
                {i, QStringLiteral("riga %1 'è'").arg(i)});
    }
    TabexDatabases list;
    list.Load(Server());
    EXPECT_TRUE(list.IsDatabase(name));
    EXPECT_FALSE(list.IsDatabase(QStringLiteral("postgres")));

    const QString file = m_dir.filePath(QStringLiteral("copia.backup"));
    TabexDatabases::BackupDatabase(Server(), name, file);
    ASSERT_TRUE(QFileInfo(file).size() > 0);
    TabexDatabases::RemoveDatabase(Server(), name);
    list.Load(Server());
    EXPECT_FALSE(list.IsDatabase(name));

    TabexDatabases::RestoreDatabase(Server(), name, file);
    TabexDatabase db;
    db.Open(TabexServerConnection(m_strConnection, name), 0);
    QStringList rows;
    QSqlQuery q
        = db.Query(QStringLiteral("SELECT [Codice], [Nome] FROM [Lista] ORDER BY [Codice]"));
    while (q.next())
        rows << q.value(0).toString() + u':' + q.value(1).toString();
    EXPECT_EQ(rows,
        (QStringList {QStringLiteral("1:riga 1 'è'"), QStringLiteral("2:riga 2 'è'"),
            QStringLiteral("3:riga 3 'è'")}));
    db.Close();

    // Restoring over the existing database replaces it.
    {
        TabexDatabase again;
        again.Open(TabexServerConnection(m_strConnection, name), 0);
        again.Execute(QStringLiteral("DELETE FROM [Lista]"));
    }
    TabexDatabases::RestoreDatabase(Server(), name, file);
    db.Open(TabexServerConnection(m_strConnection, name), 0);
    long count = 0;
    db.Lookup(count, QStringLiteral("COUNT(*)"), QStringLiteral("Lista"));
    EXPECT_EQ(count, 3);
    TabexDatabases::ReindexDatabase(db);
    db.Close();
    TabexDatabases::ShrinkDatabase(Server(), name);
}

TEST_P(AdminTest, RenameAndVersion)
{
    const QString name = Track(Name(QStringLiteral("AdmVecchio")));
    const QString renamed = Track(Name(QStringLiteral("AdmNuovo")));
    TabexDatabases::CreateDatabase(Server(), name);
    TabexDatabases::RenameDatabase(Server(), name, renamed);
    TabexDatabases list;
    list.Load(Server());
    EXPECT_FALSE(list.IsDatabase(name));
    EXPECT_TRUE(list.IsDatabase(renamed));
    EXPECT_GE(TabexDatabases::GetVersion(m_db), 10);
}

TEST_P(AdminTest, NamesOutsideTheRulesAreRefusedBeforeAnyStatement)
{
    for (const QString& bad : {QString(), QStringLiteral("a\"; DROP DATABASE x; --"),
             QStringLiteral("x'y"), QStringLiteral("nome "), QStringLiteral(" nome"),
             QStringLiteral("a[b]"), QString(64, u'a')}) {
        EXPECT_THROW(TabexCheckedName(bad), TabexException) << bad.toStdString();
        EXPECT_THROW(TabexDatabases::CreateDatabase(Server(), bad), TabexException);
    }
    EXPECT_EQ(
        TabexCheckedName(QStringLiteral("Lavori 2024-bis_è")), QStringLiteral("Lavori 2024-bis_è"));
}

TEST_P(AdminTest, UsersGetReadAndWriteButNotOwnership)
{
    const QString user = TrackRole(Name(QStringLiteral("adm_utente")));
    const QString name = TabexConnectionString(m_strConnection).GetInitialCatalog();
    m_db.Execute(QStringLiteral("CREATE TABLE [Voci] ([Id] serial PRIMARY KEY, [Testo] text)"));
    EXPECT_THROW(
        TabexUsers::AddUser(m_db, TabexUsers::kindPassword, user, QString()), TabexException);
    TabexUsers::AddUser(m_db, TabexUsers::kindPassword, user, QStringLiteral("Prima-Pw'1"));
    TabexUsers::AddDatabaseAccess(m_db, user);

    TabexUsers users;
    users.Load(m_db, name);
    EXPECT_TRUE(users.IsUser(user));
    EXPECT_TRUE(users.IsDatabaseUser(user));
    users.LoadAccess(m_db);
    EXPECT_TRUE(users.GetDatabaseUsers().contains(user));
    TabexDatabases databases;
    databases.Load(m_db, user);
    EXPECT_TRUE(databases.IsUserDatabase(name));

    {
        // The password reached the server as a verifier that the server accepts.
        TabexDatabase as;
        as.Open(LoginAs(name, user, QStringLiteral("Prima-Pw'1")), 0);
        as.Execute(
            QStringLiteral("INSERT INTO [Voci] ([Testo]) VALUES (?)"), {QStringLiteral("x")});
        long count = 0;
        as.Lookup(count, QStringLiteral("COUNT(*)"), QStringLiteral("Voci"));
        EXPECT_EQ(count, 1);
        EXPECT_EQ(as.ExecuteMayFail(QStringLiteral("DROP TABLE [Voci]")), 0);
    }
    {
        TabexDatabase wrong;
        EXPECT_THROW(wrong.Open(LoginAs(name, user, QStringLiteral("altra")), 0), TabexException);
    }
    QSqlQuery stored
        = m_db.Query(QStringLiteral("SELECT rolpassword FROM pg_authid WHERE rolname = ?"), {user});
    ASSERT_TRUE(stored.next());
    EXPECT_TRUE(stored.value(0).toString().startsWith(QLatin1String("SCRAM-SHA-256$4096:")));

    TabexUsers::ChangeUserPassword(Server(), user, QStringLiteral("Seconda"));
    EXPECT_THROW(TabexUsers::ChangeUserPassword(Server(), user, QString()), TabexException);
    {
        TabexDatabase as;
        as.Open(LoginAs(name, user, QStringLiteral("Seconda")), 0);
        EXPECT_TRUE(as.IsOpen());
    }

    const QString role = TrackRole(Name(QStringLiteral("adm_gruppo")));
    TabexGroups::AddGroup(m_db, role);
    TabexUsers::AddGroupMember(m_db, role, user);
    TabexGroups groups;
    groups.Load(m_db);
    EXPECT_TRUE(groups.IsGroup(role));
    EXPECT_FALSE(groups.IsGroup(user));
    EXPECT_EQ(users.GetGroupUsers(m_db, role), QStringList {user});
    TabexUsers::RemoveGroupMember(m_db, role, user);
    EXPECT_TRUE(users.GetGroupUsers(m_db, role).isEmpty());
    TabexGroups::RemoveGroup(m_db, role);

    TabexUsers::RemoveDatabaseAccess(m_db, user);
    users.Load(m_db, name);
    EXPECT_FALSE(users.IsDatabaseUser(user));
    TabexUsers::RemoveUser(m_db, user);
    users.Load(m_db, name);
    EXPECT_FALSE(users.IsUser(user));
    // The session's own login is never removed.
    const QString self = m_db.GetUser();
    TabexUsers::RemoveUser(m_db, self);
    users.Load(m_db);
    EXPECT_TRUE(users.IsUser(self));
}

TEST_P(AdminTest, RemovingARoleKeepsWhatItOwns)
{
    struct Case
    {
        const char* what;
        bool login;
    };
    for (const Case& c : {Case {"login", true}, Case {"gruppo", false}}) {
        SCOPED_TRACE(c.what);
        const QString role = TrackRole(Name(QStringLiteral("adm_proprietario")));
        if (c.login)
            TabexUsers::AddUser(m_db, TabexUsers::kindPassword, role, QStringLiteral("Pw-1"));
        else
            TabexGroups::AddGroup(m_db, role);
        // A table of the role in this database, and a whole database of its own.
        const QString table = QStringLiteral("Dati_") + QString::fromLatin1(c.what);
        m_db.Execute(QStringLiteral("CREATE TABLE %1 ([Id] integer PRIMARY KEY, [Nome] text)")
                         .arg(TabexDialect::Quote(table)));
        m_db.Execute(QStringLiteral("INSERT INTO %1 VALUES (1, 'uno'), (2, 'due')")
                         .arg(TabexDialect::Quote(table)));
        m_db.Execute(QStringLiteral("ALTER TABLE %1 OWNER TO %2")
                         .arg(TabexDialect::Quote(table), TabexDialect::Quote(role)));
        const QString own = Track(Name(QStringLiteral("AdmDelRuolo")));
        TabexDatabases::CreateDatabase(Server(), own);
        {
            TabexDatabase db;
            db.Open(TabexServerConnection(m_strConnection, own), 0);
            db.Execute(QStringLiteral("CREATE TABLE [Voci] ([Id] integer)"));
            db.Execute(QStringLiteral("INSERT INTO [Voci] VALUES (7)"));
            db.Execute(QStringLiteral("ALTER TABLE [Voci] OWNER TO ") + TabexDialect::Quote(role));
            db.Execute(QStringLiteral("ALTER DATABASE %1 OWNER TO %2")
                           .arg(TabexDialect::Quote(own), TabexDialect::Quote(role)));
        }

        if (c.login)
            TabexUsers::RemoveUser(m_db, role);
        else
            TabexGroups::RemoveGroup(m_db, role);

        QSqlQuery gone
            = m_db.Query(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), {role});
        EXPECT_FALSE(gone.next());
        EXPECT_EQ(Count(table), 2);
        QSqlQuery owner = m_db.Query(
            QStringLiteral("SELECT tableowner = current_user FROM pg_tables WHERE tablename = ?"),
            {table});
        ASSERT_TRUE(owner.next());
        EXPECT_TRUE(owner.value(0).toBool());
        TabexDatabase db;
        db.Open(TabexServerConnection(m_strConnection, own), 0);
        long kept = 0;
        db.Lookup(kept, QStringLiteral("[Id]"), QStringLiteral("Voci"));
        EXPECT_EQ(kept, 7);
    }
}

TEST_P(AdminTest, AFailedBackupLeavesTheEarlierOne)
{
    const QString name = Track(Name(QStringLiteral("AdmSalva")));
    TabexDatabases::CreateDatabase(Server(), name);
    const QString file = m_dir.filePath(QStringLiteral("salva.backup"));
    TabexDatabases::BackupDatabase(Server(), name, file);
    QFile good(file);
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray before = good.readAll();
    good.close();
    ASSERT_FALSE(before.isEmpty());

    EXPECT_THROW(TabexDatabases::BackupDatabase(Server(), Name(QStringLiteral("AdmNessuno")), file),
        TabexException);
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    EXPECT_TRUE(good.readAll() == before);
    EXPECT_EQ(
        QDir(m_dir.path()).entryList(QDir::Files), QStringList {QStringLiteral("salva.backup")});
}

TEST_P(AdminTest, ABackupRestoresWithoutItsOwnersAndUsersGetTheirRightsAgain)
{
    const QString source = Track(Name(QStringLiteral("AdmOrigine")));
    const QString target = Track(Name(QStringLiteral("AdmDestino")));
    const QString owner = TrackRole(Name(QStringLiteral("adm_autore")));
    const QString reader = TrackRole(Name(QStringLiteral("adm_lettore")));
    TabexDatabases::CreateDatabase(Server(), source);
    TabexDatabases::CreateDatabase(Server(), target);
    TabexUsers::AddUser(m_db, TabexUsers::kindDenied, owner);
    TabexUsers::AddUser(m_db, TabexUsers::kindPassword, reader, QStringLiteral("Lettore-1"));
    {
        TabexDatabase db;
        db.Open(TabexServerConnection(m_strConnection, source), 0);
        db.Execute(QStringLiteral("CREATE TABLE [Lista] ([Codice] integer PRIMARY KEY)"));
        db.Execute(QStringLiteral("INSERT INTO [Lista] VALUES (1), (2), (3)"));
        db.Execute(QStringLiteral("ALTER TABLE [Lista] OWNER TO ") + TabexDialect::Quote(owner));
    }
    TabexUsers::AddDatabaseAccess(Server(), target, reader);
    const QString file = m_dir.filePath(QStringLiteral("autore.backup"));
    TabexDatabases::BackupDatabase(Server(), source, file);
    // The login that owned the tables is gone where the backup is restored.
    TabexDatabases::RemoveDatabase(Server(), source);
    m_db.Execute(QStringLiteral("DROP ROLE ") + TabexDialect::Quote(owner));

    TabexDatabases::RestoreDatabase(Server(), target, file);
    TabexDatabase as;
    as.Open(LoginAs(target, reader, QStringLiteral("Lettore-1")), 0);
    long count = 0;
    as.Lookup(count, QStringLiteral("COUNT(*)"), QStringLiteral("Lista"));
    EXPECT_EQ(count, 3);
}

TEST_P(AdminTest, TablesOfAConversionUnderAnotherAdministratorAreOpenToTheUsers)
{
    using F = TabexFieldDef;
    static const F fields[] = {
        {"Id", F::typeLong, 0, F::flagIdentity, nullptr, nullptr, 0, 0},
        {"Valore", F::typeDouble, 0, F::flagNullable, nullptr, nullptr, 0, 0},
        {nullptr, F::typeNone, 0, 0, nullptr, nullptr, 0, 0},
    };
    static const TabexIndexDef indexes[] = {
        {0, "PrimaryKey", 1, 1, 0, 0, {{"Id", 0}}},
        {0, nullptr, 0, 0, 0, 0, {}},
    };
    TabexArchiveDef added("Aggiunte", 1);
    added.m_aTable.push_back({"Misure", fields, indexes});

    const QString name = TabexConnectionString(m_strConnection).GetInitialCatalog();
    ASSERT_EQ(sample::CheckV2(m_db), 1);
    const QString user = TrackRole(Name(QStringLiteral("adm_utente")));
    const QString admin = TrackRole(Name(QStringLiteral("adm_secondo")));
    TabexUsers::AddUser(m_db, TabexUsers::kindPassword, user, QStringLiteral("Utente-1"));
    TabexUsers::AddDatabaseAccess(m_db, user);
    TabexUsers::AddUser(m_db, TabexUsers::kindPassword, admin, QStringLiteral("Ammin-1"));
    TabexUsers::AddDatabaseAccess(m_db, admin);
    m_db.Execute(QStringLiteral("GRANT CREATE ON SCHEMA public TO ") + TabexDialect::Quote(admin));
    {
        // The other administrator's conversion makes a table of its own.
        TabexDatabase other;
        other.Open(LoginAs(name, admin, QStringLiteral("Ammin-1")), 0);
        sample::SetCurrent(&added);
        EXPECT_EQ(TabexDatabaseCheck(&other, sample::CheckProcedure), 1);
        sample::SetCurrent(nullptr);
        EXPECT_EQ(other.GetArchiveVersion(QStringLiteral("Aggiunte")), 1);
    }
    TabexDatabase as;
    as.Open(LoginAs(name, user, QStringLiteral("Utente-1")), 0);
    as.Execute(QStringLiteral("INSERT INTO [Misure] ([Valore]) VALUES (?)"), {2.5});
    long count = 0;
    as.Lookup(count, QStringLiteral("COUNT(*)"), QStringLiteral("Misure"));
    EXPECT_EQ(count, 1);
}

TEST(AdminScram, VerifierOfAKnownSalt)
{
    // "pencil" with the salt of the published SCRAM-SHA-256 example; the keys
    // were worked out apart, with another PBKDF2 and HMAC implementation.
    const QString v = TabexScramVerifier(
        QStringLiteral("pencil"), QByteArray::fromBase64("W22ZaJ0SNY7soEsUEjb6gQ=="), 4096);
    EXPECT_EQ(v,
        QStringLiteral("SCRAM-SHA-256$4096:W22ZaJ0SNY7soEsUEjb6gQ==$"
                       "WG5d8oPm3OtcPnkdi4Uo7BkeZkBFzpcXkuLmtbsT4qY=:"
                       "wfPLwcE6nTWhTAmQ7tl2KeoiWGPlZqQxSrmfPwDl2dU="));
    EXPECT_NE(TabexScramVerifier(QStringLiteral("x")), TabexScramVerifier(QStringLiteral("x")));
}

INSTANTIATE_TEST_SUITE_P(Backends, AdminTest, ::testing::Values(Backend::PostgreSQL), BackendName);
