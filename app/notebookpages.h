#ifndef TAVOLUX_NOTEBOOKPAGES_H
#define TAVOLUX_NOTEBOOKPAGES_H

#include <wx/string.h>

class WXDLLIMPEXP_FWD_CORE wxNotebook;
class WXDLLIMPEXP_FWD_CORE wxWindow;

// Index of the page with exactly this label, or -1.
int apFindNotebookPage(wxNotebook* notebook, const wxString& label);
wxWindow* apNotebookGetSelectedPage(wxNotebook* notebook);

#endif
