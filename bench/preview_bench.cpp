// Preview rendering speed and memory: the image plug-in against libvips' own
// thumbnail call in this same process, for each format the program reads,
// from pictures generated at start-up; for JPEG also against the toolkit's
// reduced decode, which the plug-in used before.
//
// Run with `make bench`, or directly: build/bench/preview_bench
// [--benchmark_repetitions=3 ...]. Without a display it restarts itself
// under a virtual X server.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <vips/vips.h>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/init.h>

#include "benchsupport.h"
#include "engine/decodehelper.h"
#include "engine/imagereader.h"
#include "engine/readersupport.h"
#include "filebrowser/browseimage.h"
#include "support/photograph.h"

wxIMPLEMENT_APP_NO_MAIN(wxApp);

namespace {

using bench::Clock;
using bench::Mean;
using bench::Milliseconds;
using bench::PeakRssMegabytes;
using bench::RecordIteration;

const wxRect kPreviewRect(0, 0, 200, 200);
// The box the plug-in draws in: the preview less its frame.
const int kThumbnailSide = 196;

// How a benchmark input is made from the generated photograph.
enum class Maker
{
    // The toolkit's writer of that type.
    Toolkit,
    // libvips, the file name's extension choosing the saver (with options
    // in brackets).
    Vips,
    // The toolkit's XPM writer, from the GIF's 256 colours.
    XpmFromGif,
    // A drawing of many shapes.
    Drawing,
};

struct Input
{
    const char* label;
    const char* name;
    int width;
    int height;
    Maker maker;
    // libvips' saver options, for Maker::Vips.
    const char* options;
};

// HEIC at 6 MP: the HEVC encoder takes most of a minute of a loaded
// machine's time for 12 MP of noisy photograph.
const Input kInputs[] = {
    {"jpeg_12mp", "photo12.jpg", 4000, 3000, Maker::Toolkit, ""},
    {"jpeg_24mp", "photo24.jpg", 6000, 4000, Maker::Toolkit, ""},
    {"png_12mp", "photo12.png", 4000, 3000, Maker::Toolkit, ""},
    {"tiff_12mp", "photo12.tif", 4000, 3000, Maker::Vips, ""},
    {"bmp_12mp", "photo12.bmp", 4000, 3000, Maker::Toolkit, ""},
    {"pnm_12mp", "photo12.ppm", 4000, 3000, Maker::Vips, ""},
    {"gif_12mp", "photo12.gif", 4000, 3000, Maker::Vips, ""},
    {"webp_12mp", "photo12.webp", 4000, 3000, Maker::Vips, "[Q=85]"},
    {"avif_12mp", "photo12.avif", 4000, 3000, Maker::Vips, "[Q=60,compression=av1,effort=0]"},
    {"heic_6mp", "photo6.heic", 3000, 2000, Maker::Vips, "[Q=60,compression=hevc]"},
    {"svg_12mp", "drawing.svg", 4000, 3000, Maker::Drawing, ""},
    {"xpm_12mp", "photo12.xpm", 4000, 3000, Maker::XpmFromGif, ""},
};

const Input& kJpeg24 = kInputs[1];

std::string g_dir;

std::string PathOf(const Input& input)
{
    return g_dir + "/" + input.name;
}

std::string DrawingSvg(int width, int height)
{
    std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(width) + "' height='" +
                      std::to_string(height) +
                      "'><defs><linearGradient id='g'><stop offset='0' stop-color='#f80'/>"
                      "<stop offset='1' stop-color='#08f'/></linearGradient></defs>"
                      "<rect width='100%' height='100%' fill='url(#g)'/>";
    for (int i = 0; i < 400; ++i)
    {
        const int x = (i * 7919) % width;
        const int y = (i * 104729) % height;
        const char* const digits = "0123456789abcdef";
        svg += "<circle cx='" + std::to_string(x) + "' cy='" + std::to_string(y) + "' r='" +
               std::to_string(40 + i % 200) + "' fill='#" + digits[i % 16] + "4" + digits[i % 7] +
               "' fill-opacity='0.5' stroke='black' stroke-width='3'/>";
    }
    return svg + "</svg>";
}

// The source for libvips' savers: the photograph as the toolkit wrote it.
std::string SourcePngOf(const Input& input)
{
    return g_dir + "/source" + std::to_string(input.width) + "x" + std::to_string(input.height) + ".png";
}

bool MakeInput(const Input& input)
{
    const std::string path = PathOf(input);
    const wxString wxPath = wxString::FromUTF8(path);
    switch (input.maker)
    {
    case Maker::Toolkit:
    {
        wxImage image = MakePhotograph(input.width, input.height);
        image.SetOption(wxIMAGE_OPTION_QUALITY, 90);
        return image.SaveFile(wxPath);
    }
    case Maker::Vips:
    {
        const std::string source = SourcePngOf(input);
        if (access(source.c_str(), F_OK) != 0 &&
            !MakePhotograph(input.width, input.height).SaveFile(wxString::FromUTF8(source), wxBITMAP_TYPE_PNG))
            return false;
        VipsImage* image = vips_image_new_from_file(source.c_str(), nullptr);
        if (!image)
            return false;
        const bool saved = vips_image_write_to_file(image, (path + input.options).c_str(), nullptr) == 0;
        g_object_unref(image);
        return saved;
    }
    case Maker::XpmFromGif:
    {
        wxImage image;
        return image.LoadFile(wxString::FromUTF8(g_dir + "/photo12.gif"), wxBITMAP_TYPE_GIF) &&
               image.SaveFile(wxPath, wxBITMAP_TYPE_XPM);
    }
    case Maker::Drawing:
    {
        std::ofstream out(path, std::ios::binary);
        out << DrawingSvg(input.width, input.height);
        return static_cast<bool>(out.flush());
    }
    }
    return false;
}

// Runs in a child process, so that its memory does not count towards the
// figures of this one, and before this process starts libvips.
bool GenerateInputs()
{
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0)
    {
        wxInitializer toolkit;
        wxInitAllImageHandlers();
        if (vips_init("tavolux-bench") != 0)
            _exit(1);
        for (const Input& input : kInputs)
            if (!MakeInput(input))
            {
                std::fprintf(stderr, "Could not make %s\n", input.name);
                _exit(1);
            }
        _exit(0);
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Read system calls this process has made so far.
long long ReadCalls()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "syscr:")
            return value;
    return -1;
}

