#include "uiutils/bitmapbuttonex.h"

#include <wx/font.h>

#include "uiutils/uiutils.h"

wxBitmapButtonEx::wxBitmapButtonEx(wxWindow* parent, wxWindowID id, const wxBitmapBundle& bitmap, const wxPoint& pos,
                                   const wxSize& size, long style, const wxValidator& validator, const wxString& name)
{
    Create(parent, id, bitmap, pos, size, style, validator, name);
}

bool wxBitmapButtonEx::Create(wxWindow* parent, wxWindowID id, const wxBitmapBundle& bitmap, const wxPoint& pos,
                              const wxSize& size, long style, const wxValidator& validator, const wxString& name)
{
    const bool switchParent = parent && bitmap.IsOk() && bitmap.GetDefaultSize().GetWidth() < NarrowWidth &&
                              parent->GetWindowVariant() == wxWINDOW_VARIANT_SMALL;
    const wxWindowVariant parentVariant = parent ? parent->GetWindowVariant() : wxWINDOW_VARIANT_NORMAL;
    const wxFont parentFont = parent ? parent->GetFont() : wxFont();
    if (switchParent)
        parent->SetWindowVariant(wxWINDOW_VARIANT_NORMAL);

    const bool created = wxBitmapButton::Create(parent, id, bitmap, pos, size, style, validator, name);

    if (switchParent)
    {
        UIUtilities::SetStandardWindowVariant(parent);
        // Here the normal variant keeps the small font and the small variant
        // shrinks it again, so each button would leave its parent's font
        // smaller; back in its old variant the parent gets its old font.
        if (parent->GetWindowVariant() == parentVariant)
            parent->SetFont(parentFont);
    }
    return created;
}
