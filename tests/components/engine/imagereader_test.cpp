// Reading pictures: every format through the reader that handles it,
// upright, in sRGB and 8 bits, and whatever a damaged file throws at it.
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <wx/colour.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/log.h>

#include "engine/decodehelper.h"
#include "engine/imagereader.h"
#include "engine/imagetype.h"
#include "engine/readersupport.h"
#include "support/decoderbreakers.h"
#include "support/fixturebuilders.h"
#include "support/testenv.h"

namespace {

using decoderbreakers::MagickConvert;
using decoderbreakers::Quoted;
using decoderbreakers::VipsCopy;
using decoderbreakers::VipsRun;

class ImageReader : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = MakeTestDir(wxS("reader"));
        ASSERT_FALSE(dir.empty());
    }

    wxString Path(const wxString& name) const { return dir + wxS("/") + name; }

    // 40 by 20, white, with a red 6 by 4 block in the top left corner as it
    // is meant to be seen.
    wxString MakeUpright()
    {
        const wxString path = Path(wxS("upright.png"));
        EXPECT_TRUE(MagickConvert("-size 40x20 xc:white -fill red -draw 'rectangle 0,0 5,3'", "PNG24", path));
        return path;
    }

    wxString dir;
};

bool IsRed(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) > 200 && image.GetGreen(x, y) < 60 && image.GetBlue(x, y) < 60;
}

bool IsWhite(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) > 200 && image.GetGreen(x, y) > 200 && image.GetBlue(x, y) > 200;
}

struct OrientationCase
{
    int orientation;
    // How ImageMagick turns the upright picture into the stored one.
    const char* storedFrom;
};

const OrientationCase kOrientations[] = {
    {1, ""},           {2, "-flop"},       {3, "-rotate 180"}, {4, "-flip"},
    {5, "-transpose"}, {6, "-rotate 270"}, {7, "-transverse"}, {8, "-rotate 90"},
};

// Every orientation a camera or an editor writes, in JPEG and in WebP (its
// metadata copied from the JPEG): the marked corner ends up top left, at
// full size and reduced.
TEST_F(ImageReader, TurnsEveryOrientationUpright)
{
    const wxString upright = MakeUpright();
    for (const OrientationCase& c : kOrientations)
    {
        const wxString stored = Path(wxString::Format(wxS("stored%d.jpg"), c.orientation));
        ASSERT_TRUE(MagickConvert(Quoted(upright) + " " + c.storedFrom + " -quality 95", "JPEG", stored));
        const wxString jpeg = Path(wxString::Format(wxS("o%d.jpg"), c.orientation));
        ASSERT_TRUE(WriteTextFile(jpeg, fixtures::WithExifOrientation(ReadTextFile(stored), c.orientation)));
        const wxString webp = Path(wxString::Format(wxS("o%d.webp"), c.orientation));
        ASSERT_TRUE(VipsCopy(jpeg, webp));
        for (const wxString& path : {jpeg, webp})
        {
            SCOPED_TRACE(path.utf8_string());
            wxImage image;
            ASSERT_TRUE(tvReadImage(path, image));
            ASSERT_EQ(image.GetSize(), wxSize(40, 20));
            EXPECT_TRUE(IsRed(image, 1, 1));
            EXPECT_TRUE(IsWhite(image, 38, 18));
            EXPECT_TRUE(IsWhite(image, 38, 1));
            EXPECT_TRUE(IsWhite(image, 1, 18));

            wxSize size;
            ASSERT_TRUE(tvReadImageSize(path, size));
            EXPECT_EQ(size, wxSize(40, 20));

            wxImage reduced;
            ASSERT_TRUE(tvReadImageReduced(path, wxSize(20, 20), reduced, size));
            EXPECT_EQ(size, wxSize(40, 20));
            ASSERT_EQ(reduced.GetSize(), wxSize(20, 10));
            EXPECT_TRUE(IsRed(reduced, 0, 0));
            EXPECT_TRUE(IsWhite(reduced, 19, 9));
        }
    }
}

