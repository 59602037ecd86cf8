// The default plug-in's placeholder and the base name drawing.
#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/settings.h>

#include "filebrowser/browsercache.h"
#include "filebrowser/browserplugin.h"

// Readable colours in failure messages.
static void PrintTo(const wxColour& colour, std::ostream* out)
{
    *out << colour.GetAsString(wxC2S_HTML_SYNTAX).utf8_string();
}

namespace {

// Builds the colour from red, green and blue only, so alpha plays no part in comparisons.
wxColour PixelAt(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// The canvas is cleared to white first, so any white pixel left afterwards marks an area the
// placeholder did not paint. A null browser is passed.
TEST(DefaultPlugin, DrawsAFaceSquareCrossedByBothDiagonals)
{
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    // The two colours must differ, or the pixel checks could not tell a diagonal from the
    // background.
    ASSERT_NE(face, text);

    wxBitmap bitmap(200, 200, 24);
    wxFileBrowserCacheItem* item = nullptr;
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        wxFileBrowserPluginDefault plugin;
        EXPECT_TRUE(plugin.RenderPreview(nullptr, wxS("/docs/readme"), dc, wxRect(0, 0, 200, 200), &item));
    }
    // The default plug-in leaves the cache item pointer null.
    EXPECT_EQ(item, nullptr);

    const wxImage image = bitmap.ConvertToImage();
    // Both diagonals in the text colour, from corner to corner.
    for (int i : {0, 1, 50, 99, 150, 198})
    {
        EXPECT_EQ(PixelAt(image, i, i), text) << i;
        // This is the other diagonal, at x=i and y=199-i. For example, i=0 checks (0,199) and
        // i=198 checks (198,1).
        EXPECT_EQ(PixelAt(image, i, 199 - i), text) << i;
    }
    // Everything off the diagonals is face-coloured: no white left anywhere.
    for (const wxPoint& p : {wxPoint(100, 10), wxPoint(10, 100), wxPoint(190, 100), wxPoint(100, 190),
                             wxPoint(199, 100), wxPoint(100, 0), wxPoint(0, 100), wxPoint(100, 199)})
        EXPECT_EQ(PixelAt(image, p.x, p.y), face) << p.x << "," << p.y;
}

class NameDrawing : public ::testing::Test
{
protected:
    // Draws name into rect on a white canvas and returns the canvas.
    wxImage Draw(const wxString& name, const wxRect& rect)
    {
        // Each call draws on its own 300x60 white canvas with a new default plug-in.
        wxBitmap bitmap(300, 60, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            wxFileBrowserPluginDefault plugin;
            EXPECT_TRUE(plugin.DrawFilename(nullptr, name, dc, rect));
        }
        return bitmap.ConvertToImage();
    }

    // The bounding box of the non-white pixels.
    static wxRect InkBox(const wxImage& image)
    {
        // Left and top start at the image size, and right and bottom start at -1. If no pixel is
        // inked, right stays -1 and an empty rectangle is returned. Ink spanning x=5 to x=9 gives
        // a width of 5.
        int left = image.GetWidth(), top = image.GetHeight(), right = -1, bottom = -1;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                if (PixelAt(image, x, y) != *wxWHITE)
                {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return right < 0 ? wxRect() : wxRect(left, top, right - left + 1, bottom - top + 1);
    }
};

// An empty name must leave every pixel white.
TEST_F(NameDrawing, EmptyNameDrawsNothing)
{
    EXPECT_EQ(InkBox(Draw(wxEmptyString, wxRect(10, 10, 280, 30))), wxRect());
}

TEST_F(NameDrawing, ShortNameIsCentred)
{
    const wxRect strip(20, 15, 260, 30);
    const wxRect ink = InkBox(Draw(wxS("cat.png"), strip));
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_TRUE(strip.Contains(ink));
    // Centred: the ink's margins to the strip differ by a few pixels at most.
    EXPECT_NEAR(ink.x - strip.x, strip.GetRight() - ink.GetRight(), 4);
    EXPECT_NEAR(ink.y - strip.y, strip.GetBottom() - ink.GetBottom(), 8);
}

// A name wider than the strip starts within 2 pixels of its left edge. It is clipped at the right,
// so the ink reaches within 3 pixels of the right edge but never past it.
TEST_F(NameDrawing, LongNameStartsAtTheLeftEdgeAndIsCutOff)
{
    const wxRect strip(40, 15, 100, 30);
    const wxRect ink = InkBox(Draw(wxS("a-very-long-file-name-that-cannot-fit-the-strip.png"), strip));
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_TRUE(strip.Contains(ink)) << ink.x << "," << ink.y << " " << ink.width << "x" << ink.height;
    EXPECT_LE(ink.x - strip.x, 2);
    EXPECT_GE(ink.GetRight(), strip.GetRight() - 3);
}

} // namespace
