#include <kernix/DSinkServer.h>
#include <kernix/Kernix.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSettings>

#include <vector>

namespace {

class ProgramState : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QSettings().remove(QStringLiteral("Program"));
        KernixResetProgramStates();
    }

    static QVariant stored(const char* name)
    {
        return QSettings().value(QStringLiteral("Program/") + QLatin1String(name));
    }
};

class HintLog : public DSinkClient
{
public:
    void OnSinkUpdate(DSinkServer* server, long hint) override
    {
        servers.push_back(server);
        hints.push_back(hint);
    }
    std::vector<DSinkServer*> servers;
    std::vector<long> hints;
};

} // namespace

TEST_F(ProgramState, FirstReadsDefaultToOne)
{
    HintLog modifyClient;
    ModifyStructSinkAdd(&modifyClient);

    // InputCode reads once and writes nothing.
    EXPECT_EQ(InputCodeGetState(), 1);
    EXPECT_FALSE(stored("InputCode").isValid());

    // Wizard writes the value back.
    EXPECT_EQ(WizardGetState(), 1);
    EXPECT_EQ(stored("Wizard").toInt(), 1);

    // ModifyStruct writes it back and tells its clients.
    EXPECT_EQ(ModifyStructGetState(), 1);
    EXPECT_EQ(stored("ModifyStruct").toInt(), 1);
    ASSERT_EQ(modifyClient.hints.size(), 1u);
    EXPECT_EQ(modifyClient.hints[0], 1);
    EXPECT_EQ(ModifyStructIsSinkServer(modifyClient.servers[0]), 1);
    EXPECT_EQ(InputCodeIsSinkServer(modifyClient.servers[0]), 0);
    ModifyStructSinkRemove(&modifyClient);
}

TEST_F(ProgramState, StoredValuesAreReadOnceAndKept)
{
    QSettings().setValue(QStringLiteral("Program/InputCode"), 0);
    QSettings().setValue(QStringLiteral("Program/Wizard"), 0);
    EXPECT_EQ(InputCodeGetState(), 0);
    EXPECT_EQ(WizardGetState(), 0);

    // A later change of the store is not seen until the states are read again.
    QSettings().setValue(QStringLiteral("Program/InputCode"), 1);
    EXPECT_EQ(InputCodeGetState(), 0);
}

TEST_F(ProgramState, SetNormalisesAndAdvises)
{
    HintLog client;
    InputCodeSinkAdd(&client);

    InputCodeSetState(5);
    EXPECT_EQ(InputCodeGetState(), 1);
    EXPECT_EQ(stored("InputCode").toInt(), 1);
    InputCodeChangeState();
    EXPECT_EQ(InputCodeGetState(), 0);
    EXPECT_EQ(client.hints, (std::vector<long> {1, 0}));

    WizardChangeState();
    EXPECT_EQ(WizardGetState(), 0);
    EXPECT_EQ(stored("Wizard").toInt(), 0);
    InputCodeSinkRemove(&client);
}

TEST_F(ProgramState, ClientThatForgetsToLeaveIsRemovedByItsDestructor)
{
    const int before = ModifyStructGetSinkServer()->SinkCount();
    {
        HintLog client;
        ModifyStructSinkAdd(&client);
        EXPECT_EQ(ModifyStructGetSinkServer()->SinkCount(), before + 1);
    }
    EXPECT_EQ(ModifyStructGetSinkServer()->SinkCount(), before);
    ModifyStructChangeState(); // advises nobody that is gone
}

TEST(KernixLibrary, VersionTextIsBuiltOnce)
{
    const char* first = KernixVersion();
    const char* second = KernixVersion();
    EXPECT_EQ(first, second);
    const QString text = QString::fromUtf8(first);
    EXPECT_TRUE(text.startsWith(QStringLiteral("KERNIX del "))) << first;
    EXPECT_TRUE(text.endsWith(u' ')) << first;
}

TEST(KernixLibrary, FilesBesideTheProgram)
{
    const QString folder = QCoreApplication::applicationDirPath();
    EXPECT_EQ(DGetRunFile(QStringLiteral("Settings"), QStringLiteral("ini")),
        folder + QStringLiteral("/Settings.ini"));
    EXPECT_EQ(DGetLaunchFile(QStringLiteral("Settings"), QStringLiteral("ini")),
        DGetRunFile(QStringLiteral("Settings"), QStringLiteral("ini")));
}
