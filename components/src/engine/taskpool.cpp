#include "engine/taskpool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <utility>

#include <sched.h>
#include <unistd.h>

#include <wx/event.h>

namespace {

// Progress is shown a few times a second at most: more would only keep the
// owner's thread busy.
constexpr std::chrono::milliseconds kProgressInterval(100);

// One task's progress on its way to the owner.
struct ProgressPosting
{
    // A call is posted and has not run yet.
    std::atomic<bool> pending{false};
    std::atomic<std::chrono::steady_clock::rep> last{0};
};

} // namespace

tvTaskPool::tvTaskPool(int threads, Post post)
    : m_threadCount(std::max(threads, 1)), m_post(std::move(post)), m_shared(std::make_shared<Shared>())
{}

tvTaskPool::~tvTaskPool()
{
    Stop();
}

int tvTaskPool::ProcessorCount()
{
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        return std::max(1, CPU_COUNT(&allowed));
    return static_cast<int>(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
}

void tvTaskPool::StartWorkers()
{
    if (!m_threads.empty())
        return;
    for (int index = 0; index < m_threadCount; ++index)
        m_threads.emplace_back(&tvTaskPool::RunWorker, this);
}

std::shared_ptr<tvTaskControl> tvTaskPool::Add(Task task, Order order)
{
    auto control = std::make_shared<tvTaskControl>();
    if (task.progress)
    {
        // The control lives as long as the entry, and the listener with it.
        tvTaskControl* raw = control.get();
        auto posting = std::make_shared<ProgressPosting>();
        auto progress = task.progress;
        const std::shared_ptr<Shared> shared = m_shared;
        const Post post = m_post;
        control->SetProgressListener([raw, posting, progress, shared, post] {
            const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
            if (posting->pending ||
                now - posting->last < std::chrono::steady_clock::duration(kProgressInterval).count())
                return;
            posting->last = now;
            posting->pending = true;
            const double value = raw->GetProgress();
            post([posting, progress, shared, value] {
                posting->pending = false;
                if (!shared->stopped)
                    progress(value);
            });
        });
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping)
        {
            control->Cancel();
            return control;
        }
        Entry entry{std::move(task), control};
        if (order == Order::First)
            m_queue.push_front(std::move(entry));
        else
            m_queue.push_back(std::move(entry));
        StartWorkers();
    }
    m_wake.notify_one();
    return control;
}

void tvTaskPool::Cancel(const std::function<bool(const wxString& key)>& matches)
{
    std::deque<Entry> dropped;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (Entry* running : m_running)
            if (matches(running->task.key))
                running->control->Cancel();
        std::deque<Entry> kept;
        for (Entry& entry : m_queue)
            (matches(entry.task.key) ? dropped : kept).push_back(std::move(entry));
        m_queue = std::move(kept);
    }
    for (Entry& entry : dropped)
    {
        entry.control->Cancel();
        Deliver(std::move(entry));
    }
}

void tvTaskPool::CancelAll()
{
    Cancel([](const wxString&) { return true; });
}

bool tvTaskPool::IsLive(const Entry& entry, const wxString& key)
{
    return entry.task.key == key && !entry.control->IsCancelled();
}

bool tvTaskPool::IsRunning(const wxString& key) const
{
    return std::any_of(m_running.begin(), m_running.end(),
                       [&key](const Entry* running) { return IsLive(*running, key); });
}

bool tvTaskPool::HasTask(const wxString& key) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return IsRunning(key) ||
           std::any_of(m_queue.begin(), m_queue.end(), [&key](const Entry& entry) { return IsLive(entry, key); });
}

bool tvTaskPool::Prioritise(const wxString& key)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (IsRunning(key))
        return true;
    const auto queued =
        std::find_if(m_queue.begin(), m_queue.end(), [&key](const Entry& entry) { return IsLive(entry, key); });
    if (queued == m_queue.end())
        return false;
    Entry entry = std::move(*queued);
    m_queue.erase(queued);
    m_queue.push_front(std::move(entry));
    return true;
}

bool tvTaskPool::IsIdle() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::lock_guard<std::mutex> sharedLock(m_shared->mutex);
    return m_queue.empty() && m_running.empty() && m_shared->undelivered == 0;
}

void tvTaskPool::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        for (Entry* running : m_running)
            running->control->Cancel();
        m_queue.clear();
    }
    // Calls already posted find the pool stopped and do nothing.
    m_shared->stopped = true;
    m_wake.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
    m_threads.clear();
}

void tvTaskPool::RunWorker()
{
    for (;;)
    {
        Entry entry;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_stopping)
                return;
            entry = std::move(m_queue.front());
            m_queue.pop_front();
            m_running.push_back(&entry);
        }

        if (!entry.control->IsCancelled())
        {
            // Nothing thrown may end the program: the task fails instead.
            try
            {
                entry.task.work(*entry.control);
            }
            catch (...)
            {
                entry.control->SetFailed();
            }
        }

        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_running.erase(std::find(m_running.begin(), m_running.end(), &entry));
            if (m_stopping)
                return;
        }
        Deliver(std::move(entry));
    }
}

void tvTaskPool::Deliver(Entry entry)
{
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        ++m_shared->undelivered;
    }
    const std::shared_ptr<Shared> shared = m_shared;
    auto held = std::make_shared<Entry>(std::move(entry));
    m_post([shared, held] {
        {
            std::lock_guard<std::mutex> lock(shared->mutex);
            --shared->undelivered;
        }
        if (!shared->stopped && held->task.done)
            held->task.done(*held->control);
    });
}

tvTaskPool::Post tvPostToHandler(wxEvtHandler* handler)
{
    return [handler](std::function<void()> call) {
        handler->CallAfter(std::move(call));
    };
}

tvTaskPool::Post tvTaskMailbox::Poster()
{
    return [this](std::function<void()> call) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_calls.push_back(std::move(call));
        }
        m_posted.notify_one();
    };
}

void tvTaskMailbox::RunUntil(const std::function<bool()>& stop)
{
    while (!stop())
    {
        std::function<void()> call;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_posted.wait(lock, [this] { return !m_calls.empty(); });
            call = std::move(m_calls.front());
            m_calls.pop_front();
        }
        call();
    }
}
