// Where the program finds its folders.
#include <cstdlib>
#include <string>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/utils.h>

#include "app/folders.h"
#include "support/testenv.h"

namespace {

TEST(FindAppPath, VariableWinsEvenForAMissingFolder)
{
    wxSetEnv(wxS("TV_TEST_DIR"), wxS("/opt/t"));
    EXPECT_EQ(apFindAppPath(wxS("/usr/bin/prog"), wxS("/home/u"), wxS("TV_TEST_DIR")), wxS("/opt/t"));
}

// The variable names a folder, whose name may not even be UTF-8 (Latin-1
// "Progr\xe4mme"): its bytes come back as they were.
TEST(FindAppPath, VariableNamesTheFolderByItsBytes)
{
    for (const char* name : {"Progr\xc3\xa4mme", "Progr\xe4mme"})
    {
        const std::string folder = std::string(static_cast<const char*>(TestHome().fn_str())) + "/" + name;
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0) << folder;
        ASSERT_EQ(setenv("TV_TEST_DIR", folder.c_str(), 1), 0);

        const wxString found = apFindAppPath(wxS("/usr/bin/prog"), wxS("/home/u"), wxS("TV_TEST_DIR"));
        EXPECT_EQ(std::string(static_cast<const char*>(found.fn_str())), folder);
        EXPECT_TRUE(wxDirExists(found)) << folder;
    }
}

TEST(FindAppPath, EmptyOrUnnamedVariableIsIgnored)
{
    wxSetEnv(wxS("TV_TEST_DIR"), wxEmptyString);
    EXPECT_EQ(apFindAppPath(wxS("/usr/bin/prog"), wxS("/home/u"), wxS("TV_TEST_DIR")), wxS("/usr/bin"));
    EXPECT_EQ(apFindAppPath(wxS("/usr/bin/prog"), wxS("/home/u"), wxEmptyString), wxS("/usr/bin"));
}

TEST(FindAppPath, AbsoluteProgramPathGivesItsFolder)
{
    EXPECT_EQ(apFindAppPath(wxS("/Applications/X/Contents/MacOS/prog"), wxS("/home/u"), wxS("TV_UNSET_VAR")),
              wxS("/Applications/X/Contents/MacOS"));
}

TEST(FindAppPath, RelativeProgramPathIsFoundFromTheWorkingFolder)
{
    const wxString cwd = MakeTestDir(wxS("cwd"));
    ASSERT_TRUE(WriteTextFile(cwd + wxS("/bin/prog"), "#!/bin/sh\n"));

    EXPECT_EQ(apFindAppPath(wxS("bin/prog"), cwd, wxS("TV_UNSET_VAR")), cwd + wxS("/bin"));
    // A working folder that already ends in a separator gets no second one.
    EXPECT_EQ(apFindAppPath(wxS("bin/prog"), cwd + wxS("/"), wxS("TV_UNSET_VAR")), cwd + wxS("/bin"));
}

TEST(FindAppPath, SearchesPathThenGivesUp)
{
    const wxString binDir = MakeTestDir(wxS("pathdir"));
    ASSERT_TRUE(WriteTextFile(binDir + wxS("/tvprog"), "#!/bin/sh\n"));
    wxString oldPath;
    wxGetEnv(wxS("PATH"), &oldPath);
    wxSetEnv(wxS("PATH"), wxS("/nonexistent:") + binDir);

    EXPECT_EQ(apFindAppPath(wxS("tvprog"), wxS("/nonexistent-cwd"), wxS("TV_UNSET_VAR")), binDir);
    EXPECT_EQ(apFindAppPath(wxS("no-such-program"), wxS("/nonexistent-cwd"), wxS("TV_UNSET_VAR")), wxString());

    wxSetEnv(wxS("PATH"), oldPath);
}

TEST(TempDir, TmpThenTempThenSlashTmp)
{
    wxSetEnv(wxS("TMP"), wxS("/t/one"));
    wxSetEnv(wxS("TEMP"), wxS("/t/two"));
    EXPECT_EQ(wxGetTempDir(), wxS("/t/one"));
    wxSetEnv(wxS("TMP"), wxEmptyString);
    EXPECT_EQ(wxGetTempDir(), wxS("/t/two"));
    wxUnsetEnv(wxS("TEMP"));
    EXPECT_EQ(wxGetTempDir(), wxS("/tmp"));
    wxUnsetEnv(wxS("TMP"));
}

} // namespace
