#include "engine/pixelformat.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

const tvPixelFormatTraits kTraits[] = {
    // name, bits, word bytes, colour, grey, alpha only, indexed, alpha
    {"rgb565", 16, 2, true, false, false, false, false},  {"bgr565", 16, 2, true, false, false, false, false},
    {"rgb888", 24, 3, true, false, false, false, false},  {"bgr888", 24, 3, true, false, false, false, false},
    {"argb8888", 32, 4, true, false, false, false, true}, {"rgba8888", 32, 4, true, false, false, false, true},
    {"bgra8888", 32, 4, true, false, false, false, true}, {"xrgb8888", 32, 4, true, false, false, false, false},
    {"rgb565a8", 16, 2, true, false, false, false, true}, {"rgb332", 8, 0, true, false, false, false, false},
    {"grey8", 8, 0, false, true, false, false, false},    {"grey4", 4, 0, false, true, false, false, false},
    {"grey2", 2, 0, false, true, false, false, false},    {"grey1", 1, 0, false, true, false, false, false},
    {"alpha8", 8, 0, false, false, true, false, true},    {"alpha4", 4, 0, false, false, true, false, true},
    {"alpha1", 1, 0, false, false, true, false, true},    {"indexed8", 8, 0, false, false, false, true, false},
    {"indexed4", 4, 0, false, false, false, true, false}, {"indexed2", 2, 0, false, false, false, true, false},
    {"indexed1", 1, 0, false, false, false, true, false},
};

constexpr int kFormatCount = sizeof kTraits / sizeof kTraits[0];

// The names of an enumeration's values, in its order.
template <typename Enum>
struct Names
{
    std::vector<const char*> names;

    const char* Of(Enum value) const { return names[static_cast<std::size_t>(value)]; }
    bool Parse(const std::string& text, Enum& value) const
    {
        for (std::size_t index = 0; index < names.size(); ++index)
            if (text == names[index])
            {
                value = static_cast<Enum>(index);
                return true;
            }
        return false;
    }
    std::vector<std::string> All() const { return std::vector<std::string>(names.begin(), names.end()); }
};

const Names<tvByteOrder> kByteOrders{{"little", "big"}};
const Names<tvBitOrder> kBitOrders{{"auto", "msb-first", "lsb-first"}};
const Names<tvPixelLayout> kLayouts{{"rows", "vertical-pages"}};
const Names<tvDithering> kDitherings{{"none", "floyd-steinberg", "ordered"}};
const Names<tvAlphaHandling> kAlphaHandlings{{"keep", "flatten"}};
const Names<tvPixelCompression> kCompressions{{"none", "rle", "lz4"}};
const Names<bool> kYesNo{{"no", "yes"}};

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// "gray" is accepted for "grey".
bool ParseFormat(std::string text, tvPixelFormat& format)
{
    text = Lower(text);
    if (text.compare(0, 4, "gray") == 0)
        text.replace(0, 4, "grey");
    for (int index = 0; index < kFormatCount; ++index)
        if (text == kTraits[index].name)
        {
            format = static_cast<tvPixelFormat>(index);
            return true;
        }
    return false;
}

std::string Join(const std::vector<std::string>& values)
{
    std::string text;
    for (std::size_t index = 0; index < values.size(); ++index)
        text += (index == 0 ? "" : index + 1 == values.size() ? " or " : ", ") + values[index];
    return text;
}

// Decimal digits alone, from low to high.
bool ParseNumber(const std::string& text, int low, int high, int& value)
{
    if (text.empty() || text.size() > 6 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const int parsed = std::stoi(text);
    if (parsed < low || parsed > high)
        return false;
    value = parsed;
    return true;
}

bool IsPowerOfTwo(int value)
{
    return value > 0 && (value & (value - 1)) == 0;
}

// RRGGBB in hexadecimal digits, with or without a leading '#'.
bool ParseColour(const std::string& text, std::uint32_t& colour)
{
    const std::string digits = !text.empty() && text[0] == '#' ? text.substr(1) : text;
    if (digits.size() != 6 || !std::all_of(digits.begin(), digits.end(),
                                           [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }))
        return false;
    colour = static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16));
    return true;
}

