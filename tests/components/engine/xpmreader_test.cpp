#include <cctype>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/imagxpm.h>

#include "engine/xpmcolour.h"
#include "engine/xpmreader.h"
#include "support/imagetesting.h"

using namespace imagetesting;

namespace {

// An XPM file: the values string, the colour strings and the rows.
std::string XpmText(const std::string& values, const std::vector<std::string>& colours,
                    const std::vector<std::string>& rows)
{
    std::string text = "/* XPM */\nstatic char *picture[] = {\n\"" + values + "\",\n";
    for (const std::string& colour : colours)
        text += "\"" + colour + "\",\n";
    for (std::size_t i = 0; i < rows.size(); ++i)
        text += "\"" + rows[i] + (i + 1 < rows.size() ? "\",\n" : "\"\n");
    return text + "};\n";
}

// Pixel characters: printable ASCII without the quote and the backslash.
std::string KeyOf(std::size_t index, unsigned charsPerPixel)
{
    static const std::string kAlphabet = [] {
        std::string alphabet;
        for (char c = ' '; c <= '~'; ++c)
            if (c != '"' && c != '\\')
                alphabet += c;
        return alphabet;
    }();
    std::string key;
    for (unsigned i = 0; i < charsPerPixel; ++i, index /= kAlphabet.size())
        key += kAlphabet[index % kAlphabet.size()];
    return key;
}

std::uint32_t ColourOf(std::size_t index)
{
    return static_cast<std::uint32_t>((index * 2654435761u) & 0xFFFFFF);
}

// A picture of many colours written with the given characters a pixel,
// and what it shows.
struct Generated
{
    std::string text;
    RgbaPixels expected;
};

Generated ManyColours(int width, int height, std::size_t colours, unsigned charsPerPixel)
{
    Generated generated;
    generated.expected.Resize(width, height);
    std::vector<std::string> colourLines, rows;
    for (std::size_t i = 0; i < colours; ++i)
    {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%06X", ColourOf(i));
        colourLines.push_back(KeyOf(i, charsPerPixel) + "\tc #" + hex);
    }
    for (int y = 0; y < height; ++y)
    {
        std::string row;
        for (int x = 0; x < width; ++x)
        {
            const std::size_t index = (std::size_t(x) * 131 + std::size_t(y) * 71) % colours;
            row += KeyOf(index, charsPerPixel);
            generated.expected.Set(x, y, ColourOf(index));
        }
        rows.push_back(row);
    }
    generated.text = XpmText(std::to_string(width) + " " + std::to_string(height) + " " + std::to_string(colours) +
                                 " " + std::to_string(charsPerPixel),
                             colourLines, rows);
    return generated;
}

// What the toolkit's own XPM reader makes of the text.
bool ToolkitDecode(const std::string& text, RgbaPixels& pixels)
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_XPM))
        wxImage::AddHandler(new wxXPMHandler);
    wxLogNull quiet;
    wxMemoryInputStream stream(text.data(), text.size());
    wxImage image;
    if (!image.LoadFile(stream, wxBITMAP_TYPE_XPM))
        return false;
    pixels = PixelsOf(image);
    return true;
}

wxImage Decoded(const std::string& text)
{
    wxImage image;
    EXPECT_TRUE(tvDecodeXpm(ViewOf(text), kMaxPixels, image));
    return image;
}

const std::string kSource = "-size 37x23 -seed 3 plasma:red-blue";
const std::string kAlphaSource = kSource + " -alpha set -channel A -fx 'i/w' +channel";

struct MagickCase
{
    const char* name;
    std::string arguments;
    // ImageMagick divides 16-bit values by 257 where the toolkit and this
    // reader keep the top byte: one off at most.
    int magickTolerance;
};

std::ostream& operator<<(std::ostream& out, const MagickCase& c)
{
    return out << c.name;
}

class XpmFromMagick : public ::testing::TestWithParam<MagickCase>
{
};

} // namespace

// ImageMagick writes one character a pixel for few colours, two for more,
// and 16-bit #RRRRGGGGBBBB values for 16-bit pictures. Its result and the
// toolkit's must both be matched.
TEST_P(XpmFromMagick, DecodesEveryPixelAsImageMagickAndTheToolkitDo)
{
    const std::string text = MagickMake(GetParam().arguments, "xpm:magick.xpm");
    ASSERT_FALSE(text.empty());
    RgbaPixels magick, toolkit;
    ASSERT_TRUE(MagickDecode(text, "xpm:magick.xpm", magick));
    ASSERT_TRUE(ToolkitDecode(text, toolkit));
    const wxImage image = Decoded(text);
    const RgbaPixels pixels = PixelsOf(image);
    EXPECT_TRUE(SamePixels(pixels, magick, GetParam().magickTolerance));
    EXPECT_TRUE(SamePixels(pixels, toolkit));
    EXPECT_FALSE(image.HasAlpha());
}

