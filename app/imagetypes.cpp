#include "app/imagetypes.h"

#include "engine/imagetype.h"

// The program, the browser and tavolux-convert decide alike.
int apDetermineImageType(const wxString& path)
{
    return wxDetermineImageType(path);
}
