#include "engine/batchconversion.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/conversionmemory.h"

tvBatchConversion::tvBatchConversion(std::vector<tvPlannedJob> jobs, const tvConversionSettings& settings, int threads,
                                     tvTaskPool::Post post, Observer observer, std::uint64_t memoryBudget)
    : m_jobs(std::move(jobs)),
      m_settings(settings),
      m_observer(std::move(observer)),
      m_budget(memoryBudget),
      m_pool(std::max(1, std::min<int>(threads, static_cast<int>(std::max<std::size_t>(m_jobs.size(), 1)))),
             std::move(post))
{}

tvBatchConversion::~tvBatchConversion()
{
    m_pool.CancelAll();
    m_budget.WakeWaiters();
    m_pool.Stop();
}

void tvBatchConversion::Start()
{
    m_running = true;
    if (m_jobs.empty())
    {
        // Told as every ending is: later, on the owner's thread.
        tvTaskPool::Task nothing;
        nothing.work = [](tvTaskControl&) {
        };
        nothing.done = [this](const tvTaskControl&) {
            m_running = false;
            if (m_observer.ended)
                m_observer.ended();
        };
        m_pool.Add(std::move(nothing));
        return;
    }
    for (std::size_t index = 0; index < m_jobs.size(); ++index)
    {
        auto outcome = std::make_shared<tvFileOutcome>();
        tvTaskPool::Task task;
        task.key = m_jobs[index].source;
        // The job and settings stay put while the pool runs: the copies
        // below are for the worker's own use of wxString.
        task.work = [source = m_jobs[index].source.Clone(), destination = m_jobs[index].destination.Clone(),
                     settings = tvConversionSettings{m_settings.typeName.Clone(), m_settings.size, m_settings.pixels},
                     outcome, budget = &m_budget](tvTaskControl& control) {
            const std::uint64_t need =
                tvEstimateConversionMemory(source, settings.size, settings.typeName, tvTaskStage(&control));
            if (!budget->Acquire(need, control))
                return;
            *outcome = tvConvertFile(source, destination, settings, &control);
            budget->Release(need);
        };
        task.progress = [this, index](double progress) {
            OnJobProgress(index, progress);
        };
        task.done = [this, index, outcome](const tvTaskControl& control) {
            // A job that threw failed as an unreadable picture: what runs
            // out is nearly always the memory for the decoded pixels.
            if (control.HasFailed())
                outcome->result = tvCONVERT_LOAD_FAILED;
            OnJobDone(index, *outcome);
        };
        m_pool.Add(std::move(task));
    }
}

void tvBatchConversion::Cancel()
{
    if (!m_running)
        return;
    m_cancelled = true;
    m_pool.CancelAll();
    // Jobs waiting for memory stop waiting.
    m_budget.WakeWaiters();
}

void tvBatchConversion::OnJobProgress(std::size_t index, double progress)
{
    m_progress[index] = progress;
    ReportProgress();
}

void tvBatchConversion::OnJobDone(std::size_t index, const tvFileOutcome& outcome)
{
    m_progress.erase(index);
    ++m_ended;
    if (m_observer.finished)
        m_observer.finished(m_jobs[index], outcome);
    ReportProgress();
    if (m_ended == m_jobs.size())
    {
        m_running = false;
        if (m_observer.ended)
            m_observer.ended();
    }
}

void tvBatchConversion::ReportProgress()
{
    if (!m_observer.progress)
        return;
    double done = static_cast<double>(m_ended);
    for (const auto& running : m_progress)
        done += running.second;
    m_observer.progress(std::min(1.0, done / static_cast<double>(m_jobs.size())));
}
