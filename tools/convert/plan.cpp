#include "plan.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/filefn.h>

#include "messages.h"

namespace tavolux::cli {

namespace {

std::string Bytes(const wxString& path)
{
    return std::string(path.fn_str());
}

std::string NoteMessage(const tvPlanNote& note)
{
    switch (note.kind)
    {
    case tvPlanNote::Kind::NoSuchFile: return kNoSuchFile;
    case tvPlanNote::Kind::CannotRead: return kCouldNotLoad;
    case tvPlanNote::Kind::CannotReadFolder: return kCouldNotReadFolder;
    case tvPlanNote::Kind::SameType: return kSameType;
    case tvPlanNote::Kind::SameOutput: return SameOutputMessage(note.other, note.destination);
    case tvPlanNote::Kind::ReplacesSource: return ReplacesSourceMessage(note.other);
    }
    return kCouldNotLoad;
}

// mkdir -p; errno tells why it failed.
bool MakeFolders(const std::string& path)
{
    for (std::string::size_type end = path.find('/', 1);; end = path.find('/', end + 1))
    {
        const std::string part = path.substr(0, end);
        if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
        if (end == std::string::npos)
            return true;
    }
}

// A new file can be made in folder: an unnamed one, which leaves nothing
// behind, where the file system allows it, else a named one removed at once.
bool CanWriteInto(const wxString& folder, std::string& reason)
{
    const std::string path = Bytes(folder);
    int fd = open(path.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL))
    {
        std::string probe = path + "/.tavolux-convert-XXXXXX";
        fd = mkstemp(probe.data());
        if (fd >= 0)
            unlink(probe.c_str());
    }
    if (fd < 0)
    {
        reason = std::strerror(errno);
        return false;
    }
    close(fd);
    return true;
}

} // namespace

Plan MakePlan(const Options& options)
{
    tvBatchRequest request;
    request.inputs = options.inputs;
    request.typeName = options.typeName;
    request.outputFolder = options.outputFolder;
    request.recursive = options.recursive;
    tvBatchPlan planned = tvMakeBatchPlan(request);

    Plan plan;
    for (const tvPlanNote& note : planned.notes)
        plan.notes.push_back({Note::Kind::Failed, note.file, NoteMessage(note)});
    if (!options.force)
        for (const tvPlannedJob& job : planned.TakeExisting())
            plan.notes.push_back({Note::Kind::Skipped, job.destination, kSkipped});
    plan.jobs = std::move(planned.jobs);
    plan.folders = std::move(planned.folders);
    return plan;
}

bool PrepareFolders(const std::vector<wxString>& folders, bool onlyCheck, std::string& message)
{
    for (const wxString& folder : folders)
    {
        struct stat status;
        if (stat(Bytes(folder).c_str(), &status) != 0)
        {
            if (onlyCheck)
                continue;
            if (!MakeFolders(Bytes(folder)))
            {
                message = "cannot make the folder " + Bytes(folder) + ": " + std::strerror(errno);
                return false;
            }
        }
        else if (!S_ISDIR(status.st_mode))
        {
            message = Bytes(folder) + " is not a folder";
            return false;
        }
        std::string reason;
        if (!CanWriteInto(folder, reason))
        {
            message = "cannot write into the folder " + Bytes(folder) + ": " + reason;
            return false;
        }
    }
    return true;
}

} // namespace tavolux::cli
