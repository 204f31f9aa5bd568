#include <kernix/DSinkServer.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

struct Notice
{
    const char* client;
    long hint;
    DSinkServer::SinkItemEvent event;
    long id;
    bool item;
};

class Recorder : public DSinkClient
{
public:
    Recorder(const char* name, std::vector<Notice>& log)
        : m_name(name)
        , m_log(log)
    {
    }

    void OnSinkUpdate(DSinkServer* server, long hint) override
    {
        m_log.push_back({m_name, hint, server->SinkGetItemEvent(), server->SinkGetItemId(),
            server->SinkGetItemData() != nullptr});
        if (onNotice)
            onNotice(server);
    }

    std::function<void(DSinkServer*)> onNotice;

private:
    const char* m_name;
    std::vector<Notice>& m_log;
};

std::vector<const char*> clientsOf(const std::vector<Notice>& log)
{
    std::vector<const char*> names;
    for (const Notice& n : log)
        names.push_back(n.client);
    return names;
}

using Names = std::vector<const char*>;

} // namespace

TEST(SinkNotification, RegistersOnceAndDeliversOnce)
{
    std::vector<Notice> log;
    DSinkServer server;
    Recorder a("A", log);
    server.SinkAddClient(&a);
    server.SinkAddClient(&a);
    EXPECT_EQ(server.SinkCount(), 1);

    server.SinkAdvise(5L);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].hint, 5);
    EXPECT_FALSE(log[0].item);
}

TEST(SinkNotification, PlainNoticeSkipsTheExcludedClient)
{
    std::vector<Notice> log;
    DSinkServer server;
    Recorder a("A", log), c("C", log), b("B", log);
    server.SinkAddClient(&a);
    server.SinkAddClient(&c);
    server.SinkAddClient(&b);

    server.SinkAdvise(5L, &c);
    EXPECT_EQ(clientsOf(log), (Names {"A", "B"}));
    EXPECT_EQ(log[1].hint, 5);
}

TEST(SinkNotification, ListChangesDuringAWalk)
{
    std::vector<Notice> log;
    DSinkServer server;
    Recorder a("A", log), b("B", log), c("C", log), late("D", log);
    server.SinkAddClient(&a);
    server.SinkAddClient(&b);
    server.SinkAddClient(&c);

    // A leaves during the walk: B moves into the visited place and is skipped.
    a.onNotice = [&](DSinkServer* s) { s->SinkRemoveClient(&a); };
    server.SinkAdvise(1L);
    EXPECT_EQ(clientsOf(log), (Names {"A", "C"}));
    EXPECT_EQ(server.SinkCount(), 2);

    // A client registered during the walk gets the same notice in this walk.
    log.clear();
    b.onNotice = [&](DSinkServer* s) { s->SinkAddClient(&late); };
    server.SinkAdvise(2L);
    EXPECT_EQ(clientsOf(log), (Names {"B", "C", "D"}));
}

TEST(SinkNotification, ItemNoticesDoNotNestButPlainNoticesDo)
{
    std::vector<Notice> log;
    DSinkServer server;
    Recorder a("A", log), b("B", log);
    server.SinkAddClient(&a);
    server.SinkAddClient(&b);

    bool inner = false;
    long idSeenInside = 0;
    a.onNotice = [&](DSinkServer* s) {
        if (inner)
            return;
        inner = true;
        s->SinkAdviseItemEdit(99, nullptr); // dropped
        s->SinkAdvise(42L); // delivered to everybody
        idSeenInside = s->SinkGetItemId();
    };
    int payload = 0;
    server.SinkAdviseItemAdd(7, &payload);

    // A gets the item notice, then (nested) the plain one, as does B; then B gets
    // the item notice.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].event, DSinkServer::SinkItemAdd);
    EXPECT_EQ(log[0].id, 7);
    EXPECT_EQ(log[1].hint, 42);
    EXPECT_EQ(log[1].id, 7) << "a plain notice inside an item notice still sees the outer item";
    EXPECT_EQ(log[2].hint, 42);
    EXPECT_EQ(log[3].event, DSinkServer::SinkItemAdd);
    EXPECT_EQ(idSeenInside, 7);
    for (const Notice& n : log)
        EXPECT_NE(n.id, 99);

    EXPECT_EQ(server.SinkGetItemEvent(), DSinkServer::SinkItemNone);
    EXPECT_EQ(server.SinkGetItemId(), 0);
    EXPECT_EQ(server.SinkGetItemUserData(), nullptr);
    EXPECT_EQ(server.SinkGetItemData(), nullptr);
}

