// DataUtilities' hexadecimal readers and writers on arbitrary text: no
// toolkit assertion, and the results agree with a plain reading of the
// digits.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <wx/colour.h>
#include <wx/string.h>

#include "datautils/datautils.h"
#include "fuzzsupport.h"

namespace {

int Digit(wxUniChar c)
{
    const wxUint32 v = c.GetValue();
    if (v >= '0' && v <= '9')
        return static_cast<int>(v - '0');
    if (v >= 'a' && v <= 'f')
        return static_cast<int>(v - 'a' + 10);
    if (v >= 'A' && v <= 'F')
        return static_cast<int>(v - 'A' + 10);
    return -1;
}

// The value of one to four hexadecimal digits; 0 for anything else.
int Expected(const wxString& text)
{
    if (text.empty() || text.length() > 4)
        return 0;
    int value = 0;
    for (wxUniChar c : text)
    {
        if (Digit(c) < 0)
            return 0;
        value = value * 16 + Digit(c);
    }
    return value;
}

int ExpectedComponent(const wxString& text, size_t start)
{
    if (text.length() < start + 2 || Digit(text[start]) < 0 || Digit(text[start + 1]) < 0)
        return 255;
    return Digit(text[start]) * 16 + Digit(text[start + 1]);
}

[[noreturn]] void Fail(const char* what, long value)
{
    std::fprintf(stderr, "%s (%ld)\n", what, value);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tvFuzzFailOnAssert();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const wxString text = tvFuzzHostileText(bytes, size);

    const int value = DataUtilities::HexToDec(text);
    if (value != Expected(text))
        Fail("HexToDec disagrees with the digits", value);

    const wxColour colour = DataUtilities::HexStringToColour(text);
    if (colour.Red() != ExpectedComponent(text, 0) || colour.Green() != ExpectedComponent(text, 2) ||
        colour.Blue() != ExpectedComponent(text, 4) || colour.Alpha() != wxALPHA_OPAQUE)
        Fail("HexStringToColour disagrees with the digits", colour.GetRGBA());
    if (DataUtilities::HexStringToColour(DataUtilities::ColourToHexString(colour)) != colour)
        Fail("a colour does not survive writing and reading", colour.GetRGBA());

    // The first bytes as a number for the writers.
    int number = 0;
    std::memcpy(&number, bytes, std::min(size, sizeof number));
    const wxString four = DataUtilities::DecToHex4(number);
    if (four.length() != 4 || DataUtilities::HexToDec(four) != (number & 0xFFFF))
        Fail("DecToHex4 does not read back", number);
    char two[3];
    DataUtilities::DecToHex(number, two);
    if (std::strlen(two) != 2 || four.Right(2) != two)
        Fail("DecToHex differs from DecToHex4's low byte", number);
    return 0;
}
