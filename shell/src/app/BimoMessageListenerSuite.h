#pragma once

// The listener of the building-model add-in's requests. The messaging bridge is
// one of the libraries of the module table; the program binds it by name only
// when it is already loaded (DMisureRevitClient), and registers one listener
// with it at the end of the start. Of the add-in's requests only the opening of
// an archive of the current database concerns the program: a request for
// another database, or one that names the current database with another
// spelling, is refused with a message; selection and filter requests are
// accepted and ignored.
//
// The bridge calls the listener on the thread that registered it, the interface
// thread, from that thread's event loop.

#include <bimomessaging/BimoMessaging.h>

#include <QString>

class CSuiteApp;

class BimoMessageListener : public IBimoMessageListener
{
public:
    virtual ~BimoMessageListener();
    void OnSelectElementsCommand(const char* text) override;
    void OnFilterElementsCommand(const char* text) override;
    void OnOpenArchivioRequest(const char* database, const char* archivioId) override;
};

class BimoMessageListenerSuite : public BimoMessageListener
{
public:
    explicit BimoMessageListenerSuite(CSuiteApp* app);
    ~BimoMessageListenerSuite() override;
    void OnOpenArchivioRequest(const char* database, const char* archivioId) override;

private:
    CSuiteApp* m_pApp;
};

// The client of the messaging bridge: the twelve exports of the library found
// by name among the libraries the process has loaded (it never loads one); an
// export that is missing stays null.
class DMisureRevitClient
{
public:
    using AddListener_t = int (*)(IBimoMessageListener*, int);
    using RemoveListener_t = int (*)(IBimoMessageListener*);
    using OpenArchivio_t = int (*)(const char*, const char*);

    explicit DMisureRevitClient(bool flag);
    ~DMisureRevitClient();

    // Whether the bridge is loaded.
    bool IsLoaded() const { return m_pHandle != nullptr; }
    // Registers the listener when the bridge exports the registration; true
    // when it was called.
    bool AddListener(IBimoMessageListener* listener);
    bool RemoveListener(IBimoMessageListener* listener);
    // The library's file name looked for among the loaded libraries.
    static QString LibraryName();

    void* m_pSelectElement = nullptr;
    void* m_pSelectElements = nullptr;
    void* m_pSetBimoServerNPath = nullptr;
    void* m_pIsolateElement = nullptr;
    void* m_pIsolateCategory = nullptr;
    void* m_pResetHideIsolate = nullptr;
    void* m_pIsolateCategoryByElementId = nullptr;
    void* m_pIsolateElements = nullptr;
    void* m_pIsolateCategoriesByElementsId = nullptr;
    OpenArchivio_t m_pOpenArchivio = nullptr;
    AddListener_t m_pAddListener = nullptr;
    RemoveListener_t m_pRemoveListener = nullptr;

private:
    void* m_pHandle = nullptr;
};
