#ifndef TAVOLUX_TESTENV_H
#define TAVOLUX_TESTENV_H

#include <functional>
#include <ostream>
#include <set>
#include <string>

#include <wx/string.h>

class WXDLLIMPEXP_FWD_CORE wxCheckBox;
class WXDLLIMPEXP_FWD_CORE wxTopLevelWindow;
class WXDLLIMPEXP_FWD_CORE wxWindow;

// Readable strings in failure messages.
inline void PrintTo(const wxString& text, std::ostream* out)
{
    *out << '"' << text.utf8_string() << '"';
}

// Lets the toolkit handle events until condition holds or about ten seconds
// have passed; returns the condition's final value. For effects the window
// system delivers asynchronously (mapping, resizing, window state).
bool WaitFor(const std::function<bool()>& condition);

// Waits until the window manager has focused window (or iconized it), so
// its geometry has settled. Tests share one display: another program's new
// window may take the focus, so the window asks for it back now and then.
bool WaitUntilActive(wxTopLevelWindow* window);

// Waits until child lies on screen where its parent puts it and frame has
// held still for a while: children report screen positions only once
// realized, and the window manager moves a new frame when it decorates it.
bool WaitUntilPlaced(wxWindow* frame, wxWindow* child);

// Ticks or clears a check box as a click does, sending its event.
void ClickCheckBox(wxCheckBox* box, bool checked);

// Registers the toolkit's image handlers unless that was done already: the
// application does it in OnInit, which tests skip.
void EnsureImageHandlers();

// The temporary home folder of this test process.
wxString TestHome();

// A new empty folder inside the temporary home.
wxString MakeTestDir(const wxString& prefix = wxS("dir"));

// Writes text to a file (creating folders as needed); false on failure.
bool WriteTextFile(const wxString& path, const std::string& bytes);

// The names of the files directly in folder, hidden ones too.
std::set<wxString> FileNamesIn(const wxString& folder);

// The whole content of a file, or an empty string.
std::string ReadTextFile(const wxString& path);

// The per-user configuration file of the application named appName.
wxString ConfigFilePath(const wxString& appName = wxS("Tavolux"));

// The value stored under key in the per-user configuration file of
// "Tavolux", read without expanding anything; kAbsent when there is none.
extern const char* const kAbsent;
wxString ReadConfigValue(const wxString& key);

#endif
