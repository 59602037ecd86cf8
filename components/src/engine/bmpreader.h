#ifndef TAVOLUX_ENGINE_BMPREADER_H
#define TAVOLUX_ENGINE_BMPREADER_H

// Windows and OS/2 bitmaps ("BM"): the OS/2 1.x header (12 bytes), OS/2 2.x
// (16 to 64 bytes, missing fields zero), BITMAPINFOHEADER (40) and its V2,
// V3, V4 and V5 forms (52, 56, 108, 124 bytes); 1, 2, 4, 8, 16, 24 and 32
// bits a pixel; uncompressed, RLE8, RLE4, BI_BITFIELDS and
// BI_ALPHABITFIELDS; bottom-up and top-down (negative height).
//
// Colour masks come from the header (V2 and later) or follow a 40-byte
// one; without BI_BITFIELDS, 16 bits are 5-5-5 and 32 bits 8-8-8 with the
// top byte as alpha. Channels of other widths than 8 bits are scaled as
// value * 255 / max, rounded. Alpha comes from the alpha mask of bit
// fields (in V3 and later headers, or with BI_ALPHABITFIELDS) and from the
// top byte of uncompressed 32-bit pixels; an alpha channel that is zero
// everywhere is dropped, since many writers leave that byte zero.
//
// A palette has the entries the header counts (all the bit depth allows
// when it counts none), fewer when the pixel data starts before their end;
// an index past the palette gives black. A bitmap needing a palette without
// a single entry is refused.
//
// Data that ends early: an uncompressed bitmap needs every row, except the
// padding after the last row in the file. A run-length encoded one needs
// its end-of-bitmap mark, or data that lasts until its last row is
// complete; runs are clipped at the end of their row, and pixels the stream
// skips (delta, early end of line or bitmap) take palette entry 0.
//
// Refused: embedded JPEG or PNG, OS/2 Huffman and RLE24 and any other
// compression, masks that overlap, have gaps or exceed the pixel, run-length
// encoding with a negative height (the format has no top-down RLE), pixel
// data starting inside the headers or after the end of the file, and
// images beyond the pixel limit.

#include <cstdint>

#include <wx/image.h>

#include "engine/bytereader.h"
#include "engine/readersupport.h"
#include "engine/taskcontrol.h"

// Whether the bytes start like a bitmap: "BM" and a known header size.
bool tvSniffBmp(tvByteView bytes);

// The header's size, and whether it declares alpha.
bool tvReadBmpInfo(tvByteView bytes, tvImageInfo& info);

// Decodes into image (RGB, plus alpha when declared and not all zero).
// False, with image untouched, for anything unreadable, before allocating
// anything when the header declares more than maxPixels pixels, and when
// the stage's task is cancelled (looked at every few rows, as progress is
// reported).
bool tvDecodeBmp(tvByteView bytes, std::uint64_t maxPixels, wxImage& image, const tvTaskStage& stage = tvTaskStage());

#endif
