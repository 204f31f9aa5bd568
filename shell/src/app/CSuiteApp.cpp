// The application object: start, module libraries, documents, commands, end.

#include "app/CSuiteApp.h"

#include "app/BimoMessageListenerSuite.h"
#include "app/COption.h"
#include "app/CSuiteDoc.h"
#include "app/CSuiteSettings.h"
#include "app/SuiteResources.h"
#include "archive-window/CChildFrame.h"
#include "banks/CBancaDatiChildFrm.h"
#include "mainframe/CMainFrame.h"
#include "mainframe/DRecentDbList.h"
#include "startpage/CHelpView.h"
#include "users/CDatabaseAccessDialog.h"

#include <archivi/DArchivi.h>
#include <archivi/DArchiviAbout.h>
#include <archivi/DArchiviAggiorna.h>
#include <archivi/DArchiviAperti.h>
#include <archivi/DArchiviCreate.h>
#include <archivi/DArchiviDatabase.h>
#include <archivi/DArchiviExchange.h>
#include <archivi/DArchiviImages.h>
#include <archivi/DArchiviLookup.h>
#include <archivi/DArchiviOpen.h>
#include <archivi/DArchiviOptions.h>
#include <archivi/DArchiviPermission.h>
#include <archivi/DArchiviTable.h>
#include <archivi/DDockingPaneSection.h>

#include <folion/DAvedeer.h>

#include <kernix/DCalendar.h>
#include <kernix/DClipboard.h>
#include <kernix/DDate.h>
#include <kernix/DDateCalculator.h>
#include <kernix/DEdit.h>
#include <kernix/DException.h>
#include <kernix/DGlobal.h>
#include <kernix/DPopupInfo.h>
#include <kernix/DRegistry.h>
#include <kernix/DResourceLanguage.h>
#include <kernix/DRibbonControl.h>
#include <kernix/DSplashScreen.h>
#include <kernix/Kernix.h>

#include <lattix/Lattix.h>

#include <scriba/Scriba.h>
#include <scriba/ScribaDialogs.h>

#include <tabex/TabexConnectionString.h>
#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>
#include <tabex/TabexSQL.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTextEdit>
#include <QUrl>

CSuiteApp* CSuiteApp::s_pApp = nullptr;

namespace {

// The long-path prefix that recent entries carry in front of an archive path.
const QString longPrefix = QStringLiteral("\\\\?\\");

bool enableIf(DCommandUpdateEvent* update, bool on)
{
    if (update)
        update->Enable(on);
    return true;
}

TabexDatabase* currentDatabase()
{
    return DArchiviGetCurDatabase(0);
}

} // namespace

QStringList CSuiteApp::ModuleTable()
{
    return {QStringLiteral("modulistica"), QStringLiteral("elenco"), QStringLiteral("computo"),
        QStringLiteral("scadenzario"), QStringLiteral("cantiere"), QStringLiteral("perizia"),
        QStringLiteral("capitolati"), QStringLiteral("sicurezza"), QStringLiteral("manutenzione"),
        QStringLiteral("anagrafica"), QStringLiteral("spesario"), QStringLiteral("ufficio"),
        QStringLiteral("bimomessaging")};
}

QString CSuiteApp::ModuleFile(const QString& folder, const QString& module)
{
    return QDir(folder).absoluteFilePath(QStringLiteral("lib") + module + QStringLiteral(".so"));
}

CSuiteApp::CSuiteApp(QObject* parent)
    : QObject(parent)
{
    s_pApp = this;
    m_strModuleFolder = QCoreApplication::applicationDirPath();
}

CSuiteApp::~CSuiteApp()
{
    if (s_pApp == this)
        s_pApp = nullptr;
}

CSuiteApp* CSuiteApp::Get()
{
    return s_pApp;
}

// ---- start ----

