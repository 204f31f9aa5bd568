#include "TabexTestDatabase.h"

#include <tabex/TabexAdmin.h>
#include <tabex/TabexConnect.h>

#include <kernix/DRegistry.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

namespace {

QString g_chosenFile;
QString g_newPassword;

QString chooseFile(QWidget*, bool)
{
    return g_chosenFile;
}

bool askPassword(QWidget*, QString& password)
{
    password = g_newPassword;
    return true;
}

QPushButton* okButton(QDialog& dialog)
{
    return dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
}

// The configuration file and the user's settings of each test are its own.
class DialogSettings
{
public:
    explicit DialogSettings(const QTemporaryDir& dir)
    {
        DConfigRegistry::SetConfigFileName(dir.filePath(QStringLiteral("Quarvel.ini")));
        DRegistry user;
        for (int i = 0; i < 10; ++i)
            user.DeleteValue(QStringLiteral("Database"), QStringLiteral("JetName%1").arg(i));
    }
    static void Config(const QString& entry, const QString& value)
    {
        DConfigRegistry().WriteProfileStringA(QStringLiteral("Database"), entry, value);
    }
    static QString Read(const QString& entry)
    {
        return DConfigRegistry().GetProfileStringA(QStringLiteral("Database"), entry);
    }
};

class DialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_settings = std::make_unique<DialogSettings>(m_dir);
        asked.clear();
        TabexSetAskProcedure([](unsigned id, const QString&) {
            asked << id;
            return true;
        });
    }
    void TearDown() override
    {
        TabexSetAskProcedure(nullptr);
        TabexConnectMSJet::SetFileChooser(nullptr);
        TabexConnectSQLServer::SetPasswordAsker(nullptr);
    }
    QTemporaryDir m_dir;
    std::unique_ptr<DialogSettings> m_settings;
    static inline QList<unsigned> asked;
};

} // namespace

TEST_F(DialogTest, ChangePasswordConfirmsOnlyEqualTextsThatAreNotEmpty)
{
    const struct
    {
        const char* password;
        const char* confirm;
        bool accepted;
        unsigned message;
    } cases[] = {
        {"Segreta1", "Segreta1", true, 0},
        {"", "", false, TabexString::EmptyPassword},
        {"abc", "ABC", false, TabexString::PasswordNotConfirmed},
        {"abc", "", false, TabexString::PasswordNotConfirmed},
    };
    for (const auto& c : cases) {
        asked.clear();
        TabexChangePassword dialog;
        dialog.open();
        QTest::keyClicks(dialog.PasswordEdit(), QString::fromUtf8(c.password));
        QTest::keyClicks(dialog.ConfirmEdit(), QString::fromUtf8(c.confirm));
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << c.password;
        EXPECT_EQ(dialog.isVisible(), !c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(asked.isEmpty());
            EXPECT_EQ(dialog.m_strPassword, QString::fromUtf8(c.password));
        } else {
            EXPECT_EQ(asked, QList<unsigned> {c.message});
        }
    }
}

