// Test main: every test executable runs with a widget application on Qt's
// offscreen platform, and with its settings and data folders in a temporary place
// of its own, so that tests never see or change the user's settings.

#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(
        QSettings::NativeFormat, QSettings::UserScope, home.path() + QStringLiteral("/config"));
    QSettings::setPath(
        QSettings::IniFormat, QSettings::UserScope, home.path() + QStringLiteral("/config"));

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Brontel"));
    QApplication::setApplicationName(QStringLiteral("QuarvelTest"));

    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
