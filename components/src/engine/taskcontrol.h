#ifndef TAVOLUX_ENGINE_TASKCONTROL_H
#define TAVOLUX_ENGINE_TASKCONTROL_H

#include <atomic>
#include <functional>

// Lets one thread follow and stop a long piece of work that another thread
// does: reading or converting a picture. The worker reports how far it has
// come and looks now and then whether it should stop; a stopped task fails
// as if its file could not be read or written, and leaves nothing behind.
class tvTaskControl
{
public:
    void Cancel() { m_cancelled = true; }
    bool IsCancelled() const { return m_cancelled; }

    // From 0 (nothing done) to 1 (all done).
    double GetProgress() const { return m_progress; }
    void SetProgress(double done)
    {
        m_progress = done;
        if (m_progressListener)
            m_progressListener();
    }

    // Called on the worker's thread after each SetProgress; set before the
    // work starts (tvTaskPool does), never while it runs.
    void SetProgressListener(std::function<void()> listener) { m_progressListener = std::move(listener); }

    // The work ended by an error it could not report as a result (it ran
    // out of memory, say).
    void SetFailed() { m_failed = true; }
    bool HasFailed() const { return m_failed; }

private:
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_failed{false};
    std::atomic<double> m_progress{0.0};
    std::function<void()> m_progressListener;
};

// A stage of a task, which reports its own progress from 0 to 1 into the
// share [from, to] of the whole. Without a control it does nothing and is
// never cancelled.
class tvTaskStage
{
public:
    tvTaskStage(tvTaskControl* control = nullptr, double from = 0.0, double to = 1.0)
        : m_control(control), m_from(from), m_to(to)
    {}

    bool IsCancelled() const { return m_control && m_control->IsCancelled(); }
    void SetProgress(double done) const
    {
        if (m_control)
            m_control->SetProgress(m_from + (m_to - m_from) * (done < 0 ? 0 : done > 1 ? 1 : done));
    }
    // The part [from, to] of this stage, as a stage of its own.
    tvTaskStage Part(double from, double to) const
    {
        return tvTaskStage(m_control, m_from + (m_to - m_from) * from, m_from + (m_to - m_from) * to);
    }

private:
    tvTaskControl* m_control;
    double m_from;
    double m_to;
};

#endif
