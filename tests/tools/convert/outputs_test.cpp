// What tavolux-convert writes: every output type, every size option and its
// rounding, C arrays compiled back into the bytes they hold, output names
// and folders, folder scans, and the same outputs whatever the number of
// jobs.
#include <algorithm>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "support/converttesting.h"

namespace {

using converttesting::Convert;
using converttesting::DifferentPixels;
using converttesting::FilesIn;
using converttesting::Identify;
using converttesting::MakePicture;
using converttesting::NewFolder;
using converttesting::ReadBytes;
using converttesting::WriteBytes;

using Files = std::vector<std::string>;

class ConvertOutputs : public ::testing::Test
{
protected:
    void SetUp() override { m_folder = NewFolder(); }

    std::string Path(const std::string& name) const { return m_folder + "/" + name; }

    // A picture of ImageMagick's gradient at size, as its extension says.
    void MakeGradient(const std::string& name, const std::string& size)
    {
        ASSERT_TRUE(MakePicture(Path(name), {"-size", size, "gradient:red-blue"})) << name;
    }

    std::string m_folder;
};

TEST_F(ConvertOutputs, WritesEveryOutputTypeAtTheOriginalSize)
{
    // A GIF is of none of the output types; its 256 colours at most go into
    // XPM without any reduction.
    MakeGradient("source.gif", "40x30");
    const struct
    {
        const char* to;
        const char* output;
        const char* identified;
        bool lossless;
    } kCases[] = {
        {"xpm", "source.xpm", "XPM 40x30", true},   {"png", "source.png", "PNG 40x30", true},
        {"bmp", "source.bmp", "BMP3 40x30", true},  {"jpeg", "source.jpg", "JPEG 40x30", false},
        {"tiff", "source.tif", "TIFF 40x30", true}, {"JPG", "source.jpg", "JPEG 40x30", false},
        {"tif", "source.tif", "TIFF 40x30", true},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.to);
        const ProgramRun run = Convert({"--to", c.to, "--force", "source.gif"}, m_folder);
        EXPECT_TRUE(run.exited && run.status == 0) << run.err;
        EXPECT_EQ(run.err, "tavolux-convert: 1 converted, 0 skipped, 0 failed.\n");
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(Identify(Path(c.output)), c.identified);
        if (c.lossless)
        {
            EXPECT_EQ(DifferentPixels(Path("source.gif"), Path(c.output)), 0);
        }
    }
}

TEST_F(ConvertOutputs, CArraysCompileBackIntoTheFilesBytes)
{
    MakeGradient("logo.png", "20x10");
    std::string everyByte;
    for (int value = 0; value < 256; ++value)
        everyByte += static_cast<char>(value);
    ASSERT_TRUE(WriteBytes(Path("data.bin"), everyByte + everyByte));
    ASSERT_TRUE(WriteBytes(Path("caf\xc3\xa9.txt"), "\xc3\xa9t\xc3\xa9\n"));

    // The window's array names: every byte that is no ASCII letter or digit
    // becomes an underscore, two for a two-byte letter.
    const struct
    {
        const char* source;
        const char* output;
        const char* array;
    } kCases[] = {
        {"logo.png", "logo.inc", "logo_png"},
        {"data.bin", "data.inc", "data_bin"},
        {"caf\xc3\xa9.txt", "caf\xc3\xa9.inc", "caf___txt"},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.source);
        const ProgramRun run = Convert({"--to", "inc", c.source}, m_folder);
        ASSERT_TRUE(run.exited && run.status == 0) << run.err;
        const std::string text = ReadBytes(Path(c.output));
        EXPECT_EQ(text.rfind(std::string("static const unsigned char ") + c.array + "[] = {\n", 0), 0u) << text;

        // A tiny program that includes the array and writes its bytes out.
        ASSERT_TRUE(WriteBytes(Path("dump.c"), std::string("#include <stdio.h>\n#include \"") + c.output +
                                                   "\"\nint main(void)\n{\n    fwrite(" + c.array + ", 1, sizeof " +
                                                   c.array + ", stdout);\n    return 0;\n}\n"));
        const ProgramRun compiled = RunProgram({"/usr/bin/cc", "-Wall", "-Werror", "-o", "dump", "dump.c"}, m_folder);
        ASSERT_TRUE(compiled.exited && compiled.status == 0) << compiled.err;
        const ProgramRun dumped = RunProgram({Path("dump")}, m_folder);
        EXPECT_TRUE(dumped.exited && dumped.status == 0);
        EXPECT_EQ(dumped.out, ReadBytes(Path(c.source)));
    }
}

