#include "app/stringhelpers.h"

#include <climits>
#include <cstdlib>
#include <cwctype>

void tvStringToInt(const wxString& text, int* value)
{
    // strtol rather than atoi: same reading, but out-of-range text clamps
    // instead of being undefined. UTF-8, so that text beyond ASCII after the
    // digits reads the same in every locale.
    const wxScopedCharBuffer bytes = text.utf8_str();
    const long number = std::strtol(bytes.data() ? bytes.data() : "", nullptr, 10);
    if (number > INT_MAX)
        *value = INT_MAX;
    else if (number < INT_MIN)
        *value = INT_MIN;
    else
        *value = static_cast<int>(number);
}

bool apMatchString(const wxString& text, const wxString& pattern, bool wholeWord)
{
    if (!wholeWord)
        return text.Find(pattern) != wxNOT_FOUND;
    if (text.empty())
        return false;

    wxString rest = text;
    for (int at = rest.Find(pattern); at != wxNOT_FOUND; at = rest.Find(pattern))
    {
        const size_t end = at + pattern.length();
        const bool startsWord = at == 0 || !std::iswalnum(rest[at - 1]);
        const bool endsWord = end >= rest.length() || !std::iswalnum(rest[end]);
        if (startsWord && endsWord)
            return true;
        rest = rest.Mid(at + 1);
    }
    return false;
}

wxString apStripWhitespace(const wxString& text, int mode, bool lineEndsOnly)
{
    const wxString stripped = lineEndsOnly ? wxS("\r\n") : wxS(" \t\r\n");
    wxString result = text;

    if (mode & 2)
    {
        const size_t last = result.find_last_not_of(stripped);
        result.erase(last == wxString::npos ? 0 : last + 1);
    }
    if (mode & 1)
    {
        const size_t first = result.find_first_not_of(stripped);
        result.erase(0, first == wxString::npos ? result.length() : first);
    }
    return result;
}

wxString apGroupedDigits(std::uint64_t number)
{
    wxString digits = wxString::Format(wxS("%llu"), static_cast<unsigned long long>(number));
    for (int at = static_cast<int>(digits.length()) - 3; at > 0; at -= 3)
        digits.insert(at, wxS(","));
    return digits;
}