// Each format the program reads, written by an independent tool: red on
// the left, blue on the right.
TEST_F(ImageReader, ReadsEveryFormat)
{
    const wxString source = Path(wxS("halves.png"));
    ASSERT_TRUE(MagickConvert("-size 32x24 xc:red -size 32x24 xc:blue +append", "PNG24", source));
    const char* const made[] = {"x.jpg", "x.png", "x.gif",  "x.tif",  "x.bmp",  "x.pcx",
                                "x.ppm", "x.xpm", "x.webp", "x.avif", "x.heic", "x.jxl"};
    for (const char* name : made)
    {
        const wxString path = Path(wxString::FromUTF8(name));
        SCOPED_TRACE(name);
        const wxString extension = path.AfterLast('.');
        const bool byVips =
            extension == wxS("webp") || extension == wxS("avif") || extension == wxS("heic") || extension == wxS("jxl");
        ASSERT_TRUE(byVips ? VipsCopy(source, path) : MagickConvert(Quoted(source), "", path));
        wxImage image;
        ASSERT_TRUE(tvReadImage(path, image));
        ASSERT_EQ(image.GetSize(), wxSize(64, 24));
        EXPECT_TRUE(IsRed(image, 8, 12));
        EXPECT_GT(image.GetBlue(56, 12), 200);
        EXPECT_LT(image.GetRed(56, 12), 60);
    }
}

// A picture drawn in SVG, reduced by drawing it smaller, not by shrinking
// a drawing.
TEST_F(ImageReader, DrawsSvgAtTheSizeItIsShown)
{
    const wxString path = Path(wxS("shape.svg"));
    ASSERT_TRUE(WriteTextFile(path, "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='200'>"
                                    "<rect width='200' height='200' fill='red'/>"
                                    "<rect x='200' width='200' height='200' fill='blue'/></svg>"));
    wxImage image;
    wxSize size;
    ASSERT_TRUE(tvReadImageReduced(path, wxSize(100, 100), image, size));
    EXPECT_EQ(size, wxSize(400, 200));
    ASSERT_EQ(image.GetSize(), wxSize(100, 50));
    EXPECT_TRUE(IsRed(image, 10, 25));
    EXPECT_GT(image.GetBlue(90, 25), 200);
}

// Previews come out at exactly the size that fits the box, whichever reader
// makes them: ours, libvips shrinking while it decodes (JPEG) or afterwards
// (PNG), and the decoding helper (SVG).
TEST_F(ImageReader, ReducesToTheSizeThatFitsTheBox)
{
    const struct
    {
        wxSize picture;
        wxSize box;
        wxSize expected;
    } fits[] = {
        // The height limits, though the width is the larger side.
        {wxSize(300, 250), wxSize(200, 100), wxSize(120, 100)},
        // 196 * 400 / 600 = 130.67, rounded.
        {wxSize(600, 400), wxSize(196, 196), wxSize(196, 131)},
    };
    for (const auto& fit : fits)
        for (const char* extension : {"bmp", "png", "jpg", "svg"})
        {
            const wxString path = Path(wxS("picture.") + wxString(extension));
            const std::string width = std::to_string(fit.picture.x), height = std::to_string(fit.picture.y);
            SCOPED_TRACE(path.utf8_string() + " of " + width + "x" + height);
            const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='" + width + "' height='" + height +
                                    "'><rect width='100%' height='100%' fill='red'/></svg>";
            ASSERT_TRUE(std::string(extension) == "svg"
                            ? WriteTextFile(path, svg)
                            : MagickConvert("-size " + width + "x" + height + " xc:red", "", path));
            wxImage reduced;
            wxSize upright;
            ASSERT_TRUE(tvReadImageReduced(path, fit.box, reduced, upright));
            EXPECT_EQ(upright, fit.picture);
            EXPECT_EQ(reduced.GetSize(), fit.expected);
            EXPECT_EQ(tvFitInBox(upright, fit.box), fit.expected);
        }
}

// Counts what reaches the log while it exists.
class LogCounter : public wxLog
{
public:
    LogCounter() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~LogCounter() override { wxLog::SetActiveTarget(m_previous); }

    int count = 0;

protected:
    void DoLogRecord(wxLogLevel, const wxString&, const wxLogRecordInfo&) override { ++count; }

private:
    wxLog* m_previous;
};

// Files that broke the toolkit's own decoders. Each case runs in a process
// of its own, so one that brings the process down fails alone.
class ImageReaderBreaker : public ImageReader, public ::testing::WithParamInterface<decoderbreakers::Recipe>
{
};

