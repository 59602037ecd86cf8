// The guarded image loader: what it refuses before decoding, decoders that
// break on a file, pictures and options through the decoding child, and
// load options in either process.
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <wx/colour.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/log.h>

#include "support/decoderbreakers.h"
#include "engine/imageload.h"
#include "engine/imagetype.h"
#include "support/logcapture.h"
#include "support/testenv.h"

namespace {

class GuardedImageLoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxInitAllImageHandlers();
        dir = MakeTestDir(wxS("load"));
        ASSERT_FALSE(dir.empty());
    }

    wxString Path(const wxString& name) const { return dir + wxS("/") + name; }

    // A 64 by 48 picture saved as name's type: by ImageMagick for GIF, which
    // the toolkit writes only with a palette; otherwise with more colours
    // than a palette holds.
    wxString Save(const wxString& name)
    {
        const wxString path = Path(name);
        const int type = wxDetermineImageType(path);
        if (type == wxBITMAP_TYPE_GIF)
        {
            EXPECT_TRUE(decoderbreakers::MagickConvert("-size 64x48 gradient:red-blue", "", path)) << path;
            return path;
        }
        wxImage image(64, 48);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                image.SetRGB(x, y, x * 4, y * 5, (x * y) & 0xFF);
        EXPECT_TRUE(image.SaveFile(path, static_cast<wxBitmapType>(type))) << path;
        return path;
    }

    wxString dir;
};

class GuardedImageLoadBreaker : public GuardedImageLoad,
                                public ::testing::WithParamInterface<decoderbreakers::Recipe>
{
};

// Each case runs in a process of its own, so one that brings the process
// down fails alone.
TEST_P(GuardedImageLoadBreaker, FailsQuietlyAndLeavesNothing)
{
    wxString path;
    ASSERT_NO_FATAL_FAILURE(decoderbreakers::MakeFile(GetParam(), dir, path));
    wxImage image(3, 3);
    LogCapture log;

    EXPECT_FALSE(tvLoadImageGuarded(path, wxDetermineImageType(path), image));

    EXPECT_FALSE(image.IsOk());
    EXPECT_EQ(log.AtLeast(wxLOG_Max), std::vector<wxString>());
    // The process goes on decoding.
    wxImage intact;
    EXPECT_TRUE(tvLoadImageGuarded(Save(wxS("intact.") + path.AfterLast('.')), wxDetermineImageType(path), intact));
    EXPECT_EQ(intact.GetSize(), wxSize(64, 48));
}

INSTANTIATE_TEST_SUITE_P(Files, GuardedImageLoadBreaker, ::testing::ValuesIn(decoderbreakers::kRecipes),
                         decoderbreakers::TestName);

std::string XpmDeclaring(std::uint64_t width, std::uint64_t height)
{
    return "/* XPM */\nstatic const char *big[] = {\n\"" + std::to_string(width) + " " + std::to_string(height) +
           " 1 1\",\n\"a c #FF0000\",\n\"a\"\n};\n";
}

