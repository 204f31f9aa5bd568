// The messaging bridge as the add-in sees it: what each export puts on which channel,
// what reaches the suite's listeners, and who may reach the channels at all.

#include "AddInPeer.h"

#include <bimomessaging/BimoMessaging.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <functional>
#include <string>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Frames = QList<std::pair<QString, QString>>;

// Runs the event loop until the condition holds or a second has gone by.
bool WaitFor(const std::function<bool()>& condition, int ms = 1000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

// Lets every frame already written be read.
void Settle()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

class RecordingListener : public IBimoMessageListener
{
public:
    void OnSelectElementsCommand(const char* message) override
    {
        calls.append(QStringLiteral("select:") + QString::fromLatin1(message));
    }
    void OnFilterElementsCommand(const char* message) override
    {
        calls.append(QStringLiteral("filter:") + QString::fromLatin1(message));
    }
    void OnOpenArchivioRequest(const char* databaseName, const char* archivioId) override
    {
        calls.append(QStringLiteral("open:") + QString::fromLatin1(databaseName) + QLatin1Char('|')
            + QString::fromLatin1(archivioId));
        if (onOpen)
            onOpen();
    }
    QStringList calls;
    std::function<void()> onOpen;
};

class BimoMessagingTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Every test starts with an empty channel folder.
        Settle();
        QDir(AddInPeer::Folder()).removeRecursively();
    }
};

struct SendCase
{
    const char* name;
    std::function<int()> send;
    QString channel;
    QString message;
};

TEST_F(BimoMessagingTest, EachExportSendsItsTextOnItsChannel)
{
    const QList<SendCase> cases = {
        {"select", [] { return SelectElement(1234, false); }, "selectElement", "1234"},
        {"select in transaction", [] { return SelectElement(1234, true); },
            "selectElementInTransaction", "1234"},
        {"select list", [] { return SelectElements("12|13|", false); }, "selectElements", "12|13|"},
        {"isolate", [] { return IsolateElement(7, true); }, "isolateElementInTransaction", "7"},
        {"isolate list", [] { return IsolateElements("5|", false); }, "isolateElements", "5|"},
        {"negative category", [] { return IsolateCategory(-2000011, false); }, "isolateCategory",
            "-2000011"},
        {"category of element", [] { return IsolateCategoryByElementId(42, true); },
            "isolateCategoryByElementIdInTransaction", "42"},
        {"categories of elements", [] { return IsolateCategoriesByElementsId("1|2|", false); },
            "isolateCategoriesByElementsId", "1|2|"},
        {"reset", [] { return ResetHideIsolate(false); }, "resetHideIsolate", ""},
        {"reset in transaction", [] { return ResetHideIsolate(true); },
            "resetHideIsolateInTransaction", ""},
        {"open archive", [] { return OpenArchivio("Demo", "17"); }, "OnOpenArchivioRequest",
            "Demo|17"},
        {"code page 1252 text", [] { return OpenArchivio("Citt\xe0 \x80", "1"); },
            "OnOpenArchivioRequest", QString::fromUtf8("Città €|1")},
    };
    for (const SendCase& c : cases) {
        SCOPED_TRACE(c.name);
        AddInPeer::Listener addIn;
        ASSERT_TRUE(addIn.IsListening());
        EXPECT_EQ(c.send(), 1);
        ASSERT_TRUE(WaitFor([&] { return !addIn.received.isEmpty(); }));
        Settle();
        EXPECT_EQ(addIn.received, Frames({{c.channel, c.message}}));
    }
}

TEST_F(BimoMessagingTest, ServerPathReachesAnotherProcessBeforeTheProcessId)
{
    QProcess peer;
    peer.start(QStringLiteral(BIMOMESSAGING_PEER), {QStringLiteral("addin"), QStringLiteral("2")});
    ASSERT_TRUE(peer.waitForReadyRead(5000)) << peer.readAllStandardError().toStdString();
    ASSERT_EQ(peer.readLine().trimmed(), "ready");

    EXPECT_EQ(SetBimoServerNPath("/opt/bimo/BimoServerN"), 1);

    ASSERT_TRUE(peer.waitForFinished(5000));
    EXPECT_EQ(peer.exitCode(), 0);
    const QList<QByteArray> lines = peer.readAllStandardOutput().trimmed().split('\n');
    EXPECT_EQ(lines,
        QList<QByteArray>({"setBimoServerNPath=/opt/bimo/BimoServerN",
            "setBimoServerProccessId=" + QByteArray::number(QCoreApplication::applicationPid())}));
}

