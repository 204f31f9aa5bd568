#include "ArchiviTestFixture.h"

#include <archivi/DArchiviPermissionEdit.h>

#include <kernix/DXMLValue.h>

#include <lattix/DGCtrlButton.h>
#include <lattix/LattixDataRow.h>

#include <tabex/TabexAdmin.h>
#include <tabex/TabexException.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

namespace {

// The grid rows of the test estimate type (1): the type, its four kinds, and
// components 25 and 26 with three kinds each.
int rowOf(DArchiviPermissionGrid& grid, int type, int component, int kind)
{
    for (int r = grid.RowFirst(); r <= grid.RowLast(); ++r) {
        const int i = grid.ItemOfRow(r);
        const DArchiviPermissionItem& item = grid.GetItems().at(i);
        if (item.m_nArchiveType == type && item.m_nComponent == component
            && item.m_nPermission == kind)
            return r;
    }
    return -1;
}

int access(DArchiviPermissionGrid& grid, int component, int kind)
{
    return grid.GetItems().at(grid.ItemOfRow(rowOf(grid, 1, component, kind))).m_nEditAccess;
}

} // namespace

TEST(PermissionGrid, TheListIsATreeAndTypeRowsSetWhatTheyHead)
{
    DArchiviPermissionGrid grid;
    grid.LoadPermissionList(1, 1);
    // Type row, kinds 5 1 3 4 (no "Creare archivi" for one archive), two
    // components with three kinds each.
    ASSERT_EQ(grid.GetItems().size(), 1 + 4 + 2 * 4);
    LattixDataRow* type = grid.DataRowGetFirst();
    ASSERT_TRUE(type);
    EXPECT_EQ(type->GetNext(), nullptr);
    int children = 0;
    for (LattixDataRow* c = type->GetFirstChildren(); c; c = c->GetNext()) {
        ++children;
        const DArchiviPermissionItem& item = grid.GetItems().at(int(c->GetId()));
        int grandChildren = 0;
        for (LattixDataRow* g = c->GetFirstChildren(); g; g = g->GetNext())
            ++grandChildren;
        EXPECT_EQ(grandChildren, item.m_nComponent ? 3 : 0);
    }
    EXPECT_EQ(children, 6);
    EXPECT_EQ(grid.OnTreeGetImage(rowOf(grid, 1, 0, 0), 0), 3);
    EXPECT_EQ(grid.OnTreeGetImage(rowOf(grid, 1, 25, 0), 0), 1);
    EXPECT_EQ(grid.OnTreeGetImage(rowOf(grid, 1, 25, 5), 0), 0);

    grid.SetAccess(grid.ItemOfRow(rowOf(grid, 1, 0, 0)), 1);
    for (const DArchiviPermissionItem& item : grid.GetItems())
        EXPECT_EQ(item.m_nEditAccess, 1) << item.m_strCaption.toStdString();
    grid.SetAccess(grid.ItemOfRow(rowOf(grid, 1, 25, 0)), 2);
    EXPECT_EQ(access(grid, 25, 5), 2);
    EXPECT_EQ(access(grid, 25, 1), 2);
    EXPECT_EQ(access(grid, 26, 5), 1);
    EXPECT_EQ(access(grid, 0, 5), 1);
    EXPECT_EQ(access(grid, 0, 0), 0) << "the type row shows a mixed group unticked";

    DArchiviPermissionItems copy;
    grid.GetPermissionList(copy);
    EXPECT_EQ(copy.size(), grid.GetItems().size());
}

