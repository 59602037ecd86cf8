#ifndef TAVOLUX_APUTILS_H
#define TAVOLUX_APUTILS_H

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/string.h>

class WXDLLIMPEXP_FWD_CORE wxNotebook;
class WXDLLIMPEXP_FWD_CORE wxSizer;
class WXDLLIMPEXP_FWD_CORE wxWindow;

// The folder the program was started from: the value of the environment
// variable varName when set, else the folder of programPath, made absolute
// from cwd or found on PATH. Empty when nothing is found.
wxString apFindAppPath(const wxString& programPath, const wxString& cwd, const wxString& varName);

// The toolkit bitmap type (wxBitmapType) that the path's extension names, or
// -1 when it names no image type the program handles. Only the name's
// extension counts, in any case; the file is never touched.
int apDetermineImageType(const wxString& path);

// Opens the file in the application the desktop associates with its
// extension. Returns whether a process was started.
bool apInvokeAppForFile(const wxString& path);

// Adds a context-help button, then a small spacer, to the sizer.
void apAddContextHelpButton(wxWindow* parent, wxSizer* sizer, int sizerFlags, int border);

// Colours as six upper-case hexadecimal digits RRGGBB; unreadable pairs
// read as 255.
wxString apColourToHexString(const wxColour& colour);
wxColour apHexStringToColour(const wxString& text);

// Fonts as "size,family,style,weight,underline,face".
wxString apFontToString(const wxFont& font);
wxFont apStringToFont(const wxString& text);

// Stores the decimal number at the start of text (as atoi reads it) in *value.
void tvStringToInt(const wxString& text, int* value);

// Index of the page with exactly this label, or -1.
int apFindNotebookPage(wxNotebook* notebook, const wxString& label);
wxWindow* apNotebookGetSelectedPage(wxNotebook* notebook);

// Whether pattern occurs in text; with wholeWord, only where it is not part
// of a longer alphanumeric run.
bool apMatchString(const wxString& text, const wxString& pattern, bool wholeWord);

// Strips white space from the start (mode bit 1) and end (mode bit 2); only
// line ends when lineEndsOnly is set.
wxString apStripWhitespace(const wxString& text, int mode, bool lineEndsOnly);

// The user's pictures folder: XDG_PICTURES_DIR from the environment or the
// desktop's user-dirs file, else the home folder.
wxString apPicturesFolder();

// TMP, else TEMP, else "/tmp".
wxString wxGetTempDir();

#endif
