#ifndef TAVOLUX_PREVIEWWINDOW_H
#define TAVOLUX_PREVIEWWINDOW_H

#include <wx/bitmap.h>
#include <wx/scrolwin.h>

class wxFileBrowserCacheItem;
class wxFileBrowserPlugin;
class wxFileBrowserWindow;

// The browser's right-hand pane: the preview bitmap centred, the file name in
// a strip below it. The bitmap is drawn once per selection; painting only
// copies it, double-buffered. Clicks go to the selected file's plug-in.
class wxFileBrowserPreviewWindow : public wxScrolledWindow
{
public:
    wxFileBrowserPreviewWindow() = default;
    wxFileBrowserPreviewWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                               const wxString& name);

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                const wxString& name);
    void Init() {}

    void SetPreviewFilename(const wxString& filename) { m_previewFilename = filename; }
    const wxString& GetPreviewFilename() const { return m_previewFilename; }
    const wxBitmap& GetPreviewBitmap() const { return m_bitmap; }

    // Lets the plug-in draw the file into the preview bitmap; returns the
    // plug-in's result.
    bool RenderPreview(const wxString& path, wxFileBrowserPlugin* plugin, wxFileBrowserCacheItem** item);
    // Empties the name and fills the bitmap with the face colour.
    bool RenderBlankPreview();

    // The preview and name rectangles for the current client size, and the
    // total area the pane needs (for its scrollbars). pt is not used.
    bool DetermineRegions(wxRect& previewRect, wxRect& filenameRect, wxRect& totalRect,
                          const wxPoint& pt = wxPoint(0, 0));

    void DrawBackground(wxDC& dc);
    void DrawPreview(wxDC& dc);
    void DrawFilename(wxDC& dc, const wxString& filename, const wxRect& rect);

private:
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMouseEvent(wxMouseEvent& event);

    // The browser this pane belongs to, or null outside one.
    wxFileBrowserWindow* FindBrowser() const;
    // Makes m_bitmap the browser's preview size; false without a browser.
    bool PrepareBitmap();

    wxBitmap m_bitmap;
    wxString m_previewFilename;

    wxDECLARE_DYNAMIC_CLASS(wxFileBrowserPreviewWindow);
    wxDECLARE_EVENT_TABLE();
};

#endif
