#ifndef TAVOLUX_ENGINE_IMAGESCALING_H
#define TAVOLUX_ENGINE_IMAGESCALING_H

#include <wx/gdicmn.h>
#include <wx/image.h>

#include "engine/taskcontrol.h"

// Scales image to exactly size as conversions to a typed size always have,
// with the pixels of the toolkit's wxImage::Scale at wxIMAGE_QUALITY_NORMAL:
// where size divides the picture's size evenly, each block of pixels
// averaged (as wxImage::ShrinkBy does), else the nearest pixel taken; alpha
// kept, or a mask colour instead where the picture has one; no other
// options. Unlike the toolkit's, it goes row by row, looking at the task
// every few rows, and a picture there is no memory for fails instead of
// bringing the program down. False when size is less than a pixel either
// way, the memory is not there or the stage's task is cancelled; scaled is
// then untouched. It may be image itself.
bool tvScaleImage(const wxImage& image, const wxSize& size, wxImage& scaled, const tvTaskStage& stage = tvTaskStage());

#endif
