#ifndef TAVOLUX_HELPMAPPING_H
#define TAVOLUX_HELPMAPPING_H

#include <wx/hashmap.h>
#include <wx/string.h>

WX_DECLARE_HASH_MAP(long, long, wxIntegerHash, wxIntegerEqual, tvHelpTopicIdMap);
WX_DECLARE_STRING_HASH_MAP(long, wxHelpTopicMappingStringToLongHashMap);
WX_DECLARE_STRING_HASH_MAP(wxString, wxGeneralPurposeStringHashMap);

// Maps the topic numbers of one help system (primary) to those of another
// (secondary) through the topic names both define, reading lines such as
// "#define IDH_OPEN 120" from arrays in resource archives. Also records
// topic names to numbers and numbers to the help book holding them.
class wxHelpTopicMapping
{
public:
    // Reads the arrays (wxAppResources::GetArray) from the archives in dir.
    // Without a usable secondary archive or array, only names and books of
    // the primary topics are recorded and MapTopic maps each number to
    // itself. Adds to what earlier calls recorded. False only when the
    // primary resources cannot be set up.
    bool CreateMapping(const wxString& dir, const wxString& primaryArchive, const wxString& secondaryArchive,
                       const wxString& primaryArrayName, const wxString& secondaryArrayName, const wxString& bookName);

    // Reads "<word> <name> <number>" with tokens separated by spaces; tokens
    // after the third are ignored, as is anything after the number's
    // digits. False when a token is missing or the third does not begin
    // with a number in the int range; name and id are then unchanged.
    static bool ReadTopic(const wxString& line, wxString& name, int& id);

    // The secondary number for a primary one, or -1 when it has none; the
    // number itself while nothing is mapped.
    long MapTopic(long id) const;
    // The number of a topic name, or -1.
    long GetTopic(const wxString& name) const;
    // The book recorded for a number, or empty.
    wxString GetBookForTopic(long id) const;

    bool IsValid() const { return !m_primaryToSecondary.empty(); }
    void Clear();

private:
    tvHelpTopicIdMap m_primaryToSecondary;
    wxHelpTopicMappingStringToLongHashMap m_nameToId;
    wxGeneralPurposeStringHashMap m_idToBook;
};

#endif
