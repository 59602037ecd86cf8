#ifndef TAVOLUX_CONVERT_SIZING_H
#define TAVOLUX_CONVERT_SIZING_H

#include <cstdint>
#include <string>

#include <wx/gdicmn.h>

namespace tavolux::cli {

// How the size of each converted picture is chosen.
struct SizeRequest
{
    enum class Kind
    {
        // The picture's own size.
        Original,
        // Exactly value, the aspect ratio not kept (as the window does).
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
struct PixelSize
{
    std::uint64_t width = 0;
    std::uint64_t height = 0;
};

// The size a picture of size original is converted to. A side that follows
// the aspect ratio is rounded to the nearest pixel and is at least 1.
PixelSize ResolveSize(const SizeRequest& request, const wxSize& original);

// Whether size has tvMAX_IMAGE_PIXELS pixels at most; such a size fits a
// wxSize.
bool IsWithinLimit(const PixelSize& size);

// A whole number from 1 to max written in decimal digits alone; false for
// anything else.
bool ParseCount(const std::string& text, long max, long& value);

// "WxH" (or "WXH") with both sides whole numbers of at least 1 and at most
// tvMAX_IMAGE_PIXELS pixels in all. The message says what is wrong.
bool ParseBox(const std::string& text, wxSize& box, std::string& message);

} // namespace tavolux::cli

#endif
