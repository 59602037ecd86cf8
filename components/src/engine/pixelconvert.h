#ifndef TAVOLUX_ENGINE_PIXELCONVERT_H
#define TAVOLUX_ENGINE_PIXELCONVERT_H

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "engine/imageconvert.h"
#include "engine/pixelarraytext.h"
#include "engine/pixelformat.h"
#include "engine/taskcontrol.h"

// Reads the picture at source at size (tvLoadImage) and writes it to
// destination as output in spec's format, its C text naming the array
// tvPixelArrayName(spec, source). The file is written as tvSaveImage
// writes: a failure or a cancellation leaves an existing file as it was.
//   tvCONVERT_BAD_SIZE: size is beyond tvIsPixelArraySizeAllowed, told
//     before the source is read;
//   tvCONVERT_LOAD_FAILED: the source cannot be read as a picture;
//   tvCONVERT_SAVE_FAILED: spec fails tvCheckPixelFormatSpec (nothing is
//     read), or encoding or writing fails;
//   tvCONVERT_CANCELLED: the control cancelled it.
tvConversionResult tvConvertToPixelArray(const wxString& source, const wxString& destination, tvPixelArrayOutput output,
                                         const tvPixelFormatSpec& spec, const wxSize& size,
                                         tvTaskControl* control = nullptr);

#endif
