/*
 * Converts a colour between red, green and blue bytes and hue, saturation and lightness, and makes
 * colours lighter or darker by changing only the lightness and converting back. ComputeHsl and
 * ComputeRgb do the arithmetic in doubles and truncate to whole degrees and percents. The members
 * keep the values in m_hue, m_saturation and m_lightness, and every member that changes them then
 * calls ConvertToRGB, so the wxColour base matches them. The static helpers do the same work on
 * packed 0xRRGGBB values and touch no object.
 */
#include "datautils/hsl.h"

#include <algorithm>

namespace {

// A fraction of 0-1 as a truncated percentage. Rounding in the hue
// interpolation can take a value a hair below 0, and casting a negative
// double to unsigned is undefined.
unsigned Percent(double fraction)
{
    // Truncates rather than rounds: 0.555 gives 55.5 and then 55.
    return static_cast<unsigned>(std::clamp(fraction * 100.0, 0.0, 100.0));
}

// The value of one component from its hue x.
double HueComponent(double t1, double t2, double x)
{
    // A piecewise ramp over one turn of hue: rising from t1 to t2 over the first sixth, t2 up to
    // one half, falling back to t1 by two thirds, then t1. For x = 0.1, 6x = 0.6, giving t1 + 0.6
    // (t2 - t1).
    if (6.0 * x < 1.0)
        return t1 + (t2 - t1) * 6.0 * x;
    if (2.0 * x < 1.0)
        return t2;
    if (3.0 * x < 2.0)
        return t1 + (t2 - t1) * (0.66666 - x) * 6.0;
    return t1;
}

// Integer division truncates, so 50 percent gives 50 * 255 / 100 = 127, and the cap at 100 keeps
// the result within 255.
unsigned char PercentToByte(unsigned percent)
{
    return static_cast<unsigned char>(std::min(percent, 100u) * 255u / 100u);
}

struct Hsl
{
    unsigned hue, saturation, lightness;
};

// Lightness is the midpoint of the largest and smallest component; a grey has no hue, so hue and
// saturation are 0. Pure red (255, 0, 0): max 1, min 0, l 0.5, and s = 1 / (2 - 1) = 1 because l
// is not below 0.5; h = (0 - 0) / 1 = 0, giving {0, 100, 50}.
Hsl ComputeHsl(unsigned char red, unsigned char green, unsigned char blue)
{
    const double r = red / 255.0, g = green / 255.0, b = blue / 255.0;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double l = (max + min) / 2.0;
    if (max == min)
        return {0, 0, Percent(l)};

    const double delta = max - min;
    const double s = l < 0.5 ? delta / (max + min) : delta / (2.0 - max - min);
    double h = 0.0;
    // Later tests win on ties, as the two formulas agree there anyway.
    if (r == max)
        h = (g - b) / delta;
    if (g == max)
        h = 2.0 + (b - r) / delta;
    if (b == max)
        h = 4.0 + (r - g) / delta;
    // Before scaling h lies between -1 and 5 sixths of a turn; pure blue gives 4, so 240 degrees.
    // A negative result wraps around to the top of the circle.
    h *= 60.0;
    if (h < 0.0)
        h += 360.0;
    // A hue a hair below 0 can round to exactly 360.0 after wrapping, so 359 is forced as the top.
    return {std::min(static_cast<unsigned>(h), 359u), Percent(s), Percent(l)};
}

// With saturation 0 each component is the lightness percent, so lightness 50 gives 127 for all
// three. Otherwise red reads the ramp a third of a turn ahead of the hue and blue a third behind,
// each wrapped back into 0-1.
unsigned long ComputeRgb(unsigned hue, unsigned saturation, unsigned lightness)
{
    unsigned red, green, blue;
    if (saturation == 0)
        red = green = blue = lightness;
    else
    {
        const double h = hue / 360.0, l = lightness / 100.0, s = saturation / 100.0;
        // For l = 0.5 and s = 1: t2 = 0.5 + 1 - 0.5 = 1 and t1 = 0, the full range.
        const double t2 = l < 0.5 ? l * (1.0 + s) : l + s - l * s;
        const double t1 = 2.0 * l - t2;
        double hr = h + 0.33333;
        if (hr > 1.0)
            hr -= 1.0;
        double hb = h - 0.33333;
        if (hb < 0.0)
            hb += 1.0;
        red = Percent(HueComponent(t1, t2, hr));
        green = Percent(HueComponent(t1, t2, h));
        blue = Percent(HueComponent(t1, t2, hb));
    }
    return wxRGBToHSL::GetRGB(PercentToByte(red), PercentToByte(green), PercentToByte(blue));
}

// Compares amount with the headroom instead of adding, so no unsigned sum can wrap: 80 plus 30 has
// headroom 20, and 30 >= 20 gives 100.
unsigned Brightened(unsigned lightness, unsigned amount)
{
    return amount >= 100 - std::min(lightness, 100u) ? 100 : lightness + amount;
}

// Tested before subtracting, because unsigned 20 - 30 would wrap to a huge value; this gives 0.
unsigned Darkened(unsigned lightness, unsigned amount)
{
    return amount >= lightness ? 0 : lightness - amount;
}

} // namespace

