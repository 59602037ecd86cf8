#ifndef TAVOLUX_ENGINE_PIXELARRAYTEXT_H
#define TAVOLUX_ENGINE_PIXELARRAYTEXT_H

#include <cstdio>
#include <string>

#include <wx/string.h>

#include "engine/pixelarray.h"
#include "engine/taskcontrol.h"

// The files a pixel array is written as.
enum class tvPixelArrayOutput
{
    // A C source file (.c): the constants and the array's definition.
    Source,
    // Its header (.h): the same constants and the array's declaration.
    Header,
    // The raw bytes (.bin): the palette, if any, then the data.
    Binary
};

// The output type names of the window and tavolux-convert: "PIXELS" (a C
// source), "PIXELS_H" (its header) and "PIXELS_BIN" (raw bytes); false for
// any other name.
bool tvPixelArrayOutputOf(const wxString& typeName, tvPixelArrayOutput& output);

// text as a C identifier: every byte that is no ASCII letter, digit or
// underscore becomes an underscore; one that would start with a digit
// starts with "image_", an empty one is "image"; a keyword of C or C++ gets
// an underscore after it. An identifier is returned as it is.
std::string tvPixelArrayIdentifier(const std::string& text);

// The array's name for spec and a source file: spec.name, else the source's
// file name without its last extension, made an identifier.
std::string tvPixelArrayName(const tvPixelFormatSpec& spec, const wxString& source);

// Writes array to file as output, the C text naming it name (an
// identifier), its constants NAME_WIDTH, NAME_HEIGHT, ... False when
// writing fails or the stage's task is cancelled; the file is left open,
// its buffer not flushed.
bool tvWritePixelArray(std::FILE* file, const tvPixelArray& array, tvPixelArrayOutput output, const std::string& name,
                       const tvTaskStage& stage = tvTaskStage());

#endif
