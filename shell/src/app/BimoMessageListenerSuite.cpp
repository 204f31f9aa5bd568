// The add-in's requests, and the binding of the messaging bridge by name.

#include "app/BimoMessageListenerSuite.h"

#include "app/CSuiteApp.h"
#include "app/SuiteResources.h"

#include <archivi/DArchivi.h>
#include <archivi/DArchiviDatabase.h>
#include <archivi/DArchiviOpen.h>

#include <kernix/DCodePage.h>
#include <kernix/DResourceLanguage.h>

#include <tabex/TabexDatabase.h>

#include <QByteArray>
#include <QFileInfo>

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <cstring>

// ---- the listeners ----

BimoMessageListener::~BimoMessageListener() = default;

void BimoMessageListener::OnSelectElementsCommand(const char*)
{
}

void BimoMessageListener::OnFilterElementsCommand(const char*)
{
}

void BimoMessageListener::OnOpenArchivioRequest(const char*, const char*)
{
}

BimoMessageListenerSuite::BimoMessageListenerSuite(CSuiteApp* app)
    : m_pApp(app)
{
}

BimoMessageListenerSuite::~BimoMessageListenerSuite() = default;

void BimoMessageListenerSuite::OnOpenArchivioRequest(const char* database, const char* archivioId)
{
    TabexDatabase* current = DArchiviGetCurDatabase(0);
    if (!current)
        return;
    // The bridge's texts are in code page 1252; the name must match exactly.
    const QString name = DFromAnsi(QByteArrayView(database ? database : ""));
    if (current->GetName() != name) {
        SuiteResourceLanguage().MessageBoxA(11013, DMB::OK);
        return;
    }
    const long id = archivioId ? long(std::atol(archivioId)) : 0;
    DArchivi* archive = DArchiviOpen(nullptr, id, 0);
    if (archive && !(m_pApp && m_pApp->OpenArchiveDocument(archive)))
        delete archive;
}

// ---- the bridge's client ----

namespace {

struct Search
{
    QByteArray name;
    QByteArray path;
};

int findLoaded(struct dl_phdr_info* info, size_t, void* data)
{
    auto* search = static_cast<Search*>(data);
    if (!info->dlpi_name || !*info->dlpi_name)
        return 0;
    const QByteArray path(info->dlpi_name);
    const QByteArray file = path.mid(path.lastIndexOf('/') + 1);
    if (file == search->name || file.startsWith(QByteArray(search->name + '.'))) {
        search->path = path;
        return 1;
    }
    return 0;
}

} // namespace

QString DMisureRevitClient::LibraryName()
{
    return QStringLiteral("libbimomessaging.so");
}

DMisureRevitClient::DMisureRevitClient(bool)
{
    Search search {LibraryName().toLatin1(), {}};
    dl_iterate_phdr(findLoaded, &search);
    if (search.path.isEmpty())
        return;
    // Only a library already in the process: nothing is loaded here.
    m_pHandle = dlopen(search.path.constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!m_pHandle)
        return;
    auto bind = [this](const char* name) { return dlsym(m_pHandle, name); };
    m_pSelectElement = bind("SelectElement");
    m_pSelectElements = bind("SelectElements");
    m_pSetBimoServerNPath = bind("SetBimoServerNPath");
    m_pIsolateElement = bind("IsolateElement");
    m_pIsolateCategory = bind("IsolateCategory");
    m_pResetHideIsolate = bind("ResetHideIsolate");
    m_pIsolateCategoryByElementId = bind("IsolateCategoryByElementId");
    m_pIsolateElements = bind("IsolateElements");
    m_pIsolateCategoriesByElementsId = bind("IsolateCategoriesByElementsId");
    m_pOpenArchivio = reinterpret_cast<OpenArchivio_t>(bind("OpenArchivio"));
    m_pAddListener = reinterpret_cast<AddListener_t>(bind("AddBimoMessageListener"));
    m_pRemoveListener = reinterpret_cast<RemoveListener_t>(bind("RemoveBimoMessageListener"));
}

DMisureRevitClient::~DMisureRevitClient()
{
    if (m_pHandle)
        dlclose(m_pHandle);
}

bool DMisureRevitClient::AddListener(IBimoMessageListener* listener)
{
    if (!m_pAddListener || !listener)
        return false;
    m_pAddListener(listener, 0);
    return true;
}

bool DMisureRevitClient::RemoveListener(IBimoMessageListener* listener)
{
    if (!m_pRemoveListener || !listener)
        return false;
    m_pRemoveListener(listener);
    return true;
}
