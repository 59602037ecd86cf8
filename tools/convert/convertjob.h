#ifndef TAVOLUX_CONVERT_CONVERTJOB_H
#define TAVOLUX_CONVERT_CONVERTJOB_H

#include <string>

#include <wx/string.h>

#include "engine/taskcontrol.h"
#include "options.h"
#include "plan.h"

namespace tavolux::cli {

struct Outcome
{
    enum class Result
    {
        Converted,
        Failed,
        // Stopped by an interruption; nothing was written.
        Cancelled
    };
    Result result = Result::Failed;
    // The file the message is about.
    wxString file;
    std::string message;
};

// Converts one file as the options say, through the engine, which leaves an
// existing output untouched and nothing else behind unless it succeeds.
// Safe to run on several threads at once, each with its own job and control.
Outcome ConvertJob(const Job& job, const Options& options, tvTaskControl& control);

} // namespace tavolux::cli

#endif
