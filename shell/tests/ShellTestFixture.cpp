#include "ShellTestFixture.h"

#include <app/CSuiteApp.h>
#include <app/CSuiteDoc.h>
#include <app/SuiteResources.h>
#include <mainframe/CMainFrame.h>

#include <archivi/DArchiviOpen.h>
#include <archivi/DArchiviTable.h>
#include <archivi/DDockingPaneSection.h>

#include <kernix/DRegistry.h>
#include <kernix/DResourceLanguage.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <QTest>

#if defined(__SANITIZE_ADDRESS__)
// The web engine's own code frees some of its objects with a sized delete of
// another size; the sanitizer's check of that is switched off for this test
// program only (the engine is not built with the sanitizer).
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
#endif

void ShellTest::SetUp()
{
    // A clean user: no recent list, no layouts, the default settings.
    QSettings().clear();
    ArchiviBackendTest::SetUp();
    if (IsSkipped())
        return;
    DResourceLanguage::SetLanguage(QStringLiteral("IT"));
    DDockingPaneSectionFactory::SetStyle(dockingPaneSectionTree);
    m_pApp = std::make_unique<CSuiteApp>();
    SuiteRegisterResources();
    SuiteMessage::Register();
    m_pApp->LoadRecentFileList();
    m_pFrame = new CMainFrame;
    ASSERT_TRUE(m_pFrame->Create());
    m_pApp->SetMainFrame(m_pFrame);
    m_pFrame->resize(1180, 760);
    m_pFrame->show();
    QApplication::setActiveWindow(m_pFrame);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pFrame));
}

void ShellTest::TearDown()
{
    if (m_pFrame) {
        m_pFrame->GetMdiArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_pFrame->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete m_pFrame;
        m_pFrame = nullptr;
    }
    m_pApp.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ArchiviBackendTest::TearDown();
}

long ShellTest::NewArchive(const QString& name, int type, long parent)
{
    return DArchiviCreateInWork(m_db, parent, type, QString(), 1, name);
}

long ShellTest::NewFolder(const QString& name, long parent)
{
    DArchiviTable table(m_db);
    table.Open(DArchiviTable::openLive, DArchiviTable::unicoAll);
    const long id = DArchiviCreateFolder(&table, parent, name);
    table.Close();
    return id;
}

long ShellTest::CountRows(const QString& name, const QString& condition)
{
    return Count(QStringLiteral("Archivi"),
        QStringLiteral("[Name]=?")
            + (condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition),
        {name});
}

bool ShellTest::WaitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QTest::qWait(20);
    }
    return true;
}

bool ShellTest::SaveArtifact(QWidget* widget, const QString& name)
{
    const QString folder = QStringLiteral(SHELL_ARTIFACT_DIR);
    QDir().mkpath(folder);
    return widget->grab().save(folder + QLatin1Char('/') + name);
}
