// How tavolux-convert goes through a batch and tells about it: usage errors,
// failures in the window's words, skipped and replaced outputs, dry runs,
// outputs that would collide, links at output names, output folders it
// cannot write, odd file names, and the progress bar on terminals only.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/converttesting.h"
#include "support/fixturebuilders.h"

namespace {

using converttesting::Convert;
using converttesting::FilesIn;
using converttesting::Identify;
using converttesting::MakePicture;
using converttesting::NewFolder;
using converttesting::Program;
using converttesting::ReadBytes;
using converttesting::WriteBytes;

using Files = std::vector<std::string>;

const char* const kUsageLine =
    "Usage: tavolux-convert --to xpm|png|bmp|jpeg|tiff|inc|pixels|pixels-h|pixels-bin [OPTION]... FILE|FOLDER...\n";

class ConvertBatch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = NewFolder();
        ASSERT_TRUE(MakePicture(Path("good.png"), {"-size", "16x12", "gradient:red-blue"}));
    }

    std::string Path(const std::string& name) const { return m_folder + "/" + name; }

    std::string m_folder;
};

TEST_F(ConvertBatch, UsageErrorsStopBeforeAnyWorkWithStatusTwo)
{
    const struct
    {
        std::vector<std::string> arguments;
        const char* message;
    } kCases[] = {
        {{}, "the output type is missing: give --to xpm, png, bmp, jpeg, tiff, inc, pixels, pixels-h or pixels-bin"},
        {{"good.png"},
         "the output type is missing: give --to xpm, png, bmp, jpeg, tiff, inc, pixels, pixels-h or pixels-bin"},
        {{"--to", "xpm"}, "no file or folder to convert"},
        {{"--to", "gif", "good.png"},
         "--to: 'gif' is no output type: use xpm, png, bmp, jpeg, tiff, inc, pixels, pixels-h or pixels-bin"},
        {{"--to", "ico", "good.png"},
         "--to: 'ico' is no output type: use xpm, png, bmp, jpeg, tiff, inc, pixels, pixels-h or pixels-bin"},
        {{"good.png", "--to"}, "--to needs a value"},
        {{"--to", "xpm", "--size", "0x5", "good.png"},
         "--size: '0x5' is not a size: write WIDTHxHEIGHT, both whole numbers of at least 1"},
        {{"--to", "xpm", "--size", "5x-3", "good.png"},
         "--size: '5x-3' is not a size: write WIDTHxHEIGHT, both whole numbers of at least 1"},
        {{"--to", "xpm", "--size", "20", "good.png"},
         "--size: '20' is not a size: write WIDTHxHEIGHT, both whole numbers of at least 1"},
        {{"--to", "xpm", "--size", "20000x20000", "good.png"}, "--size: '20000x20000' is more than 134217728 pixels"},
        {{"--to", "xpm", "--fit", "12000x12000", "good.png"}, "--fit: '12000x12000' is more than 134217728 pixels"},
        {{"--to", "xpm", "--width", "0", "good.png"}, "--width: '0' is not a whole number of at least 1"},
        {{"--to", "xpm", "--width", "-5", "good.png"}, "--width: '-5' is not a whole number of at least 1"},
        {{"--to", "xpm", "--height", "1.5", "good.png"}, "--height: '1.5' is not a whole number of at least 1"},
        {{"--to", "xpm", "--height", "134217729", "good.png"}, "--height: '134217729' is more than 134217728 pixels"},
        {{"--to", "xpm", "--width", "8", "--height", "8", "good.png"},
         "only one of --size, --width, --height and --fit may be given"},
        {{"--to", "inc", "--width", "8", "good.png"},
         "--to inc writes the file's bytes as they are: it takes no size option"},
        {{"--to", "xpm", "--jobs", "0", "good.png"}, "--jobs: '0' is not a whole number from 1 to 1024"},
        {{"--to", "xpm", "-j", "many", "good.png"}, "--jobs: 'many' is not a whole number from 1 to 1024"},
        {{"--to", "xpm", "--output=", "good.png"}, "--output: the folder name is empty"},
        {{"--to", "xpm", "--colours", "good.png"}, "unknown option --colours"},
        // Without "--" a name with a leading dash is taken for options.
        {{"--to", "xpm", "-dash.png"}, "unknown option -d"},
    };
    for (const auto& c : kCases)
    {
        std::string trace;
        for (const std::string& argument : c.arguments)
            trace += argument + " ";
        SCOPED_TRACE(trace);
        const ProgramRun run = Convert(c.arguments, m_folder);
        EXPECT_TRUE(run.exited && run.status == 2);
        EXPECT_EQ(run.err, std::string("tavolux-convert: ") + c.message + "\n" + kUsageLine +
                               "Try 'tavolux-convert --help' for more information.\n");
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(FilesIn(m_folder), Files{"good.png"});
    }
}