TEST_F(ConvertOutputs, SizeOptionsGiveTheSizeTheyNameWithTheAspectRatioRounded)
{
    const struct
    {
        const char* source;
        std::vector<std::string> options;
        const char* identified;
    } kCases[] = {
        {"64x48", {}, "PNG 64x48"},
        // Exactly, as the window does: the aspect ratio is not kept.
        {"64x48", {"--size", "20x30"}, "PNG 20x30"},
        {"64x48", {"--size", "640X480"}, "PNG 640x480"},
        {"64x48", {"--width", "32"}, "PNG 32x24"},
        {"64x48", {"--height", "12"}, "PNG 16x12"},
        // 9.9 rounds to 10, 10.5 up to 11.
        {"100x30", {"--width", "33"}, "PNG 33x10"},
        {"100x30", {"--width", "35"}, "PNG 35x11"},
        {"30x100", {"--height", "35"}, "PNG 11x35"},
        // A side never shrinks to nothing.
        {"200x1", {"--width", "10"}, "PNG 10x1"},
        {"1x1", {"--width", "50"}, "PNG 50x50"},
        {"64x48", {"--fit", "32x32"}, "PNG 32x24"},
        {"48x64", {"--fit", "32x32"}, "PNG 24x32"},
        // Enlarged to the box too.
        {"64x48", {"--fit", "100x100"}, "PNG 100x75"},
        {"3x2", {"--fit", "10x10"}, "PNG 10x7"},
        {"64x48", {"--fit", "640x1"}, "PNG 1x1"},
        {"64x48", {"--fit", "64x48"}, "PNG 64x48"},
    };
    int index = 0;
    for (const auto& c : kCases)
    {
        std::string trace = c.source;
        for (const std::string& option : c.options)
            trace += " " + option;
        SCOPED_TRACE(trace);
        // One source of each size, each case's output in a folder of its own.
        const std::string source = std::string(c.source) + ".gif";
        if (ReadBytes(Path(source)).empty())
            MakeGradient(source, c.source);
        const std::string output = "case" + std::to_string(index++);
        std::vector<std::string> arguments = {"--to", "png", "--output", output};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back(source);
        const ProgramRun run = Convert(arguments, m_folder);
        EXPECT_TRUE(run.exited && run.status == 0) << run.err;
        EXPECT_EQ(Identify(Path(output + "/" + c.source + ".png")), c.identified);
    }
}

TEST_F(ConvertOutputs, ASizeFollowingTheAspectRatioBeyondTheLimitFailsThatFile)
{
    MakeGradient("tall.gif", "1x2000");
    MakeGradient("wide.gif", "2000x1");
    const ProgramRun run = Convert({"--to", "png", "--width", "10000", "tall.gif", "wide.gif"}, m_folder);
    EXPECT_TRUE(run.exited && run.status == 1);
    EXPECT_EQ(run.err, "tavolux-convert: tall.gif: Sorry, the new size 10000x20000000 is more than 134217728 "
                       "pixels.\ntavolux-convert: 1 converted, 0 skipped, 1 failed.\n");
    EXPECT_EQ(Identify(Path("wide.png")), "PNG 10000x5");
    EXPECT_EQ(FilesIn(m_folder), (Files{"tall.gif", "wide.gif", "wide.png"}));

    // Sides beyond what an int holds are told in their true numbers; the
    // earlier wide.png stays as it was.
    MakeGradient("wider.gif", "64x1");
    const std::string earlier = ReadBytes(Path("wide.png"));
    const ProgramRun beyond =
        Convert({"--to", "png", "--force", "--jobs", "1", "--height", "67108864", "wide.gif", "wider.gif"}, m_folder);
    EXPECT_TRUE(beyond.exited && beyond.status == 1);
    EXPECT_EQ(beyond.err, "tavolux-convert: wide.gif: Sorry, the new size 134217728000x67108864 is more than "
                          "134217728 pixels.\n"
                          "tavolux-convert: wider.gif: Sorry, the new size 4294967296x67108864 is more than "
                          "134217728 pixels.\n"
                          "tavolux-convert: 0 converted, 0 skipped, 2 failed.\n");
    EXPECT_EQ(FilesIn(m_folder), (Files{"tall.gif", "wide.gif", "wide.png", "wider.gif"}));
    EXPECT_EQ(ReadBytes(Path("wide.png")), earlier);
}

TEST_F(ConvertOutputs, OutputsAreNamedAfterTheirSourcesBesideThemOrInTheOutputFolder)
{
    ASSERT_EQ(mkdir(Path("pictures").c_str(), 0777), 0);
    MakeGradient("pictures/photo.2024.png", "8x8");
    ASSERT_TRUE(MakePicture("png:" + Path("pictures/noextension"), {"-size", "8x8", "gradient:red-blue"}));
    MakeGradient("pictures/LOUD.PNG", "8x8");

    // Only the last extension goes; a name without one keeps it all.
    ProgramRun run =
        Convert({"--to", "bmp", "pictures/photo.2024.png", "pictures/noextension", "pictures/LOUD.PNG"}, m_folder);
    EXPECT_TRUE(run.exited && run.status == 0) << run.err;
    EXPECT_EQ(FilesIn(Path("pictures")),
              (Files{"LOUD.PNG", "LOUD.bmp", "noextension", "noextension.bmp", "photo.2024.bmp", "photo.2024.png"}));

    // The output folder is made when missing, with its parents.
    run =
        Convert({"--to", "xpm", "--output", "out/deeper", "pictures/photo.2024.png", "pictures/noextension"}, m_folder);
    EXPECT_TRUE(run.exited && run.status == 0) << run.err;
    EXPECT_EQ(FilesIn(Path("out")), (Files{"deeper/noextension.xpm", "deeper/photo.2024.xpm"}));
    EXPECT_EQ(Identify(Path("out/deeper/photo.2024.xpm")), "XPM 8x8");
}