TEST_F(DialogTest, OptionPageEnablingAndStoredForm)
{
    DialogSettings::Config(QStringLiteral("Protect"), QStringLiteral("7"));
    for (int i = 0; i < 4; ++i)
        DialogSettings::Config(
            QStringLiteral("ListDatabase%1").arg(i), QStringLiteral("Vecchio%1").arg(i));
    QTabWidget sheet;
    TabexConnectOption* page = TabexOptionConnect(&sheet);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(sheet.count(), 1);
    EXPECT_TRUE(page->LoginRadio()->isChecked()); // 7 counts as 1
    EXPECT_EQ(page->ListText(), QStringLiteral("Vecchio0\r\nVecchio1\r\nVecchio2\r\nVecchio3"));

    EXPECT_TRUE(page->CreateJetCheck()->isChecked());
    QTest::mouseClick(page->JetCheck(), Qt::LeftButton);
    EXPECT_FALSE(page->CreateJetCheck()->isChecked());
    EXPECT_FALSE(page->CreateJetCheck()->isEnabled());
    EXPECT_FALSE(page->JetNameMaxBox()->isEnabled());

    EXPECT_FALSE(page->ServerBox()->isEnabled());
    QTest::mouseClick(page->ServerCheck(), Qt::LeftButton);
    EXPECT_TRUE(page->ServerBox()->isEnabled());
    page->ServerBox()->setEditText(QStringLiteral("( LOCALE )"));

    TabexConnectOption::SetListEditor([](QWidget*, QString& list) {
        list = QStringLiteral("  Lavori \r\n\r\nArchivio\r\n   \r\n");
        return true;
    });
    QTest::mouseClick(page->ListButton(), Qt::LeftButton);
    TabexConnectOption::SetListEditor(nullptr);

    page->TimeoutEdit()->setText(QStringLiteral("-1"));
    EXPECT_FALSE(page->OnOK());
    EXPECT_EQ(asked, QList<unsigned> {TabexString::TimeoutNegative});
    EXPECT_TRUE(DialogSettings::Read(QStringLiteral("SelJET")).isEmpty()); // nothing written

    page->TimeoutEdit()->setText(QStringLiteral("0"));
    ASSERT_TRUE(page->OnOK());
    EXPECT_EQ(DialogSettings::Read(QStringLiteral("SelJET")), QStringLiteral("0"));
    EXPECT_EQ(DialogSettings::Read(QStringLiteral("CreateJET")), QStringLiteral("0"));
    EXPECT_EQ(DialogSettings::Read(QStringLiteral("SelServer")), QStringLiteral("0"));
    EXPECT_EQ(DialogSettings::Read(QStringLiteral("Timeout")), QStringLiteral("0"));
    EXPECT_EQ(DialogSettings::Read(QStringLiteral("Server")), QString());
    EXPECT_EQ(DialogSettings::Read(QStringLiteral("ListDatabase0")), QStringLiteral("Lavori"));
    EXPECT_EQ(DialogSettings::Read(QStringLiteral("ListDatabase1")), QStringLiteral("Archivio"));
    EXPECT_EQ(DialogSettings::Read(QStringLiteral("ListDatabase2")), QString());
    EXPECT_EQ(DialogSettings::Read(QStringLiteral("ListDatabase3")), QString());
}

TEST_F(DialogTest, OptionPageMissingFixedDatabaseIsRefused)
{
    QTabWidget sheet;
    TabexConnectOption* page = TabexOptionConnect(&sheet);
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(page->DatabaseCheck(), Qt::LeftButton);
    EXPECT_FALSE(page->OnOK());
    EXPECT_EQ(asked, QList<unsigned> {TabexString::DatabaseNameMissing});
}

TEST_F(DialogTest, OptionPageIsNotOfferedWithoutAWritableFile)
{
    DConfigRegistry::SetConfigFileName(m_dir.filePath(QStringLiteral("manca/Quarvel.ini")));
    QTabWidget sheet;
    EXPECT_EQ(TabexOptionConnect(&sheet), nullptr);
    EXPECT_EQ(sheet.count(), 0);
}

