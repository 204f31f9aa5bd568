// The start page and its link commands.

#include "startpage/CHelpView.h"

#include "app/CSuiteApp.h"
#include "app/CSuiteSettings.h"
#include "app/SuiteResources.h"
#include "mainframe/DRecentDbList.h"

#include <archivi/DArchiviCreate.h>

#include <kernix/DMenu.h>
#include <kernix/DRegistry.h>
#include <kernix/DResourceLanguage.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMdiSubWindow>

#include <cstdlib>

namespace {

QString jsString(const QString& text)
{
    const QByteArray json = QJsonDocument(QJsonArray {text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

} // namespace

CHelpDocument::CHelpDocument(QObject* parent)
    : QObject(parent)
{
}

CHelpDocument::~CHelpDocument() = default;

CHelpView::CHelpView(CHelpDocument* document, QWidget* parent)
    : DDHtmlDialog(parent)
    , m_pDocument(document)
{
    setObjectName(QStringLiteral("CHelpView"));
    if (document)
        document->SetView(this);
}

CHelpView::~CHelpView() = default;

bool CHelpView::GetStartPageUrl(QString& address)
{
    const QString code = ReadLanguage().toUpper();
    m_strWebPath = QDir(QCoreApplication::applicationDirPath())
                       .absoluteFilePath(QStringLiteral("lang/%1/Web/").arg(code));
    address = m_strWebPath + QStringLiteral("TutorWebM.htm");
    return true;
}

void CHelpView::OnInitialUpdate()
{
    QString address;
    GetStartPageUrl(address);
    m_startUrl = QUrl::fromLocalFile(address);
    Navigate(m_startUrl);
}

void CHelpView::OnDocumentComplete(const QUrl& url)
{
    DDHtmlDialog::OnDocumentComplete(url);
    UpdateLastUsedArchive();
}

QString CHelpView::BuildLastUsedArchiveTable() const
{
    DRecentDbList* list = CSuiteApp::Get() ? CSuiteApp::Get()->GetRecentFileList() : nullptr;
    if (!list || list->GetSize() == 0)
        return QString();
    QString html = SuiteLoadString(15034);
    for (int i = 0; i < list->GetSize(); ++i) {
        QString text = list->GetAt(i);
        if (text.startsWith(QLatin1String("\\\\?\\")))
            text = text.mid(4);
        const QString file = text.mid(text.lastIndexOf(QLatin1Char('\\')) + 1);
        const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
        const QString icon = dot < 0 ? QStringLiteral("null") : file.mid(dot + 1);
        html += QStringLiteral("<tr style=\"vertical-align:middle\"><th class=\"tabUltimiArchivi\">"
                               "<img src=\"%1.gif\" width=\"16\" height=\"16\"></th>"
                               "<td class=\"tabUltimiArchivi\"><a href=app:IdNF%2>%3</a></td></tr>")
                    .arg(icon.toHtmlEscaped(), QString::number(57616 + i), text.toHtmlEscaped());
    }
    html += QStringLiteral("</table>");
    return html;
}

void CHelpView::UpdateLastUsedArchive()
{
    if (!GetView())
        return;
    // The element by id or name, when there is exactly one.
    RunScript(QStringLiteral("(function(){var k=%1;var a=[];var e=document.getElementById(k);"
                             "if(e)a.push(e);var n=document.getElementsByName(k);"
                             "for(var i=0;i<n.length;++i)if(a.indexOf(n[i])<0)a.push(n[i]);"
                             "if(a.length==1)a[0].innerHTML=%2;})();")
                  .arg(jsString(QStringLiteral("app:LastUsedArchive")),
                      jsString(BuildLastUsedArchiveTable())));
    Q_EMIT tableUpdated();
}

void CHelpView::OnAppLink(const QString& command)
{
    // Only the start page itself drives the program.
    if (GetUrl().adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery)
        != m_startUrl.adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery))
        return;
    OnAppCommand(command);
}

bool CHelpView::OnAppCommand(const QString& command)
{
    CSuiteApp* app = CSuiteApp::Get();
    auto is = [&command](const char* word) {
        return command.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    };
    const bool usable = app && app->CanUseDatabase();
    if (is("ok")) {
        for (QWidget* walk = parentWidget(); walk; walk = walk->parentWidget())
            if (auto* sub = qobject_cast<QMdiSubWindow*>(walk)) {
                QMetaObject::invokeMethod(sub, "close", Qt::QueuedConnection);
                break;
            }
        return true;
    }
    if (is("ApriSpesario")) {
        if (app && usable)
            app->OpenUniqueArchive(DArchiviCreate::typeSpesario, QStringLiteral("Spesario"));
        return true;
    }
    if (is("ApriOffice")) {
        if (app && usable)
            app->OpenUniqueArchive(DArchiviCreate::typeUfficio, QStringLiteral("Ufficio"));
        return true;
    }
    if (is("Teleassistenza")) {
        if (app)
            app->StartRemoteAssistance();
        return true;
    }
    if (is("Guida")) {
        if (app && app->GetMainFrame())
            QCoreApplication::postEvent(
                reinterpret_cast<QObject*>(app->GetMainFrame()), new DMenuCommandEvent(57667));
        return true;
    }
    if (is("GuidaOnLine")) {
        if (app)
            app->OpenOnlineGuide();
        return true;
    }
    if (is("ApriArchivio")) {
        if (app && usable)
            app->OnFileOpen();
        return true;
    }
    if (is("CreaNuovoArchivio")) {
        if (app && usable)
            app->OnFileNew();
        return true;
    }
    if (is("CercaArchivio")) {
        if (app)
            app->OnFindArchives();
        return true;
    }
    if (is("ZODIzividi")) {
        const QString path = DRegistry().GetProfileStringA(
            QStringLiteral("Web"), QStringLiteral("Path"), QString());
        if (path.isEmpty()) {
            DResourceLanguage::MessageBoxA(
                QStringLiteral(
                    "ATTENZIONE: Entrare nella sezione Lavori di Ordivar ed utilizzare il "
                    "comando Esporta lavori per il Web… prima di visualizzare Zod Izividi"),
                DMB::OK);
        } else {
            QDesktopServices::openUrl(
                QUrl::fromLocalFile(QDir(path).absoluteFilePath(QStringLiteral("default.html"))));
        }
        return true;
    }
    if (is("ApriEsempi")) {
        if (app)
            app->OpenExamples(false);
        return true;
    }
    const qsizetype at = command.indexOf(QLatin1String("IdNF"));
    if (at >= 0) {
        const QByteArray digits = command.mid(at + 4).toLatin1();
        const long number = std::atol(digits.constData());
        if (app && usable && number >= 57616 && number <= 57631)
            app->OnOpenRecentFile(unsigned(number));
        return true;
    }
    if (is("BancheDatiImport")) {
        if (app)
            app->OnImportArchives();
        return true;
    }
    DResourceLanguage::MessageBoxA(SuiteLoadString(15033), DMB::OK);
    return false;
}
