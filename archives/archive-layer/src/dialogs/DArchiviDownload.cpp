#include <archivi/DArchiviExchange.h>

#include "ArchiviInternal.h"
#include "DialogsInternal.h"

#include <archivi/DArchiviAggiorna.h>
#include <archivi/DArchiviCreate.h>

#include <kernix/DProgress.h>
#include <kernix/DRegistry.h>
#include <kernix/DResourceLanguage.h>

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeWidget>
#include <QUrlQuery>

#include <memory>

using archivi_dialogs::Txt;

namespace {

// Outside data: a list reply and a downloaded file are read up to these sizes.
constexpr qint64 kMaxList = 1024 * 1024;
constexpr qint64 kMaxFile = qint64(1) << 31;
constexpr int kMaxRecords = 10000;

QString& downloadFolderForTests()
{
    static QString folder;
    return folder;
}

// Waits for the reply to end (time-outs are the session's).
void wait(QNetworkReply* reply)
{
    if (reply->isFinished())
        return;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
}

int statusOf(QNetworkReply* reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() ? status.toInt() : -1;
}

void message(QWidget* parent, const QString& text, unsigned style = DMB::OK | DMB::ICONINFORMATION)
{
    Q_UNUSED(parent);
    DResourceLanguage::MessageBoxA(text, style);
}

} // namespace

const char* DArchiviImportWizardDlgWeb::s_lpszSignature
    = "QuarvelArchivi - Brontel Srl - elenco delle banche dati disponibili";

DArchiviImportWizardDlgWeb::DArchiviImportWizardDlgWeb(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(Txt(15867, "Banche dati disponibili On Line"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(Txt(15868,
                                   "QUARVEL ha trovato le seguenti banche dati disponibili sul "
                                   "sito Brontel.\nLe banche dati sono ordinate secondo la data "
                                   "di pubblicazione.\nSelezionare le banche dati che si desidera "
                                   "importare:"),
                        this),
        0, 0, 1, 4);
    m_pTree = new QTreeWidget(this);
    m_pTree->setHeaderHidden(true);
    grid->addWidget(m_pTree, 1, 0, 1, 2);
    m_pDescription = new QPlainTextEdit(this);
    m_pDescription->setReadOnly(true);
    grid->addWidget(m_pDescription, 1, 2, 1, 2);
    grid->addWidget(new QLabel(Txt(15869, "Elementi Selezionati:"), this), 2, 0);
    m_pCount = new QLabel(QStringLiteral("0"), this);
    grid->addWidget(m_pCount, 2, 1);
    grid->addWidget(new QLabel(Txt(15870, "Totale (Kb):"), this), 3, 0);
    m_pTotal = new QLabel(QStringLiteral("0"), this);
    grid->addWidget(m_pTotal, 3, 1);
    connect(m_pTree, &QTreeWidget::currentItemChanged, this, [this] { ShowDescription(); });
    connect(m_pTree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (m_bChecking || column != 0)
            return;
        SetChecked(item, item->checkState(0) == Qt::Checked);
    });
}

DArchiviImportWizardDlgWeb::~DArchiviImportWizardDlgWeb() = default;

bool DArchiviImportWizardDlgWeb::ParseReply(const QByteArray& reply, QList<ArchivioInfo_t>& list)
{
    const QList<QByteArray> lines = reply.left(kMaxList).split('\n');
    const auto line = [&lines](int k) {
        return k < lines.size() ? QString::fromUtf8(lines.at(k)).remove(u'\r') : QString();
    };
    if (line(0) != QLatin1String(s_lpszSignature) || line(1) != QLatin1String("[FileVersion]1"))
        return false;
    static const char* const tags[]
        = {"[FileVersion]", "[NRec]", "[NewRecord]", "[TProg]", "[TArch]", "[AVers1]", "[AVers2]",
            "[ANome]", "[ADataP]", "[ADataR]", "[AUrl]", "[ADim]", "[ANote]"};
    ArchivioInfo_t record;
    bool any = false;
    const auto number = [](const QString& text) {
        qsizetype end = 0;
        while (end < text.size() && (text.at(end).isDigit() || (end == 0 && text.at(0) == u'-')))
            ++end;
        return text.left(end).toLongLong();
    };
    const auto date = [](const QString& text) {
        // The short format writes two-digit years; they are of this century.
        QDate parsed = QLocale().toDate(text.trimmed(), QLocale::ShortFormat);
        if (parsed.isValid() && parsed.year() < 1950)
            parsed = parsed.addYears(100);
        return parsed;
    };
    for (int k = 2; k < lines.size() && list.size() < kMaxRecords; ++k) {
        const QString text = line(k);
        for (const char* tag : tags) {
            const qsizetype at = text.indexOf(QLatin1String(tag));
            if (at < 0)
                continue;
            const QString value = text.mid(at + qsizetype(qstrlen(tag)));
            const QByteArray t(tag);
            if (t == "[NewRecord]") {
                if (any)
                    list << record;
                record = ArchivioInfo_t();
                any = false;
            } else if (t == "[TProg]") {
                record.nProgram = int(number(value)), any = true;
            } else if (t == "[TArch]") {
                record.nType = int(number(value)), any = true;
            } else if (t == "[AVers1]") {
                record.nVers1 = int(number(value)), any = true;
            } else if (t == "[AVers2]") {
                record.nVers2 = int(number(value)), any = true;
            } else if (t == "[ANome]") {
                record.strName = value, any = true;
            } else if (t == "[AUrl]") {
                record.strUrl = value, any = true;
            } else if (t == "[ANote]") {
                record.strNote = value, any = true;
            } else if (t == "[ADataP]" || t == "[ADataR]") {
                const QDate parsed = date(value);
                if (parsed.isValid()) {
                    (t == "[ADataP]" ? record.datePub : record.dateRev) = parsed;
                    any = true;
                }
            } else if (t == "[ADim]") {
                record.lSize = qMax<qint64>(0, number(value)), any = true;
            }
        }
    }
    if (any && list.size() < kMaxRecords)
        list << record;
    return true;
}

