#ifndef TAVOLUX_ENGINE_BATCHCONVERSION_H
#define TAVOLUX_ENGINE_BATCHCONVERSION_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/batchplan.h"
#include "engine/conversionmemory.h"
#include "engine/convertfile.h"
#include "engine/memorybudget.h"
#include "engine/taskpool.h"

// Converts the jobs of a plan on worker threads, several files at a time,
// and tells its owner, on the owner's thread, of each file and of the end.
// Each new file is written as a single conversion writes it: a cancelled or
// failed one leaves what was there before. A job starts only once a memory
// budget admits what it will take (tvEstimateConversionMemory), so a batch
// of large pictures never needs more than the budget, whatever the number
// of threads; a picture larger than the whole budget converts alone.
class tvBatchConversion
{
public:
    struct Observer
    {
        // Each job once, in the order they end; a job cancelled before it
        // started ends as tvCONVERT_CANCELLED too.
        std::function<void(const tvPlannedJob& job, const tvFileOutcome& outcome)> finished;
        // The share of the work done, from 0 to 1, a few times a second.
        std::function<void(double share)> progress;
        // Once, after the last job's finished call.
        std::function<void()> ended;
    };

    // threads: how many files are converted at once at most; memoryBudget:
    // the bytes they may take together.
    tvBatchConversion(std::vector<tvPlannedJob> jobs, const tvConversionSettings& settings, int threads,
                      tvTaskPool::Post post, Observer observer, std::uint64_t memoryBudget = tvDefaultMemoryBudget());
    // Stops the work and waits for it; nothing more is told.
    ~tvBatchConversion();

    tvBatchConversion(const tvBatchConversion&) = delete;
    tvBatchConversion& operator=(const tvBatchConversion&) = delete;

    // Queues every job; with no jobs, ends at once (from the owner's queue).
    void Start();
    // Stops after as little more work as possible: the files being written
    // are left as they were, and no other job starts. The jobs still end,
    // as cancelled.
    void Cancel();
    bool IsRunning() const { return m_running; }
    bool WasCancelled() const { return m_cancelled; }

    std::size_t GetJobCount() const { return m_jobs.size(); }

private:
    void OnJobDone(std::size_t index, const tvFileOutcome& outcome);
    void OnJobProgress(std::size_t index, double progress);
    void ReportProgress();

    const std::vector<tvPlannedJob> m_jobs;
    const tvConversionSettings m_settings;
    Observer m_observer;
    bool m_running = false;
    bool m_cancelled = false;
    std::size_t m_ended = 0;
    // The progress of the jobs under way.
    std::map<std::size_t, double> m_progress;
    tvMemoryBudget m_budget;
    // Last: its workers use everything above.
    tvTaskPool m_pool;
};

#endif