TEST_F(DialogTest, NewSQLiteFileIsCreatedAndOpened)
{
    g_chosenFile = m_dir.filePath(QStringLiteral("Nuovo.qvl"));
    ASSERT_FALSE(QFileInfo::exists(g_chosenFile));
    TabexConnectMSJet::SetFileChooser(chooseFile);
    TabexDatabase db;
    TabexConnect dialog;
    dialog.m_pDatabase = &db;
    dialog.m_bCheck = 0;
    dialog.open();
    ASSERT_TRUE(dialog.JetPage()->isVisible());
    EXPECT_FALSE(dialog.ServerPage()->isVisible());
    EXPECT_EQ(dialog.JetPage()->SizeLabel()->text(), QStringLiteral("Non determinabile"));

    // OK without a file: the dialog asks for one and stays.
    QTest::mouseClick(okButton(dialog), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(asked, QList<unsigned> {TabexString::UseCreateOrBrowse});

    QTest::mouseClick(dialog.JetPage()->CreateButton(), Qt::LeftButton);
    EXPECT_TRUE(QFileInfo::exists(g_chosenFile));
    EXPECT_EQ(dialog.JetPage()->NameBox()->currentText(), g_chosenFile);
    EXPECT_EQ(dialog.JetPage()->SizeLabel()->text(), QStringLiteral("0 MB"));
    QTest::mouseClick(dialog.JetPage()->ExclusiveCheck(), Qt::LeftButton);
    QTest::mouseClick(okButton(dialog), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(db.IsOpen());
    const TabexConnectionString cs(db.GetName());
    EXPECT_EQ(cs.GetDataSource(), g_chosenFile);
    EXPECT_EQ(cs.Get(QStringLiteral("Mode")), QStringLiteral("Share Deny Read|Share Deny Write"));
    EXPECT_EQ(DRegistry().GetProfileStringA(QStringLiteral("Database"), QStringLiteral("JetName0")),
        g_chosenFile);
}

TEST_F(DialogTest, OKNeverEndsOnADatabaseThatCouldNotBeOpened)
{
    TabexDatabase db;
    TabexConnect dialog;
    dialog.m_pDatabase = &db;
    dialog.m_bCheck = 0;
    dialog.open();
    dialog.JetPage()->NameBox()->setEditText(m_dir.filePath(QStringLiteral("manca.qvl")));
    QTest::mouseClick(okButton(dialog), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(asked, QList<unsigned> {TabexString::GeneralError});
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QStringLiteral("manca.qvl"))));
}

TEST_F(DialogTest, SQLiteNotAllowedHidesTheTypeAndShowsTheServerPage)
{
    DialogSettings::Config(QStringLiteral("SelJET"), QStringLiteral("0"));
    TabexDatabase db;
    TabexConnect dialog;
    dialog.m_pDatabase = &db;
    dialog.open();
    EXPECT_FALSE(dialog.TypeBox()->isVisible());
    EXPECT_FALSE(dialog.TypeLabel()->isVisible());
    EXPECT_TRUE(dialog.ServerPage()->isVisible());
}

TEST_F(DialogTest, ServerPageBuildsItsTextAndHidesFixedParts)
{
    DialogSettings::Config(QStringLiteral("SelServer"), QStringLiteral("0"));
    DialogSettings::Config(QStringLiteral("Server"), QStringLiteral("( LOCALE )"));
    TabexConnectSQLServer page;
    page.Init();
    page.show();
    EXPECT_FALSE(page.ServerBox()->isVisible());
    page.ProtectBox()->setCurrentIndex(1);
    page.UserEdit()->setText(QStringLiteral("anna"));
    page.PasswordEdit()->setText(QStringLiteral("x;y"));
    page.DatabaseBox()->setEditText(QStringLiteral("Lavori"));
    page.TimeoutSlider()->setValue(3600);
    EXPECT_EQ(page.TimeoutLabel()->text(), QStringLiteral("Timeout: 60 min"));
    ASSERT_TRUE(page.UpdateData(true));
    int ask = 0;
    const TabexConnectionString cs(page.Build(ask));
    EXPECT_TRUE(cs.IsProviderSQLServer());
    EXPECT_EQ(cs.GetDataSource(), QString());
    EXPECT_EQ(cs.GetInitialCatalog(), QStringLiteral("Lavori"));
    EXPECT_EQ(cs.GetUser(), QStringLiteral("anna"));
    EXPECT_EQ(cs.GetPassword(), QStringLiteral("x;y"));
    page.TimeoutSlider()->setValue(90);
    EXPECT_EQ(page.TimeoutLabel()->text(), QStringLiteral("Timeout: 1 min"));

    // The password never comes back into its box.
    page.Load(cs.GetText(), 1);
    page.UpdateData(false);
    EXPECT_TRUE(page.PasswordEdit()->text().isEmpty() || page.m_strPassword.isEmpty());

    // Peer authentication: no user, no password.
    page.ProtectBox()->setCurrentIndex(0);
    EXPECT_FALSE(page.UserEdit()->isEnabled());
    EXPECT_FALSE(page.PasswordButton()->isEnabled());
}

