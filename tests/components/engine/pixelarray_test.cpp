// How pictures are reduced to a display's formats and what the window's
// preview shows: dithering spreads the right share of set pixels,
// transparency lands on the chosen colour, palettes keep a picture's own
// colours, the preview is exactly what a firmware's decoder reads from the
// written C text, and compressed data decompresses to the data itself.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/image.h>

#include "engine/pixelarray.h"
#include "engine/pixelarraytext.h"
#include "support/imagetesting.h"
#include "support/photograph.h"
#include "support/pixeltesting.h"

namespace {

using imagetesting::PixelsOf;
using imagetesting::RgbaPixels;
using imagetesting::SamePixels;

wxImage Picture(int width, int height, const std::function<std::uint32_t(int, int)>& colour)
{
    wxImage image(width, height, false);
    image.SetAlpha();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const std::uint32_t c = colour(x, y);
            image.SetRGB(x, y, (c >> 16) & 0xff, (c >> 8) & 0xff, c & 0xff);
            image.SetAlpha(x, y, static_cast<unsigned char>(c >> 24));
        }
    return image;
}

wxImage Grey(int width, int height, const std::function<int(int, int)>& level)
{
    return Picture(width, height, [&level](int x, int y) {
        const std::uint32_t v = static_cast<std::uint32_t>(level(x, y));
        return 0xff000000u | v << 16 | v << 8 | v;
    });
}

tvPixelFormatSpec Spec(tvPixelFormat format, tvDithering dithering = tvDithering::None)
{
    tvPixelFormatSpec spec;
    spec.format = format;
    spec.dithering = dithering;
    return spec;
}

// The set pixels of a grey1 array laid out in rows, in the columns from
// first to last.
int SetPixels(const tvPixelArray& array, int first, int last)
{
    int count = 0;
    for (int y = 0; y < array.height; ++y)
        for (int x = first; x <= last; ++x)
            count += (array.data[y * array.layout.stride + x / 8] >> (7 - x % 8)) & 1;
    return count;
}

TEST(PixelReduction, FloydSteinbergSetsAsManyPixelsAsTheGreysAsk)
{
    // A ramp from black to white, one grey a column, 64 rows.
    const wxImage ramp = Grey(256, 64, [](int x, int) { return x; });
    tvPixelArray array;
    ASSERT_TRUE(tvEncodePixelArray(ramp, Spec(tvPixelFormat::Grey1, tvDithering::FloydSteinberg), array));
    const int rows = 64;
    EXPECT_NEAR(SetPixels(array, 0, 255), 256 * rows / 2, 256 * rows / 100) << "half the pixels in all";
    for (int first = 0; first < 256; first += 32)
    {
        // Columns first to first + 31 ask for their mean grey's share.
        const double wanted = (first + 15.5) / 255.0 * 32 * rows;
        EXPECT_NEAR(SetPixels(array, first, first + 31), wanted, 0.03 * 32 * rows) << "from column " << first;
    }
    EXPECT_EQ(SetPixels(array, 0, 0), 0) << "black stays black";
    EXPECT_EQ(SetPixels(array, 255, 255), rows) << "white stays white";
}

TEST(PixelReduction, EveryWayOfReducingGivesAFlatGreysShare)
{
    struct
    {
        tvDithering dithering;
        int grey;
        int threshold;
        // Of 16x16 pixels.
        int set;
        int tolerance;
    } const kCases[] = {
        // The Bayer matrix sets exactly the share, in every 8x8 block.
        {tvDithering::Ordered, 64, 128, 64, 0},
        {tvDithering::Ordered, 192, 128, 192, 0},
        {tvDithering::Ordered, 128, 128, 128, 0},
        {tvDithering::Ordered, 0, 128, 0, 0},
        {tvDithering::Ordered, 255, 128, 256, 0},
        {tvDithering::FloydSteinberg, 64, 128, 64, 6},
        {tvDithering::FloydSteinberg, 192, 128, 192, 6},
        // Without dithering, the threshold decides for the whole picture.
        {tvDithering::None, 127, 128, 0, 0},
        {tvDithering::None, 128, 128, 256, 0},
        {tvDithering::None, 199, 200, 0, 0},
        {tvDithering::None, 200, 200, 256, 0},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE("grey " + std::to_string(c.grey) + ", dithering " + std::to_string(int(c.dithering)));
        const int grey = c.grey;
        tvPixelFormatSpec spec = Spec(tvPixelFormat::Grey1, c.dithering);
        spec.threshold = c.threshold;
        tvPixelArray array;
        ASSERT_TRUE(tvEncodePixelArray(Grey(16, 16, [grey](int, int) { return grey; }), spec, array));
        EXPECT_NEAR(SetPixels(array, 0, 15), c.set, c.tolerance);
    }
}