// One preview with nothing cached: load, scale, draw, fill a new entry.
// The file's full size in *original.
bool RenderOnce(wxFileBrowserPluginImage& plugin, const wxString& path, wxBitmap& bitmap, wxSize* original)
{
    wxFileBrowserCacheItem* item = nullptr;
    wxMemoryDC dc(bitmap);
    const bool rendered = plugin.RenderPreview(nullptr, path, dc, kPreviewRect, &item);
    dc.SelectObject(wxNullBitmap);
    if (auto* image = wxDynamicCast(item, wxFileBrowserCacheItemImage))
        *original = image->GetOriginalSize();
    delete item;
    return rendered;
}

// libvips' own thumbnail of path, fitted in the plug-in's box, to memory.
bool VipsThumbnail(const std::string& path)
{
    VipsImage* thumbnail = nullptr;
    if (vips_thumbnail(path.c_str(), &thumbnail, kThumbnailSide, "height", kThumbnailSide, nullptr) != 0)
    {
        vips_error_clear();
        return false;
    }
    size_t size = 0;
    void* pixels = vips_image_write_to_memory(thumbnail, &size);
    g_object_unref(thumbnail);
    benchmark::DoNotOptimize(pixels);
    g_free(pixels);
    return pixels != nullptr;
}

void BM_Preview(benchmark::State& state, const Input* input)
{
    const wxString path = wxString::FromUTF8(PathOf(*input));
    wxFileBrowserPluginImage plugin;
    wxBitmap bitmap(kPreviewRect.width, kPreviewRect.height, 24);
    wxSize original;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        if (!RenderOnce(plugin, path, bitmap, &original))
        {
            state.SkipWithError("not rendered");
            break;
        }
        RecordIteration(state, std::string("preview ") + input->label, Milliseconds(Clock::now() - start));
    }
    if (original != wxSize(input->width, input->height))
        state.SkipWithError("wrong original size");
}

