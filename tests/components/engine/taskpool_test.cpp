// The one way work runs in the background: every task is told of exactly
// once on its owner's thread, whatever happens to it, and nothing is told
// once the pool is stopped.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/taskpool.h"

namespace {

// Holds tasks until the test lets them go; cancellation lets them go too.
class Latch
{
public:
    void Open()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

    // On a worker: waits for Open or for the task's cancellation.
    void Wait(const tvTaskControl& control)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_waiting;
        m_changed.notify_all();
        while (!m_open && !control.IsCancelled())
            m_changed.wait_for(lock, std::chrono::milliseconds(2));
    }

    // Until count tasks wait behind the latch.
    void AwaitWaiting(int count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_waiting >= count; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
    int m_waiting = 0;
};

// What the owner heard of each task, and on which thread.
struct Heard
{
    int done = 0;
    bool cancelled = false;
    bool failed = false;
    bool ranWork = false;
    std::thread::id thread;
};

class TaskPool : public ::testing::Test
{
protected:
    tvTaskPool::Task Task(const wxString& key, std::function<void(tvTaskControl&)> work = {})
    {
        tvTaskPool::Task task;
        task.key = key;
        task.work = [this, key, work](tvTaskControl& control) {
            {
                std::lock_guard<std::mutex> lock(m_ranMutex);
                m_ran.push_back(key);
            }
            if (work)
                work(control);
        };
        task.done = [this, key](const tvTaskControl& control) {
            Heard& heard = heardOf[key];
            ++heard.done;
            heard.cancelled = control.IsCancelled();
            heard.failed = control.HasFailed();
            heard.thread = std::this_thread::get_id();
            ++doneCount;
        };
        return task;
    }

    // Runs what the workers post until count done calls were heard.
    void RunUntilDone(int count)
    {
        mailbox.RunUntil([&] { return doneCount >= count; });
    }

    bool Ran(const wxString& key)
    {
        std::lock_guard<std::mutex> lock(m_ranMutex);
        return std::find(m_ran.begin(), m_ran.end(), key) != m_ran.end();
    }

    tvTaskMailbox mailbox;
    std::map<wxString, Heard> heardOf;
    int doneCount = 0;
    Latch latch;

private:
    std::mutex m_ranMutex;
    std::vector<wxString> m_ran;
};

} // namespace

TEST_F(TaskPool, EveryTaskIsToldOfOnceOnTheOwnersThread)
{
    tvTaskPool pool(2, mailbox.Poster());
    pool.Add(Task(wxS("plain")));
    pool.Add(Task(wxS("out of memory"), [](tvTaskControl&) { throw std::bad_alloc(); }));
    pool.Add(Task(wxS("toolkit error"), [](tvTaskControl&) { throw std::runtime_error("no"); }));
    RunUntilDone(3);

    for (const char* key : {"plain", "out of memory", "toolkit error"})
    {
        const Heard& heard = heardOf[key];
        EXPECT_EQ(heard.done, 1) << key;
        EXPECT_EQ(heard.thread, std::this_thread::get_id()) << key;
        EXPECT_FALSE(heard.cancelled) << key;
    }
    // What threw fails; the program goes on.
    EXPECT_FALSE(heardOf["plain"].failed);
    EXPECT_TRUE(heardOf["out of memory"].failed);
    EXPECT_TRUE(heardOf["toolkit error"].failed);
    EXPECT_TRUE(pool.IsIdle());
}

TEST_F(TaskPool, CancelledTasksAreToldOfTooQueuedOrRunning)
{
    tvTaskPool pool(1, mailbox.Poster());
    pool.Add(Task(wxS("running"), [this](tvTaskControl& control) { latch.Wait(control); }));
    latch.AwaitWaiting(1);
    pool.Add(Task(wxS("queued")));
    pool.Add(Task(wxS("kept")));

    pool.Cancel([](const wxString& key) { return key != wxS("kept"); });
    RunUntilDone(3);

    EXPECT_TRUE(heardOf["running"].cancelled);
    EXPECT_TRUE(heardOf["queued"].cancelled);
    EXPECT_FALSE(Ran(wxS("queued")));
    EXPECT_FALSE(heardOf["kept"].cancelled);
    EXPECT_TRUE(Ran(wxS("kept")));
    for (const auto& [key, heard] : heardOf)
        EXPECT_EQ(heard.done, 1) << key;
}

