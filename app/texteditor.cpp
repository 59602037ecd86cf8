/*
 * A text control for editing text that marks its owning image window's image modified on every
 * typed character, cut, paste and text change, shown in a 10-point fixed-pitch font. Key and text
 * events are passed on with Skip so the control still handles them; cut and paste are done here
 * and mark the image modified only when they could happen.
 */
#include "app/texteditor.h"

#include "app/imagewindow.h"

wxIMPLEMENT_CLASS(tvTextEditorCtrl, wxTextCtrl);

wxBEGIN_EVENT_TABLE(tvTextEditorCtrl, wxTextCtrl)
    EVT_CHAR(tvTextEditorCtrl::OnChar)
    EVT_MENU(wxID_CUT, tvTextEditorCtrl::OnCut)
    EVT_MENU(wxID_PASTE, tvTextEditorCtrl::OnPaste)
    EVT_TEXT(wxID_ANY, tvTextEditorCtrl::OnTextUpdated)
wxEND_EVENT_TABLE()

tvTextEditorCtrl::tvTextEditorCtrl(tvImageWindow* owner, wxWindow* parent, wxWindowID id, const wxString& value,
                                   const wxPoint& pos, const wxSize& size, long style)
    : wxTextCtrl(parent, id, value, pos, size, style), m_imageWindow(owner)
{
    SetFont(wxFont(10, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, wxEmptyString,
                   wxFONTENCODING_DEFAULT));
}

// The flag is set before the key is handled, so a key that leaves the text unchanged still marks
// the image modified.
void tvTextEditorCtrl::OnChar(wxKeyEvent& event)
{
    m_imageWindow->SetImageModified(true);
    event.Skip();
}

void tvTextEditorCtrl::OnCut(wxCommandEvent&)
{
    if (CanCut())
    {
        Cut();
        m_imageWindow->SetImageModified(true);
    }
}

void tvTextEditorCtrl::OnPaste(wxCommandEvent&)
{
    if (CanPaste())
    {
        Paste();
        m_imageWindow->SetImageModified(true);
    }
}

void tvTextEditorCtrl::OnTextUpdated(wxCommandEvent& event)
{
    m_imageWindow->SetImageModified(true);
    event.Skip();
}
