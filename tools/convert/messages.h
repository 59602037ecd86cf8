#ifndef TAVOLUX_CONVERT_MESSAGES_H
#define TAVOLUX_CONVERT_MESSAGES_H

#include <string>

#include <wx/string.h>

#include "sizing.h"

namespace tavolux::cli {

// What the user is told about a file: the window's own words where the
// window meets the same situation.
extern const char* const kCouldNotLoad;
extern const char* const kCouldNotSave;
// For an output whose name is a symbolic link (tvCONVERT_OUTPUT_IS_LINK),
// after the output's name.
extern const char* const kOutputIsLink;
extern const char* const kSameType;
extern const char* const kNoSuchFile;
extern const char* const kCouldNotReadFolder;
extern const char* const kSkipped;

// For a source whose output would be the same file as other's.
std::string SameOutputMessage(const wxString& other, const wxString& destination);

// For a picture whose size option gives more pixels than are allowed.
std::string TooLargeMessage(const PixelSize& size);

} // namespace tavolux::cli

#endif
