#include "filebrowser/browser.h"

#include <wx/dirctrl.h>
#include <wx/intl.h>
#include <wx/treectrl.h>

#include "filebrowser/browsercache.h"
#include "filebrowser/browserfactory.h"
#include "filebrowser/browserplugin.h"
#include "uiutils/hidpi.h"
#include "filebrowser/previewwindow.h"

wxDEFINE_EVENT(wxEVT_COMMAND_FILE_BROWSER_SELECTION_CHANGED, wxFileBrowserEvent);

wxIMPLEMENT_DYNAMIC_CLASS(wxFileBrowserEvent, wxNotifyEvent);

wxFileBrowserEvent::wxFileBrowserEvent(wxEventType commandType, int id, bool isDir,
                                       wxFileBrowserCacheItem* cacheItem)
    : wxNotifyEvent(commandType, id), m_isDir(isDir), m_cacheItem(cacheItem)
{
}

wxIMPLEMENT_DYNAMIC_CLASS(wxFileBrowserWindow, wxSplitterWindow);

wxBEGIN_EVENT_TABLE(wxFileBrowserWindow, wxSplitterWindow)
    EVT_TREE_SEL_CHANGED(wxID_ANY, wxFileBrowserWindow::OnTreeSelChanged)
wxEND_EVENT_TABLE()

wxFileBrowserWindow::wxFileBrowserWindow()
{
    Init();
}

wxFileBrowserWindow::wxFileBrowserWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                         long style, long browserStyle, const wxString& filter, int filterIndex,
                                         wxFileBrowserCacheBase* cache, wxFileBrowserWindowFactory* factory,
                                         const wxString& name)
{
    Init();
    Create(parent, id, pos, size, style, browserStyle, filter, filterIndex, cache, factory, name);
}

wxFileBrowserWindow::~wxFileBrowserWindow()
{
    Clear();
    m_properties.ClearProperties();
}

void wxFileBrowserWindow::Init()
{
    m_browserStyle = wxFILE_BROWSER_DEFAULT_STYLE;
    m_plugins.clear();
    m_dirCtrl = nullptr;
    m_previewWindow = nullptr;
    m_cache = nullptr;
    m_factory = nullptr;
    m_previewContainer = nullptr;
    m_ownsCache = false;
    m_singleFilePreviewSize = HiDPI::Scale(wxSize(200, 200));
    m_currentFile.clear();
    m_filter.clear();
    m_filterIndex = 0;
    AddBrowserPlugin(new wxFileBrowserPluginDefault);
}

bool wxFileBrowserWindow::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                 long style, long browserStyle, const wxString& filter, int filterIndex,
                                 wxFileBrowserCacheBase* cache, wxFileBrowserWindowFactory* factory,
                                 const wxString& name)
{
    if (!wxSplitterWindow::Create(parent, id, pos, size, style, name))
        return false;

    m_cache = nullptr;
    m_filter = filter;
    m_filterIndex = filterIndex;
    m_factory = factory ? factory : new wxFileBrowserWindowFactory;
    m_browserStyle = browserStyle;

    // The tree selects its first item while it is built; m_dirCtrl is still
    // null then, so that selection is ignored.
    m_dirCtrl = m_factory->CreateDirWindow(this, browserStyle, filter, filterIndex);
    wxWindow* container = m_factory->CreatePreviewContainerWindow(this, browserStyle);
    m_previewWindow = m_factory->CreatePreviewWindow(container ? container : this, browserStyle);
    m_previewContainer = container ? container : m_previewWindow;

    m_dirCtrl->SetHelpText(_("Shows files and folders."));
    m_previewWindow->SetHelpText(_("Shows a preview of the selected file."));

    SplitVertically(m_dirCtrl, m_previewContainer, HiDPI::Scale(200));

    if (cache)
    {
        m_cache = cache;
        m_ownsCache = false;
    }
    else
    {
        m_cache = new wxFileBrowserCache;
        m_ownsCache = true;
    }
    return true;
}

void wxFileBrowserWindow::Clear()
{
    m_plugins.clear();
    if (m_ownsCache)
    {
        delete m_cache;
        m_cache = nullptr;
    }
    delete m_factory;
    m_factory = nullptr;
}

void wxFileBrowserWindow::AddBrowserPlugin(wxFileBrowserPlugin* plugin)
{
    m_plugins.emplace_back(plugin);
}

wxFileBrowserPlugin* wxFileBrowserWindow::FindPlugin(const wxString& filename)
{
    for (auto plugin = m_plugins.rbegin(); plugin != m_plugins.rend(); ++plugin)
        if ((*plugin)->RecogniseFileType(this, filename))
            return plugin->get();
    return nullptr;
}

