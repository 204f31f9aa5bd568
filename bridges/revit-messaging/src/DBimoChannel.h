#pragma once

// The channel transport of the messaging bridge: a folder of per-listener local
// sockets in the user's runtime folder, broadcasts that write framed messages to
// every socket of it, and listeners that keep the frames of their channels. The wire
// form is described in BimoMessaging.h.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class QLocalServer;
class QLocalSocket;

namespace DBimoChannel {

// The largest channel name and message a listener accepts.
constexpr int kMaxChannelBytes = 256;
constexpr int kMaxMessageBytes = 1 << 20;

// The folder of the channels, made when missing; empty when there is no runtime
// folder or the folder is not private to the user (and then nothing is sent or
// received).
QString Folder();

// One frame of the wire form.
QByteArray Frame(const QString& channel, const QString& message);

// Sends the messages, in their order, to every listener of the folder.
void Broadcast(const QList<std::pair<QString, QString>>& messages);

} // namespace DBimoChannel

// A listener on a set of channels: one local socket in the channel folder, living on
// the thread that made it, whose event loop delivers the messages.
class DBimoListener : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(const QString& channel, const QString& message)>;

    explicit DBimoListener(QObject* parent = nullptr);
    ~DBimoListener() override;

    void RegisterChannel(const QString& channel);
    void UnRegisterChannel(const QString& channel);
    void SetHandler(Handler handler) { m_handler = std::move(handler); }
    // Stops listening and forgets the connections: nothing more is delivered.
    void Close();
    bool IsListening() const;

private:
    void Accept();
    void Read(QLocalSocket* socket);

    QLocalServer* m_server = nullptr;
    QStringList m_channels;
    Handler m_handler;
};
