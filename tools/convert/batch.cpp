#include "batch.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace tavolux::cli {

namespace {

constexpr std::chrono::milliseconds kTick(100);

// What the workers share with the thread that runs the batch.
class SharedState
{
public:
    SharedState(const std::vector<Job>& jobs, const Options& options, int workers)
        : m_jobs(jobs), m_options(options), m_controls(workers), m_busy(workers), m_running(workers)
    {}

    void Work(int worker)
    {
        tvTaskControl& control = m_controls[worker];
        for (;;)
        {
            const std::size_t index = m_next++;
            if (m_stopping || index >= m_jobs.size())
                break;
            control.SetProgress(0);
            m_busy[worker] = true;
            Outcome outcome = ConvertJob(m_jobs[index], m_options, control);
            std::lock_guard<std::mutex> lock(m_lock);
            m_busy[worker] = false;
            m_outcomes.push_back(std::move(outcome));
            m_wake.notify_one();
        }
        std::lock_guard<std::mutex> lock(m_lock);
        --m_running;
        m_wake.notify_one();
    }

    // Waits a tick at most; false once every worker has stopped and every
    // outcome has been taken.
    bool Wait(std::deque<Outcome>& outcomes)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_wake.wait_for(lock, kTick, [this] { return !m_outcomes.empty() || m_running == 0; });
        outcomes.swap(m_outcomes);
        return m_running > 0 || !outcomes.empty();
    }

    void Stop()
    {
        m_stopping = true;
        for (tvTaskControl& control : m_controls)
            control.Cancel();
    }
    bool IsStopping() const { return m_stopping; }

    // The running jobs' shares of work done.
    double RunningProgress() const
    {
        double sum = 0;
        for (std::size_t worker = 0; worker < m_controls.size(); ++worker)
            if (m_busy[worker])
                sum += m_controls[worker].GetProgress();
        return sum;
    }

private:
    const std::vector<Job>& m_jobs;
    const Options& m_options;
    std::vector<tvTaskControl> m_controls;
    std::vector<std::atomic<bool>> m_busy;
    std::atomic<std::size_t> m_next{0};
    std::atomic<bool> m_stopping{false};
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<Outcome> m_outcomes;
    int m_running;
};

} // namespace

void RunBatch(const std::vector<Job>& jobs, const Options& options, const BatchObserver& observer)
{
    if (jobs.empty())
        return;
    const int workers = static_cast<int>(std::min<std::size_t>(std::max(options.jobs, 1), jobs.size()));
    SharedState state(jobs, options, workers);
    std::vector<std::thread> threads;
    for (int worker = 0; worker < workers; ++worker)
        threads.emplace_back([&state, worker] { state.Work(worker); });

    std::size_t done = 0;
    std::deque<Outcome> outcomes;
    while (state.Wait(outcomes))
    {
        for (const Outcome& outcome : outcomes)
            observer.finished(outcome);
        done += outcomes.size();
        outcomes.clear();
        if (!state.IsStopping() && observer.shouldStop())
            state.Stop();
        observer.progress(std::min(1.0, (done + state.RunningProgress()) / jobs.size()));
    }
    for (std::thread& thread : threads)
        thread.join();
}

} // namespace tavolux::cli
