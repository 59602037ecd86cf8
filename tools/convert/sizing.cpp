#include "sizing.h"

#include <algorithm>
#include <cstdint>

#include "engine/imagereader.h"

namespace tavolux::cli {

bool ParseCount(const std::string& text, long max, long& value)
{
    if (text.empty() || text.size() > 10 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const long parsed = std::stol(text);
    if (parsed < 1 || parsed > max)
        return false;
    value = parsed;
    return true;
}

bool ParseBox(const std::string& text, wxSize& box, std::string& message)
{
    const std::string::size_type cross = text.find_first_of("xX");
    long width = 0, height = 0;
    const long maxSide = static_cast<long>(tvMAX_IMAGE_PIXELS);
    if (cross == std::string::npos || !ParseCount(text.substr(0, cross), maxSide, width) ||
        !ParseCount(text.substr(cross + 1), maxSide, height))
    {
        message = "'" + text + "' is not a size: write WIDTHxHEIGHT, both whole numbers of at least 1";
        return false;
    }
    if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > tvMAX_IMAGE_PIXELS)
    {
        message = "'" + text + "' is more than " + std::to_string(tvMAX_IMAGE_PIXELS) + " pixels";
        return false;
    }
    box = wxSize(static_cast<int>(width), static_cast<int>(height));
    return true;
}

} // namespace tavolux::cli
