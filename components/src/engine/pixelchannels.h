#ifndef TAVOLUX_ENGINE_PIXELCHANNELS_H
#define TAVOLUX_ENGINE_PIXELCHANNELS_H

#include <cstdint>

#include "engine/pixelformat.h"

// The channels of the pixel words of the colour formats, and levels of
// fewer than 8 bits: how a display turns them back into 8-bit values.

struct tvChannelField
{
    int shift;
    // 0 where the format has no such channel.
    int bits;
};

struct tvPixelFields
{
    tvChannelField red, green, blue, alpha;
    // Bits always set (XRGB8888's top byte).
    std::uint32_t fixed;
};

// The fields of a colour format's word; RGB565A8's alpha lies above its 16
// bits of colour. Formats without colour have none.
const tvPixelFields& tvFieldsOf(tvPixelFormat format);

// A level of bits bits as 8 bits, its bits repeated (5-bit 0x1f is 0xff,
// 0x10 is 0x84), as displays widen them.
int tvExpandLevel(int level, int bits);

// The word of the levels (red, green, blue, alpha) in the fields.
std::uint32_t tvPackFields(const tvPixelFields& fields, int red, int green, int blue, int alpha);

// The 8-bit red, green, blue and alpha a word shows; alpha is 255 where the
// fields hold none.
void tvUnpackFields(const tvPixelFields& fields, std::uint32_t word, unsigned char rgba[4]);

// An 8-bit colour (0xAARRGGBB) as a word of format, each channel keeping
// its top bits.
std::uint32_t tvColourWord(tvPixelFormat format, std::uint32_t argb);

#endif
