#include "engine/xpmwriter.h"

#include "engine/imageconvert.h"

#include <cstddef>
#include <vector>

#include <wx/log.h>
#include <wx/quantize.h>
#include <wx/stream.h>

wxIMPLEMENT_CLASS(wxXPMWriter, wxObject);

namespace {

constexpr unsigned long kMaxColours = 256;

// Another image over the same pixels: the file name option can be set on it
// without copying the pixels or touching the caller's image.
wxImage SharePixels(const wxImage& image)
{
    wxImage view(image.GetWidth(), image.GetHeight(), image.GetData(), true);
    if (image.HasMask())
        view.SetMaskColour(image.GetMaskRed(), image.GetMaskGreen(), image.GetMaskBlue());
    return view;
}

// The quantizer knows nothing of masks: the transparent pixels get a colour
// of their own again, one the quantized image does not use.
void RestoreMask(const wxImage& masked, wxImage& quantized)
{
    unsigned char red = 0, green = 0, blue = 0;
    if (!quantized.FindFirstUnusedColour(&red, &green, &blue))
        return;
    const unsigned char maskRed = masked.GetMaskRed(), maskGreen = masked.GetMaskGreen(),
                        maskBlue = masked.GetMaskBlue();
    const unsigned char* from = masked.GetData();
    unsigned char* to = quantized.GetData();
    const std::size_t pixels = static_cast<std::size_t>(masked.GetWidth()) * masked.GetHeight();
    for (std::size_t i = 0; i < pixels; ++i, from += 3, to += 3)
        if (from[0] == maskRed && from[1] == maskGreen && from[2] == maskBlue)
        {
            to[0] = red;
            to[1] = green;
            to[2] = blue;
        }
    quantized.SetMaskColour(red, green, blue);
}

wxImage Quantize(const wxImage& image)
{
    const bool masked = image.HasMask();
    wxImage quantized;
    // Without wxQUANTIZE_INCLUDE_WINDOWS_COLOURS: outside Windows it only
    // shifts the palette up by 20 entries, past the end of its 256.
    wxQuantize::Quantize(image, quantized, nullptr, static_cast<int>(masked ? kMaxColours - 1 : kMaxColours), nullptr,
                         wxQUANTIZE_FILL_DESTINATION_IMAGE);
    if (masked)
        RestoreMask(image, quantized);
    return quantized;
}

// The first colour that no pixel has, tried in the order of
// wxImage::FindFirstUnusedColour (red first, from 1,0,0, each channel below
// 255), which would make the same choice with a table of every colour: for
// a photograph, several times the memory of its pixels.
bool FindUnusedColour(const wxImage& image, unsigned char& red, unsigned char& green, unsigned char& blue)
{
    std::vector<bool> used(std::size_t(1) << 24);
    const unsigned char* pixel = image.GetData();
    const std::size_t pixels = static_cast<std::size_t>(image.GetWidth()) * image.GetHeight();
    for (std::size_t i = 0; i < pixels; ++i, pixel += 3)
        used[std::size_t(pixel[0]) << 16 | std::size_t(pixel[1]) << 8 | pixel[2]] = true;
    for (unsigned b = 0; b < 255; ++b)
        for (unsigned g = 0; g < 255; ++g)
            for (unsigned r = b == 0 && g == 0 ? 1 : 0; r < 255; ++r)
                if (!used[r << 16 | g << 8 | b])
                {
                    red = static_cast<unsigned char>(r);
                    green = static_cast<unsigned char>(g);
                    blue = static_cast<unsigned char>(b);
                    return true;
                }
    return false;
}

// The image the XPM handler gets: never the caller's own object.
wxImage PrepareForXpm(const wxImage& image)
{
    wxImage prepared;
    if (image.HasAlpha())
    {
        // XPM has no partial transparency: mostly transparent pixels become
        // the transparent colour, the rest opaque.
        prepared = image.Copy();
        unsigned char red = 0, green = 0, blue = 0;
        if (prepared.HasMask())
            prepared.ConvertAlphaToMask(prepared.GetMaskRed(), prepared.GetMaskGreen(), prepared.GetMaskBlue());
        else if (FindUnusedColour(prepared, red, green, blue))
            prepared.ConvertAlphaToMask(red, green, blue);
        else
            prepared.ConvertAlphaToMask();
    }
    else
    {
        prepared = SharePixels(image);
    }
    // Counting stops as soon as colour 257 turns up.
    if (prepared.CountColours(kMaxColours) > kMaxColours)
        return Quantize(prepared);
    return prepared;
}

} // namespace

bool wxXPMWriter::WriteImage(const wxImage& image, const wxString& filename)
{
    // Through a temporary file, so a failed write keeps an existing file.
    return tvSaveImageFile(image, filename, wxBITMAP_TYPE_XPM) == tvCONVERT_OK;
}

bool wxXPMWriter::WriteImage(const wxImage& image, wxOutputStream& stream, const wxString& filename)
{
    if (!image.IsOk())
        return false;
    // The caller tells the user; the toolkit's own messages would repeat it.
    wxLogNull noLog;
    wxImage prepared = PrepareForXpm(image);
    prepared.SetOption(wxIMAGE_OPTION_FILENAME, filename);
    return prepared.SaveFile(stream, wxBITMAP_TYPE_XPM) && stream.IsOk();
}
