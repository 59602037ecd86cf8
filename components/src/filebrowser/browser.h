#ifndef TAVOLUX_BROWSER_H
#define TAVOLUX_BROWSER_H

#include <memory>
#include <vector>

#include <wx/event.h>
#include <wx/splitter.h>

#include "filebrowser/propertytable.h"

class wxFileBrowserCacheBase;
class wxFileBrowserCacheItem;
class wxFileBrowserDirCtrl;
class wxFileBrowserPlugin;
class wxFileBrowserPreviewWindow;
class wxFileBrowserWindowFactory;
class tvTaskPool;
struct tvPreparedPreview;
class WXDLLIMPEXP_FWD_CORE wxTreeEvent;

// Browser style bits.
enum
{
    // The tree lists files as well as folders.
    wxFILE_BROWSER_SHOW_FILES = 0x0100,
    // The tree shows its filter choice.
    wxFILE_BROWSER_SHOW_FILTER = 0x4000,
    // Files shown; bits 0x0200 to 0x0800 are kept and passed on but mean
    // nothing here.
    wxFILE_BROWSER_DEFAULT_STYLE = 0x0F00
};

// Window ids of the browser's parts.
enum
{
    wxID_FILEBROWSER_WINDOW = 6000,
    wxID_FILEBROWSER_PREVIEW = 6001,
    wxID_FILEBROWSER_DIRCTRL = 6002,
    wxID_FILEBROWSER_DIALOG = 6003
};

// Sent by the browser after its selection changed and the preview was drawn.
// The path is the selected file or folder; the cache item, owned by the
// cache, stays valid until the next selection change: the browser pins it,
// so previews made in the background for other files never push it out.
//
// A preview made in the background is drawn, and the event sent, only once
// it is ready; the cache holds it by then. Every selection the user stays
// on is told exactly once; stale selections send no notification: a file
// left before its preview was ready sends none, so a client never acts on a
// selection that is no longer the browser's.
class wxFileBrowserEvent : public wxNotifyEvent
{
public:
    wxFileBrowserEvent(wxEventType commandType = wxEVT_NULL, int id = 0, bool isDir = false,
                       wxFileBrowserCacheItem* cacheItem = nullptr);

    bool IsDir() const { return m_isDir; }
    wxString GetPath() const { return GetString(); }
    wxFileBrowserCacheItem* GetCacheItem() const { return m_cacheItem; }

    wxEvent* Clone() const override { return new wxFileBrowserEvent(*this); }

private:
    bool m_isDir;
    wxFileBrowserCacheItem* m_cacheItem;

    wxDECLARE_DYNAMIC_CLASS(wxFileBrowserEvent);
};

wxDECLARE_EVENT(wxEVT_COMMAND_FILE_BROWSER_SELECTION_CHANGED, wxFileBrowserEvent);

typedef void (wxEvtHandler::*tvFileBrowserEventFunction)(wxFileBrowserEvent&);
#define tvFileBrowserEventHandler(func) wxEVENT_HANDLER_CAST(tvFileBrowserEventFunction, func)
#define EVT_FILE_BROWSER_SELECTION_CHANGED(id, fn)                                                                     \
    wx__DECLARE_EVT1(wxEVT_COMMAND_FILE_BROWSER_SELECTION_CHANGED, id, tvFileBrowserEventHandler(fn))

