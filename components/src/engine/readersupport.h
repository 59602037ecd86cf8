#ifndef TAVOLUX_ENGINE_READERSUPPORT_H
#define TAVOLUX_ENGINE_READERSUPPORT_H

// What the image readers share: the header summary they report, the size
// check made before anything is allocated, the image allocation and the
// sample scaling.

#include <cstdint>

#include <wx/image.h>

// What a header declares, read without decoding any pixels.
struct tvImageInfo
{
    int width = 0;
    int height = 0;
    // An alpha channel is declared. A reader may still decode without one
    // (see tvDropZeroAlpha), never the other way round.
    bool hasAlpha = false;
    // Transparent pixels are marked with a mask colour.
    bool hasMask = false;
    // What libvips' headers tell beside (the readers of ours leave these):
    // samples a pixel, alpha included (0: not told); bytes a sample (2 for
    // deeper ones); stored in passes (interlaced PNG, progressive JPEG),
    // which the decoder holds whole; the EXIF orientation (1: upright).
    int channels = 0;
    int bytesPerSample = 1;
    bool interlaced = false;
    int orientation = 1;
};

// Whether an image of width x height may be decoded: both at least 1, no
// more than maxPixels pixels, and small enough for wxImage, which sizes its
// buffers in int arithmetic (four bytes a pixel with alpha).
bool tvFitsPixelLimit(std::uint64_t width, std::uint64_t height, std::uint64_t maxPixels);

// Gives image fresh, uninitialised RGB data of width x height (checked with
// tvFitsPixelLimit first), and an alpha channel when asked. False when the
// memory is not there; image is then left as it was.
bool tvAllocateImage(wxImage& image, int width, int height, bool withAlpha);

// Removes an alpha channel that is zero everywhere: many writers leave the
// fourth byte of a pixel zero, and mean an opaque picture.
void tvDropZeroAlpha(wxImage& image);

// The size an image is shown at in a box (sides below 1 count as 1): never
// enlarged, and otherwise the largest that fits with the aspect ratio kept.
// The side that limits equals the box's; the other is rounded to the
// nearest pixel (tvProportionalSide), so it stays inside the box too, and is
// at least 1: a sliver of an image still keeps one row or column.
wxSize tvFitInBox(const wxSize& image, const wxSize& box);

// value * 255 / maxValue, rounded to the nearest; value no larger than
// maxValue, which is at least 1.
inline unsigned char tvScaleTo8Bits(std::uint32_t value, std::uint32_t maxValue)
{
    return static_cast<unsigned char>((std::uint64_t(value) * 255 + maxValue / 2) / maxValue);
}

#endif