TEST_F(ConvertBatch, HelpAndVersionGoToStandardOutput)
{
    ProgramRun run = Convert({"--help"}, m_folder);
    EXPECT_TRUE(run.exited && run.status == 0);
    EXPECT_EQ(run.out.rfind(kUsageLine, 0), 0u) << run.out;
    for (const char* option : {"--to", "--size", "--width", "--height", "--fit", "--output", "--recursive", "--jobs",
                               "--force", "--dry-run", "--version"})
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
    EXPECT_EQ(run.err, "");

    run = Convert({"--version"}, m_folder);
    EXPECT_TRUE(run.exited && run.status == 0);
    EXPECT_EQ(run.out, "tavolux-convert 1.06\n");
}

TEST_F(ConvertBatch, EachFailureIsOneLineNamingTheFileInTheWindowsWordsAndTheBatchGoesOn)
{
    // Damaged, hostile and missing inputs, an input of the output type, and
    // an output whose place a folder takes.
    ASSERT_TRUE(WriteBytes(Path("text.png"), "just some text\n"));
    ASSERT_TRUE(MakePicture(Path("whole.jpg"), {"-size", "64x64", "plasma:"}));
    const std::string whole = ReadBytes(Path("whole.jpg"));
    // Cut inside its header: a picture cut short further on is read as far
    // as it goes, as viewers do.
    ASSERT_TRUE(WriteBytes(Path("cut.jpg"), whole.substr(0, 300)));
    std::remove(Path("whole.jpg").c_str());
    // A header that declares 60000 x 60000 pixels and holds none.
    fixtures::BmpParts bomb;
    bomb.width = 60000;
    bomb.height = 60000;
    ASSERT_TRUE(WriteBytes(Path("bomb.bmp"), fixtures::BuildBmp(bomb)));
    ASSERT_TRUE(MakePicture(Path("already.xpm"), {"-size", "4x4", "xc:white"}));
    ASSERT_TRUE(MakePicture(Path("blocked.png"), {"-size", "4x4", "xc:white"}));
    ASSERT_EQ(mkdir(Path("blocked.xpm").c_str(), 0777), 0);

    const ProgramRun run = Convert({"--to", "xpm", "--force", "text.png", "cut.jpg", "bomb.bmp", "missing.png",
                                    "already.xpm", "blocked.png", "good.png"},
                                   m_folder);
    EXPECT_TRUE(run.exited && run.status == 1);
    // Found before any work first, then as the files are converted.
    const std::string expected[] = {
        "tavolux-convert: missing.png: Sorry, there is no such file or folder.\n",
        "tavolux-convert: already.xpm: Please select an image type different from the current selection's type.\n",
        "tavolux-convert: text.png: Sorry, could not load this image file.\n",
        "tavolux-convert: cut.jpg: Sorry, could not load this image file.\n",
        "tavolux-convert: bomb.bmp: Sorry, could not load this image file.\n",
        "tavolux-convert: blocked.xpm: Sorry, could not save this file.\n",
    };
    for (const std::string& line : expected)
        EXPECT_NE(run.err.find(line), std::string::npos) << line << "in:\n" << run.err;
    EXPECT_EQ(run.err.substr(run.err.rfind("tavolux-convert: ")),
              "tavolux-convert: 1 converted, 0 skipped, 6 failed.\n");
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 7);
    EXPECT_EQ(Identify(Path("good.xpm")), "XPM 16x12");
    EXPECT_EQ(FilesIn(m_folder),
              (Files{"already.xpm", "blocked.png", "bomb.bmp", "cut.jpg", "good.png", "good.xpm", "text.png"}));
}

