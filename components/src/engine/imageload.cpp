#include "engine/imageload.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/log.h>

namespace {

// Far beyond any honest decode of the largest image accepted.
constexpr int kDecodeTimeoutMs = 120 * 1000;

// Directories, FIFOs (opening one would block) and devices are never read.
bool IsNonEmptyRegularFile(const wxString& path)
{
    wxStructStat status;
    return !path.empty() && wxStat(path, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0;
}

// The toolkit's own decoders write out of bounds or divide by zero on some
// damaged files; JPEG, PNG and TIFF go through hardened libraries.
bool HasFragileDecoder(int type)
{
    return type == wxBITMAP_TYPE_GIF || type == wxBITMAP_TYPE_PCX || type == wxBITMAP_TYPE_PNM ||
           type == wxBITMAP_TYPE_XPM || type == wxBITMAP_TYPE_BMP;
}

// The PCX decoder reads as many bytes of each line as the picture is wide,
// whatever the line length the header gives: a short line would let it read
// past its buffer, and show memory of this process in the picture.
bool HasConsistentPcxLines(const wxString& path)
{
    unsigned char header[68];
    wxFile file;
    if (!file.Open(path) || file.Read(header, sizeof header) != static_cast<ssize_t>(sizeof header))
        return false;
    const unsigned bitsPerPixel = header[3];
    const unsigned width = (header[8] | header[9] << 8) - (header[4] | header[5] << 8) + 1;
    const unsigned bytesPerLine = header[66] | header[67] << 8;
    return std::uint64_t(bytesPerLine) * 8 >= std::uint64_t(width) * bitsPerPixel;
}

// Loads into image, which carries the caller's load options.
bool Decode(const wxString& path, int type, wxImage& image)
{
    return image.LoadFile(path, static_cast<wxBitmapType>(type), -1) && image.IsOk() && image.GetWidth() > 0 &&
           image.GetHeight() > 0;
}

// The options a decoder leaves that callers read. (The toolkit's names are
// temporary wxString objects: a const char* to one would dangle.)
const wxString kKeptOptions[] = {wxIMAGE_OPTION_RESOLUTIONX, wxIMAGE_OPTION_RESOLUTIONY,
                                 wxIMAGE_OPTION_RESOLUTIONUNIT, wxIMAGE_OPTION_ORIGINAL_WIDTH,
                                 wxIMAGE_OPTION_ORIGINAL_HEIGHT};
constexpr int kKeptOptionCount = sizeof kKeptOptions / sizeof kKeptOptions[0];

// What a decoding child hands back, followed by the pixels and the alpha.
struct DecodedHeader
{
    int width;
    int height;
    bool hasAlpha;
    bool hasMask;
    unsigned char mask[3];
    bool hasOption[kKeptOptionCount];
    int option[kKeptOptionCount];
};

// Runs in the child: only decoding and copying, then one byte to the
// parent to say that the pixels are there, and _exit.
[[noreturn]] void DecodeForParent(const wxString& path, int type, wxImage& image, std::uint64_t capacity,
                                  void* shared, int done)
{
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    // Nor a word from the C library when it stops a damaged decoder.
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0)
        dup2(quiet, STDERR_FILENO);
    // An assertion dialog would share the parent's display connection.
    wxSetAssertHandler(nullptr);

    if (!Decode(path, type, image))
        _exit(1);
    const std::size_t pixels = static_cast<std::size_t>(image.GetWidth()) * image.GetHeight();
    if (pixels > capacity)
        _exit(1);

    auto* header = static_cast<DecodedHeader*>(shared);
    unsigned char* rgb = static_cast<unsigned char*>(shared) + sizeof(DecodedHeader);
    header->width = image.GetWidth();
    header->height = image.GetHeight();
    std::memcpy(rgb, image.GetData(), pixels * 3);
    header->hasAlpha = image.HasAlpha();
    if (header->hasAlpha)
        std::memcpy(rgb + pixels * 3, image.GetAlpha(), pixels);
    header->hasMask = image.HasMask();
    if (header->hasMask)
    {
        header->mask[0] = image.GetMaskRed();
        header->mask[1] = image.GetMaskGreen();
        header->mask[2] = image.GetMaskBlue();
    }
    for (int i = 0; i < kKeptOptionCount; ++i)
    {
        header->hasOption[i] = image.HasOption(kKeptOptions[i]);
        header->option[i] = image.GetOptionInt(kKeptOptions[i]);
    }
    const char decoded = 1;
    _exit(write(done, &decoded, 1) == 1 ? 0 : 1);
}

// A damaged file that would bring the decoder down takes only a child
// process with it; the pixels come back through shared memory.
bool DecodeInChild(const wxString& path, int type, std::uint64_t declaredPixels, wxImage& image)
{
    // The header check bounds what the decoder may allocate; a first frame
    // larger than declared is refused by the child.
    const std::size_t capacity = static_cast<std::size_t>(declaredPixels);
    const std::size_t bytes = sizeof(DecodedHeader) + capacity * 4;
    void* shared = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED)
        return false;
    int done[2];
    if (pipe2(done, O_CLOEXEC) != 0)
    {
        munmap(shared, bytes);
        return false;
    }