TEST(PermissionGrid, BoxesAndRowCommandsChangeTheEditedAccess)
{
    DArchiviPermissionGrid grid;
    grid.LoadPermissionList(1, 1);
    grid.SetEditable(true);
    QSignalSpy modified(&grid, &DArchiviPermissionGrid::ModifiedChanged);
    grid.resize(400, 400);
    grid.show();
    QApplication::setActiveWindow(&grid);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const int row = rowOf(grid, 1, 0, 5);
    ASSERT_TRUE(grid.MoveFocus(row, 1, 1, 1, 0));
    auto* button = dynamic_cast<DGCtrlButton*>(grid.GetCurrentEdit());
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    ASSERT_TRUE(grid.MoveFocus(LattixCore::NoIndex, LattixCore::NoIndex, 1, 1, 0));
    EXPECT_EQ(access(grid, 0, 5), 1);
    EXPECT_EQ(grid.IsModified(), 1);
    EXPECT_EQ(modified.count(), 1);

    EXPECT_EQ(grid.OnRowCommand(DArchiviPermissionGrid::cmdNega, rowOf(grid, 1, 26, 0)), 1);
    EXPECT_EQ(access(grid, 26, 5), 2);
    EXPECT_EQ(access(grid, 26, 4), 2);
    EXPECT_EQ(access(grid, 25, 5), 0);
    LattixCmdState state;
    grid.SetEditable(false);
    grid.OnRowCanCommand(DArchiviPermissionGrid::cmdConsenti, rowOf(grid, 1, 0, 1), state);
    EXPECT_FALSE(state.enabled);
    grid.OnRowCommand(DArchiviPermissionGrid::cmdConsenti, rowOf(grid, 1, 0, 1));
    EXPECT_EQ(access(grid, 0, 1), 0) << "a grid that cannot be edited ignores the command";
}

TEST(PermissionFile, ItemsAreWrittenAsGrantAndDenyAndReadBack)
{
    DArchiviPermissionItems items;
    items.Populate(1, 0, 0);
    items.SetPermission(5, 0, 1, 1);
    items.SetPermission(3, 0, 1, 2);
    items.SetPermission(1, 25, 1, 1);
    for (DArchiviPermissionItem& item : items)
        item.m_nAccess = item.m_nEditAccess;
    DXMLDocumentPtr document = DXMLCreate();
    const DXMLNodePtr root = DXMLCreate(document, "bronteldatabasepermission");
    const DXMLNodePtr user = DXMLCreate(DXMLCreate(root, "users"), "user");
    items.SaveXML(user);
    QString text;
    DXMLSave(document, text);
    EXPECT_TRUE(text.contains(QStringLiteral("<grant type=\"5\" archive=\"1\"/>")))
        << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("<deny type=\"3\" archive=\"1\"/>")));
    EXPECT_TRUE(
        text.contains(QStringLiteral("<grant type=\"1\" component=\"25\" archive=\"1\"/>")));

    // Read back, with a grant and a deny of one key, an element without type and
    // a kind the list does not offer.
    const DXMLNodePtr extra = DXMLCreate(user, "deny");
    DXMLSetAttrib(extra, "type", 5);
    DXMLSetAttrib(extra, "archive", 1);
    DXMLSetAttrib(DXMLCreate(user, "grant"), "archive", 1);
    const DXMLNodePtr unknown = DXMLCreate(user, "grant");
    DXMLSetAttrib(unknown, "type", 9);
    DXMLSetAttrib(unknown, "archive", 1);
    DArchiviPermissionItems read;
    read.Populate(1, 0, 0);
    read.LoadXML(user);
    auto edited = [&](int kind, int component) {
        for (const DArchiviPermissionItem& item : read)
            if (item.m_nPermission == kind && item.m_nComponent == component)
                return item.m_nEditAccess;
        return -1;
    };
    EXPECT_EQ(edited(5, 0), 2) << "denied as well as granted: denied";
    EXPECT_EQ(edited(3, 0), 2);
    EXPECT_EQ(edited(1, 25), 1);
    EXPECT_EQ(edited(1, 0), 0);
}

