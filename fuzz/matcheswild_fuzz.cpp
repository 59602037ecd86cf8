// DataUtilities::MatchesWild against a plain dynamic-programming matcher:
// "*" any run, "?" one character, "\*" and "\?" literal, everything else
// (backslashes and NUL included) itself.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <wx/string.h>

#include "datautils/datautils.h"
#include "fuzzsupport.h"

namespace {

struct Token
{
    enum Kind
    {
        Star,
        Any,
        Literal
    } kind;
    wxUniChar ch;
};

std::vector<Token> Tokens(const wxString& mask)
{
    std::vector<Token> tokens;
    for (size_t i = 0; i < mask.length(); ++i)
    {
        const wxUniChar c = mask[i];
        if (c == '\\' && i + 1 < mask.length() && (mask[i + 1] == '*' || mask[i + 1] == '?'))
            tokens.push_back({Token::Literal, mask[++i]});
        else if (c == '*')
            tokens.push_back({Token::Star, c});
        else if (c == '?')
            tokens.push_back({Token::Any, c});
        else
            tokens.push_back({Token::Literal, c});
    }
    return tokens;
}

bool Reference(const wxString& mask, const wxString& text)
{
    const std::vector<Token> tokens = Tokens(mask);
    const size_t n = text.length();
    // matched[j]: the tokens so far match the first j characters.
    std::vector<char> matched(n + 1, 0);
    matched[0] = 1;
    for (const Token& token : tokens)
    {
        std::vector<char> next(n + 1, 0);
        for (size_t j = 0; j <= n; ++j)
        {
            if (token.kind == Token::Star)
                next[j] = matched[j] || (j > 0 && next[j - 1]);
            else if (j > 0 && matched[j - 1])
                next[j] = token.kind == Token::Any || text[j - 1] == token.ch;
        }
        matched.swap(next);
    }
    return matched[n] != 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tvFuzzFailOnAssert();
    return 0;
}

// The first byte says where the mask ends and the text begins.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    if (size == 0 || size > 2048)
        return 0;
    const size_t split = std::min<size_t>(bytes[0], size - 1);
    const wxString mask = tvFuzzHostileText(bytes + 1, split);
    const wxString text = tvFuzzHostileText(bytes + 1 + split, size - 1 - split);

    const bool matches = DataUtilities::MatchesWild(mask, text);
    if (matches != Reference(mask, text))
    {
        std::fprintf(stderr, "MatchesWild(\"%s\", \"%s\") gave %d\n", static_cast<const char*>(mask.utf8_str()),
                     static_cast<const char*>(text.utf8_str()), matches);
        std::abort();
    }
    return 0;
}
