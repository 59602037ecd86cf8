#include "filebrowser/browserplugin.h"

#include <algorithm>

#include <wx/graphics.h>
#include <wx/settings.h>

wxIMPLEMENT_ABSTRACT_CLASS(wxFileBrowserPlugin, wxObject);
wxIMPLEMENT_DYNAMIC_CLASS(wxFileBrowserPluginDefault, wxFileBrowserPlugin);

void tvDrawCentredText(wxDC& dc, const wxString& text, const wxRect& rect)
{
    if (text.empty())
        return;

    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));

    wxCoord width = 0, height = 0;
    dc.GetTextExtent(text, &width, &height);

    // A name too wide for the strip starts at its left edge and is cut off.
    wxDCClipper clip(dc, rect);
    dc.DrawText(text, rect.x + std::max(rect.width - width, 0) / 2, rect.y + std::max(rect.height - height, 0) / 2);
}

bool wxFileBrowserPlugin::DrawFilename(wxFileBrowserWindow*, const wxString& filename, wxDC& dc, const wxRect& rect)
{
    tvDrawCentredText(dc, filename, rect);
    return true;
}

bool wxFileBrowserPlugin::CanPrepareInBackground() const
{
    return false;
}

bool wxFileBrowserPlugin::HasCurrentPreview(const wxFileBrowserCacheItem*) const
{
    return false;
}

void wxFileBrowserPlugin::PreparePreview(tvPreparedPreview&, tvTaskControl&) const {}

wxFileBrowserCacheItem* wxFileBrowserPlugin::MakeCacheItem(const tvPreparedPreview&)
{
    return nullptr;
}

bool wxFileBrowserPlugin::OnSelectFile(wxFileBrowserWindow*, const wxString&)
{
    return false;
}

bool wxFileBrowserPlugin::OnDeselectFile(wxFileBrowserWindow*, const wxString&)
{
    return false;
}

bool wxFileBrowserPlugin::OnLeftClickPreview(wxFileBrowserWindow*, const wxString&, const wxPoint&)
{
    return false;
}

bool wxFileBrowserPlugin::OnDLeftClickPreview(wxFileBrowserWindow*, const wxString&, const wxPoint&)
{
    return false;
}

bool wxFileBrowserPlugin::OnRightClickPreview(wxFileBrowserWindow*, const wxString&, const wxPoint&)
{
    return false;
}

bool wxFileBrowserPlugin::OnActivate(wxFileBrowserWindow*, const wxString&)
{
    return false;
}

bool wxFileBrowserPluginDefault::RecogniseFileType(wxFileBrowserWindow*, const wxString&) const
{
    return true;
}

bool wxFileBrowserPluginDefault::RenderPreview(wxFileBrowserWindow*, const wxString&, wxDC& dc, const wxRect& rect,
                                               wxFileBrowserCacheItem**)
{
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    const int right = rect.x + rect.width - 1;
    const int bottom = rect.y + rect.height - 1;

    dc.SetLogicalFunction(wxCOPY);
    dc.SetPen(wxPen(face));
    dc.SetBrush(wxBrush(face));
    dc.DrawRectangle(rect.x, rect.y, rect.width + 1, rect.height + 1);

    // Crisp one-pixel diagonals, not the blurred ones antialiasing gives.
    wxGraphicsContext* context = dc.GetGraphicsContext();
    const wxAntialiasMode antialias = context ? context->GetAntialiasMode() : wxANTIALIAS_NONE;
    if (context)
        context->SetAntialiasMode(wxANTIALIAS_NONE);

    dc.SetPen(wxPen(text));
    dc.DrawLine(rect.x, rect.y, right, bottom);
    dc.DrawLine(rect.x, bottom, right, rect.y);

    if (context)
        context->SetAntialiasMode(antialias);
    return true;
}
