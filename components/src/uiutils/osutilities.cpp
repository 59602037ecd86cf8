#include "uiutils/osutilities.h"

#include <wx/utils.h>

namespace {

struct OsVersion
{
    int id;
    int major;
    int minor;
};

const OsVersion& CachedOsVersion()
{
    static const OsVersion version = [] {
        OsVersion read{};
        read.id = wxGetOsVersion(&read.major, &read.minor);
        return read;
    }();
    return version;
}

} // namespace

int OSUtilities::GetOsVersion(int* major, int* minor)
{
    const OsVersion& version = CachedOsVersion();
    if (major)
        *major = version.major;
    if (minor)
        *minor = version.minor;
    return version.id;
}

wxString OSUtilities::DescribeArchitecture(const wxString& machine, bool is64Bit)
{
    const wxString name = machine.Lower();
    wxString family = machine.empty() ? wxString(wxS("Unknown")) : machine;
    bool wide = is64Bit;
    if (name == wxS("x86_64") || name == wxS("amd64"))
    {
        family = wxS("Intel");
        wide = true;
    }
    else if (name == wxS("x86") || (name.length() == 4 && name[0] == 'i' && name.EndsWith(wxS("86"))))
    {
        family = wxS("Intel");
        wide = false;
    }
    else if (name == wxS("aarch64") || name == wxS("arm64"))
    {
        family = wxS("ARM");
        wide = true;
    }
    else if (name.StartsWith(wxS("arm")))
    {
        family = wxS("ARM");
        wide = false;
    }
    return family + (wide ? wxS(" 64-bit") : wxS(" 32-bit"));
}

wxString OSUtilities::GetArchitecture()
{
    return DescribeArchitecture(wxGetNativeCpuArchitectureName(), wxIsPlatform64Bit());
}