namespace {

// The directory data of the tree's selected item, or null. The toolkit's own
// path getters read that data unchecked, and a tree from another factory may
// have items without it.
const wxDirItemData* SelectedItemData(const wxGenericDirCtrl* dirCtrl)
{
    const wxTreeCtrl* tree = dirCtrl ? dirCtrl->GetTreeCtrl() : nullptr;
    if (!tree)
        return nullptr;
    const wxTreeItemId item = tree->GetSelection();
    return item.IsOk() ? dynamic_cast<const wxDirItemData*>(tree->GetItemData(item)) : nullptr;
}

} // namespace

wxString wxFileBrowserWindow::GetSelection() const
{
    const wxDirItemData* data = SelectedItemData(m_dirCtrl);
    return data && !data->m_isDir ? data->m_path : wxString();
}

wxString wxFileBrowserWindow::GetDirSelection() const
{
    const wxDirItemData* data = SelectedItemData(m_dirCtrl);
    return data ? data->m_path : wxString();
}

void wxFileBrowserWindow::SetSelection(const wxString& path)
{
    if (m_dirCtrl)
        m_dirCtrl->SetPath(path);
}

void wxFileBrowserWindow::SetDirSelection(const wxString& path)
{
    if (m_dirCtrl)
        m_dirCtrl->ExpandAndSelect(path);
}

void wxFileBrowserWindow::SetFilter(const wxString& filter)
{
    m_filter = filter;
    if (m_dirCtrl)
        m_dirCtrl->SetFilter(filter);
}

void wxFileBrowserWindow::SetFilterIndex(int index)
{
    m_filterIndex = index;
    if (m_dirCtrl)
        m_dirCtrl->SetFilterIndex(index);
}

void wxFileBrowserWindow::SizeWindows()
{
    wxSplitterWindow::SizeWindows();
}

void wxFileBrowserWindow::OnTreeSelChanged(wxTreeEvent& event)
{
    if (!m_dirCtrl || !m_dirCtrl->GetTreeCtrl() || !event.GetItem().IsOk())
        return;

    const wxDirItemData* data =
        dynamic_cast<const wxDirItemData*>(m_dirCtrl->GetTreeCtrl()->GetItemData(event.GetItem()));

    if (!m_currentFile.empty())
        if (wxFileBrowserPlugin* previous = FindPlugin(m_currentFile))
            previous->OnDeselectFile(this, m_currentFile);

    if (!data || data->m_isDir)
    {
        m_previewWindow->RenderBlankPreview();
        m_previewWindow->SetPreviewFilename(wxEmptyString);
        RefreshPreview();
        const bool isDir = data && data->m_isDir;
        SendSelectionChanged(isDir ? data->m_path : wxString(), isDir, nullptr);
        return;
    }

    m_currentFile = data->m_path;
    wxFileBrowserCacheItem* item = nullptr;
    if (wxFileBrowserPlugin* plugin = FindPlugin(m_currentFile))
    {
        plugin->OnSelectFile(this, m_currentFile);

        wxFileBrowserCacheItem* found = m_cache ? m_cache->FindItem(m_currentFile) : nullptr;
        item = found;
        m_previewWindow->SetPreviewFilename(m_currentFile);
        if (m_previewWindow->RenderPreview(m_currentFile, plugin, m_cache ? &item : nullptr))
        {
            if (!found && item)
            {
                m_cache->AddItem(item);
            }
            else if (found && item && found != item)
            {
                m_cache->RemoveItem(found);
                m_cache->AddItem(item);
            }
        }
        else
        {
            // A failed rendering leaves no new entry behind: nobody would own it.
            if (item != found)
                delete item;
            item = found;
            m_previewWindow->RenderBlankPreview();
        }
    }
    else
    {
        m_previewWindow->SetPreviewFilename(wxEmptyString);
        m_previewWindow->RenderBlankPreview();
    }

    RefreshPreview();
    SendSelectionChanged(m_currentFile, false, item);
}

void wxFileBrowserWindow::RefreshPreview()
{
    wxRect preview, filename, total;
    m_previewWindow->DetermineRegions(preview, filename, total);
    m_previewWindow->SetScrollbars(10, 10, total.width / 10, total.height / 10, 0, 0, false);
    m_previewWindow->Refresh(true, nullptr);
}

void wxFileBrowserWindow::SendSelectionChanged(const wxString& path, bool isDir, wxFileBrowserCacheItem* item)
{
    wxFileBrowserEvent event(wxEVT_COMMAND_FILE_BROWSER_SELECTION_CHANGED, GetId(), isDir, item);
    event.SetString(path);
    GetEventHandler()->ProcessEvent(event);
}
