#ifndef TAVOLUX_ENGINE_TARGETSIZE_H
#define TAVOLUX_ENGINE_TARGETSIZE_H

#include <cstdint>

#include <wx/gdicmn.h>

// How the size of each converted picture is chosen.
struct tvSizeRequest
{
    enum class Kind
    {
        // The picture's own size.
        Original,
        // Exactly value, the aspect ratio not kept.
        Exact,
        // value.x wide, the height following the aspect ratio.
        Width,
        // value.y high, the width following the aspect ratio.
        Height,
        // The largest size inside the box value with the aspect ratio kept;
        // a smaller picture is enlarged.
        Fit
    };
    Kind kind = Kind::Original;
    wxSize value;
};

// A size in pixels that may be more than an int holds: the side following
// the aspect ratio of a long, thin picture can be.
struct tvPixelSize
{
    std::uint64_t width = 0;
    std::uint64_t height = 0;
};

// The size a picture of size original is converted to. A side that follows
// the aspect ratio is rounded to the nearest pixel and is at least 1.
tvPixelSize tvResolveSize(const tvSizeRequest& request, const wxSize& original);

// Whether a picture may be converted to size: at least one pixel each way
// and tvMAX_IMAGE_PIXELS pixels at most; such a size fits a wxSize.
bool tvIsConvertibleSize(const tvPixelSize& size);

#endif
