#include "filebrowser/browserfactory.h"

#include <wx/settings.h>

#include "filebrowser/browser.h"
#include "filebrowser/previewwindow.h"

wxIMPLEMENT_DYNAMIC_CLASS(wxFileBrowserWindowFactory, wxObject);

wxFileBrowserDirCtrl::wxFileBrowserDirCtrl(wxWindow* parent, wxWindowID id, const wxString& dir,
                                           const wxPoint& pos, const wxSize& size, long style,
                                           const wxString& filter, int defaultFilter, const wxString& name)
    : wxGenericDirCtrl(parent, id, dir, pos, size, style, filter, defaultFilter, name)
{
}

wxFileBrowserDirCtrl::~wxFileBrowserDirCtrl() = default;

void wxFileBrowserDirCtrl::RefreshDir(wxTreeItemId item)
{
    CollapseDir(item);
    ExpandDir(item);
}

void wxFileBrowserDirCtrl::ExpandAndSelect(const wxString& path)
{
    const long style = GetWindowStyleFlag();
    SetWindowStyleFlag(style & ~wxDIRCTRL_SELECT_FIRST);
    SetPath(path);
    SetWindowStyleFlag(style);
}

wxFileBrowserDirCtrl* wxFileBrowserWindowFactory::CreateDirWindow(wxWindow* parent, long browserStyle,
                                                                  const wxString& filter, int defaultFilter)
{
    long style = wxBORDER_SUNKEN | wxDIRCTRL_3D_INTERNAL | wxDIRCTRL_SELECT_FIRST | wxDIRCTRL_DIR_ONLY;
    if (browserStyle & wxFILE_BROWSER_SHOW_FILES)
        style &= ~wxDIRCTRL_DIR_ONLY;
    if (browserStyle & wxFILE_BROWSER_SHOW_FILTER)
        style |= wxDIRCTRL_SHOW_FILTERS;

    wxFileBrowserDirCtrl* tree = new wxFileBrowserDirCtrl(parent, wxID_FILEBROWSER_DIRCTRL, wxEmptyString,
                                                          wxDefaultPosition, wxDefaultSize, style, filter,
                                                          defaultFilter, wxS("treeCtrl"));
    tree->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    return tree;
}

wxFileBrowserPreviewWindow* wxFileBrowserWindowFactory::CreatePreviewWindow(wxWindow* parent, long)
{
    return new wxFileBrowserPreviewWindow(parent, wxID_FILEBROWSER_PREVIEW, wxDefaultPosition, wxDefaultSize,
                                          wxBORDER_NONE, wxS("fileBrowserPreviewWindow"));
}

wxWindow* wxFileBrowserWindowFactory::CreatePreviewContainerWindow(wxWindow*, long)
{
    return nullptr;
}

void wxRefreshControls(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren())
        child->Refresh(true, nullptr);
}
