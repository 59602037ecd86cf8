#ifndef TAVOLUX_ENGINE_PIXELFORMAT_H
#define TAVOLUX_ENGINE_PIXELFORMAT_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// What a display's frame buffer wants: the pixel format, how its words and
// bits lie in memory, how the picture is reduced to it, and how the C text
// that carries it is written. The names of every choice are the command
// line's (tavolux-convert --pixel-format rgb565 ...), and the settings
// file's.

// The channels of a pixel word are named from its most significant bits:
// RGB565 is RRRRRGGGGGGBBBBB, ARGB8888 is A<<24 | R<<16 | G<<8 | B. The byte
// order says how a word of 16, 24 or 32 bits lies in memory.
enum class tvPixelFormat
{
    RGB565,
    BGR565,
    RGB888,
    BGR888,
    ARGB8888,
    RGBA8888,
    BGRA8888,
    // ARGB8888 with the top byte always 0xff.
    XRGB8888,
    // An RGB565 plane, then a plane of 8-bit alpha.
    RGB565A8,
    RGB332,
    Grey8,
    Grey4,
    Grey2,
    Grey1,
    Alpha8,
    Alpha4,
    Alpha1,
    Indexed8,
    Indexed4,
    Indexed2,
    Indexed1
};

enum class tvByteOrder
{
    Little,
    Big
};

// Which pixel of a byte comes first, for formats of fewer than 8 bits.
// Auto: the most significant bit in rows, the least significant bit (the
// top row of a page) in vertical pages, as SSD1306-style displays want.
enum class tvBitOrder
{
    Auto,
    MsbFirst,
    LsbFirst
};

enum class tvPixelLayout
{
    Rows,
    // Pages of 8 rows, each byte a column of 8 pixels (1-bit formats).
    VerticalPages
};

enum class tvDithering
{
    // Each channel keeps its top bits; a 1-bit value is set from the
    // threshold up.
    None,
    FloydSteinberg,
    // An 8x8 Bayer matrix.
    Ordered
};

// Where the format holds alpha; formats without it always flatten.
enum class tvAlphaHandling
{
    Keep,
    // Onto the background colour.
    Flatten
};

enum class tvPixelCompression
{
    None,
    // Runs of whole pixels, see tvRleEncode.
    Rle,
    // The LZ4 block format.
    Lz4
};

struct tvPixelFormatSpec
{
    tvPixelFormat format = tvPixelFormat::RGB565;
    tvByteOrder byteOrder = tvByteOrder::Little;
    tvBitOrder bitOrder = tvBitOrder::Auto;
    tvPixelLayout layout = tvPixelLayout::Rows;
    // Each row (or page) starts at a multiple of this many bytes: a power
    // of two from 1 to 256.
    int strideAlign = 1;
    tvDithering dithering = tvDithering::None;
    // 1 to 255: without dithering, a 1-bit grey or alpha is set from here.
    int threshold = 128;
    tvAlphaHandling alpha = tvAlphaHandling::Keep;
    // 0xRRGGBB.
    std::uint32_t background = 0x000000;
    // How indexed formats store their palette entries: a format of 16 bits
    // or more without planes (RGB565 ... XRGB8888).
    tvPixelFormat paletteFormat = tvPixelFormat::ARGB8888;
    tvPixelCompression compression = tvPixelCompression::None;

    // The C text. The array's name; empty: from the source's file name.
    std::string name;
    // Written after the array's declarator, e.g. PROGMEM.
    std::string attribute;
    // uint16_t or uint32_t elements, one a pixel, instead of bytes.
    bool words = false;
    // Elements to a line; 0 for about 100 columns.
    int perLine = 0;
};

// What a format holds.
struct tvPixelFormatTraits
{
    // The command line's name: "rgb565".
    const char* name;
    // Of the main plane: 16 for RGB565A8.
    int bitsPerPixel;
    // The bytes of one pixel word (2, 3 or 4), or 0 below 16 bits.
    int wordBytes;
    bool colour;
    bool grey;
    bool alphaOnly;
    bool indexed;
    // Alpha in the pixels themselves (an indexed format's palette may hold
    // it too, see tvFormatKeepsAlpha).
    bool alpha;
};

const tvPixelFormatTraits& tvTraitsOf(tvPixelFormat format);

// Whether the data of spec keeps the picture's alpha rather than flattening
// it: an alpha-only format always, an indexed one when its palette format
// holds alpha, any other when it holds alpha; and never when spec asks to
// flatten.
bool tvFormatKeepsAlpha(const tvPixelFormatSpec& spec);

// Whether the format can store the entries of a palette.
bool tvIsPaletteEntryFormat(tvPixelFormat format);

// The bit order spec's Auto stands for.
tvBitOrder tvEffectiveBitOrder(const tvPixelFormatSpec& spec);

// Every format, in the order of the enumeration.
std::vector<tvPixelFormat> tvPixelFormats();

// Whether the choices go together; problem says which do not, in words
// for the window and the command line alike ("vertical pages are for 1-bit
// formats (grey1, alpha1, indexed1), not rgb565").
bool tvCheckPixelFormatSpec(const tvPixelFormatSpec& spec, std::string& problem);

// The spec as settings: each key is a command line option without its
// dashes, each value the text that option takes, in a fixed order. Keys and
// values stay the same from one version to the next.
std::vector<std::pair<std::string, std::string>> tvPixelFormatSpecEntries(const tvPixelFormatSpec& spec);

// Sets what key names (a key of tvPixelFormatSpecEntries) from value, as
// that option of the command line does. False, with spec unchanged and
// problem saying why, for an unknown key or a value the key does not take.
// A name is kept as given: tvPixelArrayIdentifier makes it a C identifier.
bool tvSetPixelFormatSpecEntry(tvPixelFormatSpec& spec, const std::string& key, const std::string& value,
                               std::string& problem);

// The values a key takes, for help texts; empty for free text and numbers.
std::vector<std::string> tvPixelFormatSpecValues(const std::string& key);

#endif
