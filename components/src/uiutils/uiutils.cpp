#include "uiutils.h"

#include <wx/sysopt.h>
#include <wx/window.h>

bool UIUtilities::SetStandardWindowVariant(wxWindow* window)
{
    const wxString option = wxS("WindowVariant");
    if (wxSystemOptions::HasOption(option))
        window->SetWindowVariant(static_cast<wxWindowVariant>(wxSystemOptions::GetOptionInt(option)));
    else
        window->SetWindowVariant(wxWINDOW_VARIANT_SMALL);
    return true;
}
