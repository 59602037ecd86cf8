#include "support/testrun.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <wx/debug.h>
#include <wx/string.h>

#include "engine/decodehelper.h"

namespace {

std::string MakeTemporaryFolder()
{
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tavolux-test-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data()))
        return std::string();
    return buffer.data();
}

void FailTestOnAssert(const wxString& file, int line, const wxString& function, const wxString& condition,
                      const wxString& message)
{
    ADD_FAILURE_AT(file.utf8_str(), line) << "wx assertion " << condition.utf8_string() << " in "
                                          << function.utf8_string() << ": " << message.utf8_string();
}

} // namespace

std::string SetUpTestHome()
{
    const std::string home = MakeTemporaryFolder();
    if (home.empty())
        return home;
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    setenv("XDG_STATE_HOME", (home + "/.local/state").c_str(), 1);
    const std::string runtime = home + "/runtime";
    mkdir(runtime.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);

    // Keep GTK from talking to desktop services that a test machine lacks.
    setenv("GSETTINGS_BACKEND", "memory", 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    unsetenv("TAVOLUXDIR");
    return home;
}

void FailTestsOnAssert()
{
    wxSetAssertHandler(FailTestOnAssert);
}

void UseBuiltDecodeHelper()
{
    tvSetDecodeHelperPath(wxString::FromUTF8(TAVOLUX_DECODE_HELPER));
}

bool ListsTestsOnly(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return true;
    return false;
}
