#ifndef TAVOLUX_STRINGSORTER_H
#define TAVOLUX_STRINGSORTER_H

#include <wx/arrstr.h>
#include <wx/string.h>

// Sorts strings such as file names by the numbers in them, so that "9 x"
// comes before "10 x". The numbers are the leading digits (prefix) and the
// digits that end the text before its last "." (suffix); they are compared
// by value however many digits they have. Only ASCII digits count.
//
// The settings are class-wide:
//   sm_ordering 0  Sort leaves the array alone
//               1  plain comparison
//               2  prefix numbers (a missing one counts as 0)
//               3  suffix numbers (likewise)
//           other  prefix numbers when both have one, else suffix numbers
//                  when both have one, else plain comparison
//   sm_fullPath    when set, only the part after the last path separator
//                  is looked at
class wxStringSorter
{
public:
    static void Sort(wxArrayString& array);
    // Below, at or above 0 as a sorts before, with or after b.
    static int Cmp(const wxString& a, const wxString& b);

    static wxString GetPrefix(const wxString& text);
    static wxString GetSuffix(const wxString& text);

    static int sm_ordering;
    static bool sm_fullPath;
};

#endif
