#include "app/xpmtext.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kXPMHeader[] = "/* XPM */";

// Closes the descriptor when it goes.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return m_fd; }

private:
    int m_fd;
};

bool IsRegularFile(int fd)
{
    struct stat status;
    return fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

bool ReadAll(int fd, std::string& bytes)
{
    char buffer[64 * 1024];
    for (;;)
    {
        const ssize_t count = read(fd, buffer, sizeof buffer);
        if (count == 0)
            return true;
        if (count < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.append(buffer, static_cast<size_t>(count));
    }
}

bool IsWhiteSpace(char byte)
{
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\v' || byte == '\f' || byte == '\r';
}

// White space is the only control character that text holds; binary files
// hold NUL bytes and others soon enough.
bool HasOnlyTextControls(const std::string& bytes)
{
    for (const char byte : bytes)
        if (static_cast<unsigned char>(byte) < 0x20 && !IsWhiteSpace(byte))
            return false;
    return true;
}

bool StartsWithHeader(const std::string& bytes)
{
    size_t start = 0;
    while (start < bytes.size() && IsWhiteSpace(bytes[start]))
        ++start;
    return bytes.compare(start, std::strlen(kXPMHeader), kXPMHeader) == 0;
}

} // namespace

bool tvReadXPMText(const wxString& path, wxString& text)
{
    // Opening a FIFO would wait for a writer, and opening a device can have
    // effects of its own: only regular files are opened at all. The
    // descriptor is checked again in case the file was replaced meanwhile.
    struct stat status;
    const auto name = path.fn_str();
    if (path.empty() || stat(name, &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    const FileDescriptor file(open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    std::string bytes;
    if (file.Get() < 0 || !IsRegularFile(file.Get()) || !ReadAll(file.Get(), bytes))
        return false;

    if (!StartsWithHeader(bytes) || !HasOnlyTextControls(bytes))
        return false;
    // Invalid UTF-8 gives an empty string; the header makes valid text non-empty.
    const wxString decoded = wxString::FromUTF8(bytes.data(), bytes.size());
    if (decoded.empty())
        return false;
    text = decoded;
    return true;
}