class PermissionEditTest : public ArchiviBackendTest
{
protected:
    void SetUp() override
    {
        ArchiviBackendTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_folder = AddRow(0, 250, QStringLiteral("Cartella"));
        m_archive = AddRow(m_folder, 1, QStringLiteral("Stima"));
        const QString suffix = QStringLiteral("%1_%2")
                                   .arg(QCoreApplication::applicationPid())
                                   .arg(QRandomGenerator::global()->generate() % 100000);
        m_login = QStringLiteral("archivi_editore_") + suffix;
        m_role = QStringLiteral("archivi_ruolo_") + suffix;
        if (IsPostgres()) {
            TabexUsers::AddUser(*m_db, TabexUsers::kindPassword, m_login, QStringLiteral("Segr-1"));
            TabexUsers::AddDatabaseAccess(*m_db, m_login);
            TabexGroups::AddGroup(*m_db, m_role);
            TabexUsers::AddGroupMember(*m_db, m_role, m_login);
        }
    }
    void TearDown() override
    {
        if (IsPostgres() && m_db) {
            TabexGroups::RemoveGroup(*m_db, m_role);
            TabexUsers::RemoveUser(*m_db, m_login);
        }
        ArchiviBackendTest::TearDown();
    }
    void Set(const QString& name, bool isUser, long level, int kind, int access, int component = 0)
    {
        m_db->Execute(QStringLiteral("INSERT INTO [DatabasePermission] ([UserName], [IsUser], "
                                     "[Archive], [Permission], [Component], [Access], "
                                     "[IdArchivio]) VALUES (?, ?, 1, ?, ?, ?, ?)"),
            {name, isUser, kind, component, access,
                level ? QVariant(qlonglong(level)) : QVariant()});
    }
    QStringList Rows(const QString& condition, const QVariantList& parameters = {})
    {
        QStringList rows;
        QSqlQuery q = m_db->Query(QStringLiteral("SELECT [UserName], [IsUser], [Archive], "
                                                 "[Permission], [Component], [Access] FROM "
                                                 "[DatabasePermission] WHERE ")
                + condition,
            parameters);
        while (q.next())
            rows << QStringLiteral("%1 %2 %3/%4/%5=%6")
                        .arg(q.value(0).toString())
                        .arg(q.value(1).toBool() ? 1 : 0)
                        .arg(q.value(2).toInt())
                        .arg(q.value(3).toInt())
                        .arg(q.value(4).toInt())
                        .arg(q.value(5).toInt());
        rows.sort();
        return rows;
    }

    long m_folder = 0;
    long m_archive = 0;
    QString m_login, m_role;
};

namespace {

class Page : public CPermissionDialog
{
public:
    QList<QPair<QString, int>> answers;

protected:
    bool SelectUser(int, QString& name, int& isUser) override
    {
        if (answers.isEmpty())
            return false;
        const auto answer = answers.takeFirst();
        name = answer.first;
        isUser = answer.second;
        return true;
    }
};

} // namespace

TEST_P(PermissionEditTest, TheProtectionPageInheritsEditsAndAppliesInOneGo)
{
    // Permissions in force: a row of the login at the folder.
    Set(m_login, true, m_folder, 5, 1);
    Set(m_login, true, m_folder, 3, 2);
    Page page;
    page.m_pDatabase = m_db;
    page.m_lIdArchivio = m_archive;
    page.m_nArchiveType = 1;
    page.OnInitDialog();
    EXPECT_TRUE(page.m_pInherit->isChecked());
    ASSERT_EQ(page.m_aUsers.size(), 1);
    EXPECT_EQ(page.m_aUsers[0].strName, m_login);
    EXPECT_FALSE(page.m_pAdd->isEnabled());
    EXPECT_EQ(page.m_pGrid->GetItems().size(), 13);

    // Own entries from here: the inherited ones, then a group with the login's
    // name beside the login itself, and the login again selects its entry.
    page.OnInherit(false);
    EXPECT_TRUE(page.m_pAdd->isEnabled());
    page.answers = {{m_login, 1}, {m_login, 0}};
    page.OnAdd();
    EXPECT_EQ(page.m_aUsers.size(), 1);
    EXPECT_EQ(page.m_pList->currentRow(), 0);
    page.OnAdd();
    ASSERT_EQ(page.m_aUsers.size(), 2);
    // The group gets the deny of deleting on the component 25.
    page.m_pList->setCurrentRow(1);
    const int index = page.m_pGrid->ItemOfRow(rowOf(*page.m_pGrid, 1, 25, 0));
    page.m_pGrid->SetAccess(index, 2);
    ASSERT_EQ(page.OnApply(), 1);
    EXPECT_EQ(Rows(QStringLiteral("[IdArchivio]=?"), {qlonglong(m_archive)}),
        (QStringList {QStringLiteral("%1 0 1/0/25=2").arg(m_login),
            QStringLiteral("%1 0 1/1/25=2").arg(m_login),
            QStringLiteral("%1 0 1/4/25=2").arg(m_login),
            QStringLiteral("%1 0 1/5/25=2").arg(m_login),
            QStringLiteral("%1 1 1/3/0=2").arg(m_login),
            QStringLiteral("%1 1 1/5/0=1").arg(m_login)}));

    // Read again: own entries, not inheriting.
    Page again;
    again.m_pDatabase = m_db;
    again.m_lIdArchivio = m_archive;
    again.m_nArchiveType = 1;
    again.OnInitDialog();
    EXPECT_FALSE(again.m_pInherit->isChecked());
    EXPECT_EQ(again.m_aUsers.size(), 2);

    // Inheriting again and applying leaves the archive without rows of its own.
    again.OnInherit(true);
    ASSERT_EQ(again.OnApply(), 1);
    EXPECT_TRUE(Rows(QStringLiteral("[IdArchivio]=?"), {qlonglong(m_archive)}).isEmpty());
    EXPECT_EQ(Rows(QStringLiteral("[IdArchivio]=?"), {qlonglong(m_folder)}).size(), 2);

    // The new owner is not restricted.
    again.OnInherit(false);
    again.answers = {{m_login, 1}};
    again.OnChangeOwner();
    EXPECT_EQ(again.m_pOwner->text(), m_login);
    ASSERT_EQ(again.OnApply(), 1);
    QString owner;
    m_db->Lookup(owner, QStringLiteral("Owner"), QStringLiteral("Archivi"),
        QStringLiteral("[Id]=?"), {qlonglong(m_archive)});
    EXPECT_EQ(owner, m_login);
    if (IsPostgres()) {
        Page owned;
        owned.m_pDatabase = m_db;
        owned.m_lIdArchivio = m_archive;
        owned.m_nArchiveType = 1;
        owned.OnInitDialog();
        ASSERT_FALSE(owned.m_aUsers.isEmpty());
        EXPECT_EQ(owned.m_aUsers[0].bUnrestricted, 1);
    }
}

