// Conversion speed: the engine converting large photographs to each output
// type, and the XPM writer alone, against ImageMagick's convert with the
// same output settings on the same files, in the same run.
//
// Run with `make bench`, or directly: build/bench/convert_bench
// [--benchmark_repetitions=3 ...]. Without a display it restarts itself
// under a virtual X server.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include "benchsupport.h"
#include "engine/imageconvert.h"
#include "support/photograph.h"
#include "engine/xpmwriter.h"

namespace {

using bench::Clock;
using bench::Mean;
using bench::Milliseconds;
using bench::RecordIteration;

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

bool IsNonEmptyFile(const std::string& path)
{
    struct stat status
    {
    };
    return stat(path.c_str(), &status) == 0 && status.st_size > 0;
}

// /usr/bin/convert in [options] out as a child process, start-up included;
// its wall time in milliseconds, or a negative number when it failed. Its
// processor time (all threads) goes to *cpuMilliseconds.
double RunMagick(const std::string& in, const std::vector<std::string>& options, const std::string& out,
                 double* cpuMilliseconds)
{
    std::vector<std::string> argv = {"convert", in};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back(out);
    const bench::ChildRun run = bench::RunChild("/usr/bin/convert", std::move(argv), "/dev/null");
    *cpuMilliseconds = bench::CpuMilliseconds(run.usage);
    return run.succeeded ? run.milliseconds : -1.0;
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
        RecordIteration(state, Key("engine", *output, *input), elapsed);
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
        RecordIteration(state, Key("magick", *output, *input), elapsed);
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
        RecordIteration(state, std::string("writer ") + input->label, elapsed);
    }
}

void RegisterBenchmarks()
{
    for (const Input& input : kInputs)
    {
        for (const Output& output : kOutputs)
        {
            const std::string suffix = std::string(output.name) + "/" + input.label;
            bench::RegisterTimed("Convert/" + suffix, BM_Convert, &input, &output);
            bench::RegisterTimed("ImageMagick/" + suffix, BM_ImageMagick, &input, &output);
        }
        bench::RegisterTimed(std::string("XpmWriter/") + input.label, BM_XpmWriter, &input);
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

} // namespace

int main(int argc, char** argv)
{
    // The engine needs no window, so no display either.
    if (!bench::Start(&argc, argv, bench::Display::NotNeeded, "tavolux-convert-bench", &g_dir))
        return 1;

    wxInitializer toolkit(argc, argv);
    if (!toolkit.IsOk())
    {
        std::fprintf(stderr, "The toolkit's base library could not start\n");
        return 1;
    }
    wxInitAllImageHandlers();

    std::printf("Generating inputs in %s ...\n", g_dir.c_str());
    std::fflush(stdout);
    if (!GenerateInputs())
    {
        std::fprintf(stderr, "Could not generate the input images\n");
        return 1;
    }

    bench::RunBenchmarks(RegisterBenchmarks, PrintSummary);
    return 0;
}
