#include "support/testmain.h"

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

#include "support/dialogs.h"
#include "support/testrun.h"

namespace {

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

    const std::string home = SetUpTestHome();
    if (home.empty())
    {
        perror("mkdtemp");
        return 1;
    }

    ::testing::InitGoogleMock(&argc, argv);

    FailTestsOnAssert();
    UseBuiltDecodeHelper();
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
