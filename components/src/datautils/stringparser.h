#ifndef TAVOLUX_STRINGPARSER_H
#define TAVOLUX_STRINGPARSER_H

#include <wx/string.h>

// Takes words off the front of a text: quoted strings with \" escapes, bare
// words and single characters. Every operation works on any text and always
// finishes in time proportional to what it consumes.
class wxStringParser
{
public:
    explicit wxStringParser(const wxString& text = wxString()) { SetText(text); }

    void SetText(const wxString& text)
    {
        m_text = text;
        m_pos = 0;
    }
    // What has not been consumed yet.
    wxString GetText() const { return m_text.substr(m_pos); }
    bool IsEmpty() const { return m_pos >= m_text.length(); }

    // The first character, or 0 when nothing is left.
    wxUniChar GetFirst() const;
    bool StartCharacterIs(wxUniChar ch) const;
    // Removes and returns the first character; 0 when nothing is left.
    wxUniChar ConsumeFirst();
    // Removes leading spaces (not tabs or line ends).
    void ConsumeSpace();

    // Takes a string into out. One that starts with a double quote runs to
    // the next unescaped double quote, which is consumed; a bare one stops
    // before a space. Either stops before the terminator when that is not
    // empty, and at the end of the text. \" gives a double quote; any other
    // backslash is kept. Always true.
    bool ConsumeString(wxString& out, const wxString& terminator = wxString());
    // Skips spaces, then takes a bare word into out: up to and including the
    // next space (which is not part of out), or up to the terminator or the
    // end. Double quotes are ordinary characters, but \" still gives one.
    // Always true.
    bool ConsumeSymbol(wxString& out, const wxString& terminator = wxString());

private:
    // A quoted string ends after its closing quote; a bare string before a
    // space or after a quote; a symbol after a space, quotes being ordinary.
    enum WordKind
    {
        kQuoted,
        kBare,
        kSymbol
    };

    bool AtTerminator(const wxString& terminator) const;
    // Appends to out up to the end of the word, the terminator or the text.
    void TakeWord(wxString& out, const wxString& terminator, WordKind kind);

    // The text and how much of it has been consumed, so that taking from the
    // front never copies the rest.
    wxString m_text;
    size_t m_pos;
};

#endif
