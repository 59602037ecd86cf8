#include "support/testenv.h"

#include <fstream>
#include <sstream>
#include <vector>

#include <stdlib.h>

#include <wx/dir.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/window.h>

bool WaitFor(const std::function<bool()>& condition)
{
    for (int attempt = 0; attempt < 500; ++attempt)
    {
        if (condition())
            return true;
        wxYield();
        wxMilliSleep(20);
    }
    return condition();
}

bool WaitUntilActive(wxTopLevelWindow* window)
{
    int attempt = 0;
    return WaitFor([window, &attempt] {
        if (window->IsActive() || window->IsIconized())
            return true;
        if (++attempt % 100 == 0)
            window->Raise();
        return false;
    });
}

bool WaitUntilPlaced(wxWindow* frame, wxWindow* child)
{
    wxPoint last = wxDefaultPosition;
    int still = 0;
    return WaitFor([&] {
        const wxPoint origin = frame->ClientToScreen(wxPoint(0, 0));
        const bool placed = frame->IsShownOnScreen() && child->ClientToScreen(wxPoint(0, 0)) ==
                                                            child->GetParent()->ClientToScreen(child->GetPosition());
        still = placed && origin == last ? still + 1 : 0;
        last = origin;
        return still >= 5;
    });
}

void ClickCheckBox(wxCheckBox* box, bool checked)
{
    box->SetValue(checked);
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetEventObject(box);
    event.SetInt(checked);
    box->GetEventHandler()->ProcessEvent(event);
}

void EnsureImageHandlers()
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxInitAllImageHandlers();
}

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
    // Opened as the program opens files, so that names which are not UTF-8
    // keep their bytes.
    std::ofstream out(static_cast<const char*>(path.fn_str()), std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
}

std::set<wxString> FileNamesIn(const wxString& folder)
{
    std::set<wxString> names;
    wxDir dir(folder);
    wxString name;
    for (bool found = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); found; found = dir.GetNext(&name))
        names.insert(name);
    return names;
}

std::string ReadTextFile(const wxString& path)
{
    std::ifstream in(static_cast<const char*>(path.fn_str()), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

wxString ConfigFilePath(const wxString& appName)
{
    return TestHome() + wxS("/.") + appName;
}

const char* const kAbsent = "<absent>";

wxString ReadConfigValue(const wxString& key)
{
    // Tests feed the file damaged content on purpose.
    wxLogNull quiet;
    const wxAssertHandler_t handler = wxSetAssertHandler(nullptr);
    // The file is UTF-8; a byte that is not stays apart instead of turning
    // the whole file into Latin-1.
    wxFileConfig config(wxS("Tavolux"), wxS("Quendrith Software"), ConfigFilePath(), wxEmptyString,
                        wxCONFIG_USE_LOCAL_FILE, wxMBConvUTF8(wxMBConvUTF8::MAP_INVALID_UTF8_TO_PUA));
    config.SetExpandEnvVars(false);
    wxString value = kAbsent;
    config.Read(key, &value);
    wxSetAssertHandler(handler);
    return value;
}
