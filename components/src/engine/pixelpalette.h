#ifndef TAVOLUX_ENGINE_PIXELPALETTE_H
#define TAVOLUX_ENGINE_PIXELPALETTE_H

#include <cstdint>
#include <vector>

#include "engine/pixelformat.h"
#include "engine/taskcontrol.h"

// A picture as indices into a palette of its own.
struct tvPalettedPicture
{
    // 0xAARRGGBB, at most the number asked for.
    std::vector<std::uint32_t> colours;
    // One a pixel, row by row.
    std::vector<std::uint8_t> indices;
};

// Chooses at most maxColours colours (2 to 256) for the picture by
// libimagequant (as libvips does for palette PNGs), from a sample of some
// 24000 pixels at even steps, and maps each pixel to the nearest one: as it
// is, moved by an 8x8 Bayer matrix, or through Floyd-Steinberg error
// diffusion, as dithering says. rgba holds 4 bytes a pixel. On one machine
// the same picture always gives the same result (libimagequant sums in as
// many parts as it has threads). False when libimagequant
// fails or the stage's task is cancelled.
bool tvPalettePicture(const unsigned char* rgba, int width, int height, int maxColours, tvDithering dithering,
                      tvPalettedPicture& picture, const tvTaskStage& stage = tvTaskStage());

#endif
