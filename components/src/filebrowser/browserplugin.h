#ifndef TAVOLUX_BROWSERPLUGIN_H
#define TAVOLUX_BROWSERPLUGIN_H

#include <wx/dc.h>
#include <wx/gdicmn.h>
#include <wx/object.h>
#include <wx/string.h>

class wxFileBrowserCacheItem;
class wxFileBrowserWindow;
class tvTaskControl;
struct tvPreparedPreview;

// Teaches the file browser about one kind of file: whether it recognises a
// file, how to draw its preview, and what to do on selection, clicks and
// dialog activation. A browser owns its plug-ins; the one registered last
// that recognises a file handles it.
class wxFileBrowserPlugin : public wxObject
{
public:
    virtual bool RecogniseFileType(wxFileBrowserWindow* browser, const wxString& filename) const = 0;

    // Draws the whole preview into dc, a memory DC on the preview bitmap
    // already cleared to white; rect is the whole bitmap. item may be null
    // (no caching wanted) or point to the cache's entry for the file (maybe
    // out of date) or to null: the plug-in may use it, refresh it in place
    // or store a new entry through it, but never deletes it. False makes the
    // browser show a blank preview.
    virtual bool RenderPreview(wxFileBrowserWindow* browser, const wxString& filename, wxDC& dc, const wxRect& rect,
                               wxFileBrowserCacheItem** item) = 0;

    // Previews made in the background. A plug-in that can prepare its
    // previews off the GUI thread answers true; the browser then has a file
    // whose cache entry is not current prepared by PreparePreview on a worker
    // thread, stores the entry MakeCacheItem makes of the result, and draws
    // it with RenderPreview, which finds it current. The default: false.
    virtual bool CanPrepareInBackground() const;
    // Whether item (the cache's entry for a file, maybe null) is current, so
    // that RenderPreview draws it without reading the file.
    virtual bool HasCurrentPreview(const wxFileBrowserCacheItem* item) const;
    // Runs on a worker thread, several at once: fills in preview's result
    // for preview.path at preview.previewSize, looking at control now and
    // then. It must touch no window and nothing the GUI thread uses.
    virtual void PreparePreview(tvPreparedPreview& preview, tvTaskControl& control) const;
    // Runs on the GUI thread: a new cache entry for a prepared preview, or
    // null.
    virtual wxFileBrowserCacheItem* MakeCacheItem(const tvPreparedPreview& preview);

    // Draws the name strip under the preview: centred, clipped, in the
    // system GUI font. False leaves it to the preview window.
    virtual bool DrawFilename(wxFileBrowserWindow* browser, const wxString& filename, wxDC& dc, const wxRect& rect);

    virtual bool OnSelectFile(wxFileBrowserWindow* browser, const wxString& filename);
    virtual bool OnDeselectFile(wxFileBrowserWindow* browser, const wxString& filename);
    // Clicks on the preview while a file is selected; pos is in the preview
    // window's client coordinates.
    virtual bool OnLeftClickPreview(wxFileBrowserWindow* browser, const wxString& filename, const wxPoint& pos);
    virtual bool OnDLeftClickPreview(wxFileBrowserWindow* browser, const wxString& filename, const wxPoint& pos);
    virtual bool OnRightClickPreview(wxFileBrowserWindow* browser, const wxString& filename, const wxPoint& pos);
    // The hosting dialog became active with this file selected.
    virtual bool OnActivate(wxFileBrowserWindow* browser, const wxString& filename);

    wxDECLARE_ABSTRACT_CLASS(wxFileBrowserPlugin);
};

// Recognises every file and draws a face-coloured square crossed by both
// diagonals: the sign that there is no preview for this kind of file.
class wxFileBrowserPluginDefault : public wxFileBrowserPlugin
{
public:
    bool RecogniseFileType(wxFileBrowserWindow* browser, const wxString& filename) const override;
    bool RenderPreview(wxFileBrowserWindow* browser, const wxString& filename, wxDC& dc, const wxRect& rect,
                       wxFileBrowserCacheItem** item) override;

    wxDECLARE_DYNAMIC_CLASS(wxFileBrowserPluginDefault);
};

// Draws text centred in rect, clipped to it, in the system GUI font and
// window-text colour; nothing for an empty text.
void tvDrawCentredText(wxDC& dc, const wxString& text, const wxRect& rect);

#endif