QString DArchiviImportWizardDlgWeb::StatusText(int status)
{
    static const QMap<int, const char*> reasons {{400, "Sintassi non valida"},
        {401, "Accesso negato"}, {402, "Richiesto pagamento"}, {403, "Richiesta negata"},
        {404, "Oggetto non trovato"}, {405, "Metodo non consentito"},
        {406, "Nessuna risposta accettabile dal client trovata"},
        {407, "Autenticazione proxy richiesta"}, {408, "Timeout server in attesa di richiesta"},
        {409, "Richiesta priva di informazioni necessarie"}, {410, "Risorsa non più disponibile"},
        {411, "Il server ha rifiuta richieste senza lunghezza"},
        {412, "Precondition given in request failed"},
        {413, "L'entità di richiesta è troppo lunga"},
        {414, "L'URI della richiesta è troppo lunga"}, {415, "Tipo di media non supportato"},
        {500, "Errore interno al server"}, {501, "required not supported"},
        {502, "Errore ricevuto dal gateway"}, {503, "temporaneamente sovracarico"},
        {504, "Timeout dal gateway"}, {505, "Versione HTTP non supportata"}};
    const QString reason = reasons.contains(status)
        ? QString::fromUtf8(reasons.value(status))
        : QStringLiteral("Codice d'errore: %1").arg(status);
    return Txt(15871, "Accesso al server non riuscita per il seguente motivo:\r\n\r\n") + reason;
}

QString DArchiviImportWizardDlgWeb::GetHost()
{
    const QString host = DConfigRegistry().GetProfileStringA(
        QStringLiteral("Program"), QStringLiteral("ArchiviHost"));
    return host.isEmpty() ? QUrl(DArchiviGetUpdateServer()).host() : host;
}

void DArchiviImportWizardDlgWeb::SetDownloadFolderForTests(const QString& folder)
{
    downloadFolderForTests() = folder;
}

int DArchiviImportWizardDlgWeb::GetDownloadFolder(QString& folder, int create)
{
    QString base = downloadFolderForTests();
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
            + QStringLiteral("/Download");
    folder = QDir::cleanPath(base) + u'/';
    if (create)
        return QDir().mkpath(folder) ? 1 : 0;
    return QFileInfo(folder).isDir() ? 1 : 0;
}

void DArchiviImportWizardDlgWeb::LoadList(QNetworkAccessManager& session)
{
    m_aList.clear();
    m_nSelected = 0;
    m_dTotal = 0;
    DProgress progress(this);
    progress.SetTitle(Txt(15139, "Banche dati On Line"));
    progress.SetStatus(Txt(15140, "Verifica connessione"));
    const QString host = GetHost();
    if (host.isEmpty()) {
        FillTree();
        return;
    }
    for (DArchiviCreate* create : DArchiviCreate::s_aArchiviCreate()) {
        int program = 0, major = 0, minor = 0;
        create->GetModuleVersion(program, major, minor);
        QUrl url;
        url.setScheme(QStringLiteral("https"));
        url.setHost(host);
        url.setPath(QStringLiteral("/Archive/GetArchiveList.asp"));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("TipoProg"), QString::number(program));
        query.addQueryItem(QStringLiteral("Vers1"), QString::number(major));
        query.addQueryItem(QStringLiteral("Vers2"), QString::number(minor));
        query.addQueryItem(QStringLiteral("TipoArch"), QString::number(create->GetType()));
        url.setQuery(query);
        std::unique_ptr<QNetworkReply> reply(DArchiviGetInternetFile(session, url));
        if (!reply)
            continue;
        wait(reply.get());
        const int status = statusOf(reply.get());
        if (status < 0) {
            message(this,
                Txt(15167,
                    "Connessione al server non riuscita: assicurarsi che il collegamento internet "
                    "sia operativo"));
            continue;
        }
        if (status < 200 || status > 299) {
            message(this, StatusText(status), DMB::OK | DMB::ICONERROR);
            break;
        }
        progress.SetStatus(
            Txt(15166, "Connessione stabilita: ricezione della lista di banche dati disponibili"));
        ParseReply(reply->read(kMaxList), m_aList);
    }
    FillTree();
}

