#ifndef TAVOLUX_COLOURSTRINGS_H
#define TAVOLUX_COLOURSTRINGS_H

#include <wx/colour.h>
#include <wx/string.h>

// Colours as six upper-case hexadecimal digits RRGGBB; unreadable pairs
// read as 255.
wxString apColourToHexString(const wxColour& colour);
wxColour apHexStringToColour(const wxString& text);

#endif
