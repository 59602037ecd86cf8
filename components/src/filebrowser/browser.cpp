#include "filebrowser/browser.h"

#include <wx/dirctrl.h>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/treectrl.h>

#include "filebrowser/browsercache.h"
#include "filebrowser/browserfactory.h"
#include "filebrowser/browserplugin.h"
#include "filebrowser/preparedpreview.h"
#include "filebrowser/previewwindow.h"
#include "engine/taskpool.h"
#include "uiutils/hidpi.h"

wxDEFINE_EVENT(wxEVT_COMMAND_FILE_BROWSER_SELECTION_CHANGED, wxFileBrowserEvent);

wxIMPLEMENT_DYNAMIC_CLASS(wxFileBrowserEvent, wxNotifyEvent);

wxFileBrowserEvent::wxFileBrowserEvent(wxEventType commandType, int id, bool isDir, wxFileBrowserCacheItem* cacheItem)
    : wxNotifyEvent(commandType, id), m_isDir(isDir), m_cacheItem(cacheItem)
{}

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
    m_pendingFile.clear();
    m_backgroundPreviews = true;
    m_previews.reset();
    m_filter.clear();
    m_filterIndex = 0;
    AddBrowserPlugin(new wxFileBrowserPluginDefault);
}

bool wxFileBrowserWindow::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                                 long browserStyle, const wxString& filter, int filterIndex,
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
    // The workers use the plug-ins: they end first.
    m_previews.reset();
    m_pendingFile.clear();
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

    // Whatever was on its way for the previous selection is superseded; a
    // preview on its way for the new one is kept (see ShowFile).
    m_pendingFile.clear();

    if (!data || data->m_isDir)
    {
        if (m_previews)
            m_previews->CancelAll();
        m_previewWindow->RenderBlankPreview();
        m_previewWindow->SetPreviewFilename(wxEmptyString);
        RefreshPreview();
        const bool isDir = data && data->m_isDir;
        SendSelectionChanged(isDir ? data->m_path : wxString(), isDir, nullptr);
        return;
    }

    m_currentFile = data->m_path;
    if (wxFileBrowserPlugin* plugin = FindPlugin(m_currentFile))
        plugin->OnSelectFile(this, m_currentFile);
    ShowFile(m_currentFile);
}

void wxFileBrowserWindow::ShowFile(const wxString& path)
{
    wxFileBrowserPlugin* plugin = FindPlugin(path);
    wxFileBrowserCacheItem* item = nullptr;
    if (plugin)
    {
        if (m_backgroundPreviews && m_cache && plugin->CanPrepareInBackground() &&
            !plugin->HasCurrentPreview(m_cache->FindItem(path)))
        {
            m_previewWindow->RenderBlankPreview();
            m_previewWindow->SetPreviewFilename(wxFileNameFromPath(path));
            RefreshPreview();
            RequestPreview(path, plugin, true);
            return;
        }
        if (m_previews)
            m_previews->CancelAll();
        item = RenderFile(path, plugin);
    }
    else
    {
        if (m_previews)
            m_previews->CancelAll();
        m_previewWindow->SetPreviewFilename(wxEmptyString);
        m_previewWindow->RenderBlankPreview();
    }

    RefreshPreview();
    // Before the notification: a client that selects something else in
    // its handler supersedes these at once.
    if (m_backgroundPreviews)
        PrefetchNeighbours();
    SendSelectionChanged(path, false, item);
}

wxFileBrowserCacheItem* wxFileBrowserWindow::RenderFile(const wxString& path, wxFileBrowserPlugin* plugin)
{
    wxFileBrowserCacheItem* found = m_cache ? m_cache->FindItem(path) : nullptr;
    wxFileBrowserCacheItem* item = found;
    m_previewWindow->SetPreviewFilename(path);
    if (m_previewWindow->RenderPreview(path, plugin, m_cache ? &item : nullptr))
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
        return item;
    }
    // A failed rendering leaves no new entry behind: nobody would own it.
    if (item != found)
        delete item;
    m_previewWindow->RenderBlankPreview();
    return found;
}

namespace {

// The file's modification time, -1 when it is missing; silent either way.
time_t ModificationTime(const wxString& path)
{
    wxLogNull quiet;
    return wxFileModificationTime(path);
}

} // namespace