// Drawing again from an up-to-date entry.
void BM_PreviewCacheHit(benchmark::State& state, const Input* input)
{
    const wxString path = wxString::FromUTF8(PathOf(*input));
    wxFileBrowserPluginImage plugin;
    wxBitmap bitmap(kPreviewRect.width, kPreviewRect.height, 24);
    wxFileBrowserCacheItem* item = nullptr;
    {
        wxMemoryDC dc(bitmap);
        plugin.RenderPreview(nullptr, path, dc, kPreviewRect, &item);
        dc.SelectObject(wxNullBitmap);
    }
    wxFileBrowserCacheItem* const first = item;

    // Reading the counter costs reads of its own.
    const long long calibration = ReadCalls();
    const long long readsBefore = ReadCalls();
    for (auto _ : state)
    {
        wxMemoryDC dc(bitmap);
        plugin.RenderPreview(nullptr, path, dc, kPreviewRect, &item);
        dc.SelectObject(wxNullBitmap);
    }
    const long long reads = ReadCalls() - readsBefore - (readsBefore - calibration);
    if (item != first)
        state.SkipWithError("the entry was replaced");
    state.counters["reads_per_render"] =
        benchmark::Counter(static_cast<double>(reads) / static_cast<double>(state.iterations()));
    delete item;
}

// The program keeps SVG, JPEG XL, PNM and ImageMagick's loaders out of
// this process; the reference may use any loader libvips has, as a program
// built on libvips alone would.
void AllowEveryVipsLoader()
{
    vips_operation_block_set("VipsForeignLoad", FALSE);
}

void BM_VipsThumbnail(benchmark::State& state, const Input* input)
{
    AllowEveryVipsLoader();
    const std::string path = PathOf(*input);
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        if (!VipsThumbnail(path))
        {
            state.SkipWithError("libvips cannot read this format");
            break;
        }
        RecordIteration(state, std::string("vips ") + input->label, Milliseconds(Clock::now() - start));
    }
}

// The toolkit's JPEG decoder at the strongest reduction (1/2 to 1/8) that
// still covers the preview, then a box average to the preview's size, the
// header read first to know the reduction.
void BM_ToolkitReducedJpeg(benchmark::State& state, const Input* input)
{
    const wxString path = wxString::FromUTF8(PathOf(*input));
    const wxSize box(kThumbnailSide, kThumbnailSide);
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        wxSize full;
        if (!tvReadImageSize(path, full))
        {
            state.SkipWithError("no header");
            break;
        }
        const wxSize target = tvFitInBox(full, box);
        int reduction = 8;
        const auto reduced = [&full](int by) {
            return wxSize((full.x + by - 1) / by, (full.y + by - 1) / by);
        };
        while (reduction > 1 && (reduced(reduction).x < target.x || reduced(reduction).y < target.y))
            reduction /= 2;
        wxImage image;
        image.SetOption(wxIMAGE_OPTION_MAX_WIDTH, reduced(reduction).x);
        image.SetOption(wxIMAGE_OPTION_MAX_HEIGHT, reduced(reduction).y);
        if (!image.LoadFile(path, wxBITMAP_TYPE_JPEG))
        {
            state.SkipWithError("not loaded");
            break;
        }
        const wxImage scaled = image.Scale(target.x, target.y, wxIMAGE_QUALITY_BOX_AVERAGE);
        benchmark::DoNotOptimize(scaled.GetData());
        RecordIteration(state, std::string("toolkit ") + input->label, Milliseconds(Clock::now() - start));
    }
}

