#include <archivi/DArchiviAggiorna.h>

#include <archivi/Archivi.h>
#include <archivi/DArchiviDatabase.h>
#include <archivi/DArchiviOptions.h>

#include <kernix/DArchive.h>
#include <kernix/DDate.h>
#include <kernix/DException.h>
#include <kernix/DPath.h>
#include <kernix/DProgress.h>
#include <kernix/DRegistry.h>
#include <kernix/DResourceLanguage.h>

#include <quarvel_build_stamp.h>

#include <openssl/evp.h>

#include <QAuthenticator>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QProcess>
#include <QTemporaryFile>
#include <QUrlQuery>

#include <memory>

namespace {

const QString program = QStringLiteral("Program");
// The date form of the stored last check.
const QString dateFormat = QStringLiteral("gg//MM//aaaa");
// The maker's key; the server signs with its private half.
const char builtInKey[] = "5iPkrqgBRvG/SW0TCbrt3Phw2yWqwYKORDCqmFBXAKQ=";
const char defaultServer[] = "https://aggiornamenti.quarvel.it";
const char signatureTag[] = "[Firma]";

QString& programFolder()
{
    static QString folder;
    return folder;
}

bool verify(const QByteArray& message, const QByteArray& signature, const QByteArray& key)
{
    if (key.size() != 32 || signature.size() != 64)
        return false;
    EVP_PKEY* pkey = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
        reinterpret_cast<const unsigned char*>(key.constData()), size_t(key.size()));
    if (!pkey)
        return false;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    bool ok = false;
    if (context && EVP_DigestVerifyInit(context, nullptr, nullptr, nullptr, pkey) == 1)
        ok = EVP_DigestVerify(context,
                 reinterpret_cast<const unsigned char*>(signature.constData()),
                 size_t(signature.size()),
                 reinterpret_cast<const unsigned char*>(message.constData()),
                 size_t(message.size()))
            == 1;
    EVP_MD_CTX_free(context);
    EVP_PKEY_free(pkey);
    return ok;
}

// Waits for a reply without letting the user act on the windows meanwhile.
void wait(QNetworkReply* reply)
{
    if (reply->isFinished())
        return;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

QString statusText(int status)
{
    static const int known[] = {400, 401, 402, 403, 404, 405, 406, 407, 408, 409, 410, 411, 412,
        413, 414, 415, 500, 501, 502, 503, 504, 505};
    for (unsigned i = 0; i < std::size(known); ++i)
        if (known[i] == status)
            return ArchiviLoadString(ArchiviString::StatoHttpPrimo + i);
    return ArchiviLoadString(ArchiviString::CodiceErrore)
        .replace(QStringLiteral("%d"), QString::number(status));
}

void showBox(const QString& text, const QString& caption, unsigned style)
{
    std::unique_ptr<QMessageBox> box(DResourceLanguage::CreateMessageBox(nullptr, text, style));
    if (!caption.isEmpty())
        box->setWindowTitle(caption);
    box->exec();
}

} // namespace

// ---- settings ----

QDate DArchiviGetLastAutoUpdate()
{
    const QString text = GetLastAutoUpdateDate();
    if (text.isEmpty())
        return QDate();
    CDate date;
    if (!DDateEdit(text, dateFormat, date))
        return QDate();
    return date.ToQDate();
}

void SetLastAutoUpdateDate()
{
    QString text;
    DDateEdit(DDateGetCurrentDate(), dateFormat, text);
    DConfigRegistry().WriteProfileStringA(program, QStringLiteral("AutoUpdateLastRun"), text);
}

QString DArchiviGetUpdateServer()
{
    return DConfigRegistry().GetProfileStringA(
        program, QStringLiteral("UpdateServer"), QString::fromLatin1(defaultServer));
}

void DArchiviSetUpdateServer(const QString& address)
{
    DConfigRegistry().WriteProfileStringA(program, QStringLiteral("UpdateServer"), address);
}

QString DArchiviGetUpdatePublicKey()
{
    return DConfigRegistry().GetProfileStringA(
        program, QStringLiteral("UpdatePublicKey"), QString::fromLatin1(builtInKey));
}

void DArchiviSetUpdatePublicKey(const QString& base64)
{
    DConfigRegistry().WriteProfileStringA(program, QStringLiteral("UpdatePublicKey"), base64);
}

