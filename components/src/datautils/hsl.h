#ifndef TAVOLUX_HSL_H
#define TAVOLUX_HSL_H

#include <wx/colour.h>

// A colour that also holds its hue (degrees, 0-359), saturation and
// lightness (percent, 0-100), for making it lighter or darker. The
// conversions truncate and work with thirds rounded to five places, so a
// round trip through HSL may move a component by up to 12 of 255 and the
// lightness by up to 2.
//
// The static helpers work on colours packed as 0xRRGGBB.
class wxRGBToHSL : public wxColour
{
public:
    wxRGBToHSL() = default;
    explicit wxRGBToHSL(const wxColour& colour) : wxColour(colour) { ConvertToHSL(); }
    wxRGBToHSL(unsigned char red, unsigned char green, unsigned char blue) : wxColour(red, green, blue)
    {
        ConvertToHSL();
    }

    // From the colour; an invalid colour leaves the values as they are.
    void ConvertToHSL();
    // Sets the colour (alpha 255) from the values.
    void ConvertToRGB();

    // Out-of-range values are brought into range: the hue modulo 360,
    // saturation and lightness at most 100.
    void SetHSL(unsigned hue, unsigned saturation, unsigned lightness);
    void GetHSL(unsigned& hue, unsigned& saturation, unsigned& lightness) const;
    unsigned GetHue() const { return m_hue; }
    unsigned GetSaturation() const { return m_saturation; }
    unsigned GetLightness() const { return m_lightness; }

    // Lightness plus or minus amount, kept within 0-100.
    void Brighten(unsigned amount);
    void Darken(unsigned amount);
    // Lightness 100 - percent + percent% of it: 100 keeps it, 0 gives white.
    void BrightenPercentage(unsigned percent);
    // Lightness percent% of it.
    void DarkenPercentage(unsigned percent);

    static unsigned long GetRGB(unsigned char red, unsigned char green, unsigned char blue);
    static unsigned char GetRedValue(unsigned long rgb);
    static unsigned char GetGreenValue(unsigned long rgb);
    static unsigned char GetBlueValue(unsigned long rgb);
    static void RGBToHSL(unsigned long rgb, unsigned& hue, unsigned& saturation, unsigned& lightness);
    static unsigned long HSLToRGB(unsigned hue, unsigned saturation, unsigned lightness);
    static unsigned long BrightenColor(unsigned long rgb, unsigned amount);
    static unsigned long DarkenColor(unsigned long rgb, unsigned amount);

private:
    unsigned m_hue = 0;
    unsigned m_saturation = 0;
    unsigned m_lightness = 0;
};

#endif
