#ifndef TAVOLUX_CONVERSIONJOB_H
#define TAVOLUX_CONVERSIONJOB_H

#include <atomic>
#include <functional>
#include <thread>

#include "engine/imageconvert.h"
#include "engine/taskcontrol.h"

// One conversion on a worker thread. The work gets file names and options
// only and touches no window; the GUI thread follows it by looking at its
// progress now and then, and collects the result once it is done.
class tvConversionJob
{
public:
    using Work = std::function<tvConversionResult(tvTaskControl* control)>;

    // Starts the work at once.
    explicit tvConversionJob(Work work);
    // Cancels the work and waits for it: a cancelled conversion leaves the
    // destination as it was and nothing else behind.
    ~tvConversionJob();

    tvConversionJob(const tvConversionJob&) = delete;
    tvConversionJob& operator=(const tvConversionJob&) = delete;

    void Cancel() { m_control.Cancel(); }
    bool IsCancelled() const { return m_control.IsCancelled(); }
    // From 0 to 1.
    double GetProgress() const { return m_control.GetProgress(); }
    bool IsDone() const { return m_done; }
    // The work's result, once IsDone.
    tvConversionResult GetResult() const { return m_result; }

private:
    tvTaskControl m_control;
    tvConversionResult m_result = tvCONVERT_CANCELLED;
    std::atomic<bool> m_done{false};
    // Last: started once everything it uses is there.
    std::thread m_thread;
};

#endif
