// Font specifications from arbitrary text: every entry point takes it, the
// three parsers agree on whether it is a font specification, a font made from it
// is valid with a bounded size, and the font's written form reads back as
// the same font.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <wx/font.h>
#include <wx/string.h>

#include "datautils/fontspec.h"
#include "fuzzsupport.h"

namespace {

[[noreturn]] void Fail(const char* what, const wxString& spec)
{
    std::fprintf(stderr, "%s: \"%s\"\n", what, tvFuzzDescribe(spec).c_str());
    std::abort();
}

bool SameFont(const wxFont& a, const wxFont& b)
{
    // Only these six properties decide sameness; nothing else about the two fonts is compared.
    return a.GetPointSize() == b.GetPointSize() && a.GetFamily() == b.GetFamily() && a.GetStyle() == b.GetStyle() &&
           a.GetWeight() == b.GetWeight() && a.GetUnderlined() == b.GetUnderlined() &&
           a.GetFaceName() == b.GetFaceName();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tvFuzzStartToolkit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const wxString spec = tvFuzzHostileText(bytes, size);

    // Initialised so that the comparisons below read defined values even when parsing fails.
    int pointSize = 0, family = 0, style = 0, weight = 0;
    bool underlined = false;
    wxString faceName, systemFontName;
    const bool parsed = kqFontSpecToFont(spec, pointSize, family, style, weight, underlined, faceName, systemFontName);

    wxString sizeText, familyText, styleText, weightText, underlinedText, faceText, systemText;
    const bool split =
        kqFontSpecToFont(spec, sizeText, familyText, styleText, weightText, underlinedText, faceText, systemText);
    // The overload that splits the spec into texts must succeed exactly when the numeric one does,
    // and it must report the same system font name.
    if (split != parsed || systemText != systemFontName)
        Fail("splitting and parsing disagree", spec);

    const wxString code = kqFontSpecToCode(spec);
    // Code generation has to yield a wxFont(...) expression for any input, parsed or not.
    if (!code.StartsWith(wxS("wxFont(")) || !code.EndsWith(wxS(")")))
        Fail("generated code is no wxFont expression", spec);

    wxFont font;
    // A default wxFont is not Ok, so a failing parse that still assigned a font shows up below.
    if (kqFontSpecToFont(spec, font) != parsed)
        Fail("the font and the values disagree", spec);
    if (!parsed)
    {
        if (font.IsOk())
            Fail("a failure changed the font", spec);
        return 0;
    }
    // The size bounds hold for every accepted spec, however large the number in the text.
    if (!font.IsOk() || font.GetPointSize() < 1 || font.GetPointSize() > kqMaxFontPointSize)
        Fail("invalid font or size out of bounds", spec);

    wxString written;
    // Any font made from a spec must be writable back to one.
    if (!kqFontToFontSpec(font, written))
        Fail("a valid font was not written", spec);
    wxFont reread;
    // Reading the written form must give a font equal under SameFont, so writing loses none of the
    // six compared properties.
    if (!kqFontSpecToFont(written, reread) || !SameFont(font, reread))
        Fail("the written form reads back as another font", written);
    return 0;
}
