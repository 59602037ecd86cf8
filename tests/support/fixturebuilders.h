#ifndef TAVOLUX_FIXTUREBUILDERS_H
#define TAVOLUX_FIXTUREBUILDERS_H

// Files no tool writes (OS/2 headers, RLE4, top-down bitmaps, short
// palettes, planar PCX, ...) built byte by byte from their parts.

#include <cstdint>
#include <string>
#include <vector>

namespace fixtures {

std::string Le16(unsigned value);
std::string Le32(std::uint32_t value);

// A bitmap's parts, written as they are: nothing is checked or corrected.
struct BmpParts
{
    // 12 (OS/2 1.x), 16 to 64 (OS/2 2.x), 40, 52, 56, 108 or 124.
    std::uint32_t infoSize = 40;
    std::int32_t width = 0;
    // Negative for top-down.
    std::int32_t height = 0;
    unsigned bitCount = 24;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;
    // Inside the header when it has room for them (52 and up), else after it.
    std::vector<std::uint32_t> masks;
    // 0xRRGGBB entries; three bytes each after a 12-byte header, else four.
    std::vector<std::uint32_t> palette;
    // The pixel data as stored.
    std::string pixels;
    // Where the header says the pixels start; by default right after the
    // palette.
    std::int64_t pixelOffset = -1;
    char signature[3] = "BM";
};

std::string BuildBmp(const BmpParts& parts);

// Pixel values (palette indices, or whole pixels for 16, 24 and 32 bits,
// 24-bit ones as 0xRRGGBB), top row first, as rows of the given depth:
// padded to four bytes, bottom-up unless topDown.
std::string PackBmpRows(const std::vector<std::uint32_t>& values, int width, unsigned bitCount, bool topDown);

// Palette indices, top row first, as an RLE8 or RLE4 stream: runs, and
// absolute stretches where the values change, an end-of-line mark after
// each row and an end-of-bitmap mark at the end.
std::string EncodeBmpRle(const std::vector<std::uint32_t>& indices, int width, bool fourBits);

// The parts of a PCX file, written as they are.
struct PcxParts
{
    unsigned manufacturer = 0x0A;
    unsigned version = 5;
    unsigned encoding = 1;
    unsigned bitsPerPixel = 8;
    unsigned planes = 1;
    unsigned xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    unsigned bytesPerLine = 0;
    unsigned paletteInfo = 1;
    // Up to 16 0xRRGGBB entries for the header.
    std::vector<std::uint32_t> headerPalette;
    // The scan lines as stored.
    std::string data;
    // 256 0xRRGGBB entries after a 0x0C mark at the end; none when empty.
    std::vector<std::uint32_t> endPalette;
};

std::string BuildPcx(const PcxParts& parts);

// Pixel values (palette indices, or 0xAARRGGBB for 8-bit planes), top row
// first, as PCX scan lines of the given depth and planes, each plane
// padded to bytesPerLine; not encoded.
std::string PackPcxLines(const std::vector<std::uint32_t>& values, int width, unsigned bitsPerPixel, unsigned planes,
                         unsigned bytesPerLine);

// Bytes run-length encoded the PCX way, as one stream: runs go on across
// the ends of planes and lines.
std::string EncodePcxRle(const std::string& bytes);

// Large pictures that keep a reader of ours busy to their last row, for
// tests that stop a decode half-way: grey levels that change all along
// every row, (x ^ y) & 255 at pixel x, y of the picture as it is seen. BMP:
// 8 bits a pixel with a grey palette, uncompressed (width a multiple of 4)
// or RLE8 in runs of 255 pixels, which take the level of their first; PCX:
// 8 bits, one plane, in runs of 63 pixels likewise, with a grey palette;
// PNM: raw PGM (P5); XPM: 16 greys, ((x ^ y) & 15) * 17, one character a
// pixel.
std::string BusyBmp(int width, int height, bool runLength);
std::string BusyPcx(int width, int height);
std::string BusyPnm(int width, int height);
std::string BusyXpm(int width, int height);

// The JPEG with an EXIF block naming its orientation (1 to 8) right after
// its start marker; empty when jpeg is no JPEG.
std::string WithExifOrientation(const std::string& jpeg, int orientation);

// Headers that declare a size their few bytes of data do not hold: what a
// decompression bomb looks like to a reader.

// A WebP written by libvips (a VP8X chunk, then a lossy VP8 frame) with the
// canvas and the frame both declaring width x height (each at most 16383);
// empty when webp is not laid out so.
std::string WebpClaiming(const std::string& webp, unsigned width, unsigned height);

// A HEIF or AVIF file with every image size property (ispe) declaring
// width x height; empty when it has none.
std::string HeifClaiming(const std::string& heif, std::uint32_t width, std::uint32_t height);

// A bare JPEG XL code stream: a size header declaring width x height (each
// at most 2^18), the default image metadata, and no pixel data.
std::string JxlClaiming(std::uint32_t width, std::uint32_t height);

// SVG that costs more to draw than it looks: a declared size, a "billion
// laughs" of ten levels of ten use elements each, groups nested depth deep,
// and the same with XML entities.
std::string SvgClaiming(std::uint64_t width, std::uint64_t height);
std::string SvgUseBomb();
std::string SvgNested(int depth);
std::string SvgEntityBomb();

// A drawing of count small paths in many colours, 1000 by 1000: its size
// alone takes a reader as long to find as the whole drawing, which grows
// with count (tens of thousands: seconds).
std::string SvgOfPaths(int count);

} // namespace fixtures

#endif