TEST_P(ImageReaderBreaker, IsRefusedQuietlyAndLeavesTheImageAlone)
{
    wxString path;
    ASSERT_NO_FATAL_FAILURE(decoderbreakers::MakeFile(GetParam(), dir, path));
    wxImage image(3, 3);
    wxImage reduced(3, 3);
    wxSize upright(7, 7);
    LogCounter log;

    EXPECT_FALSE(tvReadImage(path, image));
    EXPECT_FALSE(tvReadImageReduced(path, wxSize(20, 20), reduced, upright));

    EXPECT_EQ(image.GetSize(), wxSize(3, 3));
    EXPECT_EQ(reduced.GetSize(), wxSize(3, 3));
    EXPECT_EQ(log.count, 0);
    // The process goes on reading the same format.
    const wxString intact = Path(wxS("intact.") + path.AfterLast('.'));
    ASSERT_TRUE(MagickConvert("-size 64x48 gradient:red-blue", "", intact));
    EXPECT_TRUE(tvReadImage(intact, image));
    EXPECT_EQ(image.GetSize(), wxSize(64, 48));
}

INSTANTIATE_TEST_SUITE_P(Files, ImageReaderBreaker, ::testing::ValuesIn(decoderbreakers::kRecipes),
                         decoderbreakers::TestName);

std::string XpmDeclaring(std::uint64_t width, std::uint64_t height)
{
    return "/* XPM */\nstatic const char *big[] = {\n\"" + std::to_string(width) + " " + std::to_string(height) +
           " 1 1\",\n\"a c #FF0000\",\n\"a\"\n};\n";
}

// Headers at and beyond the pixel limit, and things that are no regular
// files: the size is read only from what passes, no picture comes of any of
// them, and nothing waits for a writer that never comes.
TEST_F(ImageReader, RefusesWhatIsNoPictureOrTooLarge)
{
    std::string widePcx;
    ASSERT_NO_FATAL_FAILURE(decoderbreakers::MakeWidePcx(dir, widePcx));
    // Small real files of the formats libvips writes, to patch.
    const wxString png = Path(wxS("small.png"));
    ASSERT_TRUE(MagickConvert("-size 64x48 xc:red", "PNG24", png));
    std::string small[3];
    const char* const smallNames[3] = {"small.webp", "small.avif", "small.heic"};
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(VipsCopy(png, Path(smallNames[i])));
        small[i] = ReadTextFile(Path(smallNames[i]));
    }
    const std::string& webp = small[0];
    const struct
    {
        const char* name;
        std::optional<std::string> content;
        // What the header declares, when it passes.
        std::optional<wxSize> declared;
    } files[] = {
        // 11586 squared is just beyond the limit; the helper reads the size
        // of an SVG.
        {"beyond.svg", fixtures::SvgClaiming(11586, 11586), std::nullopt},
        {"limit.webp", fixtures::WebpClaiming(webp, 16383, 8192), wxSize(16383, 8192)},
        {"beyond.webp", fixtures::WebpClaiming(webp, 16383, 8193), std::nullopt},
        {"huge.avif", fixtures::HeifClaiming(small[1], 60000, 60000), std::nullopt},
        {"huge.heic", fixtures::HeifClaiming(small[2], 60000, 60000), std::nullopt},
        {"huge.jxl", fixtures::JxlClaiming(60000, 60000), std::nullopt},
        {"limit.xpm", XpmDeclaring(tvMAX_IMAGE_PIXELS, 1), wxSize(int(tvMAX_IMAGE_PIXELS), 1)},
        {"beyond.xpm", XpmDeclaring(tvMAX_IMAGE_PIXELS + 1, 1), std::nullopt},
        {"square.xpm", XpmDeclaring(16384, 8192), wxSize(16384, 8192)},
        {"over.xpm", XpmDeclaring(16384, 8193), std::nullopt},
        // Lines shorter than the picture is wide.
        {"wide.pcx", widePcx, std::nullopt},
        {"empty.png", "", std::nullopt},
        {"empty.svg", "", std::nullopt},
        {"text.gif", "Not a picture at all.\n", std::nullopt},
        // Made below: things that are no regular files.
        {"folder.png", std::nullopt, std::nullopt},
        {"dangling.png", std::nullopt, std::nullopt},
        {"pipe.gif", std::nullopt, std::nullopt},
        {"pipe.svg", std::nullopt, std::nullopt},
        {"zero.png", std::nullopt, std::nullopt},
        {"missing.png", std::nullopt, std::nullopt},
    };
    for (const auto& f : files)
    {
        ASSERT_TRUE(!f.content || !f.content->empty() || std::string(f.name).rfind("empty", 0) == 0) << f.name;
        ASSERT_TRUE(!f.content || WriteTextFile(Path(f.name), *f.content)) << f.name;
    }
    ASSERT_TRUE(wxMkdir(Path(wxS("folder.png"))));
    ASSERT_EQ(symlink("/nonexistent/target.png", Path(wxS("dangling.png")).fn_str()), 0);
    // Opening a FIFO would wait for a writer forever; a device never ends.
    ASSERT_EQ(mkfifo(Path(wxS("pipe.gif")).fn_str(), 0600), 0);
    ASSERT_EQ(mkfifo(Path(wxS("pipe.svg")).fn_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", Path(wxS("zero.png")).fn_str()), 0);

    for (const auto& f : files)
    {
        const wxString path = Path(f.name);
        SCOPED_TRACE(f.name);
        LogCounter log;
        wxSize size;
        EXPECT_EQ(tvReadImageSize(path, size), f.declared.has_value());
        if (f.declared)
        {
            EXPECT_EQ(size, *f.declared);
        }

        wxImage image(3, 3);
        EXPECT_FALSE(tvReadImage(path, image));
        EXPECT_EQ(image.GetSize(), wxSize(3, 3));
        wxImage reduced(3, 3);
        wxSize upright;
        EXPECT_FALSE(tvReadImageReduced(path, wxSize(100, 100), reduced, upright));
        EXPECT_EQ(reduced.GetSize(), wxSize(3, 3));
        EXPECT_EQ(log.count, 0);
    }
}

// Each pixel within tolerance of colour, and of alpha when it is not -1
// (else the image has no alpha).
::testing::AssertionResult AllPixelsNear(const wxImage& image, const wxColour& colour, int alpha, int tolerance)
{
    if (!image.IsOk())
        return ::testing::AssertionFailure() << "no image";
    if (image.HasAlpha() != (alpha >= 0))
        return ::testing::AssertionFailure() << (image.HasAlpha() ? "unexpected alpha" : "no alpha");
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            const int got[4] = {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y),
                                alpha >= 0 ? image.GetAlpha(x, y) : -1};
            const int want[4] = {colour.Red(), colour.Green(), colour.Blue(), alpha};
            for (int c = 0; c < 4; ++c)
                if (std::abs(got[c] - want[c]) > tolerance)
                    return ::testing::AssertionFailure()
                           << "(" << x << "," << y << ") is " << got[0] << "," << got[1] << "," << got[2] << "/"
                           << got[3] << " not " << want[0] << "," << want[1] << "," << want[2] << "/" << want[3];
        }
    return ::testing::AssertionSuccess();
}

