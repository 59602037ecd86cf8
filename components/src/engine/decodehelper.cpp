#include "engine/decodehelper.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/filename.h>

#include "engine/readersupport.h"
#include "engine/vipsreader.h"

namespace {

// Far beyond an honest decode of the largest picture allowed.
constexpr int kHelperTimeoutMs = 60 * 1000;
// Room for the largest picture allowed, decoded and drawn, and the
// decoder's own needs; a bomb runs out of it.
constexpr rlim_t kHelperMemory = rlim_t(3) << 30;
constexpr rlim_t kHelperSeconds = 60;
// How often a waiting reader looks whether its task was cancelled.
constexpr long long kCancelCheckMs = 20;

constexpr char kMagic[8] = {'T', 'V', 'D', 'E', 'C', 'O', 'D', 'E'};

// What the helper writes before the pixels (the RGB bytes, then the alpha
// bytes when it has alpha).
struct Reply
{
    char magic[8];
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t uprightWidth;
    std::uint32_t uprightHeight;
    std::uint32_t hasAlpha;
};

std::mutex g_pathLock;
wxString g_helperPath;

wxString DefaultHelperPath()
{
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return wxString();
    self[length] = '\0';
    return wxFileName(wxString(self, *wxConvFileName)).GetPath() + wxS("/tavolux-decode");
}

bool WriteAll(int fd, const void* data, std::size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0)
    {
        const ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Reads exactly size bytes before the deadline, unless the task is
// cancelled first.
bool ReadAll(int fd, void* data, std::size_t size, std::chrono::steady_clock::time_point deadline,
             const tvTaskStage& stage)
{
    char* bytes = static_cast<char*>(data);
    while (size > 0)
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || stage.IsCancelled())
            return false;
        pollfd ready{fd, POLLIN, 0};
        const int polled = poll(&ready, 1, static_cast<int>(std::min<long long>(left.count(), kCancelCheckMs)));
        if (polled == 0 || (polled < 0 && errno == EINTR))
            continue;
        if (polled < 0)
            return false;
        const ssize_t got = read(fd, bytes, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

// The helper's standard input and error lead nowhere; its output comes
// back through the pipe; no other descriptor of ours reaches it.
pid_t StartHelper(const std::vector<std::string>& arguments, int output)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    static char* const kNoEnvironment[] = {nullptr};
    pid_t child = -1;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), kNoEnvironment) != 0)
        child = -1;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

void Limit(int resource, rlim_t value)
{
    const rlimit limit{value, value};
    setrlimit(resource, &limit);
}

} // namespace

void tvSetDecodeHelperPath(const wxString& path)
{
    std::lock_guard<std::mutex> lock(g_pathLock);
    g_helperPath = path;
}

wxString tvGetDecodeHelperPath()
{
    std::lock_guard<std::mutex> lock(g_pathLock);
    if (g_helperPath.empty())
        g_helperPath = DefaultHelperPath();
    return g_helperPath;
}

bool tvDecodeInHelper(const wxString& path, int type, std::uint64_t maxPixels, const wxSize& box, wxImage& image,
                      wxSize& upright, const tvTaskStage& stage)
{
    const wxString helper = tvGetDecodeHelperPath();
    if (helper.empty() || path.empty())
        return false;
    const std::vector<std::string> arguments = {std::string(helper.fn_str()), std::to_string(type),
                                                std::to_string(maxPixels),    std::to_string(box.x),
                                                std::to_string(box.y),        "--",
                                                std::string(path.fn_str())};

    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return false;
    const pid_t child = StartHelper(arguments, pipeEnds[1]);
    close(pipeEnds[1]);
    if (child < 0)
    {
        close(pipeEnds[0]);
        return false;
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kHelperTimeoutMs);
    Reply reply;
    wxImage decoded;
    bool ok = ReadAll(pipeEnds[0], &reply, sizeof reply, deadline, stage) &&
              std::memcmp(reply.magic, kMagic, sizeof kMagic) == 0 &&
              tvFitsPixelLimit(reply.uprightWidth, reply.uprightHeight, maxPixels);
    if (ok)
    {
        // Exactly the size asked for, or the helper is not trusted either.
        const wxSize full(static_cast<int>(reply.uprightWidth), static_cast<int>(reply.uprightHeight));
        const wxSize expected = box.x > 0 && box.y > 0 ? tvFitInBox(full, box) : full;
        ok = wxSize(static_cast<int>(reply.width), static_cast<int>(reply.height)) == expected &&
             tvAllocateImage(decoded, expected.x, expected.y, reply.hasAlpha != 0);
        const std::size_t pixels = std::size_t(expected.x) * std::size_t(expected.y);
        ok = ok && ReadAll(pipeEnds[0], decoded.GetData(), pixels * 3, deadline, stage) &&
             (!reply.hasAlpha || ReadAll(pipeEnds[0], decoded.GetAlpha(), pixels, deadline, stage));
        upright = full;
    }
    close(pipeEnds[0]);
    kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {}
    if (!ok)
        return false;
    image = decoded;
    return true;
}

int tvRunDecodeHelper(int argc, char** argv)
{
    if (argc != 7 || std::strcmp(argv[5], "--") != 0)
        return 2;
    Limit(RLIMIT_AS, kHelperMemory);
    Limit(RLIMIT_CPU, kHelperSeconds);
    Limit(RLIMIT_CORE, 0);
    if (!tvStartVips(true))
        return 1;

    const int type = std::atoi(argv[1]);
    const std::uint64_t maxPixels = std::strtoull(argv[2], nullptr, 10);
    const wxSize box(std::atoi(argv[3]), std::atoi(argv[4]));
    const wxString path(argv[6], *wxConvFileName);

    wxImage image;
    wxSize upright;
    const bool decoded = box.x > 0 && box.y > 0
                             ? tvVipsDecodeReduced(path, type, maxPixels, box, image, upright)
                             : tvVipsDecode(path, type, maxPixels, image) && (upright = image.GetSize(), true);
    if (!decoded)
        return 1;

    Reply reply;
    std::memcpy(reply.magic, kMagic, sizeof kMagic);
    reply.width = static_cast<std::uint32_t>(image.GetWidth());
    reply.height = static_cast<std::uint32_t>(image.GetHeight());
    reply.uprightWidth = static_cast<std::uint32_t>(upright.x);
    reply.uprightHeight = static_cast<std::uint32_t>(upright.y);
    reply.hasAlpha = image.HasAlpha() ? 1 : 0;
    const std::size_t pixels = std::size_t(image.GetWidth()) * std::size_t(image.GetHeight());
    const bool written = WriteAll(STDOUT_FILENO, &reply, sizeof reply) &&
                         WriteAll(STDOUT_FILENO, image.GetData(), pixels * 3) &&
                         (!image.HasAlpha() || WriteAll(STDOUT_FILENO, image.GetAlpha(), pixels));
    return written ? 0 : 1;
}
