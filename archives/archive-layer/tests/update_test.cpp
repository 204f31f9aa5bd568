#include "ArchiviTestFixture.h"

#include <archivi/DArchiviAggiorna.h>
#include <archivi/DArchiviOptions.h>
#include <archivi/DArchiviSecretStore.h>

#include <kernix/DArchive.h>
#include <kernix/DDate.h>
#include <kernix/DRegistry.h>
#include <kernix/DResourceLanguage.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

namespace {

class MemoryStore : public DArchiviSecretStore
{
public:
    QString Read(const QString& key) override { return values.value(key); }
    bool Write(const QString& key, const QString& password) override
    {
        values.insert(key, password);
        return true;
    }
    QMap<QString, QString> values;
};

// A signing key of the test's own.
struct SigningKey
{
    SigningKey()
    {
        EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
        EVP_PKEY_keygen_init(context);
        EVP_PKEY_keygen(context, &key);
        EVP_PKEY_CTX_free(context);
    }
    ~SigningKey() { EVP_PKEY_free(key); }
    QString PublicBase64() const
    {
        unsigned char raw[32];
        size_t size = sizeof raw;
        EVP_PKEY_get_raw_public_key(key, raw, &size);
        return QString::fromLatin1(
            QByteArray(reinterpret_cast<const char*>(raw), qsizetype(size)).toBase64());
    }
    QByteArray Sign(const QByteArray& message) const
    {
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key);
        unsigned char signature[64];
        size_t size = sizeof signature;
        EVP_DigestSign(context, signature, &size,
            reinterpret_cast<const unsigned char*>(message.constData()), size_t(message.size()));
        EVP_MD_CTX_free(context);
        return QByteArray(reinterpret_cast<const char*>(signature), qsizetype(size));
    }
    EVP_PKEY* key = nullptr;
};

// A self-signed certificate for the local server, made here.
struct Certificate
{
    Certificate()
    {
        EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_EC, nullptr);
        EVP_PKEY_keygen_init(context);
        EVP_PKEY_CTX_set_ec_paramgen_curve_nid(context, NID_X9_62_prime256v1);
        EVP_PKEY* pkey = nullptr;
        EVP_PKEY_keygen(context, &pkey);
        EVP_PKEY_CTX_free(context);
        X509* x509 = X509_new();
        X509_set_version(x509, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(x509), 1);
        X509_gmtime_adj(X509_getm_notBefore(x509), -3600);
        X509_gmtime_adj(X509_getm_notAfter(x509), 3600);
        X509_set_pubkey(x509, pkey);
        X509_NAME* name = X509_get_subject_name(x509);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
            reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
        X509_set_issuer_name(x509, name);
        X509V3_CTX v3;
        X509V3_set_ctx_nodb(&v3);
        X509V3_set_ctx(&v3, x509, x509, nullptr, nullptr, 0);
        X509_EXTENSION* san
            = X509V3_EXT_conf_nid(nullptr, &v3, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
        X509_add_ext(x509, san, -1);
        X509_EXTENSION_free(san);
        X509_sign(x509, pkey, EVP_sha256());
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(bio, x509);
        char* data = nullptr;
        long length = BIO_get_mem_data(bio, &data);
        certificate = QSslCertificate(QByteArray(data, length));
        BIO_free(bio);
        bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PrivateKey(bio, pkey, nullptr, nullptr, 0, nullptr, nullptr);
        length = BIO_get_mem_data(bio, &data);
        key = QSslKey(QByteArray(data, length), QSsl::Ec);
        BIO_free(bio);
        X509_free(x509);
        EVP_PKEY_free(pkey);
    }
    QSslCertificate certificate;
    QSslKey key;
};

