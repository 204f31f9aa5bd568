#pragma once

// The add-in's end of the channels, written from the wire form alone (not from the
// bridge's own transport), so that tests check what really crosses the socket.

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QStandardPaths>
#include <QString>
#include <QtEndian>

#include <memory>
#include <utility>

#include <unistd.h>

namespace AddInPeer {

inline QString Folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
        + QStringLiteral("/bimomessaging");
}

inline QByteArray Frame(const QByteArray& channel, const QByteArray& message)
{
    QByteArray out;
    char length[4];
    qToLittleEndian<quint32>(quint32(channel.size()), length);
    out.append(length, 4).append(channel);
    qToLittleEndian<quint32>(quint32(message.size()), length);
    out.append(length, 4).append(message);
    return out;
}

// Writes raw bytes to every socket of the folder, as the add-in's broadcast does.
inline int SendBytes(const QByteArray& bytes)
{
    QDir().mkpath(Folder());
    int reached = 0;
    const QStringList names
        = QDir(Folder()).entryList({QStringLiteral("*.sock")}, QDir::System | QDir::Files);
    for (const QString& name : names) {
        QLocalSocket socket;
        socket.connectToServer(Folder() + QLatin1Char('/') + name);
        if (!socket.waitForConnected(500))
            continue;
        socket.write(bytes);
        socket.waitForBytesWritten(1000);
        socket.disconnectFromServer();
        ++reached;
    }
    return reached;
}

inline int Send(const QByteArray& channel, const QByteArray& message)
{
    return SendBytes(Frame(channel, message));
}

// Listens on a socket of the folder and keeps every frame it receives, in order.
class Listener : public QObject
{
public:
    Listener()
    {
        QDir().mkpath(Folder());
        static int counter = 0;
        m_server.listen(
            Folder() + QStringLiteral("/addin-%1-%2.sock").arg(getpid()).arg(++counter));
        connect(&m_server, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                auto buffer = std::make_shared<QByteArray>();
                auto read = [this, socket, buffer] {
                    *buffer += socket->readAll();
                    while (buffer->size() >= 4) {
                        const quint32 n = qFromLittleEndian<quint32>(buffer->constData());
                        if (buffer->size() < qsizetype(8 + n))
                            break;
                        const quint32 m = qFromLittleEndian<quint32>(buffer->constData() + 4 + n);
                        if (buffer->size() < qsizetype(8 + n + m))
                            break;
                        received.append({QString::fromUtf8(buffer->mid(4, n)),
                            QString::fromUtf8(buffer->mid(8 + n, m))});
                        buffer->remove(0, 8 + n + m);
                    }
                };
                connect(socket, &QLocalSocket::readyRead, this, read);
                connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
                read();
            }
        });
    }
    bool IsListening() const { return m_server.isListening(); }

    QList<std::pair<QString, QString>> received;

private:
    QLocalServer m_server;
};

} // namespace AddInPeer
