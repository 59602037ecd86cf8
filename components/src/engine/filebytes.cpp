#include "engine/filebytes.h"

#include <algorithm>
#include <cerrno>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A slow disk or a network folder hands over a few megabytes between looks
// at the task.
constexpr std::size_t kReadChunk = std::size_t(8) << 20;

// Closes the descriptor on every way out.
class tvFileDescriptor
{
public:
    explicit tvFileDescriptor(int fd) : m_fd(fd) {}
    ~tvFileDescriptor()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    tvFileDescriptor(const tvFileDescriptor&) = delete;
    tvFileDescriptor& operator=(const tvFileDescriptor&) = delete;

    int Get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

bool tvFileBytes::ReadAll(const wxString& path, std::uint64_t maxBytes, const tvTaskStage& stage)
{
    return Read(path, maxBytes, true, stage);
}

bool tvFileBytes::ReadHead(const wxString& path, std::size_t count)
{
    return Read(path, count, false, tvTaskStage());
}

bool tvFileBytes::Read(const wxString& path, std::uint64_t limit, bool refuseLarger, const tvTaskStage& stage)
{
    m_data.reset();
    m_size = 0;

    // Opening a device can have effects of its own: only what is a regular
    // file is opened at all, non-blocking in case a FIFO took its place
    // meanwhile, and the descriptor is checked again.
    const auto name = path.fn_str();
    struct stat status;
    if (path.empty() || stat(name, &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    const tvFileDescriptor file(open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0 || fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0)
        return false;
    const std::uint64_t fileSize = static_cast<std::uint64_t>(status.st_size);
    if (refuseLarger && fileSize > limit)
        return false;
    const std::uint64_t wanted = fileSize < limit ? fileSize : limit;
    if (wanted > SIZE_MAX)
        return false;

    std::unique_ptr<unsigned char[]> data;
    if (wanted > 0)
    {
        data.reset(new (std::nothrow) unsigned char[static_cast<std::size_t>(wanted)]);
        if (!data)
            return false;
    }
    std::size_t done = 0;
    while (done < wanted)
    {
        if (stage.IsCancelled())
            return false;
        stage.SetProgress(static_cast<double>(done) / static_cast<double>(wanted));
        const std::size_t chunk = std::min<std::size_t>(static_cast<std::size_t>(wanted) - done, kReadChunk);
        const ssize_t count = read(file.Get(), data.get() + done, chunk);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        if (count == 0)
            break; // shrunk since fstat: what is there is the file
        done += static_cast<std::size_t>(count);
    }
    m_data = std::move(data);
    m_size = done;
    return true;
}
