// The users and groups of a shared database: groups made and dropped at once,
// the administrators' group kept, and the pending changes written in one
// transaction that a failed OK leaves undone and a second OK writes once.

#include "ShellTestFixture.h"

#include <mainframe/CMainFrame.h>
#include <users/CDatabaseAccessDialog.h>

#include <archivi/DArchiviPermission.h>

#include <tabex/TabexAdmin.h>

#include <QRandomGenerator>

namespace {

class UsersTest : public ShellTest
{
protected:
    void TearDown() override
    {
        for (const QString& role : std::as_const(m_roles))
            try {
                TabexGroups::RemoveGroup(*m_db, role);
            } catch (const DException&) {
            }
        ShellTest::TearDown();
    }
    QString NewRoleName()
    {
        const QString name
            = QStringLiteral("qv_gruppo_%1").arg(QRandomGenerator::global()->generate() % 1000000);
        m_roles << name;
        return name;
    }
    QStringList m_roles;
};

} // namespace

TEST_P(UsersTest, GroupsAreMadeAndDroppedAtOnceButNeverTheAdministrators)
{
    CDatabaseAccessDialog dialog(Frame(), m_db);
    EXPECT_FALSE(dialog.AddGroup(QString()));
    EXPECT_EQ(m_messages->texts, QStringList {QStringLiteral("Il nome non può essere vuoto")});
    const QString role = NewRoleName();
    ASSERT_TRUE(dialog.AddGroup(role));
    TabexGroups groups;
    groups.Load(*m_db);
    EXPECT_TRUE(groups.IsGroup(role));
    // The administrators' group, in any case, stays.
    dialog.Groups().append({QStringLiteral("quarvelADMIN"), {}, false, {}});
    m_messages->texts.clear();
    EXPECT_FALSE(dialog.RemoveGroup(int(dialog.Groups().size()) - 1));
    EXPECT_EQ(m_messages->texts,
        QStringList {QStringLiteral("Non è possibile eliminare il gruppo 'QuarvelAdmin'")});
    dialog.reject();
    groups.Load(*m_db);
    EXPECT_TRUE(groups.IsGroup(role)) << "Cancel keeps the groups made";
    // Dropped at once.
    CDatabaseAccessDialog again(Frame(), m_db);
    int row = -1;
    for (int i = 0; i < again.Groups().size(); ++i)
        if (again.Groups().at(i).m_strName == role)
            row = i;
    ASSERT_GE(row, 0);
    ASSERT_TRUE(again.RemoveGroup(row));
    groups.Load(*m_db);
    EXPECT_FALSE(groups.IsGroup(role));
}

TEST_P(UsersTest, AFailedOkWritesNothingAndASecondOkWritesEverythingOnce)
{
    const QString role = NewRoleName();
    TabexGroups::AddGroup(*m_db, role);
    CDatabaseAccessDialog dialog(Frame(), m_db);
    int row = -1;
    for (int i = 0; i < dialog.Groups().size(); ++i)
        if (dialog.Groups().at(i).m_strName == role)
            row = i;
    ASSERT_GE(row, 0);
    CDatabaseAccessGroupItem& group = dialog.Groups()[row];
    // Two permissions granted, and a member that is no login of the server.
    for (int kind : {2, 5}) {
        DArchiviPermissionItem item;
        item.m_nArchiveType = 0;
        item.m_nPermission = kind;
        item.m_nAccess = 0;
        item.m_nEditAccess = 1;
        group.m_aPermissions.append(item);
    }
    group.m_bModified = true;
    group.m_aMembers.append(
        {QStringLiteral("qv_nessuno_inesistente"), QStringLiteral("x"), false, true});
    const QString rows = QStringLiteral("[UserName]=? AND [IsUser]=?");
    EXPECT_FALSE(dialog.ApplyChanges());
    EXPECT_EQ(m_messages->texts.size(), 1);
    EXPECT_EQ(Count(QStringLiteral("DatabasePermission"), rows, {role, false}), 0);
    EXPECT_TRUE(dialog.Groups()[row].m_bModified);

    // The member left out: OK writes the permissions, once.
    dialog.Groups()[row].m_aMembers.first().m_bMember = false;
    EXPECT_TRUE(dialog.ApplyChanges());
    EXPECT_EQ(Count(QStringLiteral("DatabasePermission"), rows, {role, false}), 2);
    EXPECT_FALSE(dialog.Groups()[row].m_bModified);
    EXPECT_TRUE(dialog.ApplyChanges());
    EXPECT_EQ(Count(QStringLiteral("DatabasePermission"), rows, {role, false}), 2);
}

INSTANTIATE_TEST_SUITE_P(
    PostgreSQL, UsersTest, ::testing::Values(Backend::PostgreSQL), BackendName);
