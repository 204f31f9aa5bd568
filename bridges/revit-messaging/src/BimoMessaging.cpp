#include <bimomessaging/BimoMessaging.h>

#include "DBimoChannel.h"

#include <kernix/DCodePage.h>

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

namespace {

const QString kSelectChannel = QStringLiteral("OnSelectElementsCommand");
const QString kFilterChannel = QStringLiteral("OnFilterElementsCommand");
const QString kOpenChannel = QStringLiteral("OnOpenArchivioRequest");
const QChar kDelimiter = QLatin1Char('|');

QString FromAnsi(const char* text)
{
    return text ? DFromAnsi(QByteArrayView(text)) : QString();
}

QString ChannelName(const char* name, bool startTransaction)
{
    QString channel = QString::fromLatin1(name);
    if (startTransaction)
        channel += QStringLiteral("InTransaction");
    return channel;
}

int Send(const char* channel, bool startTransaction, const QString& message)
{
    DBimoChannel::Broadcast({{ChannelName(channel, startTransaction), message}});
    return 1;
}

// One registration of a caller's listener: its own channel listener, and the
// caller's pointer, cleared at removal and tested before every call.
class BimoMessagingListener
{
public:
    explicit BimoMessagingListener(IBimoMessageListener* listener)
        : _bimoMessageListener(listener)
        , Listener(new DBimoListener)
    {
        Listener->RegisterChannel(kSelectChannel);
        Listener->RegisterChannel(kFilterChannel);
        Listener->RegisterChannel(kOpenChannel);
        Listener->SetHandler([this](const QString& channel, const QString& message) {
            Listener_MessageReceived(channel, message);
        });
    }
    ~BimoMessagingListener()
    {
        // The channel listener may be in the middle of delivering this very message:
        // it goes with its thread's event loop, after the delivery.
        Listener->Close();
        Listener->deleteLater();
    }
    BimoMessagingListener(const BimoMessagingListener&) = delete;
    BimoMessagingListener& operator=(const BimoMessagingListener&) = delete;

    void Listener_MessageReceived(const QString& channel, const QString& message)
    {
        if (channel == kSelectChannel) {
            const QByteArray text = DToAnsi(message);
            if (_bimoMessageListener)
                _bimoMessageListener->OnSelectElementsCommand(text.constData());
        } else if (channel == kFilterChannel) {
            const QByteArray text = DToAnsi(message);
            if (_bimoMessageListener)
                _bimoMessageListener->OnFilterElementsCommand(text.constData());
        } else if (channel == kOpenChannel) {
            // A request without the delimiter names no archive: it is dropped rather
            // than opening an archive with an empty id.
            if (!message.contains(kDelimiter))
                return;
            const QStringList parts = message.split(kDelimiter);
            const QByteArray database = DToAnsi(parts.at(0));
            const QByteArray archivio = DToAnsi(parts.at(1));
            if (_bimoMessageListener)
                _bimoMessageListener->OnOpenArchivioRequest(
                    database.constData(), archivio.constData());
        }
    }

    IBimoMessageListener* _bimoMessageListener;
    QPointer<DBimoListener> Listener;
};

// Registrations in their order; used only from the thread that registers.
QList<BimoMessagingListener*>& BimoMessagingListeners()
{
    static QList<BimoMessagingListener*> listeners;
    return listeners;
}

} // namespace

extern "C" {

int SelectElement(int elementId, bool startTransaction)
{
    return Send("selectElement", startTransaction, QString::number(elementId));
}

int SelectElements(const char* elementIds, bool startTransaction)
{
    return Send("selectElements", startTransaction, FromAnsi(elementIds));
}

int IsolateElement(int elementId, bool startTransaction)
{
    return Send("isolateElement", startTransaction, QString::number(elementId));
}

int IsolateElements(const char* elementIds, bool startTransaction)
{
    return Send("isolateElements", startTransaction, FromAnsi(elementIds));
}

int IsolateCategory(int categoryId, bool startTransaction)
{
    return Send("isolateCategory", startTransaction, QString::number(categoryId));
}

int IsolateCategoryByElementId(int elementId, bool startTransaction)
{
    return Send("isolateCategoryByElementId", startTransaction, QString::number(elementId));
}

int IsolateCategoriesByElementsId(const char* elementIds, bool startTransaction)
{
    return Send("isolateCategoriesByElementsId", startTransaction, FromAnsi(elementIds));
}

int ResetHideIsolate(bool startTransaction)
{
    return Send("resetHideIsolate", startTransaction, QString());
}

int SetBimoServerNPath(const char* bimoServerNPath)
{
    DBimoChannel::Broadcast({
        {QStringLiteral("setBimoServerNPath"), FromAnsi(bimoServerNPath)},
        {QStringLiteral("setBimoServerProccessId"),
            QString::number(QCoreApplication::applicationPid())},
    });
    return 1;
}

int OpenArchivio(const char* databaseName, const char* archivioId)
{
    DBimoChannel::Broadcast(
        {{kOpenChannel, FromAnsi(databaseName) + kDelimiter + FromAnsi(archivioId)}});
    return 1;
}

int AddBimoMessageListener(IBimoMessageListener* bimoMessageListener, int syncMode)
{
    Q_UNUSED(syncMode);
    BimoMessagingListeners().append(new BimoMessagingListener(bimoMessageListener));
    return 1;
}

int RemoveBimoMessageListener(IBimoMessageListener* bimoMessageListener)
{
    auto& listeners = BimoMessagingListeners();
    for (qsizetype i = listeners.size() - 1; i >= 0; --i) {
        BimoMessagingListener* wrapper = listeners.at(i);
        if (wrapper->_bimoMessageListener != bimoMessageListener)
            continue;
        wrapper->_bimoMessageListener = nullptr;
        listeners.removeAt(i);
        delete wrapper;
    }
    return 1;
}

} // extern "C"
