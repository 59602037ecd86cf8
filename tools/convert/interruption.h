#ifndef TAVOLUX_CONVERT_INTERRUPTION_H
#define TAVOLUX_CONVERT_INTERRUPTION_H

#include <functional>
#include <thread>

#include "engine/taskpool.h"

namespace tavolux::cli {

// Turns the first SIGINT, SIGTERM or SIGHUP into a call on the main
// thread (through post), so a batch stops cleanly; the handler goes with
// it, so a second signal ends the program at once (which leaves no partial
// file either). One at a time.
class InterruptionWatch
{
public:
    InterruptionWatch(tvTaskPool::Post post, std::function<void()> interrupted);
    // Stops watching; the signals' own actions come back.
    ~InterruptionWatch();

    InterruptionWatch(const InterruptionWatch&) = delete;
    InterruptionWatch& operator=(const InterruptionWatch&) = delete;

    // The signal that came, or 0.
    int Signal() const;

private:
    void Watch(tvTaskPool::Post post, std::function<void()> interrupted);

    std::thread m_thread;
};

// Ends the way the signal would have ended us, so a calling shell or script
// sees the interruption (status 128 + the signal's number) and stops too.
[[noreturn]] void EndBySignal(int number);

} // namespace tavolux::cli

#endif
