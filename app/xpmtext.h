#ifndef TAVOLUX_XPMTEXT_H
#define TAVOLUX_XPMTEXT_H

#include <wx/string.h>

// Reads path as XPM text for the editor: only a regular, readable file that
// is UTF-8 text (no NUL or other control bytes but white space) starting
// with the "/* XPM */" comment after optional white space. Anything else
// (FIFOs and devices, which are never opened; dangling links; binary files
// named .xpm) gives false and leaves text as it was. Says nothing either way.
bool tvReadXPMText(const wxString& path, wxString& text);

#endif
