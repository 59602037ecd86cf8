#ifndef TAVOLUX_IMAGEHEADER_H
#define TAVOLUX_IMAGEHEADER_H

#include <cstdint>

#include <wx/string.h>

// What an image file's header declares: its size, and how many pixels the
// decoder will hold at once (every frame of an animated GIF).
struct tvImageHeaderSize
{
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    std::uint64_t pixels = 0;
};

// Reads the declared size from the header of file, of the toolkit bitmap
// type given, without decoding it. Decoders allocate what the header says
// before reading any pixels, so a caller can refuse absurd sizes first.
// False when the header cannot be read, and for PNM also when the file is
// too short for the picture it declares (the decoder would take it anyway)
// or is binary with samples over 8 bits (maximum over 255), which the
// decoder would read wrongly.
bool tvReadImageHeaderSize(const wxString& file, int type, tvImageHeaderSize& size);

#endif
