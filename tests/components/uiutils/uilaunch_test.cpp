/*
 * Tests the UIUtilities launch and command helpers, with the desktop's launchers swapped for
 * recorders and real shell scripts written into a scratch folder. LaunchTest installs a recording
 * launcher and moves into a test folder, so each call's route (browser URL or application file)
 * and its absolute path can be checked. ExecuteCommandTest writes scripts that echo their
 * arguments and write to both streams. Those scripts show that arguments arrive unchanged and that
 * no shell runs them. They also show that error output comes before normal output, that results
 * are appended, and how failure to start is reported.
 */
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/uri.h>
#include <wx/utils.h>

#include "support/testenv.h"
#include "uiutils/uiutils.h"

namespace {

// Stands in for the desktop's launchers for the length of a test, so that
// no browser or application ever starts.
class LaunchTest : public ::testing::Test
{
protected:
    // Order matters: the recorder is installed before anything can launch, and the launcher it
    // replaces is kept so TearDown can put it back. The working directory moves into the test
    // folder, so relative names resolve to m_dir + "/" + name, which every expected path is built
    // from.
    void SetUp() override
    {
        UIUtilities::Launcher recorder;
        // Both lambdas capture this and read m_succeed at call time, so a test can flip it to make
        // every later launch report failure.
        recorder.openUrl = [this](const wxString& url) {
            m_urls.push_back(url);
            return m_succeed;
        };
        recorder.openFile = [this](const wxString& path) {
            m_files.push_back(path);
            return m_succeed;
        };
        // SetLauncher hands back the launcher it replaced, which is the only way to restore it
        // afterwards.
        m_previous = UIUtilities::SetLauncher(recorder);
        m_dir = MakeTestDir(wxS("launch"));
        m_cwd = wxGetCwd();
        // ASSERT aborts the test rather than comparing paths against a folder the process is not
        // in.
        ASSERT_TRUE(wxSetWorkingDirectory(m_dir));
    }

    void TearDown() override
    {
        // Undoes SetUp so that neither the working directory nor the recorder leaks into the next
        // test.
        wxSetWorkingDirectory(m_cwd);
        UIUtilities::SetLauncher(m_previous);
    }

