#ifndef TAVOLUX_ENGINE_PIXELDITHER_H
#define TAVOLUX_ENGINE_PIXELDITHER_H

#include <vector>

#include "engine/pixelformat.h"

// The 8x8 Bayer matrix at (x, y): 0 to 63, each once in every 8x8 block.
int tvBayerRank(int x, int y);

// The matrix as an offset in steps: from -63/128 to 63/128, 0 on average.
double tvBayerOffset(int x, int y);

// Reduces the 8-bit values of one channel to levels of fewer bits, as the
// dithering says: without it, a value keeps its top bits (a 1-bit level is
// set from the threshold up); dithered, it takes the level nearest to the
// value moved by the matrix or by the errors carried from its neighbours.
// Levels stand for their bits repeated (tvExpandLevel). Pixels come row by
// row, left to right. A channel of no bits is always 0.
class tvChannelQuantiser
{
public:
    tvChannelQuantiser(int bits, tvDithering dithering, int threshold, int width);

    int Level(int value, int x, int y)
    {
        if (m_bits >= 8)
            return value;
        if (m_bits == 0)
            return 0;
        switch (m_dithering)
        {
        case tvDithering::None: return m_bits == 1 ? (value >= m_threshold ? 1 : 0) : value >> (8 - m_bits);
        case tvDithering::Ordered: return Ordered(value, x, y);
        case tvDithering::FloydSteinberg: break;
        }
        return Diffused(value, x);
    }

    // After the last pixel of each row.
    void EndRow();

private:
    int Ordered(int value, int x, int y) const;
    int Diffused(int value, int x);

    int m_bits;
    tvDithering m_dithering;
    int m_threshold;
    int m_maxLevel;
    // For each 8-bit value, the level whose expansion is nearest.
    std::vector<int> m_nearest;
    std::vector<int> m_expanded;
    // Floyd-Steinberg: errors in sixteenths of a unit for this row and the
    // next, one column of margin each side.
    std::vector<int> m_errors;
    std::vector<int> m_nextErrors;
};

#endif