void wxFileBrowserWindow::RequestPreview(const wxString& path, wxFileBrowserPlugin* plugin, bool selected)
{
    // Two workers: one for the selection while the other prefetches.
    if (!m_previews)
        m_previews = std::make_unique<tvTaskPool>(2, tvPostToHandler(this));

    if (selected)
    {
        m_pendingFile = path;
        m_previews->Cancel([&path](const wxString& key) { return key != path; });
        // A prefetch of the file, queued or under way, serves the selection.
        if (m_previews->Prioritise(path))
            return;
    }
    else if (m_previews->HasTask(path))
    {
        return;
    }

    auto preview = std::make_shared<tvPreparedPreview>();
    preview->path = path;
    preview->previewSize = m_singleFilePreviewSize;
    preview->modified = ModificationTime(path);
    // The plug-in outlives the task: the pool is stopped before plug-ins go.
    const wxFileBrowserPlugin* worker = plugin;
    tvTaskPool::Task task;
    task.key = path;
    task.work = [worker, preview](tvTaskControl& control) {
        worker->PreparePreview(*preview, control);
    };
    task.done = [this, preview](const tvTaskControl& control) {
        // A superseded task's preview may be incomplete: it is dropped.
        if (control.IsCancelled())
            return;
        // One that failed outright previews as an unreadable file.
        if (control.HasFailed())
            preview->image = wxImage();
        OnPreviewPrepared(*preview);
    };
    m_previews->Add(std::move(task), selected ? tvTaskPool::Order::First : tvTaskPool::Order::Last);
}

void wxFileBrowserWindow::OnPreviewPrepared(const tvPreparedPreview& preview)
{
    const wxString path = preview.path;
    const bool selected = path == m_pendingFile;
    wxFileBrowserPlugin* plugin = FindPlugin(path);
    if (!plugin || !plugin->CanPrepareInBackground() || !m_cache)
    {
        // The file is no longer what was read (it was rewritten as another
        // kind of file meanwhile): the selection is shown as it is now.
        if (selected)
        {
            m_pendingFile.clear();
            ShowFile(path);
        }
        return;
    }

    // A file that changed or vanished while it was read is never drawn
    // from what was read; the selection's is read again.
    if (ModificationTime(path) != preview.modified || preview.previewSize != m_singleFilePreviewSize)
    {
        if (selected)
            RequestPreview(path, plugin, true);
        return;
    }

    if (wxFileBrowserCacheItem* item = plugin->MakeCacheItem(preview))
    {
        if (wxFileBrowserCacheItem* found = m_cache->FindItem(path))
            m_cache->RemoveItem(found);
        m_cache->AddItem(item);
    }
    if (!selected)
        return;

    m_pendingFile.clear();
    if (plugin->HasCurrentPreview(m_cache->FindItem(path)))
    {
        ShowFile(path);
        return;
    }
    // Nothing to preview after all: as when rendering fails.
    m_previewWindow->RenderBlankPreview();
    RefreshPreview();
    SendSelectionChanged(path, false, m_cache->FindItem(path));
}

void wxFileBrowserWindow::PrefetchNeighbours()
{
    wxTreeCtrl* tree = m_dirCtrl ? m_dirCtrl->GetTreeCtrl() : nullptr;
    const wxTreeItemId selected = tree ? tree->GetSelection() : wxTreeItemId();
    if (!selected.IsOk() || !m_cache)
        return;

    auto prefetch = [this, tree](wxTreeItemId item, wxTreeItemId (wxTreeCtrl::*step)(const wxTreeItemId&) const) {
        for (item = (tree->*step)(item); item.IsOk(); item = (tree->*step)(item))
        {
            const auto* data = dynamic_cast<const wxDirItemData*>(tree->GetItemData(item));
            if (!data || data->m_isDir)
                continue;
            wxFileBrowserPlugin* plugin = FindPlugin(data->m_path);
            if (plugin && plugin->CanPrepareInBackground() &&
                !plugin->HasCurrentPreview(m_cache->FindItem(data->m_path)))
                RequestPreview(data->m_path, plugin, false);
            return;
        }
    };
    prefetch(selected, &wxTreeCtrl::GetNextSibling);
    prefetch(selected, &wxTreeCtrl::GetPrevSibling);
}

bool wxFileBrowserWindow::IsLoaderIdle() const
{
    return !m_previews || m_previews->IsIdle();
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
    // The item stays in the cache until the next selection change, whatever
    // the prefetches add meanwhile.
    if (m_cache)
        m_cache->Pin(item);
    wxFileBrowserEvent event(wxEVT_COMMAND_FILE_BROWSER_SELECTION_CHANGED, GetId(), isDir, item);
    event.SetString(path);
    GetEventHandler()->ProcessEvent(event);
}