TEST(PixelReduction, DitheringFourGreysMixesTheTwoNearest)
{
    // 0x40 lies between the 2-bit greys 0x00 and 0x55: dithered, only those
    // two appear, about a quarter of the pixels at 0x00.
    for (tvDithering dithering : {tvDithering::FloydSteinberg, tvDithering::Ordered})
    {
        tvPixelArrayPreview preview;
        ASSERT_TRUE(tvPreviewPixelArray(Grey(32, 32, [](int, int) { return 0x40; }),
                                        Spec(tvPixelFormat::Grey2, dithering), preview));
        const RgbaPixels shown = PixelsOf(preview.picture);
        int dark = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
            {
                const int value = shown.At(x, y)[0];
                ASSERT_TRUE(value == 0x00 || value == 0x55) << value;
                dark += value == 0x00;
            }
        EXPECT_NEAR(dark, 1024 / 4, 24);
        EXPECT_EQ(preview.bytes, 32u * 32 / 4);
    }
}

TEST(PixelReduction, TransparencyIsFlattenedOntoTheBackgroundOrKept)
{
    // Half-transparent red, transparent green, opaque grey.
    const wxImage picture = Picture(3, 1, [](int x, int) {
        const std::uint32_t colours[] = {0x80ff0000, 0x0000ff00, 0xff102030};
        return colours[x];
    });
    struct
    {
        const char* name;
        tvPixelFormat format;
        tvAlphaHandling alpha;
        std::uint32_t background;
        std::vector<std::uint8_t> expected;
    } const kCases[] = {
        // 255 * 128/255 of red, 255 * 127/255 of the blue below.
        {"rgb888 on blue",
         tvPixelFormat::RGB888,
         tvAlphaHandling::Keep,
         0x0000ff,
         {0x7f, 0x00, 0x80, 0xff, 0x00, 0x00, 0x30, 0x20, 0x10}},
        {"rgb888 on black",
         tvPixelFormat::RGB888,
         tvAlphaHandling::Keep,
         0x000000,
         {0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x30, 0x20, 0x10}},
        {"argb8888 keeps alpha",
         tvPixelFormat::ARGB8888,
         tvAlphaHandling::Keep,
         0x0000ff,
         {0x00, 0x00, 0xff, 0x80, 0x00, 0xff, 0x00, 0x00, 0x30, 0x20, 0x10, 0xff}},
        {"argb8888 flattened onto white",
         tvPixelFormat::ARGB8888,
         tvAlphaHandling::Flatten,
         0xffffff,
         {0x7f, 0x7f, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x30, 0x20, 0x10, 0xff}},
        // Half red on white is (255, 127, 127), whose grey is 166.
        {"grey8 on white", tvPixelFormat::Grey8, tvAlphaHandling::Keep, 0xffffff, {0xa6, 0xff, 0x1d}},
        {"alpha8 holds the alpha alone", tvPixelFormat::Alpha8, tvAlphaHandling::Keep, 0xffffff, {0x80, 0x00, 0xff}},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.name);
        tvPixelFormatSpec spec = Spec(c.format);
        spec.alpha = c.alpha;
        spec.background = c.background;
        tvPixelArray array;
        ASSERT_TRUE(tvEncodePixelArray(picture, spec, array));
        EXPECT_EQ(array.data, c.expected);
    }
}

TEST(PixelReduction, APaletteKeepsAPicturesFewColours)
{
    // Four colours, one of them half transparent, in stripes.
    const std::uint32_t colours[] = {0xffd02010, 0xff10c040, 0xff2030e0, 0x80f0f0f0};
    const wxImage picture = Picture(16, 8, [&colours](int x, int y) { return colours[(x / 4 + y) % 4]; });
    for (tvPixelFormat format : {tvPixelFormat::Indexed2, tvPixelFormat::Indexed4, tvPixelFormat::Indexed8})
    {
        SCOPED_TRACE(tvTraitsOf(format).name);
        tvPixelArrayPreview preview;
        ASSERT_TRUE(tvPreviewPixelArray(picture, Spec(format), preview));
        // Each pixel's palette colour is its own, within libimagequant's
        // rounding.
        EXPECT_TRUE(SamePixels(PixelsOf(preview.picture), PixelsOf(picture), 2));
        tvPixelArray array;
        ASSERT_TRUE(tvEncodePixelArray(picture, Spec(format), array));
        EXPECT_EQ(array.paletteEntries, 4);
        EXPECT_EQ(array.palette.size(), 4u * 4);
        EXPECT_EQ(preview.bytes, array.palette.size() + array.data.size());
    }
}

