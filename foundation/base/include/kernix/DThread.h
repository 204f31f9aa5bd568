#pragma once

// The base of the suite's background jobs (incremental searches that restart on
// every keystroke, cost calculations). A derived class puts its work in OnRun; the
// owner starts it with Begin (on a new low-priority thread) or Run (on the calling
// thread) and stops it with End.
//
// Stopping is cooperative and never kills a thread: End(0) raises the stop request
// and waits for the worker, letting the owner's events run meanwhile (so a worker
// that reports to the owner's windows cannot block it). The worker polls CheckStop
// where it may be interrupted; when a stop is requested and allowed (SetCanStop),
// CheckStop unwinds OnRun with an exception of its own that only the thread entry
// catches, so everything on the worker's stack is cleaned up. OnRun must therefore
// let that exception pass: a catch (...) in OnRun has to rethrow.
//
// A DException that escapes OnRun ends the worker quietly; any other exception ends
// it too, with a warning, instead of ending the program.

#include <kernix/kernix_export.h>

#include <atomic>
#include <memory>

class QThread;

class KERNIX_EXPORT DThread
{
public:
    explicit DThread(int canStop = 1);
    // Stops and waits for the worker. A derived class stops its worker in its own
    // destructor (End(0)), since its part of the object is gone by the time this runs.
    virtual ~DThread();

    DThread(const DThread&) = delete;
    DThread& operator=(const DThread&) = delete;

    // The work; empty here.
    virtual void OnRun();

    // Stops (and waits for) an earlier worker, then starts OnRun on a new thread at
    // the lowest priority.
    void Begin();
    // Stops an earlier worker, then runs OnRun on the calling thread.
    void Run();
    // Nothing when there is no worker. With stop 0 the worker is asked to stop;
    // otherwise it is left to finish. Then waits for it and forgets it.
    void End(int stop = 0);

    // While 0, CheckStop never ends the worker; a stop request stays pending and
    // takes effect at the first CheckStop after it is set back to 1.
    void SetCanStop(int canStop);

    // A worker exists and has not finished.
    bool IsRunning() const;
    // A worker exists (running or finished).
    bool HasThread() const { return m_pThread != nullptr; }

protected:
    // Called by OnRun: ends the work here when a stop is requested and allowed.
    void CheckStop();
    // Whether a stop is requested (for work that ends by itself instead).
    bool IsStopRequested() const { return m_bStop.load(); }

private:
    void Entry();

    std::unique_ptr<QThread> m_pThread;
    std::atomic<bool> m_bStop {false};
    std::atomic<bool> m_bCanStop;
};
