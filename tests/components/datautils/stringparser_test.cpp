// wxStringParser: quoted strings, bare words and symbols, terminators and
// single characters taken off the front of a text.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "datautils/stringparser.h"
#include "support/testenv.h"

namespace {

// What one call takes from text: the word and what is left.
struct ConsumeCase
{
    const char* text;
    const char* terminator;
    const char* word;
    const char* rest;
    const char* why;
};

// Runs take on a fresh parser over each case's text.
template <size_t N>
void CheckConsume(const ConsumeCase (&cases)[N], bool (wxStringParser::*take)(wxString&, const wxString&))
{
    for (const ConsumeCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.why) + ": " + c.text);
        wxStringParser parser(wxString::FromUTF8(c.text));
        wxString word = wxS("stale");
        EXPECT_TRUE((parser.*take)(word, wxString::FromUTF8(c.terminator)));
        EXPECT_EQ(word, wxString::FromUTF8(c.word));
        EXPECT_EQ(parser.GetText(), wxString::FromUTF8(c.rest));
    }
}

TEST(StringParser, ConsumeString)
{
    const ConsumeCase cases[] = {
        {"\"a b\"", "", "a b", "", "a quoted string keeps its space and loses both quotes"},
        {"a b", "", "a", " b", "a bare word stops before a space"},
        {"\"a b\" c", "", "a b", " c", "after the closing quote"},
        {"\"say \\\"hi\\\" now\"x", "", "say \"hi\" now", "x", "\\\" is a quote inside quotes"},
        {"a\\\"b c", "", "a\"b", " c", "\\\" is a quote in a bare word too"},
        {"a\\b\\", "", "a\\b\\", "", "other backslashes are kept"},
        {"\\\"", "", "\"", "", "a lone escaped quote"},
        {"a\"b c", "", "a", "b c", "a quote ends a bare word and is consumed"},
        {"\"abc", "", "abc", "", "an unclosed quote runs to the end"},
        {"\"", "", "", "", "a lone quote"},
        {"\"\"rest", "", "", "rest", "an empty quoted string"},
        {"", "", "", "", "nothing to take"},
        {"  a", "", "", "  a", "a leading space ends a bare word at once"},
        {"ab,cd", ",", "ab", ",cd", "the terminator is not consumed"},
        {"\"a,b\",c", ",", "a", ",b\",c", "the terminator ends a quoted string too"},
        {"a-b->c", "->", "a-b", "->c", "a terminator of two characters"},
        {",x", ",", "", ",x", "a terminator at the start"},
        {"\xf0\x9f\x98\x80\xc3\xa9 z", "", "\xf0\x9f\x98\x80\xc3\xa9", " z", "characters beyond ASCII"},
    };
    CheckConsume(cases, &wxStringParser::ConsumeString);
}

TEST(StringParser, ConsumeSymbol)
{
    const ConsumeCase cases[] = {
        {"  abc def", "", "abc", "def", "leading spaces skipped, the space after consumed"},
        {"a  b", "", "a", " b", "only one space after the word is consumed"},
        {"abc", "", "abc", "", "to the end"},
        {"\"a b\"", "", "\"a", "b\"", "double quotes are ordinary characters"},
        {"a\\\"b", "", "a\"b", "", "\\\" still gives a quote"},
        {"a\\b", "", "a\\b", "", "other backslashes are kept"},
        {"ab;cd", ";", "ab", ";cd", "the terminator is not consumed"},
        {"  ;x", ";", "", ";x", "a terminator right after the spaces"},
        {"   ", "", "", "", "spaces only"},
        {"", "", "", "", "nothing to take"},
        {"a\tb c", "", "a\tb", "c", "tabs are not spaces"},
    };
    CheckConsume(cases, &wxStringParser::ConsumeSymbol);
}

TEST(StringParser, CharactersAndSpaces)
{
    wxStringParser parser(wxS("  \tab"));
    EXPECT_EQ(parser.GetFirst(), wxUniChar(' '));
    EXPECT_TRUE(parser.StartCharacterIs(' '));
    parser.ConsumeSpace();
    EXPECT_EQ(parser.GetText(), wxS("\tab"));
    EXPECT_FALSE(parser.StartCharacterIs(' '));
    EXPECT_EQ(parser.ConsumeFirst(), wxUniChar('\t'));
    EXPECT_EQ(parser.ConsumeFirst(), wxUniChar('a'));
    EXPECT_EQ(parser.GetFirst(), wxUniChar('b'));
    EXPECT_EQ(parser.ConsumeFirst(), wxUniChar('b'));
    EXPECT_TRUE(parser.IsEmpty());

    // On an empty text every operation is harmless.
    EXPECT_EQ(parser.GetFirst(), wxUniChar(0));
    EXPECT_EQ(parser.ConsumeFirst(), wxUniChar(0));
    EXPECT_FALSE(parser.StartCharacterIs(wxUniChar(0)));
    parser.ConsumeSpace();
    EXPECT_EQ(parser.GetText(), wxString());

    parser.SetText(wxS("x"));
    EXPECT_EQ(parser.GetText(), wxS("x"));
}

TEST(StringParser, ReadsACommandLineWordByWord)
{
    wxStringParser parser(wxS("copy \"My Pictures\" to  \\\"best\\\" \"\"  "));
    std::vector<wxString> words;
    while (true)
    {
        parser.ConsumeSpace();
        if (parser.IsEmpty())
            break;
        wxString word;
        parser.ConsumeString(word);
        words.push_back(word);
    }
    EXPECT_EQ(words, (std::vector<wxString>{"copy", "My Pictures", "to", "\"best\"", ""}));

    parser.SetText(wxS("key=value; other = x"));
    wxString key, value;
    parser.ConsumeSymbol(key, wxS("="));
    EXPECT_EQ(parser.ConsumeFirst(), wxUniChar('='));
    parser.ConsumeSymbol(value, wxS(";"));
    EXPECT_EQ(key, wxS("key"));
    EXPECT_EQ(value, wxS("value"));
    EXPECT_EQ(parser.GetText(), wxS("; other = x"));
}

} // namespace
