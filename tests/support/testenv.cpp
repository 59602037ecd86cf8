#include "testenv.h"

#include <fstream>
#include <sstream>
#include <vector>

#include <stdlib.h>

#include <wx/filename.h>
#include <wx/utils.h>

wxString TestHome()
{
    wxString home;
    wxGetEnv(wxS("HOME"), &home);
    return home;
}

wxString MakeTestDir(const wxString& prefix)
{
    const std::string pattern = (TestHome() + wxS("/") + prefix + wxS("-XXXXXX")).utf8_string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data()))
        return wxString();
    return wxString::FromUTF8(buffer.data());
}

bool WriteTextFile(const wxString& path, const std::string& bytes)
{
    wxFileName::Mkdir(wxPathOnly(path), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    std::ofstream out(path.utf8_string(), std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
}

std::string ReadTextFile(const wxString& path)
{
    std::ifstream in(path.utf8_string(), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

wxString ConfigFilePath(const wxString& appName)
{
    return TestHome() + wxS("/.") + appName;
}
