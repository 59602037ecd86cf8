// Every reader refuses an image declaring more pixels than allowed, before
// allocating anything for it.
#include <string>

#include <gtest/gtest.h>

#include "engine/bmpreader.h"
#include "engine/pcxreader.h"
#include "engine/pnmreader.h"
#include "engine/xpmreader.h"
#include "support/fixturebuilders.h"
#include "support/imagetesting.h"

using namespace imagetesting;

namespace {

using Decoder = bool (*)(tvByteView, std::uint64_t, wxImage&, const tvTaskStage&);

struct LimitCase
{
    const char* name;
    Decoder decode;
    // A header claiming 60000x60000, with some pixel data behind it.
    std::string (*huge)();
    // A valid file of 4x3 pixels.
    std::string (*small)();
};

std::ostream& operator<<(std::ostream& out, const LimitCase& c)
{
    return out << c.name;
}

std::string HugePnm()
{
    return "P6\n60000 60000\n255\n" + std::string(1 << 16, '\x7f');
}

std::string SmallPnm()
{
    return "P6\n4 3\n255\n" + std::string(4 * 3 * 3, '\x7f');
}

fixtures::BmpParts BmpOfSize(std::int32_t width, std::int32_t height, std::uint32_t compression)
{
    fixtures::BmpParts parts;
    parts.width = width;
    parts.height = height;
    parts.bitCount = 8;
    parts.compression = compression;
    parts.palette = {0x123456, 0x654321};
    parts.pixels = std::string(std::size_t(4) * 3, '\x01');
    return parts;
}

std::string HugeBmp()
{
    fixtures::BmpParts parts = BmpOfSize(60000, -60000, 0);
    parts.pixels = std::string(1 << 16, '\x01');
    return fixtures::BuildBmp(parts);
}

// Run-length encoding can fill any size with a few bytes: here the
// end-of-bitmap mark alone.
std::string HugeRleBmp()
{
    fixtures::BmpParts parts = BmpOfSize(60000, 60000, 1);
    parts.pixels = std::string("\0\1", 2);
    return fixtures::BuildBmp(parts);
}

std::string SmallBmp()
{
    return fixtures::BuildBmp(BmpOfSize(4, 3, 0));
}

std::string SmallRleBmp()
{
    fixtures::BmpParts parts = BmpOfSize(4, 3, 1);
    parts.pixels = std::string("\0\1", 2);
    return fixtures::BuildBmp(parts);
}

std::string XpmOfSize(const std::string& size, int rows, const std::string& row)
{
    std::string text = "/* XPM */\nstatic char *x[] = {\n\"" + size + " 2 1\",\n\"a c red\",\n\"b c None\",\n";
    for (int i = 0; i < rows; ++i)
        text += "\"" + row + "\",\n";
    return text + "};\n";
}

std::string HugeXpm()
{
    return XpmOfSize("60000 60000", 10, std::string(60000, 'a'));
}

std::string SmallXpm()
{
    return XpmOfSize("4 3", 3, "abab");
}

fixtures::PcxParts PcxOfSize(unsigned width, unsigned height)
{
    fixtures::PcxParts parts;
    parts.bitsPerPixel = 8;
    parts.planes = 3;
    parts.xMax = width - 1;
    parts.yMax = height - 1;
    parts.bytesPerLine = width;
    return parts;
}

std::string HugePcx()
{
    fixtures::PcxParts parts = PcxOfSize(60000, 60000);
    // Runs of 63 bytes, enough for many lines.
    for (int i = 0; i < 1 << 16; ++i)
        parts.data += "\xFF\x11";
    return fixtures::BuildPcx(parts);
}

std::string SmallPcx()
{
    fixtures::PcxParts parts = PcxOfSize(4, 3);
    parts.data = std::string(4 * 3 * 3, '\x11');
    return fixtures::BuildPcx(parts);
}

class PixelLimit : public ::testing::TestWithParam<LimitCase>
{
};

} // namespace

// 60000 x 60000 pixels would take over 10 GB, which this machine could
// reserve: a reader allocating before checking raises the peak.
TEST_P(PixelLimit, RefusesAHugeDeclarationWithoutAllocatingIt)
{
    const std::string bytes = GetParam().huge();
    const long before = PeakVirtualMegabytes();
    ASSERT_GT(before, 0);
    wxImage image;
    EXPECT_FALSE(GetParam().decode(ViewOf(bytes), kMaxPixels, image, tvTaskStage()));
    EXPECT_FALSE(GetParam().decode(ViewOf(bytes), UINT64_MAX, image, tvTaskStage())) << "wxImage's own int arithmetic";
    EXPECT_LT(PeakVirtualMegabytes() - before, 1024);
    EXPECT_FALSE(image.IsOk());
}

TEST_P(PixelLimit, AdmitsExactlyTheLimit)
{
    const std::string bytes = GetParam().small();
    wxImage image;
    EXPECT_FALSE(GetParam().decode(ViewOf(bytes), 11, image, tvTaskStage()));
    EXPECT_FALSE(image.IsOk());
    ASSERT_TRUE(GetParam().decode(ViewOf(bytes), 12, image, tvTaskStage()));
    EXPECT_EQ(image.GetSize(), wxSize(4, 3));
}

INSTANTIATE_TEST_SUITE_P(Readers, PixelLimit,
                         ::testing::Values(LimitCase{"pnm", tvDecodePnm, HugePnm, SmallPnm},
                                           LimitCase{"bmp", tvDecodeBmp, HugeBmp, SmallBmp},
                                           LimitCase{"bmp_rle", tvDecodeBmp, HugeRleBmp, SmallRleBmp},
                                           LimitCase{"pcx", tvDecodePcx, HugePcx, SmallPcx},
                                           LimitCase{"xpm", tvDecodeXpm, HugeXpm, SmallXpm}),
                         [](const ::testing::TestParamInfo<LimitCase>& testCase) {
                             return std::string(testCase.param.name);
                         });
