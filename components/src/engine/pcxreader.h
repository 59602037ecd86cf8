#ifndef TAVOLUX_ENGINE_PCXREADER_H
#define TAVOLUX_ENGINE_PCXREADER_H

// ZSoft Paintbrush (PCX) images, run-length encoded or not:
// - 1 bit with 1 to 4 planes, 2 bits with 1 or 2 planes, 4 bits with 1
//   plane: up to 16 colours from the header's EGA palette, plane n giving
//   bits n * depth and up of the index. One plane of 1 bit is black (0) and
//   white (1) unless the header's first two colours differ.
// - 8 bits with 1 plane: the 256-colour palette after the 0x0C mark that
//   ends the file; without it the file is refused, unless its header says
//   grey, when the index is the grey level.
// - 8 bits with 3 planes (red, green, blue) or 4 (and alpha; an alpha plane
//   that is zero everywhere is dropped).
// Each line holds every plane's bytes-per-line bytes, which must cover the
// width; runs may cross the end of a plane or a line.
//
// Data that ends early: every line is needed, except the bytes of the last
// line past the last pixel (padding). The 256-colour palette is never taken
// for pixel data.
//
// Refused: a first byte other than 0x0A, versions other than 0 and 2 to 5,
// encodings other than 0 and 1, other depths and plane counts, a window
// whose end lies before its start, lines too short for the width, and
// images beyond the pixel limit.

#include <cstdint>

#include <wx/image.h>

#include "engine/bytereader.h"
#include "engine/readersupport.h"
#include "engine/taskcontrol.h"

// Whether the bytes start with a PCX header (128 bytes) of a known version,
// encoding, depth and plane count.
bool tvSniffPcx(tvByteView bytes);

// The header's size, and whether it declares alpha (four planes of 8 bits).
bool tvReadPcxInfo(tvByteView bytes, tvImageInfo& info);

// Decodes into image (RGB, plus alpha for four planes unless all zero).
// False, with image untouched, for anything unreadable, before allocating
// anything when the header declares more than maxPixels pixels, and when
// the stage's task is cancelled (looked at every few rows, as progress is
// reported).
bool tvDecodePcx(tvByteView bytes, std::uint64_t maxPixels, wxImage& image, const tvTaskStage& stage = tvTaskStage());

#endif
