#include "effects.h"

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
{
}

wxEffects::wxEffects(const wxColour& highlight, const wxColour& lightShadow,
                     const wxColour& face, const wxColour& mediumShadow,
                     const wxColour& darkShadow)
    : m_highlightColour(highlight),
      m_lightShadow(lightShadow),
      m_faceColour(face),
      m_mediumShadow(mediumShadow),
      m_darkShadow(darkShadow)
{
}

void wxEffects::DrawSunkenEdge(wxDC& dc, const wxRect& rect, int)
{
    const int x = rect.x, y = rect.y, w = rect.width, h = rect.height;

    // DrawLine leaves out the end point, hence the odd-looking +1 extents.
    dc.SetPen(wxPen(m_mediumShadow));
    dc.DrawLine(x, y, x + w - 1, y);
    dc.DrawLine(x, y, x, y + h - 1);

    dc.SetPen(wxPen(m_darkShadow));
    dc.DrawLine(x + 1, y + 1, x + w - 2, y + 1);
    dc.DrawLine(x + 1, y + 1, x + 1, y + h - 1);

    dc.SetPen(wxPen(m_highlightColour));
    dc.DrawLine(x + w - 1, y, x + w - 1, y + h - 1);
    dc.DrawLine(x, y + h - 1, x + w, y + h - 1);

    dc.SetPen(wxPen(m_lightShadow));
    dc.DrawLine(x + w - 2, y + 1, x + w - 2, y + h - 2);
    dc.DrawLine(x + 1, y + h - 2, x + w - 1, y + h - 2);

    dc.SetPen(wxNullPen);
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
