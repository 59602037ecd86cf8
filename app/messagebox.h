#ifndef TAVOLUX_MESSAGEBOX_H
#define TAVOLUX_MESSAGEBOX_H

#include <wx/string.h>

class WXDLLIMPEXP_FWD_CORE wxWindow;

// Shows text in a modal box captioned "Message", with an OK button, over
// parent's top-level window.
void apShowMessage(const wxString& text, wxWindow* parent);

// Asks question in a modal box like apShowMessage's, with the buttons
// "Save" and "Discard"; whether the user chose to save.
bool apAskToSave(const wxString& question, wxWindow* parent);

// Asks question in a modal box like apShowMessage's, with the buttons
// "Replace", "Skip" and "Cancel"; wxID_YES, wxID_NO or wxID_CANCEL.
int apAskReplaceOrSkip(const wxString& question, wxWindow* parent);

// The words for a picture that cannot be read, and for a file that cannot
// be written, wherever the window meets them.
wxString apCouldNotLoadMessage();
wxString apCouldNotSaveMessage();
// For a new file whose name is taken by a symbolic link, which conversions
// never write through.
wxString apOutputIsLinkMessage(const wxString& destination);

#endif
