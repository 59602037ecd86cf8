#include "filebrowser/previewloader.h"

#include <algorithm>
#include <utility>

tvPreviewLoader::tvPreviewLoader(Receiver receiver, int threads)
    : m_receiver(std::move(receiver)), m_threadCount(std::max(threads, 1))
{}

tvPreviewLoader::~tvPreviewLoader()
{
    Stop();
}

void tvPreviewLoader::StartWorkers()
{
    // Started with the first job: a browser that never previews in the
    // background costs no threads.
    if (!m_threads.empty())
        return;
    for (int index = 0; index < m_threadCount; ++index)
        m_threads.emplace_back(&tvPreviewLoader::RunWorker, this);
}

bool tvPreviewLoader::HasJobFor(const wxString& path) const
{
    for (const Job& job : m_queue)
        if (job.preview->path == path)
            return true;
    for (const auto& running : m_running)
        if (running.first == path)
            return true;
    return false;
}

void tvPreviewLoader::Select(std::unique_ptr<tvPreparedPreview> request, Work work)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping)
            return;
        const wxString path = request->path;
        for (const auto& running : m_running)
            if (running.first != path)
                running.second->Cancel();

        std::deque<Job> kept;
        for (Job& job : m_queue)
            if (job.preview->path == path)
                kept.push_back(std::move(job));
        m_queue = std::move(kept);

        if (!HasJobFor(path))
            m_queue.push_front({std::move(request), std::move(work), std::make_shared<tvTaskControl>()});
        StartWorkers();
    }
    m_wake.notify_all();
}

void tvPreviewLoader::Prefetch(std::unique_ptr<tvPreparedPreview> request, Work work)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping || HasJobFor(request->path))
            return;
        m_queue.push_back({std::move(request), std::move(work), std::make_shared<tvTaskControl>()});
        StartWorkers();
    }
    m_wake.notify_all();
}

void tvPreviewLoader::CancelAll()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& running : m_running)
        running.second->Cancel();
    m_queue.clear();
}

void tvPreviewLoader::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        for (const auto& running : m_running)
            running.second->Cancel();
        m_queue.clear();
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
    m_threads.clear();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_results.clear();
}

bool tvPreviewLoader::IsIdle() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_queue.empty() && m_running.empty() && m_results.empty();
}

void tvPreviewLoader::RunWorker()
{
    for (;;)
    {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_stopping)
                return;
            job = std::move(m_queue.front());
            m_queue.pop_front();
            m_running.emplace_back(job.preview->path, job.control);
        }

        job.work(*job.control, *job.preview);

        bool deliver = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_running.erase(std::find_if(m_running.begin(), m_running.end(),
                                         [&job](const auto& running) { return running.second == job.control; }));
            // A superseded job's preview may be incomplete: it is dropped.
            if (!m_stopping && !job.control->IsCancelled())
            {
                m_results.push_back(std::move(job.preview));
                deliver = true;
            }
        }
        if (deliver)
            CallAfter(&tvPreviewLoader::DeliverResults);
    }
}

void tvPreviewLoader::DeliverResults()
{
    for (;;)
    {
        std::unique_ptr<tvPreparedPreview> preview;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_results.empty())
                return;
            preview = std::move(m_results.front());
            m_results.pop_front();
        }
        // The receiver may queue new jobs; the lock is not held meanwhile.
        m_receiver(std::move(preview));
    }
}
