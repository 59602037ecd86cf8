#include "convertjob.h"

#include "engine/imageconvert.h"
#include "engine/imagereader.h"
#include "engine/imagetype.h"
#include "engine/pixelarray.h"
#include "engine/pixelconvert.h"
#include "messages.h"

namespace tavolux::cli {

namespace {

// size: what the picture was to be converted to.
Outcome FromResult(tvConversionResult result, const Job& job, const PixelSize& size = PixelSize())
{
    switch (result)
    {
    case tvCONVERT_OK: return {Outcome::Result::Converted, job.destination, std::string()};
    case tvCONVERT_SAME_TYPE: return {Outcome::Result::Failed, job.source, kSameType};
    case tvCONVERT_BAD_SIZE: return {Outcome::Result::Failed, job.source, TooLargeMessage(size)};
    case tvCONVERT_LOAD_FAILED: return {Outcome::Result::Failed, job.source, kCouldNotLoad};
    case tvCONVERT_SAVE_FAILED: return {Outcome::Result::Failed, job.destination, kCouldNotSave};
    case tvCONVERT_CANCELLED: break;
    }
    return {Outcome::Result::Cancelled, job.source, std::string()};
}

} // namespace

Outcome ConvertJob(const Job& job, const Options& options, tvTaskControl& control)
{
    if (options.typeName == wxS("INC"))
        return FromResult(tvExportCData(job.source, job.destination, &control), job);

    wxSize original;
    if (!tvReadImageSize(job.source, original))
        return {Outcome::Result::Failed, job.source, kCouldNotLoad};
    const PixelSize size = ResolveSize(options.size, original);
    // A side following the aspect ratio can be beyond what the engine's
    // wxSize holds; such a size is refused here, in its true numbers.
    if (!IsWithinLimit(size))
        return FromResult(tvCONVERT_BAD_SIZE, job, size);
    const wxSize target(static_cast<int>(size.width), static_cast<int>(size.height));
    tvPixelArrayOutput pixelOutput;
    if (tvPixelArrayOutputOf(options.typeName, pixelOutput))
    {
        if (!tvIsPixelArraySizeAllowed(target, options.pixels))
            return {Outcome::Result::Failed, job.source,
                    PixelArrayTooLargeMessage(size, tvPixelArrayBytes(target, options.pixels))};
        return FromResult(
            tvConvertToPixelArray(job.source, job.destination, pixelOutput, options.pixels, target, &control), job,
            size);
    }
    const int type = wxDetermineImageType(job.destination);
    return FromResult(tvConvertImageFile(job.source, job.destination, type, target, &control), job, size);
}

} // namespace tavolux::cli