bool CSuiteApp::InitApplication()
{
    // The configuration file beside the program keeps the product's name,
    // whatever the settings key of this installation.
    const QString name = SuiteLoadString(57344);
    DConfigRegistry::SetAppName(name);
    InitProfileName(name, QCoreApplication::applicationFilePath());
    if (DConfigRegistry().GetProfileIntA(QStringLiteral("Program"), QStringLiteral("Offline"), 0)
        != 0) {
        DResourceLanguage::MessageBoxA(SuiteLoadString(15080), DMB::OK | DMB::ICONEXCLAMATION);
        return false;
    }
    return true;
}

bool CSuiteApp::InitInstance(const QStringList& arguments)
{
    DResourceLanguage::SetLanguage(ReadLanguage());
    DUseResource use(SuiteResourceLanguage().GetResourceHandle());
    SuiteMessage::Register();
    SuiteRegisterResources();
    EDITInitialize();

    // The command line: the program's options and at most one database file.
    QStringList files;
    bool splash = true;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--nosplash") || argument == QLatin1String("-nosplash"))
            splash = false;
        else if (argument == QLatin1String("--moduli") && i + 1 < arguments.size())
            m_strModuleFolder = QFileInfo(arguments.at(++i)).absoluteFilePath();
        else if (argument.startsWith(QLatin1String("--moduli=")))
            m_strModuleFolder = QFileInfo(argument.mid(9)).absoluteFilePath();
        else if (!argument.startsWith(QLatin1Char('-')))
            files << argument;
    }
    SplashScreenBitmap(QStringLiteral(":/quarvel/splash"), 102);
    SplashScreenEnable(splash ? 1 : 0);
    SplashScreenShow();

    KernixInitialize();
    LattixInitialize();
    ScribaInit();
    m_bFoundationStarted = true;

    LoadModules(m_strModuleFolder);

    DDockingPaneSectionFactory::SetStyle(ReadSectionStyle());
    try {
        DArchiviDatabaseInit();
        m_bDatabaseStarted = true;
    } catch (const DException& error) {
        SuiteReport(error);
    }

    LoadRecentFileList();

    auto* frame = new CMainFrame;
    if (!frame->Create()) {
        delete frame;
        return false;
    }
    m_pMainFrame = frame;

    bool opened = false;
    if (!ProcessShellCommand(files, &opened))
        return false;

    frame->show();
    SplashScreenHide();

    if (!opened) {
        DArchiviGetCurDatabase(1);
        ShowDatabaseUser();
    }
    CheckForUpdates(false);
    TabexDatabase* database = currentDatabase();
    if (database && database->IsOpen())
        ShowAgendaReminder();
    RunStartAction(ReadStartAction());

    m_pBimoListener = std::make_unique<BimoMessageListenerSuite>(this);
    DMisureRevitClient client(false);
    client.AddListener(m_pBimoListener.get());
    return true;
}

void CSuiteApp::LoadModules(const QString& folder)
{
    try {
        for (const QString& module : ModuleTable()) {
            const QString file = ModuleFile(folder, module);
            SplashScreenMessage(SuiteLoadString(15081) + QFileInfo(file).fileName());
            if (!QFileInfo::exists(file))
                continue;
            auto* library = new QLibrary(file);
            library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
            if (!library->load()) {
                delete library;
                continue;
            }
            m_aModules.append(library);
        }
    } catch (const DException& error) {
        // A library whose own start failed: the ones after it are not loaded.
        SuiteReport(error);
    }
}

void CSuiteApp::FreeModules()
{
    for (QLibrary* library : std::as_const(m_aModules)) {
        library->unload();
        delete library;
    }
    m_aModules.clear();
}

int CSuiteApp::ExitInstance()
{
    if (m_pBimoListener) {
        DMisureRevitClient client(false);
        client.RemoveListener(m_pBimoListener.get());
    }
    if (m_pRecentFileList)
        m_pRecentFileList->WriteList();
    // Documents still there (the program ends without its window) go first.
    for (const QPointer<CSuiteDoc>& doc : std::as_const(m_docs))
        if (doc)
            doc->OnCloseDocument();
    m_docs.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FreeModules();
    if (m_bDatabaseStarted) {
        DArchiviDatabaseUninit();
        m_bDatabaseStarted = false;
    }
    if (m_bFoundationStarted) {
        KernixUnitialize();
        LattixUnitialize();
        m_bFoundationStarted = false;
    }
    m_pBimoListener.reset();
    return 0;
}

