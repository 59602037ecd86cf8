// The pixel array settings: their text for the settings file and the
// command line, the choices that do not go together, C names, and the
// limits of size.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/pixelarray.h"
#include "engine/pixelarraytext.h"
#include "engine/pixelformat.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

TEST(PixelSettings, EverySettingComesBackFromItsText)
{
    tvPixelFormatSpec spec;
    spec.format = tvPixelFormat::Indexed4;
    spec.byteOrder = tvByteOrder::Big;
    spec.bitOrder = tvBitOrder::LsbFirst;
    spec.strideAlign = 8;
    spec.dithering = tvDithering::Ordered;
    spec.threshold = 77;
    spec.alpha = tvAlphaHandling::Flatten;
    spec.background = 0x12ab3c;
    spec.paletteFormat = tvPixelFormat::BGR565;
    spec.compression = tvPixelCompression::Lz4;
    spec.name = "splash screen";
    spec.attribute = "__attribute__((section(\".rodata.images\"), aligned(4)))";
    spec.words = true;
    spec.perLine = 9;
    const Entries entries = tvPixelFormatSpecEntries(spec);
    // The keys are the settings file's: they never change.
    const Entries expected = {
        {"pixel-format", "indexed4"},
        {"byte-order", "big"},
        {"bit-order", "lsb-first"},
        {"layout", "rows"},
        {"stride-align", "8"},
        {"dither", "ordered"},
        {"threshold", "77"},
        {"alpha", "flatten"},
        {"background", "12ab3c"},
        {"palette-format", "bgr565"},
        {"compress", "lz4"},
        {"name", "splash screen"},
        {"attribute", "__attribute__((section(\".rodata.images\"), aligned(4)))"},
        {"words", "yes"},
        {"per-line", "9"},
    };
    EXPECT_EQ(entries, expected);

    tvPixelFormatSpec read;
    for (const auto& [key, value] : entries)
    {
        std::string problem;
        EXPECT_TRUE(tvSetPixelFormatSpecEntry(read, key, value, problem)) << key << ": " << problem;
    }
    EXPECT_EQ(tvPixelFormatSpecEntries(read), entries);
    // The defaults, and vertical pages.
    read = tvPixelFormatSpec();
    read.layout = tvPixelLayout::VerticalPages;
    tvPixelFormatSpec again;
    std::string problem;
    for (const auto& [key, value] : tvPixelFormatSpecEntries(read))
        ASSERT_TRUE(tvSetPixelFormatSpecEntry(again, key, value, problem)) << key;
    EXPECT_EQ(tvPixelFormatSpecEntries(again), tvPixelFormatSpecEntries(read));
}

TEST(PixelSettings, ValuesAreReadAsTheCommandLineWritesThem)
{
    struct
    {
        const char* key;
        const char* value;
        const char* stored;
    } const kCases[] = {
        {"pixel-format", "RGB565", "rgb565"}, {"pixel-format", "gray4", "grey4"}, {"byte-order", "BIG", "big"},
        {"background", "#FFee00", "ffee00"},  {"per-line", "auto", "auto"},       {"stride-align", "256", "256"},
        {"name", "2 logos", "2 logos"},
    };
    for (const auto& c : kCases)
    {
        tvPixelFormatSpec spec;
        std::string problem;
        ASSERT_TRUE(tvSetPixelFormatSpecEntry(spec, c.key, c.value, problem)) << c.key << " " << c.value;
        for (const auto& [key, value] : tvPixelFormatSpecEntries(spec))
        {
            if (key == c.key)
            {
                EXPECT_EQ(value, c.stored) << key;
            }
        }
    }
}

TEST(PixelSettings, AnUnknownKeyOrValueChangesNothing)
{
    struct
    {
        const char* key;
        const char* value;
        const char* problem;
    } const kCases[] = {
        {"pixel-format", "rgb555",
         "'rgb555' is not rgb565, bgr565, rgb888, bgr888, argb8888, rgba8888, bgra8888, "
         "xrgb8888, rgb565a8, rgb332, grey8, grey4, grey2, grey1, alpha8, alpha4, alpha1, "
         "indexed8, indexed4, indexed2 or indexed1"},
        {"palette-format", "grey8",
         "'grey8' is not rgb565, bgr565, rgb888, bgr888, argb8888, rgba8888, bgra8888 or "
         "xrgb8888"},
        {"byte-order", "middle", "'middle' is not little or big"},
        {"dither", "atkinson", "'atkinson' is not none, floyd-steinberg or ordered"},
        {"stride-align", "3", "'3' is not a power of two from 1 to 256"},
        {"stride-align", "512", "'512' is not a power of two from 1 to 256"},
        {"threshold", "0", "'0' is not a whole number from 1 to 255"},
        {"threshold", "-5", "'-5' is not a whole number from 1 to 255"},
        {"per-line", "0", "'0' is not auto or a whole number from 1 to 1024"},
        {"background", "fff", "'fff' is not a colour of six hexadecimal digits, RRGGBB"},
        {"background", "00ff00ff", "'00ff00ff' is not a colour of six hexadecimal digits, RRGGBB"},
        {"attribute", "PROGMEM\n#include <evil.h>", "'PROGMEM\n#include <evil.h>' is not text on one line"},
        {"words", "maybe", "'maybe' is not no or yes"},
        {"colour", "red", "'colour' is no pixel array setting"},
    };
    for (const auto& c : kCases)
    {
        tvPixelFormatSpec spec;
        spec.threshold = 99;
        const Entries before = tvPixelFormatSpecEntries(spec);
        std::string problem;
        EXPECT_FALSE(tvSetPixelFormatSpecEntry(spec, c.key, c.value, problem)) << c.key << " " << c.value;
        EXPECT_EQ(problem, c.problem);
        EXPECT_EQ(tvPixelFormatSpecEntries(spec), before);
    }
}

