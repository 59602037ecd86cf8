// Lays out arbitrary text in a rectangle of varying size and alignment; no
// ink may land outside the rectangle.
#include <cstdint>
#include <cstdlib>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "fuzzsupport.h"
#include "app/textlayout.h"

namespace {

const int kCanvasWidth = 240;
const int kCanvasHeight = 120;

bool InkOutside(const wxImage& image, const wxRect& rect)
{
    const unsigned char* pixel = image.GetData();
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x, pixel += 3)
            if ((pixel[0] != 255 || pixel[1] != 255 || pixel[2] != 255) && !rect.Contains(x, y))
                return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tvFuzzStartToolkit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    // Two bytes choose the rectangle and the alignment flags; the rest is
    // the text, kept short enough for many runs a second.
    if (size < 2 || size > 2000)
        return 0;
    const int flags = bytes[0] & (2 | 4 | 16 | 32);
    const wxRect rect(8, 6, 1 + bytes[1] % 220, 1 + (bytes[0] >> 6) * 35);

    wxBitmap bitmap(kCanvasWidth, kCanvasHeight, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetTextForeground(*wxBLACK);
        if (!apFormatText(dc, tvFuzzText(bytes + 2, size - 2), rect, flags))
            std::abort();
    }
    if (InkOutside(bitmap.ConvertToImage(), rect))
        std::abort();
    return 0;
}