TEST_F(DialogTest, ServerListIsTheConfiguredOne)
{
    DialogSettings::Config(QStringLiteral("ListServer0"), QStringLiteral("db.studio.lan,5433"));
    TabexConnectSQLServer page;
    page.m_strServer = QStringLiteral("db.studio");
    page.Init();
    QStringList items;
    for (int i = 0; i < page.ServerBox()->count(); ++i)
        items << page.ServerBox()->itemText(i);
    EXPECT_EQ(items,
        (QStringList {QStringLiteral("(locale)"), QStringLiteral("db.studio.lan,5433"),
            QStringLiteral("<Cerca altro...>")}));
    EXPECT_EQ(page.ServerBox()->currentIndex(), 1);
    EXPECT_EQ(page.ServerBox()->itemData(2).toInt(), -1);
}

TEST_F(DialogTest, AdministratorListRefusesOtherDatabases)
{
    DialogSettings::Config(QStringLiteral("ListDatabase0"), QStringLiteral("Lavori"));
    TabexConnectSQLServer page;
    page.Init();
    page.DatabaseBox()->setEditText(QStringLiteral("Altro"));
    EXPECT_FALSE(page.UpdateData(true));
    EXPECT_EQ(asked, QList<unsigned> {TabexString::DatabaseNotInList});
    page.FillDatabaseList();
    ASSERT_EQ(page.DatabaseBox()->count(), 1);
    page.DatabaseBox()->setEditText(QStringLiteral("lavori"));
    EXPECT_TRUE(page.UpdateData(true));
}

// ---- on the PostgreSQL test cluster ----

namespace {

class ServerDialogTest : public TabexBackendTest
{
protected:
    void SetUp() override
    {
        TabexBackendTest::SetUp();
        if (IsSkipped())
            return;
        m_settings = std::make_unique<DialogSettings>(m_dir);
    }
    void TearDown() override
    {
        TabexConnectSQLServer::SetPasswordAsker(nullptr);
        if (!m_strRole.isEmpty()) {
            m_db.ExecuteMayFail(QStringLiteral("DROP OWNED BY ") + TabexDialect::Quote(m_strRole));
            m_db.ExecuteMayFail(
                QStringLiteral("DROP ROLE IF EXISTS ") + TabexDialect::Quote(m_strRole));
        }
        TabexBackendTest::TearDown();
    }
    std::unique_ptr<DialogSettings> m_settings;
    QString m_strRole;
};

} // namespace

