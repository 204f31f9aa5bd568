// The other process of the messaging tests.
//   bimomessaging_peer addin N  - the add-in: prints each frame received as
//                                 "channel=message" until N have come
//   bimomessaging_peer suite N  - the suite: a listener of the bridge prints each
//                                 call it receives until N have come
// Both print "ready" once they listen, and give up after a few seconds.

#include "AddInPeer.h"

#include <bimomessaging/BimoMessaging.h>

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

namespace {

void PrintLine(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

class PrintingListener : public IBimoMessageListener
{
public:
    explicit PrintingListener(int expected)
        : m_expected(expected)
    {
    }
    void OnSelectElementsCommand(const char* message) override
    {
        Print(QStringLiteral("select:") + QString::fromLatin1(message));
    }
    void OnFilterElementsCommand(const char* message) override
    {
        Print(QStringLiteral("filter:") + QString::fromLatin1(message));
    }
    void OnOpenArchivioRequest(const char* databaseName, const char* archivioId) override
    {
        Print(QStringLiteral("open:") + QString::fromLatin1(databaseName) + QLatin1Char(':')
            + QString::fromLatin1(archivioId));
    }

private:
    void Print(const QString& line)
    {
        PrintLine(line);
        if (++m_count >= m_expected)
            QCoreApplication::exit(0);
    }
    int m_expected;
    int m_count = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    const int expected = args.at(2).toInt();
    QTimer::singleShot(10000, &app, [] { QCoreApplication::exit(1); });

    if (args.at(1) == QStringLiteral("addin")) {
        AddInPeer::Listener listener;
        if (!listener.IsListening())
            return 3;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &app, [&] {
            if (listener.received.size() >= expected) {
                for (const auto& [channel, message] : listener.received)
                    PrintLine(channel + QLatin1Char('=') + message);
                QCoreApplication::exit(0);
            }
        });
        poll.start(10);
        PrintLine(QStringLiteral("ready"));
        return app.exec();
    }
    if (args.at(1) == QStringLiteral("suite")) {
        PrintingListener listener(expected);
        AddBimoMessageListener(&listener, 0);
        PrintLine(QStringLiteral("ready"));
        const int result = app.exec();
        RemoveBimoMessageListener(&listener);
        return result;
    }
    return 2;
}
