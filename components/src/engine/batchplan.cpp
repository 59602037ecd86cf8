#include "engine/batchplan.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/filefn.h>

#include "engine/imageconvert.h"
#include "engine/imagetype.h"

namespace {

std::string Bytes(const wxString& path)
{
    return std::string(path.fn_str());
}

wxString FromBytes(const std::string& bytes)
{
    return wxString(bytes.c_str(), *wxConvFileName);
}

wxString Join(const wxString& folder, const wxString& name)
{
    if (folder.empty() || name.empty())
        return folder + name;
    return folder.EndsWith(wxS("/")) ? folder + name : folder + wxS("/") + name;
}

// "photos//" names the folder "photos"; "/" stays.
wxString WithoutTrailingSlashes(wxString path)
{
    while (path.length() > 1 && path.EndsWith(wxS("/")))
        path.RemoveLast();
    return path;
}

// The absolute path with "." and ".." taken out by their spelling, so two
// spellings of one path compare equal.
std::string PathKey(const wxString& path)
{
    std::string whole = Bytes(path);
    if (whole.empty() || whole[0] != '/')
    {
        char* current = getcwd(nullptr, 0);
        whole = std::string(current ? current : "") + "/" + whole;
        std::free(current);
    }
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (start <= whole.size())
    {
        const std::string::size_type end = std::min(whole.find('/', start), whole.size());
        const std::string part = whole.substr(start, end - start);
        if (part == "..")
        {
            if (!parts.empty())
                parts.pop_back();
        }
        else if (!part.empty() && part != ".")
        {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string key;
    for (const std::string& part : parts)
        key += "/" + part;
    return key.empty() ? "/" : key;
}

// A source file and the folder its output goes into.
struct Source
{
    wxString path;
    wxString outputFolder;
};

// The pictures of a folder scan: files that are pictures of another type
// than the output type (the outputs of an earlier run, say), not hidden.
// Names come sorted, byte by byte.
class FolderScan
{
public:
    FolderScan(const tvBatchRequest& request, std::vector<Source>& sources, std::vector<tvPlanNote>& notes)
        : m_request(request), m_sources(sources), m_notes(notes), m_outputType(tvOutputImageType(request.typeName))
    {}

    // relative: the subfolder below the folder named in the request,
    // mirrored below the output folder.
    void Scan(const wxString& folder, const wxString& relative)
    {
        std::vector<std::string> files, folders;
        if (!List(folder, files, folders))
        {
            m_notes.push_back({tvPlanNote::Kind::CannotReadFolder, folder, wxString(), wxString()});
            return;
        }
        const wxString output = m_request.outputFolder.empty() ? folder : Join(m_request.outputFolder, relative);
        for (const std::string& name : files)
        {
            const wxString path = Join(folder, FromBytes(name));
            const int type = tvDetectImageType(path);
            if (type != -1 && type != m_outputType)
                m_sources.push_back({path, output});
        }
        if (m_request.recursive)
            for (const std::string& name : folders)
                Scan(Join(folder, FromBytes(name)), Join(relative, FromBytes(name)));
    }

private:
    static bool List(const wxString& folder, std::vector<std::string>& files, std::vector<std::string>& folders)
    {
        const std::string base = Bytes(folder);
        DIR* listing = opendir(base.c_str());
        if (!listing)
            return false;
        while (const dirent* entry = readdir(listing))
        {
            const std::string name = entry->d_name;
            if (name.empty() || name[0] == '.')
                continue;
            const std::string path = base + "/" + name;
            struct stat status;
            // Linked folders are not followed (they can loop); linked files
            // are.
            if (lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
                folders.push_back(name);
            else if (stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode))
                files.push_back(name);
        }
        closedir(listing);
        std::sort(files.begin(), files.end());
        std::sort(folders.begin(), folders.end());
        return true;
    }

    const tvBatchRequest& m_request;
    std::vector<Source>& m_sources;
    std::vector<tvPlanNote>& m_notes;
    // -1 for C arrays.
    const int m_outputType;
};

std::vector<Source> FindSources(const tvBatchRequest& request, std::vector<tvPlanNote>& notes)
{
    std::vector<Source> sources;
    FolderScan scan(request, sources, notes);
    for (const wxString& input : request.inputs)
    {
        const wxString path = WithoutTrailingSlashes(input);
        struct stat status;
        if (stat(Bytes(path).c_str(), &status) != 0)
            notes.push_back(
                {errno == ENOENT || errno == ENOTDIR ? tvPlanNote::Kind::NoSuchFile : tvPlanNote::Kind::CannotRead,
                 input, wxString(), wxString()});
        else if (S_ISDIR(status.st_mode))
            scan.Scan(path, wxString());
        else
            sources.push_back({path, request.outputFolder.empty() ? wxPathOnly(path) : request.outputFolder});
    }
    // A file named twice, or named and in a named folder, is converted once.
    std::set<std::string> seen;
    sources.erase(std::remove_if(sources.begin(), sources.end(),
                                 [&seen](const Source& source) { return !seen.insert(PathKey(source.path)).second; }),
                  sources.end());
    return sources;
}

wxString DestinationOf(const Source& source, const wxString& typeName)
{
    if (!source.outputFolder.empty())
        return tvMakeDestinationPath(source.outputFolder, source.path, typeName);
    // A source without a folder part: its output has none either.
    return tvMakeDestinationPath(wxS("."), source.path, typeName).Mid(2);
}

// Of the output type already, or to be written over itself.
bool IsOwnType(const Source& source, const wxString& destination, const wxString& typeName)
{
    const int outputType = tvOutputImageType(typeName);
    return (outputType != -1 && tvDetectImageType(source.path) == outputType) ||
           PathKey(source.path) == PathKey(destination);
}

bool Exists(const wxString& path)
{
    struct stat status;
    return lstat(Bytes(path).c_str(), &status) == 0;
}

} // namespace

std::size_t tvBatchPlan::ExistingCount() const
{
    return static_cast<std::size_t>(
        std::count_if(jobs.begin(), jobs.end(), [](const tvPlannedJob& job) { return job.exists; }));
}

std::vector<tvPlannedJob> tvBatchPlan::TakeExisting()
{
    std::vector<tvPlannedJob> existing, kept;
    for (tvPlannedJob& job : jobs)
        (job.exists ? existing : kept).push_back(std::move(job));
    jobs = std::move(kept);
    return existing;
}

tvBatchPlan tvMakeBatchPlan(const tvBatchRequest& request)
{
    tvBatchPlan plan;
    const std::vector<Source> sources = FindSources(request, plan.notes);

    std::vector<tvPlannedJob> candidates;
    for (const Source& source : sources)
    {
        const wxString destination = DestinationOf(source, request.typeName);
        if (IsOwnType(source, destination, request.typeName))
            plan.notes.push_back({tvPlanNote::Kind::SameType, source.path, wxString(), destination});
        else
            candidates.push_back({source.path, destination, false});
    }

    std::map<std::string, std::vector<const tvPlannedJob*>> byDestination;
    std::map<std::string, wxString> sourceAt;
    for (const tvPlannedJob& job : candidates)
    {
        byDestination[PathKey(job.destination)].push_back(&job);
        sourceAt[PathKey(job.source)] = job.source;
    }

    std::set<std::string> folders;
    for (tvPlannedJob& job : candidates)
    {
        const std::string key = PathKey(job.destination);
        const std::vector<const tvPlannedJob*>& sharing = byDestination[key];
        if (sharing.size() > 1)
        {
            const tvPlannedJob* other = sharing[sharing[0] == &job ? 1 : 0];
            plan.notes.push_back({tvPlanNote::Kind::SameOutput, job.source, other->source, job.destination});
            continue;
        }
        // Another source is read while this one's output replaces it.
        const auto replaced = sourceAt.find(key);
        if (replaced != sourceAt.end())
        {
            plan.notes.push_back({tvPlanNote::Kind::ReplacesSource, job.source, replaced->second, job.destination});
            continue;
        }
        job.exists = Exists(job.destination);
        const wxString folder = wxPathOnly(job.destination);
        const wxString where = folder.empty() ? wxString(wxS(".")) : folder;
        if (folders.insert(PathKey(where)).second)
            plan.folders.push_back(where);
        plan.jobs.push_back(job);
    }
    return plan;
}
