#ifndef TAVOLUX_BROWSERFACTORY_H
#define TAVOLUX_BROWSERFACTORY_H

#include <wx/treectrl.h>
#include <wx/dirctrl.h>

class wxFileBrowserPreviewWindow;

// The toolkit's directory tree, plus re-reading one folder from disk.
class wxFileBrowserDirCtrl : public wxGenericDirCtrl
{
public:
    wxFileBrowserDirCtrl(wxWindow* parent, wxWindowID id, const wxString& dir, const wxPoint& pos, const wxSize& size,
                         long style, const wxString& filter, int defaultFilter, const wxString& name);
    ~wxFileBrowserDirCtrl() override;

    // Collapses and re-expands the folder item, so files created or deleted
    // since it was first expanded show up or go.
    void RefreshDir(wxTreeItemId item);
    // Expands the tree to path and selects that very item, a folder too:
    // SetPath goes on to a folder's first file under wxDIRCTRL_SELECT_FIRST.
    void ExpandAndSelect(const wxString& path);
    // Lists a file just written, without reading its folder again: the
    // item goes in sorted place under its folder's listed item, or is found
    // there already; with select, it is selected too (a folder not listed
    // yet is then read as SetPath does). Without select the selection stays
    // as it is, and a folder not listed yet is left to list the file when
    // it is opened. False when the file is one the tree does not list
    // (hidden, filtered out).
    bool AddNewFile(const wxString& path, bool select);

private:
    // The item of the folder at path when the tree lists it, or an invalid
    // id.
    wxTreeItemId FindListedFolder(const wxString& path) const;
    // Whether the tree's filter and hidden-file setting let it list name.
    bool Lists(const wxString& name);
};

// Makes the browser's panes; derive from it to put other windows in a
// browser. The browser that receives a factory deletes it.
class wxFileBrowserWindowFactory : public wxObject
{
public:
    virtual wxFileBrowserDirCtrl* CreateDirWindow(wxWindow* parent, long browserStyle, const wxString& filter,
                                                  int defaultFilter);
    virtual wxFileBrowserPreviewWindow* CreatePreviewWindow(wxWindow* parent, long browserStyle);
    // A window to hold the preview window as the right-hand pane, laying it
    // out itself; none by default.
    virtual wxWindow* CreatePreviewContainerWindow(wxWindow* parent, long browserStyle);

    wxDECLARE_DYNAMIC_CLASS(wxFileBrowserWindowFactory);
};

// Refreshes, erasing the background, every direct child of window.
void wxRefreshControls(wxWindow* window);

#endif