TEST_F(ConvertOutputs, AFolderStandsForItsPicturesAndItsSubfoldersOnlyWhenRecursive)
{
    for (const char* folder : {"top", "top/sub", "top/sub/deeper", "top/.hidden"})
        ASSERT_EQ(mkdir(Path(folder).c_str(), 0777), 0);
    for (const char* name :
         {"top/a.png", "top/b.gif", "top/.dot.png", "top/sub/d.jpg", "top/sub/deeper/e.bmp", "top/.hidden/f.png"})
        MakeGradient(name, "6x4");
    // Not pictures by their names, or already of the output type.
    ASSERT_TRUE(WriteBytes(Path("top/notes.txt"), "not a picture\n"));
    ASSERT_TRUE(MakePicture(Path("top/c.xpm"), {"-size", "6x4", "xc:white"}));
    const Files before = FilesIn(Path("top"));

    ProgramRun run = Convert({"--to", "xpm", "--output", "flat", "top"}, m_folder);
    EXPECT_TRUE(run.exited && run.status == 0) << run.err;
    EXPECT_EQ(FilesIn(Path("flat")), (Files{"a.xpm", "b.xpm"}));

    // Subfolders are mirrored below the output folder...
    run = Convert({"--to", "xpm", "--recursive", "--output", "mirror", "top/"}, m_folder);
    EXPECT_TRUE(run.exited && run.status == 0) << run.err;
    EXPECT_EQ(run.err, "tavolux-convert: 4 converted, 0 skipped, 0 failed.\n");
    EXPECT_EQ(FilesIn(Path("mirror")), (Files{"a.xpm", "b.xpm", "sub/d.xpm", "sub/deeper/e.xpm"}));
    EXPECT_EQ(FilesIn(Path("top")), before);

    // ...and without one, the outputs go beside their sources.
    run = Convert({"-r", "--to", "xpm", "top"}, m_folder);
    EXPECT_TRUE(run.exited && run.status == 0) << run.err;
    Files expected = before;
    for (const char* added : {"top/a.xpm", "top/b.xpm", "top/sub/d.xpm", "top/sub/deeper/e.xpm"})
        expected.push_back(std::string(added).substr(4));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesIn(Path("top")), expected);
}

TEST_F(ConvertOutputs, OneJobAndFourJobsWriteTheSameFiles)
{
    ASSERT_EQ(mkdir(Path("in").c_str(), 0777), 0);
    // Every reader at work on several threads at once: libvips, the
    // engine's own readers and the decoding helper's processes.
    const char* const kSourceTypes[] = {".gif", ".jpg", ".bmp", ".pcx", ".ppm", ".webp", ".png", ".svg"};
    for (int index = 0; index < 16; ++index)
    {
        // Sizes and contents that differ, so every job has its own work.
        const int width = 40 + index * 13, height = 30 + index * 7;
        const std::string name = "in/p" + std::to_string(index) + kSourceTypes[index % 8];
        if (name.substr(name.size() - 4) == ".svg")
            ASSERT_TRUE(WriteBytes(Path(name), "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                                                   std::to_string(width) + "\" height=\"" + std::to_string(height) +
                                                   "\"><circle cx=\"20\" cy=\"15\" r=\"" + std::to_string(index) +
                                                   "\" fill=\"blue\"/></svg>"));
        else
            ASSERT_TRUE(MakePicture(Path(name), {"-seed", std::to_string(index), "-size",
                                                 std::to_string(width) + "x" + std::to_string(height), "plasma:"}));
    }
    for (const char* to : {"png", "xpm", "tiff"})
    {
        SCOPED_TRACE(to);
        const ProgramRun one =
            Convert({"--to", to, "--jobs", "1", "--output", std::string("one-") + to, "in"}, m_folder);
        const ProgramRun four =
            Convert({"--to", to, "--jobs", "4", "--output", std::string("four-") + to, "in"}, m_folder);
        ASSERT_TRUE(one.exited && one.status == 0) << one.err;
        ASSERT_TRUE(four.exited && four.status == 0) << four.err;
        const Files written = FilesIn(Path(std::string("one-") + to));
        // A folder's PNG files are left out of a conversion to PNG.
        ASSERT_EQ(written.size(), std::string(to) == "png" ? 14u : 16u);
        EXPECT_EQ(FilesIn(Path(std::string("four-") + to)), written);
        for (const std::string& name : written)
            EXPECT_EQ(ReadBytes(Path(std::string("one-") + to + "/" + name)),
                      ReadBytes(Path(std::string("four-") + to + "/" + name)))
                << name;
    }
}

} // namespace
