#include "ArchiviTestFixture.h"

#include <archivi/DArchivi.h>
#include <archivi/DArchiviDatabase.h>
#include <archivi/DArchiviOpen.h>
#include <archivi/DArchiviPermission.h>

#include <tabex/TabexAdmin.h>
#include <tabex/TabexConnectionString.h>

#include <QCoreApplication>
#include <QRandomGenerator>

#include <memory>

class PermissionTest : public ArchiviBackendTest
{
protected:
    void SetUp() override
    {
        ArchiviBackendTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_folder = AddRow(0, 250, QStringLiteral("Cartella"));
        m_archive = AddRow(m_folder, 1, QStringLiteral("Stima"));
        if (!IsPostgres())
            return;
        const QString suffix = QStringLiteral("%1_%2")
                                   .arg(QCoreApplication::applicationPid())
                                   .arg(QRandomGenerator::global()->generate() % 100000);
        m_login = QStringLiteral("archivi_utente_") + suffix;
        m_roleA = QStringLiteral("archivi_gruppo_a_") + suffix;
        m_roleB = QStringLiteral("archivi_gruppo_b_") + suffix;
        TabexUsers::AddUser(*m_db, TabexUsers::kindPassword, m_login, QStringLiteral("Segreta-1"));
        TabexUsers::AddDatabaseAccess(*m_db, m_login);
        for (const QString& role : {m_roleA, m_roleB}) {
            TabexGroups::AddGroup(*m_db, role);
            TabexUsers::AddGroupMember(*m_db, role, m_login);
        }
        TabexConnectionString cs(m_db->GetName());
        cs.SetUser(m_login);
        cs.SetPassword(QStringLiteral("Segreta-1"));
        // A connection of its own: the library's databases are told apart by
        // their database, not by their login.
        m_userDb = std::make_unique<TabexDatabase>();
        m_userDb->Open(cs.GetText(), 1);
        m_user = m_userDb.get();
        ASSERT_TRUE(m_user->IsOpen());
    }
    void TearDown() override
    {
        m_userDb.reset();
        if (!m_login.isEmpty()) {
            for (const QString& role : {m_roleA, m_roleB})
                TabexGroups::RemoveGroup(*m_db, role);
            TabexUsers::RemoveUser(*m_db, m_login);
        }
        ArchiviBackendTest::TearDown();
    }
    void Set(const QString& name, bool isUser, long level, int access, int kind = 5)
    {
        m_db->Execute(
            QStringLiteral("INSERT INTO [DatabasePermission] ([UserName], [IsUser], "
                           "[Archive], [Permission], [Component], [Access], [IdArchivio]) "
                           "VALUES (?, ?, 1, ?, 0, ?, ?)"),
            {name, isUser, kind, access, level ? QVariant(qlonglong(level)) : QVariant()});
    }
    int Check(int kind = 5)
    {
        DArchiviPermissionResetInForce(m_user);
        return DArchiviPermission(m_user, 1, kind, m_archive, 0);
    }

    long m_folder = 0;
    long m_archive = 0;
    QString m_login, m_roleA, m_roleB;
    std::unique_ptr<TabexDatabase> m_userDb;
    TabexDatabase* m_user = nullptr;
};

TEST_P(PermissionTest, ASingleUserFileIsNeverRestricted)
{
    if (IsPostgres()) {
        EXPECT_FALSE(DArchiviPermissionInForce(m_db));
        EXPECT_EQ(DArchiviPermission(nullptr, 1, 5, m_archive, 0), 0);
        return;
    }
    m_db->Execute(
        QStringLiteral("INSERT INTO [DatabasePermission] ([UserName], [IsUser], [Archive], "
                       "[Permission], [Access]) VALUES ('x', ?, 1, 5, 2)"),
        {true});
    EXPECT_FALSE(DArchiviPermissionInForce(m_db));
    EXPECT_EQ(DArchiviPermission(m_db, 1, 5, m_archive, 0), 1);
    EXPECT_EQ(DArchiviPermission(nullptr, 1, 5, m_archive, 0), 0);
}

