#ifndef TAVOLUX_PIXELTESTING_H
#define TAVOLUX_PIXELTESTING_H

// Pixel arrays read back as a display's firmware reads them: the C decoder
// of tests/support/pixeldecode.c, compiled with an array's C source.

#include <string>

#include "support/imagetesting.h"

namespace pixeltesting {

// Compiles the decoder with the C source file source (its array named img)
// into folder, by cc with -std=c99 -Wall -Wextra -Werror and liblz4; the
// program's path, or empty with error holding the compiler's words.
std::string BuildDecoder(const std::string& folder, const std::string& source, std::string& error);

// What the display shows, as the decoder reads it.
bool ShownPixels(const std::string& decoder, imagetesting::RgbaPixels& pixels, std::string& error);

// The array's data decompressed, as the decoder reads it.
bool DecompressedData(const std::string& decoder, std::string& bytes, std::string& error);

} // namespace pixeltesting

#endif
