#include "fileutils.h"

bool FileUtilities::SplitPath(const wxString& path, wxString* folder, wxString* name,
                              wxString* extension, wxPathFormat format)
{
    wxFileName::SplitPath(path, folder, name, extension, format);

    if (extension && extension->find_first_of(wxS("\" -")) != wxString::npos)
        extension->clear();

    return true;
}

bool FileUtilities::StripExtension(wxString& path, const wxString& extensions)
{
    wxString extension;
    wxFileName::SplitPath(path, nullptr, nullptr, &extension, wxPATH_NATIVE);
    if (extension.empty())
        return false;

    if (!extensions.empty() && extensions.Find(extension) == wxNOT_FOUND)
        return false;

    path.RemoveLast(extension.length() + 1);
    return true;
}
