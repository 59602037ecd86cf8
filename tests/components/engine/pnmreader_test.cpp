#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/pnmreader.h"
#include "support/imagetesting.h"

using namespace imagetesting;

namespace {

// ImageMagick's source pictures: 16-bit colour, odd sizes, so that PBM rows
// end in padding bits.
const std::string kColourSource = "-size 23x17 -seed 7 plasma:red-blue";
const std::string kAlphaSource = kColourSource + " -alpha set -channel A -fx 'i/w' +channel";

struct MagickCase
{
    const char* name;
    std::string arguments;
    const char* output;
    // ImageMagick truncates where this reader rounds: 1 for samples of
    // other than eight bits.
    int tolerance;
};

std::ostream& operator<<(std::ostream& out, const MagickCase& c)
{
    return out << c.name;
}

class PnmFromMagick : public ::testing::TestWithParam<MagickCase>
{
};

wxImage Decoded(const std::string& bytes, bool expectOk = true)
{
    wxImage image;
    EXPECT_EQ(tvDecodePnm(ViewOf(bytes), kMaxPixels, image), expectOk);
    return image;
}

// Grey levels of a decoded image, row by row.
std::vector<int> Greys(const wxImage& image)
{
    std::vector<int> greys;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            EXPECT_EQ(image.GetRed(x, y), image.GetBlue(x, y));
            greys.push_back(image.GetRed(x, y));
        }
    return greys;
}

} // namespace

TEST_P(PnmFromMagick, DecodesEveryPixelAsImageMagickDoes)
{
    const MagickCase& c = GetParam();
    const std::string bytes = MagickMake(c.arguments, c.output);
    ASSERT_FALSE(bytes.empty());
    RgbaPixels expected;
    ASSERT_TRUE(MagickDecode(bytes, c.output, expected));

    tvImageInfo info;
    ASSERT_TRUE(tvReadPnmInfo(ViewOf(bytes), info));
    const wxImage image = Decoded(bytes);
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(info.width, 23);
    EXPECT_EQ(info.height, 17);
    EXPECT_EQ(image.HasAlpha(), info.hasAlpha);
    EXPECT_TRUE(SamePixels(PixelsOf(image), expected, c.tolerance));
}

INSTANTIATE_TEST_SUITE_P(
    Variants, PnmFromMagick,
    ::testing::Values(
        MagickCase{"ppm_raw_8", kColourSource + " -depth 8", "ppm:raw8.ppm", 0},
        MagickCase{"ppm_raw_16", kColourSource + " -depth 16", "ppm:raw16.ppm", 1},
        MagickCase{"ppm_raw_maxval_31", kColourSource + " -depth 5", "ppm:raw5.ppm", 1},
        MagickCase{"ppm_plain_8", kColourSource + " -depth 8 -compress none", "ppm:plain8.ppm", 0},
        MagickCase{"ppm_plain_16", kColourSource + " -depth 16 -compress none", "ppm:plain16.ppm", 1},
        MagickCase{"pgm_raw_8", kColourSource + " -colorspace gray -depth 8", "pgm:raw8.pgm", 0},
        MagickCase{"pgm_raw_16", kColourSource + " -colorspace gray -depth 16", "pgm:raw16.pgm", 1},
        MagickCase{"pgm_raw_maxval_4095", kColourSource + " -colorspace gray -depth 12", "pgm:raw12.pgm", 1},
        MagickCase{"pgm_plain", kColourSource + " -colorspace gray -depth 8 -compress none", "pgm:plain.pgm", 0},
        MagickCase{"pbm_raw", kColourSource + " -monochrome", "pbm:raw.pbm", 0},
        MagickCase{"pbm_plain", kColourSource + " -monochrome -compress none", "pbm:plain.pbm", 0},
        MagickCase{"pam_rgb_8", kColourSource + " -depth 8", "pam:rgb8.pam", 0},
        MagickCase{"pam_rgb_16", kColourSource, "pam:rgb16.pam", 1},
        MagickCase{"pam_rgb_alpha", kAlphaSource + " -depth 8", "pam:rgba.pam", 0},
        MagickCase{"pam_grayscale", kColourSource + " -colorspace gray -depth 8", "pam:grey.pam", 0},
        MagickCase{"pam_grayscale_alpha", kAlphaSource + " -colorspace gray", "pam:greya.pam", 1}),
    [](const ::testing::TestParamInfo<MagickCase>& testCase) { return std::string(testCase.param.name); });

