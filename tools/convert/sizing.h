#ifndef TAVOLUX_CONVERT_SIZING_H
#define TAVOLUX_CONVERT_SIZING_H

#include <string>

#include <wx/gdicmn.h>

namespace tavolux::cli {

// A whole number from 1 to max written in decimal digits alone; false for
// anything else.
bool ParseCount(const std::string& text, long max, long& value);

// "WxH" (or "WXH") with both sides whole numbers of at least 1 and at most
// tvMAX_IMAGE_PIXELS pixels in all. The message says what is wrong.
bool ParseBox(const std::string& text, wxSize& box, std::string& message);

} // namespace tavolux::cli

#endif