TEST_P(PermissionEditTest, AFailingApplyChangesNothing)
{
    Set(m_login, true, m_archive, 5, 1);
    // A table that refuses a deny.
    if (IsPostgres())
        m_db->Execute(QStringLiteral(
            "ALTER TABLE [DatabasePermission] ADD CONSTRAINT [SoloConsenti] CHECK ([Access] < 2)"));
    else
        m_db->Execute(QStringLiteral(
            "CREATE TRIGGER [SoloConsenti] BEFORE INSERT ON [DatabasePermission] WHEN "
            "NEW.[Access] >= 2 BEGIN SELECT RAISE(ABORT, 'rifiutato'); END"));
    Page page;
    page.m_pDatabase = m_db;
    page.m_lIdArchivio = m_archive;
    page.m_nArchiveType = 1;
    page.OnInitDialog();
    ASSERT_EQ(page.m_aUsers.size(), 1);
    // An allow written before the refused deny must not stay either.
    page.m_pGrid->SetAccess(page.m_pGrid->ItemOfRow(rowOf(*page.m_pGrid, 1, 0, 1)), 1);
    page.m_pGrid->SetAccess(page.m_pGrid->ItemOfRow(rowOf(*page.m_pGrid, 1, 0, 3)), 2);
    EXPECT_EQ(page.OnApply(), 0);
    EXPECT_EQ(Rows(QStringLiteral("[IdArchivio]=?"), {qlonglong(m_archive)}),
        QStringList {QStringLiteral("%1 1 1/5/0=1").arg(m_login)});
    EXPECT_TRUE(m_messages->texts.value(0).startsWith(QStringLiteral("Impossibile applicare")));
    EXPECT_FALSE(m_db->IsTrans());
}

