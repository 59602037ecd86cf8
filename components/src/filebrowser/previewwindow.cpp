#include "filebrowser/previewwindow.h"

#include <algorithm>

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include "filebrowser/browser.h"
#include "filebrowser/browserplugin.h"
#include "uiutils/hidpi.h"

wxIMPLEMENT_DYNAMIC_CLASS(wxFileBrowserPreviewWindow, wxScrolledWindow);

wxBEGIN_EVENT_TABLE(wxFileBrowserPreviewWindow, wxScrolledWindow)
    EVT_PAINT(wxFileBrowserPreviewWindow::OnPaint)
    EVT_ERASE_BACKGROUND(wxFileBrowserPreviewWindow::OnEraseBackground)
    EVT_SIZE(wxFileBrowserPreviewWindow::OnSize)
    EVT_MOUSE_EVENTS(wxFileBrowserPreviewWindow::OnMouseEvent)
wxEND_EVENT_TABLE()

namespace {

const int kFilenameStripHeight = 30;
const int kMargin = 5;

} // namespace

wxFileBrowserPreviewWindow::wxFileBrowserPreviewWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                       const wxSize& size, long style, const wxString& name)
{
    Create(parent, id, pos, size, style, name);
}

bool wxFileBrowserPreviewWindow::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                        long style, const wxString& name)
{
    wxScrolledWindow::Create(parent, id, pos, size, style | wxFULL_REPAINT_ON_RESIZE, name);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    return true;
}

wxFileBrowserWindow* wxFileBrowserPreviewWindow::FindBrowser() const
{
    for (wxWindow* window = GetParent(); window; window = window->GetParent())
        if (window->IsKindOf(wxCLASSINFO(wxFileBrowserWindow)))
            return static_cast<wxFileBrowserWindow*>(window);
    return nullptr;
}

bool wxFileBrowserPreviewWindow::PrepareBitmap()
{
    wxFileBrowserWindow* browser = FindBrowser();
    if (!browser)
        return false;

    const wxSize size = browser->GetSingleFilePreviewSize();
    if (!m_bitmap.IsOk() || m_bitmap.GetSize() != size)
        m_bitmap = wxBitmap(size.x, size.y, -1);
    return true;
}

bool wxFileBrowserPreviewWindow::RenderPreview(const wxString& path, wxFileBrowserPlugin* plugin,
                                               wxFileBrowserCacheItem** item)
{
    wxBusyCursor busy;
    m_previewFilename = wxFileNameFromPath(path);
    if (!PrepareBitmap())
        return false;

    wxMemoryDC dc(m_bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    const bool rendered =
        plugin->RenderPreview(FindBrowser(), path, dc, wxRect(0, 0, m_bitmap.GetWidth(), m_bitmap.GetHeight()), item);
    dc.SelectObject(wxNullBitmap);
    return rendered;
}

bool wxFileBrowserPreviewWindow::RenderBlankPreview()
{
    m_previewFilename.clear();
    if (!PrepareBitmap())
        return true;

    wxMemoryDC dc(m_bitmap);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    dc.SelectObject(wxNullBitmap);
    return true;
}

bool wxFileBrowserPreviewWindow::DetermineRegions(wxRect& previewRect, wxRect& filenameRect, wxRect& totalRect,
                                                  const wxPoint&)
{
    const wxSize client = GetClientSize();
    wxFileBrowserWindow* browser = FindBrowser();
    const wxSize preview = browser ? browser->GetSingleFilePreviewSize() : HiDPI::Scale(wxSize(200, 200));
    const int strip = HiDPI::Scale(kFilenameStripHeight);
    const int margin = HiDPI::Scale(kMargin);

    const int blockHeight = preview.y + margin + strip;
    previewRect = wxRect(std::max((client.x - preview.x) / 2, 0), std::max((client.y - blockHeight) / 2, 0), preview.x,
                         preview.y);
    filenameRect = wxRect(margin, previewRect.y + preview.y + margin, client.x - 2 * margin, strip);
    totalRect = wxRect(0, 0, preview.x + 2 * margin, blockHeight + 2 * margin);
    return true;
}

void wxFileBrowserPreviewWindow::DrawBackground(wxDC& dc)
{
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
}

void wxFileBrowserPreviewWindow::DrawPreview(wxDC& dc)
{
    if (!m_bitmap.IsOk())
        return;

    wxRect preview, filename, total;
    DetermineRegions(preview, filename, total);
    const int x = preview.x + std::max(preview.width - m_bitmap.GetWidth(), 0) / 2;
    const int y = preview.y + std::max(preview.height - m_bitmap.GetHeight(), 0) / 2;
    dc.DrawBitmap(m_bitmap, x, y, false);
    DrawFilename(dc, m_previewFilename, filename);
}

void wxFileBrowserPreviewWindow::DrawFilename(wxDC& dc, const wxString& filename, const wxRect& rect)
{
    wxFileBrowserWindow* browser = FindBrowser();
    if (!browser)
        return;

    if (wxFileBrowserPlugin* plugin = browser->FindPlugin(filename))
        if (plugin->DrawFilename(browser, filename, dc, rect))
            return;

    tvDrawCentredText(dc, filename, rect);
}

void wxFileBrowserPreviewWindow::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this, wxBUFFER_CLIENT_AREA);
    PrepareDC(dc);
    DrawBackground(dc);
    DrawPreview(dc);
}

void wxFileBrowserPreviewWindow::OnEraseBackground(wxEraseEvent&)
{
    // Painting covers everything; erasing separately would only flicker.
}

void wxFileBrowserPreviewWindow::OnSize(wxSizeEvent& event)
{
    event.Skip();
}

void wxFileBrowserPreviewWindow::OnMouseEvent(wxMouseEvent& event)
{
    // Mouse events are never passed on, not even the ones ignored here.
    wxFileBrowserWindow* browser = FindBrowser();
    if (!browser)
        return;

    const bool leftDown = event.LeftDown();
    const bool leftDouble = !leftDown && event.LeftDClick();
    const bool rightDown = !leftDown && !leftDouble && event.RightDown();
    if (!leftDown && !leftDouble && !rightDown)
        return;

    const wxString selection = browser->GetSelection();
    if (selection.empty())
        return;
    wxFileBrowserPlugin* plugin = browser->FindPlugin(selection);
    if (!plugin)
        return;

    const wxPoint position = event.GetPosition();
    if (leftDown)
        plugin->OnLeftClickPreview(browser, selection, position);
    else if (leftDouble)
        plugin->OnDLeftClickPreview(browser, selection, position);
    else
        plugin->OnRightClickPreview(browser, selection, position);
}