TEST_P(ServerDialogTest, PicksTheServerDatabaseAndOpensIt)
{
    const TabexConnectionString fixture(m_strConnection);
    const QString name = fixture.GetInitialCatalog();
    m_db.Close();
    TabexDatabase db;
    TabexConnect dialog;
    dialog.m_pDatabase = &db;
    dialog.m_bCheck = 0;
    dialog.open();
    QTest::keyClick(dialog.TypeBox(), Qt::Key_Down);
    ASSERT_TRUE(dialog.ServerPage()->isVisible());
    TabexConnectSQLServer* page = dialog.ServerPage();
    page->ServerBox()->setEditText(fixture.GetDataSource());
    page->ProtectBox()->setCurrentIndex(1);
    QTest::keyClicks(page->UserEdit(), fixture.GetUser());
    QTest::keyClicks(page->PasswordEdit(), fixture.GetPassword());
    page->FillDatabaseList();
    const int index = page->DatabaseBox()->findText(name);
    ASSERT_GE(index, 0);
    for (const char* system : {"postgres", "template0", "template1"})
        EXPECT_LT(page->DatabaseBox()->findText(QString::fromLatin1(system)), 0);
    page->DatabaseBox()->setCurrentIndex(index);
    QTest::mouseClick(okButton(dialog), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(db.IsOpen());
    EXPECT_TRUE(db.IsSQLServer());
    EXPECT_EQ(TabexConnectionString(db.GetName()), fixture);
}

TEST_P(ServerDialogTest, ChangePasswordChecksTheOldOneAtTheServer)
{
    m_strRole = QStringLiteral("dlg_utente_%1").arg(QCoreApplication::applicationPid());
    TabexUsers::AddUser(m_db, TabexUsers::kindPassword, m_strRole, QStringLiteral("Vecchia1"));
    const TabexConnectionString fixture(m_strConnection);
    TabexConnectSQLServer page;
    page.Init();
    page.ServerBox()->setEditText(fixture.GetDataSource());
    page.ProtectBox()->setCurrentIndex(1);
    page.UserEdit()->setText(m_strRole);
    TabexConnectSQLServer::SetPasswordAsker(askPassword);
    g_newPassword = QStringLiteral("Nuova2");

    page.PasswordEdit()->setText(QStringLiteral("sbagliata"));
    QTest::mouseClick(page.PasswordButton(), Qt::LeftButton);
    EXPECT_EQ(asked, QList<unsigned> {TabexString::GeneralError});

    asked.clear();
    page.PasswordEdit()->setText(QStringLiteral("Vecchia1"));
    QTest::mouseClick(page.PasswordButton(), Qt::LeftButton);
    EXPECT_TRUE(asked.isEmpty());
    TabexConnectionString login(TabexServerConnection(m_strConnection));
    login.SetUser(m_strRole);
    login.SetPassword(QStringLiteral("Nuova2"));
    TabexDatabase as;
    as.Open(login.GetText(), 0);
    EXPECT_TRUE(as.IsOpen());

    page.UserEdit()->clear();
    asked.clear();
    QTest::mouseClick(page.PasswordButton(), Qt::LeftButton);
    EXPECT_EQ(asked, QList<unsigned> {TabexString::LoginMissing});
}

INSTANTIATE_TEST_SUITE_P(
    Backends, ServerDialogTest, ::testing::Values(Backend::PostgreSQL), BackendName);

TEST_F(DialogTest, RecentFilesAreCutAndNotRepeated)
{
    DialogSettings::Config(QStringLiteral("JetNameMax"), QStringLiteral("3"));
    DRegistry user;
    const QStringList old {QStringLiteral("/a/Uno.qvl"), QStringLiteral("/a/DUE.qvl"),
        QStringLiteral("/a/Tre.qvl"), QStringLiteral("/a/Quattro.qvl")};
    for (int i = 0; i < old.size(); ++i)
        user.WriteProfileStringA(
            QStringLiteral("Database"), QStringLiteral("JetName%1").arg(i), old[i]);
    TabexConnectMSJet page;
    page.Init();
    EXPECT_EQ(page.NameBox()->count(), 4);
    page.NameBox()->setEditText(QStringLiteral("/a/due.qvl"));
    ASSERT_TRUE(page.UpdateData(true));
    QStringList now;
    for (int i = 0; i < 5; ++i)
        now << user.GetProfileStringA(
            QStringLiteral("Database"), QStringLiteral("JetName%1").arg(i));
    EXPECT_EQ(now, (QStringList {"/a/due.qvl", "/a/Uno.qvl", "/a/Tre.qvl", "", ""}));

    int ask = 0;
    page.m_bExclusive = 1;
    page.m_bReadOnly = 1;
    EXPECT_EQ(TabexConnectionString(page.Build(ask)).Get(QStringLiteral("Mode")),
        QStringLiteral("Read|Share Deny Read|Share Deny Write"));
}

TEST_F(DialogTest, EnterInAPageIsTheDialogsOKAndAnUnchangedTextKeepsTheDatabase)
{
    // The text as the page builds it, so that OK finds it unchanged.
    const QString file = m_dir.filePath(QStringLiteral("Aperto.qvl"));
    TabexConnectionString cs;
    cs.SetProviderMSJet();
    cs.SetDataSource(file);
    TabexDatabase db;
    db.Create(cs.GetText(), 0);
    ASSERT_TRUE(db.IsOpen());
    const QString connectionName = db.Connection().connectionName();
    TabexConnect dialog;
    dialog.m_pDatabase = &db;
    dialog.m_bCheck = 0;
    dialog.open();
    EXPECT_EQ(dialog.JetPage()->NameBox()->currentText(), file);
    QTest::keyClick(dialog.JetPage()->NameBox()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(db.IsOpen());
    EXPECT_EQ(db.Connection().connectionName(), connectionName); // not reopened
}

TEST_F(DialogTest, StartAsksThroughTheDialogOnlyWhenSomeoneAnswers)
{
    const QString file = m_dir.filePath(QStringLiteral("Avvio.qvl"));
    {
        TabexConnectionString cs;
        cs.SetDataSource(file);
        TabexDatabase made;
        made.Create(cs.GetText(), 0);
    }
    g_chosenFile = file;
    TabexSetConnectRunner([](TabexConnect& dialog) {
        dialog.JetPage()->NameBox()->setEditText(g_chosenFile);
        dialog.JetPage()->AskCheck()->setChecked(false);
        dialog.accept();
        return dialog.result();
    });
    TabexDatabase db;
    TabexInitialize(&db);
    TabexSetConnectRunner(nullptr);
    ASSERT_TRUE(db.IsOpen());
    EXPECT_EQ(TabexConnectionString(db.GetName()).GetDataSource(), file);
    EXPECT_EQ(TabexDatabase::IsAsk(), 0);
    db.Close();

    // No one to ask: the stored connection opens without a dialog.
    TabexDatabase::SetAsk(1);
    TabexDatabase again;
    TabexInitialize(&again);
    EXPECT_TRUE(again.IsOpen());
    EXPECT_EQ(TabexConnectionString(again.GetName()).GetDataSource(), file);
    TabexUninitialize(&again);
}

TEST_F(DialogTest, EverythingFixedConnectsWithoutTheDialog)
{
    for (const char* entry : {"SelJET", "SelServer", "SelProtect", "SelDatabase", "Protect"})
        DialogSettings::Config(QString::fromLatin1(entry), QStringLiteral("0"));
    int runs = 0;
    static int* counter = nullptr;
    counter = &runs;
    TabexSetConnectRunner([](TabexConnect&) {
        ++*counter;
        return int(QDialog::Rejected);
    });
    TabexDatabase db;
    db.SetName(QStringLiteral("Provider=PostgreSQL;Data Source=127.0.0.1,1;Initial Catalog=x;"
                              "Integrated Security=SSPI"));
    EXPECT_EQ(TabexOption(&db), 0); // the server is not there: no database, no OK
    EXPECT_EQ(runs, 0);
    TabexSetConnectRunner(nullptr);
}

TEST_F(DialogTest, PlacementIsKeptFromOneRunToTheNext)
{
    DRegistryManager placement(DRegistryManager::WindowData, QStringLiteral("TabexConnect"));
    placement.DeleteValue(QStringLiteral("Placement"));
    QRect first;
    QRect chosen;
    {
        TabexConnect dialog;
        dialog.open();
        first = dialog.geometry();
        // It widens but keeps its height.
        dialog.resize(first.width(), first.height() + 100);
        EXPECT_EQ(dialog.height(), first.height());
        chosen = QRect(40, 50, first.width() + 120, first.height());
        dialog.setGeometry(chosen);
        dialog.reject(); // Cancel keeps it too
    }
    QByteArray stored;
    ASSERT_TRUE(placement.GetProfileBinary(QStringLiteral("Placement"), stored));
    {
        TabexConnect dialog;
        dialog.open();
        EXPECT_EQ(dialog.geometry(), chosen);
        dialog.resize(first.width() + 200, first.height());
        dialog.accept(); // refused: no file named, the dialog stays open
        EXPECT_TRUE(dialog.isVisible());
        dialog.done(QDialog::Rejected);
    }
    {
        TabexConnect dialog;
        dialog.open();
        EXPECT_EQ(dialog.geometry().size(), QSize(first.width() + 200, first.height()));
    }
    // A value that does not read leaves the dialog as it comes.
    ASSERT_TRUE(placement.WriteProfileBinary(QStringLiteral("Placement"), "rotto", 5));
    TabexConnect dialog;
    dialog.open();
    EXPECT_EQ(dialog.geometry().size(), first.size());
}