INSTANTIATE_TEST_SUITE_P(Variants, XpmFromMagick,
                         ::testing::Values(MagickCase{"one_char_a_pixel", kSource + " -depth 8 -colors 40", 0},
                                           MagickCase{"two_chars_a_pixel", kSource + " -depth 8", 0},
                                           MagickCase{"sixteen_bit_values", kSource + " -colors 100", 1},
                                           MagickCase{"transparent", kAlphaSource + " -depth 8 -colors 100", 0}),
                         [](const ::testing::TestParamInfo<MagickCase>& testCase) {
                             return std::string(testCase.param.name);
                         });

TEST(XpmReader, DecodesManyColoursWithUpToEightCharactersAPixel)
{
    struct Case
    {
        std::size_t colours;
        unsigned charsPerPixel;
    } cases[] = {{90, 1}, {3000, 2}, {5000, 3}, {4000, 4}, {700, 8}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.charsPerPixel);
        const Generated generated = ManyColours(97, 41, c.colours, c.charsPerPixel);
        EXPECT_TRUE(SamePixels(PixelsOf(Decoded(generated.text)), generated.expected));
        RgbaPixels toolkit;
        ASSERT_TRUE(ToolkitDecode(generated.text, toolkit));
        EXPECT_TRUE(SamePixels(toolkit, generated.expected)) << "the fixture itself";
    }
}

// The toolkit's writer, which this program's XPM export goes through.
TEST(XpmReader, ReadsTheToolkitsOutputWithItsMask)
{
    wxImage picture(29, 17);
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 29; ++x)
            picture.SetRGB(x, y, x * 8, y * 15, (x + y) % 3 * 100);
    picture.SetMaskColour(0, 15, 100);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_XPM))
        wxImage::AddHandler(new wxXPMHandler);
    wxMemoryOutputStream out;
    ASSERT_TRUE(picture.SaveFile(out, wxBITMAP_TYPE_XPM));
    std::string text(out.GetLength(), '\0');
    out.CopyTo(&text[0], text.size());

    tvImageInfo info;
    ASSERT_TRUE(tvReadXpmInfo(ViewOf(text), info));
    EXPECT_TRUE(info.hasMask);
    const wxImage image = Decoded(text);
    ASSERT_TRUE(image.HasMask());
    EXPECT_TRUE(SamePixels(PixelsOf(image), PixelsOf(picture)));
}

TEST(XpmReader, ReadsEveryColourFormAndKey)
{
    struct Case
    {
        const char* name;
        const char* colour;
        std::uint32_t rgb;
    } cases[] = {
        {"six digits", "c #1A2B3C", 0x1A2B3C},
        {"three digits repeat", "c #F0a", 0xFF00AA},
        {"nine digits keep the top two", "c #F00A0081F", 0xF0A081},
        {"twelve digits keep the top two", "c #00FF80FF7F80", 0x00807F},
        {"name", "c red", 0xFF0000},
        {"name with spaces", "c light grey", 0xD3D3D3},
        {"name in any case", "c LIGHTGREY", 0xD3D3D3},
        {"name with digits", "c gray50", 0x7F7F7F},
        {"name broken by spaces", "c Dark  Slate Gray", 0x2F4F4F},
        {"mono only", "m #102030", 0x102030},
        {"grey only", "g #405060", 0x405060},
        {"four-level grey only", "g4 #708090", 0x708090},
        {"colour wins over mono", "m white c #010203", 0x010203},
        {"grey wins over mono", "m white g #040506", 0x040506},
        {"grey wins over four-level grey", "g4 white g #070809", 0x070809},
        {"symbolic name ignored", "s background c #0A0B0C", 0x0A0B0C},
        {"blanks around", "  c\t #0D0E0F \t", 0x0D0E0F},
    };
    for (const Case& c : cases)
    {
        const std::string text = XpmText("2 1 2 1", {std::string("a ") + c.colour, "b c #FFFFFF"}, {"ab"});
        const RgbaPixels pixels = PixelsOf(Decoded(text));
        RgbaPixels expected;
        expected.Resize(2, 1);
        expected.Set(0, 0, c.rgb);
        expected.Set(1, 0, 0xFFFFFF);
        EXPECT_TRUE(SamePixels(pixels, expected)) << c.name;
    }
}

