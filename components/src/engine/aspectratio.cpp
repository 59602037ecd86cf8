#include "engine/aspectratio.h"

#include <algorithm>

std::uint64_t tvProportionalSide(std::uint64_t side, std::uint64_t originalSide, std::uint64_t originalOther)
{
    if (side < 1 || originalSide < 1 || originalOther < 1)
        return side;
    const std::uint64_t product = side * originalOther;
    return std::max<std::uint64_t>((2 * product + originalSide) / (2 * originalSide), 1);
}
