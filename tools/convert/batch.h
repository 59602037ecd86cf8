#ifndef TAVOLUX_CONVERT_BATCH_H
#define TAVOLUX_CONVERT_BATCH_H

#include <cstddef>
#include <functional>
#include <vector>

#include "convertjob.h"
#include "options.h"
#include "plan.h"

namespace tavolux::cli {

// What the thread that runs a batch hears of it, always on that thread.
struct BatchObserver
{
    // Each job's outcome, in the order they finish.
    std::function<void(const Outcome&)> finished;
    // About ten times a second: the share of the work done, from 0 to 1.
    std::function<void(double share)> progress;
    // Asked as often: true stops the batch. The running conversions are
    // cancelled (they write nothing) and no other job starts.
    std::function<bool()> shouldStop;
};

// Converts the jobs on options.jobs threads, each taking whole files in
// turn, and returns once every thread has stopped.
void RunBatch(const std::vector<Job>& jobs, const Options& options, const BatchObserver& observer);

} // namespace tavolux::cli

#endif
