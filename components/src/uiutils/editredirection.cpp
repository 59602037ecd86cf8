#include "uiutils/editredirection.h"

#include <wx/defs.h>
#include <wx/window.h>

namespace {

const int kEditIds[] = {wxID_CUT, wxID_COPY, wxID_PASTE, wxID_CLEAR, wxID_SELECTALL, wxID_UNDO, wxID_REDO};

} // namespace

wxEditRedirectionEvtHandler::wxEditRedirectionEvtHandler(wxEvtHandler* target) : m_target(target)
{
    for (int id : kEditIds)
    {
        Bind(wxEVT_MENU, &wxEditRedirectionEvtHandler::OnMenu, this, id);
        Bind(wxEVT_UPDATE_UI, &wxEditRedirectionEvtHandler::OnUpdateUI, this, id);
    }
}

bool wxEditRedirectionEvtHandler::IsEditId(int id)
{
    for (int editId : kEditIds)
        if (id == editId)
            return true;
    return false;
}

void wxEditRedirectionEvtHandler::OnMenu(wxCommandEvent& event)
{
    if (!Forward(event))
        event.Skip();
}

void wxEditRedirectionEvtHandler::OnUpdateUI(wxUpdateUIEvent& event)
{
    if (!Forward(event))
        event.Skip();
}

bool wxEditRedirectionEvtHandler::Forward(wxEvent& event)
{
    wxEvtHandler* target = m_target.get();
    if (!target || m_forwarding)
        return false;

    // A window's pushed handlers come before the window itself.
    if (wxWindow* window = wxDynamicCast(target, wxWindow))
        target = window->GetEventHandler();

    // Locally only: a command event unhandled by a child would otherwise climb
    // back to the frame this handler sits on and arrive here again.
    m_forwarding = true;
    const bool handled = target->ProcessEventLocally(event);
    m_forwarding = false;
    return handled;
}
