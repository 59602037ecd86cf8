#ifndef TAVOLUX_ENGINE_TASKPOOL_H
#define TAVOLUX_ENGINE_TASKPOOL_H

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <wx/string.h>

#include "engine/taskcontrol.h"

class WXDLLIMPEXP_FWD_BASE wxEvtHandler;

// Runs work on worker threads and tells its owner, on the owner's own
// thread, how it goes: the one way the program works in the background
// (previews, conversions, folders, the command line's batches).
//
// Each task has a control of its own, which cancels it. Its done call runs
// exactly once on the owner's thread, whether the work ended, failed by
// throwing, or was cancelled before it started; its progress call runs now
// and then while the work reports progress. Once the pool is stopped (its
// destructor stops it), nothing more is called: a task never outlives the
// pool, and its calls never reach an owner that is gone.
class tvTaskPool
{
public:
    // Runs a call on the owner's thread later; called from any thread.
    using Post = std::function<void(std::function<void()> call)>;

    struct Task
    {
        // What the task is about (a file), to find it again; may be empty.
        wxString key;
        // Runs on a worker thread, looking at the control now and then. It
        // must touch nothing the owner's thread uses.
        std::function<void(tvTaskControl& control)> work;
        // Runs on the owner's thread once the task is over.
        std::function<void(const tvTaskControl& control)> done;
        // Runs on the owner's thread with the progress, at most a few
        // times a second; optional.
        std::function<void(double progress)> progress;
    };

    enum class Order
    {
        // Behind everything queued.
        Last,
        // Ahead of everything queued.
        First
    };

    // Workers start with the first task: a pool that is never used costs
    // no threads.
    tvTaskPool(int threads, Post post);
    // Stops the pool.
    ~tvTaskPool();

    tvTaskPool(const tvTaskPool&) = delete;
    tvTaskPool& operator=(const tvTaskPool&) = delete;

    // Queues the task; its control, which the caller may keep to cancel it.
    std::shared_ptr<tvTaskControl> Add(Task task, Order order = Order::Last);

    // Cancels the running tasks whose keys match and drops the queued ones
    // (their done calls follow as for any cancelled task).
    void Cancel(const std::function<bool(const wxString& key)>& matches);
    void CancelAll();

    // Whether a task for key is queued or running and not cancelled.
    bool HasTask(const wxString& key) const;
    // The same, and a queued one moves ahead of the others.
    bool Prioritise(const wxString& key);

    // Whether nothing is queued, running or waiting for its done call.
    bool IsIdle() const;

    // Cancels everything and waits for the workers to end; no call of any
    // task runs afterwards.
    void Stop();

    // The number of processors this process may run on.
    static int ProcessorCount();

private:
    struct Entry
    {
        Task task;
        std::shared_ptr<tvTaskControl> control;
    };
    // What the calls posted to the owner need; they may run after the pool
    // is gone, and then do nothing.
    struct Shared
    {
        std::mutex mutex;
        std::atomic<bool> stopped{false};
        // Done calls posted and not run yet.
        int undelivered = 0;
    };

    void StartWorkers();
    // A task for key that has not been cancelled.
    static bool IsLive(const Entry& entry, const wxString& key);
    // With m_mutex held: whether a live task for key runs.
    bool IsRunning(const wxString& key) const;
    void RunWorker();
    void Deliver(Entry entry);
    void PostProgress(const std::shared_ptr<tvTaskControl>& control, const std::function<void(double)>& progress);

    const int m_threadCount;
    const Post m_post;
    std::shared_ptr<Shared> m_shared;
    std::vector<std::thread> m_threads;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Entry> m_queue;
    std::vector<Entry*> m_running;
    bool m_stopping = false;
};

// A post that runs calls from handler's event queue (CallAfter), for an
// owner on the GUI thread. The handler must outlive the pool.
tvTaskPool::Post tvPostToHandler(wxEvtHandler* handler);

// Calls posted for a thread without an event loop (the command line's main
// thread), which runs them as they come.
class tvTaskMailbox
{
public:
    tvTaskPool::Post Poster();
    // Runs the calls posted so far, waiting for one when there is none,
    // until stop() is true after a call.
    void RunUntil(const std::function<bool()>& stop);

private:
    std::mutex m_mutex;
    std::condition_variable m_posted;
    std::deque<std::function<void()>> m_calls;
};

#endif
