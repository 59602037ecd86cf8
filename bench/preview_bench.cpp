// Preview rendering speed and memory: the image plug-in against a full decode
// and against vipsthumbnail, for large photographs generated at start-up.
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

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/init.h>

#include "benchsupport.h"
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

struct Input
{
    const char* label;
    const char* name;
    int width;
    int height;
};

const Input kInputs[] = {
    {"jpeg_12mp", "photo12.jpg", 4000, 3000},
    {"jpeg_24mp", "photo24.jpg", 6000, 4000},
    {"png_12mp", "photo12.png", 4000, 3000},
};

std::string g_dir;

std::string PathOf(const Input& input)
{
    return g_dir + "/" + input.name;
}

// Runs in a child process, so that its memory does not count towards the
// figures of this one.
bool GenerateInputs()
{
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0)
    {
        wxInitializer toolkit;
        wxInitAllImageHandlers();
        for (const Input& input : kInputs)
        {
            wxImage image = MakePhotograph(input.width, input.height);
            const wxString path = wxString::FromUTF8(PathOf(input));
            const bool jpeg = path.EndsWith(".jpg");
            if (jpeg)
                image.SetOption(wxIMAGE_OPTION_QUALITY, 90);
            if (!image.SaveFile(path, jpeg ? wxBITMAP_TYPE_JPEG : wxBITMAP_TYPE_PNG))
                _exit(1);
        }
        _exit(0);
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Starts vipsthumbnail for us. A child's peak memory as the kernel reports
// it includes what its parent held when it was started, so the children are
// started by this helper, forked while the program was still small.
class Spawner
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

    // Runs "vipsthumbnail in -s 196 -o out"; false when it failed.
    bool Run(const std::string& in, const std::string& out, double* milliseconds, long* peakKilobytes)
    {
        std::fprintf(m_requests, "%s\n%s\n", in.c_str(), out.c_str());
        std::fflush(m_requests);
        int ok = 0;
        return std::fscanf(m_replies, "%d %lf %ld", &ok, milliseconds, peakKilobytes) == 3 && ok;
    }

    void Stop()
    {
        if (m_requests)
            std::fclose(m_requests);
        if (m_replies)
            std::fclose(m_replies);
        if (m_pid > 0)
            waitpid(m_pid, nullptr, 0);
    }

private:
    static void Serve(int requestFd, int replyFd)
    {
        std::FILE* requests = fdopen(requestFd, "r");
        std::FILE* replies = fdopen(replyFd, "w");
        char in[4096], out[4096];
        while (std::fgets(in, sizeof in, requests) && std::fgets(out, sizeof out, requests))
        {
            in[std::strcspn(in, "\n")] = '\0';
            out[std::strcspn(out, "\n")] = '\0';
            const bench::ChildRun run =
                bench::RunChild("vipsthumbnail", {"vipsthumbnail", in, "-s", "196", "-o", out}, "/dev/null");
            std::fprintf(replies, "%d %f %ld\n", run.succeeded ? 1 : 0, run.milliseconds,
                         static_cast<long>(run.usage.ru_maxrss));
            std::fflush(replies);
        }
    }

    pid_t m_pid = -1;
    std::FILE* m_requests = nullptr;
    std::FILE* m_replies = nullptr;
};

Spawner g_spawner;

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