    UIUtilities::Launcher m_previous;
    std::vector<wxString> m_urls;
    std::vector<wxString> m_files;
    // The value both recorders return, which the helpers are expected to pass on as their own
    // result.
    bool m_succeed = true;
    wxString m_dir;
    wxString m_cwd;
};

// The file a file: URL names, as a browser would read it.
wxString FileOfUrl(const wxString& url)
{
    // Anything that is not a plain file: URL yields a marker text that never equals a path, so the
    // comparison fails and shows why. Unescape decodes percent escapes, so "my page #1 50%.html"
    // only matches if '#' and '%' were escaped when the URL was built. An unescaped '#' would have
    // been parsed as a fragment.
    const wxURI uri(url);
    if (uri.GetScheme() != wxS("file") || uri.HasQuery() || uri.HasFragment())
        return wxS("(not a plain file URL)");
    return wxURI::Unescape(uri.GetPath());
}

// Which recorder a case must reach: kBrowser is openUrl, kApplication is openFile.
enum Route
{
    kBrowser,
    kApplication
};

struct RouteCase
{
    const char* input; // a name inside the test folder, or a URL
    // True when the input is passed on verbatim rather than resolved against the working
    // directory.
    bool isUrl;
    Route route;
};

TEST_F(LaunchTest, ExecuteFileRoutesByExtension)
{
    // The cases check that the extension test ignores case and needs the whole final extension
    // (xhtml, .html.gz, a bare "html" and an html-named folder all go to the application), that
    // names needing escapes survive, and that URLs are routed by the extension of their path too.
    const std::vector<RouteCase> cases = {
        {"page.html", false, kBrowser},
        {"Index.HtMl", false, kBrowser},
        {"old.HTM", false, kBrowser},
        {"doc.sgml", false, kBrowser},
        {"DOC.SGML", false, kBrowser},
        {"my page #1 50%.html", false, kBrowser},
        {"--help.html", false, kBrowser},
        {"report.pdf", false, kApplication},
        {"notes.txt", false, kApplication},
        {"page.xhtml", false, kApplication},
        {"archive.html.gz", false, kApplication},
        {"noextension", false, kApplication},
        {"html", false, kApplication},
        {"folder.html/readme", false, kApplication},
        // Relative names starting with '-' reach the launcher as absolute
        // paths, never as options.
        {"-rf.pdf", false, kApplication},
        {"http://example.com/a%20b.html", true, kBrowser},
        {"HTTPS://example.com/Guide.HTM", true, kBrowser},
        {"https://example.com/guide.pdf?x=1", true, kApplication},
        {"ftp://example.com/file.txt", true, kApplication},
    };
    for (const RouteCase& c : cases)
    {
        const wxString input = wxString::FromUTF8(c.input);
        // Labels any failure with the input, since one loop covers every case.
        SCOPED_TRACE(c.input);
        // Cleared per case so the size checks count only this input's launches.
        m_urls.clear();
        m_files.clear();
        ASSERT_TRUE(UIUtilities::ExecuteFile(input));
        // The other recorder must stay empty, so each input reaches exactly one launcher exactly
        // once.
        const std::vector<wxString>& used = c.route == kBrowser ? m_urls : m_files;
        const std::vector<wxString>& unused = c.route == kBrowser ? m_files : m_urls;
        ASSERT_EQ(used.size(), 1u);
        EXPECT_TRUE(unused.empty());
        // Three outcomes: URLs are passed on untouched; local names for the browser become file:
        // URLs whose decoded path is absolute; local names for an application become plain
        // absolute paths, e.g. "-rf.pdf" becomes m_dir + "/-rf.pdf".
        if (c.isUrl)
            EXPECT_EQ(used[0], input) << "URLs go on untouched";
        else if (c.route == kBrowser)
        {
            EXPECT_TRUE(used[0].StartsWith(wxS("file:"))) << used[0];
            EXPECT_EQ(FileOfUrl(used[0]), m_dir + wxS("/") + input) << used[0];
        }
        else
            EXPECT_EQ(used[0], m_dir + wxS("/") + input);
    }
}

TEST_F(LaunchTest, ViewHTMLFileMakesFileUrls)
{
    ASSERT_TRUE(UIUtilities::ViewHTMLFile(wxS("/usr/share/doc/index.html")));
    ASSERT_TRUE(UIUtilities::ViewHTMLFile(wxS("help/start page.htm")));
    // Whatever the extension: the browser is asked for it.
    ASSERT_TRUE(UIUtilities::ViewHTMLFile(wxS("notes.txt")));
    // A URL goes on as written; the space in its query is not escaped.
    ASSERT_TRUE(UIUtilities::ViewHTMLFile(wxS("https://example.com/?q=a b")));
    // Not a scheme followed by "://": a file name.
    ASSERT_TRUE(UIUtilities::ViewHTMLFile(wxS("-x://y")));
    ASSERT_EQ(m_urls.size(), 5u);
    EXPECT_TRUE(m_files.empty());

    EXPECT_EQ(m_urls[0], wxS("file:///usr/share/doc/index.html"));
    EXPECT_EQ(FileOfUrl(m_urls[1]), m_dir + wxS("/help/start page.htm"));
    EXPECT_EQ(FileOfUrl(m_urls[2]), m_dir + wxS("/notes.txt"));
    EXPECT_EQ(m_urls[3], wxS("https://example.com/?q=a b"));
    EXPECT_EQ(FileOfUrl(m_urls[4]), m_dir + wxS("/-x:/y"));
}

TEST_F(LaunchTest, ViewPDFFileOpensLikeExecuteFile)
{
    // ViewPDFFile routes by extension like ExecuteFile: the .pdf goes to openFile as an absolute
    // path, the .HTML to the browser as a file: URL.
    ASSERT_TRUE(UIUtilities::ViewPDFFile(wxS("manual.pdf")));
    ASSERT_TRUE(UIUtilities::ViewPDFFile(wxS("manual.HTML")));
    ASSERT_EQ(m_files.size(), 1u);
    EXPECT_EQ(m_files[0], m_dir + wxS("/manual.pdf"));
    ASSERT_EQ(m_urls.size(), 1u);
    EXPECT_EQ(FileOfUrl(m_urls[0]), m_dir + wxS("/manual.HTML"));
}

TEST_F(LaunchTest, ResultIsTheLaunchersAndEmptyNamesLaunchNothing)
{
    // With failing launchers every helper returns false, yet each call still reached a launcher
    // once: two URLs (both page.html calls) and two files (photo.jpg, manual.pdf). So the result
    // is the launcher's own, and no second route is tried.
    m_succeed = false;
    EXPECT_FALSE(UIUtilities::ViewHTMLFile(wxS("page.html")));
    EXPECT_FALSE(UIUtilities::ExecuteFile(wxS("page.html")));
    EXPECT_FALSE(UIUtilities::ExecuteFile(wxS("photo.jpg")));
    EXPECT_FALSE(UIUtilities::ViewPDFFile(wxS("manual.pdf")));
    EXPECT_EQ(m_urls.size(), 2u);
    EXPECT_EQ(m_files.size(), 2u);

    m_succeed = true;
    m_urls.clear();
    m_files.clear();
    // An empty name fails before any launcher is called.
    EXPECT_FALSE(UIUtilities::ViewHTMLFile(wxString()));
    EXPECT_FALSE(UIUtilities::ExecuteFile(wxString()));
    EXPECT_FALSE(UIUtilities::ViewPDFFile(wxString()));
    EXPECT_TRUE(m_urls.empty());
    EXPECT_TRUE(m_files.empty());
}

TEST_F(LaunchTest, SetLauncherReturnsThePreviousOne)
{
    std::vector<wxString> second;
    UIUtilities::Launcher other;
    other.openUrl = [&second](const wxString& url) {
        second.push_back(url);
        return true;
    };
    // No openFile given: the toolkit's own stands in, so nothing is left empty.
    const UIUtilities::Launcher mine = UIUtilities::SetLauncher(other);
    const UIUtilities::Launcher withDefault = UIUtilities::SetLauncher(mine);
    EXPECT_TRUE(static_cast<bool>(withDefault.openFile));

    // With other installed, the URL goes to second and the recorder stays untouched.
    UIUtilities::SetLauncher(other);
    EXPECT_TRUE(UIUtilities::ViewHTMLFile(wxS("https://example.com/two")));
    EXPECT_TRUE(m_urls.empty());
    ASSERT_EQ(second.size(), 1u);

    const UIUtilities::Launcher back = UIUtilities::SetLauncher(mine);
    // Called directly, bypassing UIUtilities.
    EXPECT_TRUE(back.openUrl(wxS("direct")));
    EXPECT_EQ(second.size(), 2u) << "the launcher handed back is the one that was installed";
    // Once mine is back, launches reach the recorder again.
    EXPECT_TRUE(UIUtilities::ViewHTMLFile(wxS("https://example.com/one")));
    EXPECT_EQ(m_urls.size(), 1u);
}

// --- Running commands

// A program that writes each argument on a line of its own, in brackets,
// then a line to its error stream, and fails.
class ExecuteCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A folder name with spaces, so every path the scripts receive contains one.
        m_dir = MakeTestDir(wxS("run with spaces"));
        m_cwd = wxGetCwd();
        ASSERT_TRUE(wxSetWorkingDirectory(m_dir));
        m_script = m_dir + wxS("/print args.sh");
        // Brackets make empty and blank arguments visible as "[]" and "[ ]"; the error line and
        // exit status 3 let tests see stream order and show that the status is ignored.
        ASSERT_TRUE(MakeScript(m_script, "for arg in \"$@\"; do printf '[%s]\\n' \"$arg\"; done\n"
                                         "echo 'error line' >&2\n"
                                         "exit 3\n"));
    }

    void TearDown() override { wxSetWorkingDirectory(m_cwd); }

    static bool MakeScript(const wxString& path, const std::string& body)
    {
        // Without the execute bit the script cannot start, which the "not executable" case depends
        // on.
        return WriteTextFile(path, "#!/bin/sh\n" + body) &&
               wxFileName(path).SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_WRITE | wxPOSIX_USER_EXECUTE);
    }

    // The script's output for these arguments.
    static wxString Printed(const wxArrayString& arguments)
    {
        // Error output first, matching the order ExecuteCommand delivers. For arguments {"a", ""}
        // this gives "error line\n[a]\n[]\n".
        wxString text = wxS("error line\n");
        for (const wxString& argument : arguments)
            text << wxS("[") << argument << wxS("]\n");
        return text;
    }

    void ExpectNothingRanInAShell()
    {
        // If a shell had interpreted the awkward arguments, they would have created these files in
        // the working folder or, through "~" or $HOME, in the test home.
        for (const wxString& dir : {m_dir, TestHome()})
            for (const char* name : {"pwned", "pwned2", "pwned3", "out.txt"})
                EXPECT_FALSE(wxFileExists(dir + wxS("/") + name)) << dir << "/" << name;
    }

    wxString m_dir;
    wxString m_cwd;
    wxString m_script;
};

