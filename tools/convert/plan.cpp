#include "plan.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/filefn.h>

#include "engine/imageconvert.h"
#include "engine/imagetype.h"
#include "messages.h"
#include "pixeloptions.h"

namespace tavolux::cli {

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

// The pictures of a folder scan: files whose extension names a type the
// program reads, other than the output type (the outputs of an earlier
// run, say), and not hidden. Names come sorted, byte by byte.
class FolderScan
{
public:
    FolderScan(const Options& options, std::vector<Source>& sources, std::vector<Note>& notes)
        : m_options(options),
          m_sources(sources),
          m_notes(notes),
          m_outputType(wxDetermineImageType(wxS("x") + tvOutputTypeExtension(options.typeName)))
    {}

    // relative: the subfolder below the folder named on the command line,
    // mirrored below --output.
    void Scan(const wxString& folder, const wxString& relative)
    {
        std::vector<std::string> files, folders;
        if (!List(folder, files, folders))
        {
            m_notes.push_back({Note::Kind::Failed, folder, kCouldNotReadFolder});
            return;
        }
        const wxString output = m_options.outputFolder.empty() ? folder : Join(m_options.outputFolder, relative);
        for (const std::string& name : files)
            m_sources.push_back({Join(folder, FromBytes(name)), output});
        if (m_options.recursive)
            for (const std::string& name : folders)
                Scan(Join(folder, FromBytes(name)), Join(relative, FromBytes(name)));
    }

private:
    bool List(const wxString& folder, std::vector<std::string>& files, std::vector<std::string>& folders)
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
            else if (stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && IsPictureToConvert(name))
                files.push_back(name);
        }
        closedir(listing);
        std::sort(files.begin(), files.end());
        std::sort(folders.begin(), folders.end());
        return true;
    }

    bool IsPictureToConvert(const std::string& name) const
    {
        const int type = wxDetermineImageType(FromBytes(name));
        return type != -1 && type != m_outputType;
    }

    const Options& m_options;
    std::vector<Source>& m_sources;
    std::vector<Note>& m_notes;
    // -1 for C arrays.
    const int m_outputType;
};

std::vector<Source> FindSources(const Options& options, std::vector<Note>& notes)
{
    std::vector<Source> sources;
    FolderScan scan(options, sources, notes);
    for (const wxString& input : options.inputs)
    {
        const wxString path = WithoutTrailingSlashes(input);
        struct stat status;
        if (stat(Bytes(path).c_str(), &status) != 0)
            notes.push_back(
                {Note::Kind::Failed, input, errno == ENOENT || errno == ENOTDIR ? kNoSuchFile : kCouldNotLoad});
        else if (S_ISDIR(status.st_mode))
            scan.Scan(path, wxString());
        else
            sources.push_back({path, options.outputFolder.empty() ? wxPathOnly(path) : options.outputFolder});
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

bool IsOwnType(const Source& source, const wxString& destination, const wxString& typeName)
{
    // These outputs are no picture type: only the same file is the same.
    if (typeName == wxS("INC") || IsPixelArrayType(typeName))
        return PathKey(source.path) == PathKey(destination);
    return wxDetermineImageType(source.path) == wxDetermineImageType(destination);
}

bool Exists(const wxString& path)
{
    struct stat status;
    return lstat(Bytes(path).c_str(), &status) == 0;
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
    Plan plan;
    std::vector<Source> sources = FindSources(options, plan.notes);

    std::vector<Job> candidates;
    for (const Source& source : sources)
    {
        const wxString destination = DestinationOf(source, options.typeName);
        if (IsOwnType(source, destination, options.typeName))
            plan.notes.push_back({Note::Kind::Failed, source.path, kSameType});
        else
            candidates.push_back({source.path, destination});
    }

    std::map<std::string, std::vector<const Job*>> byDestination;
    for (const Job& job : candidates)
        byDestination[PathKey(job.destination)].push_back(&job);

    std::set<std::string> folders;
    for (const Job& job : candidates)
    {
        const std::vector<const Job*>& sharing = byDestination[PathKey(job.destination)];
        if (sharing.size() > 1)
        {
            const Job* other = sharing[sharing[0] == &job ? 1 : 0];
            plan.notes.push_back({Note::Kind::Failed, job.source, SameOutputMessage(other->source, job.destination)});
            continue;
        }
        if (Exists(job.destination) && !options.force)
        {
            plan.notes.push_back({Note::Kind::Skipped, job.destination, kSkipped});
            continue;
        }
        plan.jobs.push_back(job);
        const wxString folder = wxPathOnly(job.destination);
        if (folders.insert(PathKey(folder.empty() ? wxString(wxS(".")) : folder)).second)
            plan.folders.push_back(folder.empty() ? wxString(wxS(".")) : folder);
    }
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
