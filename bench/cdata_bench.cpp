// C array export speed: FileUtilities::ConvertFileToCData against `xxd -i`
// on the same random 50 MiB file, generated at start-up.
//
// Run with `make bench`, or directly: build/bench/cdata_bench
// [--benchmark_repetitions=3 ...]. Needs no display.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <wx/string.h>

#include "benchsupport.h"
#include "fileutils/fileutils.h"

namespace {

using bench::Clock;
using bench::Mean;
using bench::Milliseconds;
using bench::RecordIteration;

constexpr std::size_t kInputBytes = 50u << 20;

std::string g_dir;

std::string InputPath()
{
    return g_dir + "/random.bin";
}

bool GenerateInput()
{
    FILE* file = std::fopen(InputPath().c_str(), "wb");
    if (!file)
        return false;
    std::vector<std::uint64_t> block(1 << 16);
    std::uint64_t state = 0x9e3779b97f4a7c15u;
    bool ok = true;
    for (std::size_t written = 0; ok && written < kInputBytes; written += block.size() * 8)
    {
        for (std::uint64_t& word : block)
        {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            word = state;
        }
        ok = std::fwrite(block.data(), 8, block.size(), file) == block.size();
    }
    return std::fclose(file) == 0 && ok;
}

// Compares the output with the format built one entry at a time, as
// documented (column counter from 1, +6 per entry, a break when above 71),
// streaming so that neither text is held whole.
bool VerifyOutput(const std::string& inputPath, const std::string& outputPath, const std::string& arrayName)
{
    FILE* input = std::fopen(inputPath.c_str(), "rb");
    FILE* output = std::fopen(outputPath.c_str(), "rb");
    bool same = input && output;
    std::string expected = "static const unsigned char " + arrayName + "[] = {\n";
    std::vector<char> actual;
    const auto compare = [&]() {
        actual.resize(expected.size());
        same = same && std::fread(actual.data(), 1, actual.size(), output) == actual.size() &&
               std::memcmp(actual.data(), expected.data(), actual.size()) == 0;
        expected.clear();
    };
    int column = 1;
    char entry[16];
    for (int byte; same && (byte = std::fgetc(input)) != EOF;)
    {
        if (column > 71)
        {
            expected += '\n';
            column = 1;
        }
        std::snprintf(entry, sizeof entry, "0x%.2x, ", byte);
        expected += entry;
        column += 6;
        if (expected.size() >= (1u << 20))
            compare();
    }
    expected += "\n};\n";
    compare();
    same = same && std::fgetc(output) == EOF;
    if (input)
        std::fclose(input);
    if (output)
        std::fclose(output);
    return same;
}

// Where each run writes. A new file is what a conversion usually makes;
// overwriting adds the kernel's cost of truncating the previous 300 MB text,
// the same for both tools; /dev/null leaves only reading and formatting.
enum class Target
{
    NewFile,
    Overwrite,
    DevNull
};

const char* Label(Target target)
{
    switch (target)
    {
    case Target::NewFile: return "new_file";
    case Target::Overwrite: return "overwrite";
    case Target::DevNull: break;
    }
    return "dev_null";
}

std::string OutputPath(Target target, const char* tool)
{
    return target == Target::DevNull ? std::string("/dev/null") : g_dir + "/" + tool + ".inc";
}

// Untimed, before each run: a new file must not exist; one to overwrite
// must (with a text of about the same size whichever tool made it).
bool Prepare(Target target, const std::string& output)
{
    if (target == Target::NewFile)
        return unlink(output.c_str()) == 0 || errno == ENOENT;
    if (target == Target::Overwrite && access(output.c_str(), F_OK) != 0)
        return FileUtilities::ConvertFileToCData(wxString::FromUTF8(InputPath()), wxString::FromUTF8(output), true,
                                                 false);
    return true;
}

void BM_ConvertFileToCData(benchmark::State& state, Target target)
{
    const wxString input = wxString::FromUTF8(InputPath());
    const std::string output = OutputPath(target, "ours");
    for (auto _ : state)
    {
        if (!Prepare(target, output))
        {
            state.SkipWithError("could not prepare the output file");
            break;
        }
        const Clock::time_point start = Clock::now();
        if (!FileUtilities::ConvertFileToCData(input, wxString::FromUTF8(output), true, false))
        {
            state.SkipWithError("conversion failed");
            break;
        }
        const double elapsed = Milliseconds(Clock::now() - start);
        RecordIteration(state, std::string("ours ") + Label(target), elapsed);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kInputBytes));
}

// xxd as a child process, start-up included, its standard output opened
// (and truncated) by the child as a shell redirection would.
void BM_XxdInclude(benchmark::State& state, Target target)
{
    const std::string input = InputPath();
    const std::string output = OutputPath(target, "xxd");
    for (auto _ : state)
    {
        if (!Prepare(target, output))
        {
            state.SkipWithError("could not prepare the output file");
            break;
        }
        const bench::ChildRun run = bench::RunChild("xxd", {"xxd", "-i", input}, output);
        if (!run.succeeded)
        {
            state.SkipWithError("xxd -i failed (is the xxd package installed?)");
            break;
        }
        RecordIteration(state, std::string("xxd ") + Label(target), run.milliseconds);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kInputBytes));
}

void RegisterBenchmarks()
{
    for (const Target target : {Target::NewFile, Target::Overwrite, Target::DevNull})
        bench::RegisterTimed(std::string("ConvertFileToCData/") + Label(target), BM_ConvertFileToCData, target);
    for (const Target target : {Target::NewFile, Target::Overwrite})
        bench::RegisterTimed(std::string("XxdInclude/") + Label(target), BM_XxdInclude, target);
}

void PrintSummary()
{
    if (!bench::AnyRecorded())
        return;
    std::printf("\nMean per 50 MiB file (all repetitions), ConvertFileToCData against xxd -i"
                " (target: at least 10x faster):\n");
    for (const Target target : {Target::NewFile, Target::Overwrite})
    {
        const double ours = Mean(std::string("ours ") + Label(target));
        const double xxd = Mean(std::string("xxd ") + Label(target));
        if (ours > 0 && xxd > 0)
            std::printf("  %-10s %8.1f ms %8.1f ms  %.1fx faster\n", Label(target), ours, xxd, xxd / ours);
    }
    const double formatting = Mean("ours dev_null");
    if (formatting > 0)
        std::printf("  %-10s %8.1f ms (reading and formatting only)\n", Label(Target::DevNull), formatting);
}

} // namespace

int main(int argc, char** argv)
{
    if (!bench::Start(&argc, argv, bench::Display::NotNeeded, "tavolux-cdata-bench", &g_dir))
        return 1;

    std::printf("Generating a %zu MiB random file in %s ...\n", kInputBytes >> 20, g_dir.c_str());
    std::fflush(stdout);
    if (!GenerateInput())
    {
        std::fprintf(stderr, "Could not write the input file\n");
        return 1;
    }

    // Speed counts only for the right text.
    const std::string checked = g_dir + "/checked.inc";
    if (!FileUtilities::ConvertFileToCData(wxString::FromUTF8(InputPath()), wxString::FromUTF8(checked), true, false) ||
        !VerifyOutput(InputPath(), checked, "random_bin"))
    {
        std::fprintf(stderr, "The output differs from the documented format\n");
        return 1;
    }
    std::printf("Output checked against one-entry-at-a-time formatting: identical (%ju bytes).\n",
                static_cast<std::uintmax_t>(std::filesystem::file_size(checked)));
    std::filesystem::remove(checked);

    bench::RunBenchmarks(RegisterBenchmarks, PrintSummary);
    return 0;
}
