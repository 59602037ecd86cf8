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

// Chooses at most maxColours colours (2 to 256) for the picture, by
// libimagequant (as libvips does for palette PNGs), and maps each pixel to
// one: the nearest, through Floyd-Steinberg error diffusion (libimagequant's
// own) or through an 8x8 Bayer matrix, as dithering says. rgba holds 4
// bytes a pixel. False when libimagequant fails or the stage's task is
// cancelled.
bool tvPalettePicture(const unsigned char* rgba, int width, int height, int maxColours, tvDithering dithering,
                      tvPalettedPicture& picture, const tvTaskStage& stage = tvTaskStage());

#endif
