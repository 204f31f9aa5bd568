#include <archivi/DArchiviSecretStore.h>

#include <qt6keychain/keychain.h>

#include <QEventLoop>

namespace {

const QString service = QStringLiteral("Quarvel");

// The desktop's secret store through QtKeychain; every failure (no secret
// service, a locked store, a refusal) answers as if nothing were kept.
class DesktopStore : public DArchiviSecretStore
{
public:
    QString Read(const QString& key) override
    {
        QKeychain::ReadPasswordJob job(service);
        job.setAutoDelete(false);
        job.setKey(key);
        QEventLoop loop;
        QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
        job.start();
        loop.exec();
        return job.error() == QKeychain::NoError ? job.textData() : QString();
    }

    bool Write(const QString& key, const QString& password) override
    {
        QEventLoop loop;
        if (password.isEmpty()) {
            QKeychain::DeletePasswordJob job(service);
            job.setAutoDelete(false);
            job.setKey(key);
            QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
            job.start();
            loop.exec();
            return job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound;
        }
        QKeychain::WritePasswordJob job(service);
        job.setAutoDelete(false);
        job.setKey(key);
        job.setTextData(password);
        QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
        job.start();
        loop.exec();
        return job.error() == QKeychain::NoError;
    }
};

DArchiviSecretStore*& installed()
{
    static DArchiviSecretStore* store = nullptr;
    return store;
}

} // namespace

DArchiviSecretStore::~DArchiviSecretStore() = default;

DArchiviSecretStore& DArchiviSecretStore::Get()
{
    static DesktopStore desktop;
    return installed() ? *installed() : desktop;
}

void DArchiviSecretStore::Install(DArchiviSecretStore* store)
{
    installed() = store;
}
