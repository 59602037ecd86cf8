#ifndef TAVOLUX_ENGINE_CONVERTFILE_H
#define TAVOLUX_ENGINE_CONVERTFILE_H

#include <wx/string.h>

#include "engine/imageconvert.h"
#include "engine/pixelformat.h"
#include "engine/targetsize.h"
#include "engine/taskcontrol.h"

// What every file of a conversion becomes.
struct tvConversionSettings
{
    // An output type name (tvOutputTypeExtension); "INC" writes the file's
    // bytes as a C array and takes no size.
    wxString typeName;
    tvSizeRequest size;
    // The format of a pixel array ("PIXELS", "PIXELS_H", "PIXELS_BIN").
    tvPixelFormatSpec pixels;
};

struct tvFileOutcome
{
    tvConversionResult result = tvCONVERT_CANCELLED;
    // The size the picture was to have; for tvCONVERT_BAD_SIZE, the size
    // that was refused, in its true numbers (or, for a pixel array, whose
    // data would be too large).
    tvPixelSize size;
};

// Converts one file as the settings say: the size resolved against the
// picture's own, checked, then the picture read, scaled and written (or
// the bytes exported). One conversion, whoever asks: the window, a folder,
// the command line. Safe to run on several threads at once.
tvFileOutcome tvConvertFile(const wxString& source, const wxString& destination, const tvConversionSettings& settings,
                            tvTaskControl* control);

#endif
