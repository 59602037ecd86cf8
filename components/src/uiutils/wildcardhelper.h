#ifndef TAVOLUX_WILDCARDHELPER_H
#define TAVOLUX_WILDCARDHELPER_H

#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

// Collects file types and builds file-dialog filters from them.
class wxWildcardHelper
{
public:
    enum
    {
        // Entry flag: the description is shown without its patterns.
        HideWildcards = 1,
        // GetWildcards: the combined entry comes first instead of last.
        AllFilesFirst = 2,
        // GetWildcards: the combined entry's description hides its patterns.
        AllFilesHideWildcards = 8
    };

    // wildcards: patterns separated by ';', e.g. "*.png;*.PNG".
    void AddWildcard(const wxString& description, const wxString& wildcards, int flags = 0);

    // "Description (patterns)|patterns" per entry, joined with '|'. With an
    // allDescription, an entry combining every entry's patterns is added
    // (none when there are no entries).
    wxString GetWildcards(const wxString& allDescription = wxString(), int flags = 0) const;

    // Whether "dummy." plus the lower-cased extension matches a pattern of
    // some entry; the catch-all patterns "*.*" and "*" do not count.
    bool IsExtensionValid(const wxString& extension) const;

    // "Description (*.a;*.b)|*.a;*.b" for the extensions a and b.
    static wxString MakeFilter(const wxString& description, const wxArrayString& extensions);

    size_t GetCount() const { return m_descriptions.size(); }
    void Clear();

private:
    wxArrayString m_descriptions;
    wxArrayString m_wildcards;
    std::vector<int> m_flags;
};

#endif
