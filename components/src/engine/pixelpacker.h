#ifndef TAVOLUX_ENGINE_PIXELPACKER_H
#define TAVOLUX_ENGINE_PIXELPACKER_H

#include <cstdint>

#include "engine/pixelformat.h"

// Where a picture's pixels lie in its data.
struct tvPixelArrayLayout
{
    // Bytes from the start of a row (in vertical pages: a page) to the
    // next: the row's bytes, padded with zeros to the stride alignment.
    std::uint64_t stride = 0;
    // Rows, or pages of 8 rows (the last one padded with zero bits).
    std::uint64_t rows = 0;
    // RGB565A8: the alpha plane, after the colour plane; else 0.
    std::uint64_t alphaStride = 0;
    std::uint64_t alphaOffset = 0;
    // The whole data, uncompressed.
    std::uint64_t dataBytes = 0;
};

// The most bytes a picture's data may take (so its size fits a signed
// 32-bit number, as compilers and LZ4 want).
constexpr std::uint64_t tvMAX_PIXEL_ARRAY_BYTES = (std::uint64_t(1) << 31) - 1;

// The layout of a picture of width by height pixels in spec's format (any
// size, however large: the caller compares dataBytes with the limit).
tvPixelArrayLayout tvLayOutPixels(std::uint64_t width, std::uint64_t height, const tvPixelFormatSpec& spec);

// The bytes bytes of word in order: 2, 3 or 4.
void tvPutWord(std::uint32_t word, int bytes, tvByteOrder order, std::uint8_t* out);

// Puts the rows of a reducer's values (tvPixelReducer) into data as the
// spec's format, byte order, bit order and layout say.
class tvPixelPacker
{
public:
    // spec must outlive the packer.
    tvPixelPacker(const tvPixelFormatSpec& spec, int width, const tvPixelArrayLayout& layout);

    // Row y's width values into data, which holds layout.dataBytes bytes,
    // zero where nothing was put yet.
    void Put(int y, const std::uint32_t* values, std::uint8_t* data) const;

private:
    void PutBits(int y, const std::uint32_t* values, std::uint8_t* data) const;
    void PutPageRow(int y, const std::uint32_t* values, std::uint8_t* data) const;

    const tvPixelFormatSpec& m_spec;
    const int m_width;
    const tvPixelArrayLayout m_layout;
    const int m_bits;
    const int m_wordBytes;
    const bool m_msbFirst;
};

#endif
