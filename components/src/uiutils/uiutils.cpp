/*
 * Gathers small window, clipboard and colour helpers, each a static UIUtilities method that keeps
 * no state between calls. Clipboard writes share one helper that opens the global clipboard around
 * a single call unless the caller already holds it open. HTML colour strings are read from the
 * system settings at each call, while several other colours are fixed values, with separate
 * methods for the dark-theme variants.
 */
#include "uiutils/uiutils.h"

#include <wx/clipbrd.h>
#include <wx/colordlg.h>
#include <wx/combo.h>
#include <wx/dialog.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/sysopt.h>
#include <wx/window.h>

bool UIUtilities::SetStandardWindowVariant(wxWindow* window)
{
    const wxString option = wxS("WindowVariant");
    // A WindowVariant system option, read as an integer and cast to wxWindowVariant, overrides the
    // small variant used otherwise; the result is always true.
    if (wxSystemOptions::HasOption(option))
        window->SetWindowVariant(static_cast<wxWindowVariant>(wxSystemOptions::GetOptionInt(option)));
    else
        window->SetWindowVariant(wxWINDOW_VARIANT_SMALL);
    return true;
}

wxWindow* UIUtilities::GetTextFocusWindow(wxWindow* window)
{
    // For a combo control its embedded text control is returned when it has one; any other window,
    // null included, comes back as is.
    if (wxComboCtrl* combo = wxDynamicCast(window, wxComboCtrl))
    {
        if (wxWindow* text = combo->GetTextCtrl())
            return text;
    }
    return window;
}

bool UIUtilities::IsModalDialogShowing()
{
    // True as soon as any top-level window is a dialog shown modally.
    for (wxWindow* window : wxTopLevelWindows)
    {
        const wxDialog* dialog = wxDynamicCast(window, wxDialog);
        if (dialog && dialog->IsModal())
            return true;
    }
    return false;
}

void UIUtilities::FixBoldHeadings(wxWindow* window, bool recurse)
{
    if (!window)
        return;
    for (wxWindow* child : window->GetChildren())
    {
        if (wxStaticText* text = wxDynamicCast(child, wxStaticText))
        {
            // Bold static texts get the default GUI font in bold, losing any other size or face
            // they had; with recurse the whole subtree is visited, not only direct children.
            if (text->GetFont().GetWeight() == wxFONTWEIGHT_BOLD)
                text->SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold());
        }
        if (recurse)
            FixBoldHeadings(child, true);
    }
}

wxString UIUtilities::GetFontName()
{
    return wxString();
}

wxColour UIUtilities::GetColourFromUserEx(wxWindow* parent, const wxColour& initial, const wxString& title)
{
    wxColourData data;
    // Shows the full custom-colour part of the dialog; cancelling returns an invalid wxColour,
    // which callers can test with IsOk.
    data.SetChooseFull(true);
    if (initial.IsOk())
        data.SetColour(initial);

    wxColourDialog dialog(parent, &data);
    if (!title.empty())
        dialog.SetTitle(title);
    if (dialog.ShowModal() != wxID_OK)
        return wxColour();
    return dialog.GetColourData().GetColour();
}

namespace {

// Runs action on the clipboard, opening it for the call when the caller
// has not. The clipboard takes the data even when it cannot be opened, so
// that it is never leaked.
bool WithClipboard(wxDataObject* data, bool (wxClipboard::*action)(wxDataObject*))
{
    wxClipboard* clipboard = wxTheClipboard;
    const bool wasOpen = clipboard->IsOpened();
    if (!wasOpen && !clipboard->Open())
    {
        delete data;
        return false;
    }
    const bool done = (clipboard->*action)(data);
    // Closed only when opened here, so a caller holding the clipboard open across several calls
    // keeps it open.
    if (!wasOpen)
        clipboard->Close();
    return done;
}

} // namespace

bool UIUtilities::AddData(wxDataObject* data)
{
    return WithClipboard(data, &wxClipboard::AddData);
}

