// wxStringMatch on arbitrary pattern lists and texts: the patterns are the
// pieces of the list as read off directly (negation, separators, trimming),
// and Matches agrees with matching each piece by DataUtilities::MatchesWild.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/string.h>

#include "datautils/datautils.h"
#include "fuzzsupport.h"
#include "datautils/stringmatch.h"

namespace {

struct Separator
{
    const wchar_t* text;
    // Blanks only: empty pieces are skipped rather than kept.
    bool blanks;
};

const Separator kSeparators[] = {
    {L"|", false}, {L",", false},  {L";|", false}, {L" ", true},
    {L"", true},   {L" \t", true}, {L"*", false},  {L"!", false},
};

bool IsAsciiSpace(wxUniChar c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

wxString Trimmed(const wxString& text)
{
    size_t start = 0, end = text.length();
    while (start < end && IsAsciiSpace(text[start]))
        ++start;
    while (end > start && IsAsciiSpace(text[end - 1]))
        --end;
    return text.substr(start, end - start);
}

// Pieces between separator characters, as the toolkit's tokenizer gives
// them: after blanks only the non-empty ones; otherwise all up to the last
// non-empty one, or a single empty piece for a list of separators only.
std::vector<wxString> Pieces(const wxString& list, const Separator& separator)
{
    std::vector<wxString> pieces(1);
    const wxString delimiters(separator.text);
    for (wxUniChar c : list)
    {
        if (delimiters.find(c) != wxString::npos)
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    if (separator.blanks)
        pieces.erase(std::remove(pieces.begin(), pieces.end(), wxString()), pieces.end());
    else
    {
        while (!pieces.empty() && pieces.back().empty())
            pieces.pop_back();
        if (pieces.empty() && !list.empty())
            pieces.emplace_back();
    }
    return pieces;
}

[[noreturn]] void Fail(const char* what, const wxString& list, const wxString& text)
{
    std::fprintf(stderr, "%s: list \"%s\", text \"%s\"\n", what, tvFuzzDescribe(list).c_str(),
                 tvFuzzDescribe(text).c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tvFuzzFailOnAssert();
    return 0;
}

// Byte 0: bits 0-1 the flags, bits 2-4 the separator. Byte 1 says where the
// list ends and the text begins.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    if (size < 2 || size > 2048)
        return 0;
    const long flags = bytes[0] & 3;
    const Separator& separator = kSeparators[(bytes[0] >> 2) & 7];
    const size_t split = std::min<size_t>(bytes[1], size - 2);
    const wxString list = tvFuzzHostileText(bytes + 2, split);
    const wxString text = tvFuzzHostileText(bytes + 2 + split, size - 2 - split);

    const wxStringMatch match(list, flags, separator.text);

    wxString rest = list;
    const bool negated = (flags & wxStringMatch::tvSTRING_MATCH_NEGATE) && rest.StartsWith(wxS("!"), &rest);
    std::vector<wxString> patterns = Pieces(rest, separator);
    if (flags & wxStringMatch::tvSTRING_MATCH_TRIM)
        for (wxString& pattern : patterns)
            pattern = Trimmed(pattern);
    if (match.IsNegated() != negated ||
        std::vector<wxString>(match.GetPatterns().begin(), match.GetPatterns().end()) != patterns)
        Fail("patterns differ", list, text);

    bool any = false;
    for (const wxString& pattern : patterns)
        any = any || DataUtilities::MatchesWild(pattern, text);
    if (match.Matches(text) != (any != negated))
        Fail("Matches differs", list, text);

    // Every pattern without wildcards or backslashes matches itself.
    for (const wxString& pattern : patterns)
        if (pattern.find_first_of(wxS("*?\\")) == wxString::npos && match.Matches(pattern) == negated)
            Fail("a literal pattern does not match itself", list, pattern);
    return 0;
}
