#include "messages.h"

#include "engine/imagereader.h"

namespace tavolux::cli {

const char* const kCouldNotLoad = "Sorry, could not load this image file.";
const char* const kCouldNotSave = "Sorry, could not save this file.";
const char* const kOutputIsLink = "Sorry, could not save this file. It is a symbolic link, so it was left alone.";
const char* const kSameType = "Please select an image type different from the current selection's type.";
const char* const kNoSuchFile = "Sorry, there is no such file or folder.";
const char* const kCouldNotReadFolder = "Sorry, could not read this folder.";
const char* const kSkipped = "skipped: the file exists (--force replaces it)";

std::string SameOutputMessage(const wxString& other, const wxString& destination)
{
    return "not converted: " + std::string(other.fn_str()) + " would be written to the same file, " +
           std::string(destination.fn_str());
}

std::string TooLargeMessage(const PixelSize& size)
{
    return "Sorry, the new size " + std::to_string(size.width) + "x" + std::to_string(size.height) + " is more than " +
           std::to_string(tvMAX_IMAGE_PIXELS) + " pixels.";
}

} // namespace tavolux::cli
