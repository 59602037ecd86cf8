#include "report.h"

#include "messages.h"

namespace tavolux::cli {

namespace {

const std::string kProgram = "tavolux-convert: ";

std::string Bytes(const wxString& path)
{
    return std::string(path.fn_str());
}

} // namespace

Report::Report(std::size_t total, const tvConversionSettings& settings, bool progressBar)
    : m_total(total), m_settings(settings), m_bar(stderr, progressBar)
{}

void Report::Failed(const wxString& file, const std::string& message)
{
    ++m_failed;
    m_bar.Print(kProgram + Bytes(file) + ": " + message);
}

void Report::Skipped(const wxString& file, const std::string& message)
{
    ++m_skipped;
    m_bar.Print(kProgram + Bytes(file) + ": " + message);
}

void Report::Converted()
{
    ++m_converted;
    ++m_done;
}

void Report::Finished(const tvPlannedJob& job, const tvFileOutcome& outcome)
{
    switch (outcome.result)
    {
    case tvCONVERT_OK: Converted(); return;
    case tvCONVERT_CANCELLED: return;
    case tvCONVERT_SAME_TYPE: Failed(job.source, kSameType); break;
    case tvCONVERT_BAD_SIZE: Failed(job.source, TooLargeMessage(outcome.size, m_settings)); break;
    case tvCONVERT_LOAD_FAILED: Failed(job.source, kCouldNotLoad); break;
    case tvCONVERT_SAVE_FAILED: Failed(job.destination, kCouldNotSave); break;
    case tvCONVERT_OUTPUT_IS_LINK: Failed(job.destination, kOutputIsLink); break;
    }
    ++m_done;
}

void Report::Progress(double share)
{
    m_bar.Show(share, m_done, m_total);
}

void Report::Error(const std::string& message)
{
    m_bar.Print(kProgram + message);
}

void Report::Summary(bool dryRun, bool interrupted)
{
    m_bar.Clear();
    std::string line = std::to_string(m_converted) + (dryRun ? " to convert, " : " converted, ") +
                       std::to_string(m_skipped) + " skipped, " + std::to_string(m_failed) + " failed";
    if (interrupted)
        line = "interrupted: " + line + ", " + std::to_string(m_total - m_done) + " not converted";
    if (dryRun)
        line += " (dry run: nothing written)";
    std::fprintf(stderr, "%s%s.\n", kProgram.c_str(), line.c_str());
}

} // namespace tavolux::cli
