// Scaling for conversions to a typed size: the pixels the toolkit's
// scaling gives, which conversions have always written.
#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

#include <wx/image.h>

#include "engine/imagescaling.h"

namespace {

// Every pixel different from its neighbours, so that a pixel picked from
// one row or column too far shows.
wxImage Pattern(const wxSize& size, bool alpha)
{
    wxImage image(size, false);
    if (alpha)
        image.InitAlpha();
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
        {
            image.SetRGB(x, y, static_cast<unsigned char>(x * 7 + y), static_cast<unsigned char>(y * 5 + x),
                         static_cast<unsigned char>(x * y));
            if (alpha)
                image.SetAlpha(x, y, static_cast<unsigned char>((x + y) % 5 == 0 ? 0 : x * 3 + y * 11));
        }
    return image;
}

bool SamePixels(const wxImage& a, const wxImage& b)
{
    const std::size_t pixels = static_cast<std::size_t>(a.GetWidth()) * static_cast<std::size_t>(a.GetHeight());
    return a.GetSize() == b.GetSize() && std::memcmp(a.GetData(), b.GetData(), pixels * 3) == 0 &&
           a.HasAlpha() == b.HasAlpha() && (!a.HasAlpha() || std::memcmp(a.GetAlpha(), b.GetAlpha(), pixels) == 0);
}

// Smaller (by whole factors: blocks averaged), larger, one way and the
// other, by odd factors; plain, with alpha (some of it transparent), and
// with a mask colour (which the toolkit keeps instead of alpha).
TEST(ImageScaling, GivesThePixelsTheToolkitGives)
{
    const struct
    {
        wxSize from;
        wxSize to;
    } sizes[] = {
        {{97, 61}, {40, 23}}, {{13, 7}, {50, 31}}, {{64, 48}, {100, 10}}, {{64, 48}, {32, 24}}, {{1, 1}, {9, 4}},
        {{300, 2}, {7, 5}},   {{5, 300}, {1, 1}},  {{64, 48}, {64, 16}},  {{30, 30}, {30, 31}},
    };
    for (const auto& s : sizes)
        for (const char* kind : {"plain", "alpha", "mask"})
        {
            SCOPED_TRACE(::testing::Message()
                         << s.from.x << "x" << s.from.y << " to " << s.to.x << "x" << s.to.y << ", " << kind);
            wxImage image = Pattern(s.from, std::strcmp(kind, "alpha") == 0);
            if (std::strcmp(kind, "mask") == 0)
            {
                // The top left corner transparent: a whole block of it
                // where it is shrunk by two.
                image.SetRGB(wxRect(0, 0, std::min(2, s.from.x), std::min(2, s.from.y)), 250, 0, 250);
                image.SetMaskColour(250, 0, 250);
            }
            const wxImage expected = image.Scale(s.to.x, s.to.y, wxIMAGE_QUALITY_NORMAL);
            wxImage scaled;
            ASSERT_TRUE(tvScaleImage(image, s.to, scaled));
            EXPECT_TRUE(SamePixels(scaled, expected));
            ASSERT_EQ(scaled.HasMask(), expected.HasMask());
            if (scaled.HasMask())
            {
                EXPECT_EQ(scaled.GetMaskRed(), expected.GetMaskRed());
                EXPECT_EQ(scaled.GetMaskGreen(), expected.GetMaskGreen());
                EXPECT_EQ(scaled.GetMaskBlue(), expected.GetMaskBlue());
            }
        }
}

TEST(ImageScaling, RefusesSizesBelowAPixel)
{
    const wxImage image = Pattern(wxSize(8, 8), false);
    for (const wxSize& size : {wxSize(0, 4), wxSize(4, 0), wxSize(-3, 4)})
    {
        wxImage scaled(2, 2);
        EXPECT_FALSE(tvScaleImage(image, size, scaled));
        EXPECT_EQ(scaled.GetSize(), wxSize(2, 2));
    }
}

} // namespace
