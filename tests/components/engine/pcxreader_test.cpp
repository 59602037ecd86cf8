#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/pcxreader.h"
#include "support/fixturebuilders.h"
#include "support/imagetesting.h"

using namespace imagetesting;
using fixtures::BuildPcx;
using fixtures::EncodePcxRle;
using fixtures::PackPcxLines;
using fixtures::PcxParts;

namespace {

// Odd sizes; lines padded past the width in most cases.
constexpr int kWidth = 13;
constexpr int kHeight = 6;

std::uint32_t ColourOf(unsigned index)
{
    return (index * 71 + 5) % 256 << 16 | (index * 29 + 200) % 256 << 8 | (index * 113 + 17) % 256;
}

std::vector<std::uint32_t> Palette(unsigned count)
{
    std::vector<std::uint32_t> palette;
    for (unsigned i = 0; i < count; ++i)
        palette.push_back(ColourOf(i));
    return palette;
}

std::vector<std::uint32_t> Indices(unsigned count)
{
    std::vector<std::uint32_t> indices;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            indices.push_back((x < 4 ? y : x * 5 + y * 3 + x * y) % count);
    return indices;
}

// Pixels of 0xAARRGGBB.
std::vector<std::uint32_t> TrueColours(bool alpha)
{
    std::vector<std::uint32_t> values;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            values.push_back((alpha ? std::uint32_t(x * 19 + y * 7) % 256 << 24 : 0) | ColourOf(x * 7 + y * 11 + 1));
    return values;
}

RgbaPixels Painted(const std::vector<std::uint32_t>& indices, const std::vector<std::uint32_t>& palette)
{
    RgbaPixels pixels;
    pixels.Resize(kWidth, kHeight);
    for (std::size_t i = 0; i < indices.size(); ++i)
        pixels.Set(static_cast<int>(i % kWidth), static_cast<int>(i / kWidth), palette[indices[i]]);
    return pixels;
}

RgbaPixels Coloured(const std::vector<std::uint32_t>& values, bool alpha)
{
    RgbaPixels pixels;
    pixels.Resize(kWidth, kHeight);
    for (std::size_t i = 0; i < values.size(); ++i)
        pixels.Set(static_cast<int>(i % kWidth), static_cast<int>(i / kWidth), values[i] & 0xFFFFFF,
                   alpha ? static_cast<unsigned char>(values[i] >> 24) : 255);
    return pixels;
}

struct Fixture
{
    std::string bytes;
    RgbaPixels expected;
    bool hasAlpha = false;
};

PcxParts Parts(unsigned bitsPerPixel, unsigned planes, unsigned bytesPerLine)
{
    PcxParts parts;
    parts.bitsPerPixel = bitsPerPixel;
    parts.planes = planes;
    parts.xMax = kWidth - 1;
    parts.yMax = kHeight - 1;
    parts.bytesPerLine = bytesPerLine;
    return parts;
}

// Planes of 1, 2 or 4 bits with the 16-colour header palette.
Fixture HeaderPalette(unsigned bitsPerPixel, unsigned planes, bool encoded = true)
{
    const unsigned colours = 1u << (bitsPerPixel * planes);
    const std::vector<std::uint32_t> indices = Indices(colours);
    const unsigned bytesPerLine = (kWidth * bitsPerPixel + 15) / 16 * 2;
    PcxParts parts = Parts(bitsPerPixel, planes, bytesPerLine);
    parts.headerPalette = Palette(16);
    const std::string lines = PackPcxLines(indices, kWidth, bitsPerPixel, planes, bytesPerLine);
    parts.encoding = encoded ? 1 : 0;
    parts.data = encoded ? EncodePcxRle(lines) : lines;
    return {BuildPcx(parts), Painted(indices, Palette(16))};
}

Fixture Monochrome(std::vector<std::uint32_t> headerPalette, std::vector<std::uint32_t> shown)
{
    const std::vector<std::uint32_t> indices = Indices(2);
    PcxParts parts = Parts(1, 1, 2);
    parts.headerPalette = headerPalette;
    parts.data = EncodePcxRle(PackPcxLines(indices, kWidth, 1, 1, 2));
    return {BuildPcx(parts), Painted(indices, shown)};
}

Fixture EightBits(unsigned bytesPerLine, bool encoded = true)
{
    const std::vector<std::uint32_t> indices = Indices(256);
    PcxParts parts = Parts(8, 1, bytesPerLine);
    const std::string lines = PackPcxLines(indices, kWidth, 8, 1, bytesPerLine);
    parts.encoding = encoded ? 1 : 0;
    parts.data = encoded ? EncodePcxRle(lines) : lines;
    parts.endPalette = Palette(256);
    return {BuildPcx(parts), Painted(indices, Palette(256))};
}

Fixture Planes(unsigned planes, bool zeroAlpha = false)
{
    std::vector<std::uint32_t> values = TrueColours(planes == 4 && !zeroAlpha);
    PcxParts parts = Parts(8, planes, 14);
    parts.data = EncodePcxRle(PackPcxLines(values, kWidth, 8, planes, 14));
    return {BuildPcx(parts), Coloured(values, planes == 4 && !zeroAlpha), planes == 4 && !zeroAlpha};
}

struct BuiltCase
{
    const char* name;
    Fixture (*make)();
};

std::ostream& operator<<(std::ostream& out, const BuiltCase& c)
{
    return out << c.name;
}

class PcxBuilt : public ::testing::TestWithParam<BuiltCase>
{
};

} // namespace

