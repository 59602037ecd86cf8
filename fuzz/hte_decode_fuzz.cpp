// The ".hte" help-page decoder on arbitrary bytes: whatever it accepts
// encrypts back to the same bytes, every page survives a round trip, and
// the filter always delivers some text for a viewer to show.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <wx/filesys.h>
#include <wx/mstream.h>
#include <wx/string.h>

#include "fuzzsupport.h"
#include "uiutils/htmlfilterencrypted.h"

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

wxString ReadThroughFilter(const std::string& stored)
{
    wxFSFile file(new wxMemoryInputStream(stored.data(), stored.size()), wxS("memory:fuzz.hte"), wxString(), wxString(),
                  wxDateTime::Now());
    return wxHtmlFilterEncrypted().ReadFile(file);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tvFuzzFailOnAssert();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    // As a stored file.
    std::string page;
    if (wxHtmlFilterEncrypted::Decrypt(bytes, page) &&
        wxHtmlFilterEncrypted::Encrypt(page, wxHtmlFilterEncrypted::GetSeed(bytes)) != bytes)
        Fail("an accepted file does not encrypt back to itself");
    if (ReadThroughFilter(bytes).empty())
        Fail("no text for a stored file");

    // As a page.
    wxUint32 seed = 0;
    std::memcpy(&seed, data, size < sizeof seed ? size : sizeof seed);
    const std::string stored = wxHtmlFilterEncrypted::Encrypt(bytes, seed);
    std::string back;
    if (!wxHtmlFilterEncrypted::Decrypt(stored, back) || back != bytes)
        Fail("a page does not survive encryption");
    const wxString text = ReadThroughFilter(stored);
    if (text.empty() || (size > 0 && text != wxHtmlFilterEncrypted::PageToText(bytes)))
        Fail("the filter lost the page's text");
    return 0;
}
