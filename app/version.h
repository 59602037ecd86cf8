#ifndef TAVOLUX_VERSION_H
#define TAVOLUX_VERSION_H

#include <wx/string.h>

// The program's version number, shown as "1.06".
const double tvVERSION_NUMBER = 1.06;

// The version as text. Formatted in the C locale, so a decimal comma in the
// user's locale cannot turn it into "1,06".
inline wxString tvVersionString()
{
    return wxString::FromCDouble(tvVERSION_NUMBER, 2);
}

#endif
