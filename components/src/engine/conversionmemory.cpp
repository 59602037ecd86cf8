#include "engine/conversionmemory.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <wx/filefn.h>

#include "engine/imagereader.h"
#include "engine/targetsize.h"
#include "engine/imagetype.h"

namespace {

// The bytes a pixel costs in each part of a conversion, from the peak
// resident memory of tavolux-convert converting photographs of 12 and 24
// megapixels (and an 11500x11500 PNG) in every format to every type, less
// that of the same conversion of a tiny picture, with a margin of a tenth
// or so. The README sums them up.

// Whatever a conversion holds besides pixels: stream buffers, codec state,
// and the allocator's slack: blocks below its mmap threshold (which grows
// to 32 MiB) are kept for reuse once freed, so with pictures of a few
// megapixels part of the decoder's memory is still resident while the
// picture is written (WebP to XPM at 3 megapixels: 17 bytes a pixel).
constexpr std::uint64_t kJobBytes = std::uint64_t(32) << 20;
// The decoding helper is a process of its own, with libvips loaded.
constexpr std::uint64_t kHelperProcessBytes = std::uint64_t(48) << 20;

// Beside each picture held: libvips' regions, the encoders' rows. In
// eighths of a byte, to stay in integers.
constexpr std::uint64_t kWorkingEighths = 4;

bool IsOwnReaderType(int type)
{
    return type == wxBITMAP_TYPE_BMP || type == wxBITMAP_TYPE_PCX || type == wxBITMAP_TYPE_PNM ||
           type == wxBITMAP_TYPE_XPM;
}

std::uint64_t FileBytes(const wxString& path)
{
    wxStructStat status;
    return wxStat(path, &status) == 0 && status.st_size > 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
}

// What the decoder holds beside the decoded picture, in bytes a pixel.
std::uint64_t DecoderBytesPerPixel(int type, const tvImageInfo& info)
{
    const std::uint64_t channels = info.channels > 0 ? info.channels : 4;
    const std::uint64_t sample = std::max(info.bytesPerSample, 1);
    switch (type)
    {
    // Sequential, but a progressive JPEG keeps every DCT coefficient (two
    // bytes each, a full set per channel at worst) until the last pass.
    case wxBITMAP_TYPE_JPEG: return info.interlaced ? 2 * channels : 0;
    // An interlaced PNG is decoded whole before its first row comes out.
    case wxBITMAP_TYPE_PNG: return info.interlaced ? channels * sample : 0;
    // Strips are decoded whole, and a file may hold the picture in one.
    case wxBITMAP_TYPE_TIFF: return channels * sample;
    // The frame the GIF decoder composes, four bytes a pixel, and a copy.
    case wxBITMAP_TYPE_GIF: return 6;
    // Decoded whole, in the codec's planes and then interleaved.
    case tvBITMAP_TYPE_WEBP:
    case tvBITMAP_TYPE_HEIF: return 4 + 4 * sample;
    // The helper's libvips draws or decodes the whole picture and copies it
    // before sending it over.
    case tvBITMAP_TYPE_SVG:
    case tvBITMAP_TYPE_JXL: return 12;
    default: return 0;
    }
}

// The extra copies of the picture that turning it upright makes.
std::uint64_t TurningCopies(int orientation)
{
    switch (orientation)
    {
    case 2:
    case 3:
    case 4:
    case 6:
    case 8: return 1;
    // Turned, then mirrored: both copies at once.
    case 5:
    case 7: return 2;
    default: return 0;
    }
}

std::uint64_t WithWorking(std::uint64_t pixels, std::uint64_t bytesPerPixel)
{
    return pixels * bytesPerPixel + pixels * kWorkingEighths / 8;
}

// The first number in text after label, or 0.
std::uint64_t NumberAfter(const std::string& text, const std::string& label)
{
    const std::size_t at = text.find(label);
    if (at == std::string::npos)
        return 0;
    std::istringstream rest(text.substr(at + label.size()));
    std::uint64_t value = 0;
    rest >> value;
    return rest ? value : 0;
}

std::string ReadSmallFile(const std::string& path)
{
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return file ? text.str() : std::string();
}

// The path of this process's group in a hierarchy of /proc/self/cgroup, by
// the start of its line ("0::" for cgroup v2, ":memory:" for v1's memory
// controller); empty when it is not there.
std::string ControlGroupPath(const std::string& groups, const std::string& marker)
{
    std::istringstream lines(groups);
    std::string line;
    while (std::getline(lines, line))
    {
        const std::size_t at = line.find(marker);
        if (at != std::string::npos && (marker[0] != '0' || at == 0))
            return line.substr(at + marker.size());
    }
    return std::string();
}

// What the control groups this process is in still let it take, from its
// own group up to the root of the hierarchy as mounted (in a container,
// the container's own): the tightest of their limits, or 0 when none is
// set. Limits near 2^63 (cgroup v1's "none") and "max" (v2's) are none.
std::uint64_t ControlGroupRoom()
{
    constexpr std::uint64_t kNoLimit = std::uint64_t(1) << 60;
    const struct
    {
        const char* marker;
        const char* mount;
        const char* limit;
        const char* usage;
    } hierarchies[] = {
        {"0::", "/sys/fs/cgroup", "memory.max", "memory.current"},
        {":memory:", "/sys/fs/cgroup/memory", "memory.limit_in_bytes", "memory.usage_in_bytes"},
    };
    const std::string groups = ReadSmallFile("/proc/self/cgroup");
    std::uint64_t room = 0;
    for (const auto& hierarchy : hierarchies)
    {
        std::string group = ControlGroupPath(groups, hierarchy.marker);
        if (group.empty())
            continue;
        for (;;)
        {
            const std::string folder = hierarchy.mount + (group == "/" ? std::string() : group) + "/";
            const std::uint64_t limit = NumberAfter(ReadSmallFile(folder + hierarchy.limit), "");
            if (limit != 0 && limit < kNoLimit)
            {
                const std::uint64_t used = NumberAfter(ReadSmallFile(folder + hierarchy.usage), "");
                const std::uint64_t left = limit > used ? limit - used : 1;
                room = room == 0 ? left : std::min(room, left);
            }
            if (group == "/")
                break;
            const std::size_t slash = group.rfind('/');
            group = slash == 0 || slash == std::string::npos ? std::string("/") : group.substr(0, slash);
        }
    }
    return room;
}

std::uint64_t Estimate(const wxString& source, int type, const tvImageInfo& info, const wxSize& targetSize,
                       const wxString& typeName)
{
    const std::uint64_t sourcePixels = std::uint64_t(info.width) * std::uint64_t(info.height);
    const bool ownSize = targetSize.x < 1 || targetSize.y < 1;
    const std::uint64_t targetPixels =
        ownSize ? sourcePixels : std::uint64_t(targetSize.x) * std::uint64_t(targetSize.y);
    // The toolkit's picture: three bytes a pixel, and one more for alpha.
    const std::uint64_t pictureBytes = info.hasAlpha ? 4 : 3;

    // Reading: the readers of ours take the whole file in first.
    std::uint64_t reading = WithWorking(sourcePixels, pictureBytes * (1 + TurningCopies(info.orientation)) +
                                                          DecoderBytesPerPixel(type, info));
    if (IsOwnReaderType(type))
        reading += FileBytes(source);
    // Scaling: the picture read and the scaled one.
    const std::uint64_t scaling = ownSize ? 0 : (sourcePixels + targetPixels) * pictureBytes;
    // Writing: XPM takes a copy without alpha, and its colour reduction a
    // new picture and an index a pixel.
    std::uint64_t writing = WithWorking(targetPixels, pictureBytes);
    if (typeName == wxS("XPM"))
        writing += targetPixels * (info.hasAlpha ? 3 + 4 : 4);

    const bool helper = type == tvBITMAP_TYPE_SVG || type == tvBITMAP_TYPE_JXL;
    return kJobBytes + (helper ? kHelperProcessBytes : 0) + std::max({reading, scaling, writing});
}

} // namespace

