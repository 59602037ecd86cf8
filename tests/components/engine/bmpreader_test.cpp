/*
 * Tests the BMP reader three ways: bitmaps built from known parts must decode to the picture they
 * were built from, bitmaps written by ImageMagick must decode as ImageMagick decodes them, and
 * malformed, truncated or unusual inputs must be refused or followed as specified. Builders pack
 * palette indices or masked channel values into rows, and the expected RgbaPixels comes from the
 * same indices or values. tvReadBmpInfo is checked for header size and alpha, and tvDecodeBmp for
 * the pixels. kWidth, kHeight and the palette and picture functions feed both the file and the
 * expected picture, so the two stay in step only while both use them.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/bmpreader.h"
#include "support/fixturebuilders.h"
#include "support/imagetesting.h"

using namespace imagetesting;
using fixtures::BmpParts;
using fixtures::BuildBmp;
using fixtures::EncodeBmpRle;
using fixtures::Le16;
using fixtures::Le32;
using fixtures::PackBmpRows;

namespace {

// Odd sizes, so that rows end in padding.
constexpr int kWidth = 13;
constexpr int kHeight = 7;

// Derives a 0xRRGGBB colour from three different formulas taken mod 256, so neighbouring entries
// differ in every channel; for example, index 0 gives red 11, green 17, blue 101, and index 1
// gives 48, 108, 154.
std::uint32_t PaletteColour(unsigned index)
{
    return (index * 37 + 11) % 256 << 16 | (index * 91 + 17) % 256 << 8 | (index * 53 + 101) % 256;
}

// Entries come in index order from PaletteColour, the same function Painted uses, so a file's
// palette and the expected picture agree.
std::vector<std::uint32_t> Palette(unsigned count)
{
    std::vector<std::uint32_t> palette;
    for (unsigned i = 0; i < count; ++i)
        palette.push_back(PaletteColour(i));
    return palette;
}

// Palette indices below count: runs on the left, changing values on the
// right.
std::vector<std::uint32_t> Indices(unsigned count)
{
    std::vector<std::uint32_t> indices;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            indices.push_back((x < 6 ? y * 5 : x * 7 + y * 3 + x * y) % count);
    return indices;
}

// The picture the indices make with the palette's first paletteSize
// entries; indices past them are black.
RgbaPixels Painted(const std::vector<std::uint32_t>& indices, unsigned paletteSize, int width = kWidth)
{
    RgbaPixels pixels;
    // The height is the index count divided by the width, so indices must hold whole rows.
    pixels.Resize(width, static_cast<int>(indices.size()) / width);
    for (std::size_t i = 0; i < indices.size(); ++i)
        pixels.Set(static_cast<int>(i % width), static_cast<int>(i / width),
                   indices[i] < paletteSize ? PaletteColour(indices[i]) : 0);
    return pixels;
}

// Red, green, blue and alpha of a test picture.
unsigned char Channel(int x, int y, int channel)
{
    // Channel 3 is alpha. For example, x = 1, y = 1, channel 0 gives 19 + 41 + 5 = 65.
    return static_cast<unsigned char>((x * 19 + y * 41 + channel * 67 + x * y * 5) % 256);
}

// Counts the mask's trailing zero bits, for example 0x07E0 gives 5; a zero mask returns 0 instead
// of looping.
unsigned ShiftOf(std::uint32_t mask)
{
    unsigned shift = 0;
    while (mask != 0 && (mask >> shift & 1) == 0)
        ++shift;
    return shift;
}

// The test picture packed into pixels with the masks (red, green, blue,
// alpha), and the picture a reader should make of them: every channel
// rounded to the mask's width and scaled back as value * 255 / max,
// rounded. alphaValue, when not negative, replaces every alpha; zero
// everywhere means opaque.
struct Masked
{
    // Packed pixel values, one for each pixel, for the rows in y order.
    std::vector<std::uint32_t> values;
    RgbaPixels expected;
};

Masked MaskedPicture(const std::vector<std::uint32_t>& masks, int alphaValue = -1)
{
    Masked masked;
    masked.expected.Resize(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            std::uint32_t value = 0;
            unsigned char* out = masked.expected.At(x, y);
            // Alpha starts opaque and stays so unless an alpha mask is present and alphaValue is
            // not zero.
            out[3] = 255;
            for (std::size_t c = 0; c < masks.size(); ++c)
            {
                // A zero mask adds no bits to the pixel and leaves its channel untouched.
                if (masks[c] == 0)
                    continue;
                // The largest value the channel can hold, for example 0xF800 >> 11 = 31.
                const std::uint64_t max = masks[c] >> ShiftOf(masks[c]);
                const unsigned channel = c == 3 && alphaValue >= 0 ? unsigned(alphaValue) : Channel(x, y, int(c));
                const std::uint64_t stored = (channel * max + 127) / 255;
                value |= static_cast<std::uint32_t>(stored << ShiftOf(masks[c]));
                // An alpha of zero everywhere is no alpha.
                if (c < 3 || alphaValue != 0)
                    out[c] = static_cast<unsigned char>((stored * 255 + max / 2) / max);
            }
            masked.values.push_back(value);
        }
    return masked;
}

// One built case: the file's bytes, the picture a decoder must produce, and whether that picture
// must carry alpha, which is false by default for indexed and run-length files.
struct Fixture
{
    std::string bytes;
    RgbaPixels expected;
    bool hasAlpha = false;
};

// make is a function pointer, so each case builds its bytes only when its test runs; the
// captureless lambdas below convert to it.
struct BuiltCase
{
    const char* name;
    Fixture (*make)();
};

// Lets gtest print a parameter by its name.
std::ostream& operator<<(std::ostream& out, const BuiltCase& c)
{
    return out << c.name;
}

// indexCount, when set, lets indices reach past the palette to test out-of-range entries;
// coloursUsed, when set, limits how many entries the expected picture takes from the palette.
Fixture Indexed(unsigned infoSize, unsigned bitCount, bool topDown, unsigned paletteSize, unsigned coloursUsed = 0,
                unsigned indexCount = 0)
{
    const std::vector<std::uint32_t> indices = Indices(indexCount ? indexCount : paletteSize);
    BmpParts parts;
    parts.infoSize = infoSize;
    parts.width = kWidth;
    // A negative height marks the rows as stored top row first.
    parts.height = topDown ? -kHeight : kHeight;
    parts.bitCount = bitCount;
    parts.coloursUsed = coloursUsed;
    parts.palette = Palette(paletteSize);
    parts.pixels = PackBmpRows(indices, kWidth, bitCount, topDown);
    // For example, palette_counted_short writes 256 entries with coloursUsed 5 and indices below
    // 9, so indices 5 to 8 are expected black.
    return {BuildBmp(parts), Painted(indices, coloursUsed ? coloursUsed : paletteSize)};
}

// masks are written into the file, while pictureMasks pack the pixels and shape the expected
// picture; they differ when the file holds no masks and the reader must infer the layout from the
// bit count.
Fixture WithMasks(unsigned infoSize, unsigned bitCount, std::uint32_t compression, std::vector<std::uint32_t> masks,
                  std::vector<std::uint32_t> pictureMasks, int alphaValue = -1)
{
    const Masked masked = MaskedPicture(pictureMasks, alphaValue);
    BmpParts parts;
    parts.infoSize = infoSize;
    parts.width = kWidth;
    parts.height = kHeight;
    parts.bitCount = bitCount;
    parts.compression = compression;
    parts.masks = masks;
    parts.pixels = PackBmpRows(masked.values, kWidth, bitCount, false);
    // Alpha is expected only with a nonzero fourth mask and an alphaValue other than zero,
    // matching MaskedPicture's rule that zero alpha everywhere is no alpha.
    const bool alpha = pictureMasks.size() == 4 && pictureMasks[3] != 0 && alphaValue != 0;
    return {BuildBmp(parts), masked.expected, alpha};
}

Fixture RunLength(unsigned bitCount, unsigned infoSize = 40)
{
    // RLE8 (compression 1) uses 200 colours and RLE4 (compression 2) uses 16, so every index fits
    // its depth.
    const unsigned colours = bitCount == 8 ? 200 : 16;
    const std::vector<std::uint32_t> indices = Indices(colours);
    BmpParts parts;
    parts.infoSize = infoSize;
    parts.width = kWidth;
    parts.height = kHeight;
    parts.bitCount = bitCount;
    parts.compression = bitCount == 8 ? 1 : 2;
    parts.palette = Palette(colours);
    parts.pixels = EncodeBmpRle(indices, kWidth, bitCount == 4);
    return {BuildBmp(parts), Painted(indices, colours)};
}

// Masks in red, green, blue order, then alpha where present.
const std::vector<std::uint32_t> k555 = {0x7C00, 0x03E0, 0x001F};
const std::vector<std::uint32_t> k565 = {0xF800, 0x07E0, 0x001F};
const std::vector<std::uint32_t> k1555 = {0x7C00, 0x03E0, 0x001F, 0x8000};
const std::vector<std::uint32_t> k4444 = {0x0F00, 0x00F0, 0x000F, 0xF000};
const std::vector<std::uint32_t> k8888 = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
const std::vector<std::uint32_t> k1010102 = {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000};

class BmpBuilt : public ::testing::TestWithParam<BuiltCase>
{
};

} // namespace

TEST_P(BmpBuilt, DecodesThePictureItWasBuiltFrom)
{
    // Builds the fixture here, so a builder failure shows up under this case's name.
    const Fixture fixture = GetParam().make();
    tvImageInfo info;
    ASSERT_TRUE(tvReadBmpInfo(ViewOf(fixture.bytes), info));
    EXPECT_EQ(info.width, fixture.expected.width);
    EXPECT_EQ(info.height, fixture.expected.height);
    wxImage image;
    ASSERT_TRUE(tvDecodeBmp(ViewOf(fixture.bytes), kMaxPixels, image));
    EXPECT_EQ(image.HasAlpha(), fixture.hasAlpha);
    // A decoded image may carry alpha only if the header reported alpha.
    EXPECT_TRUE(!image.HasAlpha() || info.hasAlpha) << "alpha the header did not declare";
    EXPECT_TRUE(SamePixels(PixelsOf(image), fixture.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Variants, BmpBuilt,
    ::testing::Values(BuiltCase{"os2_core_1bit",
                                [] {
                                    return Indexed(12, 1, false, 2);
                                }},
                      BuiltCase{"os2_core_4bit",
                                [] {
                                    return Indexed(12, 4, false, 16);
                                }},
                      BuiltCase{"os2_core_8bit",
                                [] {
                                    return Indexed(12, 8, false, 256);
                                }},
                      BuiltCase{"os2_core_24bit",
                                [] {
                                    // A 24-bit file has no masks, so the picture masks put red in
                                    // the top of the three bytes' value.
                                    return WithMasks(12, 24, 0, {}, {0xFF0000, 0xFF00, 0xFF});
                                }},
                      BuiltCase{"os2_v2_16_byte_header_4bit",
                                [] {
                                    return Indexed(16, 4, false, 16);
                                }},
                      BuiltCase{"os2_v2_64_byte_header_8bit",
                                [] {
                                    // coloursUsed 100 limits the palette to its first 100 entries,
                                    // so indices from 100 to 255 must come out black.
                                    return Indexed(64, 8, false, 256, 100);
                                }},
                      BuiltCase{"os2_v2_64_byte_header_rle8",
                                [] {
                                    return RunLength(8, 64);
                                }},
                      BuiltCase{"windows_2bit",
                                [] {
                                    return Indexed(40, 2, false, 4);
                                }},
                      BuiltCase{"windows_1bit_top_down",
                                [] {
                                    return Indexed(40, 1, true, 2);
                                }},
                      BuiltCase{"windows_8bit_top_down",
                                [] {
                                    return Indexed(40, 8, true, 256);
                                }},
                      BuiltCase{"top_down_24bit",
                                [] {
                                    Fixture f = WithMasks(40, 24, 0, {}, {0xFF0000, 0xFF00, 0xFF});
                                    // Offset 22 is the height field (a 14-byte file header, then
                                    // size and width); making it negative without repacking the
                                    // rows makes the stored rows read top row first, which flips
                                    // the picture.
                                    f.bytes.replace(22, 4, Le32(static_cast<std::uint32_t>(-kHeight)));
                                    // Flip the expected picture: the same rows, read the other way.
                                    RgbaPixels flipped = f.expected;
                                    for (int y = 0; y < kHeight; ++y)
                                        for (int x = 0; x < kWidth; ++x)
                                            std::copy(f.expected.At(x, kHeight - 1 - y),
                                                      f.expected.At(x, kHeight - 1 - y) + 4, flipped.At(x, y));
                                    f.expected = flipped;
                                    return f;
                                }},
                      // Fewer entries than the depth allows; larger indices are black.
                      BuiltCase{"palette_counted_short",
                                [] {
                                    return Indexed(40, 8, false, 256, 5, 9);
                                }},
                      BuiltCase{"palette_cut_by_the_pixel_offset",
                                [] {
                                    // Only 3 entries are written although 4 bits allow 16; indices
                                    // run to 6, so 3 to 6 are expected black.
                                    return Indexed(40, 4, false, 3, 0, 7);
                                }},
                      BuiltCase{"os2_core_palette_cut",
                                [] {
                                    return Indexed(12, 8, false, 6, 0, 10);
                                }},
                      BuiltCase{"rgb_16bit_is_555",
                                [] {
                                    // An uncompressed 16-bit file has no masks and must be read
                                    // with 5-5-5 channels.
                                    return WithMasks(40, 16, 0, {}, k555);
                                }},
                      BuiltCase{"bitfields_565_after_header",
                                [] {
                                    return WithMasks(40, 16, 3, k565, k565);
                                }},
                      BuiltCase{"bitfields_555_after_header",
                                [] {
                                    return WithMasks(40, 16, 3, k555, k555);
                                }},
                      BuiltCase{"alphabitfields_32bit",
                                [] {
                                    return WithMasks(40, 32, 6, k8888, k8888);
                                }},
                      BuiltCase{"bitfields_32bit_without_alpha_mask",
                                [] {
                                    // The masks put red in the low byte, the reverse of the usual
                                    // order.
                                    return WithMasks(40, 32, 3, {0xFF, 0xFF00, 0xFF0000}, {0xFF, 0xFF00, 0xFF0000});
                                }},
                      BuiltCase{"v2_header_10_bit_channels",
                                [] {
                                    // The pixels are packed without the alpha bits, so the top two
                                    // bits are zero and no alpha is expected.
                                    return WithMasks(52, 32, 3, k1010102, {k1010102[0], k1010102[1], k1010102[2]});
                                }},
                      // ImageMagick widens 4-bit channels by shifting, and writes no alpha
                      // bit into 1-5-5-5 pixels: it is no reference for these two.
                      BuiltCase{"v3_header_argb4444",
                                [] {
                                    return WithMasks(56, 16, 3, k4444, k4444);
                                }},
                      BuiltCase{"v5_header_argb1555",
                                [] {
                                    return WithMasks(124, 16, 3, k1555, k1555);
                                }},
                      BuiltCase{"v4_header_zero_alpha_is_no_alpha",
                                [] {
                                    // Every alpha is zero, so the picture must come out opaque and
                                    // without alpha.
                                    return WithMasks(108, 32, 3, k8888, k8888, 0);
                                }},
                      BuiltCase{"v5_header_opaque_alpha_kept",
                                [] {
                                    return WithMasks(124, 32, 3, k8888, k8888, 255);
                                }},
                      BuiltCase{"v5_header_rgb_32bit_top_byte_alpha",
                                [] {
                                    // Uncompressed, yet with a 124-byte header the top byte of
                                    // each 32-bit pixel is expected as alpha.
                                    return WithMasks(124, 32, 0, {}, k8888);
                                }},
                      BuiltCase{"rgb_32bit_zero_top_byte_is_opaque",
                                [] {
                                    // With a 40-byte header and a zero top byte the picture must
                                    // be opaque and without alpha.
                                    return WithMasks(40, 32, 0, {}, k8888, 0);
                                }},
                      BuiltCase{"v2_header_30_bit_masks_and_2_bit_alpha",
                                [] {
                                    return WithMasks(56, 32, 3, k1010102, k1010102);
                                }},
                      BuiltCase{"rle8",
                                [] {
                                    return RunLength(8);
                                }},
                      BuiltCase{"rle4",
                                [] {
                                    return RunLength(4);
                                }},
                      BuiltCase{"rle4_v5_header",
                                [] {
                                    return RunLength(4, 124);
                                }}),
    [](const ::testing::TestParamInfo<BuiltCase>& testCase) { return std::string(testCase.param.name); });

namespace {

// ImageMagick arguments for a 37 by 23 plasma picture; the fixed seed makes it the same on each
// run.
const std::string kSource = "-size 37x23 -seed 3 plasma:red-blue";
// Adds an alpha channel that rises from left to right with the column.
const std::string kAlphaSource = kSource + " -alpha set -channel A -fx 'i/w' +channel";

struct MagickCase
{
    const char* name;
    std::string arguments;
    // ImageMagick's output name, whose prefix selects the BMP format it writes.
    const char* output;
    // ImageMagick widens narrow channels by repeating their bits, which is
    // one off value * 255 / max now and then.
    int tolerance;
};

std::ostream& operator<<(std::ostream& out, const MagickCase& c)
{
    return out << c.name;
}

class BmpFromMagick : public ::testing::TestWithParam<MagickCase>
{
};

} // namespace

TEST_P(BmpFromMagick, DecodesEveryPixelAsImageMagickDoes)
{
    const MagickCase& c = GetParam();
    // Has ImageMagick write the bitmap, then uses its own decoding of those bytes as the reference
    // picture.
    const std::string bytes = MagickMake(c.arguments, c.output);
    ASSERT_FALSE(bytes.empty());
    RgbaPixels expected;
    ASSERT_TRUE(MagickDecode(bytes, c.output, expected));
    wxImage image;
    ASSERT_TRUE(tvDecodeBmp(ViewOf(bytes), kMaxPixels, image));
    EXPECT_TRUE(SamePixels(PixelsOf(image), expected, c.tolerance));
}

INSTANTIATE_TEST_SUITE_P(
    Variants, BmpFromMagick,
    ::testing::Values(MagickCase{"os2_core_24bit", kSource + " -type TrueColor", "bmp2:core.bmp", 0},
                      MagickCase{"info_24bit", kSource + " -type TrueColor", "bmp3:info.bmp", 0},
                      MagickCase{"v5_24bit", kSource + " -type TrueColor", "bmp:v5.bmp", 0},
                      MagickCase{"info_8bit_palette", kSource + " -colors 200 -type Palette", "bmp3:p8.bmp", 0},
                      MagickCase{"v5_4bit_palette", kSource + " -colors 16 -type Palette", "bmp:p4.bmp", 0},
                      MagickCase{"v5_1bit_palette", kSource + " -colors 2 -type Palette", "bmp:p1.bmp", 0},
                      MagickCase{"info_rle8", kSource + " -colors 200 -type Palette -compress RLE", "bmp3:rle.bmp", 0},
                      MagickCase{"v5_rle8", kSource + " -colors 60 -type Palette -compress RLE", "bmp:rle5.bmp", 0},
                      MagickCase{"rgb565", kSource + " -type TrueColor -define bmp:subtype=RGB565", "bmp:565.bmp", 1},
                      MagickCase{"rgb555", kSource + " -type TrueColor -define bmp:subtype=RGB555", "bmp:555.bmp", 1},
                      MagickCase{"argb8888", kAlphaSource + " -define bmp:subtype=ARGB8888", "bmp:8888.bmp", 0},
                      MagickCase{"info_32bit_top_byte_alpha", kAlphaSource + " -define bmp3:alpha=true",
                                 "bmp3:alpha3.bmp", 0}),
    [](const ::testing::TestParamInfo<MagickCase>& testCase) { return std::string(testCase.param.name); });

namespace {

// A readable 8-bit uncompressed baseline, with the header size, pixel offset and signature left at
// BmpParts' defaults, from which each refusal case changes one thing.
BmpParts Valid8Bit()
{
    BmpParts parts;
    parts.width = kWidth;
    parts.height = kHeight;
    parts.bitCount = 8;
    parts.palette = Palette(256);
    parts.pixels = PackBmpRows(Indices(256), kWidth, 8, false);
    return parts;
}

// Pixels are always packed with 5-6-5, whatever masks are given, so a case can pass bad masks over
// good pixel data.
BmpParts Valid16Bit(std::vector<std::uint32_t> masks)
{
    BmpParts parts;
    parts.width = kWidth;
    parts.height = kHeight;
    parts.bitCount = 16;
    parts.compression = 3;
    parts.masks = masks;
    parts.pixels = PackBmpRows(MaskedPicture(k565).values, kWidth, 16, false);
    return parts;
}

} // namespace

TEST(BmpReader, RefusesWhatDoesNotAddUp)
{
    struct Case
    {
        const char* name;
        BmpParts parts;
    };
    std::vector<Case> cases;
    const auto add = [&](const char* name, BmpParts parts) {
        cases.push_back({name, parts});
    };
    // Applies a change to a copy of the parts, so each case starts from a fresh baseline.
    const auto with = [](BmpParts parts, auto change) {
        change(parts);
        return parts;
    };
    add("embedded JPEG", with(Valid8Bit(), [](BmpParts& p) { p.compression = 4; }));
    add("embedded PNG", with(Valid8Bit(), [](BmpParts& p) { p.compression = 5; }));
    add("CMYK", with(Valid8Bit(), [](BmpParts& p) { p.compression = 11; }));
    // The comma operator sets both fields in one expression.
    add("OS/2 Huffman", with(Valid8Bit(), [](BmpParts& p) { p.infoSize = 64, p.compression = 3; }));
    add("OS/2 RLE24", with(Valid8Bit(), [](BmpParts& p) { p.infoSize = 64, p.compression = 4; }));
    add("no bits", with(Valid8Bit(), [](BmpParts& p) { p.bitCount = 0; }));
    add("3 bits", with(Valid8Bit(), [](BmpParts& p) { p.bitCount = 3; }));
    add("64 bits", with(Valid8Bit(), [](BmpParts& p) { p.bitCount = 64; }));
    add("RLE8 of 4 bits", with(Valid8Bit(), [](BmpParts& p) { p.compression = 1, p.bitCount = 4; }));
    add("RLE4 of 8 bits", with(Valid8Bit(), [](BmpParts& p) { p.compression = 2; }));
    add("top-down RLE8", with(Valid8Bit(), [](BmpParts& p) { p.compression = 1, p.height = -kHeight; }));
    add("bit fields of 8 bits", with(Valid8Bit(), [](BmpParts& p) { p.compression = 3, p.masks = k565; }));
    add("bit fields of 24 bits", with(Valid16Bit(k565), [](BmpParts& p) { p.bitCount = 24; }));
    // 0x0FE0 shares bit 11 with the red mask 0xF800.
    add("overlapping masks", Valid16Bit({0xF800, 0x0FE0, 0x001F}));
    // 0x0015 is binary 10101, which has gaps between its bits.
    add("a mask with a gap", Valid16Bit({0xF800, 0x07E0, 0x0015}));
    add("a mask beyond 16 bits", Valid16Bit({0x1F800, 0x07E0, 0x001F}));
    add("no colour mask", Valid16Bit({0, 0, 0}));
    // Clears the pixels too, so the file ends where the masks should begin.
    add("masks missing from the file", with(Valid16Bit(k565), [](BmpParts& p) { p.masks.clear(), p.pixels.clear(); }));
    // Offset 40 lies inside the 14-byte file header plus the 40-byte info header.
    add("pixels inside the header", with(Valid8Bit(), [](BmpParts& p) { p.pixelOffset = 40; }));
    // Offset 58 lies inside the 12 bytes of masks that follow the 54 bytes of headers.
    add("pixels inside the masks", with(Valid16Bit(k565), [](BmpParts& p) { p.pixelOffset = 58; }));
    add("pixels after the end", with(Valid8Bit(), [](BmpParts& p) { p.pixelOffset = 1 << 20; }));
    add("no palette entry", with(Valid8Bit(), [](BmpParts& p) { p.palette.clear(); }));
    add("width 0", with(Valid8Bit(), [](BmpParts& p) { p.width = 0; }));
    add("negative width", with(Valid8Bit(), [](BmpParts& p) { p.width = -kWidth; }));
    add("height 0", with(Valid8Bit(), [](BmpParts& p) { p.height = 0; }));
    // INT32_MIN has no positive counterpart in 32 bits, so its size cannot be taken by negation.
    add("lowest height", with(Valid8Bit(), [](BmpParts& p) { p.height = INT32_MIN; }));
    add("header of 41 bytes", with(Valid8Bit(), [](BmpParts& p) { p.infoSize = 41; }));
    add("header of 128 bytes", with(Valid8Bit(), [](BmpParts& p) { p.infoSize = 128; }));
    add("OS/2 header of 68 bytes", with(Valid8Bit(), [](BmpParts& p) { p.infoSize = 68; }));
    // A signature of "BA" instead of "BM".
    add("bitmap array", with(Valid8Bit(), [](BmpParts& p) { p.signature[1] = 'A'; }));
    add("pixel rows missing", with(Valid8Bit(), [](BmpParts& p) { p.pixels.resize(p.pixels.size() / 2); }));
    for (const Case& c : cases)
    {
        wxImage image;
        EXPECT_FALSE(tvDecodeBmp(ViewOf(BuildBmp(c.parts)), kMaxPixels, image)) << c.name;
        // A refused decode must also leave the image unset.
        EXPECT_FALSE(image.IsOk()) << c.name;
    }
    // The same parts, unchanged, make a readable bitmap.
    wxImage image;
    EXPECT_TRUE(tvDecodeBmp(ViewOf(BuildBmp(Valid8Bit())), kMaxPixels, image));
    EXPECT_TRUE(tvDecodeBmp(ViewOf(BuildBmp(Valid16Bit(k565))), kMaxPixels, image));
}

TEST(BmpReader, RefusesAHeaderCutShort)
{
    // The 14-byte file header, the 40-byte info header and 12 bytes of masks make 66 bytes of
    // header.
    const std::string bytes = BuildBmp(Valid16Bit(k565));
    tvImageInfo info;
    // File header, info header and masks.
    for (std::size_t size = 0; size < 14 + 40 + 12; ++size)
        EXPECT_FALSE(tvReadBmpInfo(ViewOf(bytes.substr(0, size)), info)) << size;
    // Reading the header needs no pixel data.
    EXPECT_TRUE(tvReadBmpInfo(ViewOf(bytes.substr(0, 14 + 40 + 12)), info));
}

// Uncompressed: every row must be there but the last one's padding. Run-
// length: the data must last until the last row is complete.
TEST(BmpReader, RefusesEveryTruncationThatLosesPixels)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        // How many bytes at the end may go without losing a pixel.
        std::size_t spare;
    } cases[] = {
        // 37 pixels of three bytes: one byte of padding a row.
        {"24 bits", MagickMake(kSource + " -type TrueColor", "bmp3:cut24.bmp"), 1},
        // 13 pixels of one byte: three bytes of padding.
        {"8 bits", BuildBmp(Valid8Bit()), 3},
        // 13 pixels of two bytes: two bytes of padding.
        {"16 bits", BuildBmp(Valid16Bit(k565)), 2},
        // The last row's end-of-line mark and the end-of-bitmap mark; in
        // RLE8 also the padding after that row's final literal of 7 bytes.
        {"RLE8", RunLength(8).bytes, 5},
        {"RLE4", RunLength(4).bytes, 4},
    };
    for (const Case& c : cases)
    {
        wxImage whole;
        // The whole file must decode; each prefix is then checked against this image.
        ASSERT_TRUE(tvDecodeBmp(ViewOf(c.bytes), kMaxPixels, whole)) << c.name;
        for (std::size_t size = 0; size < c.bytes.size(); ++size)
        {
            wxImage image;
            const bool ok = tvDecodeBmp(ViewOf(c.bytes.substr(0, size)), kMaxPixels, image);
            // Prefixes that cut more than the spare bytes must be refused; the rest must decode to
            // the same pixels as the whole file.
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

namespace {

// Turns each value into one byte, so streams can be written as numbers.
std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (int value : values)
        bytes += static_cast<char>(value);
    return bytes;
}

// Indices as rows of text, top row first: '0' to '9'.
std::vector<std::uint32_t> Rows(std::initializer_list<const char*> rows)
{
    std::vector<std::uint32_t> indices;
    for (const char* row : rows)
        for (const char* c = row; *c; ++c)
            indices.push_back(static_cast<std::uint32_t>(*c - '0'));
    return indices;
}

} // namespace

TEST(BmpReader, FollowsRunLengthStreamsThatSkipOrOverrun)
{
    struct Case
    {
        const char* name;
        bool fourBits;
        int width;
        std::string stream;
        // The picture, or none for a refused stream.
        std::vector<std::uint32_t> rows;
    } cases[] = {
        {"delta, early end of line and of bitmap", false, 6, Bytes({2, 1, 0, 2, 2, 1, 2, 2, 0, 0, 3, 1, 0, 1}),
         Rows({"000000", "111000", "000022", "110000"})},
        {"runs and literals clipped at the row's end", false, 4, Bytes({10, 1, 0, 0, 0, 5, 2, 2, 2, 2, 2, 0}),
         Rows({"2222", "1111"})},
        {"four-bit run over an odd width", true, 3, Bytes({4, 0x12, 0, 0, 0, 3, 0x34, 0x50, 0, 1}),
         Rows({"345", "121"})},
        {"delta past the top", false, 3, Bytes({3, 1, 0, 2, 0, 5, 3, 2}), Rows({"000", "111"})},
        {"no end marks after the last row", false, 2, Bytes({2, 1, 0, 0, 2, 2}), Rows({"22", "11"})},
        {"stops inside the last row", false, 4, Bytes({4, 1, 0, 0, 2, 1}), {}},
        {"stops before the last row", false, 2, Bytes({2, 1, 0, 0}), {}},
        {"literal cut short", false, 4, Bytes({0, 4, 1, 1}), {}},
        {"delta cut short", false, 4, Bytes({0, 2, 1}), {}},
        {"nothing", false, 4, "", {}},
    };
    for (const Case& c : cases)
    {
        BmpParts parts;
        parts.width = c.width;
        parts.height = 2;
        parts.bitCount = c.fourBits ? 4 : 8;
        parts.compression = c.fourBits ? 2 : 1;
        parts.palette = Palette(6);
        parts.pixels = c.stream;
        // Only this case needs four rows for its delta and end-of-line steps.
        if (c.name == std::string("delta, early end of line and of bitmap"))
            parts.height = 4;
        wxImage image;
        const bool ok = tvDecodeBmp(ViewOf(BuildBmp(parts)), kMaxPixels, image);
        // The decode must succeed exactly when a picture is expected.
        ASSERT_EQ(ok, !c.rows.empty()) << c.name;
        if (ok)
        {
            EXPECT_TRUE(SamePixels(PixelsOf(image), Painted(c.rows, 6, c.width))) << c.name;
        }
    }
}

TEST(BmpReader, ReadsTheHeaderAloneAndSniffsTheSignature)
{
    BmpParts parts = Valid16Bit(k4444);
    parts.infoSize = 124;
    parts.width = 60000;
    // A size far larger than the absent pixel data; reading the header alone must still succeed
    // and report the height as positive.
    parts.height = -50000;
    parts.pixels.clear();
    tvImageInfo info;
    ASSERT_TRUE(tvReadBmpInfo(ViewOf(BuildBmp(parts)), info));
    EXPECT_EQ(info.width, 60000);
    EXPECT_EQ(info.height, 50000);
    EXPECT_TRUE(info.hasAlpha);
    parts.infoSize = 40;
    ASSERT_TRUE(tvReadBmpInfo(ViewOf(BuildBmp(parts)), info));
    // With a 40-byte header only three masks follow it, so the 4-4-4-4 alpha mask is not read.
    EXPECT_FALSE(info.hasAlpha) << "three masks after the header leave no alpha";

    for (std::uint32_t size : {12u, 16u, 40u, 52u, 56u, 64u, 108u, 124u})
        EXPECT_TRUE(tvSniffBmp(ViewOf("BM" + std::string(12, '\0') + Le32(size)))) << size;
    // Refused: an unknown size of 41, the signature "BA", a size field only 2 bytes long, and a
    // GIF signature.
    for (const std::string& no : {"BM" + std::string(12, '\0') + Le32(41), "BA" + std::string(12, '\0') + Le32(40),
                                  "BM" + std::string(12, '\0') + Le16(40), std::string("GIF89a")})
        EXPECT_FALSE(tvSniffBmp(ViewOf(no)));
}
