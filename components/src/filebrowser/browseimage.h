#ifndef TAVOLUX_BROWSEIMAGE_H
#define TAVOLUX_BROWSEIMAGE_H

#include <wx/image.h>
#include <wx/palette.h>

#include "filebrowser/browsercache.h"
#include "filebrowser/browserplugin.h"

// A cached image preview: the image as drawn (scaled to fit, quantised on
// 8-bit displays) and the size of the image as loaded.
class wxFileBrowserCacheItemImage : public wxFileBrowserCacheItem
{
public:
    const wxImage& GetImage() const { return m_image; }
    void SetImage(const wxImage& image) { m_image = image; }
    wxSize GetOriginalSize() const { return m_originalSize; }
    void SetOriginalSize(const wxSize& size) { m_originalSize = size; }

private:
    wxImage m_image;
    wxSize m_originalSize{0, 0};

    wxDECLARE_CLASS(wxFileBrowserCacheItemImage);
};

// Previews image files: loads the image, scales it down to fit, centres it
// on the face colour inside a sunken frame, and caches the scaled image with
// the original size. Unreadable files show a missing-image picture.
class wxFileBrowserPluginImage : public wxFileBrowserPlugin
{
public:
    wxFileBrowserPluginImage() = default;
    ~wxFileBrowserPluginImage() override;

    // By extension alone when it names an image type; the file is sniffed
    // only when it does not.
    bool RecogniseFileType(wxFileBrowserWindow* browser, const wxString& filename) const override;
    bool CanPrepareInBackground() const override;
    bool HasCurrentPreview(const wxFileBrowserCacheItem* item) const override;
    void PreparePreview(tvPreparedPreview& preview, tvTaskControl& control) const override;
    // An unreadable file's entry holds the missing-image picture.
    wxFileBrowserCacheItem* MakeCacheItem(const tvPreparedPreview& preview) override;
    bool RenderPreview(wxFileBrowserWindow* browser, const wxString& filename, wxDC& dc, const wxRect& rect,
                       wxFileBrowserCacheItem** item) override;
    // Ends a modal dialog that hosts the browser with wxID_OK.
    bool OnDLeftClickPreview(wxFileBrowserWindow* browser, const wxString& filename, const wxPoint& pos) override;
    // Realises the last preview's palette on an 8-bit display.
    bool OnActivate(wxFileBrowserWindow* browser, const wxString& filename) override;

    // Renders file, keying the cache entry by name.
    virtual bool DoRenderPreview(wxFileBrowserWindow* browser, const wxString& name, const wxString& file, wxDC& dc,
                                 const wxRect& rect, wxFileBrowserCacheItem** item);

    const wxPalette* GetPalette() const { return m_palette; }

    // Reduces image in place to the colours an 8-bit display can show, as
    // previews are there; returns a copy of the resulting palette for the
    // caller to own, or null when quantising failed.
    static wxPalette* QuantizeImage(wxImage& image);

private:
    wxPalette* m_palette = nullptr;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(wxFileBrowserPluginImage);
};

#endif