bool DArchiviUpdateByPackages()
{
    if (DConfigRegistry().GetProfileIntA(program, QStringLiteral("UpdateByPackages"), 0))
        return true;
    const QString folder = DArchiviAggiornaSuiteClass::GetProgramFolder();
    return folder.startsWith(QLatin1String("/usr/"));
}

// ---- Internet access ----

std::unique_ptr<QNetworkAccessManager> DArchiviGetInternetSession()
{
    auto session = std::make_unique<QNetworkAccessManager>();
    session->setTransferTimeout(3000);
    if (GetProxyUse()) {
        const QString name = GetProxyName().trimmed();
        QUrl url = QUrl::fromUserInput(name);
        QNetworkProxy proxy(QNetworkProxy::HttpProxy, url.host(), quint16(url.port(8080)));
        proxy.setUser(GetProxyUserName());
        proxy.setPassword(GetProxyUserPassword());
        session->setProxy(proxy);
    }
    // The proxy's login: the stored one first, then the user's, twenty times at
    // most; giving up ends the attempts.
    auto attempts = std::make_shared<int>(0);
    QObject::connect(session.get(), &QNetworkAccessManager::proxyAuthenticationRequired,
        session.get(), [attempts](const QNetworkProxy&, QAuthenticator* authenticator) {
            if (++*attempts > 20)
                return;
            if (*attempts == 1) {
                authenticator->setUser(GetProxyUserName());
                authenticator->setPassword(GetProxyUserPassword());
                return;
            }
            DArchiviLoginUserDlg login;
            login.m_strUserName = GetProxyUserName();
            login.m_strPassword = GetProxyUserPassword();
            if (login.DoModal() != QDialog::Accepted)
                return;
            authenticator->setUser(login.m_strUserName.left(1023));
            authenticator->setPassword(login.m_strPassword.left(1023));
        });
    QObject::connect(session.get(), &QNetworkAccessManager::authenticationRequired, session.get(),
        [](QNetworkReply* reply, QAuthenticator* authenticator) {
            // The stored login once; a refused one is not offered again.
            if (reply->property("quarvelAuthenticated").toBool())
                return;
            reply->setProperty("quarvelAuthenticated", true);
            authenticator->setUser(GetHTTPUserName());
            authenticator->setPassword(GetHTTPUserPassword());
        });
    return session;
}

