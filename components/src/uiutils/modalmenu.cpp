#include "uiutils/modalmenu.h"

#include <wx/menu.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "uiutils/uiutils.h"

wxModalMenu::wxModalMenu(wxWindow* window, wxMenu* menu)
{
    Bind(wxEVT_MENU, &wxModalMenu::OnMenu, this);
    if (window && menu)
    {
        wxPoint position = wxDefaultPosition;
        UIUtilities::EnsureMenuPositionValid(window, position, menu);
        wxWeakRef<wxWindow> alive(window);
        window->PushEventHandler(this);
        window->PopupMenu(menu, position);
        // Removed by identity: whatever was pushed meanwhile stays.
        if (alive)
            window->RemoveEventHandler(this);
    }
    delete menu;
}

void wxModalMenu::OnMenu(wxCommandEvent& event)
{
    // Not skipped: the caller acts on the id, the window must not as well.
    m_id = event.GetId();
}
