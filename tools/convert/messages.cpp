#include "messages.h"

#include "engine/imagereader.h"
#include "engine/pixelarray.h"
#include "engine/pixelarraytext.h"
#include "engine/pixelpacker.h"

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

std::string ReplacesSourceMessage(const wxString& other)
{
    return "not converted: its output would replace " + std::string(other.fn_str()) + ", which is converted too";
}

std::string TooLargeMessage(const tvPixelSize& size, const tvConversionSettings& settings)
{
    tvPixelArrayOutput output;
    if (tvIsConvertibleSize(size) && tvPixelArrayOutputOf(settings.typeName, output))
        return PixelArrayTooLargeMessage(
            size,
            tvPixelArrayBytes(wxSize(static_cast<int>(size.width), static_cast<int>(size.height)), settings.pixels));
    return "Sorry, the new size " + std::to_string(size.width) + "x" + std::to_string(size.height) + " is more than " +
           std::to_string(tvMAX_IMAGE_PIXELS) + " pixels.";
}

std::string PixelArrayTooLargeMessage(const tvPixelSize& size, std::uint64_t bytes)
{
    return "Sorry, at the new size " + std::to_string(size.width) + "x" + std::to_string(size.height) +
           " the pixel array would take " + std::to_string(bytes) + " bytes, more than " +
           std::to_string(tvMAX_PIXEL_ARRAY_BYTES) + ".";
}

} // namespace tavolux::cli