TEST_P(PcxBuilt, DecodesThePictureItWasBuiltFrom)
{
    const Fixture fixture = GetParam().make();
    tvImageInfo info;
    ASSERT_TRUE(tvReadPcxInfo(ViewOf(fixture.bytes), info));
    EXPECT_EQ(info.width, fixture.expected.width);
    EXPECT_EQ(info.height, fixture.expected.height);
    wxImage image;
    ASSERT_TRUE(tvDecodePcx(ViewOf(fixture.bytes), kMaxPixels, image));
    EXPECT_EQ(image.HasAlpha(), fixture.hasAlpha);
    EXPECT_TRUE(!image.HasAlpha() || info.hasAlpha);
    EXPECT_TRUE(SamePixels(PixelsOf(image), fixture.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Variants, PcxBuilt,
    ::testing::Values(BuiltCase{"monochrome_black_and_white",
                                [] {
                                    return Monochrome({}, {0x000000, 0xFFFFFF});
                                }},
                      BuiltCase{"monochrome_same_header_colours",
                                [] {
                                    return Monochrome({0x808080, 0x808080}, {0, 0xFFFFFF});
                                }},
                      BuiltCase{"monochrome_header_colours",
                                [] {
                                    return Monochrome({0x102030, 0xA0B0C0}, {0x102030, 0xA0B0C0});
                                }},
                      BuiltCase{"ega_1bit_2_planes",
                                [] {
                                    return HeaderPalette(1, 2);
                                }},
                      BuiltCase{"ega_1bit_3_planes",
                                [] {
                                    return HeaderPalette(1, 3);
                                }},
                      BuiltCase{"ega_1bit_4_planes",
                                [] {
                                    return HeaderPalette(1, 4);
                                }},
                      BuiltCase{"cga_2bit",
                                [] {
                                    return HeaderPalette(2, 1);
                                }},
                      BuiltCase{"2bit_2_planes",
                                [] {
                                    return HeaderPalette(2, 2);
                                }},
                      BuiltCase{"4bit_1_plane",
                                [] {
                                    return HeaderPalette(4, 1);
                                }},
                      BuiltCase{"ega_uncompressed",
                                [] {
                                    return HeaderPalette(1, 4, false);
                                }},
                      BuiltCase{"vga_8bit_padded_lines",
                                [] {
                                    return EightBits(16);
                                }},
                      BuiltCase{"vga_8bit_uncompressed",
                                [] {
                                    return EightBits(14, false);
                                }},
                      BuiltCase{"grey_without_palette",
                                [] {
                                    const std::vector<std::uint32_t> indices = Indices(256);
                                    PcxParts parts = Parts(8, 1, 14);
                                    parts.paletteInfo = 2;
                                    parts.data = EncodePcxRle(PackPcxLines(indices, kWidth, 8, 1, 14));
                                    std::vector<std::uint32_t> greys;
                                    for (std::uint32_t i = 0; i < 256; ++i)
                                        greys.push_back(i * 0x010101);
                                    return Fixture{BuildPcx(parts), Painted(indices, greys)};
                                }},
                      BuiltCase{"rgb_3_planes",
                                [] {
                                    return Planes(3);
                                }},
                      BuiltCase{"rgba_4_planes",
                                [] {
                                    return Planes(4);
                                }},
                      BuiltCase{"rgba_zero_alpha_is_opaque",
                                [] {
                                    return Planes(4, true);
                                }},
                      BuiltCase{"window_away_from_the_origin",
                                [] {
                                    Fixture fixture = EightBits(14);
                                    // xMin 300, yMin 40, xMax 312, yMax 45: the same size.
                                    fixture.bytes.replace(4, 8,
                                                          fixtures::Le16(300) + fixtures::Le16(40) +
                                                              fixtures::Le16(312) + fixtures::Le16(45));
                                    return fixture;
                                }},
                      // Solid lines: each run covers several planes and lines.
                      BuiltCase{"runs_across_planes_and_lines",
                                [] {
                                    std::vector<std::uint32_t> values(kWidth * kHeight, 0x00123456);
                                    std::fill(values.begin() + kWidth * 3, values.end(), 0x00654321);
                                    PcxParts parts = Parts(8, 3, 13);
                                    parts.data = EncodePcxRle(PackPcxLines(values, kWidth, 8, 3, 13));
                                    return Fixture{BuildPcx(parts), Coloured(values, false)};
                                }}),
    [](const ::testing::TestParamInfo<BuiltCase>& testCase) { return std::string(testCase.param.name); });

namespace {

const std::string kSource = "-size 37x23 -seed 3 plasma:red-blue";

struct MagickCase
{
    const char* name;
    std::string arguments;
};

std::ostream& operator<<(std::ostream& out, const MagickCase& c)
{
    return out << c.name;
}

class PcxFromMagick : public ::testing::TestWithParam<MagickCase>
{
};

} // namespace

TEST_P(PcxFromMagick, DecodesEveryPixelAsImageMagickDoes)
{
    const std::string bytes = MagickMake(GetParam().arguments, "pcx:magick.pcx");
    ASSERT_FALSE(bytes.empty());
    RgbaPixels expected;
    ASSERT_TRUE(MagickDecode(bytes, "pcx:magick.pcx", expected));
    wxImage image;
    ASSERT_TRUE(tvDecodePcx(ViewOf(bytes), kMaxPixels, image));
    EXPECT_TRUE(SamePixels(PixelsOf(image), expected));
}

INSTANTIATE_TEST_SUITE_P(
    Variants, PcxFromMagick,
    ::testing::Values(MagickCase{"rgb_planes", kSource + " -depth 8"},
                      MagickCase{"palette", kSource + " -colors 200 -type Palette"},
                      MagickCase{"grey", kSource + " -colorspace gray"},
                      MagickCase{"rgba_planes", kSource + " -alpha set -channel A -fx 'i/w' +channel"}),
    [](const ::testing::TestParamInfo<MagickCase>& testCase) { return std::string(testCase.param.name); });

TEST(PcxReader, RefusesWhatDoesNotAddUp)
{
    struct Case
    {
        const char* name;
        void (*change)(PcxParts&);
    } cases[] = {
        {"another first byte",
         [](PcxParts& p) {
             p.manufacturer = 0x0B;
         }},
        {"version 1",
         [](PcxParts& p) {
             p.version = 1;
         }},
        {"version 6",
         [](PcxParts& p) {
             p.version = 6;
         }},
        {"encoding 2",
         [](PcxParts& p) {
             p.encoding = 2;
         }},
        {"3 bits",
         [](PcxParts& p) {
             p.bitsPerPixel = 3;
         }},
        {"16 bits",
         [](PcxParts& p) {
             p.bitsPerPixel = 16;
         }},
        {"no plane",
         [](PcxParts& p) {
             p.planes = 0;
         }},
        {"two planes of 8 bits",
         [](PcxParts& p) {
             p.planes = 2;
         }},
        {"five planes of 8 bits",
         [](PcxParts& p) {
             p.planes = 5;
         }},
        {"two planes of 4 bits",
         [](PcxParts& p) {
             p.bitsPerPixel = 4, p.planes = 2;
         }},
        {"five planes of 1 bit",
         [](PcxParts& p) {
             p.bitsPerPixel = 1, p.planes = 5;
         }},
        {"lines shorter than the width",
         [](PcxParts& p) {
             p.bytesPerLine = kWidth - 1;
         }},
        {"a window ending left of its start",
         [](PcxParts& p) {
             p.xMin = 5, p.xMax = 4;
         }},
        {"a window ending above its start",
         [](PcxParts& p) {
             p.yMin = 9, p.yMax = 2;
         }},
        {"no 256-colour palette",
         [](PcxParts& p) {
             p.endPalette.clear();
         }},
        {"lines missing",
         [](PcxParts& p) {
             p.data.resize(p.data.size() / 2);
         }},
        {"no data",
         [](PcxParts& p) {
             p.data.clear();
         }},
    };
    const auto valid = [] {
        PcxParts parts = Parts(8, 1, 14);
        parts.data = EncodePcxRle(PackPcxLines(Indices(256), kWidth, 8, 1, 14));
        parts.endPalette = Palette(256);
        return parts;
    };
    for (const Case& c : cases)
    {
        PcxParts parts = valid();
        c.change(parts);
        wxImage image;
        EXPECT_FALSE(tvDecodePcx(ViewOf(BuildPcx(parts)), kMaxPixels, image)) << c.name;
        EXPECT_FALSE(image.IsOk()) << c.name;
    }
    wxImage image;
    EXPECT_TRUE(tvDecodePcx(ViewOf(BuildPcx(valid())), kMaxPixels, image));
    const std::string bytes = BuildPcx(valid());
    for (std::size_t size = 0; size < 128; ++size)
    {
        tvImageInfo info;
        EXPECT_FALSE(tvReadPcxInfo(ViewOf(bytes.substr(0, size)), info)) << "header cut at " << size;
    }
}

// Every line is needed but for the last one's padding; the 256-colour
// palette is part of the file, so an 8-bit file cut anywhere is refused.
TEST(PcxReader, RefusesEveryTruncationThatLosesPixels)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        std::size_t spare;
    } cases[] = {
        {"ImageMagick's RGB planes", MagickMake(kSource + " -depth 8", "pcx:cut.pcx"), 0},
        {"ImageMagick's 8 bits", MagickMake(kSource + " -colors 200 -type Palette", "pcx:cut8.pcx"), 0},
        // 13 pixels in lines of 16 bytes: three bytes of padding.
        {"uncompressed RGB, padded",
         [] {
             PcxParts parts = Parts(8, 3, 16);
             parts.encoding = 0;
             parts.data = PackPcxLines(TrueColours(false), kWidth, 8, 3, 16);
             return BuildPcx(parts);
         }(),
         3},
        {"four planes of 1 bit", HeaderPalette(1, 4).bytes, 0},
    };
    for (const Case& c : cases)
    {
        wxImage whole;
        ASSERT_TRUE(tvDecodePcx(ViewOf(c.bytes), kMaxPixels, whole)) << c.name;
        for (std::size_t size = 0; size < c.bytes.size(); ++size)
        {
            wxImage image;
            const bool ok = tvDecodePcx(ViewOf(c.bytes.substr(0, size)), kMaxPixels, image);
            if (size + c.spare < c.bytes.size())
            {
                EXPECT_FALSE(ok) << c.name << " cut at " << size;
            }
            else
            {
                ASSERT_TRUE(ok) << c.name << " cut at " << size;
                EXPECT_TRUE(SamePixels(PixelsOf(image), PixelsOf(whole))) << c.name << " cut at " << size;
            }
        }
    }
}

