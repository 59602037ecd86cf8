#include "filebrowser/browserfactory.h"

#include <wx/dirctrl.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/settings.h>
#include <wx/tokenzr.h>
#include <wx/treectrl.h>

#include "filebrowser/browser.h"
#include "filebrowser/previewwindow.h"

wxIMPLEMENT_DYNAMIC_CLASS(wxFileBrowserWindowFactory, wxObject);

wxFileBrowserDirCtrl::wxFileBrowserDirCtrl(wxWindow* parent, wxWindowID id, const wxString& dir, const wxPoint& pos,
                                           const wxSize& size, long style, const wxString& filter, int defaultFilter,
                                           const wxString& name)
    : wxGenericDirCtrl(parent, id, dir, pos, size, style, filter, defaultFilter, name)
{}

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

namespace {

const wxDirItemData* ItemData(const wxTreeCtrl* tree, wxTreeItemId item)
{
    return item.IsOk() ? dynamic_cast<const wxDirItemData*>(tree->GetItemData(item)) : nullptr;
}

wxString WithSeparator(const wxString& folder)
{
    return folder.EndsWith(wxFILE_SEP_PATH) ? folder : folder + wxFILE_SEP_PATH;
}

} // namespace

wxTreeItemId wxFileBrowserDirCtrl::FindListedFolder(const wxString& path) const
{
    const wxTreeCtrl* tree = GetTreeCtrl();
    wxTreeItemId item = tree->GetRootItem();
    const wxString wanted = WithSeparator(path);
    // Down the listed folders whose paths lead to it.
    for (;;)
    {
        const wxDirItemData* data = ItemData(tree, item);
        if (data && data->m_isDir && WithSeparator(data->m_path) == wanted)
            return item;
        wxTreeItemIdValue cookie;
        wxTreeItemId next;
        for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
             child = tree->GetNextChild(item, cookie))
        {
            const wxDirItemData* childData = ItemData(tree, child);
            if (childData && childData->m_isDir && wanted.StartsWith(WithSeparator(childData->m_path)))
            {
                next = child;
                break;
            }
        }
        if (!next.IsOk())
            return wxTreeItemId();
        item = next;
    }
}

bool wxFileBrowserDirCtrl::Lists(const wxString& name)
{
    if (name.StartsWith(wxS(".")) && !GetShowHidden())
        return false;
    wxArrayString descriptions, filters;
    const int count = wxParseCommonDialogsFilter(GetFilter(), descriptions, filters);
    const int index = GetFilterIndex();
    if (count <= 0 || index < 0 || index >= count)
        return true;
    wxStringTokenizer patterns(filters[index], wxS(";"));
    while (patterns.HasMoreTokens())
        if (wxMatchWild(patterns.GetNextToken().Strip(wxString::both), name, false))
            return true;
    return false;
}

bool wxFileBrowserDirCtrl::AddNewFile(const wxString& path, bool select)
{
    const wxString name = wxFileNameFromPath(path);
    if (!Lists(name))
        return false;
    wxTreeCtrl* tree = GetTreeCtrl();
    const wxTreeItemId folder = FindListedFolder(wxPathOnly(path));
    const wxDirItemData* folderData = ItemData(tree, folder);
    if (!folderData || !folderData->m_isExpanded)
    {
        // Never read: reading it now is its first listing.
        if (select)
            SetPath(path);
        return true;
    }

    // Folders first, then files by name regardless of case, as a listing
    // orders them.
    wxTreeItemId before;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(folder, cookie); child.IsOk();
         child = tree->GetNextChild(folder, cookie))
    {
        const wxDirItemData* data = ItemData(tree, child);
        if (!data || data->m_isDir)
            continue;
        if (data->m_path == path)
        {
            if (select)
                tree->SelectItem(child);
            return true;
        }
        if (data->m_name.CmpNoCase(name) > 0)
        {
            before = child;
            break;
        }
    }

    const int icon = name.Find(wxS('.')) != wxNOT_FOUND ? wxTheFileIconsTable->GetIconID(name.AfterLast(wxS('.')))
                                                        : static_cast<int>(wxFileIconsTable::file);
    auto* data = new wxDirItemData(path, name, false);
    wxTreeItemId item;
    if (!before.IsOk())
    {
        item = tree->AppendItem(folder, name, icon, -1, data);
    }
    else
    {
        const wxTreeItemId previous = tree->GetPrevSibling(before);
        item = previous.IsOk() ? tree->InsertItem(folder, previous, name, icon, -1, data)
                               : tree->PrependItem(folder, name, icon, -1, data);
    }
    if (select)
        tree->SelectItem(item);
    return true;
}

wxFileBrowserDirCtrl* wxFileBrowserWindowFactory::CreateDirWindow(wxWindow* parent, long browserStyle,
                                                                  const wxString& filter, int defaultFilter)
{
    long style = wxBORDER_SUNKEN | wxDIRCTRL_3D_INTERNAL | wxDIRCTRL_SELECT_FIRST | wxDIRCTRL_DIR_ONLY;
    if (browserStyle & wxFILE_BROWSER_SHOW_FILES)
        style &= ~wxDIRCTRL_DIR_ONLY;
    if (browserStyle & wxFILE_BROWSER_SHOW_FILTER)
        style |= wxDIRCTRL_SHOW_FILTERS;

    wxFileBrowserDirCtrl* tree =
        new wxFileBrowserDirCtrl(parent, wxID_FILEBROWSER_DIRCTRL, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                 style, filter, defaultFilter, wxS("treeCtrl"));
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
