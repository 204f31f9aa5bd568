// Listeners are found by listing the channel folder, so a broadcast needs no
// registry process: each listener's socket is its registration, and a socket whose
// process has ended refuses connections and is removed by the next sender.

#include "DBimoChannel.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QtEndian>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace {

constexpr int kConnectMs = 500;
constexpr int kWriteMs = 2000;

// True when the path is a folder of this user that no one else can enter; a folder
// of ours with wider rights is narrowed first.
bool IsPrivateFolder(const QByteArray& path)
{
    struct stat info
    {
    };
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode)
        || info.st_uid != ::geteuid())
        return false;
    if ((info.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0)
        return false;
    return true;
}

// True when the path is a socket of this user (what a sender may remove).
bool IsOwnSocket(const QByteArray& path)
{
    struct stat info
    {
    };
    return ::lstat(path.constData(), &info) == 0 && S_ISSOCK(info.st_mode)
        && info.st_uid == ::geteuid();
}

QString NewSocketName()
{
    static std::atomic<int> counter {0};
    return QStringLiteral("%1-%2.sock").arg(::getpid()).arg(++counter);
}

void AppendLength(QByteArray& out, qsizetype length)
{
    char bytes[4];
    qToLittleEndian<quint32>(quint32(length), bytes);
    out.append(bytes, 4);
}

} // namespace

namespace DBimoChannel {

QString Folder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return QString();
    const QString folder = runtime + QStringLiteral("/bimomessaging");
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    return IsPrivateFolder(path) ? folder : QString();
}

QByteArray Frame(const QString& channel, const QString& message)
{
    const QByteArray name = channel.toUtf8();
    const QByteArray text = message.toUtf8();
    QByteArray out;
    AppendLength(out, name.size());
    out += name;
    AppendLength(out, text.size());
    out += text;
    return out;
}

void Broadcast(const QList<std::pair<QString, QString>>& messages)
{
    const QString folder = Folder();
    if (folder.isEmpty() || messages.isEmpty())
        return;
    QByteArray frames;
    for (const auto& [channel, message] : messages)
        frames += Frame(channel, message);

    const QStringList sockets
        = QDir(folder).entryList({QStringLiteral("*.sock")}, QDir::System | QDir::Files);
    for (const QString& name : sockets) {
        const QString path = folder + QLatin1Char('/') + name;
        QLocalSocket socket;
        socket.connectToServer(path);
        if (!socket.waitForConnected(kConnectMs)) {
            if (socket.error() == QLocalSocket::ConnectionRefusedError
                && IsOwnSocket(QFile::encodeName(path)))
                QFile::remove(path);
            continue;
        }
        socket.write(frames);
        while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(kWriteMs)) { }
        socket.disconnectFromServer();
        if (socket.state() != QLocalSocket::UnconnectedState)
            socket.waitForDisconnected(kWriteMs);
    }
}

} // namespace DBimoChannel

DBimoListener::DBimoListener(QObject* parent)
    : QObject(parent)
{
    const QString folder = DBimoChannel::Folder();
    if (folder.isEmpty())
        return;
    m_server = new QLocalServer(this);
    // The socket is made in a private place and moved into the folder with user-only
    // rights, so it is never reachable by others, not even for a moment.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString path = folder + QLatin1Char('/') + NewSocketName();
    if (!m_server->listen(path)) {
        delete m_server;
        m_server = nullptr;
        return;
    }
    ::chmod(QFile::encodeName(m_server->fullServerName()).constData(), 0600);
    connect(m_server, &QLocalServer::newConnection, this, &DBimoListener::Accept);
}

DBimoListener::~DBimoListener()
{
    Close();
}

bool DBimoListener::IsListening() const
{
    return m_server && m_server->isListening();
}

void DBimoListener::RegisterChannel(const QString& channel)
{
    if (!m_channels.contains(channel))
        m_channels.append(channel);
}

void DBimoListener::UnRegisterChannel(const QString& channel)
{
    m_channels.removeAll(channel);
}

void DBimoListener::Close()
{
    m_handler = nullptr;
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
    for (QLocalSocket* socket : findChildren<QLocalSocket*>(Qt::FindDirectChildrenOnly)) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

void DBimoListener::Accept()
{
    while (m_server && m_server->hasPendingConnections()) {
        QLocalSocket* socket = m_server->nextPendingConnection();
        socket->setParent(this);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // What the sender wrote before it closed is already there: reading it now
        // keeps the messages in the order of their connections.
        if (socket->bytesAvailable() == 0)
            socket->waitForReadyRead(0);
        Read(socket);
    }
}

void DBimoListener::Read(QLocalSocket* socket)
{
    QPointer<DBimoListener> self(this);
    while (self && socket->bytesAvailable() >= 4) {
        char head[4];
        socket->peek(head, 4);
        const quint32 nameLength = qFromLittleEndian<quint32>(head);
        if (nameLength > quint32(DBimoChannel::kMaxChannelBytes)) {
            socket->abort();
            return;
        }
        if (socket->bytesAvailable() < qint64(4 + nameLength + 4))
            return;
        const QByteArray start = socket->peek(4 + nameLength + 4);
        const quint32 textLength = qFromLittleEndian<quint32>(start.constData() + 4 + nameLength);
        if (textLength > quint32(DBimoChannel::kMaxMessageBytes)) {
            socket->abort();
            return;
        }
        const qint64 frameLength = qint64(4) + nameLength + 4 + textLength;
        if (socket->bytesAvailable() < frameLength)
            return;
        const QByteArray frame = socket->read(frameLength);
        const QString channel = QString::fromUtf8(frame.constData() + 4, nameLength);
        const QString message = QString::fromUtf8(frame.constData() + 8 + nameLength, textLength);
        if (m_handler && m_channels.contains(channel)) {
            // The handler may close or even delete this listener.
            Handler handler = m_handler;
            handler(channel, message);
        }
    }
}
