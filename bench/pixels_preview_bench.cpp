// How long the window's preview of a pixel format takes: tvPreviewPixelArray
// (reduction, dithering, palette, packing, compression, and the display's
// view) on a decoded 800x480 photograph with transparency, for the formats
// and options people pick. The aim is 50 ms for each, so switching formats
// never makes the window wait.
//
// Run by `make bench-pixels` (bench/pixels_bench.sh), or directly:
// build/bench/pixels_preview_bench [--benchmark_repetitions=3 ...]. Needs no
// display.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include <wx/image.h>

#include "benchsupport.h"
#include "engine/pixelarray.h"
#include "support/photograph.h"

namespace {

constexpr double kAimMilliseconds = 50;

std::string g_dir;

wxImage& Picture()
{
    static wxImage picture = [] {
        wxImage photo = MakePhotograph(800, 480);
        photo.SetAlpha();
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 800; ++x)
                photo.SetAlpha(x, y, static_cast<unsigned char>(y < 40 ? x * 255 / 799 : 255));
        return photo;
    }();
    return picture;
}

std::vector<std::pair<std::string, tvPixelFormatSpec>> Specs()
{
    std::vector<std::pair<std::string, tvPixelFormatSpec>> specs;
    const auto add = [&specs](const std::string& name, tvPixelFormat format, tvDithering dithering,
                              tvPixelCompression compression = tvPixelCompression::None,
                              tvPixelLayout layout = tvPixelLayout::Rows) {
        tvPixelFormatSpec spec;
        spec.format = format;
        spec.dithering = dithering;
        spec.compression = compression;
        spec.layout = layout;
        specs.emplace_back(name, spec);
    };
    add("rgb565", tvPixelFormat::RGB565, tvDithering::None);
    add("rgb565_fs", tvPixelFormat::RGB565, tvDithering::FloydSteinberg);
    add("rgb565_lz4", tvPixelFormat::RGB565, tvDithering::None, tvPixelCompression::Lz4);
    add("rgb565_rle", tvPixelFormat::RGB565, tvDithering::None, tvPixelCompression::Rle);
    add("argb8888", tvPixelFormat::ARGB8888, tvDithering::None);
    add("rgb565a8", tvPixelFormat::RGB565A8, tvDithering::None);
    add("rgb332_ordered", tvPixelFormat::RGB332, tvDithering::Ordered);
    add("grey4_fs", tvPixelFormat::Grey4, tvDithering::FloydSteinberg);
    add("grey1_fs_pages", tvPixelFormat::Grey1, tvDithering::FloydSteinberg, tvPixelCompression::None,
        tvPixelLayout::VerticalPages);
    add("alpha1_ordered", tvPixelFormat::Alpha1, tvDithering::Ordered);
    add("indexed8", tvPixelFormat::Indexed8, tvDithering::None);
    add("indexed8_fs", tvPixelFormat::Indexed8, tvDithering::FloydSteinberg);
    add("indexed4_ordered", tvPixelFormat::Indexed4, tvDithering::Ordered);
    add("indexed1_fs", tvPixelFormat::Indexed1, tvDithering::FloydSteinberg);
    return specs;
}

void BM_Preview(benchmark::State& state, const std::string& name, const tvPixelFormatSpec& spec)
{
    const wxImage& picture = Picture();
    for (auto _ : state)
    {
        tvPixelArrayPreview preview;
        const bench::Clock::time_point start = bench::Clock::now();
        const bool made = tvPreviewPixelArray(picture, spec, preview);
        const double elapsed = bench::Milliseconds(bench::Clock::now() - start);
        if (!made)
        {
            state.SkipWithError("no preview");
            return;
        }
        bench::RecordIteration(state, name, elapsed);
        state.counters["bytes"] = static_cast<double>(preview.bytes);
    }
}

void RegisterBenchmarks()
{
    for (const auto& [name, spec] : Specs())
        bench::RegisterTimed("Preview800x480/" + name, BM_Preview, name, spec);
}

void PrintSummary()
{
    if (!bench::AnyRecorded())
        return;
    std::printf("\nMean preview of an 800x480 picture (all repetitions; aim: at most %.0f ms):\n", kAimMilliseconds);
    for (const auto& [name, spec] : Specs())
    {
        const double mean = bench::Mean(name);
        if (mean > 0)
            std::printf("  %-18s %7.1f ms  %s\n", name.c_str(), mean, mean <= kAimMilliseconds ? "ok" : "SLOWER");
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (!bench::Start(&argc, argv, bench::Display::NotNeeded, "tavolux-pixels-preview-bench", &g_dir))
        return 1;
    bench::RunBenchmarks(RegisterBenchmarks, PrintSummary);
    return 0;
}
