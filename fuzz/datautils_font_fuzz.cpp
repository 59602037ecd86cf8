// DataUtilities::StringToFont on arbitrary text: no toolkit assertion, a
// valid font within the documented bounds, and its written form settles
// after one round.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <wx/font.h>
#include <wx/string.h>

#include "datautils/datautils.h"
#include "fuzzsupport.h"

namespace {

[[noreturn]] void Fail(const char* what, const wxString& text)
{
    std::fprintf(stderr, "%s: \"%s\"\n", what, static_cast<const char*>(text.utf8_str()));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tvFuzzStartToolkit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const wxString text = tvFuzzHostileText(bytes, size);
    const wxFont font = DataUtilities::StringToFont(text);
    if (!font.IsOk() || font.GetPointSize() < 9 || font.GetPointSize() > DataUtilities::MaxFontPointSize)
        Fail("invalid font or size out of bounds", text);
    const int weight = font.GetWeight();
    if (weight < 100 || weight > 1000 || weight % 100 != 0)
        Fail("unknown weight", text);

    // The toolkit may settle the family or face once (an empty face becomes
    // the family's face); after that the text must stay put.
    const wxString once = DataUtilities::FontToString(DataUtilities::StringToFont(DataUtilities::FontToString(font)));
    const wxString twice = DataUtilities::FontToString(DataUtilities::StringToFont(once));
    if (once.empty() || twice != once)
        Fail("the written form does not settle", once);
    return 0;
}