void CSuiteApp::LoadRecentFileList()
{
    m_pRecentFileList = std::make_unique<DRecentDbList>(
        QStringLiteral("Recent File List"), QStringLiteral("File%d"), 10, 30);
    m_pRecentFileList->ReadList();
}

bool CSuiteApp::ProcessShellCommand(const QStringList& arguments, bool* openedFile)
{
    if (openedFile)
        *openedFile = false;
    if (arguments.isEmpty())
        return true;
    DConfigRegistry config;
    const QString section = QString::fromLatin1(TabexDatabase::s_lpszSection);
    const int create = config.GetProfileIntA(
        section, QString::fromLatin1(TabexDatabase::s_lpszCreateJETEntry), 1);
    const int select
        = config.GetProfileIntA(section, QString::fromLatin1(TabexDatabase::s_lpszSelJETEntry), 1);
    if (create <= 0 || select == 0) {
        DResourceLanguage::MessageBoxA(SuiteLoadString(15082), DMB::OK);
        return false;
    }
    TabexConnectionString connection;
    connection.SetProviderMSJet();
    connection.SetDataSource(QFileInfo(arguments.first()).absoluteFilePath());
    TabexDatabase* database = nullptr;
    try {
        database = DArchiviGetDatabase(connection.GetText(), 1);
    } catch (const DException& error) {
        SuiteReport(error);
        database = nullptr;
    }
    if (!database || !database->IsOpen())
        return false;
    if (openedFile)
        *openedFile = true;
    ShowDatabaseUser();
    return true;
}

// ---- documents ----

CSuiteDoc* CSuiteApp::OpenDocument(DArchivi* archive, const QString& title, bool recent)
{
    if (!archive || !m_pMainFrame)
        return nullptr;
    auto* doc = new CSuiteDoc(CSuiteDoc::kindArchive, this);
    doc->m_pArchivi = archive;
    doc->m_nType = archive->GetType();
    doc->SetTitle(title);
    if (recent)
        AddToRecentFileList(longPrefix + archive->GetPath());
    auto* frame = new CChildFrame(doc);
    if (!frame->Create()) {
        doc->m_pArchivi = nullptr;
        delete frame;
        delete doc;
        return nullptr;
    }
    m_docs.append(doc);
    connect(doc, &QObject::destroyed, this, [this] { Q_EMIT documentsChanged(); });
    m_pMainFrame->AddChildFrame(frame, DArchiviGetIcon(archive->GetType()));
    archive->InitFrameManager(
        doc, m_pMainFrame->GetRibbonBar(), frame->GetSection(), frame->GetViewManager());
    archive->PopulateSection(frame->GetSection());
    frame->SelectCurrentFrame();
    frame->ShowSections(false);
    frame->setFocus();
    Q_EMIT documentsChanged();
    return doc;
}

CSuiteDoc* CSuiteApp::OpenArchiveDocument(DArchivi* archive)
{
    if (!archive)
        return nullptr;
    const QString path = archive->GetPath();
    const QString title = QStringLiteral("%1: %2\n%3")
                              .arg(DArchiviType(archive->GetType()), path, DArchiviGetName(path));
    return OpenDocument(archive, title, true);
}

CSuiteDoc* CSuiteApp::OpenUniqueArchiveDocument(DArchivi* archive)
{
    if (!archive)
        return nullptr;
    return OpenDocument(archive, DArchiviType(archive->GetType()), false);
}

QList<CSuiteDoc*> CSuiteApp::GetArchiveDocuments() const
{
    QList<CSuiteDoc*> docs;
    for (const QPointer<CSuiteDoc>& doc : m_docs)
        if (doc && !doc->m_bClosing && doc->GetKind() == CSuiteDoc::kindArchive)
            docs << doc;
    return docs;
}

