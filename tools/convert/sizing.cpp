#include "sizing.h"

#include <algorithm>
#include <cstdint>

#include "engine/imagereader.h"

namespace tavolux::cli {

namespace {

// numerator / denominator rounded to the nearest, halves up; at least 1.
int RoundedQuotient(std::uint64_t numerator, std::uint64_t denominator)
{
    const std::uint64_t rounded = (2 * numerator + denominator) / (2 * denominator);
    return static_cast<int>(std::max<std::uint64_t>(rounded, 1));
}

} // namespace

wxSize ResolveSize(const SizeRequest& request, const wxSize& original)
{
    const std::uint64_t width = original.x, height = original.y;
    switch (request.kind)
    {
    case SizeRequest::Kind::Original: return original;
    case SizeRequest::Kind::Exact: return request.value;
    case SizeRequest::Kind::Width: return wxSize(request.value.x, RoundedQuotient(request.value.x * height, width));
    case SizeRequest::Kind::Height: return wxSize(RoundedQuotient(request.value.y * width, height), request.value.y);
    case SizeRequest::Kind::Fit:
    {
        const std::uint64_t boxWidth = request.value.x, boxHeight = request.value.y;
        // boxWidth / width <= boxHeight / height without floating point: the
        // smaller scale decides, and the other side, rounded, stays inside.
        if (boxWidth * height <= boxHeight * width)
            return wxSize(request.value.x, RoundedQuotient(boxWidth * height, width));
        return wxSize(RoundedQuotient(boxHeight * width, height), request.value.y);
    }
    }
    return original;
}

bool ParseCount(const std::string& text, long max, long& value)
{
    if (text.empty() || text.size() > 10 || !std::all_of(text.begin(), text.end(), [](char c) {
            return c >= '0' && c <= '9';
        }))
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
