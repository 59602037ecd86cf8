#include "imageconvert.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/ffile.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wfstream.h>

#include "aputils.h"
#include "fileutils.h"
#include "imageheader.h"
#include "xpmwriter.h"

namespace {

// Decoders allocate what a header declares before reading any pixels, and
// wxImage sizes its buffers in int arithmetic; the preview plug-in draws the
// same line. Scaling to more than this is refused as well.
constexpr std::uint64_t kMaxPixels = std::uint64_t(1) << 27;

// The handlers write a few bytes at a time (XPM: per pixel); they reach the
// file in blocks of this size.
constexpr std::size_t kStreamBuffer = 256 * 1024;

// Far beyond any honest decode of the largest image accepted.
constexpr int kDecodeTimeoutMs = 120 * 1000;

bool IsUsableSize(const wxSize& size)
{
    return size.x >= 1 && size.y >= 1 &&
           static_cast<std::uint64_t>(size.x) * static_cast<std::uint64_t>(size.y) <= kMaxPixels;
}

// Directories, FIFOs (opening one would block) and devices are never read.
bool IsRegularFile(const wxString& path, bool* empty = nullptr)
{
    wxStructStat status;
    if (path.empty() || wxStat(path, &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    if (empty)
        *empty = status.st_size == 0;
    return true;
}

bool Decode(const wxString& path, int type, wxImage& image)
{
    // The workspace tells the user; the toolkit's messages would repeat it.
    wxLogNull noLog;
    wxImage loaded;
    loaded.SetLoadFlags(loaded.GetLoadFlags() & ~wxImage::Load_Verbose);
    if (!loaded.LoadFile(path, static_cast<wxBitmapType>(type), -1) || !loaded.IsOk() || loaded.GetWidth() <= 0 ||
        loaded.GetHeight() <= 0)
        return false;
    image = loaded;
    return true;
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

// What a decoding child hands back, followed by the pixels and the alpha.
struct DecodedHeader
{
    int width;
    int height;
    bool hasAlpha;
    bool hasMask;
    unsigned char mask[3];
    bool hasResolution;
    int resolution[3];
};

const char* const kResolutionOptions[] = {wxIMAGE_OPTION_RESOLUTIONX, wxIMAGE_OPTION_RESOLUTIONY,
                                          wxIMAGE_OPTION_RESOLUTIONUNIT};

// Runs in the child: only decoding and copying, then one byte to the
// parent to say that the pixels are there, and _exit.
[[noreturn]] void DecodeForParent(const wxString& path, int type, std::uint64_t capacity, void* shared, int done)
{
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    // Nor a word from the C library when it stops a damaged decoder.
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0)
        dup2(quiet, STDERR_FILENO);
    // An assertion dialog would share the parent's display connection.
    wxSetAssertHandler(nullptr);

    wxImage image;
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
    header->hasResolution = image.HasOption(wxIMAGE_OPTION_RESOLUTIONX);
    for (int i = 0; i < 3; ++i)
        header->resolution[i] = image.GetOptionInt(kResolutionOptions[i]);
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
        DecodeForParent(path, type, capacity, shared, done[1]);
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
            if (header->hasResolution)
                for (int i = 0; i < 3; ++i)
                    decoded.SetOption(kResolutionOptions[i], header->resolution[i]);
            image = decoded;
        }
    }
    munmap(shared, bytes);
    return ok;
}

// A new file beside the destination that takes the destination's place
// only once everything is written, so a failed write leaves an existing
// file as it was and nothing else behind. (wxTempFile deletes the old file
// before renaming, and keeps its temporary file when the rename fails.)
class ReplacementFile
{
public:
    explicit ReplacementFile(const wxString& destination)
    {
        m_target = destination;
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
        for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt)
        {
            const auto clock = std::chrono::steady_clock::now().time_since_epoch().count();
            m_temp = wxString::Format(wxS("%s/.tavolux-%ld-%u-%llx.tmp"), folder, static_cast<long>(getpid()),
                                      counter++, static_cast<unsigned long long>(clock));
            // 0666 less the umask, as for any new file.
            m_fd = open(m_temp.fn_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (m_fd < 0 && errno != EEXIST)
                break;
        }
        if (m_fd < 0)
        {
            m_temp.clear();
            return;
        }
        if (replacing)
            fchmod(m_fd, status.st_mode & 0777);
        // A C stream, as the toolkit uses for a named file: libtiff seeks
        // before every strip, which through wxFileOutputStream and a
        // buffering stream costs over ten times as much.
        FILE* stream = fdopen(m_fd, "wb");
        if (!stream)
        {
            close(m_fd);
            unlink(m_temp.fn_str());
            m_fd = -1;
            m_temp.clear();
            return;
        }
        setvbuf(stream, nullptr, _IOFBF, kStreamBuffer);
        m_file.Attach(stream, m_temp);
    }

    ~ReplacementFile() { Finish(false); }

    bool IsOk() const { return m_fd >= 0; }
    wxFFile& File() { return m_file; }
    const wxString& Path() const { return m_temp; }