TEST_P(PermissionEditTest, APermissionFileIsWrittenAndReadBackOnTheServersRoles)
{
    if (!IsPostgres()) {
        // A single-user file has no logins or roles to write.
        DXMLDocumentPtr document = DXMLCreate();
        const DXMLNodePtr users
            = DXMLCreate(DXMLCreate(document, "bronteldatabasepermission"), "users");
        TabexUsers none;
        DArchiviPermissionSaveXML(*m_db, none, users, 1);
        EXPECT_EQ(DXMLCount(users, "user"), 0);
        return;
    }
    Set(m_login, true, 0, 5, 1);
    Set(m_login, true, 0, 3, 2);
    Set(m_role, false, 0, 1, 1, 25);
    TabexUsers users;
    users.LoadAccess(*m_db);
    TabexGroups groups;
    groups.Load(*m_db);
    DXMLDocumentPtr document = DXMLCreate();
    const DXMLNodePtr root = DXMLCreate(document, "bronteldatabasepermission");
    const DXMLNodePtr usersNode = DXMLCreate(root, "users");
    const DXMLNodePtr groupsNode = DXMLCreate(root, "groups");
    DArchiviPermissionSaveXML(*m_db, users, usersNode, 1);
    DArchiviPermissionSaveXML(*m_db, groups, users, groupsNode, 1);
    QString text;
    DXMLSave(document, text);
    // The server's roles are shared by the test programs that run at once: only
    // this test's own role goes back to the server.
    static const QRegularExpression otherGroups(
        QStringLiteral("<group name=\"([^\"]*)\"(/>|>.*?</group>)"),
        QRegularExpression::DotMatchesEverythingOption);
    for (qsizetype at = 0;;) {
        const QRegularExpressionMatch m = otherGroups.match(text, at);
        if (!m.hasMatch())
            break;
        if (m.captured(1) == m_role) {
            at = m.capturedEnd();
            continue;
        }
        text.remove(m.capturedStart(), m.capturedLength());
        at = m.capturedStart();
    }
    EXPECT_TRUE(text.contains(QStringLiteral("<user name=\"%1\"><grant type=\"5\" archive=\"1\"/>"
                                             "<deny type=\"3\" archive=\"1\"/></user>")
                                  .arg(m_login)))
        << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("<group name=\"%1\"><grant type=\"1\" "
                                             "component=\"25\" archive=\"1\"/><user name=\"%2\"/>")
                                  .arg(m_role, m_login)));

    // The role goes and comes back from the file with its member and settings.
    const QStringList before = Rows(QStringLiteral("[IdArchivio] IS NULL"));
    TabexGroups::RemoveGroup(*m_db, m_role);
    m_db->Execute(QStringLiteral("DELETE FROM [DatabasePermission]"));
    TabexGroups fresh;
    fresh.Load(*m_db);
    ASSERT_FALSE(fresh.IsGroup(m_role));
    DXMLDocumentPtr read = DXMLOpenText(text);
    const DXMLNodePtr readRoot = DXMLSelectSingle(read, "bronteldatabasepermission");
    DArchiviPermissionLoadXML(*m_db, fresh, users, DXMLSelectSingle(readRoot, "groups"), 1);
    DArchiviPermissionLoadXML(*m_db, users, DXMLSelectSingle(readRoot, "users"), 1);
    EXPECT_EQ(Rows(QStringLiteral("[IdArchivio] IS NULL")), before);
    fresh.Load(*m_db);
    EXPECT_TRUE(fresh.IsGroup(m_role));
    EXPECT_TRUE(users.GetGroupUsers(*m_db, m_role).contains(m_login));

    // A role name that is no plain name never reaches the server, and nothing of
    // the file is written.
    DXMLDocumentPtr evil = DXMLOpenText(QStringLiteral(
        "<bronteldatabasepermission><groups><group name=\"ok_%1\"><grant type=\"5\" "
        "archive=\"1\"/></group><group name=\"x&quot;; DROP TABLE Archivi; --\"/></groups>"
        "</bronteldatabasepermission>")
                                            .arg(m_role));
    const QStringList kept = Rows(QStringLiteral("1=1"));
    EXPECT_THROW(
        DArchiviPermissionLoadXML(*m_db, fresh, users,
            DXMLSelectSingle(DXMLSelectSingle(evil, "bronteldatabasepermission"), "groups"), 1),
        TabexException);
    EXPECT_EQ(Rows(QStringLiteral("1=1")), kept);
    fresh.Load(*m_db);
    EXPECT_FALSE(fresh.IsGroup(QStringLiteral("ok_") + m_role));
    EXPECT_EQ(Count(QStringLiteral("Archivi")), 2);
}

ARCHIVI_BACKENDS(PermissionEditTest);
