#include "engine/convertfile.h"

#include "engine/imagereader.h"
#include "engine/pixelconvert.h"

tvFileOutcome tvConvertFile(const wxString& source, const wxString& destination, const tvConversionSettings& settings,
                            tvTaskControl* control)
{
    tvFileOutcome outcome;
    if (settings.typeName == wxS("INC"))
    {
        outcome.result = tvExportCData(source, destination, control);
        return outcome;
    }
    const int type = tvOutputImageType(settings.typeName);
    wxSize original;
    if (settings.size.kind == tvSizeRequest::Kind::Exact)
        original = settings.size.value;
    else if (!tvReadImageSize(source, original, tvTaskStage(control)))
    {
        outcome.result = control && control->IsCancelled() ? tvCONVERT_CANCELLED : tvCONVERT_LOAD_FAILED;
        return outcome;
    }
    outcome.size = tvResolveSize(settings.size, original);
    // A side following the aspect ratio can be beyond what a wxSize holds;
    // such a size is refused here, in its true numbers.
    if (!tvIsConvertibleSize(outcome.size))
    {
        outcome.result = tvCONVERT_BAD_SIZE;
        return outcome;
    }
    const wxSize size(static_cast<int>(outcome.size.width), static_cast<int>(outcome.size.height));
    tvPixelArrayOutput pixelArray;
    if (tvPixelArrayOutputOf(settings.typeName, pixelArray))
        outcome.result = tvConvertToPixelArray(source, destination, pixelArray, settings.pixels, size, control);
    else
        outcome.result = tvConvertImageFile(source, destination, type, size, control);
    return outcome;
}
