// wxRGBToHSL: conversions both ways, round trips, lightness changes and their
// limits, the packed-colour helpers.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "datautils/hsl.h"

namespace {

struct Hsl
{
    unsigned hue, saturation, lightness;
};

bool operator==(const Hsl& a, const Hsl& b)
{
    return a.hue == b.hue && a.saturation == b.saturation && a.lightness == b.lightness;
}

void PrintTo(const Hsl& hsl, std::ostream* out)
{
    *out << "hsl(" << hsl.hue << ", " << hsl.saturation << ", " << hsl.lightness << ")";
}

Hsl HslOf(const wxRGBToHSL& colour)
{
    Hsl hsl;
    colour.GetHSL(hsl.hue, hsl.saturation, hsl.lightness);
    return hsl;
}

// Colour, its HSL values, and the colour they give back: thirds are rounded
// to five places (magenta, cyan) and results truncated (greys, dark blue).
struct ConversionCase
{
    unsigned char red, green, blue;
    Hsl hsl;
    unsigned long back;
};

const ConversionCase kConversions[] = {
    {0, 0, 0, {0, 0, 0}, 0x000000},          {255, 255, 255, {0, 0, 100}, 0xFFFFFF},
    {128, 128, 128, {0, 0, 50}, 0x7F7F7F},   {255, 0, 0, {0, 100, 50}, 0xFF0000},
    {0, 255, 0, {120, 100, 50}, 0x00FF00},   {0, 0, 255, {240, 100, 50}, 0x0000FF},
    {255, 255, 0, {60, 100, 50}, 0xFFFF00},  {255, 0, 255, {300, 100, 50}, 0xFC00FC},
    {0, 255, 255, {180, 100, 50}, 0x00FCFF}, {255, 128, 0, {30, 100, 50}, 0xFF7F00},
    {0, 0, 128, {240, 100, 25}, 0x00007F},   {200, 150, 150, {0, 31, 68}, 0xC49393},
    {10, 200, 90, {145, 90, 41}, 0x0AC456},  {51, 102, 153, {210, 49, 40}, 0x336396},
};

TEST(HSL, ConvertsBothWays)
{
    for (const ConversionCase& c : kConversions)
    {
        SCOPED_TRACE(testing::Message() << "rgb(" << int(c.red) << ", " << int(c.green) << ", " << int(c.blue) << ")");
        const wxRGBToHSL colour(c.red, c.green, c.blue);
        EXPECT_EQ(HslOf(colour), c.hsl);

        Hsl packed;
        wxRGBToHSL::RGBToHSL(wxRGBToHSL::GetRGB(c.red, c.green, c.blue), packed.hue, packed.saturation,
                             packed.lightness);
        EXPECT_EQ(packed, c.hsl);

        EXPECT_EQ(wxRGBToHSL::HSLToRGB(c.hsl.hue, c.hsl.saturation, c.hsl.lightness), c.back);
        wxRGBToHSL set;
        set.SetHSL(c.hsl.hue, c.hsl.saturation, c.hsl.lightness);
        EXPECT_EQ(wxRGBToHSL::GetRGB(set.Red(), set.Green(), set.Blue()), c.back);
        EXPECT_EQ(set.Alpha(), wxALPHA_OPAQUE);
        EXPECT_EQ(HslOf(set), c.hsl);
    }
}

TEST(HSL, EveryColourSurvivesARoundTripWithinTwelveSteps)
{
    int worst = 0;
    for (unsigned rgb = 0; rgb <= 0xFFFFFF; ++rgb)
    {
        Hsl hsl;
        wxRGBToHSL::RGBToHSL(rgb, hsl.hue, hsl.saturation, hsl.lightness);
        ASSERT_LT(hsl.hue, 360u) << std::hex << rgb;
        ASSERT_LE(hsl.saturation, 100u) << std::hex << rgb;
        ASSERT_LE(hsl.lightness, 100u) << std::hex << rgb;
        const unsigned long back = wxRGBToHSL::HSLToRGB(hsl.hue, hsl.saturation, hsl.lightness);
        for (int shift : {0, 8, 16})
            worst = std::max(worst, std::abs(int((rgb >> shift) & 0xFF) - int((back >> shift) & 0xFF)));
    }
    EXPECT_LE(worst, 12);
}

TEST(HSL, EveryHslValueSurvivesARoundTrip)
{
    for (unsigned hue = 0; hue < 360; ++hue)
        for (unsigned saturation = 0; saturation <= 100; ++saturation)
            for (unsigned lightness = 0; lightness <= 100; ++lightness)
            {
                Hsl back;
                wxRGBToHSL::RGBToHSL(wxRGBToHSL::HSLToRGB(hue, saturation, lightness), back.hue, back.saturation,
                                     back.lightness);
                const int lightnessDrift = std::abs(int(back.lightness) - int(lightness));
                ASSERT_LE(lightnessDrift, 2) << hue << " " << saturation << " " << lightness;
                // Hue and saturation mean little for colours near grey,
                // black or white.
                if (saturation >= 50 && lightness >= 10 && lightness <= 90)
                {
                    const int hueDrift = std::abs(int(back.hue) - int(hue));
                    ASSERT_LE(std::min(hueDrift, 360 - hueDrift), 7) << hue << " " << saturation << " " << lightness;
                    ASSERT_LE(std::abs(int(back.saturation) - int(saturation)), 12)
                        << hue << " " << saturation << " " << lightness;
                }
            }
}

// Lightness before, the change, the lightness after.
struct LightnessCase
{
    const char* what;
    void (wxRGBToHSL::*change)(unsigned);
    unsigned amount;
    unsigned before;
    unsigned after;
};

TEST(HSL, LightnessChangesStayWithinRange)
{
    const LightnessCase cases[] = {
        {"Brighten", &wxRGBToHSL::Brighten, 10, 80, 90},
        {"Brighten", &wxRGBToHSL::Brighten, 30, 80, 100},
        {"Brighten", &wxRGBToHSL::Brighten, 20, 80, 100},
        {"Brighten", &wxRGBToHSL::Brighten, UINT_MAX, 50, 100},
        {"Darken", &wxRGBToHSL::Darken, 5, 20, 15},
        {"Darken", &wxRGBToHSL::Darken, 30, 20, 0},
        {"Darken", &wxRGBToHSL::Darken, 20, 20, 0},
        {"Darken", &wxRGBToHSL::Darken, UINT_MAX, 100, 0},
        {"BrightenPercentage", &wxRGBToHSL::BrightenPercentage, 100, 40, 40},
        {"BrightenPercentage", &wxRGBToHSL::BrightenPercentage, 50, 40, 70},
        {"BrightenPercentage", &wxRGBToHSL::BrightenPercentage, 0, 40, 100},
        {"BrightenPercentage", &wxRGBToHSL::BrightenPercentage, 33, 45, 81},
        {"BrightenPercentage", &wxRGBToHSL::BrightenPercentage, 150, 40, 10},
        {"BrightenPercentage", &wxRGBToHSL::BrightenPercentage, UINT_MAX, 40, 0},
        {"DarkenPercentage", &wxRGBToHSL::DarkenPercentage, 50, 40, 20},
        {"DarkenPercentage", &wxRGBToHSL::DarkenPercentage, 33, 45, 14},
        {"DarkenPercentage", &wxRGBToHSL::DarkenPercentage, 0, 40, 0},
        {"DarkenPercentage", &wxRGBToHSL::DarkenPercentage, 300, 40, 100},
        {"DarkenPercentage", &wxRGBToHSL::DarkenPercentage, UINT_MAX, 40, 100},
    };
    for (const LightnessCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.what << "(" << c.amount << ") on " << c.before);
        wxRGBToHSL colour;
        colour.SetHSL(30, 100, c.before);
        (colour.*c.change)(c.amount);
        EXPECT_EQ(HslOf(colour), (Hsl{30, 100, c.after}));
        // The colour follows.
        EXPECT_EQ(wxRGBToHSL::GetRGB(colour.Red(), colour.Green(), colour.Blue()),
                  wxRGBToHSL::HSLToRGB(30, 100, c.after));
    }

