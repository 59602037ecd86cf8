#include "engine/pixeldither.h"

#include <algorithm>
#include <cstdlib>

#include "engine/pixelchannels.h"

int tvBayerRank(int x, int y)
{
    // The index's bits interleaved: x^y, then y, from the lowest pair up,
    // taken most significant first.
    int rank = 0;
    for (int bit = 0; bit < 3; ++bit)
    {
        const int xb = (x >> bit) & 1, yb = (y >> bit) & 1;
        rank |= ((xb ^ yb) << (5 - 2 * bit)) | (yb << (4 - 2 * bit));
    }
    return rank;
}

double tvBayerOffset(int x, int y)
{
    return (2 * tvBayerRank(x, y) + 1) / 128.0 - 0.5;
}

tvChannelQuantiser::tvChannelQuantiser(int bits, tvDithering dithering, int threshold, int width)
    : m_bits(bits), m_dithering(dithering), m_threshold(threshold), m_maxLevel((1 << std::min(bits, 8)) - 1)
{
    if (bits >= 8 || bits == 0)
        return;
    for (int level = 0; level <= m_maxLevel; ++level)
        m_expanded.push_back(tvExpandLevel(level, bits));
    for (int value = 0; value < 256; ++value)
    {
        int best = 0;
        for (int level = 1; level <= m_maxLevel; ++level)
            if (std::abs(m_expanded[level] - value) < std::abs(m_expanded[best] - value))
                best = level;
        m_nearest.push_back(best);
    }
    if (dithering == tvDithering::FloydSteinberg)
    {
        m_errors.assign(std::size_t(width) + 2, 0);
        m_nextErrors.assign(std::size_t(width) + 2, 0);
    }
}

int tvChannelQuantiser::Ordered(int value, int x, int y) const
{
    // The nearest level of value + offset steps, in whole numbers:
    // floor(value * maxLevel / 255 + (2 * rank + 1) / 128).
    const int level = (value * m_maxLevel * 128 + (2 * tvBayerRank(x, y) + 1) * 255) / (255 * 128);
    return std::min(level, m_maxLevel);
}

int tvChannelQuantiser::Diffused(int value, int x)
{
    // The value with the errors carried to it, rounded and kept in range.
    const int wanted = std::clamp(value * 16 + m_errors[x + 1], 0, 255 * 16);
    const int target = (wanted + 8) / 16;
    const int level = m_nearest[target];
    const int error = target - m_expanded[level];
    m_errors[x + 2] += error * 7;
    m_nextErrors[x] += error * 3;
    m_nextErrors[x + 1] += error * 5;
    m_nextErrors[x + 2] += error;
    return level;
}

void tvChannelQuantiser::EndRow()
{
    if (m_errors.empty())
        return;
    m_errors.swap(m_nextErrors);
    std::fill(m_nextErrors.begin(), m_nextErrors.end(), 0);
}
