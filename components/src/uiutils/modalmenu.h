#ifndef TAVOLUX_MODALMENU_H
#define TAVOLUX_MODALMENU_H

#include <wx/event.h>

class WXDLLIMPEXP_FWD_CORE wxMenu;
class WXDLLIMPEXP_FWD_CORE wxWindow;

// Pops a menu up over a window at the mouse position and waits until it
// closes, then tells which command was chosen, instead of sending it on to
// the window:
//
//   wxModalMenu popup(this, menu);  // menu is deleted here
//   switch (popup.GetCommandId()) ...
class wxModalMenu : public wxEvtHandler
{
public:
    // Takes ownership of menu. The popup position is moved up when the menu
    // would reach below window's top-level window.
    wxModalMenu(wxWindow* window, wxMenu* menu);

    // The chosen command's id, or -1 when the menu was dismissed.
    int GetCommandId() const { return m_id; }

private:
    void OnMenu(wxCommandEvent& event);

    int m_id = -1;
};

#endif
