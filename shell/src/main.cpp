// The main program: the application object's start, the message loop, and the
// end. A termination request (SIGTERM, as a desktop session sends at logout)
// closes the main window as the exit command does, so that open archives are
// closed and the settings kept.

#include "app/CSuiteApp.h"
#include "mainframe/CMainFrame.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// The web engine frees some of its own objects with a sized delete of another
// size; that one check of the sanitizer is off in the sanitizer build.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
#endif

namespace {

int terminationPipe[2] = {-1, -1};

void onTerminate(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(terminationPipe[1], &byte, 1);
}

// Dismisses the dialog that waits for an answer, if there is one, and says
// so on the error stream since nobody will answer it.
bool dismissModal()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return false;
    QString text = modal->windowTitle();
    if (auto* box = qobject_cast<QMessageBox*>(modal))
        text += QStringLiteral(": ") + box->text();
    std::fprintf(stderr, "quarvel: finestra chiusa alla terminazione: %s\n", qPrintable(text));
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
    return true;
}

// Closes the main window as the exit command does, once the loop of a
// dismissed dialog has ended.
void terminate(CSuiteApp& app)
{
    if (dismissModal()) {
        QTimer::singleShot(0, &app, [&app] { terminate(app); });
        return;
    }
    if (CMainFrame* frame = app.GetMainFrame())
        frame->close();
    else
        QCoreApplication::quit();
}

} // namespace

int main(int argc, char** argv)
{
    // The termination request is caught from the very start; it is answered
    // once the application object can close its window.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, terminationPipe) == 0) {
        struct sigaction action = {};
        action.sa_handler = onTerminate;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &action, nullptr);
    }
    // The web engine refuses to start its sandbox for the superuser (as in a
    // container); the start page shows only the program's own pages.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Without a display server there is no GPU to give the engine, and Qt
    // Quick draws in software.
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen")) {
        if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
        if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
            qputenv("QT_QUICK_BACKEND", "software");
    }
    // The engine's report of its graphics set-up is no message for the user.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    QApplication::setOrganizationName(QStringLiteral("Brontel"));
    QApplication::setApplicationName(QStringLiteral("Quarvel"));
    // The web views of the start page and of the HTML panes share one context.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(true);

    CSuiteApp app;
    if (!app.InitApplication())
        return 0;

    // A request that comes while the program is still starting is kept until
    // the start is over, so that the database and the start action are not cut
    // short; meanwhile every dialog of the start is dismissed as it comes.
    bool started = false;
    bool requested = false;
    QTimer dismisser;
    dismisser.setInterval(50);
    QObject::connect(&dismisser, &QTimer::timeout, &app, [] { dismissModal(); });
    std::unique_ptr<QSocketNotifier> notifier;
    if (terminationPipe[0] >= 0) {
        notifier = std::make_unique<QSocketNotifier>(terminationPipe[0], QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, &app, [&] {
            char byte = 0;
            [[maybe_unused]] const ssize_t read = ::read(terminationPipe[0], &byte, 1);
            requested = true;
            if (started) {
                terminate(app);
            } else {
                dismissModal();
                dismisser.start();
            }
        });
    }

    int result = 0;
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    const bool initialized = app.InitInstance(arguments);
    dismisser.stop();
    if (initialized) {
        started = true;
        if (requested)
            QTimer::singleShot(0, &app, [&app] { terminate(app); });
        result = QApplication::exec();
    } else {
        if (CMainFrame* frame = app.GetMainFrame())
            delete frame;
    }
    app.ExitInstance();
    if (CMainFrame* frame = app.GetMainFrame())
        delete frame;
    return result;
}
