#ifndef TAVOLUX_ENGINE_BATCHPLAN_H
#define TAVOLUX_ENGINE_BATCHPLAN_H

#include <cstddef>
#include <vector>

#include <wx/string.h>

// The plan of a conversion of many files, made before anything is written:
// which files are pictures to convert, what each new file is called, and
// which must not be converted and why. The window's folder conversion and
// tavolux-convert make the same plan of the same folder.

struct tvBatchRequest
{
    // Files and folders. A folder stands for the pictures directly in it
    // (those below it too when recursive), told by their content first;
    // hidden files, pictures of the output type already and linked folders
    // are left out.
    std::vector<wxString> inputs;
    // An output type name (tvOutputTypeExtension).
    wxString typeName;
    // Where the new files go; empty puts each beside its source. Below a
    // recursively converted folder, its subfolders are mirrored there.
    wxString outputFolder;
    bool recursive = false;
};

struct tvPlannedJob
{
    wxString source;
    wxString destination;
    // Something is at the destination already (maybe a link, which the
    // conversion refuses to write through).
    bool exists = false;
};

// A file the plan leaves out, and why.
struct tvPlanNote
{
    enum class Kind
    {
        // An input that is not there.
        NoSuchFile,
        // An input that cannot be looked at.
        CannotRead,
        // A folder that cannot be listed.
        CannotReadFolder,
        // A named file of the output type already, or one whose new file
        // would be the file itself.
        SameType,
        // other would be converted to the same new file; neither is.
        SameOutput,
        // The new file would replace other, another file to convert.
        ReplacesSource
    };
    Kind kind;
    wxString file;
    wxString other;
    // The new file the note is about, where there is one.
    wxString destination;
};

struct tvBatchPlan
{
    std::vector<tvPlannedJob> jobs;
    // In the order of the inputs.
    std::vector<tvPlanNote> notes;
    // Every folder the jobs write into, once each.
    std::vector<wxString> folders;

    // How many jobs would replace an existing file.
    std::size_t ExistingCount() const;
    // Takes the jobs that would replace an existing file out of the plan;
    // they are returned.
    std::vector<tvPlannedJob> TakeExisting();
};

// Finds the files the request stands for, names their outputs and leaves
// out what must not be converted. Reads folders and looks at files; writes
// nothing.
tvBatchPlan tvMakeBatchPlan(const tvBatchRequest& request);

#endif