TEST(PcxReader, ReadsTheHeaderAloneAndSniffsIt)
{
    PcxParts parts = Parts(8, 4, 60000);
    parts.xMax = 59999;
    parts.yMax = 49999;
    const std::string header = BuildPcx(parts);
    tvImageInfo info;
    ASSERT_TRUE(tvReadPcxInfo(ViewOf(header), info));
    EXPECT_EQ(info.width, 60000);
    EXPECT_EQ(info.height, 50000);
    EXPECT_TRUE(info.hasAlpha);
    EXPECT_TRUE(tvSniffPcx(ViewOf(header)));

    for (unsigned version : {0u, 2u, 3u, 4u, 5u})
    {
        PcxParts known = Parts(1, 4, 2);
        known.version = version;
        EXPECT_TRUE(tvSniffPcx(ViewOf(BuildPcx(known)))) << version;
    }
    EXPECT_FALSE(tvSniffPcx(ViewOf(header.substr(0, 127))));
    for (const auto change : {+[](PcxParts& p) { p.manufacturer = 0; }, +[](PcxParts& p) { p.version = 1; },
                              +[](PcxParts& p) { p.encoding = 2; },
                              +[](PcxParts& p) {
                                  p.planes = 2;
                              }})
    {
        PcxParts unknown = parts;
        change(unknown);
        EXPECT_FALSE(tvSniffPcx(ViewOf(BuildPcx(unknown))));
    }
}
