#ifndef TAVOLUX_FILEUTILS_H
#define TAVOLUX_FILEUTILS_H

#include <wx/filename.h>
#include <wx/string.h>

// Path and file helpers shared by the application and the components.
class FileUtilities
{
public:
    // Splits like wxFileName::SplitPath, but an extension holding a double
    // quote, a space or a hyphen is no extension at all: it is emptied.
    // Any output pointer may be null. Always returns true.
    static bool SplitPath(const wxString& path, wxString* folder, wxString* name,
                          wxString* extension, wxPathFormat format = wxPATH_NATIVE);

    // Removes the dot and the extension from path when the extension occurs
    // in extensions (a plain substring search) or when extensions is empty.
    // Returns whether something was removed.
    static bool StripExtension(wxString& path, const wxString& extensions);
};

#endif