CChildFrame* CSuiteApp::OpenDatabaseDocument(DArchivi* archive)
{
    if (!m_pMainFrame)
        return nullptr;
    if (m_pBancaDatiDocument && !m_pBancaDatiDocument->m_bClosing) {
        CChildFrame* frame = m_pBancaDatiDocument->GetFrame();
        if (frame)
            m_pMainFrame->ActivateChildFrame(frame);
        return frame;
    }
    TabexDatabase* database = archive ? archive->GetDatabase() : DArchiviGetCurDatabase(1);
    auto* doc = new CSuiteDoc(CSuiteDoc::kindBancaDati, this);
    doc->m_nType = archive ? archive->GetType() : 0;
    doc->m_pDatabase = database;
    doc->SetTitle(SuiteResourceLanguage().FormatString(
        15094, DArchiviType(int(doc->m_nType)).toUtf8().constData()));
    auto* frame = new CBancaDatiChildFrm(doc);
    m_pBancaDatiDocument = doc;
    m_docs.append(doc);
    m_pMainFrame->AddChildFrame(frame, QIcon(QStringLiteral(":/quarvel/icons/11034.svg")));
    if (!frame->Create()) {
        frame->close();
        return nullptr;
    }
    if (frame->GetViewManager() && frame->GetViewManager()->GetView())
        frame->GetViewManager()->GetView()->setFocus();
    frame->setFocus();
    Q_EMIT documentsChanged();
    return frame;
}

void CSuiteApp::ShowStartPage(bool create, bool refresh)
{
    if (m_pHelpDocument) {
        if (refresh && m_pHelpDocument->GetView())
            m_pHelpDocument->GetView()->UpdateLastUsedArchive();
        return;
    }
    if (!create || !m_pMainFrame)
        return;
    auto* doc = new CHelpDocument(this);
    doc->SetTitle(QStringLiteral("Start Quarvel"));
    m_pHelpDocument = doc;
    m_pMainFrame->AddStartPage(doc);
}

bool CSuiteApp::CanUseDatabase() const
{
    if (DArchiviGetFileOriented())
        return true;
    TabexDatabase* database = currentDatabase();
    return database && database->IsOpen();
}

void CSuiteApp::CheckForUpdates(bool interactive)
{
    if (DArchiviAggiornaSuite(interactive ? 1 : 0) && m_pMainFrame)
        QMetaObject::invokeMethod(m_pMainFrame, "close", Qt::QueuedConnection);
}

void CSuiteApp::ShowDatabaseUser()
{
    if (!m_pMainFrame || !m_pMainFrame->IsStatusBarShown())
        return;
    QString text;
    TabexDatabase* database = currentDatabase();
    if (database && database->IsOpen() && database->IsSQLServer())
        text = QStringLiteral("Utente: %1").arg(database->GetUser());
    m_pMainFrame->SetDatabaseUserText(text);
}

void CSuiteApp::AddToRecentFileList(const QString& path)
{
    if (!m_pRecentFileList)
        return;
    m_pRecentFileList->Add(path);
    m_pRecentFileList->WriteList();
    ShowStartPage(false, true);
}

bool CSuiteApp::OnOpenRecentFile(unsigned id)
{
    if (!CanUseDatabase() || !m_pRecentFileList)
        return false;
    const int slot = int(id) - int(SuiteCmd::RecentFirst);
    QString path = m_pRecentFileList->GetAt(slot);
    if (path.isEmpty())
        return true;
    if (path.startsWith(longPrefix))
        path = path.mid(4);
    TabexDatabase* database = currentDatabase();
    // An archive already open here only has its window brought forward.
    const long id0 = database ? DArchiviId(database, path) : 0;
    if (id0 && database)
        if (DArchivi* open = DArchiviGetNoRif(*database, id0, 255))
            for (CSuiteDoc* doc : GetArchiveDocuments())
                if (doc->m_pArchivi == open && doc->GetFrame()) {
                    m_pMainFrame->ActivateChildFrame(doc->GetFrame());
                    return true;
                }
    if (DArchivi* archive = DArchiviOpen(nullptr, path, 0)) {
        if (!OpenArchiveDocument(archive))
            delete archive;
        return true;
    }
    // The entry goes only when its archive is gone, not for any failure to
    // open it (permissions, an archive open elsewhere, a busy database).
    database = currentDatabase();
    if (database && database->IsOpen() && DArchiviId(database, path) == 0) {
        m_pRecentFileList->Remove(slot);
        m_pRecentFileList->WriteList();
        ShowStartPage(false, true);
    }
    return true;
}

