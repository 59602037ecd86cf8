#ifndef TAVOLUX_ENGINE_XPMCOLOUR_H
#define TAVOLUX_ENGINE_XPMCOLOUR_H

#include <string>

// A colour of an XPM colour table.
struct tvXpmColour
{
    unsigned char red = 0, green = 0, blue = 0;
    bool transparent = false;
};

// An XPM colour value: None, #RGB, #RRGGBB, #RRRGGGBBB or
// #RRRRGGGGBBBB (digits past two a channel are dropped, a single digit is
// repeated), or an X11 colour name; names and None in any case, with or
// without spaces. False for anything else.
bool tvParseXpmColour(const std::string& value, tvXpmColour& colour);

#endif
