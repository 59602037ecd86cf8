// Reading pictures: every format through the reader that handles it,
// upright, in sRGB and 8 bits, and whatever a damaged file throws at it.
#include <string>

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/image.h>

#include "engine/imagereader.h"
#include "engine/imagetype.h"
#include "engine/readersupport.h"
#include "support/decoderbreakers.h"
#include "support/fixturebuilders.h"
#include "support/testenv.h"

namespace {

using decoderbreakers::MagickConvert;
using decoderbreakers::Quoted;
using decoderbreakers::Run;

// libvips' own tool writes the formats ImageMagick here does not.
bool VipsCopy(const wxString& from, const wxString& to)
{
    return Run("vips copy " + Quoted(from) + " " + Quoted(to)) != "<failed>" && wxFileExists(to);
}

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
    const char* const made[] = {"x.jpg", "x.png", "x.gif", "x.tif", "x.bmp", "x.pcx", "x.ppm", "x.xpm",
                                "x.webp", "x.avif", "x.heic", "x.jxl"};
    for (const char* name : made)
    {
        const wxString path = Path(wxString::FromUTF8(name));
        SCOPED_TRACE(name);
        const wxString extension = path.AfterLast('.');
        const bool byVips = extension == wxS("webp") || extension == wxS("avif") || extension == wxS("heic") ||
                            extension == wxS("jxl");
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

} // namespace