void RegisterBenchmarks()
{
    for (const Input& input : kInputs)
        bench::RegisterTimed(std::string("Preview/") + input.label, BM_Preview, &input);
    benchmark::RegisterBenchmark("PreviewCacheHit/jpeg_24mp", BM_PreviewCacheHit, &kJpeg24)
        ->Unit(benchmark::kMicrosecond);
    for (const Input& input : kInputs)
        if (std::strstr(input.name, ".jpg"))
            bench::RegisterTimed(std::string("ToolkitReducedJpeg/") + input.label, BM_ToolkitReducedJpeg, &input);
    // Last: it lifts the program's restrictions on libvips' loaders.
    for (const Input& input : kInputs)
        bench::RegisterTimed(std::string("VipsThumbnail/") + input.label, BM_VipsThumbnail, &input);
}

// Runs this program again as a child that makes one preview and reports
// its peak memory. A child's peak as the kernel reports it includes what
// its parent held when it was started, so the children are started by this
// helper, forked while the program was still small.
class PeakSpawner
{
public:
    bool Start()
    {
        int requests[2], replies[2];
        if (pipe(requests) != 0 || pipe(replies) != 0)
            return false;
        m_pid = fork();
        if (m_pid < 0)
            return false;
        if (m_pid == 0)
        {
            close(requests[1]);
            close(replies[0]);
            Serve(requests[0], replies[1]);
            _exit(0);
        }
        close(requests[0]);
        close(replies[1]);
        m_requests = fdopen(requests[1], "w");
        m_replies = fdopen(replies[0], "r");
        return m_requests && m_replies;
    }

    // The peak in kilobytes of "preview_bench what path"; 0 when it failed.
    long PeakKilobytes(const std::string& what, const std::string& path)
    {
        std::fprintf(m_requests, "%s\n%s\n", what.c_str(), path.c_str());
        std::fflush(m_requests);
        long kilobytes = 0;
        return std::fscanf(m_replies, "%ld", &kilobytes) == 1 ? kilobytes : 0;
    }

    void Stop()
    {
        if (m_requests)
            std::fclose(m_requests);
        if (m_replies)
            std::fclose(m_replies);
        if (m_pid > 0)
            waitpid(m_pid, nullptr, 0);
        m_requests = m_replies = nullptr;
        m_pid = -1;
    }

private:
    static void Serve(int requestFd, int replyFd)
    {
        std::FILE* requests = fdopen(requestFd, "r");
        std::FILE* replies = fdopen(replyFd, "w");
        char what[64], path[4096];
        while (std::fgets(what, sizeof what, requests) && std::fgets(path, sizeof path, requests))
        {
            what[std::strcspn(what, "\n")] = '\0';
            path[std::strcspn(path, "\n")] = '\0';
            const bench::ChildRun run = bench::RunChild("/proc/self/exe", {"preview_bench", what, path}, "/dev/null");
            std::fprintf(replies, "%ld\n", run.succeeded ? static_cast<long>(run.usage.ru_maxrss) : 0L);
            std::fflush(replies);
        }
    }

    pid_t m_pid = -1;
    std::FILE* m_requests = nullptr;
    std::FILE* m_replies = nullptr;
};

PeakSpawner g_spawner;

