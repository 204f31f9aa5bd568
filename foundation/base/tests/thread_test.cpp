#include <kernix/DException.h>
#include <kernix/DThread.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <functional>
#include <semaphore>

namespace {

class Job : public DThread
{
public:
    explicit Job(std::function<void(Job&)> work)
        : m_work(std::move(work))
    {
    }
    ~Job() override { End(0); }

    void OnRun() override { m_work(*this); }
    void Check() { CheckStop(); }
    bool StopRequested() const { return IsStopRequested(); }

private:
    std::function<void(Job&)> m_work;
};

struct Cleanup
{
    std::atomic<int>& count;
    ~Cleanup() { ++count; }
};

} // namespace

TEST(Thread, EndOnIdleReturns)
{
    DThread idle;
    idle.End(0);
    idle.End(1);
    EXPECT_FALSE(idle.HasThread());
}

TEST(Thread, CooperativeStopUnwindsTheWorker)
{
    std::atomic<int> loops {0};
    std::atomic<int> cleaned {0};
    std::binary_semaphore started {0};
    Job job([&](Job& self) {
        Cleanup guard {cleaned};
        started.release();
        for (;;) {
            self.Check();
            ++loops;
            QThread::yieldCurrentThread();
        }
    });
    job.Begin();
    started.acquire();
    EXPECT_TRUE(job.IsRunning());
    job.End(0);
    EXPECT_FALSE(job.HasThread());
    EXPECT_EQ(cleaned.load(), 1);
    const int after = loops.load();
    QThread::msleep(1);
    EXPECT_EQ(loops.load(), after);
}

TEST(Thread, CannotStopUntilAllowed)
{
    std::atomic<int> afterRequest {0};
    Job job([&](Job& self) {
        self.SetCanStop(0);
        while (!self.StopRequested())
            self.Check();
        // Requested but not allowed: the work goes on.
        for (int i = 0; i < 3; ++i) {
            self.Check();
            ++afterRequest;
        }
        self.SetCanStop(1);
        self.Check();
        afterRequest = 100;
    });
    job.Begin();
    job.End(0);
    EXPECT_EQ(afterRequest.load(), 3);
}

TEST(Thread, SecondBeginStopsTheFirst)
{
    std::atomic<int> runs {0};
    std::atomic<int> finished {0};
    std::counting_semaphore<2> started {0};
    Job job([&](Job& self) {
        Cleanup guard {finished};
        const int run = ++runs;
        started.release();
        if (run == 1) {
            for (;;)
                self.Check();
        }
    });
    job.Begin();
    started.acquire();
    job.Begin();
    // The first worker was signalled, waited for and gone before the second began.
    EXPECT_GE(finished.load(), 1);
    started.acquire();
    job.End(1);
    EXPECT_EQ(runs.load(), 2);
    EXPECT_EQ(finished.load(), 2);
}

TEST(Thread, RunOnTheCallingThread)
{
    QThread* ranOn = nullptr;
    bool checked = false;
    Job job([&](Job& self) {
        ranOn = QThread::currentThread();
        self.Check();
        checked = true;
    });
    job.Run();
    EXPECT_EQ(ranOn, QThread::currentThread());
    EXPECT_TRUE(checked);
    EXPECT_FALSE(job.HasThread());
}

TEST(Thread, ExceptionsEndTheWorker)
{
    std::atomic<int> runs {0};
    Job failing([&](Job&) {
        ++runs;
        throw DGenericException("errore");
    });
    failing.Begin();
    failing.End(1);
    Job other([&](Job&) {
        ++runs;
        throw std::runtime_error("other");
    });
    other.Begin();
    other.End(1);
    EXPECT_EQ(runs.load(), 2);
}

TEST(Thread, EndKeepsTheOwnersEventsRunning)
{
    // The worker waits for the owner's thread to answer; End must let that happen.
    std::atomic<bool> answered {false};
    Job job([&](Job&) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&] { answered = true; }, Qt::BlockingQueuedConnection);
    });
    job.Begin();
    job.End(1);
    EXPECT_TRUE(answered.load());
}
