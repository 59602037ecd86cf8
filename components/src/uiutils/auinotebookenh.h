#ifndef TAVOLUX_AUINOTEBOOKENH_H
#define TAVOLUX_AUINOTEBOOKENH_H

#include <wx/aui/auibook.h>

// An AUI notebook whose tabs can be dragged apart into split views, with
// faded transparent drop hints and live resizing of the splits.
class wxAuiNotebookEnh : public wxAuiNotebook
{
public:
    static const unsigned ManagerFlags;

    wxAuiNotebookEnh() = default;
    wxAuiNotebookEnh(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize, long style = wxAUI_NB_DEFAULT_STYLE);

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxAUI_NB_DEFAULT_STYLE);

    // Whether the pages lie in more than one tab control.
    bool IsSplit() const;
};

#endif
