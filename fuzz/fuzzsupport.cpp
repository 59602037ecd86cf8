#include "fuzzsupport.h"

#include <cstdio>
#include <cstdlib>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

namespace {

// An assertion means the code under test handed the toolkit something it
// must not; stopping makes libFuzzer keep the input as a finding.
void AbortOnAssert(const wxString& file, int line, const wxString& function, const wxString& condition,
                   const wxString& message)
{
    std::fprintf(stderr, "wx assertion %s in %s (%s:%d): %s\n", static_cast<const char*>(condition.utf8_str()),
                 static_cast<const char*>(function.utf8_str()), static_cast<const char*>(file.utf8_str()), line,
                 static_cast<const char*>(message.utf8_str()));
    std::abort();
}

// A user's own settings must not steer the run.
void IsolateFromTheDesktop()
{
    setenv("GSETTINGS_BACKEND", "memory", 1);
    setenv("NO_AT_BRIDGE", "1", 1);
}

} // namespace

// Memory that the desktop libraries under the toolkit lose by themselves
// (font matching); never the program's. Built in, so that a target run by
// hand on a finding reports what it reported under make fuzz.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

void tvFuzzFailOnAssert()
{
    wxSetAssertHandler(AbortOnAssert);
}

void tvFuzzStartToolkit()
{
    static bool started = false;
    if (started)
        return;
    started = true;

    IsolateFromTheDesktop();
    tvFuzzFailOnAssert();
    if (!wxApp::GetInitializerFunction())
        wxApp::SetInstance(new wxApp);

    // The toolkit may take options from the command line: give it none of
    // libFuzzer's.
    static int argc = 1;
    static char name[] = "tavolux-fuzzer";
    static char* argv[] = {name, nullptr};
    if (!wxEntryStart(argc, argv))
    {
        std::fprintf(stderr, "The toolkit could not start: run fuzz targets under scripts/with-display.\n");
        std::exit(1);
    }
    wxLog::EnableLogging(false);
}

wxString tvFuzzText(const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    const wxString text = wxString::FromUTF8(bytes, size);
    if (!text.empty() || size == 0)
        return text;
    return wxString::From8BitData(bytes, size);
}

wxString tvFuzzHostileText(const uint8_t* data, size_t size)
{
    wxString result;
    for (wxUniChar c : tvFuzzText(data, size))
    {
        const wxUint32 code = c.GetValue();
        if (code >= 0x80 && code <= 0x9F)
            result += wxUniChar(code % 2 ? 0x110000 + (code - 0x80) : 0xD800 + (code - 0x80));
        else
            result += c;
    }
    return result;
}

std::string tvFuzzDescribe(const wxString& text)
{
    std::string out;
    for (wxUniChar c : text)
    {
        const wxUint32 code = c.GetValue();
        if (code >= 0x20 && code < 0x7F && code != '\\')
            out += static_cast<char>(code);
        else
        {
            char hex[16];
            std::snprintf(hex, sizeof hex, "\\u{%x}", static_cast<unsigned>(code));
            out += hex;
        }
    }
    return out;
}
