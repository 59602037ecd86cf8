#ifndef TAVOLUX_MESSAGEBOX_H
#define TAVOLUX_MESSAGEBOX_H

#include <wx/string.h>

class WXDLLIMPEXP_FWD_CORE wxWindow;

// Shows text in a modal box captioned "Message", with an OK button, over
// parent's top-level window.
void apShowMessage(const wxString& text, wxWindow* parent);

#endif