TEST(PixelSettings, ChoicesThatDoNotGoTogetherAreSaid)
{
    const auto spec = [](tvPixelFormat format) {
        tvPixelFormatSpec s;
        s.format = format;
        return s;
    };
    std::vector<std::pair<tvPixelFormatSpec, std::string>> cases;
    tvPixelFormatSpec s = spec(tvPixelFormat::Grey4);
    s.layout = tvPixelLayout::VerticalPages;
    cases.emplace_back(s, "vertical pages are for 1-bit formats (grey1, alpha1, indexed1), not grey4");
    s = spec(tvPixelFormat::RGB888);
    s.words = true;
    cases.emplace_back(s, "uint16_t or uint32_t elements need pixels of 16 or 32 bits, not rgb888");
    s = spec(tvPixelFormat::RGB565A8);
    s.words = true;
    cases.emplace_back(s, "uint16_t or uint32_t elements cannot hold the two planes of rgb565a8");
    s = spec(tvPixelFormat::RGB565);
    s.words = true;
    s.compression = tvPixelCompression::Rle;
    cases.emplace_back(s, "uint16_t or uint32_t elements cannot hold compressed data, which is bytes");
    s = spec(tvPixelFormat::Alpha4);
    s.alpha = tvAlphaHandling::Flatten;
    cases.emplace_back(s, "flattening leaves nothing of alpha4, which holds alpha alone");
    s = spec(tvPixelFormat::Indexed8);
    s.paletteFormat = tvPixelFormat::Grey8;
    cases.emplace_back(s, "grey8 cannot hold palette entries");
    s = spec(tvPixelFormat::RGB565);
    s.strideAlign = 12;
    cases.emplace_back(s, "the stride alignment must be a power of two from 1 to 256");
    s = spec(tvPixelFormat::RGB565);
    s.attribute = "a\tb";
    cases.emplace_back(s, "the attribute must stay on one line");
    for (const auto& [bad, message] : cases)
    {
        std::string problem;
        EXPECT_FALSE(tvCheckPixelFormatSpec(bad, problem));
        EXPECT_EQ(problem, message);
    }

    // What goes together.
    for (tvPixelFormat format : tvPixelFormats())
    {
        std::string problem;
        EXPECT_TRUE(tvCheckPixelFormatSpec(spec(format), problem)) << problem;
    }
    s = spec(tvPixelFormat::Indexed1);
    s.layout = tvPixelLayout::VerticalPages;
    s.compression = tvPixelCompression::Lz4;
    s.strideAlign = 256;
    std::string problem;
    EXPECT_TRUE(tvCheckPixelFormatSpec(s, problem)) << problem;
    s = spec(tvPixelFormat::XRGB8888);
    s.words = true;
    EXPECT_TRUE(tvCheckPixelFormatSpec(s, problem)) << problem;
}

TEST(PixelSettings, NamesAreMadeCIdentifiers)
{
    const std::pair<const char*, const char*> kCases[] = {
        {"logo", "logo"},
        {"Splash_2", "Splash_2"},
        {"_private", "_private"},
        {"2-logo", "image_2_logo"},
        {"my logo.v2", "my_logo_v2"},
        {"caf\xc3\xa9", "caf__"},
        {"", "image"},
        {"int", "int_"},
        {"class", "class_"},
        {"_Bool", "_Bool_"},
        {"integer", "integer"},
    };
    for (const auto& [text, identifier] : kCases)
        EXPECT_EQ(tvPixelArrayIdentifier(text), identifier) << text;

    tvPixelFormatSpec spec;
    EXPECT_EQ(tvPixelArrayName(spec, wxS("/art/photo.2024.png")), "photo_2024");
    EXPECT_EQ(tvPixelArrayName(spec, wxS("/art/8ball.svg")), "image_8ball");
    EXPECT_EQ(tvPixelArrayName(spec, wxS("logo")), "logo");
    spec.name = "struct";
    EXPECT_EQ(tvPixelArrayName(spec, wxS("/art/logo.png")), "struct_");
}

TEST(PixelSettings, ArraysBeyondTwoGigabytesAreRefusedBeforeAnyWork)
{
    tvPixelFormatSpec spec;
    // One pixel a row, each row padded to 16 bytes: 2^31 bytes in all.
    spec.strideAlign = 16;
    EXPECT_EQ(tvPixelArrayBytes(wxSize(1, 1 << 27), spec), std::uint64_t(1) << 31);
    EXPECT_FALSE(tvIsPixelArraySizeAllowed(wxSize(1, 1 << 27), spec));
    spec.strideAlign = 8;
    EXPECT_TRUE(tvIsPixelArraySizeAllowed(wxSize(1, 1 << 27), spec));
    // The pixels' own limit, and nothing.
    EXPECT_FALSE(tvIsPixelArraySizeAllowed(wxSize(2, (1 << 26) + 1), spec));
    EXPECT_FALSE(tvIsPixelArraySizeAllowed(wxSize(0, 10), spec));
    // 4 bytes a pixel at the most pixels stay within the limit.
    spec.format = tvPixelFormat::ARGB8888;
    spec.strideAlign = 1;
    EXPECT_EQ(tvPixelArrayBytes(wxSize(1 << 14, 1 << 13), spec), std::uint64_t(1) << 29);
    EXPECT_TRUE(tvIsPixelArraySizeAllowed(wxSize(1 << 14, 1 << 13), spec));
    // A palette counts at its largest.
    spec.format = tvPixelFormat::Indexed8;
    EXPECT_EQ(tvPixelArrayBytes(wxSize(10, 10), spec), 100u + 256 * 4);
}

} // namespace