void CSuiteApp::RunStartAction(int action)
{
    switch (action) {
    case 0:
        ShowStartPage(true, false);
        break;
    case 1:
        OnOpenRecentFile(SuiteCmd::RecentFirst);
        break;
    case 2:
    case 3:
        OnFileOpen();
        break;
    case 4:
        OnFileNew();
        break;
    case 5:
        OpenUniqueArchive(DArchiviCreate::typeSpesario, QStringLiteral("Spesario"));
        break;
    case 6:
        OpenUniqueArchive(DArchiviCreate::typeUfficio, QStringLiteral("Ufficio"));
        break;
    default:
        break;
    }
}

void CSuiteApp::ShowAgendaReminder()
{
    TabexDatabase* database = currentDatabase();
    if (!database || !database->IsOpen())
        return;
    try {
        const QDate today = QDate::currentDate();
        const QDateTime start(today, QTime(0, 0, 0));
        const QDateTime end(today, QTime(23, 59, 59));
        const QString s = TabexSQL(database, start, 1, 0);
        const QString e = TabexSQL(database, end, 1, 0);
        const QString day = TabexSQL(database, end, 0, 0);
        const QString warning
            = TabexSQLIIF(database, QStringLiteral("[LavoroAgenda].[Preavviso] IS NOT NULL"),
                QStringLiteral("[LavoroAgenda].[Preavviso]"),
                TabexSQLIIF(database, QStringLiteral("[LavoroAgenda].[Inizio] IS NOT NULL"),
                    QStringLiteral("[LavoroAgenda].[Inizio]"),
                    QStringLiteral("[LavoroAgenda].[Fine]")));
        const QString condition
            = QStringLiteral("[TipoAgenda]=1 AND (([Inizio]>=%1 AND [Inizio]<=%2) OR "
                             "([Fine]>=%1 AND [Fine]<=%2) OR ([Inizio]<%1 AND [Fine]>%2)) OR "
                             "[TipoAgenda]<>1 AND %3<=%4 AND [Stato]<>3")
                  .arg(s, e, warning, day);
        long count = 0;
        database->Lookup(
            count, QStringLiteral("COUNT(*)"), QStringLiteral("LavoroAgenda"), condition);
        if (count > 0) {
            DUseResource use(SuiteResourceLanguage().GetResourceHandle());
            DShowPopupInfo(12057, nullptr);
        }
    } catch (const DException&) {
        // No agenda in this database: no reminder.
    }
}

// ---- commands ----

void CSuiteApp::OnFileNew()
{
    if (!CanUseDatabase())
        return;
    if (DArchivi* archive = DArchiviNew(nullptr, 0, 0)) {
        if (OpenArchiveDocument(archive))
            archive->OnCreateArchive();
        else
            delete archive;
    }
}

void CSuiteApp::OnFileOpen()
{
    if (!CanUseDatabase())
        return;
    if (DArchivi* archive = DArchiviOpen(nullptr))
        if (!OpenArchiveDocument(archive))
            delete archive;
}

void CSuiteApp::OnFindArchives()
{
    if (!CanUseDatabase())
        return;
    if (DArchivi* archive = DArchiviTrova(nullptr))
        if (!OpenArchiveDocument(archive))
            delete archive;
}

void CSuiteApp::OpenUniqueArchive(int type, const QString& name)
{
    DArchiviCreate* create = DArchiviCreate::Find(type);
    if (!create || !CanUseDatabase() || !create->IsSupported(DArchiviGetCurDatabase(1)))
        return;
    if (DArchivi* archive = DArchiviOpenUnique(nullptr, 0, name, type))
        if (!OpenUniqueArchiveDocument(archive))
            delete archive;
}

