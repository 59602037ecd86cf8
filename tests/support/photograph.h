#ifndef TAVOLUX_PHOTOGRAPH_H
#define TAVOLUX_PHOTOGRAPH_H

// Photograph-like pictures for tests and benchmarks, without image files in
// the repository.

#include <algorithm>
#include <cstdint>

#include <wx/image.h>

// Smooth gradients with noise on top, so that decoders, encoders and colour
// reduction work as hard as on a photograph. The same seed gives the same
// pixels.
inline wxImage MakePhotograph(int width, int height, std::uint32_t seed = 2463534242u)
{
    wxImage image(width, height, false);
    unsigned char* data = image.GetData();
    std::uint32_t state = seed;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const int noise = static_cast<int>(state & 31) - 16;
            const int base[3] = {x * 255 / width, y * 255 / height, (x + y) * 255 / (width + height)};
            for (int c = 0; c < 3; ++c)
                *data++ = static_cast<unsigned char>(std::clamp(base[c] + noise, 0, 255));
        }
    return image;
}

#endif
