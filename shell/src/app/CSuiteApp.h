#pragma once

// The application object of the main program: it fixes the settings key of the
// installation, refuses to start while the program is marked out of service,
// starts the foundation libraries, loads the module libraries of the fixed
// table from the program's folder, starts the database layer, makes the main
// window, opens the database named on the command line or the current one,
// runs the update check, the agenda reminder and the start-up action, and
// registers the listener of the building-model add-in's requests.
//
// While the program runs it opens archives into windows (one document per
// archive), keeps the list of recent archives, and answers the application
// commands of the ribbon and of the start page. At exit it frees the module
// libraries and ends the database layer and the foundation libraries.
//
// A module library joins the program only by being loaded: its static objects
// register its archive types and schemas. Libraries are loaded by absolute path
// from the program's folder, never from a search path; a missing one is passed
// over. On this system the file of module "elenco" is "libelenco.so".

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

#include "app/CSuiteDoc.h"
#include "mainframe/CMainFrame.h"
#include "startpage/CHelpView.h"

class BimoMessageListenerSuite;
class CChildFrame;
class CHelpDocument;
class CMainFrame;
class CSuiteDoc;
class DArchivi;
class DCommandUpdateEvent;
class DRecentDbList;
class QLibrary;

class CSuiteApp : public QObject
{
    Q_OBJECT

public:
    // The module table, in load order; the last entry is the messaging bridge.
    static QStringList ModuleTable();
    // The file of a module library in a folder.
    static QString ModuleFile(const QString& folder, const QString& module);

    explicit CSuiteApp(QObject* parent = nullptr);
    ~CSuiteApp() override;

    // The one application object, null before it exists.
    static CSuiteApp* Get();

    // The settings key and the out-of-service check; false ends the program.
    bool InitApplication();
    // Everything else of the start; false ends the program. `arguments` are
    // the program's, without its own name.
    bool InitInstance(const QStringList& arguments);
    // Frees the module libraries, ends the database layer and the libraries.
    int ExitInstance();

    // Loads the modules of the table from the folder, in order, showing each on
    // the splash screen; a missing library is passed over silently.
    void LoadModules(const QString& folder);
    const QList<QLibrary*>& GetModules() const { return m_aModules; }
    void FreeModules();
    // The folder the module libraries come from: the program's.
    QString GetModuleFolder() const { return m_strModuleFolder; }

    // The list of recent archives, read from the settings.
    void LoadRecentFileList();
    CMainFrame* GetMainFrame() const { return m_pMainFrame; }
    void SetMainFrame(CMainFrame* frame) { m_pMainFrame = frame; }
    DRecentDbList* GetRecentFileList() const { return m_pRecentFileList.get(); }

    // ---- documents and windows ----
    CSuiteDoc* OpenArchiveDocument(DArchivi* archive);
    CSuiteDoc* OpenUniqueArchiveDocument(DArchivi* archive);
    CChildFrame* OpenDatabaseDocument(DArchivi* archive);
    void ShowStartPage(bool create, bool refresh);
    CHelpDocument* GetStartPage() const { return m_pHelpDocument; }
    QList<CSuiteDoc*> GetArchiveDocuments() const;
    CSuiteDoc* GetBancaDatiDocument() const { return m_pBancaDatiDocument; }

    bool CanUseDatabase() const;
    void CheckForUpdates(bool interactive);
    void ShowDatabaseUser();
    bool OnOpenRecentFile(unsigned id);
    void AddToRecentFileList(const QString& path);
    void RunStartAction(int action);
    void ShowAgendaReminder();

    // The application commands: true when handled (update: its state given).
    bool OnCmdMsg(unsigned id, DCommandUpdateEvent* update);
    // The commands the start page runs directly.
    void OnFileNew();
    void OnFileOpen();
    void OnFindArchives();
    void OpenUniqueArchive(int type, const QString& name);
    void OpenExamples(bool english);
    void StartRemoteAssistance();
    void OpenOnlineGuide();
    void OnOptions();
    void OnImportArchives();

    // The command line: a database file to open as the current database;
    // false ends the program.
    bool ProcessShellCommand(const QStringList& arguments, bool* openedFile);

    // The focused edit box, for the editing commands of the application.
    static QWidget* FocusedEditBox();

Q_SIGNALS:
    void documentsChanged();

private:
    CSuiteDoc* OpenDocument(DArchivi* archive, const QString& title, bool recent);
    void EmptyAllRecycleBins();
    void ResetOpenArchives();
    void ShowUsers();

    static CSuiteApp* s_pApp;
    QList<QLibrary*> m_aModules;
    QString m_strModuleFolder;
    QPointer<CMainFrame> m_pMainFrame;
    std::unique_ptr<DRecentDbList> m_pRecentFileList;
    QList<QPointer<CSuiteDoc>> m_docs;
    QPointer<CSuiteDoc> m_pBancaDatiDocument;
    QPointer<CHelpDocument> m_pHelpDocument;
    std::unique_ptr<BimoMessageListenerSuite> m_pBimoListener;
    bool m_bFoundationStarted = false;
    bool m_bDatabaseStarted = false;
};
