#ifndef TAVOLUX_TESTENV_H
#define TAVOLUX_TESTENV_H

#include <string>

#include <wx/string.h>

// The temporary home folder of this test process.
wxString TestHome();

// A new empty folder inside the temporary home.
wxString MakeTestDir(const wxString& prefix = wxS("dir"));

// Writes text to a file (creating folders as needed); false on failure.
bool WriteTextFile(const wxString& path, const std::string& bytes);

// The whole content of a file, or an empty string.
std::string ReadTextFile(const wxString& path);

// The per-user configuration file of the application named appName.
wxString ConfigFilePath(const wxString& appName = wxS("Tavolux"));

#endif
