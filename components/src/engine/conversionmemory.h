#ifndef TAVOLUX_ENGINE_CONVERSIONMEMORY_H
#define TAVOLUX_ENGINE_CONVERSIONMEMORY_H

#include <cstdint>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "engine/targetsize.h"
#include "engine/taskcontrol.h"

// How much memory conversions take, so that a batch runs no more of them
// side by side than the machine holds (see tvMemoryBudget).

// The most memory converting source to typeName ("PNG", "XPM", "INC", ...,
// as tvOutputTypeExtension names them) at targetSize takes at its peak, in
// bytes: an upper bound, from the source's header alone (tvReadImageInfo;
// nothing is decoded). A targetSize without a side of at least 1 means the
// picture's own size. It counts the decoder's buffers (whole pictures for
// interlaced PNG, progressive JPEG, TIFF strips, GIF, WebP and HEIF), the
// decoded picture, a second copy when it is turned upright or scaled, the
// colour reduction of XPM, and for SVG and JPEG XL the decoding helper's
// process. The C array export streams, and a source whose header cannot be
// read fails at once: both cost only what any conversion does.
// The stage's task can stop the decoding helper that reads an SVG's size.
std::uint64_t tvEstimateConversionMemory(const wxString& source, const wxSize& targetSize, const wxString& typeName,
                                         const tvTaskStage& stage = tvTaskStage());
// The same for a picture converted as size asks.
std::uint64_t tvEstimateConversionMemory(const wxString& source, const tvSizeRequest& size, const wxString& typeName,
                                         const tvTaskStage& stage = tvTaskStage());

// The memory the machine can give without swapping, in bytes: the
// kernel's MemAvailable, else the free memory, whichever is known, and no
// more than this process's control group may still take. 0 when none of
// these can be read.
std::uint64_t tvAvailableMemory();

// The share of tvAvailableMemory a batch may use: by default half, the rest
// left to the program itself and everything else on the machine. With the
// available memory unknown, 1 GiB.
std::uint64_t tvDefaultMemoryBudget(double share = 0.5);

#endif