// What a display's firmware reads from the written C text, by the C decoder
// of the tests, against the window's preview of the same picture.
class PixelPreview : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = imagetesting::ScratchDir() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        ASSERT_EQ(system(("mkdir -p '" + m_folder + "'").c_str()), 0);
    }

    // Writes array as img.c in the folder and builds the decoder with it.
    std::string Decoder(const tvPixelArray& array)
    {
        std::FILE* file = std::fopen((m_folder + "/img.c").c_str(), "wb");
        EXPECT_TRUE(file);
        if (!file)
            return std::string();
        const bool written = tvWritePixelArray(file, array, tvPixelArrayOutput::Source, "img");
        EXPECT_EQ(std::fclose(file), 0);
        EXPECT_TRUE(written);
        std::string error;
        const std::string decoder = pixeltesting::BuildDecoder(m_folder, "img.c", error);
        EXPECT_FALSE(decoder.empty()) << error;
        return decoder;
    }

    std::string m_folder;
};

// A photograph with a transparent corner and a half-transparent band, at
// odd sides.
wxImage TestPhotograph()
{
    wxImage picture = MakePhotograph(37, 23);
    picture.SetAlpha();
    for (int y = 0; y < picture.GetHeight(); ++y)
        for (int x = 0; x < picture.GetWidth(); ++x)
            picture.SetAlpha(x, y, x < 6 && y < 5 ? 0 : y >= 15 && y < 18 ? 100 : 255);
    return picture;
}

TEST_F(PixelPreview, ShowsWhatTheFirmwareReadsFromTheCText)
{
    const wxImage picture = TestPhotograph();
    std::vector<std::pair<std::string, tvPixelFormatSpec>> specs;
    for (tvPixelFormat format : tvPixelFormats())
    {
        tvPixelFormatSpec spec;
        spec.format = format;
        specs.emplace_back(tvTraitsOf(format).name, spec);
        if (tvTraitsOf(format).bitsPerPixel == 1)
        {
            spec.layout = tvPixelLayout::VerticalPages;
            specs.emplace_back(std::string(tvTraitsOf(format).name) + ", vertical pages", spec);
        }
    }
    const auto with = [](std::string name, tvPixelFormatSpec spec,
                         const std::function<void(tvPixelFormatSpec&)>& change) {
        change(spec);
        return std::make_pair(name, spec);
    };
    const tvPixelFormatSpec base;
    specs.push_back(with("rgb565, big-endian, Floyd-Steinberg, rows of 4n bytes", base, [](tvPixelFormatSpec& s) {
        s.byteOrder = tvByteOrder::Big;
        s.dithering = tvDithering::FloydSteinberg;
        s.strideAlign = 4;
    }));
    specs.push_back(with("rgb565 words, on white", base, [](tvPixelFormatSpec& s) {
        s.words = true;
        s.background = 0xffffff;
    }));
    specs.push_back(with("argb8888 words, flattened", base, [](tvPixelFormatSpec& s) {
        s.format = tvPixelFormat::ARGB8888;
        s.words = true;
        s.alpha = tvAlphaHandling::Flatten;
        s.background = 0x336699;
    }));
    specs.push_back(with("grey4, ordered, lsb first, lz4", base, [](tvPixelFormatSpec& s) {
        s.format = tvPixelFormat::Grey4;
        s.dithering = tvDithering::Ordered;
        s.bitOrder = tvBitOrder::LsbFirst;
        s.compression = tvPixelCompression::Lz4;
    }));
    specs.push_back(with("grey1, Floyd-Steinberg, vertical pages, rle", base, [](tvPixelFormatSpec& s) {
        s.format = tvPixelFormat::Grey1;
        s.dithering = tvDithering::FloydSteinberg;
        s.layout = tvPixelLayout::VerticalPages;
        s.compression = tvPixelCompression::Rle;
    }));
    specs.push_back(with("rgb332, ordered, rle", base, [](tvPixelFormatSpec& s) {
        s.format = tvPixelFormat::RGB332;
        s.dithering = tvDithering::Ordered;
        s.compression = tvPixelCompression::Rle;
    }));
    specs.push_back(with("indexed4, rgb565 palette, big-endian, Floyd-Steinberg", base, [](tvPixelFormatSpec& s) {
        s.format = tvPixelFormat::Indexed4;
        s.paletteFormat = tvPixelFormat::RGB565;
        s.byteOrder = tvByteOrder::Big;
        s.dithering = tvDithering::FloydSteinberg;
    }));
    specs.push_back(with("indexed2, rgba8888 palette, ordered", base, [](tvPixelFormatSpec& s) {
        s.format = tvPixelFormat::Indexed2;
        s.paletteFormat = tvPixelFormat::RGBA8888;
        s.dithering = tvDithering::Ordered;
    }));
    specs.push_back(with("alpha4, Floyd-Steinberg", base, [](tvPixelFormatSpec& s) {
        s.format = tvPixelFormat::Alpha4;
        s.dithering = tvDithering::FloydSteinberg;
    }));

    for (const auto& [name, spec] : specs)
    {
        SCOPED_TRACE(name);
        tvPixelArray array;
        wxImage preview;
        ASSERT_TRUE(tvEncodePixelArray(picture, spec, array, &preview));
        EXPECT_EQ(preview.HasAlpha(), tvFormatKeepsAlpha(spec));
        const std::string decoder = Decoder(array);
        ASSERT_FALSE(decoder.empty());
        RgbaPixels shown;
        std::string error;
        ASSERT_TRUE(pixeltesting::ShownPixels(decoder, shown, error)) << error;
        // Where the format keeps no alpha, every pixel shows opaque.
        EXPECT_TRUE(SamePixels(shown, PixelsOf(preview)));
    }
}

