#include "uiutils/auinotebookenh.h"

#include <set>

#include <wx/aui/framemanager.h>

const unsigned wxAuiNotebookEnh::ManagerFlags = wxAUI_MGR_ALLOW_FLOATING | wxAUI_MGR_TRANSPARENT_HINT |
                                                wxAUI_MGR_HINT_FADE | wxAUI_MGR_NO_VENETIAN_BLINDS_FADE |
                                                wxAUI_MGR_LIVE_RESIZE;
static_assert((wxAUI_MGR_ALLOW_FLOATING | wxAUI_MGR_TRANSPARENT_HINT | wxAUI_MGR_HINT_FADE |
               wxAUI_MGR_NO_VENETIAN_BLINDS_FADE | wxAUI_MGR_LIVE_RESIZE) == 457,
              "the manager flags the notebook has always used");

wxAuiNotebookEnh::wxAuiNotebookEnh(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    Create(parent, id, pos, size, style);
}

bool wxAuiNotebookEnh::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    if (!wxAuiNotebook::Create(parent, id, pos, size, style))
        return false;
    m_mgr.SetFlags(ManagerFlags);
    return true;
}

bool wxAuiNotebookEnh::IsSplit() const
{
    // FindTab only reads, but is not declared const.
    wxAuiNotebookEnh* self = const_cast<wxAuiNotebookEnh*>(this);
    std::set<wxAuiTabCtrl*> tabCtrls;
    for (size_t i = 0; i < GetPageCount(); ++i)
    {
        wxAuiTabCtrl* tabCtrl = nullptr;
        int index = 0;
        if (self->FindTab(GetPage(i), &tabCtrl, &index))
            tabCtrls.insert(tabCtrl);
    }
    return tabCtrls.size() > 1;
}
