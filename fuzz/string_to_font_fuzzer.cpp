// Reads font settings from arbitrary text; the font must be usable, and
// writing it out and reading that back must settle on one text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <wx/font.h>

#include "app/fontstrings.h"
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tvFuzzStartToolkit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const wxFont font = apStringToFont(tvFuzzText(bytes, size));
    if (!font.IsOk())
        std::abort();
    // The toolkit may settle a font on another family or face once (an empty
    // face becomes the family's face); after that the text must stay put.
    const wxString once = apFontToString(apStringToFont(apFontToString(font)));
    const wxString twice = apFontToString(apStringToFont(once));
    if (twice != once)
    {
        std::fprintf(stderr, "\"%s\" came back as \"%s\"\n", static_cast<const char*>(once.utf8_str()),
                     static_cast<const char*>(twice.utf8_str()));
        std::abort();
    }
    return 0;
}
