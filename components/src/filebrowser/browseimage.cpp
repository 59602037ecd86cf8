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
#include "engine/imageload.h"
#include "engine/imagetype.h"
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

// The size an image is drawn at in an area: fitted by its larger dimension,
// never enlarged.
wxSize FitSize(const wxSize& image, const wxSize& area)
{
    double factor = 1.0;
    if (image.x > image.y)
    {
        if (image.x > area.x)
            factor = static_cast<double>(area.x) / image.x;
    }
    else if (image.y > area.y)
    {
        factor = static_cast<double>(area.y) / image.y;
    }
    if (factor == 1.0)
        return image;
    // A sliver of an image still gets one row or column.
    return wxSize(std::max(static_cast<int>(image.x * factor), 1), std::max(static_cast<int>(image.y * factor), 1));
}

int DivideRoundingUp(std::uint64_t value, int divisor)
{
    return static_cast<int>((value + divisor - 1) / divisor);
}

// Sets a JPEG about to be loaded for a preview drawn in area to decode at
// the strongest reduction the decoder offers (1/2, 1/4 or 1/8) that still
// covers the size it will be drawn at, which saves much of the decoding time.
void ReduceJpegDecode(const tvImageHeaderSize& declared, const wxSize& area, wxImage& image)
{
    const wxSize full(static_cast<int>(declared.width), static_cast<int>(declared.height));
    const wxSize target = FitSize(full, area);
    int reduction = 8;
    while (reduction > 1 && (DivideRoundingUp(declared.width, reduction) < target.x ||
                             DivideRoundingUp(declared.height, reduction) < target.y))
        reduction /= 2;
    if (reduction > 1)
    {
        // The handler takes the mildest reduction whose result fits these
        // limits, and the decoder rounds up: this very one.
        image.SetOption(wxIMAGE_OPTION_MAX_WIDTH, DivideRoundingUp(declared.width, reduction));
        image.SetOption(wxIMAGE_OPTION_MAX_HEIGHT, DivideRoundingUp(declared.height, reduction));
    }
}

// Loads file for a preview drawn in area, a JPEG at a reduced size;
// originalSize is the file's full size all the same. False when the file
// cannot be read.
bool LoadPreviewImage(const wxString& file, int type, const wxSize& area, wxImage& image, wxSize& originalSize)
{
    wxImage loaded;
    const auto prepare = [type, &area](const tvImageHeaderSize& declared, wxImage& options) {
        if (type == wxBITMAP_TYPE_JPEG)
            ReduceJpegDecode(declared, area, options);
    };
    if (!tvLoadImageGuarded(file, type, loaded, prepare))
        return false;

    const int originalWidth = loaded.GetOptionInt(wxIMAGE_OPTION_ORIGINAL_WIDTH);
    const int originalHeight = loaded.GetOptionInt(wxIMAGE_OPTION_ORIGINAL_HEIGHT);
    originalSize = originalWidth > 0 && originalHeight > 0 ? wxSize(originalWidth, originalHeight) : loaded.GetSize();
    image = loaded;
    return true;
}

} // namespace

wxFileBrowserPluginImage::~wxFileBrowserPluginImage()
{
    delete m_palette;
}

bool wxFileBrowserPluginImage::RecogniseFileType(wxFileBrowserWindow*, const wxString& filename) const
{
    return wxDetermineImageType(filename) != -1;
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
    const int flags = wxQUANTIZE_INCLUDE_WINDOWS_COLOURS | wxQUANTIZE_RETURN_8BIT_DATA | wxQUANTIZE_FILL_DESTINATION_IMAGE;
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
        const int type = wxDetermineImageType(file);
        if (type == -1)
            return false;
        if (!LoadPreviewImage(file, type, inner.GetSize(), image, originalSize))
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

    // A reduced JPEG decode is fitted from the file's full size, so it ends
    // up exactly as large as a full decode would.
    const wxSize target = FitSize(originalSize, inner.GetSize());
    if (image.GetSize() != target)
        image = image.Scale(target.x, target.y, wxIMAGE_QUALITY_NORMAL);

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
