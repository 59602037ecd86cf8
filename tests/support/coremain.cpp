#include "support/coremain.h"

#include <cstdio>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>

#include "engine/filenames.h"
#include "support/testrun.h"

int tvRunCoreTests(int argc, char** argv)
{
    if (ListsTestsOnly(argc, argv))
    {
        ::testing::InitGoogleMock(&argc, argv);
        return RUN_ALL_TESTS();
    }

    const std::string home = SetUpTestHome();
    if (home.empty())
    {
        perror("mkdtemp");
        return 1;
    }
    ::testing::InitGoogleMock(&argc, argv);
    FailTestsOnAssert();
    UseBuiltDecodeHelper();

    int result = 1;
    {
        wxInitializer toolkit(argc, argv);
        if (!toolkit.IsOk())
        {
            fprintf(stderr, "The toolkit's base library could not start\n");
            return 1;
        }
        delete wxLog::SetActiveTarget(new wxLogStderr);
        tvUseFileNameEncoding();
        result = RUN_ALL_TESTS();
        wxFileName::Rmdir(wxString::FromUTF8(home), wxPATH_RMDIR_RECURSIVE);
    }
    return result;
}
