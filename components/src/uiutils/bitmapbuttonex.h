#ifndef TAVOLUX_BITMAPBUTTONEX_H
#define TAVOLUX_BITMAPBUTTONEX_H

#include <wx/bmpbuttn.h>

// A bitmap button that is not created in the small variant around a narrow
// bitmap, which would leave too little room for it: a parent in the small
// variant is switched to the normal one while the button is created, and
// gets the standard variant (UIUtilities::SetStandardWindowVariant)
// afterwards.
class wxBitmapButtonEx : public wxBitmapButton
{
public:
    // Narrower bitmaps than this get the normal variant.
    static const int NarrowWidth = 20;

    wxBitmapButtonEx() = default;
    wxBitmapButtonEx(wxWindow* parent, wxWindowID id, const wxBitmapBundle& bitmap,
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                     long style = wxBU_AUTODRAW, const wxValidator& validator = wxDefaultValidator,
                     const wxString& name = wxASCII_STR(wxButtonNameStr));

    bool Create(wxWindow* parent, wxWindowID id, const wxBitmapBundle& bitmap, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxBU_AUTODRAW,
                const wxValidator& validator = wxDefaultValidator, const wxString& name = wxASCII_STR(wxButtonNameStr));
};

#endif
