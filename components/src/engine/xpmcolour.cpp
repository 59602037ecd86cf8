#include "engine/xpmcolour.h"

#include <algorithm>
#include <cstring>

#include "engine/x11colours.h"

namespace {

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = LowerAscii(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

bool ParseHex(const std::string& digits, tvXpmColour& colour)
{
    const std::size_t perChannel = digits.size() / 3;
    if (digits.size() % 3 != 0 || perChannel < 1 || perChannel > 4)
        return false;
    unsigned char* channels[3] = {&colour.red, &colour.green, &colour.blue};
    for (std::size_t c = 0; c < 3; ++c)
    {
        unsigned value = 0;
        for (std::size_t i = 0; i < perChannel; ++i)
        {
            const int digit = HexDigit(digits[c * perChannel + i]);
            if (digit < 0)
                return false;
            value = value << 4 | static_cast<unsigned>(digit);
        }
        // The leading digits are the most significant bits.
        if (perChannel == 1)
            value *= 17;
        else
            value >>= 4 * (perChannel - 2);
        *channels[c] = static_cast<unsigned char>(value);
    }
    return true;
}

// Lower case without spaces, as the names are stored.
std::string Folded(const std::string& value)
{
    std::string folded;
    for (char c : value)
        if (c != ' ')
            folded += LowerAscii(c);
    return folded;
}

bool FindName(const std::string& folded, tvXpmColour& colour)
{
    const auto* end = std::end(tvX11Colours);
    const auto* found =
        std::lower_bound(std::begin(tvX11Colours), end, folded, [](const tvX11Colour& entry, const std::string& name) {
            return std::strcmp(entry.name, name.c_str()) < 0;
        });
    if (found == end || folded != found->name)
        return false;
    colour.red = found->red;
    colour.green = found->green;
    colour.blue = found->blue;
    return true;
}

} // namespace

bool tvParseXpmColour(const std::string& value, tvXpmColour& colour)
{
    colour = tvXpmColour();
    if (!value.empty() && value[0] == '#')
        return ParseHex(value.substr(1), colour);
    const std::string folded = Folded(value);
    if (folded == "none")
    {
        colour.transparent = true;
        return true;
    }
    return FindName(folded, colour);
}
