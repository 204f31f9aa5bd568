// Test main: every test executable runs as Italian users run the program — in the
// Europe/Rome time zone, with Italian number and date settings — with a widget
// application on Qt's offscreen platform, and with its settings and data folders
// in a temporary place of its own, so that tests never see or change the user's
// settings. The configuration file of the program folder is copied for each test
// process.
//
// A modal window that no test answers would wait for ever: a watchdog fails the
// running test as soon as one has stood unanswered for a few seconds, and closes it.

#include <gtest/gtest.h>

#include <kernix/DRegistry.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>
#include <ctime>

namespace {

// Fails the running test when a modal window stays unanswered longer than the
// limit (QUARVEL_TEST_MODAL_SECONDS, 5 by default), then closes the window so
// that the test goes on to its end instead of hanging.
class ModalWatchdog : public QObject
{
public:
    explicit ModalWatchdog(QObject* parent)
        : QObject(parent)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { Check(); });
        m_timer.start(100);
    }

private:
    void Check()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != m_modal) {
            m_modal = modal;
            m_since.start();
            return;
        }
        // Read each time, so that a test of the watchdog itself can shorten it.
        bool ok = false;
        const int seconds = qEnvironmentVariableIntValue("QUARVEL_TEST_MODAL_SECONDS", &ok);
        m_limitMs = ok && seconds > 0 ? seconds * 1000 : 5000;
        if (!modal || m_since.elapsed() < m_limitMs)
            return;

        QString what = modal->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            what += QStringLiteral(" \"") + box->text() + QLatin1Char('"');
        ADD_FAILURE() << "A modal window stood unanswered for " << m_limitMs / 1000
                      << " s and was closed: " << modal->metaObject()->className() << ' '
                      << what.toStdString();
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        m_modal = nullptr;
    }

    QTimer m_timer;
    QPointer<QWidget> m_modal;
    QElapsedTimer m_since;
    int m_limitMs = 5000;
};

} // namespace

int main(int argc, char** argv)
{
    // The zone is set before anything reads the clock, and Qt reads it again.
    if (!qEnvironmentVariableIsSet("QUARVEL_TEST_KEEP_TZ")) {
        qputenv("TZ", "Europe/Rome");
        tzset();
    }
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));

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
    ModalWatchdog watchdog(&app);

    // The configuration file of the program's folder is shared by every test
    // process that ctest runs at once: each works on a copy of its own.
    const QString shared = DConfigRegistry::GetConfigFileName();
    const QString own = QDir(home.path()).filePath(QFileInfo(shared).fileName());
    if (QFileInfo::exists(shared))
        QFile::copy(shared, own);
    DConfigRegistry::SetConfigFileName(own);

    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
