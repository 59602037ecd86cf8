#include "pixeloptions.h"

#include <cstdio>

#include <sys/stat.h>

#include "engine/pixelarraytext.h"
#include "options.h"

namespace tavolux::cli {

const char* const kPixelHelp = "Pixel arrays for displays: --to pixels writes a C source file (.c) with\n"
                               "the picture's pixels as a display's frame buffer wants them, --to pixels-h\n"
                               "its header (.h), --to pixels-bin the raw bytes (.bin). The options:\n"
                               "      --pixel-format F    rgb565 (default), bgr565, rgb888, bgr888, argb8888,\n"
                               "                          rgba8888, bgra8888, xrgb8888, rgb565a8, rgb332,\n"
                               "                          grey8, grey4, grey2, grey1, alpha8, alpha4, alpha1,\n"
                               "                          indexed8, indexed4, indexed2 or indexed1\n"
                               "      --byte-order O      little (default) or big: how pixels of 16 to 32\n"
                               "                          bits lie in memory (big swaps RGB565's bytes)\n"
                               "      --bit-order O       auto (default), msb-first or lsb-first: the bit of\n"
                               "                          a byte's first pixel, below 8 bits a pixel (auto:\n"
                               "                          msb-first in rows, lsb-first in pages)\n"
                               "      --layout L          rows (default) or vertical-pages: each byte a\n"
                               "                          column of 8 pixels, as SSD1306 displays want\n"
                               "      --stride-align N    start each row at a multiple of N bytes (a power of\n"
                               "                          two from 1 to 256; default 1)\n"
                               "      --dither D          none (default: each channel keeps its top bits),\n"
                               "                          floyd-steinberg or ordered\n"
                               "      --threshold N       without dithering, a grey1 or alpha1 pixel is set\n"
                               "                          from N up (1 to 255; default 128)\n"
                               "      --alpha A           keep (default, where the format holds alpha) or\n"
                               "                          flatten: transparency onto the background\n"
                               "      --background RRGGBB the colour transparency is flattened onto\n"
                               "                          (default 000000, black)\n"
                               "      --palette-format F  an indexed format's palette entries: argb8888\n"
                               "                          (default), rgb565, bgr565, rgb888, bgr888,\n"
                               "                          rgba8888, bgra8888 or xrgb8888\n"
                               "      --compress C        none (default), rle or lz4 (block format)\n"
                               "      --name NAME         the array's name (default: the file's name)\n"
                               "      --attribute TEXT    written after the array's name, e.g. PROGMEM\n"
                               "      --words             uint16_t or uint32_t elements, one a pixel\n"
                               "      --per-line N        elements to a line (default: about 100 columns)\n";

namespace {

struct Key
{
    const char* name;
    int argument;
};

const Key kKeys[] = {
    {"pixel-format", required_argument}, {"byte-order", required_argument},
    {"bit-order", required_argument},    {"layout", required_argument},
    {"stride-align", required_argument}, {"dither", required_argument},
    {"threshold", required_argument},    {"alpha", required_argument},
    {"background", required_argument},   {"palette-format", required_argument},
    {"compress", required_argument},     {"name", required_argument},
    {"attribute", required_argument},    {"words", no_argument},
    {"per-line", required_argument},
};

constexpr int kKeyCount = sizeof kKeys / sizeof kKeys[0];

// getopt's codes for the keys, above the other options' codes.
constexpr int kFirstCode = 512;

bool IsFolder(const wxString& path)
{
    struct stat status;
    return stat(path.fn_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Whether the format loses anything that dithering could spread.
bool Reduces(tvPixelFormat format)
{
    const tvPixelFormatTraits& traits = tvTraitsOf(format);
    if (traits.indexed || traits.bitsPerPixel < 8)
        return true;
    return format == tvPixelFormat::RGB565 || format == tvPixelFormat::BGR565 || format == tvPixelFormat::RGB565A8 ||
           format == tvPixelFormat::RGB332;
}

} // namespace

bool IsPixelArrayType(const wxString& typeName)
{
    tvPixelArrayOutput output;
    return tvPixelArrayOutputOf(typeName, output);
}

void PixelOptions::AddTo(std::vector<option>& table)
{
    for (int index = 0; index < kKeyCount; ++index)
        table.push_back({kKeys[index].name, kKeys[index].argument, nullptr, kFirstCode + index});
}

bool PixelOptions::Handles(int code)
{
    return code >= kFirstCode && code < kFirstCode + kKeyCount;
}

bool PixelOptions::Take(int code, const std::string& value, std::string& error)
{
    const std::string key = kKeys[code - kFirstCode].name;
    std::string problem;
    if (key == "name" && value.empty())
        problem = "the name is empty";
    else if (tvSetPixelFormatSpecEntry(m_spec, key, key == "words" ? "yes" : value, problem))
    {
        m_given.insert(key);
        return true;
    }
    error = "--" + key + ": " + problem;
    return false;
}

bool PixelOptions::Finish(Options& options, std::string& error) const
{
    if (!IsPixelArrayType(options.typeName))
    {
        if (m_given.empty())
            return true;
        error = "--" + *m_given.begin() + " is for pixel arrays: give --to pixels, pixels-h or pixels-bin";
        return false;
    }
    if (!tvCheckPixelFormatSpec(m_spec, error) || !CheckGiven(options, error))
        return false;
    const std::string name = tvPixelArrayIdentifier(m_spec.name);
    if (Given("name") && name != m_spec.name)
        std::fprintf(stderr, "tavolux-convert: --name: '%s' is no C identifier; the array is named %s\n",
                     m_spec.name.c_str(), name.c_str());
    options.pixels = m_spec;
    return true;
}

bool PixelOptions::CheckGiven(const Options& options, std::string& error) const
{
    const tvPixelFormatTraits& traits = tvTraitsOf(m_spec.format);
    const std::string format = traits.name;
    if (Given("threshold") && m_spec.dithering != tvDithering::None)
        error = "--threshold is for pixels that are not dithered: leave out --dither";
    else if (Given("threshold") && !(traits.bitsPerPixel == 1 && (traits.grey || traits.alphaOnly)))
        error = "--threshold is for grey1 and alpha1, not " + format;
    else if (Given("dither") && m_spec.dithering != tvDithering::None && !Reduces(m_spec.format))
        error = "--dither: " + format + " keeps 8 bits a channel, there is nothing to dither";
    else if (Given("alpha") && m_spec.alpha == tvAlphaHandling::Keep && !tvFormatKeepsAlpha(m_spec))
        error = "--alpha keep: " +
                (traits.indexed ? "the palette format " + std::string(tvTraitsOf(m_spec.paletteFormat).name) : format) +
                " holds no alpha";
    else if (Given("background") && traits.alphaOnly)
        error = "--background: " + format + " holds alpha alone, nothing is flattened";
    else if (Given("background") && tvFormatKeepsAlpha(m_spec))
        error = "--background is what transparency is flattened onto, but " + format +
                " keeps it: give --alpha flatten too";
    else if (Given("palette-format") && !traits.indexed)
        error = "--palette-format is for indexed formats, not " + format;
    else if (Given("bit-order") && traits.bitsPerPixel >= 8)
        error = "--bit-order is for formats of fewer than 8 bits a pixel, not " + format;
    else if (Given("byte-order") && traits.wordBytes == 0 && !traits.indexed)
        error = "--byte-order: the pixels of " + format + " are no words of several bytes";
    else if (Given("name") && (options.inputs.size() != 1 || IsFolder(options.inputs[0])))
        error = "--name is one array's name: give one FILE, not several or a folder";
    return error.empty();
}

} // namespace tavolux::cli