void DArchiviImportWizardDlgWeb::FillTree()
{
    static const char* const headings[]
        = {"Prezzari", "Computi metrici e stime dei lavori", "Contabilità dei lavori",
            "Perizie di raffronto", "Capitolati speciali d'appalto e relative banche dati",
            "Piani di sicurezza e coordinamento, Piani operativi, e relative banche dati",
            "Anagrafiche degli operai", "Piani di manutenzione e relative banche dati"};
    m_bChecking = true;
    m_pTree->clear();
    QMap<int, QTreeWidgetItem*> groups;
    for (int i = 0; i < m_aList.size(); ++i) {
        const ArchivioInfo_t& info = m_aList.at(i);
        if (info.nType < 0 || info.nType > 16)
            continue;
        QTreeWidgetItem* group = groups.value(info.nType);
        if (!group) {
            group = new QTreeWidgetItem(m_pTree);
            group->setText(0,
                info.nType < 8 ? QString::fromUtf8(headings[info.nType])
                               : QStringLiteral("Archivi di tipo non gestibile da programma"));
            group->setIcon(0, archivi_dialogs::RowIcon(250, false));
            group->setData(0, Qt::UserRole, ~info.nType);
            group->setCheckState(0, Qt::Unchecked);
            groups.insert(info.nType, group);
        }
        auto* item = new QTreeWidgetItem(group);
        item->setText(0, info.strName);
        item->setIcon(0, archivi_dialogs::RowIcon(info.nType, true));
        item->setData(0, Qt::UserRole, i);
        item->setCheckState(0, info.bSelected ? Qt::Checked : Qt::Unchecked);
    }
    m_pTree->expandAll();
    m_bChecking = false;
    m_pCount->setText(QString::number(m_nSelected));
    m_pTotal->setText(QString::number(m_dTotal / 1024, 'f', 0));
}

void DArchiviImportWizardDlgWeb::SetChecked(QTreeWidgetItem* item, bool checked)
{
    m_bChecking = true;
    const std::function<void(QTreeWidgetItem*)> apply = [&](QTreeWidgetItem* it) {
        it->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
        const int index = it->data(0, Qt::UserRole).toInt();
        if (index >= 0 && index < m_aList.size() && m_aList[index].bSelected != int(checked)) {
            m_aList[index].bSelected = checked;
            m_nSelected += checked ? 1 : -1;
            m_dTotal += double(checked ? m_aList[index].lSize : -m_aList[index].lSize);
        }
        for (int c = 0; c < it->childCount(); ++c)
            apply(it->child(c));
    };
    apply(item);
    m_bChecking = false;
    m_pCount->setText(QString::number(m_nSelected));
    m_pTotal->setText(QString::number(m_dTotal / 1024, 'f', 0));
}

void DArchiviImportWizardDlgWeb::ShowDescription()
{
    QTreeWidgetItem* item = m_pTree->currentItem();
    if (!item) {
        m_pDescription->clear();
        return;
    }
    const int index = item->data(0, Qt::UserRole).toInt();
    if (index < 0 || index >= m_aList.size()) {
        m_pDescription->setPlainText(Txt(15168,
            "Espandere l'elemento corrente per visualizzare gli archivi e le banche dati "
            "disponibili"));
        return;
    }
    const ArchivioInfo_t& info = m_aList.at(index);
    m_pDescription->setPlainText(
        QStringLiteral("Data di creazione: %1;\nData ultima revisione: %2;\nVersione: %3.%4;\n"
                       "Dimensione: %5 Kb;\n\nNote:\n%6")
            .arg(QLocale().toString(info.datePub, QLocale::ShortFormat),
                QLocale().toString(info.dateRev, QLocale::ShortFormat))
            .arg(info.nVers1)
            .arg(info.nVers2)
            .arg(info.lSize / 1024)
            .arg(info.strNote));
}

