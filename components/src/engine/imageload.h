#ifndef TAVOLUX_IMAGELOAD_H
#define TAVOLUX_IMAGELOAD_H

#include <cstdint>
#include <functional>

#include <wx/image.h>
#include <wx/string.h>

#include "engine/imageheader.h"

// Decoders allocate what a header declares before reading any pixels, and
// wxImage sizes its buffers in int arithmetic, so a few bytes claiming
// 60000x60000 would cost gigabytes or worse. Larger declarations count as
// unreadable; this still admits 100-megapixel photographs.
constexpr std::uint64_t tvMAX_IMAGE_PIXELS = std::uint64_t(1) << 27;

// Called once a file has passed the checks, before it is decoded, with what
// its header declares: may set load options on the image (for instance
// wxIMAGE_OPTION_MAX_WIDTH and wxIMAGE_OPTION_MAX_HEIGHT).
using tvImageLoadPreparer = std::function<void(const tvImageHeaderSize& declared, wxImage& image)>;

// Loads file path, of the toolkit bitmap type given, into image without
// trusting the file. Refused without decoding: anything but a regular,
// non-empty file (a FIFO would block), a header that cannot be read or
// declares more than tvMAX_IMAGE_PIXELS, a PCX header whose lines are
// shorter than its width, and a binary PNM with samples over 8 bits. GIF,
// PCX, PNM, XPM and BMP are decoded in a child process, since the toolkit's
// own decoders crash on some damaged files; JPEG, PNG and TIFF go through
// hardened libraries in this process. Nothing is logged and the decoders
// say nothing on stderr.
//
// Load options already set on image, and any that prepare sets, apply as
// with wxImage::LoadFile. Of the options a decoder leaves, the resolution
// and the original size of a reduced decode come back from a child. False
// when the file is refused or cannot be decoded; image then holds nothing.
bool tvLoadImageGuarded(const wxString& path, int type, wxImage& image,
                        const tvImageLoadPreparer& prepare = tvImageLoadPreparer());

#endif