wxArrayString Strings(std::initializer_list<const char*> items)
{
    wxArrayString strings;
    for (const char* item : items)
        strings.Add(wxString::FromUTF8(item));
    return strings;
}

wxArrayString Lines(const wxString& text)
{
    // The text after the last line feed is dropped so no empty last element appears; '\0' as the
    // escape character keeps backslashes in arguments from being treated as escapes.
    return wxSplit(text.BeforeLast('\n'), '\n', '\0');
}

// Quotes, command substitution, separators, redirection, option-like words, empty and blank
// strings, a glob, tilde, a variable, a backslash and non-ASCII text, all of which must reach the
// program literally.
const std::initializer_list<const char*> kAwkwardArguments = {"two words",
                                                              "say \"hi\"",
                                                              "it's",
                                                              "$(touch pwned)",
                                                              "`touch pwned2`",
                                                              "a; touch pwned3",
                                                              "> out.txt",
                                                              "-n",
                                                              "--help",
                                                              "",
                                                              " ",
                                                              "*",
                                                              "~",
                                                              "$HOME",
                                                              "back\\slash",
                                                              "caf\u00e9 \u2713"};

TEST_F(ExecuteCommandTest, ArgumentsArriveWhole)
{
    const wxArrayString arguments = Strings(kAwkwardArguments);
    wxArrayString argv;
    argv.Add(m_script);
    for (const wxString& argument : arguments)
        argv.Add(argument);

    wxString output;
    wxArrayString lines;
    // The script exits with 3 and the call still succeeds: true means the program ran. The message
    // is only written when it cannot start.
    EXPECT_TRUE(UIUtilities::ExecuteCommand(argv, output, wxS("not shown"), &lines))
        << "the exit status does not count";
    EXPECT_EQ(output, Printed(arguments));
    EXPECT_EQ(lines, Lines(Printed(arguments)));
    ExpectNothingRanInAShell();
}