void CSuiteApp::OpenExamples(bool english)
{
    QString path = english ? DArchiviGetDatabaseEsempi2() : DArchiviGetDatabaseEsempi();
    if (path.isEmpty())
        path = DGetLaunchFile(
            english ? QStringLiteral("Examples.qvl") : QStringLiteral("Esempi.qvl"), QString());
    TabexDatabase* database = nullptr;
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        TabexConnectionString connection;
        connection.SetProviderMSJet();
        connection.SetDataSource(path);
        try {
            database = DArchiviGetDatabase(connection.GetText(), 0);
        } catch (const DException& error) {
            SuiteReport(error);
            database = nullptr;
        }
    }
    if (!database || !database->IsOpen()) {
        DResourceLanguage::MessageBoxA(SuiteLoadString(15095), DMB::OK);
        return;
    }
    if (DArchivi* archive = DArchiviOpen(database))
        if (!OpenArchiveDocument(archive))
            delete archive;
}

void CSuiteApp::StartRemoteAssistance()
{
    // The remote-assistance program: a file of the program's folder named by
    // the settings.
    const QString name = DRegistry().GetProfileStringA(
        QStringLiteral("Program"), QStringLiteral("Teleassistenza"), QString());
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return;
    const QString folder = QCoreApplication::applicationDirPath();
    const QString program = QDir(folder).absoluteFilePath(name);
    if (QFileInfo(program).isExecutable())
        QProcess::startDetached(program, {}, folder);
}

void CSuiteApp::OpenOnlineGuide()
{
    const QString address = DRegistry().GetProfileStringA(
        QStringLiteral("Program"), QStringLiteral("GuidaOnLine"), QString());
    const QUrl url(address);
    if (url.isValid()
        && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")))
        QDesktopServices::openUrl(url);
}

void CSuiteApp::OnOptions()
{
    COption::Run(m_pMainFrame);
}

void CSuiteApp::OnImportArchives()
{
    DArchiviImportWizard(currentDatabase());
}

void CSuiteApp::EmptyAllRecycleBins()
{
    TabexDatabase* database = currentDatabase();
    if (!database)
        return;
    if (SuiteResourceLanguage().MessageBoxA(15093, DMB::YESNO | DMB::ICONQUESTION) != DID::YES)
        return;
    for (DArchiviCreate* type : DArchiviCreate::s_aArchiviCreate()) {
        if (!type->IsSupported(database))
            continue;
        DRecycledList tables;
        type->GetRecycledList(tables);
        for (const auto& table : std::as_const(tables)) {
            try {
                database->Execute(QStringLiteral("DELETE FROM [%1]").arg(table.first));
            } catch (const DException& error) {
                SuiteReport(error);
            }
        }
    }
    try {
        DArchiviTable catalogue(database);
        catalogue.Open(DArchiviTable::openDeleted, DArchiviTable::unicoAll);
        QList<long> ids;
        for (auto* item = catalogue.GetFirst(); item; item = item->GetNext())
            ids << item->GetId();
        for (long id : std::as_const(ids))
            catalogue.Delete(id, 0);
        catalogue.Close();
    } catch (const DException&) {
    }
}

void CSuiteApp::ResetOpenArchives()
{
    TabexDatabase* database = currentDatabase();
    if (!database || !database->IsOpen() || !database->IsSQLServer()
        || !DArchiviAperti::IsGestisciAperti())
        return;
    if (SuiteResourceLanguage().MessageBoxA(15092, DMB::YESNO | DMB::ICONQUESTION) != DID::YES)
        return;
    try {
        database->Execute(
            QStringLiteral("DELETE FROM [ArchiviAperti] WHERE [Nome]=?"), {database->GetUser()});
    } catch (const DException& error) {
        SuiteReport(error);
    }
}

void CSuiteApp::ShowUsers()
{
    DUseResource use(SuiteResourceLanguage().GetResourceHandle());
    TabexDatabase* database = currentDatabase();
    if (!database)
        return;
    DArchiviPermissionInfo info(database, 0);
    if (!info.IsAdministrator()) {
        DResourceLanguage::MessageBoxA(SuiteLoadString(15091), DMB::OK);
        return;
    }
    CDatabaseAccessDialog dialog(m_pMainFrame);
    dialog.exec();
}

QWidget* CSuiteApp::FocusedEditBox()
{
    QWidget* focus = QApplication::focusWidget();
    if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus)
        || qobject_cast<QPlainTextEdit*>(focus))
        return focus;
    return nullptr;
}

