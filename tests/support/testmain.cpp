#include "testmain.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>
#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>

#include "dialogs.h"

namespace {

bool ListsTestsOnly(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return true;
    return false;
}

// Restarts this binary with a virtual X server. Only returns on failure.
int RerunWithDisplay(int argc, char** argv)
{
    std::vector<char*> command = {const_cast<char*>(TAVOLUX_WITH_DISPLAY)};
    command.insert(command.end(), argv, argv + argc);
    command.push_back(nullptr);
    execv(command[0], command.data());
    perror(TAVOLUX_WITH_DISPLAY);
    return 1;
}

std::string MakeTemporaryHome()
{
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tavolux-test-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data()))
        return std::string();
    return buffer.data();
}

void PointUserFoldersAt(const std::string& home)
{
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
}

void FailTestOnAssert(const wxString& file, int line, const wxString& function, const wxString& condition,
                      const wxString& message)
{
    ADD_FAILURE_AT(file.utf8_str(), line)
        << "wx assertion " << condition.utf8_string() << " in " << function.utf8_string() << ": "
        << message.utf8_string();
}

} // namespace

int tvRunTests(int argc, char** argv)
{
    if (ListsTestsOnly(argc, argv))
    {
        ::testing::InitGoogleMock(&argc, argv);
        return RUN_ALL_TESTS();
    }

    const char* display = getenv("DISPLAY");
    if (!display || !*display)
        return RerunWithDisplay(argc, argv);

    const std::string home = MakeTemporaryHome();
    if (home.empty())
    {
        perror("mkdtemp");
        return 1;
    }
    PointUserFoldersAt(home);

    ::testing::InitGoogleMock(&argc, argv);

    wxSetAssertHandler(FailTestOnAssert);
    if (!wxEntryStart(argc, argv))
    {
        fprintf(stderr, "The toolkit could not start (no display?)\n");
        return 1;
    }
    delete wxLog::SetActiveTarget(new wxLogStderr);
    InstallUnexpectedDialogGuard();

    const int result = RUN_ALL_TESTS();

    wxEntryCleanup();
    wxFileName::Rmdir(wxString::FromUTF8(home), wxPATH_RMDIR_RECURSIVE);
    return result;
}
