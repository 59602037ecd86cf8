/*
 * Keeps three parallel lists (descriptions, pattern lists and flags) filled by AddWildcard, and
 * turns them into file-dialog filter strings. GetWildcards writes one "description|patterns" pair
 * per entry, joined with '|'. It can add a combined entry whose patterns are all the entries'
 * patterns joined with ';'. IsExtensionValid tests an extension against every stored pattern, and
 * MakeFilter builds a single pair without touching the lists.
 */
#include "uiutils/wildcardhelper.h"

#include <wx/filefn.h>
#include <wx/tokenzr.h>

namespace {

wxString Entry(const wxString& description, const wxString& wildcards, bool showWildcards)
{
    // For example, ("PNG", "*.png", true) gives "PNG (*.png)|*.png", and with showWildcards false
    // it gives "PNG|*.png".
    wxString entry = description;
    if (showWildcards)
        entry << wxS(" (") << wildcards << wxS(")");
    entry << wxS("|") << wildcards;
    return entry;
}

} // namespace

void wxWildcardHelper::AddWildcard(const wxString& description, const wxString& wildcards, int flags)
{
    // The three lists grow together, one element per entry, which the index loop in GetWildcards
    // relies on.
    m_descriptions.Add(description);
    m_wildcards.Add(wildcards);
    m_flags.push_back(flags);
}

wxString wxWildcardHelper::GetWildcards(const wxString& allDescription, int flags) const
{
    wxString entries;
    wxString combined;
    for (size_t i = 0; i < m_descriptions.size(); ++i)
    {
        if (i > 0)
        {
            entries << wxS("|");
            combined << wxS(";");
        }
        entries << Entry(m_descriptions[i], m_wildcards[i], (m_flags[i] & HideWildcards) == 0);
        // Patterns join the combined list even when an entry hides them. For example, "*.png" and
        // "*.jpg;*.jpeg" combine to "*.png;*.jpg;*.jpeg".
        combined << m_wildcards[i];
    }

    // A combined entry without patterns would offer a filter matching nothing.
    if (allDescription.empty() || m_descriptions.empty())
        return entries;

    const wxString all = Entry(allDescription, combined, (flags & AllFilesHideWildcards) == 0);
    // For example, with AllFilesFirst, "All" and one PNG entry, the result is "All
    // (*.png)|*.png|PNG (*.png)|*.png".
    if (flags & AllFilesFirst)
        return all + wxS("|") + entries;
    return entries + wxS("|") + all;
}

bool wxWildcardHelper::IsExtensionValid(const wxString& extension) const
{
    // Matching a made-up file name lets each pattern be tested just as it would be against a real
    // file.
    const wxString name = wxS("dummy.") + extension.Lower();
    for (const wxString& wildcards : m_wildcards)
    {
        wxStringTokenizer patterns(wildcards, wxS(";"));
        while (patterns.HasMoreTokens())
        {
            const wxString pattern = patterns.GetNextToken().Trim(true).Trim(false);
            // Catch-all patterns would accept any extension. Empty tokens come from ";;" or a
            // trailing ';'.
            if (pattern.empty() || pattern == wxS("*.*") || pattern == wxS("*"))
                continue;
            if (wxMatchWild(pattern, name, false))
                return true;
        }
    }
    return false;
}

wxString wxWildcardHelper::MakeFilter(const wxString& description, const wxArrayString& extensions)
{
    wxString patterns;
    for (size_t i = 0; i < extensions.size(); ++i)
    {
        if (i > 0)
            patterns << wxS(";");
        // For example, {"png", "jpg"} gives "*.png;*.jpg".
        patterns << wxS("*.") << extensions[i];
    }
    return Entry(description, patterns, true);
}

void wxWildcardHelper::Clear()
{
    m_descriptions.clear();
    m_wildcards.clear();
    m_flags.clear();
}
