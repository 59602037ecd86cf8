// Admission of conversions against a memory budget: what fits, what runs
// alone, who goes first, and stopping a job that waits. Waiting jobs run on
// threads; the tests wait for states, never for a time.
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "engine/memorybudget.h"
#include "engine/taskcontrol.h"

namespace {

// Until condition holds; false only if it never does (a generous net, not
// a measure of anything).
bool EventuallyTrue(const std::function<bool()>& condition)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// A job asking for bytes on a thread of its own.
class WaitingJob
{
public:
    WaitingJob(tvMemoryBudget& budget, std::uint64_t bytes, std::function<bool()> stop = nullptr)
        : m_thread([this, &budget, bytes, stop] {
              m_admitted = budget.Acquire(bytes, stop);
              m_done = true;
          })
    {}
    ~WaitingJob()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

    bool IsDone() const { return m_done; }
    // Waits for the answer.
    bool Admitted()
    {
        m_thread.join();
        return m_admitted;
    }

private:
    std::atomic<bool> m_admitted{false};
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

TEST(MemoryBudget, AdmitsWhatFitsInWhatIsLeft)
{
    tvMemoryBudget budget(100);
    EXPECT_TRUE(budget.TryAcquire(40));
    EXPECT_TRUE(budget.TryAcquire(40));
    EXPECT_FALSE(budget.TryAcquire(30));
    EXPECT_TRUE(budget.TryAcquire(20));
    EXPECT_FALSE(budget.TryAcquire(1));
    EXPECT_EQ(budget.GetInUse(), 100u);
    EXPECT_EQ(budget.GetAdmittedCount(), 3);

    budget.Release(40);
    EXPECT_TRUE(budget.TryAcquire(30));
    EXPECT_EQ(budget.GetInUse(), 90u);
}

TEST(MemoryBudget, AJobLargerThanTheBudgetRunsAlone)
{
    const struct
    {
        const char* name;
        std::uint64_t limit;
    } budgets[] = {{"a budget", 100}, {"no budget at all", 0}};
    for (const auto& b : budgets)
    {
        SCOPED_TRACE(b.name);
        tvMemoryBudget budget(b.limit);
        // Not while anything else runs...
        ASSERT_TRUE(budget.TryAcquire(b.limit / 10));
        EXPECT_FALSE(budget.TryAcquire(500));
        budget.Release(b.limit / 10);
        // ...and then alone.
        EXPECT_TRUE(budget.TryAcquire(500));
        EXPECT_FALSE(budget.TryAcquire(1));
        EXPECT_EQ(budget.GetAdmittedCount(), 1);
        budget.Release(500);
        EXPECT_EQ(budget.GetInUse(), 0u);
        EXPECT_TRUE(budget.TryAcquire(1));
    }
}

TEST(MemoryBudget, AWaitingJobIsAdmittedWhenMemoryComesBack)
{
    tvMemoryBudget budget(100);
    ASSERT_TRUE(budget.TryAcquire(50));
    WaitingJob job(budget, 80);
    ASSERT_TRUE(EventuallyTrue([&] { return budget.GetWaitingCount() == 1; }));
    EXPECT_FALSE(job.IsDone());

    budget.Release(50);
    EXPECT_TRUE(job.Admitted());
    EXPECT_EQ(budget.GetInUse(), 80u);
    EXPECT_EQ(budget.GetWaitingCount(), 0);
}

TEST(MemoryBudget, AWaitingJobIsAdmittedWhenTheLimitGrows)
{
    tvMemoryBudget budget(100);
    ASSERT_TRUE(budget.TryAcquire(60));
    WaitingJob job(budget, 60);
    ASSERT_TRUE(EventuallyTrue([&] { return budget.GetWaitingCount() == 1; }));

    budget.SetLimit(120);
    EXPECT_TRUE(job.Admitted());
    EXPECT_EQ(budget.GetInUse(), 120u);
}

// A large job waiting for room is not overtaken by small ones that would fit,
// or it could wait for ever.
TEST(MemoryBudget, JobsAreAdmittedInTheOrderTheyAsk)
{
    tvMemoryBudget budget(100);
    ASSERT_TRUE(budget.TryAcquire(60));
    WaitingJob large(budget, 70);
    ASSERT_TRUE(EventuallyTrue([&] { return budget.GetWaitingCount() == 1; }));
    EXPECT_FALSE(budget.TryAcquire(30));
    WaitingJob small(budget, 30);
    ASSERT_TRUE(EventuallyTrue([&] { return budget.GetWaitingCount() == 2; }));
    EXPECT_FALSE(small.IsDone());

    budget.Release(60);
    EXPECT_TRUE(large.Admitted());
    // 70 + 30 fit together: the second follows the first in.
    EXPECT_TRUE(small.Admitted());
    EXPECT_EQ(budget.GetInUse(), 100u);
    EXPECT_EQ(budget.GetAdmittedCount(), 2);
}

TEST(MemoryBudget, AWaitingJobCanBeStopped)
{
    tvMemoryBudget budget(100);
    ASSERT_TRUE(budget.TryAcquire(90));

    std::atomic<bool> stop{false};
    WaitingJob byPredicate(budget, 50, [&stop] { return stop.load(); });
    tvTaskControl control;
    std::atomic<bool> cancelledAnswer{true};
    std::thread byTask([&] { cancelledAnswer = budget.Acquire(20, control); });
    ASSERT_TRUE(EventuallyTrue([&] { return budget.GetWaitingCount() == 2; }));

    stop = true;
    control.Cancel();
    budget.WakeWaiters();
    EXPECT_FALSE(byPredicate.Admitted());
    byTask.join();
    EXPECT_FALSE(cancelledAnswer);
    // Nothing is held for them, and nobody waits any more.
    EXPECT_EQ(budget.GetInUse(), 90u);
    EXPECT_EQ(budget.GetAdmittedCount(), 1);
    EXPECT_EQ(budget.GetWaitingCount(), 0);
    EXPECT_TRUE(budget.TryAcquire(10));
}

// Stopping the first in line lets the one behind it in, when it fits.
TEST(MemoryBudget, StoppingTheFirstInLineLetsTheNextIn)
{
    tvMemoryBudget budget(100);
    ASSERT_TRUE(budget.TryAcquire(50));
    std::atomic<bool> stop{false};
    WaitingJob first(budget, 90, [&stop] { return stop.load(); });
    ASSERT_TRUE(EventuallyTrue([&] { return budget.GetWaitingCount() == 1; }));
    WaitingJob second(budget, 20);
    ASSERT_TRUE(EventuallyTrue([&] { return budget.GetWaitingCount() == 2; }));

    stop = true;
    budget.WakeWaiters();
    EXPECT_FALSE(first.Admitted());
    EXPECT_TRUE(second.Admitted());
    EXPECT_EQ(budget.GetInUse(), 70u);
}

} // namespace
