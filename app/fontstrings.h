#ifndef TAVOLUX_FONTSTRINGS_H
#define TAVOLUX_FONTSTRINGS_H

#include <wx/font.h>
#include <wx/string.h>

// Fonts as "size,family,style,weight,underline,face".
wxString apFontToString(const wxFont& font);
wxFont apStringToFont(const wxString& text);

#endif
