#include "datautils/stringsorter.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <wx/filename.h>

int wxStringSorter::sm_ordering = 0;
bool wxStringSorter::sm_fullPath = false;

namespace {

bool IsDigit(wxUniChar ch)
{
    return ch >= '0' && ch <= '9';
}

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

// Compares two runs of digits by value, so that no length overflows.
int CompareNumbers(const wxString& a, const wxString& b)
{
    const size_t aStart = a.find_first_not_of(wxS('0'));
    const size_t bStart = b.find_first_not_of(wxS('0'));
    const wxString aDigits = aStart == wxString::npos ? wxString() : a.substr(aStart);
    const wxString bDigits = bStart == wxString::npos ? wxString() : b.substr(bStart);
    if (aDigits.length() != bDigits.length())
        return aDigits.length() < bDigits.length() ? -1 : 1;
    return Sign(aDigits.compare(bDigits));
}

wxString NamePart(const wxString& text)
{
    const size_t separator = text.find_last_of(wxFileName::GetPathSeparators());
    return separator == wxString::npos ? text : text.substr(separator + 1);
}

} // namespace

wxString wxStringSorter::GetPrefix(const wxString& text)
{
    size_t end = 0;
    while (end < text.length() && IsDigit(text[end]))
        ++end;
    return text.substr(0, end);
}

wxString wxStringSorter::GetSuffix(const wxString& text)
{
    const size_t dot = text.rfind(wxS('.'));
    const size_t end = dot == wxString::npos ? text.length() : dot;
    size_t start = end;
    while (start > 0 && IsDigit(text[start - 1]))
        --start;
    return text.substr(start, end - start);
}

int wxStringSorter::Cmp(const wxString& first, const wxString& second)
{
    const wxString a = sm_fullPath ? NamePart(first) : first;
    const wxString b = sm_fullPath ? NamePart(second) : second;
    if (sm_ordering == 1)
        return Sign(a.compare(b));
    if (sm_ordering == 3)
        return CompareNumbers(GetSuffix(a), GetSuffix(b));

    const wxString aPrefix = GetPrefix(a), bPrefix = GetPrefix(b);
    if (sm_ordering == 2 || (!aPrefix.empty() && !bPrefix.empty()))
        return CompareNumbers(aPrefix, bPrefix);
    const wxString aSuffix = GetSuffix(a), bSuffix = GetSuffix(b);
    if (!aSuffix.empty() && !bSuffix.empty())
        return CompareNumbers(aSuffix, bSuffix);
    return Sign(a.compare(b));
}

void wxStringSorter::Sort(wxArrayString& array)
{
    if (sm_ordering == 0 || array.size() < 2)
        return;

    // A stable merge sort of our own: the mixed ordering can rank three
    // texts in a circle (prefix, suffix and plain comparisons disagree), and
    // std::sort, which the toolkit's Sort uses, may then read outside the
    // array. This one only ever merges within bounds, and gives the sorted
    // order whenever there is one.
    std::vector<wxString> items(array.begin(), array.end());
    std::vector<wxString> merged(items.size());
    for (size_t width = 1; width < items.size(); width *= 2)
    {
        for (size_t left = 0; left < items.size(); left += 2 * width)
        {
            const size_t middle = std::min(left + width, items.size());
            const size_t right = std::min(left + 2 * width, items.size());
            size_t i = left, j = middle, out = left;
            while (i < middle && j < right)
                merged[out++] = std::move(Cmp(items[j], items[i]) < 0 ? items[j++] : items[i++]);
            while (i < middle)
                merged[out++] = std::move(items[i++]);
            while (j < right)
                merged[out++] = std::move(items[j++]);
        }
        items.swap(merged);
    }

    array.Clear();
    for (const wxString& item : items)
        array.Add(item);
}