TEST(PnmReader, ScalesSamplesFromMaxvalToEightBitsRounded)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        std::vector<int> greys;
    } cases[] = {
        {"maxval 3", "P2 4 1 3 0 1 2 3", {0, 85, 170, 255}},
        {"maxval 1", "P2 2 1 1 0 1", {0, 255}},
        // 2 * 255 / 1000 = 0.51, 500 * 255 / 1000 = 127.5: two bytes a sample.
        {"maxval 1000", std::string("P5 4 1 1000\n\x00\x00\x00\x02\x01\xF4\x03\xE8", 20), {0, 1, 128, 255}},
        // 128 / 257 is below a half, 129 / 257 above.
        {"maxval 65535", std::string("P5 4 1 65535\n\x00\x80\x00\x81\x01\x01\xFF\xFF", 21), {0, 1, 1, 255}},
        {"above maxval counts as maxval", std::string("P5 3 1 100\n\x32\x64\xFF", 14), {128, 255, 255}},
        {"plain above maxval", "P2 2 1 100 50 4000000000", {128, 255}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Greys(Decoded(c.bytes)), c.greys);
    }
}

TEST(PnmReader, ReadsCommentsPlainBitsAndOnlyTheFirstImage)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        std::vector<int> greys;
    } cases[] = {
        {"comments everywhere in the header", "P2#a\n# b\n2#c\n#d\n1 # e\n255#f\n7 9", {7, 9}},
        {"comment ending the header of a raw raster", "P5 2 1 255#comment\n\x0A\x20", {10, 32}},
        {"comments between plain samples", "P2 2 1 255 7 # between\n9", {7, 9}},
        {"plain bits need no spaces", "P1 5 1 01\n101", {255, 0, 0, 255, 0}},
        {"raw bits padded to a byte", std::string("P4 3 2\n\xA0\x5F", 9), {0, 255, 0, 255, 0, 255}},
        {"a raster that starts with a space byte", std::string("P5 2 1 255\n  ", 13), {32, 32}},
        {"the first of two images", "P2 2 1 9 0 9\nP2 3 1 9 9 9 9", {0, 255}},
        {"CR line ends", "P2\r2 1\r255\r1 2\r", {1, 2}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Greys(Decoded(c.bytes)), c.greys);
    }
}

TEST(PnmReader, ReadsEveryPamTupleType)
{
    struct Case
    {
        const char* tupleType;
        int depth;
        std::string samples;
        // Each pixel as 0xRRGGBBAA.
        std::vector<std::uint32_t> pixels;
    } cases[] = {
        // In PAM 1 is white.
        {"BLACKANDWHITE", 1, std::string("\x00\x01", 2), {0x000000FF, 0xFFFFFFFF}},
        {"BLACKANDWHITE_ALPHA", 2, std::string("\x01\x00\x00\x01", 4), {0xFFFFFF00, 0x000000FF}},
        {"GRAYSCALE", 1, std::string("\x00\x01", 2), {0x000000FF, 0xFFFFFFFF}},
        {"GRAYSCALE_ALPHA", 2, std::string("\x01\x01\x00\x00", 4), {0xFFFFFFFF, 0x00000000}},
        {"RGB", 3, std::string("\x01\x00\x00\x00\x01\x01", 6), {0xFF0000FF, 0x00FFFFFF}},
        {"RGB_ALPHA", 4, std::string("\x01\x00\x01\x00\x00\x01\x00\x01", 8), {0xFF00FF00, 0x00FF00FF}},
        // Without a tuple type the depth says what the samples are.
        {"", 4, std::string("\x01\x00\x01\x00\x00\x01\x00\x01", 8), {0xFF00FF00, 0x00FF00FF}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.tupleType);
        const std::string type = *c.tupleType ? std::string("TUPLTYPE ") + c.tupleType + "\n" : std::string();
        const std::string bytes = "P7\n# a comment\nWIDTH 2\nHEIGHT 1\nDEPTH " + std::to_string(c.depth) +
                                  "\nMAXVAL 1\n" + type + "ENDHDR\n" + c.samples;
        tvImageInfo info;
        ASSERT_TRUE(tvReadPnmInfo(ViewOf(bytes), info));
        EXPECT_EQ(info.hasAlpha, c.depth % 2 == 0);
        const RgbaPixels pixels = PixelsOf(Decoded(bytes));
        ASSERT_EQ(pixels.width, 2);
        for (int x = 0; x < 2; ++x)
        {
            const unsigned char* p = pixels.At(x, 0);
            EXPECT_EQ(std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3], c.pixels[x]) << "pixel " << x;
        }
    }
}