TEST_F(BimoMessagingTest, OpenArchivioReachesAListenerInAnotherProcess)
{
    QProcess suite;
    suite.start(QStringLiteral(BIMOMESSAGING_PEER), {QStringLiteral("suite"), QStringLiteral("1")});
    ASSERT_TRUE(suite.waitForReadyRead(5000)) << suite.readAllStandardError().toStdString();
    ASSERT_EQ(suite.readLine().trimmed(), "ready");

    EXPECT_EQ(OpenArchivio("Demo", "17"), 1);

    ASSERT_TRUE(suite.waitForFinished(5000));
    EXPECT_EQ(suite.exitCode(), 0);
    EXPECT_EQ(suite.readAllStandardOutput().trimmed(), "open:Demo:17");
}

struct IncomingCase
{
    const char* name;
    QByteArray channel;
    QByteArray message;
    QStringList calls;
};

TEST_F(BimoMessagingTest, IncomingMessagesReachTheListener)
{
    const QList<IncomingCase> cases = {
        {"select", "OnSelectElementsCommand", "12|13|", {"select:12|13|"}},
        {"filter", "OnFilterElementsCommand", "Muri", {"filter:Muri"}},
        {"open", "OnOpenArchivioRequest", "Demo|17", {"open:Demo|17"}},
        {"name cut at the first delimiter", "OnOpenArchivioRequest", "De|mo|17", {"open:De|mo"}},
        {"empty parts kept", "OnOpenArchivioRequest", "|", {"open:|"}},
        {"request without delimiter dropped", "OnOpenArchivioRequest", "Demo", {}},
        {"channel case differs", "onselectelementscommand", "1", {}},
        {"other channel", "selectElement", "1", {}},
        {"text in code page 1252", "OnFilterElementsCommand", "Citt\xc3\xa0",
            {QStringLiteral("filter:") + QString::fromLatin1("Citt\xe0")}},
    };
    for (const IncomingCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingListener listener;
        EXPECT_EQ(AddBimoMessageListener(&listener, 0), 1);
        // A request that surely arrives, after the one under test.
        ASSERT_EQ(AddInPeer::SendBytes(AddInPeer::Frame(c.channel, c.message)
                      + AddInPeer::Frame("OnFilterElementsCommand", "end")),
            1);
        ASSERT_TRUE(WaitFor([&] { return listener.calls.contains(QStringLiteral("filter:end")); }));
        listener.calls.removeAll(QStringLiteral("filter:end"));
        EXPECT_EQ(listener.calls, c.calls);
        EXPECT_EQ(RemoveBimoMessageListener(&listener), 1);
    }
}

TEST_F(BimoMessagingTest, RemovedListenerReceivesNothingMore)
{
    RecordingListener removed;
    RecordingListener kept;
    AddBimoMessageListener(&removed, 0);
    AddBimoMessageListener(&kept, 0);
    AddBimoMessageListener(&kept, 0);

    // A message already on its way when the listener goes.
    OpenArchivio("Demo", "1");
    EXPECT_EQ(RemoveBimoMessageListener(&removed), 1);
    OpenArchivio("Demo", "2");
    ASSERT_TRUE(WaitFor([&] { return kept.calls.size() == 4; }));
    Settle();

    EXPECT_TRUE(removed.calls.isEmpty());
    // Each registration has its own socket: their deliveries may interleave.
    kept.calls.sort();
    EXPECT_EQ(
        kept.calls, QStringList({"open:Demo|1", "open:Demo|1", "open:Demo|2", "open:Demo|2"}));
    EXPECT_EQ(RemoveBimoMessageListener(&kept), 1);
    EXPECT_EQ(RemoveBimoMessageListener(&kept), 1);
    EXPECT_EQ(RemoveBimoMessageListener(nullptr), 1);
    EXPECT_TRUE(QDir(AddInPeer::Folder()).entryList(QDir::System | QDir::Files).isEmpty());
}