std::string ColourText(std::uint32_t colour)
{
    char text[8];
    std::snprintf(text, sizeof text, "%06x", static_cast<unsigned>(colour & 0xffffff));
    return text;
}

// Text that stays on its line of C.
bool IsPrintable(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) {
        const unsigned char byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte != 0x7f;
    });
}

std::vector<std::string> FormatNames(bool paletteOnly)
{
    std::vector<std::string> names;
    for (tvPixelFormat format : tvPixelFormats())
        if (!paletteOnly || tvIsPaletteEntryFormat(format))
            names.push_back(tvTraitsOf(format).name);
    return names;
}

template <typename Enum>
bool ParseInto(const Names<Enum>& names, const std::string& text, Enum& value, std::string& expected)
{
    expected = Join(names.All());
    return names.Parse(text, value);
}

bool ParseFormatInto(const std::string& text, bool paletteOnly, tvPixelFormat& format, std::string& expected)
{
    expected = Join(FormatNames(paletteOnly));
    tvPixelFormat parsed;
    if (!ParseFormat(text, parsed) || (paletteOnly && !tvIsPaletteEntryFormat(parsed)))
        return false;
    format = parsed;
    return true;
}

} // namespace

const tvPixelFormatTraits& tvTraitsOf(tvPixelFormat format)
{
    return kTraits[static_cast<int>(format)];
}

bool tvFormatKeepsAlpha(const tvPixelFormatSpec& spec)
{
    const tvPixelFormatTraits& traits = tvTraitsOf(spec.format);
    if (traits.alphaOnly)
        return true;
    if (spec.alpha == tvAlphaHandling::Flatten)
        return false;
    return traits.indexed ? tvTraitsOf(spec.paletteFormat).alpha : traits.alpha;
}

bool tvIsPaletteEntryFormat(tvPixelFormat format)
{
    return tvTraitsOf(format).wordBytes > 0 && format != tvPixelFormat::RGB565A8;
}

tvBitOrder tvEffectiveBitOrder(const tvPixelFormatSpec& spec)
{
    if (spec.bitOrder != tvBitOrder::Auto)
        return spec.bitOrder;
    return spec.layout == tvPixelLayout::VerticalPages ? tvBitOrder::LsbFirst : tvBitOrder::MsbFirst;
}

std::vector<tvPixelFormat> tvPixelFormats()
{
    std::vector<tvPixelFormat> formats;
    for (int index = 0; index < kFormatCount; ++index)
        formats.push_back(static_cast<tvPixelFormat>(index));
    return formats;
}

bool tvCheckPixelFormatSpec(const tvPixelFormatSpec& spec, std::string& problem)
{
    const tvPixelFormatTraits& traits = tvTraitsOf(spec.format);
    const std::string format = traits.name;
    if (spec.layout == tvPixelLayout::VerticalPages && traits.bitsPerPixel != 1)
        problem = "vertical pages are for 1-bit formats (grey1, alpha1, indexed1), not " + format;
    else if (spec.words && (traits.wordBytes != 2 && traits.wordBytes != 4))
        problem = "uint16_t or uint32_t elements need pixels of 16 or 32 bits, not " + format;
    else if (spec.words && spec.format == tvPixelFormat::RGB565A8)
        problem = "uint16_t or uint32_t elements cannot hold the two planes of rgb565a8";
    else if (spec.words && spec.compression != tvPixelCompression::None)
        problem = "uint16_t or uint32_t elements cannot hold compressed data, which is bytes";
    else if (spec.alpha == tvAlphaHandling::Flatten && traits.alphaOnly)
        problem = "flattening leaves nothing of " + format + ", which holds alpha alone";
    else if (!tvIsPaletteEntryFormat(spec.paletteFormat))
        problem = std::string(tvTraitsOf(spec.paletteFormat).name) + " cannot hold palette entries";
    else if (!IsPowerOfTwo(spec.strideAlign) || spec.strideAlign > 256)
        problem = "the stride alignment must be a power of two from 1 to 256";
    else if (spec.threshold < 1 || spec.threshold > 255)
        problem = "the threshold must be from 1 to 255";
    else if (spec.perLine < 0 || spec.perLine > 1024)
        problem = "the elements a line must be from 1 to 1024";
    else if (!IsPrintable(spec.attribute))
        problem = "the attribute must stay on one line";
    else
        return true;
    return false;
}

