#include "progressbar.h"

#include <algorithm>

#include <sys/ioctl.h>
#include <unistd.h>

namespace tavolux::cli {

namespace {

int TerminalWidth(std::FILE* terminal)
{
    winsize size{};
    if (ioctl(fileno(terminal), TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 80;
}

// "[#####-----] 50% 5/10 files" in a line of width columns.
std::string Render(double share, std::size_t done, std::size_t total, int width)
{
    share = std::clamp(share, 0.0, 1.0);
    const std::string counts = " " + std::to_string(static_cast<int>(share * 100)) + "% " + std::to_string(done) + "/" +
                               std::to_string(total) + " files";
    // The last column stays free: writing into it wraps some terminals.
    const int barWidth = std::max(10, width - 1 - static_cast<int>(counts.size()) - 2);
    const int filled = static_cast<int>(share * barWidth);
    return "[" + std::string(filled, '#') + std::string(barWidth - filled, '-') + "]" + counts;
}

} // namespace

ProgressBar::ProgressBar(std::FILE* terminal, bool enabled) : m_terminal(terminal), m_enabled(enabled) {}

void ProgressBar::Show(double share, std::size_t done, std::size_t total)
{
    if (!m_enabled)
        return;
    std::fprintf(m_terminal, "\r%s", Render(share, done, total, TerminalWidth(m_terminal)).c_str());
    std::fflush(m_terminal);
    m_shown = true;
}

void ProgressBar::Print(const std::string& line)
{
    Clear();
    std::fprintf(m_terminal, "%s\n", line.c_str());
    std::fflush(m_terminal);
}

void ProgressBar::Clear()
{
    if (!m_shown)
        return;
    // Back to the start of the line and erase it.
    std::fputs("\r\033[K", m_terminal);
    std::fflush(m_terminal);
    m_shown = false;
}

} // namespace tavolux::cli
