#ifndef TAVOLUX_CONVERT_PROGRESSBAR_H
#define TAVOLUX_CONVERT_PROGRESSBAR_H

#include <cstddef>
#include <cstdio>
#include <string>

namespace tavolux::cli {

// One line on a terminal that shows how far a batch has come, redrawn in
// place. Lines printed meanwhile go through Print, so the bar never runs
// into them.
class ProgressBar
{
public:
    // Draws nothing at all unless enabled.
    ProgressBar(std::FILE* terminal, bool enabled);

    void Show(double share, std::size_t done, std::size_t total);
    // The line, on a line of its own; the bar comes back with the next Show.
    void Print(const std::string& line);
    // Takes the bar off the screen.
    void Clear();

private:
    std::FILE* m_terminal;
    bool m_enabled;
    bool m_shown = false;
};

} // namespace tavolux::cli

#endif