QNetworkReply* DArchiviGetInternetFile(QNetworkAccessManager& session, const QUrl& address)
{
    QNetworkRequest request(address);
    request.setAttribute(
        QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(3000);
    return session.get(request);
}

// ---- the check ----

const char* const DArchiviAggiornaSuiteClass::s_lpszSignature
    = "QuarvelUpdate - Brontel Srl 2004 - sequenza di aggiornamento";

DArchiviAggiornaSuiteClass::DArchiviAggiornaSuiteClass() = default;
DArchiviAggiornaSuiteClass::~DArchiviAggiornaSuiteClass() = default;

void DArchiviAggiornaSuiteClass::SetProgramFolder(const QString& folder)
{
    programFolder() = folder;
}

QString DArchiviAggiornaSuiteClass::GetProgramFolder()
{
    return programFolder().isEmpty() ? QCoreApplication::applicationDirPath() : programFolder();
}

QDate DArchiviAggiornaSuiteClass::GetBuildDate()
{
    static const char* const months[]
        = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
    const QStringList words
        = QString::fromLatin1(QUARVEL_BUILD_STAMP).split(u' ', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i + 1 < words.size(); ++i)
        for (int m = 0; m < 12; ++m)
            if (words[i].compare(QLatin1String(months[m]), Qt::CaseInsensitive) == 0) {
                const int day = words[i + 1].toInt();
                int year = 0;
                for (qsizetype k = i + 2; k < words.size() && !year; ++k)
                    if (!words[k].contains(u':'))
                        year = words[k].toInt();
                return QDate(year, m + 1, day);
            }
    return QDate();
}

bool DArchiviAggiornaSuiteClass::Ask()
{
    std::unique_ptr<QMessageBox> box(DResourceLanguage::CreateMessageBox(nullptr,
        ArchiviLoadString(ArchiviString::AggiornamentiDisponibili),
        DMB::YESNO | DMB::ICONQUESTION));
    box->setWindowTitle(ArchiviLoadString(ArchiviString::NotificaAggiornamento));
    box->exec();
    return DResourceLanguage::MessageBoxResult(box.get()) == DID::YES;
}

bool DArchiviAggiornaSuiteClass::ParseReply(const QByteArray& reply, bool* signatureRefused)
{
    if (signatureRefused)
        *signatureRefused = false;
    // The header lines as the server writes them.
    const QByteArray signature(s_lpszSignature);
    QList<QByteArray> lines = reply.split('\n');
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    if (lines.size() < 2 || lines[0] != signature || lines[1] != "[FileVersion]1")
        return false;
    // The signature line and the bytes it covers.
    const qsizetype at = reply.lastIndexOf(QByteArray(QByteArray("\n") + signatureTag));
    bool valid = false;
    if (at >= 0) {
        const QByteArray covered = reply.left(at + 1);
        QByteArray rest = reply.mid(at + 1 + qsizetype(qstrlen(signatureTag)));
        const qsizetype end = rest.indexOf('\n');
        const QByteArray tail = end < 0 ? QByteArray() : rest.mid(end + 1).trimmed();
        rest = (end < 0 ? rest : rest.left(end)).trimmed();
        const QByteArray key = QByteArray::fromBase64(DArchiviGetUpdatePublicKey().toLatin1());
        valid = tail.isEmpty() && verify(covered, QByteArray::fromBase64(rest), key);
        if (valid)
            lines = covered.split('\n');
    }
    if (!valid) {
        if (signatureRefused)
            *signatureRefused = true;
        return false;
    }
    static const char* const tags[]
        = {"[FileVersion]", "[NewRecord]", "[TTipo]", "[TCmd]", "[TDst]", "[TCmdPrm]", "[TWait]"};
    Action_t pending;
    bool filled = false;
    for (qsizetype n = 2; n < lines.size(); ++n) {
        QString line = QString::fromLatin1(lines[n]);
        if (line.endsWith(u'\r'))
            line.chop(1);
        for (const char* tag : tags) {
            const qsizetype position = line.indexOf(QLatin1String(tag));
            if (position < 0)
                continue;
            QString value = line.mid(position + qsizetype(qstrlen(tag)));
            const QString name = QString::fromLatin1(tag);
            if (name == QLatin1String("[NewRecord]")) {
                if (filled)
                    m_aActions << pending;
                pending = Action_t();
                filled = false;
                continue;
            }
            if (name == QLatin1String("[FileVersion]"))
                continue;
            while (!value.isEmpty() && value.back().isSpace())
                value.chop(1);
            if (name == QLatin1String("[TTipo]"))
                pending.nType = value.trimmed().toInt();
            else if (name == QLatin1String("[TCmd]"))
                pending.strCmd = value;
            else if (name == QLatin1String("[TDst]"))
                pending.strDst = value;
            else if (name == QLatin1String("[TCmdPrm]"))
                pending.strCmdPrm = value;
            else if (name == QLatin1String("[TWait]"))
                pending.nWait = value.trimmed().toInt();
            filled = true;
        }
    }
    if (filled)
        m_aActions << pending;
    return true;
}

void DArchiviAggiornaSuiteClass::ReadReply(
    QNetworkAccessManager& session, const QUrl& address, DProgress* progress)
{
    std::unique_ptr<QNetworkReply> reply(DArchiviGetInternetFile(session, address));
    wait(reply.get());
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        DResourceLanguage::MessageBoxA(
            ArchiviLoadString(ArchiviString::ConnessioneNonRiuscita), DMB::OK | DMB::ICONERROR);
        return;
    }
    const int code = status.toInt();
    if (code < 200 || code > 299) {
        showBox(ArchiviLoadString(ArchiviString::AccessoServerNonRiuscito) + statusText(code),
            ArchiviLoadString(ArchiviString::ErroreConnessioneServer), DMB::OK | DMB::ICONERROR);
        return;
    }
    DProgress::SafeSetStatus(progress, ArchiviLoadString(ArchiviString::ConnessioneStabilita));
    const QByteArray body = reply->read(maxReply + 1);
    if (body.size() > maxReply)
        return;
    bool refused = false;
    if (!ParseReply(body, &refused) && refused)
        DResourceLanguage::MessageBoxA(
            ArchiviLoadString(ArchiviString::RispostaNonFirmata), DMB::OK | DMB::ICONWARNING);
}

