#ifndef TAVOLUX_IMAGETYPE_H
#define TAVOLUX_IMAGETYPE_H

#include <wx/string.h>

// The toolkit bitmap type (wxBitmapType) that a path's extension names, or
// -1 when it names no image type the browser previews. Only the last path
// component counts; case is ignored; the file is never touched.
int wxDetermineImageType(const wxString& path);

#endif
