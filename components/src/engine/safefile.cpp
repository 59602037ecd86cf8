#include "engine/safefile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/filefn.h>

namespace {

// Writers that hand over a few bytes at a time, or seek often, reach the
// file in blocks of this size.
constexpr std::size_t kStreamBuffer = 256 * 1024;

constexpr int kNameAttempts = 100;

wxString FolderOf(const wxString& path)
{
    const wxString folder = wxPathOnly(path);
    return folder.empty() ? wxString(wxS(".")) : folder;
}

// A name no file is likely to have, hidden as the tree hides dot files.
wxString HiddenName(const wxString& folder)
{
    static std::atomic<unsigned> counter{0};
    const auto clock = std::chrono::steady_clock::now().time_since_epoch().count();
    return wxString::Format(wxS("%s/.tavolux-%ld-%u-%llx.tmp"), folder, static_cast<long>(getpid()), counter++,
                            static_cast<unsigned long long>(clock));
}

// A new file without a name in folder, or -1 with unsupported telling
// whether the file system (or a missing /proc, needed to name it later)
// rules unnamed files out.
int OpenUnnamed(const wxString& folder, bool& unsupported)
{
    unsupported = access("/proc/self/fd", X_OK) != 0;
    if (unsupported)
        return -1;
    // 0666 less the umask, as for any new file.
    const int fd = open(folder.fn_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    unsupported = fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL);
    return fd;
}

// A new file under a fresh hidden name in folder, or -1.
int OpenNamed(const wxString& folder, wxString& name)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt)
    {
        name = HiddenName(folder);
        const int fd = open(name.fn_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Gives the unnamed file open as fd the name path; fails (EEXIST) where
// path exists. Linking the descriptor itself (AT_EMPTY_PATH) needs a
// privilege on older kernels; its entry in /proc does not.
bool LinkUnnamed(int fd, const wxString& path)
{
    char entry[32];
    std::snprintf(entry, sizeof entry, "/proc/self/fd/%d", fd);
    return linkat(AT_FDCWD, entry, AT_FDCWD, path.fn_str(), AT_SYMLINK_FOLLOW) == 0;
}

// A link cannot replace a file, so over an existing one the unnamed file is
// linked under a hidden name and renamed into place: only for that moment
// does it have a name that a kill would leave behind. Neither linking nor
// renaming follows a symbolic link at the target: a link there is replaced
// itself.
bool PlaceUnnamed(int fd, const wxString& target)
{
    if (LinkUnnamed(fd, target))
        return true;
    if (errno != EEXIST)
        return false;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt)
    {
        const wxString hidden = HiddenName(FolderOf(target));
        if (LinkUnnamed(fd, hidden))
        {
            if (rename(hidden.fn_str(), target.fn_str()) == 0)
                return true;
            unlink(hidden.fn_str());
            return false;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool IsLink(const wxString& path)
{
    wxStructStat status;
    return wxLstat(path, &status) == 0 && S_ISLNK(status.st_mode);
}

} // namespace

tvSafeFileWriter::tvSafeFileWriter(const wxString& destination, Links links, TempFile kind)
    : m_target(destination), m_links(links)
{
    // One look at the name itself, so that what is checked is what it is.
    wxStructStat status;
    bool exists = wxLstat(m_target, &status) == 0;
    if (exists && S_ISLNK(status.st_mode))
    {
        if (m_links == Links::Refuse)
        {
            m_refusedLink = true;
            return;
        }
        // Saved through the link, as an ordinary save would.
        if (char* resolved = realpath(m_target.fn_str(), nullptr))
        {
            m_target = wxString(resolved, *wxConvFileName);
            std::free(resolved);
        }
        exists = wxStat(m_target, &status) == 0;
    }

    bool replacing = false;
    if (exists)
    {
        // Only what an ordinary save could overwrite is replaced.
        if (!S_ISREG(status.st_mode) || access(m_target.fn_str(), W_OK) != 0)
            return;
        replacing = true;
    }

    const wxString folder = FolderOf(m_target);
    bool unsupported = true;
    int fd = kind == TempFile::UnnamedWhereSupported ? OpenUnnamed(folder, unsupported) : -1;
    if (fd < 0 && unsupported)
        fd = OpenNamed(folder, m_temp);
    if (fd < 0)
    {
        m_temp.clear();
        return;
    }
    if (replacing)
        fchmod(fd, status.st_mode & 0777);
    // A C stream, as the toolkit uses for a named file: libtiff seeks
    // before every strip, which through wxFileOutputStream and a buffering
    // stream costs over ten times as much.
    FILE* stream = fdopen(fd, "wb");
    if (!stream)
    {
        close(fd);
        if (!m_temp.empty())
            unlink(m_temp.fn_str());
        m_temp.clear();
        return;
    }
    m_buffer.reset(new char[kStreamBuffer]);
    setvbuf(stream, m_buffer.get(), _IOFBF, kStreamBuffer);
    m_file.Attach(stream, m_temp.empty() ? m_target : m_temp);
    m_pending = true;
}

tvSafeFileWriter::~tvSafeFileWriter()
{
    Discard();
}

bool tvSafeFileWriter::CloseStream()
{
    if (!m_file.IsOpened() || m_file.Close())
        return true;
    // fclose frees the stream even when it fails; wxFFile would close it
    // again.
    m_file.Detach();
    return false;
}

bool tvSafeFileWriter::CommitUnnamed()
{
    // A descriptor of its own outlives the stream, whose closing writes out
    // the buffer (and can fail) before the file gets its name.
    const int fd = fcntl(fileno(m_file.fp()), F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool ok = CloseStream() && PlaceUnnamed(fd, m_target);
    close(fd);
    return ok;
}

bool tvSafeFileWriter::CheckNotLink()
{
    if (m_links == Links::Refuse && IsLink(m_target))
        m_refusedLink = true;
    return !m_refusedLink;
}

bool tvSafeFileWriter::Commit()
{
    if (!m_pending)
        return false;
    // A link planted after this check is replaced itself when the new file
    // takes its name, so what it points to is safe either way.
    bool ok = CheckNotLink();
    if (ok)
        ok = m_temp.empty() ? CommitUnnamed() : CloseStream() && rename(m_temp.fn_str(), m_target.fn_str()) == 0;
    if (!ok)
    {
        Discard();
        return false;
    }
    m_temp.clear();
    m_pending = false;
    return true;
}

void tvSafeFileWriter::Discard()
{
    if (!m_pending)
        return;
    // An unnamed file goes with its last descriptor.
    CloseStream();
    if (!m_temp.empty())
        unlink(m_temp.fn_str());
    m_temp.clear();
    m_pending = false;
}