TEST(PnmReader, RefusesHeadersThatDoNotAddUp)
{
    const char* cases[] = {
        "P6\n64 48%255\n",                    // a stray byte before the maximum value
        "P6 2 1 0\n\x01\x02\x03\x04\x05\x06", // maxval 0
        "P6 2 1 65536\n0123456789ab",
        "P6 0 1 255\n",
        "P6 1 0 255\n",
        "P6 2147483648 1 255\n",
        "P5 -1 1 255\n1",
        "P8 1 1 255\n1",
        "P5\n",
        "P5 1 1 255",     // nothing after the header
        "P2 2 1 255 1 x", // a letter for a sample
        "P2 2 1 255 1 2x",
        "P1 2 1 0 2", // a bit that is neither 0 nor 1
        "P7\nWIDTH 1\nHEIGHT 1\nDEPTH 3\nMAXVAL 255\nTUPLTYPE GRAYSCALE\nENDHDR\n123",
        "P7\nWIDTH 1\nHEIGHT 1\nDEPTH 1\nMAXVAL 255\nTUPLTYPE CMYK\nENDHDR\n1",
        "P7\nWIDTH 1\nHEIGHT 1\nDEPTH 5\nMAXVAL 255\nENDHDR\n12345",
        "P7\nWIDTH 1\nHEIGHT 1\nMAXVAL 255\nENDHDR\n1",  // no depth
        "P7\nWIDTH 1\nHEIGHT 1\nDEPTH 1\nMAXVAL 255\n1", // no ENDHDR
        "P7\nWIDTH 1\nHEIGHT 1\nDEPTH 1\nMAXVAL 255\nCOLOUR red\nENDHDR\n1",
    };
    for (const char* bytes : cases)
    {
        wxImage image;
        EXPECT_FALSE(tvDecodePnm(ViewOf(bytes), kMaxPixels, image)) << bytes;
        EXPECT_FALSE(image.IsOk());
    }
}

// The raster must be whole: every shorter file is refused, whatever header
// it still holds.
TEST(PnmReader, RefusesEveryTruncationOfARawFile)
{
    for (const char* output : {"ppm:t.ppm", "pgm:t.pgm", "pbm:t.pbm", "pam:t.pam"})
    {
        const std::string bytes = MagickMake(kAlphaSource + " -depth 8", output);
        ASSERT_FALSE(bytes.empty());
        ASSERT_TRUE(Decoded(bytes).IsOk()) << output;
        for (std::size_t size = 0; size < bytes.size(); ++size)
        {
            wxImage image;
            ASSERT_FALSE(tvDecodePnm(ViewOf(bytes.substr(0, size)), kMaxPixels, image)) << output << " cut at " << size;
        }
    }
}

TEST(PnmReader, RefusesAPlainFileCutBeforeItsLastSample)
{
    const std::string bytes = "P3\n2 2\n255\n1 2 3  4 5 6\n7 8 9  10 11 12\n";
    const std::size_t lastSample = bytes.find("12");
    for (std::size_t size = 0; size < lastSample; ++size)
    {
        wxImage image;
        EXPECT_FALSE(tvDecodePnm(ViewOf(bytes.substr(0, size)), kMaxPixels, image)) << "cut at " << size;
    }
}

TEST(PnmReader, ReadsTheHeaderAloneAndSniffsTheMagicNumber)
{
    tvImageInfo info;
    ASSERT_TRUE(tvReadPnmInfo(ViewOf("P6 # no raster yet\n60000 50000 255\n"), info));
    EXPECT_EQ(info.width, 60000);
    EXPECT_EQ(info.height, 50000);
    EXPECT_FALSE(info.hasAlpha);
    EXPECT_FALSE(tvReadPnmInfo(ViewOf("P6 60000"), info));

    for (const char* yes : {"P1\n", "P4 ", "P6\t", "P7\n", "P3\r", "P2#"})
        EXPECT_TRUE(tvSniffPnm(ViewOf(yes))) << yes;
    for (const char* no : {"P0\n", "P8\n", "P6", "P6x", "p6\n", "BM", ""})
        EXPECT_FALSE(tvSniffPnm(ViewOf(no))) << no;
}
