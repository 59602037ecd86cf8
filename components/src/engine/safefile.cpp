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

} // namespace

tvSafeFileWriter::tvSafeFileWriter(const wxString& destination) : m_target(destination)
{
    // Saved through a symbolic link, as an ordinary save would.
    wxStructStat status;
    if (wxLstat(m_target, &status) == 0 && S_ISLNK(status.st_mode))
        if (char* resolved = realpath(m_target.fn_str(), nullptr))
        {
            m_target = wxString(resolved, *wxConvFileName);
            std::free(resolved);
        }

    bool replacing = false;
    if (wxStat(m_target, &status) == 0)
    {
        // Only what an ordinary save could overwrite is replaced.
        if (!S_ISREG(status.st_mode) || access(m_target.fn_str(), W_OK) != 0)
            return;
        replacing = true;
    }

    wxString folder = wxPathOnly(m_target);
    if (folder.empty())
        folder = wxS(".");
    static std::atomic<unsigned> counter{0};
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt)
    {
        const auto clock = std::chrono::steady_clock::now().time_since_epoch().count();
        m_temp = wxString::Format(wxS("%s/.tavolux-%ld-%u-%llx.tmp"), folder, static_cast<long>(getpid()),
                                  counter++, static_cast<unsigned long long>(clock));
        // 0666 less the umask, as for any new file.
        fd = open(m_temp.fn_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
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
        unlink(m_temp.fn_str());
        m_temp.clear();
        return;
    }
    m_buffer.reset(new char[kStreamBuffer]);
    setvbuf(stream, m_buffer.get(), _IOFBF, kStreamBuffer);
    m_file.Attach(stream, m_temp);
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

bool tvSafeFileWriter::Commit()
{
    if (m_temp.empty())
        return false;
    const bool ok = CloseStream() && rename(m_temp.fn_str(), m_target.fn_str()) == 0;
    if (ok)
        m_temp.clear();
    else
        Discard();
    return ok;
}

void tvSafeFileWriter::Discard()
{
    if (m_temp.empty())
        return;
    CloseStream();
    unlink(m_temp.fn_str());
    m_temp.clear();
}
