#pragma once

// Change notification between data and the objects that show or use it.
//
// A DSinkServer is a source of notices: archives, shared tables, grids and
// calculations hold one and advise it when their data change. A DSinkClient is
// a listener: views, grids, filters and calculations derive from it and override
// OnSinkUpdate. Each side keeps a list of the other, so whichever is destroyed
// first unhooks itself: a client is in a server's list exactly when the server is
// in the client's list, and never twice.
//
// A notice is either a plain hint (a number whose meaning the server defines) or
// an item notice naming what happened to one item. Clients tell the two apart by
// SinkGetItemData() being non-null inside OnSinkUpdate.

#include <kernix/kernix_export.h>

#include <cstdint>
#include <vector>

class DSinkServer;

class KERNIX_EXPORT DSinkClient
{
public:
    DSinkClient();
    // A copy listens to nothing until it registers itself.
    DSinkClient(const DSinkClient&);
    DSinkClient& operator=(const DSinkClient&);
    virtual ~DSinkClient();

    virtual void OnSinkUpdate(DSinkServer* server, long hint);

protected:
    void SinkAddServer(DSinkServer* server);
    void SinkRemoveServer(DSinkServer* server);
    int SinkFindServer(DSinkServer* server) const;

private:
    friend class DSinkServer;

    std::vector<DSinkServer*> m_servers;
};

class KERNIX_EXPORT DSinkServer
{
public:
    enum SinkItemEvent : std::int32_t {
        SinkItemNone = 0,
        SinkItemRemove = 1,
        SinkItemAdd = 2,
        SinkItemEdit = 3,
        SinkItemReparent = 4,
        SinkItemRemoveEnd = 5,
        SinkItemUpdateBegin = 6,
        SinkItemUpdate = 7,
        SinkItemUpdateEnd = 8,
    };

    struct SinkItemData_t
    {
        SinkItemEvent event = SinkItemNone;
        long id = 0;
        void* data = nullptr;
    };

    DSinkServer();
    // A copy has no clients of its own.
    DSinkServer(const DSinkServer&);
    DSinkServer& operator=(const DSinkServer&);
    virtual ~DSinkServer();

    void SinkAddClient(DSinkClient* client);
    void SinkRemoveClient(DSinkClient* client);
    int SinkCount() const { return static_cast<int>(m_clients.size()); }

    // A plain notice to every client but the excluded one.
    void SinkAdvise(long hint, DSinkClient* exclude = nullptr);
    // An item notice; dropped when an item notice of this server is under way.
    void SinkAdvise(SinkItemData_t& item, DSinkClient* exclude = nullptr);
    void SinkAdvise(
        SinkItemEvent event, long id, void* data = nullptr, DSinkClient* exclude = nullptr);

    void SinkAdviseItemRemove(long id, void* data = nullptr, DSinkClient* exclude = nullptr);
    void SinkAdviseItemAdd(long id, void* data = nullptr, DSinkClient* exclude = nullptr);
    void SinkAdviseItemEdit(long id, void* data = nullptr, DSinkClient* exclude = nullptr);
    void SinkAdviseItemReparent(long id, void* data = nullptr, DSinkClient* exclude = nullptr);
    void SinkAdviseItemRemoveEnd(void* data = nullptr, DSinkClient* exclude = nullptr);

    // A bulk update: begin, the update itself, end.
    void SinkAdviseUpdate();

    // The item notice being delivered, for use inside OnSinkUpdate.
    const SinkItemData_t* SinkGetItemData() const { return m_pItem; }
    SinkItemEvent SinkGetItemEvent() const { return m_pItem ? m_pItem->event : SinkItemNone; }
    long SinkGetItemId() const { return m_pItem ? m_pItem->id : 0; }
    void* SinkGetItemUserData() const { return m_pItem ? m_pItem->data : nullptr; }

protected:
    // Each sends an item notice (events 6, 7, 8) to all clients; servers override
    // them to do the bulk work between the bracket notices.
    virtual void OnSinkAdviseUpdateBegin();
    virtual void OnSinkAdviseUpdate();
    virtual void OnSinkAdviseUpdateEnd();

    int SinkFindClient(DSinkClient* client) const;

private:
    struct Walk;

    std::vector<DSinkClient*> m_clients;
    SinkItemData_t* m_pItem = nullptr;
    Walk* m_pWalk = nullptr;
};
