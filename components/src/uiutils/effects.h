#ifndef TAVOLUX_EFFECTS_H
#define TAVOLUX_EFFECTS_H

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/object.h>

// Draws 3D edges and tiles bitmaps in the system's 3D colours. Colours are
// taken when the object is made, so make one per drawing operation.
class wxEffects : public wxObject
{
public:
    wxEffects();
    wxEffects(const wxColour& highlight, const wxColour& lightShadow, const wxColour& face,
              const wxColour& mediumShadow, const wxColour& darkShadow);

    const wxColour& GetHighlightColour() const { return m_highlightColour; }
    const wxColour& GetLightShadow() const { return m_lightShadow; }
    const wxColour& GetFaceColour() const { return m_faceColour; }
    const wxColour& GetMediumShadow() const { return m_mediumShadow; }
    const wxColour& GetDarkShadow() const { return m_darkShadow; }

    // A two-pixel sunken frame just inside rect; borderSize is not used.
    void DrawSunkenEdge(wxDC& dc, const wxRect& rect, int borderSize = 1);

    // Fills rect with copies of bitmap, starting at its top-left corner.
    bool TileBitmap(const wxRect& rect, wxDC& dc, const wxBitmap& bitmap);

private:
    wxColour m_highlightColour;
    wxColour m_lightShadow;
    wxColour m_faceColour;
    wxColour m_mediumShadow;
    wxColour m_darkShadow;

    wxDECLARE_CLASS(wxEffects);
};

#endif
