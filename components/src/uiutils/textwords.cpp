/*
 * Scans the text once, building the current word and closing it at each blank or break; each break
 * becomes a piece of its own with an empty word.
 */
#include "uiutils/textwords.h"

#include <string>

std::vector<TextWord> SplitTextIntoWords(const wxString& text, bool keepEmptyWords)
{
    const std::wstring chars = text.ToStdWstring();
    std::vector<TextWord> pieces;
    wxString word;
    const auto endWord = [&]() {
        if (keepEmptyWords || !word.empty())
            pieces.push_back({false, word});
        word.clear();
    };
    const auto addBreak = [&]() {
        pieces.push_back({true, wxString()});
    };

    for (size_t i = 0; i < chars.size(); ++i)
    {
        const wchar_t c = chars[i];
        if (c == L' ')
            endWord();
        else if (c == L'\n')
        {
            endWord();
            addBreak();
        }
        else if (c == L'\r')
        {
            endWord();
            addBreak();
            // Consumes the character after the carriage return as well, whatever it is: "a\rxb"
            // gives a, a break, then b.
            ++i;
        }
        else if (c == L'%' && i + 1 < chars.size())
        {
            if (chars[i + 1] == L'n')
            {
                endWord();
                addBreak();
            }
            else
            {
                word += c;
                word += chars[i + 1];
            }
            // Both characters are consumed; a lone % at the very end falls to the last branch and
            // stays in the word.
            ++i;
        }
        else
            word += c;
    }
    endWord();
    return pieces;
}
