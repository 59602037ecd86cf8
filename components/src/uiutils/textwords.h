#ifndef TAVOLUX_TEXTWORDS_H
#define TAVOLUX_TEXTWORDS_H

#include <vector>

#include <wx/string.h>

// A word of text to be wrapped, or a line break.
struct TextWord
{
    bool lineBreak;
    wxString word;
};

// Splits text at blanks into words and at line breaks: a line feed, "%n",
// or a carriage return, which takes the character after it along (the line
// feed of a CR LF pair). A "%" keeps the character after it in the word.
// With keepEmptyWords, the empty word between two blanks is kept as well.
std::vector<TextWord> SplitTextIntoWords(const wxString& text, bool keepEmptyWords);

#endif
