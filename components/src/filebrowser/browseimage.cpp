#include "filebrowser/browseimage.h"

#include <algorithm>
#include <cstdint>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/log.h>
#include <wx/quantize.h>
#include <wx/settings.h>

#include "filebrowser/browser.h"
#include "uiutils/effects.h"
#include "engine/imagereader.h"
#include "engine/imagetype.h"
#include "engine/readersupport.h"
#include "filebrowser/preparedpreview.h"
#include "filebrowser/previewwindow.h"

#include "missimg.xpm"

wxIMPLEMENT_CLASS(wxFileBrowserCacheItemImage, wxFileBrowserCacheItem);
wxIMPLEMENT_DYNAMIC_CLASS(wxFileBrowserPluginImage, wxFileBrowserPlugin);

namespace {

bool IsEightBitDisplay()
{
    static const bool eightBit = wxDisplayDepth() == 8;
    return eightBit;
}

} // namespace

wxFileBrowserPluginImage::~wxFileBrowserPluginImage()
{
    delete m_palette;
}

bool wxFileBrowserPluginImage::RecogniseFileType(wxFileBrowserWindow*, const wxString& filename) const
{
    return tvDetectImageType(filename) != -1;
}

bool wxFileBrowserPluginImage::CanPrepareInBackground() const
{
    return true;
}

bool wxFileBrowserPluginImage::HasCurrentPreview(const wxFileBrowserCacheItem* item) const
{
    // A vanished or dangling file is no news to the log.
    wxLogNull noLog;
    const auto* entry = wxDynamicCast(item, wxFileBrowserCacheItemImage);
    return entry && entry->GetImage().IsOk() && entry->IsCacheUpToDate();
}

void wxFileBrowserPluginImage::PreparePreview(tvPreparedPreview& preview, tvTaskControl& control) const
{
    // Logging is switched off for this thread only.
    wxLogNull noLog;
    preview.prepared = tvDetectImageType(preview.path) != -1;
    if (!preview.prepared)
        return;
    const wxSize inner = wxRect(preview.previewSize).Deflate(2).GetSize();
    if (!tvReadImageReduced(preview.path, inner, preview.image, preview.originalSize, tvTaskStage(&control)))
        preview.image = wxImage();
}

wxFileBrowserCacheItem* wxFileBrowserPluginImage::MakeCacheItem(const tvPreparedPreview& preview)
{
    if (!preview.prepared)
        return nullptr;
    auto* entry = new wxFileBrowserCacheItemImage;
    entry->SetFilename(preview.path);
    if (preview.image.IsOk())
    {
        entry->SetImage(preview.image);
        entry->SetOriginalSize(preview.originalSize);
    }
    else
    {
        // As a synchronous rendering does.
        const wxImage missing(missimg_xpm);
        entry->SetImage(missing);
        entry->SetOriginalSize(missing.GetSize());
    }
    entry->SetModifiedTime(preview.modified);
    return entry;
}

bool wxFileBrowserPluginImage::RenderPreview(wxFileBrowserWindow* browser, const wxString& filename, wxDC& dc,
                                             const wxRect& rect, wxFileBrowserCacheItem** item)
{
    return DoRenderPreview(browser, filename, filename, dc, rect, item);
}

wxPalette* wxFileBrowserPluginImage::QuantizeImage(wxImage& image)
{
    if (!image.IsOk())
        return nullptr;
    // The quantiser rewrites every colour, the mask colour included; as
    // alpha the transparency survives it.
    if (image.HasMask())
        image.InitAlpha();
    const int flags =
        wxQUANTIZE_INCLUDE_WINDOWS_COLOURS | wxQUANTIZE_RETURN_8BIT_DATA | wxQUANTIZE_FILL_DESTINATION_IMAGE;
    if (!wxQuantize::Quantize(image, image, 236, nullptr, flags))
        return nullptr;
    return new wxPalette(image.GetPalette());
}

