#include "app/contexthelp.h"

#include <wx/cshelp.h>
#include <wx/intl.h>
#include <wx/sizer.h>

#include "app/tavolux.h"

void apAddContextHelpButton(wxWindow* parent, wxSizer* sizer, int sizerFlags, int border)
{
    wxContextHelpButton* button =
        new wxContextHelpButton(parent, wxID_CONTEXT_HELP, wxDefaultPosition, wxSize(20, 20), 0);
    // Some themes pad buttons more than 20 pixels allow, hiding the picture.
    wxSize size = button->GetBestSize();
    size.IncTo(wxSize(20, 20));
    button->SetMinSize(size);
    sizer->Add(button, 0, sizerFlags, border);
    sizer->Add(0, 0, 0, wxRIGHT, 10);

    const wxString help = wxGetTranslation(wxS("Invokes context-sensitive help for the clicked-on window."));
    button->SetHelpText(help);
    if (wxGetApp().UsingTooltips())
        button->SetToolTip(help);
}
