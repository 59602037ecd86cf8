/*
 * Reads from the front of a text by moving m_pos through m_text instead of cutting the string.
 * TakeWord is the one loop behind ConsumeString and ConsumeSymbol; its WordKind decides whether a
 * quote or a space ends the word and whether that character is consumed. Each access first checks
 * IsEmpty or the text length.
 */
#include "datautils/stringparser.h"

namespace {

const wxUniChar kQuote('"');
const wxUniChar kBackslash('\\');
const wxUniChar kSpace(' ');

} // namespace

wxUniChar wxStringParser::GetFirst() const
{
    return IsEmpty() ? wxUniChar(0) : m_text[m_pos];
}

bool wxStringParser::StartCharacterIs(wxUniChar ch) const
{
    return !IsEmpty() && m_text[m_pos] == ch;
}

wxUniChar wxStringParser::ConsumeFirst()
{
    if (IsEmpty())
        return 0;
    return m_text[m_pos++];
}

void wxStringParser::ConsumeSpace()
{
    while (StartCharacterIs(kSpace))
        ++m_pos;
}

bool wxStringParser::AtTerminator(const wxString& terminator) const
{
    // An empty terminator never matches; compare clamps the length, so a terminator running past
    // the end does not match.
    return !terminator.empty() && m_text.compare(m_pos, terminator.length(), terminator) == 0;
}

// Bare `ab"cd` gives "ab" with the quote consumed; symbol `ab cd` gives "ab" with the space
// consumed; quoted `a b"x` gives "a b" and leaves "x".
void wxStringParser::TakeWord(wxString& out, const wxString& terminator, WordKind kind)
{
    while (!IsEmpty() && !AtTerminator(terminator))
    {
        const wxUniChar ch = m_text[m_pos];
        if (ch == kQuote && kind != kSymbol)
        {
            ++m_pos;
            return;
        }
        if (ch == kSpace && kind != kQuoted)
        {
            if (kind == kSymbol)
                ++m_pos;
            return;
        }
        // Checked after the quote test, so the escaped quote never ends a word.
        if (ch == kBackslash && m_pos + 1 < m_text.length() && m_text[m_pos + 1] == kQuote)
        {
            out << kQuote;
            m_pos += 2;
            continue;
        }
        out << ch;
        ++m_pos;
    }
}

bool wxStringParser::ConsumeString(wxString& out, const wxString& terminator)
{
    out.clear();
    const bool quoted = StartCharacterIs(kQuote);
    // The opening quote is consumed here, so TakeWord sees only the contents.
    if (quoted)
        ++m_pos;
    TakeWord(out, terminator, quoted ? kQuoted : kBare);
    return true;
}

bool wxStringParser::ConsumeSymbol(wxString& out, const wxString& terminator)
{
    out.clear();
    ConsumeSpace();
    TakeWord(out, terminator, kSymbol);
    return true;
}
