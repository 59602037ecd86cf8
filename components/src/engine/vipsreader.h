#ifndef TAVOLUX_ENGINE_VIPSREADER_H
#define TAVOLUX_ENGINE_VIPSREADER_H

#include <cstdint>

#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

#include "engine/readersupport.h"
#include "engine/taskcontrol.h"

// libvips as the reader of JPEG, PNG, GIF, TIFF, WebP and HEIF (HEIC and
// AVIF) files and, in the decoding helper only, of SVG and JPEG XL. Every
// picture comes out upright (EXIF, XMP and HEIF orientation applied), in
// sRGB (embedded ICC profiles and CMYK converted), 8 bits a channel (deeper
// samples scaled), with an alpha channel when it has one; of a multi-page
// or animated file, the first page. A file whose pixel data ends early is
// refused rather than filled out with grey.

// Starts libvips for this process, once; false when it cannot. Only the
// loaders of the formats above may run (libvips finds none other, not even
// by content), never one that libvips itself does not trust, unless
// allowUntrusted: the decoding helper, which runs them in a process of its
// own under limits, may use SVG and JPEG XL too. libvips' warnings are not
// printed, and nothing is cached between calls, so a changed file is read
// anew.
bool tvStartVips(bool allowUntrusted = false);

// How many threads libvips may use for one picture (by default, one per
// processor). A program that converts several pictures side by side gives
// each one thread, or it would run pictures times processors threads.
void tvSetVipsThreadsPerPicture(int threads);

// Whether libvips reads files of this type (for this process).
bool tvVipsReadsType(int type);

// The picture's upright size, from its header alone. False when the file
// is no regular file, cannot be read as type, or declares more than
// maxPixels.
bool tvVipsReadSize(const wxString& path, int type, std::uint64_t maxPixels, wxSize& upright);

// What the header declares, the size as stored (see tvImageInfo). False
// as for tvVipsReadSize.
bool tvVipsReadInfo(const wxString& path, int type, std::uint64_t maxPixels, tvImageInfo& info);

// The whole picture. False, with image untouched, as above, when the
// pixels cannot be decoded, or when the stage's task is cancelled (looked
// at every few rows, as is the progress).
bool tvVipsDecode(const wxString& path, int type, std::uint64_t maxPixels, wxImage& image,
                  const tvTaskStage& stage = tvTaskStage());

// The picture reduced to exactly tvFitInBox(upright size, box), decoded at
// a reduced scale where the format allows (JPEG, WebP, HEIF, SVG) and
// shrunk with a proper filter. upright receives the full size.
bool tvVipsDecodeReduced(const wxString& path, int type, std::uint64_t maxPixels, const wxSize& box, wxImage& image,
                         wxSize& upright, const tvTaskStage& stage = tvTaskStage());

// Shrinks a decoded picture to exactly target (no larger than it) with
// libvips' reduction, a box shrink then a Lanczos filter, as thumbnails are
// made: fine detail averages out instead of turning into moiré. A mask
// colour becomes alpha first, since it would be averaged into its
// neighbours. A picture of that size already is given back as it is. False
// when libvips cannot run, or when the stage's task is cancelled (looked at
// every few rows of the result, each standing for at most a million or so
// pixels of the picture).
bool tvVipsReduce(const wxImage& image, const wxSize& target, wxImage& reduced,
                  const tvTaskStage& stage = tvTaskStage());

#endif
