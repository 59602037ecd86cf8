#ifndef TAVOLUX_STRINGMATCH_H
#define TAVOLUX_STRINGMATCH_H

#include <wx/arrstr.h>
#include <wx/object.h>
#include <wx/string.h>

// A list of wildcard patterns held as one text, such as "*.tmp|*~|#*#".
// A text matches the list when it matches any pattern by
// DataUtilities::MatchesWild. With tvSTRING_MATCH_NEGATE a list written with
// a leading "!" matches exactly the texts that none of its patterns match.
class wxStringMatch : public wxObject
{
public:
    enum
    {
        // Trim whitespace from both ends of each pattern.
        tvSTRING_MATCH_TRIM = 1,
        // A leading "!" negates the whole list.
        tvSTRING_MATCH_NEGATE = 2
    };

    wxStringMatch() { Init(); }
    // The list is split at any of the separator's characters.
    wxStringMatch(const wxString& list, const wxString& separator = wxS("|"), bool trim = false);
    wxStringMatch(const wxString& list, long flags, const wxString& separator = wxS("|"));
    // Without these a literal separator after the flags would convert to
    // bool as well as to wxString, and the call would be ambiguous.
    wxStringMatch(const wxString& list, long flags, const char* separator)
        : wxStringMatch(list, flags, wxString(separator))
    {}
    wxStringMatch(const wxString& list, long flags, const wchar_t* separator)
        : wxStringMatch(list, flags, wxString(separator))
    {}
    wxStringMatch(const wxStringMatch& other) : wxObject() { Copy(other); }
    wxStringMatch& operator=(const wxStringMatch& other)
    {
        Copy(other);
        return *this;
    }

    // Replaces the patterns; the separator and flags stay.
    void Compile(const wxString& list, bool trim = false);
    bool Matches(const wxString& text) const;

    void Copy(const wxStringMatch& other);
    // Drops the patterns and the negation.
    void Clear();
    // Flags 0, separator "|", no patterns.
    void Init();

    const wxArrayString& GetPatterns() const { return m_patterns; }
    bool IsNegated() const { return m_negated; }
    long GetFlags() const { return m_flags; }
    const wxString& GetSeparator() const { return m_separator; }

private:
    wxArrayString m_patterns;
    wxString m_separator;
    long m_flags;
    bool m_negated;

    wxDECLARE_DYNAMIC_CLASS(wxStringMatch);
};

#endif
