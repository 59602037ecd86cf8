#ifndef TAVOLUX_CONVERT_MESSAGES_H
#define TAVOLUX_CONVERT_MESSAGES_H

#include <cstdint>
#include <string>

#include <wx/string.h>

#include "engine/convertfile.h"
#include "engine/targetsize.h"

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

// For a source whose output would replace other, which is converted too.
std::string ReplacesSourceMessage(const wxString& other);

// For a picture whose size option gives more pixels than are allowed, or
// a pixel array of more bytes.
std::string TooLargeMessage(const tvPixelSize& size, const tvConversionSettings& settings);

// For a pixel array whose data at size would take more bytes than allowed.
std::string PixelArrayTooLargeMessage(const tvPixelSize& size, std::uint64_t bytes);

} // namespace tavolux::cli

#endif