std::uint64_t tvEstimateConversionMemory(const wxString& source, const wxSize& targetSize, const wxString& typeName,
                                         const tvTaskStage& stage)
{
    const bool ownSize = targetSize.x < 1 || targetSize.y < 1;
    return tvEstimateConversionMemory(
        source, ownSize ? tvSizeRequest() : tvSizeRequest{tvSizeRequest::Kind::Exact, targetSize}, typeName, stage);
}

std::uint64_t tvEstimateConversionMemory(const wxString& source, const tvSizeRequest& size, const wxString& typeName,
                                         const tvTaskStage& stage)
{
    int type = wxBITMAP_TYPE_INVALID;
    tvImageInfo info;
    if (typeName == wxS("INC") || !tvReadImageInfo(source, type, info, stage))
        return kJobBytes;
    if (size.kind == tvSizeRequest::Kind::Original)
        return Estimate(source, type, info, wxSize(), typeName);
    // The size as it will be, for a side that follows the picture's own;
    // one beyond the limit is refused before anything is decoded.
    const tvPixelSize target = tvResolveSize(size, wxSize(info.width, info.height));
    if (!tvIsConvertibleSize(target))
        return kJobBytes;
    return Estimate(source, type, info, wxSize(static_cast<int>(target.width), static_cast<int>(target.height)),
                    typeName);
}

std::uint64_t tvAvailableMemory()
{
    const std::string meminfo = ReadSmallFile("/proc/meminfo");
    std::uint64_t available = NumberAfter(meminfo, "MemAvailable:") * 1024;
    if (available == 0)
    {
        // Older kernels: free memory, which leaves out the caches that
        // could be dropped, so it errs on the safe side.
        const long pages = sysconf(_SC_AVPHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
        if (pages > 0 && pageSize > 0)
            available = std::uint64_t(pages) * std::uint64_t(pageSize);
    }
    const std::uint64_t room = ControlGroupRoom();
    if (room != 0)
        available = available == 0 ? room : std::min(available, room);
    return available;
}

std::uint64_t tvDefaultMemoryBudget(double share)
{
    const std::uint64_t available = tvAvailableMemory();
    if (available == 0)
        return std::uint64_t(1) << 30;
    return static_cast<std::uint64_t>(static_cast<double>(available) * std::clamp(share, 0.0, 1.0));
}