// A file name reaches the program as the bytes the folder listing found,
// also when they are not UTF-8 (a Latin-1 "caf\xe9" from an old disk).
TEST_F(ExecuteCommandTest, FileNamesArriveAsTheirBytes)
{
    // The same name as UTF-8 and as a single Latin-1 byte. wxConvFileName turns each into the
    // wxString a folder listing would give, and cat can only read the file if the exact bytes
    // reach it.
    for (const char* name : {"caf\xc3\xa9.txt", "caf\xe9.txt"})
    {
        const wxString path = m_dir + wxS("/") + wxString(name, *wxConvFileName);
        ASSERT_TRUE(WriteTextFile(path, "found\n"));
        wxArrayString argv;
        argv.Add(wxS("cat"));
        argv.Add(path);

        wxString output;
        EXPECT_TRUE(UIUtilities::ExecuteCommand(argv, output));
        EXPECT_EQ(output, wxS("found\n")) << name;
    }
}

TEST_F(ExecuteCommandTest, CommandLineSplitByShellQuotingWithArgumentsAfter)
{
    // The script path is single-quoted because of its spaces; the rest use shell quoting rules.
    // $HOME, ';', '>' and backticks are meant to stay as literal words, as fromCommand lists them.
    const wxString command = wxS("'") + m_script +
                             wxS("' --flag \"two words\" 'single  quoted' a\\ b 'it'\\''s' \"say \\\"hi\\\"\" "
                                 "$HOME a;b > out.txt `x`");
    const wxArrayString fromCommand = Strings(
        {"--flag", "two words", "single  quoted", "a b", "it's", "say \"hi\"", "$HOME", "a;b", ">", "out.txt", "`x`"});
    const wxArrayString arguments = Strings(kAwkwardArguments);
    wxArrayString all = fromCommand;
    for (const wxString& argument : arguments)
        all.Add(argument);

    wxString output;
    wxArrayString lines;
    // The extra arguments follow the split words unchanged and are never split themselves.
    EXPECT_TRUE(UIUtilities::ExecuteCommand(command, arguments, output, wxString(), &lines));
    EXPECT_EQ(output, Printed(all));
    EXPECT_EQ(lines, Lines(Printed(all)));

    wxString commandOnly;
    wxArrayString commandOnlyLines;
    // The form without extra arguments yields only the words of the command line.
    EXPECT_TRUE(UIUtilities::ExecuteCommand(command, commandOnly, wxString(), &commandOnlyLines));
    EXPECT_EQ(commandOnly, Printed(fromCommand));
    EXPECT_EQ(commandOnlyLines, Lines(Printed(fromCommand)));
    ExpectNothingRanInAShell();
}

