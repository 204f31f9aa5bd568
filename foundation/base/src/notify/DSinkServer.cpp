// Change notification.
//
// Delivery walks the client list by position and reads its length again before
// every step, because clients may register or leave while a notice is being
// delivered (a view that closes itself, a calculation that starts listening).
// A client appended during the walk receives the notice too; when a client at or
// before the current position leaves, the one behind it moves into the visited
// place and is skipped in this walk.
//
// A client may also destroy the server it is being notified by. Every walk under
// way registers itself on the server (a chain, since notices nest); the server's
// destructor marks them all, and each walk stops without touching the server.

#include <kernix/DSinkServer.h>

#include <algorithm>

static_assert(sizeof(long) >= sizeof(void*), "the hint of an item notice carries its address");

// One delivery under way. It restores the server's state when it ends, also when
// a client throws, unless the server is gone by then.
struct DSinkServer::Walk
{
    explicit Walk(DSinkServer* s)
        : server(s)
        , outer(s->m_pWalk)
    {
        server->m_pWalk = this;
    }

    ~Walk()
    {
        if (serverGone)
            return;
        server->m_pWalk = outer;
        if (clearItem)
            server->m_pItem = nullptr;
    }

    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

    DSinkServer* server;
    Walk* outer;
    bool serverGone = false;
    bool clearItem = false;
};

namespace {

template <typename T> int findIn(const std::vector<T*>& list, T* item)
{
    const auto it = std::find(list.begin(), list.end(), item);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

} // namespace

// ---- DSinkClient -------------------------------------------------------------

DSinkClient::DSinkClient() = default;

DSinkClient::DSinkClient(const DSinkClient&)
{
}

DSinkClient& DSinkClient::operator=(const DSinkClient&)
{
    return *this;
}

DSinkClient::~DSinkClient()
{
    while (!m_servers.empty())
        m_servers.front()->SinkRemoveClient(this);
}

void DSinkClient::OnSinkUpdate(DSinkServer*, long)
{
}

void DSinkClient::SinkAddServer(DSinkServer* server)
{
    if (SinkFindServer(server) < 0)
        m_servers.push_back(server);
}

void DSinkClient::SinkRemoveServer(DSinkServer* server)
{
    const int pos = SinkFindServer(server);
    if (pos >= 0)
        m_servers.erase(m_servers.begin() + pos);
}

int DSinkClient::SinkFindServer(DSinkServer* server) const
{
    return findIn(m_servers, server);
}

// ---- DSinkServer -------------------------------------------------------------

DSinkServer::DSinkServer() = default;

DSinkServer::DSinkServer(const DSinkServer&)
{
}

DSinkServer& DSinkServer::operator=(const DSinkServer&)
{
    return *this;
}

DSinkServer::~DSinkServer()
{
    for (Walk* walk = m_pWalk; walk; walk = walk->outer)
        walk->serverGone = true;
    // The clients are not notified; they only forget this server.
    const std::vector<DSinkClient*> clients = std::move(m_clients);
    m_clients.clear();
    for (DSinkClient* client : clients)
        client->SinkRemoveServer(this);
}

void DSinkServer::SinkAddClient(DSinkClient* client)
{
    if (!client || SinkFindClient(client) >= 0)
        return;
    m_clients.push_back(client);
    client->SinkAddServer(this);
}

void DSinkServer::SinkRemoveClient(DSinkClient* client)
{
    if (!client)
        return;
    const int pos = SinkFindClient(client);
    if (pos >= 0)
        m_clients.erase(m_clients.begin() + pos);
    client->SinkRemoveServer(this);
}

int DSinkServer::SinkFindClient(DSinkClient* client) const
{
    return findIn(m_clients, client);
}

void DSinkServer::SinkAdvise(long hint, DSinkClient* exclude)
{
    Walk walk(this);
    for (std::size_t i = 0; i < m_clients.size(); ++i) {
        DSinkClient* client = m_clients[i];
        if (client != exclude)
            client->OnSinkUpdate(this, hint);
        if (walk.serverGone)
            return;
    }
}

void DSinkServer::SinkAdvise(SinkItemData_t& item, DSinkClient* exclude)
{
    if (m_pItem)
        return;
    Walk walk(this);
    m_pItem = &item;
    walk.clearItem = true;
    SinkAdvise(reinterpret_cast<long>(&item), exclude);
}

void DSinkServer::SinkAdvise(SinkItemEvent event, long id, void* data, DSinkClient* exclude)
{
    SinkItemData_t item {event, id, data};
    SinkAdvise(item, exclude);
}

void DSinkServer::SinkAdviseItemRemove(long id, void* data, DSinkClient* exclude)
{
    SinkAdvise(SinkItemRemove, id, data, exclude);
}

void DSinkServer::SinkAdviseItemAdd(long id, void* data, DSinkClient* exclude)
{
    SinkAdvise(SinkItemAdd, id, data, exclude);
}

void DSinkServer::SinkAdviseItemEdit(long id, void* data, DSinkClient* exclude)
{
    SinkAdvise(SinkItemEdit, id, data, exclude);
}

void DSinkServer::SinkAdviseItemReparent(long id, void* data, DSinkClient* exclude)
{
    SinkAdvise(SinkItemReparent, id, data, exclude);
}

void DSinkServer::SinkAdviseItemRemoveEnd(void* data, DSinkClient* exclude)
{
    SinkAdvise(SinkItemRemoveEnd, 0, data, exclude);
}

void DSinkServer::SinkAdviseUpdate()
{
    Walk walk(this);
    OnSinkAdviseUpdateBegin();
    if (!walk.serverGone)
        OnSinkAdviseUpdate();
    if (!walk.serverGone)
        OnSinkAdviseUpdateEnd();
}

void DSinkServer::OnSinkAdviseUpdateBegin()
{
    SinkAdvise(SinkItemUpdateBegin, 0);
}

void DSinkServer::OnSinkAdviseUpdate()
{
    SinkAdvise(SinkItemUpdate, 0);
}

void DSinkServer::OnSinkAdviseUpdateEnd()
{
    SinkAdvise(SinkItemUpdateEnd, 0);
}
