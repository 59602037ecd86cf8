#include "app/imagetypes.h"

#include "engine/imagetype.h"

// The program and the file browser share one table of types.
int apDetermineImageType(const wxString& path)
{
    return wxDetermineImageType(path);
}