TEST_F(ExecuteCommandTest, ErrorLinesComeFirstAndResultsAreAppended)
{
    const wxString script = m_dir + wxS("/talk.sh");
    // Alternates stdout and stderr lines and ends without a line feed.
    ASSERT_TRUE(MakeScript(script, "echo out one; echo err one >&2; echo out two; echo err two >&2\n"
                                   "printf 'no line feed'\n"));
    wxString output = wxS("earlier\n");
    wxArrayString lines = Strings({"earlier"});
    EXPECT_TRUE(UIUtilities::ExecuteCommand(Strings({"./talk.sh"}), output, wxString(), &lines));
    // Earlier contents stay; all error lines come first, then all output lines, and a line feed is
    // added to the unterminated last line.
    EXPECT_EQ(output, wxS("earlier\nerr one\nerr two\nout one\nout two\nno line feed\n"));
    EXPECT_EQ(lines, Strings({"earlier", "err one", "err two", "out one", "out two", "no line feed"}));

    // Without a line array, and from a program found on the search path.
    output.clear();
    // "%s|" is reused for each argument, giving "a b|c|" plus the added line feed.
    EXPECT_TRUE(UIUtilities::ExecuteCommand(Strings({"printf", "%s|", "a b", "c"}), output));
    EXPECT_EQ(output, wxS("a b|c|\n"));

    output.clear();
    // No output means no line feed is added, and the message is not used since the program ran.
    EXPECT_TRUE(UIUtilities::ExecuteCommand(Strings({"true"}), output, wxS("not shown")));
    EXPECT_EQ(output, wxString());
}

TEST_F(ExecuteCommandTest, OutputLargerThanAPipeHolds)
{
    const wxString script = m_dir + wxS("/flood.sh");
    // About 20000 lines on each stream, far more than a pipe buffer holds. Reading one stream to
    // its end before the other would leave the script blocked on the full pipe.
    ASSERT_TRUE(MakeScript(script, "i=0\n"
                                   "while [ $i -lt 20000 ]; do\n"
                                   "  i=$((i+1)); echo \"out $i\"; echo \"err $i\" >&2\n"
                                   "done\n"));
    wxString output;
    wxArrayString lines;
    ASSERT_TRUE(UIUtilities::ExecuteCommand(Strings({"./flood.sh"}), output, wxString(), &lines));
    // Errors fill indexes 0 to 19999, output 20000 to 39999.
    ASSERT_EQ(lines.size(), 40000u);
    EXPECT_EQ(lines[0], wxS("err 1"));
    EXPECT_EQ(lines[19999], wxS("err 20000"));
    EXPECT_EQ(lines[20000], wxS("out 1"));
    EXPECT_EQ(lines[39999], wxS("out 20000"));
}

