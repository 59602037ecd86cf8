// Stopping a read half-way. A task cancelled from another thread stops a
// reader of ours decoding a picture at the size limit, libvips reducing it
// for a preview and a conversion scaling it, each within a few rows of
// where it was; a cancelled size read kills the decoding helper long before
// it could have finished; and a file that needs more memory than there is
// counts as unreadable instead of ending the program.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <wx/image.h>

#include "engine/imageconvert.h"
#include "engine/imagereader.h"
#include "support/fixturebuilders.h"
#include "support/testenv.h"

namespace {

// The largest picture allowed: 2^27 pixels.
constexpr int kWidth = 16384;
constexpr int kHeight = 8192;
static_assert(std::uint64_t(kWidth) * kHeight == tvMAX_IMAGE_PIXELS, "at the limit");

// A few rows of the picture, as a share of the whole.
constexpr double kFewRows = 0.01;

struct Outcome
{
    bool result = false;
    // The progress as the other thread cancelled the task (negative when it
    // never did), and as the work returned.
    double atCancel = -1;
    double atEnd = 0;
};

// Runs work with a task that another thread cancels once the progress
// reported reaches at.
Outcome CancelOnceAt(double at, const std::function<bool(const tvTaskStage&)>& work)
{
    tvTaskControl control;
    std::atomic<bool> finished{false};
    std::atomic<double> atCancel{-1};
    std::thread canceller([&] {
        while (!finished)
        {
            if (control.GetProgress() >= at)
            {
                control.Cancel();
                atCancel = control.GetProgress();
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    Outcome outcome;
    outcome.result = work(tvTaskStage(&control));
    finished = true;
    canceller.join();
    outcome.atCancel = atCancel;
    outcome.atEnd = control.GetProgress();
    return outcome;
}

struct BusyCase
{
    const char* name;
    const char* extension;
    std::string (*build)(int width, int height);
};

std::ostream& operator<<(std::ostream& out, const BusyCase& c)
{
    return out << c.name;
}

const BusyCase kBusyCases[] = {
    {"bmp", "bmp",
     [](int width, int height) {
         return fixtures::BusyBmp(width, height, false);
     }},
    {"bmp_rle8", "bmp",
     [](int width, int height) {
         return fixtures::BusyBmp(width, height, true);
     }},
    {"pcx", "pcx", fixtures::BusyPcx},
    {"pnm", "pgm", fixtures::BusyPnm},
    {"xpm", "xpm", fixtures::BusyXpm},
};

class CancelledReading : public ::testing::TestWithParam<BusyCase>
{
protected:
    void SetUp() override
    {
        dir = MakeTestDir(wxS("cancelled"));
        ASSERT_FALSE(dir.empty());
    }

    // The case's picture at width x height, written to a file.
    wxString Write(const BusyCase& c, int width, int height)
    {
        const wxString path = wxString::Format(wxS("%s/%dx%d.%s"), dir, width, height, c.extension);
        EXPECT_TRUE(WriteTextFile(path, c.build(width, height)));
        return path;
    }

    wxString dir;
};

// The grey levels the busy pictures are made of, which change all along
// every row: the reader decodes them as they are.
TEST_P(CancelledReading, BusyPicturesAreWhatTheySay)
{
    const BusyCase& c = GetParam();
    wxImage image;
    ASSERT_TRUE(tvReadImage(Write(c, 600, 40), image));
    ASSERT_EQ(image.GetSize(), wxSize(600, 40));
    const std::string name = c.name;
    for (int y = 0; y < 40; y += 13)
        for (int x = 0; x < 600; x += 7)
        {
            int level = (x ^ y) & 0xFF;
            if (name == "xpm")
                level = (x ^ y) % 16 * 17;
            else if (name == "bmp_rle8")
                level = (x / 255 * 255 ^ y) & 0xFF;
            else if (name == "pcx")
                level = (x / 63 * 63 ^ y) & 0xFF;
            ASSERT_EQ(image.GetRed(x, y), level) << x << "," << y;
        }
}

// Half-way through a picture at the size limit, the task is cancelled: the
// reader gives up within a few rows, leaving the image as it was.
TEST_P(CancelledReading, ReaderStopsWithinAFewRows)
{
    const wxString path = Write(GetParam(), kWidth, kHeight);
    wxImage image(3, 3);
    const Outcome outcome =
        CancelOnceAt(0.5, [&](const tvTaskStage& stage) { return tvReadImage(path, image, stage); });
    EXPECT_FALSE(outcome.result);
    EXPECT_GE(outcome.atCancel, 0.5) << "no progress reported while decoding";
    EXPECT_LE(outcome.atEnd - outcome.atCancel, kFewRows);
    EXPECT_EQ(image.GetSize(), wxSize(3, 3));
}

std::string CaseName(const ::testing::TestParamInfo<BusyCase>& param)
{
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Formats, CancelledReading, ::testing::ValuesIn(kBusyCases), CaseName);

class CancelledWork : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = MakeTestDir(wxS("cancelled"));
        ASSERT_FALSE(dir.empty());
    }

    wxString dir;
};

// A preview of a large picture: its reduction is cancelled half-way
// (the picture is decoded in the first 60% of the task), and stops within a
// few rows of the preview.
TEST_F(CancelledWork, ReductionForAPreviewStopsWithinAFewRows)
{
    const wxString path = dir + wxS("/large.bmp");
    ASSERT_TRUE(WriteTextFile(path, fixtures::BusyBmp(kWidth / 2, kHeight / 2, false)));
    wxImage preview(3, 3);
    wxSize size;
    const Outcome outcome = CancelOnceAt(0.8, [&](const tvTaskStage& stage) {
        return tvReadImageReduced(path, wxSize(200, 200), preview, size, stage);
    });
    EXPECT_FALSE(outcome.result);
    EXPECT_GE(outcome.atCancel, 0.8) << "no progress reported while reducing";
    EXPECT_LE(outcome.atEnd - outcome.atCancel, kFewRows);
    EXPECT_EQ(preview.GetSize(), wxSize(3, 3));
}

// A conversion to another size: the scaling is cancelled half-way (reading
// takes the first 80% of the task) and stops within a few rows.
TEST_F(CancelledWork, ScalingForAConversionStopsWithinAFewRows)
{
    const wxString path = dir + wxS("/large.pgm");
    ASSERT_TRUE(WriteTextFile(path, fixtures::BusyPnm(kWidth / 2, kHeight / 2)));
    wxImage converted(3, 3);
    const Outcome outcome = CancelOnceAt(0.9, [&](const tvTaskStage& stage) {
        return tvLoadImage(path, wxSize(kWidth - 1, kHeight - 1), converted, stage);
    });
    EXPECT_FALSE(outcome.result);
    EXPECT_GE(outcome.atCancel, 0.9) << "no progress reported while scaling";
    EXPECT_LE(outcome.atEnd - outcome.atCancel, kFewRows);
    EXPECT_EQ(converted.GetSize(), wxSize(3, 3));
}

// Processor seconds of the child processes waited for so far.
double ChildrenCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The size of an SVG is read by the decoding helper, from the whole drawing.
// Cancelled a moment after it began, the read of a drawing that takes many
// seconds ends at once, and the helper with it: it has used less processor
// time than the full read of a drawing a twentieth as large.
TEST_F(CancelledWork, SizeReadStopsTheDecodingHelper)
{
    const wxString small = dir + wxS("/small.svg");
    const wxString large = dir + wxS("/large.svg");
    ASSERT_TRUE(WriteTextFile(small, fixtures::SvgOfPaths(10000)));
    ASSERT_TRUE(WriteTextFile(large, fixtures::SvgOfPaths(200000)));
    wxSize size;
    double start = ChildrenCpuSeconds();
    ASSERT_TRUE(tvReadImageSize(small, size));
    EXPECT_EQ(size, wxSize(1000, 1000));
    const double smallCost = ChildrenCpuSeconds() - start;

    tvTaskControl control;
    std::thread canceller([&control] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        control.Cancel();
    });
    start = ChildrenCpuSeconds();
    size = wxSize(3, 3);
    EXPECT_FALSE(tvReadImageSize(large, size, tvTaskStage(&control)));
    canceller.join();
    EXPECT_LT(ChildrenCpuSeconds() - start, smallCost);
    EXPECT_EQ(size, wxSize(3, 3));
}

// Reads path with room for what the process holds, the file's bytes and a
// little more; ends the process, with status 0 when the file was refused.
[[noreturn]] void ReadWithLittleMemory(const wxString& path, std::size_t fileSize)
{
    long pages = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm || std::fscanf(statm, "%ld", &pages) != 1)
        std::exit(2);
    std::fclose(statm);
    const rlim_t room =
        static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + fileSize + (rlim_t(16) << 20);
    const rlimit limit{room, room};
    if (setrlimit(RLIMIT_AS, &limit) != 0)
        std::exit(3);
    wxImage image;
    std::exit(tvReadImage(path, image) ? 1 : 0);
}

// An XPM file declaring a million colours, whose colour table needs
// far more memory than the process may take: the reader counts it as
// unreadable, where the allocation's exception would end the program. Run
// in a child process with a limit on its memory.
TEST_F(CancelledWork, FileNeedingMoreMemoryThanThereIsIsUnreadable)
{
    constexpr int kColours = 1000000;
    // Four characters a pixel, six bits each.
    const char* const digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-";
    const auto key = [digits](int i) {
        return std::string{digits[i >> 18 & 63], digits[i >> 12 & 63], digits[i >> 6 & 63], digits[i & 63]};
    };
    std::string xpm = "/* XPM */\nstatic char *many[] = {\n\"1 1 " + std::to_string(kColours) + " 4\",\n";
    for (int i = 0; i < kColours; ++i)
    {
        char colour[16];
        std::snprintf(colour, sizeof colour, " c #%06X\",\n", i & 0xFFFFFF);
        xpm += "\"" + key(i) + colour;
    }
    xpm += "\"" + key(0) + "\"};\n";
    const wxString path = dir + wxS("/many.xpm");
    ASSERT_TRUE(WriteTextFile(path, xpm));
    const std::size_t fileSize = xpm.size();
    xpm = std::string();

    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ReadWithLittleMemory(path, fileSize), ::testing::ExitedWithCode(0), "");
}

} // namespace