// A directory tree on the left and a preview of the selected file, with its
// name beneath, on the right. Knows nothing of the program using it: plug-ins
// draw previews, a factory makes the panes, a cache keeps previews of
// unchanged files.
//
// Plug-ins that prepare previews in the background never hold up the GUI
// thread: a selection whose preview is not in the cache shows a blank
// preview with the file's name at once, and worker threads read the file;
// a newer selection cancels that work. Once the selected preview is drawn,
// the files before and after it in the tree are prepared into the cache,
// so stepping onto them reads nothing.
class wxFileBrowserWindow : public wxSplitterWindow
{
public:
    wxFileBrowserWindow();
    wxFileBrowserWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                        long browserStyle, const wxString& filter, int filterIndex,
                        wxFileBrowserCacheBase* cache = nullptr, wxFileBrowserWindowFactory* factory = nullptr,
                        const wxString& name = wxS("fileBrowserWindow"));
    ~wxFileBrowserWindow() override;

    // cache may be null (the window then makes and owns one); a factory
    // passed in, if any, becomes the window's to delete.
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style, long browserStyle,
                const wxString& filter, int filterIndex, wxFileBrowserCacheBase* cache = nullptr,
                wxFileBrowserWindowFactory* factory = nullptr, const wxString& name = wxS("fileBrowserWindow"));

    void Init();
    // Deletes the plug-ins (all of them), the factory and a cache the window
    // made itself.
    void Clear();

    // The window takes ownership.
    void AddBrowserPlugin(wxFileBrowserPlugin* plugin);
    // The last registered plug-in that recognises the file, or null.
    wxFileBrowserPlugin* FindPlugin(const wxString& filename);

    // The selected file's path; empty while a folder or nothing is selected.
    wxString GetSelection() const;
    // The selected path, file or folder.
    wxString GetDirSelection() const;
    // Expands the tree to path and selects it; a folder's first file instead
    // when the tree's style says so, as the default tree's does.
    void SetSelection(const wxString& path);
    // Expands the tree to path and selects that very item, also a folder
    // that holds files.
    void SetDirSelection(const wxString& path);
    void SetFilter(const wxString& filter);
    void SetFilterIndex(int index);

    long GetBrowserStyle() const { return m_browserStyle; }
    wxFileBrowserDirCtrl* GetDirCtrl() const { return m_dirCtrl; }
    wxFileBrowserPreviewWindow* GetFileBrowserPreviewWindow() const { return m_previewWindow; }
    wxFileBrowserCacheBase* GetCache() const { return m_cache; }
    wxSize GetSingleFilePreviewSize() const { return m_singleFilePreviewSize; }

    // Whether plug-ins that can prepare previews in the background do so (the
    // default); off, every preview is drawn on the GUI thread as the
    // selection changes. Takes effect from the next selection.
    void SetBackgroundPreviews(bool background) { m_backgroundPreviews = background; }
    bool GetBackgroundPreviews() const { return m_backgroundPreviews; }
    // Whether the selected file's preview is still being made: its
    // notification has not been sent yet.
    bool IsPreviewPending() const { return !m_pendingFile.empty(); }
    // Whether no preview at all, selected or prefetched, is being made.
    bool IsLoaderIdle() const;

    void AddProperty(const wxString& name) { m_properties.AddProperty(name); }
    void SetProperty(const wxString& name, const wxVariant& value) { m_properties.SetProperty(name, value); }
    wxVariant GetProperty(const wxString& name) const { return m_properties.GetProperty(name); }
    bool HasProperty(const wxString& name) const { return m_properties.HasProperty(name); }
    wxVariant* FindProperty(const wxString& name) const { return m_properties.FindProperty(name); }
    void ClearProperties() { m_properties.ClearProperties(); }

protected:
    void SizeWindows() override;

private:
    void OnTreeSelChanged(wxTreeEvent& event);
    // Draws the selected file's preview and sends the notification, or has
    // the preview made in the background first.
    void ShowFile(const wxString& path);
    // Draws the file's preview with the plug-in, from its cache entry when
    // current; the entry to notify with.
    wxFileBrowserCacheItem* RenderFile(const wxString& path, wxFileBrowserPlugin* plugin);
    // Has the file's preview made on a worker thread, for the selection or
    // ahead of it.
    void RequestPreview(const wxString& path, wxFileBrowserPlugin* plugin, bool selected);
    void OnPreviewPrepared(const tvPreparedPreview& preview);
    // Queues the files beside the selected tree item, nearest first.
    void PrefetchNeighbours();
    // Sizes the scroll area to the preview's regions and repaints it.
    void RefreshPreview();
    void SendSelectionChanged(const wxString& path, bool isDir, wxFileBrowserCacheItem* item);

    long m_browserStyle;
    std::vector<std::unique_ptr<wxFileBrowserPlugin>> m_plugins;
    wxFileBrowserDirCtrl* m_dirCtrl;
    wxFileBrowserPreviewWindow* m_previewWindow;
    wxFileBrowserCacheBase* m_cache;
    wxFileBrowserWindowFactory* m_factory;
    wxWindow* m_previewContainer;
    bool m_ownsCache;
    wxSize m_singleFilePreviewSize;
    wxString m_currentFile;
    // The selected file whose preview is being made; empty when none is.
    wxString m_pendingFile;
    bool m_backgroundPreviews;
    // Makes previews on worker threads, the selected file's first.
    std::unique_ptr<tvTaskPool> m_previews;
    wxString m_filter;
    int m_filterIndex;
    wxBrowserPropertyTable m_properties;

    wxDECLARE_DYNAMIC_CLASS(wxFileBrowserWindow);
    wxDECLARE_EVENT_TABLE();
};

#endif
