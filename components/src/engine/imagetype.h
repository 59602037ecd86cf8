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

// The type that a path's extension names, or -1 when it names no image
// type the program reads. Only the last path component counts; case is
// ignored; the file is never touched.
int wxDetermineImageType(const wxString& path);

// The type that a file's first bytes show (tvSNIFF_BYTES of them are
// enough), or -1 when they look like none of them.
int tvSniffImageType(tvByteView head);
constexpr std::size_t tvSNIFF_BYTES = 1024;

// The type of the file at path: what its first bytes show, else what its
// extension names. Only a regular file is opened, so a FIFO or a device
// never blocks the caller; anything else, and a file that cannot be read,
// is typed by its extension alone.
int tvDetectImageType(const wxString& path);

// Whether path is a picture the program reads, as cheaply as can be told:
// a name with an image extension is taken at its word without touching the
// file (stepping through a folder reads nothing more); only a name without
// one is sniffed, as tvDetectImageType does.
bool tvIsImageFile(const wxString& path);

#endif
