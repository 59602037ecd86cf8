#include "convertjob.h"

#include "engine/imageconvert.h"
#include "engine/imagereader.h"
#include "engine/imagetype.h"
#include "messages.h"

namespace tavolux::cli {

namespace {

// size: what the picture was to be converted to.
Outcome FromResult(tvConversionResult result, const Job& job, const wxSize& size = wxSize())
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
    const wxSize size = ResolveSize(options.size, original);
    const int type = wxDetermineImageType(job.destination);
    return FromResult(tvConvertImageFile(job.source, job.destination, type, size, &control), job, size);
}

} // namespace tavolux::cli
