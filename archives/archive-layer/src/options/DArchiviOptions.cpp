// The settings behind the option pages and their readers.

#include <archivi/DArchiviOptions.h>

#include <archivi/Archivi.h>
#include <archivi/DArchiviCreate.h>
#include <archivi/DArchiviDatabase.h>
#include <archivi/DArchiviSecretStore.h>

#include <kernix/DPath.h>
#include <kernix/DRegistry.h>

#include <tabex/TabexConnectionString.h>
#include <tabex/TabexDatabase.h>

namespace {

const QString program = QStringLiteral("Program");

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

QString bancaDatiKey(unsigned char n)
{
    return QStringLiteral("BancaDati%1").arg(n + 1);
}

// Whether a connection names a database (a file, or a catalogue on a server).
bool namesDatabase(const TabexConnectionString& cs)
{
    return cs.IsProviderMSJet() ? !cs.GetDataSource().isEmpty() : !cs.GetInitialCatalog().isEmpty();
}

} // namespace

unsigned char DArchiviGetMaxBancheDati()
{
    return 2;
}

QString DArchiviGetBancaDatiConnection(unsigned char n)
{
    TabexConnectionString cs;
    cs.Empty();
    DConfigRegistry config;
    cs.ReadFromRegistry(
        &config, program, bancaDatiKey(n), QStringLiteral("IBancaDati%1").arg(n + 1));
    return cs.GetText();
}

void DArchiviSetBancaDatiConnection(unsigned char n, const QString& connection)
{
    TabexConnectionString cs(connection);
    DConfigRegistry config;
    cs.WriteToRegistry(&config, program, bancaDatiKey(n));
}

TabexDatabase* DArchiviGetBancaDatiDatabase(unsigned char n)
{
    const QString connection = DArchiviGetBancaDatiConnection(n);
    TabexDatabase* current = DArchiviGetCurDatabase(1);
    if (connection.isEmpty() || !namesDatabase(TabexConnectionString(connection)))
        return current;
    // The reference database opens with the login stored for it: the current
    // database's user and password are not lent to another database.
    return DArchiviGetDatabase(connection, 0);
}

int DArchiviIsDatabaseBancheDati(TabexDatabase* database, unsigned char& n)
{
    n = 0;
    if (!database)
        return 0;
    for (unsigned char i = 0; i < DArchiviGetMaxBancheDati(); ++i) {
        TabexDatabase* reference = DArchiviGetBancaDatiDatabase(i);
        if (reference && reference->IsOpen() && reference->IsSame(*database)) {
            n = i;
            return 1;
        }
    }
    return 0;
}

QString DArchiviGetModelsPath(int system)
{
    const QString name = system ? QStringLiteral("SystemModels") : QStringLiteral("Models");
    QString path = DConfigRegistry().GetProfileStringA(program, name);
    if (path.isEmpty())
        path = DRegistry().GetProfileStringA(program, name);
    return path;
}

QString DArchiviGetDatabaseEsempi()
{
    return DConfigRegistry().GetProfileStringA(program, QStringLiteral("DatabaseEsempi"));
}

QString DArchiviGetDatabaseEsempi2()
{
    return DConfigRegistry().GetProfileStringA(program, QStringLiteral("DatabaseEsempi2"));
}

int DArchiviHelp(unsigned type, const QString& topic)
{
    DArchiviCreate* create = type > 255 ? nullptr : DArchiviCreate::Find(int(type));
    return DHelpShow(create ? create->GetHelpName() : QStringLiteral("Quarvel"), topic);
}

// ---- update-check settings ----

int GetAutoUpdateCheckOn()
{
    // A value outside the range the page offers is no choice of the user's.
    const int days = int(DConfigRegistry().GetProfileIntA(program, key("AutoUpdateCheck"), 14));
    return days < 0 || days > 365 ? 14 : days;
}

void SetAutoUpdateCheckOn(int days)
{
    DConfigRegistry().WriteProfileInt(program, key("AutoUpdateCheck"), qBound(0, days, 365));
}

QString GetLastAutoUpdateDate()
{
    return DConfigRegistry().GetProfileStringA(program, key("AutoUpdateLastRun"));
}

int GetProxyUse()
{
    return DRegistry().GetProfileIntA(program, key("ProxyUse"), 0) ? 1 : 0;
}

void SetProxyUse(int on)
{
    DRegistry().WriteProfileInt(program, key("ProxyUse"), on ? 1 : 0);
}

QString GetProxyName()
{
    return DRegistry().GetProfileStringA(program, key("ProxyUrl"));
}

void SetProxyName(const QString& name)
{
    DRegistry().WriteProfileStringA(program, key("ProxyUrl"), name);
}

QString GetProxyUserName()
{
    return DRegistry().GetProfileStringA(program, key("ProxyUserName"));
}

void SetProxyUserName(const QString& name)
{
    DRegistry().WriteProfileStringA(program, key("ProxyUserName"), name);
}

QString GetProxyUserPassword()
{
    return DArchiviSecretStore::Get().Read(key("ProxyUserPassword"));
}

void SetProxyUserPassword(const QString& password)
{
    DArchiviSecretStore::Get().Write(key("ProxyUserPassword"), password);
}

QString GetHTTPUserName()
{
    return DRegistry().GetProfileStringA(program, key("HTTPUserName"));
}

void SetHTTPUserName(const QString& name)
{
    DRegistry().WriteProfileStringA(program, key("HTTPUserName"), name);
}

QString GetHTTPUserPassword()
{
    return DArchiviSecretStore::Get().Read(key("HTTPUserPassword"));
}

void SetHTTPUserPassword(const QString& password)
{
    DArchiviSecretStore::Get().Write(key("HTTPUserPassword"), password);
}
