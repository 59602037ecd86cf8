#include "interruption.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace tavolux::cli {

namespace {

const int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t g_signal = 0;
// The handler wakes the watching thread through this pipe: writing is one
// of the few things a handler may do.
int g_wake[2] = {-1, -1};

extern "C" void OnSignal(int number)
{
    const int saved = errno;
    g_signal = number;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(g_wake[1], &byte, 1);
    errno = saved;
}

} // namespace

InterruptionWatch::InterruptionWatch(tvTaskPool::Post post, std::function<void()> interrupted)
{
    if (pipe2(g_wake, O_CLOEXEC) != 0)
        return;
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (int number : kSignals)
        sigaction(number, &action, nullptr);
    m_thread = std::thread(&InterruptionWatch::Watch, this, std::move(post), std::move(interrupted));
}

InterruptionWatch::~InterruptionWatch()
{
    if (!m_thread.joinable())
        return;
    for (int number : kSignals)
        std::signal(number, SIG_DFL);
    // Wakes the thread for good.
    close(g_wake[1]);
    m_thread.join();
    close(g_wake[0]);
    g_wake[0] = g_wake[1] = -1;
}

int InterruptionWatch::Signal() const
{
    return g_signal;
}

void InterruptionWatch::Watch(tvTaskPool::Post post, std::function<void()> interrupted)
{
    char byte;
    ssize_t got;
    while ((got = read(g_wake[0], &byte, 1)) < 0 && errno == EINTR)
        ;
    if (got == 1)
        post(interrupted);
}

void EndBySignal(int number)
{
    std::signal(number, SIG_DFL);
    std::raise(number);
    std::_Exit(128 + number);
}

} // namespace tavolux::cli
