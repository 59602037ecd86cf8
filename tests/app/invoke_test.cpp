// Opening a file in the application the desktop associates with its type.
// Each test registers its own association under the temporary home, through
// the toolkit's real MIME-types manager, pointing at a script that records
// the arguments it was started with.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include "app/launch.h"
#include "support/dialogs.h"
#include "support/testenv.h"

namespace {

// Fixture shared by the tests below. SetUp makes a per-process recorder folder under /tmp holding
// the script and, later, its "args" output, plus a test folder for the files to open.
// RegisterRecorderForPng must run before apInvokeAppForFile so that PNG files reach the script,
// and RecordedArguments reads back what the script was given. TearDown removes only the recorder
// folder.
class InvokeApp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The desktop-file reader lower-cases every line, so the recorder
        // must live at an all-lower-case path.
        recorderDir = wxString::Format(wxS("/tmp/tavolux-recorder-%lu"), wxGetProcessId());
        ASSERT_TRUE(wxFileName::Mkdir(recorderDir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        argsFile = recorderDir + wxS("/args");
        const wxString script = recorderDir + wxS("/record");
        // The script ends each argument with a NUL byte, the one byte an argument cannot hold, so
        // names with blanks, quotes or newlines split back exactly. It writes to args.tmp and
        // renames it at the end, so "args" appears only when complete; RecordedArguments waits for
        // that file to exist, and without the rename it could read a half-written one.
        ASSERT_TRUE(WriteTextFile(script, "#!/bin/sh\n"
                                          "out=\"$(dirname \"$0\")/args\"\n"
                                          ": > \"$out.tmp\"\n"
                                          "for a in \"$@\"; do printf '%s\\0' \"$a\" >> \"$out.tmp\"; done\n"
                                          "mv \"$out.tmp\" \"$out\"\n"));
        // The script must be executable to be started from the Exec line; read, write and execute
        // are granted to the owner only.
        ASSERT_TRUE(wxFileName(script).SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_WRITE | wxPOSIX_USER_EXECUTE));

        files = MakeTestDir(wxS("files"));
    }

    void TearDown() override { wxFileName::Rmdir(recorderDir, wxPATH_RMDIR_RECURSIVE); }

    // Makes the recorder the desktop's application for PNG files.
    void RegisterRecorderForPng(const wxString& execLine)
    {
        const wxString applications = TestHome() + wxS("/.local/share/applications");
        // The Exec line is copied in verbatim, so each test chooses whether it has a %f
        // placeholder.
        ASSERT_TRUE(WriteTextFile(applications + wxS("/tavolux-test-recorder.desktop"), "[Desktop Entry]\n"
                                                                                        "Type=Application\n"
                                                                                        "Name=Recorder\n"
                                                                                        "Exec=" +
                                                                                            execLine.utf8_string() +
                                                                                            "\n"
                                                                                            "MimeType=image/png;\n"));
        // Marks the recorder's desktop file as the default application for image/png.
        ASSERT_TRUE(WriteTextFile(applications + wxS("/defaults.list"), "[Default Applications]\n"
                                                                        "image/png=tavolux-test-recorder.desktop\n"));
    }

    // The arguments the recorder received, once it has run.
    std::vector<std::string> RecordedArguments()
    {
        // Polls at most 500 times with 20 ms sleeps, about 10 s in all, and stops as soon as
        // "args" exists. wxYield lets the application handle events while the child runs.
        for (int attempt = 0; attempt < 500 && !wxFileExists(argsFile); ++attempt)
        {
            wxYield();
            wxMilliSleep(20);
        }
        std::vector<std::string> arguments;
        const std::string bytes = ReadTextFile(argsFile);
        size_t start = 0;
        // Each NUL ends one argument, so "--view\0/f/a b.png\0" yields "--view" and "/f/a b.png".
        // Bytes after the last NUL would be dropped, but the script ends every argument with one.
        for (size_t end = bytes.find('\0'); end != std::string::npos; end = bytes.find('\0', start))
        {
            arguments.push_back(bytes.substr(start, end - start));
            start = end + 1;
        }
        return arguments;
    }

    wxString recorderDir;
    wxString argsFile;
    wxString files;
};

