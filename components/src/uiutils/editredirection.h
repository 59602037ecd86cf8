#ifndef TAVOLUX_EDITREDIRECTION_H
#define TAVOLUX_EDITREDIRECTION_H

#include <wx/event.h>
#include <wx/weakref.h>

// Pushed onto a frame or dialog, passes the menu commands and update-UI
// events of the standard edit ids (cut, copy, paste, clear, select all,
// undo, redo) to a target, typically the editor window with focus. Events
// the target does not handle, and all other events, go on as usual. The
// target must handle them itself: GTK's wxTextCtrl, for one, does not.
class wxEditRedirectionEvtHandler : public wxEvtHandler
{
public:
    explicit wxEditRedirectionEvtHandler(wxEvtHandler* target = nullptr);

    // The target is watched: once destroyed it counts as no target.
    void SetTarget(wxEvtHandler* target) { m_target = target; }
    wxEvtHandler* GetTarget() const { return m_target.get(); }

    static bool IsEditId(int id);

private:
    void OnMenu(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);
    bool Forward(wxEvent& event);

    wxWeakRef<wxEvtHandler> m_target;
    bool m_forwarding = false;
};

#endif
