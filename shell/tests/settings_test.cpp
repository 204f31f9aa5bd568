// The settings key of an installation and the program's settings tables.

#include <app/CSuiteApp.h>
#include <app/CSuiteSettings.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace {

// The name of the test program comes back after each case.
class ProfileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_name = QCoreApplication::applicationName();
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Brontel"),
            QStringLiteral("ExeProgramList"))
            .clear();
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override { QCoreApplication::setApplicationName(m_name); }
    QString Program(const QString& folder)
    {
        QDir().mkpath(m_dir.filePath(folder));
        const QString path = m_dir.filePath(folder + QStringLiteral("/quarvel"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }
    QString m_name;
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(ProfileTest, EachInstallationGetsTheSmallestFreeNumberAndKeepsIt)
{
    const QString first = Program(QStringLiteral("uno"));
    const QString second = Program(QStringLiteral("due"));
    EXPECT_EQ(InitProfileName(QStringLiteral("Quarvel"), first), QStringLiteral("Quarvel0"));
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Quarvel0"));
    EXPECT_EQ(InitProfileName(QStringLiteral("Quarvel"), second), QStringLiteral("Quarvel1"));
    EXPECT_EQ(InitProfileName(QStringLiteral("Quarvel"), first), QStringLiteral("Quarvel0"));
    // The same program started through a link finds its entry.
    const QString link = m_dir.filePath(QStringLiteral("collegamento"));
    ASSERT_TRUE(QFile::link(first, link));
    EXPECT_EQ(InitProfileName(QStringLiteral("Quarvel"), link), QStringLiteral("Quarvel0"));
    // A removed entry frees its number for the next new installation.
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Brontel"),
        QStringLiteral("ExeProgramList"))
        .remove(QStringLiteral("1"));
    EXPECT_EQ(InitProfileName(QStringLiteral("Quarvel"), Program(QStringLiteral("tre"))),
        QStringLiteral("Quarvel0"));
}

TEST(SuiteSettings, TablesOfThemesLanguagesAndModules)
{
    struct Case
    {
        int index;
        int theme;
    };
    for (const Case& c :
        {Case {0, 2}, Case {1, 10}, Case {16, 3}, Case {17, 8}, Case {18, 3}, Case {-1, 3}})
        EXPECT_EQ(DockingPaneThemeFromIndex(c.index), c.theme) << c.index;
    EXPECT_EQ(LanguageIndex(QStringLiteral("en")), 1);
    EXPECT_EQ(LanguageIndex(QStringLiteral("PT")), -1);
    EXPECT_EQ(LanguageCode(5), QStringLiteral("RU"));
    const QStringList modules = CSuiteApp::ModuleTable();
    ASSERT_EQ(modules.size(), 13);
    EXPECT_EQ(modules.first(), QStringLiteral("modulistica"));
    EXPECT_EQ(modules.at(1), QStringLiteral("elenco"));
    EXPECT_EQ(modules.last(), QStringLiteral("bimomessaging"));
    EXPECT_EQ(CSuiteApp::ModuleFile(QStringLiteral("/opt/q"), QStringLiteral("elenco")),
        QStringLiteral("/opt/q/libelenco.so"));
}

TEST(SuiteSettings, DefaultsOfTheUsersSettings)
{
    QSettings().clear();
    EXPECT_EQ(ReadLanguage(), QStringLiteral("IT"));
    EXPECT_EQ(ReadMDITabbed(), 1);
    EXPECT_EQ(ReadThemeStyle(), 0);
    EXPECT_EQ(ReadDockingPaneThemeStyle(), 1);
    EXPECT_EQ(ReadSectionStyle(), 1);
    EXPECT_EQ(ReadStartAction(), 0);
    WriteStartAction(4);
    EXPECT_EQ(ReadStartAction(), 4);
    EXPECT_EQ(QSettings().value(QStringLiteral("Settings/Start")).toInt(), 4);
    QSettings().clear();
}
