#ifndef TAVOLUX_ENGINE_READERSUPPORT_H
#define TAVOLUX_ENGINE_READERSUPPORT_H

// What the image readers share: the header summary they report, the size
// check made before anything is allocated, the image allocation, the sample
// scaling, and the following of a task row by row.

#include <cstdint>
#include <new>

#include <wx/image.h>

#include "engine/taskcontrol.h"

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

// Follows work done row by row for a task: every so many rows, about a
// quarter of a million pixels' worth, it looks whether the task was
// cancelled and reports the share of rows done. Looking costs an atomic
// load or two; between looks, a decode runs for a millisecond or so.
// rowPixels: the pixels each of the rows takes to work out.
class tvRowProgress
{
public:
    tvRowProgress(const tvTaskStage& stage, std::uint64_t rowPixels, std::uint64_t rows);

    // Before row y (0 to rows - 1): false once the task is cancelled.
    bool Continue(std::uint64_t y) { return y < m_nextLook || Look(y); }

    // Looks now, whatever the row: for work that is not counted in rows
    // alone (run-length streams).
    bool Look(std::uint64_t y);

private:
    tvTaskStage m_stage;
    std::uint64_t m_rows;
    std::uint64_t m_rowsPerLook;
    std::uint64_t m_nextLook = 0;
};

// Runs a reader's work, for which a file that needs more memory than there
// is counts as unreadable: the program goes on without the picture.
template <typename Work>
bool tvFailWithoutMemory(Work work)
{
    try
    {
        return work();
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

// value * 255 / maxValue, rounded to the nearest; value no larger than
// maxValue, which is at least 1.
inline unsigned char tvScaleTo8Bits(std::uint32_t value, std::uint32_t maxValue)
{
    return static_cast<unsigned char>((std::uint64_t(value) * 255 + maxValue / 2) / maxValue);
}

#endif