TEST_F(BimoMessagingTest, ListenerMayRemoveItselfWhileCalled)
{
    RecordingListener listener;
    listener.onOpen = [&] { RemoveBimoMessageListener(&listener); };
    AddBimoMessageListener(&listener, 0);
    OpenArchivio("Demo", "1");
    OpenArchivio("Demo", "2");
    ASSERT_TRUE(WaitFor([&] { return !listener.calls.isEmpty(); }));
    Settle();
    EXPECT_EQ(listener.calls, QStringList({"open:Demo|1"}));
}

TEST_F(BimoMessagingTest, ChannelsAreReachableByTheSameUserOnly)
{
    // A folder left with wider rights by the same user is narrowed.
    ASSERT_TRUE(QDir().mkpath(AddInPeer::Folder()));
    ASSERT_EQ(::chmod(QFile::encodeName(AddInPeer::Folder()).constData(), 0777), 0);

    RecordingListener listener;
    AddBimoMessageListener(&listener, 0);
    struct stat folder
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(AddInPeer::Folder()).constData(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    const QStringList sockets
        = QDir(AddInPeer::Folder()).entryList({QStringLiteral("*.sock")}, QDir::System);
    ASSERT_EQ(sockets.size(), 1);
    struct stat socket
    {
    };
    ASSERT_EQ(
        ::stat(QFile::encodeName(AddInPeer::Folder() + '/' + sockets.first()).constData(), &socket),
        0);
    EXPECT_TRUE(S_ISSOCK(socket.st_mode));
    EXPECT_EQ(socket.st_mode & 0777, 0600u);
    RemoveBimoMessageListener(&listener);
}

TEST_F(BimoMessagingTest, FolderThatIsALinkIsNotUsed)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::link(elsewhere.path(), AddInPeer::Folder()));
    RecordingListener listener;
    AddBimoMessageListener(&listener, 0);
    OpenArchivio("Demo", "1");
    Settle();
    EXPECT_TRUE(listener.calls.isEmpty());
    EXPECT_TRUE(QDir(elsewhere.path()).entryList(QDir::System | QDir::Files).isEmpty());
    RemoveBimoMessageListener(&listener);
    QFile::remove(AddInPeer::Folder());
}

TEST_F(BimoMessagingTest, OversizedFrameIsDroppedAndLaterMessagesArrive)
{
    RecordingListener listener;
    AddBimoMessageListener(&listener, 0);
    QByteArray huge(4, '\xff');
    ASSERT_EQ(AddInPeer::SendBytes(huge + "OnSelectElementsCommand"), 1);
    ASSERT_EQ(AddInPeer::Send("OnSelectElementsCommand", "9|"), 1);
    ASSERT_TRUE(WaitFor([&] { return !listener.calls.isEmpty(); }));
    Settle();
    EXPECT_EQ(listener.calls, QStringList({"select:9|"}));
    RemoveBimoMessageListener(&listener);
}

TEST_F(BimoMessagingTest, SocketOfAnEndedProcessIsRemovedBySender)
{
    ASSERT_TRUE(QDir().mkpath(AddInPeer::Folder()));
    // A socket file that nobody listens on any more.
    const QByteArray path = QFile::encodeName(AddInPeer::Folder() + QStringLiteral("/1-1.sock"));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    ASSERT_LT(size_t(path.size()), sizeof(address.sun_path));
    memcpy(address.sun_path, path.constData(), size_t(path.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(QString::fromLocal8Bit(path)));

    EXPECT_EQ(SelectElement(1, false), 1);
    EXPECT_FALSE(QFileInfo::exists(QString::fromLocal8Bit(path)));
}

} // namespace
