#include "engine/pixelconvert.h"

#include <string>

#include <wx/log.h>

#include "engine/pixelarray.h"
#include "engine/safefile.h"

tvConversionResult tvConvertToPixelArray(const wxString& source, const wxString& destination, tvPixelArrayOutput output,
                                         const tvPixelFormatSpec& spec, const wxSize& size, tvTaskControl* control)
{
    std::string problem;
    if (!tvCheckPixelFormatSpec(spec, problem))
        return tvCONVERT_SAVE_FAILED;
    if (!tvIsPixelArraySizeAllowed(size, spec))
        return tvCONVERT_BAD_SIZE;
    const tvTaskStage task(control);
    wxImage picture;
    if (!tvLoadImage(source, size, picture, task.Part(0.0, 0.5)))
        return task.IsCancelled() ? tvCONVERT_CANCELLED : tvCONVERT_LOAD_FAILED;
    tvPixelArray array;
    if (!tvEncodePixelArray(picture, spec, array, nullptr, task.Part(0.5, 0.8)))
        return task.IsCancelled() ? tvCONVERT_CANCELLED : tvCONVERT_SAVE_FAILED;
    // The decoded picture is no longer needed while the text is written.
    picture = wxImage();

    wxLogNull noLog;
    tvSafeFileWriter file(destination);
    if (!file.IsOk())
        return tvCONVERT_SAVE_FAILED;
    const bool written =
        tvWritePixelArray(file.File().fp(), array, output, tvPixelArrayName(spec, source), task.Part(0.8, 1.0));
    if (task.IsCancelled())
        return tvCONVERT_CANCELLED;
    return written && file.Commit() ? tvCONVERT_OK : tvCONVERT_SAVE_FAILED;
}