// A task that was cancelled is no task for its key any more: asking for
// the key again must start anew, or the new request would wait for a
// result that is thrown away.
TEST_F(TaskPool, ACancelledTaskDoesNotStandForItsKey)
{
    tvTaskPool pool(1, mailbox.Poster());
    pool.Add(Task(wxS("a"), [this](tvTaskControl& control) { latch.Wait(control); }));
    latch.AwaitWaiting(1);
    pool.Add(Task(wxS("b")));
    EXPECT_TRUE(pool.HasTask(wxS("a")));
    EXPECT_TRUE(pool.HasTask(wxS("b")));

    pool.CancelAll();
    EXPECT_FALSE(pool.HasTask(wxS("a")));
    EXPECT_FALSE(pool.Prioritise(wxS("a")));
    EXPECT_FALSE(pool.HasTask(wxS("b")));
    RunUntilDone(2);
}

TEST_F(TaskPool, PrioritiseMovesAQueuedTaskAhead)
{
    tvTaskPool pool(1, mailbox.Poster());
    std::vector<wxString> order;
    auto record = [&order](const wxString& key) {
        tvTaskPool::Task task;
        task.key = key;
        task.done = [&order, key](const tvTaskControl&) {
            order.push_back(key);
        };
        return task;
    };
    tvTaskPool::Task first = record(wxS("blocker"));
    first.work = [this](tvTaskControl& control) {
        latch.Wait(control);
    };
    pool.Add(std::move(first));
    latch.AwaitWaiting(1);
    pool.Add(record(wxS("second")));
    pool.Add(record(wxS("third")));
    pool.Add(record(wxS("urgent")), tvTaskPool::Order::First);
    EXPECT_TRUE(pool.Prioritise(wxS("third")));
    EXPECT_FALSE(pool.Prioritise(wxS("absent")));

    latch.Open();
    mailbox.RunUntil([&order] { return order.size() == 4; });
    EXPECT_EQ(order, (std::vector<wxString>{wxS("blocker"), wxS("third"), wxS("urgent"), wxS("second")}));
}

TEST_F(TaskPool, ProgressReachesTheOwnerBeforeTheTaskEnds)
{
    tvTaskPool pool(1, mailbox.Poster());
    std::vector<double> seen;
    bool doneAfterProgress = false;
    tvTaskPool::Task task;
    task.work = [](tvTaskControl& control) {
        for (int step = 1; step <= 300; ++step)
        {
            control.SetProgress(step / 300.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    task.progress = [&seen](double progress) {
        seen.push_back(progress);
    };
    task.done = [&](const tvTaskControl&) {
        doneAfterProgress = !seen.empty();
        ++doneCount;
    };
    pool.Add(std::move(task));
    RunUntilDone(1);

    EXPECT_TRUE(doneAfterProgress);
    // A few times a second, not once per step.
    EXPECT_LT(seen.size(), 100u);
    for (size_t index = 1; index < seen.size(); ++index)
        EXPECT_GE(seen[index], seen[index - 1]);
}

TEST_F(TaskPool, NothingIsToldOnceThePoolStops)
{
    tvTaskMailbox later;
    std::atomic<int> started{0};
    {
        tvTaskPool pool(2, later.Poster());
        for (int index = 0; index < 6; ++index)
            pool.Add(Task(wxString::Format(wxS("t%d"), index), [this, &started](tvTaskControl& control) {
                ++started;
                latch.Wait(control);
            }));
        latch.AwaitWaiting(2);
        pool.Stop();
        // The running ones were cancelled and waited for; the queued ones
        // never ran.
        EXPECT_EQ(started, 2);
        EXPECT_TRUE(pool.Add(Task(wxS("late")))->IsCancelled());
    }
    // Whatever the workers posted before the stop finds nobody to tell.
    bool ranSomething = false;
    later.Poster()([&ranSomething] { ranSomething = true; });
    later.RunUntil([&ranSomething] { return ranSomething; });
    EXPECT_EQ(doneCount, 0);
}
