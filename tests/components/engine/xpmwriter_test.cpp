// The XPM writer: exact output up to 256 colours, reduction beyond, the
// transparent colour, the array name, and failed writes.
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include "support/photograph.h"
#include "support/testenv.h"
#include "engine/xpmwriter.h"

namespace {

class XpmWriter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureImageHandlers();
        dir = MakeTestDir(wxS("xpm"));
        ASSERT_FALSE(dir.empty());
    }

    wxString dir;
};

// count distinct colours on a 16-pixel-wide grid; the rest of the last row
// repeats the first colour.
wxImage DistinctColours(int count)
{
    const int width = 16, height = (count + width - 1) / width;
    wxImage image(width, height);
    for (int i = 0; i < width * height; ++i)
    {
        const int colour = i < count ? i : 0;
        image.SetRGB(i % width, i / width, colour % 256, colour / 256 * 90, 77);
    }
    return image;
}

bool SamePixels(const wxImage& a, const wxImage& b)
{
    return a.GetSize() == b.GetSize() &&
           std::memcmp(a.GetData(), b.GetData(), static_cast<std::size_t>(a.GetWidth()) * a.GetHeight() * 3) == 0;
}

bool SameAlpha(const wxImage& a, const wxImage& b)
{
    if (a.HasAlpha() != b.HasAlpha())
        return false;
    return !a.HasAlpha() ||
           std::memcmp(a.GetAlpha(), b.GetAlpha(), static_cast<std::size_t>(a.GetWidth()) * a.GetHeight()) == 0;
}

// Mean absolute difference per channel.
double MeanError(const wxImage& a, const wxImage& b)
{
    const std::size_t bytes = static_cast<std::size_t>(a.GetWidth()) * a.GetHeight() * 3;
    double total = 0;
    for (std::size_t i = 0; i < bytes; ++i)
        total += std::abs(a.GetData()[i] - b.GetData()[i]);
    return total / bytes;
}

wxImage LoadXpm(const wxString& path)
{
    wxImage image;
    image.LoadFile(path, wxBITMAP_TYPE_XPM);
    return image;
}

// The writer must leave pixels, alpha, mask and options of its input alone.
void ExpectUnchanged(const wxImage& before, const wxImage& after)
{
    EXPECT_TRUE(SamePixels(before, after));
    EXPECT_TRUE(SameAlpha(before, after));
    EXPECT_EQ(before.HasMask(), after.HasMask());
    EXPECT_FALSE(after.HasOption(wxIMAGE_OPTION_FILENAME));
}

TEST_F(XpmWriter, UpTo256ColoursAreWrittenExactly)
{
    const struct
    {
        const char* name;
        wxImage image;
        unsigned long colours;
    } cases[] = {
        {"one colour", wxImage(5, 3), 1},
        {"255 colours", DistinctColours(255), 255},
        {"256 colours", DistinctColours(256), 256},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.image.CountColours(), c.colours);
        const wxImage before = c.image.Copy();
        const wxString path = dir + wxS("/exact.xpm");

        ASSERT_TRUE(wxXPMWriter().WriteImage(c.image, path));

        const wxImage written = LoadXpm(path);
        ASSERT_TRUE(written.IsOk());
        EXPECT_TRUE(SamePixels(written, c.image));
        EXPECT_FALSE(written.HasMask());
        ExpectUnchanged(before, c.image);
    }
}

TEST_F(XpmWriter, MoreColoursAreReducedTo256)
{
    const struct
    {
        const char* name;
        wxImage image;
        double maxMeanError;
    } cases[] = {
        {"257 colours", DistinctColours(257), 8},
        {"photograph", MakePhotograph(1000, 800), 12},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.image.CountColours(256), 256u);
        const wxImage before = c.image.Copy();
        const wxString path = dir + wxS("/reduced.xpm");

        ASSERT_TRUE(wxXPMWriter().WriteImage(c.image, path));

        const wxImage written = LoadXpm(path);
        ASSERT_TRUE(written.IsOk());
        ASSERT_EQ(written.GetSize(), c.image.GetSize());
        EXPECT_LE(written.CountColours(), 256u);
        // Reduced, not ruined.
        EXPECT_LT(MeanError(written, c.image), c.maxMeanError);
        ExpectUnchanged(before, c.image);
    }
}

