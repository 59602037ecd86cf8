#include "app/colourstrings.h"

#include <wx/utils.h>

wxString apColourToHexString(const wxColour& colour)
{
    return wxDecToHex(colour.Red()) + wxDecToHex(colour.Green()) + wxDecToHex(colour.Blue());
}

namespace {

bool IsUpperHexDigit(wxUniChar c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// The component at character offset start, or 255 when it is missing or
// not two upper-case hexadecimal digits.
unsigned char HexComponent(const wxString& text, size_t start)
{
    if (text.length() < start + 2 || !IsUpperHexDigit(text[start]) || !IsUpperHexDigit(text[start + 1]))
        return 255;
    return static_cast<unsigned char>(wxHexToDec(text.Mid(start, 2)));
}

} // namespace

wxColour apHexStringToColour(const wxString& text)
{
    return wxColour(HexComponent(text, 0), HexComponent(text, 2), HexComponent(text, 4), wxALPHA_OPAQUE);
}