TEST_F(ConvertBatch, ExistingOutputsAreSkippedAndKeptUnlessForced)
{
    ASSERT_TRUE(MakePicture(Path("good.bmp"), {"-size", "3x3", "xc:green"}));
    const std::string old = ReadBytes(Path("good.bmp"));

    ProgramRun run = Convert({"--to", "bmp", "good.png"}, m_folder);
    EXPECT_TRUE(run.exited && run.status == 0);
    EXPECT_EQ(run.err, "tavolux-convert: good.bmp: skipped: the file exists (--force replaces it)\n"
                       "tavolux-convert: 0 converted, 1 skipped, 0 failed.\n");
    EXPECT_EQ(ReadBytes(Path("good.bmp")), old);

    // Read only: the new file takes its place and its permissions.
    ASSERT_EQ(chmod(Path("good.bmp").c_str(), 0640), 0);
    run = Convert({"--to", "bmp", "--force", "good.png"}, m_folder);
    EXPECT_TRUE(run.exited && run.status == 0);
    EXPECT_EQ(run.err, "tavolux-convert: 1 converted, 0 skipped, 0 failed.\n");
    EXPECT_EQ(Identify(Path("good.bmp")), "BMP3 16x12");
    struct stat status;
    ASSERT_EQ(stat(Path("good.bmp").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    EXPECT_EQ(FilesIn(m_folder), (Files{"good.bmp", "good.png"}));
}

// A link planted where an output goes (an unpacked archive, a shared
// folder) is not followed, even with --force: neither the file it names, in
// the output folder or outside it, nor the place a dangling one names gets
// the picture.
TEST_F(ConvertBatch, ForcedOutputsLeaveSymbolicLinksAndWhatTheyNameAlone)
{
    ASSERT_EQ(mkdir(Path("out").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(Path("outside").c_str(), 0755), 0);
    ASSERT_TRUE(WriteBytes(Path("outside/victim.conf"), "keep me"));
    ASSERT_TRUE(WriteBytes(Path("out/keep.txt"), "keep me too"));
    ASSERT_EQ(symlink("../outside/victim.conf", Path("out/good.inc").c_str()), 0);
    ASSERT_EQ(symlink("keep.txt", Path("out/good.bmp").c_str()), 0);
    ASSERT_EQ(symlink("../outside/nothing.conf", Path("out/good.xpm").c_str()), 0);
    const Files before = FilesIn(m_folder);

    for (const char* type : {"inc", "bmp", "xpm"})
    {
        SCOPED_TRACE(type);
        const ProgramRun run = Convert({"--to", type, "--force", "--output", "out", "good.png"}, m_folder);
        EXPECT_TRUE(run.exited) << run.err;
        EXPECT_EQ(run.err.find("1 converted"), std::string::npos) << run.err;
    }
    EXPECT_EQ(ReadBytes(Path("outside/victim.conf")), "keep me");
    EXPECT_EQ(ReadBytes(Path("out/keep.txt")), "keep me too");
    EXPECT_EQ(FilesIn(m_folder), before);
    for (const char* link : {"out/good.inc", "out/good.bmp", "out/good.xpm"})
    {
        struct stat status;
        ASSERT_EQ(lstat(Path(link).c_str(), &status), 0) << link;
        EXPECT_TRUE(S_ISLNK(status.st_mode)) << link;
    }
}

TEST_F(ConvertBatch, ADryRunListsTheWorkAndWritesNothing)
{
    ASSERT_EQ(mkdir(Path("sub").c_str(), 0777), 0);
    ASSERT_TRUE(MakePicture(Path("sub/inner.gif"), {"-size", "4x4", "xc:red"}));
    ASSERT_TRUE(MakePicture(Path("good.tif"), {"-size", "4x4", "xc:red"}));
    ASSERT_TRUE(WriteBytes(Path("broken.png"), "no picture"));
    const Files before = FilesIn(m_folder);

    // Outputs that exist are skipped as in a real run; what cannot be read
    // is not found out without converting.
    const ProgramRun run = Convert({"--to", "tiff", "-n", "-r", "."}, m_folder);
    EXPECT_TRUE(run.exited && run.status == 0) << run.err;
    EXPECT_EQ(run.out, "./broken.png -> ./broken.tif\n./sub/inner.gif -> ./sub/inner.tif\n");
    EXPECT_EQ(run.err, "tavolux-convert: ./good.tif: skipped: the file exists (--force replaces it)\n"
                       "tavolux-convert: 2 to convert, 1 skipped, 0 failed (dry run: nothing written).\n");
    EXPECT_EQ(FilesIn(m_folder), before);

    // Nor is the output folder made.
    const ProgramRun elsewhere = Convert({"--to", "xpm", "--dry-run", "--output", "new/folder", "good.png"}, m_folder);
    EXPECT_TRUE(elsewhere.exited && elsewhere.status == 0) << elsewhere.err;
    EXPECT_EQ(elsewhere.out, "good.png -> new/folder/good.xpm\n");
    EXPECT_EQ(FilesIn(m_folder), before);
}

TEST_F(ConvertBatch, SourcesThatWouldWriteTheSameOutputAreBothLeftOut)
{
    ASSERT_TRUE(MakePicture(Path("good.bmp"), {"-size", "4x4", "xc:red"}));
    ASSERT_TRUE(MakePicture(Path("other.gif"), {"-size", "4x4", "xc:red"}));
    for (const char* folder : {"x", "y"})
    {
        ASSERT_EQ(mkdir(Path(folder).c_str(), 0777), 0);
        ASSERT_TRUE(MakePicture(Path(std::string(folder) + "/same.png"), {"-size", "4x4", "xc:blue"}));
    }

    ProgramRun run = Convert({"--to", "xpm", "good.png", "good.bmp", "other.gif"}, m_folder);
    EXPECT_TRUE(run.exited && run.status == 1);
    EXPECT_EQ(run.err,
              "tavolux-convert: good.png: not converted: good.bmp would be written to the same file, good.xpm\n"
              "tavolux-convert: good.bmp: not converted: good.png would be written to the same file, good.xpm\n"
              "tavolux-convert: 1 converted, 0 skipped, 2 failed.\n");
    EXPECT_EQ(FilesIn(m_folder), (Files{"good.bmp", "good.png", "other.gif", "other.xpm", "x/same.png", "y/same.png"}));

    // One folder for outputs of several folders; a file named twice is
    // converted once.
    run = Convert({"--to", "xpm", "--output", "out", "x", "./y/same.png", "y/same.png", "y/../y/same.png"}, m_folder);
    EXPECT_TRUE(run.exited && run.status == 1);
    EXPECT_EQ(run.err, "tavolux-convert: x/same.png: not converted: ./y/same.png would be written to the same file, "
                       "out/same.xpm\n"
                       "tavolux-convert: ./y/same.png: not converted: x/same.png would be written to the same file, "
                       "out/same.xpm\n"
                       "tavolux-convert: 0 converted, 0 skipped, 2 failed.\n");
    EXPECT_EQ(FilesIn(Path("out")), Files{});
}

TEST_F(ConvertBatch, AnOutputFolderThatCannotBeWrittenStopsBeforeAnyWork)
{
    // Another user than root, for whom permissions count: the program, its
    // helper and the files are copied where that user can reach them.
    char scratch[] = "/tmp/tavolux-convert-test-XXXXXX";
    ASSERT_NE(mkdtemp(scratch), nullptr);
    const std::string base = scratch;
    ASSERT_EQ(chmod(base.c_str(), 0755), 0);
    const std::string bin = Program().substr(0, Program().rfind('/'));
    ASSERT_EQ(RunProgram({"/bin/cp", bin + "/tavolux-convert", bin + "/tavolux-decode", base}).status, 0);
    ASSERT_TRUE(MakePicture(base + "/a.png", {"-size", "4x4", "xc:red"}));
    ASSERT_TRUE(MakePicture(base + "/b.png", {"-size", "4x4", "xc:red"}));
    ASSERT_EQ(mkdir((base + "/locked").c_str(), 0555), 0);
    ASSERT_TRUE(WriteBytes(base + "/file", "a file"));
    std::vector<std::string> asUser = {base + "/tavolux-convert"};
    if (geteuid() == 0)
        asUser.insert(asUser.begin(), {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});

    const struct
    {
        const char* output;
        const char* message;
    } kCases[] = {
        {"locked", "cannot write into the folder locked: Permission denied"},
        {"locked/new", "cannot make the folder locked/new: Permission denied"},
        {"file", "file is not a folder"},
        {"file/new", "cannot make the folder file/new: Not a directory"},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.output);
        std::vector<std::string> argv = asUser;
        argv.insert(argv.end(), {"--to", "xpm", "--output", c.output, "a.png", "b.png"});
        const ProgramRun run = RunProgram(argv, base);
        EXPECT_TRUE(run.exited && run.status == 1);
        EXPECT_EQ(run.err, std::string("tavolux-convert: ") + c.message + "; nothing was converted.\n");
        EXPECT_EQ(FilesIn(base), (Files{"a.png", "b.png", "file", "tavolux-convert", "tavolux-decode"}));
    }
    RunProgram({"/bin/rm", "-rf", base});
}

TEST_F(ConvertBatch, FileNamesOfAnyBytesWorkInAnyLocale)
{
    // Spaces, quotes, a leading dash (after "--"), UTF-8 letters and a
    // Latin-1 byte that is no UTF-8.
    const std::string kNames[] = {"with space", "quo'te\"s", "-dash",
                                  "\xc3\xbc"
                                  "n"
                                  "\xc3\xaf"
                                  "c"
                                  "\xc3\xb6"
                                  "de",
                                  "caf\xe9"};
    for (const char* locale : {"C", "C.UTF-8"})
    {
        SCOPED_TRACE(locale);
        const std::string folder = NewFolder();
        std::vector<std::string> arguments = {"--to", "xpm", "--"};
        Files expected;
        for (const std::string& name : kNames)
        {
            ASSERT_TRUE(WriteBytes(folder + "/" + name + ".png", ReadBytes(Path("good.png"))));
            arguments.push_back(name + ".png");
            expected.push_back(name + ".png");
            expected.push_back(name + ".xpm");
        }
        // A damaged one is named in its own bytes.
        ASSERT_TRUE(WriteBytes(folder + "/caf\xe9 broken.png", "no picture"));
        arguments.push_back("caf\xe9 broken.png");
        expected.push_back("caf\xe9 broken.png");
        std::sort(expected.begin(), expected.end());

        ASSERT_EQ(setenv("LC_ALL", locale, 1), 0);
        const ProgramRun run = Convert(arguments, folder);
        unsetenv("LC_ALL");
        EXPECT_TRUE(run.exited && run.status == 1);
        EXPECT_EQ(run.err, "tavolux-convert: caf\xe9 broken.png: Sorry, could not load this image file.\n"
                           "tavolux-convert: 5 converted, 0 skipped, 1 failed.\n");
        EXPECT_EQ(FilesIn(folder), expected);
        for (const std::string& name : kNames)
            EXPECT_EQ(Identify(folder + "/" + name + ".xpm"), "XPM 16x12") << name;
    }
}

TEST_F(ConvertBatch, AProgressBarIsDrawnOnATerminalOnly)
{
    for (const char* name : {"b.gif", "c.gif", "d.gif"})
        ASSERT_TRUE(MakePicture(Path(name), {"-size", "300x200", "plasma:"}));

    const ProgramRun plain = Convert({"--to", "bmp", "--output", "plain", "."}, m_folder);
    EXPECT_TRUE(plain.exited && plain.status == 0);
    EXPECT_EQ(plain.err, "tavolux-convert: 4 converted, 0 skipped, 0 failed.\n");

    // script gives the program a terminal and copies what it shows.
    const std::string command = "'" + Program() + "' --to xpm --output shown .";
    const ProgramRun shown = RunProgram({"/usr/bin/script", "-qfec", command, "/dev/null"}, m_folder);
    EXPECT_TRUE(shown.exited && shown.status == 0) << shown.out;
    EXPECT_NE(shown.out.find("\r["), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("] 100% 4/4 files"), std::string::npos) << shown.out;
    // Taken off the line before the summary.
    EXPECT_NE(shown.out.find("\r\033[Ktavolux-convert: 4 converted, 0 skipped, 0 failed."), std::string::npos)
        << shown.out;
}

} // namespace