    const pid_t child = fork();
    if (child == 0)
    {
        close(done[0]);
        DecodeForParent(path, type, image, capacity, shared, done[1]);
    }
    close(done[1]);

    bool ok = false;
    if (child > 0)
    {
        // The pipe brings the child's byte, or closes when the child ends
        // without one; a decoder caught in a loop is stopped after a
        // generous while. The byte, not the exit status, tells success:
        // the status is lost if someone reaps every child.
        pollfd finished{done[0], POLLIN, 0};
        int ready;
        do
            ready = poll(&finished, 1, kDecodeTimeoutMs);
        while (ready < 0 && errno == EINTR);
        char decoded = 0;
        ok = ready > 0 && read(done[0], &decoded, 1) == 1 && decoded == 1;
        if (ready == 0)
            kill(child, SIGKILL);
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR)
        {
        }
    }
    close(done[0]);

    if (ok)
    {
        const auto* header = static_cast<const DecodedHeader*>(shared);
        const unsigned char* rgb = static_cast<const unsigned char*>(shared) + sizeof(DecodedHeader);
        const std::size_t pixels = static_cast<std::size_t>(header->width) * header->height;
        wxImage decoded(header->width, header->height, false);
        ok = decoded.IsOk();
        if (ok)
        {
            std::memcpy(decoded.GetData(), rgb, pixels * 3);
            if (header->hasAlpha)
            {
                decoded.SetAlpha();
                std::memcpy(decoded.GetAlpha(), rgb + pixels * 3, pixels);
            }
            if (header->hasMask)
                decoded.SetMaskColour(header->mask[0], header->mask[1], header->mask[2]);
            for (int i = 0; i < kKeptOptionCount; ++i)
                if (header->hasOption[i])
                    decoded.SetOption(kKeptOptions[i], header->option[i]);
            image = decoded;
        }
    }
    munmap(shared, bytes);
    return ok;
}

} // namespace

bool tvLoadImageGuarded(const wxString& path, int type, wxImage& image, const tvImageLoadPreparer& prepare)
{
    // Callers tell the user, or show a picture for the missing one.
    wxLogNull noLog;
    tvImageHeaderSize declared;
    bool ok = IsNonEmptyRegularFile(path) && tvReadImageHeaderSize(path, type, declared) &&
              declared.pixels <= tvMAX_IMAGE_PIXELS && (type != wxBITMAP_TYPE_PCX || HasConsistentPcxLines(path));
    if (ok)
    {
        // Keeps the decoders' own diagnostics off stderr as well.
        image.SetLoadFlags(image.GetLoadFlags() & ~wxImage::Load_Verbose);
        if (prepare)
            prepare(declared, image);
        ok = HasFragileDecoder(type) ? DecodeInChild(path, type, declared.pixels, image) : Decode(path, type, image);
    }
    if (!ok)
        image = wxImage();
    return ok;
}
