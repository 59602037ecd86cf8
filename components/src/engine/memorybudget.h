#ifndef TAVOLUX_ENGINE_MEMORYBUDGET_H
#define TAVOLUX_ENGINE_MEMORYBUDGET_H

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>

#include "engine/taskcontrol.h"

// Shares out memory between conversions that run side by side: each asks
// for what it will take at its peak (tvEstimateConversionMemory) before it
// starts and gives it back when done. A job is admitted when it fits in
// what is left of the limit, or when no other job is admitted, so that a
// picture larger than the whole budget still converts, alone. Jobs are
// admitted in the order they ask: a large one waiting is not overtaken by
// smaller ones for ever. Safe to use from any thread.
class tvMemoryBudget
{
public:
    explicit tvMemoryBudget(std::uint64_t limit);

    tvMemoryBudget(const tvMemoryBudget&) = delete;
    tvMemoryBudget& operator=(const tvMemoryBudget&) = delete;

    // A new limit counts at once: waiting jobs that now fit are admitted.
    void SetLimit(std::uint64_t limit);
    std::uint64_t GetLimit() const;
    // What the admitted jobs hold, and how many they are.
    std::uint64_t GetInUse() const;
    int GetAdmittedCount() const;
    int GetWaitingCount() const;

    // Admits a job of bytes now if it may be, without waiting: it must fit
    // (or be alone) and no job asked before it may still be waiting.
    bool TryAcquire(std::uint64_t bytes);

    // Waits until the job is admitted (true), or until stop gives true
    // (false: nothing is held). stop is asked when memory is given back,
    // when WakeWaiters is called, and a few times a second.
    bool Acquire(std::uint64_t bytes, const std::function<bool()>& stop);
    // The same, stopped when control is cancelled.
    bool Acquire(std::uint64_t bytes, const tvTaskControl& control);

    // Gives back what an admitted job of bytes held.
    void Release(std::uint64_t bytes);

    // Makes waiting jobs ask their stop condition now, for a batch that is
    // being stopped.
    void WakeWaiters();

private:
    // Whether the job with this ticket may be admitted now; m_mutex held.
    bool MayAdmit(std::uint64_t ticket, std::uint64_t bytes) const;
    void Admit(std::uint64_t bytes);

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::uint64_t m_limit;
    std::uint64_t m_inUse = 0;
    int m_admitted = 0;
    // The tickets of the jobs waiting, in the order they asked.
    std::set<std::uint64_t> m_waiting;
    std::uint64_t m_nextTicket = 0;
};

#endif
