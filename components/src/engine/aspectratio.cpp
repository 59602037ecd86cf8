#include "engine/aspectratio.h"

#include <algorithm>
#include <cmath>

int tvProportionalSide(int side, int originalSide, int originalOther)
{
    if (side < 1 || originalSide < 1 || originalOther < 1)
        return side;
    const double other = std::round(static_cast<double>(side) * originalOther / originalSide);
    return static_cast<int>(std::clamp(other, 1.0, 2147483647.0));
}
