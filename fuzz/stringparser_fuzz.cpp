// wxStringParser on arbitrary text: a run of ConsumeSpace, ConsumeString,
// ConsumeSymbol and ConsumeFirst calls must agree with a plain reading of
// the rules on an array of code points, always make progress, and give back
// a word written in quotes with escaped quotes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <wx/string.h>

#include "fuzzsupport.h"
#include "datautils/stringparser.h"

namespace {

using Text = std::u32string;

Text ToText(const wxString& text)
{
    Text result;
    for (wxUniChar c : text)
        result += static_cast<char32_t>(c.GetValue());
    return result;
}

[[noreturn]] void Fail(const char* what, const wxString& text)
{
    std::fprintf(stderr, "%s on \"%s\"\n", what, tvFuzzDescribe(text).c_str());
    std::abort();
}

bool StartsWith(const Text& text, size_t pos, const Text& prefix)
{
    return !prefix.empty() && text.size() - pos >= prefix.size() && text.compare(pos, prefix.size(), prefix) == 0;
}

// The rules, read off directly: quoted (string) or bare (string or symbol).
Text Reference(const Text& text, size_t& pos, const Text& terminator, bool symbol)
{
    Text out;
    bool quoted = false;
    if (symbol)
        while (pos < text.size() && text[pos] == U' ')
            ++pos;
    else if (pos < text.size() && text[pos] == U'"')
    {
        quoted = true;
        ++pos;
    }
    while (pos < text.size() && !StartsWith(text, pos, terminator))
    {
        const char32_t c = text[pos];
        if (!symbol && c == U'"')
        {
            ++pos;
            break;
        }
        if (c == U' ' && !quoted)
        {
            if (symbol)
                ++pos;
            break;
        }
        if (c == U'\\' && pos + 1 < text.size() && text[pos + 1] == U'"')
        {
            out += U'"';
            pos += 2;
        }
        else
            out += text[pos++];
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tvFuzzFailOnAssert();
    return 0;
}

// Byte 0: bits 0-1 the terminator's length, taken from the bytes after it;
// bits 2-7 choose the calls. The rest is the text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    if (size == 0 || size > 1024)
        return 0;
    const unsigned control = bytes[0];
    const size_t terminatorLength = std::min<size_t>(control & 3, size - 1);
    const wxString terminator = tvFuzzHostileText(bytes + 1, terminatorLength);
    const wxString input = tvFuzzHostileText(bytes + 1 + terminatorLength, size - 1 - terminatorLength);

    const Text text = ToText(input);
    const Text term = ToText(terminator);
    size_t pos = 0;
    wxStringParser parser(input);
    unsigned choice = control >> 2;
    // Each round consumes at least one character.
    for (size_t rounds = 0; !parser.IsEmpty(); ++rounds)
    {
        if (rounds > text.size())
            Fail("no progress", input);
        const size_t before = pos;
        wxString word;
        switch (choice % 3)
        {
        case 0:
            parser.ConsumeString(word, terminator);
            if (ToText(word) != Reference(text, pos, term, false))
                Fail("ConsumeString differs", input);
            break;
        case 1:
            parser.ConsumeSymbol(word, terminator);
            if (ToText(word) != Reference(text, pos, term, true))
                Fail("ConsumeSymbol differs", input);
            break;
        default:
            parser.ConsumeSpace();
            while (pos < text.size() && text[pos] == U' ')
                ++pos;
            break;
        }
        if (ToText(parser.GetText()) != text.substr(pos))
            Fail("different rest", input);
        if (pos == before)
        {
            if (parser.GetFirst().GetValue() != text[pos] || parser.ConsumeFirst().GetValue() != text[pos])
                Fail("ConsumeFirst differs", input);
            ++pos;
        }
        choice = choice / 3 + 7 * (choice % 3) + 1;
    }
    if (pos != text.size() || parser.GetFirst() != wxUniChar(0) || parser.ConsumeFirst() != wxUniChar(0))
        Fail("not at the end", input);

    // A word without backslashes, quoted with its quotes escaped, comes back
    // whole and leaves what follows.
    wxString word;
    for (wxUniChar c : input)
        if (c != '\\')
            word += c;
    wxString quoted = word;
    quoted.Replace(wxS("\""), wxS("\\\""));
    wxStringParser roundTrip(wxS("\"") + quoted + wxS("\" after"));
    wxString back;
    roundTrip.ConsumeString(back);
    if (back != word || roundTrip.GetText() != wxS(" after"))
        Fail("quoted word does not come back", word);
    return 0;
}