// Alpha becomes on or off, and a mask colour survives the reduction.
TEST_F(XpmWriter, TransparentPixelsGetTheNoneColour)
{
    auto withAlpha = [](wxImage image) {
        image.InitAlpha();
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth() / 2; ++x)
                image.SetAlpha(x, y, x % 2 ? (y % 2 ? 0 : 127) : (y % 2 ? 128 : 255));
        return image;
    };
    auto withMask = [](wxImage image) {
        unsigned char r, g, b;
        image.FindFirstUnusedColour(&r, &g, &b);
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth() / 2; ++x)
                if (x % 2)
                    image.SetRGB(x, y, r, g, b);
        image.SetMaskColour(r, g, b);
        return image;
    };
    const struct
    {
        const char* name;
        wxImage image;
    } cases[] = {
        {"alpha, few colours", withAlpha(DistinctColours(64))},
        {"alpha, photograph", withAlpha(MakePhotograph(200, 150))},
        {"mask, photograph", withMask(MakePhotograph(200, 150))},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const wxImage before = c.image.Copy();
        const wxString path = dir + wxS("/transparent.xpm");

        ASSERT_TRUE(wxXPMWriter().WriteImage(c.image, path));

        const wxImage written = LoadXpm(path);
        ASSERT_TRUE(written.IsOk());
        ASSERT_TRUE(written.HasMask());
        EXPECT_LE(written.CountColours(), 256u);
        // Odd columns of the left half are transparent: alpha below half or
        // the mask colour.
        int wrong = 0;
        for (int y = 0; y < written.GetHeight(); ++y)
            for (int x = 0; x < written.GetWidth(); ++x)
                wrong += written.IsTransparent(x, y) != (x < written.GetWidth() / 2 && x % 2 == 1);
        EXPECT_EQ(wrong, 0);
        ExpectUnchanged(before, c.image);
    }
}

TEST_F(XpmWriter, ArrayIsNamedAfterTheFileWhereverItGoes)
{
    const wxImage image = MakePhotograph(40, 30);
    const wxString path = dir + wxS("/cat.xpm");
    ASSERT_TRUE(WriteTextFile(path, "not a picture"));

    ASSERT_TRUE(wxXPMWriter().WriteImage(image, path));
    wxMemoryOutputStream memory;
    ASSERT_TRUE(wxXPMWriter().WriteImage(image, memory, path));

    const std::string file = ReadTextFile(path);
    EXPECT_EQ(file.rfind("/* XPM */", 0), 0u);
    EXPECT_NE(file.find("cat_xpm[]"), std::string::npos);
    std::string streamed(memory.GetLength(), '\0');
    memory.CopyTo(&streamed[0], streamed.size());
    EXPECT_EQ(streamed, file);
}

TEST_F(XpmWriter, FailedWritesReturnFalse)
{
    ASSERT_TRUE(WriteTextFile(dir + wxS("/plain"), "a file, not a folder"));
    const wxString destinations[] = {
        dir + wxS("/missing/out.xpm"),
        dir + wxS("/plain/out.xpm"),
        // Not even root may create files here.
        wxS("/proc/tavolux-test-out.xpm"),
    };
    const wxImage images[] = {DistinctColours(20), MakePhotograph(300, 200)};
    for (const wxString& destination : destinations)
        for (const wxImage& image : images)
        {
            SCOPED_TRACE(destination.utf8_string());
            const wxImage before = image.Copy();
            EXPECT_FALSE(wxXPMWriter().WriteImage(image, destination));
            EXPECT_FALSE(wxFileExists(destination));
            ExpectUnchanged(before, image);
        }
    EXPECT_FALSE(wxXPMWriter().WriteImage(wxImage(), dir + wxS("/invalid.xpm")));
}

} // namespace