void wxRGBToHSL::ConvertToHSL()
{
    if (!IsOk())
        return;
    const Hsl hsl = ComputeHsl(Red(), Green(), Blue());
    m_hue = hsl.hue;
    m_saturation = hsl.saturation;
    m_lightness = hsl.lightness;
}

// Alpha is always set opaque, whatever it was.
void wxRGBToHSL::ConvertToRGB()
{
    const unsigned long rgb = ComputeRgb(m_hue, m_saturation, m_lightness);
    Set(GetRedValue(rgb), GetGreenValue(rgb), GetBlueValue(rgb), wxALPHA_OPAQUE);
}

// A hue of 370 is stored as 10, and 150 for saturation or lightness is stored as 100.
void wxRGBToHSL::SetHSL(unsigned hue, unsigned saturation, unsigned lightness)
{
    m_hue = hue % 360;
    m_saturation = std::min(saturation, 100u);
    m_lightness = std::min(lightness, 100u);
    ConvertToRGB();
}

void wxRGBToHSL::GetHSL(unsigned& hue, unsigned& saturation, unsigned& lightness) const
{
    hue = m_hue;
    saturation = m_saturation;
    lightness = m_lightness;
}

void wxRGBToHSL::Brighten(unsigned amount)
{
    m_lightness = Brightened(m_lightness, amount);
    ConvertToRGB();
}

void wxRGBToHSL::Darken(unsigned amount)
{
    m_lightness = Darkened(m_lightness, amount);
    ConvertToRGB();
}

void wxRGBToHSL::BrightenPercentage(unsigned percent)
{
    // In 64 bits so that no percentage can overflow; a percentage above 100
    // would take the lightness below 0.
    const long long p = percent;
    // Percent 50 with lightness 40 gives 100 - 50 + 20 = 70; percent 200 gives -20, which the
    // clamp makes 0.
    const long long lightness = 100 - p + p * m_lightness / 100;
    m_lightness = static_cast<unsigned>(std::clamp(lightness, 0LL, 100LL));
    ConvertToRGB();
}

void wxRGBToHSL::DarkenPercentage(unsigned percent)
{
    // Percent 50 with lightness 40 gives 20; percent 300 gives 120, capped at 100.
    const unsigned long long lightness = static_cast<unsigned long long>(percent) * m_lightness / 100;
    m_lightness = static_cast<unsigned>(std::min(lightness, 100ULL));
    ConvertToRGB();
}

unsigned long wxRGBToHSL::GetRGB(unsigned char red, unsigned char green, unsigned char blue)
{
    // Red goes into bits 16-23, green into 8-15, and blue into 0-7.
    return (static_cast<unsigned long>(red) << 16) | (static_cast<unsigned long>(green) << 8) | blue;
}

unsigned char wxRGBToHSL::GetRedValue(unsigned long rgb)
{
    return static_cast<unsigned char>((rgb >> 16) & 0xFF);
}

unsigned char wxRGBToHSL::GetGreenValue(unsigned long rgb)
{
    return static_cast<unsigned char>((rgb >> 8) & 0xFF);
}

unsigned char wxRGBToHSL::GetBlueValue(unsigned long rgb)
{
    return static_cast<unsigned char>(rgb & 0xFF);
}

void wxRGBToHSL::RGBToHSL(unsigned long rgb, unsigned& hue, unsigned& saturation, unsigned& lightness)
{
    // Bits above the lowest 24 are ignored by the component getters.
    const Hsl hsl = ComputeHsl(GetRedValue(rgb), GetGreenValue(rgb), GetBlueValue(rgb));
    hue = hsl.hue;
    saturation = hsl.saturation;
    lightness = hsl.lightness;
}

unsigned long wxRGBToHSL::HSLToRGB(unsigned hue, unsigned saturation, unsigned lightness)
{
    return ComputeRgb(hue % 360, std::min(saturation, 100u), std::min(lightness, 100u));
}

// This goes through a truncating round trip, so even an amount of 0 can move the components
// slightly.
unsigned long wxRGBToHSL::BrightenColor(unsigned long rgb, unsigned amount)
{
    unsigned hue, saturation, lightness;
    RGBToHSL(rgb, hue, saturation, lightness);
    return HSLToRGB(hue, saturation, Brightened(lightness, amount));
}

unsigned long wxRGBToHSL::DarkenColor(unsigned long rgb, unsigned amount)
{
    unsigned hue, saturation, lightness;
    RGBToHSL(rgb, hue, saturation, lightness);
    return HSLToRGB(hue, saturation, Darkened(lightness, amount));
}