// Every name must arrive as exactly one argument, byte for byte, with no shell quoting or
// expansion. The final check that no "pwned" file exists shows that the $(...) in a name was never
// run.
TEST_F(InvokeApp, FileNameReachesTheApplicationAsOneArgument)
{
    RegisterRecorderForPng(recorderDir + wxS("/record --view %f"));

    const char* const names[] = {
        "my picture.png",
        "quote\"d 'name'.png",
        "$(touch pwned) `id`;rm.png",
        "back\\slash.png",
        "caf\xc3\xa9.png",
        // Not UTF-8: a Latin-1 name from an old disk.
        "caf\xe9.png",
    };
    for (const char* name : names)
    {
        // Removing the previous output makes RecordedArguments wait for this name's run rather
        // than return the last one.
        wxRemoveFile(argsFile);
        // As a folder listing names the file.
        const wxString path = files + wxS("/") + wxString(name, *wxConvFileName);
        ASSERT_TRUE(WriteTextFile(path, "png"));

        ASSERT_TRUE(apInvokeAppForFile(path)) << name;
        const std::vector<std::string> arguments = RecordedArguments();
        ASSERT_EQ(arguments.size(), 2u) << name;
        EXPECT_EQ(arguments[0], "--view");
        // The expected value is the folder's file-system bytes plus the raw name bytes, so the
        // non-UTF-8 name must reach the application unchanged, not re-encoded.
        EXPECT_EQ(arguments[1], std::string(static_cast<const char*>(files.fn_str())) + "/" + name);
    }
    EXPECT_FALSE(wxFileExists(files + wxS("/pwned")));
}

TEST_F(InvokeApp, LeadingDashIsNeverAnOption)
{
    RegisterRecorderForPng(recorderDir + wxS("/record %f"));
    ASSERT_TRUE(WriteTextFile(files + wxS("/-rf.png"), "png"));
    // The relative name "-rf.png" resolves in this folder. The test expects the recorder to
    // receive the absolute path, so the leading dash never begins an argument.
    ASSERT_TRUE(wxSetWorkingDirectory(files));

    ASSERT_TRUE(apInvokeAppForFile(wxS("-rf.png")));
    const std::vector<std::string> arguments = RecordedArguments();
    ASSERT_EQ(arguments.size(), 1u);
    EXPECT_EQ(arguments[0], (files + wxS("/-rf.png")).utf8_string());
}

// With no %f in the Exec line, the path is expected as one extra argument, with its blank kept.
TEST_F(InvokeApp, FileIsAppendedWhenTheCommandHasNoPlaceholder)
{
    RegisterRecorderForPng(recorderDir + wxS("/record"));
    const wxString path = files + wxS("/plain name.png");
    ASSERT_TRUE(WriteTextFile(path, "png"));

    ASSERT_TRUE(apInvokeAppForFile(path));
    const std::vector<std::string> arguments = RecordedArguments();
    ASSERT_EQ(arguments.size(), 1u);
    EXPECT_EQ(arguments[0], path.utf8_string());
}

TEST_F(InvokeApp, UnknownExtensionShowsTheMessageAndFails)
{
    ShownMessage shown;
    bool started = true;
    // wxTEST_DIALOG runs the call, answers the expected message box and stores its text in shown.
    // started is preset to true, so a false result can only come from the call.
    wxTEST_DIALOG(started = apInvokeAppForFile(files + wxS("/picture.tvqz")), ExpectMessageBox(&shown));

    EXPECT_FALSE(started);
    EXPECT_EQ(shown.message, wxS("Sorry, could not determine what application to invoke for extension tvqz\n"
                                 "You may need to edit your MIME types."));
    EXPECT_EQ(shown.caption, wxS("Application Invocation"));
    EXPECT_EQ(shown.style & (wxOK | wxICON_EXCLAMATION), wxOK | wxICON_EXCLAMATION);
}

TEST_F(InvokeApp, KnownTypeWithoutApplicationFailsQuietly)
{
    // No desktop files at all: BMP is a known type with no open command.
    wxSetEnv(wxS("XDG_DATA_DIRS"), MakeTestDir(wxS("nodata")));
    // Unlike the unknown-extension case, no wxTEST_DIALOG wraps this call, so the test expects no
    // message box.
    EXPECT_FALSE(apInvokeAppForFile(files + wxS("/photo.bmp")));
}

} // namespace