// Reads path whole and reduced to a quarter of its 400 by 300 pixels; each
// must be colour (and alpha) throughout.
void ExpectReadAs(const wxString& path, const wxColour& colour, int alpha, int tolerance)
{
    wxImage image;
    ASSERT_TRUE(tvReadImage(path, image));
    ASSERT_EQ(image.GetSize(), wxSize(400, 300));
    EXPECT_TRUE(AllPixelsNear(image, colour, alpha, tolerance)) << "whole";

    wxImage reduced;
    wxSize upright;
    ASSERT_TRUE(tvReadImageReduced(path, wxSize(100, 100), reduced, upright));
    EXPECT_EQ(upright, wxSize(400, 300));
    ASSERT_EQ(reduced.GetSize(), wxSize(100, 75));
    EXPECT_TRUE(AllPixelsNear(reduced, colour, alpha, tolerance)) << "reduced";
}

// Samples of 16 bits written as fractions that no 8-bit value times 257
// gives: 25% is 0x4000, whose low byte is 0 (a reader that wraps makes it
// black), 0.4% is 0x0106. Each must come out scaled: 64 and 1.
TEST_F(ImageReader, ScalesDeepSamplesToEightBits)
{
    const std::string rgb = "-size 400x300 xc:'rgb(100%,25%,0.4%)' -depth 16";
    const std::string rgba = "-size 400x300 xc:'rgba(100%,25%,0.4%,0.5)' -depth 16";
    const std::string grey = "-size 400x300 xc:'gray(25%)' -depth 16 -type Grayscale";
    const wxColour orange(255, 64, 1), darkGrey(64, 64, 64);
    const struct
    {
        const char* name;
        std::string arguments;
        const char* format;
        wxColour colour;
        int alpha;
    } cases[] = {
        {"grey16.png", grey, "PNG", darkGrey, -1},  {"rgb16.png", rgb, "PNG48", orange, -1},
        {"rgba16.png", rgba, "PNG64", orange, 127}, {"grey16.tif", grey, "TIFF", darkGrey, -1},
        {"rgb16.tif", rgb, "TIFF", orange, -1},     {"rgba16.tif", rgba, "TIFF", orange, 127},
        {"grey16.pgm", grey, "PGM", darkGrey, -1},  {"rgb16.ppm", rgb, "PPM", orange, -1},
        {"rgba16.pam", rgba, "PAM", orange, 127},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const wxString path = Path(c.name);
        ASSERT_TRUE(MagickConvert(c.arguments, c.format, path));
        ExpectReadAs(path, c.colour, c.alpha, 1);
    }
}

