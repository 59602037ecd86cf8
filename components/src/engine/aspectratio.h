#ifndef TAVOLUX_ENGINE_ASPECTRATIO_H
#define TAVOLUX_ENGINE_ASPECTRATIO_H

// The side that goes with side when a picture of originalSide by
// originalOther keeps its proportions: rounded to the nearest pixel, at
// least one. Without an original size to follow, side itself.
int tvProportionalSide(int side, int originalSide, int originalOther);

#endif
