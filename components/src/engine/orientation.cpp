#include "engine/orientation.h"

wxSize tvUprightSize(const wxSize& stored, int orientation)
{
    return orientation >= 5 && orientation <= 8 ? wxSize(stored.y, stored.x) : stored;
}

void tvTurnUpright(wxImage& image, int orientation)
{
    switch (orientation)
    {
    case 2: image = image.Mirror(true); break;
    case 3: image = image.Rotate180(); break;
    case 4: image = image.Mirror(false); break;
    case 5: image = image.Rotate90(true).Mirror(true); break;
    case 6: image = image.Rotate90(true); break;
    case 7: image = image.Rotate90(false).Mirror(true); break;
    case 8: image = image.Rotate90(false); break;
    default: break;
    }
}
