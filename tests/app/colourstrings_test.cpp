// Colours as hexadecimal text.
#include <gtest/gtest.h>

#include <wx/colour.h>
#include <wx/gdicmn.h>

#include "app/colourstrings.h"

namespace {

TEST(ColourStrings, WriteRedGreenBlueAsUpperCaseHex)
{
    EXPECT_EQ(apColourToHexString(*wxWHITE), wxS("FFFFFF"));
    EXPECT_EQ(apColourToHexString(wxColour(1, 171, 255)), wxS("01ABFF"));
    EXPECT_EQ(apColourToHexString(wxColour(0, 0, 0, 12)), wxS("000000"));
}

TEST(ColourStrings, ReadPairsAndFallBackTo255)
{
    struct Case
    {
        const char* text;
        unsigned char red, green, blue;
    };
    const Case cases[] = {
        {"01ABFF", 1, 171, 255}, {"8CACB3", 140, 172, 179}, {"7f0000", 255, 0, 0}, // lower case is not a valid pair
        {"FF00", 255, 0, 255},                                                     // too short: blue missing
        {"", 255, 255, 255},     {"0000001234", 0, 0, 0},                          // extra characters ignored
        {"G10203", 255, 2, 3},   {" 10203", 255, 2, 3},
    };
    for (const Case& c : cases)
    {
        const wxColour colour = apHexStringToColour(c.text);
        EXPECT_EQ(colour, wxColour(c.red, c.green, c.blue)) << c.text;
        EXPECT_EQ(colour.Alpha(), wxALPHA_OPAQUE) << c.text;
    }
}

} // namespace
