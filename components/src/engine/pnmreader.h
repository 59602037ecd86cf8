#ifndef TAVOLUX_ENGINE_PNMREADER_H
#define TAVOLUX_ENGINE_PNMREADER_H

// Netpbm images: PBM, PGM and PPM in their plain (P1, P2, P3) and raw (P4,
// P5, P6) forms, and PAM (P7) with the tuple types BLACKANDWHITE, GRAYSCALE
// and RGB, each also with _ALPHA (a PAM without TUPLTYPE is read by its
// depth: 1 grey, 2 grey and alpha, 3 RGB, 4 RGB and alpha).
//
// Comments (# to the end of the line) may stand wherever white space may in
// the header, and between the numbers of a plain raster. Samples are scaled
// from 0..maxval (1 to 65535; two bytes big-endian when above 255) to 8
// bits as value * 255 / maxval, rounded; a sample above maxval counts as
// maxval. In PBM 1 is black; in PAM's BLACKANDWHITE 1 is white. Of several
// images in one file the first is read. The raster must be complete: a file
// that ends before its last sample is refused.

#include <cstdint>

#include <wx/image.h>

#include "engine/bytereader.h"
#include "engine/readersupport.h"
#include "engine/taskcontrol.h"

// Whether the bytes start like a Netpbm image: P1 to P7, then white space
// or a comment.
bool tvSniffPnm(tvByteView bytes);

// The header's size and whether it declares alpha (PAM only).
bool tvReadPnmInfo(tvByteView bytes, tvImageInfo& info);

// Decodes into image (RGB, plus alpha for the _ALPHA tuple types). False,
// with image untouched, for anything unreadable, before allocating
// anything when the header declares more than maxPixels pixels, and when
// the stage's task is cancelled (looked at every few rows, as progress is
// reported).
bool tvDecodePnm(tvByteView bytes, std::uint64_t maxPixels, wxImage& image, const tvTaskStage& stage = tvTaskStage());

#endif
