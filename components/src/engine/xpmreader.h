#ifndef TAVOLUX_ENGINE_XPMREADER_H
#define TAVOLUX_ENGINE_XPMREADER_H

// XPM 3 images, the C array form ("/* XPM */", then static char *name[] =
// { "...", ... };) as GIMP, ImageMagick, the toolkit and this program
// write it. The array's strings are taken in order wherever they stand:
// comments, white space and line breaks may come between them. The first
// holds "width height colours characters-per-pixel" (a hotspot and XPMEXT
// may follow and are ignored), then comes a string per colour and one per
// row; anything after the rows (extensions, "};") is ignored.
//
// Colours: the c key, else g, g4 or m (the symbolic name, s, says nothing
// about the colour); values #RGB, #RRGGBB, #RRRGGGBBB and #RRRRGGGGBBBB
// (digits past two a channel are dropped, a single digit is repeated:
// #F0A is #FF00AA), X11 colour names in any case and spacing ("light grey"
// is "LightGrey"), and None for transparent. When two colours have the same
// characters, the later one counts.
//
// Transparent pixels get a mask colour, not alpha, as the toolkit's own
// reader gives them: the first of 000000, 000001, 000002, ... that no colour
// of the file uses.
//
// Refused: a file not starting with the "/* XPM */" comment, 0 or more than
// 8 characters a pixel, fewer colour strings or rows than declared, an
// unknown colour name or a colour without a c, g, g4 or m value, a row
// shorter than width * characters-per-pixel (longer rows are cut), pixel
// characters that name no colour, and images beyond the pixel limit.

#include <cstdint>

#include <wx/image.h>

#include "engine/bytereader.h"
#include "engine/readersupport.h"
#include "engine/taskcontrol.h"

// Whether the text starts (after white space) with "/* XPM */".
bool tvSniffXpm(tvByteView bytes);

// The size, and whether the colour table has a transparent colour; reads
// the values and colour strings only, which may be many: false when the
// stage's task is cancelled meanwhile.
bool tvReadXpmInfo(tvByteView bytes, tvImageInfo& info, const tvTaskStage& stage = tvTaskStage());

// Decodes into image (RGB, with a mask colour when the colour table has
// None). False, with image untouched, for anything unreadable, before
// allocating the image when the header declares more than maxPixels
// pixels, and when the stage's task is cancelled (looked at every few rows,
// as progress is reported, and every few thousand colours).
bool tvDecodeXpm(tvByteView bytes, std::uint64_t maxPixels, wxImage& image, const tvTaskStage& stage = tvTaskStage());

#endif
