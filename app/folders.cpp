#include "app/folders.h"

#include <cstdlib>

#include <wx/filefn.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

wxString apFindAppPath(const wxString& programPath, const wxString& cwd, const wxString& varName)
{
    if (!varName.empty())
    {
        // A folder, decoded as file names are: the C library's own decoding
        // fails on anything but ASCII in the "C" locale.
        const char* value = getenv(varName.utf8_str());
        if (value && *value)
            return wxString(value, *wxConvFileName);
    }

    if (wxIsAbsolutePath(programPath))
        return wxPathOnly(programPath);

    wxString joined = cwd;
    if (!joined.EndsWith(wxS("/")))
        joined += wxS("/");
    joined += programPath;
    if (wxFileExists(joined))
        return wxPathOnly(joined);

    wxPathList searchPath;
    searchPath.AddEnvList(wxS("PATH"));
    const wxString found = searchPath.FindAbsoluteValidPath(programPath);
    return found.empty() ? wxString() : wxPathOnly(found);
}

wxString apPicturesFolder()
{
    wxString folder;
    if (wxGetEnv(wxS("XDG_PICTURES_DIR"), &folder) && wxDirExists(folder))
        return folder;
    folder = wxStandardPaths::Get().GetUserDir(wxStandardPaths::Dir_Pictures);
    return !folder.empty() && wxDirExists(folder) ? folder : wxGetHomeDir();
}

wxString wxGetTempDir()
{
    for (const wxString name : {wxS("TMP"), wxS("TEMP")})
    {
        wxString value;
        if (wxGetEnv(name, &value) && !value.empty())
            return value;
    }
    return wxS("/tmp");
}