// What may decode is decided before anything is decoded: the preparer hears
// of exactly the files that pass.
TEST_F(GuardedImageLoad, DecodesOnlyWhatPassesTheChecks)
{
    std::string widePcx;
    ASSERT_NO_FATAL_FAILURE(decoderbreakers::MakeWidePcx(dir, widePcx));
    // The declared size for the files that pass, nothing for the rest.
    const struct
    {
        const char* name;
        std::optional<std::string> content;
        std::uint64_t width;
        std::uint64_t height;
    } files[] = {
        {"limit.xpm", XpmDeclaring(tvMAX_IMAGE_PIXELS, 1), tvMAX_IMAGE_PIXELS, 1},
        {"beyond.xpm", XpmDeclaring(tvMAX_IMAGE_PIXELS + 1, 1), 0, 0},
        {"square.xpm", XpmDeclaring(16384, 8192), 16384, 8192},
        {"over.xpm", XpmDeclaring(16384, 8193), 0, 0},
        // Lines shorter than the picture is wide.
        {"wide.pcx", widePcx, 0, 0},
        {"empty.png", "", 0, 0},
        {"text.gif", "Not a picture at all.\n", 0, 0},
        // Made below: things that are no regular files.
        {"folder.png", std::nullopt, 0, 0},
        {"dangling.png", std::nullopt, 0, 0},
        {"pipe.gif", std::nullopt, 0, 0},
        {"missing.png", std::nullopt, 0, 0},
    };
    for (const auto& f : files)
        ASSERT_TRUE(!f.content || WriteTextFile(Path(f.name), *f.content)) << f.name;
    ASSERT_TRUE(wxMkdir(Path(wxS("folder.png"))));
    ASSERT_EQ(symlink("/nonexistent/target.png", Path(wxS("dangling.png")).fn_str()), 0);
    // Opening a FIFO would wait for a writer forever.
    ASSERT_EQ(mkfifo(Path(wxS("pipe.gif")).fn_str(), 0600), 0);

    for (const auto& f : files)
    {
        const wxString path = Path(f.name);
        SCOPED_TRACE(f.name);
        int calls = 0;
        tvImageHeaderSize declared;
        // Emptying the file keeps the decoder from allocating what it claims.
        const auto probe = [&](const tvImageHeaderSize& size, wxImage&) {
            ++calls;
            declared = size;
            EXPECT_TRUE(WriteTextFile(path, ""));
        };
        wxImage image;

        EXPECT_FALSE(tvLoadImageGuarded(path, wxDetermineImageType(path), image, probe));

        EXPECT_EQ(calls, f.width > 0 ? 1 : 0);
        EXPECT_EQ(declared.width, f.width);
        EXPECT_EQ(declared.height, f.height);
    }
}

// Samples over 8 bits: the toolkit reads each binary one as a single byte,
// which would give a wrong (mostly black) picture, so those files are
// refused; the numbers of the text forms it scales to 8 bits.
TEST_F(GuardedImageLoad, PnmSamplesOverEightBitsAreScaledOrRefused)
{
    const std::string white16(4 * 3 * 2, '\xff');
    const struct
    {
        const char* name;
        std::string content;
    } refused[] = {
        {"grey16.pnm", "P5\n4 1\n65535\n" + white16.substr(0, 8)},
        {"colour16.pnm", "P6\n4 1\n65535\n" + white16},
        {"colour9.pnm", "P6\n4 1\n256\n" + white16},
    };
    for (const auto& r : refused)
    {
        ASSERT_TRUE(WriteTextFile(Path(r.name), r.content));
        wxImage image;
        EXPECT_FALSE(tvLoadImageGuarded(Path(r.name), wxBITMAP_TYPE_PNM, image)) << r.name;
    }

    // Red, green and blue of each pixel, as the file gives them and in 8 bits.
    const struct
    {
        const char* name;
        std::string content;
        unsigned maxValue;
        std::vector<unsigned> samples;
    } scaled[] = {
        {"grey.pnm", "P2\n3 1\n65535\n65535 32768 0\n", 65535, {65535, 65535, 65535, 32768, 32768, 32768, 0, 0, 0}},
        {"colour.pnm", "P3\n1 1\n1000\n1000 500 250\n", 1000, {1000, 500, 250}},
    };
    for (const auto& s : scaled)
    {
        ASSERT_TRUE(WriteTextFile(Path(s.name), s.content));
        wxImage image;
        ASSERT_TRUE(tvLoadImageGuarded(Path(s.name), wxBITMAP_TYPE_PNM, image)) << s.name;
        ASSERT_EQ(static_cast<std::size_t>(image.GetWidth()) * 3, s.samples.size()) << s.name;
        for (std::size_t i = 0; i < s.samples.size(); ++i)
            EXPECT_NEAR(image.GetData()[i], s.samples[i] * 255.0 / s.maxValue, 1.0) << s.name << " sample " << i;
    }
}

