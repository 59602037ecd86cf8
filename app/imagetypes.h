#ifndef TAVOLUX_IMAGETYPES_H
#define TAVOLUX_IMAGETYPES_H

#include <wx/string.h>

// The image type of the file at path (a wxBitmapType, or one of the
// engine's codes for the types the toolkit lacks), or -1 when it is no
// picture the program reads: by its content first, then by its extension,
// as everywhere in the program (tvDetectImageType).
int apDetermineImageType(const wxString& path);

#endif