TEST(SinkNotification, ItemNoticesCarryEventIdAndData)
{
    std::vector<Notice> log;
    DSinkServer server;
    Recorder a("A", log);
    server.SinkAddClient(&a);
    void* seenData = nullptr;
    a.onNotice = [&](DSinkServer* s) { seenData = s->SinkGetItemUserData(); };

    int grid = 0;
    server.SinkAdviseItemRemove(3, &grid);
    server.SinkAdviseItemReparent(4, &grid);
    server.SinkAdviseItemRemoveEnd(&grid);
    server.SinkAdvise(DSinkServer::SinkItemNone, 11);

    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].event, DSinkServer::SinkItemRemove);
    EXPECT_EQ(log[1].event, DSinkServer::SinkItemReparent);
    EXPECT_EQ(log[1].id, 4);
    EXPECT_EQ(log[2].event, DSinkServer::SinkItemRemoveEnd);
    EXPECT_EQ(log[2].id, 0);
    EXPECT_EQ(log[3].event, DSinkServer::SinkItemNone);
    EXPECT_EQ(log[3].id, 11);
    EXPECT_TRUE(log[3].item);
    EXPECT_EQ(seenData, nullptr);
}

TEST(SinkNotification, BulkUpdateBracketsWithEventsSixSevenEight)
{
    std::vector<Notice> log;
    DSinkServer server;
    Recorder a("A", log);
    server.SinkAddClient(&a);
    server.SinkAdviseUpdate();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].event, DSinkServer::SinkItemUpdateBegin);
    EXPECT_EQ(log[1].event, DSinkServer::SinkItemUpdate);
    EXPECT_EQ(log[2].event, DSinkServer::SinkItemUpdateEnd);
    for (const Notice& n : log)
        EXPECT_EQ(n.id, 0);
}

TEST(SinkNotification, EitherSideMayBeDestroyedFirst)
{
    std::vector<Notice> log;
    auto first = std::make_unique<DSinkServer>();
    auto second = std::make_unique<DSinkServer>();
    {
        Recorder a("A", log);
        first->SinkAddClient(&a);
        second->SinkAddClient(&a);
    }
    EXPECT_EQ(first->SinkCount(), 0);
    EXPECT_EQ(second->SinkCount(), 0);

    Recorder b("B", log);
    first->SinkAddClient(&b);
    second->SinkAddClient(&b);
    first.reset();
    EXPECT_TRUE(log.empty()) << "destroying a server sends nothing";
    second->SinkAdvise(1L);
    EXPECT_EQ(log.size(), 1u);
    // b now leaves the remaining server when it is destroyed; no dangling entries.
}

TEST(SinkNotification, ServerDestroyedByAClientDuringItsOwnNotice)
{
    std::vector<Notice> log;
    auto* server = new DSinkServer;
    Recorder a("A", log), b("B", log);
    server->SinkAddClient(&a);
    server->SinkAddClient(&b);
    a.onNotice = [&](DSinkServer* s) { delete s; };

    server->SinkAdviseItemEdit(1);
    EXPECT_EQ(clientsOf(log), (Names {"A"}));

    // Both clients forgot the server: destroying them touches nothing.
    DSinkServer other;
    other.SinkAddClient(&b);
    other.SinkAdvise(3L);
    EXPECT_EQ(log.back().hint, 3);
}

TEST(SinkNotification, ClientDestroyedInsideItsOwnNotice)
{
    std::vector<Notice> log;
    DSinkServer server;
    struct SelfDeleting : DSinkClient
    {
        explicit SelfDeleting(std::vector<Notice>& log)
            : m_log(log)
        {
        }
        void OnSinkUpdate(DSinkServer*, long hint) override
        {
            m_log.push_back({"A", hint, DSinkServer::SinkItemNone, 0, false});
            delete this;
        }
        std::vector<Notice>& m_log;
    };
    auto* a = new SelfDeleting(log);
    Recorder b("B", log), c("C", log);
    server.SinkAddClient(a);
    server.SinkAddClient(&b);
    server.SinkAddClient(&c);

    server.SinkAdvise(1L);
    EXPECT_EQ(clientsOf(log), (Names {"A", "C"}));
    EXPECT_EQ(server.SinkCount(), 2);
}

TEST(SinkNotification, AThrowingClientLeavesTheServerUsable)
{
    std::vector<Notice> log;
    DSinkServer server;
    Recorder a("A", log);
    server.SinkAddClient(&a);
    a.onNotice = [](DSinkServer*) { throw 1; };
    EXPECT_THROW(server.SinkAdviseItemAdd(1), int);
    EXPECT_EQ(server.SinkGetItemData(), nullptr);

    a.onNotice = nullptr;
    server.SinkAdviseItemAdd(2);
    EXPECT_EQ(log.back().id, 2) << "the next item notice is not dropped";
}