void PrintSummary()
{
    std::printf("\nMean per preview (all repetitions), plug-in against libvips' thumbnail in this process:\n");
    std::printf("  %-10s %10s %10s %7s\n", "", "plug-in", "libvips", "ratio");
    for (const Input& input : kInputs)
    {
        const double preview = Mean(std::string("preview ") + input.label);
        const double vips = Mean(std::string("vips ") + input.label);
        if (preview > 0 && vips > 0)
            std::printf("  %-10s %7.1f ms %7.1f ms %7.2f\n", input.label, preview, vips, preview / vips);
        else if (preview > 0)
            std::printf("  %-10s %7.1f ms %10s\n", input.label, preview, "-");
    }
    std::printf("\nJPEG, the toolkit's reduced decode and box average against the plug-in:\n");
    for (const Input& input : kInputs)
    {
        const double toolkit = Mean(std::string("toolkit ") + input.label);
        const double preview = Mean(std::string("preview ") + input.label);
        if (toolkit > 0 && preview > 0)
            std::printf("  %-10s %7.1f ms %7.1f ms %7.2f\n", input.label, toolkit, preview, toolkit / preview);
    }

    const std::string photo = PathOf(kJpeg24);
    const long started = g_spawner.PeakKilobytes("--peak-of-preview", "");
    const long previewed = g_spawner.PeakKilobytes("--peak-of-preview", photo);
    const long vipsStarted = g_spawner.PeakKilobytes("--peak-of-vips", "");
    const long vipsThumbnail = g_spawner.PeakKilobytes("--peak-of-vips", photo);
    std::printf("\nPeak memory of a process making one preview of the 24 MP photograph:\n"
                "  plug-in         %5ld MB (%ld MB after start-up alone)\n"
                "  libvips         %5ld MB (%ld MB after start-up alone)\n",
                previewed / 1024, started / 1024, vipsThumbnail / 1024, vipsStarted / 1024);
}

// The child's side of PeakSpawner::PeakKilobytes: exits 0 when the preview
// (or the start alone, for an empty path) succeeded.
int RunPeakChild(int argc, char** argv)
{
    const std::string what = argv[1];
    const std::string path = argc > 2 ? argv[2] : "";
    if (what == "--peak-of-vips")
    {
        if (!tvStartImageReaders())
            return 1;
        AllowEveryVipsLoader();
        return path.empty() || VipsThumbnail(path) ? 0 : 1;
    }
    int toolkitArgc = 1;
    if (!wxEntryStart(toolkitArgc, argv))
        return 1;
    wxInitAllImageHandlers();
    tvSetDecodeHelperPath(wxString::FromUTF8(TAVOLUX_DECODE_HELPER));
    bool ok = tvStartImageReaders();
    if (ok && !path.empty())
    {
        wxFileBrowserPluginImage plugin;
        wxBitmap bitmap(kPreviewRect.width, kPreviewRect.height, 24);
        wxSize original;
        ok = RenderOnce(plugin, wxString::FromUTF8(path), bitmap, &original);
    }
    wxEntryCleanup();
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strncmp(argv[1], "--peak-of-", 10) == 0)
        return RunPeakChild(argc, argv);
    if (!bench::Start(&argc, argv, bench::Display::Needed, "tavolux-bench", &g_dir))
        return 1;
    // The helper ends before the folder goes, whatever happens below.
    struct StopSpawner
    {
        ~StopSpawner() { g_spawner.Stop(); }
    } stopSpawner;
    if (!g_spawner.Start())
    {
        std::perror("fork");
        return 1;
    }

    std::printf("Generating inputs in %s ...\n", g_dir.c_str());
    std::fflush(stdout);
    if (!GenerateInputs())
    {
        std::fprintf(stderr, "Could not generate the input images\n");
        return 1;
    }

    if (!wxEntryStart(argc, argv))
    {
        std::fprintf(stderr, "The toolkit could not start (no display?)\n");
        return 1;
    }
    wxInitAllImageHandlers();
    tvSetDecodeHelperPath(wxString::FromUTF8(TAVOLUX_DECODE_HELPER));
    if (!tvStartImageReaders())
    {
        std::fprintf(stderr, "libvips could not start\n");
        return 1;
    }

    bench::RunBenchmarks(RegisterBenchmarks, PrintSummary);

    wxEntryCleanup();
    return 0;
}