// The plug-in with nothing cached: load, scale, draw, fill a new entry.
void BM_Preview(benchmark::State& state, const Input* input)
{
    const wxString path = wxString::FromUTF8(PathOf(*input));
    wxFileBrowserPluginImage plugin;
    wxBitmap bitmap(kPreviewRect.width, kPreviewRect.height, 24);
    wxSize original;
    for (auto _ : state)
    {
        wxFileBrowserCacheItem* item = nullptr;
        const Clock::time_point start = Clock::now();
        {
            wxMemoryDC dc(bitmap);
            const bool rendered = plugin.RenderPreview(nullptr, path, dc, kPreviewRect, &item);
            dc.SelectObject(wxNullBitmap);
            if (!rendered)
            {
                state.SkipWithError("not rendered");
                break;
            }
        }
        const double elapsed = Milliseconds(Clock::now() - start);
        RecordIteration(state, std::string("preview ") + input->label, elapsed);
        if (auto* image = wxDynamicCast(item, wxFileBrowserCacheItemImage))
            original = image->GetOriginalSize();
        delete item;
    }
    if (original != wxSize(input->width, input->height))
        state.SkipWithError("wrong original size");
    state.counters["peak_rss_MB"] = PeakRssMegabytes();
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

// What the plug-in would cost without the reduced JPEG decode.
void BM_FullDecodeAndScale(benchmark::State& state, const Input* input)
{
    const wxString path = wxString::FromUTF8(PathOf(*input));
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        wxImage image;
        if (!image.LoadFile(path, wxBITMAP_TYPE_JPEG))
        {
            state.SkipWithError("not loaded");
            break;
        }
        const double factor = 196.0 / std::max(image.GetWidth(), image.GetHeight());
        wxImage scaled = image.Scale(static_cast<int>(image.GetWidth() * factor),
                                     static_cast<int>(image.GetHeight() * factor), wxIMAGE_QUALITY_NORMAL);
        benchmark::DoNotOptimize(scaled.GetData());
        state.SetIterationTime(Milliseconds(Clock::now() - start) / 1000.0);
    }
    state.counters["peak_rss_MB"] = PeakRssMegabytes();
}

// vipsthumbnail as a child process, start-up included, writing its
// thumbnail to a file.
void BM_Vipsthumbnail(benchmark::State& state, const Input* input)
{
    const std::string out = g_dir + "/thumbnail.jpg";
    long peakKilobytes = 0;
    for (auto _ : state)
    {
        double elapsed = 0;
        long kilobytes = 0;
        if (!g_spawner.Run(PathOf(*input), out, &elapsed, &kilobytes))
        {
            state.SkipWithError("vipsthumbnail failed (is libvips-tools installed?)");
            break;
        }
        RecordIteration(state, std::string("vipsthumbnail ") + input->label, elapsed);
        peakKilobytes = std::max(peakKilobytes, kilobytes);
    }
    state.counters["child_peak_rss_MB"] = static_cast<double>(peakKilobytes / 1024);
}

void RegisterBenchmarks()
{
    // The plug-in first: the process's peak memory then still tells its
    // own cost.
    for (const Input& input : kInputs)
        bench::RegisterTimed(std::string("Preview/") + input.label, BM_Preview, &input);
    benchmark::RegisterBenchmark("PreviewCacheHit/jpeg_24mp", BM_PreviewCacheHit, &kInputs[1])
        ->Unit(benchmark::kMicrosecond);
    for (const Input& input : kInputs)
        bench::RegisterTimed(std::string("Vipsthumbnail/") + input.label, BM_Vipsthumbnail, &input);
    for (const Input& input : kInputs)
        if (std::strstr(input.name, ".jpg"))
            bench::RegisterTimed(std::string("FullDecodeAndScale/") + input.label, BM_FullDecodeAndScale, &input);
}

void PrintSummary()
{
    std::printf("\nMean per preview (all repetitions), plug-in against vipsthumbnail:\n");
    for (const Input& input : kInputs)
    {
        const double preview = Mean(std::string("preview ") + input.label);
        const double vips = Mean(std::string("vipsthumbnail ") + input.label);
        if (preview > 0 && vips > 0)
            std::printf("  %-10s %8.1f ms %8.1f ms  ratio %.2f\n", input.label, preview, vips, preview / vips);
    }
}

} // namespace

int main(int argc, char** argv)
{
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
    std::printf("Peak memory after start-up: %ld MB\n", PeakRssMegabytes());

    bench::RunBenchmarks(RegisterBenchmarks, PrintSummary);

    wxEntryCleanup();
    return 0;
}