TEST(XpmReader, ReadsTheArrayWhateverStandsBetweenItsStrings)
{
    struct Case
    {
        const char* name;
        std::string text;
    } cases[] = {
        {"one line", "/* XPM */ static char*x[]={\"2 2 2 1\",\"a c #FF0000\",\"b c None\",\"ab\",\"ba\"};"},
        {"comments with quotes",
         "/* XPM */\nstatic char *x[] = {\n/* \"width\" \"height\" */\n\"2 2 2 1\",\n// \"a\" is red\n"
         "\"a c #FF0000\", /* \"b\" */ \"b c None\",\n\"ab\",\n/* row 2 */\"ba\"\n};\n"},
        {"CR LF line ends", "/* XPM */\r\nstatic char *x[] = {\r\n\"2 2 2 1\",\r\n\"a c #FF0000\",\r\n"
                            "\"b c None\",\r\n\"ab\",\r\n\"ba\"\r\n};\r\n"},
        {"hotspot, extension and long rows",
         "/* XPM */\nstatic char *x[] = {\n\"2 2 2 1 0 1 XPMEXT\",\n\"a c #FF0000\",\n\"b c None\",\n\"abxyz\",\n"
         "\"ba\",\n\"XPMEXT ext1 data\",\n\"XPMENDEXT\"\n};\n"},
        {"white space before the magic comment", "\n\n  /* XPM */\nstatic char *x[]={\"2 2 2 1\",\"a c red\","
                                                 "\"b c none\",\"ab\",\"ba\"};"},
        {"two colours with the same characters",
         XpmText("2 2 3 1", {"a c #00FF00", "b c None", "a c red"}, {"ab", "ba"})},
        {"no closing brace", "/* XPM */\n\"2 2 2 1\" \"a c #FF0000\" \"b c None\" \"ab\" \"ba\""},
    };
    for (const Case& c : cases)
    {
        const wxImage image = Decoded(c.text);
        ASSERT_TRUE(image.IsOk()) << c.name;
        ASSERT_TRUE(image.HasMask()) << c.name;
        RgbaPixels expected;
        expected.Resize(2, 2);
        expected.Set(0, 0, 0xFF0000);
        expected.Set(1, 0, 0, 0);
        expected.Set(0, 1, 0, 0);
        expected.Set(1, 1, 0xFF0000);
        EXPECT_TRUE(SamePixels(PixelsOf(image), expected)) << c.name;
    }
}

// Like the toolkit's reader: a mask colour, the first from black upwards
// that the file's colours leave free.
TEST(XpmReader, MarksTransparentPixelsWithAFreeMaskColour)
{
    struct Case
    {
        std::vector<std::string> colours;
        std::uint32_t mask;
    } cases[] = {
        {{"a c None", "b c #FFFFFF", "c c #0000FF"}, 0x000000},
        {{"a c None", "b c #000000", "c c #000001"}, 0x000002},
        {{"a c #000001", "b c None", "c c #000000"}, 0x000002},
        {{"a c #000000", "b c #000000", "c c None"}, 0x000001},
    };
    for (const Case& c : cases)
    {
        const wxImage image = Decoded(XpmText("3 1 3 1", c.colours, {"abc"}));
        ASSERT_TRUE(image.HasMask());
        EXPECT_EQ(std::uint32_t(image.GetMaskRed()) << 16 | image.GetMaskGreen() << 8 | image.GetMaskBlue(), c.mask);
        EXPECT_FALSE(image.HasAlpha());
    }
    // None in the table is a mask, whether or not a pixel uses it.
    const wxImage unused = Decoded(XpmText("2 1 2 1", {"a c None", "b c red"}, {"bb"}));
    EXPECT_TRUE(unused.HasMask());
    const wxImage opaque = Decoded(XpmText("2 1 2 1", {"a c blue", "b c red"}, {"ab"}));
    EXPECT_FALSE(opaque.HasMask());
}