// The child hands back what the toolkit's decoder made here: pixels, mask,
// and resolution.
TEST_F(GuardedImageLoad, ChildHandsBackTheDecodersPicture)
{
    const std::string halves = "-size 32x48 xc:red -size 32x48 xc:blue +append";
    const struct
    {
        const char* name;
        std::string arguments;
        const char* format;
    } made[] = {
        {"masked.gif", "-size 32x48 xc:none -size 32x48 xc:blue +append", "GIF"},
        {"anim.gif", "-delay 10 -size 64x48 xc:red -size 64x48 xc:blue -loop 0", "GIF"},
        {"rle.bmp", halves + " -type palette -compress RLE", "BMP3"},
    };
    std::vector<wxString> paths;
    for (const auto& m : made)
    {
        ASSERT_TRUE(decoderbreakers::MagickConvert(m.arguments, m.format, Path(m.name))) << m.name;
        paths.push_back(Path(m.name));
    }
    for (const char* name : {"photo.bmp", "photo.pcx", "photo.pnm", "photo.xpm"})
        paths.push_back(Save(name));
    wxImage masked(40, 30);
    masked.SetRGB(wxRect(0, 0, 20, 30), 1, 2, 3);
    masked.SetMaskColour(1, 2, 3);
    ASSERT_TRUE(masked.SaveFile(Path(wxS("masked.xpm")), wxBITMAP_TYPE_XPM));
    paths.push_back(Path(wxS("masked.xpm")));

    for (const wxString& path : paths)
    {
        SCOPED_TRACE(path.utf8_string());
        const int type = wxDetermineImageType(path);
        wxImage direct;
        ASSERT_TRUE(direct.LoadFile(path, static_cast<wxBitmapType>(type)));

        wxImage guarded;
        ASSERT_TRUE(tvLoadImageGuarded(path, type, guarded));

        ASSERT_EQ(guarded.GetSize(), direct.GetSize());
        const std::size_t pixels = static_cast<std::size_t>(direct.GetWidth()) * direct.GetHeight();
        EXPECT_EQ(std::memcmp(guarded.GetData(), direct.GetData(), pixels * 3), 0);
        ASSERT_EQ(guarded.HasAlpha(), direct.HasAlpha());
        if (direct.HasAlpha())
        {
            EXPECT_EQ(std::memcmp(guarded.GetAlpha(), direct.GetAlpha(), pixels), 0);
        }
        ASSERT_EQ(guarded.HasMask(), direct.HasMask());
        if (direct.HasMask())
        {
            EXPECT_EQ(wxColour(guarded.GetMaskRed(), guarded.GetMaskGreen(), guarded.GetMaskBlue()),
                      wxColour(direct.GetMaskRed(), direct.GetMaskGreen(), direct.GetMaskBlue()));
        }
        for (const wxString& option :
             {wxIMAGE_OPTION_RESOLUTIONX, wxIMAGE_OPTION_RESOLUTIONY, wxIMAGE_OPTION_RESOLUTIONUNIT})
        {
            EXPECT_EQ(guarded.HasOption(option), direct.HasOption(option)) << option;
            EXPECT_EQ(guarded.GetOptionInt(option), direct.GetOptionInt(option)) << option;
        }
    }
    // The writer gives BMP a resolution, so the comparison above saw one.
    wxImage bmp;
    ASSERT_TRUE(tvLoadImageGuarded(Path(wxS("photo.bmp")), wxBITMAP_TYPE_BMP, bmp));
    EXPECT_GT(bmp.GetOptionInt(wxIMAGE_OPTION_RESOLUTIONX), 0);
}

// Options set before the call, or by the preparer, reach the decoder in
// this process (JPEG) and in the child (the rest); the original size comes
// back from either.
TEST_F(GuardedImageLoad, HonoursLoadOptionsInEitherProcess)
{
    for (const char* extension : {"jpg", "png", "bmp", "gif", "pcx"})
        for (const bool byPreparer : {false, true})
        {
            SCOPED_TRACE(std::string(extension) + (byPreparer ? " by the preparer" : " set before"));
            const wxString path = Save(wxString(wxS("photo.")) + extension);
            const auto limit = [](wxImage& image) {
                image.SetOption(wxIMAGE_OPTION_MAX_WIDTH, 32);
                image.SetOption(wxIMAGE_OPTION_MAX_HEIGHT, 24);
            };
            wxImage image;
            if (!byPreparer)
                limit(image);
            const auto prepare = [&](const tvImageHeaderSize&, wxImage& options) {
                if (byPreparer)
                    limit(options);
            };

            ASSERT_TRUE(tvLoadImageGuarded(path, wxDetermineImageType(path), image, prepare));

            EXPECT_EQ(image.GetSize(), wxSize(32, 24));
            EXPECT_EQ(image.GetOptionInt(wxIMAGE_OPTION_ORIGINAL_WIDTH), 64);
            EXPECT_EQ(image.GetOptionInt(wxIMAGE_OPTION_ORIGINAL_HEIGHT), 48);
        }
}

} // namespace