// libvips 8.14 reads no TIFF whose samples are not whole bytes: a 12-bit
// one is refused, never shown with its samples misread.
TEST_F(ImageReader, RefusesTwelveBitTiff)
{
    const wxString path = Path(wxS("rgb12.tif"));
    ASSERT_TRUE(MagickConvert("-size 40x30 xc:'rgb(100%,25%,0.4%)' -depth 12", "TIFF", path));
    wxImage image;
    EXPECT_FALSE(tvReadImage(path, image));
    wxSize upright;
    EXPECT_FALSE(tvReadImageReduced(path, wxSize(20, 20), image, upright));
    EXPECT_FALSE(image.IsOk());
}

// A teal that sits near the edge of what sRGB holds, stored as CMYK with
// and without a profile and as Display P3 numbers with their profile:
// whole and reduced, it comes back as the sRGB it was.
TEST_F(ImageReader, ConvertsColoursToSrgb)
{
    const wxColour teal(40, 160, 200);
    const wxString source = Path(wxS("teal.png"));
    ASSERT_TRUE(MagickConvert("-size 400x300 xc:'rgb(40,160,200)'", "PNG24", source));
    const auto magick = [&source](const char* arguments, const wxString& path) {
        return MagickConvert(Quoted(source) + " " + arguments, "", path);
    };
    // Options after the output's name go to libvips' writer.
    const auto transform = [&source](const char* profile, const wxString& path, const char* options = "") {
        return VipsRun("icc_transform " + Quoted(source) + " " + Quoted(path + options) + " " + profile, path);
    };
    const struct
    {
        const char* name;
        std::function<bool(const wxString&)> make;
    } cases[] = {
        // No profile: the numbers are taken at face value.
        {"plain-cmyk.jpg",
         [&](const wxString& path) {
             return magick("-colorspace CMYK -quality 95", path);
         }},
        {"plain-cmyk.tif",
         [&](const wxString& path) {
             return magick("-colorspace CMYK", path);
         }},
        // libvips' built-in press profile, embedded.
        {"profiled-cmyk.jpg",
         [&](const wxString& path) {
             return transform("cmyk", path);
         }},
        {"profiled-cmyk.tif",
         [&](const wxString& path) {
             return transform("cmyk", path);
         }},
        {"p3.png",
         [&](const wxString& path) {
             return transform("p3", path);
         }},
        {"p3.jpg",
         [&](const wxString& path) {
             return transform("p3", path);
         }},
        {"p3.tif",
         [&](const wxString& path) {
             return transform("p3", path);
         }},
        // Lossy WebP alone would miss the colour by more than the tolerance.
        {"p3.webp",
         [&](const wxString& path) {
             return transform("p3", path, "[Q=100]");
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const wxString path = Path(c.name);
        ASSERT_TRUE(c.make(path));
        ExpectReadAs(path, teal, -1, 6);
    }
}

// Red first, then blue and green: only the first page or frame is read,
// whole and reduced.
TEST_F(ImageReader, ReadsTheFirstPageOrFrame)
{
    const std::string frames = "-size 400x300 xc:red xc:blue xc:lime";
    const wxString gif = Path(wxS("anim.gif"));
    ASSERT_TRUE(MagickConvert("-delay 10 " + frames + " -loop 0", "GIF", gif));
    const wxString tiff = Path(wxS("pages.tif"));
    ASSERT_TRUE(MagickConvert(frames, "TIFF", tiff));
    // libvips writes every page it was given: an animation, or one HEIF
    // image after another.
    const auto allPages = [](const wxString& from, const wxString& to) {
        return VipsRun("copy " + Quoted(from + wxS("[n=-1]")) + " " + Quoted(to), to);
    };
    const wxString webp = Path(wxS("anim.webp"));
    ASSERT_TRUE(allPages(gif, webp));
    const wxString heic = Path(wxS("images.heic"));
    ASSERT_TRUE(allPages(tiff, heic));
    const wxString avif = Path(wxS("images.avif"));
    ASSERT_TRUE(allPages(tiff, avif));

    for (const wxString& path : {gif, tiff, webp, heic, avif})
    {
        SCOPED_TRACE(path.utf8_string());
        ExpectReadAs(path, *wxRED, -1, 6);
    }
}

// What the helper sends before the pixels: its name, then the width and
// height sent, the upright ones and whether alpha follows, each a 32-bit
// number in this machine's order.
std::string HelperReply(std::uint32_t width, std::uint32_t height, std::uint32_t uprightWidth,
                        std::uint32_t uprightHeight)
{
    std::string reply = "TVDECODE";
    for (std::uint32_t value : {width, height, uprightWidth, uprightHeight, 0u})
        reply.append(reinterpret_cast<const char*>(&value), sizeof value);
    return reply;
}

class ImageReaderHelper : public ImageReader
{
protected:
    void SetUp() override
    {
        ImageReader::SetUp();
        builtHelper = tvGetDecodeHelperPath();
    }
    void TearDown() override { tvSetDecodeHelperPath(builtHelper); }

    // A stand-in helper: a shell script with this body.
    wxString Script(const wxString& name, const std::string& body)
    {
        const wxString path = Path(name);
        EXPECT_TRUE(WriteTextFile(path, "#!/bin/sh\n" + body + "\n"));
        EXPECT_EQ(chmod(path.fn_str(), 0755), 0);
        return path;
    }

    // A stand-in helper that answers with these bytes.
    wxString Answering(const wxString& name, const std::string& bytes)
    {
        EXPECT_TRUE(WriteTextFile(Path(name + wxS(".bin")), bytes));
        return Script(name, "exec /bin/cat " + Quoted(Path(name + wxS(".bin"))));
    }

    wxString builtHelper;
};

// The helper missing, crashing, saying nothing, or answering anything but
// the picture it was asked for: the SVG and JPEG XL files it would read are
// refused, as a damaged file would be.
TEST_F(ImageReaderHelper, RefusesWhatABrokenHelperAnswers)
{
    const wxString svg = Path(wxS("shape.svg"));
    ASSERT_TRUE(WriteTextFile(svg, "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'>"
                                   "<rect width='40' height='20' fill='red'/></svg>"));
    const wxString jxl = Path(wxS("shape.jxl"));
    ASSERT_TRUE(VipsCopy(svg, jxl));
    // Both read with the real helper.
    wxImage image;
    ASSERT_TRUE(tvReadImage(svg, image));
    ASSERT_TRUE(tvReadImage(jxl, image));

    const std::string pixels(40 * 20 * 3, '\x7f');
    const wxString notExecutable = Path(wxS("plain-file"));
    ASSERT_TRUE(WriteTextFile(notExecutable, "#!/bin/sh\nexit 0\n"));
    const struct
    {
        const char* what;
        wxString helper;
    } helpers[] = {
        {"missing", Path(wxS("no-such-helper"))},
        {"not executable", notExecutable},
        {"crashing", Script(wxS("crash"), "kill -SEGV $$")},
        {"silent", Script(wxS("silent"), "exit 0")},
        {"noise", Answering(wxS("noise"), std::string(4096, '\x5a'))},
        {"short of pixels", Answering(wxS("short"), HelperReply(40, 20, 40, 20) + pixels.substr(0, 100))},
        {"a size not its own", Answering(wxS("other"), HelperReply(20, 40, 40, 20) + pixels)},
        {"beyond the limit", Answering(wxS("huge"), HelperReply(40, 20, 100000, 100000) + pixels)},
    };
    for (const auto& h : helpers)
    {
        SCOPED_TRACE(h.what);
        tvSetDecodeHelperPath(h.helper);
        for (const wxString& path : {svg, jxl})
        {
            SCOPED_TRACE(path.utf8_string());
            LogCounter log;
            wxImage whole(3, 3), reduced(3, 3);
            wxSize size;
            EXPECT_FALSE(tvReadImageSize(path, size));
            EXPECT_FALSE(tvReadImage(path, whole));
            EXPECT_FALSE(tvReadImageReduced(path, wxSize(20, 20), reduced, size));
            EXPECT_EQ(whole.GetSize(), wxSize(3, 3));
            EXPECT_EQ(reduced.GetSize(), wxSize(3, 3));
            EXPECT_EQ(log.count, 0);
        }
    }
}

} // namespace