bool wxFileBrowserPluginImage::DoRenderPreview(wxFileBrowserWindow*, const wxString& name, const wxString& file,
                                               wxDC& dc, const wxRect& rect, wxFileBrowserCacheItem** item)
{
    // Unreadable, vanished and dangling files are previewed silently; even
    // looking up the modification time of a missing file would log.
    wxLogNull noLog;

    wxFileBrowserCacheItemImage* entry = item ? wxDynamicCast(*item, wxFileBrowserCacheItemImage) : nullptr;
    const bool cacheHit = entry && entry->IsCacheUpToDate() && entry->GetImage().IsOk();

    const wxRect inner = wxRect(rect).Deflate(2);
    wxImage image;
    wxSize originalSize;
    if (cacheHit)
    {
        image = entry->GetImage();
        originalSize = image.GetSize();
    }
    else
    {
        if (tvDetectImageType(file) == -1)
            return false;
        if (!tvReadImageReduced(file, inner.GetSize(), image, originalSize))
        {
            image = wxImage(missimg_xpm);
            originalSize = image.GetSize();
        }
    }

    dc.SetLogicalFunction(wxCOPY);
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    const wxPen facePen(face, 1, wxPENSTYLE_SOLID);
    const wxBrush faceBrush(face, wxBRUSHSTYLE_SOLID);
    dc.SetBackground(faceBrush);
    dc.SetPen(facePen);
    dc.SetBrush(faceBrush);
    dc.Clear();

    // Readers hand back pictures reduced to this size already; the
    // missing-image picture and cached previews are drawn as they are.
    const wxSize target = tvFitInBox(originalSize, inner.GetSize());
    if (image.GetSize() != target)
        image = image.Scale(target.x, target.y, wxIMAGE_QUALITY_BOX_AVERAGE);

    wxBitmap bitmap;
    if (IsEightBitDisplay())
    {
        delete m_palette;
        m_palette = QuantizeImage(image);
        bitmap = wxBitmap(image, wxBITMAP_SCREEN_DEPTH);
    }
    else
    {
        bitmap = wxBitmap(image, wxBITMAP_SCREEN_DEPTH, 1.0);
    }

    const int x = inner.x + std::max(inner.width - image.GetWidth(), 0) / 2;
    const int y = inner.y + std::max(inner.height - image.GetHeight(), 0) / 2;
    {
        wxMemoryDC memDC;
        memDC.SelectObjectAsSource(bitmap);
        if (IsEightBitDisplay() && bitmap.GetPalette())
        {
            dc.SetPalette(*bitmap.GetPalette());
            memDC.SetPalette(*bitmap.GetPalette());
        }
        dc.Blit(x, y, bitmap.GetWidth(), bitmap.GetHeight(), &memDC, 0, 0, wxCOPY, true);
        memDC.SelectObject(wxNullBitmap);
    }

    wxEffects().DrawSunkenEdge(dc, wxRect(x - 2, y - 2, image.GetWidth() + 4, image.GetHeight() + 4), 1);

    if (item)
    {
        // An entry of another class cannot hold the preview; a new one
        // replaces it in the cache.
        if (!entry)
        {
            entry = new wxFileBrowserCacheItemImage;
            *item = entry;
            entry->SetFilename(name);
            entry->SetModifiedTime();
        }
        if (!cacheHit)
        {
            entry->SetOriginalSize(originalSize);
            entry->SetImage(image);
            entry->SetModifiedTime();
        }
    }
    return true;
}

bool wxFileBrowserPluginImage::OnDLeftClickPreview(wxFileBrowserWindow* browser, const wxString&, const wxPoint&)
{
    wxDialog* dialog = browser ? wxDynamicCast(browser->GetParent(), wxDialog) : nullptr;
    if (dialog && dialog->IsModal())
        dialog->EndModal(wxID_OK);
    return true;
}

bool wxFileBrowserPluginImage::OnActivate(wxFileBrowserWindow* browser, const wxString&)
{
    if (m_palette && browser && browser->GetFileBrowserPreviewWindow())
    {
        wxClientDC dc(browser->GetFileBrowserPreviewWindow());
        dc.SetPalette(*m_palette);
    }
    return true;
}
