#ifndef TAVOLUX_CONTEXTHELP_H
#define TAVOLUX_CONTEXTHELP_H

#include <wx/defs.h>

class WXDLLIMPEXP_FWD_CORE wxSizer;
class WXDLLIMPEXP_FWD_CORE wxWindow;

// Adds a context-help button, then a small spacer, to the sizer.
void apAddContextHelpButton(wxWindow* parent, wxSizer* sizer, int sizerFlags, int border);

#endif
