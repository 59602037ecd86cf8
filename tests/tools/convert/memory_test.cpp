// The engine's estimate of a conversion's memory against what tavolux-convert
// really holds at its peak: never less, and not wildly more. Each picture
// is converted twice, at its size and at 16x16, and the difference in peak
// resident memory is what the conversion of its pixels took.
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "engine/conversionmemory.h"
#include "support/converttesting.h"
#include "support/fixturebuilders.h"

namespace {

using converttesting::MakePicture;
using converttesting::NewFolder;
using converttesting::ReadBytes;
using converttesting::WriteBytes;

struct MemoryCase
{
    const char* name;
    const char* source;
    // What ImageMagick draws, after "-size WxH xc:red +noise Random":
    // colour noise, so that XPM reduces its colours.
    std::vector<std::string> drawing;
    const char* to;
    // The new size as a share of the picture's; 1 keeps it.
    int scale;
    // An EXIF orientation to give a JPEG; 0 for none.
    int orientation;
};

std::ostream& operator<<(std::ostream& out, const MemoryCase& c)
{
    return out << c.name;
}

constexpr int kWidth = 2400;
constexpr int kHeight = 1600;
// What the estimate adds for any conversion, beside its pixels.
constexpr std::int64_t kJobBytes = std::int64_t(32) << 20;

class ConversionMemory : public ::testing::TestWithParam<MemoryCase>
{
protected:
    // The picture of the case, width x height, in folder.
    std::string Make(const std::string& folder, int width, int height)
    {
        const MemoryCase& c = GetParam();
        const std::string path = folder + "/" + c.source;
        std::vector<std::string> arguments = {"-size", std::to_string(width) + "x" + std::to_string(height), "xc:red",
                                              "+noise", "Random"};
        arguments.insert(arguments.end(), c.drawing.begin(), c.drawing.end());
        EXPECT_TRUE(MakePicture(path, arguments)) << path;
        if (c.orientation != 0)
        {
            EXPECT_TRUE(WriteBytes(path, fixtures::WithExifOrientation(ReadBytes(path), c.orientation)));
        }
        return path;
    }

