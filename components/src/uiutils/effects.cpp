#include "uiutils/effects.h"

#include <cstdlib>

#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/gdicmn.h>
#include <wx/settings.h>

wxIMPLEMENT_CLASS(wxEffects, wxObject);

wxEffects::wxEffects()
    : m_highlightColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT)),
      m_lightShadow(wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT)),
      m_faceColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)),
      m_mediumShadow(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)),
      m_darkShadow(wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW))
{}

wxEffects::wxEffects(const wxColour& highlight, const wxColour& lightShadow, const wxColour& face,
                     const wxColour& mediumShadow, const wxColour& darkShadow)
    : m_highlightColour(highlight),
      m_lightShadow(lightShadow),
      m_faceColour(face),
      m_mediumShadow(mediumShadow),
      m_darkShadow(darkShadow)
{}

namespace {

// Paints what DrawLine is documented to paint for a horizontal or vertical
// line: (x1, y1) up to but not including (x2, y2). GTK strokes lines through
// cairo with round caps and antialiasing, which blurs the corners and paints
// past the end point, one pixel outside the frame; filled one-pixel-wide
// rectangles come out exact.
void FillLine(wxDC& dc, int x1, int y1, int x2, int y2)
{
    if (y1 == y2 && x1 != x2)
        dc.DrawRectangle(x1 < x2 ? x1 : x2 + 1, y1, std::abs(x2 - x1), 1);
    else if (x1 == x2 && y1 != y2)
        dc.DrawRectangle(x1, y1 < y2 ? y1 : y2 + 1, 1, std::abs(y2 - y1));
}

} // namespace

void wxEffects::DrawSunkenEdge(wxDC& dc, const wxRect& rect, int)
{
    const int x = rect.x, y = rect.y, w = rect.width, h = rect.height;
    wxDCPenChanger restorePen(dc, *wxTRANSPARENT_PEN);
    wxDCBrushChanger restoreBrush(dc, wxBrush(m_mediumShadow));

    // End points are left out, hence the odd-looking +1 extents.
    FillLine(dc, x, y, x + w - 1, y);
    FillLine(dc, x, y, x, y + h - 1);

    dc.SetBrush(wxBrush(m_darkShadow));
    FillLine(dc, x + 1, y + 1, x + w - 2, y + 1);
    FillLine(dc, x + 1, y + 1, x + 1, y + h - 1);

    dc.SetBrush(wxBrush(m_highlightColour));
    FillLine(dc, x + w - 1, y, x + w - 1, y + h - 1);
    FillLine(dc, x, y + h - 1, x + w, y + h - 1);

    dc.SetBrush(wxBrush(m_lightShadow));
    FillLine(dc, x + w - 2, y + 1, x + w - 2, y + h - 2);
    FillLine(dc, x + 1, y + h - 2, x + w - 1, y + h - 2);
}

bool wxEffects::TileBitmap(const wxRect& rect, wxDC& dc, const wxBitmap& bitmap)
{
    const int width = bitmap.GetWidth();
    const int height = bitmap.GetHeight();
    if (width <= 0 || height <= 0)
        return true;

    wxMemoryDC memDC;
    memDC.SelectObjectAsSource(bitmap);

#if wxUSE_PALETTE
    static const bool lowColourDisplay = wxDisplayDepth() <= 15;
    const bool usePalette = bitmap.GetPalette() && lowColourDisplay;
    if (usePalette)
    {
        memDC.SetPalette(*bitmap.GetPalette());
        dc.SetPalette(*bitmap.GetPalette());
    }
#endif

    for (int x = rect.x; x < rect.x + rect.width; x += width)
        for (int y = rect.y; y < rect.y + rect.height; y += height)
            dc.Blit(x, y, width, height, &memDC, 0, 0, wxCOPY, false);

    memDC.SelectObject(wxNullBitmap);

#if wxUSE_PALETTE
    if (usePalette)
    {
        memDC.SetPalette(wxNullPalette);
        dc.SetPalette(wxNullPalette);
    }
#endif
    return true;
}