TEST_F(PixelPreview, CompressedDataDecompressesToTheDataItself)
{
    // Long runs (beyond one packet's 129 units), short ones, and noise
    // (beyond one packet's 128 literals), at widths where a unit is a whole
    // pixel and where rows padded to 4 bytes make it a byte.
    const wxImage runs = Picture(300, 4, [](int x, int y) {
        if (y == 0 || x < 140)
            return 0xff204060u;
        if (y == 1)
            return x % 3 == 0 ? 0xffffffffu : 0xff000000u;
        const std::uint32_t noise = static_cast<std::uint32_t>(x * 2654435761u + y * 40503u) >> 8;
        return 0xff000000u | noise;
    });
    const wxImage odd = runs.GetSubImage(wxRect(0, 0, 293, 4));
    struct
    {
        const char* name;
        const wxImage& picture;
        tvPixelFormat format;
        int strideAlign;
        int rleUnit;
    } const kCases[] = {
        {"grey8", runs, tvPixelFormat::Grey8, 1, 1},
        {"rgb565", runs, tvPixelFormat::RGB565, 1, 2},
        {"rgb888", runs, tvPixelFormat::RGB888, 1, 3},
        {"rgb888, rows of 4n bytes", odd, tvPixelFormat::RGB888, 4, 1},
        {"argb8888", runs, tvPixelFormat::ARGB8888, 1, 4},
        {"rgb565a8", odd, tvPixelFormat::RGB565A8, 1, 1},
        {"grey1", odd, tvPixelFormat::Grey1, 1, 1},
    };
    for (const auto& c : kCases)
        for (tvPixelCompression compression : {tvPixelCompression::Rle, tvPixelCompression::Lz4})
        {
            SCOPED_TRACE(std::string(c.name) + (compression == tvPixelCompression::Rle ? ", rle" : ", lz4"));
            tvPixelFormatSpec spec = Spec(c.format);
            spec.strideAlign = c.strideAlign;
            tvPixelArray plain, compressed;
            ASSERT_TRUE(tvEncodePixelArray(c.picture, spec, plain));
            spec.compression = compression;
            ASSERT_TRUE(tvEncodePixelArray(c.picture, spec, compressed));
            EXPECT_LT(compressed.data.size(), plain.data.size());
            EXPECT_EQ(compressed.rleUnit, compression == tvPixelCompression::Rle ? c.rleUnit : 0);
            const std::string decoder = Decoder(compressed);
            ASSERT_FALSE(decoder.empty());
            std::string bytes, error;
            ASSERT_TRUE(pixeltesting::DecompressedData(decoder, bytes, error)) << error;
            EXPECT_TRUE(bytes == std::string(plain.data.begin(), plain.data.end()));
        }
}

TEST(PixelArrayPreview, IsRefusedWhenCancelledAndWorksWithoutADisplay)
{
    const wxImage picture = MakePhotograph(64, 48);
    tvTaskControl control;
    control.Cancel();
    tvPixelArrayPreview preview;
    for (tvPixelFormat format : {tvPixelFormat::RGB565, tvPixelFormat::Indexed8})
    {
        tvPixelFormatSpec spec;
        spec.format = format;
        EXPECT_FALSE(tvPreviewPixelArray(picture, spec, preview, tvTaskStage(&control)));
        // The same without the control, here where DISPLAY is unset.
        EXPECT_TRUE(tvPreviewPixelArray(picture, spec, preview));
        EXPECT_EQ(preview.picture.GetSize(), picture.GetSize());
    }
    // A spec that does not pass is no preview.
    tvPixelFormatSpec pages;
    pages.layout = tvPixelLayout::VerticalPages;
    EXPECT_FALSE(tvPreviewPixelArray(picture, pages).IsOk());
}

} // namespace
