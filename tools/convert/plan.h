#ifndef TAVOLUX_CONVERT_PLAN_H
#define TAVOLUX_CONVERT_PLAN_H

#include <string>
#include <vector>

#include <wx/string.h>

#include "engine/batchplan.h"
#include "options.h"

namespace tavolux::cli {

// Something to tell about a file before any work starts.
struct Note
{
    enum class Kind
    {
        // Counts as a failed file.
        Failed,
        // The output exists and is kept.
        Skipped
    };
    Kind kind;
    wxString file;
    std::string message;
};

struct Plan
{
    std::vector<tvPlannedJob> jobs;
    // In the order of the inputs.
    std::vector<Note> notes;
    // Every folder the jobs write into, once each.
    std::vector<wxString> folders;
};

// The engine's plan of the inputs (the same the window makes of a folder),
// told in the command line's words; an existing output is skipped unless
// --force. Reads folders and looks at files; writes nothing.
Plan MakePlan(const Options& options);

// Makes the folders that are missing (unless only checking) and makes sure
// a new file can be written into each, before any work starts. False, with
// a message, otherwise; when only checking, a missing folder is fine.
bool PrepareFolders(const std::vector<wxString>& folders, bool onlyCheck, std::string& message);

} // namespace tavolux::cli

#endif
