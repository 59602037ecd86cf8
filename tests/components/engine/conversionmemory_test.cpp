// The memory a conversion is expected to take, read from the header alone,
// and the memory the machine has. (tests/tools/convert/memory_test.cpp holds
// the estimate against what tavolux-convert really takes.)
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/gdicmn.h>

#include "engine/conversionmemory.h"
#include "support/decoderbreakers.h"
#include "support/testenv.h"

namespace {

using decoderbreakers::MagickConvert;

constexpr std::uint64_t kMiB = std::uint64_t(1) << 20;

// Pictures cut short after their headers: no decoder could read them, so an
// estimate that grows with their declared size read the header alone.
TEST(ConversionMemoryEstimate, ComesFromTheHeaderAlone)
{
    const wxString dir = MakeTestDir(wxS("memory"));
    const struct
    {
        const char* name;
        const char* size;
        std::uint64_t pixels;
    } pictures[] = {
        // Read by libvips.
        {"large.png", "6000x5000", 30000000},
        {"large.jpg", "6000x5000", 30000000},
        // Read by a reader of ours.
        {"large.bmp", "3000x2000", 6000000},
    };
    for (const auto& picture : pictures)
    {
        SCOPED_TRACE(picture.name);
        const wxString path = dir + wxS("/") + picture.name;
        ASSERT_TRUE(MagickConvert(std::string("-size ") + picture.size + " xc:red", "", path));
        ASSERT_TRUE(WriteTextFile(path, ReadTextFile(path).substr(0, 2000)));

        const std::uint64_t own = tvEstimateConversionMemory(path, wxSize(), wxS("TIFF"));
        EXPECT_GE(own, picture.pixels * 3);
        // Below the budget of a decode gone wrong.
        EXPECT_LE(own, picture.pixels * 16 + 64 * kMiB);
        // XPM reduces colours in new pictures; a larger size costs more.
        EXPECT_GT(tvEstimateConversionMemory(path, wxSize(), wxS("XPM")), own);
        EXPECT_GT(tvEstimateConversionMemory(path, wxSize(12000, 10000), wxS("TIFF")), own + 300 * kMiB);
        // The C array export streams the bytes.
        EXPECT_LE(tvEstimateConversionMemory(path, wxSize(), wxS("INC")), 32 * kMiB);
    }
    // What cannot be read costs what any conversion does, no more.
    EXPECT_LE(tvEstimateConversionMemory(dir + wxS("/missing.png"), wxSize(), wxS("PNG")), 32 * kMiB);
}

std::uint64_t MemTotal()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string label;
    std::uint64_t kib = 0;
    while (meminfo >> label >> kib)
    {
        if (label == "MemTotal:")
            return kib * 1024;
        meminfo.ignore(64, '\n');
    }
    return 0;
}

TEST(AvailableMemory, IsSomeOfTheMachinesMemoryAndTheBudgetAShareOfIt)
{
    const std::uint64_t total = MemTotal();
    ASSERT_GT(total, 0u);
    const std::uint64_t available = tvAvailableMemory();
    EXPECT_GT(available, 0u);
    EXPECT_LE(available, total);
    // Memory comes and goes between the calls: about half.
    const std::uint64_t budget = tvDefaultMemoryBudget();
    EXPECT_GE(budget, available / 10 * 4);
    EXPECT_LE(budget, available / 10 * 6);
    EXPECT_LE(tvDefaultMemoryBudget(0.25), available / 10 * 4);
}

} // namespace