// The update server: answers each request with the next reply of its list and
// keeps the requested paths.
class Server
{
public:
    explicit Server(const Certificate& certificate)
    {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(certificate.certificate);
        configuration.setPrivateKey(certificate.key);
        m_server.setSslConfiguration(configuration);
        QObject::connect(&m_server, &QSslServer::pendingConnectionAvailable, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    m_buffers[socket] += socket->readAll();
                    const QByteArray& request = m_buffers[socket];
                    if (!request.contains("\r\n\r\n"))
                        return;
                    requests << QString::fromLatin1(request.split(' ').value(1));
                    const auto [status, body] = replies.isEmpty()
                        ? std::pair<int, QByteArray>(404, QByteArray())
                        : replies.takeFirst();
                    socket->write("HTTP/1.1 " + QByteArray::number(status)
                        + " X\r\nContent-Type: text/plain\r\nContent-Length: "
                        + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
            }
        });
        m_server.listen(QHostAddress::LocalHost);
    }
    QString Address() const
    {
        return QStringLiteral("https://localhost:%1").arg(m_server.serverPort());
    }

    QList<std::pair<int, QByteArray>> replies;
    QStringList requests;

private:
    QSslServer m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

QByteArray reply(const SigningKey& key, const QByteArray& records, bool sign = true)
{
    const QByteArray text = QByteArray(DArchiviAggiornaSuiteClass::s_lpszSignature)
        + "\r\n[FileVersion]1\r\n" + records;
    if (!sign)
        return text;
    return text + "[Firma]" + key.Sign(text).toBase64() + "\r\n";
}

struct HandOff
{
    qint32 format = 0;
    QString folder;
    QStringList texts;
    QStringList actions;
};

HandOff readHandOff(const QString& path)
{
    HandOff h;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return h;
    DArchive ar(&file, DArchive::load);
    qint32 a = 0, b = 0, proxy = 0;
    QString empty;
    ar >> h.format >> a >> b >> empty >> h.folder;
    for (int i = 0; i < 3; ++i) {
        QString t;
        ar >> t;
    }
    ar >> proxy;
    for (int i = 0; i < 5; ++i) {
        QString t;
        ar >> t;
        h.texts << t;
    }
    for (;;) {
        qint32 type = 0, wait = 0;
        ar >> type;
        if (type == 0)
            break;
        QString command, destination, parameters;
        ar >> command >> destination >> parameters >> wait;
        h.actions << QStringLiteral("%1|%2|%3|%4|%5")
                         .arg(type)
                         .arg(command, destination, parameters)
                         .arg(wait);
    }
    return h;
}

} // namespace

class UpdateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_config = DConfigRegistry::GetConfigFileName();
        DConfigRegistry::SetConfigFileName(m_dir.filePath(QStringLiteral("Quarvel.ini")));
        DArchiviSecretStore::Install(&m_store);
        static const Certificate certificate;
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        m_saved = configuration;
        configuration.addCaCertificate(certificate.certificate);
        QSslConfiguration::setDefaultConfiguration(configuration);
        m_server = std::make_unique<Server>(certificate);
        DArchiviSetUpdateServer(m_server->Address());
        DArchiviSetUpdatePublicKey(m_key.PublicBase64());
        // The updater: records its command line.
        const QString folder = m_dir.filePath(QStringLiteral("programma"));
        QDir().mkpath(folder);
        QFile updater(folder + QStringLiteral("/QuarvelUpdate"));
        ASSERT_TRUE(updater.open(QIODevice::WriteOnly));
        updater.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/comando.tmp\"\n"
                      "mv \"$(dirname \"$0\")/comando.tmp\" \"$(dirname \"$0\")/comando.txt\"\n");
        updater.close();
        updater.setPermissions(
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        DArchiviAggiornaSuiteClass::SetProgramFolder(folder);
        m_messages = std::make_unique<MessageWatcher>();
    }
    void TearDown() override
    {
        m_messages.reset();
        DArchiviAggiornaSuiteClass::SetProgramFolder(QString());
        QSslConfiguration::setDefaultConfiguration(m_saved);
        m_server.reset();
        DArchiviSecretStore::Install(nullptr);
        DConfigRegistry::SetConfigFileName(m_config);
    }
    QString CommandLine()
    {
        const QString path = m_dir.filePath(QStringLiteral("programma/comando.txt"));
        QElapsedTimer timer;
        timer.start();
        while (!QFile::exists(path) && timer.elapsed() < 5000)
            QThread::msleep(10);
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    void SetLastRun(int daysAgo)
    {
        CDate date = DDateGetCurrentDate() - daysAgo;
        QString text;
        DDateEdit(date, QStringLiteral("gg//MM//aaaa"), text);
        DConfigRegistry().WriteProfileStringA(
            QStringLiteral("Program"), QStringLiteral("AutoUpdateLastRun"), text);
    }

    QTemporaryDir m_dir;
    QString m_config;
    MemoryStore m_store;
    QSslConfiguration m_saved;
    SigningKey m_key;
    std::unique_ptr<Server> m_server;
    std::unique_ptr<MessageWatcher> m_messages;
};

