// Preview rendering speed and memory: the image plug-in against a full decode
// and against vipsthumbnail, for large photographs generated at start-up.
//
// Run with `make bench`, or directly: build/bench/preview_bench
// [--benchmark_repetitions=3 ...]. Without a display it restarts itself
// under a virtual X server.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/init.h>

#include "browseimage.h"

extern char** environ;

wxIMPLEMENT_APP_NO_MAIN(wxApp);

namespace {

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

// Smooth gradients with noise on top, so that decoding costs what it costs
// for a photograph rather than for a flat picture.
wxImage MakePhotograph(int width, int height)
{
    wxImage image(width, height, false);
    unsigned char* data = image.GetData();
    std::uint32_t state = 2463534242u;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const int noise = static_cast<int>(state & 31) - 16;
            const int base[3] = {x * 255 / width, y * 255 / height, (x + y) * 255 / (width + height)};
            for (int c = 0; c < 3; ++c)
                *data++ = static_cast<unsigned char>(std::min(255, std::max(0, base[c] + noise)));
        }
    return image;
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
            char* argv[] = {const_cast<char*>("vipsthumbnail"), in, const_cast<char*>("-s"),
                            const_cast<char*>("196"), const_cast<char*>("-o"), out, nullptr};
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
            const auto start = std::chrono::steady_clock::now();
            pid_t child = 0;
            int status = 0;
            rusage usage{};
            const bool waited = posix_spawnp(&child, "vipsthumbnail", &actions, nullptr, argv, environ) == 0 &&
                                wait4(child, &status, 0, &usage) == child;
            const double elapsed =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            posix_spawn_file_actions_destroy(&actions);
            const bool ok = waited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
            std::fprintf(replies, "%d %f %ld\n", ok ? 1 : 0, elapsed, static_cast<long>(usage.ru_maxrss));
            std::fflush(replies);
        }
    }

    pid_t m_pid = -1;
    std::FILE* m_requests = nullptr;
    std::FILE* m_replies = nullptr;
};

Spawner g_spawner;

long PeakRssMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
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

// Mean milliseconds per run, over all repetitions, for the summary.
std::map<std::string, std::pair<double, long>> g_means;

void Record(const std::string& key, double milliseconds)
{
    auto& [total, count] = g_means[key];
    total += milliseconds;
    ++count;
}

double Mean(const std::string& key)
{
    const auto found = g_means.find(key);
    return found == g_means.end() || found->second.second == 0 ? 0.0 : found->second.first / found->second.second;
}

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration elapsed)
{
    return std::chrono::duration<double, std::milli>(elapsed).count();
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
        state.SetIterationTime(elapsed / 1000.0);
        Record(std::string("preview ") + input->label, elapsed);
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
        state.SetIterationTime(elapsed / 1000.0);
        Record(std::string("vipsthumbnail ") + input->label, elapsed);
        peakKilobytes = std::max(peakKilobytes, kilobytes);
    }
    state.counters["child_peak_rss_MB"] = static_cast<double>(peakKilobytes / 1024);
}

void RegisterBenchmarks()
{
    // The plug-in first: the process's peak memory then still tells its
    // own cost.
    for (const Input& input : kInputs)
        benchmark::RegisterBenchmark((std::string("Preview/") + input.label).c_str(), BM_Preview, &input)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PreviewCacheHit/jpeg_24mp", BM_PreviewCacheHit, &kInputs[1])
        ->Unit(benchmark::kMicrosecond);
    for (const Input& input : kInputs)
        benchmark::RegisterBenchmark((std::string("Vipsthumbnail/") + input.label).c_str(), BM_Vipsthumbnail,
                                     &input)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    for (const Input& input : kInputs)
        if (std::strstr(input.name, ".jpg"))
            benchmark::RegisterBenchmark((std::string("FullDecodeAndScale/") + input.label).c_str(),
                                         BM_FullDecodeAndScale, &input)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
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

// Restarts this program under a virtual X server; returns only on failure.
int RerunWithDisplay(char** argv)
{
    std::vector<char*> command = {const_cast<char*>(TAVOLUX_WITH_DISPLAY)};
    for (char** arg = argv; *arg; ++arg)
        command.push_back(*arg);
    command.push_back(nullptr);
    execv(command[0], command.data());
    std::perror(TAVOLUX_WITH_DISPLAY);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return RerunWithDisplay(argv);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tavolux-bench-XXXXXX";
    if (!mkdtemp(pattern.data()))
    {
        std::perror("mkdtemp");
        return 1;
    }
    g_dir = pattern;
    // The inputs go, whatever happens below.
    struct Cleanup
    {
        ~Cleanup()
        {
            g_spawner.Stop();
            std::error_code ignored;
            std::filesystem::remove_all(g_dir, ignored);
        }
    } cleanup;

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

    RegisterBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary();

    wxEntryCleanup();
    return 0;
}
