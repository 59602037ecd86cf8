#include "engine/vipsreader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vips/vips.h>

#include "engine/imagetype.h"
#include "engine/orientation.h"
#include "engine/readersupport.h"

namespace {

// For progress only: of a reduction, the share that goes to turning a mask
// colour into opacity; of a thumbnail made from the whole picture, the
// share that goes to decoding it.
constexpr double kMaskShare = 0.1;
constexpr double kWholeShare = 0.6;

struct Unref
{
    void operator()(void* object) const
    {
        if (object)
            g_object_unref(object);
    }
};
using ImagePtr = std::unique_ptr<VipsImage, Unref>;
using SourcePtr = std::unique_ptr<VipsSource, Unref>;

// The loaders of the program's formats, by libvips' class names.
const char* const kTrustedLoaders[] = {"VipsForeignLoadJpeg", "VipsForeignLoadPng",  "VipsForeignLoadNsgif",
                                       "VipsForeignLoadTiff", "VipsForeignLoadWebp", "VipsForeignLoadHeif"};
const char* const kUntrustedLoaders[] = {"VipsForeignLoadSvg", "VipsForeignLoadJxl"};

bool g_untrustedAllowed = false;

void Silence(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

// libvips keeps its last error text for whoever asks; nobody here does.
bool Failed()
{
    vips_error_clear();
    return false;
}

// A source on the file, opened only when it is a regular, non-empty file:
// a FIFO would block, a device is no picture.
SourcePtr OpenSource(const wxString& path)
{
    const int fd = open(path.fn_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return SourcePtr();
    struct stat status;
    SourcePtr source;
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0)
        source.reset(vips_source_new_from_descriptor(fd));
    // The source keeps a descriptor of its own.
    close(fd);
    return source;
}

// Loads the file as type: the header at once, the pixels when they are
// asked for, top to bottom. A file that ends before its pixels do fails
// when they are read, as with the readers of ours, rather than showing a
// picture filled out with grey.
ImagePtr Load(VipsSource* source, int type)
{
    VipsImage* image = nullptr;
    const VipsAccess access = VIPS_ACCESS_SEQUENTIAL;
    const VipsFailOn failOn = VIPS_FAIL_ON_TRUNCATED;
    int failed = -1;
    switch (type)
    {
    case wxBITMAP_TYPE_JPEG:
        failed = vips_jpegload_source(source, &image, "access", access, "fail_on", failOn, nullptr);
        break;
    case wxBITMAP_TYPE_PNG:
        failed = vips_pngload_source(source, &image, "access", access, "fail_on", failOn, nullptr);
        break;
    case wxBITMAP_TYPE_GIF:
        failed = vips_gifload_source(source, &image, "access", access, "fail_on", failOn, nullptr);
        break;
    case wxBITMAP_TYPE_TIFF:
        failed = vips_tiffload_source(source, &image, "access", access, "fail_on", failOn, nullptr);
        break;
    case tvBITMAP_TYPE_WEBP:
        failed = vips_webpload_source(source, &image, "access", access, "fail_on", failOn, nullptr);
        break;
    case tvBITMAP_TYPE_HEIF:
        failed = vips_heifload_source(source, &image, "access", access, "fail_on", failOn, nullptr);
        break;
    case tvBITMAP_TYPE_SVG:
        failed = vips_svgload_source(source, &image, "access", access, "fail_on", failOn, nullptr);
        break;
    case tvBITMAP_TYPE_JXL:
        failed = vips_jxlload_source(source, &image, "access", access, "fail_on", failOn, nullptr);
        break;
    default: break;
    }
    if (failed)
    {
        Failed();
        return ImagePtr();
    }
    return ImagePtr(image);
}

wxSize StoredSize(const VipsImage* image)
{
    return wxSize(vips_image_get_width(image), vips_image_get_height(image));
}

// Runs one libvips operation on in, replacing it with the result.
template <typename Operation>
bool Apply(ImagePtr& in, Operation operation)
{
    VipsImage* out = nullptr;
    if (operation(in.get(), &out))
        return Failed();
    in.reset(out);
    return true;
}

// CMYK without a profile: its numbers name no particular colours, so they
// are taken at face value, as other programs take them: each of cyan,
// magenta and yellow takes away its share of red, green or blue, and black
// darkens all three.
bool CmykAtFaceValue(ImagePtr& image)
{
    return Apply(image,
                 [](VipsImage* in, VipsImage** out) {
                     return vips_cast(in, out, VIPS_FORMAT_UCHAR, "shift", TRUE, nullptr);
                 }) &&
           Apply(image,
                 [](VipsImage* in, VipsImage** out) { return vips_linear1(in, out, -1.0 / 255, 1.0, nullptr); }) &&
           [&image] {
               VipsImage* bands[2] = {nullptr, nullptr};
               if (vips_extract_band(image.get(), &bands[0], 0, "n", 3, nullptr) ||
                   vips_extract_band(image.get(), &bands[1], 3, nullptr))
               {
                   for (VipsImage* band : bands)
                       Unref()(band);
                   return Failed();
               }
               const ImagePtr ink(bands[0]), black(bands[1]);
               VipsImage* product = nullptr;
               if (vips_multiply(ink.get(), black.get(), &product, nullptr))
                   return Failed();
               image.reset(product);
               return true;
           }() &&
           Apply(image, [](VipsImage* in,
                           VipsImage** out) { return vips_linear1(in, out, 255.0, 0.5, "uchar", TRUE, nullptr); }) &&
           Apply(image, [](VipsImage* in, VipsImage** out) {
               return vips_copy(in, out, "interpretation", VIPS_INTERPRETATION_sRGB, nullptr);
           });
}

// Into sRGB, 8 bits a channel, three channels and an optional alpha. An
// embedded profile converts colours that are not sRGB; deeper samples are
// scaled, not cut.
bool ToEightBitSrgb(ImagePtr& image, bool colourManaged)
{
    const bool cmyk = vips_image_guess_interpretation(image.get()) == VIPS_INTERPRETATION_CMYK;
    const bool profiled = vips_image_get_typeof(image.get(), VIPS_META_ICC_NAME) != 0;
    if (!colourManaged && profiled)
    {
        const bool transformed = Apply(image, [](VipsImage* in, VipsImage** out) {
            return vips_icc_transform(in, out, "srgb", "embedded", TRUE, nullptr);
        });
        // A damaged profile leaves the colours as they are, as other viewers
        // do, but CMYK still needs turning into RGB below.
        if (!transformed && !cmyk)
            return false;
    }
    if (vips_image_guess_interpretation(image.get()) == VIPS_INTERPRETATION_CMYK && !CmykAtFaceValue(image))
        return false;
    if (vips_image_guess_interpretation(image.get()) != VIPS_INTERPRETATION_sRGB ||
        vips_image_get_format(image.get()) != VIPS_FORMAT_UCHAR)
        if (!Apply(image, [](VipsImage* in, VipsImage** out) {
                return vips_colourspace(in, out, VIPS_INTERPRETATION_sRGB, nullptr);
            }))
            return false;
    if (vips_image_get_format(image.get()) != VIPS_FORMAT_UCHAR &&
        !Apply(image, [](VipsImage* in, VipsImage** out) { return vips_cast_uchar(in, out, nullptr); }))
        return false;
    const int bands = vips_image_get_bands(image.get());
    if (bands > 4 &&
        !Apply(image, [](VipsImage* in, VipsImage** out) { return vips_extract_band(in, out, 0, "n", 4, nullptr); }))
        return false;
    return vips_image_get_bands(image.get()) >= 3;
}

// Rows of a picture computed at a time: 16, or fewer where each row of the
// result stands for many rows of a large source (a reduction, a
// thumbnail), so that a strip costs no more than about this many source
// pixels.
constexpr int kStripRows = 16;
constexpr std::uint64_t kSourcePixelsPerStrip = std::uint64_t(1) << 20;

int StripRows(const wxSize& source, int height)
{
    const std::uint64_t sourcePixelsPerRow = std::uint64_t(source.x) * std::uint64_t(source.y) / std::max(height, 1);
    const std::uint64_t rows = kSourcePixelsPerStrip / std::max<std::uint64_t>(sourcePixelsPerRow, 1);
    return static_cast<int>(std::clamp<std::uint64_t>(rows, 1, kStripRows));
}

// Computes the pixels strip by strip straight into a new wxImage, so a big
// picture is held once, not twice; the task is looked at between strips,
// which are small enough that a cancelled one stops soon.
bool CopyInto(VipsImage* picture, wxImage& image, const tvTaskStage& stage, int stripRows = kStripRows)
{
    const int width = vips_image_get_width(picture);
    const int height = vips_image_get_height(picture);
    const int bands = vips_image_get_bands(picture);
    const bool alpha = bands == 4;
    wxImage copy;
    if (!tvAllocateImage(copy, width, height, alpha))
        return false;
    std::unique_ptr<VipsRegion, Unref> region(vips_region_new(picture));
    unsigned char* rgb = copy.GetData();
    unsigned char* alphaOut = alpha ? copy.GetAlpha() : nullptr;
    for (int top = 0; top < height; top += stripRows)
    {
        if (stage.IsCancelled())
            return false;
        stage.SetProgress(static_cast<double>(top) / height);
        const VipsRect strip{0, top, width, std::min(stripRows, height - top)};
        if (vips_region_prepare(region.get(), &strip))
            return Failed();
        for (int y = strip.top; y < strip.top + strip.height; ++y)
        {
            const unsigned char* in = reinterpret_cast<const unsigned char*>(VIPS_REGION_ADDR(region.get(), 0, y));
            for (int x = 0; x < width; ++x, in += bands)
            {
                std::memcpy(rgb, in, 3);
                rgb += 3;
                if (alphaOut)
                    *alphaOut++ = in[3];
            }
        }
    }
    stage.SetProgress(1);
    image = copy;
    return true;
}

// The opacity a mask colour gives: none where a pixel has that colour,
// full elsewhere. Null when the memory is not there or the task is
// cancelled.
std::unique_ptr<unsigned char[]> OpacityOfMask(const wxImage& image, const tvTaskStage& stage)
{
    const std::size_t width = static_cast<std::size_t>(image.GetWidth());
    const std::size_t height = static_cast<std::size_t>(image.GetHeight());
    std::unique_ptr<unsigned char[]> opacity(new (std::nothrow) unsigned char[width * height]);
    if (!opacity)
        return opacity;
    const unsigned char red = image.GetMaskRed(), green = image.GetMaskGreen(), blue = image.GetMaskBlue();
    const unsigned char* rgb = image.GetData();
    unsigned char* out = opacity.get();
    tvRowProgress progress(stage, width, height);
    for (std::size_t y = 0; y < height; ++y)
    {
        if (!progress.Continue(y))
            return nullptr;
        for (std::size_t x = 0; x < width; ++x, rgb += 3)
            *out++ = rgb[0] == red && rgb[1] == green && rgb[2] == blue ? 0 : 255;
    }
    return opacity;
}

// The orientation libvips found in the header; HEIF pictures come out of
// their decoder upright already.
int Orientation(VipsImage* image, int type)
{
    return type == tvBITMAP_TYPE_HEIF ? 1 : vips_image_get_orientation(image);
}

// Blocks of a megabyte and more, rows of big pictures and every picture,
// are mapped from the system on their own.
constexpr int kMmapThreshold = 1 << 20;

} // namespace

bool tvStartVips(bool allowUntrusted)
{
    static std::once_flag once;
    static bool started = false;
    std::call_once(once, [allowUntrusted] {
        // A picture's memory goes back to the system when it is freed: by
        // default the allocator raises this threshold after the first large
        // free, and from then on keeps pictures in each worker thread's
        // arena, where the next picture on another thread cannot use them.
        mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
        if (vips_init("tavolux") != 0)
            return;
        g_log_set_handler("VIPS", static_cast<GLogLevelFlags>(G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL), Silence, nullptr);
        // A changed file must be read anew, and nothing kept for later.
        vips_cache_set_max(0);
        vips_operation_block_set("VipsForeignLoad", TRUE);
        for (const char* loader : kTrustedLoaders)
            vips_operation_block_set(loader, FALSE);
        g_untrustedAllowed = allowUntrusted;
        if (allowUntrusted)
            for (const char* loader : kUntrustedLoaders)
                vips_operation_block_set(loader, FALSE);
        started = true;
    });
    return started;
}

void tvSetVipsThreadsPerPicture(int threads)
{
    if (tvStartVips())
        vips_concurrency_set(threads);
}

bool tvVipsReadsType(int type)
{
    switch (type)
    {
    case wxBITMAP_TYPE_JPEG:
    case wxBITMAP_TYPE_PNG:
    case wxBITMAP_TYPE_GIF:
    case wxBITMAP_TYPE_TIFF:
    case tvBITMAP_TYPE_WEBP:
    case tvBITMAP_TYPE_HEIF: return true;
    case tvBITMAP_TYPE_SVG:
    case tvBITMAP_TYPE_JXL: return g_untrustedAllowed;
    default: return false;
    }
}

bool tvVipsReadSize(const wxString& path, int type, std::uint64_t maxPixels, wxSize& upright)
{
    if (!tvStartVips() || !tvVipsReadsType(type))
        return false;
    const SourcePtr source = OpenSource(path);
    const ImagePtr image = source ? Load(source.get(), type) : ImagePtr();
    if (!image)
        return false;
    const wxSize stored = StoredSize(image.get());
    if (!tvFitsPixelLimit(stored.x, stored.y, maxPixels))
        return false;
    upright = tvUprightSize(stored, Orientation(image.get(), type));
    return true;
}

bool tvVipsReadInfo(const wxString& path, int type, std::uint64_t maxPixels, tvImageInfo& info)
{
    if (!tvStartVips() || !tvVipsReadsType(type))
        return false;
    const SourcePtr source = OpenSource(path);
    const ImagePtr image = source ? Load(source.get(), type) : ImagePtr();
    if (!image)
        return false;
    const wxSize stored = StoredSize(image.get());
    if (!tvFitsPixelLimit(stored.x, stored.y, maxPixels))
        return false;
    VipsImage* header = image.get();
    info = tvImageInfo();
    info.width = stored.x;
    info.height = stored.y;
    info.hasAlpha = vips_image_hasalpha(header) != 0;
    info.channels = vips_image_get_bands(header);
    info.bytesPerSample = static_cast<int>(std::max<guint64>(vips_format_sizeof(vips_image_get_format(header)), 1));
    int interlaced = 0;
    info.interlaced = vips_image_get_typeof(header, "interlaced") != 0 &&
                      vips_image_get_int(header, "interlaced", &interlaced) == 0 && interlaced != 0;
    info.orientation = Orientation(header, type);
    vips_error_clear();
    return true;
}

bool tvVipsDecode(const wxString& path, int type, std::uint64_t maxPixels, wxImage& image, const tvTaskStage& stage)
{
    if (!tvStartVips() || !tvVipsReadsType(type))
        return false;
    const SourcePtr source = OpenSource(path);
    ImagePtr picture = source ? Load(source.get(), type) : ImagePtr();
    if (!picture)
        return false;
    const wxSize stored = StoredSize(picture.get());
    const int orientation = Orientation(picture.get(), type);
    wxImage decoded;
    if (!tvFitsPixelLimit(stored.x, stored.y, maxPixels) || !ToEightBitSrgb(picture, false) ||
        !CopyInto(picture.get(), decoded, stage) || stage.IsCancelled())
        return false;
    // Turned here rather than by libvips, which would need the whole
    // picture decoded once more to turn it; the task is looked at once more
    // first, since turning a large picture takes a moment.
    tvTurnUpright(decoded, orientation);
    image = decoded;
    return true;
}

bool tvVipsReduce(const wxImage& image, const wxSize& target, wxImage& reduced, const tvTaskStage& stage)
{
    if (!tvStartVips() || !image.IsOk() || target.x < 1 || target.y < 1 || target.x > image.GetWidth() ||
        target.y > image.GetHeight())
        return false;
    if (image.GetSize() == target)
    {
        reduced = image;
        return true;
    }
    const int width = image.GetWidth(), height = image.GetHeight();
    const std::size_t pixels = std::size_t(width) * std::size_t(height);
    // The toolkit's pixels are read in place; its alpha, or the opacity its
    // mask colour gives, lies apart and joins them as a fourth band.
    std::unique_ptr<unsigned char[]> maskOpacity;
    const unsigned char* alphaData = image.GetAlpha();
    if (image.HasMask() && !alphaData)
    {
        maskOpacity = OpacityOfMask(image, stage.Part(0.0, kMaskShare));
        if (!maskOpacity)
            return false;
        alphaData = maskOpacity.get();
    }
    ImagePtr picture(vips_image_new_from_memory(image.GetData(), pixels * 3, width, height, 3, VIPS_FORMAT_UCHAR));
    if (!picture)
        return Failed();
    const bool alpha = alphaData != nullptr;
    if (alpha)
    {
        const ImagePtr opacity(vips_image_new_from_memory(alphaData, pixels, width, height, 1, VIPS_FORMAT_UCHAR));
        VipsImage* joined = nullptr;
        if (!opacity || vips_bandjoin2(picture.get(), opacity.get(), &joined, nullptr))
            return Failed();
        picture.reset(joined);
        // Colours of transparent pixels must not bleed into their neighbours.
        if (!Apply(picture, [](VipsImage* in, VipsImage** out) { return vips_premultiply(in, out, nullptr); }))
            return false;
    }
    const double hscale = double(target.x) / width, vscale = double(target.y) / height;
    if (!Apply(picture, [hscale, vscale](VipsImage* in, VipsImage** out) {
            return vips_resize(in, out, hscale, "vscale", vscale, nullptr);
        }))
        return false;
    if (alpha && !Apply(picture, [](VipsImage* in, VipsImage** out) { return vips_unpremultiply(in, out, nullptr); }))
        return false;
    if (!Apply(picture, [](VipsImage* in, VipsImage** out) { return vips_cast_uchar(in, out, nullptr); }) ||
        StoredSize(picture.get()) != target)
        return false;
    wxImage shrunk;
    if (!CopyInto(picture.get(), shrunk, stage.Part(maskOpacity ? kMaskShare : 0.0, 1.0),
                  StripRows(image.GetSize(), target.y)))
        return false;
    reduced = shrunk;
    return true;
}

bool tvVipsDecodeReduced(const wxString& path, int type, std::uint64_t maxPixels, const wxSize& box, wxImage& image,
                         wxSize& upright, const tvTaskStage& stage)
{
    if (!tvStartVips() || !tvVipsReadsType(type))
        return false;
    SourcePtr source = OpenSource(path);
    const ImagePtr header = source ? Load(source.get(), type) : ImagePtr();
    if (!header)
        return false;
    const wxSize stored = StoredSize(header.get());
    if (!tvFitsPixelLimit(stored.x, stored.y, maxPixels))
        return false;
    const int orientation = Orientation(header.get(), type);
    const wxSize full = tvUprightSize(stored, orientation);
    const wxSize target = tvFitInBox(full, box);

    wxImage decoded;
    if (vips_image_guess_interpretation(header.get()) == VIPS_INTERPRETATION_CMYK)
    {
        // Thumbnails would read CMYK without a profile through a press
        // profile, and turn CMYK into sRGB by a way of their own that
        // clips what a profile gives (a teal comes out without any red).
        // The whole picture reads them as the conversion does, and is
        // shrunk afterwards. Such files are rare.
        wxImage whole;
        if (!tvVipsDecode(path, type, maxPixels, whole, stage.Part(0.0, kWholeShare)) ||
            !tvVipsReduce(whole, target, decoded, stage.Part(kWholeShare, 1.0)))
            return false;
    }
    else
    {
        // Thumbnails shrink while decoding where the format allows and
        // convert CMYK to sRGB. The colours of an embedded RGB profile are
        // converted only when there is a profile to export to. Their own
        // fail_on does not reach the loader of a source; the loader's
        // options do. The thumbnail is made as the picture is stored and
        // turned upright here: libvips would decode all of it into memory
        // first, inside the call, where no task can stop it.
        const bool profiled = vips_image_get_typeof(header.get(), VIPS_META_ICC_NAME) != 0;
        const wxSize storedTarget = tvUprightSize(target, orientation);
        source = OpenSource(path);
        VipsImage* thumbnail = nullptr;
        if (!source || vips_thumbnail_source(source.get(), &thumbnail, storedTarget.x, "height", storedTarget.y, "size",
                                             VIPS_SIZE_FORCE, "no_rotate", TRUE, "option_string", "fail_on=truncated",
                                             "export_profile", profiled ? "srgb" : nullptr, nullptr))
            return Failed();
        ImagePtr reduced(thumbnail);
        if (StoredSize(reduced.get()) != storedTarget || !ToEightBitSrgb(reduced, true) ||
            !CopyInto(reduced.get(), decoded, stage, StripRows(stored, storedTarget.y)))
            return false;
        tvTurnUpright(decoded, orientation);
    }
    image = decoded;
    upright = full;
    return true;
}