bool DArchiviImportWizardDlgWeb::Download(QNetworkAccessManager& session)
{
    if (!m_nSelected) {
        message(this,
            Txt(15184,
                "Prima di procedere è necessario selezionare almeno una banca dati da scaricare"),
            DMB::OK | DMB::ICONWARNING);
        return false;
    }
    if (DResourceLanguage::MessageBoxA(
            Txt(15170, "Avviare il download delle banche dati selezionate?"),
            DMB::OKCANCEL | DMB::ICONQUESTION)
        != DID::OK)
        return false;
    QString folder;
    if (!GetDownloadFolder(folder, 1))
        return false;
    DProgress progress(this);
    progress.SetTitle(Txt(15172, "Download banche dati"));
    progress.SetStatus(Txt(15173, "Connessione al server"));
    progress.SetRange(0, m_nSelected);
    const QString host = GetHost();
    bool stopped = false;
    for (ArchivioInfo_t& info : m_aList) {
        if (stopped)
            break;
        if (!info.bSelected)
            continue;
        const auto drop = [&info, this] {
            info.bSelected = 0;
            --m_nSelected;
            m_dTotal -= double(info.lSize);
        };
        // Only the name's last part, and only with its type's extension.
        const QString name = QFileInfo(info.strName).fileName();
        const QUrl url(info.strUrl);
        DArchiviCreate* create = DArchiviCreate::Find(info.nType);
        if (info.strUrl.isEmpty() || url.scheme() != QLatin1String("https")
            || url.host().compare(host, Qt::CaseInsensitive) != 0 || !create || name.isEmpty()
            || name.startsWith(u'.')
            || QFileInfo(name).suffix().compare(create->GetExtension(), Qt::CaseInsensitive) != 0) {
            message(this,
                Txt(15174,
                    "La banca dati %1 non è momentaneamente disponibile.\r\nRiprovare più tardi.")
                    .arg(info.strName));
            drop();
            continue;
        }
        const QString target = folder + name;
        if (QFileInfo::exists(target)
            && DResourceLanguage::MessageBoxA(
                   Txt(15176,
                       "La banca dati di nome [%1] è stata già scaricata in "
                       "precedenza:\r\n\r\nRipetere il download della banca dati?")
                       .arg(name),
                   DMB::YESNO | DMB::ICONWARNING)
                != DID::YES) {
            drop();
            continue;
        }
        std::unique_ptr<QNetworkReply> reply(DArchiviGetInternetFile(session, url));
        // The file replaces an old one only when it is complete.
        QSaveFile file(target);
        bool ok = reply && file.open(QIODevice::WriteOnly);
        qint64 received = 0;
        while (ok && !reply->isFinished()) {
            QEventLoop loop;
            connect(reply.get(), &QNetworkReply::readyRead, &loop, &QEventLoop::quit);
            connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
            loop.exec();
            const QByteArray block = reply->readAll();
            received += block.size();
            ok = received <= kMaxFile && file.write(block) == block.size();
            progress.SetStatus(info.lSize > 0
                    ? QStringLiteral("Download di %1: scaricati %2Kb su %3Kb (%4 %)")
                          .arg(name)
                          .arg(received / 1024)
                          .arg(info.lSize / 1024)
                          .arg(100.0 * double(received) / double(info.lSize), 0, 'f', 1)
                    : QStringLiteral("Download di %1: scaricati finora %2Kb")
                          .arg(name)
                          .arg(received / 1024));
            if (progress.CheckCancel()) {
                stopped = true;
                ok = false;
            }
        }
        const int status = reply ? statusOf(reply.get()) : -1;
        if (ok) {
            const QByteArray rest = reply->readAll();
            received += rest.size();
            ok = received <= kMaxFile && file.write(rest) == rest.size();
        }
        if (ok && status >= 200 && status <= 299 && reply->error() == QNetworkReply::NoError)
            ok = file.commit();
        else {
            file.cancelWriting();
            if (!stopped && status >= 0 && (status < 200 || status > 299))
                message(this, StatusText(status), DMB::OK | DMB::ICONERROR);
            else if (!stopped)
                message(this,
                    Txt(15180,
                        "Il download della banca dati %1 non è riuscito.\r\nVerificare la "
                        "connessione ad internet e riprovare più tardi.")
                        .arg(name));
            ok = false;
        }
        if (!ok)
            drop();
        progress.StepIt();
    }
    if (stopped)
        message(this, Txt(15182, "Operazione non completata con successo"));
    FillTree();
    return !stopped;
}

int DArchiviImportWizardDlgWeb::GetDownloadedFiles(QStringList& files) const
{
    QString folder;
    GetDownloadFolder(folder, 0);
    for (const ArchivioInfo_t& info : m_aList) {
        const QString path = folder + QFileInfo(info.strName).fileName();
        if (info.bSelected && !QFileInfo(info.strName).fileName().isEmpty()
            && QFileInfo::exists(path))
            files << path;
    }
    return files.isEmpty() ? 0 : 1;
}