TEST(XpmReader, RefusesWhatDoesNotAddUp)
{
    struct Case
    {
        const char* name;
        std::string text;
    } cases[] = {
        {"no magic comment", "static char *x[] = {\"1 1 1 1\", \"a c red\", \"a\"};"},
        {"XPM2", "! XPM2\n1 1 1 1\na c red\na\n"},
        {"no characters a pixel", XpmText("1 1 1 0", {"a c red"}, {"a"})},
        {"nine characters a pixel", XpmText("1 1 1 9", {"abcdefghi c red"}, {"abcdefghi"})},
        {"a huge number of characters", XpmText("1 1 1 4294967296", {"a c red"}, {"a"})},
        {"width 0", XpmText("0 1 1 1", {"a c red"}, {""})},
        {"height 0", XpmText("1 0 1 1", {"a c red"}, {})},
        {"no colours", XpmText("1 1 0 1", {}, {"a"})},
        {"a letter among the values", XpmText("1 1x 1 1", {"a c red"}, {"a"})},
        {"three values", XpmText("1 1 1", {"a c red"}, {"a"})},
        {"colours missing", XpmText("2 1 3 1", {"a c red", "b c blue"}, {"ab"})},
        {"an unknown colour name", XpmText("1 1 1 1", {"a c reddish"}, {"a"})},
        {"a symbolic name only", XpmText("1 1 1 1", {"a s background"}, {"a"})},
        {"no key", XpmText("1 1 1 1", {"a #FF0000"}, {"a"})},
        {"no value", XpmText("1 1 1 1", {"a c"}, {"a"})},
        {"five hex digits", XpmText("1 1 1 1", {"a c #12345"}, {"a"})},
        {"a hex letter beyond f", XpmText("1 1 1 1", {"a c #12345G"}, {"a"})},
        {"a colour string shorter than its characters", XpmText("1 1 1 2", {"a"}, {"aa"})},
        {"a row too short", XpmText("3 2 1 1", {"a c red"}, {"aaa", "aa"})},
        {"a row missing", XpmText("3 2 1 1", {"a c red"}, {"aaa"})},
        {"pixels of no colour", XpmText("3 1 1 1", {"a c red"}, {"aba"})},
        {"a string without its end", "/* XPM */\n\"1 1 1 1\", \"a c red\", \"a"},
        {"a comment without its end", "/* XPM */\n\"1 1 1 1\", \"a c red\", /* \"a\" "},
    };
    for (const Case& c : cases)
    {
        wxImage image;
        EXPECT_FALSE(tvDecodeXpm(ViewOf(c.text), kMaxPixels, image)) << c.name;
        EXPECT_FALSE(image.IsOk()) << c.name;
    }
}

// Every row, to its closing quote, must be there; what follows it is not
// needed.
TEST(XpmReader, RefusesEveryTruncationBeforeTheLastRowEnds)
{
    const Generated generated = ManyColours(13, 5, 300, 2);
    const std::string& text = generated.text;
    const std::size_t lastQuote = text.rfind('"');
    for (std::size_t size = 0; size < text.size(); ++size)
    {
        wxImage image;
        const bool ok = tvDecodeXpm(ViewOf(text.substr(0, size)), kMaxPixels, image);
        if (size <= lastQuote)
        {
            EXPECT_FALSE(ok) << "cut at " << size;
            continue;
        }
        ASSERT_TRUE(ok) << "cut at " << size;
        EXPECT_TRUE(SamePixels(PixelsOf(image), generated.expected)) << "cut at " << size;
    }
}

TEST(XpmReader, ReadsTheHeaderAloneAndSniffsTheMagicComment)
{
    tvImageInfo info;
    ASSERT_TRUE(tvReadXpmInfo(ViewOf(XpmText("60000 50000 2 1", {"a c None", "b c red"}, {})), info));
    EXPECT_EQ(info.width, 60000);
    EXPECT_EQ(info.height, 50000);
    EXPECT_TRUE(info.hasMask);
    EXPECT_FALSE(info.hasAlpha);
    ASSERT_TRUE(tvReadXpmInfo(ViewOf(XpmText("6 5 2 1", {"a c blue", "b c red"}, {})), info));
    EXPECT_FALSE(info.hasMask);
    EXPECT_FALSE(tvReadXpmInfo(ViewOf(XpmText("6 5 2 1", {"a c blue"}, {})), info));

    for (const char* yes : {"/* XPM */", " \n/* XPM */\nstatic"})
        EXPECT_TRUE(tvSniffXpm(ViewOf(yes))) << yes;
    for (const char* no : {"/* XPM", "/*XPM*/", "! XPM2", "static char *x[]", ""})
        EXPECT_FALSE(tvSniffXpm(ViewOf(no))) << no;
}

// The generated table against the X11 database it was made from: every
// name, as written there and in capitals, gives its colour.
TEST(XpmColour, KnowsEveryNameOfTheX11Database)
{
    std::istringstream database(ReadFileBytes("/usr/share/X11/rgb.txt"));
    int names = 0;
    std::string line;
    while (std::getline(database, line))
    {
        int red, green, blue, consumed = 0;
        if (line.empty() || line[0] == '!' ||
            std::sscanf(line.c_str(), "%d %d %d %n", &red, &green, &blue, &consumed) != 3)
            continue;
        const std::string name = line.substr(static_cast<std::size_t>(consumed));
        std::string capitals = name;
        for (char& c : capitals)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (const std::string& written : {name, capitals})
        {
            tvXpmColour colour;
            ASSERT_TRUE(tvParseXpmColour(written, colour)) << written;
            EXPECT_EQ(colour.red, red) << written;
            EXPECT_EQ(colour.green, green) << written;
            EXPECT_EQ(colour.blue, blue) << written;
        }
        ++names;
    }
    EXPECT_GT(names, 700);
}