    wxRGBToHSL red(255, 0, 0);
    red.Darken(30);
    EXPECT_EQ(red.GetLightness(), 20u);
    red.Darken(30);
    EXPECT_EQ(red.GetLightness(), 0u);
    EXPECT_EQ(red.GetAsString(wxC2S_HTML_SYNTAX), wxS("#000000"));
    red.Brighten(500);
    EXPECT_EQ(red.GetAsString(wxC2S_HTML_SYNTAX), wxS("#FFFFFF"));
}

TEST(HSL, PackedColours)
{
    EXPECT_EQ(wxRGBToHSL::GetRGB(0x12, 0x34, 0x56), 0x123456ul);
    EXPECT_EQ(wxRGBToHSL::GetRedValue(0xAB123456), 0x12);
    EXPECT_EQ(wxRGBToHSL::GetGreenValue(0x123456), 0x34);
    EXPECT_EQ(wxRGBToHSL::GetBlueValue(0x123456), 0x56);

    struct Case
    {
        bool brighten;
        unsigned long rgb;
        unsigned amount;
        unsigned long expected;
    };
    const Case cases[] = {
        {true, 0x000080, 100, 0xFFFFFF},      {true, 0xFF0000, 0, 0xFF0000},   {true, 0x800000, 25, 0xFF0000},
        {false, 0xFF0000, 25, 0x7F0000},      {false, 0x808080, 50, 0x000000}, {false, 0x808080, 1000, 0x000000},
        {true, 0xFFFFFF, UINT_MAX, 0xFFFFFF},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << c.rgb << (c.brighten ? " brightened by " : " darkened by ")
                                        << std::dec << c.amount);
        EXPECT_EQ(c.brighten ? wxRGBToHSL::BrightenColor(c.rgb, c.amount) : wxRGBToHSL::DarkenColor(c.rgb, c.amount),
                  c.expected);
    }
}

TEST(HSL, OutOfRangeValuesAndInvalidColours)
{
    wxRGBToHSL colour;
    colour.SetHSL(370, 150, 120);
    EXPECT_EQ(HslOf(colour), (Hsl{10, 100, 100}));
    EXPECT_EQ(colour.GetAsString(wxC2S_HTML_SYNTAX), wxS("#FFFFFF"));
    EXPECT_EQ(wxRGBToHSL::HSLToRGB(UINT_MAX, UINT_MAX, UINT_MAX), 0xFFFFFFul);
    EXPECT_EQ(wxRGBToHSL::HSLToRGB(360 + 120, 100, 50), 0x00FF00ul);

    // An invalid colour has no values to take.
    wxRGBToHSL invalid;
    invalid.SetHSL(200, 40, 60);
    const wxColour before = invalid;
    static_cast<wxColour&>(invalid) = wxColour();
    invalid.ConvertToHSL();
    EXPECT_EQ(HslOf(invalid), (Hsl{200, 40, 60}));
    invalid.ConvertToRGB();
    EXPECT_EQ(static_cast<wxColour>(invalid), before);

    const wxRGBToHSL fromColour(wxColour(0, 0, 255));
    EXPECT_EQ(HslOf(fromColour), (Hsl{240, 100, 50}));
}

} // namespace