TEST_F(UpdateTest, ThePeriodDecidesWhetherTheAutomaticCheckRuns)
{
    const struct
    {
        int stored;
        int daysAgo; // -1: never
        bool runs;
    } cases[] = {
        {14, 14, false},
        {14, 15, true},
        {400, 14, false}, // 400 reads as 14
        {400, 15, true},
        {14, -1, true},
        {0, 30, false},
    };
    for (const auto& c : cases) {
        DConfigRegistry().WriteProfileInt(
            QStringLiteral("Program"), QStringLiteral("AutoUpdateCheck"), c.stored);
        if (c.daysAgo < 0)
            DConfigRegistry().WriteProfileStringA(
                QStringLiteral("Program"), QStringLiteral("AutoUpdateLastRun"), QString());
        else
            SetLastRun(c.daysAgo);
        m_server->requests.clear();
        EXPECT_EQ(DArchiviAggiornaSuite(0), 0);
        EXPECT_EQ(m_server->requests.size(), c.runs ? 2 : 0) << c.stored << " " << c.daysAgo;
        if (c.runs) {
            EXPECT_EQ(DArchiviGetLastAutoUpdate(), QDate::currentDate());
        }
    }
    EXPECT_EQ(GetAutoUpdateCheckOn(), 0);
    m_server->requests.clear();
    EXPECT_EQ(DArchiviAggiornaSuite(1), 0) << "no actions";
    ASSERT_EQ(m_server->requests.size(), 2) << "a forced check runs";
    const QDate built = DArchiviAggiornaSuiteClass::GetBuildDate();
    EXPECT_EQ(m_server->requests[0],
        QStringLiteral("/QuarvelUpdate/GetUpdate.asp?TipoProg=9&Vers1=19&Vers2=60&DataCmp=%1-%2-%3"
                       "&SSC=0&SSN=0")
            .arg(built.month())
            .arg(built.day())
            .arg(built.year()));
    EXPECT_EQ(m_server->requests[1],
        QStringLiteral("/QuarvelUpdate/GetUpdate.asp?TipoProg=1&Vers1=19&Vers2=60&DataCmp=01-01-"
                       "2000&SSC=0&SSN=0"));
}

