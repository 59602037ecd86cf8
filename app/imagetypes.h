#ifndef TAVOLUX_IMAGETYPES_H
#define TAVOLUX_IMAGETYPES_H

#include <wx/string.h>

// The toolkit bitmap type (wxBitmapType) that the path's extension names, or
// -1 when it names no image type the program handles. Only the name's
// extension counts, in any case; the file is never touched.
int apDetermineImageType(const wxString& path);

#endif
