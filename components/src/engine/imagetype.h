#ifndef TAVOLUX_ENGINE_IMAGETYPE_H
#define TAVOLUX_ENGINE_IMAGETYPE_H

#include <wx/string.h>

#include "engine/bytereader.h"

// Image types are the toolkit's bitmap type codes (wxBitmapType) where it
// has one; the formats it does not know take codes of ours above all of
// the toolkit's. -1 stands for no image type the program reads.
enum
{
    tvBITMAP_TYPE_WEBP = 1001,
    // HEIF in all its forms: HEIC, AVIF.
    tvBITMAP_TYPE_HEIF,
    tvBITMAP_TYPE_SVG,
    tvBITMAP_TYPE_JXL
};

// The type of the file at path, as tvDetectImageType tells it: the one
// answer to "is this a picture" in the whole program.
int wxDetermineImageType(const wxString& path);

// The type that a file's first bytes show (tvSNIFF_BYTES of them are
// enough), or -1 when they look like none of them.
int tvSniffImageType(tvByteView head);
constexpr std::size_t tvSNIFF_BYTES = 1024;

// The type of the file at path: what its first bytes show, else what its
// extension names (the last path component's, in any case), else -1. Only
// a regular file is opened, so a FIFO or a device never blocks the caller;
// anything else, a file that cannot be read and a path where nothing is
// yet, is typed by its extension alone.
int tvDetectImageType(const wxString& path);

#endif
