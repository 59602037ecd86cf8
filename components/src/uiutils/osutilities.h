#ifndef TAVOLUX_OSUTILITIES_H
#define TAVOLUX_OSUTILITIES_H

#include <wx/string.h>

// Facts about the running system.
class OSUtilities
{
public:
    // The system's major and minor version (here the kernel's, as the
    // toolkit's wxGetOsVersion reports it, standing in for the Mac system
    // version), asked once and then remembered. Returns the toolkit's
    // operating-system identifier (a wxOperatingSystemId). Either pointer
    // may be null.
    static int GetOsVersion(int* major = nullptr, int* minor = nullptr);

    // The machine's processor family and width, such as "Intel 64-bit".
    static wxString GetArchitecture();
    // The same for a machine name as uname reports it ("x86_64",
    // "aarch64", ...); is64Bit decides the width of names that do not say.
    static wxString DescribeArchitecture(const wxString& machine, bool is64Bit);
};

#endif