std::vector<std::pair<std::string, std::string>> tvPixelFormatSpecEntries(const tvPixelFormatSpec& spec)
{
    return {
        {"pixel-format", tvTraitsOf(spec.format).name},
        {"byte-order", kByteOrders.Of(spec.byteOrder)},
        {"bit-order", kBitOrders.Of(spec.bitOrder)},
        {"layout", kLayouts.Of(spec.layout)},
        {"stride-align", std::to_string(spec.strideAlign)},
        {"dither", kDitherings.Of(spec.dithering)},
        {"threshold", std::to_string(spec.threshold)},
        {"alpha", kAlphaHandlings.Of(spec.alpha)},
        {"background", ColourText(spec.background)},
        {"palette-format", tvTraitsOf(spec.paletteFormat).name},
        {"compress", kCompressions.Of(spec.compression)},
        {"name", spec.name},
        {"attribute", spec.attribute},
        {"words", kYesNo.Of(spec.words)},
        {"per-line", spec.perLine == 0 ? std::string("auto") : std::to_string(spec.perLine)},
    };
}

bool tvSetPixelFormatSpecEntry(tvPixelFormatSpec& spec, const std::string& key, const std::string& value,
                               std::string& problem)
{
    tvPixelFormatSpec changed = spec;
    const std::string lower = Lower(value);
    std::string expected;
    bool ok = false;
    if (key == "pixel-format")
        ok = ParseFormatInto(value, false, changed.format, expected);
    else if (key == "palette-format")
        ok = ParseFormatInto(value, true, changed.paletteFormat, expected);
    else if (key == "byte-order")
        ok = ParseInto(kByteOrders, lower, changed.byteOrder, expected);
    else if (key == "bit-order")
        ok = ParseInto(kBitOrders, lower, changed.bitOrder, expected);
    else if (key == "layout")
        ok = ParseInto(kLayouts, lower, changed.layout, expected);
    else if (key == "dither")
        ok = ParseInto(kDitherings, lower, changed.dithering, expected);
    else if (key == "alpha")
        ok = ParseInto(kAlphaHandlings, lower, changed.alpha, expected);
    else if (key == "compress")
        ok = ParseInto(kCompressions, lower, changed.compression, expected);
    else if (key == "words")
        ok = ParseInto(kYesNo, lower, changed.words, expected);
    else if (key == "stride-align")
    {
        expected = "a power of two from 1 to 256";
        ok = ParseNumber(value, 1, 256, changed.strideAlign) && IsPowerOfTwo(changed.strideAlign);
    }
    else if (key == "threshold")
    {
        expected = "a whole number from 1 to 255";
        ok = ParseNumber(value, 1, 255, changed.threshold);
    }
    else if (key == "per-line")
    {
        expected = "auto or a whole number from 1 to 1024";
        changed.perLine = 0;
        ok = lower == "auto" || ParseNumber(value, 1, 1024, changed.perLine);
    }
    else if (key == "background")
    {
        expected = "a colour of six hexadecimal digits, RRGGBB";
        ok = ParseColour(value, changed.background);
    }
    else if (key == "name")
    {
        changed.name = value;
        ok = true;
    }
    else if (key == "attribute")
    {
        expected = "text on one line";
        changed.attribute = value;
        ok = IsPrintable(value);
    }
    else
    {
        problem = "'" + key + "' is no pixel array setting";
        return false;
    }
    if (!ok)
    {
        problem = "'" + value + "' is not " + expected;
        return false;
    }
    spec = changed;
    return true;
}

std::vector<std::string> tvPixelFormatSpecValues(const std::string& key)
{
    if (key == "pixel-format")
        return FormatNames(false);
    if (key == "palette-format")
        return FormatNames(true);
    if (key == "byte-order")
        return kByteOrders.All();
    if (key == "bit-order")
        return kBitOrders.All();
    if (key == "layout")
        return kLayouts.All();
    if (key == "dither")
        return kDitherings.All();
    if (key == "alpha")
        return kAlphaHandlings.All();
    if (key == "compress")
        return kCompressions.All();
    if (key == "words")
        return kYesNo.All();
    return {};
}
