#include "app/fontstrings.h"

#include <wx/tokenzr.h>

#include "app/stringhelpers.h"

wxString apFontToString(const wxFont& font)
{
    return wxString::Format(wxS("%d,%d,%d,%d,%d,%s"), font.GetPointSize(), static_cast<int>(font.GetFamily()),
                            static_cast<int>(font.GetStyle()), static_cast<int>(font.GetWeight()),
                            font.GetUnderlined() ? 1 : 0, font.GetFaceName());
}

wxFont apStringToFont(const wxString& text)
{
    int pointSize = 12;
    int family = wxFONTFAMILY_SWISS;
    int style = wxFONTSTYLE_NORMAL;
    int weight = 90; // the toolkit's legacy code for a normal weight
    int underline = 0;
    wxString faceName;

    wxStringTokenizer tokens(text, wxS(","));
    for (int index = 1; tokens.HasMoreTokens() && index <= 6; ++index)
    {
        const wxString token = tokens.GetNextToken();
        switch (index)
        {
        case 1:
            tvStringToInt(token, &pointSize);
            if (pointSize <= 7)
                pointSize = 8;
            else if (pointSize == 9)
                pointSize = 10;
            // The toolkit asserts on sizes it cannot scale; a damaged setting
            // gets the default size instead.
            else if (pointSize > 1000)
                pointSize = 12;
            break;
        case 2: tvStringToInt(token, &family); break;
        case 3: tvStringToInt(token, &style); break;
        case 4: tvStringToInt(token, &weight); break;
        case 5: tvStringToInt(token, &underline); break;
        case 6: faceName = token; break;
        }
    }

    // The toolkit asserts on weights it has no name for; a damaged setting
    // gets the normal weight instead.
    const bool legacyWeight = weight >= 90 && weight <= 92;
    const bool numericWeight = weight >= 100 && weight <= 1000 && weight % 100 == 0;
    if (!legacyWeight && !numericWeight)
        weight = 90;
    // Numbers that name no family or style are no values of those enums at
    // all; they get the defaults too.
    if (family < wxFONTFAMILY_DEFAULT || family > wxFONTFAMILY_TELETYPE)
        family = wxFONTFAMILY_SWISS;
    if (style != wxFONTSTYLE_NORMAL && style != wxFONTSTYLE_ITALIC && style != wxFONTSTYLE_SLANT)
        style = wxFONTSTYLE_NORMAL;

    return wxFont(pointSize, static_cast<wxFontFamily>(family), static_cast<wxFontStyle>(style),
                  static_cast<wxFontWeight>(weight), underline != 0, faceName, wxFONTENCODING_DEFAULT);
}