namespace {

bool hasSelection(QWidget* edit)
{
    if (auto* line = qobject_cast<QLineEdit*>(edit))
        return line->hasSelectedText();
    if (auto* text = qobject_cast<QTextEdit*>(edit))
        return text->textCursor().hasSelection();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(edit))
        return plain->textCursor().hasSelection();
    return false;
}

bool canUndo(QWidget* edit)
{
    if (auto* line = qobject_cast<QLineEdit*>(edit))
        return line->isUndoAvailable();
    if (auto* text = qobject_cast<QTextEdit*>(edit))
        return text->document()->isUndoAvailable();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(edit))
        return plain->document()->isUndoAvailable();
    return false;
}

void editCommand(QWidget* edit, unsigned id)
{
    auto run = [id](auto* box) {
        switch (id) {
        case SuiteCmd::EditCopy:
            box->copy();
            break;
        case SuiteCmd::EditCut:
            box->cut();
            break;
        case SuiteCmd::EditPaste:
            box->paste();
            break;
        case SuiteCmd::EditUndo:
            box->undo();
            break;
        default:
            break;
        }
    };
    if (auto* line = qobject_cast<QLineEdit*>(edit))
        run(line);
    else if (auto* text = qobject_cast<QTextEdit*>(edit))
        run(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(edit))
        run(plain);
}

} // namespace

