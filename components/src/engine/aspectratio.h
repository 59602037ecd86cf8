#ifndef TAVOLUX_ENGINE_ASPECTRATIO_H
#define TAVOLUX_ENGINE_ASPECTRATIO_H

#include <cstdint>

// The side that goes with side when a picture of originalSide by
// originalOther keeps its proportions: rounded to the nearest pixel (halves
// up), at least one. Without an original size to follow, side itself. In
// 64 bits, so the side of a long, thin picture is told in its true number
// rather than wrapped (exact while both factors stay below 2^32).
std::uint64_t tvProportionalSide(std::uint64_t side, std::uint64_t originalSide, std::uint64_t originalOther);

#endif
