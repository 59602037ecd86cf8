/*
 * Builds the help topic maps from resource arrays. CreateMapping reads the primary lines and, when
 * usable, the secondary lines, and parses each one with ReadTopic. It fills three hash maps that
 * MapTopic, GetTopic and GetBookForTopic then look up. Numbers are parsed as int but stored as
 * long. Book lookups key on a number's decimal text, so both storing and lookup go through IdText
 * to keep that key format the same.
 */
#include "uiutils/helpmapping.h"

#include <climits>
#include <utility>
#include <vector>

#include <wx/arrstr.h>
#include <wx/tokenzr.h>

#include "datautils/appresources.h"

namespace {

wxString IdText(long id)
{
    return wxString::Format(wxS("%ld"), id);
}

// Leading digits with an optional sign, as "%d" reads them, but refusing
// what does not fit an int instead of overflowing.
bool ReadInt(const wxString& token, int& value)
{
    size_t end = 0;
    // One leading sign is allowed, so "-5" and "+5" parse but "--5" finds no digits after the sign
    // and fails.
    if (end < token.length() && (token[end] == '-' || token[end] == '+'))
        ++end;
    const size_t digitsStart = end;
    while (end < token.length() && token[end] >= '0' && token[end] <= '9')
        ++end;
    if (end == digitsStart)
        return false;
    long long number = 0;
    // Only the prefix up to the last digit is converted, so "120abc" gives 120. The range check
    // refuses values such as 3000000000 that fit a long long but not an int, and a prefix too long
    // even for long long fails ToLongLong.
    if (!token.substr(0, end).ToLongLong(&number) || number < INT_MIN || number > INT_MAX)
        return false;
    value = static_cast<int>(number);
    return true;
}

} // namespace

bool wxHelpTopicMapping::ReadTopic(const wxString& line, wxString& name, int& id)
{
    wxStringTokenizer tokens(line, wxS(" "));
    // Exactly three tokens are taken; the first, such as "#define", is read but never checked.
    wxString parts[3];
    for (wxString& part : parts)
    {
        if (!tokens.HasMoreTokens())
            return false;
        part = tokens.GetNextToken();
    }
    int number = 0;
    if (!ReadInt(parts[2], number))
        return false;
    name = parts[1];
    id = number;
    return true;
}

bool wxHelpTopicMapping::CreateMapping(const wxString& dir, const wxString& primaryArchive,
                                       const wxString& secondaryArchive, const wxString& primaryArrayName,
                                       const wxString& secondaryArrayName, const wxString& bookName)
{
    wxAppResources primaryResources;
    if (!primaryResources.Init(dir, primaryArchive))
        return false;
    wxAppResources secondaryResources;
    // An empty secondary archive name skips Init altogether, and a failed Init falls back to
    // primary-only recording instead of failing the call.
    bool useSecondary = !secondaryArchive.empty() && secondaryResources.Init(dir, secondaryArchive);

    wxArrayString primaryLines, secondaryLines;
    // The result is not checked, so a failure here never makes CreateMapping return false.
    primaryResources.GetArray(primaryArrayName, primaryLines);
    if (useSecondary)
        useSecondary = secondaryResources.GetArray(secondaryArrayName, secondaryLines) && !secondaryLines.empty();

    wxHelpTopicMappingStringToLongHashMap primaryIds;
    for (const wxString& line : primaryLines)
    {
        wxString name;
        int id = 0;
        if (!ReadTopic(line, name, id))
            continue;
        // A later line with the same name overwrites the earlier number.
        primaryIds[name] = id;
        // With a secondary in use, primary topics only serve for matching by name; the names,
        // numbers and books recorded are the secondary's.
        if (!useSecondary)
        {
            m_nameToId[name] = id;
            if (!bookName.empty())
                m_idToBook[IdText(id)] = bookName;
        }
    }
    if (!useSecondary)
        return true;

    std::vector<std::pair<wxString, long>> secondaryTopics;
    for (const wxString& line : secondaryLines)
    {
        wxString name;
        int id = 0;
        if (!ReadTopic(line, name, id))
            continue;
        // Pairs are collected so matching runs after every secondary line is read; a name repeated
        // in the secondary adds two pairs, and the later one wins.
        secondaryTopics.emplace_back(name, id);
        m_nameToId[name] = id;
        if (!bookName.empty())
            m_idToBook[IdText(id)] = bookName;
    }
    for (const auto& topic : secondaryTopics)
    {
        // Example: IDH_OPEN 120 in the primary and IDH_OPEN 45 in the secondary map 120 to 45;
        // names found on one side only get no entry.
        const auto primary = primaryIds.find(topic.first);
        if (primary != primaryIds.end())
            m_primaryToSecondary[primary->second] = topic.second;
    }
    return true;
}

long wxHelpTopicMapping::MapTopic(long id) const
{
    if (m_primaryToSecondary.empty())
        return id;
    const auto found = m_primaryToSecondary.find(id);
    return found == m_primaryToSecondary.end() ? -1 : found->second;
}

long wxHelpTopicMapping::GetTopic(const wxString& name) const
{
    const auto found = m_nameToId.find(name);
    return found == m_nameToId.end() ? -1 : found->second;
}

wxString wxHelpTopicMapping::GetBookForTopic(long id) const
{
    const auto found = m_idToBook.find(IdText(id));
    return found == m_idToBook.end() ? wxString() : found->second;
}

void wxHelpTopicMapping::Clear()
{
    // After this IsValid is false and MapTopic returns every number unchanged.
    m_primaryToSecondary.clear();
    m_nameToId.clear();
    m_idToBook.clear();
}