bool CSuiteApp::OnCmdMsg(unsigned id, DCommandUpdateEvent* update)
{
    TabexDatabase* database = currentDatabase();
    const bool usable = CanUseDatabase();
    const bool readOnly = database && database->IsReadOnly();
    auto uniqueEnabled = [&](int type) {
        DArchiviCreate* create = DArchiviCreate::Find(type);
        return usable && create && create->IsSupported(database);
    };
    if (id >= SuiteCmd::RecentFirst && id <= SuiteCmd::RecentLast) {
        if (update)
            return enableIf(update,
                m_pRecentFileList
                    && !m_pRecentFileList->GetAt(int(id - SuiteCmd::RecentFirst)).isEmpty());
        OnOpenRecentFile(id);
        return true;
    }
    switch (id) {
    case SuiteCmd::AppAbout:
        if (!update)
            DArchiviAbout();
        return enableIf(update, true);
    case SuiteCmd::FileNew:
        if (!update)
            OnFileNew();
        return enableIf(update, DArchiviGetFileOriented() || (usable && !readOnly));
    case SuiteCmd::FileOpen:
        if (!update)
            OnFileOpen();
        return enableIf(update, usable);
    case SuiteCmd::PrintSetup:
        if (!update)
            DAvedeer::PrintSetup();
        return enableIf(update, true);
    case SuiteCmd::FindArchives:
        if (!update)
            OnFindArchives();
        return enableIf(update, usable);
    case SuiteCmd::StartPage:
        if (!update)
            ShowStartPage(true, false);
        return enableIf(update, true);
    case SuiteCmd::ImportArchives:
        if (!update)
            OnImportArchives();
        return enableIf(update, usable && !readOnly);
    case SuiteCmd::ExportArchives:
        if (!update)
            DArchiviExportWizard(currentDatabase());
        return enableIf(update, usable);
    case SuiteCmd::Laws:
    case SuiteCmd::Tags:
        // The summaries of laws and tags belong to dialogs that the program
        // does not have yet.
        return enableIf(update, false);
    case SuiteCmd::OpenSpesario:
        if (!update)
            OpenUniqueArchive(DArchiviCreate::typeSpesario, QStringLiteral("Spesario"));
        return enableIf(update, uniqueEnabled(DArchiviCreate::typeSpesario));
    case SuiteCmd::OpenUfficio:
        if (!update)
            OpenUniqueArchive(DArchiviCreate::typeUfficio, QStringLiteral("Ufficio"));
        return enableIf(update, uniqueEnabled(DArchiviCreate::typeUfficio));
    case SuiteCmd::OpenAnagrafica:
        if (!update)
            OpenUniqueArchive(DArchiviCreate::typeAnagrafica, QStringLiteral("Rarozavavo"));
        return enableIf(update, uniqueEnabled(DArchiviCreate::typeAnagrafica));
    case SuiteCmd::OpenScadenzario:
        if (!update)
            OpenUniqueArchive(DArchiviCreate::typeScadenzario, QStringLiteral("Scadenzario"));
        return enableIf(update, uniqueEnabled(DArchiviCreate::typeScadenzario));
    case SuiteCmd::OpenStandardList:
        if (!update)
            OpenUniqueArchive(DArchiviCreate::typeElenco, QStringLiteral("ElencoStandard"));
        return enableIf(update, uniqueEnabled(DArchiviCreate::typeElenco));
    case SuiteCmd::OpenExamples:
    case SuiteCmd::OpenExamples2:
        if (!update)
            OpenExamples(id == SuiteCmd::OpenExamples2);
        return enableIf(update, true);
    case SuiteCmd::CheckUpdates:
        if (!update)
            CheckForUpdates(true);
        return enableIf(update, true);
    case SuiteCmd::ChangeDatabase:
        if (!update) {
            DArchiviChangeDatabase();
            ShowDatabaseUser();
            if (m_pMainFrame)
                m_pMainFrame->OnDatabaseChanged();
        }
        return enableIf(update, true);
    case SuiteCmd::Users:
        if (!update)
            ShowUsers();
        return enableIf(update, database && database->IsOpen() && database->IsSQLServer());
    case SuiteCmd::ResetOpenArchives:
        if (!update)
            ResetOpenArchives();
        return enableIf(update,
            database && database->IsOpen() && database->IsSQLServer()
                && DArchiviAperti::IsGestisciAperti());
    case SuiteCmd::EmptyAllBins:
        if (!update)
            EmptyAllRecycleBins();
        return enableIf(update, database && !readOnly);
    case SuiteCmd::DateCalculator:
        if (!update)
            DDateCalculator(DDateShort(0));
        return enableIf(update, true);
    case SuiteCmd::Calendar:
        if (!update)
            DDateCalendar();
        return enableIf(update, true);
    case SuiteCmd::DefaultFont:
        if (!update)
            ScribaFontDefault::Ask(m_pMainFrame);
        return enableIf(update, true);
    case SuiteCmd::RemoteAssistance:
        if (!update)
            StartRemoteAssistance();
        return enableIf(update, true);
    case SuiteCmd::OnlineGuide:
        if (!update)
            OpenOnlineGuide();
        return enableIf(update, true);
    case SuiteCmd::HelpFinder:
        if (!update)
            DArchiviHelp(unsigned(-1), QString());
        return enableIf(update, true);
    case SuiteCmd::Options:
        if (!update)
            OnOptions();
        return enableIf(update, true);
    case SuiteCmd::EditCopy:
    case SuiteCmd::EditCut:
    case SuiteCmd::EditPaste:
    case SuiteCmd::EditUndo: {
        QWidget* edit = FocusedEditBox();
        if (update) {
            bool on = false;
            if (edit) {
                if (id == SuiteCmd::EditPaste)
                    on = DClipboard::IsFormatAvailable(QStringLiteral("text/plain"));
                else if (id == SuiteCmd::EditUndo)
                    on = canUndo(edit);
                else
                    on = hasSelection(edit);
            }
            update->Enable(on);
            return true;
        }
        if (!edit)
            return false;
        editCommand(edit, id);
        return true;
    }
    default:
        break;
    }
    return false;
}
