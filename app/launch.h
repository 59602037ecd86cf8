#ifndef TAVOLUX_LAUNCH_H
#define TAVOLUX_LAUNCH_H

#include <wx/string.h>

// Opens the file in the application the desktop associates with its
// extension. Returns whether a process was started.
bool apInvokeAppForFile(const wxString& path);

#endif