int DArchiviAggiornaSuiteClass::Check(int force)
{
    if (!DConfigRegistry::CanModify())
        return 0;
    m_aActions.clear();
    m_strHandOff.clear();
    if (!force) {
        const int period = GetAutoUpdateCheckOn();
        if (period < 1)
            return 0;
        const QDate last = DArchiviGetLastAutoUpdate();
        if (last.isValid() && QDate::currentDate() <= last.addDays(period))
            return 0;
    }
    if (DArchiviUpdateByPackages()) {
        DResourceLanguage::MessageBoxA(
            ArchiviLoadString(ArchiviString::GestorePacchetti), DMB::OK | DMB::ICONINFORMATION);
        return 0;
    }
    const QUrl server(DArchiviGetUpdateServer());
    if (server.scheme() != QLatin1String("https") || server.host().isEmpty()) {
        DResourceLanguage::MessageBoxA(
            ArchiviLoadString(ArchiviString::SoloHttps), DMB::OK | DMB::ICONERROR);
        return 0;
    }
    SetLastAutoUpdateDate();

    DProgress progress(nullptr, 1);
    progress.SetTitle(ArchiviLoadString(ArchiviString::Aggiornamento));
    progress.SetStatus(ArchiviLoadString(ArchiviString::VerificaConnessione));
    if (std::unique_ptr<QNetworkAccessManager> session = DArchiviGetInternetSession()) {
        const QDate built = GetBuildDate();
        const QStringList queries
            = {QStringLiteral("TipoProg=%1&Vers1=%2&Vers2=%3&DataCmp=%4-%5-%6&SSC=%7&SSN=%8")
                    .arg(9)
                    .arg(19)
                    .arg(60)
                    .arg(built.month())
                    .arg(built.day())
                    .arg(built.year())
                    .arg(0)
                    .arg(0),
                QStringLiteral("TipoProg=%1&Vers1=%2&Vers2=%3&DataCmp=01-01-2000&SSC=%4&SSN=%5")
                    .arg(1)
                    .arg(19)
                    .arg(60)
                    .arg(0)
                    .arg(0)};
        for (const QString& query : queries) {
            QUrl address = server;
            address.setPath(QStringLiteral("/QuarvelUpdate/GetUpdate.asp"));
            address.setQuery(query);
            ReadReply(*session, address, &progress);
        }
    }
    if (m_aActions.isEmpty())
        return 0;
    if (!Ask())
        return 0;

    QTemporaryFile file(QDir(QDir::tempPath()).filePath(QStringLiteral("QuarvelXXXXXX")));
    file.setAutoRemove(false);
    if (!file.open())
        return 0;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    try {
        DArchive ar(&file, DArchive::store);
        const QString folder = GetProgramFolder() + u'/';
        ar << qint32(handOffFormat) << qint32(0) << qint32(0) << QString() << folder
           << DArchiviGetModelsPath(0) << DArchiviGetModelsPath(1) << DHelpGetPath()
           << qint32(GetProxyUse() ? 1 : 0) << GetProxyName()
           << GetProxyUserName()
           // No password is handed over: the updater asks for them itself.
           << QString() << GetHTTPUserName() << QString();
        for (const Action_t& action : std::as_const(m_aActions))
            ar << qint32(action.nType) << action.strCmd << action.strDst << action.strCmdPrm
               << qint32(action.nWait);
        ar << qint32(0);
        ar.Flush();
    } catch (const DException&) {
        file.remove();
        return 0;
    }
    m_strHandOff = file.fileName();
    file.close();
    const QString updater = QDir(GetProgramFolder()).filePath(QStringLiteral("QuarvelUpdate"));
    return QProcess::startDetached(updater, {QStringLiteral("//Open"), m_strHandOff}) ? 1 : 0;
}

int DArchiviAggiornaSuite(int force)
{
    if (!DConfigRegistry::CanModify())
        return 0;
    DArchiviAggiornaSuiteClass check;
    return check.Check(force);
}
