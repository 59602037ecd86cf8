#ifndef TAVOLUX_CONVERT_MESSAGES_H
#define TAVOLUX_CONVERT_MESSAGES_H

#include <string>

#include <wx/string.h>

#include "engine/targetsize.h"

namespace tavolux::cli {

// What the user is told about a file: the window's own words where the
// window meets the same situation.
extern const char* const kCouldNotLoad;
extern const char* const kCouldNotSave;
extern const char* const kSameType;
extern const char* const kNoSuchFile;
extern const char* const kCouldNotReadFolder;
extern const char* const kSkipped;

// For a source whose output would be the same file as other's.
std::string SameOutputMessage(const wxString& other, const wxString& destination);

// For a source whose output would replace other, which is converted too.
std::string ReplacesSourceMessage(const wxString& other);

// For a picture whose size option gives more pixels than are allowed.
std::string TooLargeMessage(const tvPixelSize& size);

} // namespace tavolux::cli

#endif
