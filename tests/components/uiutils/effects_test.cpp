/*
 * Tests wxEffects by drawing onto a 24-bit memory bitmap and comparing it pixel by pixel against
 * ExpectedPixels, a model canvas filled with simple line and pixel calls. MakeCanvas and
 * MakeEffects give every test the same background and five clearly different colours, so a line
 * drawn in the wrong colour or place shows in the listed differences. The sunken-edge cases fix
 * the exact pixels of eight lines and check that the DC's pen and brush come back unchanged. The
 * tiling cases repeat a lopsided 3x2 tile from the rect's top-left corner. A last test uses the
 * desktop's own colours and can check only relative brightness.
 */
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/settings.h>

#include "uiutils/effects.h"

namespace {

// The background matches none of the effect colours, so a pixel left unpainted cannot pass for a
// painted one.
const wxColour kBackground(0, 128, 0);
const wxColour kHighlight(255, 255, 0);
const wxColour kLightShadow(0, 255, 255);
const wxColour kFace(255, 0, 255);
const wxColour kMediumShadow(255, 0, 0);
const wxColour kDarkShadow(0, 0, 255);

// The pixels we expect on a canvas, painted the way wxDC::DrawLine is
// documented to paint: everything but the end point.
class ExpectedPixels
{
public:
    // Row-major storage: pixel (x, y) is at index y * width + x, and all start as the background.
    ExpectedPixels(int width, int height, const wxColour& background)
        : m_width(width), m_height(height), m_pixels(width * height, background)
    {}

    // Horizontal and vertical lines only, in either direction.
    void Line(int x1, int y1, int x2, int y2, const wxColour& colour)
    {
        // Each axis steps by -1, 0 or 1; e.g. Line(3, 3, 6, 3) sets (3,3), (4,3) and (5,3) and
        // stops before (6,3), and equal end points set nothing.
        const int dx = x2 > x1 ? 1 : x2 < x1 ? -1 : 0;
        const int dy = y2 > y1 ? 1 : y2 < y1 ? -1 : 0;
        for (int x = x1, y = y1; x != x2 || y != y2; x += dx, y += dy)
            Set(x, y, colour);
    }

    void Set(int x, int y, const wxColour& colour)
    {
        // Off-canvas points are dropped, as the DC clips them; the rects running past the edges
        // rely on this.
        if (x >= 0 && x < m_width && y >= 0 && y < m_height)
            m_pixels[y * m_width + x] = colour;
    }

