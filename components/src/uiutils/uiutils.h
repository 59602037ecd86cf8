#ifndef TAVOLUX_UIUTILS_H
#define TAVOLUX_UIUTILS_H

#include <wx/defs.h>

class WXDLLIMPEXP_FWD_CORE wxWindow;

// User-interface helpers shared by the application's windows.
class UIUtilities
{
public:
    // Applies the control size variant named by the system option
    // "WindowVariant", or the small variant when the option is not set.
    static bool SetStandardWindowVariant(wxWindow* window);
};

#endif
