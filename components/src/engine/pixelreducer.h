#ifndef TAVOLUX_ENGINE_PIXELREDUCER_H
#define TAVOLUX_ENGINE_PIXELREDUCER_H

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <wx/image.h>

#include "engine/pixeldither.h"
#include "engine/pixelformat.h"
#include "engine/pixelpalette.h"
#include "engine/taskcontrol.h"

// Reduces a picture to the values of a format's pixels, row by row: colour
// formats to their words (RGB565A8: alpha << 16 | the RGB565 word), grey
// and alpha formats to their levels, indexed ones to palette indices.
// Transparency is flattened onto the background unless the format keeps
// it. The same values make the data and the preview, so what the window
// shows is what the display gets.
class tvPixelReducer
{
public:
    // picture and spec must outlive the reducer.
    tvPixelReducer(const wxImage& picture, const tvPixelFormatSpec& spec);
    ~tvPixelReducer();

    tvPixelReducer(const tvPixelReducer&) = delete;
    tvPixelReducer& operator=(const tvPixelReducer&) = delete;

    // Chooses an indexed format's palette and maps the picture onto it, the
    // slow part; nothing to do for other formats. False when that fails or
    // the stage's task is cancelled.
    bool Prepare(const tvTaskStage& stage = tvTaskStage());

    // The values of row y, width of them. Rows come in order from 0, since
    // error diffusion carries from one to the next.
    void Row(int y, std::uint32_t* values);

    // An indexed format's palette, 0xAARRGGBB; else empty.
    const std::vector<std::uint32_t>& Palette() const { return m_paletted.colours; }

    // The 8-bit red, green, blue and alpha the display shows for a value.
    // An alpha-only format shows black at its alpha; a palette entry shows
    // as the palette format stores it.
    void Show(std::uint32_t value, unsigned char rgba[4]) const;

private:
    // Pixel x of row y, flattened unless kept.
    void Source(int x, int y, unsigned char rgba[4]) const;

    const wxImage& m_picture;
    // The picture's pixels, read for each pixel without the toolkit's
    // checks.
    const int m_width;
    const unsigned char* const m_rgb;
    const unsigned char* const m_alpha;
    const tvPixelFormatSpec& m_spec;
    const bool m_keepAlpha;
    std::vector<std::unique_ptr<tvChannelQuantiser>> m_quantisers;
    tvPalettedPicture m_paletted;
    // What each palette entry shows, as the palette format stores it.
    std::vector<std::array<unsigned char, 4>> m_shownPalette;
};

#endif
