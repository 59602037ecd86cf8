#ifndef TAVOLUX_FOLDERS_H
#define TAVOLUX_FOLDERS_H

#include <wx/string.h>

// The folder the program was started from: the value of the environment
// variable varName when set, else the folder of programPath, made absolute
// from cwd or found on PATH. Empty when nothing is found.
wxString apFindAppPath(const wxString& programPath, const wxString& cwd, const wxString& varName);

// The user's pictures folder: XDG_PICTURES_DIR from the environment or the
// desktop's user-dirs file, else the home folder.
wxString apPicturesFolder();

// TMP, else TEMP, else "/tmp".
wxString wxGetTempDir();

#endif
