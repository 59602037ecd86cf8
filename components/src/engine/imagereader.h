#ifndef TAVOLUX_ENGINE_IMAGEREADER_H
#define TAVOLUX_ENGINE_IMAGEREADER_H

#include <cstdint>

#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

#include "engine/readersupport.h"
#include "engine/taskcontrol.h"

// Reading pictures: the one door to every image file the program reads.
//
// The type comes from the file's first bytes, else from its extension
// (tvDetectImageType). Each type goes to the reader that handles it best:
// BMP, PCX, PNM and XPM to readers of ours; JPEG, PNG, GIF, TIFF, WebP and
// HEIF to libvips in this process; SVG and JPEG XL to libvips in the
// decoding helper (engine/decodehelper.h). Pictures come out upright, in
// sRGB, 8 bits a channel, with alpha or a mask colour when they have
// transparency; of a multi-page or animated file, the first page.
//
// Nothing but a regular, non-empty file is opened (a FIFO would block, a
// device is no picture), nothing is logged, and a file whose header
// declares more than tvMAX_IMAGE_PIXELS is refused before any pixel is
// decoded: decoders allocate what a header declares, so a few bytes
// claiming 60000x60000 would cost gigabytes.

// Larger declarations count as unreadable; this still admits 100-megapixel
// photographs.
constexpr std::uint64_t tvMAX_IMAGE_PIXELS = std::uint64_t(1) << 27;

// Starts what the readers need (libvips); call it once before reading from
// several threads. Reading starts it too.
bool tvStartImageReaders();

// The upright size of the picture, from its header. False too when the
// stage's task is cancelled: an SVG's header is its whole drawing, and an
// XPM's its colour table.
bool tvReadImageSize(const wxString& path, wxSize& upright, const tvTaskStage& stage = tvTaskStage());

// What the picture's header declares (engine/readersupport.h), with the
// size as stored, and in type the reader's type (tvDetectImageType). Reads
// no pixels: the readers of ours look at the file's first bytes only when
// they suffice, and SVG and JPEG XL tell only their size and count as
// having alpha. The stage's task can stop the decoding helper.
bool tvReadImageInfo(const wxString& path, int& type, tvImageInfo& info, const tvTaskStage& stage = tvTaskStage());

// The whole picture. False, with image untouched, when the file cannot be
// read as a picture or the stage's task was cancelled; progress goes to the
// stage as the pixels are decoded.
bool tvReadImage(const wxString& path, wxImage& image, const tvTaskStage& stage = tvTaskStage());

// The picture reduced to exactly tvFitInBox(upright size, box): decoded at
// a reduced scale where the format allows, then shrunk with an averaging
// filter, never by dropping pixels. upright receives the full size.
bool tvReadImageReduced(const wxString& path, const wxSize& box, wxImage& image, wxSize& upright,
                        const tvTaskStage& stage = tvTaskStage());

#endif
