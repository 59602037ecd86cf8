#include "engine/imagetype.h"

#include <wx/filename.h>
#include <wx/gdicmn.h>

int wxDetermineImageType(const wxString& path)
{
    wxString extension;
    wxFileName::SplitPath(path, nullptr, nullptr, &extension, wxPATH_NATIVE);
    extension.MakeLower();

    static const struct
    {
        const char* extension;
        wxBitmapType type;
    } kTypes[] = {
        {"jpg", wxBITMAP_TYPE_JPEG}, {"jpeg", wxBITMAP_TYPE_JPEG}, {"tif", wxBITMAP_TYPE_TIFF},
        {"tiff", wxBITMAP_TYPE_TIFF}, {"gif", wxBITMAP_TYPE_GIF},   {"bmp", wxBITMAP_TYPE_BMP},
        {"png", wxBITMAP_TYPE_PNG},   {"pnm", wxBITMAP_TYPE_PNM},   {"pcx", wxBITMAP_TYPE_PCX},
        {"xpm", wxBITMAP_TYPE_XPM},
    };
    for (const auto& entry : kTypes)
        if (extension == entry.extension)
            return entry.type;
    return -1;
}
