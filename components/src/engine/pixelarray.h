#ifndef TAVOLUX_ENGINE_PIXELARRAY_H
#define TAVOLUX_ENGINE_PIXELARRAY_H

#include <cstdint>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/image.h>

#include "engine/pixelformat.h"
#include "engine/pixelpacker.h"
#include "engine/taskcontrol.h"

// A picture as a display's frame buffer wants it: the bytes that go into a
// C array or a raw file. The picture given is the one the display shows:
// upright, sRGB, at its final size (tvLoadImage gives such a picture).

struct tvPixelArray
{
    tvPixelFormatSpec spec;
    int width = 0;
    int height = 0;
    tvPixelArrayLayout layout;
    // Indexed formats: the palette's entries as spec.paletteFormat words in
    // spec.byteOrder, paletteEntries of them; else empty.
    std::vector<std::uint8_t> palette;
    int paletteEntries = 0;
    // The pixels as laid out (layout.dataBytes), compressed as the spec
    // says.
    std::vector<std::uint8_t> data;
    // RLE: the bytes of the unit that runs repeat; else 0.
    int rleUnit = 0;

    // The bytes of palette and data together: what the display's memory
    // holds.
    std::uint64_t TotalBytes() const { return palette.size() + data.size(); }
};

// Whether a picture of size fits the limits in spec's format: at least one
// pixel each way, tvMAX_IMAGE_PIXELS at most, and data of
// tvMAX_PIXEL_ARRAY_BYTES at most (stride alignment can make it larger
// than the pixels alone). Asked before the picture is read or scaled.
bool tvIsPixelArraySizeAllowed(const wxSize& size, const tvPixelFormatSpec& spec);

// The bytes the data of a picture of size takes before compression, palette
// included at its largest (2^bits entries).
std::uint64_t tvPixelArrayBytes(const wxSize& size, const tvPixelFormatSpec& spec);

// Encodes picture as spec says (spec must pass tvCheckPixelFormatSpec).
// With preview, also fills it with what the display will show: the same
// values, widened back to 8 bits, with alpha where the format keeps it. An
// alpha-only format shows black at its alpha. False, with array and
// preview unspecified, when the spec does not pass, the picture is beyond
// the limits, compressing or choosing a palette fails, or the stage's task
// is cancelled.
bool tvEncodePixelArray(const wxImage& picture, const tvPixelFormatSpec& spec, tvPixelArray& array,
                        wxImage* preview = nullptr, const tvTaskStage& stage = tvTaskStage());

// What the window shows for a picture in a format: the display's view and
// the bytes of the data (compressed, palette included).
struct tvPixelArrayPreview
{
    wxImage picture;
    std::uint64_t bytes = 0;
};

// tvEncodePixelArray for the window; works on any thread, without a
// display. False as that is.
bool tvPreviewPixelArray(const wxImage& picture, const tvPixelFormatSpec& spec, tvPixelArrayPreview& preview,
                         const tvTaskStage& stage = tvTaskStage());

// The display's view alone; an invalid image when the preview fails.
wxImage tvPreviewPixelArray(const wxImage& picture, const tvPixelFormatSpec& spec);

#endif