bool UIUtilities::SetData(wxDataObject* data)
{
    return WithClipboard(data, &wxClipboard::SetData);
}

// --- Colours and system

long UIUtilities::GetControlBorderStyle()
{
    return wxBORDER_THEME;
}

wxColour UIUtilities::GetSuitableThemedBorderColour(wxWindow* WXUNUSED(window))
{
    return wxColour(170, 156, 143);
}

namespace {

wxString HtmlColour(wxSystemColour index)
{
    const wxColour colour = wxSystemSettings::GetColour(index);
    // Formats as #RRGGBB in upper-case hex: channels 255, 128 and 0 give #FF8000.
    return wxString::Format(wxS("#%02X%02X%02X"), colour.Red(), colour.Green(), colour.Blue());
}

} // namespace

// These match DataUtilities; they are not borrowed from it because
// datautils links this library.
wxString UIUtilities::GetHtmlSystemBackgroundColour()
{
    return HtmlColour(wxSYS_COLOUR_WINDOW);
}

wxString UIUtilities::GetHtmlSystemTextColour()
{
    return HtmlColour(wxSYS_COLOUR_WINDOWTEXT);
}

wxString UIUtilities::GetHtmlSystemBodyColours()
{
    // Builds attribute text for an HTML body tag, such as bgcolor="#FFFFFF" text="#000000".
    return wxString::Format(wxS("bgcolor=\"%s\" text=\"%s\""), GetHtmlSystemBackgroundColour(),
                            GetHtmlSystemTextColour());
}

void UIUtilities::SetSuitablePanelBackgroundColour(wxWindow* WXUNUSED(window)) {}

bool UIUtilities::IsDarkBackground(const wxColour& colour)
{
    // An invalid colour has no channels to add up (they would read as black).
    if (!colour.IsOk())
        return false;
    // Dark when the three channels sum to under 240, an average below 80: (70, 70, 70) sums to 210
    // and counts as dark, (80, 80, 80) sums to 240 and does not.
    return colour.Red() + colour.Green() + colour.Blue() < 240;
}

bool UIUtilities::UsingDarkTheme()
{
    return IsDarkBackground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
}

wxColour UIUtilities::GetWindowText2()
{
    return wxColour(96, 96, 96);
}

wxColour UIUtilities::GetWindowText2DarkTheme()
{
    return wxColour(160, 160, 160);
}

wxColour UIUtilities::GetWindowText3()
{
    return wxColour(wxS("#C00000"));
}

wxColour UIUtilities::GetWindowText3DarkTheme()
{
    return wxColour(wxS("#C00000"));
}

wxColour UIUtilities::GetGreySelectionBackground()
{
    return wxColour(230, 230, 230);
}

wxColour UIUtilities::GetGreySelectionBackgroundDarkTheme()
{
    return wxColour(40, 40, 40);
}

wxColour UIUtilities::GetGreySelectionOutline()
{
    return wxColour(200, 200, 200);
}

void UIUtilities::GetCharacterSetNames(wxArrayString& names)
{
    names.Add(wxS("utf-8"));
    // Appends without clearing names: utf-8, iso-8859-1 to -15 less -12 (14 names), ten listed
    // windows pages, windows-1250 to -1258 (9 names), then three more, 37 in all.
    for (int part = 1; part <= 15; ++part)
    {
        if (part != 12) // there is no ISO-8859-12
            names.Add(wxString::Format(wxS("iso-8859-%d"), part));
    }
    for (int page : {437, 850, 852, 855, 856, 874, 932, 936, 949, 950})
        names.Add(wxString::Format(wxS("windows-%d"), page));
    for (int page = 1250; page <= 1258; ++page)
        names.Add(wxString::Format(wxS("windows-%d"), page));
    names.Add(wxS("us-ascii"));
    names.Add(wxS("koi8-r"));
    names.Add(wxS("koi8-r-u"));
}