// Nothing is ever written to a program's input: one that reads it meets
// its end rather than waiting for ever.
TEST_F(ExecuteCommandTest, ProgramReadingItsInputSeesItsEnd)
{
    const wxString script = m_dir + wxS("/ask.sh");
    // read fails at end of input, so the script prints "no input" instead of waiting.
    ASSERT_TRUE(MakeScript(script, "if read answer; then echo \"got [$answer]\"; else echo 'no input'; fi\n"));
    wxString output;
    EXPECT_TRUE(UIUtilities::ExecuteCommand(Strings({"./ask.sh"}), output));
    EXPECT_EQ(output, wxS("no input\n"));

    output.clear();
    // cat with no arguments copies its input, which ends at once, so the output is empty.
    EXPECT_TRUE(UIUtilities::ExecuteCommand(wxS("cat"), output, wxS("not shown")));
    EXPECT_EQ(output, wxString());
}

TEST_F(ExecuteCommandTest, ProgramKilledBySignalStillRan)
{
    const wxString script = m_dir + wxS("/crash.sh");
    // The shell kills itself after writing to both streams.
    ASSERT_TRUE(MakeScript(script, "echo partial\necho trouble >&2\nkill -KILL $$\n"));
    wxString output;
    wxArrayString lines;
    // A program that started but died by a signal still counts as run, and what it wrote before is
    // kept, error line first.
    EXPECT_TRUE(UIUtilities::ExecuteCommand(Strings({"./crash.sh"}), output, wxS("not shown"), &lines));
    EXPECT_EQ(output, wxS("trouble\npartial\n"));
    EXPECT_EQ(lines, Strings({"trouble", "partial"}));
}

struct CannotStartCase
{
    const char* name;
    // Built from the folder at run time, since m_dir only exists after SetUp.
    std::function<wxArrayString(const wxString& dir)> argv;
};

TEST_F(ExecuteCommandTest, ProgramThatCannotStart)
{
    // Written without the execute bit, unlike the scripts from MakeScript.
    ASSERT_TRUE(WriteTextFile(m_dir + wxS("/not executable.sh"), "#!/bin/sh\necho ran\n"));
    ASSERT_TRUE(wxMkdir(m_dir + wxS("/folder")));
    const std::vector<CannotStartCase> cases = {
        {"missing path",
         [](const wxString& dir) {
             return wxArrayString(1, dir + wxS("/missing"));
         }},
        {"not on the search path",
         [](const wxString&) {
             return Strings({"tavolux-no-such-program", "x"});
         }},
        {"not executable",
         [](const wxString& dir) {
             return wxArrayString(1, dir + wxS("/not executable.sh"));
         }},
        {"a folder",
         [](const wxString& dir) {
             return wxArrayString(1, dir + wxS("/folder"));
         }},
        {"empty name",
         [](const wxString&) {
             return Strings({""});
         }},
        {"nothing",
         [](const wxString&) {
             return wxArrayString();
         }},
    };
    for (const CannotStartCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        wxString output = wxS("before\n");
        wxArrayString lines = Strings({"before"});
        // Each failure returns false and appends the message with a line feed to output, but not
        // to lines.
        EXPECT_FALSE(UIUtilities::ExecuteCommand(c.argv(m_dir), output, wxS("Could not run it."), &lines));
        EXPECT_EQ(output, wxS("before\nCould not run it.\n"));
        EXPECT_EQ(lines, Strings({"before"}));

        output = wxS("before\n");
        // With no message nothing is appended at all.
        EXPECT_FALSE(UIUtilities::ExecuteCommand(c.argv(m_dir), output));
        EXPECT_EQ(output, wxS("before\n")) << "no message, no line feed";
    }

    // The command-line forms, including one that splits into nothing.
    for (const wxString& command : {wxString(wxS("/nowhere/tool --x")), wxString(wxS("   ")), wxString()})
    {
        SCOPED_TRACE(command);
        wxString output;
        EXPECT_FALSE(UIUtilities::ExecuteCommand(command, Strings({"file"}), output, wxS("failed")));
        EXPECT_EQ(output, wxS("failed\n"));
        output.clear();
        EXPECT_FALSE(UIUtilities::ExecuteCommand(command, output, wxS("failed")));
        EXPECT_EQ(output, wxS("failed\n"));
    }
}

} // namespace