TEST_F(UpdateTest, SignedActionsGoToTheUpdaterWithoutPasswords)
{
    SetHTTPUserName(QStringLiteral("cliente"));
    SetHTTPUserPassword(QStringLiteral("Segreto-HTTP"));
    SetProxyUserName(QStringLiteral("proxista"));
    SetProxyUserPassword(QStringLiteral("Segreto-Proxy"));
    m_server->replies = {
        {200,
            reply(m_key,
                "[NewRecord]\r\n[TTipo]1\r\n[TCmd]setup.exe   \r\n[TDst]bin [TWait]0\r\n"
                "[NewRecord]\r\n[TTipo]2\r\n[TCmd]due\r\n")},
        {200,
            reply(m_key,
                "[NewRecord][TTipo]3\r\n[TCmdPrm]/"
                "q\r\n[NewRecord]\r\n[TTipo]4\r\n[TCmd]ultimo\r\n")},
    };
    EXPECT_EQ(DArchiviAggiornaSuite(1), 1);
    const QString line = CommandLine();
    const QStringList arguments = line.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(arguments.size(), 2) << qPrintable(line);
    EXPECT_EQ(arguments[0], QStringLiteral("//Open"));
    const HandOff h = readHandOff(arguments[1]);
    EXPECT_EQ(h.format, 101);
    EXPECT_EQ(h.folder, m_dir.filePath(QStringLiteral("programma")) + u'/');
    EXPECT_EQ(h.actions,
        (QStringList {QStringLiteral("1|setup.exe|bin [TWait]0||0"), QStringLiteral("2|due|||1"),
            QStringLiteral("3|||/q|1"), QStringLiteral("4|ultimo|||1")}));
    EXPECT_EQ(h.texts.value(1), QStringLiteral("proxista"));
    EXPECT_TRUE(h.texts.value(2).isEmpty());
    EXPECT_EQ(h.texts.value(3), QStringLiteral("cliente"));
    EXPECT_TRUE(h.texts.value(4).isEmpty());
    QFile file(arguments[1]);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_FALSE(bytes.contains("Segreto"));
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    file.remove();
    EXPECT_EQ(m_messages->texts.value(0),
        QStringLiteral("Sono disponibili delle componenti aggiornate per QUARVEL.\r\n\r\n"
                       "Si desidera aggiornare QUARVEL ora?"));
}

TEST_F(UpdateTest, UnsignedRepliesAndOtherFailuresHandNothingOver)
{
    // A reply whose signature is another key's, one without signature, one that
    // was changed after signing.
    SigningKey other;
    QByteArray changed = reply(m_key, "[NewRecord]\r\n[TCmd]buono\r\n");
    changed.replace("buono", "falso");
    m_server->replies = {{200, reply(other, "[NewRecord]\r\n[TCmd]x\r\n")},
        {200, reply(m_key, "[NewRecord]\r\n[TCmd]x\r\n", false)}};
    EXPECT_EQ(DArchiviAggiornaSuite(1), 0);
    m_server->replies = {{200, changed}, {404, QByteArray()}};
    EXPECT_EQ(DArchiviAggiornaSuite(1), 0);
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("programma/comando.txt"))));
    const QString refused = QStringLiteral("La risposta del server degli aggiornamenti non è "
                                           "firmata correttamente: non viene installato nulla.");
    EXPECT_EQ(m_messages->texts.count(refused), 3);
    EXPECT_TRUE(m_messages->texts.contains(QStringLiteral(
        "Accesso al server non riuscita per il seguente motivo:\r\n\r\nOggetto non trovato")));

    // The answer No starts nothing; the date of the check stays today's.
    m_messages->texts.clear();
    m_messages->answers = {DID::NO};
    m_server->replies = {{200, reply(m_key, "[TCmd]uno\r\n")}, {200, reply(m_key, "")}};
    EXPECT_EQ(DArchiviAggiornaSuite(1), 0);
    EXPECT_EQ(DArchiviGetLastAutoUpdate(), QDate::currentDate());
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("programma/comando.txt"))));

    // Plain HTTP is refused before anything is asked; the package manager keeps
    // an installed suite up to date.
    m_server->requests.clear();
    m_messages->texts.clear();
    DArchiviSetUpdateServer(QStringLiteral("http://localhost:1"));
    EXPECT_EQ(DArchiviAggiornaSuite(1), 0);
    DArchiviSetUpdateServer(m_server->Address());
    DConfigRegistry().WriteProfileInt(
        QStringLiteral("Program"), QStringLiteral("UpdateByPackages"), 1);
    EXPECT_EQ(DArchiviAggiornaSuite(1), 0);
    EXPECT_TRUE(m_server->requests.isEmpty());
    EXPECT_EQ(m_messages->texts,
        (QStringList {QStringLiteral("L'indirizzo del server degli aggiornamenti deve iniziare con "
                                     "https://."),
            QStringLiteral("Su questo sistema gli aggiornamenti di QUARVEL si installano con il "
                           "gestore dei pacchetti.")}));
}
