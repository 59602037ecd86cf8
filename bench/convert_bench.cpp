// Conversion speed: the engine converting large photographs to each output
// type, and the XPM writer alone, against ImageMagick's convert with the
// same output settings on the same files, in the same run.
//
// Run with `make bench`, or directly: build/bench/convert_bench
// [--benchmark_repetitions=3 ...]. Without a display it restarts itself
// under a virtual X server.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include "imageconvert.h"
#include "tavolux.h"
#include "xpmwriter.h"

extern char** environ;

wxIMPLEMENT_APP_NO_MAIN(tvApp);

namespace {

// Each photograph as a JPEG, and as a PNG for the one output a JPEG source
// cannot have: the engine refuses to convert a file to its own type.
struct Input
{
    const char* label;
    const char* jpeg;
    const char* png;
    int width;
    int height;
};

const Input kInputs[] = {
    {"12mp", "photo12.jpg", "photo12.png", 4000, 3000},
    {"24mp", "photo24.jpg", "photo24.png", 6000, 4000},
};

// The toolkit's defaults, and ImageMagick told the same: zlib level 6 with
// adaptive filtering for PNG ("-quality 65"), quality 75 for JPEG, no TIFF
// compression.
struct Output
{
    const char* name;
    int type;
    const char* extension;
    std::vector<std::string> magickOptions;
};

const Output kOutputs[] = {
    {"PNG", wxBITMAP_TYPE_PNG, "png", {"-quality", "65"}},
    {"BMP", wxBITMAP_TYPE_BMP, "bmp", {}},
    {"JPEG", wxBITMAP_TYPE_JPEG, "jpg", {"-quality", "75"}},
    {"TIFF", wxBITMAP_TYPE_TIFF, "tif", {"-compress", "none"}},
    {"XPM", wxBITMAP_TYPE_XPM, "xpm", {}},
};

std::string g_dir;

std::string SourceOf(const Input& input, const Output& output)
{
    return g_dir + "/" + (output.type == wxBITMAP_TYPE_JPEG ? input.png : input.jpeg);
}

// Smooth gradients with noise on top, so that encoders and the colour
// reduction work as hard as on a photograph.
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

bool GenerateInputs()
{
    for (const Input& input : kInputs)
    {
        wxImage image = MakePhotograph(input.width, input.height);
        image.SetOption(wxIMAGE_OPTION_QUALITY, 90);
        // Quick to write; reading costs about the same at any level.
        image.SetOption(wxIMAGE_OPTION_PNG_COMPRESSION_LEVEL, 1);
        if (!image.SaveFile(wxString::FromUTF8(g_dir + "/" + input.jpeg), wxBITMAP_TYPE_JPEG) ||
            !image.SaveFile(wxString::FromUTF8(g_dir + "/" + input.png), wxBITMAP_TYPE_PNG))
            return false;
    }
    return true;
}

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration elapsed)
{
    return std::chrono::duration<double, std::milli>(elapsed).count();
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

bool IsNonEmptyFile(const std::string& path)
{
    struct stat status{};
    return stat(path.c_str(), &status) == 0 && status.st_size > 0;
}

// /usr/bin/convert in [options] out as a child process, start-up included;
// its wall time in milliseconds, or a negative number when it failed. Its
// processor time (all threads) goes to *cpuMilliseconds.
double RunMagick(const std::string& in, const std::vector<std::string>& options, const std::string& out,
                 double* cpuMilliseconds)
{
    std::vector<std::string> words = {"convert", in};
    words.insert(words.end(), options.begin(), options.end());
    words.push_back(out);
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    int status = 0;
    rusage usage{};
    const bool waited = posix_spawn(&child, "/usr/bin/convert", &actions, nullptr, argv.data(), environ) == 0 &&
                        wait4(child, &status, 0, &usage) == child;
    const double elapsed = Milliseconds(Clock::now() - start);
    posix_spawn_file_actions_destroy(&actions);
    *cpuMilliseconds = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
                       (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
    return waited && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? elapsed : -1.0;
}

std::string Key(const char* who, const Output& output, const Input& input)
{
    return std::string(who) + " " + output.name + " " + input.label;
}

// The whole conversion: decode the source, encode, write beside it.
void BM_Convert(benchmark::State& state, const Input* input, const Output* output)
{
    const std::string out = g_dir + "/converted." + output->extension;
    for (auto _ : state)
    {
        std::remove(out.c_str());
        const Clock::time_point start = Clock::now();
        const tvConversionResult result =
            tvConvertImageFile(wxString::FromUTF8(SourceOf(*input, *output)), wxString::FromUTF8(out), output->type,
                               wxSize(input->width, input->height));
        const double elapsed = Milliseconds(Clock::now() - start);
        if (result != tvCONVERT_OK || !IsNonEmptyFile(out))
        {
            state.SkipWithError("conversion failed");
            break;
        }
        state.SetIterationTime(elapsed / 1000.0);
        Record(Key("engine", *output, *input), elapsed);
    }
}

void BM_ImageMagick(benchmark::State& state, const Input* input, const Output* output)
{
    const std::string out = g_dir + "/magick." + output->extension;
    double cpu = 0;
    for (auto _ : state)
    {
        std::remove(out.c_str());
        const double elapsed = RunMagick(SourceOf(*input, *output), output->magickOptions, out, &cpu);
        if (elapsed < 0 || !IsNonEmptyFile(out))
        {
            state.SkipWithError("/usr/bin/convert failed (is imagemagick installed?)");
            break;
        }
        state.SetIterationTime(elapsed / 1000.0);
        Record(Key("magick", *output, *input), elapsed);
    }
    // ImageMagick may use several threads; this process's CPU column
    // does not see them.
    state.counters["child_cpu_ms"] = cpu;
}

// The XPM writer on an image already in memory: count the colours,
// reduce them to 256, write the text.
void BM_XpmWriter(benchmark::State& state, const Input* input)
{
    wxImage image;
    if (!image.LoadFile(wxString::FromUTF8(g_dir + "/" + input->jpeg), wxBITMAP_TYPE_JPEG))
    {
        state.SkipWithError("not loaded");
        return;
    }
    const wxString out = wxString::FromUTF8(g_dir + "/writer.xpm");
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        const bool written = wxXPMWriter().WriteImage(image, out);
        const double elapsed = Milliseconds(Clock::now() - start);
        if (!written)
        {
            state.SkipWithError("not written");
            break;
        }
        state.SetIterationTime(elapsed / 1000.0);
        Record(std::string("writer ") + input->label, elapsed);
    }
}

void RegisterBenchmarks()
{
    for (const Input& input : kInputs)
    {
        for (const Output& output : kOutputs)
        {
            const std::string suffix = std::string(output.name) + "/" + input.label;
            benchmark::RegisterBenchmark(("Convert/" + suffix).c_str(), BM_Convert, &input, &output)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("ImageMagick/" + suffix).c_str(), BM_ImageMagick, &input, &output)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
        benchmark::RegisterBenchmark((std::string("XpmWriter/") + input.label).c_str(), BM_XpmWriter, &input)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
}

void PrintSummary()
{
    std::printf("\nMean per conversion (all repetitions), engine against ImageMagick convert:\n");
    std::printf("  %-5s %-5s %10s %10s %7s\n", "type", "input", "engine", "convert", "ratio");
    for (const Input& input : kInputs)
        for (const Output& output : kOutputs)
        {
            const double engine = Mean(Key("engine", output, input));
            const double magick = Mean(Key("magick", output, input));
            if (engine > 0 && magick > 0)
                std::printf("  %-5s %-5s %7.0f ms %7.0f ms %7.2f%s\n", output.name, input.label, engine, magick,
                            engine / magick, engine > magick ? "  slower" : "");
        }
    for (const Input& input : kInputs)
    {
        const double writer = Mean(std::string("writer ") + input.label);
        if (writer > 0)
            std::printf("  XPM writer alone, %s: %.0f ms\n", input.label, writer);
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
    // The engine lives in the application's library, whose application
    // object needs a display to start.
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return RerunWithDisplay(argv);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tavolux-convert-bench-XXXXXX";
    if (!mkdtemp(pattern.data()))
    {
        std::perror("mkdtemp");
        return 1;
    }
    g_dir = pattern;
    // The inputs and outputs go, whatever happens below.
    struct Cleanup
    {
        ~Cleanup()
        {
            std::error_code ignored;
            std::filesystem::remove_all(g_dir, ignored);
        }
    } cleanup;

    if (!wxEntryStart(argc, argv))
    {
        std::fprintf(stderr, "The toolkit could not start (no display?)\n");
        return 1;
    }
    wxInitAllImageHandlers();

    std::printf("Generating inputs in %s ...\n", g_dir.c_str());
    std::fflush(stdout);
    if (!GenerateInputs())
    {
        std::fprintf(stderr, "Could not generate the input images\n");
        wxEntryCleanup();
        return 1;
    }

    RegisterBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary();

    wxEntryCleanup();
    return 0;
}