    // Lists every pixel of bitmap that differs (empty when all match).
    std::string Compare(const wxBitmap& bitmap) const
    {
        const wxImage image = bitmap.ConvertToImage();
        // A size mismatch is reported once instead of as a flood of pixel differences.
        if (image.GetWidth() != m_width || image.GetHeight() != m_height)
            return "bitmap size differs";

        std::ostringstream out;
        int wrong = 0;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
            {
                const wxColour& want = m_pixels[y * m_width + x];
                const wxColour got(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
                // Because of the &&, wrong counts only real mismatches; all are counted but only
                // the first 12 are listed.
                if (got != want && ++wrong <= 12)
                    out << "(" << x << "," << y << ") is " << got.GetAsString(wxC2S_HTML_SYNTAX) << " not "
                        << want.GetAsString(wxC2S_HTML_SYNTAX) << "\n";
            }
        if (wrong > 12)
            out << "... " << wrong << " pixels differ\n";
        // Empty exactly when every pixel matches, which is what the tests compare against.
        return out.str();
    }

private:
    int m_width;
    int m_height;
    std::vector<wxColour> m_pixels;
};

wxBitmap MakeCanvas(int width, int height, const wxColour& background)
{
    // Depth 24, without an alpha channel, as is the bitmap MakeTile builds.
    wxBitmap bitmap(width, height, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(background));
    dc.Clear();
    // Deselected before returning, so the bitmap is not still held by a DC when the caller uses
    // it.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

wxEffects MakeEffects()
{
    // Arguments in wxEffects' order: highlight, light shadow, face, medium shadow, dark shadow.
    return wxEffects(kHighlight, kLightShadow, kFace, kMediumShadow, kDarkShadow);
}

// Sunken edge

struct SunkenCase
{
    wxRect rect;
    int border;
};

std::ostream& operator<<(std::ostream& out, const SunkenCase& c)
{
    return out << "rect (" << c.rect.x << "," << c.rect.y << "," << c.rect.width << "," << c.rect.height << "), border "
               << c.border;
}

// On the 30x20 canvas: a rect well inside, one filling it, 2-wide and 2-high rects whose lines
// overlap, and (20,12,15,12) running off the right and bottom edges.
const SunkenCase kSunkenCases[] = {
    {{3, 3, 20, 10}, 1},
    // The border size is not used.
    {{3, 3, 20, 10}, 3},
    {{0, 0, 30, 20}, 1},
    {{5, 4, 2, 6}, 1},
    {{4, 5, 8, 2}, 1},
    {{20, 12, 15, 12}, 1},
};

class SunkenEdgeTest : public ::testing::TestWithParam<SunkenCase>
{
};

TEST_P(SunkenEdgeTest, DrawsFrameInsideRect)
{
    const SunkenCase& c = GetParam();
    const int x = c.rect.x, y = c.rect.y, w = c.rect.width, h = c.rect.height;

    ExpectedPixels expected(30, 20, kBackground);
    // Lines are applied in order, later ones overwriting earlier ones where they cross; for
    // (3,3,20,10) this outer top covers x 3 to 21 on row 3.
    expected.Line(x, y, x + w - 1, y, kMediumShadow);
    expected.Line(x, y, x, y + h - 1, kMediumShadow);
    expected.Line(x + 1, y + 1, x + w - 2, y + 1, kDarkShadow);
    expected.Line(x + 1, y + 1, x + 1, y + h - 1, kDarkShadow);
    // For the first case this fills column 22 from row 3 to 11, next to where the outer top
    // stopped.
    expected.Line(x + w - 1, y, x + w - 1, y + h - 1, kHighlight);
    // Unlike the others this line ends at x + w, so it includes the bottom-right corner: (3,12) to
    // (22,12) for the first case.
    expected.Line(x, y + h - 1, x + w, y + h - 1, kHighlight);
    expected.Line(x + w - 2, y + 1, x + w - 2, y + h - 2, kLightShadow);
    // Drawn last, so it overwrites the inner-left dark line's lowest pixel: (4,11) ends light
    // shadow in the first case.
    expected.Line(x + 1, y + h - 2, x + w - 1, y + h - 2, kLightShadow);

    wxBitmap canvas = MakeCanvas(30, 20, kBackground);
    {
        wxMemoryDC dc(canvas);
        MakeEffects().DrawSunkenEdge(dc, c.rect, c.border);
        // Deselected so the bitmap can be converted to an image for the comparison.
        dc.SelectObject(wxNullBitmap);
    }

    EXPECT_EQ(expected.Compare(canvas), "");
}

INSTANTIATE_TEST_SUITE_P(Effects, SunkenEdgeTest, ::testing::ValuesIn(kSunkenCases));

TEST(EffectsSunkenEdge, LeavesDrawingToolsAsTheyWere)
{
    wxBitmap canvas = MakeCanvas(30, 20, kBackground);
    wxMemoryDC dc(canvas);
    // A 3-wide green pen and a cyan brush are unlikely to be what DrawSunkenEdge sets, so any pen
    // or brush it leaves behind shows as a mismatch.
    const wxPen pen(*wxGREEN, 3);
    const wxBrush brush(*wxCYAN);
    dc.SetPen(pen);
    dc.SetBrush(brush);

    MakeEffects().DrawSunkenEdge(dc, wxRect(3, 3, 20, 10));

    EXPECT_EQ(dc.GetPen(), pen);
    EXPECT_EQ(dc.GetBrush(), brush);
    dc.SelectObject(wxNullBitmap);
}

// Tiling

const wxColour kTileA(200, 40, 40);
const wxColour kTileB(40, 40, 200);

// Lopsided, so a tile placed at the wrong offset shows.
wxColour TileColour(int x, int y)
{
    // Only (0,0) and (2,1) are kTileA; a tile drawn shifted by a pixel changes which canvas pixels
    // are red.
    return (x == 0 && y == 0) || (x == 2 && y == 1) ? kTileA : kTileB;
}

wxBitmap MakeTile()
{
    wxImage image(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
        {
            const wxColour colour = TileColour(x, y);
            image.SetRGB(x, y, colour.Red(), colour.Green(), colour.Blue());
        }
    return wxBitmap(image, 24);
}

struct TileCase
{
    wxRect rect;
};

std::ostream& operator<<(std::ostream& out, const TileCase& c)
{
    return out << "rect (" << c.rect.x << "," << c.rect.y << "," << c.rect.width << "," << c.rect.height << ")";
}

// Rect (2,1,7,5) gets tile columns at x 2, 5 and 8 and rows at y 1, 3 and 5, so whole tiles reach
// x 10 and y 6 past the rect's last column 8 and row 5.
const TileCase kTileCases[] = {
    // The last column and row of tiles overhang the rect.
    {{2, 1, 7, 5}},
    {{4, 3, 1, 1}},
    // Exact multiples of the tile size.
    {{0, 0, 6, 4}},
    {{5, 2, 3, 2}},
    // Nothing to fill.
    {{3, 2, 0, 5}},
    {{3, 2, 5, 0}},
    // Partly off the canvas.
    {{8, 6, 9, 9}},
};

class TileBitmapTest : public ::testing::TestWithParam<TileCase>
{
};

TEST_P(TileBitmapTest, RepeatsBitmapFromTopLeft)
{
    const wxRect& rect = GetParam().rect;

    ExpectedPixels expected(14, 10, kBackground);
    // Whole tiles are modelled even where they pass the rect's right or bottom edge; a zero width
    // or height runs no loop and leaves the canvas as background.
    for (int left = rect.x; left < rect.x + rect.width; left += 3)
        for (int top = rect.y; top < rect.y + rect.height; top += 2)
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 3; ++x)
                    expected.Set(left + x, top + y, TileColour(x, y));

    wxBitmap canvas = MakeCanvas(14, 10, kBackground);
    {
        wxMemoryDC dc(canvas);
        // TileBitmap must report success in every case, including the empty rects.
        EXPECT_TRUE(MakeEffects().TileBitmap(rect, dc, MakeTile()));
        dc.SelectObject(wxNullBitmap);
    }

    EXPECT_EQ(expected.Compare(canvas), "");
}

INSTANTIATE_TEST_SUITE_P(Effects, TileBitmapTest, ::testing::ValuesIn(kTileCases));

// Colours

int Brightness(const wxColour& colour)
{
    // Weighted luma with weights 0.299, 0.587 and 0.114, scaled by 1000 to stay in integers; e.g.
    // pure green (0,255,0) gives 149685 / 1000 = 149.
    return (colour.Red() * 299 + colour.Green() * 587 + colour.Blue() * 114) / 1000;
}

// The default colours are the desktop's, whatever they are: drawn on the
// desktop's face colour, as around the image preview, the frame must look
// sunken, its top and left darker than the face (the inner line darkest),
// its bottom and right no darker.
TEST(EffectsColours, DefaultFrameLooksSunkenOnTheFaceColour)
{
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    wxBitmap canvas = MakeCanvas(30, 20, face);
    {
        wxMemoryDC dc(canvas);
        wxEffects().DrawSunkenEdge(dc, wxRect(3, 3, 20, 10));
        dc.SelectObject(wxNullBitmap);
    }
    const wxImage image = canvas.ConvertToImage();
    // Brightness of one canvas pixel, read from the converted image.
    const auto at = [&image](int x, int y) {
        return Brightness(wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)));
    };
    const int faceLevel = Brightness(face);

    // Outer and inner lines at the middle of each side of (3, 3, 20, 10).
    EXPECT_LT(at(12, 3), faceLevel) << "top";
    EXPECT_LT(at(3, 8), faceLevel) << "left";
    EXPECT_LT(at(12, 4), at(12, 3)) << "inner top";
    EXPECT_LT(at(4, 8), at(3, 8)) << "inner left";
    // GE rather than GT: on some desktops the lit colours may equal the face.
    EXPECT_GE(at(12, 12), faceLevel) << "bottom";
    EXPECT_GE(at(22, 8), faceLevel) << "right";
    EXPECT_GE(at(12, 11), faceLevel) << "inner bottom";
    EXPECT_GE(at(21, 8), faceLevel) << "inner right";
    EXPECT_GT(at(12, 12), at(12, 3)) << "lit side against shaded side";
}

} // namespace
