#ifndef TAVOLUX_TEXTEDITOR_H
#define TAVOLUX_TEXTEDITOR_H

#include <wx/textctrl.h>

class tvImageWindow;

// The "Text editor" page: the text of the selected XPM file, in a
// fixed-pitch font. Every edit marks the owning workspace's text modified.
class tvTextEditorCtrl : public wxTextCtrl
{
public:
    tvTextEditorCtrl(tvImageWindow* owner, wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                     const wxSize& size, long style);

    tvImageWindow* GetImageWindow() const { return m_imageWindow; }

private:
    void OnChar(wxKeyEvent& event);
    void OnCut(wxCommandEvent& event);
    void OnPaste(wxCommandEvent& event);
    void OnTextUpdated(wxCommandEvent& event);

    tvImageWindow* m_imageWindow;

    wxDECLARE_CLASS(tvTextEditorCtrl);
    wxDECLARE_EVENT_TABLE();
};

#endif
