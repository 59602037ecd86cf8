#ifndef TAVOLUX_CONVERT_REPORT_H
#define TAVOLUX_CONVERT_REPORT_H

#include <cstddef>
#include <string>

#include <wx/string.h>

#include "engine/batchplan.h"
#include "engine/convertfile.h"
#include "progressbar.h"

namespace tavolux::cli {

// Tells the user on standard error how the batch goes: a line for each
// failed or skipped file, the progress bar on a terminal, and the closing
// summary; counts the files.
class Report
{
public:
    // total: the files to convert, those found to fail or be skipped
    // beforehand not counted.
    // settings: what every file is converted to, for the words of a refused
    // size.
    Report(std::size_t total, const tvConversionSettings& settings, bool progressBar);

    void Failed(const wxString& file, const std::string& message);
    void Skipped(const wxString& file, const std::string& message);
    // A file converted, or seen to be convertible in a dry run.
    void Converted();
    // How a job ended; a cancelled one is not counted.
    void Finished(const tvPlannedJob& job, const tvFileOutcome& outcome);
    void Progress(double share);
    // A message that concerns no one file.
    void Error(const std::string& message);

    // "3 converted, 1 skipped, 2 failed." and what the run left undone.
    void Summary(bool dryRun, bool interrupted);

    std::size_t FailedCount() const { return m_failed; }

private:
    std::size_t m_total;
    const tvConversionSettings& m_settings;
    std::size_t m_converted = 0;
    std::size_t m_skipped = 0;
    std::size_t m_failed = 0;
    // Of the total: converted or failed.
    std::size_t m_done = 0;
    ProgressBar m_bar;
};

} // namespace tavolux::cli

#endif
