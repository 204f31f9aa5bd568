#pragma once

// The fixture of the main program's tests: a database of the test back end
// with the archive library's test archive types (ArchiviBackendTest), the
// application object, and the main window shown on the offscreen platform.

#include "ArchiviTestFixture.h"

#include <app/CSuiteApp.h>

#include <QString>

#include <functional>
#include <memory>

class CMainFrame;
class CSuiteApp;
class DArchivi;

class ShellTest : public ArchiviBackendTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    CSuiteApp* App() const { return m_pApp.get(); }
    CMainFrame* Frame() const { return m_pFrame; }
    // An archive of a test type in the catalogue (under a folder or job).
    long NewArchive(const QString& name, int type = 0, long parent = 0);
    long NewFolder(const QString& name, long parent = 0);
    // The catalogue rows with the name.
    long CountRows(const QString& name, const QString& condition = QString());
    // Waits (processing events) until the condition holds; false on time out.
    static bool WaitFor(const std::function<bool()>& done, int ms = 20000);
    // Saves a picture of a widget under the build's artifacts.
    static bool SaveArtifact(QWidget* widget, const QString& name);

    std::unique_ptr<CSuiteApp> m_pApp;
    CMainFrame* m_pFrame = nullptr;
};
