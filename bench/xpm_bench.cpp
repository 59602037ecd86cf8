// XPM decoding speed: the engine's reader (file read included) against the
// toolkit's wxImage::LoadFile on the same 12-megapixel XPM files, generated
// at start-up with 4000 colours at two and at three characters a pixel
// (the reader's direct table and its hash table).
//
// Run directly: build/bench/xpm_bench [--benchmark_repetitions=3 ...].
// Needs no display.
#include <cstdint>
#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

#include <wx/image.h>
#include <wx/imagxpm.h>
#include <wx/init.h>
#include <wx/log.h>

#include "benchsupport.h"
#include "engine/filebytes.h"
#include "engine/xpmreader.h"

namespace {

using bench::Clock;
using bench::Mean;
using bench::Milliseconds;
using bench::RecordIteration;

// Generates two 4000x3000 XPM files in the scratch folder, one with two-character and one with
// three-character pixel keys. It then checks that the engine's decoder and wxImage::LoadFile give
// identical RGB data for each, and only after that times both readers with the benchmark library.
// GenerateInput builds the text from Key and ColourIndex, and SamePicture and BM_Decode both go
// through the two Decode functions. Each timed run is filed under a string key that PrintSummary
// later averages. main must finish generating and checking before RunBenchmarks, because the timed
// runs reopen the same paths.
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr std::size_t kColours = 4000;
// Pixel ceiling passed to the engine's decoder: 1 << 27 is 134,217,728, well above the 12,000,000
// pixels of the generated picture.
constexpr std::uint64_t kMaxPixels = std::uint64_t(1) << 27;
const unsigned kCharsPerPixel[] = {2, 3};

// Scratch folder filled in by bench::Start; every input path is built from it.
std::string g_dir;

std::string InputPath(unsigned charsPerPixel)
{
    return g_dir + "/picture-" + std::to_string(charsPerPixel) + ".xpm";
}

// Writes index as digits, least significant first, over the printable ASCII characters from space
// to tilde, leaving out the double quote and backslash, which would end or escape an XPM string.
// That leaves 93 characters, so two of them give 8649 distinct keys, enough for 4000 colours. With
// index 100 and two characters, 100 % 93 = 7 picks the eighth character, then 100 / 93 = 1 picks
// the second.
std::string Key(std::size_t index, unsigned charsPerPixel)
{
    static const std::string kAlphabet = [] {
        std::string alphabet;
        for (char c = ' '; c <= '~'; ++c)
            if (c != '"' && c != '\\')
                alphabet += c;
        return alphabet;
    }();
    std::string key;
    for (unsigned i = 0; i < charsPerPixel; ++i, index /= kAlphabet.size())
        key += kAlphabet[index % kAlphabet.size()];
    return key;
}

// Bands of colour that change every few pixels, like a dithered photograph
// reduced to a few thousand colours.
std::size_t ColourIndex(int x, int y)
{
    // The last term is (x * y) % 5, since * and % bind left to right; for x = 5, y = 4 the index
    // is 1*7 + 2*13 + 0 = 33.
    return (std::size_t(x / 3) * 7 + std::size_t(y / 2) * 13 + std::size_t(x) * y % 5) % kColours;
}

bool GenerateInput(unsigned charsPerPixel)
{
    FILE* file = std::fopen(InputPath(charsPerPixel).c_str(), "wb");
    if (!file)
        return false;
    // First string of the XPM: width, height, colour count and characters per pixel, in the order
    // the format requires.
    std::string text = "/* XPM */\nstatic char *picture[] = {\n/* columns rows colors chars-per-pixel */\n\"" +
                       std::to_string(kWidth) + " " + std::to_string(kHeight) + " " + std::to_string(kColours) + " " +
                       std::to_string(charsPerPixel) + " \",\n";
    for (std::size_t i = 0; i < kColours; ++i)
    {
        char colour[16];
        // Masking to 24 bits keeps each colour within six hex digits, so every entry is a valid
        // #RRGGBB value.
        std::snprintf(colour, sizeof colour, "#%06zX", (i * 2654435761u) & 0xFFFFFF);
        text += "\"" + Key(i, charsPerPixel) + " c " + colour + "\",\n";
    }
    // ok stops the row loop at the first short write; fclose still runs, and the result is false
    // if either the writes or the close failed.
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    for (int y = 0; ok && y < kHeight; ++y)
    {
        text = "\"";
        for (int x = 0; x < kWidth; ++x)
            text += Key(ColourIndex(x, y), charsPerPixel);
        // Rows are separated by commas; the last one closes the array instead.
        text += y + 1 < kHeight ? "\",\n" : "\"\n};\n";
        ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    }
    return std::fclose(file) == 0 && ok;
}

bool DecodeWithEngine(const std::string& path, wxImage& image)
{
    tvFileBytes bytes;
    // The read is capped at 1 << 30 bytes, far above the roughly 36 MB of the three-character file
    // (3000 rows of 12,004 characters plus the colour table); && skips decoding when the read
    // fails.
    return bytes.ReadAll(wxString::FromUTF8(path), std::uint64_t(1) << 30) &&
           tvDecodeXpm(bytes.View(), kMaxPixels, image);
}

bool DecodeWithToolkit(const std::string& path, wxImage& image)
{
    // wxLogNull silences the toolkit's log messages for this call, so a failure shows only as the
    // false result.
    wxLogNull quiet;
    return image.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_XPM);
}

