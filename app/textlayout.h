#ifndef TAVOLUX_TEXTLAYOUT_H
#define TAVOLUX_TEXTLAYOUT_H

#include <wx/gdicmn.h>
#include <wx/string.h>

class WXDLLIMPEXP_FWD_CORE wxDC;

// Draws text word-wrapped inside rect, clipped to it. "%n", a line feed or
// a carriage return (with the character after it) break the line. Flags:
// 2 right-aligned, 4 centred horizontally, 16 bottom-aligned, 32 centred
// vertically. A word wider than rect gets a line of its own; a word of
// any length is kept whole.
bool apFormatText(wxDC& dc, const wxString& text, const wxRect& rect, int flags);

#endif
