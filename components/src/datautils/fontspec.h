#ifndef TAVOLUX_FONTSPEC_H
#define TAVOLUX_FONTSPEC_H

#include <wx/font.h>
#include <wx/string.h>

// Font specifications: short editable texts that describe a font, either
// absolutely or relative to a system font, as kept in settings and turned
// into C++ source. Three forms:
//
//   wxSYS_DEFAULT_GUI_FONT                 a system font alone
//   12                                     a point size alone (-1 or above 0)
//   [SYSTEMFONT:]size, family, style, weight, underlined, face
//
// Fields may be left out from the right and are trimmed. A size may be
// "default" (the base font's size) or, after a system font prefix, "*" and a
// factor of the base font's size. The base font is the prefix's system font,
// else the stock normal font. Everything after the fifth comma is the face,
// so a face list such as "DejaVu Sans, Sans" survives.
//
// The parsers take any text: sizes are bounded (kqMaxFontPointSize), names
// they do not know fall back to defaults, and characters that are not
// Unicode scalar values are dropped from face names.

// Larger sizes are reduced to this, so that the toolkit's size arithmetic
// cannot overflow.
constexpr int kqMaxFontPointSize = 1000;

// Whether name is one of wxSYS_OEM_FIXED_FONT, wxSYS_ANSI_FIXED_FONT,
// wxSYS_SYSTEM_FONT, wxSYS_DEVICE_DEFAULT_FONT, wxSYS_DEFAULT_GUI_FONT;
// *code receives its wxSystemFont value, or -1.
bool kqCheckSystemFontName(const wxString& name, int* code = nullptr);

// The named system font, or an invalid font for any other name.
wxFont kqSystemFontNameToFont(const wxString& name);

// Writes "size, family, style, weight, underlined, face" with the toolkit's
// current constant names. False and an empty text for an invalid font.
bool kqFontToFontSpec(const wxFont& font, wxString& spec);

// "wxSWISS" becomes "wxFONTFAMILY_SWISS" (and likewise for styles and
// weights); names with "(", without the leading "wx" or already new are
// returned as they are.
wxString kqFontFamilyOldToNew(const wxString& name);
wxString kqFontStyleOldToNew(const wxString& name);
wxString kqFontWeightOldToNew(const wxString& name);

// Parses into values: family, style and weight are the toolkit's numbers;
// systemFontName is the recognised prefix or lone name, else empty. False for
// an empty text and for a lone text that is neither a system font name nor a
// valid size; the outputs then hold the defaults (10, Swiss, normal, normal,
// not underlined, no face).
bool kqFontSpecToFont(const wxString& spec, int& pointSize, int& family, int& style, int& weight, bool& underlined,
                      wxString& faceName, wxString& systemFontName);

// The font a font specification describes, with sizes of 0 or less made 10.
// Returns whether font now holds a valid font; on failure font is untouched.
bool kqFontSpecToFont(const wxString& spec, wxFont& font);

// Splits into texts without looking anything up: family, style and weight
// in their new spelling (defaults wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL,
// wxFONTWEIGHT_NORMAL), underlined in lower case. A lone system font name
// gives "default" for all six texts. Same failures as the value parser.
bool kqFontSpecToFont(const wxString& spec, wxString& pointSize, wxString& family, wxString& style, wxString& weight,
                      wxString& underlined, wxString& faceName, wxString& systemFontName);

// A C++ expression that creates the font, such as
// wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, wxT("DejaVu Sans")).
// "wxFont()" for an empty text or one that is not a font specification.
wxString kqFontSpecToCode(const wxString& spec);

#endif