    // Through /usr/bin/time, which forks the program from a small process of
    // its own: a program started straight from this one would count this
    // one's peak as its own once it starts (the exec takes over its memory
    // map, peak included).
    std::int64_t Peak(const std::string& folder, int width, int height)
    {
        const MemoryCase& c = GetParam();
        const std::string report = folder + "/peak";
        std::vector<std::string> arguments = {
            "/usr/bin/time", "-f", "%M",     "-o", report,     converttesting::Program(),
            "--to",          c.to, "--jobs", "1",  "--output", folder + "/out"};
        if (c.scale != 1)
        {
            arguments.push_back("--size");
            arguments.push_back(std::to_string(width * c.scale) + "x" + std::to_string(height * c.scale));
        }
        arguments.push_back(c.source);
        const ProgramRun run = RunProgram(arguments, folder);
        EXPECT_TRUE(run.exited && run.status == 0) << run.err;
        // Kilobytes.
        return std::atoll(ReadBytes(report).c_str()) * 1024;
    }
};

TEST_P(ConversionMemory, EstimateIsAnUpperBoundThatIsNotWildlyPessimistic)
{
    const MemoryCase& c = GetParam();
    const std::string tiny = NewFolder(), large = NewFolder();
    Make(tiny, 16, 16);
    const std::string source = Make(large, kWidth, kHeight);
    const std::int64_t baseline = Peak(tiny, 16, 16);
    const std::int64_t peak = Peak(large, kWidth, kHeight);
    ASSERT_GT(baseline, 0);
    ASSERT_GT(peak, baseline);
    const std::int64_t taken = peak - baseline;

    const wxSize target = c.scale == 1 ? wxSize() : wxSize(kWidth * c.scale, kHeight * c.scale);
    const std::int64_t estimate = static_cast<std::int64_t>(
        tvEstimateConversionMemory(wxString::FromUTF8(source), target, wxString::FromUTF8(c.to).Upper()));
    RecordProperty("taken", std::to_string(taken));
    RecordProperty("estimate", std::to_string(estimate));
    EXPECT_GE(estimate, taken);
    EXPECT_LE(estimate - kJobBytes, 2 * taken) << "taken " << taken << ", estimated " << estimate;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConversionMemory,
    ::testing::Values(
        // Colours reduced, alpha turned into a mask.
        MemoryCase{
            "AlphaPngToXpm", "photo.png", {"-alpha", "set", "-channel", "A", "-evaluate", "set", "60%"}, "xpm", 1, 0},
        // Decoded whole before the first row comes out.
        MemoryCase{"InterlacedPngToBmp", "photo.png", {"-interlace", "PNG"}, "bmp", 1, 0},
        MemoryCase{"ProgressiveJpegToPng", "photo.jpg", {"-interlace", "JPEG", "-quality", "92"}, "png", 1, 0},
        // The file read whole, then the picture; scaled up to twice each way.
        MemoryCase{"BmpScaledUpToPng", "photo.bmp", {}, "png", 2, 0},
        // Turned upright in a copy.
        MemoryCase{"TurnedJpegToTiff", "photo.jpg", {"-quality", "90"}, "tiff", 1, 6},
        MemoryCase{"GifToXpm", "photo.gif", {}, "xpm", 1, 0},
        // The decoder holds the whole picture, and the allocator keeps part
        // of that while the colours are reduced.
        MemoryCase{"WebpToXpm", "photo.webp", {"-quality", "80"}, "xpm", 1, 0}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace

namespace {

// The peak resident memory of tavolux-convert with the arguments, in bytes,
// measured as above.
std::int64_t BatchPeak(const std::string& folder, std::vector<std::string> arguments)
{
    const std::string report = folder + "/peak";
    arguments.insert(arguments.begin(), {"/usr/bin/time", "-f", "%M", "-o", report, converttesting::Program()});
    const ProgramRun run = RunProgram(arguments, folder);
    EXPECT_TRUE(run.exited && run.status == 0) << run.err;
    return std::atoll(ReadBytes(report).c_str()) * 1024;
}

} // namespace

// Files converted side by side never take more memory together than the
// budget allows: with room for one picture at a time, four jobs on four
// pictures take what one job takes, where a budget with room for all four
// lets them run together. What the pictures take is measured above what
// four jobs on tiny pictures take.
TEST(ConversionMemoryBudget, JobsRunSideBySideOnlyAsTheBudgetAllows)
{
    const std::string folder = NewFolder(), tiny = NewFolder();
    ASSERT_TRUE(MakePicture(folder + "/a.png", {"-size", "3000x2000", "xc:red", "+noise", "Random"}));
    ASSERT_TRUE(MakePicture(tiny + "/a.png", {"-size", "16x16", "xc:red", "+noise", "Random"}));
    for (const char* copy : {"b.png", "c.png", "d.png"})
    {
        ASSERT_TRUE(WriteBytes(folder + "/" + copy, ReadBytes(folder + "/a.png")));
        ASSERT_TRUE(WriteBytes(tiny + "/" + copy, ReadBytes(tiny + "/a.png")));
    }
    const std::uint64_t one = tvEstimateConversionMemory(wxString::FromUTF8(folder + "/a.png"), wxSize(), wxS("BMP"));
    ASSERT_GT(one, 0u);

    auto peak = [](const std::string& in, std::uint64_t budget, const char* jobs) {
        return BatchPeak(in, {"--to", "bmp", "--force", "--jobs", jobs, "--memory", std::to_string(budget), "a.png",
                              "b.png", "c.png", "d.png"});
    };
    const std::int64_t baseline = peak(tiny, 8 * one, "4");
    const std::int64_t alone = peak(folder, one, "1") - baseline;
    const std::int64_t budgeted = peak(folder, one + one / 2, "4") - baseline;
    const std::int64_t roomy = peak(folder, 8 * one, "4") - baseline;
    ASSERT_GT(alone, 0);
    RecordProperty("alone", std::to_string(alone));
    RecordProperty("budgeted", std::to_string(budgeted));
    RecordProperty("roomy", std::to_string(roomy));
    EXPECT_LT(budgeted, alone + alone / 2) << "four jobs with room for one";
    EXPECT_GT(roomy, 2 * alone) << "four jobs with room for all: the test shows nothing";
}