// Speed counts only for the same picture.
bool SamePicture(unsigned charsPerPixel)
{
    wxImage ours, toolkit;
    if (!DecodeWithEngine(InputPath(charsPerPixel), ours) || !DecodeWithToolkit(InputPath(charsPerPixel), toolkit))
        return false;
    // Only RGB bytes are compared, three a pixel; && makes std::equal run only after the sizes
    // matched.
    const std::size_t bytes = std::size_t(kWidth) * kHeight * 3;
    return ours.GetSize() == toolkit.GetSize() && std::equal(ours.GetData(), ours.GetData() + bytes, toolkit.GetData());
}

std::string Key(const char* who, unsigned charsPerPixel)
{
    return std::string(who) + " " + std::to_string(charsPerPixel);
}

void BM_Decode(benchmark::State& state, bool engine, unsigned charsPerPixel)
{
    const std::string path = InputPath(charsPerPixel);
    for (auto _ : state)
    {
        wxImage image;
        // The timer starts after the wxImage is built and stops before it is destroyed at the end
        // of the iteration, so only reading and decoding are measured.
        const Clock::time_point start = Clock::now();
        const bool ok = engine ? DecodeWithEngine(path, image) : DecodeWithToolkit(path, image);
        const double elapsed = Milliseconds(Clock::now() - start);
        if (!ok)
        {
            // A failed decode marks the benchmark as errored and leaves the loop, so no time is
            // recorded for it.
            state.SkipWithError("decoding failed");
            break;
        }
        RecordIteration(state, Key(engine ? "engine" : "toolkit", charsPerPixel), elapsed);
    }
    state.counters["peak_rss_MB"] = static_cast<double>(bench::PeakRssMegabytes());
}

void RegisterBenchmarks()
{
    for (unsigned charsPerPixel : kCharsPerPixel)
    {
        const std::string suffix = "/12mp_" + std::to_string(charsPerPixel) + "_chars";
        // Each character count registers an engine run and a toolkit run on the same file; the
        // bool and the count are forwarded to BM_Decode.
        bench::RegisterTimed("EngineXpmReader" + suffix, BM_Decode, true, charsPerPixel);
        bench::RegisterTimed("ToolkitLoadFile" + suffix, BM_Decode, false, charsPerPixel);
    }
}

void PrintSummary()
{
    if (!bench::AnyRecorded())
        return;
    std::printf("\nMean per 12-megapixel XPM of %zu colours (all repetitions), engine reader against"
                " wxImage::LoadFile:\n",
                kColours);
    for (unsigned charsPerPixel : kCharsPerPixel)
    {
        const double engine = Mean(Key("engine", charsPerPixel));
        const double toolkit = Mean(Key("toolkit", charsPerPixel));
        // Pairs without a positive mean for both readers are left out, which also keeps the ratio
        // from dividing by zero.
        if (engine > 0 && toolkit > 0)
            std::printf("  %u characters a pixel: %8.1f ms %8.1f ms  %.1fx faster\n", charsPerPixel, engine, toolkit,
                        toolkit / engine);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (!bench::Start(&argc, argv, bench::Display::NotNeeded, "tavolux-xpm-bench", &g_dir))
        return 1;
    // wxInitializer keeps the toolkit initialised until main returns.
    wxInitializer toolkit;
    if (!toolkit.IsOk())
        return 1;
    // LoadFile with wxBITMAP_TYPE_XPM needs this handler registered; the toolkit's handler list
    // takes ownership of it.
    wxImage::AddHandler(new wxXPMHandler);

    for (unsigned charsPerPixel : kCharsPerPixel)
    {
        std::printf("Generating a %dx%d XPM of %zu colours, %u characters a pixel, in %s ...\n", kWidth, kHeight,
                    kColours, charsPerPixel, g_dir.c_str());
        // Flushed so the message appears before the long generation starts.
        std::fflush(stdout);
        if (!GenerateInput(charsPerPixel))
        {
            std::fprintf(stderr, "Could not write the input file\n");
            return 1;
        }
        // Any mismatch ends the program before timing, since speeds only compare for the same
        // picture.
        if (!SamePicture(charsPerPixel))
        {
            std::fprintf(stderr, "The engine's picture differs from the toolkit's\n");
            return 1;
        }
    }
    std::printf("Both readers make the same pictures.\n");

    bench::RunBenchmarks(RegisterBenchmarks, PrintSummary);
    return 0;
}