TEST_P(PermissionTest, TheNearestSettingOfTheLoginAndItsRolesDecides)
{
    if (!IsPostgres()) {
        // A single-user file: whatever the table holds, everything is allowed.
        Set(QStringLiteral("x"), true, m_archive, 2);
        EXPECT_EQ(DArchiviPermission(m_db, 1, 5, m_archive, 0), 1);
        return;
    }
    EXPECT_EQ(Check(), 1) << "an empty table allows everything";

    enum Who { login, roleA, roleB };
    struct Row
    {
        Who who;
        int level; // 0 the archive, 1 its folder, 2 the database
        int access;
    };
    const struct
    {
        const char* what;
        QList<Row> rows;
        int expected;
    } cases[] = {
        {"login allow beats role deny", {{login, 0, 1}, {roleA, 0, 2}}, 1},
        {"role allow with role deny refuses", {{roleA, 0, 1}, {roleB, 0, 2}}, 0},
        {"parent deny beats database allow", {{login, 1, 2}, {login, 2, 1}}, 0},
        {"role at the archive beats login at the parent", {{roleA, 0, 1}, {login, 1, 2}}, 1},
        {"database level when nothing nearer", {{roleB, 2, 1}}, 1},
        {"nothing set refuses", {}, 0},
    };
    for (const auto& c : cases) {
        m_db->Execute(QStringLiteral("DELETE FROM [DatabasePermission]"));
        // A row of another kind keeps the permissions in force.
        Set(m_login, true, 0, 1, 3);
        for (const Row& r : c.rows)
            Set(r.who == login ? m_login : (r.who == roleA ? m_roleA : m_roleB), r.who == login,
                r.level == 0 ? m_archive : (r.level == 1 ? m_folder : 0), r.access);
        EXPECT_EQ(Check(), c.expected) << c.what;
    }
}

TEST_P(PermissionTest, AdministratorsAndOwnersAreNotRestrictedAndFailuresRefuse)
{
    if (!IsPostgres()) {
        DArchiviPermissionInfo info(m_db, m_archive);
        EXPECT_FALSE(info.IsAdministrator());
        EXPECT_TRUE(info.GetCurUser().isEmpty());
        return;
    }
    Set(m_login, true, 0, 2);
    EXPECT_EQ(Check(), 0);
    // The test cluster's own login is a superuser.
    DArchiviPermissionResetInForce(m_db);
    EXPECT_EQ(DArchiviPermission(m_db, 1, 5, m_archive, 0), 1);
    DArchiviPermissionInfo info(m_user, m_archive);
    EXPECT_EQ(info.GetCurUser(), m_login);
    EXPECT_FALSE(info.IsAdministrator());
    EXPECT_TRUE(info.GetRoles().contains(m_roleA));

    // The owner of the archive, not of its folder.
    m_db->Update(m_login, QStringLiteral("Owner"), QStringLiteral("Archivi"),
        QStringLiteral("[Id]=?"), {qlonglong(m_archive)});
    EXPECT_EQ(Check(), 1);
    Set(m_login, true, m_folder, 2, 3);
    DArchiviPermissionResetInForce(m_user);
    EXPECT_EQ(DArchiviPermission(m_user, 1, 3, m_folder, 0), 0);

    // A question that fails refuses.
    m_db->Update(QVariant(), QStringLiteral("Owner"), QStringLiteral("Archivi"));
    Set(m_login, true, 0, 1, 1);
    EXPECT_EQ(Check(1), 1);
    m_db->Execute(
        QStringLiteral("ALTER TABLE [DatabasePermission] RENAME TO [DatabasePermissionX]"));
    EXPECT_EQ(DArchiviPermission(m_user, 1, 1, m_archive, 0), 0);
    DArchiviPermissionResetInForce(m_user);
    EXPECT_TRUE(DArchiviPermissionInForce(m_user));
    EXPECT_EQ(DArchiviPermission(m_user, 1, 1, m_archive, 0), 0);
    m_db->Execute(
        QStringLiteral("ALTER TABLE [DatabasePermissionX] RENAME TO [DatabasePermission]"));
}

TEST_P(PermissionTest, TheOpenArchiveAsksItsOwnList)
{
    if (!IsPostgres()) {
        Set(QStringLiteral("x"), true, m_archive, 2);
        std::unique_ptr<DArchivi> archive(DArchiviOpen(m_db, m_archive, 0));
        ASSERT_TRUE(archive);
        EXPECT_TRUE(archive->IsPermission(3, 0));
        EXPECT_FALSE(archive->IsReadOnly());
        return;
    }
    Set(m_roleA, false, m_archive, 2);
    std::unique_ptr<DArchivi> refused(DArchiviOpen(m_user, m_archive, 0));
    EXPECT_FALSE(refused);
    EXPECT_EQ(m_messages->texts.value(0),
        QStringLiteral("Non si hanno sufficienti permessi per aprire 'Computo di prova'!"));
    m_db->Execute(QStringLiteral("DELETE FROM [DatabasePermission]"));
    Set(m_login, true, m_archive, 1);
    Set(m_login, true, 0, 1, 1);
    Set(m_roleB, false, m_folder, 2, 1);
    DArchiviPermissionResetInForce(m_user);
    std::unique_ptr<DArchivi> archive(DArchiviOpen(m_user, m_archive, 0));
    ASSERT_TRUE(archive);
    // Kind 1 is unset at the archive, so the database level gives it, not the folder.
    EXPECT_TRUE(archive->IsPermission(1, 0));
    EXPECT_FALSE(archive->IsPermission(3, 0));
    EXPECT_FALSE(archive->IsReadOnly());
}

ARCHIVI_BACKENDS(PermissionTest);
