#ifndef TAVOLUX_IMAGETESTING_H
#define TAVOLUX_IMAGETESTING_H

// What the reader tests share: a scratch folder, ImageMagick as the
// independent maker and decoder of fixtures, and pixel comparison.

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/image.h>

#include "engine/bytereader.h"

namespace imagetesting {

// The program's limit: larger declarations are refused.
constexpr std::uint64_t kMaxPixels = std::uint64_t(1) << 27;

// The view lasts as long as the bytes: of a temporary string, only within
// the expression that made it.
inline tvByteView ViewOf(const std::string& bytes)
{
    return tvByteView(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

inline tvByteView ViewOf(const char* text)
{
    return tvByteView(reinterpret_cast<const unsigned char*>(text), std::strlen(text));
}

// A folder of this process's own, made on first use and removed at exit.
const std::string& ScratchDir();

// Writes bytes to the scratch file name; its path.
std::string WriteScratchFile(const std::string& name, const std::string& bytes);

std::string ReadFileBytes(const std::string& path);

// The bytes of the file that `/usr/bin/convert <arguments> <output>` writes
// into the scratch folder (output may carry a format prefix, "bmp3:x.bmp");
// empty when it fails.
std::string MagickMake(const std::string& arguments, const std::string& output);

// Eight-bit RGBA pixels, row by row.
struct RgbaPixels
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    void Resize(int w, int h);
    unsigned char* At(int x, int y) { return &rgba[(std::size_t(y) * width + x) * 4]; }
    const unsigned char* At(int x, int y) const { return &rgba[(std::size_t(y) * width + x) * 4]; }
    void Set(int x, int y, std::uint32_t rgb, unsigned char alpha = 255);
};

// What ImageMagick decodes from bytes, saved under name (its extension, or
// a format prefix such as "pcx:", tells ImageMagick the type). False when
// ImageMagick fails.
bool MagickDecode(const std::string& bytes, const std::string& name, RgbaPixels& pixels);

// The image's pixels: alpha from its alpha channel, 0 where its mask colour
// is, else 255.
RgbaPixels PixelsOf(const wxImage& image);

// Equal sizes and pixels, each channel within tolerance; pixels transparent
// in both count as equal whatever their colour. The failure names the first
// differing pixel with both colours.
::testing::AssertionResult SamePixels(const RgbaPixels& actual, const RgbaPixels& expected, int tolerance = 0);

// The most virtual memory this process has held, from /proc.
long PeakVirtualMegabytes();

} // namespace imagetesting

#endif
