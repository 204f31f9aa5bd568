// Archive documents, the inner window of archive windows, the program's names.

#include "app/CSuiteDoc.h"

#include "archive-window/CChildFrame.h"

#include <archivi/DArchivi.h>
#include <archivi/DArchiviRegisteredNames.h>
#include <archivi/DDockingPaneFrame.h>

#include <kernix/DMenu.h>
#include <kernix/DRibbonControl.h>

#include <QCoreApplication>

namespace SuiteMessage {

QEvent::Type GetPaneManager()
{
    static const QEvent::Type type
        = DRegisterWindowMessage(QStringLiteral("BrontelGetPaneManager"));
    return type;
}

QEvent::Type ShowFrame()
{
    static const QEvent::Type type = DRegisterWindowMessage(QStringLiteral("BrontelShowFrame"));
    return type;
}

QEvent::Type MDITabbed()
{
    static const QEvent::Type type = DRegisterWindowMessage(QStringLiteral("BrontelMDITabbed"));
    return type;
}

QEvent::Type RiferimentiOpen()
{
    static const QEvent::Type type
        = DRegisterWindowMessage(QStringLiteral("BrontelRiferimentiOpen"));
    return type;
}

QEvent::Type OpenArchiveFrame()
{
    static const QEvent::Type type
        = DRegisterWindowMessage(QStringLiteral("BrontelArchiviOpenFrame"));
    return type;
}

QEvent::Type NewArchiveFrame()
{
    static const QEvent::Type type
        = DRegisterWindowMessage(QStringLiteral("BrontelArchiviNewFrame"));
    return type;
}

QString ArchiviFormat()
{
    return DArchiviClipboardFormats::s_nArchivi();
}

void Register()
{
    GetPaneManager();
    ShowFrame();
    MDITabbed();
    RiferimentiOpen();
    OpenArchiveFrame();
    NewArchiveFrame();
    ArchiviFormat();
}

} // namespace SuiteMessage

// ---- CSuiteDoc ----

CSuiteDoc::CSuiteDoc(Kind kind, QObject* parent)
    : QObject(parent)
    , m_nKind(kind)
{
    m_mapArchivi.reserve(17);
}

CSuiteDoc::~CSuiteDoc()
{
    // A document that goes without closing (the program ends) still releases
    // what it owns.
    if (!m_bClosing) {
        m_bClosing = true;
        const auto archives = m_mapArchivi.values();
        m_mapArchivi.clear();
        if (!archives.contains(m_pArchivi))
            delete m_pArchivi;
        m_pArchivi = nullptr;
        for (DArchivi* archive : archives)
            delete archive;
    }
}

void CSuiteDoc::SetTitle(const QString& title)
{
    m_strTitle = title;
    Q_EMIT titleChanged(title);
}

void CSuiteDoc::OnCloseDocument()
{
    if (m_bClosing)
        return;
    m_bClosing = true;
    if (!m_mapArchivi.isEmpty()) {
        // The shown archive is one of the map's.
        const auto archives = m_mapArchivi.values();
        m_mapArchivi.clear();
        m_pArchivi = nullptr;
        for (DArchivi* archive : archives) {
            archive->Close();
            delete archive;
        }
    } else if (m_pArchivi) {
        DArchivi* archive = m_pArchivi;
        m_pArchivi = nullptr;
        archive->Close();
        delete archive;
    }
    if (CChildFrame* frame = m_pFrame)
        frame->OnDestroyWindow();
    deleteLater();
}

bool CSuiteDoc::OnCmdMsg(unsigned id, DCommandUpdateEvent* update)
{
    // The properties sheet of a catalogue entry belongs to the archive dialogs,
    // which are not part of the program yet: the command stays off.
    if (id == 11033) {
        if (update)
            update->Enable(false);
        return true;
    }
    return false;
}

// ---- CSuiteView ----

CSuiteView::CSuiteView(QWidget* parent)
    : QMainWindow(parent, Qt::Widget)
{
    setObjectName(QStringLiteral("CSuiteView"));
    setDockOptions(QMainWindow::AllowTabbedDocks | QMainWindow::AllowNestedDocks);
}

CSuiteView::~CSuiteView() = default;

bool CSuiteView::event(QEvent* event)
{
    // What the module frames pass on goes to the archive window.
    const QEvent::Type type = event->type();
    if (type == DMenuCommandEvent::EventType() || type == DCommandUpdateEvent::EventType()) {
        if (m_pDocument && m_pDocument->GetFrame()) {
            QCoreApplication::sendEvent(m_pDocument->GetFrame(), event);
            return true;
        }
    }
    return QMainWindow::event(event);
}
