#ifndef TAVOLUX_ENGINE_ORIENTATION_H
#define TAVOLUX_ENGINE_ORIENTATION_H

#include <wx/gdicmn.h>
#include <wx/image.h>

// Orientations as EXIF and XMP number them: how the stored picture must be
// turned to stand upright. 1 is as stored; 2 mirrored left to right; 3
// turned half round; 4 mirrored top to bottom; 5 mirrored along the
// top-left to bottom-right diagonal; 6 turned a quarter clockwise; 7
// mirrored along the other diagonal; 8 turned a quarter anticlockwise.
// Other values count as 1.

// The size of the stored picture once upright: orientations 5 to 8 swap
// width and height.
wxSize tvUprightSize(const wxSize& stored, int orientation);

// Turns image upright.
void tvTurnUpright(wxImage& image, int orientation);

#endif
