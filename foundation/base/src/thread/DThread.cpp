#include <kernix/DThread.h>

#include <kernix/DException.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <exception>

namespace {

// Thrown by CheckStop; caught only by the thread entry and by Run.
struct DThreadStop
{
};

} // namespace

DThread::DThread(int canStop)
    : m_bCanStop(canStop != 0)
{
}

DThread::~DThread()
{
    End(0);
}

void DThread::OnRun()
{
}

void DThread::Entry()
{
    try {
        OnRun();
    } catch (const DThreadStop&) {
    } catch (const DException&) {
    } catch (const std::exception& e) {
        qWarning("Worker thread ended by an exception: %s", e.what());
    } catch (...) {
        qWarning("Worker thread ended by an unknown exception");
    }
}

void DThread::Begin()
{
    End(0);
    m_bStop = false;
    std::unique_ptr<QThread> thread(QThread::create([this] { Entry(); }));
    if (!thread)
        return;
    thread->start(QThread::LowestPriority);
    m_pThread = std::move(thread);
}

void DThread::Run()
{
    End(0);
    m_bStop = false;
    try {
        OnRun();
    } catch (const DThreadStop&) {
    }
}

void DThread::End(int stop)
{
    if (!m_pThread)
        return;
    if (stop == 0)
        m_bStop = true;
    if (m_pThread->isRunning())
        m_pThread->setPriority(QThread::NormalPriority);
    // The owner's events keep running while it waits.
    const bool pump = QCoreApplication::instance()
        && QThread::currentThread() == QCoreApplication::instance()->thread();
    while (!m_pThread->wait(QDeadlineTimer(pump ? 10 : 1000))) {
        if (pump)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    m_pThread.reset();
}

void DThread::SetCanStop(int canStop)
{
    m_bCanStop = canStop != 0;
}

bool DThread::IsRunning() const
{
    return m_pThread && !m_pThread->isFinished();
}

void DThread::CheckStop()
{
    if (m_bCanStop && m_bStop)
        throw DThreadStop {};
}
