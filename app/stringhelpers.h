#ifndef TAVOLUX_STRINGHELPERS_H
#define TAVOLUX_STRINGHELPERS_H

#include <cstdint>

#include <wx/string.h>

// Stores the decimal number at the start of text (as atoi reads it) in *value.
void tvStringToInt(const wxString& text, int* value);

// Whether pattern occurs in text; with wholeWord, only where it is not part
// of a longer alphanumeric run.
bool apMatchString(const wxString& text, const wxString& pattern, bool wholeWord);

// Strips white space from the start (mode bit 1) and end (mode bit 2); only
// line ends when lineEndsOnly is set.
wxString apStripWhitespace(const wxString& text, int mode, bool lineEndsOnly);

// 134217728 as "134,217,728": long numbers in messages are read in groups.
wxString apGroupedDigits(std::uint64_t number);

#endif
