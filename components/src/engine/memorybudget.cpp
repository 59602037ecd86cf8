#include "engine/memorybudget.h"

#include <algorithm>
#include <chrono>

namespace {

// A cancelled task says nothing to those waiting; they look this often.
constexpr std::chrono::milliseconds kStopCheck(200);

} // namespace

tvMemoryBudget::tvMemoryBudget(std::uint64_t limit) : m_limit(limit) {}

void tvMemoryBudget::SetLimit(std::uint64_t limit)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_limit = limit;
    }
    m_changed.notify_all();
}

std::uint64_t tvMemoryBudget::GetLimit() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_limit;
}

std::uint64_t tvMemoryBudget::GetInUse() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_inUse;
}

int tvMemoryBudget::GetAdmittedCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_admitted;
}

int tvMemoryBudget::GetWaitingCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_waiting.size());
}

bool tvMemoryBudget::MayAdmit(std::uint64_t ticket, std::uint64_t bytes) const
{
    const bool first = m_waiting.empty() || *m_waiting.begin() >= ticket;
    const bool fits = m_inUse <= m_limit && bytes <= m_limit - m_inUse;
    return first && (fits || m_admitted == 0);
}

void tvMemoryBudget::Admit(std::uint64_t bytes)
{
    m_inUse += bytes;
    ++m_admitted;
}

bool tvMemoryBudget::TryAcquire(std::uint64_t bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!MayAdmit(m_nextTicket, bytes))
        return false;
    Admit(bytes);
    return true;
}

bool tvMemoryBudget::Acquire(std::uint64_t bytes, const std::function<bool()>& stop)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const std::uint64_t ticket = m_nextTicket++;
    m_waiting.insert(ticket);
    bool admitted = false;
    for (;;)
    {
        if (MayAdmit(ticket, bytes))
        {
            admitted = true;
            break;
        }
        // Asked without the lock: stop may take locks of its own.
        lock.unlock();
        const bool stopping = stop && stop();
        lock.lock();
        if (stopping)
            break;
        m_changed.wait_for(lock, kStopCheck);
    }
    m_waiting.erase(ticket);
    if (admitted)
        Admit(bytes);
    lock.unlock();
    // The next in line may fit too, or may be first now.
    m_changed.notify_all();
    return admitted;
}

bool tvMemoryBudget::Acquire(std::uint64_t bytes, const tvTaskControl& control)
{
    return Acquire(bytes, [&control] { return control.IsCancelled(); });
}

void tvMemoryBudget::Release(std::uint64_t bytes)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_inUse -= std::min(bytes, m_inUse);
        if (m_admitted > 0)
            --m_admitted;
    }
    m_changed.notify_all();
}

void tvMemoryBudget::WakeWaiters()
{
    m_changed.notify_all();
}
