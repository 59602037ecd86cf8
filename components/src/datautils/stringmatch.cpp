/*
 * Splits a list text into wildcard patterns and tests texts against them. Both constructors call
 * Init first and then set the separator and flags before Compile, because Compile reads both.
 * Matches stops at the first pattern that matches.
 */
#include "datautils/stringmatch.h"

#include <wx/tokenzr.h>

#include "datautils/datautils.h"

wxIMPLEMENT_DYNAMIC_CLASS(wxStringMatch, wxObject);

// The trim flag is also recorded, so GetFlags reports it.
wxStringMatch::wxStringMatch(const wxString& list, const wxString& separator, bool trim)
{
    Init();
    m_separator = separator;
    if (trim)
        m_flags |= tvSTRING_MATCH_TRIM;
    Compile(list, trim);
}

wxStringMatch::wxStringMatch(const wxString& list, long flags, const wxString& separator)
{
    Init();
    m_separator = separator;
    m_flags = flags;
    Compile(list, (flags & tvSTRING_MATCH_TRIM) != 0);
}

void wxStringMatch::Compile(const wxString& list, bool trim)
{
    Clear();
    wxString rest = list;
    // The "!" is removed only with the negate flag; otherwise it stays part of the first pattern.
    // With the flag, "!*.tmp|*~" gives a negated list of "*.tmp" and "*~".
    if ((m_flags & tvSTRING_MATCH_NEGATE) && rest.StartsWith(wxS("!"), &rest))
        m_negated = true;

    wxStringTokenizer tokens(rest, m_separator);
    while (tokens.HasMoreTokens())
    {
        wxString pattern = tokens.GetNextToken();
        if (trim)
            pattern.Trim(true).Trim(false);
        m_patterns.Add(pattern);
    }
}

bool wxStringMatch::Matches(const wxString& text) const
{
    for (const wxString& pattern : m_patterns)
        if (DataUtilities::MatchesWild(pattern, text))
            return !m_negated;
    // With no patterns this returns m_negated, so an empty plain list matches nothing.
    return m_negated;
}

void wxStringMatch::Copy(const wxStringMatch& other)
{
    if (&other == this)
        return;
    m_patterns = other.m_patterns;
    m_separator = other.m_separator;
    m_flags = other.m_flags;
    m_negated = other.m_negated;
}

void wxStringMatch::Clear()
{
    m_patterns.Clear();
    m_negated = false;
}

void wxStringMatch::Init()
{
    m_patterns.Clear();
    m_separator = wxS("|");
    m_flags = 0;
    m_negated = false;
}