    // Closes the file and, when ok, puts it in the destination's place;
    // otherwise removes it. True when it took the destination's place.
    bool Finish(bool ok)
    {
        if (m_temp.empty())
            return false;
        if (m_file.IsOpened())
            ok = m_file.Close() && ok;
        m_fd = -1;
        ok = ok && rename(m_temp.fn_str(), m_target.fn_str()) == 0;
        if (!ok)
            unlink(m_temp.fn_str());
        m_temp.clear();
        return ok;
    }

private:
    wxString m_target;
    wxString m_temp;
    wxFFile m_file;
    int m_fd = -1;
};

// The same pixels with no options but the resolution, so that every type is
// written with the toolkit's defaults whatever the loader left behind.
wxImage WithDefaultOptions(const wxImage& image)
{
    wxImage plain(image.GetWidth(), image.GetHeight(), image.GetData(), true);
    if (image.HasAlpha())
        plain.SetAlpha(image.GetAlpha(), true);
    if (image.HasMask())
        plain.SetMaskColour(image.GetMaskRed(), image.GetMaskGreen(), image.GetMaskBlue());
    for (const wxString& option :
         {wxString(wxIMAGE_OPTION_RESOLUTIONX), wxString(wxIMAGE_OPTION_RESOLUTIONY),
          wxString(wxIMAGE_OPTION_RESOLUTIONUNIT)})
        if (image.HasOption(option))
            plain.SetOption(option, image.GetOption(option));
    return plain;
}

} // namespace

wxString tvOutputTypeExtension(const wxString& typeName)
{
    static const struct
    {
        const char* name;
        const char* extension;
    } kTypes[] = {
        {"XPM", ".xpm"}, {"PNG", ".png"}, {"PNM", ".pnm"}, {"BMP", ".bmp"}, {"PCX", ".pcx"},
        {"TIFF", ".tif"}, {"JPEG", ".jpg"}, {"ICO", ".ico"}, {"INC", ".inc"},
    };
    for (const auto& type : kTypes)
        if (typeName == type.name)
            return type.extension;
    return wxString();
}

wxString tvMakeDestinationPath(const wxString& folder, const wxString& source, const wxString& typeName)
{
    wxString path = folder + wxS("/") + wxFileNameFromPath(source);
    FileUtilities::StripExtension(path, wxString());
    return path + tvOutputTypeExtension(typeName);
}

bool tvLoadImage(const wxString& path, const wxSize& size, wxImage& image)
{
    const int type = apDetermineImageType(path);
    bool empty = true;
    if (!IsUsableSize(size) || type == -1 || !IsRegularFile(path, &empty) || empty)
        return false;

    wxImageHeaderSize declared;
    if (!wxReadImageHeaderSize(path, type, declared) || declared.pixels > kMaxPixels ||
        (type == wxBITMAP_TYPE_PCX && !HasConsistentPcxLines(path)))
        return false;

    wxImage loaded;
    const bool decoded = HasFragileDecoder(type) ? DecodeInChild(path, type, declared.pixels, loaded)
                                                 : Decode(path, type, loaded);
    if (!decoded)
        return false;
    if (loaded.GetSize() != size)
        loaded.Rescale(size.x, size.y, wxIMAGE_QUALITY_NORMAL);
    image = loaded;
    return true;
}

bool tvSaveImage(const wxImage& image, const wxString& destination, int type)
{
    const bool xpm = type == wxBITMAP_TYPE_XPM;
    // No handler, no file: type -1 ("ICO" and unknown names) ends here.
    if (!image.IsOk() || destination.empty() || !wxImage::FindHandler(static_cast<wxBitmapType>(type)))
        return false;

    wxLogNull noLog;
    ReplacementFile file(destination);
    if (!file.IsOk())
        return false;
    bool ok;
    {
        wxFFileOutputStream raw(file.File());
        {
            wxBufferedOutputStream buffered(raw, kStreamBuffer);
            ok = xpm ? wxXPMWriter().WriteImage(image, buffered, destination)
                     : WithDefaultOptions(image).SaveFile(buffered, static_cast<wxBitmapType>(type));
            ok = buffered.Close() && ok;
        }
        ok = raw.IsOk() && ok;
    }
    return file.Finish(ok);
}

tvConversionResult tvConvertImageFile(const wxString& source, const wxString& destination, int type,
                                      const wxSize& size)
{
    if (apDetermineImageType(source) == type)
        return tvCONVERT_SAME_TYPE;
    if (!IsUsableSize(size))
        return tvCONVERT_BAD_SIZE;
    wxImage image;
    if (!tvLoadImage(source, size, image))
        return tvCONVERT_LOAD_FAILED;
    if (!tvSaveImage(image, destination, type))
        return tvCONVERT_SAVE_FAILED;
    return tvCONVERT_OK;
}

bool tvExportCData(const wxString& source, const wxString& destination)
{
    // A FIFO would block the reader.
    if (!IsRegularFile(source))
        return false;
    wxLogNull noLog;
    ReplacementFile file(destination);
    if (!file.IsOk())
        return false;
    // The exporter opens the file by name and keeps its permissions.
    file.File().Close();
    return file.Finish(FileUtilities::ConvertFileToCData(source, file.Path(), true, false));
}
