#include "ArchiviTestFixture.h"

#include <archivi/DArchiviDatabase.h>
#include <archivi/DArchiviOptions.h>
#include <archivi/DArchiviSecretStore.h>

#include <kernix/DRegistry.h>

#include <tabex/TabexConnectionString.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

class MemoryStore : public DArchiviSecretStore
{
public:
    QString Read(const QString& key) override { return values.value(key); }
    bool Write(const QString& key, const QString& password) override
    {
        if (password.isEmpty())
            values.remove(key);
        else
            values.insert(key, password);
        return true;
    }
    QMap<QString, QString> values;
};

// Every settings file of the test run, read as text.
QString allSettings()
{
    QString text;
    QFile user(QSettings().fileName());
    if (user.open(QIODevice::ReadOnly))
        text += QString::fromUtf8(user.readAll());
    QFile config(DConfigRegistry::GetConfigFileName());
    if (config.open(QIODevice::ReadOnly))
        text += QString::fromUtf8(config.readAll());
    return text;
}

class OptionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_strConfig = DConfigRegistry::GetConfigFileName();
        DConfigRegistry::SetConfigFileName(m_dir.filePath(QStringLiteral("Quarvel.ini")));
        DArchiviSecretStore::Install(&m_store);
        SplitterResetCache();
    }
    void TearDown() override
    {
        DArchiviSecretStore::Install(nullptr);
        SplitterResetCache();
        DConfigRegistry::SetConfigFileName(m_strConfig);
    }
    QString m_strConfig;
    QTemporaryDir m_dir;
    MemoryStore m_store;
};

} // namespace

TEST_F(OptionsTest, ProxyAndHttpPasswordsGoToTheSecretStoreOnly)
{
    COptionConnection page;
    page.m_pProxy->setChecked(true);
    page.m_pServer->setText(QStringLiteral("proxy.locale"));
    page.m_pProxyUser->setText(QStringLiteral("anna"));
    page.m_pProxyPassword->setText(QStringLiteral("Parola-Proxy"));
    page.m_pHttpPassword->setText(QStringLiteral("Parola-Http"));
    ASSERT_TRUE(page.OnValidate());
    page.OnOK();
    EXPECT_EQ(GetProxyUserPassword(), QStringLiteral("Parola-Proxy"));
    EXPECT_EQ(
        m_store.values.value(QStringLiteral("HTTPUserPassword")), QStringLiteral("Parola-Http"));
    EXPECT_EQ(GetProxyUserName(), QStringLiteral("anna"));
    QSettings().sync();
    EXPECT_FALSE(allSettings().contains(QStringLiteral("Parola")));

    // The system's settings: everything cleared and off.
    COptionConnection second;
    EXPECT_EQ(second.m_pProxyPassword->text(), QStringLiteral("Parola-Proxy"));
    second.m_pSystem->click();
    ASSERT_TRUE(second.OnValidate());
    second.OnOK();
    EXPECT_EQ(GetProxyUse(), 0);
    EXPECT_TRUE(m_store.values.isEmpty());
    EXPECT_TRUE(GetProxyName().isEmpty());
}

TEST_F(OptionsTest, PagesRefuseWhatTheyCannotStore)
{
    MessageWatcher messages;
    COptionConnection connection;
    connection.m_pProxy->click();
    connection.m_pServer->clear();
    EXPECT_FALSE(connection.OnValidate());
    EXPECT_EQ(messages.texts.value(0),
        QStringLiteral("Indicare il nome del server proxy HTTP prima di procedere"));

    COptionAdvanced advanced;
    EXPECT_TRUE(advanced.m_pResources->isChecked());
    EXPECT_TRUE(advanced.m_pCheck->isChecked());
    EXPECT_EQ(advanced.m_pDays->text(), QStringLiteral("14"));
    EXPECT_TRUE(advanced.m_pLastRun->text().isEmpty());
    advanced.m_pDays->setText(QStringLiteral("366"));
    EXPECT_FALSE(advanced.OnValidate());
    advanced.m_pCheck->setChecked(false);
    EXPECT_EQ(advanced.m_pDays->text(), QStringLiteral("0"));
    ASSERT_TRUE(advanced.OnValidate());
    advanced.OnOK();
    EXPECT_EQ(GetAutoUpdateCheckOn(), 0);

    QTabWidget sheet;
    DArchiviOptionAdvanced(&sheet);
    DArchiviOptionBancheDati(&sheet);
    DArchiviOptionConnection(&sheet);
    DArchiviOptionDirectory(&sheet);
    EXPECT_EQ(sheet.count(), 4);
}

TEST_F(OptionsTest, AReferenceDatabaseKeepsItsOwnLogin)
{
    TabexConnectionString reference;
    reference.SetProviderSQLServer();
    reference.SetDataSource(QStringLiteral("server,5432"));
    reference.SetInitialCatalog(QStringLiteral("Banca"));
    reference.SetUser(QStringLiteral("lettore"));
    reference.SetPassword(QStringLiteral("Segreta"));
    DArchiviSetBancaDatiConnection(1, reference.GetText());
    const TabexConnectionString stored(DArchiviGetBancaDatiConnection(1));
    EXPECT_EQ(stored.GetUser(), QStringLiteral("lettore"));
    EXPECT_TRUE(stored.GetPassword().isEmpty());
    EXPECT_FALSE(allSettings().contains(QStringLiteral("Segreta")));
    // A row stored as a file connection without a file is the current database.
    TabexConnectionString file;
    DArchiviSetBancaDatiConnection(0, file.GetText());
    EXPECT_TRUE(DArchiviGetBancaDatiConnection(0).isEmpty()
        || TabexConnectionString(DArchiviGetBancaDatiConnection(0)).GetDataSource().isEmpty());
}

TEST_F(OptionsTest, FoldersFallBackOnTheUsersOwnSetting)
{
    DRegistry().WriteProfileStringA(
        QStringLiteral("Program"), QStringLiteral("Models"), QStringLiteral("/modelli"));
    EXPECT_EQ(DArchiviGetModelsPath(0), QStringLiteral("/modelli"));
    COptionDirectory page;
    EXPECT_EQ(page.m_pModels->text(), QStringLiteral("/modelli"));
    page.OnOK();
    EXPECT_EQ(
        DConfigRegistry().GetProfileStringA(QStringLiteral("Program"), QStringLiteral("Models")),
        QStringLiteral("/modelli"));
    DRegistry().WriteProfileStringA(QStringLiteral("Program"), QStringLiteral("Models"), QString());
}

TEST_F(OptionsTest, SplitterSettingsAreStoredOnFirstReading)
{
    EXPECT_EQ(SplitterGetLock(), 0);
    EXPECT_EQ(
        DRegistry().GetProfileIntA(QStringLiteral("Program"), QStringLiteral("SplitterLock"), 7),
        0u);
    SplitterSetDestroy(5);
    EXPECT_EQ(SplitterGetDestroy(), 1);
    SplitterResetCache();
    EXPECT_EQ(SplitterGetDestroy(), 1);
    SplitterSetDestroy(0);
}
